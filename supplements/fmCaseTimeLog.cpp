/*
 * Shows the time log of one case in a read-only grid and edits its entries in a record dialog
 * bound to the same data source. Create_ViewCaseTimeLog makes the form, opens the log and activity
 * queries for the case, and shows it modally; the destructor closes both queries again. With the
 * new flag set, the first show goes straight into adding an entry. Closing the log never undoes
 * anything, so every way out ends as Accepted. The footer's total is asked of the server, not
 * added up from the grid.
 */
#include "supplements/fmCaseTimeLog.h"

#include "foundation/utDataRoutines.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatFloat.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RecordViewDialog.h"
#include "platform/ui/UserAction.h"
#include "supplements/dmVolkery.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TfrmCaseTimeLog::TfrmCaseTimeLog(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmCaseTimeLog"));
    setWindowTitle(QStringLiteral("Investigative Time Log"));
    TdtmVolkery& m = *dtmVolkery;

    dgrTimeLog = new ui::DBGrid(this);
    dgrTimeLog->setObjectName(QStringLiteral("dgrTimeLog"));
    dgrTimeLog->SetDataSource(&m.dtsCaseInvTimeLog);
    dgrTimeLog->SetRowSelect(true);
    dgrTimeLog->SetReadOnly(true);
    // The footer code addresses columns by position, counted from 0: Activity is 4 and Hours is 5.
    // Moving or inserting a column here means changing those numbers too.
    dgrTimeLog->SetColumns({{QStringLiteral("CreatedDateTime"), QStringLiteral("Created Date/Time")},
                            {QStringLiteral("EventBeginDateTime"), QStringLiteral("Begin Date/Time")},
                            {QStringLiteral("EventEndDateTime"), QStringLiteral("End Date/Time")},
                            {QStringLiteral("EmployeeName"), QStringLiteral("User")},
                            {QStringLiteral("InvestigationActivity"), QStringLiteral("Activity")},
                            {QStringLiteral("InvestigationHours"), QStringLiteral("Hours")}});
    btnAdd = Button(this, "btnAdd", QStringLiteral("&Add"));
    btnEdit = Button(this, "btnEdit", QStringLiteral("&Edit"));
    btnDelete = Button(this, "btnDelete", QStringLiteral("&Delete"));
    btnExit = Button(this, "btnExit", QStringLiteral("E&xit"));

    wdlrvEnterActivity = new ui::RecordViewDialog(&m.dtsCaseInvTimeLog, this);
    wdlrvEnterActivity->setObjectName(QStringLiteral("wdlrvEnterActivity"));
    wdlrvEnterActivity->setWindowTitle(QStringLiteral("Investigative Time Log Record"));
    wdlrvEnterActivity->setFont(font());
    wdlrvEnterActivity->AddField(QStringLiteral("EventBeginDateTime"),
                                 QStringLiteral("Begin Date/Time"));
    wdlrvEnterActivity->AddField(QStringLiteral("EventEndDateTime"),
                                 QStringLiteral("End Date/Time"));
    // The entry stores the activity's UniqueKey, and the combo lets the user choose it by
    // Description.
    auto* activity = new ui::DBLookupCombo;
    activity->SetDataSource(&m.dtsCaseInvTimeLog);
    activity->SetDataField(QStringLiteral("CfgCaseActivityFKey"));
    activity->SetListDataSet(&m.qryCfgCaseActivity);
    activity->SetKeyField(QStringLiteral("UniqueKey"));
    activity->SetListField(QStringLiteral("Description"));
    wdlrvEnterActivity->AddField(QStringLiteral("CfgCaseActivityFKey"), QStringLiteral("Activity"),
                                 0, activity);
    wdlrvEnterActivity->AddField(QStringLiteral("InvestigationHours"),
                                 QStringLiteral("Hours.Quarter Hour"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnAdd, btnEdit, btnDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dgrTimeLog);
    layout->addLayout(buttons);
    resize(760, 380);

    // The rights are asked once, when the form is made; later changes to them do not reach an open
    // log.
    btnAdd->setEnabled(m.CanAddTimeLog());
    btnEdit->setEnabled(m.CanEditTimeLog());
    btnDelete->setEnabled(m.CanDeleteTimeLog());
    ui::ConnectUserAction(btnAdd, &QPushButton::clicked, this, &TfrmCaseTimeLog::btnAddClick);
    ui::ConnectUserAction(btnEdit, &QPushButton::clicked, this, &TfrmCaseTimeLog::btnEditClick);
    ui::ConnectUserAction(btnDelete, &QPushButton::clicked, this,
                          &TfrmCaseTimeLog::btnDeleteClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // A double click follows the Edit button's state, so it gives no way around a missing right to
    // edit.
    connect(dgrTimeLog, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnEdit->isEnabled()) btnEditClick();
    });
    connect(dgrTimeLog, &ui::DBGrid::UpdateFooterSummary, this,
            &TfrmCaseTimeLog::dgrTimeLogUpdateFooterSummary);
    // Turned on after the signal is connected, so that a summary asked for at this point already
    // has its receiver.
    dgrTimeLog->SetFooterVisible(true);
}

// The module may already be gone when the form is destroyed, and then there is nothing to close.
TfrmCaseTimeLog::~TfrmCaseTimeLog() {
    if (!dtmVolkery) return;
    dtmVolkery->qryCaseInvTimeLog.Close();
    dtmVolkery->qryCfgCaseActivity.Close();
}

int TfrmCaseTimeLog::ShowLog() {
    return ui::ShowModal(*this);
}

// The new flag must be set before ShowLog, because the first show event reads it. If opening a
// query throws, the local form's destructor still closes both. The CaseNumber set here is also
// what the footer's total uses later.
bool TfrmCaseTimeLog::Create_ViewCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber,
                                             bool AIsNew) {
    TfrmCaseTimeLog form(AOwner);
    TdtmVolkery& m = *dtmVolkery;
    ReopenDataSetWithParams(m.qryCaseInvTimeLog, QStringLiteral("CaseNumber"), AOffenseNumber);
    m.qryCfgCaseActivity.Open();
    form.FIsNew = AIsNew;
    return form.ShowLog() == QDialog::Accepted;
}

// The same log with the new flag set; the answer is dropped, as it does not tell whether an entry
// was added.
void TfrmCaseTimeLog::Create_AddCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) {
    Create_ViewCaseTimeLog(AOwner, AOffenseNumber, true);
}

// Esc and the close box arrive here and close the log just as the Exit button does, so
// Create_ViewCaseTimeLog answers true for them as well.
void TfrmCaseTimeLog::reject() {
    done(QDialog::Accepted);
}

// Show events come again, for instance when the window is restored, and must not start another
// entry. The flag is set before FormActivate, so a show event that arrives while the entry dialog
// is open finds it already set.
void TfrmCaseTimeLog::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

// Straight into a new entry, once, centred over the owner.
void TfrmCaseTimeLog::FormActivate() {
    if (!FIsNew) return;
    if (QWidget* owner = parentWidget()) {
        // Half the owner's size less half the form's, from the owner's corner: with an owner at
        // left 100 and 1000 wide, a form 760 wide goes to 100 + 500 - 380 = 220.
        const QRect o = owner->frameGeometry();
        move(o.left() + o.width() / 2 - width() / 2, o.top() + o.height() / 2 - height() / 2);
    }
    btnAddClick();
}

// The appended row becomes the current one, and the record dialog edits it through the shared data
// source.
void TfrmCaseTimeLog::btnAddClick() {
    dtmVolkery->qryCaseInvTimeLog.Append();
    wdlrvEnterActivity->Execute();
}

// No row is appended here, so an empty log would leave the dialog without an entry to edit.
void TfrmCaseTimeLog::btnEditClick() {
    if (dtmVolkery->qryCaseInvTimeLog.IsEmpty()) return;
    wdlrvEnterActivity->Execute();
}

// Any answer other than Yes, including closing the message, keeps the record.
void TfrmCaseTimeLog::btnDeleteClick() {
    TTvMSQuery& log = dtmVolkery->qryCaseInvTimeLog;
    if (log.IsEmpty()) return;
    if (core::MessageDlg(QStringLiteral("Delete time log record?"), core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    log.Delete();
}

// The case's total hours under the Hours column, "Total Hours:" right
// against it under the Activity column.
void TfrmCaseTimeLog::dgrTimeLogUpdateFooterSummary() {
    TdtmVolkery& m = *dtmVolkery;
    // ISNULL counts missing hours as 0, so 1.5, null and 2.25 give 3.75. A case without entries
    // gives a null sum, and a closed log gives a null value without asking the server; both leave
    // the footer blank. NOLOCK reads without waiting for other users' locks, so the total may
    // include rows not yet committed.
    const QVariant total =
        m.qryCaseInvTimeLog.Active()
            ? DBSelectValue(m.dbOffense,
                            QStringLiteral("SELECT SUM(ISNULL(InvestigationHours, 0)) AS Total  "
                                           "FROM CaseInvTimeLog WITH (NOLOCK) WHERE CaseNumber = "
                                           ":CaseNumber"),
                            {m.qryCaseInvTimeLog.ParamByName(QStringLiteral("CaseNumber")).Value()})
            : QVariant();
    dgrTimeLog->SetFooterText(4, QString(dgrTimeLog->DisplayWidth(4), u' ') +
                                     QStringLiteral("Total Hours:"),
                              Qt::AlignRight);
    // The general format drops trailing zeros, so a total of 7.50 appears as 7.5.
    dgrTimeLog->SetFooterText(
        5, total.isNull() ? QString()
                          : FloatToStrF(total.toDouble(), TFloatFormat::ffGeneral, 15, 0));
}

// Gives the data module the function that opens the log, so the module can show it without knowing
// this form. It must run before the module first uses ViewCaseTimeLogForm.
void InstallCaseTimeLogForm() {
    TdtmVolkery::ViewCaseTimeLogForm.Install(&TfrmCaseTimeLog::Create_ViewCaseTimeLog);
}
