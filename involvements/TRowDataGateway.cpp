#include "involvements/TRowDataGateway.h"

#include "platform/db/datasets/DataSet.h"

TRowDataGateway::TRowDataGateway(db::DataSet& DataSet) : dataSet_(&DataSet) {}

TRowDataGateway::TRowDataGateway(std::unique_ptr<db::DataSet>&& DataSet)
    : owned_(std::move(DataSet)), dataSet_(owned_.get()) {}

TRowDataGateway::~TRowDataGateway() = default;

void TRowDataGateway::OpenDataSet() const {
    if (!dataSet_->Active()) dataSet_->Open();
}
