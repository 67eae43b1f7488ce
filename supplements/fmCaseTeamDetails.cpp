/*
 * Edits one member of a case's team in the row of the shared module's qryCaseTeamDetails. Only the
 * role is a bound control; the name, call number, agency and unit are plain widgets that
 * ShowMember fills, either from the team list or from the employee lookup. SelectMember stores the
 * chosen employee's PerNo in the row and refreshes those widgets. Execute runs Initialize and then
 * the modal dialog, and OK and reject each pass the row to CloseDetails before closing.
 */
#include "supplements/fmCaseTeamDetails.h"

#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"
#include "supplements/dmVolkery.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TfrmCaseTeamDetails::TfrmCaseTeamDetails(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmCaseTeamDetails"));
    setWindowTitle(QStringLiteral("Investigative Team Member"));
    TdtmVolkery& m = *dtmVolkery;

    edMemberName = new QLineEdit(this);
    edMemberName->setObjectName(QStringLiteral("edMemberName"));
    // The name is for display only, as the row keeps the PerNo. Read-only stops direct typing,
    // while the event filter still sees the keys and turns them into a lookup.
    edMemberName->setReadOnly(true);
    edMemberName->installEventFilter(this);
    btnSelectMember = new QToolButton(this);
    btnSelectMember->setObjectName(QStringLiteral("btnSelectMember"));
    btnSelectMember->setText(QStringLiteral("..."));
    btnSelectMember->setToolTip(QStringLiteral("Select Reporting Officer"));
    dlcRole = new ui::DBLookupCombo(this);
    dlcRole->setObjectName(QStringLiteral("dlcRole"));
    // The combo shows the role's Description and stores its ChoiceID in RoleID. This form does not
    // open qryInvTeamRoles itself.
    dlcRole->SetDataSource(&m.dtsCaseTeamDetails);
    dlcRole->SetDataField(QStringLiteral("RoleID"));
    dlcRole->SetListDataSet(&m.qryInvTeamRoles);
    dlcRole->SetKeyField(QStringLiteral("ChoiceID"));
    dlcRole->SetListField(QStringLiteral("Description"));
    const auto label = [this](const char* AName) {
        auto* result = new QLabel(this);
        result->setObjectName(QString::fromLatin1(AName));
        return result;
    };
    lblCallNo = label("lblCallNo");
    lblAgency = label("lblAgency");
    lblUnit = label("lblUnit");
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* name = new QHBoxLayout;
    name->addWidget(edMemberName, 1);
    name->addWidget(btnSelectMember);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Name"), name);
    form->addRow(QStringLiteral("Role"), dlcRole);
    form->addRow(QStringLiteral("Call No:"), lblCallNo);
    form->addRow(QStringLiteral("Agency:"), lblAgency);
    form->addRow(QStringLiteral("Unit:"), lblUnit);
    form->addRow(buttons);

    // A null QChar stands for no typed key, so the button opens the lookup unseeded.
    ui::ConnectUserAction(btnSelectMember, &QToolButton::clicked, this,
                          [this] { SelectMember(QChar()); });
    ui::ConnectUserAction(btnOK, &QPushButton::clicked, this, &TfrmCaseTeamDetails::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCaseTeamDetails::reject);
}

// The widgets are cleared first, so a new member starts blank. For an existing one the texts come
// from the current row of qryCaseInvTeam, not from the details query, so that list must stand on
// the member whose key is passed, or another person's name would be shown.
void TfrmCaseTeamDetails::Initialize(const QString& ARecordID) {
    TdtmVolkery& m = *dtmVolkery;
    ShowMember(QString(), QString(), QString(), QString());
    // Also done for an empty key, since Append below needs the query open.
    ReopenDataSetWithParams(m.qryCaseTeamDetails, QStringLiteral("UniqueKey"), ARecordID);
    if (ARecordID.isEmpty()) {
        m.qryCaseTeamDetails.Append();
        return;
    }
    const auto field = [&m](const char* AName) {
        return m.qryCaseInvTeam.FieldByName(QString::fromLatin1(AName)).AsString();
    };
    ShowMember(field("Name"), field("CallNo"), field("Agency"), field("Unit"));
}

bool TfrmCaseTeamDetails::Execute(QWidget* AOwner, const QString& ARecordID) {
    TfrmCaseTeamDetails form(AOwner);
    form.Initialize(ARecordID);
    return ui::ShowModal(form) == QDialog::Accepted;
}

// Changes the widgets only; the row's PerNo is set separately, so callers must keep the two in
// step.
void TfrmCaseTeamDetails::ShowMember(const QString& AName, const QString& ACallNo,
                                     const QString& AAgency, const QString& AUnit) {
    edMemberName->setText(AName);
    lblCallNo->setText(ACallNo);
    lblAgency->setText(AAgency);
    lblUnit->setText(AUnit);
}

// The row's present PerNo is passed to the lookup and replaced by the chosen one. On cancel both
// the row and the displayed texts stay as they were.
void TfrmCaseTeamDetails::SelectMember(QChar AKey) {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& member = m.qryCaseTeamDetails;
    QString perNo = member.FieldByName(QStringLiteral("PerNo")).AsString();
    // The lookup fills unit before agency, while ShowMember takes agency before unit. All are
    // strings, so the compiler would not notice a swap.
    QString name, callNo, unit, agency;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, name, callNo, unit, agency,
                                           QStringLiteral("Investigative Team Member"),
                                           &m.dbOffense, AKey, TTvSearchField::sfName, QString()))
        return;
    // An appended row is already being inserted and must not be put in edit again.
    if (!DataSetEditing(member)) member.Edit();
    member.FieldByName(QStringLiteral("PerNo")).SetAsString(perNo);
    ShowMember(name, callNo, agency, unit);
}

// A key typed into the name opens the lookup with it.
bool TfrmCaseTeamDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edMemberName && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Arrow and Shift keys carry no text, and Tab, Enter or Ctrl+C give control characters, so
        // these all go on to normal handling. A letter, digit or space opens the lookup.
        if (!text.isEmpty() && text[0].isPrint()) {
            // The character is copied into the action, and returning true keeps the key from also
            // reaching the read-only edit.
            ui::RunUserAction([this, key = text[0]] { SelectMember(key); });
            return true;
        }
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

// If CloseDetails throws, accept is not reached and the dialog does not report a saved member.
void TfrmCaseTeamDetails::btnOKClick() {
    TdtmVolkery::CloseDetails(dtmVolkery->qryCaseTeamDetails, true);
    accept();
}

// Without this step the appended or changed row would stay pending in the shared module after the
// form is gone.
void TfrmCaseTeamDetails::reject() {
    TdtmVolkery::CloseDetails(dtmVolkery->qryCaseTeamDetails, false);
    TOrvThemeForm::reject();
}
