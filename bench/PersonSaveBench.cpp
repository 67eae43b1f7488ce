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
#include <map>
#include <utility>
#include <vector>

// Saving one person of the report that ReportOpenBench opens, its first
// victim, with three related charges. Untimed: the editor opened, two fields
// changed, each related-charge row prepared. Timed: the three list saves and
// the closing save. Against the statements those saves ran, replayed with the
// same transactions, each save's buttons enabled and disabled on the editor's
// floor as the save left the editor's, and the floor hidden as the closing
// hides the editor (shown untimed). The rows the runs add are removed after each.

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

// The timed parts of one save and what the untimed parts around them do,
// given the person editor.
struct SaveSteps {
    std::function<void(const QWidget& form)> pause, resume;
};

// The named controls' own enabled states: a container's disabling is its
// alone, its children follow it.
std::map<QString, bool> OwnEnabledStates(const QWidget& form) {
    std::map<QString, bool> states;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(u"qt_"_qs))
            states[name] = !widget->testAttribute(Qt::WA_ForceDisabled);
    }
    return states;
}

// A control a save enabled or disabled, by name, and its state before and after.
struct EnabledChange {
    QString name;
    bool before, after;
};

std::vector<EnabledChange> EnabledChanges(const std::map<QString, bool>& before,
                                          const std::map<QString, bool>& after) {
    std::vector<EnabledChange> changes;
    for (const auto& [name, enabled] : after)
        if (const auto was = before.find(name); was != before.end() && was->second != enabled)
            changes.push_back({name, was->second, enabled});
    return changes;
}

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
            steps.resume(form);
            form.btnSaveRelatedCharge->click();
            steps.pause(form);
        }
        if (!PersonEditorFloor()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            PersonEditorFloor() = bench::BuildFloor(form);
            bench::BeforeApplicationEnds([] { PersonEditorFloor().reset(); });
        }
        steps.resume(form);
        form.close();
        steps.pause(form);
        return 0;
    });
    dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"), Person);
    fmOff_Person::ViewOffensePerson();
    ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
    RemoveAddedCharges();
}

// The four saves' statements and the controls each enabled or disabled,
// logged once, and the record locks the untimed steps took before them.
struct PersonSaveLog {
    std::vector<db::LoggedStatement> locks;
    std::vector<std::vector<db::LoggedStatement>> saves;
    std::vector<std::vector<EnabledChange>> enabledChanges;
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
            SavePerson({[](const QWidget&) {}, [](const QWidget&) {}});
            db::SetStatementLogForTesting(&untimed);
            std::map<QString, bool> before;
            SavePerson({[&](const QWidget& form) {
                            db::SetStatementLogForTesting(&untimed);
                            made.enabledChanges.push_back(
                                EnabledChanges(before, OwnEnabledStates(form)));
                        },
                        [&](const QWidget& form) {
                            before = OwnEnabledStates(form);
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
        const bench::SetsPace pace("person_save", state);
        for (auto _ : state) {
            state.PauseTiming();
            SavePerson({[&state](const QWidget&) { state.PauseTiming(); },
                        [&state](const QWidget&) { state.ResumeTiming(); }});
            state.ResumeTiming();
        }
    });
}

void BM_DirectPersonSave(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const PersonSaveLog& log = PersonSaveStatements();
    QWidget& floor = *PersonEditorFloor();
    // The statements' texts and the floor's controls are looked at before
    // timing, as a program that knows its statements and controls would.
    struct FloorSave {
        std::vector<bench::ReplayStatement> statements;
        std::vector<std::pair<QWidget*, EnabledChange>> controls;
    };
    std::vector<FloorSave> saves(log.saves.size());
    for (std::size_t i = 0; i < saves.size(); ++i) {
        for (const db::LoggedStatement& statement : log.saves[i])
            saves[i].statements.push_back(bench::ReadyToReplay(statement));
        for (const EnabledChange& change : log.enabledChanges[i])
            if (auto* control = floor.findChild<QWidget*>(change.name))
                saves[i].controls.emplace_back(control, change);
    }
    bench::KeepsPace pace("person_save");
    for (auto _ : state) {
        state.PauseTiming();
        pace.Wait();
        for (const db::LoggedStatement& statement : log.locks)
            bench::RunLogged(statement);
        floor.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const FloorSave& save : saves) {
            // The controls as the untimed steps before the save leave them.
            for (const auto& [control, change] : save.controls)
                control->setEnabled(change.before);
            state.ResumeTiming();
            if (!save.statements.empty()) {
                db::Connection& connection = *save.statements.front().logged->connection;
                connection.StartTransaction();
                for (const bench::ReplayStatement& statement : save.statements)
                    bench::RunLogged(statement);
                connection.Commit();
            }
            for (const auto& [control, change] : save.controls)
                control->setEnabled(change.after);
            state.PauseTiming();
        }
        state.ResumeTiming();
        floor.hide();
        state.PauseTiming();
        RemoveAddedCharges();
        state.ResumeTiming();
    }
    std::size_t changes = 0;
    for (const FloorSave& save : saves) changes += save.controls.size();
    state.counters["enabled_changes"] = static_cast<double>(changes);
}

const bench::RatioRegistrar PersonSave({"person_save", "BM_PersonSave", "BM_DirectPersonSave", 1.5},
                                       {BM_PersonSave, BM_DirectPersonSave, 9,
                                        bench::InMilliseconds});

}  // namespace
