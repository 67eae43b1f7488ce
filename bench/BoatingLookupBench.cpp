/*
 * Times a violation lookup, from the call through its modal handler, against a floor built from
 * the same form and the statements it ran. The first benchmark to ask for the shared site fills
 * the database and runs the lookup twice, to capture the floor widget and then the statement log;
 * both benchmarks reuse that setup. The registrars at the end run before main, while all work on
 * widgets and the database waits until a benchmark body runs, when the application exists.
 */
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "platform/ui/Modal.h"
#include "supplements/fmCfgBoatingViolations.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDialog>

// The boating violation lookup over a catalogue of 1,000 violations, each
// with 3 codes and 2 county fines, which the benchmark writes once into the
// report site's mobile-forms database: from the call until the modal
// handler has the form (its three queries open, the tree filled, the
// current violation's codes read) and freed, against its floor made, shown
// and freed with the statements the lookup ran.

namespace {

// A new value needs a database without the catalogue: WriteCatalogue leaves an existing one as it
// is, while OpenLookup already asks for number Violations / 2.
constexpr int Violations = 1000;

// Pads the number with zeros until the whole key has 22 characters: the 7 letters of BENCHBV leave
// 15 digits, so 1 becomes BENCHBV000000000000001.
QString Key(const char* prefix, int n) {
    return QStringLiteral("%1%2")
        .arg(QLatin1String(prefix))
        .arg(n, 22 - int(qstrlen(prefix)), 10, QLatin1Char('0'));
}

// Written once: the site keeps it for later runs.
void WriteCatalogue(db::Connection& forms) {
    // The first violation stands for the whole catalogue. That holds because the rows are
    // committed in one transaction: a run that breaks off midway leaves none of them.
    if (forms
            .Query(QStringLiteral("SELECT COUNT(*) FROM CfgBoatingViolations WHERE UniqueKey = "
                                  ":Key"),
                   {{QStringLiteral("Key"), Key("BENCHBV", 1)}})
            ->Value(0, 0)
            .toInt() > 0)
        return;
    forms.StartTransaction();
    // The code's first letter, taken as a number, tells the level keys apart: M gives 77 and N
    // gives 78. Another code starting with either letter would collide.
    for (const auto& [code, level] :
         {std::pair{"M2", "SECOND DEGREE MISDEMEANOR"}, {"NC", "NONCRIMINAL INFRACTION"}})
        forms.Execute(QStringLiteral("INSERT INTO CfgBoatingViolationLevel (UniqueKey, "
                                     "ViolationLevelCode, ViolationLevel) VALUES (:Key, :Code, "
                                     ":Level)"),
                      {{QStringLiteral("Key"), Key("BENCHBL", code[0])},
                       {QStringLiteral("Code"), QLatin1String(code)},
                       {QStringLiteral("Level"), QLatin1String(level)}});
    for (int v = 1; v <= Violations; ++v) {
        const QString violation = Key("BENCHBV", v);
        // Every tenth violation is an M2, 100 of the 1,000, and the fines run from 50 to 249.
        forms.Execute(
            QStringLiteral("INSERT INTO CfgBoatingViolations (UniqueKey, Violation, ViolationCode, "
                           "ViolationTypeCode, ViolationLevelCode, ViolationDescription, BAL, "
                           "FineAmount) VALUES (:Key, :Violation, :Code, 'BT', :Level, "
                           ":Description, 0, :Fine)"),
            {{QStringLiteral("Key"), violation},
             {QStringLiteral("Violation"), QStringLiteral("V%1").arg(v, 5, 10, QLatin1Char('0'))},
             {QStringLiteral("Code"), QStringLiteral("327.%1").arg(v)},
             {QStringLiteral("Level"), v % 10 ? QStringLiteral("NC") : QStringLiteral("M2")},
             {QStringLiteral("Description"),
              QStringLiteral("BOATING VIOLATION NUMBER %1 OF THE CATALOGUE").arg(v)},
             {QStringLiteral("Fine"), 50 + v % 200}});
        // v * 10 + c keeps the code keys distinct as long as c stays below 10: violation 12 gets
        // 121, 122 and 123. The first code is for [ALL], the other two for the county that
        // OpenLookup asks for.
        for (int c = 1; c <= 3; ++c)
            forms.Execute(
                QStringLiteral("INSERT INTO CfgBoatingViolationsCodes (UniqueKey, "
                               "ViolationUniqueFKey, CodeViolation, CodeViolationDescription, "
                               "County, FineAmount) VALUES (:Key, :Violation, :Code, "
                               ":Description, :County, :Fine)"),
                {{QStringLiteral("Key"), Key("BENCHBC", v * 10 + c)},
                 {QStringLiteral("Violation"), violation},
                 {QStringLiteral("Code"), QStringLiteral("C%1-%2").arg(v).arg(c)},
                 {QStringLiteral("Description"),
                  QStringLiteral("ADMINISTRATIVE CODE %1 OF VIOLATION %2").arg(c).arg(v)},
                 {QStringLiteral("County"),
                  c == 1 ? QStringLiteral("[ALL]") : QStringLiteral("TERVALA")},
                 {QStringLiteral("Fine"), c * 25}});
        // Both fines carry the same number v, so the prefix, chosen by the county's first letter,
        // is what keeps their keys apart.
        for (const char* county : {"TERVALA", "LEON"})
            forms.Execute(
                QStringLiteral("INSERT INTO CfgBoatingViolationsCountyFines (UniqueKey, "
                               "ViolationUniqueFKey, County, FineAmount) VALUES (:Key, "
                               ":Violation, :County, 150)"),
                {{QStringLiteral("Key"), Key(county[0] == 'T' ? "BENCHBT" : "BENCHBF", v)},
                 {QStringLiteral("Violation"), violation},
                 {QStringLiteral("County"), QLatin1String(county)}});
    }
    forms.Commit();
    forms.UpdateStatistics();
}

// Asks for violation 500, one of the M2 level, with a fresh record each time so that nothing left
// in it reaches the next call. The event handling counts toward the measured time, since the
// benchmark loop calls this whole function.
void OpenLookup() {
    TBoatViolationRecord record;
    record.CountyOf = QStringLiteral("TERVALA");
    record.ViolationUniqueKey = Key("BENCHBV", Violations / 2);
    TfrmCfgBoatingViolations::_ExecuteLookUp(nullptr, record);
    // What the event loop would have done meanwhile.
    QCoreApplication::processEvents();
}

class BoatingLookupSite {
public:
    // Built on first use, not at static initialization: the constructor makes widgets, which need
    // the QApplication that main creates.
    static BoatingLookupSite& Instance() {
        static BoatingLookupSite site;
        return site;
    }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }
    const QWidget& Floor() const { return *floor_; }

private:
    BoatingLookupSite() {
        WriteCatalogue(bench::ReportSite::Instance().Module().dbMobileForms.Connection());
        // Shows the form, delivers the pending layout requests so that its sizes are settled, and
        // closes it without waiting for a user. The timed lookups go through this handler too, but
        // the floor is built just once, during the constructor's first lookup.
        ui::SetModalHandler(QStringLiteral("TfrmCfgBoatingViolations"), [this](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        OpenLookup();  // warms the statement caches
        // The log covers the second lookup alone, so statements that only a first call runs stay
        // out of the floor. It has to be switched off again, or the timed lookups would be logged
        // as well.
        db::SetStatementLogForTesting(&statements_);
        OpenLookup();
        db::SetStatementLogForTesting(nullptr);
        // This static object outlives main's QApplication, but the widget has to go while the
        // application still exists.
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
    }

    std::vector<db::LoggedStatement> statements_;
    std::unique_ptr<QWidget> floor_;
};

void BM_BoatingLookupOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    BoatingLookupSite::Instance();
    for (auto _ : state)
        OpenLookup();
}

void BM_FloorBoatingLookupOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const BoatingLookupSite& site = BoatingLookupSite::Instance();
    for (auto _ : state) {
        // A new floor is built and freed in each iteration, as the lookup makes and frees its
        // form. The temporary is gone before the statements are replayed.
        bench::ShowFloor(*bench::BuildFloor(site.Floor()));
        bench::Replay(site.Statements());
    }
    // Shown beside the time, because additional statements run on both sides and may hardly move
    // the ratio.
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

// The 9 is the total per side, divided among the rounds and rounded up: 3 rounds run 3 each, 2
// rounds run 5 each. The reporter finds the times by these names.
const bench::RatioRegistrar BoatingLookupOpen({"boating_lookup_open", "BM_BoatingLookupOpen",
                                               "BM_FloorBoatingLookupOpen", 2},
                                              {BM_BoatingLookupOpen, BM_FloorBoatingLookupOpen, 9,
                                               bench::InMilliseconds});
// The benchmark name must be the one registered above: without times under it, the median line is
// left out.
const bench::MedianRegistrar BoatingLookupOpenMedian({"boating_lookup_open", "BM_BoatingLookupOpen",
                                                      150});

}  // namespace
