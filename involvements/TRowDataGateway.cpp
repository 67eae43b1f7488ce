#include "involvements/TRowDataGateway.h"

#include "platform/db/datasets/DataSet.h"

TRowDataGateway::TRowDataGateway(db::DataSet& DataSet) : FDataSet(&DataSet) {}

TRowDataGateway::TRowDataGateway(std::unique_ptr<db::DataSet>&& DataSet)
    : FOwned(std::move(DataSet)), FDataSet(FOwned.get()) {}

TRowDataGateway::~TRowDataGateway() = default;

void TRowDataGateway::OpenDataSet() const {
    if (!FDataSet->Active()) FDataSet->Open();
}
