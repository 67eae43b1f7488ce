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

void BM_ModuleReportOpen(benchmark::State& state) {
    ReportSite& site = ReportSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        site.Module().SetParamsAndOpenOffense(ReportKey);
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

void BM_DirectReportOpen(benchmark::State& state) {
    ReportSite& site = ReportSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        for (const db::LoggedStatement& statement : site.Statements()) {
            db::Parameters parameters = statement.parameters;
            const auto rows = statement.connection->Query(statement.sql, parameters);
            benchmark::DoNotOptimize(rows->RowCount());
        }
}

BENCHMARK(BM_ModuleReportOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DirectReportOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);

const bench::RatioRegistrar ReportOpen({"report_open", "BM_ModuleReportOpen", "BM_DirectReportOpen",
                                        1.5});

}  // namespace
