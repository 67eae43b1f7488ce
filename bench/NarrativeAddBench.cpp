#include "bench/EditorSite.h"
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/utDataRoutines.h"
#include "involvements/fmOffNarrative.h"
#include "offense/dmOffense.h"
#include "offense/fmOffenseReport.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellChecker.h"

#include <benchmark/benchmark.h>
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

// Adding a narrative in the report editor's narratives section, on the report
// that ReportOpenBench opens (five narratives), with the narrative editor made
// once before timing. Timed: F8, Add, the narrative editor (type "I", an
// officer, 20 KB of text in paragraphs of words, its spelling checked,
// "Save / Done"), then QuitEditing. Against the narrative editor's floor,
// kept as the editor is, shown with the same text, and every statement that
// run sent, replayed with the same transactions; the full-text index works on
// both sides. The added row is deleted outside the timed part.

namespace {

using bench::EditorSite;
using bench::ReportSite;

const QString Marker = QStringLiteral("BENCHMARK NARRATIVE");

// About 20 KB of words in paragraphs.
const QString& Text() {
    static const QString text = [] {
        static const char* const words[] = {"the",     "officer", "arrived", "at",   "scene",
                                            "vehicle", "driver",  "stated",  "that", "witness",
                                            "north",   "street",  "was",     "seen", "leaving"};
        QString made = Marker;
        int n = 0;
        while (made.size() < 20 * 1024) {
            made += (n % 60 == 0) ? QStringLiteral("\r\n") : QStringLiteral(" ");
            made += QLatin1String(words[(n * 7 + n / 15) % 15]);
            ++n;
        }
        return made;
    }();
    return text;
}

void RemoveAdded() {
    TdtmOffense& m = *dtmOffense;
    m.dbOffense.ExecSQL(QStringLiteral("DELETE FROM Off_Nar WHERE OffenseNo = :No AND NARRATIVE "
                                       "LIKE :Marker"),
                        {bench::ReportNo, Marker + u'%'});
    RefreshDataSetKeepPosition(m.tblOFF_NAR);
}

// F8, Add, the editor and the closing save; the report editor shows.
void AddNarrative(TfrmOffenseReport& editor) {
    editor.EditAction(TReportSection::Narrative)->trigger();
    editor.SectionButton("btnAddNar")->click();
    editor.QuitEditing();
}

// Whether the last add checked the text's spelling.
bool spellingChecked = false;

// The narrative editor's floor, as it first showed.
std::unique_ptr<QWidget>& NarrativeEditorFloor() {
    static std::unique_ptr<QWidget> floor;
    return floor;
}

void AnswerNarrativeEditor() {
    ui::SetModalHandler(QStringLiteral("TfrmOffNar"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOffNar&>(dialog);
        form.show();
        spellingChecked = form.SpellChecker->Available();
        if (!NarrativeEditorFloor()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            NarrativeEditorFloor() = bench::BuildFloor(form);
            bench::BeforeApplicationEnds([] { NarrativeEditorFloor().reset(); });
        }
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        narratives.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("I"));
        narratives.FieldByName(QStringLiteral("OFFREPNAME"))
            .SetAsString(QStringLiteral("BENCH OFFICER"));
        narratives.FieldByName(QStringLiteral("OFFREPNO")).SetAsString(QStringLiteral("101"));
        form.reNarrative->setFocus();
        form.reNarrative->setPlainText(Text());
        form.btnSaveDone->click();
        if (form.isVisible()) form.close();
        return form.result();
    });
}

// The same work on every machine: the text's spelling checked, as a
// workstation's login sets it up.
bool SpellingChecked(benchmark::State& state) {
    if (!spellingChecked)
        state.SkipWithError("the en_US Hunspell dictionary is missing (tools/setup installs it)");
    return spellingChecked;
}

// The editor made once, before any timing.
TfrmOffenseReport& PreparedEditor() {
    static TfrmOffenseReport& editor = []() -> TfrmOffenseReport& {
        fmOffNarrative::InstallNarrativeEditor();
        AnswerNarrativeEditor();
        TfrmOffenseReport& made = EditorSite::Instance().Editor();
        made.NarrativeEditor();
        return made;
    }();
    return editor;
}

// One add's statements, logged once.
const bench::LastingLog& AddStatements() {
    static const bench::LastingLog log = [] {
        bench::LastingLog made;
        PreparedEditor();
        EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
            made = bench::LogLastingStatements([&] { AddNarrative(editor); });
            RemoveAdded();
        });
        return made;
    }();
    return log;
}

void BM_SectionAddNarrative(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    AddStatements();
    if (!SpellingChecked(state)) return;
    EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
        for (auto _ : state) {
            AddNarrative(editor);
            state.PauseTiming();
            RemoveAdded();
            state.ResumeTiming();
        }
    });
}

void BM_FloorSectionAddNarrative(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const bench::LastingLog& log = AddStatements();
    if (!SpellingChecked(state)) return;
    state.counters["statements"] = static_cast<double>(log.statements.size());
    state.counters["session_statements_left_out"] = log.dropped;
    QWidget& floor = *NarrativeEditorFloor();
    auto* text = floor.findChild<QTextEdit*>(QStringLiteral("reNarrative"));
    if (!text) return state.SkipWithError("the floor has no narrative text");
    for (auto _ : state) {
        floor.show();
        text->setPlainText(Text());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        floor.hide();
        bench::RunLoggedInTransactions(log.statements);
        state.PauseTiming();
        RemoveAdded();
        state.ResumeTiming();
    }
}

const bench::RatioRegistrar SectionAddNarrative(
    {"section_add_narrative", "BM_SectionAddNarrative", "BM_FloorSectionAddNarrative", 2},
    {BM_SectionAddNarrative, BM_FloorSectionAddNarrative, 9, bench::InMilliseconds});
const bench::MedianRegistrar SectionAddNarrativeMedian({"section_add_narrative",
                                                        "BM_SectionAddNarrative", 100});

}  // namespace
