#pragma once

#include "offense/utReportEditorHooks.h"

// The state crime-statistics service as the report editor reaches it, under
// the unit's name: the editor's hooks of the same names call these.
namespace utUltraUcrSubmission {

// Whether the agency (its UniqueKey) reports to the state system; raises
// when it is mapped to it with UseNIBRS off.
bool AgencyUsesUltraUcr(const QString& AAgencyKey);

// Runs one submission; true when the service accepted the report.
bool SubmitUltraUcrReport(TUltraUcrSubmission& ASubmission);

// Whether the report may be deleted: true when it was never submitted (no
// connection is made) or the service accepted its withdrawal; false after
// the refusal's error box. A failed call raises.
bool WithdrawUltraUcrReport(const QString& AReportKey, const QString& AReportNumber,
                            TSubmissionReportType AReportType);

// Fills the editor's AgencyUsesUltraUcr, SubmitUltraUcrReport and
// WithdrawUltraUcrReport with these.
void InstallUltraUcrSubmission();

}  // namespace utUltraUcrSubmission
