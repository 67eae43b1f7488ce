// The charge's weapons list.
#include "involvements/fmOff_ChargeWeapons.h"

#include "foundation/utDataRoutines.h"
#include "involvements/fmOff_Weapon.h"
#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Reads and writes go to the current row of the link query, so a caller that sets a value must
// already have put the query into insert or edit state.
db::Field& LinkField(const char* name) {
    return dtmOffense->tblOff_WeaponXref.FieldByName(QLatin1String(name));
}

void ShowError(const Exception& e) {
    core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

}  // namespace

// Only builds the controls. The rows come with showEvent, so the window follows whichever charge
// is current each time it is shown.
TfrmOff_ChargeWeapons::TfrmOff_ChargeWeapons(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_ChargeWeapons"));
    setWindowTitle(QStringLiteral("Weapons"));
    auto* layout = new QHBoxLayout(this);
    grdWeapons = new ui::DBGrid(this);
    grdWeapons->setObjectName(QStringLiteral("grdWeapons"));
    grdWeapons->SetReadOnly(true);
    grdWeapons->SetColumns(
        {{QStringLiteral("WEAPONLOOKUP"), QStringLiteral("Weapon")},
         {QStringLiteral("WEAPONFEATURELOOKUP"), QStringLiteral("Weapon Feature")},
         {QStringLiteral("WEAPONDESCR"), QStringLiteral("Description")}});
    // The grid and the button handlers work on the same query, so the row selected here is the one
    // that Edit and Delete act on.
    grdWeapons->SetDataSource(&dtmOffense->dtsOff_WeaponXref);
    layout->addWidget(grdWeapons, 1);
    auto* buttons = new QVBoxLayout;
    // A null click leaves the button unconnected. Exit needs that because its handler is a lambda
    // and not a member function of this class.
    const auto button = [&](const char* name, const QString& caption, void (TfrmOff_ChargeWeapons::*click)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        if (click) connect(b, &QPushButton::clicked, this, click);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("&Add"), &TfrmOff_ChargeWeapons::btnAddClick);
    btnEdit = button("btnEdit", QStringLiteral("&Edit"), &TfrmOff_ChargeWeapons::btnEditClick);
    btnDelete =
        button("btnDelete", QStringLiteral("&Delete"), &TfrmOff_ChargeWeapons::btnDeleteClick);
    buttons->addStretch();
    btnExit = button("btnExit", QStringLiteral("E&xit"), nullptr);
    connect(btnExit, &QPushButton::clicked, this, [this] { accept(); });
    layout->addLayout(buttons);
}

QString TfrmOff_ChargeWeapons::ChargeKey() const {
    return dtmOffense->tblOFF_AFSS.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

void TfrmOff_ChargeWeapons::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading then would lose the user's place in the list.
    if (event->spontaneous()) return;
    // The charge's key is bound rather than pasted into the statement.
    db::Query& links = dtmOffense->tblOff_WeaponXref;
    // The person editor filters this same query by a person's key, so the condition and the key
    // are both set again on each showing here.
    SetQueryWhereLine(links, QStringLiteral("(Link = :Link)"));
    ReopenDataSetWithParams(links, QStringLiteral("Link"), ChargeKey());
}

// Needs the link query in insert or edit state on entry, which btnAddClick and btnEditClick see
// to. It leaves the row either posted or cancelled, also when the post fails.
void TfrmOff_ChargeWeapons::ChooseWeapon() {
    TdtmOffense& m = *dtmOffense;
    db::Query& links = m.tblOff_WeaponXref;
    const QString offenseNo = m.tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).AsString();
    if (!ChooseOffenseWeapon(this, QStringLiteral("&Add Weapon"), QStringLiteral("C"))) {
        links.Cancel();
        return;
    }
    db::DataSet& weapon = m.tblOff_Weapon;
    // The chosen weapon is read from the current row of tblOff_Weapon. An edited link gets the
    // same four values as a new one, so choosing another weapon repoints the existing link.
    LinkField("LINK").SetAsString(ChargeKey());
    LinkField("LINKTYPE").SetAsString(QStringLiteral("C"));
    LinkField("WEAPONID").SetAsString(weapon.FieldByName(QStringLiteral("UNIQUEKEY")).AsString());
    LinkField("OFFENSENO").SetValue(weapon.FieldByName(QStringLiteral("OFFENSENO")).Value());
    try {
        PostInTransaction(m.dbOffense, {links});
    } catch (const Exception& e) {
        ShowError(e);
        links.Cancel();
        return;
    }
    // The weapon's own columns come with the list's query.
    const QString key = LinkField("UNIQUEKEY").AsString();
    // The key was read before this refresh, while the posted link was still the current row.
    // Locate then selects that link again in the reloaded list.
    RefreshDataSetKeepPosition(links);
    links.Locate(QStringLiteral("UNIQUEKEY"), key);
}

void TfrmOff_ChargeWeapons::btnAddClick() {
    dtmOffense->tblOff_WeaponXref.Append();
    ChooseWeapon();
}

void TfrmOff_ChargeWeapons::btnEditClick() {
    db::Query& links = dtmOffense->tblOff_WeaponXref;
    if (links.IsEmpty()) {
        core::MessageDlg(QStringLiteral("There are no weapons to view."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    // If the row cannot be opened for editing, the chooser must not run, because ChooseWeapon
    // would write to a link that is not in edit state.
    try {
        links.Edit();
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    ChooseWeapon();
}

void TfrmOff_ChargeWeapons::btnDeleteClick() {
    db::Query& links = dtmOffense->tblOff_WeaponXref;
    if (links.IsEmpty()) {
        core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    if (core::MessageDlg(QStringLiteral("Deleting the weapon will remove it from this charge "
                                        "only.\r\nAre you sure you want to delete this record?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    try {
        // The deletion is passed as a step to run, where ChooseWeapon passes the data set to be
        // posted. Only the link row goes; the weapon's own record is not touched.
        PostInTransaction(dtmOffense->dbOffense,
                          {TTransactionStep([&links] { links.Delete(); })});
    } catch (const Exception& e) {
        ShowError(e);
    }
}
