/*
 * Compares nothing itself: it loads the master record of the gateway's vehicle, shows it and, on
 * agreement, stores it through the gateway.
 */
#include "involvements/TMasterIndexUpdatePresenter.h"

#include "foundation/dmAccess.h"
#include "involvements/utMasterIndexLib.h"

TMasterIndexUpdatePresenter::TMasterIndexUpdatePresenter(
    std::shared_ptr<IMasterIndexUpdateView> View)
    : FView(std::move(View)) {}

void TMasterIndexUpdatePresenter::UpdateVehicle(
    const std::shared_ptr<IVehicleGateway>& VehicleGateway) {
    const auto indexes = MasterIndexLibrary();
    indexes->SetUserName(dtmAccess ? dtmAccess->UserName() : QString());
    const auto current = VehicleGateway->GetVehicle();
    if (!current) return;
    // Read before the question, so the record the user sees is the very object stored afterwards.
    const auto vehicle = indexes->VehicleIndex()->GetVehicle(current->MVINo());
    if (!vehicle) return;
    FView->SetIndexType(QStringLiteral("MVI"));
    FView->SetRecordType(QStringLiteral("vehicle"));
    FView->SetFields(QStringLiteral("description and registration"));
    // The three-argument arg() substitutes in one pass, so a "%2" inside a VIN would stay plain
    // text.
    FView->SetContent(QStringLiteral("VIN: %1\nMake: %2\nModel: %3")
                          .arg(vehicle->VIN(), vehicle->Make(), vehicle->Model()));
    if (!FView->ShowModal()) return;
    // Update comes after SetVehicle because the gateway must hold the new vehicle when it is
    // written.
    VehicleGateway->SetVehicle(vehicle);
    VehicleGateway->Update();
}
