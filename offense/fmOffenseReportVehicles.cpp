// The report editor's vehicles and vessels sections: vehicles join the
// report through the code selection and its pickers or the master vehicle
// index, open in the vehicle editor (recovered there too), and leave with
// their crime-information-center history; vessels go through the vessel
// editor.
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

void Inform(const QString& AText) {
    core::MessageDlg(AText, MsgDlgType::Information, {MsgDlgBtn::OK});
}

// The row's values of the columns.
QStringList Values(const db::DataSet& ARow, std::initializer_list<const char*> AFields) {
    // The values keep the order of AFields, which has to match the column and caption lists passed
    // beside them to the view event.
    QStringList values;
    for (const char* field : AFields)
        values << ARow.FieldByName(QLatin1String(field)).AsString().trimmed();
    return values;
}

}  // namespace

// Vehicles and vessels are wired together here, by button name, so a new button in either section
// needs its own line.
void TfrmOffenseReport::ConnectVehiclesSection() {
    ConnectSectionButton("btnAddVeh", &TfrmOffenseReport::btnAddVehClick);
    ConnectSectionButton("btnViewVeh", &TfrmOffenseReport::btnViewVehClick);
    ConnectSectionButton("btnDeleteVeh", &TfrmOffenseReport::btnDeleteVehClick);
    ConnectSectionButton("btnRecoveryVeh", &TfrmOffenseReport::btnRecoveryVehClick);
    ConnectSectionButton("btnCICVeh", &TfrmOffenseReport::btnCICVehClick);
    ConnectSectionButton("btnAddVessel", &TfrmOffenseReport::btnAddVesselClick);
    ConnectSectionButton("btnViewVessel", &TfrmOffenseReport::btnViewVesselClick);
    ConnectSectionButton("btnDeleteVessel", &TfrmOffenseReport::btnDeleteVesselClick);
    ConnectSectionButton("btnCICVessel", &TfrmOffenseReport::btnCICVesselClick);
}

// ---------------------------------------------------------------------------
// Vehicles.

void TfrmOffenseReport::btnAddVehClick() {
    TdtmOffense& m = *dtmOffense;
    // The first character is the owner and the next two are the involvement: "BXY" splits into B
    // and XY. An empty code means that nothing was selected, and the method ends without a
    // message.
    const QString code = SelectVehicleCodes(QStringLiteral("NEW"));
    if (code.isEmpty()) return;
    const QChar owner = code.at(0);
    const QString involvement = code.mid(1, 2);
    const QString reportKey = m.GetUniqueKeyByOffenseNo(xsOffNo());
    if (owner == u'S' || owner == u'V') {
        // A lookup, not a search, so that the persons grid keeps its row.
        if (!m.tblOFF_PER
                 .Lookup(QStringLiteral("CODE"), QString(owner), QStringLiteral("UniqueKey"))
                 .isNull()) {
            // The lookup gives null when no person carries the owner letter, so the picker opens
            // only when there is somebody to pick. The full code is passed on, not just the
            // involvement.
            SelectVehiclePerson(reportKey, code);
        } else {
            Inform(QStringLiteral("There are no %1 on OFFENSE NUMBER [ %2 ]")
                       .arg(owner == u'S' ? QStringLiteral("Suspects") : QStringLiteral("Victims"),
                            xsOffNo()));
        }
    } else if (owner == u'B') {
        // The same guard for businesses: without a row there is nothing to choose from, and the
        // user is told so.
        if (HasRow(m.tblOff_Business))
            ShowOffenseBusinessVehicles(reportKey, code);
        else
            Inform(QStringLiteral("There are no Businesses on OFFENSE NUMBER [ ") + xsOffNo() +
                   QStringLiteral(" ]"));
    } else if (owner == u'O') {
        // This owner letter needs no person or business on the report, so the vehicle is taken
        // straight from the index.
        AddOtherVehicle(reportKey, involvement);
    }
}

// Picks a vehicle from the index, adds it to the report and opens it in the editor. A cancelled
// pick or a failed add ends the method before the editor opens.
void TfrmOffenseReport::AddOtherVehicle(const QString& AReportKey, const QString& AInvolvement) {
    std::shared_ptr<IVehicle> vehicle = SelectIndexVehicle(xsUserName);
    if (!vehicle) return;
    // The pointer is moved into the call, so vehicle must not be used after this line.
    if (!AddIndexVehicle(AReportKey, QString(), QString(), u'O', AInvolvement, std::move(vehicle)))
        return;
    ShowOffenseVehicle(IsRecoveryVehicleCode(AInvolvement), AInvolvement);
    dtmOffense->tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewVehClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& vehicles = m.tblOFF_VEH;
    if (!HasRow(vehicles)) {
        core::MessageDlg(QStringLiteral("There are no vehicles to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    // Written before the editor opens, so the event holds the year, make and model as they were
    // before any edit made there.
    WriteViewEvent(&TOffenseTransEvents::evTransOffVeh,
                   {Text(vehicles, "OFFENSENO").trimmed(), QString(), QString(),
                    QStringLiteral("YEAR,MAKE,MODEL"), QStringLiteral("Year,Make,Model"),
                    Values(vehicles, {"YEAR", "MAKE", "MODEL"})});
    // The stored code decides whether the vehicle opens as a recovery; btnRecoveryVehClick forces
    // that instead.
    const QString code = Text(vehicles, "CODE2").trimmed();
    ShowOffenseVehicle(IsRecoveryVehicleCode(code), code);
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnRecoveryVehClick() {
    TdtmOffense& m = *dtmOffense;
    // Without a row the code stays empty and fails the test below, so one warning covers both an
    // empty list and a vehicle whose code does not start with S.
    const QString code = HasRow(m.tblOFF_VEH) ? Text(m.tblOFF_VEH, "CODE2").trimmed() : QString();
    if (!code.startsWith(u'S')) {
        core::MessageDlg(QStringLiteral("YOU CANNOT RECOVER SOMETHING THAT IS NOT MARKED STOLEN."),
                         MsgDlgType::Warning, {MsgDlgBtn::OK});
        return;
    }
    ShowOffenseVehicle(true, code);
    m.tblOFFENSE.Refresh();
}

// Three gates come before the delete: the row must belong to the open report, CheckCIC must agree,
// and the user must confirm. If one of them fails, the method returns and the vehicle stays.
void TfrmOffenseReport::btnDeleteVehClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& vehicles = m.tblOFF_VEH;
    const QString reportKey = Text(m.tblOFFENSE, "UniqueKey").trimmed();
    if (!RowOfThisReport(vehicles, "OffenseReportUniqueFKey", reportKey)) return;
    // Both keys are copied out up front, so the check and the later history delete work with the
    // same values even if the cursor moves in between.
    const QString key = Text(vehicles, "UniqueKey").trimmed();
    if (!FCICHelper->CheckCIC(reportKey, key)) return;
    if (!ConfirmDelete(
            QStringLiteral("DELETE VEHICLE FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?"),
            QStringLiteral("DELETE VEHICLE... ARE YOU REALLY SURE???")))
        return;
    m.DeleteInTransaction(
        [&] {
            // The history goes while the vehicle row still exists, and the status is updated last,
            // after both deletes. Keep the three calls in one action, so that they share the
            // transaction.
            FCICHelper->DeleteCIC(reportKey, key);
            vehicles.Delete();
            FCICHelper->UpdateCICStatus();
        },
        {&vehicles, &m.qryCICHistory});
    RefreshDataSetKeepPosition(vehicles);
}

void TfrmOffenseReport::btnCICVehClick() {
    ShowCICList(TCICListKind::ckVehicle);
}

// ---------------------------------------------------------------------------
// Vessels.

void TfrmOffenseReport::btnAddVesselClick() {
    // The report key is looked up from the offense number, as it is when a vehicle is added.
    SupplementEditors().AddVessel(dtmOffense->GetUniqueKeyByOffenseNo(xsOffNo()));
}

void TfrmOffenseReport::btnViewVesselClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& vessels = m.tblOFF_Vessels;
    if (!HasRow(vessels)) {
        core::MessageDlg(QStringLiteral("There are no vessels to view."), MsgDlgType::Error,
                         {MsgDlgBtn::OK});
        return;
    }
    // The column names, captions and values are three parallel lists of five. The second entries,
    // VesselMake, Vessel Make and the make itself, belong together, so a column must be added to
    // all three at the same position.
    WriteViewEvent(
        &TOffenseTransEvents::evTransOffVessel,
        {Text(vessels, "OFFENSENO").trimmed(), QString(), QString(),
         QStringLiteral("VesselYear,VesselMake,VesselType,VesselHIN,VesselRegNo"),
         QStringLiteral("Vessel Year, Vessel Make,Vessel Type,Vessel HIN, Vessel RegNo"),
         Values(vessels, {"VesselYear", "VesselMake", "VesselType", "VesselHIN", "VesselRegNo"})});
    SupplementEditors().ViewVessel(false);
}

// Shorter than the vehicle delete: the row must belong to the report and the user must confirm,
// and the transaction then holds the vessel's own delete alone.
void TfrmOffenseReport::btnDeleteVesselClick() {
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& vessels = m.tblOFF_Vessels;
    if (!RowOfThisReport(vessels, "OffenseReportUniqueFKey",
                         Text(m.tblOFFENSE, "UniqueKey").trimmed()))
        return;
    if (!ConfirmDelete(
            QStringLiteral("DELETE VESSEL FROM OFFENSE#: [") + xsOffNo() + QStringLiteral("] ?"),
            QStringLiteral("DELETE VESSEL... ARE YOU REALLY SURE???")))
        return;
    m.DeleteInTransaction([&] { vessels.Delete(); }, {&vessels});
    RefreshDataSetKeepPosition(vessels);
}

void TfrmOffenseReport::btnCICVesselClick() {
    ShowCICList(TCICListKind::ckVessel);
}

// The CIC buttons of vehicles and vessels work in view mode too, for users
// with CIC access.
void TfrmOffenseReport::ShowVehicleSections() {
    // XX is the one level that turns both buttons off; other values, an empty one included, turn
    // them on.
    const bool access = FCICHelper->CICAccessLevel() != QLatin1String("XX");
    for (const char* name : {"btnCICVeh", "btnCICVessel"})
        EnableSectionButton(SectionButton(name), access);
}
