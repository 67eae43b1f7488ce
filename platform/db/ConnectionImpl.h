#pragma once

// The inside of a connection, shared by Connection.cpp and OnDemandResult.cpp.

#include "platform/db/Connection.h"
#include "platform/db/LruCache.h"
#include "platform/db/RecentStatements.h"
#include "platform/db/Session.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/SiteState.h"
#include "platform/db/Sqlite.h"
#include "platform/db/SqliteObjects.h"

#include <exception>
#include <memory>
#include <utility>

namespace db {

inline constexpr std::size_t PreparedStatementsPerConnection = 64;

// A prepared statement with the types its columns are handed out as.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    Result::ColumnList columns;
    bool busy = false;  // a statement of an outer call is running it

    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { sqlite3_finalize(stmt); }
};

// Appends one row of the statement's columns, converted by their types.
inline void AppendRow(sqlite3_stmt* stmt, const std::vector<Column>& columns,
                      std::vector<QVariant>& values) {
    if (values.empty()) values.reserve(columns.size());
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        values.push_back(sqlite::ColumnValue(stmt, i, columns[i].type));
}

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

// An incremental-blob handle open on a connection's handle. SQLite expires
// such a handle when a statement changes its row, so every statement on the
// connection closes the open ones first; their channels open them again for
// the next block.
struct OpenBlob {
    sqlite3_blob* handle = nullptr;
    void Close() { sqlite3_blob_close(std::exchange(handle, nullptr)); }
};

// Counts a statement that writes a site database, and fails the one that
// FailSiteWriteForTesting names.
void CountSiteWrite();

// An open SQLite handle and what was made for it: the schema SQLite read,
// the server objects and session tables installed, the statements prepared.
// Opening one costs more than most short-lived connections' statements, so
// a closing connection parks its handle for the next connection of this
// process to the same database (HandlePool).
struct HandleState {
    HandleState() = default;
    ~HandleState() { CloseSqlite(); }
    HandleState(const HandleState&) = delete;
    HandleState& operator=(const HandleState&) = delete;

    void Swap(HandleState& other) noexcept;
    // Statements first: the handle closes once nothing of it is left.
    void CloseSqlite();
    // As the file holds it now, whoever changed it; -1 when it cannot be read.
    qint64 SchemaVersion() noexcept;

    sqlite3* handle = nullptr;
    // The connection's session; an on-demand result's read handle shares it.
    // Ended at each close, it begins anew at the next owner's first write.
    std::shared_ptr<Session> session;
    std::unique_ptr<SiteCatalogue> catalogue;
    // Where the installed server objects run; follows the handle's owner.
    std::unique_ptr<ObjectCaller> caller = std::make_unique<ObjectCaller>();
    LruCache<QByteArray, std::shared_ptr<Prepared>> prepared{PreparedStatementsPerConnection};
    RecentStatements recent;
    sqlite3_stmt* schemaVersion = nullptr;  // prepared at first use
};

struct Connection::Impl : HandleState {
    explicit Impl(Connection& owner) : owner(owner) {}

    Connection& owner;
    std::shared_ptr<SiteState> site;
    QString database;
    QString programName;
    int lockTimeout = -1;
    bool inTransaction = false;  // marked by StartTransaction
    quint64 transaction = 0;     // which one of the process's, for the statement log
    bool writing = false;        // the transaction holds the site's write lock
    bool lost = false;           // SQLite rolled the transaction back after an error
    // Reads for another connection (OpenReadTwin): that connection's session
    // and statistics are left alone at close.
    bool readTwin = false;
    std::vector<OpenBlob*> openBlobs;
    // The read twin kept between blob reads, with the version of the schema
    // and the registered objects it was opened under: opening one reads the
    // whole schema. Readers give it back here, without their transaction; a
    // new slot at every close keeps a twin from outliving its site and session.
    struct IdleReadTwin {
        std::unique_ptr<Connection> twin;
        quint64 version = 0;
    };
    std::shared_ptr<IdleReadTwin> idleReadTwin = std::make_shared<IdleReadTwin>();

    void OpenHandle(std::shared_ptr<SiteState> state, std::shared_ptr<Session> shared,
                    const QString& databaseName, bool readOnly);
    // Takes over a handle that a closed connection parked.
    void ResumeHandle(std::shared_ptr<SiteState> state, std::unique_ptr<HandleState> parked,
                      const QString& databaseName);
    // Parks the handle when nothing of the session or a statement is left on
    // it; closes it otherwise.
    void ReleaseHandle();
    void CloseHandle();
    // Opens twin read-only on this connection's site, database and session,
    // for reads from a snapshot of their own.
    void OpenReadTwin(Connection& twin) const;
    void CloseBlobs();
    void RequireOpen() const;
    void ApplyLockTimeout() const;
    [[noreturn]] void Fail(int code, const SqlStep& step);
    [[noreturn]] void Fail(int code, const QByteArray& statement);

    std::shared_ptr<Prepared> Prepare(const SqlStep& step);
    // places: each parameter's place among the values, as the recent entry
    // keeps them; found by name when empty or -1.
    void Bind(sqlite3_stmt* stmt, const SqlStep& step, const Parameters& parameters,
              const std::vector<int>& places = {});
    std::unique_ptr<Result> Run(const QString& sql, Parameters& parameters);
    // The statement's translation for these parameters' value types.
    std::shared_ptr<RecentStatements::Entry> Translate(const QString& sql,
                                                       const Parameters& parameters);
    // slot: the step's statement as last prepared, kept for the next run.
    std::unique_ptr<Result> RunStep(const SqlStep& step, Parameters& parameters,
                                    std::shared_ptr<Prepared>& slot,
                                    const std::vector<int>& places);
    // firstRow: a Create's INSERT of the same batch, written with it.
    std::unique_ptr<Result> RunTempTable(const TempTableStep& step, const Parameters& parameters,
                                         const TempTableStep* firstRow = nullptr);
    std::unique_ptr<Result> CallEscape(const ProcedureCall& call, Parameters& caller);
    std::shared_ptr<const ServerObject> FindObject(const QString& name) const;

    void ClaimWrite();
    void BeginWrite();
    void EndTransaction(bool commit);
};

// Holds the claim on the site's write lock for one statement.
class WriteClaim {
public:
    explicit WriteClaim(Connection::Impl& d) : d_(d) { d_.ClaimWrite(); }
    ~WriteClaim() { d_.site->ReleaseWriter(&d_.owner); }
    WriteClaim(const WriteClaim&) = delete;
    WriteClaim& operator=(const WriteClaim&) = delete;

private:
    Connection::Impl& d_;
};

}  // namespace db
