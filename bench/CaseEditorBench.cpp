#include "bench/CaseRows.h"
#include "bench/EditorSite.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "offense/fmOffenseReport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSetModel.h"
#include "supplements/dmVolkery.h"
#include "supplements/faCaseEdit.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <array>
#include <optional>

// The report editor over the report that ReportOpenBench opens, with the
// case rows of the case-module benchmark and the demo's VOLKERY link viewers
// (added outside the timed part). Opening: DoOffense up to its modal showing
// (shown, laid out, not painted) in the case-management variation against
// the same in the offense-reports variation, each editor made in its
// variation with a case data module of its own, as start-up makes them.
// Answering: one click on a solvability question (the answer posted, the
// score, the solvability row posted, the recommendation found, the refresh)
// against the statements that click ran, replayed in their order, each write
// committed by itself as the click's posts commit theirs.

namespace {

using bench::EditorSite;

// An editor and its case data module, made in one variation.
class VariationEditor {
public:
    static VariationEditor& Case() {
        static VariationEditor editor(true);
        return editor;
    }
    static VariationEditor& OffenseReports() {
        static VariationEditor editor(false);
        return editor;
    }

    // While it lasts, the program runs as the editor's variation, signed on
    // as the site's user, with the editor's module as the case data module and
    // the editor as the report editor of the involvement editors.
    class Use {
    public:
        explicit Use(VariationEditor& editor)
            : previousHost_(ReportEditorHost()), previousAccess_(dtmAccess) {
            if (editor.caseManagement_) variation_.emplace();
            dtmAccess = &SignedOnAccess();
            dtmVolkery = editor.module_.get();
            VolkeryDataModule.Install([module = editor.module_.get()]() -> ICaseDataModule* {
                return module;
            });
            if (editor.editor_) SetReportEditorHost(&editor.editor_->Host());
        }
        ~Use() {
            SetReportEditorHost(previousHost_);
            // As the report site's editor has them.
            VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
            dtmVolkery = nullptr;
            dtmAccess = previousAccess_;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        IReportEditorHost* previousHost_;
        TdtmAccess* previousAccess_;
        std::optional<bench::CaseVariation> variation_;
    };

    void WhileShown(const std::function<void(TfrmOffenseReport&)>& steps) {
        bench::WhileReportShown(*editor_, steps);
    }

private:
    explicit VariationEditor(bool caseManagement) : caseManagement_(caseManagement) {
        EditorSite::Instance();
        bench::AddCaseRowsOnce();
        bench::AddCaseLinkViewsOnce();
        {
            std::optional<bench::CaseVariation> variation;
            if (caseManagement_) variation.emplace();
            module_ = std::make_unique<TdtmVolkery>();
        }
        {
            const Use use(*this);
            editor_ = std::make_unique<TfrmOffenseReport>();
        }
        bench::BeforeApplicationEnds([this] {
            editor_.reset();
            module_.reset();
        });
        const Use use(*this);
        WhileShown([](TfrmOffenseReport&) {});  // warms the statement caches
    }

    // The site's user signed on, as the login leaves the program: the case
    // data module asks the signed-on user's rights.
    static TdtmAccess& SignedOnAccess() {
        static std::unique_ptr<TdtmAccess> access;
        if (!access) {
            access = std::make_unique<TdtmAccess>();
            access->SetUserName(EditorSite::User, true);
            bench::BeforeApplicationEnds([] { access.reset(); });
        }
        return *access;
    }

    bool caseManagement_;
    std::unique_ptr<TdtmVolkery> module_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

bool Ready(benchmark::State& state) {
    const QString& error = bench::ReportSite::Instance().Error();
    if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    return error.isEmpty();
}

void EditorOpen(benchmark::State& state, VariationEditor& editor) {
    if (!Ready(state)) return;
    const VariationEditor::Use use(editor);
    for (auto _ : state) {
        editor.WhileShown([&state](TfrmOffenseReport&) { state.PauseTiming(); });
        state.ResumeTiming();
    }
}

void BM_CaseEditorOpen(benchmark::State& state) {
    EditorOpen(state, VariationEditor::Case());
}

void BM_OffenseEditorOpen(benchmark::State& state) {
    EditorOpen(state, VariationEditor::OffenseReports());
}

TfraCaseEdit& Frame(TfrmOffenseReport& editor) {
    return *dynamic_cast<TfraCaseEdit*>(editor.CaseEditFrame());
}

// Checks or clears the first question's box, as a click on it does.
void ClickFirstAnswer(TfraCaseEdit& frame) {
    QAbstractItemModel& model = frame.dcgSolvabilityQuestions->Model();
    const QModelIndex box = model.index(0, 0);
    const bool checked = model.data(box, Qt::CheckStateRole).toInt() == Qt::Checked;
    model.setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// The statements of two clicks in a row, one checking the box and one
// clearing it, logged once. Replayed by turns, each replay changes the rows
// as a click does: a write of the values a row holds already would leave
// nothing to commit.
using ClickLog = std::array<std::vector<db::LoggedStatement>, 2>;

const ClickLog& ClickStatements() {
    static const ClickLog logs = [] {
        ClickLog logged;
        VariationEditor& editor = VariationEditor::Case();
        const VariationEditor::Use use(editor);
        editor.WhileShown([&logged](TfrmOffenseReport& shown) {
            TfraCaseEdit& frame = Frame(shown);
            frame.actEditSolvability->trigger();
            ClickFirstAnswer(frame);  // warms the statement caches
            for (std::vector<db::LoggedStatement>& click : logged) {
                db::SetStatementLogForTesting(&click);
                ClickFirstAnswer(frame);
                db::SetStatementLogForTesting(nullptr);
            }
            frame.QuitEditing();
        });
        return logged;
    }();
    return logs;
}

void BM_SolvabilityAnswer(benchmark::State& state) {
    if (!Ready(state)) return;
    ClickStatements();
    VariationEditor& editor = VariationEditor::Case();
    const VariationEditor::Use use(editor);
    editor.WhileShown([&state](TfrmOffenseReport& shown) {
        TfraCaseEdit& frame = Frame(shown);
        frame.actEditSolvability->trigger();
        if (!frame.pnlSolvability->isEnabled())
            return state.SkipWithError("the site's user may not edit solvability");
        for (auto _ : state)
            ClickFirstAnswer(frame);
        frame.QuitEditing();
    });
}

// The lock table a statement makes, fills or drops, or empty.
QString LockTable(const QString& sql) {
    const qsizetype start = sql.indexOf(QLatin1String("[##LOCK-"));
    return start < 0 ? QString() : sql.mid(start, sql.indexOf(u']', start) - start + 1);
}

// A click finds the answer it changes locked by the click before it, and it
// drops that lock before it locks the answer again. The lock is made before
// the replays and dropped after them, so each replay starts as a click does.
struct HeldLock {
    std::vector<db::LoggedStatement> make, drop;
};

HeldLock LockHeldBefore(const std::vector<db::LoggedStatement>& statements) {
    HeldLock held;
    QStringList seen;
    QString dropped;
    for (const db::LoggedStatement& statement : statements) {
        const QString table = LockTable(statement.sql);
        if (table.isEmpty()) continue;
        if (!seen.contains(table) && statement.sql.startsWith(QLatin1String("DROP"))) {
            dropped = table;
            held.drop.push_back(statement);
        } else if (table == dropped) {
            held.make.push_back(statement);
        }
        seen << table;
    }
    return held;
}

void BM_DirectSolvabilityAnswer(benchmark::State& state) {
    if (!Ready(state)) return;
    const ClickLog& clicks = ClickStatements();
    state.counters["statements"] = static_cast<double>(clicks[0].size());
    const HeldLock held = LockHeldBefore(clicks[0]);
    bench::Replay(held.make);
    std::size_t turn = 0;
    for (auto _ : state)
        bench::Replay(clicks[turn++ % clicks.size()]);
    bench::Replay(held.drop);
}

const bench::RatioRegistrar CaseEditorOpen({"case_editor_open", "BM_CaseEditorOpen",
                                            "BM_OffenseEditorOpen", 1.5},
                                           {BM_CaseEditorOpen, BM_OffenseEditorOpen, 9,
                                            bench::InMilliseconds});
const bench::MedianRegistrar CaseEditorOpenMedian({"case_editor_open", "BM_CaseEditorOpen", 100});
const bench::RatioRegistrar SolvabilityAnswer({"solvability_answer", "BM_SolvabilityAnswer",
                                               "BM_DirectSolvabilityAnswer", 2},
                                              {BM_SolvabilityAnswer, BM_DirectSolvabilityAnswer, 9,
                                               bench::InMilliseconds});

}  // namespace
