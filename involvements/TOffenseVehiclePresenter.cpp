#include "involvements/TOffenseVehiclePresenter.h"

#include "involvements/TMasterIndexUpdatePresenter.h"
#include "involvements/TMasterIndexUpdateView.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "offense/dmOffense.h"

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
    FMasterIndexUpdatePresenter->UpdateVehicle(
        std::make_shared<TOffenseVehicleGateway>(dtmOffense->tblOFF_VEH));
}
