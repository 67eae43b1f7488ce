/*
 * Edits one case task, new or existing, in the row of the shared module's qryCaseTaskDetails.
 * Execute makes the form, lets Initialize open or append the row and choose the assignee list, and
 * then shows it modally. OK and reject each hand the query to CloseDetails, with true or false,
 * before the dialog ends. The check box decides whether the assignee is picked from the team list
 * in the combo or through the employee lookup. The module must exist before the form is made,
 * because the constructor binds to its data source.
 */
#include "supplements/fmCaseTaskDetails.h"

#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"
#include "supplements/dmVolkery.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

TfrmCaseTaskDetails::TfrmCaseTaskDetails(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmCaseTaskDetails"));
    setWindowTitle(QStringLiteral("Investigative Team Tasks"));
    TdtmVolkery& m = *dtmVolkery;
    ui::DataSource* task = &m.dtsCaseTaskDetails;

    // The combo stores PerNo in the task and shows name, call number and agency. Its list data set
    // is not set here but in cbExpandedListExit, which Initialize calls before the form is shown.
    wdlcInvTasksAssignedTo = new ui::DBLookupCombo(this);
    wdlcInvTasksAssignedTo->setObjectName(QStringLiteral("wdlcInvTasksAssignedTo"));
    wdlcInvTasksAssignedTo->SetDataSource(task);
    wdlcInvTasksAssignedTo->SetDataField(QStringLiteral("AssignedToPerNo"));
    wdlcInvTasksAssignedTo->SetKeyField(QStringLiteral("PerNo"));
    wdlcInvTasksAssignedTo->SetListColumns(
        {{QStringLiteral("Name"), 40, QStringLiteral("Name")},
         {QStringLiteral("CallNo"), 5, QStringLiteral("Call No")},
         {QStringLiteral("Agency"), 4, QStringLiteral("Agency")}});
    wdlcInvTasksAssignedTo->SetUpperCase(true);
    cbExpandedList =
        new QCheckBox(QStringLiteral("Limit list to Investigative Team Members"), this);
    cbExpandedList->setObjectName(QStringLiteral("cbExpandedList"));
    cbExpandedList->setChecked(true);
    // The filter watches for the box losing the focus, so the list changes when the user leaves
    // the box and not at each click on it.
    cbExpandedList->installEventFilter(this);
    dteDateDue = new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, this);
    dteDateDue->setObjectName(QStringLiteral("dteDateDue"));
    dteDateDue->SetDataSource(task);
    dteDateDue->SetDataField(QStringLiteral("DateDue"));
    dteDateDue->SetDisplayFormat(QStringLiteral("mm/dd/yy"));
    dmDescription = new ui::DBMemo(this);
    dmDescription->setObjectName(QStringLiteral("dmDescription"));
    dmDescription->SetDataSource(task);
    dmDescription->SetDataField(QStringLiteral("Description"));
    dcbCompleted = new ui::DBCheckBox(QStringLiteral("Completed"), this);
    dcbCompleted->setObjectName(QStringLiteral("dcbCompleted"));
    dcbCompleted->SetDataSource(task);
    dcbCompleted->SetDataField(QStringLiteral("Completed"));
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Assigned To:"), wdlcInvTasksAssignedTo);
    form->addRow(QString(), cbExpandedList);
    form->addRow(QStringLiteral("Date Due:"), dteDateDue);
    form->addRow(dmDescription);
    form->addRow(dcbCompleted);
    form->addRow(buttons);
    resize(420, 320);

    // The button box's own accepted and rejected signals are not used, so each button is connected
    // by itself.
    ui::ConnectUserAction(btnOK, &QPushButton::clicked, this, &TfrmCaseTaskDetails::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCaseTaskDetails::reject);
}

// For an empty key the query is still reopened first, because Append needs an open data set. The
// key is read back from the row, so for a new task the answer is whatever the row holds after
// Append.
QString TfrmCaseTaskDetails::Initialize(const QString& ARecordID) {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& task = m.qryCaseTaskDetails;
    ReopenDataSetWithParams(task, QStringLiteral("UniqueKey"), ARecordID);
    if (ARecordID.isEmpty()) task.Append();
    const QVariant assigned = task.FieldByName(QStringLiteral("AssignedToPerNo")).Value();
    // The team list must be open before Locate can search it.
    if (!m.qryCaseInvTeamLookup.Active()) m.qryCaseInvTeamLookup.Open();
    // A new task starts with the team list. A task assigned to somebody outside the team is not
    // found, so the box is unchecked and the employee list is used instead.
    const bool casePerson =
        ARecordID.isEmpty() || m.qryCaseInvTeamLookup.Locate(QStringLiteral("PerNo"), assigned);
    cbExpandedList->setChecked(casePerson);
    // Setting the box from code causes no focus event, so the list has to be switched by a direct
    // call.
    cbExpandedListExit();
    return task.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

// AKey is filled before the dialog is shown, so it is set even when the answer is false.
bool TfrmCaseTaskDetails::Execute(QWidget* AOwner, const QString& ARecordID, QString& AKey) {
    TfrmCaseTaskDetails form(AOwner);
    AKey = form.Initialize(ARecordID);
    return ui::ShowModal(form) == QDialog::Accepted;
}

// Each list is opened the first time it is needed and is not closed here. Checking the box again
// has to pass nullptr, or the lookup set while it was unchecked would go on replacing the list.
void TfrmCaseTaskDetails::cbExpandedListExit() {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& list =
        cbExpandedList->isChecked() ? m.qryCaseInvTeamLookup : m.qryEmpMastInvTeamLookup;
    if (!list.Active()) list.Open();
    wdlcInvTasksAssignedTo->SetListDataSet(&list);
    // Unchecked, the employee lookup stands in for the list.
    if (cbExpandedList->isChecked())
        wdlcInvTasksAssignedTo->SetDialogInPlaceOfList(nullptr);
    else
        wdlcInvTasksAssignedTo->SetDialogInPlaceOfList(
            [this](QChar AKey) { LookUpAssignedTo(AKey); });
}

// The task's present assignee goes into the lookup and the chosen one comes back in the same
// variable. A cancelled lookup leaves the row as it was.
void TfrmCaseTaskDetails::LookUpAssignedTo(QChar AKey) {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& task = m.qryCaseTaskDetails;
    QString perNo = task.FieldByName(QStringLiteral("AssignedToPerNo")).AsString();
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, QStringLiteral("Investigative Team Tasks"),
                                           &m.dbOffense, AKey, TTvSearchField::sfName, QString()))
        return;
    // A new task is already in its insert state, so Edit is called only for a row that is merely
    // being viewed.
    if (!DataSetEditing(task)) task.Edit();
    task.FieldByName(QStringLiteral("AssignedToPerNo")).SetAsString(perNo);
}

// The event is passed on after the switch, so the check box still handles its own loss of focus.
bool TfrmCaseTaskDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbExpandedList && event->type() == QEvent::FocusOut) cbExpandedListExit();
    return TOrvThemeForm::eventFilter(watched, event);
}

// The row is dealt with first: an exception from CloseDetails skips accept, and the dialog does
// not close as if the task were saved.
void TfrmCaseTaskDetails::btnOKClick() {
    TdtmVolkery::CloseDetails(dtmVolkery->qryCaseTaskDetails, true);
    accept();
}

// The query is finished before the base class ends the modal loop, so Execute returns with nothing
// left pending from a cancelled task.
void TfrmCaseTaskDetails::reject() {
    TdtmVolkery::CloseDetails(dtmVolkery->qryCaseTaskDetails, false);
    TOrvThemeForm::reject();
}
