/*
 * Checks what passes from a closed connection to the next one on the same database, and what must
 * not: temporary tables, open transactions, lock timeouts and knowledge of the schema. Most tests
 * first open a keeper, then close one connection so that its handle is parked, and look at what a
 * later connection sees. Reuse itself is measured by counting this process's descriptors on the
 * site file through /proc. Child processes supply the schema changes and locks that have to come
 * from outside this process.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/SiteFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

// A closed connection leaves its handle to the next connection of this
// process to the same database: what the next one sees must be what a fresh
// handle would show it.

namespace {

// The brackets keep the hyphen and the dots inside one table name; the ## prefix makes the table
// visible to all sessions.
const QString LockTable = QStringLiteral("[tempdb].[dbo].[##LOCK-OFFENSE.Reports.reuse]");

QString CreateLock() {
    return QStringLiteral("CREATE TABLE %1(UniqueKey VARCHAR(22), UserName VARCHAR(30))")
        .arg(LockTable);
}

// The table name goes into the statement as it is, so callers pass it ready for SQL. A table that
// does not exist ends in EDatabaseError, which one test relies on.
qint64 Count(db::Connection& connection, const QString& table) {
    return connection.Query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table)
        ->Value(0, 0)
        .toLongLong();
}

// The descriptors of this process open on the file.
int OpenDescriptors(const QString& file) {
    // The links under /proc/self/fd name resolved paths, so the file's path has to be resolved too
    // before the two can be equal. The file must exist, since canonicalFilePath gives an empty
    // string otherwise.
    const QString target = QFileInfo(file).canonicalFilePath();
    int open = 0;
    // The descriptor that the listing itself needs points to the directory and so does not match.
    for (const QFileInfo& entry :
         QDir(QStringLiteral("/proc/self/fd"))
             .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open += entry.symLinkTarget() == target;
    return open;
}

// Arguments: the site's root and the table's name, Holds without one.
int CreateOwnedTable(const QStringList& arguments) {
    // Runs in a child process, so that the table appears without any connection of the parent
    // having made it. The root is required; only the table's name has a default.
    db::SiteFile::Open(test::SitePaths(arguments.at(0)).SiteFile())
        .CreateSessionOwnedTable(QStringLiteral("RMS"), arguments.value(1, QStringLiteral("Holds")),
                                 QStringLiteral("RecordKey varchar(30)"));
    return 0;
}
// The name has to equal the one the tests pass to RunChild.
const test::ChildRoutineRegistrar createOwnedTable("create-owned-table", CreateOwnedTable);

// The connection the function ran on, and its count of Reports.
const db::Connection* ranOn = nullptr;
// Queries back through the connection it is given and hands the count over as the return value; a
// scalar function has no rows to return, hence the null result. The noted pointer is only
// compared, never followed.
std::unique_ptr<db::Result> CountReports(db::Connection& connection, db::Parameters& parameters) {
    ranOn = &connection;
    parameters.Set(db::ReturnValueName, Count(connection, QStringLiteral("Reports")));
    return nullptr;
}

class HandleReuseTest : public ::testing::Test {
protected:
    HandleReuseTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                          QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY, SeenRows INT"));
    }

    // An open connection keeps the site's handles alive between the test's own.
    std::unique_ptr<db::Connection> Keeper() { return site_.Connect(QStringLiteral("RMS")); }

    test::TempSite site_;
};

}  // namespace

TEST_F(HandleReuseTest, TheNextConnectionTakesTheHandleInASessionOfItsOwn) {
    const auto keeper = Keeper();
    // Taken with the keeper already open, so that a rise after first is closed can only come from
    // the handle it left behind.
    const int before = OpenDescriptors(site_.SiteFile());
    auto first = site_.Connect(QStringLiteral("OFFENSE"));
    first->Execute(CreateLock());
    first->Execute(QStringLiteral("INSERT INTO ") + LockTable +
                   QStringLiteral(" (UniqueKey, UserName) VALUES ('1', 'jo')"));
    first.reset();
    const int parked = OpenDescriptors(site_.SiteFile());
    EXPECT_GT(parked, before) << "the handle stays open for the next connection";

    const auto next = site_.Connect(QStringLiteral("OFFENSE"));
    EXPECT_EQ(OpenDescriptors(site_.SiteFile()), parked) << "no second handle was opened";
    // The lock of the closed connection went with its session: the table is
    // made again, and now held by the new session.
    next->Execute(CreateLock());
    // Tried from a different session: the name is taken for everyone as long as next holds the
    // table.
    EXPECT_THROW(keeper->Execute(CreateLock()), EDatabaseError);
}

TEST_F(HandleReuseTest, ConnectionsOpenAtOnceKeepTheirOwnHandlesAndTransactions) {
    const auto keeper = Keeper();
    // Leaves one handle waiting before two connections are opened together, which must not end up
    // sharing it.
    site_.Connect(QStringLiteral("OFFENSE")).reset();
    const auto writer = site_.Connect(QStringLiteral("OFFENSE"));
    const auto reader = site_.Connect(QStringLiteral("OFFENSE"));
    writer->StartTransaction();
    writer->Execute(QStringLiteral("INSERT INTO Reports (Name, SeenRows) VALUES ('a', 0)"));
    // The insert is not committed, so the reader still counts 0. Its own insert then fails on the
    // writer's lock; on a shared handle it would have joined the writer's transaction instead.
    EXPECT_EQ(Count(*reader, QStringLiteral("Reports")), 0);
    EXPECT_THROW(reader->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES ('b')")),
                 EDatabaseError);
    writer->Commit();
    EXPECT_EQ(Count(*reader, QStringLiteral("Reports")), 1);
}

TEST_F(HandleReuseTest, AConnectionClosedInATransactionLeavesNothingOfItToTheNext) {
    const auto keeper = Keeper();
    auto first = site_.Connect(QStringLiteral("OFFENSE"));
    first->StartTransaction();
    first->Execute(QStringLiteral("INSERT INTO Reports (Name, SeenRows) VALUES ('a', 0)"));
    // Closed with neither Commit nor Rollback, so closing has to undo the insert before the handle
    // is passed on.
    first.reset();
    const auto next = site_.Connect(QStringLiteral("OFFENSE"));
    EXPECT_FALSE(next->InTransaction());
    EXPECT_EQ(Count(*next, QStringLiteral("Reports")), 0);
    // The write lock went with the rollback: the keeper writes at once.
    keeper->Execute(QStringLiteral("INSERT INTO Reports (Name, SeenRows) VALUES ('b', 0)"));
}

TEST_F(HandleReuseTest, ASchemaChangeOfAnotherProcessReachesTheNextConnection) {
    const auto keeper = Keeper();
    // Parks a handle that was opened before Holds exists; the child makes the table only
    // afterwards.
    site_.Connect(QStringLiteral("RMS")).reset();
    EXPECT_EQ(test::RunChild(QStringLiteral("create-owned-table"), {site_.Root()}).exitCode, 0);

    // The new table's rows belong to the session that wrote them, which a
    // handle opened before the table existed could not know.
    const auto next = site_.Connect(QStringLiteral("RMS"));
    next->Execute(QStringLiteral("INSERT INTO Holds (RecordKey) VALUES ('R1')"));
    const auto other = site_.Connect(QStringLiteral("RMS"));
    // While next is open its row is visible to other sessions as well. Close ends the session and
    // takes the row along, so the count drops from 1 to 0 even though the handle may live on.
    EXPECT_EQ(Count(*other, QStringLiteral("Holds")), 1);
    next->Close();
    EXPECT_EQ(Count(*other, QStringLiteral("Holds")), 0);
}

TEST_F(HandleReuseTest, AnOpenConnectionFindsEachTableAnotherProcessMakesMeanwhile) {
    const auto open = site_.Connect(QStringLiteral("RMS"));
    // Two tables in turn, so that the connection has to notice a second change after it has
    // already taken in the first.
    for (const QString& table : {QStringLiteral("Holds"), QStringLiteral("Marks")}) {
        // The failed count makes the connection look for the table before it exists; that answer
        // must not be kept once the child has made it.
        EXPECT_THROW(Count(*open, table), EDatabaseError) << table.toStdString();
        // Stops the test on failure, as the insert below needs the table.
        ASSERT_EQ(test::RunChild(QStringLiteral("create-owned-table"), {site_.Root(), table}).exitCode,
                  0);
        open->Execute(QStringLiteral("INSERT INTO %1 (RecordKey) VALUES ('R1')").arg(table));
        EXPECT_EQ(Count(*open, table), 1) << table.toStdString();
    }
}

TEST_F(HandleReuseTest, ServerObjectsRunOnTheConnectionThatHoldsTheHandleNow) {
    const auto keeper = Keeper();
    site_.Connect(QStringLiteral("OFFENSE")).reset();
    // Registered after the handle was parked: the next connection finds it.
    db::Registry::Instance().Register(db::MakeServerObject(
        db::ObjectKind::ScalarFunction, QStringLiteral("fntv_CountReports"),
        {{db::ReturnValueName, db::ValueType::Int32, 0, db::ParameterDirection::ReturnValue}}, {},
        CountReports));
    const QString call = QStringLiteral("SELECT fntv_CountReports() AS N");
    const auto first = site_.Connect(QStringLiteral("OFFENSE"));
    EXPECT_EQ(first->Query(call)->Value(0, 0), 0);
    EXPECT_EQ(ranOn, first.get());
    // Closed but not destroyed: first keeps its address, so second is sure to have another one and
    // the pointer comparison below can tell them apart.
    first->Close();
    const auto second = site_.Connect(QStringLiteral("OFFENSE"));
    EXPECT_EQ(second->Query(call)->Value(0, 0), 0);
    EXPECT_EQ(ranOn, second.get());
    // The registry is shared by the whole process, so the function would otherwise stay for the
    // tests that follow.
    db::Registry::Instance().Unregister(QStringLiteral("fntv_CountReports"));
}

TEST_F(HandleReuseTest, TheLockTimeoutIsTheNewConnections) {
    const auto keeper = Keeper();
    // The parked handle comes from a connection with timeout 0, the next one asks for -1. If the 0
    // stayed with the handle, the insert below would fail on the child's lock instead of waiting
    // for it.
    site_.Connect(QStringLiteral("OFFENSE"), 0).reset();
    const auto waiting = site_.Connect(QStringLiteral("OFFENSE"), -1);
    test::ChildProcess child(QStringLiteral("hold-write"), {site_.Root(), QStringLiteral("300")});
    // The insert may start only once the child reports its lock, or there would be nothing to wait
    // for.
    ASSERT_EQ(child.ReadLine(), QStringLiteral("locked"));
    waiting->Execute(QStringLiteral("INSERT INTO Reports (Name, SeenRows) VALUES ('parent', 0)"));
    EXPECT_EQ(child.ReadLine(), QStringLiteral("committed"));
    EXPECT_EQ(child.Wait(), 0);
    // The parent's row and the one the child committed.
    EXPECT_EQ(Count(*waiting, QStringLiteral("Reports")), 2);
}

TEST_F(HandleReuseTest, TheSitesLastConnectionClosesEveryHandle) {
    {
        // The inner scope ends the keeper, the last connection, before the final count.
        const auto keeper = Keeper();
        // Twenty rounds with two connections each would leave 40 handles if every closed one were
        // kept; the limit is checked while the keeper still holds the site open.
        for (int i = 0; i < 20; ++i) {
            const auto a = site_.Connect(QStringLiteral("OFFENSE"));
            const auto b = site_.Connect(QStringLiteral("CFG"));
            Count(*a, QStringLiteral("Reports"));
        }
        EXPECT_LE(OpenDescriptors(site_.SiteFile()), 12) << "a few handles wait, not every one";
    }
    EXPECT_EQ(OpenDescriptors(site_.SiteFile()), 0);
}
