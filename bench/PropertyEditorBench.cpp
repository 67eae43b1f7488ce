#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "involvements/fmOFF_PRP.h"
#include "platform/ui/Modal.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDialog>
#include <array>

// The property editor viewing each of the ten items of the report that
// ReportOpenBench opens (each with an article and a value, two with a pawn
// hit): EditProperty from the form's creation through its showing up to the
// modal routine (laid out, not painted), its closing and the items' re-read,
// against its floor made, shown and freed with the statements those runs
// made, as the engine logged them, run directly on the same connections.

namespace {

using bench::ReportSite;

class PropertyEditorSite {
public:
    static PropertyEditorSite& Instance() {
        static PropertyEditorSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    // The next item's viewing, round the ten.
    void ViewNext() {
        View(next_);
        next_ = (next_ + 1) % Items;
    }
    // The editor's floor as it first showed.
    const QWidget& Floor() const { return *floor_; }
    const std::vector<db::LoggedStatement>& NextStatements() {
        const auto& statements = statements_[next_];
        next_ = (next_ + 1) % Items;
        return statements;
    }
    // The statements of one viewing, on average.
    double Statements() const {
        std::size_t count = 0;
        for (const auto& statements : statements_)
            count += statements.size();
        return static_cast<double>(count) / Items;
    }

private:
    static constexpr int Items = 10;

    PropertyEditorSite() {
        ReportSite& site = ReportSite::Instance();
        error_ = site.Error();
        if (!error_.isEmpty()) return;
        ui::SetModalHandler(QStringLiteral("TfrmOFF_PRP"), [this](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!floor_) floor_ = bench::BuildFloor(form);
            form.close();
            return 0;
        });
        // Another benchmark's editor may have closed the report.
        site.Module().SetParamsAndOpenOffense(bench::ReportKey);
        db::DataSet& items = site.Module().tblOFF_PRP;
        int hits = 0;
        for (items.First(); !items.Eof() && keys_.size() < Items; items.Next()) {
            keys_.push_back(items.FieldByName(QStringLiteral("UniqueKey")).AsString());
            if (!items.FieldByName(QStringLiteral("LONGDESCR")).IsNull()) ++hits;
        }
        if (keys_.size() != Items || hits != 2) {
            error_ = QStringLiteral("the report has not its ten items, two with a pawn hit");
            return;
        }
        for (int i = 0; i < Items; ++i)
            View(i);  // warms the statement caches
        for (int i = 0; i < Items; ++i) {
            db::SetStatementLogForTesting(&statements_[i]);
            View(i);
            db::SetStatementLogForTesting(nullptr);
        }
        bench::BeforeApplicationEnds([this] { floor_.reset(); });
    }
    void View(int i) {
        ReportSite::Instance().Module().tblOFF_PRP.Locate(QStringLiteral("UniqueKey"), keys_[i]);
        fmOFF_PRP::EditProperty(TTvPropertyAction::paView, bench::ReportNo);
        // What the event loop would have done meanwhile.
        QCoreApplication::processEvents();
    }

    QString error_;
    std::unique_ptr<QWidget> floor_;
    std::vector<QString> keys_;
    std::array<std::vector<db::LoggedStatement>, Items> statements_;
    int next_ = 0;
};

void BM_PropertyEditorOpen(benchmark::State& state) {
    PropertyEditorSite& site = PropertyEditorSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        site.ViewNext();
}

void BM_FloorPropertyEditorOpen(benchmark::State& state) {
    PropertyEditorSite& site = PropertyEditorSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        bench::ShowFloor(*bench::BuildFloor(site.Floor()));
        bench::Replay(site.NextStatements());
    }
    state.counters["statements"] = site.Statements();
}

const bench::RatioRegistrar PropertyEditorOpen({"property_editor_open", "BM_PropertyEditorOpen",
                                                "BM_FloorPropertyEditorOpen", 2},
                                               {BM_PropertyEditorOpen, BM_FloorPropertyEditorOpen,
                                                9, bench::InMilliseconds});
const bench::MedianRegistrar PropertyEditorOpenMedian({"property_editor_open",
                                                       "BM_PropertyEditorOpen", 50});

}  // namespace
