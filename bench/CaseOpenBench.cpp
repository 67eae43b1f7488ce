#include "bench/CaseRows.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "supplements/dmVolkery.h"

#include <benchmark/benchmark.h>

// The case data module opening the case of the report that ReportOpenBench
// opens, in the case-management variation, with 15 questions, 5
// recommendations, 10 team members, 20 tasks, 40 evidence items and 30
// time-log entries (added before the run, removed after it): setting its
// number, which writes nothing once the case has its answers, against the
// statements that setting ran, run directly.

namespace {

using bench::CaseVariation;
using bench::ReportNo;

class CaseSite {
public:
    static CaseSite& Instance() {
        static CaseSite site;
        return site;
    }
    TdtmVolkery& Module() { return *module_; }
    const std::vector<db::LoggedStatement>& Statements() const { return statements_; }

private:
    CaseSite() {
        bench::AddCaseRowsOnce();
        const CaseVariation variation;
        module_ = std::make_unique<TdtmVolkery>();
        module_->SetCaseNumber(ReportNo);  // writes the answers, warms the statement caches
        db::SetStatementLogForTesting(&statements_);
        module_->SetCaseNumber(ReportNo);
        db::SetStatementLogForTesting(nullptr);
        bench::BeforeApplicationEnds([this] { module_.reset(); });
    }

    std::unique_ptr<TdtmVolkery> module_;
    std::vector<db::LoggedStatement> statements_;
};

void BM_CaseOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    CaseSite& site = CaseSite::Instance();
    const CaseVariation variation;
    for (auto _ : state)
        site.Module().SetCaseNumber(ReportNo);
}

void BM_DirectCaseOpen(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    const CaseSite& site = CaseSite::Instance();
    for (auto _ : state)
        bench::Replay(site.Statements());
    state.counters["statements"] = static_cast<double>(site.Statements().size());
}

const bench::RatioRegistrar CaseOpen({"case_open", "BM_CaseOpen", "BM_DirectCaseOpen", 1.5},
                                     {BM_CaseOpen, BM_DirectCaseOpen, 9, bench::InMilliseconds});
const bench::MedianRegistrar CaseOpenMedian({"case_open", "BM_CaseOpen", 10});

}  // namespace
