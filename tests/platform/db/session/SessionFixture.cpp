/*
 * Builds the sites and connections that the session tests run on. A SessionSite makes the database
 * file; each SessionConnection opens its own handle on it and installs the edit-flag table, tied
 * to its session. Flags are written and read as SQL through Query, which turns SQLite failures
 * into exceptions, while Lock calls the session directly.
 */
#include "tests/platform/db/session/SessionFixture.h"

#include "platform/db/SessionTables.h"

#include <sqlite3.h>
#include <stdexcept>

namespace test {

// Tests read rows by position, so the order matters: index 3 is ComputerName, 4 is UserName and 6
// is TimeLocked.
const std::vector<db::SessionColumn> kLockColumns = {
    {"DatabaseName", "VARCHAR(30)"}, {"TableName", "VARCHAR(100)"}, {"UniqueKey", "VARCHAR(22)"},
    {"ComputerName", "VARCHAR(30)"}, {"UserName", "VARCHAR(30)"},   {"ProgramName", "VARCHAR(30)"},
    {"TimeLocked", "DateTime"},
};

const db::OwnedTable kEditFlags = {
    "RMSEditFlags",
    {{"UniqueKey", "varchar(22)"},
     {"RecordType", "varchar(10)"},
     {"RecordKey", "varchar(30)"},
     {"UserPerNo", "varchar(15)"},
     {"ComputerName", "varchar(30)"},
     {"ProgramName", "varchar(30)"},
     {"StartDateTime", "datetime"},
     {"ExclusiveLock", "bit"}},
};

namespace {

[[noreturn]] void Fail(sqlite3* handle, const QString& sql) {
    throw std::runtime_error(QStringLiteral("%1 (%2)")
                                 .arg(QString::fromUtf8(sqlite3_errmsg(handle)), sql)
                                 .toStdString());
}

}  // namespace

// tree_ has to be declared before path_, because members are initialised in declaration order and
// the path is built from the tree.
SessionSite::SessionSite() : path_(tree_.Path() + QStringLiteral("/Site.db")) {
    sqlite3* handle = nullptr;
    sqlite3_open(path_.toUtf8().constData(), &handle);
    // WAL mode is recorded in the file, so connections opened later find it set. The one employee
    // gives flags a name to join with.
    const char* schema =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE EmpMast(PerNo TEXT PRIMARY KEY, Name TEXT, CallNo TEXT);"
        "INSERT INTO EmpMast VALUES ('101', 'Jane Smith', '7A');";
    const int rc = sqlite3_exec(handle, schema, nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot create the test site");
}

SessionConnection::SessionConnection(const QString& siteFile,
                                     std::shared_ptr<db::SessionStore> store)
    : session_(std::make_shared<db::Session>(std::move(store))) {
    if (sqlite3_open(siteFile.toUtf8().constData(), &handle_) != SQLITE_OK) Fail(handle_, siteFile);
    sqlite3_busy_timeout(handle_, 0);  // any wait on the site fails instead of hanging
    db::InstallSessionTables(handle_, session_, {kEditFlags});
}

SessionConnection::~SessionConnection() {
    sqlite3_close(handle_);
    session_.reset();
}

// Runs one statement: sqlite3_prepare_v2 compiles only the first in the text, so BEGIN and COMMIT
// need calls of their own. Values that are not null are bound as text whatever their type. In the
// result NULL and integers keep their type and the rest become strings.
std::vector<QVariantList> SessionConnection::Query(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        Fail(handle_, sql);
    for (int i = 0; i < values.size(); ++i) {
        // The buffer lives for one pass of the loop, hence SQLITE_TRANSIENT, which makes SQLite
        // copy it.
        const QByteArray text = values[i].toString().toUtf8();
        if (values[i].isNull())
            sqlite3_bind_null(statement, i + 1);
        else
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
    }
    std::vector<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                case SQLITE_INTEGER:
                    row << qint64(sqlite3_column_int64(statement, c));
                    break;
                default:
                    row << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            }
        }
        rows.push_back(row);
    }
    // Finalizing reports the step's error again, so Fail can still read its message, and no open
    // statement is left to keep sqlite3_close from closing the handle.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) Fail(handle_, sql);
    return rows;
}

void SessionConnection::InsertFlag(const QString& key, const QString& recordKey,
                                   const QString& perNo, const QString& startDateTime) {
    Exec(QStringLiteral("INSERT INTO RMSEditFlags (UniqueKey, RecordType, RecordKey, UserPerNo, "
                        "ComputerName, ProgramName, StartDateTime, ExclusiveLock) "
                        "VALUES (?, 'Offense', ?, ?, 'WS-07', 'Tervala', ?, 0)"),
         {key, recordKey, perNo, startDateTime});
}

// The LEFT JOIN keeps a flag whose UserPerNo is not in EmpMast, with a null name. Callers use
// positions: 0 is UniqueKey, 2 the full name, 4 the start time.
std::vector<QVariantList> SessionConnection::Flags(const QString& recordKey) {
    return Query(
        QStringLiteral("SELECT F.UniqueKey, F.UserPerNo, E.Name AS UserFullName, "
                       "E.CallNo AS UserCallNo, F.StartDateTime, F.ExclusiveLock "
                       "FROM RMSEditFlags F LEFT JOIN EmpMast E ON E.PerNo = F.UserPerNo "
                       "WHERE F.RecordType = 'Offense' AND F.RecordKey = ? AND F.UniqueKey <> '' "
                       "ORDER BY F.StartDateTime"),
        {recordKey});
}

// Creating the table is what takes the lock: if the name is taken, CreateTempTable throws and no
// row is written.
void SessionConnection::Lock(const QString& name, const QString& userName) {
    session_->CreateTempTable(name, kLockColumns);
    session_->InsertTempRow(
        name,
        {"DatabaseName", "TableName", "UniqueKey", "ComputerName", "UserName", "ProgramName",
         "TimeLocked"},
        {"Offense", "Off_Per", "K1", "WS-07", userName, "Tervala", "12/10/2026 8:40:00 AM"});
}

}  // namespace test
