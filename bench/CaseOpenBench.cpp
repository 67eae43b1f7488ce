#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "offense/utApplicationIdentity.h"
#include "platform/os/System.h"
#include "server/Site.h"
#include "supplements/dmVolkery.h"

#include <benchmark/benchmark.h>

// The case data module opening the case of the report that ReportOpenBench
// opens, in the case-management variation, with 15 questions, 5
// recommendations, 10 team members, 20 tasks, 40 evidence items and 30
// time-log entries (added before the run, removed after it): setting its
// number, which writes nothing once the case has its answers, against the
// statements that setting ran, run directly.

namespace {

using bench::ReportNo;
using bench::ReportSite;

QString CaseKey(const char* kind, int i) {
    return QStringLiteral("BENCHCASE%1%2").arg(QLatin1String(kind)).arg(i, 10, 10, QChar(u'0'));
}

// The program runs as the case-management variation while it lasts.
class CaseVariation {
public:
    CaseVariation() { ConfigureApplicationIdentity(QStringLiteral("volkery"), {}); }
    ~CaseVariation() { ConfigureApplicationIdentity(os::ProgramFile(), {}); }
};

void RemoveCase(const server::SiteFolder& site) {
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    for (const char* table : {"CaseInvTeam", "CaseInvTasks", "CaseInvTimeLog", "CaseSolvability",
                              "CaseSolvabilityResponses"})
        offense->Execute(QStringLiteral("DELETE FROM %1 WHERE CaseNumber = :No")
                             .arg(QLatin1String(table)),
                         {{QStringLiteral("No"), ReportNo}});
    for (const char* table : {"CfgSolvabilityQuestions", "CfgSolvabilityRecommendations"})
        offense->Execute(QStringLiteral("DELETE FROM %1 WHERE UniqueKey LIKE 'BENCHCASE%'")
                             .arg(QLatin1String(table)),
                         {});
    offense->Commit();
    site.Connect(QStringLiteral("EVIDENCE"))
        ->Execute(QStringLiteral("DELETE FROM Evp_Prp WHERE UniqueKey LIKE 'BENCHCASE%'"), {});
}

void AddCase(const server::SiteFolder& site) {
    RemoveCase(site);  // what an interrupted run left
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    const auto insert = [&](const char* sql, const char* kind, int i, db::Parameters&& more) {
        more.Set(QStringLiteral("Key"), CaseKey(kind, i));
        more.Set(QStringLiteral("No"), ReportNo);
        more.Set(QStringLiteral("I"), i);
        offense->Execute(QString::fromLatin1(sql), more);
    };
    for (int i = 0; i < 15; ++i)
        insert("INSERT INTO CfgSolvabilityQuestions (UniqueKey, QuestionText, Weight, SortOrder, "
               "Include) VALUES (:Key, :Text, :I % 10 + 1, :I, 1)",
               "Q", i, {{QStringLiteral("Text"), QStringLiteral("QUESTION %1").arg(i)}});
    for (int i = 0; i < 5; ++i)
        insert("INSERT INTO CfgSolvabilityRecommendations (UniqueKey, ScoreLow, ScoreHigh, "
               "CaseStatusChoiceID, SuspenseDays, ReviewDays) VALUES (:Key, :I * 20, :I * 20 + "
               "19, 8001, 10, 30)",
               "R", i, {});
    for (int i = 0; i < 10; ++i)
        insert("INSERT INTO CaseInvTeam (UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned) "
               "VALUES (:Key, :No, :PerNo, :Role, '2026-12-01')",
               "TM", i,
               {{QStringLiteral("PerNo"), QStringLiteral("00%1").arg(300 + i)},
                {QStringLiteral("Role"), i == 0 ? 111001 : 111002}});
    for (int i = 0; i < 20; ++i)
        insert("INSERT INTO CaseInvTasks (UniqueKey, CaseNumber, DateDue, Completed, "
               "Description, AssignedToPerNo, AssignedByPerNo, DateAssigned) VALUES (:Key, :No, "
               "'2026-12-20', :I % 2, :Text, '00300', '00301', '2026-12-01')",
               "TK", i, {{QStringLiteral("Text"), QStringLiteral("TASK %1").arg(i)}});
    for (int i = 0; i < 30; ++i)
        insert("INSERT INTO CaseInvTimeLog (UniqueKey, CaseNumber, CreatedDateTime, "
               "EventBeginDateTime, PerNo, InvestigationHours) VALUES (:Key, :No, '2026-12-01', "
               "'2026-12-01', '00300', 1.5)",
               "TL", i, {});
    offense->Commit();
    const auto evidence = site.Connect(QStringLiteral("EVIDENCE"));
    evidence->StartTransaction();
    for (int i = 0; i < 40; ++i)
        evidence->Execute(
            QStringLiteral("INSERT INTO Evp_Prp (UniqueKey, OffenseNo, ExhibitNo) VALUES (:Key, "
                           ":No, :I)"),
            {{QStringLiteral("Key"), CaseKey("EV", i)},
             {QStringLiteral("No"), ReportNo},
             {QStringLiteral("I"), i + 1}});
    evidence->Commit();
}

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
        const server::SiteFolder site(ReportSite::Instance().Root());
        AddCase(site);
        const CaseVariation variation;
        module_ = std::make_unique<TdtmVolkery>();
        module_->SetCaseNumber(ReportNo);  // writes the answers, warms the statement caches
        db::SetStatementLogForTesting(&statements_);
        module_->SetCaseNumber(ReportNo);
        db::SetStatementLogForTesting(nullptr);
        bench::BeforeApplicationEnds([this, site] {
            module_.reset();
            RemoveCase(site);
        });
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

BENCHMARK(BM_CaseOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(BM_DirectCaseOpen)->Unit(benchmark::kMillisecond)->Repetitions(9);

const bench::RatioRegistrar CaseOpen({"case_open", "BM_CaseOpen", "BM_DirectCaseOpen", 1.5});
const bench::MedianRegistrar CaseOpenMedian({"case_open", "BM_CaseOpen", 10});

}  // namespace
