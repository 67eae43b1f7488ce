#include "platform/db/Connection.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/LruCache.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/SiteState.h"
#include "platform/db/Sqlite.h"
#include "platform/db/SqliteObjects.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <optional>
#include <thread>

namespace db {

namespace {

constexpr std::size_t PreparedStatementsPerConnection = 64;

// DefaultLockTimeout -1: wait for other processes without limit. A busy
// timeout of -1 would turn waiting off instead.
int WaitWithoutLimit(void*, int attempts) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(attempts + 1, 10)));
    return 1;
}

QString ResolveDataSource(const QString& dataSource, const QString& configFolder) {
    QString path = ToBackslashes(dataSource);
    if (!IsAbsoluteWinPath(path)) {
        const QString base =
            configFolder.isEmpty() ? os::GetCurrentDir() : ToBackslashes(configFolder);
        path = path.startsWith(u'\\') ? ExtractFileDrive(base) + path
                                      : IncludeTrailingPathDelimiter(base) + path;
    }
    return os::NativePath(os::ExpandFileName(path));
}

struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    std::vector<Column> columns;
    bool busy = false;  // a statement of an outer call is running it

    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { sqlite3_finalize(stmt); }
};

// Marks a prepared statement in use and resets it afterwards, so that a
// server object running the same text meanwhile prepares its own copy.
class StatementUse {
public:
    explicit StatementUse(std::shared_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {
        prepared_->busy = true;
    }
    ~StatementUse() {
        sqlite3_reset(prepared_->stmt);
        sqlite3_clear_bindings(prepared_->stmt);
        prepared_->busy = false;
    }
    sqlite3_stmt* Stmt() const { return prepared_->stmt; }

private:
    std::shared_ptr<Prepared> prepared_;
};

void AppendRow(sqlite3_stmt* stmt, const std::vector<Column>& columns,
               std::vector<QVariant>& values) {
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        values.push_back(sqlite::ColumnValue(stmt, i, columns[i].type));
}

// A result read to its end before the statement is reset.
class CompleteResult : public Result {
public:
    using Result::Result;
    void Append(sqlite3_stmt* stmt) { AppendRow(stmt, columns_, values_); }
    std::vector<QVariant> TakeFirstRow() {
        std::vector<QVariant> row(values_.begin(), values_.begin() + ColumnCount());
        values_.clear();
        return row;
    }
};

}  // namespace

struct Connection::Impl {
    explicit Impl(Connection& owner) : owner(owner) {}

    Connection& owner;
    sqlite3* handle = nullptr;
    std::shared_ptr<SiteState> site;
    std::unique_ptr<SiteCatalogue> catalogue;
    QString database;
    QString programName;
    int lockTimeout = -1;
    bool inTransaction = false;  // marked by StartTransaction
    bool writing = false;        // the transaction holds the site's write lock
    bool lost = false;           // SQLite rolled the transaction back after an error
    std::exception_ptr pending;  // raised by a server object inside SQLite
    LruCache<QByteArray, std::shared_ptr<Prepared>> prepared{PreparedStatementsPerConnection};

    void OpenHandle(std::shared_ptr<SiteState> state, const QString& databaseName, bool readOnly);
    void CloseHandle();
    void RequireOpen() const;
    void ApplyLockTimeout() const;
    [[noreturn]] void Fail(int code, const QByteArray& sql);

    std::shared_ptr<Prepared> Prepare(const SqlStep& step);
    void Bind(sqlite3_stmt* stmt, const SqlStep& step, const Parameters& parameters);
    std::unique_ptr<Result> Run(const QString& sql, Parameters& parameters);
    std::unique_ptr<Result> RunStep(const SqlStep& step, Parameters& parameters);
    std::unique_ptr<Result> CallEscape(const ProcedureCall& call, Parameters& caller);
    std::shared_ptr<const ServerObject> FindObject(const QString& name) const;

    void ClaimWrite();
    void BeginWrite();
    void EndTransaction(bool commit);
};

namespace {

// Holds the claim on the site's write lock for one statement.
class WriteClaim {
public:
    explicit WriteClaim(Connection::Impl& d) : d_(d) { d_.ClaimWrite(); }
    ~WriteClaim() { d_.site->ReleaseWriter(&d_.owner); }

private:
    Connection::Impl& d_;
};

}  // namespace

// Rows read as they are asked for, through a read-only handle of its own
// that holds one snapshot until the result closes or refreshes. Writes on
// the connection meanwhile neither fail on the old snapshot nor wait.
class OnDemandResult : public Result {
public:
    OnDemandResult(const Connection::Impl& source, SqlStep step, const Parameters& parameters)
        : step_(std::move(step)), parameters_(parameters) {
        Connection::Impl& twin = *twin_.d_;
        twin.lockTimeout = source.lockTimeout;
        twin.programName = source.programName;
        twin.OpenHandle(source.site, source.database, true);
        prepared_ = twin.Prepare(step_);
        columns_ = prepared_->columns;
        twin.Bind(prepared_->stmt, step_, parameters);
        Start();
    }
    ~OnDemandResult() override { prepared_.reset(); }

    void Refresh() override {
        sqlite3_reset(prepared_->stmt);
        sqlite::Exec(twin_.d_->handle, "COMMIT");
        values_.clear();
        total_ = -1;
        Start();
    }

    qsizetype TotalRowCount() override {
        if (total_ < 0) {
            SqlStep count = step_;
            count.sql = "SELECT COUNT(*) FROM (" + step_.sql + ")";
            count.columnTypes = {ValueType::Int64};
            const auto prepared = twin_.d_->Prepare(count);
            const StatementUse use(prepared);
            twin_.d_->Bind(use.Stmt(), count, parameters_);
            const int rc = sqlite3_step(use.Stmt());
            if (rc != SQLITE_ROW) twin_.d_->Fail(rc, count.sql);
            total_ = sqlite3_column_int64(use.Stmt(), 0);
        }
        return total_;
    }

protected:
    qsizetype FetchRows(qsizetype count) override {
        qsizetype fetched = 0;
        while (fetched < count) {
            const int rc = sqlite3_step(prepared_->stmt);
            if (rc == SQLITE_DONE) {
                atEnd_ = true;
                break;
            }
            if (rc != SQLITE_ROW) twin_.d_->Fail(rc, step_.sql);
            AppendRow(prepared_->stmt, columns_, values_);
            ++fetched;
        }
        return fetched;
    }

private:
    // The snapshot begins with the first row, read at once.
    void Start() {
        atEnd_ = false;
        sqlite::Exec(twin_.d_->handle, "BEGIN");
        FetchRows(1);
    }

    Connection twin_;  // read-only; server objects in the statement run on it
    SqlStep step_;
    Parameters parameters_;
    std::shared_ptr<Prepared> prepared_;
    qsizetype total_ = -1;
};

void Connection::Impl::OpenHandle(std::shared_ptr<SiteState> state, const QString& databaseName,
                                  bool readOnly) {
    site = std::move(state);
    database = databaseName;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(site->Path().toUtf8().constData(), &handle, flags, nullptr);
    try {
        if (rc != SQLITE_OK) sqlite::ThrowError(handle, rc, {});
        sqlite3_extended_result_codes(handle, 1);
        ApplyLockTimeout();
        SiteDialect().ConfigureHandle(handle);
        if (!readOnly) sqlite::Exec(handle, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
        catalogue = std::make_unique<SiteCatalogue>(handle, database);

        bool known = false;
        std::vector<std::pair<QString, QString>> attached;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "SELECT Name, FileName FROM site_databases";
        int step = sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
        while (step == SQLITE_OK || step == SQLITE_ROW) {
            step = sqlite3_step(stmt);
            if (step != SQLITE_ROW) break;
            const QString name = sqlite::ColumnValue(stmt, 0, ValueType::Text).toString();
            const QString file = sqlite::ColumnValue(stmt, 1, ValueType::Text).toString();
            known = known || name.compare(database, Qt::CaseInsensitive) == 0;
            if (!file.isEmpty()) attached.emplace_back(name, file);
        }
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE) sqlite::ThrowError(handle, step, sql);
        if (!known)
            throw EDatabaseError(
                QStringLiteral("Cannot open database \"%1\": the site holds no such database.")
                    .arg(database),
                4060);
        const QDir folder = QFileInfo(site->Path()).absoluteDir();
        for (const auto& [name, file] : attached)
            sqlite::Exec(handle, QStringLiteral("ATTACH DATABASE %1 AS \"%2\"")
                                     .arg(QuotedStr(folder.absoluteFilePath(file)), name)
                                     .toUtf8());
        InstallServerObjects(handle, owner, pending);
    } catch (...) {
        CloseHandle();
        throw;
    }
}

void Connection::Impl::CloseHandle() {
    prepared.Clear();
    catalogue.reset();
    sqlite3_close_v2(handle);
    handle = nullptr;
    site.reset();
}

void Connection::Impl::RequireOpen() const {
    if (!handle)
        throw EDatabaseError(QStringLiteral("The connection %1 is not open.").arg(programName));
}

void Connection::Impl::ApplyLockTimeout() const {
    if (!handle) return;
    if (lockTimeout < 0)
        sqlite3_busy_handler(handle, WaitWithoutLimit, nullptr);
    else
        sqlite3_busy_timeout(handle, lockTimeout);
}

void Connection::Impl::Fail(int code, const QByteArray& sql) {
    if (writing && sqlite3_get_autocommit(handle)) {
        // SQLite ended the transaction itself; its writes are gone.
        writing = false;
        lost = true;
        site->ReleaseWriter(&owner);
    }
    if (pending) std::rethrow_exception(std::exchange(pending, nullptr));
    sqlite::ThrowError(handle, code, sql);
}

std::shared_ptr<Prepared> Connection::Impl::Prepare(const SqlStep& step) {
    auto* cached = prepared.Find(step.sql);
    if (cached && !(*cached)->busy) return *cached;
    auto statement = std::make_shared<Prepared>();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(handle, step.sql.constData(), step.sql.size(),
                                      SQLITE_PREPARE_PERSISTENT, &statement->stmt, &tail);
    if (rc != SQLITE_OK) Fail(rc, step.sql);
    if (!QByteArray(tail).trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("One statement expected: ") +
                             QString::fromUtf8(step.sql));
    const int count = sqlite3_column_count(statement->stmt);
    for (int i = 0; i < count; ++i) {
        ValueType type = i < static_cast<int>(step.columnTypes.size()) ? step.columnTypes[i]
                                                                       : ValueType::Unknown;
        if (type == ValueType::Unknown)
            type =
                ValueTypeOfDeclared(QString::fromUtf8(sqlite3_column_decltype(statement->stmt, i)));
        statement->columns.push_back(
            {QString::fromUtf8(sqlite3_column_name(statement->stmt, i)), type});
    }
    if (!cached) prepared.Insert(step.sql, statement);
    return statement;
}

void Connection::Impl::Bind(sqlite3_stmt* stmt, const SqlStep& step, const Parameters& parameters) {
    for (const ParameterUse& use : step.parameters) {
        const Parameter* parameter = parameters.Find(use.name);
        if (!parameter)
            throw EDatabaseError(QStringLiteral("Parameter '%1' has no value.").arg(use.name));
        const QVariant value = use.convert ? use.convert(parameter->value) : parameter->value;
        for (int position : use.positions)
            if (const int rc = sqlite::Bind(stmt, position, value); rc != SQLITE_OK)
                Fail(rc, step.sql);
    }
}

std::unique_ptr<Result> Connection::Impl::Run(const QString& sql, Parameters& parameters) {
    RequireOpen();
    const auto translation = site->Translate(sql, database, *catalogue);
    std::unique_ptr<Result> result;
    qint64 changed = 0;
    for (const SqlStep& step : translation->steps) {
        std::unique_ptr<Result> next = RunStep(step, parameters);
        if (!next) continue;
        if (step.effect == StepEffect::WritesSite) changed = next->RowsAffected();
        if (!result || next->ColumnCount() > 0) result = std::move(next);
    }
    if (!result) result = std::make_unique<Result>();
    result->SetRowsAffected(changed);
    return result;
}

std::unique_ptr<Result> Connection::Impl::RunStep(const SqlStep& step, Parameters& parameters) {
    if (step.effect == StepEffect::CallsProcedure) return CallEscape(step.call, parameters);
    std::optional<WriteClaim> claim;
    if (step.effect == StepEffect::WritesSite) {
        claim.emplace(*this);
        BeginWrite();
    }
    const std::shared_ptr<Prepared> statement = Prepare(step);
    const StatementUse use(statement);
    Bind(use.Stmt(), step, parameters);
    auto result = std::make_unique<CompleteResult>(statement->columns);
    int rc;
    while ((rc = sqlite3_step(use.Stmt())) == SQLITE_ROW)
        result->Append(use.Stmt());
    if (rc != SQLITE_DONE) Fail(rc, step.sql);
    if (!sqlite3_stmt_readonly(use.Stmt())) result->SetRowsAffected(sqlite3_changes64(handle));
    if (!step.assignments.empty()) {
        const std::vector<QVariant> row =
            result->RowCount() > 0 ? result->TakeFirstRow() : std::vector<QVariant>();
        for (std::size_t i = 0; i < step.assignments.size(); ++i)
            parameters.Set(step.assignments[i], i < row.size() ? row[i] : QVariant(),
                           ParameterDirection::Output);
        return std::make_unique<Result>();
    }
    return result;
}

std::shared_ptr<const ServerObject> Connection::Impl::FindObject(const QString& name) const {
    auto object = Registry::Instance().Find(name);
    if (!object)
        throw EDatabaseError(QStringLiteral("Could not find stored procedure '%1'.").arg(name),
                             2812);
    return object;
}

// The escape's arguments go to the declared parameters by position.
std::unique_ptr<Result> Connection::Impl::CallEscape(const ProcedureCall& call,
                                                     Parameters& caller) {
    const auto object = FindObject(call.name);
    const std::vector<ParameterInfo> declared = object->Arguments();
    if (call.arguments.size() > declared.size())
        throw EDatabaseError(
            QStringLiteral("Procedure or function %1 has too many arguments specified.")
                .arg(object->Name()),
            8144);
    Parameters parameters;
    for (std::size_t i = 0; i < declared.size(); ++i)
        parameters.Set(declared[i].name,
                       i < call.arguments.size() ? caller.Value(call.arguments[i]) : QVariant(),
                       declared[i].direction);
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
    if (!inTransaction || writing) return;
    ClaimWrite();
    try {
        sqlite::Exec(handle, "BEGIN IMMEDIATE");
    } catch (...) {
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
    const bool wasLost = lost;
    if (writing) {
        if (commit && !wasLost) {
            try {
                sqlite::Exec(handle, "COMMIT");
            } catch (...) {
                // A failed COMMIT may leave the transaction open for a Rollback.
                if (!sqlite3_get_autocommit(handle)) throw;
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
    if (commit && wasLost)
        throw EDatabaseError(QStringLiteral("The transaction of %1 was rolled back after an error; "
                                            "nothing was committed.")
                                 .arg(owner.Description()));
}

Connection::Connection() : d_(std::make_unique<Impl>(*this)) {}

Connection::~Connection() {
    Close();
}

void Connection::Open(const QString& connectionString, const QString& configFolder) {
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
    d_->OpenHandle(SiteState::For(path), settings.initialCatalog, false);
}

void Connection::Close() {
    if (!d_->handle) return;
    if (d_->inTransaction) {
        try {
            d_->EndTransaction(false);
        } catch (const Exception&) {
            // Closing ends the transaction anyway.
        }
    }
    d_->CloseHandle();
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
    return QStringLiteral("%1 (database %2)").arg(d_->programName, d_->database);
}

int Connection::LockTimeout() const {
    return d_->lockTimeout;
}

void Connection::SetLockTimeout(int milliseconds) {
    d_->lockTimeout = milliseconds;
    d_->ApplyLockTimeout();
}

qint64 Connection::Execute(const QString& sql, Parameters& parameters) {
    return d_->Run(sql, parameters)->RowsAffected();
}

qint64 Connection::Execute(const QString& sql, Parameters&& parameters) {
    return Execute(sql, parameters);
}

QStringList Connection::ParameterNames(const QString& sql) {
    d_->RequireOpen();
    const auto translation = d_->site->Translate(sql, d_->database, *d_->catalogue);
    return QStringList(translation->parameters.begin(), translation->parameters.end());
}

std::unique_ptr<Result> Connection::Query(const QString& sql, Parameters& parameters, Fetch fetch) {
    if (fetch == Fetch::All) return d_->Run(sql, parameters);
    d_->RequireOpen();
    const auto translation = d_->site->Translate(sql, d_->database, *d_->catalogue);
    if (translation->steps.size() != 1 || translation->steps.front().effect != StepEffect::Reads)
        throw EDatabaseError(
            QStringLiteral("Only a single reading statement can be fetched on demand: ") + sql);
    return std::make_unique<OnDemandResult>(*d_, translation->steps.front(), parameters);
}

std::unique_ptr<Result> Connection::Query(const QString& sql, Parameters&& parameters,
                                          Fetch fetch) {
    return Query(sql, parameters, fetch);
}

std::unique_ptr<Result> Connection::CallProcedure(const QString& name, Parameters& parameters) {
    d_->RequireOpen();
    return d_->FindObject(name)->Run(*this, parameters);
}

void Connection::StartTransaction() {
    d_->RequireOpen();
    if (d_->inTransaction)
        throw EDatabaseError(
            QStringLiteral("The connection %1 is already in a transaction.").arg(Description()));
    d_->inTransaction = true;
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
    return *d_->catalogue;
}

}  // namespace db
