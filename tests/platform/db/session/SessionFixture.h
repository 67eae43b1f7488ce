#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/Session.h"
#include "platform/db/SessionStore.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;

namespace test {

// The columns of a record-lock table and of the edit-flag table, as the
// system declares them.
extern const std::vector<db::SessionColumn> kLockColumns;
extern const db::OwnedTable kEditFlags;

// A site file with an ordinary table EmpMast (PerNo, Name, CallNo) in a
// temporary folder, in WAL mode as the engine keeps it.
class SessionSite {
public:
    SessionSite();
    const QString& Path() const { return path_; }
    QString SessionFolder() const { return path_ + QStringLiteral("-sessions"); }

private:
    TempTree tree_;
    QString path_;
};

// A connection as the engine makes one: its own handle on the site file, its
// own session, and the owned tables installed on the handle.
class SessionConnection {
public:
    SessionConnection(const QString& siteFile, std::shared_ptr<db::SessionStore> store);
    ~SessionConnection();  // closes the handle, then ends the session
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;

    db::Session& Session() { return *session_; }
    sqlite3* Handle() const { return handle_; }

    // Runs a statement with positional values; its rows. Throws
    // std::runtime_error with SQLite's message on failure.
    std::vector<QVariantList> Query(const QString& sql, const QVariantList& values = {});
    void Exec(const QString& sql, const QVariantList& values = {}) { Query(sql, values); }

    // Activates an edit flag for the record: an owned row written by SQL.
    void InsertFlag(const QString& key, const QString& recordKey, const QString& perNo,
                    const QString& startDateTime = QStringLiteral("12/10/2026 8:40:00 AM"));
    // The edit flags of the record as the flag reads them: joined with EmpMast,
    // earliest first.
    std::vector<QVariantList> Flags(const QString& recordKey);

    // The lock table of a row with its holder, as a locking dataset takes it.
    void Lock(const QString& name, const QString& userName = QStringLiteral("jsmith"));

private:
    std::shared_ptr<db::Session> session_;
    sqlite3* handle_ = nullptr;
};

// The error number of the EDatabaseError that the call raises; -1 when it
// raises none.
template <typename Call>
int ErrorNumberOf(Call call) {
    try {
        call();
    } catch (const EDatabaseError& e) {
        return e.ErrorNumber();
    }
    return -1;
}

}  // namespace test
