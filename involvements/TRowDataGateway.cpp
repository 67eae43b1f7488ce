/*
 * Holds the dataset a gateway works on, borrowed or owned, and gives derived gateways a
 * transactional write that can put pending edits back after a failure.
 */
#include "involvements/TRowDataGateway.h"

#include "foundation/utDataRoutines.h"
#include "platform/db/datasets/DataSet.h"

#include <utility>
#include <vector>

TRowDataGateway::TRowDataGateway(db::DataSet& DataSet) : dataSet_(&DataSet) {}

// owned_ is declared before dataSet_ and so is initialised first; get() depends on that order.
TRowDataGateway::TRowDataGateway(std::unique_ptr<db::DataSet>&& DataSet)
    : owned_(std::move(DataSet)), dataSet_(owned_.get()) {}

TRowDataGateway::~TRowDataGateway() = default;

void TRowDataGateway::OpenDataSet() const {
    if (!dataSet_->Active()) dataSet_->Open();
}

void TRowDataGateway::UpdateInTransaction(TTvSQLDatabase& Connection,
                                          const std::function<void()>& Write) {
    db::DataSet& row = DataSet();
    const bool pending = row.Active() && row.State() == db::DataSetState::Edit;
    std::vector<std::pair<int, QVariant>> values;
    if (pending) {
        // Control edits not yet in the fields are brought in first, so the copy taken below
        // includes them.
        row.UpdateRecord();
        for (int i = 0; i < row.FieldCount(); ++i)
            if (row.Fields(i).Kind() == db::FieldKind::Data)
                values.emplace_back(i, row.Fields(i).Value());
    }
    try {
        PostInTransaction(Connection, {TTransactionStep(Write)});
    } catch (...) {
        if (row.State() == db::DataSetState::Edit) row.Cancel();
        if (pending) {
            row.Edit();
            // Only differing fields are set, so unchanged ones are not assigned again.
            for (const auto& [index, value] : values)
                if (row.Fields(index).Value() != value) row.Fields(index).SetValue(value);
        }
        throw;
    }
}
