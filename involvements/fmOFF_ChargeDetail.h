#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
namespace ui {
class DBCheckBox;
class DBEdit;
class DBLookupBox;
class DBLookupCombo;
class DBMemo;
}  // namespace ui

// The charge's three criminal or gang activity codes (choice group 47),
// bound to the current charge row.
class TfrmChargeCriminalGangActivity : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmChargeCriminalGangActivity(QWidget* owner = nullptr);

    ui::DBLookupCombo *dlcbCriminalGangActivity1, *dlcbCriminalGangActivity2,
        *dlcbCriminalGangActivity3;
    QPushButton* btnOK;

    // Closing restores the shared choice filter.
    void done(int result) override;
};

// The modal editor of one charge: the current row of the offense data
// module's tblOFF_AFSS, new or existing.
class TfrmOff_ChargeDetail : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOff_ChargeDetail(QWidget* owner = nullptr);
    ~TfrmOff_ChargeDetail() override;

    // Prepares the editor for a new charge of the report (AddUpdate "NEW")
    // or the current one, and shows it modally.
    void FssDetail(const QString& AddUpdate, const QString& OffenseNo);

    // The texts of a level and a degree code; empty for any other code.
    static QString ChargeLevelText(const QString& ACL);
    static QString ChargeDegreeText(const QString& ACD);

    bool PanelEditable() const;
    // Esc cancels, as "&Cancel" does.
    void reject() override { btnCancelClick(); }
    void btnEditClick();
    void btnSaveExitClick();
    void btnCancelClick();
    void btnCriminalGangActivityClick();
    void btnWeaponsClick();
    // The statute chosen in the lookup goes into the charge.
    void StatuteChosen();
    // Leaving the GOC box empty; true when the focus was sent back to it.
    bool dlcbGOCExit();

    bool bAddNew = false;
    bool bChangesCancelled = false;

    QWidget* pnlCharge;
    ui::DBLookupBox* dlbFSN;
    ui::DBEdit *edtFCICCODEV, *edtAON, *edtCOUNTS, *edtNCIC;
    ui::DBMemo* memFSDESC;
    ui::DBLookupCombo *dlcbGOC, *dlcbClassification, *dlcbLocationCategory, *dlcbLocationType,
        *dlcbLocationStatus, *dlcbRapeLocation, *dlcbBiasMotivation, *dlcbDrugTaskForceRelated;
    ui::DBCheckBox *chkDV, *chkHC, *chkRAPE, *chkGangRelated, *chkGamblingRelated, *chkCargoTheft,
        *chkMentalHealth;
    QLabel *lblClassification, *lblACL, *lblACD;
    QPushButton *btnEdit, *btnSaveExit, *btnCancel, *btnCriminalGangActivity, *btnWeapons,
        *btnErrorsAndWarnings;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void SetPanelEditable(bool AEditable);
    void UpdateLevelAndDegree();
    void FormShow();
    void FormClose();
    // Puts the charge row into edit; false after the lock error.
    bool EnterEdit();
    // The location type's group follows the category; Entering when its box
    // is entered.
    void FollowLocationCategory(bool AEntering);
    void ClearEmptyClassification();
    void ConnectChoiceBox(ui::DBLookupCombo* ACombo);

    bool editable_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

namespace fmOFF_ChargeDetail {
void ShowChargeDetail(const QString& AddUpdate, const QString& OffenseNo, bool ShowWeapons);
// Installs the editor in the report editor's hook ShowChargeDetail.
void InstallChargeEditor();
}  // namespace fmOFF_ChargeDetail
