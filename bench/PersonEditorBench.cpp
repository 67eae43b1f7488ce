#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "involvements/fmOff_Person.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QApplication>

// The person editor over the report that ReportOpenBench opens: viewing its
// first victim, from the call until the form is shown (laid out, its showing
// run) and freed, against the statements that the showing ran, as the engine
// logged them, run directly on the same connections.

namespace {

using bench::ReportSite;

const QString FirstVictim = QStringLiteral("BENCHPER00000000000000");

// The editor shown and closed at once, as the modal routine would show it.
void ViewFirstVictim() {
    TdtmOffense& m = ReportSite::Instance().Module();
    m.tblOFF_PER.Locate(QStringLiteral("UniqueKey"), FirstVictim);
    fmOff_Person::ViewOffensePerson();
    // What the event loop would have done meanwhile.
    QCoreApplication::processEvents();
}

class PersonEditorSite {
public:
    static PersonEditorSite& Instance() {
        static PersonEditorSite site;
        return site;
    }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    PersonEditorSite() {
        ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            form.close();
            return 0;
        });
        ViewFirstVictim();  // warms the statement caches
        db::SetStatementLogForTesting(&statements_);
        ViewFirstVictim();
        db::SetStatementLogForTesting(nullptr);
    }

    std::vector<db::LoggedStatement> statements_;
};

bool Ready(benchmark::State& state) {
    const QString& error = ReportSite::Instance().Error();
    if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    return error.isEmpty();
}

void BM_PersonEditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    // Another benchmark's editor may have closed the report.
    ReportSite::Instance().Module().SetParamsAndOpenOffense(bench::ReportKey);
    PersonEditorSite::Instance();
    for (auto _ : state)
        ViewFirstVictim();
}

void BM_DirectPersonEditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    const auto& statements = PersonEditorSite::Instance().Statements();
    for (auto _ : state)
        for (const db::LoggedStatement& statement : statements) {
            db::Parameters parameters = statement.parameters;
            if (statement.sql.startsWith(u"SELECT"_qs, Qt::CaseInsensitive))
                benchmark::DoNotOptimize(
                    statement.connection->Query(statement.sql, parameters)->RowCount());
            else
                statement.connection->Execute(statement.sql, parameters);
        }
    state.counters["statements"] = static_cast<double>(statements.size());
}

BENCHMARK(BM_PersonEditorOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DirectPersonEditorOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);

const bench::RatioRegistrar PersonEditorOpen({"person_editor_open", "BM_PersonEditorOpen",
                                              "BM_DirectPersonEditorOpen", 2});
const bench::MedianRegistrar PersonEditorOpenMedian({"person_editor_open", "BM_PersonEditorOpen",
                                                     50});

}  // namespace
