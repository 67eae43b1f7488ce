#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/Result.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class BlobReader;
class BlobWriter;
struct BlobAddress;
class SiteCatalogue;

enum class Fetch {
    All,  // the result is complete when it opens
    // Reading statements: rows as they are asked for, in one snapshot that
    // the first row, read at once, fixes.
    OnDemand,
};

// One database of a site, as a workstation's session with the server was:
// each connection has its own SQLite handle. Statements are the system's SQL
// with ':Name' parameters; values go in and come out as QVariant.
class Connection {
public:
    Connection();
    ~Connection();  // closes; an open transaction rolls back
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Provider=SQLite;Data Source=<file>;Initial Catalog=<database>". A
    // relative Data Source resolves against configFolder, the Windows-form
    // folder of the site configuration file; drive letters and shares go
    // through the drive table. EDatabaseError for another Provider, a missing
    // site or database, or a refused site folder.
    void Open(const QString& connectionString, const QString& configFolder = QString());
    void Close();
    // Ends what the session held (its transaction, locks, temporary tables
    // and owned rows) as a reconnect would, keeping the open handle: what a
    // pooled reconnect did on the server, without reading the schema again.
    void ResetSession();
    bool IsOpen() const;

    QString Database() const;  // the Initial Catalog
    // The program name that messages give for this connection.
    QString ProgramName() const;
    void SetProgramName(const QString& name);
    // "OFFENSE (database Offense)"; "database Offense" without a program name.
    QString Description() const;

    // How long a write waits for another process's write lock, in milliseconds:
    // 0 fails at once, -1 (the default) waits without limit.
    int LockTimeout() const;
    void SetLockTimeout(int milliseconds);

    // The statement's parameter names, each once, in the order they first appear.
    QStringList ParameterNames(const QString& sql);

    // Runs the statements; returns the rows the last one changed.
    qint64 Execute(const QString& sql, Parameters& parameters);
    qint64 Execute(const QString& sql, Parameters&& parameters = {});
    // Runs the statements; the last result set is the result.
    std::unique_ptr<Result> Query(const QString& sql, Parameters& parameters,
                                  Fetch fetch = Fetch::All);
    std::unique_ptr<Result> Query(const QString& sql, Parameters&& parameters = {},
                                  Fetch fetch = Fetch::All);
    // A registered procedure by any form of its name; the parameters carry its
    // arguments in and its output parameters and RETURN_VALUE out. nullptr
    // when it returns no result set.
    // Rows::Skipped runs it for its output parameters alone.
    enum class Rows { Wanted, Skipped };
    std::unique_ptr<Result> CallProcedure(const QString& name, Parameters& parameters,
                                          Rows rows = Rows::Wanted);
    // Checks every procedure the site defines as data (CfgSiteProcedure);
    // EDatabaseError naming the first one refused.
    void CheckSiteProcedures();

    // Large values in blocks (see Blob.h). WriteBlob sets the value to size
    // zero bytes and returns the writer of its blocks; EDatabaseError when the
    // row is missing or not the only one of its key, or the size is above
    // MaxBlobSize(). ReadBlob gives nullptr when no row holds the key.
    std::unique_ptr<BlobWriter> WriteBlob(const BlobAddress& address, qint64 size);
    std::unique_ptr<BlobReader> ReadBlob(const BlobAddress& address);
    // The largest value a row can take: the engine's limit on a row less room
    // for the row's other columns.
    qint64 MaxBlobSize() const;

    // Marks the connection. The site's write lock is taken at the first
    // statement that writes; until then each statement reads the latest
    // committed state.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Samples every table of the site again for the query planner; worth it
    // after a bulk load. Closing refreshes what the connection's own
    // statements showed to be missing or stale.
    void UpdateStatistics();

    // What the dialect types statements against.
    const SiteCatalogue& Catalogue() const;

    struct Impl;

private:
    friend class OnDemandResult;
    std::unique_ptr<Impl> d_;
};

// For tests only: failure injection. Counting from this call, the k-th
// statement that writes a site database, on any connection of this process,
// raises EDatabaseError before it runs (its transaction stays as it was);
// 0 counts without failing. Lock tables and edit flags are not counted.
void FailSiteWriteForTesting(int k);
// The site writes counted since the last FailSiteWriteForTesting, the failed
// one included.
int SiteWritesForTesting();
// For tests only: a crash. Counting as above, the k-th statement that writes a
// site database ends the process with SIGKILL before it runs; 0 never.
void KillAtSiteWriteForTesting(int k);
// For tests only: MaxBlobSize() of every connection of this process; 0 gives
// the engine's own again.
void SetMaxBlobSizeForTesting(qint64 size);

// For benchmarks: while a log is set, every statement given to Execute or
// Query on any connection of this process is appended to it with its
// connection, parameter values and transaction, so that it can be run again
// as it ran (the statements of server objects it calls are not: they run
// again with it); nullptr stops logging.
struct LoggedStatement {
    Connection* connection;
    QString sql;
    Parameters parameters;
    // The connection's transaction the statement ran in, numbered in the
    // process from 1 on; 0 outside any.
    quint64 transaction = 0;
};
void SetStatementLogForTesting(std::vector<LoggedStatement>* log);

}  // namespace db
