/*
 * Runs SQL text on a site database in SQLite, with sessions, transactions and stored procedures.
 * Translate turns the text into steps, and Run passes them in order to a prepared statement, the
 * session store or a server object. StartTransaction only sets flags; the first site write claims
 * the process's writer place and begins the SQLite transaction, and EndTransaction gives both
 * back. Closing may park the handle with its caches at the shared SiteState for a later Open, so
 * whatever belongs to one owner must be reset on that way.
 */
#include "platform/db/Connection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/ConnectionImpl.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/OnDemandResult.h"
#include "platform/db/SessionTables.h"
#include "platform/db/SqliteObjects.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace db {

namespace {

// DefaultLockTimeout -1: wait for other processes without limit. A busy
// timeout of -1 would turn waiting off instead.
int WaitWithoutLimit(void*, int attempts) {
    // Waits 1 ms, then 2 ms and so on up to 10 ms between attempts. The nonzero return tells
    // SQLite to try again.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempts + 1, 10)));
    return 1;
}

QString ResolveDataSource(const QString& dataSource, const QString& configFolder) {
    // A path of this machine, as the site tools give it, whatever the drive table maps.
    if (dataSource.startsWith(u'/')) return QDir::cleanPath(dataSource);
    QString path = ToBackslashes(dataSource);
    if (!IsAbsoluteWinPath(path)) {
        const QString base =
            configFolder.isEmpty() ? os::GetCurrentDir() : ToBackslashes(configFolder);
        // With the base D:\Site, \Data\x.db takes only the drive and becomes D:\Data\x.db, while
        // Data\x.db becomes D:\Site\Data\x.db.
        path = path.startsWith(u'\\') ? ExtractFileDrive(base) + path
                                      : IncludeTrailingPathDelimiter(base) + path;
    }
    return os::NativePath(path);
}

// A result read to its end before the statement is reset.
class CompleteResult : public Result {
public:
    using Result::Result;
    void Append(sqlite3_stmt* stmt) { AppendRow(stmt, *columns_, values_); }
    // Empty when there are no rows.
    std::vector<QVariant> TakeLastRow() {
        // The values lie row after row in one list, so with 3 rows of 2 columns the last 2 of 6
        // values are taken. Without rows nothing is subtracted, as end() minus a column count
        // would point before the list.
        std::vector<QVariant> row(values_.end() - (RowCount() > 0 ? ColumnCount() : 0),
                                  values_.end());
        values_.clear();
        return row;
    }
};

// A procedure call's lookup and statements in one read transaction of the site.
class HeldProcedureReads {
public:
    explicit HeldProcedureReads(const SiteCatalogue& catalogue)
        : reader_(catalogue.ProcedureReader()) {
        // Paired with the Release in the destructor, so the hold also ends when the lookup or the
        // procedure throws.
        reader_.Hold();
    }
    ~HeldProcedureReads() { reader_.Release(); }
    HeldProcedureReads(const HeldProcedureReads&) = delete;
    HeldProcedureReads& operator=(const HeldProcedureReads&) = delete;

private:
    SiteProcedureReader& reader_;
};

std::atomic<int> failingSiteWrite{0};
std::atomic<int> siteWrites{0};
std::atomic<int> killingSiteWrite{0};
std::atomic<std::vector<LoggedStatement>*> statementLog{nullptr};
std::atomic<quint64> transactionsStarted{0};

// Statements that a server object runs while a logged one runs are left out:
// running the logged statement again runs them again.
thread_local int statementsRunning = 0;

// Counts instead of setting a flag because statements nest: a procedure inside a logged statement
// runs statements of its own. The destructor keeps the count right when one of them throws.
struct RunningStatement {
    RunningStatement() { ++statementsRunning; }
    ~RunningStatement() { --statementsRunning; }
    RunningStatement(const RunningStatement&) = delete;
    RunningStatement& operator=(const RunningStatement&) = delete;
};

// The INSERT into the temporary table that the step at i creates, when it
// follows at once in the same batch.
const TempTableStep* FirstRowOf(const std::vector<SqlStep>& steps, std::size_t i) {
    if (i + 1 >= steps.size()) return nullptr;
    const SqlStep& create = steps[i];
    const SqlStep& insert = steps[i + 1];
    // Both steps must name the same table. The exact comparison comes first and spares the
    // caseless one when the spelling is equal.
    if (create.effect != StepEffect::TempTable || create.temp.kind != TempTableStep::Create ||
        insert.effect != StepEffect::TempTable || insert.temp.kind != TempTableStep::Insert ||
        (insert.temp.name != create.temp.name &&
         insert.temp.name.compare(create.temp.name, Qt::CaseInsensitive) != 0))
        return nullptr;
    return &insert.temp;
}

TempRow RowOf(const TempTableStep& insert, const Parameters& parameters) {
    TempRow row;
    row.columns.reserve(qsizetype(insert.columns.size()));
    row.values.reserve(qsizetype(insert.values.size()));
    for (const auto& column : insert.columns)
        row.columns.append(column.first);
    // A value is either a parameter, looked up at the time of the call, or a literal when it names
    // no parameter.
    for (const TempTableStep::Value& value : insert.values)
        row.values.append(value.parameter.isEmpty() ? value.literal
                                                    : parameters.Value(value.parameter));
    return row;
}

void LogStatement(Connection& connection, const Connection::Impl& d, const QString& sql,
                  const Parameters& parameters) {
    // Must be called before the statement's own RunningStatement is made, or the outermost
    // statement would be left out too. The transaction number 0 marks a statement run outside a
    // transaction.
    if (statementsRunning > 0) return;
    if (std::vector<LoggedStatement>* log = statementLog)
        log->push_back({&connection, sql, parameters, d.inTransaction ? d.transaction : 0});
}

}  // namespace

void CountSiteWrite() {
    // The count is raised first, so the first write after a reset is number 1, and the initial 0
    // of the two settings matches no write. Callers count before they write, so a chosen write
    // fails or kills the process with nothing of it stored.
    const int k = ++siteWrites;
    if (k == killingSiteWrite) raise(SIGKILL);
    if (k == failingSiteWrite)
        throw EDatabaseError(QStringLiteral("Site write %1 failed as the test asked.").arg(k));
}

// Opens and equips a handle completely or not at all. The order matters: the catalogue is made
// before the server objects and session tables that are installed last, and the caller's
// connection is set before the server objects receive the caller.
void Connection::Impl::OpenHandle(std::shared_ptr<SiteState> state, std::shared_ptr<Session> shared,
                                  const QString& databaseName, bool readOnly) {
    site = std::move(state);
    session = std::move(shared);
    database = databaseName;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite::Open(site->Path().toUtf8(), &handle, flags);
    try {
        // Inside the try because SQLite usually hands out a handle even when opening fails, and
        // that handle has to be closed too.
        if (rc != SQLITE_OK) sqlite::ThrowError(handle, rc, {});
        sqlite3_extended_result_codes(handle, 1);
        ApplyLockTimeout();
        SiteDialect().ConfigureHandle(handle);
        // Left out for a read-only handle, which could not change the journal mode of the file.
        if (!readOnly) sqlite::Exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
        catalogue = std::make_unique<SiteCatalogue>(handle, database, site->Procedures());

        bool known = false;
        std::vector<std::pair<QString, QString>> attached;
        sqlite::ForEachRow(
            handle, "SELECT Name, FileName FROM site_databases", {}, [&](sqlite3_stmt* stmt) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                const QString file =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                known = known || name.compare(database, Qt::CaseInsensitive) == 0;
                // A database without a file name needs no ATTACH; Blob.cpp addresses the tables of
                // such a database under "main".
                if (!file.isEmpty()) attached.emplace_back(name, file);
            });
        if (!known)
            throw EDatabaseError(
                QStringLiteral("Cannot open database \"%1\": the site holds no such database.")
                    .arg(database),
                4060);
        // File names are taken relative to the folder of the site database, so a site can be moved
        // as a whole.
        const QDir folder = QFileInfo(site->Path()).absoluteDir();
        for (const auto& [name, file] : attached)
            sqlite::Exec(
                handle, QStringLiteral("ATTACH DATABASE %1 AS %2")
                            .arg(QuotedStr(folder.absoluteFilePath(file)), sqlite::QuotedName(name))
                            .toUtf8());
        caller->connection = &owner;
        InstallServerObjects(handle, *caller);
        InstallSessionTables(handle, session, catalogue->SessionOwnedTables());
    } catch (...) {
        CloseHandle();
        throw;
    }
}

void Connection::Impl::OpenReadTwin(Connection& twin) const {
    // The settings come before OpenHandle, which applies the lock timeout. The twin shares the
    // session so that it sees the same session tables, and its readTwin flag keeps it from ending
    // that session or being parked when it closes.
    Impl& reader = *twin.d_;
    reader.lockTimeout = lockTimeout;
    reader.programName = programName;
    reader.readTwin = true;
    reader.OpenHandle(site, session, database, true);
}

void Connection::Impl::CloseBlobs() {
    // The blobs stay registered; their next block opens them again.
    for (OpenBlob* blob : openBlobs)
        blob->Close();
}

// Exchanges whatever is bound to one SQLite handle. A member added to HandleState needs a line
// here, or it would stay with the old owner when the handle is parked or resumed.
void HandleState::Swap(HandleState& other) noexcept {
    std::swap(handle, other.handle);
    std::swap(session, other.session);
    std::swap(catalogue, other.catalogue);
    std::swap(caller, other.caller);
    std::swap(prepared, other.prepared);
    std::swap(recent, other.recent);
    std::swap(schemaVersion, other.schemaVersion);
}

qint64 HandleState::SchemaVersion() noexcept {
    return sqlite::ReadSchemaVersion(handle, schemaVersion);
}

// The planner's statistics follow the data as the server's automatic
// statistics do: when a handle that wrote closes, the tables its statements
// showed to lack them, or to have outgrown them, are sampled again. Closing
// never waits for another process's write lock for it, and a failure changes
// nothing.
void HandleState::CloseSqlite() {
    if (!handle) return;
    // A handle that could not write is passed over, as it has no way to store statistics.
    if (sqlite3_db_readonly(handle, "main") == 0) {
        sqlite3_busy_timeout(handle, 0);
        sqlite3_exec(handle, "PRAGMA analysis_limit=400; PRAGMA optimize;", nullptr, nullptr,
                     nullptr);
    }
    // The statements held here and in the caches are finalized before the handle they belong to is
    // closed. With sqlite3_close_v2 a statement still held elsewhere delays the real close instead
    // of making it fail. Exchanging the handle for null lets a second call return at once.
    sqlite3_finalize(std::exchange(schemaVersion, nullptr));
    recent.Clear();
    prepared.Clear();
    catalogue.reset();
    sqlite3_close_v2(std::exchange(handle, nullptr));
}

void Connection::Impl::ResumeHandle(std::shared_ptr<SiteState> state,
                                    std::unique_ptr<HandleState> parked,
                                    const QString& databaseName) {
    site = std::move(state);
    database = databaseName;
    // After the swap the parked object holds this connection's empty state and is thrown away. The
    // server objects installed on the handle still refer to its caller, which has to point to the
    // new owner, and the timeout is still that of the previous one.
    Swap(*parked);
    caller->connection = &owner;
    ApplyLockTimeout();
}

void Connection::Impl::ReleaseHandle() {
    CloseBlobs();
    // Its own and its session tables' hold on the session: no read twin
    // shares it, which would see the next owner's session as its own.
    const bool sessionAlone = session.use_count() <= 2;
    // Statements from outside the caches count too, because SQLite is asked for its own list. A
    // statement still running would go on reading from a handle that belongs to someone else.
    bool running = false;
    for (sqlite3_stmt* stmt = nullptr; (stmt = sqlite3_next_stmt(handle, stmt));)
        running = running || sqlite3_stmt_busy(stmt);
    // Parks only a handle with nothing left over from its owner. A read twin, a session that is
    // still shared, a running statement, a pending exception or an open transaction makes it close
    // for good.
    if (readTwin || !sessionAlone || running || caller->pending ||
        !sqlite3_get_autocommit(handle)) {
        CloseHandle();
        return;
    }
    auto parked = std::make_unique<HandleState>();
    // Leaves this connection with a new, empty state, so it counts as closed before another one
    // can take the handle.
    parked->Swap(*this);
    site->Handles().Park(std::move(parked));
    site.reset();
}

void Connection::Impl::CloseHandle() {
    CloseBlobs();
    CloseSqlite();
    site.reset();
}

void Connection::Impl::RequireOpen() const {
    if (!handle)
        throw EDatabaseError(
            programName.isEmpty()
                ? QStringLiteral("The connection is not open.")
                : QStringLiteral("The connection %1 is not open.").arg(programName));
}

void Connection::Impl::ApplyLockTimeout() const {
    // Without a handle the setting is merely kept; OpenHandle and ResumeHandle apply it later.
    if (!handle) return;
    // SQLite keeps one busy handler for each handle, so either call replaces what the other has
    // set. A timeout of 0 does not wait at all.
    if (lockTimeout < 0)
        sqlite3_busy_handler(handle, WaitWithoutLimit, nullptr);
    else
        sqlite3_busy_timeout(handle, lockTimeout);
}

void Connection::Impl::Fail(int code, const SqlStep& step) {
    Fail(code, step.sql);
}

void Connection::Impl::Fail(int code, const QByteArray& statement) {
    // Autocommit is on again although a write transaction was begun, which shows that SQLite
    // rolled it back. The writer place is given up at once, but inTransaction stays set, so that
    // the caller still has to end the transaction and a Commit can report the loss.
    if (writing && sqlite3_get_autocommit(handle)) {
        // SQLite ended the transaction itself; its writes are gone.
        writing = false;
        lost = true;
        site->ReleaseWriter(&owner);
    }
    // An exception kept from a server object tells more than SQLite's general error code and goes
    // first. Taking it out of the caller keeps it from being thrown again at a later, unrelated
    // failure.
    if (caller->pending) std::rethrow_exception(std::exchange(caller->pending, nullptr));
    sqlite::ThrowError(handle, code, statement);
}

std::shared_ptr<Prepared> Connection::Impl::Prepare(const SqlStep& step) {
    auto* cached = prepared.Find(step.sql);
    // A cached statement in the middle of a run cannot be started a second time without resetting
    // the outer run. A nested use therefore gets a statement of its own, which is not put into the
    // cache.
    if (cached && !(*cached)->busy) return *cached;
    auto statement = std::make_shared<Prepared>();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle, step.sql.constData(), step.sql.size(),
                                      SQLITE_PREPARE_PERSISTENT, &statement->stmt, &tail);
    if (rc != SQLITE_OK) Fail(rc, step);
    // SQLite prepares just the first statement and returns the rest as the tail. Anything but
    // white space there would otherwise be dropped silently.
    if (!QByteArray(tail).trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("One statement expected"));
    const int count = sqlite3_column_count(statement->stmt);
    std::vector<Column> columns;
    for (int i = 0; i < count; ++i) {
        ValueType type = i < static_cast<int>(step.columnTypes.size()) ? step.columnTypes[i]
                                                                       : ValueType::Unknown;
        // The type found by the translation goes first. SQLite reports a declared type only for a
        // column taken straight from a table, not for an expression.
        if (type == ValueType::Unknown)
            type =
                ValueTypeOfDeclared(QString::fromUtf8(sqlite3_column_decltype(statement->stmt, i)));
        columns.push_back({QString::fromUtf8(sqlite3_column_name(statement->stmt, i)), type});
    }
    statement->columns = std::make_shared<const std::vector<Column>>(std::move(columns));
    if (!cached) prepared.Insert(step.sql, statement);
    return statement;
}

void Connection::Impl::Bind(sqlite3_stmt* stmt, const SqlStep& step, const Parameters& parameters,
                            const std::vector<int>& places) {
    for (std::size_t i = 0; i < step.parameters.size(); ++i) {
        const ParameterUse& use = step.parameters[i];
        // A place is an index into the parameter list worked out earlier; a missing or negative
        // one means a search by name.
        const int place = i < places.size() ? places[i] : -1;
        const Parameter* parameter =
            place >= 0 ? &parameters.Items()[static_cast<std::size_t>(place)]
                       : parameters.Find(use.name);
        if (!parameter)
            throw EDatabaseError(QStringLiteral("Parameter '%1' has no value.").arg(use.name));
        QVariant converted;
        // The reference points either to the caller's value, without a copy, or to the converted
        // value, which is declared outside the expression so that it lives until the binding is
        // done.
        const QVariant& value =
            use.convert ? (converted = use.convert(parameter->value)) : parameter->value;
        // One parameter may stand at several positions of the statement; it is converted once and
        // bound to each.
        for (int position : use.positions)
            if (const int rc = sqlite::Bind(stmt, position, value); rc != SQLITE_OK) Fail(rc, step);
    }
}

std::shared_ptr<RecentStatements::Entry> Connection::Impl::Translate(const QString& sql,
                                                                     const Parameters& parameters) {
    // The version is part of the search, so a translation made for an earlier state of the
    // catalogue is not found again.
    const quint64 version = catalogue->Version();
    if (auto entry = recent.Find(sql, parameters, version)) return entry;
    return recent.Add(sql, parameters, version,
                      site->Translate(sql, database, *catalogue, parameters));
}

std::unique_ptr<Result> Connection::Impl::Run(const QString& sql, Parameters& parameters) {
    RequireOpen();
    // Held here: a server object inside a step may run statements that
    // replace the connection's recent entries.
    const std::shared_ptr<RecentStatements::Entry> entry = Translate(sql, parameters);
    const std::vector<SqlStep>& steps = entry->translation->steps;
    std::unique_ptr<Result> result;
    qint64 changed = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const SqlStep& step = steps[i];
        // A lock table and its holder's row, written in one batch, are one
        // write of the session store.
        if (const TempTableStep* firstRow = FirstRowOf(steps, i)) {
            RunTempTable(step.temp, parameters, firstRow);
            // The INSERT was carried out with the CREATE; without this step its row would be
            // inserted twice.
            ++i;
            continue;
        }
        std::unique_ptr<Result> next =
            RunStep(step, parameters, entry->prepared[i], entry->places[i]);
        if (!next) continue;
        if (step.effect == StepEffect::WritesSite) changed = next->RowsAffected();
        // The first result stands until a later step brings columns: INSERT followed by SELECT
        // returns the rows of the SELECT, and SELECT followed by INSERT keeps them. The row count
        // is set separately below, from the last step marked as writing the site, so both orders
        // report the INSERT's rows.
        if (!result || next->ColumnCount() > 0) result = std::move(next);
    }
    if (!result) result = std::make_unique<Result>();
    result->SetRowsAffected(changed);
    return result;
}

std::unique_ptr<Result> Connection::Impl::RunStep(const SqlStep& step, Parameters& parameters,
                                                  std::shared_ptr<Prepared>& slot,
                                                  const std::vector<int>& places) {
    if (step.effect == StepEffect::CallsProcedure) return CallEscape(step.call, parameters);
    if (step.effect == StepEffect::TempTable) return RunTempTable(step.temp, parameters);
    // An open blob reader or writer opens its handle again at its next block, so it goes on after
    // this statement.
    CloseBlobs();
    // The slot belongs to the cached translation and saves the search by text on the next run. A
    // busy one means that this step is running further out, and Prepare then supplies another
    // statement.
    if (!slot || slot->busy) slot = Prepare(step);
    // A copy of the pointer, because a nested run of the same step may put another statement into
    // the slot while this one is still in use.
    const std::shared_ptr<Prepared> statement = slot;
    const StatementUse use(statement);
    // SQLite's own view guards against a reading step that writes after all,
    // which would otherwise commit outside the transaction.
    std::optional<WriteClaim> claim;
    // A session-owned row is written to the session store, outside the site's
    // write lock: an edit flag held for the length of an edit blocks nobody.
    const bool writesSite =
        step.effect == StepEffect::WritesSite ||
        (step.effect != StepEffect::WritesSession && !sqlite3_stmt_readonly(use.Stmt()));
    if (writesSite) {
        // The order counts: a failure asked for by a test comes before anything is claimed, and
        // the claim comes before the transaction begins. The claim is declared outside this block
        // so that it lasts until the step has returned.
        CountSiteWrite();
        claim.emplace(*this);
        BeginWrite();
    }
    Bind(use.Stmt(), step, parameters, places);
    auto result = std::make_unique<CompleteResult>(statement->columns);
    int rc;
    // The rows are read to the end here, so the statement is free again on return and holds no
    // read lock while the caller goes through them.
    while ((rc = sqlite3_step(use.Stmt())) == SQLITE_ROW)
        result->Append(use.Stmt());
    if (rc != SQLITE_DONE) Fail(rc, step);
    // SQLite keeps the count of the last write, so a reading statement would report rows that it
    // did not change.
    if (!sqlite3_stmt_readonly(use.Stmt())) result->SetRowsAffected(sqlite3_changes64(handle));
    if (!step.assignments.empty()) {
        // The values of the last row go to the named parameters in order, and a result without
        // rows sets them to null. The empty result returned has no columns, so Run does not take
        // it for the rows of the batch.
        const std::vector<QVariant> row = result->TakeLastRow();
        for (std::size_t i = 0; i < step.assignments.size(); ++i)
            parameters.Set(step.assignments[i], i < row.size() ? row[i] : QVariant(),
                           ParameterDirection::Output);
        return std::make_unique<Result>();
    }
    return result;
}

// The lock tables run in the session store, outside every transaction: a
// rollback does not undo them; they go at DROP or when the session ends.
std::unique_ptr<Result> Connection::Impl::RunTempTable(const TempTableStep& step,
                                                       const Parameters& parameters,
                                                       const TempTableStep* firstRow) {
    switch (step.kind) {
        case TempTableStep::Create: {
            std::vector<SessionColumn> columns;
            for (const auto& [name, type] : step.columns)
                columns.push_back({name, type});
            // With the first row at hand the table and the row go to the session in one call, so
            // another session cannot find the table without its holder.
            if (firstRow) {
                const TempRow row = RowOf(*firstRow, parameters);
                session->CreateTempTable(step.name, columns, &row);
            } else {
                session->CreateTempTable(step.name, columns);
            }
            break;
        }
        case TempTableStep::Insert: {
            const TempRow row = RowOf(step, parameters);
            session->InsertTempRow(step.name, row.columns, row.values);
            auto result = std::make_unique<Result>();
            result->SetRowsAffected(1);
            return result;
        }
        case TempTableStep::Select: {
            const SessionRows rows = session->SelectTempTable(step.name);
            std::vector<Column> columns;
            for (const SessionColumn& column : rows.columns)
                columns.push_back({column.name, ValueTypeOfDeclared(column.type)});
            // The rows are copied out of the session store, so the result does not change when the
            // table is altered or dropped later.
            auto result = std::make_unique<Result>(std::move(columns));
            for (const QVariantList& row : rows.rows)
                result->AddRow({row.begin(), row.end()});
            return result;
        }
        case TempTableStep::Drop:
            session->DropTempTable(step.name);
            break;
    }
    return std::make_unique<Result>();
}

std::shared_ptr<const ServerObject> Connection::Impl::FindObject(const QString& name) const {
    auto object = catalogue->FindObject(name);
    if (!object)
        throw EDatabaseError(QStringLiteral("Could not find stored procedure '%1'.").arg(name),
                             2812);
    return object;
}

// The escape's arguments go to the declared parameters by position.
std::unique_ptr<Result> Connection::Impl::CallEscape(const ProcedureCall& call,
                                                     Parameters& caller) {
    // Taken before the lookup, so that the procedure found and the statements it runs come from
    // the same state of the site.
    const HeldProcedureReads held(*catalogue);
    const auto object = FindObject(call.name);
    const std::vector<ParameterInfo> declared = object->Arguments();
    // Refused before anything runs. The loop that copies outputs back relies on it, since it uses
    // an argument's index for the declared parameters as well.
    if (call.arguments.size() > declared.size())
        throw EDatabaseError(
            QStringLiteral("Procedure or function %1 has too many arguments specified.")
                .arg(object->Name()),
            8144);
    Parameters parameters;
    // A declared parameter without an argument is set to null. With 3 declared and 2 given the
    // third is null, and whatever the procedure puts there is not copied back.
    for (std::size_t i = 0; i < declared.size(); ++i)
        parameters.Set(declared[i].name,
                       i < call.arguments.size() ? caller.Value(call.arguments[i]) : QVariant(),
                       declared[i].direction);
    // The procedure gets a parameter list of its own, so it sees the declared names and not the
    // variables of the calling batch. Only the arguments declared as output and the return value
    // find their way back.
    auto result = object->Run(owner, parameters);
    for (std::size_t i = 0; i < call.arguments.size(); ++i)
        if (declared[i].direction == ParameterDirection::Output ||
            declared[i].direction == ParameterDirection::InputOutput)
            caller.Set(call.arguments[i], parameters.Value(declared[i].name),
                       ParameterDirection::Output);
    if (!call.returnValue.isEmpty())
        caller.Set(call.returnValue, parameters.Value(ReturnValueName),
                   ParameterDirection::ReturnValue);
    return result;
}

// A write that would wait for another connection of this process fails at
// once: on one thread that wait could never end.
void Connection::Impl::ClaimWrite() {
    // Gets the connection that stands in the way, or null when the place is now this connection's.
    if (const Connection* holder = site->ClaimWriter(&owner))
        throw EDatabaseError(
            QStringLiteral("The connection %1 cannot write: the connection %2 of this "
                           "process holds the site's write lock.")
                .arg(owner.Description(), holder->Description()),
            1205);
}

// The write transaction begins at the first write, with BEGIN IMMEDIATE: a
// deferred transaction that upgrades after reading fails on a stale snapshot.
void Connection::Impl::BeginWrite() {
    // Outside a transaction nothing is begun: SQLite commits such a statement by itself. After the
    // first write of a transaction the later ones find writing set and return here.
    if (!inTransaction || writing) return;
    ClaimWrite();
    try {
        sqlite::Exec(handle, "BEGIN IMMEDIATE");
    } catch (...) {
        // BEGIN IMMEDIATE fails when another process keeps the lock beyond the timeout. Keeping
        // the claim then would shut out the other connections of this process for a write that
        // never started.
        site->ReleaseWriter(&owner);
        throw;
    }
    writing = true;
}

void Connection::Impl::EndTransaction(bool commit) {
    RequireOpen();
    if (!inTransaction)
        throw EDatabaseError(
            QStringLiteral("The connection %1 is not in a transaction.").arg(owner.Description()));
    // Read before the flags are cleared, because the error about a lost transaction is thrown at
    // the very end.
    const bool wasLost = lost;
    CloseBlobs();
    // A transaction that has not written was never begun in SQLite, so clearing the flags is
    // enough to end it.
    if (writing) {
        // Both flags can be set at once: a write after the loss begins a new SQLite transaction.
        // Committing that would store the second half of the work without the first, so it is
        // rolled back.
        if (commit && !wasLost) {
            try {
                sqlite::Exec(handle, "COMMIT");
            } catch (...) {
                // A failed COMMIT may leave the transaction open for a Rollback.
                if (!sqlite3_get_autocommit(handle)) throw;
                // Autocommit is on again, so the transaction is gone despite the error. The state
                // is cleared before the error goes on, and the connection can start a new
                // transaction.
                writing = false;
                inTransaction = false;
                site->ReleaseWriter(&owner);
                throw;
            }
        } else {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        writing = false;
        site->ReleaseWriter(&owner);
    }
    inTransaction = false;
    lost = false;
    // Thrown with the state already cleared, so the caller learns that its writes are gone but
    // need not call Rollback. A Rollback of a lost transaction passes without an error.
    if (commit && wasLost)
        throw EDatabaseError(QStringLiteral("The transaction of %1 was rolled back after an error; "
                                            "nothing was committed.")
                                 .arg(owner.Description()));
}

// With k = 3 the third site write from now on throws, on whichever connection it comes; 0 turns
// the failure off. The count is shared with KillAtSiteWriteForTesting, so setting either one
// starts the count anew for both.
void FailSiteWriteForTesting(int k) {
    failingSiteWrite = k;
    siteWrites = 0;
}

int SiteWritesForTesting() {
    return siteWrites;
}

void KillAtSiteWriteForTesting(int k) {
    killingSiteWrite = k;
    siteWrites = 0;
}

void SetStatementLogForTesting(std::vector<LoggedStatement>* log) {
    // The list still belongs to the test, which must pass null before it goes away.
    statementLog = log;
}

Connection::Connection() : d_(std::make_unique<Impl>(*this)) {}

Connection::~Connection() {
    Close();
}

void Connection::Open(const QString& connectionString, const QString& configFolder) {
    // The old connection ends before the new string is even read, so a failed Open leaves the
    // connection closed and not on its former database.
    Close();
    const ConnectionSettings settings = ConnectionSettings::Parse(connectionString);
    if (settings.provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(
            QStringLiteral("The provider '%1' is not supported; the site databases "
                           "need Provider=SQLite.")
                .arg(settings.provider));
    if (settings.dataSource.isEmpty())
        throw EDatabaseError(QStringLiteral("The connection string names no Data Source."));
    const QString path = ResolveDataSource(settings.dataSource, configFolder);
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(QStringLiteral("The site database %1 does not exist.")
                                 .arg(path.isEmpty() ? settings.dataSource : path));
    // Gives the state shared by the connections to this file, which holds the parked handles and
    // the sessions.
    const auto site = SiteState::For(path);
    // Every connect is a new session, as a new connection to the server was:
    // a parked handle's session ended when its connection closed.
    if (auto parked = site->Handles().Take(settings.initialCatalog))
        d_->ResumeHandle(site, std::move(parked), settings.initialCatalog);
    else
        d_->OpenHandle(site, std::make_shared<Session>(site->Sessions()), settings.initialCatalog,
                       false);
}

void Connection::UpdateStatistics() {
    d_->RequireOpen();
    // Unlike the optimize step at closing, which picks the tables that need it, this samples them
    // all now. The limit bounds the rows looked at in each index.
    sqlite::Exec(d_->handle, "PRAGMA analysis_limit=400; ANALYZE;");
}

void Connection::Close() {
    // Replacing the holder drops an idle read twin, and with it the twin's hold on the session;
    // ReleaseHandle would otherwise find the session shared and could not park the handle. Readers
    // that are still open keep a weak pointer to the old holder and so cannot hand their twin to a
    // later session.
    d_->idleReadTwin = std::make_shared<Impl::IdleReadTwin>();
    if (!d_->handle) return;
    ResetSession();
    d_->ReleaseHandle();
}

// Rolls back first and ends the session afterwards. A read twin leaves the session alone, because
// it belongs to the connection that lent it. The handle stays open here; Close goes on to release
// it.
void Connection::ResetSession() {
    if (!d_->handle) return;
    if (d_->inTransaction) {
        try {
            d_->EndTransaction(false);
        } catch (const Exception&) {
            // Ending the session ends the transaction anyway.
        }
    }
    // The session's locks and owned rows go, also while an on-demand result
    // still shares its session.
    if (!d_->readTwin) d_->session->End();
}

bool Connection::IsOpen() const {
    return d_->handle != nullptr;
}

QString Connection::Database() const {
    return d_->database;
}

QString Connection::ProgramName() const {
    return d_->programName;
}

void Connection::SetProgramName(const QString& name) {
    d_->programName = name;
}

QString Connection::Description() const {
    if (d_->programName.isEmpty()) return QStringLiteral("database %1").arg(d_->database);
    return QStringLiteral("%1 (database %2)").arg(d_->programName, d_->database);
}

int Connection::LockTimeout() const {
    return d_->lockTimeout;
}

// In milliseconds; 0 fails at once on a lock and a negative value waits without limit. An open
// handle takes it over immediately, an idle read twin when ReadBlob next uses it.
void Connection::SetLockTimeout(int milliseconds) {
    d_->lockTimeout = milliseconds;
    d_->ApplyLockTimeout();
}

qint64 Connection::Execute(const QString& sql, Parameters& parameters) {
    // Logged before it runs, so a statement that fails is in the log too, with the parameter
    // values it was given.
    LogStatement(*this, *d_, sql, parameters);
    const RunningStatement running;
    return d_->Run(sql, parameters)->RowsAffected();
}

qint64 Connection::Execute(const QString& sql, Parameters&& parameters) {
    // The named parameter is an lvalue, so this reaches the overload above and not itself. Output
    // values end with the caller's temporary.
    return Execute(sql, parameters);
}

QStringList Connection::ParameterNames(const QString& sql) {
    d_->RequireOpen();
    if (const QStringList* known = d_->recent.FindNames(sql)) return *known;
    // Translated without values, since only the names are wanted. They are kept by the text, so a
    // repeated call needs no translation.
    const auto translation = d_->site->Translate(sql, d_->database, *d_->catalogue, {});
    QStringList names(translation->parameters.begin(), translation->parameters.end());
    d_->recent.AddNames(sql, names);
    return names;
}

std::unique_ptr<Result> Connection::Query(const QString& sql, Parameters& parameters, Fetch fetch) {
    LogStatement(*this, *d_, sql, parameters);
    const RunningStatement running;
    if (fetch == Fetch::All) return d_->Run(sql, parameters);
    d_->RequireOpen();
    const auto translation = d_->site->Translate(sql, d_->database, *d_->catalogue, parameters);
    // More than one step, or a step that writes, would have to be run to its end in order, which
    // fetching row by row cannot promise.
    if (translation->steps.size() != 1 || translation->steps.front().effect != StepEffect::Reads)
        throw EDatabaseError(
            QStringLiteral("Only a single reading statement can be fetched on demand: ") + sql);
    // Bypasses Run and its cached statements, so the result can stay open while the connection
    // runs other statements.
    return std::make_unique<OnDemandResult>(*d_, sql, translation->steps.front(), parameters);
}

std::unique_ptr<Result> Connection::Query(const QString& sql, Parameters&& parameters,
                                          Fetch fetch) {
    return Query(sql, parameters, fetch);
}

std::unique_ptr<Result> Connection::CallProcedure(const QString& name, Parameters& parameters,
                                                  Rows rows) {
    d_->RequireOpen();
    // Declared before the object, so the hold outlasts the lookup and the whole run of the
    // procedure.
    const HeldProcedureReads held(*d_->catalogue);
    const auto object = d_->FindObject(name);
    return rows == Rows::Wanted ? object->Run(*this, parameters)
                                : object->RunForOutputs(*this, parameters);
}

void Connection::CheckSiteProcedures() {
    d_->RequireOpen();
    d_->catalogue->CheckSiteProcedures();
}

void Connection::StartTransaction() {
    d_->RequireOpen();
    if (d_->inTransaction)
        throw EDatabaseError(
            QStringLiteral("The connection %1 is already in a transaction.").arg(Description()));
    // Nothing is sent to SQLite yet. Until the first write each reading statement sees the latest
    // committed state, and other writers are not blocked.
    d_->inTransaction = true;
    // Numbers run through the whole process from 1, so the statement log can tell transactions of
    // different connections apart.
    d_->transaction = ++transactionsStarted;
}

void Connection::Commit() {
    d_->EndTransaction(true);
}

void Connection::Rollback() {
    d_->EndTransaction(false);
}

bool Connection::InTransaction() const {
    return d_->inTransaction;
}

const SiteCatalogue& Connection::Catalogue() const {
    d_->RequireOpen();
    // The catalogue goes with the handle when the connection closes, so the reference must not be
    // kept beyond that.
    return *d_->catalogue;
}

}  // namespace db
