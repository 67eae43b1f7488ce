/*
 * Edits a boating charge row by passing it through a TBoatViolationRecord. A lookup button loads
 * the row into a record, lets a lookup dialog change it and stores it back, so a cancelled lookup
 * leaves the row as it was; the violation lookup also applies the county fine before the store.
 * The clear buttons write to the row directly. HowWasFineCalculated travels with the fine and
 * gathers a note when the user types another amount. Saving is left to the base class: the code
 * here changes the row in edit state and does not post it.
 */
#include "supplements/fmOFF_VesselCharge.h"

#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBEdit.h"
#include "supplements/fmCfgBoatingViolations.h"
#include "supplements/fmCfgBoatingViolationsCodesLookup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Works on the current row of the shared table, the same dataset as rows_ in this form, so moving
// that dataset changes which charge is read and written.
db::Field& Charge(const char* AName) {
    return dtmOffense->tblOFF_BRSS.FieldByName(QLatin1String(AName));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setToolTip(hint);
    return button;
}

// The text columns the record and the row exchange, as the same names.
const char* const TextColumns[] = {"ViolationUniqueKey",
                                   "Violation",
                                   "ViolationCode",
                                   "ViolationTypeCode",
                                   "ViolationType",
                                   "ViolationLevelCode",
                                   "ViolationLevel",
                                   "ViolationDescription",
                                   "ViolationInstructions",
                                   "CodeViolation",
                                   "CodeViolationDescription",
                                   "CodeViolationInstructions",
                                   "CodeViolationCounty",
                                   "CodeViolationUniqueKey",
                                   "DescriptionOfViolations"};

// The array must keep the order of TextColumns, because one index serves both: 0 is
// ViolationUniqueKey and 14 is DescriptionOfViolations in each. An entry added to one list alone
// would put texts into the wrong fields or read past the array's end. AIndex is not checked, and
// the returned reference is valid as long as ARecord is.
QString& RecordText(TBoatViolationRecord& ARecord, int AIndex) {
    QString* fields[] = {&ARecord.ViolationUniqueKey,
                         &ARecord.Violation,
                         &ARecord.ViolationCode,
                         &ARecord.ViolationTypeCode,
                         &ARecord.ViolationType,
                         &ARecord.ViolationLevelCode,
                         &ARecord.ViolationLevel,
                         &ARecord.ViolationDescription,
                         &ARecord.ViolationInstructions,
                         &ARecord.CodeViolation,
                         &ARecord.CodeViolationDescription,
                         &ARecord.CodeViolationInstructions,
                         &ARecord.CodeViolationCounty,
                         &ARecord.CodeViolationUniqueKey,
                         &ARecord.DescriptionOfViolations};
    return *fields[AIndex];
}

}  // namespace

TfrmOFF_VesselCharge::TfrmOFF_VesselCharge(QWidget* owner)
    : TfrmOFF_RowEditor(owner, dtmOffense->tblOFF_BRSS, dtmOffense->dtsOFF_BRSS,
                        QStringLiteral("Off_BRSS")) {
    setObjectName(QStringLiteral("frmOFF_VesselCharge"));
    setWindowTitle(QStringLiteral("Boating/Resource Charge"));
    QWidget* p = PanelEDIT;
    // For columns that the lookups and clear buttons fill; they cannot be typed into even while
    // the panel is enabled.
    const auto readOnly = [this, p](const char* name, const char* field) {
        ui::DBEdit* edit = Edit(p, name, field);
        edit->setReadOnly(true);
        return edit;
    };
    edtViolation = readOnly("edtViolation", "Violation");
    btnViolation = Button(p, "btnViolation", QStringLiteral("Violation"),
                          QStringLiteral("Lookup violation..."));
    btnClearViolation =
        Button(p, "btnClearViolation", QStringLiteral("X"), QStringLiteral("Clear Violation"));
    edtViolationType = readOnly("edtViolationType", "ViolationType");
    edtViolationLevel = readOnly("edtViolationLevel", "ViolationLevel");
    edtViolationDescription = readOnly("edtViolationDescription", "ViolationDescription");
    edtMailFineAmount = Edit(p, "edtMailFineAmount", "MailFineAmount");
    btnHowWasFineCalculated =
        Button(p, "btnHowWasFineCalculated", QStringLiteral("How was Fine Amount calculated?"),
               QStringLiteral("Display Method Used to Calculate Fine"));
    edtCodeViolation = readOnly("edtCodeViolation", "CodeViolation");
    btnCode = Button(p, "btnCode", QStringLiteral("Code"), QStringLiteral("Lookup violation..."));
    btnClearCode =
        Button(p, "btnClearCode", QStringLiteral("X"), QStringLiteral("Clear Violation"));
    edtCodeViolationDescription =
        readOnly("edtCodeViolationDescription", "CodeViolationDescription");
    edtDescriptionOfViolations = Edit(p, "edtDescriptionOfViolations", "DescriptionOfViolations");
    edtViolationInstructions = Edit(p, "edtViolationInstructions", "ViolationInstructions");
    edtCodeViolationInstructions =
        Edit(p, "edtCodeViolationInstructions", "CodeViolationInstructions");

    auto* grid = new QGridLayout(p);
    int row = 0;
    const auto line = [&](const char* caption, std::initializer_list<QWidget*> controls) {
        grid->addWidget(new QLabel(QLatin1String(caption), p), row, 0);
        // The edit takes the width its buttons leave.
        auto* cells = new QHBoxLayout;
        for (QWidget* control : controls)
            cells->addWidget(control, control == *controls.begin() ? 1 : 0);
        grid->addLayout(cells, row++, 1);
    };
    line("Violation", {edtViolation, btnViolation, btnClearViolation});
    line("Violation Type", {edtViolationType});
    line("Violation Level", {edtViolationLevel});
    line("Violation Description", {edtViolationDescription});
    line("Fine Amount", {edtMailFineAmount, btnHowWasFineCalculated});
    line("Administrative Code", {edtCodeViolation, btnCode, btnClearCode});
    line("Code Description", {edtCodeViolationDescription});
    line("Description of Violation or Comments Pertaining to Offense",
         {edtDescriptionOfViolations});
    line("Instructions to Officer (Not Printed)", {edtViolationInstructions});
    line("Code Instructions to Officer (Not Printed)", {edtCodeViolationInstructions});
    grid->setColumnStretch(1, 1);

    connect(btnViolation, &QPushButton::clicked, this, [this] { btnViolationClick(); });
    connect(btnCode, &QPushButton::clicked, this, [this] { btnCodeClick(); });
    connect(btnClearViolation, &QPushButton::clicked, this, [this] { btnClearViolationClick(); });
    connect(btnClearCode, &QPushButton::clicked, this, [this] { btnClearCodeClick(); });
    connect(btnHowWasFineCalculated, &QPushButton::clicked, this,
            [this] { btnHowWasFineCalculatedClick(); });
    // Notes the amount before any typing and returns false, so the edit still handles the focus
    // itself.
    OnControlEvent(edtMailFineAmount, QEvent::FocusIn, [this](QEvent*) {
        MailFineAmountEnter();
        return false;
    });
    // After the edit has written what was typed.
    connect(edtMailFineAmount, &QLineEdit::editingFinished, this, [this] { MailFineAmountExit(); });
    resize(720, 440);
}

QWidget* TfrmOFF_VesselCharge::FirstEditControl() const {
    return btnViolation;
}

void TfrmOFF_VesselCharge::FormShow() {
    // The panel is still disabled at this point, so the button's state is set and the focus is not
    // moved; EnterEditMode places it later.
    UpdateCodeButton();
}

// Taken from the report's row, not from the charge, which has its own CodeViolationCounty.
QString TfrmOFF_VesselCharge::CountyOf() {
    return dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OC_County")).AsString();
}

// ---------------------------------------------------------------------------
// The record and the row.

TBoatViolationRecord TfrmOFF_VesselCharge::LoadRecordFromCharge() {
    TBoatViolationRecord record;
    record.CountyOf = CountyOf();
    for (int i = 0; i < int(std::size(TextColumns)); ++i)
        RecordText(record, i) = Charge(TextColumns[i]).AsString();
    record.ViolationLevelCourtAppearanceMandatory =
        Charge("ViolationLevelCourtAppearanceMandatory").AsBoolean();
    // Loading the fine and its explanation lets them survive a lookup that does not touch them,
    // since the store writes both back.
    record.FineAmount = Charge("MailFineAmount").AsFloat();
    record.HowWasFineCalculated = Charge("HowWasFineCalculated").AsString();
    return record;
}

void TfrmOFF_VesselCharge::StoreRecordInCharge(const TBoatViolationRecord& ARecord) {
    // The buttons sit on PanelEDIT, so the row is normally in edit state already; this covers a
    // call made from view mode.
    if (!Editing()) rows_.Edit();
    // A copy, because ARecord is const and RecordText hands out writable references; the override
    // can then replace Violation without changing the caller's record.
    TBoatViolationRecord record = ARecord;
    // Violation "A" with override "B" is stored as "B"; an override of blanks leaves "A".
    if (!record.ViolationOverride.trimmed().isEmpty()) record.Violation = record.ViolationOverride;
    for (int i = 0; i < int(std::size(TextColumns)); ++i)
        Charge(TextColumns[i]).SetAsString(RecordText(record, i));
    Charge("ViolationLevelCourtAppearanceMandatory")
        .SetAsBoolean(record.ViolationLevelCourtAppearanceMandatory);
    Charge("MailFineAmount").SetAsFloat(record.FineAmount);
    Charge("HowWasFineCalculated").SetAsString(record.HowWasFineCalculated);
}

// Names the county fines table, its key column and the violation's key for the shared routine;
// what that changes in ARecord reaches the row through StoreRecordInCharge.
void TfrmOFF_VesselCharge::ApplyViolationCountyFine(TBoatViolationRecord& ARecord) {
    BoatViolations::ApplyCountyFine(ARecord, QStringLiteral("CfgBoatingViolationsCountyFines"),
                                    QStringLiteral("ViolationUniqueFKey"),
                                    ARecord.ViolationUniqueKey, QStringLiteral("Violation"));
}

// Whether there are codes depends on the county and the row's violation, so this has to run after
// a violation is stored or cleared, not before.
void TfrmOFF_VesselCharge::UpdateCodeButton() {
    const bool codes = TfrmCfgBoatingViolationsCodesLookup::CodesExistForViolation(
        CountyOf(), Charge("ViolationUniqueKey").AsString());
    // Set before the focus is moved, as a disabled button cannot take it. Disabling btnCode while
    // it has the focus would also leave the user without a sensible place, hence the description
    // as the other target.
    btnCode->setEnabled(codes);
    if (!PanelEDIT->isEnabled()) return;
    if (codes)
        btnCode->setFocus();
    else
        edtViolationDescription->setFocus();
}

// ---------------------------------------------------------------------------
// The buttons.

void TfrmOFF_VesselCharge::btnViolationClick() {
    TBoatViolationRecord record = LoadRecordFromCharge();
    if (!TfrmCfgBoatingViolations::_ExecuteLookUp(this, record)) {
        btnViolation->setFocus();
        return;
    }
    // Comes before the store, which is the step that carries the record's fine and explanation to
    // the row.
    ApplyViolationCountyFine(record);
    StoreRecordInCharge(record);
    UpdateCodeButton();
}

void TfrmOFF_VesselCharge::btnCodeClick() {
    TBoatViolationRecord record = LoadRecordFromCharge();
    // No fine step follows: the fine and explanation loaded above are written back unless the
    // lookup changed them.
    if (!TfrmCfgBoatingViolationsCodesLookup::_Execute(this, record)) return;
    StoreRecordInCharge(record);
    UpdateCodeButton();
}

void TfrmOFF_VesselCharge::btnClearViolationClick() {
    if (!Editing()) rows_.Edit();
    // All 15 text columns go, so the administrative code and the typed description of violations
    // are cleared along with the violation.
    for (const char* column : TextColumns)
        Charge(column).Clear();
    Charge("MailFineAmount").Clear();
    Charge("ViolationLevelCourtAppearanceMandatory").SetAsBoolean(false);
    // Replaces the old explanation and its notes, so btnHowWasFineCalculated still has a text to
    // show.
    Charge("HowWasFineCalculated").SetAsString(QStringLiteral("Violation Not Selected"));
    UpdateCodeButton();
}

// Leaves the violation, its fine and the explanation alone. The violation key is unchanged, so
// btnCode keeps its state and needs no update.
void TfrmOFF_VesselCharge::btnClearCodeClick() {
    if (!Editing()) rows_.Edit();
    for (const char* column :
         {"CodeViolation", "CodeViolationDescription", "CodeViolationInstructions",
          "CodeViolationCounty", "CodeViolationUniqueKey"})
        Charge(column).Clear();
}

void TfrmOFF_VesselCharge::btnHowWasFineCalculatedClick() {
    const QString explanation = Charge("HowWasFineCalculated").AsString();
    if (explanation.isEmpty()) return;
    core::MessageDlg(explanation, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

void TfrmOFF_VesselCharge::MailFineAmountEnter() {
    FLastMailFineAmount = Charge("MailFineAmount").AsFloat();
}

void TfrmOFF_VesselCharge::MailFineAmountExit() {
    // On saving, btnExitClick clears the focus before it posts, so this still runs in edit state
    // and the note goes into the same save.
    if (!Editing()) return;
    // Moves the typed text into the field first, so the amount read next is the new one.
    edtMailFineAmount->UpdateRecord();
    const double amount = Charge("MailFineAmount").AsFloat();
    // Exact comparison works because both values are read from the same field; an amount retyped
    // as it was adds no note.
    if (amount == FLastMailFineAmount) return;
    // Appended, so earlier text stays: going from 50 to 75 and later to 60 leaves two notes, 50 to
    // 75 and 75 to 60, each after an empty line.
    Charge("HowWasFineCalculated")
        .SetAsString(Charge("HowWasFineCalculated").AsString() + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("User has manually changed Fine Amount from ") +
                     BoatViolations::AmountText(FLastMailFineAmount) + QStringLiteral(" to ") +
                     BoatViolations::AmountText(amount));
    // Without this a second editingFinished during the same visit would add the same note again.
    FLastMailFineAmount = amount;
}

// ---------------------------------------------------------------------------
// The entry routines.

bool TfrmOFF_VesselCharge::ViewVesselCharge(bool AIsNew) {
    TfrmOFF_VesselCharge form(ReportEditorForm());
    return form.ShowRow(AIsNew);
}

bool TfrmOFF_VesselCharge::AddVesselCharge(const QString& AOffenseReportKey) {
    // The charge is posted before the form opens, so the lookups work on a row that exists;
    // leaving with btnCancel removes it again.
    return AddRow(dtmOffense->tblOFF_BRSS, QStringLiteral("Off_BRSS"), AOffenseReportKey,
                  [] { return ViewVesselCharge(true); });
}
