/*
 * Edits the current row of tblOff_Agencies in a dialog whose controls are bound straight to the
 * offense module's data source, so the form holds no copy of the row. Values reach the row from
 * the bound controls, from the formatting that OnLeave attaches to three edits, and from an
 * employee picked in the master lookup. Both ways of closing end in done, which posts the pending
 * row on Accepted, cancels it otherwise, and keeps the dialog open when the post fails. Callers
 * get the dialog through the factory that InstallAssistingOfficerDialog registers.
 */
#include "supplements/fmAssistingOfficer.h"

#include "foundation/dmMastCfg.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The server answers the declared size in bytes, so a varchar(200) column gives 200. The condition
// on c.name drops the null row of the left join, so an unknown column yields no row at all.
const QString CommentLimitSQL = QStringLiteral(
    "SELECT max_length FROM   sys.tables t LEFT JOIN sys.columns c on t.object_id = c.object_id "
    "WHERE  t.name = 'Off_Agencies' AND c.name = 'Comment'");

}  // namespace

TfrmAssistingOfficer::TfrmAssistingOfficer(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmAssistingOfficer"));
    setWindowTitle(QStringLiteral("Offense Report Assisting Officer"));
    ui::DataSource* source = &dtmOffense->dtsOff_Agencies;
    // The parent passed in decides whether an edit is locked with the officer's panel or stays
    // open for typing. The data source is captured by value, and what is typed goes to upper case.
    const auto edit = [source](QWidget* parent, const char* name, const char* field) {
        auto* result = new ui::DBEdit(parent);
        result->setObjectName(QLatin1String(name));
        result->SetDataSource(source);
        result->SetDataField(QLatin1String(field));
        result->SetUpperCase(true);
        return result;
    };
    // The panel groups the fields that can be copied from the employee master, so one
    // SetControlsEnabled call locks them together. The report number and the comment are made on
    // the dialog itself and stay editable for a copied officer.
    pnlEmpMast = new QWidget(this);
    pnlEmpMast->setObjectName(QStringLiteral("pnlEmpMast"));
    auto* officer = new QFormLayout(pnlEmpMast);
    // Each entry holds the address of a member pointer, so the loop below both creates the control
    // and fills the member. The order here is the order of the form's rows.
    const struct {
        ui::DBEdit** control;
        const char* name;
        const char* field;
        const char* caption;
    } fields[] = {{&edtName, "edtName", "Name", "Name"},
                  {&edtRank, "edtRank", "Rank", "Rank"},
                  {&edtCallNo, "edtCallNo", "CallNo", "Call Number"},
                  {&edtIDNo, "edtIDNo", "IDNo", "I.D. Number"},
                  {&edtContactPhone, "edtContactPhone", "ContactPhone", "Contact Phone Number"},
                  {&edtOrgUnit, "edtOrgUnit", "OrgUnit", "Assignment"},
                  {&edtUnit, "edtUnit", "Unit", "Agency Unit"},
                  {&edtAgencyAbbrev, "edtAgencyAbbrev", "AgencyAbbrev", "Agency Acronym"},
                  {&edtAgency, "edtAgency", "Agency", "Agency"}};
    for (const auto& f : fields) {
        *f.control = edit(pnlEmpMast, f.name, f.field);
        officer->addRow(QLatin1String(f.caption), *f.control);
    }
    auto* report = new QFormLayout;
    edtAgencyReportNo = edit(this, "edtAgencyReportNo", "AgencyReportNo");
    report->addRow(QStringLiteral("Agency Report Number (if applicable)"), edtAgencyReportNo);
    memComment = new ui::DBMemo(this);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->SetDataSource(source);
    memComment->SetDataField(QStringLiteral("Comment"));
    report->addRow(QStringLiteral("Comments"), memComment);

    btnSaveExit = new QPushButton(QStringLiteral("Save && E&xit"), this);
    btnSaveExit->setObjectName(QStringLiteral("btnSaveExit"));
    // As the default button, this also answers Enter pressed in an edit, in which case the focus
    // never leaves that edit before done runs.
    btnSaveExit->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnAddFromEmpMast = new QPushButton(QStringLiteral("&Add From EmpMast"), this);
    btnAddFromEmpMast->setObjectName(QStringLiteral("btnAddFromEmpMast"));
    sbErrorsAndWarnings = NewValidationIndicator(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddFromEmpMast);
    buttons->addWidget(sbErrorsAndWarnings);
    buttons->addStretch();
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlEmpMast);
    layout->addLayout(report);
    layout->addLayout(buttons);

    // QDialog's accept and reject both call the virtual done, so saving and cancelling the row
    // need no handlers of their own.
    connect(btnSaveExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddFromEmpMast, &QPushButton::clicked, this,
            &TfrmAssistingOfficer::btnAddFromEmpMastClick);
    connect(sbErrorsAndWarnings, &QToolButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    // Typed blanks are trimmed before padding, so they do not count towards the width of 5 for a
    // call number or 15 for an I.D. number.
    OnLeave(edtCallNo, [](const QString& typed) { return PadLeftToWidth(typed.trimmed(), 5); });
    OnLeave(edtIDNo, [](const QString& typed) { return PadLeftToWidth(typed.trimmed(), 15); });
    OnLeave(edtContactPhone, [](const QString& typed) { return FormatPhoneNumber(typed); });

    // The limit is read last, once every control is in place. On an error the memo is left without
    // a limit and the exception goes on, so the caller gets no dialog.
    try {
        memComment->SetMaxLength(
            CommentLimit(DBSelectValue(dtmOffense->dbOffense, CommentLimitSQL, {})));
    } catch (...) {
        memComment->SetMaxLength(0);
        throw;
    }
}

TfrmAssistingOfficer::~TfrmAssistingOfficer() = default;

// Text that is not a number converts to 0 and so also means no limit, while 200 comes back as 200.
int TfrmAssistingOfficer::CommentLimit(const QVariant& AMaxLength) {
    if (AMaxLength.isNull()) return 0;
    const int limit = AMaxLength.toInt();
    return limit > 0 ? limit : 0;
}

int TfrmAssistingOfficer::ShowModal() {
    return ui::ShowModal(*this);
}

// Answers the live field of the table's current row, so setting a value through it changes the row
// and needs EditRow first.
db::Field& TfrmAssistingOfficer::Field(const char* AName) const {
    return dtmOffense->tblOff_Agencies.FieldByName(QLatin1String(AName));
}

// A freshly inserted row counts as editing too; done relies on this to tell whether there is
// anything to post or cancel.
bool TfrmAssistingOfficer::Editing() const {
    const db::DataSetState state = dtmOffense->tblOff_Agencies.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

// The check keeps a new row in its insert state and makes repeated calls harmless to changes
// already under way.
void TfrmAssistingOfficer::EditRow() {
    if (!Editing()) dtmOffense->tblOff_Agencies.Edit();
}

// Runs AStored on the field's value each time the edit loses the focus. The function is captured
// by copy, because the reference passed in refers to a temporary of the constructor that is gone
// when the event comes.
void TfrmAssistingOfficer::OnLeave(ui::DBEdit* AEdit,
                                   const std::function<QString(const QString&)>& AStored) {
    OnControlEvent(AEdit, QEvent::FocusOut, [this, AEdit, AStored](QEvent*) {
        // The field's whole value: the edit shows no more than the column's width.
        AEdit->UpdateRecord();
        // Read after UpdateRecord, so the field already holds what was just typed.
        db::Field& field = *AEdit->Field();
        const QString value = field.AsString();
        const QString stored = AStored(value);
        // Only a value to change puts the row in edit (a blank one has nothing
        // to align): leaving a field as the dialog closes must not leave a
        // saved row pending a second save.
        if (value.trimmed().isEmpty() || value == stored) return false;
        EditRow();
        field.SetAsString(stored);
        return false;
    });
}

// A spontaneous show comes from the window system, for instance when a minimized window is
// restored, and must not repeat the set-up. A blank PerNo marks an officer typed in by hand, whose
// fields stay open.
void TfrmAssistingOfficer::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (event->spontaneous()) return;
    ValidationEditorShown(this, sbErrorsAndWarnings);
    // An officer copied from the employee master is not changed by hand.
    SetControlsEnabled(pnlEmpMast, Field("PerNo").AsString().trimmed().isEmpty());
}

// Copies the chosen employee into the row. A cancelled lookup or a blank number returns before the
// row is touched, and the query is opened before EditRow, so an error in reading the employee does
// not put the row in edit.
void TfrmAssistingOfficer::btnAddFromEmpMastClick() {
    QString perNo;
    if (!TfrmSearchEmpMast::LookUpEmployee(perNo, QStringLiteral("Assisting Officer"),
                                           &dtmMastCfg->dbEmpMast, QChar(), TTvSearchField::sfName,
                                           QString()) ||
        perNo.trimmed().isEmpty())
        return;
    db::Query employee;
    employee.SetConnection(&dtmOffense->dbOffense);
    employee.SetReadOnly(true);
    // The left join keeps an employee whose agency has no entry in CfgAgncy, with a null Org. TOP
    // 1 holds the result to one row even if an abbreviation occurs twice there.
    employee.SetSQL(
        QStringLiteral("SELECT\tTOP 1 e.[Rank], e.LName, e.FName, e.MName, e.Title, e.CallNo, "
                       "e.EmpID, e.Office_No, e.Unit_Pos, e.Unit, e.Agency, a.Org FROM\t"
                       "EmpMast..EmpMast e LEFT JOIN Cfg..CfgAgncy a ON e.Agency = a.Org_Abbrev "
                       "WHERE PerNo = :PerNo"));
    employee.ParamByName(QStringLiteral("PerNo")).SetValue(perNo);
    employee.Open();
    const auto value = [&employee](const char* name) {
        return employee.FieldByName(QLatin1String(name)).AsString();
    };
    EditRow();
    Field("Rank").SetAsString(value("Rank"));
    Field("Name").SetAsString(
        FormatPersonName(value("FName"), value("MName"), value("LName"), value("Title"), 40));
    // The master's call number without its fixed-width padding.
    Field("CallNo").SetAsString(value("CallNo").trimmed());
    Field("IDNo").SetAsString(value("EmpID"));
    Field("ContactPhone").SetAsString(value("Office_No"));
    Field("OrgUnit").SetAsString(value("Unit_Pos"));
    Field("Unit").SetAsString(value("Unit"));
    Field("AgencyAbbrev").SetAsString(value("Agency"));
    Field("Agency").SetAsString(value("Org"));
    // The stored number is what showEvent looks at the next time the row is shown; the call below
    // locks the panel for the present showing.
    Field("PerNo").SetAsString(perNo);
    SetControlsEnabled(pnlEmpMast, false);
    edtAgencyReportNo->setFocus();
}

// A row that is not being edited has nothing to save or drop, so the dialog then simply closes.
void TfrmAssistingOfficer::done(int result) {
    if (Editing()) {
        db::Query& row = dtmOffense->tblOff_Agencies;
        if (result == Accepted) {
            // The focused field is left now, so that what leaving it stores
            // goes into this save rather than into a second one.
            QWidget* focused = focusWidget();
            // Clearing the focus sends the FocusOut event that the OnLeave handlers wait for. The
            // widget is remembered so that a failed save can give the focus back.
            if (focused) focused->clearFocus();
            // Neither of these two has an OnLeave handler, so their text is written to the row
            // explicitly before the post.
            edtAgencyReportNo->UpdateRecord();
            memComment->UpdateRecord();
            try {
                // The row and its audit row commit together.
                PostInTransaction(dtmOffense->dbOffense, {row});
            } catch (const Exception& e) {
                core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
                // Returning without the base class's done leaves the dialog open, so the user can
                // correct the row and save again.
                if (focused) focused->setFocus();
                return;
            }
        } else {
            row.Cancel();
        }
    }
    // Reached only when the dialog really closes, as the counterpart of ValidationEditorShown in
    // showEvent.
    ValidationEditorClosed(sbErrorsAndWarnings);
    TOrvThemeForm::done(result);
}

namespace fmAssistingOfficer {

// The caller owns the dialog through the returned pointer, yet the dialog is also a Qt child of
// owner. The pointer must be released before owner is destroyed, or the dialog would be deleted
// twice.
void InstallAssistingOfficerDialog() {
    ::CreateAssistingOfficerDialog.Install(
        [](QWidget* owner) -> std::unique_ptr<IAssistingOfficerDialog> {
            return std::make_unique<TfrmAssistingOfficer>(owner);
        });
}

}  // namespace fmAssistingOfficer
