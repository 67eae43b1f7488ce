#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utReportValidation.h"
#include "validation/utValidationInstall.h"

#include <benchmark/benchmark.h>

// The report editor's edit-rule pass over the report-open benchmark's report
// (copies of its tables and the engine's calls, no window) against the very
// statements that pass ran, as the engine logged them with their parameters,
// run directly on the same connections. The site carries the demo's rules.

namespace {

using bench::ReportKey;
using bench::ReportSite;

struct ValidationRun {
    QString error;
    std::vector<db::LoggedStatement> statements;
    // Statements that return rows run as queries, the others (a rule's
    // statement with its output value) as commands.
    std::vector<bool> returnsRows;
};

ValidationRun& Run() {
    static ValidationRun run = [] {
        ValidationRun made;
        ReportSite& site = ReportSite::Instance();
        if (!site.Error().isEmpty()) {
            made.error = site.Error();
            return made;
        }
        InstallEditRuleValidation();
        site.Module().SetParamsAndOpenOffense(ReportKey);
        TReportValidation warm;
        ValidateReportTables(site.Module(), warm);
        db::SetStatementLogForTesting(&made.statements);
        TReportValidation logged;
        ValidateReportTables(site.Module(), logged);
        db::SetStatementLogForTesting(nullptr);
        for (const db::LoggedStatement& statement : made.statements) {
            db::Parameters parameters = statement.parameters;
            bool rows = true;
            try {
                statement.connection->Query(statement.sql, parameters);
            } catch (const std::exception&) {
                rows = false;
            }
            made.returnsRows.push_back(rows);
        }
        return made;
    }();
    return run;
}

void BM_EditorValidateReport(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    ValidationRun& run = Run();
    if (!run.error.isEmpty()) return state.SkipWithError(run.error.toUtf8().constData());
    TdtmOffense& module = ReportSite::Instance().Module();
    // A benchmark run between repetitions may have closed the report (the
    // editor closes its rows); the pass reads the open report's rows.
    if (!module.tblOFFENSE.Active()) module.SetParamsAndOpenOffense(ReportKey);
    for (auto _ : state) {
        TReportValidation validation;
        ValidateReportTables(module, validation);
        benchmark::DoNotOptimize(validation.Messages.size());
    }
    state.counters["statements"] = static_cast<double>(run.statements.size());
}

void BM_DirectValidateReport(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    ValidationRun& run = Run();
    if (!run.error.isEmpty()) return state.SkipWithError(run.error.toUtf8().constData());
    for (auto _ : state)
        for (std::size_t i = 0; i < run.statements.size(); ++i) {
            const db::LoggedStatement& statement = run.statements[i];
            db::Parameters parameters = statement.parameters;
            if (run.returnsRows[i]) {
                const auto rows = statement.connection->Query(statement.sql, parameters);
                benchmark::DoNotOptimize(rows->RowCount());
            } else {
                benchmark::DoNotOptimize(statement.connection->Execute(statement.sql, parameters));
            }
        }
}

const bench::RatioRegistrar ValidateReport({"validate_report", "BM_EditorValidateReport",
                                            "BM_DirectValidateReport", 1.5},
                                           {BM_EditorValidateReport, BM_DirectValidateReport, 9,
                                            bench::InMilliseconds});

}  // namespace
