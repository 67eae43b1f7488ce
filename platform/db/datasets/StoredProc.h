#pragma once

#include "platform/db/datasets/SqlDataSet.h"

namespace db {

// A registered procedure: Prepare takes its parameters (names, types, sizes,
// directions) from the server-object registry; ExecProc runs it, Open
// shows the rows it returns.
class StoredProc : public SqlDataSet {
    Q_OBJECT

public:
    using SqlDataSet::SqlDataSet;

    const QString& StoredProcName() const { return name_; }
    // Closes the dataset and forgets the parameters.
    void SetStoredProcName(const QString& name);

    void Prepare();  // EDatabaseError for an unknown procedure
    bool Prepared() const { return prepared_; }
    void ExecProc();

protected:
    db::Params& ParamsOf() override { return params_; }
    void InternalOpen() override;

private:
    QString name_;
    db::Params params_;
    bool prepared_ = false;
};

}  // namespace db
