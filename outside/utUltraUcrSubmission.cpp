#include "outside/utUltraUcrSubmission.h"

#include "outside/dmULTRAUcrSubmission.h"
#include "platform/core/DialogService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

namespace {

// The application's thread keeps one module while the site's configuration
// names the same databases: making one and connecting it cost more than a
// submission's own work. A call made while the module is at work (from the
// event loop a post waits in) and other threads' calls make their own.
template <typename Work>
auto WithModule(Work work) {
    static QPointer<TdtmULTRAUcrSubmission> kept;
    static bool busy = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || busy) {
        TdtmULTRAUcrSubmission own;
        return work(own);
    }
    if (kept && !kept->ConnectsAsConfigured()) delete kept;
    if (!kept) kept = new TdtmULTRAUcrSubmission(application);
    busy = true;
    const auto done = qScopeGuard([] { busy = false; });
    return work(*kept);
}

}  // namespace

namespace utUltraUcrSubmission {

bool AgencyUsesUltraUcr(const QString& AAgencyKey) {
    return WithModule([&](TdtmULTRAUcrSubmission& module) {
        return module.AgencyUsesULTRAUcrSystem(AAgencyKey);
    });
}

bool SubmitUltraUcrReport(TUltraUcrSubmission& ASubmission) {
    return WithModule(
        [&](TdtmULTRAUcrSubmission& module) { return module.Submit(ASubmission); });
}

bool WithdrawUltraUcrReport(const QString& AReportKey, const QString& AReportNumber,
                            TSubmissionReportType AReportType) {
    TUltraUcrSubmission withdrawal;
    withdrawal.ReportUniqueKey = AReportKey;
    withdrawal.ReportOrvNumber = AReportNumber;
    withdrawal.SubmissionActionType = TSubmissionActionType::atDeleteReport;
    withdrawal.SubmissionReportType = AReportType;
    const bool withdrawn = WithModule([&](TdtmULTRAUcrSubmission& module) {
        return !module.ReportWasSubmittedBefore(AReportKey) || module.Submit(withdrawal);
    });
    if (withdrawn) return true;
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
