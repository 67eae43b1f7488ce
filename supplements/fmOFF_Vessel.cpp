/*
 * Builds the vessel form on the row editor base, binding its controls to the current
 * tblOFF_Vessels row, and works out its caption. AddVessel and ViewVessel run the form through the
 * base's ShowRow, whose first show calls FormShow for the caption. The caption follows the row's
 * owner or business key into the person and business lists; the form's own lookups share those
 * lists, so the list used is put back on its row afterwards. The length unit's radio buttons have
 * focus rules of their own, set up by WatchLengthUnit.
 */
#include "supplements/fmOFF_Vessel.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/BoundControls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString VesselRecord = QStringLiteral("VESSEL RECORD");

QString Text(const db::DataSet& ARow, const char* AName) {
    return ARow.FieldByName(QLatin1String(AName)).AsString();
}

// Opens the list again when the scope ends, if it was open, on the row it
// was on; declared before a RestoreSQL of the same list, it runs after it.
class ReturnToRow {
public:
    // An open but empty list gives a null key, as a closed one does; the first is reopened without
    // a search for a row, the second is left as it is.
    explicit ReturnToRow(db::DataSet& AList)
        : list_(AList),
          active_(AList.Active()),
          key_(active_ && !AList.IsEmpty() ? AList.FieldByName(QStringLiteral("UniqueKey")).Value()
                                           : QVariant()) {}
    // An exception leaving a destructor ends the program, so a failed reopen or search is dropped
    // here.
    ~ReturnToRow() {
        try {
            if (active_ && !list_.Active()) list_.Open();
            if (active_ && !key_.isNull()) list_.Locate(QStringLiteral("UniqueKey"), key_);
        } catch (...) {
            // The caller's own error, if any, is the one the user sees.
        }
    }
    ReturnToRow(const ReturnToRow&) = delete;
    ReturnToRow& operator=(const ReturnToRow&) = delete;

private:
    db::DataSet& list_;
    // Must stay declared ahead of key_, whose initializer reads it: members are initialized in the
    // order of declaration.
    bool active_;
    QVariant key_;
};

}  // namespace

TfrmOFF_Vessel::TfrmOFF_Vessel(QWidget* owner)
    : TfrmOFF_RowEditor(owner, dtmOffense->tblOFF_Vessels, dtmOffense->dtsOFF_Vessels,
                        QStringLiteral("Off_Vessels")) {
    setObjectName(QStringLiteral("frmOFF_Vessel"));
    setWindowTitle(VesselRecord);
    TdtmOffense& m = *dtmOffense;
    const ui::BoundControls bound(m.dtsOFF_Vessels);
    QWidget* p = PanelEDIT;

    // The state list belongs to another module and may not be open yet; the lookup needs its rows.
    if (!dtmMastCfg->tblCfgStates.Active()) dtmMastCfg->tblCfgStates.Open();
    cboVesselRegState = bound.Lookup(p, "cboVesselRegState", "VesselRegState",
                                     &dtmMastCfg->tblCfgStates, "State", "State");
    edtVesselRegNo = Edit(p, "edtVesselRegNo", "VesselRegNo");
    edtVesselLength = Edit(p, "edtVesselLength", "VesselLength");
    rgVesselLengthType = new ui::DBRadioGroup(QString(), p);
    rgVesselLengthType->setObjectName(QStringLiteral("rgVesselLengthType"));
    rgVesselLengthType->SetColumns(2);
    rbFeet = rgVesselLengthType->AddItem(QStringLiteral("Feet"), QStringLiteral("F"));
    rbFeet->setObjectName(QStringLiteral("rbFeet"));
    rbMeters = rgVesselLengthType->AddItem(QStringLiteral("Meters"), QStringLiteral("M"));
    rbMeters->setObjectName(QStringLiteral("rbMeters"));
    rgVesselLengthType->SetDataSource(&m.dtsOFF_Vessels);
    rgVesselLengthType->SetDataField(QStringLiteral("VesselLengthType"));
    speVesselYear = new ui::DBSpinEdit(p);
    speVesselYear->setObjectName(QStringLiteral("speVesselYear"));
    speVesselYear->SetDataSource(&m.dtsOFF_Vessels);
    speVesselYear->SetDataField(QStringLiteral("VesselYear"));
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    // The range ends with next year, counted from the day the form is built: during 2024 it runs
    // from 1900 to 2025.
    speVesselYear->SetRange(1900, year + 1);
    cboVesselMake = CodeList(p, "cboVesselMake", "VesselMake", QStringLiteral("VesselMake"));
    cboVesselType = CodeList(p, "cboVesselType", "VesselType", QStringLiteral("VesselType"));
    edtVesselHP = Edit(p, "edtVesselHP", "VesselHP");
    edtVesselHIN = Edit(p, "edtVesselHIN", "VesselHIN");
    cboVesselColor = CodeList(p, "cboVesselColor", "VesselColor", QStringLiteral("VesselColor"));
    dtpVesselRegExpires = bound.Date(p, "dtpVesselRegExpires", "VesselRegExpires");
    cboVesselFuel = CodeList(p, "cboVesselFuel", "VesselFuel", QStringLiteral("VesselFuel"));
    cboVesselPropulsion =
        CodeList(p, "cboVesselPropulsion", "VesselPropulsion", QStringLiteral("VesselPropulsion"));
    dlcbOwner =
        bound.Lookup(p, "dlcbOwner", "OwnerUniqueFKey", &m.tblOFF_PER, "UNIQUEKEY", "CalcFullName");
    dlcbBusiness = bound.Lookup(p, "dlcbBusiness", "BusinessUniqueFKey", &m.tblOff_Business,
                                "UNIQUEKEY", "BUSINESS");
    dlcbOperator = bound.Lookup(p, "dlcbOperator", "OperatorUniqueFKey", &m.tblOFF_PER, "UNIQUEKEY",
                                "CalcFullName");

    auto* grid = new QGridLayout(p);
    int row = 0;
    // A lone control spans columns 1 and 2 and a pair takes one each, so the year is as wide as
    // registration state and number together.
    const auto line = [&](const char* caption, std::initializer_list<QWidget*> controls) {
        grid->addWidget(new QLabel(QLatin1String(caption), p), row, 0);
        int column = 1;
        for (QWidget* control : controls)
            grid->addWidget(control, row, column++, 1, controls.size() == 1 ? 2 : 1);
        ++row;
    };
    line("Vessel State / Registration Number", {cboVesselRegState, edtVesselRegNo});
    line("Length", {edtVesselLength, rgVesselLengthType});
    line("Year", {speVesselYear});
    line("Make", {cboVesselMake});
    line("Type", {cboVesselType});
    line("HP", {edtVesselHP});
    line("HIN", {edtVesselHIN});
    line("Color", {cboVesselColor});
    line("Expiration Date", {dtpVesselRegExpires});
    line("Fuel", {cboVesselFuel});
    line("Propulsion", {cboVesselPropulsion});
    line("Vehicle Owner Linked to Person", {dlcbOwner});
    line("Vehicle Linked to Business", {dlcbBusiness});
    line("Vehicle Operator Linked to Person", {dlcbOperator});
    grid->setColumnStretch(2, 1);
    setTabOrder(edtVesselLength, rbFeet);
    setTabOrder(rbFeet, rbMeters);
    setTabOrder(rbMeters, speVesselYear);

    // Typing * writes the current date to the row's field instead of entering a character. True
    // marks the key as handled; other keys return false and are left to the control.
    OnControlEvent(dtpVesselRegExpires, QEvent::KeyPress, [this](QEvent* event) {
        if (static_cast<QKeyEvent*>(event)->text() != u"*") return false;
        dtmOffense->SetCurrentDateTime(rows_, QStringLiteral("VesselRegExpires"), QString());
        dtpVesselRegExpires->selectAll();
        return true;
    });
    WatchLengthUnit(rbFeet);
    WatchLengthUnit(rbMeters);

    // The row as it stands on the server now.
    if (rows_.Active() && !rows_.IsEmpty()) RefreshDataSetKeepPosition(rows_);
    resize(640, 520);
}

QWidget* TfrmOFF_Vessel::FirstEditControl() const {
    return cboVesselRegState;
}

void TfrmOFF_Vessel::WatchLengthUnit(QRadioButton* AButton) {
    OnControlEvent(AButton, QEvent::FocusIn, [this, AButton](QEvent* event) {
        return LengthUnitFocused(AButton, static_cast<QFocusEvent*>(event)->reason());
    });
    // Shift+Tab goes straight to the length. Stepping back from rbMeters to rbFeet with a stored M
    // could send the focus to rbMeters again.
    OnControlEvent(AButton, QEvent::KeyPress, [this](QEvent* event) {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Backtab) return false;
        edtVesselLength->setFocus(Qt::BacktabFocusReason);
        return true;
    });
}

// Qt would put the focus on the checked button or pass the group by its own
// rules; the stored unit and the typed length decide instead.
bool TfrmOFF_Vessel::LengthUnitFocused(QRadioButton* AButton, Qt::FocusReason AReason) {
    // Clicks and focus set for other reasons go through, so the user can pick the other unit by
    // mouse. Enter follows the Tab rules, as focusNextChild gives the Tab reason.
    if (AReason != Qt::TabFocusReason && AReason != Qt::BacktabFocusReason) return false;
    const QString unit = Text(rows_, "VesselLengthType").trimmed().toUpper();
    // Tried in order: a stored F or M wins; without one, a typed length leads to rbFeet; with
    // neither, the group is passed over. So with M stored, Tab into rbFeet moves on to rbMeters,
    // while with no unit and no length Tab goes to speVesselYear and Shift+Tab back to
    // edtVesselLength.
    QWidget* target = unit == u"F"                                   ? rbFeet
                      : unit == u"M"                                 ? rbMeters
                      : !edtVesselLength->text().trimmed().isEmpty() ? rbFeet
                      : AReason == Qt::BacktabFocusReason ? static_cast<QWidget*>(edtVesselLength)
                                                          : static_cast<QWidget*>(speVesselYear);
    // The focus set below raises this same event on the target button, and this test ends the
    // chain there.
    if (target == AButton) return false;
    target->setFocus(AReason);
    return true;
}

// ---------------------------------------------------------------------------
// The caption.

void TfrmOFF_Vessel::FormShow() {
    setWindowTitle(VesselCaption());
}

QString TfrmOFF_Vessel::VesselCaption() {
    if (!rows_.Active() || rows_.IsEmpty()) return VesselRecord;
    const QString owner = Text(rows_, "OwnerUniqueFKey").trimmed();
    // An owner key decides even if a business is linked too; if that person is not found the
    // caption stays plain and the business is not tried.
    if (!owner.isEmpty()) return OwnerCaption(owner);
    const QString business = Text(rows_, "BusinessUniqueFKey").trimmed();
    if (!business.isEmpty()) return BusinessCaption(business);
    return VesselRecord;
}

QString TfrmOFF_Vessel::OwnerCaption(const QString& AOwnerKey) {
    TTvMSQuery& persons = dtmOffense->tblOFF_PER;
    // Has to note the row before the statement below is changed, while the list still stands on
    // it.
    const ReturnToRow back(persons);
    const RestoreSQL restore(persons);
    // The condition is added to the list's own, so a person outside that list is not found. A
    // where line of WHERE (X) with key K1 becomes WHERE (X) AND (A.UniqueKey = 'K1').
    SetQueryWhereLine(persons, GetQueryWhereLine(persons) + QStringLiteral(" AND (A.UniqueKey = ") +
                                   QuotedStr(AOwnerKey) + QStringLiteral(")"));
    if (persons.IsEmpty()) return VesselRecord;
    // Number 12 and the names DOE, JANE and ANN give VESSEL RECORD FOR: [12] DOE,JANE ANN.
    return QStringLiteral("VESSEL RECORD FOR: [") + Text(persons, "CalcMniNo") +
           QStringLiteral("] ") + Text(persons, "CalcLName") + QStringLiteral(",") +
           Text(persons, "CalcFName") + QStringLiteral(" ") + Text(persons, "CalcMName");
}

QString TfrmOFF_Vessel::BusinessCaption(const QString& ABusinessKey) {
    TTvMSQuery& businesses = dtmOffense->tblOff_Business;
    if (!businesses.Active()) return VesselRecord;
    // Locate moves the cursor of a list that dlcbBusiness uses too, so the row is noted first. The
    // statement is not changed here, so no RestoreSQL is needed.
    const ReturnToRow back(businesses);
    if (!businesses.Locate(QStringLiteral("UNIQUEKEY"), ABusinessKey)) return VesselRecord;
    return QStringLiteral("VESSEL RECORD FOR: [") + Text(businesses, "MBINO") +
           QStringLiteral("] ") + Text(businesses, "BUSINESS").trimmed();
}

// ---------------------------------------------------------------------------
// The entry routines.

bool TfrmOFF_Vessel::ViewVessel(bool AIsNew) {
    TfrmOFF_Vessel form(ReportEditorForm());
    return form.ShowRow(AIsNew);
}

bool TfrmOFF_Vessel::AddVessel(const QString& AOffenseReportKey) {
    // The lambda runs once the new row is posted; false from it, as after btnCancel, makes AddRow
    // delete the row.
    return AddRow(dtmOffense->tblOFF_Vessels, QStringLiteral("Off_Vessels"), AOffenseReportKey,
                  [] { return ViewVessel(true); });
}
