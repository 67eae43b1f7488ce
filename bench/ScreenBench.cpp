#include "bench/EditorSite.h"
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "involvements/fmOff_Person.h"
#include "offense/fmOffenseReport.h"
#include "offense/utReportSections.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <map>

// What a user waits for, on screen: each step from its command until the
// window has painted what changed, the event loop running as the program's
// does. Run by tools/bench in Release on the 1,000,000-report site, under
// Xvfb with a window manager where the machine has one, offscreen otherwise.
// Steps: the report editor opened on the report-open benchmark's report;
// each of the Offense, Persons, Vehicles, Property and Narrative sections
// opened for editing by its key; the person editor opened on the first
// victim. Each against its floor: the window's floor, made of plain Qt as
// the window stood after the step (made in the step where the step makes
// the window), shown and painted, with the statements the step sent run
// directly.

namespace {

using bench::EditorSite;
using bench::ReportSite;

// Notes the paints of one window's widgets.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void Watch(const QWidget* window) {
        window_ = window;
        painted_ = false;
    }
    // Runs the event loop until the window has painted; false after 5 s without.
    bool WaitPainted() {
        QElapsedTimer waited;
        waited.start();
        QTimer wake;
        wake.start(100);  // the loop wakes to look at the clock
        while (!painted_ && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            painted_ = true;
        return false;
    }

private:
    const QWidget* window_ = nullptr;
    bool painted_ = false;
};

PaintWatch& Watch() {
    static PaintWatch* watch = new PaintWatch;
    return *watch;
}

bool Ready(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return false;
    fmOff_Person::InstallPersonEditor();
    return true;
}

bool Painted(benchmark::State& state) {
    if (Watch().WaitPainted()) return true;
    state.SkipWithError("the window did not paint within 5 s");
    return false;
}

// A step's floor, made as the window stood after the step, and the step's statements.
struct StepFloor {
    std::unique_ptr<QWidget> floor;
    bench::LastingLog log;
};

StepFloor& Floor(const std::string& step) {
    static std::map<std::string, StepFloor> floors;
    static const bool freed = [] {
        bench::BeforeApplicationEnds([] { floors.clear(); });
        return true;
    }();
    (void)freed;
    return floors[step];
}

// The editor's opening: the modal showing until its first paint.
void OpenEditor(benchmark::State& state, const std::function<void(TfrmOffenseReport&)>& after) {
    EditorSite& site = EditorSite::Instance();
    Watch().Watch(&site.Editor());
    site.WhileShown([&](TfrmOffenseReport& editor) {
        Painted(state);
        after(editor);
    });
}

void BM_ScreenEditorOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    StepFloor& floor = Floor("editor");
    if (!floor.floor) {
        OpenEditor(state, [](TfrmOffenseReport&) {});  // warms the statement caches
        floor.log = bench::LogLastingStatements([&] {
            OpenEditor(state,
                       [&](TfrmOffenseReport& editor) { floor.floor = bench::BuildFloor(editor); });
        });
    }
    for (auto _ : state) {
        OpenEditor(state, [&state](TfrmOffenseReport&) { state.PauseTiming(); });
        state.ResumeTiming();
    }
}

// A section opened for editing by its key, the editor showing the report.
void SectionKey(benchmark::State& state, TReportSection section, const std::string& step) {
    if (!Ready(state)) return;
    StepFloor& floor = Floor(step);
    EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
        const auto key = [&] {
            Watch().Watch(&editor);
            editor.EditAction(section)->trigger();
            return Painted(state);
        };
        const auto quit = [&] {
            Watch().Watch(&editor);
            editor.QuitEditing();
            Watch().WaitPainted();
        };
        if (!floor.floor) {
            key();  // warms the statement caches
            quit();
            floor.log = bench::LogLastingStatements([&] {
                if (key()) floor.floor = bench::BuildFloor(editor);
            });
            quit();
        }
        for (auto _ : state) {
            if (!key()) break;
            state.PauseTiming();
            quit();
            state.ResumeTiming();
        }
    });
}

void BM_ScreenOffenseF1(benchmark::State& state) {
    SectionKey(state, TReportSection::Offense, "F1");
}
void BM_ScreenPersonsF3(benchmark::State& state) {
    SectionKey(state, TReportSection::Persons, "F3");
}
void BM_ScreenVehiclesF5(benchmark::State& state) {
    SectionKey(state, TReportSection::Vehicles, "F5");
}
void BM_ScreenPropertyF7(benchmark::State& state) {
    SectionKey(state, TReportSection::Property, "F7");
}
void BM_ScreenNarrativeF8(benchmark::State& state) {
    SectionKey(state, TReportSection::Narrative, "F8");
}

// The persons section's Edit/View on the first victim until the person
// editor has painted; its closing is not timed.
void BM_ScreenPersonEditor(benchmark::State& state) {
    if (!Ready(state)) return;
    StepFloor& floor = Floor("person");
    bool timing = false;
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [&](QDialog& form) {
        Watch().Watch(&form);
        form.show();
        Painted(state);
        if (timing) state.PauseTiming();
        if (!floor.floor) floor.floor = bench::BuildFloor(form);
        form.close();
        return 0;
    });
    EditorSite::Instance().WhileShown([&](TfrmOffenseReport& editor) {
        // The editor's own first paint is not the person editor's.
        Watch().Watch(&editor);
        editor.EditAction(TReportSection::Persons)->trigger();
        if (!Painted(state)) return;
        QAbstractButton* view = editor.SectionButton("btnViewPer");
        if (!floor.floor) {
            view->click();  // warms the statement caches
            floor.floor.reset();
            floor.log = bench::LogLastingStatements([&] { view->click(); });
        }
        timing = true;
        for (auto _ : state) {
            view->click();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        timing = false;
        editor.QuitEditing();
    });
    ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
}

// Qt's part of a step: its floor shown and painted, with the step's
// statements. A step that makes its window (made) has its floor made too, and
// freed untimed as the window's closing is.
void ScreenFloor(benchmark::State& state, const std::string& step, bool made = false) {
    StepFloor& floor = Floor(step);
    if (!floor.floor) return state.SkipWithError("the step's own benchmark did not run");
    state.counters["statements"] = static_cast<double>(floor.log.statements.size());
    for (auto _ : state) {
        std::unique_ptr<QWidget> copy = made ? bench::BuildFloor(*floor.floor) : nullptr;
        QWidget& shown = copy ? *copy : *floor.floor;
        Watch().Watch(&shown);
        shown.show();
        const bool painted = Painted(state);
        bench::RunLoggedInTransactions(floor.log.statements);
        state.PauseTiming();
        shown.hide();
        copy.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!painted) break;
    }
}

void BM_ScreenFloorEditorOpen(benchmark::State& state) {
    ScreenFloor(state, "editor");
}
void BM_ScreenFloorOffenseF1(benchmark::State& state) {
    ScreenFloor(state, "F1");
}
void BM_ScreenFloorPersonsF3(benchmark::State& state) {
    ScreenFloor(state, "F3");
}
void BM_ScreenFloorVehiclesF5(benchmark::State& state) {
    ScreenFloor(state, "F5");
}
void BM_ScreenFloorPropertyF7(benchmark::State& state) {
    ScreenFloor(state, "F7");
}
void BM_ScreenFloorNarrativeF8(benchmark::State& state) {
    ScreenFloor(state, "F8");
}
void BM_ScreenFloorPersonEditor(benchmark::State& state) {
    ScreenFloor(state, "person", true);
}

// A step's repetition is one showing: each paints once.
void OneShowing(benchmark::internal::Benchmark* repetition) {
    repetition->Unit(benchmark::kMillisecond)->Iterations(1);
}

// One step's median and its ratio to its floor.
struct ScreenStep {
    bench::MedianRegistrar median;
    bench::RatioRegistrar ratio;
};

const ScreenStep Steps[] = {
    {bench::MedianRegistrar({"screen_editor_open", "BM_ScreenEditorOpen", 100}),
     bench::RatioRegistrar(
         {"screen_editor_open", "BM_ScreenEditorOpen", "BM_ScreenFloorEditorOpen", 2},
         {BM_ScreenEditorOpen, BM_ScreenFloorEditorOpen, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_offense_f1", "BM_ScreenOffenseF1", 100}),
     bench::RatioRegistrar(
         {"screen_offense_f1", "BM_ScreenOffenseF1", "BM_ScreenFloorOffenseF1", 2},
         {BM_ScreenOffenseF1, BM_ScreenFloorOffenseF1, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_persons_f3", "BM_ScreenPersonsF3", 100}),
     bench::RatioRegistrar(
         {"screen_persons_f3", "BM_ScreenPersonsF3", "BM_ScreenFloorPersonsF3", 2},
         {BM_ScreenPersonsF3, BM_ScreenFloorPersonsF3, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_vehicles_f5", "BM_ScreenVehiclesF5", 100}),
     bench::RatioRegistrar(
         {"screen_vehicles_f5", "BM_ScreenVehiclesF5", "BM_ScreenFloorVehiclesF5", 2},
         {BM_ScreenVehiclesF5, BM_ScreenFloorVehiclesF5, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_property_f7", "BM_ScreenPropertyF7", 100}),
     bench::RatioRegistrar(
         {"screen_property_f7", "BM_ScreenPropertyF7", "BM_ScreenFloorPropertyF7", 2},
         {BM_ScreenPropertyF7, BM_ScreenFloorPropertyF7, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_narrative_f8", "BM_ScreenNarrativeF8", 100}),
     bench::RatioRegistrar(
         {"screen_narrative_f8", "BM_ScreenNarrativeF8", "BM_ScreenFloorNarrativeF8", 2},
         {BM_ScreenNarrativeF8, BM_ScreenFloorNarrativeF8, 9, OneShowing})},
    {bench::MedianRegistrar({"screen_person_editor", "BM_ScreenPersonEditor", 100}),
     bench::RatioRegistrar(
         {"screen_person_editor", "BM_ScreenPersonEditor", "BM_ScreenFloorPersonEditor", 2},
         {BM_ScreenPersonEditor, BM_ScreenFloorPersonEditor, 9, OneShowing})},
};

}  // namespace
