#include "bench/Ratios.h"
#include "bench/ReportSite.h"

#include <benchmark/benchmark.h>

// Opening one report through the offense data module, with the queries its
// list handlers and calculated fields set off, against the very statements
// that opening ran (as the engine logged them, with their parameters) run
// directly on the same connections. The site is the 100,000-report site that
// tools/bench caches, with one report of many rows added to it once.

namespace {

using bench::ReportKey;
using bench::ReportSite;

// Logged at the first timing, not when the site started: benchmarks that ran
// before may have installed hooks that an opening then runs too.
const std::vector<db::LoggedStatement>& OpeningStatements() {
    static const std::vector<db::LoggedStatement> statements = [] {
        std::vector<db::LoggedStatement> logged;
        db::SetStatementLogForTesting(&logged);
        ReportSite::Instance().Module().SetParamsAndOpenOffense(ReportKey);
        db::SetStatementLogForTesting(nullptr);
        return logged;
    }();
    return statements;
}

void BM_ModuleReportOpen(benchmark::State& state) {
    ReportSite& site = ReportSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    state.counters["statements"] = static_cast<double>(OpeningStatements().size());
    for (auto _ : state)
        site.Module().SetParamsAndOpenOffense(ReportKey);
}

void BM_DirectReportOpen(benchmark::State& state) {
    ReportSite& site = ReportSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        for (const db::LoggedStatement& statement : OpeningStatements()) {
            db::Parameters parameters = statement.parameters;
            const auto rows = statement.connection->Query(statement.sql, parameters);
            benchmark::DoNotOptimize(rows->RowCount());
        }
}

const bench::RatioRegistrar ReportOpen({"report_open", "BM_ModuleReportOpen", "BM_DirectReportOpen",
                                        1.5},
                                       {BM_ModuleReportOpen, BM_DirectReportOpen, 9,
                                        bench::InMilliseconds});

}  // namespace
