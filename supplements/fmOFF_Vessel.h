#pragma once

#include "supplements/fmOFF_RowEditor.h"

class QRadioButton;
namespace ui {
class DBComboBox;
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;
class DBRadioGroup;
class DBSpinEdit;
}  // namespace ui

// One vessel of a report (the current row of the offense data module's
// tblOFF_Vessels): registration, hull, size, propulsion and the report's
// persons or business that own or operate it.
class TfrmOFF_Vessel : public TfrmOFF_RowEditor {
    Q_OBJECT

public:
    explicit TfrmOFF_Vessel(QWidget* owner = nullptr);

    // Appends a vessel to the report of that key and edits it; true when kept.
    static bool AddVessel(const QString& AOffenseReportKey);
    // Edits the current vessel; true when the form was left with OK.
    static bool ViewVessel(bool AIsNew);

    // "VESSEL RECORD FOR: [...]" of the owner person, else of the business,
    // else "VESSEL RECORD".
    QString VesselCaption();

    ui::DBLookupCombo* cboVesselRegState;
    ui::DBEdit *edtVesselRegNo, *edtVesselHP, *edtVesselHIN, *edtVesselLength;
    ui::DBSpinEdit* speVesselYear;
    ui::DBComboBox *cboVesselMake, *cboVesselType, *cboVesselColor, *cboVesselFuel,
        *cboVesselPropulsion;
    ui::DBRadioGroup* rgVesselLengthType;
    QRadioButton *rbFeet, *rbMeters;
    ui::DBDateTimeEdit* dtpVesselRegExpires;
    ui::DBLookupCombo *dlcbOwner, *dlcbBusiness, *dlcbOperator;

protected:
    QWidget* FirstEditControl() const override;
    void FormShow() override;

private:
    QString OwnerCaption(const QString& AOwnerKey);
    QString BusinessCaption(const QString& ABusinessKey);
    // Tab, Shift+Tab and Enter into and out of the length unit group.
    void WatchLengthUnit(QRadioButton* AButton);
    bool LengthUnitFocused(QRadioButton* AButton, Qt::FocusReason AReason);
};
