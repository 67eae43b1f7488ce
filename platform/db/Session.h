#pragma once

#include "platform/db/SessionStore.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class SessionFile;

// The session of one connection: what a workstation's connection to the
// server was for state that dies with its holder. Two connections of one
// process are two sessions, and a reconnect starts a new one.
//
// The session begins lazily, at its first session-held write (a CREATE of a
// temporary table or an owned row): the many short-lived connections create no
// files. It ends at End() or with the object, and everything it held goes
// with it.
//
// A rollback of the connection's transaction does not undo the session's
// writes, as it did on SQL Server: they go at DROP or when the session ends.
// The edit flags roll back and then disconnect, so their rows still go at once.
class Session {
public:
    explicit Session(std::shared_ptr<SessionStore> store);
    ~Session();  // End()
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Ends the session now, whoever still shares the object (a handle with the
    // owned tables installed): its tables and rows go. The connection calls it
    // when it disconnects; a later write begins a new session.
    void End();

    // The random id; empty until the session has begun.
    QString Id() const;

    // Global temporary tables (##name; the dialect hands the statements over
    // parsed). Names ignore letter case. EDatabaseError with SQL Server's numbers:
    // CREATE of a name that a live session holds, this one included: 2714, at
    // once; INSERT, SELECT of a table nobody alive holds: 208; INSERT into
    // another session's table: 229; DROP of a table this session did not create:
    // 3701, and nothing changes.
    // A table made with its first row is one write: no other session ever
    // sees it without that row.
    void CreateTempTable(const QString& name, const std::vector<SessionColumn>& columns,
                         const TempRow* firstRow = nullptr);
    // Values by the named columns, or by all columns in order when none are named.
    void InsertTempRow(const QString& name, const QStringList& columns, const QVariantList& values);
    SessionRows SelectTempTable(const QString& name);
    void DropTempTable(const QString& name);

    // Rows of owned tables; the virtual tables of InstallSessionTables call these.
    // Values in declared column order; a row's id is its rowid.
    qint64 InsertOwnedRow(const OwnedTable& table, const QVariantList& values);
    std::vector<OwnedRow> OwnedRows(const OwnedTable& table);

private:
    const QString& Begin();

    std::shared_ptr<SessionStore> store_;
    std::unique_ptr<SessionFile> file_;
};

}  // namespace db
