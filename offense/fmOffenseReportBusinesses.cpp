// The report editor's businesses and weapons sections: adding, viewing,
// linking to the master business index and deleting.
#include "offense/fmOffenseReport.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportSections.h"
#include "offense/utSectionSteps.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"

#include <QAbstractButton>
#include <QScopeGuard>

namespace {

using S = TReportSection;
using sections::Ask;
using sections::HasRow;
using sections::Say;
using sections::Text;

// Adds, views, links and deletes the businesses of the open offense report, and adds, views and
// deletes its weapons. The two Connect methods tie the section's buttons to their handlers, which
// work on the current row of datasets shared through dtmOffense, so the cursor decides what a
// click acts on. The link button depends on that row too and is worked out again after changes.
// Both deletes read the row's key first, then unlink or remove the rows that name it, and delete
// the record itself last.
const QString CRLF = QStringLiteral("\r\n");

// Unlinked businesses carry a NOLINK number, or none.
bool NotLinkedToMBI(const QString& AMbiNo) {
    // The prefix test is case-sensitive: an empty number and "NOLINK12" count as unlinked, while
    // "1204" counts as linked.
    return AMbiNo.trimmed().isEmpty() || AMbiNo.startsWith(QLatin1String("NOLINK"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Businesses.

void TfrmOffenseReport::ConnectBusinessesSection() {
    ConnectSectionButton("btnAddBusiness", &TfrmOffenseReport::btnAddBusinessClick);
    ConnectSectionButton("btnViewBusiness", &TfrmOffenseReport::btnViewBusinessClick);
    ConnectSectionButton("btnDeleteBusiness", &TfrmOffenseReport::btnDeleteBusinessClick);
    ConnectSectionButton("btnLinkToMBI", &TfrmOffenseReport::btnLinkToMBIClick);
    // An unlinked business is written in the legend's colour.
    Grid(S::Businesses)
        ->Model()
        .SetCalcCellColors([](const db::Field& field, bool, ui::CellColors& colors) {
            // The test reads MBINO rather than the painted field, so the columns of an unlinked
            // row are coloured alike. The legend must have at least one entry, because front() has
            // no meaning on an empty list.
            if (NotLinkedToMBI(field.Owner().FieldByName(QStringLiteral("MBINO")).AsString()))
                colors.foreground = SectionLegend(S::Businesses).front().color;
        });
    // Passing the form as context makes Qt drop these connections when the form is destroyed, so
    // the lambda cannot run on a dead form.
    for (ui::DataSource* source : {&dtmOffense->dtsOff_Business, &dtsDVSupplements})
        connect(source, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
            // Other kinds of change pass by here, so code that alters MBINO must call
            // UpdateBusinessButtons itself.
            if (change == db::DataChange::Scroll || change == db::DataChange::DataSet)
                UpdateBusinessButtons();
        });
}

void TfrmOffenseReport::btnAddBusinessClick() {
    TdtmOffense& m = *dtmOffense;
    // The new business is tied to the report by its unique key, looked up from the number on
    // screen; weapons are added by the number itself.
    AddOffenseBusiness(m.GetUniqueKeyByOffenseNo(xsOffNo()));
    m.tblOFFENSE.Refresh();
    UpdateBusinessButtons();
}

void TfrmOffenseReport::btnViewBusinessClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& business = m.tblOff_Business;
    if (!HasRow(business)) return;
    // Written before the editor opens, so the event holds the values as they were when the user
    // asked to see them. Number 1204 with type RETAIL is logged as "1204,RETAIL".
    WriteViewEvent(&TOffenseTransEvents::evTransOffBusiness,
                   {Text(business, "OFFENSENO"),
                    {},
                    Text(business, "MBINO") + u',' + Text(business, "BUSINESSTYPE"),
                    QStringLiteral("Business"),
                    QuotedList({QStringLiteral("Business")}),
                    {Text(business, "BUSINESS")}});
    ViewOffenseBusiness();
    m.tblOFFENSE.Refresh();
    UpdateBusinessButtons();
}

void TfrmOffenseReport::btnLinkToMBIClick() {
    QAbstractButton* button = SectionButton("btnLinkToMBI");
    // Disabled for the length of the link, so a second click cannot start another one for the same
    // business.
    EnableSectionButton(button, false);
    try {
        db::Query& business = dtmOffense->tblOff_Business;
        if (HasRow(business) && NotLinkedToMBI(Text(business, "MBINO")))
            LinkBusinessToMasterBusinessIndex();
        else
            Say(QStringLiteral("Business is already linked to a MBI record."),
                core::MsgDlgType::Information);
    } catch (...) {
        // Both ways out must end the same: the button is enabled again, then UpdateBusinessButtons
        // decides whether it may stay so. A change to one ending belongs in the other as well.
        button->setEnabled(true);
        UpdateBusinessButtons();
        throw;
    }
    button->setEnabled(true);
    UpdateBusinessButtons();
}

void TfrmOffenseReport::LinkBusinessToMasterBusinessIndex() {
    TdtmOffense& m = *dtmOffense;
    db::Query& business = m.tblOff_Business;
    const QString number = LinkOffenseBusinessToMBI(
        xsUserName, QStringLiteral("Offense Report"),
        QStringLiteral("Information provided from Mobile Offense Report"), business);
    // An empty result or the word ERROR means there is no number to store, and the business keeps
    // the one it has.
    if (number.isEmpty() || number == QLatin1String("ERROR")) return;
    // A laptop has no master business index to read.
    if (!m.TvConfigInfo.IsMobile()) ReopenMBI(number);
    // The record must be in edit mode before its field is set, and the number is stored only by
    // the post that follows.
    business.Edit();
    business.FieldByName(QStringLiteral("MBINO")).SetAsString(number);
    PostDataSet(business);
    UpdateBusinessButtons();
}

// Works the state out afresh from the Add button, the row and its number, so it can be called at
// any time. Linking is thus off whenever adding is off. HasRow stands before the read of MBINO so
// that an empty list is not read.
void TfrmOffenseReport::UpdateBusinessButtons() {
    db::Query& business = dtmOffense->tblOff_Business;
    EnableSectionButton(SectionButton("btnLinkToMBI"),
                        SectionButton("btnAddBusiness")->isEnabled() && HasRow(business) &&
                            NotLinkedToMBI(Text(business, "MBINO")));
}

void TfrmOffenseReport::btnDeleteBusinessClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& business = m.tblOff_Business;
    // Shared by the refusals and the finished delete: rereads the list, gives the grid the focus
    // back after the dialogs and sets the link button for the row now current.
    const auto done = [this, &business] {
        if (business.Active()) RefreshDataSetKeepPosition(business);
        Grid(S::Businesses)->setFocus();
        UpdateBusinessButtons();
    };
    // A row is not enough: its foreign key must match the open report's key, so a business left
    // over from another report is not deleted.
    if (!HasRow(business) ||
        Text(business, "OffenseReportUniqueFKey") != Text(m.tblOFFENSE, "UNIQUEKEY")) {
        Say(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."), core::MsgDlgType::Warning);
        done();
        return;
    }
    // The second question is asked only after a yes to the first, and a no to either leaves the
    // data as it was.
    if (!Ask(QStringLiteral("DELETE BUSINESS: [") + Text(business, "BUSINESS") +
             QStringLiteral("]  FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?")) ||
        !Ask(QStringLiteral("DELETE BUSINESS... ARE YOU REALLY SURE???"))) {
        done();
        return;
    }
    // Copied before the delete, since afterwards the cursor no longer stands on this business.
    const QString key = Text(business, "UNIQUEKEY");
    m.DeleteInTransaction(
        [&] {
            // Its vehicles and vessels stay in the report, unlinked; its charge
            // links go with it.
            m.dbOffense.ExecSQL(QStringLiteral("UPDATE Off_Veh SET BusinessUniqueFKey = NULL "
                                               "WHERE BusinessUniqueFKey = :Key"),
                                {key});
            m.dbOffense.ExecSQL(QStringLiteral("UPDATE Off_Vessels SET BusinessUniqueFKey = NULL "
                                               "WHERE BusinessUniqueFKey = :Key"),
                                {key});
            m.dbOffense.ExecSQL(
                QStringLiteral("DELETE FROM Off_BusChargeXref WHERE BUSINESSID = :Key"), {key});
            // Comes after the three statements, so that no vehicle, vessel or charge link still
            // names the key when its row goes.
            business.Delete();
        },
        {&business, &m.tblOFF_VEH, &m.tblOFF_Vessels});
    // The links were cleared by direct SQL, which rows already loaded do not show, so both lists
    // are reread if they are open.
    for (db::Query* list : {&m.tblOFF_VEH, &m.tblOFF_Vessels})
        if (list->Active()) RefreshDataSetKeepPosition(*list);
    done();
}

// ---------------------------------------------------------------------------
// Weapons.

void TfrmOffenseReport::ConnectWeaponsSection() {
    // No data-change handler is connected for weapons; view and delete check for a row themselves
    // when clicked.
    ConnectSectionButton("btnAddWeapon", &TfrmOffenseReport::btnAddWeaponClick);
    ConnectSectionButton("btnViewWeapon", &TfrmOffenseReport::btnViewWeaponClick);
    ConnectSectionButton("btnDeleteWeapon", &TfrmOffenseReport::btnDeleteWeaponClick);
}

void TfrmOffenseReport::btnAddWeaponClick() {
    TdtmOffense& m = *dtmOffense;
    AddOffenseWeapon(xsOffNo(), QString());
    RefreshDataSetKeepPosition(m.tblOff_Weapon);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewWeaponClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& weapon = m.tblOff_Weapon;
    if (!HasRow(weapon)) {
        Say(QStringLiteral("There are no weapons to view."), core::MsgDlgType::Error);
        return;
    }
    // Columns, labels and values are parallel lists: the first of each is the weapon, the second
    // its feature. Keep their order the same when adding one.
    WriteViewEvent(&TOffenseTransEvents::evTransOffWeapon,
                   {Text(weapon, "OFFENSENO"),
                    {},
                    {},
                    QStringLiteral("WEAPON,WEAPONFEATURE1"),
                    QStringLiteral("Weapon,Feature"),
                    {Text(weapon, "WEAPON"), Text(weapon, "WEAPONFEATURE1")}});
    ViewOffenseWeapon();
    RefreshDataSetKeepPosition(weapon);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnDeleteWeaponClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& weapon = m.tblOff_Weapon;
    if (!HasRow(weapon)) {
        Say(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."), core::MsgDlgType::Warning);
        return;
    }
    // Changes only the wording of the question; the same links are deleted in both cases.
    const QString scope =
        m.bUseNIBRS ? QStringLiteral("persons and charges") : QStringLiteral("persons");
    if (!Ask(QStringLiteral("Deleting the weapon will remove it from all ") + scope +
             QStringLiteral(" on this Offense report!") + CRLF +
             QStringLiteral("Are you sure you want to delete this weapon?")))
        return;
    // Priority and key are read while the row still exists. Deleting priority 2 out of 1, 2, 3
    // leaves a gap at 2, and the renumbering needs that value to know where.
    const int priority = weapon.FieldByName(QStringLiteral("Priority")).AsInteger();
    const QString key = Text(weapon, "UNIQUEKEY");
    db::Query& links = m.tblOff_WeaponXref;
    // The links dataset is borrowed for the delete, so its condition and whether it was open are
    // noted before either is changed.
    const QString where = GetQueryWhereLine(links);
    const bool linksOpen = links.Active();
    // The links list shows what it showed before, on every road.
    const auto restore = qScopeGuard([&] {
        SetQueryWhereLine(links, where);
        if (!linksOpen) links.Close();
    });
    m.DeleteInTransaction(
        [&] {
            SetQueryWhereLine(links, QStringLiteral("(WeaponID = :WeaponID)"));
            ReopenDataSetWithParams(links, QStringLiteral("WeaponID"), key);
            // Each delete takes the current row out of the list and brings up the next, so the
            // loop needs no step forward and ends when no link is left.
            while (!links.IsEmpty())
                links.Delete();
            weapon.Delete();
            // Only once the weapon is gone do the others close up.
            m.ResetRecordPriority(rpaDelete, weapon, QStringLiteral("Priority"), 1, priority);
        },
        {&weapon});
    RefreshDataSetKeepPosition(weapon);
}
