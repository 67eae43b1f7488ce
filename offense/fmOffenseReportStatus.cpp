// The report's status workflow: finish, approval, review and closing checks.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/UserAction.h"

#include <QAction>
#include <QEvent>
#include <QLabel>

namespace {

using S = TReportSection;

const QString CRLF = QStringLiteral("\r\n");

bool Desktop() {
    return !dtmOffense->TvConfigInfo.IsMobile();
}

core::ModalResult Say(const QString& text, core::MsgDlgType type,
                      core::MsgDlgButtons buttons = {core::MsgDlgBtn::OK}) {
    return core::MessageDlg(text, type, buttons);
}

bool Confirmed(const QString& text) {
    // Anything but Yes counts as a no.
    return Say(text, core::MsgDlgType::Confirmation, {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
           core::ModalResult::Yes;
}

QString NoChangeRights(const QString& ALogin) {
    return QStringLiteral("USER: [") + ALogin +
           QStringLiteral("] Has No Access Rights to Change OFFENSE REPORTS...");
}

db::Field& Column(const char* name) {
    return dtmOffense->tblOFFENSE.FieldByName(QString::fromLatin1(name));
}

bool Editing(const db::DataSet& ADataSet) {
    return ADataSet.State() == db::DataSetState::Edit ||
           ADataSet.State() == db::DataSetState::Insert;
}

// A change of the report row and its audit row, all or nothing on dbOffense.
// Datasets left in edit by a failure are cancelled, so that no row lock stays.
void InOneTransaction(const std::function<void()>& AChange) {
    TdtmOffense& m = *dtmOffense;
    // Starts outside the try, so a transaction that could not be opened is not rolled back. On any
    // error from the change or the commit, the rollback comes first, then the row edits are
    // cancelled and the error goes on to the caller. Only the report and the narratives are
    // cancelled here; a change that edits another dataset must add it to this list.
    m.dbOffense.StartTransaction();
    try {
        AChange();
        m.dbOffense.Commit();
    } catch (...) {
        m.dbOffense.Rollback();
        for (db::DataSet* dataSet :
             {static_cast<db::DataSet*>(&m.tblOFFENSE), static_cast<db::DataSet*>(&m.tblOFF_NAR)})
            if (Editing(*dataSet)) dataSet->Cancel();
        throw;
    }
}

// Releases the step's flag when the step ends, unless the step keeps it for
// an edit or hands it to the validation window.
class TStepFlag {
public:
    // Made at the top of a step, in most of them before the flag is taken, so that every early
    // return and every exception ends in the release. A step that goes on as an edit sets keep,
    // and QuitEditing releases the flag later.
    explicit TStepFlag(TfrmOffenseReport& AEditor) : editor_(AEditor) {}
    ~TStepFlag() {
        if (keep) return;
        // A destructor that lets an exception out ends the program, so a failed release is
        // swallowed here.
        try {
            editor_.SetEditFlagActive(false, false);
        } catch (...) {
            // The step's own error, if any, is the one to report.
        }
    }
    TStepFlag(const TStepFlag&) = delete;
    TStepFlag& operator=(const TStepFlag&) = delete;

    bool keep = false;

private:
    TfrmOffenseReport& editor_;
};

// A double-click on a status label runs its action.
class TDoubleClickAction : public QObject {
public:
    TDoubleClickAction(QWidget* ALabel, QAction* AAction) : QObject(ALabel), action_(AAction) {
        // The label is the parent as well as the watched object, so the filter lives as long as
        // the label and nobody else has to keep or delete it.
        ALabel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A disabled action leaves the double-click to the label; returning true keeps a handled
        // one from it.
        if (event->type() == QEvent::MouseButtonDblClick && action_->isEnabled()) {
            action_->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* action_;
};

// The Forward To section's controls, as the steps enable them in groups.
const std::vector<const char*> SupervisorDateTime = {"lblSUPDATE", "lblSUPTIME"};
const std::vector<const char*> SupervisorBoxes = {"chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU"};
const std::vector<const char*> ScreeningControls = {"chkL_ICONCUR", "chkL_IPTLFU", "chkL_IINVFU",
                                                    "edtCSSNAME",   "lblCSSDATE",  "lblCSSTIME"};
const std::vector<const char*> ClearanceControls = {"chkLCLEARED",         "dlcbClearanceType",
                                                    "dlcbExceptClearType", "edtNUMOFCLEARANCES",
                                                    "edtCLEARDATE",        "cbCLEAR_AJ"};
const std::vector<const char*> ReportingOfficerControls = {
    "edtOFFREPNO", "edtOFFREPNAME", "edtOFFREPUNIT", "btnSelectReportingOfficer"};
const std::vector<const char*> ForwardUnit = {"DBLkupCboBxForward"};
const std::vector<const char*> LeadInvestigatorControls = {"edtINVASSNO", "edtINVASSNAME",
                                                           "btnSelectLeadInvestigator"};

}  // namespace

// ---------------------------------------------------------------------------
// The menu and the labels.

void TfrmOffenseReport::ConnectStatusWorkflow() {
    // Each row pairs an action with its method, so connecting a new step needs only a row here.
    // The actions are enabled at once; UpdateStatusActions narrows that down by device, variation
    // and agency.
    const std::pair<QAction*, void (TfrmOffenseReport::*)()> steps[] = {
        {actMarkFinishedUnfinished, &TfrmOffenseReport::actMarkFinishedUnfinishedExecute},
        {actCaseScreeningOfficerApproval,
         &TfrmOffenseReport::actCaseScreeningOfficerApprovalExecute},
        {actAssignLeadInvestigator, &TfrmOffenseReport::actAssignLeadInvestigatorExecute},
        {actSupervisorApproval, &TfrmOffenseReport::actSupervisorApprovalExecute},
        {actUnapproveClosedReport, &TfrmOffenseReport::actUnapproveClosedReportExecute},
        {actSupervisorReview, &TfrmOffenseReport::actSupervisorReviewExecute},
        {actUCRReview, &TfrmOffenseReport::actUCRReviewExecute}};
    for (const auto& [action, handler] : steps) {
        ui::ConnectUserAction(action, &QAction::triggered, this, handler);
        action->setEnabled(true);
        addAction(action);
    }
    // The unfinished and finished labels run the same action, which picks the direction from the
    // report's state. The approval labels differ: the unapproved one approves, and the approved
    // one unapproves.
    new TDoubleClickAction(lblUnfinished, actMarkFinishedUnfinished);
    new TDoubleClickAction(lblFinished, actMarkFinishedUnfinished);
    new TDoubleClickAction(lblUnapproved, actSupervisorApproval);
    new TDoubleClickAction(lblApproved, actUnapproveClosedReport);
    new TDoubleClickAction(pnlOffenseStatus, EditAction(S::ForwardTo));
    new TDoubleClickAction(lblCICFlag, EditAction(S::CICHistory));
}

void TfrmOffenseReport::UpdateStatusActions() {
    const bool desktop = Desktop();
    for (QAction* action : {actSupervisorApproval, actUnapproveClosedReport,
                            actCaseScreeningOfficerApproval, actAssignLeadInvestigator}) {
        action->setVisible(desktop);
        // Disabled as well as hidden, since the double-click on a label asks only whether the
        // action is enabled.
        action->setEnabled(desktop);
    }
    // The case review needs the case data module, which the offense
    // variation never has.
    const bool caseReview = desktop && IsVolkeryVariation() && VolkeryDataModule() != nullptr;
    actSupervisorReview->setVisible(caseReview);
    actSupervisorReview->setEnabled(caseReview);
    actUCRReview->setEnabled(PrimaryAgencyHasUCRSystem());
}

// ---------------------------------------------------------------------------
// What the steps share.

bool TfrmOffenseReport::OpenStatusStep(bool AShowForwardTo, bool ACheckMNI) {
    if (AShowForwardTo) ShowSection(Panel(S::ForwardTo));
    // The order matters: the open section is saved first, so the refresh has no pending edit to
    // meet, and the flag is taken before the refresh, so the row that the checks read is current
    // while it is held. When a later test fails the flag may already be taken, so the caller needs
    // a TStepFlag made before this call.
    QuitEditing();
    if (!SetEditFlagActive(true, true)) return false;
    dtmOffense->tblOFFENSE.Refresh();
    UpdateStatusPanels();
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return false;
    if (ACheckMNI && xsUserName == QLatin1String("MNI")) {
        Say(NoChangeRights(xsUserName), core::MsgDlgType::Information);
        return false;
    }
    return true;
}

bool TfrmOffenseReport::HasApproveRight(const QString& ALogin) {
    return dtmOffense->GetOffenseAccessLevel(
               ALogin, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
               QStringLiteral("OFFENSE_APPROVE"), xsOffNo()) == QLatin1String("FA");
}

// The editor's user when it has the right, else whoever logs in (empty when
// the login is cancelled); a replacing login without the right replaces nobody.
QString TfrmOffenseReport::SecondLogin(const QString& ACaption, bool APrimaryLogin,
                                       const std::function<bool(const QString&)>& AHasRight) {
    // The same test serves twice: for the current user, who then needs no login, and inside the
    // login. The steps still test the returned name, as it may be empty or lack the right.
    if (AHasRight(xsUserName)) return xsUserName;
    return dtmAccess->Login(ACaption, APrimaryLogin, AHasRight);
}

QString TfrmOffenseReport::GetUserLongName(const QString& ALoginName) {
    return dtmAccess->GetUserLongName(ALoginName, false).trimmed();
}

void TfrmOffenseReport::SetForwardToControlsEnabled(const std::vector<const char*>& ANames,
                                                    bool AEnabled) {
    const QWidget* body = Panel(S::ForwardTo);
    // The search goes through all levels below the panel. A name that matches no control is passed
    // over in silence, so a control that is renamed must be renamed in the groups above as well.
    for (const char* name : ANames)
        if (auto* control = body->findChild<QWidget*>(QString::fromLatin1(name)))
            control->setEnabled(AEnabled);
}

// The step goes on as an edit of the Forward To section; quitting posts.
void TfrmOffenseReport::EnterForwardToEdit(QWidget* AFocus) {
    // Without xbIsEdit the next quit would skip the loop that posts the datasets.
    xbIsEdit = true;
    // Clears every section first, which also empties FEditSection; the panel is therefore opened
    // and the section remembered after this call. EnterSection is not used, because each step
    // chooses for itself which groups of controls are live.
    SetEditMode(QStringLiteral("OFF"));
    TTvSectionPanel* panel = Panel(S::ForwardTo);
    panel->setEnabled(true);
    SetPanelActive(panel, true);
    FEditSection = S::ForwardTo;
    if (AFocus) AFocus->setFocus();
}

bool TfrmOffenseReport::AllNarrativesFinished() {
    // Counts in the database, not in the loaded rows, and treats a missing FINISHED as 0.
    // Narratives with 1, 0 and null give a count of 2 and so false; a report without narratives
    // gives 0 and so true.
    return DBSelectValue(dtmOffense->dbOffense,
                         QStringLiteral("SELECT Count(UNIQUEKEY) FROM Off_Nar WHERE OFFENSENO = "
                                        ":OffenseNo AND IsNull(FINISHED, 0) = 0"),
                         {xsOffNo()})
               .toInt() == 0;
}

// ---------------------------------------------------------------------------
// Finish and unfinish.

void TfrmOffenseReport::actMarkFinishedUnfinishedExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(false, false)) return;
    TdtmOffense& m = *dtmOffense;
    // Both refusals are collected before leaving, so a user without rights on an approved report
    // sees both messages.
    bool refused = false;
    if (xsAccessLevel != QLatin1String("FA")) {
        Say(NoChangeRights(xsUserName), core::MsgDlgType::Information);
        refused = true;
    }
    if (m.isApprovedReport()) {
        Say(QStringLiteral("You Cannot Change an APPROVED REPORT..."),
            core::MsgDlgType::Information);
        refused = true;
    }
    if (refused) return;

    if (m.isFinishedReport()) {
        if (Confirmed(QStringLiteral("Mark This Offense Report UNFINISHED?"))) {
            TTvMSQuery& report = m.tblOFFENSE;
            // The log row and the report row go together. Taking the finish back also clears the
            // UCR review columns, and actUCRReviewExecute accepts the report again only when
            // UCRREVIEWD is blank.
            InOneTransaction([&] {
                if (Desktop()) WriteReportEvent(etUnfinish);
                report.Edit();
                Column("OfficerCompleted").SetAsBoolean(false);
                for (const char* column :
                     {"OfficerCompletedDateTime", "UCRREVIEWD", "UCRREVIEWER", "UCRREVIEWPERNO"})
                    Column(column).Clear();
                report.Post();
            });
            report.Refresh();
        }
    } else if (actValidateEditRules->isVisible()) {
        // The errors window marks the report and releases the flag when it
        // stays open; a run without messages has marked it already.
        flag.keep = !ValidateAndMark(TValidationMode::vmFinish, xsUserName);
    } else if (Confirmed(QStringLiteral("Mark This Offense Report FINISHED?"))) {
        MarkReportFinished(xsUserName);
    }
    UpdateStatusPanels();
}

// The audit row, the narratives and the report row only when the report is
// finished, so that a No leaves no trace; the subject-resistance narratives
// follow the commit.
void TfrmOffenseReport::MarkReportFinished(const QString& AUser) {
    // Has its own guard, so the flag is released here however the method was reached; a calling
    // step may release it again.
    TStepFlag flag(*this);
    TdtmOffense& m = *dtmOffense;
    SetContentEnabled(true);
    SetEditMode(QStringLiteral("OFF"));
    // One count, taken before the transaction, decides two things: whether the question is asked
    // and whether the narratives are marked. With nothing unfinished the question is skipped and
    // the loop below does not run.
    const bool allFinished = AllNarrativesFinished();
    if (allFinished || Confirmed(QStringLiteral("There are narratives that are marked Not "
                                                "Finished,") +
                                 CRLF +
                                 QStringLiteral("do you wish to continue to mark this report "
                                                "finished?"))) {
        TTvMSQuery& report = m.tblOFFENSE;
        TTvMSQuery& narratives = m.tblOFF_NAR;
        try {
            InOneTransaction([&] {
                // Logged under the user handed in, who need not be the editor's own; an empty name
                // falls back to the editor's user.
                WriteReportEvent(etFinish, {}, AUser);
                if (!allFinished && narratives.Active()) {
                    for (narratives.First(); !narratives.Eof(); narratives.Next()) {
                        db::Field& finished = narratives.FieldByName(QStringLiteral("FINISHED"));
                        if (finished.AsBoolean()) continue;
                        narratives.Edit();
                        finished.SetAsBoolean(true);
                        narratives.Post();
                    }
                }
                report.Edit();
                Column("OfficerCompleted").SetAsBoolean(true);
                Column("OfficerCompletedDateTime").SetAsDateTime(Now());
                report.Post();
            });
        } catch (...) {
            // The narratives show what the database kept.
            if (narratives.Active()) RefreshDataSetKeepPosition(narratives);
            throw;
        }
        report.Refresh();
        if (narratives.Active()) RefreshDataSetKeepPosition(narratives);
        // Comes after the refresh, and only when the report was really finished: a No or a failed
        // transaction does not get here.
        FinishSRRNarratives(Column("UNIQUEKEY").AsString());
    }
    UpdateStatusPanels();
}

// ---------------------------------------------------------------------------
// Case screening and lead investigator.

void TfrmOffenseReport::actCaseScreeningOfficerApprovalExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(true, true)) return;
    const auto right = [this](const QString& login) { return HasApproveRight(login); };
    const QString screener = SecondLogin(QStringLiteral("CASE SCREEN APPROVAL"), false, right);
    // The right is tested again because the login may have been cancelled or may name someone
    // without it. On refusal all seven groups of controls are disabled, so nothing can be filled
    // in through them.
    if (!HasApproveRight(screener)) {
        Say(QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ") + screener, core::MsgDlgType::Warning);
        for (const auto* group :
             {&SupervisorDateTime, &SupervisorBoxes, &ScreeningControls, &ClearanceControls,
              &ReportingOfficerControls, &ForwardUnit, &LeadInvestigatorControls})
            SetForwardToControlsEnabled(*group, false);
        return;
    }
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    // Opens the panel before the groups are set, since a control inside a disabled panel cannot be
    // live or take the focus.
    EnterForwardToEdit(nullptr);
    SetForwardToControlsEnabled(SupervisorBoxes, false);
    SetForwardToControlsEnabled(ScreeningControls, true);
    if (auto* concur = Panel(S::ForwardTo)->findChild<QWidget*>(QStringLiteral("chkL_ICONCUR")))
        concur->setFocus();
    try {
        // The row is put in edit and stamped but not posted: the screener can still fill in the
        // boxes, and quitting the section saves the stamps and the boxes together.
        report.Edit();
        Column("CSSDATE").SetAsDateTime(Date());
        Column("CSSTIME").SetAsString(FormatDateTime(QStringLiteral("hh:nn"), Now()));
        Column("CSSNAME").SetAsString(GetUserLongName(screener));
        Column("CSSPERNO").SetAsString(dtmAccess->GetLoginPERNO(screener));
        if (Desktop())
            WriteReportEvent(etApprove, QStringLiteral("Case Screening Officer Approval"),
                             screener);
    } catch (...) {
        // Undoes the opening: the row edit is dropped, the section closed and xbIsEdit cleared, so
        // the next quit finds nothing of this step to post. With keep still false the guard then
        // releases the flag.
        if (Editing(report)) report.Cancel();
        SetEditMode(QStringLiteral("OFF"));
        xbIsEdit = false;
        throw;
    }
    // Set last, so that only a step that got this far keeps the flag for the edit. QuitEditing
    // gives it back.
    flag.keep = true;
}

void TfrmOffenseReport::actAssignLeadInvestigatorExecute() {
    // This step does without OpenStatusStep and takes the flag only after the right is proved, so
    // a refused or cancelled login holds nothing.
    ShowSection(Panel(S::ForwardTo));
    QuitEditing();
    const auto right = [this](const QString& login) { return HasApproveRight(login); };
    const QString supervisor = SecondLogin(QStringLiteral("SUPERVISOR APPROVAL"), false, right);
    if (!HasApproveRight(supervisor)) {
        Say(QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ") + supervisor,
            core::MsgDlgType::Warning);
        Panel(S::ForwardTo)->setEnabled(false);
        return;
    }
    if (!SetEditFlagActive(true, false)) return;
    // Made after the flag is taken, unlike in the steps that call OpenStatusStep: the returns
    // above have nothing to release.
    TStepFlag flag(*this);
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) return;
    WriteReportEvent(etAssign, {}, supervisor);
    EnterForwardToEdit(nullptr);
    // The groups outside the assignment are switched off, which leaves the forward unit and the
    // lead investigator's controls for this edit.
    for (const auto* group : {&SupervisorDateTime, &SupervisorBoxes, &ClearanceControls,
                              &ScreeningControls, &ReportingOfficerControls})
        SetForwardToControlsEnabled(*group, false);
    SetForwardToControlsEnabled(ForwardUnit, true);
    SetForwardToControlsEnabled(LeadInvestigatorControls, true);
    DBLkupCboBxForward->setFocus();
    flag.keep = true;
}

// ---------------------------------------------------------------------------
// Supervisor approval and unapproval.

void TfrmOffenseReport::actSupervisorApprovalExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(true, true)) return;
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& report = m.tblOFFENSE;
    // The checks run from the state of the report to the right of the person, so nobody is asked
    // to log in for a report that cannot be approved. The narratives are tested before the
    // report's own finished mark, which decides the message shown when both are missing.
    if (m.isApprovedReport()) {
        Say(QStringLiteral("This Report Has Already been Approved"), core::MsgDlgType::Warning);
        return;
    }
    if (!AllNarrativesFinished()) {
        Say(QStringLiteral("All Narratives must be marked finished before report can be "
                           "approved. "),
            core::MsgDlgType::Warning);
        return;
    }
    if (!m.isFinishedReport()) {
        Say(QStringLiteral("Report Not Finished per Report Taker: ") +
                Column("REPTAKER").AsString(),
            core::MsgDlgType::Warning);
        return;
    }
    const auto right = [this](const QString& login) { return HasApproveRight(login); };
    const QString approver = SecondLogin(QStringLiteral("SUPERVISOR APPROVAL"), false, right);
    // A cancelled login ends the step without a message; a name without the right gets one below.
    if (approver.isEmpty()) return;
    if (!HasApproveRight(approver)) {
        Say(QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ") + approver, core::MsgDlgType::Warning);
        return;
    }
    const QString approverPerNo = dtmAccess->GetLoginPERNO(approver);
    InOneTransaction([&] {
        if (Desktop()) WriteReportEvent(etApprove);
        report.Edit();
        Column("SUPNAME").SetAsString(GetUserLongName(approver));
        Column("SUPPERNO").SetAsString(approverPerNo);
        Column("SUPAPPROVE").SetAsString(QStringLiteral("X"));
        // The approval moment is kept twice, in SUP_DATE and SUP_TIME and in SUPDATE and SUPTIME,
        // so a change to one pair has to be made to the other. Unapproving writes both pairs too.
        m.SetCurrentDateTime(report, QStringLiteral("SUP_DATE"), QStringLiteral("SUP_TIME"));
        Column("SUPDATE").SetAsDateTime(Date());
        Column("SUPTIME").SetAsString(FormatDateTime(QStringLiteral("hh:nn"), Now()));
        report.Post();
    });
    report.Refresh();
    xbIsEdit = true;
    // The report stays approved whatever happens to its narratives; the
    // section is open for the supervisor's boxes from here on.
    flag.keep = true;

    TTvMSQuery& narratives = m.tblOFF_NAR;
    if (narratives.Active()) {
        // Prepared once and run for each narrative not yet approved. These calls come after the
        // report's commit: when one reports a failure, its message is shown, the loop ends, and
        // the narratives after it are not tried.
        TTvMSStoredProc approve;
        approve.SetConnection(&m.dbOffense);
        approve.SetStoredProcName(QStringLiteral("sptv_ApproveNarrative"));
        approve.Prepare();
        for (narratives.First(); !narratives.Eof(); narratives.Next()) {
            if (narratives.FieldByName(QStringLiteral("Approved")).AsBoolean()) continue;
            approve.ParamByName(QStringLiteral("PerNo")).SetValue(approverPerNo);
            approve.ParamByName(QStringLiteral("NarrativeKey"))
                .SetValue(narratives.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
            // Emptied each round, so the text shown after a failure comes from this call and not
            // from an earlier one.
            approve.ParamByName(QStringLiteral("ErrorMsg")).SetValue(QString());
            approve.ExecProc();
            if (approve.ParamByName(QStringLiteral("RETURN_VALUE")).AsInteger() != 0) {
                Say(approve.ParamByName(QStringLiteral("ErrorMsg")).AsString(),
                    core::MsgDlgType::Warning);
                break;
            }
        }
        // The procedure works in the database and not through the dataset, so the rows must be
        // read again to show the approval.
        RefreshDataSetKeepPosition(narratives);
    }
    ApproveSRRNarratives(Column("UNIQUEKEY").AsString());

    UpdateStatusPanels();
    EnterForwardToEdit(nullptr);
    SetForwardToControlsEnabled(SupervisorDateTime, true);
    SetForwardToControlsEnabled(SupervisorBoxes, true);
    SetForwardToControlsEnabled(ScreeningControls, false);
    if (auto* concur = Panel(S::ForwardTo)->findChild<QWidget*>(QStringLiteral("chkL_SCONCUR")))
        concur->setFocus();
}

void TfrmOffenseReport::actUnapproveClosedReportExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(false, true)) return;
    TdtmOffense& m = *dtmOffense;
    if (!m.isClosedAndApprovedReport()) {
        Say(QStringLiteral("Report is not marked closed and approved!"), core::MsgDlgType::Warning);
        return;
    }
    const auto right = [this](const QString& login) { return HasApproveRight(login); };
    const QString authority = SecondLogin(QStringLiteral("UNAPPROVAL AUTHORITY"), true, right);
    if (authority.isEmpty()) return;
    if (!HasApproveRight(authority)) {
        Say(QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ") + authority,
            core::MsgDlgType::Warning);
        return;
    }
    TTvMSQuery& report = m.tblOFFENSE;
    // Only the approval mark is cleared. SUPNAME and SUPPERNO keep their values, while the date
    // and time columns now hold the moment of the unapproval. The log row is written inside the
    // same transaction, so neither is kept without the other.
    InOneTransaction([&] {
        report.Edit();
        Column("SUPAPPROVE").Clear();
        m.SetCurrentDateTime(report, QStringLiteral("SUP_DATE"), QStringLiteral("SUP_TIME"));
        Column("SUPDATE").SetAsDateTime(Date());
        Column("SUPTIME").SetAsString(FormatDateTime(QStringLiteral("hh:nn"), Now()));
        report.Post();
        if (Desktop()) WriteReportEvent(etUnapprove);
    });
    report.Refresh();
    UpdateStatusPanels();
}

// ---------------------------------------------------------------------------
// Reviews.

void TfrmOffenseReport::actSupervisorReviewExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(false, true)) return;
    const auto right = [this](const QString& login) { return HasApproveRight(login); };
    const QString reviewer = SecondLogin(QStringLiteral("SUPERVISOR REVIEW"), false, right);
    // Two rights are needed, approval and SOLVABILITY, and both are tested for the person who
    // logged in. SecondLogin looks for the approval right alone, so the other can still be
    // missing.
    const bool solvability = dtmOffense->GetOffenseAccessLevel(
                                 reviewer, QStringLiteral("RMS"), QStringLiteral("VOLKERY"),
                                 QStringLiteral("SOLVABILITY"), xsOffNo()) == QLatin1String("FA");
    if (!HasApproveRight(reviewer) || !solvability) {
        Say(QStringLiteral("No SOLVABILITY or SUPERVISOR Access Rights set for: ") + reviewer,
            core::MsgDlgType::Warning);
        return;
    }
    if (Desktop()) WriteReportEvent(etApprove, QStringLiteral("Case Review Date"), reviewer);
    ICaseDataModule* cases = VolkeryDataModule();
    // A missing case module and a false answer from it end in the same message. The test for null
    // stands even though UpdateStatusActions hides the action without the module.
    if (cases && cases->UpdateReviewDate(xsOffNo()))
        Say(QStringLiteral("The Case Review Date has been updated"),
            core::MsgDlgType::Confirmation);
    else
        Say(QStringLiteral("The Case Review Date has not been updated ") + QStringLiteral("\n\r") +
                QStringLiteral("since the number of review days is not set."),
            core::MsgDlgType::Confirmation);
}

void TfrmOffenseReport::actUCRReviewExecute() {
    TStepFlag flag(*this);
    if (!OpenStatusStep(false, true)) return;
    TdtmOffense& m = *dtmOffense;
    // The report must be approved, finished and not yet reviewed. Each failed test has its own
    // message and ends the step before a login is asked for.
    if (!m.isApprovedReport()) {
        Say(QStringLiteral("This Report Has Not been Approved."), core::MsgDlgType::Warning);
        return;
    }
    if (!m.isFinishedReport()) {
        Say(QStringLiteral("Report Not Marked Finished."), core::MsgDlgType::Warning);
        return;
    }
    if (!Column("UCRREVIEWD").AsString().trimmed().isEmpty()) {
        Say(QStringLiteral("Report already reviewed."), core::MsgDlgType::Warning);
        return;
    }
    // This review has a right of its own, UCR_AED, so the approval right does not open it. One
    // lambda serves both the login and the test after it.
    const auto right = [this](const QString& login) {
        return dtmOffense->GetOffenseAccessLevel(login, QStringLiteral("RMS"),
                                                 QStringLiteral("UCR"), QStringLiteral("UCR_AED"),
                                                 xsOffNo()) == QLatin1String("FA");
    };
    const QString reviewer = SecondLogin(
        m.bUseNIBRS ? QStringLiteral("NIBRS REVIEW") : QStringLiteral("UCR REVIEW"), true, right);
    if (reviewer.isEmpty()) return;
    if (!right(reviewer)) {
        Say(QStringLiteral("NO UCR REVIEW ACCESS SET FOR: ") + reviewer, core::MsgDlgType::Warning);
        return;
    }
    // With validation on offer, ValidateAndMark decides: false means that its window stays open,
    // and the flag is kept for it. Otherwise the report is marked at once.
    if (actValidateEditRules->isVisible())
        flag.keep = !ValidateAndMark(TValidationMode::vmReview, reviewer);
    else
        MarkReportReviewed(reviewer);
}

void TfrmOffenseReport::MarkReportReviewed(const QString& AReviewer) {
    // Submission comes first: when it is refused or declined the report has not been marked, and
    // the method leaves before it makes the guard for the flag.
    if (!SubmitToStateRepository()) return;
    TStepFlag flag(*this);
    TdtmOffense& m = *dtmOffense;
    SetContentEnabled(true);
    InOneTransaction([&] {
        // Written by a direct statement with the server's clock, past the dataset, which is why
        // the report is refreshed after the commit.
        m.dbOffense.ExecSQL(
            QStringLiteral("UPDATE Offense SET UCRREVIEWD = GetDate(), UCRREVIEWER = "
                           ":UCRREVIEWER, UCRREVIEWPERNO = :UCRREVIEWPERNO WHERE UniqueKey = "
                           ":UniqueKey"),
            {AReviewer, dtmAccess->GetLoginPERNO(AReviewer), Column("UNIQUEKEY").AsString()});
        WriteReportEvent(etUcrReview, {}, {}, QStringLiteral("Offense"));
    });
    m.tblOFFENSE.Refresh();
    UpdateStatusPanels();
    // Released before the message, so the report is not held while the box waits for an answer.
    // The guard releases it again at the end.
    SetEditFlagActive(false, false);
    Say(QStringLiteral("Review status updated. "), core::MsgDlgType::Information);
}

bool TfrmOffenseReport::SubmitToStateRepository() {
    // True means that the marking may go on, not that something was sent. It comes back at once
    // for an agency that does not use the service, after an accepted submission, or when the user
    // agrees to mark without one.
    if (!AgencyUsesUltraUcr(GetAgencyInfo(QStringLiteral("UniqueKey")))) return true;
    const QString key = Column("UNIQUEKEY").AsString();
    if (HasNibrsCodedCharges(key)) {
        TUltraUcrSubmission submission;
        submission.ReportUniqueKey = key;
        submission.ReportOrvNumber = xsOffNo();
        submission.SubmissionActionType = TSubmissionActionType::atAddReport;
        submission.SubmissionReportType = TSubmissionReportType::rtOffenseReport;
        if (SubmitUltraUcrReport(submission)) return true;
        ValidateAndMark(TValidationMode::vmSubmissionResults, dtmOffense->UserName(),
                        submission.ResponseMessageList);
        return false;
    }
    const QString text =
        QStringLiteral(
            "Do you want to mark the report UCR reviewed without submitting to your "
            "assigned \"Crime Reporting System\" since none of the charges have UCR "
            "codes assigned?") +
        CRLF + CRLF + CRLF +
        QStringLiteral(
            "NOTE: If you answer \"Yes\", the report will NOT be submitted and will "
            "ONLY be mark UCR reviewed.") +
        CRLF + CRLF +
        QStringLiteral(
            "(Any future changes to the report will clear the UCR Review and will "
            "require re-submission.)");
    return core::Dialogs().ShowMessage({core::MsgDlgType::Warning,
                                        QString(),
                                        text,
                                        {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}}) ==
           core::ModalResult::Yes;
}

bool TfrmOffenseReport::HasNibrsCodedCharges(const QString& AUniqueKey) {
    // A charge counts when NIBRSType is above 0, with null read as 0: types null, 0 and 2 give a
    // count of 1, so the report is submitted. One such charge is enough.
    return DBSelectValueForProgram(QStringLiteral("Offense"),
                                   QStringLiteral("SELECT Count(UniqueKey) FROM Off_AFSS WHERE "
                                                  "OffenseReportUniqueFKey = "
                                                  ":OffenseReportUniqueFKey AND "
                                                  "IsNull(NIBRSType,0) > 0"),
                                   {AUniqueKey})
               .toInt() > 0;
}

// ---------------------------------------------------------------------------
// Closing.

// Each question's OK keeps the editor open at once; it closes only when
// every question asked was answered Ignore.
bool TfrmOffenseReport::FormCloseQuery() {
    // Without an edit, or without a loaded report row, the form closes with no questions.
    if (!xbIsEdit) return true;
    const TTvMSQuery& report = dtmOffense->tblOFFENSE;
    if (!report.Active() || report.IsEmpty()) return true;
    const auto empty = [](const char* column) {
        return Column(column).AsString().trimmed().isEmpty();
    };
    const bool cleared = Column("LCLEARED").AsBoolean();
    const int status = Column("OffenseStatus").AsInteger();
    // All conditions are worked out before the first question. A report marked cleared with type
    // 9001 and with CLEARDATE and CLEAR_AJ blank gets the first two questions in turn; the third
    // needs a blank type. The last one does not depend on the cleared mark, only on the status and
    // a filled CLEARDATE.
    const std::pair<bool, const char*> checks[] = {
        {cleared && empty("CLEARDATE"),
         "Offense is marked cleared, a Cleared date should be entered!"},
        {cleared && Column("ClearanceType").AsInteger() == 9001 && empty("CLEAR_AJ"),
         "Offense is marked cleared by arrest, an age classification should be entered!"},
        {cleared && empty("ClearanceType"),
         "Offense is marked cleared, a Clearence type should be selected!"},
        {(status == 8002 || status == 8008) && !empty("CLEARDATE"),
         "Offense is marked inactive, a Cleared date not should be entered!"}};
    for (const auto& [asked, text] : checks)
        if (asked &&
            Say(QString::fromLatin1(text), core::MsgDlgType::Warning,
                {core::MsgDlgBtn::OK, core::MsgDlgBtn::Ignore}) != core::ModalResult::Ignore)
            return false;
    return true;
}
