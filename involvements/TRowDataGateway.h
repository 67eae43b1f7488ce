#pragma once

#include "common/CommonInterfaces.h"

#include <functional>
#include <memory>

namespace db {
class DataSet;
}
class TTvSQLDatabase;

// The base of the row-data gateways: one row of one dataset, turned into a
// value and back. The dataset is either a data module's, which the gateway
// only borrows, or a query a finder made for this gateway alone, which goes
// with it. Every concrete gateway provides the four operations.
class TRowDataGateway : public virtual IGateway {
public:
    explicit TRowDataGateway(db::DataSet& DataSet);
    explicit TRowDataGateway(std::unique_ptr<db::DataSet>&& DataSet);
    ~TRowDataGateway() override;
    TRowDataGateway(const TRowDataGateway&) = delete;
    TRowDataGateway& operator=(const TRowDataGateway&) = delete;

protected:
    db::DataSet& DataSet() const { return *dataSet_; }
    // Opens the dataset when it is closed.
    void OpenDataSet() const;
    // Runs Write, which edits, writes and posts the dataset's current row, in
    // one transaction on Connection. A failure leaves the row as the user had
    // it: back in edit with the values pending before, or as stored when
    // nothing was pending; the error passes on.
    void UpdateInTransaction(TTvSQLDatabase& Connection, const std::function<void()>& Write);

private:
    std::unique_ptr<db::DataSet> owned_;
    db::DataSet* dataSet_;
};

// What a finder knows of the gateways it makes: how to make one over a query.
// (Taken by reference, so that no unit but the gateway's needs the dataset whole.)
using TRowDataGatewayClass =
    std::function<std::shared_ptr<IGateway>(std::unique_ptr<db::DataSet>&& DataSet)>;

template <typename Gateway>
TRowDataGatewayClass GatewayClass() {
    return [](std::unique_ptr<db::DataSet>&& DataSet) {
        return std::make_shared<Gateway>(std::move(DataSet));
    };
}
