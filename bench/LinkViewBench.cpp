#include "bench/CaseRows.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewGrid.h"
#include "documents/utLinkViewers.h"
#include "platform/db/datasets/Database.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>
#include <QWidget>

// The status runs of the case's four link viewers, as the case editor makes
// them at every report it shows, then showing each viewer's rows, against
// the statements those procedures ran (as the engine logged them, with their
// parameters) run directly. The site is the report benchmarks' site; the
// demo's viewer definitions are installed for the run when it lacks them and
// removed after.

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
    // Shows each viewer's rows, columns and icons, then drops them.
    void ShowEach() {
        for (int i = 0; i < viewers_->Count(); ++i) {
            viewers_->GetItem(i)->SetActive(true);
            benchmark::DoNotOptimize(viewers_->GetItem(i)->Grid()->Model()->rowCount());
            viewers_->GetItem(i)->SetActive(false);
        }
    }
    const std::vector<db::LoggedStatement>& Statements() {
        if (statements_.empty()) {
            db::SetStatementLogForTesting(&statements_);
            UpdateStatus();
            ShowEach();
            db::SetStatementLogForTesting(nullptr);
        }
        return statements_;
    }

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
            viewers_.reset();
            owner_.reset();
            database_.reset();
            connection_.reset();
        });
    }

    QString error_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Database> database_;
    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<TTvMSLinkViewerList> viewers_;
    std::vector<db::LoggedStatement> statements_;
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
    state.counters["statements"] = static_cast<double>(site.Statements().size());
    for (auto _ : state) {
        site.UpdateStatus();
        site.ShowEach();
    }
}

void BM_DirectLinkViewShow(benchmark::State& state) {
    LinkViewSite& site = LinkViewSite::Instance();
    if (!site.Error().isEmpty()) return state.SkipWithError(site.Error().toUtf8().constData());
    const std::vector<db::LoggedStatement>& statements = site.Statements();
    for (auto _ : state)
        bench::Replay(statements);
}

BENCHMARK(BM_LinkViewStatus)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));
BENCHMARK(BM_LinkViewShow)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));
BENCHMARK(BM_DirectLinkViewShow)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

const bench::RatioRegistrar LinkView({"linkview", "BM_LinkViewShow", "BM_DirectLinkViewShow", 2});
const bench::MedianRegistrar LinkViewStatus({"linkview_status", "BM_LinkViewStatus", 20});

}  // namespace
