#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"

#include <benchmark/benchmark.h>
#include <vector>

// The searches of the master-index libraries' stand-ins, loaded from the
// build's libs folder, over the cached 1,000,000-report site (as many master
// names and vehicles), against the statements they ran (as the engine logged them,
// with their parameters) run directly on the same connection. Each prefix
// names about 0.1% of its index: the master-name search's a last name, the
// master-vehicle search's a tag (TOP 100).

namespace {

using TRow = void (*)(void* context, const char* const* values, int count);
using TSearch = int (*)(const char* first, const char* second, TRow row, void* context);

class SearchSite {
public:
    // The master-name index's search by last name.
    static SearchSite& Names() {
        static SearchSite site("MNILib.dll", "MasterNameIndex_Search", "KEL");
        return site;
    }
    // The master-vehicle index's search by tag.
    static SearchSite& Vehicles() {
        static SearchSite site("MasterIndexLib.dll", "MasterVehicleIndex_Search", "GSE");
        return site;
    }
    const QString& Error() const { return error_; }
    // The program runs from this site: a report benchmark before may have moved it.
    void MakeCurrent() const { os::SetProgramFile(root_ + QStringLiteral("/Tervala.App/offense")); }
    // The library's search; the rows it found.
    int Search() const {
        return search_(
            prefix_, "", [](void*, const char* const*, int) {}, nullptr);
    }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    SearchSite(const char* library, const char* export_, const char* prefix)
        : library_(bench::BuildLibrary(QLatin1String(library)), TLibraryErrors::Link,
                   LibraryHost()),
          root_(qEnvironmentVariable("TERVALA_BENCH_SITE")),
          prefix_(prefix) {
        if (root_.isEmpty()) {
            error_ = QStringLiteral("TERVALA_BENCH_SITE is not set; run tools/bench");
            return;
        }
        server::RegisterServerObjects();
        MakeCurrent();
        try {
            library_.Load();
            search_ = library_.GetProc<TSearch>(export_);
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
    TNamedLibrary library_;
    QString root_;
    const char* prefix_;
    TSearch search_ = nullptr;
    std::vector<db::LoggedStatement> statements_;
};

void LibrarySearch(benchmark::State& state, const SearchSite& site) {
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    site.MakeCurrent();
    int found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = site.Search());
    state.counters["records"] = found;
}

void DirectSearch(benchmark::State& state, const SearchSite& site) {
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    site.MakeCurrent();
    for (auto _ : state)
        for (const db::LoggedStatement& statement : site.Statements()) {
            db::Parameters parameters = statement.parameters;
            const auto rows = statement.connection->Query(statement.sql, parameters);
            benchmark::DoNotOptimize(rows->RowCount());
        }
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

void BM_LibraryNameSearch(benchmark::State& state) {
    LibrarySearch(state, SearchSite::Names());
}
void BM_DirectNameSearch(benchmark::State& state) {
    DirectSearch(state, SearchSite::Names());
}
void BM_LibraryVehicleSearch(benchmark::State& state) {
    LibrarySearch(state, SearchSite::Vehicles());
}
void BM_DirectVehicleSearch(benchmark::State& state) {
    DirectSearch(state, SearchSite::Vehicles());
}

const bench::RatioRegistrar NameSearch({"mni_search", "BM_LibraryNameSearch", "BM_DirectNameSearch",
                                        1.5},
                                       {BM_LibraryNameSearch, BM_DirectNameSearch, 9,
                                        bench::InMilliseconds});
const bench::RatioRegistrar VehicleSearch({"mvi_search", "BM_LibraryVehicleSearch",
                                           "BM_DirectVehicleSearch", 1.5},
                                          {BM_LibraryVehicleSearch, BM_DirectVehicleSearch, 9,
                                           bench::InMilliseconds});
const bench::MedianRegistrar VehicleSearchMedian({"mvi_search", "BM_LibraryVehicleSearch", 50});

}  // namespace
