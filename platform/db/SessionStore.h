#pragma once

#include "platform/db/SessionValues.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <mutex>
#include <vector>

namespace db {

class SessionStoreDatabase;

// A table whose rows each belong to the session that wrote them (the edit
// flags): every session reads every live session's rows.
struct OwnedTable {
    QString name;
    std::vector<SessionColumn> columns;  // in declared order
};

// A stored row of an owned table, values in their stored form.
struct OwnedRow {
    qint64 id = 0;
    QVariantList values;
};

// A row for a global temporary table: values by the named columns, or by all
// columns in order when none are named.
struct TempRow {
    QStringList columns;
    QVariantList values;
};

// The rows of a global temporary table, typed by its declared columns.
struct SessionRows {
    std::vector<SessionColumn> columns;
    std::vector<QVariantList> rows;
};

// The session-held state of one site file: global temporary tables and the
// rows of owned tables, kept by live sessions (see Session). It lives beside
// the site file, outside the site's write lock and outside every transaction
// of its connections: a small SQLite database "<site>-sessions.db" and the
// folder "<site>-sessions" of session files.
//
// Every operation is one short transaction of its own, so a write is seen by
// every session at once and a read sees the current state. Writes are not
// synced (WAL, synchronous=NORMAL): the state dies with its sessions anyway.
// Only the start and the end of a session sync once, for the order below.
// Rows of dead sessions are invisible and are cleared when met, each session's
// liveness tested once per operation.
//
// No false states (a lock that nobody holds, or two holders of one lock):
// - a session's file is locked before it is visible, and visible and durable
//   before any row names it; its rows are durably deleted before it goes. So
//   every row names a session that holds its lock or has left an unlocked
//   file, whatever crashed or lost power in between, and a liveness test never
//   takes over on a doubt;
// - every acquire and release decides under the store's write lock, so a
//   release and a new acquire of one name cannot interleave.
//
// One object per site and process, shared by that process's sessions; the
// operations are those of Session, which carries the acting session's id.
class SessionStore {
public:
    explicit SessionStore(const QString& siteFile);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    const QString& Folder() const { return folder_; }

private:
    friend class Session;

    void CreateTempTable(const QString& session, const QString& name,
                         const std::vector<SessionColumn>& columns, const TempRow* firstRow);
    void InsertTempRow(const QString& session, const QString& name, const TempRow& row);
    SessionRows SelectTempTable(const QString& session, const QString& name);
    void DropTempTable(const QString& session, const QString& name);
    qint64 InsertOwnedRow(const QString& session, const OwnedTable& table,
                          const QVariantList& values);
    std::vector<OwnedRow> OwnedRows(const QString& session, const OwnedTable& table);
    // Clears the state of dead sessions that have left files, then their files.
    void ClearDeadSessions();
    // Deletes the rows of a session that ends; false when that failed.
    bool EndSession(const QString& session);

    SessionStoreDatabase& Db();
    // Durably deletes the rows of dead sessions, then their files; never raises.
    void ClearSessions(const QStringList& dead);
    template <typename Step>
    auto Write(const QString& session, Step step);

    QString siteFile_;
    QString folder_;
    std::mutex mutex_;
    std::unique_ptr<SessionStoreDatabase> db_;  // opened at first use
};

}  // namespace db
