#pragma once

#include "involvements/MasterIndexUpdateInterfaces.h"
#include "involvements/OffenseVehicleInterfaces.h"

// The vehicle editor's master-index step, over the offense data module's
// current vehicle.
class TOffenseVehiclePresenter : public IOffenseVehiclePresenter {
public:
    // Makes the presenter and hands it to the view, which then holds it.
    static std::shared_ptr<TOffenseVehiclePresenter> Create(IOffenseVehicleView& View);

    void UpdateFromMVI() override;

private:
    explicit TOffenseVehiclePresenter(IOffenseVehicleView& View);

    IOffenseVehicleView& FView;  // holds this presenter
    std::shared_ptr<IMasterIndexUpdatePresenter> FMasterIndexUpdatePresenter;
};
