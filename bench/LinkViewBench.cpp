#include "bench/CaseRows.h"
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewGrid.h"
#include "documents/utLinkViewers.h"
#include "platform/db/datasets/Database.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>
#include <QAbstractItemView>
#include <QWidget>
#include <algorithm>
#include <functional>

// The status runs of the case's four link viewers, as the case editor makes
// them at every report it shows, then showing each viewer's rows, against
// the statements a showing ran (as the engine logged them, with their
// parameters) run directly and each viewer's rows put in a plain Qt view. The
// site is the report benchmarks' site; the demo's viewer definitions are
// installed for the run when it lacks them and removed after.

namespace {

using bench::ReportSite;

class LinkViewSite {
public:
    static LinkViewSite& Instance() {
        static LinkViewSite site;
        return site;
    }
    const QString& Error() const { return error_; }

    // Sets the case editor's parameters on the four viewers and reads their status.
    void UpdateStatus() {
        viewers_->SetParamValue(QStringLiteral("OffenseNo"), bench::ReportNo, true);
        viewers_->SetParamValue(QStringLiteral("PerNo"), QStringLiteral("00100"), true);
        viewers_->SharedProperties()->insert(QStringLiteral("UserName"), QStringLiteral("ADMIN"));
        viewers_->UpdateStatus();
    }
    // The status, then each viewer's rows, columns and icons, dropped again.
    void Show(const std::function<void(const TTvMSLinkViewer&)>& shown = nullptr) {
        UpdateStatus();
        for (int i = 0; i < viewers_->Count(); ++i) {
            TTvMSLinkViewer& viewer = *viewers_->GetItem(i);
            viewer.SetActive(true);
            benchmark::DoNotOptimize(viewer.Grid()->Model()->rowCount());
            if (shown) shown(viewer);
            viewer.SetActive(false);
        }
    }
    // What one showing runs, logged on a showing of its own.
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

    // A viewer's rows as its grid showed them, and an empty view of the
    // grid's, both in plain Qt.
    struct Floor {
        std::unique_ptr<QWidget> rows;
        std::unique_ptr<QWidget> view;
    };
    const std::vector<Floor>& Floors() const { return floors_; }

private:
    LinkViewSite() {
        ReportSite& site = ReportSite::Instance();
        if (!site.Error().isEmpty()) {
            error_ = site.Error();
            return;
        }
        if (!FindLinkViewCommandClass(QStringLiteral("ExecuteCmdLine"))) RegisterLinkViewCommands();
        bench::AddCaseLinkViewsOnce();
        connection_ = server::SiteFolder(site.Root()).Connect(QStringLiteral("OFFENSE"));
        database_ = std::make_unique<db::Database>(*connection_);
        owner_ = std::make_unique<QWidget>();
        viewers_ = std::make_unique<TTvMSLinkViewerList>();
        viewers_->AddLinkViewers(owner_.get(), *database_, QStringLiteral("VOLKERY"));
        bench::BeforeApplicationEnds([this] {
            floors_.clear();
            viewers_.reset();
            owner_.reset();
            database_.reset();
            connection_.reset();
        });
        for (int i = 0; i < viewers_->Count(); ++i)
            floors_.push_back({nullptr, bench::BuildFloor(*viewers_->GetItem(i)->Grid())});
        // The first showing prepares the procedures and the statements, as
        // every showing but the first finds them.
        std::size_t shown = 0;
        Show([&](const TTvMSLinkViewer& viewer) {
            floors_[shown++].rows = bench::BuildFloor(*viewer.Grid());
        });
        const auto logged = [this] {
            std::vector<db::LoggedStatement> statements;
            db::SetStatementLogForTesting(&statements);
            Show();
            db::SetStatementLogForTesting(nullptr);
            return statements;
        };
        statements_ = logged();
        // Every showing after the first runs the same statements, or the
        // replay stands for none of them.
        const std::vector<db::LoggedStatement> again = logged();
        if (!std::equal(statements_.begin(), statements_.end(), again.begin(), again.end(),
                        [](const auto& a, const auto& b) { return a.sql == b.sql; }))
            error_ = QStringLiteral("two showings ran different statements");
    }

    QString error_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<TTvMSLinkViewerList> viewers_;
    std::vector<db::LoggedStatement> statements_;
    std::vector<Floor> floors_;
};

void BM_LinkViewStatus(benchmark::State& state) {
    LinkViewSite& site = LinkViewSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        site.UpdateStatus();
}

void BM_LinkViewShow(benchmark::State& state) {
    LinkViewSite& site = LinkViewSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state)
        site.Show();
}

// The statements run directly, and each viewer's rows put in a plain tree
// view with the grid's columns: their widths as the grid fitted them, since a
// program needs to measure a text only once, as the grid does while its font
// stays. The next showing's rows take their place.
void BM_DirectLinkViewShow(benchmark::State& state) {
    LinkViewSite& site = LinkViewSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    for (auto _ : state) {
        bench::Replay(site.Statements());
        for (const LinkViewSite::Floor& floor : site.Floors())
            bench::CopyCells(static_cast<const QAbstractItemView&>(*floor.rows),
                             static_cast<QAbstractItemView&>(*floor.view));
    }
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

BENCHMARK(BM_LinkViewStatus)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

const bench::RatioRegistrar LinkView({"linkview", "BM_LinkViewShow", "BM_DirectLinkViewShow", 2},
                                     {BM_LinkViewShow, BM_DirectLinkViewShow, 9,
                                      bench::InMilliseconds});
const bench::MedianRegistrar LinkViewStatus({"linkview_status", "BM_LinkViewStatus", 20});

}  // namespace
