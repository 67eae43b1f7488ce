#pragma once

#include "platform/db/ConnectionImpl.h"

namespace db {

// Rows read as they are asked for, through a read-only handle of its own
// that holds one snapshot until the result closes or refreshes. Writes on
// the connection meanwhile neither fail on the old snapshot nor wait.
class OnDemandResult : public Result {
public:
    // sql is the statement as the system wrote it, which the count rewrites.
    OnDemandResult(const Connection::Impl& source, QString sql, SqlStep step,
                   const Parameters& parameters);
    ~OnDemandResult() override;

    void Refresh() override;
    // Counted in the result's own snapshot, without fetching the rows.
    qsizetype TotalRowCount() override;

protected:
    qsizetype FetchRows(qsizetype count) override;

private:
    void Start();

    Connection twin_;  // read-only; server objects in the statement run on it
    QString sql_;
    SqlStep step_;
    Parameters parameters_;
    std::shared_ptr<Prepared> prepared_;
    qsizetype total_ = -1;
};

}  // namespace db
