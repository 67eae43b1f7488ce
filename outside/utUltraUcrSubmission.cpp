#include "outside/utUltraUcrSubmission.h"

#include "outside/dmULTRAUcrSubmission.h"
#include "platform/core/DialogService.h"

namespace utUltraUcrSubmission {

bool AgencyUsesUltraUcr(const QString& AAgencyKey) {
    return TdtmULTRAUcrSubmission().AgencyUsesULTRAUcrSystem(AAgencyKey);
}

bool SubmitUltraUcrReport(TUltraUcrSubmission& ASubmission) {
    return TdtmULTRAUcrSubmission().Submit(ASubmission);
}

bool WithdrawUltraUcrReport(const QString& AReportKey, const QString& AReportNumber,
                            TSubmissionReportType AReportType) {
    TdtmULTRAUcrSubmission module;
    if (!module.ReportWasSubmittedBefore(AReportKey)) return true;
    TUltraUcrSubmission withdrawal;
    withdrawal.ReportUniqueKey = AReportKey;
    withdrawal.ReportOrvNumber = AReportNumber;
    withdrawal.SubmissionActionType = TSubmissionActionType::atDeleteReport;
    withdrawal.SubmissionReportType = AReportType;
    if (module.Submit(withdrawal)) return true;
    core::MessageDlg(QStringLiteral("Process aborted.  The crime reporting service was unable to "
                                    "process the request and returned the following error: \n\n") +
                         withdrawal.ResponseMessageList.join(u'\n'),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    return false;
}

void InstallUltraUcrSubmission() {
    ::AgencyUsesUltraUcr.Install(&AgencyUsesUltraUcr);
    ::SubmitUltraUcrReport.Install(&SubmitUltraUcrReport);
    ::WithdrawUltraUcrReport.Install(&WithdrawUltraUcrReport);
}

}  // namespace utUltraUcrSubmission
