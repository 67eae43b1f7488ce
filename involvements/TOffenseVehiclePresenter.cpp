#include "involvements/TOffenseVehiclePresenter.h"

#include "involvements/TMasterIndexUpdatePresenter.h"
#include "involvements/TMasterIndexUpdateView.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"

#include <utility>
#include <vector>

namespace {

// The report's vehicle written in one transaction on the offense connection.
// A failed write leaves the row as the user had it: back in edit with the
// values pending before, or as stored when nothing was pending.
class TSavedVehicleGateway : public TOffenseVehicleGateway {
public:
    using TOffenseVehicleGateway::TOffenseVehicleGateway;

    void Update() override {
        db::DataSet& row = DataSet();
        const bool pending = row.Active() && row.State() == db::DataSetState::Edit;
        std::vector<std::pair<int, QVariant>> values;
        if (pending) {
            row.UpdateRecord();
            for (int i = 0; i < row.FieldCount(); ++i)
                if (row.Fields(i).Kind() == db::FieldKind::Data)
                    values.emplace_back(i, row.Fields(i).Value());
        }
        try {
            PostInTransaction(dtmOffense->dbOffense,
                              {TTransactionStep([this] { TOffenseVehicleGateway::Update(); })});
        } catch (...) {
            if (row.State() == db::DataSetState::Edit) row.Cancel();
            if (pending) {
                row.Edit();
                for (const auto& [index, value] : values)
                    if (row.Fields(index).Value() != value) row.Fields(index).SetValue(value);
            }
            throw;
        }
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
    FMasterIndexUpdatePresenter->UpdateVehicle(
        std::make_shared<TSavedVehicleGateway>(dtmOffense->tblOFF_VEH));
}
