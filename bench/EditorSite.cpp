/*
 * Keeps one report editor for the whole run and records and replays the SQL it sends. The site's
 * constructor sets up user, audit events and hooks before it makes the editor, and each showing
 * goes through DoOffense, whose modal handler runs the caller's steps. LogLastingStatements
 * collects what some steps sent, and ReadyToReplay and RunLogged send it again. The replay uses
 * the logged connection pointers, so the data module's connections must still be open by then.
 */
#include "bench/EditorSite.h"

#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/fmOffenseReport.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/ui/Modal.h"
#include "supplements/faCaseEdit.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace bench {

const QString EditorSite::User = QStringLiteral("ADMIN");

namespace {

// The report of the opening benchmark has no assisting officer.
void AddAssistingOfficerOnce(TdtmOffense& m) {
    // The inserted key is fixed, so the count keeps a second run on the same site from inserting
    // it again.
    if (DBSelectValue(m.dbOffense,
                      QStringLiteral("SELECT COUNT(*) FROM Off_Agencies WHERE OffenseNo = :No"),
                      {ReportNo})
            .toInt() > 0)
        return;
    m.dbOffense.ExecSQL(QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo, Name, "
                                       "Agency) VALUES ('BENCHAGENCY00000000001', :No, "
                                       "'SMITH', 'STATE POLICE')"),
                        {ReportNo});
}

// An audit row inserted again needs a key of its own: the parameter of the
// statement's UNIQUEKEY column, or none.
QString NewAuditKey(const QString& sql) {
    // Names and values are paired by position: "INSERT INTO Off_Log (UniqueKey, Kind) VALUES (:A,
    // :B)" gives "A", the colon cut off. This holds only while no value before the key contains a
    // comma of its own.
    if (!sql.contains(u"Off_Log"_qs, Qt::CaseInsensitive) || !sql.startsWith(u"INSERT"_qs)) return {};
    const qsizetype open = sql.indexOf(u'(');
    const QStringList columns = sql.mid(open + 1, sql.indexOf(u')') - open - 1).split(u',');
    const qsizetype values = sql.indexOf(u'(', sql.indexOf(u"VALUES"_qs, 0, Qt::CaseInsensitive));
    const QStringList names = sql.mid(values + 1, sql.lastIndexOf(u')') - values - 1).split(u',');
    for (qsizetype i = 0; i < columns.size() && i < names.size(); ++i)
        if (columns[i].trimmed().remove(u'[').remove(u']').compare(u"UNIQUEKEY"_qs,
                                                                   Qt::CaseInsensitive) == 0)
            return names[i].trimmed().mid(1);
    return {};
}

// The offense data module's connections.
bool Lasting(const db::Connection* AConnection) {
    // A database that is not connected is passed over before its connection is asked for.
    TdtmOffense& m = *dtmOffense;
    for (TTvSQLDatabase* database : {&m.dbOffense, &m.dbOffenseReadOnly, &m.dbCfg, &m.dbArrest,
                                     &m.dbRMS, &m.dbPawn, &m.dbCAD, &m.dbMBI})
        if (database->Connected() && &database->Connection() == AConnection) return true;
    return false;
}

}  // namespace

LastingLog LogLastingStatements(const std::function<void()>& steps) {
    std::vector<db::LoggedStatement> all;
    db::SetStatementLogForTesting(&all);
    steps();
    db::SetStatementLogForTesting(nullptr);
    LastingLog made;
    // A logged connection may be freed by now, so Lasting compares its address and never follows
    // the pointer.
    for (db::LoggedStatement& statement : all)
        if (Lasting(statement.connection))
            made.statements.push_back(std::move(statement));
        else
            ++made.dropped;
    return made;
}

// Whatever does not begin with SELECT counts as a write and goes through Execute.
ReplayStatement ReadyToReplay(const db::LoggedStatement& statement) {
    return {&statement, statement.sql.startsWith(u"SELECT"_qs, Qt::CaseInsensitive),
            NewAuditKey(statement.sql)};
}

void RunLogged(const ReplayStatement& statement) {
    // A copy, so that the logged parameters stay as they were and each run can put in another key.
    db::Parameters parameters = statement.logged->parameters;
    if (!statement.newKey.isEmpty()) parameters.Set(statement.newKey, CreateUniqueKey());
    db::Connection& connection = *statement.logged->connection;
    if (statement.reads)
        benchmark::DoNotOptimize(connection.Query(statement.logged->sql, parameters)->RowCount());
    else
        connection.Execute(statement.logged->sql, parameters);
}

void RunLogged(const db::LoggedStatement& statement) {
    RunLogged(ReadyToReplay(statement));
}

void RunLoggedInTransactions(const std::vector<db::LoggedStatement>& statements) {
    const auto writes = [](const db::LoggedStatement& statement) {
        return !statement.sql.startsWith(u"SELECT"_qs, Qt::CaseInsensitive);
    };
    // Each transaction of the run is one of the replay, committed where the
    // run committed; a write outside any commits alone, as it did. Reads of
    // other connections meanwhile leave the transaction open.
    db::Connection* open = nullptr;
    // Zero stands for no transaction, as in the logged statements.
    quint64 openTransaction = 0;
    const auto commit = [&] {
        if (open) open->Commit();
        open = nullptr;
        openTransaction = 0;
    };
    for (const db::LoggedStatement& statement : statements) {
        // Say A logs transaction 5 twice, B reads outside any, A logs 5 again and then 0. B's read
        // leaves 5 open, and the commit comes just before A's last statement, which then runs
        // alone.
        if (open && statement.transaction != openTransaction &&
            (statement.connection == open || writes(statement)))
            commit();
        if (!open && statement.transaction) {
            open = statement.connection;
            openTransaction = statement.transaction;
            open->StartTransaction();
        }
        RunLogged(statement);
    }
    // The last transaction has no statement after it to bring on its commit.
    commit();
}

EditorSite& EditorSite::Instance() {
    static EditorSite site;
    return site;
}

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
EditorSite::~EditorSite() = default;

// The order matters: the login lookup needs access_, the events need the number it returns, and
// the module has its user and events before the editor is made.
EditorSite::EditorSite() {
    TdtmOffense& m = ReportSite::Instance().Module();
    TdtmOffense::DesktopMailOn.Install([] { return false; });
    InstallCaseEditFrame();
    CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
        return std::make_unique<TCICOffenseHelper>();
    });
    access_ = std::make_unique<TdtmAccess>();
    dtmAccess = access_.get();
    m.SetUserName(User);
    m.SetUserPerNo(access_->GetLoginPERNO(User));
    events_ = std::make_unique<TOffenseTransEvents>(User, m.UserPerNo());
    m.SetTransEvents(events_.get());
    editor_ = std::make_unique<TfrmOffenseReport>();
    frmOffenseReport = editor_.get();
    // A widget must not outlive the QApplication, while this static site lasts until the process
    // exits.
    BeforeApplicationEnds([this] { editor_.reset(); });
    AddAssistingOfficerOnce(m);
}

void EditorSite::WhileShown(const std::function<void(TfrmOffenseReport&)>& steps) {
    WhileReportShown(*editor_, steps);
}

void WhileReportShown(TfrmOffenseReport& editor,
                      const std::function<void(TfrmOffenseReport&)>& steps) {
    // The handler holds the steps by reference, so it must not run after this call has returned.
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&steps](QDialog& form) {
        auto& shown = static_cast<TfrmOffenseReport&>(form);
        shown.show();
        // Layout requests are posted, not handled at once; sending them here lets the steps see
        // the final geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        steps(shown);
        shown.close();
        return 0;
    });
    editor.DoOffense(ReportNo, EditorSite::User);
    // What the event loop would have done meanwhile, so that posted
    // events do not pile up from one round to the next.
    QCoreApplication::processEvents();
}

}  // namespace bench
