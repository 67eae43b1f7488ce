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
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <functional>

// Adding an unknown suspect through the persons section of the report that
// ReportOpenBench opens: F3, "Add Un&known", the person editor made for the
// call (type S, two of the report's charges related, saved on exit), then
// quitting the section. Against the person editor's floor, as the editor
// stood before it closed, made, shown and freed, with the statements that
// run sent, replayed in the transactions the saves ran them in. The rows a
// run adds are removed outside the timed part.

namespace {

using bench::EditorSite;
using bench::ReportSite;

QString ChargeKey(int i) {
    return QStringLiteral("BENCHCHG%1").arg(i, 14, 10, QChar(u'0'));
}

// The unknown persons the runs add, with their related charges and audit rows.
void RemoveAddedPersons() {
    TdtmOffense& m = *dtmOffense;
    m.dbOffense.ExecSQL(
        QStringLiteral("DELETE FROM Off_PerChargeXref WHERE PERSONID IN (SELECT UniqueKey FROM "
                       "Off_Per WHERE OffenseNo = :No AND IsUnknown = 1)"),
        {bench::ReportNo});
    m.dbOffense.ExecSQL(
        QStringLiteral("DELETE FROM Off_Per WHERE OffenseNo = :No AND IsUnknown = 1"),
        {bench::ReportNo});
}

// The person editor's floor, as it stood at its first closing.
std::unique_ptr<QWidget>& PersonEditorFloor() {
    static std::unique_ptr<QWidget> floor;
    return floor;
}

// One addition. Not inlined: callgrind counts a run by its name.
[[gnu::noinline]] void AddPerson(TfrmOffenseReport& editor) {
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Person&>(dialog);
        form.show();
        TdtmOffense& m = *dtmOffense;
        m.tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("S"));
        // As the user leaving the type box.
        form.UpdatePersonTypeLayout();
        form.actEditRelatedCharges->trigger();
        for (int i = 1; i <= 2; ++i) {
            form.btnAddRelatedCharge->click();
            m.tblOffPerChargeXref.FieldByName(QStringLiteral("ChargeID")).SetAsString(ChargeKey(i));
            form.btnSaveRelatedCharge->click();
        }
        if (!PersonEditorFloor()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            PersonEditorFloor() = bench::BuildFloor(form);
            bench::BeforeApplicationEnds([] { PersonEditorFloor().reset(); });
        }
        form.close();
        return 0;
    });
    editor.EditAction(TReportSection::Persons)->trigger();
    editor.SectionButton("btnAddUnknownPer")->click();
    editor.QuitEditing();
    ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
}

bool Ready(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return false;
    fmOff_Person::InstallPersonEditor();
    return true;
}

// One addition's statements, logged once.
const bench::LastingLog& AddPersonStatements() {
    static const bench::LastingLog log = [] {
        bench::LastingLog made;
        EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
            made = bench::LogLastingStatements([&] { AddPerson(editor); });
            RemoveAddedPersons();
        });
        return made;
    }();
    return log;
}

void BM_SectionAddPerson(benchmark::State& state) {
    if (!Ready(state)) return;
    AddPersonStatements();
    EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
        // Each addition starts from an idle event loop, as the user's click
        // does: what the opening and the last addition left it is done
        // outside the timing. Left to pile up, it would make every widget's
        // freeing search a longer queue of posted events.
        QCoreApplication::processEvents();
        for (auto _ : state) {
            AddPerson(editor);
            state.PauseTiming();
            RemoveAddedPersons();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    });
}

// One addition's floor: the editor's floor made, shown and freed, and the statements.
[[gnu::noinline]] void FloorAddPerson(const bench::LastingLog& log) {
    bench::ShowFloor(*bench::BuildFloor(*PersonEditorFloor()));
    bench::RunLoggedInTransactions(log.statements);
}

void BM_FloorSectionAddPerson(benchmark::State& state) {
    if (!Ready(state)) return;
    const bench::LastingLog& log = AddPersonStatements();
    state.counters["statements"] = static_cast<double>(log.statements.size());
    state.counters["session_statements_left_out"] = log.dropped;
    for (auto _ : state) {
        FloorAddPerson(log);
        state.PauseTiming();
        RemoveAddedPersons();
        QCoreApplication::processEvents();  // as for the form's additions
        state.ResumeTiming();
    }
}

const bench::MedianRegistrar SectionAddPersonMedian({"section_add_person", "BM_SectionAddPerson",
                                                     150});
const bench::RatioRegistrar SectionAddPerson({"section_add_person", "BM_SectionAddPerson",
                                              "BM_FloorSectionAddPerson", 2},
                                             {BM_SectionAddPerson, BM_FloorSectionAddPerson, 9,
                                              bench::InMilliseconds});

}  // namespace
