#include "bench/Ratios.h"
#include "bench/EditorSite.h"
#include "bench/Floor.h"
#include "bench/ReportSite.h"
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/fmOffenseReport.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/ui/Modal.h"
#include "supplements/faCaseEdit.h"
#include "tests/support/ReportEditorDoubles.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDateTime>
#include <QPixmap>
#include <array>
#include <functional>

// The report editor over the report that ReportOpenBench opens. Opening: the
// editor's DoOffense up to its modal showing (shown, laid out, not painted)
// against its floor shown with the statements that opening ran, and the
// opening with the first paint of the visible area. Saving: PostAllChanges of five sections
// changed as their editors leave them, against the statements those saves
// ran, replayed with the same transactions.

namespace {

using bench::EditorSite;
using bench::ReportNo;
using bench::ReportSite;
using bench::RunLogged;

bool Ready(benchmark::State& state) {
    const QString& error = ReportSite::Instance().Error();
    if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    return error.isEmpty();
}

void BM_EditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    for (auto _ : state) {
        site.WhileShown([&state](TfrmOffenseReport&) { state.PauseTiming(); });
        state.ResumeTiming();
    }
}

void BM_EditorOpenPainted(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    for (auto _ : state) {
        site.WhileShown([&state](TfrmOffenseReport& editor) {
            benchmark::DoNotOptimize(editor.grab().width());
            state.PauseTiming();
        });
        state.ResumeTiming();
    }
}

// The editor's floor, built from the editor as it shows the report, and the
// statements of the editor's opening on the data module's connections.
struct OpenFloor {
    std::unique_ptr<QWidget> floor;
    bench::LastingLog log;
};

OpenFloor& EditorOpenFloor() {
    static OpenFloor made;
    if (!made.floor) {
        EditorSite& site = EditorSite::Instance();
        site.WhileShown([](TfrmOffenseReport&) {});  // warms the statement caches
        made.log = bench::LogLastingStatements([&] {
            site.WhileShown(
                [](TfrmOffenseReport& editor) { made.floor = bench::BuildFloor(editor); });
        });
        bench::BeforeApplicationEnds([] { made.floor.reset(); });
    }
    return made;
}

// Qt's part of the opening: the floor shown, with the opening's statements.
void BM_FloorEditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    OpenFloor& made = EditorOpenFloor();
    state.counters["statements"] = static_cast<double>(made.log.statements.size());
    for (auto _ : state) {
        bench::ShowFloor(*made.floor);
        bench::RunLoggedInTransactions(made.log.statements);
        bench::HandlePostedEvents(state);
    }
}

// Five sections opened and changed, as their editors leave them. Every round
// writes values the report does not hold yet, also on a site that an earlier
// run changed: a value saved again unchanged would leave its column out of
// the save, and the logged save would then write less than the timed ones.
void ChangeFiveSections(TfrmOffenseReport& editor) {
    static const QString run =
        QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000, 36).toUpper();
    static int round = 0;
    ++round;
    TdtmOffense& m = *dtmOffense;
    const QString text = QStringLiteral("R%1 %2").arg(round).arg(run);
    editor.xbIsEdit = true;
    m.TransEvents()->evTransOffense.tvEVENT = etUpdate;
    m.tblOFFENSE.Edit();
    m.tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).SetAsString(text);
    db::Field& box = m.tblOFFENSE.FieldByName(QStringLiteral("CRIMESCENE"));
    box.SetAsBoolean(!box.AsBoolean());
    db::Field& forward = m.tblOFFENSE.FieldByName(QStringLiteral("FORWARD"));
    forward.SetAsString(forward.AsString().trimmed() == u"CID"_qs ? u"PATROL"_qs : u"CID"_qs);
    m.tblOFF_NAR.First();
    m.tblOFF_NAR.Edit();
    m.tblOFF_NAR.FieldByName(QStringLiteral("NARRATIVE")).SetAsString(text);
    m.tblOff_Agencies.First();
    m.tblOff_Agencies.Edit();
    m.tblOff_Agencies.FieldByName(QStringLiteral("AgencyReportNo")).SetAsString(text);
}

// The statements of a save and those with which the changes before it made
// their record locks, logged for two saves in turn: replayed in turn, each
// writes values the report does not hold, as each timed save does.
struct SaveLog {
    std::vector<db::LoggedStatement> locks, save;
};

const std::array<SaveLog, 2>& SaveStatements() {
    static const std::array<SaveLog, 2> logs = [] {
        std::array<SaveLog, 2> made;
        EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
            // The first save of a minute writes the report's stamp too, which
            // the timed saves pay once a minute: the logged ones come after it.
            ChangeFiveSections(editor);
            editor.PostAllChanges();
            for (SaveLog& log : made) {
                std::vector<db::LoggedStatement> changes;
                db::SetStatementLogForTesting(&changes);
                ChangeFiveSections(editor);
                db::SetStatementLogForTesting(&log.save);
                editor.PostAllChanges();
                db::SetStatementLogForTesting(nullptr);
                for (const db::LoggedStatement& statement : changes)
                    if (statement.sql.contains(u"##LOCK-"_qs)) log.locks.push_back(statement);
            }
        });
        return made;
    }();
    return logs;
}

void BM_EditorSave(benchmark::State& state) {
    if (!Ready(state)) return;
    EditorSite& site = EditorSite::Instance();
    SaveStatements();
    site.WhileShown([&](TfrmOffenseReport& editor) {
        const bench::SetsPace pace("editor_save", state);
        for (auto _ : state) {
            state.PauseTiming();
            ChangeFiveSections(editor);
            state.ResumeTiming();
            editor.PostAllChanges();
        }
    });
}

// A write of a report row opens its dataset's transaction, which lasts until
// the next dataset's write: the editor posts each dataset in a transaction of
// its own, audited or not (an edited narrative has no audit row).
bool OpensTransaction(const QString& sql) {
    return (sql.startsWith(u"UPDATE"_qs, Qt::CaseInsensitive) ||
            sql.startsWith(u"INSERT"_qs, Qt::CaseInsensitive)) &&
           !sql.contains(u"Off_Log"_qs, Qt::CaseInsensitive) && !sql.contains(u"##LOCK-"_qs);
}

// The save's statements as a program that knows them runs them: their texts
// are looked at before timing, not at every save.
struct DirectStep {
    bench::ReplayStatement statement;
    bool opensTransaction;
};

void BM_DirectSave(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::array<SaveLog, 2>& logs = SaveStatements();
    std::array<std::vector<DirectStep>, 2> saves;
    for (std::size_t i = 0; i < logs.size(); ++i)
        for (const db::LoggedStatement& statement : logs[i].save)
            saves[i].push_back(
                {bench::ReadyToReplay(statement), OpensTransaction(statement.sql)});
    std::size_t turn = 0;
    bench::KeepsPace pace("editor_save");
    for (auto _ : state) {
        state.PauseTiming();
        pace.Wait();
        turn = (turn + 1) % saves.size();
        for (const db::LoggedStatement& statement : logs[turn].locks)
            RunLogged(statement);
        state.ResumeTiming();
        db::Connection* open = nullptr;
        for (const DirectStep& step : saves[turn]) {
            if (step.opensTransaction) {
                if (open) open->Commit();
                open = step.statement.logged->connection;
                open->StartTransaction();
            }
            RunLogged(step.statement);
        }
        if (open) open->Commit();
    }
}

BENCHMARK(BM_EditorOpenPainted)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

const bench::RatioRegistrar EditorOpen({"editor_open", "BM_EditorOpen", "BM_FloorEditorOpen", 2},
                                       {BM_EditorOpen, BM_FloorEditorOpen, 9,
                                        bench::InMilliseconds});
const bench::RatioRegistrar EditorSave({"editor_save", "BM_EditorSave", "BM_DirectSave", 1.5},
                                       {BM_EditorSave, BM_DirectSave, 9, bench::InMilliseconds});

}  // namespace
