/*
 * Starts the master-index update for the offense module's current vehicle. UpdateFromMVI passes a
 * gateway over tblOFF_VEH to the update presenter, and that gateway's Update wraps the plain row
 * write in a transaction on dbOffense.
 */
#include "involvements/TOffenseVehiclePresenter.h"

#include "involvements/TMasterIndexUpdatePresenter.h"
#include "involvements/TMasterIndexUpdateView.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "foundation/TvSQLDatabase.h"
#include "offense/dmOffense.h"

namespace {

// The report's vehicle written in one transaction on the offense connection.
class TSavedVehicleGateway : public TOffenseVehicleGateway {
public:
    using TOffenseVehicleGateway::TOffenseVehicleGateway;

    // The qualified call in the lambda reaches the base class's write; an unqualified one would
    // come back to this override and recurse without end.
    void Update() override {
        UpdateInTransaction(dtmOffense->dbOffense, [this] { TOffenseVehicleGateway::Update(); });
    }
};

}  // namespace

TOffenseVehiclePresenter::TOffenseVehiclePresenter(IOffenseVehicleView& View)
    : FView(View),
      FMasterIndexUpdatePresenter(std::make_shared<TMasterIndexUpdatePresenter>(
          std::make_shared<TMasterIndexUpdateView>())) {}

std::shared_ptr<TOffenseVehiclePresenter> TOffenseVehiclePresenter::Create(
    IOffenseVehicleView& View) {
    std::shared_ptr<TOffenseVehiclePresenter> presenter(new TOffenseVehiclePresenter(View));
    View.SetPresenter(presenter);
    return presenter;
}

void TOffenseVehiclePresenter::UpdateFromMVI() {
    // A new gateway per call starts with no cached vehicle, so it reads the row that is current
    // now.
    FMasterIndexUpdatePresenter->UpdateVehicle(
        std::make_shared<TSavedVehicleGateway>(dtmOffense->tblOFF_VEH));
}
