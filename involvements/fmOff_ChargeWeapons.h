#pragma once

#include "foundation/utThemeSupport.h"

class QPushButton;
namespace ui {
class DBGrid;
}

// The weapons linked to the current charge: links of the offense data
// module's tblOff_WeaponXref whose Link is the charge's key.
class TfrmOff_ChargeWeapons : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOff_ChargeWeapons(QWidget* owner = nullptr);

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

    ui::DBGrid* grdWeapons;
    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnExit;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The weapon chosen for the link being added or edited; posts it, or
    // cancels it when the user cancels.
    void ChooseWeapon();
    QString ChargeKey() const;
};
