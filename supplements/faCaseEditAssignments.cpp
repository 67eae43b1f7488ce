// The case editor's Assignments page: the lead investigator, the case's
// access restriction, the investigative team and the tasks.
#include "supplements/faCaseEdit.h"

#include "foundation/TvGridSorter.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"
#include "supplements/dmVolkery.h"
#include "supplements/fmCaseTaskDetails.h"
#include "supplements/fmCaseTeamDetails.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The RoleID that marks a team row as the lead investigator. The team edit and delete handlers
// compare the current row with it and refuse to go on, so a lead row stays as it is on this page.
constexpr int LeadInvestigatorRoleID = 111001;

// The button has no parent yet. It gets one, and with it an owner, when its button column is added
// to a layout installed on a group box.
QPushButton* Button(const char* AName, const char* ACaption) {
    auto* button = new QPushButton(QString::fromLatin1(ACaption));
    button->setObjectName(QString::fromLatin1(AName));
    return button;
}

// Binds a display field to the report's own record, not to the case data module. When dtmOffense
// is null the control is still built, with its field name but no data source, so the layout does
// not depend on the module.
ui::DBText* ReportText(const char* AField, const char* AName) {
    auto* text = new ui::DBText;
    text->setObjectName(QString::fromLatin1(AName));
    if (dtmOffense) text->SetDataSource(&dtmOffense->dtsOFFENSE);
    text->SetDataField(QString::fromLatin1(AField));
    text->setFrameShape(QFrame::StyledPanel);
    return text;
}

// Any result other than Yes counts as a refusal, so the delete handlers go on only after an
// explicit Yes.
bool Confirmed(const char* AQuestion) {
    return core::MessageDlg(QString::fromLatin1(AQuestion), core::MsgDlgType::Confirmation,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

void Inform(const char* AText) {
    core::MessageDlg(QString::fromLatin1(AText), core::MsgDlgType::Information,
                     {core::MsgDlgBtn::OK});
}

// The restriction combo drops down on a typed letter and is cleared by the
// clear keys.
class TRestrictionKeys : public QObject {
public:
    // The combo is both the parent of this object and the object it watches, so the filter goes
    // away with the combo and combo_ cannot outlive it.
    explicit TRestrictionKeys(ui::DBLookupCombo* ACombo) : QObject(ACombo), combo_(ACombo) {
        ACombo->installEventFilter(this);
    }

protected:
    // Returning true swallows the key, while false lets the combo handle it as usual. Only the
    // clear keys are swallowed.
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            // This empties the combo only and leaves the stored row alone. The row is removed
            // later, when wwDLAccessRestrictionExit runs and finds no number in the combo.
            combo_->SetLookupValue(QVariant());
            return true;
        }
        // Keys such as the arrows or Shift carry no text, so the emptiness test must come before
        // the first character is read.
        if (!key->text().isEmpty() && key->text()[0].isLetterOrNumber()) {
            combo_->showPopup();
            // The list is open by now, and the same key press still goes on to normal handling
            // instead of being used up by opening it.
            return false;
        }
        return false;
    }

private:
    ui::DBLookupCombo* combo_;
};

}  // namespace

// Needs pnlAssignments to exist already, since the page is built inside it. A null dtmVolkery is
// allowed here: the combo and both grids are then created without data. The buttons and grids must
// be assigned before the connections at the end, which use the member pointers.
void TfraCaseEdit::CreateAssignmentsPage() {
    TdtmVolkery* m = dtmVolkery;
    pnlAssignments->SetCaptionVisible(false);

    dtxLeadInvestigator = ReportText("INVASSNAME", "dtxLeadInvestigator");
    dtxLeadCallNo = ReportText("INVASSNO", "dtxLeadCallNo");
    dtxUnit = ReportText("FORWARD", "dtxUnit");
    lblAgency = new QLabel;
    lblAgency->setObjectName(QStringLiteral("lblAgency"));
    wwDLAccessRestriction = new ui::DBLookupCombo;
    wwDLAccessRestriction->setObjectName(QStringLiteral("wwDLAccessRestriction"));
    if (m) wwDLAccessRestriction->SetListDataSet(&m->qryAccessLevels);
    wwDLAccessRestriction->SetKeyField(QStringLiteral("ChoiceID"));
    wwDLAccessRestriction->SetListField(QStringLiteral("LongDescr"));
    // Not stored anywhere, because the combo owns the filter.
    new TRestrictionKeys(wwDLAccessRestriction);
    ui::ConnectUserAction(wwDLAccessRestriction, &ui::DBLookupCombo::Enter, this,
                          &TfraCaseEdit::wwDLAccessRestrictionEnter);
    // The same handler also serves a choice from the list, so picking a level and then leaving the
    // combo runs it twice. The second run finds the row already stored and posts the same level
    // again, or finds no row and has nothing to delete.
    ui::ConnectUserAction(wwDLAccessRestriction, &ui::DBLookupCombo::Exit, this,
                          &TfraCaseEdit::wwDLAccessRestrictionExit);
    // A choice taken from the list; the combo's close-up also comes when
    // no list was shown.
    ui::ConnectUserAction(wwDLAccessRestriction, &QComboBox::activated, this,
                          &TfraCaseEdit::wwDLAccessRestrictionExit);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Lead Investigator")), 0, 0);
    top->addWidget(dtxLeadInvestigator, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Call Number")), 0, 2);
    top->addWidget(dtxLeadCallNo, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Agency:")), 1, 0);
    top->addWidget(lblAgency, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Unit:")), 1, 2);
    top->addWidget(dtxUnit, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Restrict Access To:")), 2, 0);
    top->addWidget(wwDLAccessRestriction, 2, 1);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 1);

    wdgrOff_InvTeam = new ui::DBGrid;
    wdgrOff_InvTeam->setObjectName(QStringLiteral("wdgrOff_InvTeam"));
    if (m) wdgrOff_InvTeam->SetDataSource(&m->dtsCaseInvTeam);
    // The grid is for choosing a row only. The handlers act on the current record of the query
    // behind it, and changes go through the dialog and the buttons.
    wdgrOff_InvTeam->SetReadOnly(true);
    wdgrOff_InvTeam->SetRowSelect(true);
    wdgrOff_InvTeam->SetColumns(
        {{QStringLiteral("Name"), QStringLiteral("Name"), 30},
         {QStringLiteral("Agency"), QStringLiteral("Agency")},
         {QStringLiteral("CallNo"), QStringLiteral("Call No")},
         {QStringLiteral("Description"), QStringLiteral("Role"), 25},
         {QStringLiteral("Unit"), QStringLiteral("Unit")},
         {QStringLiteral("DateAssigned"), QStringLiteral("Date Assigned"), 14}});
    teamSorter_ = new TTvGridSorter(this, *wdgrOff_InvTeam);
    btnTeamAdd = Button("btnTeamAdd", "Add");
    btnTeamEdit = Button("btnTeamEdit", "Edit");
    btnTeamDelete = Button("btnTeamDelete", "Delete");
    auto* team = new QGroupBox(QStringLiteral("Investigative &Team"));
    auto* teamButtons = new QVBoxLayout;
    for (QPushButton* button : {btnTeamAdd, btnTeamEdit, btnTeamDelete})
        teamButtons->addWidget(button);
    teamButtons->addStretch();
    auto* teamRow = new QHBoxLayout(team);
    teamRow->addWidget(wdgrOff_InvTeam, 1);
    teamRow->addLayout(teamButtons);

    wdgrOff_InvTasks = new ui::DBGrid;
    wdgrOff_InvTasks->setObjectName(QStringLiteral("wdgrOff_InvTasks"));
    if (m) wdgrOff_InvTasks->SetDataSource(&m->dtsCaseInvTasks);
    wdgrOff_InvTasks->SetReadOnly(true);
    wdgrOff_InvTasks->SetRowSelect(true);
    wdgrOff_InvTasks->setWordWrap(true);
    wdgrOff_InvTasks->SetColumns(
        {ui::GridColumn(QStringLiteral("Completed"), QStringLiteral("Completed"), 9).WithCheckBox(),
         {QStringLiteral("DateDue"), QStringLiteral("DateDue"), 10},
         {QStringLiteral("Description"), QStringLiteral("Description"), 40},
         {QStringLiteral("AssignedTo"), QStringLiteral("Assigned To"), 20},
         {QStringLiteral("AssignedBy"), QStringLiteral("Assigned By"), 20},
         {QStringLiteral("DateAssigned"), QStringLiteral("Date Assigned"), 12},
         {QStringLiteral("DateCompleted"), QStringLiteral("Date Completed"), 12}});
    taskSorter_ = new TTvGridSorter(this, *wdgrOff_InvTasks);
    taskSorter_->AltSortDefs() << QStringLiteral("Description=SortDescription");
    btnTaskAdd = Button("btnTaskAdd", "Add");
    btnTaskEdit = Button("btnTaskEdit", "Edit");
    btnTaskDelete = Button("btnTaskDelete", "Delete");
    btnTaskComplete = Button("btnTaskComplete", "Complete");
    auto* tasks = new QGroupBox(QStringLiteral("Tas&ks"));
    auto* taskButtons = new QVBoxLayout;
    for (QPushButton* button : {btnTaskAdd, btnTaskEdit, btnTaskDelete, btnTaskComplete})
        taskButtons->addWidget(button);
    taskButtons->addStretch();
    auto* taskRow = new QHBoxLayout(tasks);
    taskRow->addWidget(wdgrOff_InvTasks, 1);
    taskRow->addLayout(taskButtons);

    // The top fields keep their natural height, and the two group boxes share the remaining space
    // equally, each with stretch 1.
    auto* layout = new QVBoxLayout(PanelContents(pnlAssignments));
    layout->addLayout(top);
    layout->addWidget(team, 1);
    layout->addWidget(tasks, 1);

    // The list type is deduced from the pairs, so every handler here must have the same signature:
    // a TfraCaseEdit member that takes nothing and returns void. A handler with another signature
    // has to be connected on its own.
    for (auto [button, handler] : {std::pair{btnTeamAdd, &TfraCaseEdit::btnTeamAddClick},
                                   std::pair{btnTeamEdit, &TfraCaseEdit::btnTeamEditClick},
                                   std::pair{btnTeamDelete, &TfraCaseEdit::btnTeamDeleteClick},
                                   std::pair{btnTaskAdd, &TfraCaseEdit::btnTaskAddClick},
                                   std::pair{btnTaskEdit, &TfraCaseEdit::btnTaskEditClick},
                                   std::pair{btnTaskDelete, &TfraCaseEdit::btnTaskDeleteClick},
                                   std::pair{btnTaskComplete, &TfraCaseEdit::btnTaskCompleteClick}})
        ui::ConnectUserAction(button, &QPushButton::clicked, this, handler);
    // A double click takes the same path as the Edit button, so the empty-list and lead
    // investigator checks hold for it too.
    ui::ConnectUserAction(wdgrOff_InvTeam, &QAbstractItemView::doubleClicked, this,
                          &TfraCaseEdit::btnTeamEditClick);
    ui::ConnectUserAction(wdgrOff_InvTasks, &QAbstractItemView::doubleClicked, this,
                          &TfraCaseEdit::btnTaskEditClick);
}

// ---------------------------------------------------------------------------
// The team.

void TfraCaseEdit::btnTeamAddClick() {
    // An empty key is passed where editing passes the UniqueKey of a row. The dialog's outcome is
    // not looked at, so the list is refreshed either way.
    TfrmCaseTeamDetails::Execute(this, QString());
    RefreshDataSetKeepPosition(dtmVolkery->qryCaseInvTeam);
}

void TfraCaseEdit::btnTeamEditClick() {
    TTvMSQuery& team = dtmVolkery->qryCaseInvTeam;
    // With the query closed or empty there is no current row to read RoleID from, so the click
    // does nothing.
    if (!team.Active() || team.IsEmpty()) return;
    if (team.FieldByName(QStringLiteral("RoleID")).AsInteger() == LeadInvestigatorRoleID) {
        Inform("Lead Investigator information cannot be modified");
        return;
    }
    // The key is taken from the current row before the dialog opens, and the refresh afterwards
    // brings the dialog's changes into the grid.
    TfrmCaseTeamDetails::Execute(this, team.FieldByName(QStringLiteral("UniqueKey")).AsString());
    RefreshDataSetKeepPosition(team);
}

void TfraCaseEdit::btnTeamDeleteClick() {
    TTvMSQuery& team = dtmVolkery->qryCaseInvTeam;
    if (!team.Active() || team.IsEmpty()) return;
    if (team.FieldByName(QStringLiteral("RoleID")).AsInteger() == LeadInvestigatorRoleID) {
        Inform("Lead Investigator cannot be deleted");
        return;
    }
    // Deletes the current row of the query that feeds the grid, so no separate refresh follows.
    if (Confirmed("Are you sure you want to delete this record?")) team.Delete();
}

// ---------------------------------------------------------------------------
// The tasks.

void TfraCaseEdit::btnTaskAddClick() {
    QString key;
    // The dialog hands back the key of the task through its last argument. When it returns false,
    // the list and its position are left untouched.
    if (!TfrmCaseTaskDetails::Execute(this, QString(), key)) return;
    TTvMSQuery& tasks = dtmVolkery->qryCaseInvTasks;
    RefreshDataSetKeepPosition(tasks);
    // Runs after the refresh, because a new task is not in the list before it. It makes that task
    // current instead of the row that was selected before.
    tasks.Locate(QStringLiteral("UniqueKey"), key);
}

void TfraCaseEdit::btnTaskEditClick() {
    TTvMSQuery& tasks = dtmVolkery->qryCaseInvTasks;
    if (!tasks.Active() || tasks.IsEmpty()) return;
    // Copied before the dialog and the refresh, so the same task can be found again even if its
    // place in the list has changed.
    const QString key = tasks.FieldByName(QStringLiteral("UniqueKey")).AsString();
    // Receives the key that the dialog gives back. It is not used, as the key of the edited task
    // is already known.
    QString shown;
    TfrmCaseTaskDetails::Execute(this, key, shown);
    RefreshDataSetKeepPosition(tasks);
    tasks.Locate(QStringLiteral("UniqueKey"), key);
}

void TfraCaseEdit::btnTaskDeleteClick() {
    TTvMSQuery& tasks = dtmVolkery->qryCaseInvTasks;
    if (!tasks.Active() || tasks.IsEmpty()) return;
    if (Confirmed("Are you sure you want to delete this record?")) tasks.Delete();
}

// Flips the flag instead of only setting it: an open task becomes completed, and a second click
// opens it again. The change is made through qryCaseTaskDetails, opened for this one key, and the
// grid's query is refreshed afterwards.
void TfraCaseEdit::btnTaskCompleteClick() {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& tasks = m.qryCaseInvTasks;
    if (!tasks.Active() || tasks.IsEmpty()) return;
    const QString key = tasks.FieldByName(QStringLiteral("UniqueKey")).AsString();
    TTvMSQuery& task = m.qryCaseTaskDetails;
    ReopenDataSetWithParams(task, QStringLiteral("UniqueKey"), key);
    try {
        task.Edit();
        db::Field& completed = task.FieldByName(QStringLiteral("Completed"));
        completed.SetAsBoolean(!completed.AsBoolean());
        task.Post();
    } catch (...) {
        // Drops the pending edit and closes the detail query before passing the error on, so the
        // next click does not start from a half-edited record. The refresh of the grid is skipped
        // in that case.
        task.Cancel();
        task.Close();
        throw;
    }
    task.Close();
    RefreshDataSetKeepPosition(tasks);
    tasks.Locate(QStringLiteral("UniqueKey"), key);
}

// ---------------------------------------------------------------------------
// The restriction.

void TfraCaseEdit::ShowAccessRestriction() {
    TTvMSQuery& restriction = dtmVolkery->qryRestrictedAccess;
    // A closed query and a case without a row both give 0, the value that
    // wwDLAccessRestrictionExit also treats as no restriction.
    const int level = restriction.Active() && !restriction.IsEmpty()
                          ? restriction.FieldByName(QStringLiteral("AccessRestriction")).AsInteger()
                          : 0;
    wwDLAccessRestriction->SetLookupValue(level);
}

void TfraCaseEdit::wwDLAccessRestrictionEnter() {
    // The list of levels is opened on the first visit to the combo, and later visits find it
    // active and leave it alone.
    if (dtmVolkery && !dtmVolkery->qryAccessLevels.Active()) dtmVolkery->qryAccessLevels.Open();
}

// A level needs a lead investigator; no level means no row, removed in one
// step, and a removal that fails leaves the stored level shown.
void TfraCaseEdit::wwDLAccessRestrictionExit() {
    // Without a case number there is nothing to look the restriction up by, nor a number to write
    // into a new row.
    if (!dtmVolkery || FCaseNumber.isEmpty()) return;
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& restriction = m.qryRestrictedAccess;
    // Reads the stored row afresh before deciding, since whether a row exists chooses between
    // adding, editing and deleting below.
    if (restriction.Active())
        RefreshDataSetKeepPosition(restriction);
    else
        ReopenDataSetWithParams(restriction, QStringLiteral("CaseNumber"), FCaseNumber);
    bool number = false;
    // An empty combo does not convert, so number stays false and the case is handled like level 0.
    const int level = wwDLAccessRestriction->LookupValue().toInt(&number);
    if (!number || level == 0) {
        // For example, a stored level 2 with the combo cleared deletes the row, while a case with
        // no row and a cleared combo changes nothing.
        if (!restriction.IsEmpty()) ui::RunUserAction([&restriction] { restriction.Delete(); });
    } else if (dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("INVASSNAME"))
                   .AsString()
                   .trimmed()
                   .isEmpty()) {
        core::MessageDlg(QStringLiteral("A lead investigator must be assigned before access to a "
                                        "case can be restricted.  "),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
    } else {
        // A case has one row to write: with none stored, choosing 3 appends a row with the case
        // number and 3, and with 2 stored it edits that row to 3. The case number is set only on a
        // new row.
        if (restriction.IsEmpty()) {
            restriction.Append();
            restriction.FieldByName(QStringLiteral("OffenseNumber")).SetAsString(FCaseNumber);
        } else {
            restriction.Edit();
        }
        restriction.FieldByName(QStringLiteral("AccessRestriction")).SetAsInteger(level);
        try {
            restriction.Post();
        } catch (...) {
            // The rethrow skips the refresh at the end, so the pending change is cancelled and the
            // combo is reset here. Otherwise it would go on showing a level that was not stored.
            restriction.Cancel();
            ShowAccessRestriction();
            throw;
        }
    }
    // Reached after a write, a removal or a refusal alike. The combo is set from the stored row,
    // not from what the user picked.
    RefreshDataSetKeepPosition(restriction);
    ShowAccessRestriction();
}
