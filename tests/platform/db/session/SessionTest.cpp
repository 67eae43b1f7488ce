/*
 * Checks the session layer inside one process: locks held as temp tables, edit flags written
 * through SQL, and the files that show which sessions are alive. The entries of kSessionCases run
 * one by one through a parameterised test, each on a new site and store, with connections a and b
 * standing for two users. Refusals are compared by error number, where -1 means that nothing was
 * raised. A separate test covers value conversion without a session.
 */
#include "platform/db/SessionFile.h"
#include "platform/db/SessionValues.h"
#include "tests/platform/db/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using test::ErrorNumberOf;
using test::kLockColumns;
using test::SessionConnection;
using test::SessionSite;
using Store = std::shared_ptr<db::SessionStore>;

const QString kName = QStringLiteral("##LOCK-Offense.Off_Per.K1");
const QString kReport = QStringLiteral("26-000123");

// A folder that does not exist lists as empty, so the result is also empty before any session has
// begun.
QStringList SessionFiles(const SessionSite& site) {
    return QDir(site.SessionFolder()).entryList(QDir::Files);
}

// run is a plain function pointer, so the lambdas in the table cannot capture and get the site and
// store as arguments. name becomes part of the test's name, where GoogleTest accepts letters,
// digits and underscores, and no duplicates.
struct SessionCase {
    const char* name;
    void (*run)(const SessionSite& site, const Store& store);
};

// Error numbers in these cases: 2714 the name is taken, 208 no such table, 3701 no table of the
// caller's to drop, 229 a write to another session's table, 207 an unknown column, 8152 a text too
// long for its column, 241 a text that is no valid date.
const SessionCase kSessionCases[] = {
    {"NormalCloseReleasesEverything",
     [](const SessionSite& site, const Store& store) {
         {
             // Leaving the inner scope is the normal close. Lock and flag belong to one session,
             // hence a single file while it is open and none afterwards.
             SessionConnection a(site.Path(), store);
             a.Lock(kName);
             a.InsertFlag("F1", kReport, "101");
             EXPECT_EQ(SessionFiles(site).size(), 1);
         }
         EXPECT_TRUE(SessionFiles(site).isEmpty());
         SessionConnection b(site.Path(), store);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().SelectTempTable(kName); }), 208);
         EXPECT_TRUE(b.Flags(kReport).empty());
         EXPECT_NO_THROW(b.Lock(kName));
     }},
    {"DisconnectEndsTheSessionThoughAHandleStillSharesIt",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         a.Lock(kName);
         a.InsertFlag("F1", kReport, "101");
         const QString first = a.Session().Id();
         // a's handle stays open and still shares the session object, so End has to release the
         // lock and the flag itself instead of waiting for the last reference to go. The object
         // stays usable: the next write begins a session with a new Id.
         a.Session().End();
         EXPECT_TRUE(a.Session().Id().isEmpty());
         EXPECT_TRUE(b.Flags(kReport).empty());
         EXPECT_NO_THROW(b.Lock(kName));
         a.InsertFlag("F2", kReport, "101");  // a new session
         EXPECT_NE(a.Session().Id(), first);
         EXPECT_EQ(b.Flags(kReport).size(), 1u);
     }},
    {"TwoSessionsOfOneProcessConflictLikeTwoProcesses",
     [](const SessionSite& site, const Store& store) {
         // Both connections share one store object and one process, so ownership has to be judged
         // by session. The upper-case and lower-case names must both reach a's table.
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         a.Lock(kName, "jsmith");
         a.InsertFlag("F1", kReport, "101");
         EXPECT_EQ(
             ErrorNumberOf([&] { b.Session().CreateTempTable(kName.toUpper(), kLockColumns); }),
             2714);
         const db::SessionRows holder = b.Session().SelectTempTable(kName.toLower());
         ASSERT_EQ(holder.rows.size(), 1u);
         EXPECT_EQ(holder.rows[0][4], QVariant("jsmith"));
         const auto flags = b.Flags(kReport);
         ASSERT_EQ(flags.size(), 1u);
         EXPECT_EQ(flags[0][2], QVariant("Jane Smith"));
         EXPECT_NE(a.Session().Id(), b.Session().Id());
     }},
    {"SecondCreateByTheHolderIsRefused",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         a.Lock(kName);
         // Holding the name gives no right to create it again, and the refused call must leave the
         // existing table and its row in place.
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().CreateTempTable(kName, kLockColumns); }), 2714);
         EXPECT_EQ(a.Session().SelectTempTable(kName).rows.size(), 1u);
     }},
    {"DropByAnotherSessionIsRefusedAndTheLockStays",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         a.Lock(kName);
         // Another session may read the table but not drop it. 3701 answers both that attempt and,
         // after a's own drop, a second drop of a table that is gone.
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().DropTempTable(kName); }), 3701);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(kName, kLockColumns); }), 2714);
         EXPECT_EQ(b.Session().SelectTempTable(kName).rows.size(), 1u);
         a.Session().DropTempTable(kName);
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().DropTempTable(kName); }), 3701);
         EXPECT_NO_THROW(b.Lock(kName));
     }},
    {"OnlyTheCreatorWritesItsTable",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         a.Lock(kName);
         // b can see the table, so the refusal is 229 and not 208; the row count shows that
         // nothing was added.
         EXPECT_EQ(
             ErrorNumberOf([&] { b.Session().InsertTempRow(kName, {"UserName"}, {"intruder"}); }),
             229);
         EXPECT_EQ(b.Session().SelectTempTable(kName).rows.size(), 1u);
     }},
    {"RollbackLeavesTheLockAndTheFlagUntilTheyAreReleased",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         // The transaction belongs to a's handle on the site, while the lock and the flag are kept
         // outside it. ROLLBACK undoes neither: b is still refused and still sees the flag, and
         // the name comes free only with a's drop.
         a.Exec("BEGIN");
         a.Lock(kName);
         a.InsertFlag("F1", kReport, "101");
         a.Exec("ROLLBACK");
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(kName, kLockColumns); }), 2714);
         EXPECT_EQ(b.Flags(kReport).size(), 1u);
         a.Session().DropTempTable(kName);
         EXPECT_NO_THROW(b.Lock(kName));
     }},
    {"ATableMadeWithItsFirstRowListsThatRowFirstAndDropsWhole",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         // Values are matched to columns by name: UserName is given first but reads back at index
         // 4, and ComputerName at 3. The row given with the create must list before the one
         // inserted later.
         const db::TempRow holder{{"UserName", "ComputerName"}, {"jsmith", "WS-07"}};
         a.Session().CreateTempTable(kName, kLockColumns, &holder);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(kName, kLockColumns); }), 2714);
         a.Session().InsertTempRow(kName, {"UserName"}, {"second"});
         const db::SessionRows read = b.Session().SelectTempTable(kName);
         ASSERT_EQ(read.rows.size(), 2u);
         EXPECT_EQ(read.rows[0][4], QVariant("jsmith"));
         EXPECT_EQ(read.rows[0][3], QVariant("WS-07"));
         EXPECT_EQ(read.rows[1][4], QVariant("second"));
         a.Session().DropTempTable(kName);
         // A table made again under the name starts empty.
         b.Session().CreateTempTable(kName, kLockColumns);
         EXPECT_TRUE(b.Session().SelectTempTable(kName).rows.empty());
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().DropTempTable(kName); }), 3701);
         // A first row the definition refuses makes no table.
         const db::TempRow wrong{{"NoSuchColumn"}, {"x"}};
         // This name is free, so the refusal comes from the row: 207. The 208 that b gets
         // afterwards shows that no empty table was left behind to block the name.
         EXPECT_EQ(ErrorNumberOf(
                       [&] { a.Session().CreateTempTable(kName + "-2", kLockColumns, &wrong); }),
                   207);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().SelectTempTable(kName + "-2"); }), 208);
     }},
    {"RowsWrittenInTurnEachReadBackAsGivenAndGoWithTheirTable",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         const QString other = kName + "-2";
         // Each entry is made, read and dropped before the next, with the table, columns or texts
         // changing. If anything of the previous row were kept, the second entry's "WS-07" would
         // come back under ComputerName instead of DatabaseName.
         const struct {
             QString table;
             db::TempRow row;
             QVariantList read;  // DatabaseName .. UserName
         } made[] = {
             {kName, {{"UserName", "ComputerName"}, {"jsmith", "WS-07"}},
              {QVariant(), QVariant(), QVariant(), "WS-07", "jsmith"}},
             // The same texts again, one of them under another column.
             {other, {{"UserName", "DatabaseName"}, {"jsmith", "WS-07"}},
              {"WS-07", QVariant(), QVariant(), QVariant(), "jsmith"}},
             {kName, {{"ComputerName", "UserName"}, {"WS-07", "ann"}},
              {QVariant(), QVariant(), QVariant(), "WS-07", "ann"}},
         };
         for (const auto& m : made) {
             a.Session().CreateTempTable(m.table, kLockColumns, &m.row);
             const db::SessionRows read = b.Session().SelectTempTable(m.table);
             ASSERT_EQ(read.rows.size(), 1u);
             EXPECT_EQ(read.rows[0].mid(0, 5), m.read);
             a.Session().DropTempTable(m.table);
         }
         // A text too long for its column is refused, though a shorter one was written last.
         const db::TempRow tooLong{{"UserName"}, {QString(31, u'x')}};
         // UserName holds 30 characters and this text has 31. The refused create must leave no
         // table, so the read that follows gives 208.
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().CreateTempTable(kName, kLockColumns, &tooLong); }),
                   8152);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().SelectTempTable(kName); }), 208);
         // Rows given after the first go with their table, each time it is made again.
         for (int round = 0; round < 2; ++round) {
             a.Lock(kName);
             a.Session().InsertTempRow(kName, {"UserName"}, {"second"});
             EXPECT_EQ(b.Session().SelectTempTable(kName).rows.size(), 2u);
             a.Session().DropTempTable(kName);
             b.Lock(kName);
             // One row, b's own: a "second" row left over from a's dropped table would make it
             // two.
             EXPECT_EQ(a.Session().SelectTempTable(kName).rows.size(), 1u);
             b.Session().DropTempTable(kName);
         }
     }},
    {"ATakenNameIsRefusedFirstWhateverItsRowAndNamesFoldBeyondASCII",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), store);
         const QString name = QStringLiteral("##LOCK-Ärzte.ÖL.K1");
         a.Lock(name);
         const db::TempRow wrong{{"NoSuchColumn"}, {"x"}};
         // On a free name this row would give 207. Getting 2714 shows that the name is tested
         // before the row.
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(name, kLockColumns, &wrong); }),
                   2714);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(name.toLower(), kLockColumns); }),
                   2714);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().DropTempTable(name.toLower()); }), 3701);
         EXPECT_EQ(b.Session().SelectTempTable(name.toUpper()).rows.size(), 1u);
         // The owner can drop the table under another spelling than the one it was created with, Ä
         // and Ö included.
         a.Session().DropTempTable(name.toUpper());
         EXPECT_NO_THROW(b.Lock(name.toLower()));
     }},
    {"DateTimeTextsReadBackAsDateTimes",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         a.Lock(kName);
         const db::SessionRows holder = a.Session().SelectTempTable(kName);
         ASSERT_EQ(holder.rows.size(), 1u);
         EXPECT_EQ(holder.columns[6].name, "TimeLocked");
         // Lock passed "12/10/2026 8:40:00 AM"; the declared DateTime type makes it a date and
         // time, read month first and in UTC.
         EXPECT_EQ(holder.rows[0][6],
                   QVariant(QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)));
         // The later flag is inserted first. As given, "12/10/2026" sorts before "12/9/2026",
         // since 1 comes before 9. The stored form puts the year first and pads with zeros, so
         // text order equals time order and F1 leads.
         a.InsertFlag("F2", kReport, "101", "12/10/2026 1:05:00 PM");
         a.InsertFlag("F1", kReport, "101", "12/9/2026 11:00:00 PM");
         const auto flags = a.Flags(kReport);  // ordered by time, not by text
         ASSERT_EQ(flags.size(), 2u);
         EXPECT_EQ(flags[0][4], QVariant("2026-12-09 23:00:00.000"));
         EXPECT_EQ(flags[1][4], QVariant("2026-12-10 13:05:00.000"));
         // Month 13 is refused on both routes: through SQL as a runtime_error from Query, through
         // the session as error 241.
         EXPECT_THROW(a.InsertFlag("F3", kReport, "101", "13/45/2026"), std::runtime_error);
         EXPECT_EQ(ErrorNumberOf(
                       [&] { a.Session().InsertTempRow(kName, {"TimeLocked"}, {"13/45/2026"}); }),
                   241);
     }},
    {"TablesOfOneColumnNameKeepTheirOwnDeclaredTypes",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         const QString stamp = QStringLiteral("12/10/2026 8:40:00 AM");
         // All three tables name their column Stamp, so the type has to come from each table's own
         // definition. The text is 21 characters long: CHAR(24) pads it with 3 blanks and
         // VARCHAR(30) returns it unchanged.
         const struct {
             QString name, type;
             QVariant read;
         } tables[] = {
             {"##STAMP-A", "DateTime", QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)},
             {"##STAMP-B", "VARCHAR(30)", stamp},
             {"##STAMP-C", "CHAR(24)", stamp + "   "},
         };
         for (int round = 0; round < 2; ++round)
             for (const auto& t : tables) {
                 SCOPED_TRACE(t.name.toStdString());
                 a.Session().CreateTempTable(t.name, {{"Stamp", t.type}});
                 a.Session().InsertTempRow(t.name, {}, {stamp});
                 const db::SessionRows read = a.Session().SelectTempTable(t.name);
                 ASSERT_EQ(read.rows.size(), 1u);
                 EXPECT_EQ(read.columns[0].type, t.type);
                 EXPECT_EQ(read.rows[0][0], t.read);
                 a.Session().DropTempTable(t.name);
             }
     }},
    {"AStoreWithSessionIndexesLosesThemAndStillEndsEachSessionAlone",
     [](const SessionSite& site, const Store& store) {
         const QByteArray storeFile = QFile::encodeName(site.Path() + "-sessions.db");
         // Runs SQL on the store file through a handle of its own and returns the first column of
         // each row. The callback's 0 tells SQLite to continue with the next row.
         const auto run = [&](const char* sql) {
             sqlite3* handle = nullptr;
             EXPECT_EQ(sqlite3_open(storeFile.constData(), &handle), SQLITE_OK);
             std::vector<QString> names;
             sqlite3_exec(
                 handle, sql,
                 [](void* into, int, char** values, char**) {
                     static_cast<std::vector<QString>*>(into)->push_back(values[0]);
                     return 0;
                 },
                 &names, nullptr);
             sqlite3_close(handle);
             return names;
         };
         run("PRAGMA journal_mode=WAL;"
             "CREATE TABLE temp_tables(name_key TEXT PRIMARY KEY, name TEXT NOT NULL,"
             "  session TEXT NOT NULL, columns BLOB NOT NULL) WITHOUT ROWID;"
             "CREATE INDEX temp_tables_session ON temp_tables(session);"
             "CREATE TABLE rows(id INTEGER PRIMARY KEY, table_key TEXT NOT NULL,"
             "  session TEXT NOT NULL, cells BLOB NOT NULL);"
             "CREATE INDEX rows_table ON rows(table_key);"
             "CREATE INDEX rows_session ON rows(session);");
         {
             SessionConnection a(site.Path(), store);
             SessionConnection b(site.Path(), store);
             a.Lock(kName);
             a.InsertFlag("F1", kReport, "101");
             b.Lock(kName + "-2");
             b.InsertFlag("F2", kReport, "101");
             // With no index on session left, ending a must still pick out a's rows alone: b keeps
             // its flag and its lock, and a's name comes free.
             a.Session().End();
             EXPECT_EQ(b.Flags(kReport).size(), 1u);
             EXPECT_EQ(b.Session().SelectTempTable(kName + "-2").rows.size(), 1u);
             EXPECT_NO_THROW(b.Lock(kName));
         }
         // Indexes that SQLite makes by itself, as for a PRIMARY KEY, have no SQL text, so the
         // filter leaves those made by CREATE INDEX.
         EXPECT_EQ(run("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
                   std::vector<QString>{"rows_table"});
         // Both connections closed with the scope above, so no row of either session may remain.
         EXPECT_TRUE(run("SELECT session FROM rows UNION ALL SELECT session FROM temp_tables")
                         .empty());
     }},
    {"AStoreOfTheLayoutWithoutFirstRowsTakesLocksMadeWithTheirHolder",
     [](const SessionSite& site, const Store& store) {
         sqlite3* handle = nullptr;
         ASSERT_EQ(sqlite3_open(QFile::encodeName(site.Path() + "-sessions.db").constData(),
                                &handle),
                   SQLITE_OK);
         // These tables have no place for a row given with the create. Making them succeeds only
         // while the store, though already constructed, has not yet made its own.
         ASSERT_EQ(sqlite3_exec(handle,
                                "PRAGMA journal_mode=WAL;"
                                "CREATE TABLE temp_tables(name_key TEXT PRIMARY KEY,"
                                "  name TEXT NOT NULL, session TEXT NOT NULL,"
                                "  columns BLOB NOT NULL) WITHOUT ROWID;"
                                "CREATE TABLE rows(id INTEGER PRIMARY KEY, table_key TEXT NOT NULL,"
                                "  session TEXT NOT NULL, cells BLOB NOT NULL);"
                                "CREATE INDEX rows_table ON rows(table_key);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(handle);
         // Two processes' stores open it; each sees the other's locks.
         const Store other = std::make_shared<db::SessionStore>(site.Path());
         SessionConnection a(site.Path(), store);
         SessionConnection b(site.Path(), other);
         const db::TempRow holder{{"UserName"}, {"jsmith"}};
         a.Session().CreateTempTable(kName, kLockColumns, &holder);
         b.Session().CreateTempTable(kName + "-2", kLockColumns, &holder);
         EXPECT_EQ(ErrorNumberOf([&] { b.Session().CreateTempTable(kName, kLockColumns); }), 2714);
         // b reads through its own store object, so the row has to arrive by way of the file.
         const db::SessionRows read = b.Session().SelectTempTable(kName);
         ASSERT_EQ(read.rows.size(), 1u);
         EXPECT_EQ(read.rows[0][4], QVariant("jsmith"));
         EXPECT_EQ(a.Session().SelectTempTable(kName + "-2").rows.size(), 1u);
     }},
    {"SessionFileThatCannotBeTestedCountsAsAlive",
     [](const SessionSite& site, const Store& store) {
         // Only a file that opens and proves unlocked shows a session dead. The link to itself
         // cannot be opened and the missing file is not there, so both count as alive: taking a
         // live session for dead would free locks it still holds.
         SessionConnection a(site.Path(), store);
         a.Lock(kName);
         const QString folder = site.SessionFolder();
         const QString unlocked = folder + "/unlocked.session";
         const QString loop = folder + "/loop.session";
         // The temporary QFile creates the file and closes it at the end of the statement, so
         // nothing holds a lock on it.
         QFile(unlocked).open(QIODevice::WriteOnly);
         ASSERT_EQ(
             ::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()),
             0);
         EXPECT_TRUE(db::SessionFile::IsAlive(folder, a.Session().Id()));
         EXPECT_FALSE(db::SessionFile::IsAlive(unlocked));
         EXPECT_TRUE(db::SessionFile::IsAlive(loop));
         EXPECT_TRUE(db::SessionFile::IsAlive(folder + "/missing.session"));
     }},
    {"SessionFilesAreTheSiteGroupsWhateverTheUmask",
     [](const SessionSite& site, const Store& store) {
         // Under umask 077 a file merely created with mode 0660 would end up as 0600, and the
         // site's other users could not open it to test the session. The mask covers the Lock call
         // because the first write creates the file; it applies to the whole process, so it is put
         // back.
         const mode_t previous = ::umask(077);
         SessionConnection a(site.Path(), store);
         a.Lock(kName);
         ::umask(previous);
         struct stat file {};
         ASSERT_EQ(::stat(QFile::encodeName(
                              db::SessionFile::PathOf(site.SessionFolder(), a.Session().Id()))
                              .constData(),
                          &file),
                   0);
         // The site's users test each other's sessions; nobody else reads them.
         EXPECT_EQ(file.st_mode & 0777, 0660u);
     }},
    {"ReadsBeginNoSession",
     [](const SessionSite& site, const Store& store) {
         // A session begins with the first write. Queries, and a drop that finds nothing, leave
         // the Id empty and create no file.
         SessionConnection a(site.Path(), store);
         EXPECT_TRUE(a.Flags(kReport).empty());
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().SelectTempTable(kName); }), 208);
         EXPECT_EQ(ErrorNumberOf([&] { a.Session().DropTempTable(kName); }), 3701);
         EXPECT_TRUE(a.Session().Id().isEmpty());
         EXPECT_TRUE(SessionFiles(site).isEmpty());
     }},
    {"OwnedTableTakesInsertAndSelectOnly",
     [](const SessionSite& site, const Store& store) {
         SessionConnection a(site.Path(), store);
         a.InsertFlag("F1", kReport, "101");
         // A flag exists, so each refusal is for the kind of statement and not for want of a row.
         // The error has to name the table, and the final count shows that the flag survived.
         for (const char* sql : {"UPDATE RMSEditFlags SET UserPerNo = '102'",
                                 "DELETE FROM RMSEditFlags", "DROP TABLE RMSEditFlags"}) {
             SCOPED_TRACE(sql);
             try {
                 a.Exec(sql);
                 ADD_FAILURE() << "not refused";
             } catch (const std::runtime_error& e) {
                 EXPECT_TRUE(QString::fromUtf8(e.what()).contains("RMSEditFlags"));
             }
         }
         EXPECT_EQ(a.Flags(kReport).size(), 1u);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class SingleProcess : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SingleProcess, Behaves) {
    SessionSite site;
    GetParam().run(site, std::make_shared<db::SessionStore>(site.Path()));
}

INSTANTIATE_TEST_SUITE_P(Sessions, SingleProcess, ::testing::ValuesIn(kSessionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionValues, StoredByTheDeclaredType) {
    // The stored form follows the declared type, whose letter case does not matter: dates become
    // sortable text with milliseconds (20 ms gives .020), CHAR pads with blanks to its length,
    // VARCHAR keeps trailing blanks, true becomes 1 for bit, and null stays null.
    struct Case {
        QVariant value;
        const char* type;
        QVariant stored;
    } cases[] = {
        {"12/10/2026 8:40:00 AM", "DateTime", "2026-12-10 08:40:00.000"},
        {"2026-12-10 08:40:00.000", "datetime", "2026-12-10 08:40:00.000"},
        {QDateTime(QDate(2026, 12, 10), QTime(13, 5, 1, 20), Qt::UTC), "DateTime",
         "2026-12-10 13:05:01.020"},
        {"ab", "CHAR(5)", "ab   "},
        {"ab  ", "VARCHAR(5)", "ab  "},
        {true, "bit", 1},
        {QVariant(), "DateTime", QVariant()},
        {42, "int", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " as " + c.type);
        EXPECT_EQ(db::ToStoredValue(c.value, c.type), c.stored);
    }
    // Six characters do not fit into five: the text is refused, not cut.
    EXPECT_EQ(ErrorNumberOf([] { db::ToStoredValue("abcdef", "VARCHAR(5)"); }), 8152);
    EXPECT_EQ(ErrorNumberOf([] { db::ToStoredValue("13/45/2026", "DateTime"); }), 241);
    EXPECT_EQ(db::FromStoredValue("2026-12-10 08:40:00.000", "DateTime"),
              QVariant(QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)));
    // A bit is stored as a number and comes back as a bool.
    EXPECT_EQ(db::FromStoredValue(0, "bit"), QVariant(false));
}

}  // namespace
