#pragma once

#include "involvements/TRowDataGateway.h"

// A report vehicle: the current row of Off_Veh (the offense data module's
// tblOFF_VEH), read as a vehicle and written from one. Only the description,
// registration, colours and the 18 feature flags are mapped; codes, links,
// recovery, towing and insurance stay the row's own.
class TOffenseVehicleGateway : public TRowDataGateway, public IVehicleGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    void Delete() override;
    // Exception "Not Implemented": callers append the row and use Update.
    void Insert() override;
    // Reads the dataset again when it is open and forgets the vehicle.
    void Refresh() override;
    // Edits the current row (or writes into the insert in progress), writes
    // the mapped columns and posts. Exception "No vehicle to write." with
    // the row untouched when no vehicle was set or read; lock and post
    // errors pass to the caller.
    void Update() override;

    // The cached or assigned vehicle, else the builder filled from the
    // current row; null for an empty dataset, and nothing is cached then.
    std::shared_ptr<IVehicle> GetVehicle() override;
    void SetVehicle(std::shared_ptr<IVehicle> Value) override;

    // The flag column of each feature code 1 to 18.
    static const char* const FeatureColumns[18];

private:
    std::shared_ptr<IVehicle> FVehicle;
};
