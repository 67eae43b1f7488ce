// The report editor's charges and boating/resource charges sections: their
// rows are added and opened in the charge and boating-charge editors and
// deleted here, each delete whole or not at all.
#include "offense/fmOffenseReport.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utSectionSteps.h"

#include <QAbstractButton>

namespace {

using core::MsgDlgBtn;
using core::MsgDlgType;
using sections::ConfirmDelete;
using sections::HasRow;
using sections::RowOfThisReport;
using sections::Text;

}  // namespace

// Runs the add, view and delete buttons of two lists, the ordinary charges in tblOFF_AFSS and the
// boating or resource charges in tblOFF_BRSS. Viewing needs a current row and writes a view event
// before the editor opens. Deleting checks that the row belongs to this report, asks for
// confirmation, deletes in a transaction and rereads the list. An ordinary charge also takes its
// rows in four linking tables with it, while a boating charge is deleted alone.
void TfrmOffenseReport::ConnectChargesSection() {
    ConnectSectionButton("btnAddCharge", &TfrmOffenseReport::btnAddChargeClick);
    ConnectSectionButton("btnViewCharge", &TfrmOffenseReport::btnViewChargeClick);
    ConnectSectionButton("btnDeleteCharge", &TfrmOffenseReport::btnDeleteChargeClick);
    ConnectSectionButton("btnAddVesselCharge", &TfrmOffenseReport::btnAddVesselChargeClick);
    ConnectSectionButton("btnViewVesselCharge", &TfrmOffenseReport::btnViewVesselChargeClick);
    ConnectSectionButton("btnDeleteVesselCharge", &TfrmOffenseReport::btnDeleteVesselChargeClick);
}

// ---------------------------------------------------------------------------
// Charges.

void TfrmOffenseReport::btnAddChargeClick() {
    // The same editor serves both buttons: "NEW" starts a charge here, and "UPDATE" opens the
    // current one from the view handler.
    ShowChargeDetail(QStringLiteral("NEW"), xsOffNo(), false);
    dtmOffense->tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewChargeClick() {
    TdtmOffense& m = *dtmOffense;
    if (!HasRow(m.tblOFF_AFSS)) {
        core::MessageDlg(QStringLiteral("There are no charges to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    // Logged ahead of the editor, so the event names the charge as it stood before any edit. The
    // values are trimmed so that padding in the columns does not reach the log.
    WriteViewEvent(&TOffenseTransEvents::evTransOffAfss,
                   {Text(m.tblOFF_AFSS, "OFFENSENO").trimmed(),
                    QString(),
                    Text(m.tblOFF_AFSS, "CHARGENUM").trimmed(),
                    QStringLiteral("FSN"),
                    QStringLiteral("FSN"),
                    {Text(m.tblOFF_AFSS, "FSN").trimmed()}});
    ShowChargeDetail(QStringLiteral("UPDATE"), xsOffNo(), false);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnDeleteChargeClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& charges = m.tblOFF_AFSS;
    // A row of another report, or no row, ends the handler before any question is asked.
    if (!RowOfThisReport(charges, "OFFENSENO", xsOffNo())) return;
    // The question shows the charge as "[FSN : FCICCODEV]" with the offense number, so the user
    // can tell apart charges that share one of the two codes.
    const bool yes =
        ConfirmDelete(QStringLiteral("DELETE CHARGE: [") + Text(charges, "FSN").trimmed() +
                          QStringLiteral(" : ") + Text(charges, "FCICCODEV").trimmed() +
                          QStringLiteral("]  FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?"),
                      QStringLiteral("DELETE CHARGE... ARE YOU REALLY SURE???"));
    if (yes) {
        // Read before anything is deleted, because the statements below need it and the row is
        // gone after the last step.
        const QString key = Text(charges, "UniqueKey").trimmed();
        // The rows that name the charge go with it, so none is left dangling.
        m.DeleteInTransaction(
            [&] {
                // One bound value serves all four deletes, as each condition has the single
                // parameter :Key.
                const QVariantList bound = {key};
                // The linking tables name the charge in different columns: LINK here, CHARGEID in
                // the next two and ChargeFKey in the last. A new table that refers to charges
                // needs its own delete in this block.
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_WeaponXref")},
                              QStringLiteral("LINK = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_PerChargeXref")},
                              QStringLiteral("CHARGEID = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_BusChargeXref")},
                              QStringLiteral("CHARGEID = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_DVSuppCharge")},
                              QStringLiteral("ChargeFKey = :Key"), bound);
                // The charge goes last, after the rows that point to it, so no link outlives its
                // charge at any step.
                charges.Delete();
            },
            {&charges, &m.tblOffPerChargeXref, &m.tblOffBusChargeXref, &m.tblOff_WeaponXref,
             &m.tblOffChargeWeaponXref, &m.qryDVSuppCharges});
    }
    // Runs after a no as well, so the list is up to date whatever the answer was.
    RefreshDataSetKeepPosition(charges);
}

// ---------------------------------------------------------------------------
// Boating/resource charges.

void TfrmOffenseReport::btnAddVesselChargeClick() {
    // This editor is given the report's unique key, where the ordinary charge editor is given the
    // offense number.
    SupplementEditors().AddVesselCharge(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo()));
}

void TfrmOffenseReport::btnViewVesselChargeClick() {
    TdtmOffense& m = *dtmOffense;
    // Without a current row there would be nothing to log or open, so the user is told and the
    // handler ends.
    if (!HasRow(m.tblOFF_BRSS)) {
        core::MessageDlg(QStringLiteral("There are no vessel charges to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    // The event carries one column, Violation, and leaves the charge number empty, unlike the one
    // for ordinary charges.
    WriteViewEvent(&TOffenseTransEvents::evTransOffBrss,
                   {Text(m.tblOFF_BRSS, "OFFENSENO").trimmed(),
                    QString(),
                    QString(),
                    QStringLiteral("Violation"),
                    QStringLiteral("Vessel Charge"),
                    {Text(m.tblOFF_BRSS, "Violation").trimmed()}});
    SupplementEditors().ViewVesselCharge(false);
}

void TfrmOffenseReport::btnDeleteVesselChargeClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& charges = m.tblOFF_BRSS;
    // Compares the row's OFFENSENO with the number on screen, so only a charge of the open report
    // gets as far as the questions.
    if (!RowOfThisReport(charges, "OFFENSENO", xsOffNo())) return;
    const bool yes =
        ConfirmDelete(QStringLiteral("DELETE CHARGE: [") + Text(charges, "Violation").trimmed() +
                          QStringLiteral(" : ") + Text(charges, "ViolationDescription").trimmed() +
                          QStringLiteral("]  FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?"),
                      QStringLiteral("DELETE CHARGE... ARE YOU REALLY SURE???"));
    // No linking tables are touched for this kind of charge, so the transaction holds the single
    // delete.
    if (yes) m.DeleteInTransaction([&] { charges.Delete(); }, {&charges});
    RefreshDataSetKeepPosition(charges);
}
