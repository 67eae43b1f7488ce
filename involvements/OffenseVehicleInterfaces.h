#pragma once

#include <memory>

class IOffenseVehiclePresenter;

// The vehicle editor as its presenter sees it. The view holds the presenter;
// the presenter refers to the view without owning it.
class IOffenseVehicleView {
public:
    virtual ~IOffenseVehicleView() = default;
    virtual std::shared_ptr<IOffenseVehiclePresenter> GetPresenter() const = 0;
    virtual void SetPresenter(std::shared_ptr<IOffenseVehiclePresenter> Presenter) = 0;
};

class IOffenseVehiclePresenter {
public:
    virtual ~IOffenseVehiclePresenter() = default;
    // Overwrites the report's current vehicle from its master-vehicle record
    // when the user agrees.
    virtual void UpdateFromMVI() = 0;
};
