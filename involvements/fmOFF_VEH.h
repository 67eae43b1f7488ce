#pragma once

#include "common/CommonInterfaces.h"
#include "foundation/utThemeSupport.h"
#include "involvements/OffenseVehicleInterfaces.h"

#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
namespace ui {
class DBCheckBox;
class DBComboBox;
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;
class DataSource;
}  // namespace ui

// The editor of one report vehicle: the current row of the offense data
// module's tblOFF_VEH. The description comes from the master vehicle index
// and stays read-only; the plate colours and the additional information are
// edited behind the report editor's guard and written by "E&xit".
class TfrmOFF_VEH : public TOrvThemeForm, public IOffenseVehicleView {
    Q_OBJECT

public:
    explicit TfrmOFF_VEH(QWidget* owner = nullptr);
    ~TfrmOFF_VEH() override;

    // IOffenseVehicleView
    std::shared_ptr<IOffenseVehiclePresenter> GetPresenter() const override { return FPresenter; }
    void SetPresenter(std::shared_ptr<IOffenseVehiclePresenter> Presenter) override;

    // Shows the current vehicle modally; recovery mode for its showing only.
    void ShowVehicle(bool ARecover, const QString& AVehicleCode);

    // The buttons, each behind the report editor's guard.
    void btnEditPlateColorsClick();
    void btnEditAdditionalInfoClick();
    void btnUpdateFromMVIClick();
    void btnEditViewMVIClick();
    void btnRecoveryOfficerClick();
    void btnExitClick();

    // The sections of Page Up and Page Down, in tab order.
    const std::vector<QWidget*>& Sections() const { return FSections; }
    void MoveToSection(bool AForward);

    QString sCurrSQLWhere;
    bool xbIsEdit = false;
    bool xbVEH_RECOVER = false;
    QString xsVEH_RECTYPE;

    QTabWidget* pcVehicle;
    QWidget *tsDescription, *tsAdditional, *pnlDescription, *pnlAdditional, *pnlButtons;
    QGroupBox *gbFeatures, *gbPlateColors, *gbInsurance, *gbTowed;
    ui::DBEdit *edtYear, *edtMake, *edtModel, *edtDoors, *edtVIN, *edtTag, *edtDecal, *edtValue,
        *edtOther, *edtOwnerVerOther, *edtPolicyNo, *edtInsurerName, *edtInsurerStreetNum,
        *edtInsurerStreetDir, *edtInsurerStreet, *edtInsurerAptLot, *edtInsurerCity,
        *edtInsurerState, *edtInsurerZip, *edtInsurerPhone, *edtTowedBy, *edtTowedTo,
        *edtDispatcher, *edtRecoveryOfficer, *edtRecoveredValue;
    ui::DBDateTimeEdit *dtpDecalExp, *dtpRecovered;
    ui::DBLookupCombo *dlcbBodyStyle, *dlcbState, *dlcbColorBody, *dlcbColorTop, *dlcbColorBottom,
        *dlcbCondition, *dlcbTagBackground, *dlcbTagLetters, *dlcbPerson, *dlcbBusiness,
        *dlcbAreaStolen, *dlcbOwnerVerification, *dlcbVehicleType;
    ui::DBComboBox *cboTheftLocation, *cboRecoveredLocation, *cboRecoveryCode;
    std::vector<ui::DBCheckBox*> cbFeatures;
    QPushButton *btnEditPlateColors, *btnUpdateFromMVI, *btnEditViewMVI, *btnEditAdditionalInfo,
        *btnRecoveryOfficer, *btnErrorsAndWarnings, *btnExit;
    // The employees of the recovery officer's dialog.
    ui::DataSource* dtsEmpMast;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    QString VehicleCaption();
    // The checks and the post of "E&xit"; false keeps the form open.
    bool SaveForExit();
    // The guard, with a current row to edit.
    bool CanEdit();
    bool HasVehicle() const;
    bool ChangePending() const;
    // The insurer's phone as typed: false after the refusal.
    bool AcceptInsurerPhone();
    void SetColumnWidths();

    std::shared_ptr<IOffenseVehiclePresenter> FPresenter;
    std::vector<QWidget*> FSections;
    bool exiting_ = false;
    bool widthsSet_ = false;
    bool refusingPhone_ = false;
};

// The single editor, made at start-up and kept for the run; null before.
extern TfrmOFF_VEH* frmOFF_VEH;

// The report vehicle's editor unit: the one road by which an index vehicle
// joins a report.
namespace fmOFF_VEH {

// Appends a row to the report's vehicles with the keys, the owner letter, the
// involvement code and today's date, and writes the vehicle into it, all in
// one transaction on the offense connection; then reads the vehicles again,
// staying on the new row. On failure nothing stays (no row, no audit row, the
// audit event idle), the error is shown and the answer is false; false too,
// silently, without a vehicle.
bool AddIndexVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                     const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode,
                     std::shared_ptr<IVehicle> Vehicle);

// The master vehicle index's window for the login, with the source "Offense
// Report": the vehicle chosen or added there, null when none.
std::shared_ptr<IVehicle> SelectIndexVehicle(const QString& ALoginName);

// Asks the master vehicle index to choose or add a vehicle and adds it; the
// editor opens only on a vehicle added. True when one was added.
bool AddNewVehicle(const QString& OffenseReportFKey, const QString& PersonKey,
                   const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode);

// Recovery mode belongs to the codes of recovered vehicles and tags.
bool IsRecoveryCode(const QString& VehicleCode);

// Shows the report's current vehicle in the editor, made when start-up made
// none.
void ShowOffenseVehicle(bool ARecover, const QString& AVehicleCode);

// The editor start-up makes (its creation hook's answer).
QWidget* CreateVehicleEditorForm();

// Fills the report editor's vehicle hooks that this unit answers.
void InstallVehicleEditor();

}  // namespace fmOFF_VEH
