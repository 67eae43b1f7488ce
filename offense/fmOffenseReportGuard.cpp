// The edit guard: whether the open report may be changed now, through the
// report's edit flag, its check-out, the laptop's transmission, the user's
// level and the report's closed, approved and finished states.
#include "offense/fmOffenseReport.h"

#include "foundation/dmAccess.h"
#include "foundation/utRMSEditFlags.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

core::ModalResult Ask(const QString& text, core::MsgDlgType type, core::MsgDlgButtons buttons) {
    return core::MessageDlg(text, type, buttons);
}

}  // namespace

// Gives an empty string instead of failing when no report is open, so callers may ask at any time.
// The trimming takes off the column's padding.
QString TfrmOffenseReport::GetxsOffNo() const {
    const TTvMSQuery& report = dtmOffense->tblOFFENSE;
    if (!report.Active() || report.IsEmpty()) return {};
    return report.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
}

// The flag names the user logged in now: after an authority login that
// replaced the user, the authoriser.
QString TfrmOffenseReport::FlagUserPerNo() const {
    // On a laptop, without the access module or with nobody logged in there, the data module's own
    // user is named. The module pointer is tested before it is used.
    if (dtmOffense->TvConfigInfo.IsMobile() || !dtmAccess || dtmAccess->UserName().isEmpty())
        return dtmOffense->UserPerNo();
    return dtmAccess->GetLoginPERNO(dtmAccess->UserName());
}

// Returns whether the flag is held afterwards, so a successful release gives false. Asking for the
// state it already has changes nothing, not even the kind of lock; to go from ordinary to
// exclusive the flag must be released first.
bool TfrmOffenseReport::SetEditFlagActive(bool AActive, bool AExclusiveLock) {
    const QString offenseNo = xsOffNo();
    TTvEditFlag& flag = *FEditFlag;
    if (AActive != flag.Active()) {
        flag.SetActive(false);
        if (AActive) {
            // User, report and kind of lock are set while the flag is off, so that it goes on with
            // all three in place.
            flag.SetUserPerNo(FlagUserPerNo());
            flag.SetRecordKey(offenseNo);
            flag.SetExclusiveLock(AExclusiveLock);
            flag.SetActive(true);
        } else {
            flag.SetExclusiveLock(false);
        }
    }
    // This check also runs when the flag was already held, so each request for it notices users
    // who came later.
    if (flag.Active()) {
        const bool exclusiveElsewhere = flag.LockedExclusive();
        // Two users with ordinary flags may go on side by side. With one other ordinary flag, an
        // ordinary request succeeds and an exclusive one is refused; an exclusive flag held
        // elsewhere refuses both.
        if (exclusiveElsewhere || (AExclusiveLock && flag.MatchingFlagCount() > 0)) {
            // The names are collected while the flag is still active, before it is given up.
            const QString users = flag.GetMatchingFlagUserFullNames(CRLF, true);
            flag.SetActive(false);
            flag.SetExclusiveLock(false);
            core::MessageDlg(
                QStringLiteral("Offense report %1 is being %2edited by the following "
                               "user(s) and cannot be changed: %3%4")
                    .arg(offenseNo, exclusiveElsewhere ? QStringLiteral("exclusively ") : QString(),
                         CRLF, users),
                core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        }
    }
    return flag.Active();
}

// Takes the flag first, then tests transmission, access and the report's state, and gives the flag
// back when any of them refuses. BypassUnapprove accepts an approved report without asking. With
// the override on, the report's state is not tested.
bool TfrmOffenseReport::CAN_EDIT(bool BypassUnapprove) {
    if (!SetEditFlagActive(true, false)) return false;
    bool outcome = true;
    if (isExportedByMobile()) {
        outcome = false;
    } else if (!allowUserReportAccess()) {
        outcome = false;
    } else if (!dtmOffense->UcrOverride()) {
        // The first state that matches decides. A report both approved and finished is asked about
        // its approval here, and onReportApproved goes on to the finished question once it has
        // been unapproved.
        if (dtmOffense->isClosedAndApprovedReport())
            outcome = onReportCleared();
        else if (dtmOffense->isApprovedReport())
            outcome = BypassUnapprove || onReportApproved();
        else if (dtmOffense->isFinishedReport())
            outcome = onReportFinished();
    }
    if (!outcome) SetEditFlagActive(false, false);
    xbIsEdit = outcome;
    return outcome;
}

// True means the change is refused, and the user has been told. Away from a laptop it is false
// whatever the column holds.
bool TfrmOffenseReport::isExportedByMobile() {
    if (!dtmOffense->TvConfigInfo.IsMobile()) return false;
    if (!dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("TRANSMITTED")).AsBoolean())
        return false;
    core::MessageDlg(QStringLiteral("You Cannot Change a Report That Has Been Exported."),
                     core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    return true;
}

bool TfrmOffenseReport::allowUserReportAccess() {
    // CheckedOut shows its own message, so nothing is added here. It comes before the access
    // level, so a user stopped by both sees the check-out.
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return false;
    if (xsAccessLevel != QLatin1String("FA")) {
        core::MessageDlg(QStringLiteral("USER: [") + xsUserName +
                             QStringLiteral("] Has No Access Rights to Change OFFENSE REPORT ") +
                             xsOffNo() + u'.',
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    return true;
}

bool TfrmOffenseReport::onReportCleared() {
    // OK accepts the refusal; Ignore is the way to the reviewer's override. Closing the box any
    // other way refuses as well.
    if (Ask(QStringLiteral("You Cannot Change a CLOSED REPORT..."), core::MsgDlgType::Information,
            {core::MsgDlgBtn::OK, core::MsgDlgBtn::Ignore}) == core::ModalResult::Ignore)
        return RequestReviewAuthorityOverride(QStringLiteral("a CLOSED REPORT."));
    return false;
}

// The offers hold the flag exclusively while they ask: the ordinary flag the
// guard took is given up first, or taking it exclusively would change nothing.
// Afterwards the flag is as it was; false when another user holds it.
bool TfrmOffenseReport::OfferWithExclusiveFlag(const std::function<bool()>& AOffer) {
    const bool wasActive = FEditFlag->Active();
    // The release has to come first: with the flag still active, asking for it again would leave
    // it exclusive.
    const auto restore = [&] {
        SetEditFlagActive(false, false);
        if (wasActive) SetEditFlagActive(true, false);
    };
    SetEditFlagActive(false, false);
    bool outcome = false;
    try {
        if (SetEditFlagActive(true, true)) {
            // Pending edits are saved before the question, so that the offer's own edit and post
            // start from a saved report.
            PostAllChanges();
            outcome = AOffer();
        }
    } catch (...) {
        // The flag is put back on failure too, otherwise the report would stay locked against
        // other users.
        restore();
        throw;
    }
    restore();
    return outcome;
}

bool TfrmOffenseReport::onReportApproved() {
    return OfferWithExclusiveFlag([this] {
        switch (Ask(QStringLiteral("This report is APPROVED, modifications will require "
                                   "Re-approval") +
                        CRLF + QStringLiteral("Mark this report Unapproved?"),
                    core::MsgDlgType::Confirmation,
                    {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Ignore})) {
            case core::ModalResult::Ignore:
                // Ignore keeps the approval and lets a reviewer change the report as it stands.
                return RequestReviewAuthorityOverride(
                    QStringLiteral("an APPROVED REPORT without unapproval."));
            case core::ModalResult::Yes: {
                TTvMSQuery& report = dtmOffense->tblOFFENSE;
                report.Edit();
                report.FieldByName(QStringLiteral("SUP_DATE")).Clear();
                report.FieldByName(QStringLiteral("SUPAPPROVE")).Clear();
                report.Post();
                report.Refresh();
                // Written after the post, so an unapproval that failed to save leaves no event.
                WriteReportEvent(etUnapprove);
                // The inner offer hands the flag back as an ordinary one, so code after this line
                // cannot count on holding it exclusively.
                const bool outcome = dtmOffense->isFinishedReport() ? onReportFinished() : true;
                UpdateStatusPanels();
                return outcome;
            }
            default:
                return false;
        }
    });
}

bool TfrmOffenseReport::onReportFinished() {
    return OfferWithExclusiveFlag([this] {
        if (Ask(QStringLiteral("This report is marked Finished.") + CRLF +
                    QStringLiteral("Mark this report Unfinished?"),
                core::MsgDlgType::Confirmation,
                {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
            return false;
        TTvMSQuery& report = dtmOffense->tblOFFENSE;
        report.Edit();
        report.FieldByName(QStringLiteral("OfficerCompleted")).SetAsBoolean(false);
        // The completion time and the review go with the finished mark, so that the report does
        // not show a review of work that is open again.
        for (const char* column :
             {"OfficerCompletedDateTime", "UCRREVIEWD", "UCRREVIEWER", "UCRREVIEWPERNO"})
            report.FieldByName(QString::fromLatin1(column)).Clear();
        report.Post();
        report.Refresh();
        // On a laptop the report is reopened without an event.
        if (!dtmOffense->TvConfigInfo.IsMobile()) WriteReportEvent(etUnfinish);
        UpdateStatusPanels();
        return true;
    });
}

bool TfrmOffenseReport::RequestReviewAuthorityOverride(const QString& what) {
    const QString kind = dtmOffense->bUseNIBRS ? QStringLiteral("NIBRS") : QStringLiteral("UCR");
    // An override already granted is not asked for again.
    if (dtmOffense->UcrOverride()) {
        xbIsEdit = true;
        return true;
    }
    const auto reviewLevel = [this](const QString& login) {
        return dtmOffense->GetOffenseAccessLevel(login, QStringLiteral("RMS"),
                                                 QStringLiteral("UCR"), QStringLiteral("UCR_AED"),
                                                 xsOffNo());
    };
    const auto reviewer = [&reviewLevel](const QString& login) {
        return reviewLevel(login) == QLatin1String("FA");
    };
    // The current user is tried first, and the login appears only if that user lacks full review
    // access for this report.
    QString candidate = xsUserName;
    if (!reviewer(candidate))
        candidate = dtmAccess->Login(kind + QStringLiteral(" REVIEW AUTHORITY"), true, reviewer);
    // The chosen login is tested once more before anything is granted; an empty one counts as a
    // refusal.
    if (!candidate.isEmpty() && reviewer(candidate)) {
        // The override outlasts this call: while it is set, CAN_EDIT skips the closed, approved
        // and finished tests.
        dtmOffense->SetUcrOverride(true);
        xbIsEdit = true;
        return true;
    }
    core::MessageDlg(
        QStringLiteral("Only Users with ") + kind + QStringLiteral(" Review Access can modify ") +
            what + u'\r' + QStringLiteral("User: ") + candidate.trimmed() +
            QStringLiteral(" Does not have ") + kind + QStringLiteral(" Review Access!"),
        core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    return false;
}

bool TfrmOffenseReport::CheckedOut(TShowCkedOutMsg ShowCkedOutMsg, core::MsgDlgType MsgType) {
    // The quiet form asks for a plain yes or no. The other fetches the full status, since the
    // message needs its details.
    if (ShowCkedOutMsg == skmNoShowMsg) return dtmOffense->IsCheckedOut(xsOffNo());
    const TTvOffenseCheckoutStatus status = dtmOffense->GetCheckOutStatus(xsOffNo());
    if (!status.CheckedOut()) return false;
    dtmOffense->CheckOutStatusMessage(status, MsgType);
    return true;
}

// Reads the column of the open row, without a new query; on a laptop the answer is false.
bool TfrmOffenseReport::IsCheckedOutServer() {
    if (dtmOffense->TvConfigInfo.IsMobile()) return false;
    return dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("CHECKEDOUT")).AsBoolean();
}
