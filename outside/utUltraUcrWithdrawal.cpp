/*
 * Decides whether a report may be deleted by counting its rows in NIBRS_SubmissionID, without
 * contacting any service. No rows lets the deletion go on; one or more shows an error box and
 * refuses it.
 */
#include "outside/utUltraUcrWithdrawal.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"

bool WithdrawUltraUcrReportStandIn(const QString& AReportKey, const QString&,
                                   TSubmissionReportType) {
    // The query runs on the offense module's connection, so dtmOffense must exist when the hook is
    // called. Count answers 0 when no row matches.
    const int submissions =
        DBSelectValue(dtmOffense->dbRMS,
                      QStringLiteral("SELECT Count(UniqueKey) FROM NIBRS_SubmissionID "
                                     "WHERE ReportFKey = :ReportFKey"),
                      {AReportKey})
            .toInt();
    if (submissions == 0) return true;
    core::MessageDlg(QStringLiteral("Process aborted.  The crime reporting service was unable to "
                                    "process the request and returned the following error: \n\n"
                                    "State crime-statistics submission is not available in this "
                                    "installation."),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    return false;
}

void InstallUltraUcrWithdrawalStandIn() {
    WithdrawUltraUcrReport.Install(WithdrawUltraUcrReportStandIn);
}
