/*
 * Runs a modal list of the report's businesses and passes the one chosen to the owner-vehicle
 * selection shared through frOFF_VEHShow. A single form is made on first use and shown again on
 * later calls. Each call stores the report key and business code before the dialog opens; the
 * select button then combines them with the current row of the business table. The dialog is
 * accepted only when that selection returns true.
 */
#include "involvements/fmOff_Veh_Bus.h"

#include "involvements/frOFF_VEHShow.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QPointer>
#include <QPushButton>

namespace {
// QPointer turns null if the form is deleted, for example along with its parent, so the next call
// builds a new one instead of using a dangling pointer.
QPointer<TfrmOFF_VEH_BUS> instance;
}

TfrmOFF_VEH_BUS::TfrmOFF_VEH_BUS(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEH_BUS"));
    setWindowTitle(QStringLiteral("OFFENSE BUSINESS VEHICLE SELECTION"));
    const auto controls = frOFF_VEHShow::LayOutOwnerSelection(
        *this, "dbgBusinesses",
        {{QStringLiteral("MBINO"), QStringLiteral("MBI #")},
         {QStringLiteral("BUSINESS"), QStringLiteral("BUSINESS")},
         {QStringLiteral("STREETNUM"), QStringLiteral("NUM")},
         {QStringLiteral("STREETDIR"), QStringLiteral("DIR")},
         {QStringLiteral("STREET"), QStringLiteral("STREET")},
         {QStringLiteral("APTLOT"), QStringLiteral("APT/LOT")},
         {QStringLiteral("CITY"), QStringLiteral("CITY")},
         {QStringLiteral("STATE"), QStringLiteral("STATE")},
         {QStringLiteral("ZIP"), QStringLiteral("ZIP")}},
        [this] { btnSelectRecordClick(); });
    dbgBusinesses = controls.grid;
    btnSelectRecord = controls.btnSelectRecord;
    btnExit = controls.btnExit;
}

void TfrmOFF_VEH_BUS::ShowBusinesses(const QString& OffenseReportFKey,
                                     const QString& ABusinessCode) {
    // Both keys must be set before ShowModal, because the select button reads them while the
    // dialog is running.
    FOffenseReportFKey = OffenseReportFKey;
    FBusinessCode = ABusinessCode;
    dbgBusinesses->SetDataSource(&dtmOffense->dtsOff_Business);
    ui::ShowModal(*this);
}

void TfrmOFF_VEH_BUS::btnSelectRecordClick() {
    TTvMSQuery& businesses = dtmOffense->tblOff_Business;
    // A closed or empty table has no current row to take MBINO and UniqueKey from.
    if (!businesses.Active() || businesses.IsEmpty()) return;
    const QString number = businesses.FieldByName(QStringLiteral("MBINO")).AsString();
    const QString key = businesses.FieldByName(QStringLiteral("UniqueKey")).AsString();
    if (frOFF_VEHShow::SelectOwnerVehicle(FOffenseReportFKey, FBusinessCode, key, number, true,
                                          this))
        accept();
}

namespace fmOff_Veh_Bus {

void ShowOffenseBusinessVehicles(const QString& OffenseReportFKey, const QString& ABusinessCode) {
    if (!instance) instance = new TfrmOFF_VEH_BUS(ReportEditorForm());
    instance->ShowBusinesses(OffenseReportFKey, ABusinessCode);
}

TfrmOFF_VEH_BUS* Instance() {
    return instance;
}

void InstallBusinessVehicleSelection() {
    ::ShowOffenseBusinessVehicles.Install(&ShowOffenseBusinessVehicles);
}

}  // namespace fmOff_Veh_Bus
