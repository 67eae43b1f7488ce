#pragma once

#include "offense/utReportEditorHooks.h"

// Until the state crime-statistics service exists nothing here submits a
// report, so a report without a submission has nothing to withdraw. One that
// another installation of the site submitted cannot be withdrawn from here:
// the failure message is shown and the report is kept.
bool WithdrawUltraUcrReportStandIn(const QString& AReportKey, const QString& AReportNumber,
                                   TSubmissionReportType AReportType);

// Fills WithdrawUltraUcrReport with the stand-in.
void InstallUltraUcrWithdrawalStandIn();
