#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "involvements/fmOff_Person.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QApplication>

// The person editor over the report that ReportOpenBench opens: viewing its
// first victim, from the call until the form is shown (laid out, its showing
// run) and freed, against its floor made, shown and freed with the statements
// that the showing ran, as the engine logged them, run directly on the same
// connections.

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
    // The floor of the editor as it showed.
    const QWidget& Floor() const { return *floor_; }

private:
    PersonEditorSite() {
        ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [this](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        ViewFirstVictim();  // warms the statement caches
        db::SetStatementLogForTesting(&statements_);
        ViewFirstVictim();
        db::SetStatementLogForTesting(nullptr);
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
    }

    std::vector<db::LoggedStatement> statements_;
    std::unique_ptr<QWidget> floor_;
};

void BM_PersonEditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    // Another benchmark's editor may have closed the report.
    ReportSite::Instance().Module().SetParamsAndOpenOffense(bench::ReportKey);
    PersonEditorSite::Instance();
    for (auto _ : state)
        ViewFirstVictim();
}

// The editor's floor made, shown and freed, with the statements the showing ran.
void BM_FloorPersonEditorOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const PersonEditorSite& site = PersonEditorSite::Instance();
    const auto& statements = site.Statements();
    for (auto _ : state) {
        bench::ShowFloor(*bench::BuildFloor(site.Floor()));
        for (const db::LoggedStatement& statement : statements) {
            db::Parameters parameters = statement.parameters;
            if (statement.sql.startsWith(u"SELECT"_qs, Qt::CaseInsensitive))
                benchmark::DoNotOptimize(
                    statement.connection->Query(statement.sql, parameters)->RowCount());
            else
                statement.connection->Execute(statement.sql, parameters);
        }
    }
    state.counters["statements"] = static_cast<double>(statements.size());
}

const bench::RatioRegistrar PersonEditorOpen({"person_editor_open", "BM_PersonEditorOpen",
                                              "BM_FloorPersonEditorOpen", 2},
                                             {BM_PersonEditorOpen, BM_FloorPersonEditorOpen, 9,
                                              bench::InMilliseconds});
const bench::MedianRegistrar PersonEditorOpenMedian({"person_editor_open", "BM_PersonEditorOpen",
                                                     50});

}  // namespace
