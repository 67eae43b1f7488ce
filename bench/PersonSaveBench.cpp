#include "bench/EditorSite.h"
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/utDataRoutines.h"
#include "involvements/fmOff_Person.h"
#include "offense/dmOffense.h"
#include "offense/fmOffenseReport.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <functional>

// Saving one person of the report that ReportOpenBench opens, its first
// victim, with three related charges. Untimed: the editor opened, two fields
// changed, each related-charge row prepared. Timed: the three list saves and
// the closing save. Against the statements those saves ran, replayed with the
// same transactions, and the editor's floor hidden as the closing hides the
// editor (shown untimed). The rows the runs add are removed after each.

namespace {

using bench::EditorSite;
using bench::ReportSite;

const QString Person = QStringLiteral("BENCHPER00000000000000");

QString ChargeKey(int i) {
    return QStringLiteral("BENCHCHG%1").arg(i, 14, 10, QChar(u'0'));
}

// The related charges the runs add; the report's own stay.
void RemoveAddedCharges() {
    dtmOffense->dbOffense.ExecSQL(
        QStringLiteral("DELETE FROM Off_PerChargeXref WHERE PERSONID = :Person AND CHARGEID <> "
                       ":Own"),
        {Person, ChargeKey(0)});
}

// The timed parts of one save and what the untimed parts around them do.
struct SaveSteps {
    std::function<void()> pause, resume;
};

// The person editor's floor, as it stood before its first closing save.
std::unique_ptr<QWidget>& PersonEditorFloor() {
    static std::unique_ptr<QWidget> floor;
    return floor;
}

// One save in the person editor opened on the first victim; the report
// editor shows meanwhile.
void SavePerson(const SaveSteps& steps) {
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [&](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Person&>(dialog);
        form.show();
        form.actEditInvolvement->trigger();
        TdtmOffense& m = *dtmOffense;
        // Values the row does not hold yet, also on a site an earlier run
        // left: a field saved unchanged is left out of the save, and the
        // logged save would write less than the timed ones.
        const auto change = [&m](const char* name, int base, int span) {
            db::Field& field = m.tblOFF_PER.FieldByName(QLatin1String(name));
            field.SetAsString(
                QString::number(base + (field.AsString().toInt() - base + 1 + span) % span));
        };
        change("WEIGHT", 150, 50);
        change("HEIGHT", 500, 11);
        form.actEditRelatedCharges->trigger();
        for (int i = 1; i <= 3; ++i) {
            form.btnAddRelatedCharge->click();
            m.tblOffPerChargeXref.FieldByName(QStringLiteral("ChargeID")).SetAsString(ChargeKey(i));
            steps.resume();
            form.btnSaveRelatedCharge->click();
            steps.pause();
        }
        if (!PersonEditorFloor()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            PersonEditorFloor() = bench::BuildFloor(form);
            bench::BeforeApplicationEnds([] { PersonEditorFloor().reset(); });
        }
        steps.resume();
        form.close();
        steps.pause();
        return 0;
    });
    dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"), Person);
    fmOff_Person::ViewOffensePerson();
    ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
    RemoveAddedCharges();
}

// The four saves' statements, logged once, and the record locks the
// untimed steps took before them.
struct PersonSaveLog {
    std::vector<db::LoggedStatement> locks;
    std::vector<std::vector<db::LoggedStatement>> saves;
};

const PersonSaveLog& PersonSaveStatements() {
    static const PersonSaveLog log = [] {
        PersonSaveLog made;
        std::vector<db::LoggedStatement> untimed;
        made.saves.reserve(4);
        EditorSite::Instance().WhileShown([&](TfrmOffenseReport&) {
            // The report's modification stamp is written at most once a
            // minute, as in the timed rounds: a save before the logged one
            // writes it, so that the floor does not replay it at every round.
            SavePerson({[] {}, [] {}});
            db::SetStatementLogForTesting(&untimed);
            SavePerson({[&] { db::SetStatementLogForTesting(&untimed); },
                        [&] {
                            made.saves.emplace_back();
                            db::SetStatementLogForTesting(&made.saves.back());
                        }});
        });
        db::SetStatementLogForTesting(nullptr);
        for (const db::LoggedStatement& statement : untimed)
            if (statement.sql.contains(u"##LOCK-"_qs) &&
                statement.sql.startsWith(u"CREATE"_qs, Qt::CaseInsensitive))
                made.locks.push_back(statement);
        return made;
    }();
    return log;
}

void BM_PersonSave(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    PersonSaveStatements();
    EditorSite::Instance().WhileShown([&](TfrmOffenseReport&) {
        for (auto _ : state) {
            state.PauseTiming();
            SavePerson({[&state] { state.PauseTiming(); }, [&state] { state.ResumeTiming(); }});
            state.ResumeTiming();
        }
    });
}

void BM_DirectPersonSave(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const PersonSaveLog& log = PersonSaveStatements();
    // The statements' texts are looked at before timing, as a program that
    // knows its statements would.
    std::vector<std::vector<bench::ReplayStatement>> saves;
    for (const std::vector<db::LoggedStatement>& save : log.saves) {
        if (save.empty()) continue;
        saves.emplace_back();
        for (const db::LoggedStatement& statement : save)
            saves.back().push_back(bench::ReadyToReplay(statement));
    }
    QWidget& floor = *PersonEditorFloor();
    for (auto _ : state) {
        state.PauseTiming();
        for (const db::LoggedStatement& statement : log.locks)
            bench::RunLogged(statement);
        floor.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        state.ResumeTiming();
        for (const std::vector<bench::ReplayStatement>& save : saves) {
            db::Connection& connection = *save.front().logged->connection;
            connection.StartTransaction();
            for (const bench::ReplayStatement& statement : save)
                bench::RunLogged(statement);
            connection.Commit();
        }
        floor.hide();
        state.PauseTiming();
        RemoveAddedCharges();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PersonSave)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));
BENCHMARK(BM_DirectPersonSave)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

const bench::RatioRegistrar PersonSave({"person_save", "BM_PersonSave", "BM_DirectPersonSave",
                                        1.5});

}  // namespace
