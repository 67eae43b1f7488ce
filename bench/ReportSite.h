#pragma once

#include "offense/dmOffense.h"
#include "platform/db/Connection.h"

#include <QString>
#include <memory>
#include <vector>

class TdtmCharges;
class TdtmMastCfg;

namespace benchmark {
class State;
}

namespace bench {

// The report that the report benchmarks open: 10 persons, 10 charges, 10
// property items, 5 vehicles, 5 narratives, 3 businesses and 3 weapons, with
// relationships, person, business and weapon links, added once to the
// 100,000-report site that tools/bench caches (or to the site that
// TERVALA_BENCH_REPORT_SITE names).
inline const QString ReportKey = QStringLiteral("BENCHREPORT00000000001");
inline const QString ReportNo = QStringLiteral("BENCH00000001");
// The report's domestic-violence supplement, every page filled, with a charge.
inline const QString DVSupplementKey = QStringLiteral("BENCHDVSUPPLEMENT00001");

// The program's data modules over the cached site, started as at start-up.
class ReportSite {
public:
    static ReportSite& Instance();
    ~ReportSite();
    const QString& Error() const { return error_; }
    const QString& Root() const { return root_; }
    TdtmOffense& Module() { return *offense_; }
    // The program runs over the site: its program file lies in the site, whose
    // configuration the data modules made from now on read, and drive C: is
    // the site's folder, where the spell checker's switch lies, so the editors
    // check spelling on every machine alike. Called anew: an earlier benchmark
    // may have moved either.
    void MakeCurrent() const;

private:
    ReportSite();

    QString error_;
    QString root_;
    std::unique_ptr<TdtmMastCfg> mastCfg_;
    std::unique_ptr<TdtmCharges> charges_;
    std::unique_ptr<TdtmOffense> offense_;
};

// A library of this build's libs folder, named by its full path in drive
// form. The site's own library folder is the one of the build that made it,
// named under the drive table of that moment, which MakeCurrent changes; and a
// clone's benchmarks measure the libraries built with them.
QString BuildLibrary(const QString& fileName);

// The site is there and made current anew; or the benchmark is skipped
// with the site's error.
bool ReportSiteReady(benchmark::State& state);

// Runs logged statements directly on their connections, reading each
// query's rows and executing the rest.
void Replay(const std::vector<db::LoggedStatement>& statements);

}  // namespace bench
