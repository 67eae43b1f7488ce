/*
 * Defines the one ReportEditor hook that the header declares extern.
 */
#include "offense/utReportEditor.h"

core::Hook<IReportEditor&()> ReportEditor{"ReportEditor"};
