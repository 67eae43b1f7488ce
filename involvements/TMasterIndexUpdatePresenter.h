#pragma once

#include "involvements/MasterIndexUpdateInterfaces.h"

// Overwrites a report record from its master index once the user agrees.
class TMasterIndexUpdatePresenter : public IMasterIndexUpdatePresenter {
public:
    explicit TMasterIndexUpdatePresenter(std::shared_ptr<IMasterIndexUpdateView> View);

    // The library's and the dataset's errors pass to the caller.
    void UpdateVehicle(const std::shared_ptr<IVehicleGateway>& VehicleGateway) override;

private:
    std::shared_ptr<IMasterIndexUpdateView> FView;
};
