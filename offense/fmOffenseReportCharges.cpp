// The report editor's charges and boating/resource charges sections: their
// rows are added and opened in the charge and boating-charge editors and
// deleted here, each delete whole or not at all.
#include "offense/fmOffenseReport.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"

#include <QAbstractButton>

namespace {

using core::MsgDlgBtn;
using core::MsgDlgType;

}  // namespace

void TfrmOffenseReport::ConnectChargesSection() {
    const auto click = [this](const char* AName, void (TfrmOffenseReport::*AHandler)()) {
        connect(SectionButton(AName), &QAbstractButton::clicked, this, AHandler);
    };
    click("btnAddCharge", &TfrmOffenseReport::btnAddChargeClick);
    click("btnViewCharge", &TfrmOffenseReport::btnViewChargeClick);
    click("btnDeleteCharge", &TfrmOffenseReport::btnDeleteChargeClick);
    click("btnAddVesselCharge", &TfrmOffenseReport::btnAddVesselChargeClick);
    click("btnViewVesselCharge", &TfrmOffenseReport::btnViewVesselChargeClick);
    click("btnDeleteVesselCharge", &TfrmOffenseReport::btnDeleteVesselChargeClick);
}

QString TfrmOffenseReport::RowText(const db::DataSet& ARow, const char* AField) {
    return ARow.FieldByName(QLatin1String(AField)).AsString().trimmed();
}

bool TfrmOffenseReport::HasRows(const db::DataSet& ARows) {
    return ARows.Active() && !ARows.IsEmpty();
}

bool TfrmOffenseReport::ConfirmDelete(const QString& AQuestion, const QString& AAgain) {
    for (const QString& text : {AQuestion, AAgain})
        if (core::MessageDlg(text, MsgDlgType::Warning, {MsgDlgBtn::Yes, MsgDlgBtn::No}) !=
            core::ModalResult::Yes)
            return false;
    return true;
}

bool TfrmOffenseReport::RowOfThisReport(const db::DataSet& ARows, const char* AField,
                                        const QString& AValue) {
    if (HasRows(ARows) && RowText(ARows, AField) == AValue.trimmed()) return true;
    core::MessageDlg(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."), MsgDlgType::Warning,
                     {MsgDlgBtn::OK});
    return false;
}

// ---------------------------------------------------------------------------
// Charges.

void TfrmOffenseReport::btnAddChargeClick() {
    ShowChargeDetail(QStringLiteral("NEW"), xsOffNo(), false);
    dtmOffense->tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewChargeClick() {
    TdtmOffense& m = *dtmOffense;
    if (!HasRows(m.tblOFF_AFSS)) {
        core::MessageDlg(QStringLiteral("There are no charges to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    WriteViewEvent(&TOffenseTransEvents::evTransOffAfss,
                   {RowText(m.tblOFF_AFSS, "OFFENSENO"), QString(), RowText(m.tblOFF_AFSS, "CHARGENUM"),
                    QStringLiteral("FSN"), QStringLiteral("FSN"), {RowText(m.tblOFF_AFSS, "FSN")}});
    ShowChargeDetail(QStringLiteral("UPDATE"), xsOffNo(), false);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnDeleteChargeClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& charges = m.tblOFF_AFSS;
    if (!RowOfThisReport(charges, "OFFENSENO", xsOffNo())) return;
    const bool yes = ConfirmDelete(QStringLiteral("DELETE CHARGE: [") + RowText(charges, "FSN") +
                                  QStringLiteral(" : ") + RowText(charges, "FCICCODEV") +
                                  QStringLiteral("]  FROM OFFENSE#: [") + xsOffNo() +
                                  QStringLiteral("] ?"),
                              QStringLiteral("DELETE CHARGE... ARE YOU REALLY SURE???"));
    if (yes) {
        const QString key = RowText(charges, "UniqueKey");
        // The rows that name the charge go with it, so none is left dangling.
        m.DeleteInTransaction(
            [&] {
                const QVariantList bound = {key};
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_WeaponXref")},
                              QStringLiteral("LINK = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_PerChargeXref")},
                              QStringLiteral("CHARGEID = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_BusChargeXref")},
                              QStringLiteral("CHARGEID = :Key"), bound);
                DeleteRecords(m.dbOffense, {QStringLiteral("Off_DVSuppCharge")},
                              QStringLiteral("ChargeFKey = :Key"), bound);
                charges.Delete();
            },
            {&charges, &m.tblOffPerChargeXref, &m.tblOffBusChargeXref, &m.tblOff_WeaponXref,
             &m.tblOffChargeWeaponXref, &m.qryDVSuppCharges});
    }
    RefreshDataSetKeepPosition(charges);
}

// ---------------------------------------------------------------------------
// Boating/resource charges.

void TfrmOffenseReport::btnAddVesselChargeClick() {
    SupplementEditors().AddVesselCharge(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo()));
}

void TfrmOffenseReport::btnViewVesselChargeClick() {
    TdtmOffense& m = *dtmOffense;
    if (!HasRows(m.tblOFF_BRSS)) {
        core::MessageDlg(QStringLiteral("There are no vessel charges to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    WriteViewEvent(&TOffenseTransEvents::evTransOffBrss,
                   {RowText(m.tblOFF_BRSS, "OFFENSENO"), QString(), QString(),
                    QStringLiteral("Violation"), QStringLiteral("Vessel Charge"),
                    {RowText(m.tblOFF_BRSS, "Violation")}});
    SupplementEditors().ViewVesselCharge(false);
}

void TfrmOffenseReport::btnDeleteVesselChargeClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& charges = m.tblOFF_BRSS;
    if (!RowOfThisReport(charges, "OFFENSENO", xsOffNo())) return;
    const bool yes = ConfirmDelete(QStringLiteral("DELETE CHARGE: [") + RowText(charges, "Violation") +
                                  QStringLiteral(" : ") + RowText(charges, "ViolationDescription") +
                                  QStringLiteral("]  FROM OFFENSE#: [") + xsOffNo() +
                                  QStringLiteral("] ?"),
                              QStringLiteral("DELETE CHARGE... ARE YOU REALLY SURE???"));
    if (yes) m.DeleteInTransaction([&] { charges.Delete(); }, {&charges});
    RefreshDataSetKeepPosition(charges);
}
