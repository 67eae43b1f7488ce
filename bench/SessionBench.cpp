/*
 * Times taking and releasing a record lock against updating one row, both through one connection
 * to a small site file. The first benchmark to ask for the site builds it, and the other then
 * reuses the same file and open connection. The lock side creates a table, adds its holder's row
 * and drops it again, so each pass leaves the site as it found it.
 */
#include "bench/Ratios.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/os/Paths.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

// A record lock's round trip through the engine and the session store against
// one committed write of the site (synchronous=FULL), on one site on disk: the
// locked edit may cost no more than twice an unlocked one.

namespace {

// The record's key is part of the table's name, so a second create for the same key fails while
// the first table stands. The brackets let the name hold characters such as #, - and {.
const QString CreateLock = QStringLiteral(
    "CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.%1](  DatabaseName VARCHAR(30),  "
    "TableName    "
    "VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),  UserName     "
    "VARCHAR(30),  "
    "ProgramName  VARCHAR(30),  TimeLocked   DateTime)");
// Both %1 places take the same key from one arg call: the table's name and the UniqueKey value.
const QString HolderRow = QStringLiteral(
    "INSERT INTO [tempdb].[dbo].[##LOCK-OFFENSE.Offense.%1]  (DatabaseName, TableName, UniqueKey, "
    "ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('OFFENSE', 'Offense', '%1', 'WS1', "
    "'jsmith', 'Offense.exe', '12/10/2026 8:40:00 AM')");
const QString DropLock = QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Offense.%1]");

class LockSite {
public:
    static LockSite& Instance() {
        static LockSite site;
        return site;
    }
    db::Connection connection;

private:
    // folder_ is initialized before this body runs, so the path already lies in an existing
    // folder.
    LockSite() {
        const QString path = folder_.filePath(QStringLiteral("Locks.db"));
        db::SiteFile site = db::SiteFile::Create(path);
        site.CreateTable(
            QStringLiteral("OFFENSE"), QStringLiteral("Offense"),
            QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, SUP_TIME CHAR(5)"));
        site.Execute(QStringLiteral("INSERT INTO Offense VALUES ('K1', '08:40')"));
        connection.Open(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=OFFENSE")
                            .arg(os::DrivePath(path)));
    }
    QTemporaryDir folder_;
};

void BM_LockRoundTrip(benchmark::State& state) {
    db::Connection& connection = LockSite::Instance().connection;
    const QString key = QStringLiteral("0{8qLdYQlDxm4ZHMU9g|tl");
    const QString create = CreateLock.arg(key), insert = HolderRow.arg(key),
                  drop = DropLock.arg(key);
    for (auto _ : state) {
        // The order matters: the row needs its table, and without the drop the next pass would
        // create a name already in use.
        connection.Execute(create);
        connection.Execute(insert);
        connection.Execute(drop);
    }
}

void BM_CommittedUpdate(benchmark::State& state) {
    db::Connection& connection = LockSite::Instance().connection;
    const QString update =
        QStringLiteral("UPDATE Offense SET SUP_TIME = :Time WHERE UniqueKey = :UniqueKey");
    // Changes the stored time from one pass to the next: 08:01 first, 08:59 on pass 59, 08:00 on
    // pass 60. Two padded digits keep it within CHAR(5).
    int minute = 0;
    for (auto _ : state)
        connection.Execute(update,
                           {{QStringLiteral("Time"),
                             QStringLiteral("08:%1").arg(++minute % 60, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("UniqueKey"), QStringLiteral("K1")}});
}

}  // namespace

// At a ratio of 1.0 a locked edit costs at most one write for the lock plus one for the edit, 1 +
// 1 = 2.
static const bench::RatioRegistrar lockRoundTrip({"lock_roundtrip", "BM_LockRoundTrip",
                                                  "BM_CommittedUpdate", 1.0},
                                                 {BM_LockRoundTrip, BM_CommittedUpdate, 5});
