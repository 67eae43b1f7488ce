// Edit-rule validation in the editor and its errors-and-warnings window.
#include "offense/fmOffenseReport.h"

#include <stdexcept>

bool TfrmOffenseReport::ValidateAndMark(TValidationMode, const QString&, const QStringList&) {
    throw std::logic_error("ValidateAndMark is not built yet");
}
