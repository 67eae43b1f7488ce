#pragma once

namespace bench {

// The case of the report that ReportOpenBench opens: 15 questions, 5
// recommendations, 10 team members, 20 tasks, 40 evidence items and 30
// time-log entries, and every case section at full access for the editors'
// user. Added at the first call of a run, after what an
// interrupted run left is cleared, and removed when the run ends, after the
// teardowns registered later (the data modules over them).
void AddCaseRowsOnce();

// The demo's VOLKERY link viewers, which the case editor shows: installed at
// the first call of a run when the site lacks them, and then removed when
// the run ends, as the case rows are.
void AddCaseLinkViewsOnce();

// The program runs as the case-management variation while it lasts.
class CaseVariation {
public:
    CaseVariation();
    ~CaseVariation();
    CaseVariation(const CaseVariation&) = delete;
    CaseVariation& operator=(const CaseVariation&) = delete;
};

}  // namespace bench
