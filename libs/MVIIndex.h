#pragma once

#include "common/CommonInterfaces.h"
#include "libs/StandInSearchForm.h"

// The master vehicle index as the stand-in searches and reads it.
namespace standin {

// Vehicles whose tag begins with tag and VIN with vin (upper-cased): the
// first 100 in tag order, each as its MVI number with the cells MVI number,
// year, make, model, tag, state and VIN.
std::vector<Found> SearchVehicles(const QString& tag, const QString& vin);
// The vehicle of the number with its colours and features; null when none.
std::shared_ptr<IVehicle> ReadVehicle(const QString& MVINo);

}  // namespace standin

// The master-vehicle search window: tag and VIN, a grid of the vehicles found.
class TfrmMVISearch : public standin::TSearchForm {
    Q_OBJECT

public:
    explicit TfrmMVISearch(QWidget* parent, Add add = {});
};
