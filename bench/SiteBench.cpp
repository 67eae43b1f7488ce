/*
 * Times filling a new site with generated reports against inserting equivalent rows through the
 * SQLite C interface. The raw side has its rows built and grouped into batches before its loop
 * starts, then writes each batch in one transaction through one prepared statement per table. Both
 * sides start every pass on an empty site created while the timer is paused, and both report their
 * pace in reports per second.
 */
#include "bench/Ratios.h"
#include "platform/db/tsql/Values.h"
#include "platform/db/Translation.h"
#include "platform/db/Values.h"
#include "server/Site.h"
#include "site/ReportGenerator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

// The site program's report generator against the same rows inserted through
// raw prepared SQLite statements, in the same batches, on the same schema
// (indexes and full-text triggers included) and file settings.

namespace {

// Shared by both sides and by their rate counters, so the two always write the same number of
// reports.
constexpr qint64 Reports = 20000;

// A new site in a temporary folder, made with the timer stopped.
struct FreshSite {
    // Must stay declared before site, which is built from this folder's path; the folder is then
    // also the last to go.
    QTemporaryDir folder;
    server::SiteFolder site{folder.path()};
    FreshSite() { server::CreateSite(site.Root(), QString()); }
};

// A step that inserts a row ends in SQLITE_DONE rather than SQLITE_OK, so both pass, as does
// SQLITE_ROW. Other codes throw with the handle's latest message.
void Check(sqlite3* handle, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(handle));
}

void Bind(sqlite3_stmt* statement, int position, const QVariant& value) {
    // Null is tested first because a null value still has a type, and would otherwise be stored as
    // 0 or as text.
    if (value.isNull()) {
        sqlite3_bind_null(statement, position);
    } else if (value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::Int ||
               value.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(statement, position, value.toLongLong());
    } else {
        const QByteArray text = value.typeId() == QMetaType::QDateTime
                                    ? db::tsql::StoredDateUtf8(value.toDateTime())
                                    : value.toString().toUtf8();
        // SQLite has to take its own copy, since text is freed when this function returns, before
        // the statement is stepped.
        sqlite3_bind_text(statement, position, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
}

// The rows of every report, numbered as the generator numbers them on a new
// site, in its batches.
std::vector<std::vector<site::TableRow>> AllBatches(const QDateTime& now) {
    std::vector<std::vector<site::TableRow>> batches;
    // The last number given out in each year. A year not met before starts at 0, so its first
    // report gets 1.
    std::map<int, qint64> last;
    for (qint64 i = 0; i < Reports; ++i) {
        // Report 0 always opens a batch, so back() below has one to add to.
        if (i % site::GeneratorBatchSize == 0) batches.emplace_back();
        for (site::TableRow& row : site::GeneratedReportRows(
                 i, ++last[site::GeneratedReportYear(i, now)], i + 1, i + 1, now))
            batches.back().push_back(std::move(row));
    }
    return batches;
}

void BM_GenerateReports(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshSite fresh;
        state.ResumeTiming();
        // The rows are made inside this timed call, and the progress callback does nothing.
        site::GenerateReports(fresh.site, Reports, server::Now(), [](qint64) {});
    }
    // The count is per pass and is scaled by the passes run: one pass of 4 seconds gives 20000 / 4
    // = 5000.
    state.counters["reports_per_second"] = benchmark::Counter(
        static_cast<double>(Reports), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawInsertReports(benchmark::State& state) {
    const std::vector<std::vector<site::TableRow>> batches = AllBatches(server::Now());
    for (auto _ : state) {
        state.PauseTiming();
        FreshSite fresh;
        sqlite3* handle = nullptr;
        Check(handle, sqlite3_open(fresh.site.SiteFile().toUtf8().constData(), &handle));
        db::SiteDialect().ConfigureHandle(handle);  // the text columns' collation
        Check(handle, sqlite3_exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL",
                                   nullptr, nullptr, nullptr));
        state.ResumeTiming();
        // Kept for one pass only, since a prepared statement belongs to the handle it was made on.
        std::map<QString, sqlite3_stmt*> statements;
        for (const std::vector<site::TableRow>& rows : batches) {
            Check(handle, sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
            for (const site::TableRow& row : rows) {
                // A reference into the map, so the statement prepared below is stored there and
                // found again by the table's next row.
                sqlite3_stmt*& statement = statements[QLatin1String(row.table)];
                if (!statement) {
                    QStringList columns, values;
                    // The table's first row fixes the column list. Later rows are bound by
                    // position alone, so they must carry the same columns in the same order.
                    for (const auto& [column, value] : row.values) {
                        columns << u'"' + QLatin1String(column) + u'"';
                        values << QStringLiteral("?");
                    }
                    const QByteArray sql =
                        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                            .arg(QLatin1String(row.table), columns.join(u','), values.join(u','))
                            .toUtf8();
                    Check(handle,
                          sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr));
                }
                // SQLite numbers parameters from 1, hence the increment before each bind.
                int position = 0;
                for (const auto& [column, value] : row.values)
                    Bind(statement, ++position, value);
                Check(handle, sqlite3_step(statement));
                // A stepped statement refuses new values until it is reset. The old bindings
                // survive the reset, but the next row overwrites every one.
                sqlite3_reset(statement);
            }
            Check(handle, sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr));
        }
        // Statements go before the handle: sqlite3_close refuses to close while any remain.
        for (auto& [table, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
    state.counters["reports_per_second"] = benchmark::Counter(
        static_cast<double>(Reports), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

static const bench::RatioRegistrar generateVsRaw(
    {"generate_vs_raw_insert", "BM_GenerateReports", "BM_RawInsertReports", 2},
    {BM_GenerateReports, BM_RawInsertReports, 3, [](benchmark::internal::Benchmark* b) {
         // One pass already writes all 20000 reports. Wall-clock time is used because processor
         // time would leave out waiting for the disk.
         b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
     }});
