#include "platform/db/OnDemandResult.h"

namespace db {

OnDemandResult::OnDemandResult(const Connection::Impl& source, QString sql, SqlStep step,
                               const Parameters& parameters)
    : sql_(std::move(sql)), step_(std::move(step)), parameters_(parameters) {
    source.OpenReadTwin(twin_);
    Connection::Impl& twin = *twin_.d_;
    // The count and the rows fetched later read the pages the first row read:
    // the handle keeps them instead of reading them again from the file.
    sqlite::Exec(twin.handle, "PRAGMA cache_size=-16384");  // KiB
    prepared_ = twin.Prepare(step_);
    SetColumns(prepared_->columns);
    twin.Bind(prepared_->stmt, step_, parameters);
    Start();
}

OnDemandResult::~OnDemandResult() {
    prepared_.reset();
}

void OnDemandResult::Refresh() {
    sqlite3_reset(prepared_->stmt);
    sqlite::Exec(twin_.d_->handle, "COMMIT");
    values_.clear();
    total_ = -1;
    Start();
}

qsizetype OnDemandResult::TotalRowCount() {
    if (total_ < 0) {
        Connection::Impl& twin = *twin_.d_;
        const auto translation =
            twin.site->TranslateCount(sql_, twin.database, *twin.catalogue, parameters_);
        const SqlStep& count = translation->steps.front();
        const auto prepared = twin.Prepare(count);
        const StatementUse use(prepared);
        twin.Bind(use.Stmt(), count, parameters_);
        const int rc = sqlite3_step(use.Stmt());
        if (rc != SQLITE_ROW) twin.Fail(rc, count);
        total_ = sqlite3_column_int64(use.Stmt(), 0);
    }
    return total_;
}

qsizetype OnDemandResult::FetchRows(qsizetype count) {
    qsizetype fetched = 0;
    while (fetched < count) {
        const int rc = sqlite3_step(prepared_->stmt);
        if (rc == SQLITE_DONE) {
            atEnd_ = true;
            break;
        }
        if (rc != SQLITE_ROW) twin_.d_->Fail(rc, step_);
        AppendRow(prepared_->stmt, *columns_, values_);
        ++fetched;
    }
    return fetched;
}

// The snapshot begins with the first row, read at once.
void OnDemandResult::Start() {
    atEnd_ = false;
    sqlite::Exec(twin_.d_->handle, "BEGIN");
    FetchRows(1);
}

}  // namespace db
