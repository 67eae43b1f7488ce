#include "bench/Ratios.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"

#include <benchmark/benchmark.h>
#include <vector>

// The master-name search of the name-index library's stand-in, loaded by name
// from the library folder of the cached 1,000,000-report site (as many master
// names), against the statement it ran (as the engine logged it, with its
// parameter) run directly on the same connection. The prefix names about
// 0.1% of the master names.

namespace {

const char* const LastName = "KEL";

using TRow = void (*)(void* context, const char* const* values, int count);
using TSearch = int (*)(const char* lastName, const char* firstName, TRow row, void* context);

class SearchSite {
public:
    static SearchSite& Instance() {
        static SearchSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    // The library's search; the rows it found.
    int Search() const {
        return search_(
            LastName, "", [](void*, const char* const*, int) {}, nullptr);
    }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    SearchSite() {
        const QString root = qEnvironmentVariable("TERVALA_BENCH_SITE");
        if (root.isEmpty()) {
            error_ = QStringLiteral("TERVALA_BENCH_SITE is not set; run tools/bench");
            return;
        }
        server::RegisterServerObjects();
        os::SetProgramFile(root + QStringLiteral("/Tervala.App/offense"));
        try {
            library_.Load();
            search_ = library_.GetProc<TSearch>("MasterNameIndex_Search");
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
            return;
        }
        Search();  // warms the connection and the statement cache
        db::SetStatementLogForTesting(&statements_);
        const int found = Search();
        db::SetStatementLogForTesting(nullptr);
        if (found <= 0) error_ = QStringLiteral("the search found nothing");
    }

    QString error_;
    TNamedLibrary library_{QStringLiteral("MNILib.dll"), TLibraryErrors::Link, LibraryHost()};
    TSearch search_ = nullptr;
    std::vector<db::LoggedStatement> statements_;
};

void BM_LibraryNameSearch(benchmark::State& state) {
    const SearchSite& site = SearchSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = site.Search());
    state.counters["records"] = found;
}

void BM_DirectNameSearch(benchmark::State& state) {
    const SearchSite& site = SearchSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        for (const db::LoggedStatement& statement : site.Statements()) {
            db::Parameters parameters = statement.parameters;
            const auto rows = statement.connection->Query(statement.sql, parameters);
            benchmark::DoNotOptimize(rows->RowCount());
        }
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

BENCHMARK(BM_LibraryNameSearch)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DirectNameSearch)->Unit(benchmark::kMillisecond)->Repetitions(9);

const bench::RatioRegistrar NameSearch({"mni_search", "BM_LibraryNameSearch", "BM_DirectNameSearch",
                                        1.5});

}  // namespace
