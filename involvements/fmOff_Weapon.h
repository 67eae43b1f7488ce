#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/ui/DataSource.h"

#include <QString>
#include <array>

class QAction;
class QGroupBox;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
}  // namespace ui

// The modal editor of one weapon of a report (the current row of the offense
// data module's tblOff_Weapon) and of its links to the report's persons and
// charges.
class TfrmOff_Weapon : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOff_Weapon(QWidget* owner = nullptr);
    ~TfrmOff_Weapon() override;

    // The weapon row is in edit or insert state.
    bool EditingEnabled() const;
    // The report editor's guard; false after its own refusal message.
    bool CanEdit();

    // The actions, each asking CanEdit first.
    void actEditWeaponExecute();
    void actEditPersonsExecute();
    void actEditChargesExecute();
    void actCancelWeaponExecute();

    // The link lists.
    void btnAddPersonClick();
    void btnEditPersonClick();
    void btnDeletePersonClick();
    void btnAddChargeClick();
    void btnEditChargeClick();
    void btnDeleteChargeClick();

    // Leaving the barrel length: a number gets its inch mark.
    void edtFirearmBarrelLengthExit();
    // The additional features wait for the first feature.
    void UpdateAdditionalFeatures();
    void UpdateActionStates();

    bool bShowPersons = true;
    bool bShowCharges = true;

    // The form's views of the weapon's person and charge links.
    ui::DataSource dtsPersons, dtsCharges;

    QGroupBox *gbWeapon, *gbAdditionalFeatures, *gbPersons, *gbCharges;
    ui::DBLookupCombo *dlcbWeapon, *dlcbWeaponFeature, *dlcbFirearmType, *dlcbFirearmFinish;
    std::array<ui::DBLookupCombo*, 16> dlcbAdditionalFeatures;
    ui::DBEdit *edtDescription, *edtFirearmMake, *edtFirearmModel, *edtFirearmCaliber,
        *edtFirearmBarrelLength;
    ui::DBGrid *grdPersons, *grdCharges;
    QPushButton *btnAddPerson, *btnEditPerson, *btnDeletePerson, *btnAddCharge, *btnEditCharge,
        *btnDeleteCharge;
    QPushButton *btnEditWeapon, *btnEditPersons, *btnEditCharges, *btnCancelWeapon, *btnExit,
        *btnErrorsAndWarnings;
    QAction *actEditWeapon, *actEditPersons, *actEditCharges, *actCancelWeapon, *actExit;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    void FormShow();
    // False keeps the form open.
    bool FormCloseQuery();
    void FormClose();
    // Puts the weapon row into edit; false after the lock error.
    bool EnterEdit();
    void EnablePanels(bool AWeapon, bool APersons, bool ACharges);
    // The person or charge of a link being added or edited, chosen in its
    // dialog; posts it, or cancels it when the user cancels.
    void ChooseLink(db::Query& ALinks, bool APerson);
    void EditLink(db::Query& ALinks, bool APerson);
    void DeleteLink(db::Query& ALinks);
    bool ChoosePerson();
    bool ChooseCharge();
};

// The report's weapons in the dialog "Offense Weapons"; its extra button
// adds a weapon through the weapon editor in AAddMode and chooses it. True
// on a choice: tblOff_Weapon's current row.
bool ChooseOffenseWeapon(QWidget* AOwner, const QString& AAddCaption, const QString& AAddMode);

namespace fmOff_Weapon {
void AddOffenseWeapon(const QString& OffenseNo, const QString& Mode);
void ViewOffenseWeapon();
// Installs the editor in the report editor's weapon hooks.
void InstallWeaponEditor();
}  // namespace fmOff_Weapon
