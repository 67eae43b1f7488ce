#pragma once

#include "platform/db/Connection.h"
#include "tests/support/ReportEditorDoubles.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TdtmAccess;
class TfrmOffenseReport;
class TOffenseTransEvents;

namespace bench {

// The report editor over the report that ReportOpenBench opens, with the
// start-up's user and audit events, the case-edit frame and the CIC link; the
// objects of subsystems that do not exist yet are absent, as in the program.
class EditorSite {
public:
    static const QString User;

    static EditorSite& Instance();
    ~EditorSite();
    TfrmOffenseReport& Editor() { return *editor_; }
    // Runs the steps while the editor shows the report, then closes it.
    void WhileShown(const std::function<void(TfrmOffenseReport&)>& steps);

private:
    EditorSite();

    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TdtmAccess> access_;
    std::unique_ptr<TOffenseTransEvents> events_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

// Opens the report in an editor through DoOffense as the site's user and runs
// the steps while the editor shows it (shown, laid out, not painted), then
// closes it.
void WhileReportShown(TfrmOffenseReport& editor,
                      const std::function<void(TfrmOffenseReport&)>& steps);

// The statements some steps sent on the offense data module's connections,
// which outlive the steps; dropped counts those on connections made and freed
// meanwhile (the edit flag's and the record locks' session store), which
// cannot be run again.
struct LastingLog {
    std::vector<db::LoggedStatement> statements;
    int dropped = 0;
};
LastingLog LogLastingStatements(const std::function<void()>& steps);

// A logged statement made ready to run again: what each run needs of its text
// (whether it reads, which parameter takes an audit row's new key) is worked
// out once, as the program knows its own statements. The logged statement
// must outlive it.
struct ReplayStatement {
    const db::LoggedStatement* logged;
    bool reads = false;
    QString newKey;  // the parameter that takes a new key, or none
};
ReplayStatement ReadyToReplay(const db::LoggedStatement& statement);
// Runs a logged statement again as it ran; an audit row inserted again gets a
// key of its own.
void RunLogged(const ReplayStatement& statement);
void RunLogged(const db::LoggedStatement& statement);
// Runs logged statements again in their order, in transactions as they ran:
// one of the replay for each of the run, and a write outside any alone.
void RunLoggedInTransactions(const std::vector<db::LoggedStatement>& statements);

}  // namespace bench
