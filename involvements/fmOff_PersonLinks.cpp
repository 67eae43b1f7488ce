// The person editor's link lists: the weapons the person is linked to.
#include "involvements/fmOff_Person.h"

#include "foundation/utDataRoutines.h"
#include "involvements/fmOff_Weapon.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

#include <QPushButton>

namespace {

db::Field& LinkField(const char* name) {
    return dtmOffense->tblOff_WeaponXref.FieldByName(QLatin1String(name));
}

// The chosen weapon's key and report number go into the link being edited.
void StoreChosenWeapon() {
    // Relies on the dialog having left the chosen weapon as the current row of tblOff_Weapon.
    db::DataSet& weapon = dtmOffense->tblOff_Weapon;
    LinkField("WEAPONID").SetAsString(weapon.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
    LinkField("OFFENSENO").SetAsString(weapon.FieldByName(QStringLiteral("OFFENSENO")).AsString());
}

}  // namespace

bool TfrmOff_Person::ChooseWeapon() {
    // "&Add New" adds a weapon without a persons panel: this person is its link.
    return ChooseOffenseWeapon(this, QStringLiteral("&Add New"), QStringLiteral("P"));
}

// Expects the link row to be in edit or insert state with its fields filled. If the post fails,
// the message is shown and the row is cancelled, so the list is not left in an open edit.
void TfrmOff_Person::PostWeaponLink() {
    TdtmOffense& m = *dtmOffense;
    db::Query& links = m.tblOff_WeaponXref;
    try {
        PostInTransaction(m.dbOffense, {links});
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        links.Cancel();
        return;
    }
    // The key is read before the refresh, which reads the rows anew, so that the list can return
    // to the link just posted.
    const QString key = LinkField("UNIQUEKEY").AsString();
    // The weapon's own columns come with the list's query.
    links.Refresh();
    links.Locate(QStringLiteral("UNIQUEKEY"), key);
}

// The link row is appended before the weapon is chosen, so backing out of the dialog has to cancel
// it. The person's key goes into LINK and "P" into LINKTYPE, which mark whose link it is.
void TfrmOff_Person::btnAddWeaponClick() {
    db::Query& links = dtmOffense->tblOff_WeaponXref;
    links.Append();
    if (!ChooseWeapon()) {
        links.Cancel();
        return;
    }
    LinkField("LINK").SetAsString(GetPersonKey());
    LinkField("LINKTYPE").SetAsString(QStringLiteral("P"));
    StoreChosenWeapon();
    PostWeaponLink();
}

// Points the current link at another weapon: LINK and LINKTYPE stay as they are, and just the
// weapon's key and report number are replaced.
void TfrmOff_Person::btnEditWeaponClick() {
    db::Query& links = dtmOffense->tblOff_WeaponXref;
    if (links.IsEmpty()) {
        core::MessageDlg(QStringLiteral("There are no weapons to view"),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    links.Edit();
    if (!ChooseWeapon()) {
        links.Cancel();
        return;
    }
    StoreChosenWeapon();
    PostWeaponLink();
}

void TfrmOff_Person::btnDeleteWeaponClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& links = m.tblOff_WeaponXref;
    if (links.IsEmpty()) {
        core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (core::MessageDlg(QStringLiteral("Deleting the weapon will remove it from this person "
                                        "only.\r\nAre you sure you want to delete this record?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    try {
        // The delete runs as a step of the transaction and touches the link row alone, so the
        // weapon's own row in tblOff_Weapon remains.
        PostInTransaction(m.dbOffense, {TTransactionStep([&links] { links.Delete(); })});
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
}
