/*
 * Runs transactions on two databases of a temporary site, OFFENSE and RMS, and checks who waits
 * for the write lock, who is refused, and what is left after a rollback, a close or a killed
 * process. Rivals in other processes are child routines registered here by name; a test starts one
 * through ChildProcess, and the two keep step by exchanging lines. The tests rely on one write
 * lock covering both databases and on either connection reaching both tables by their bare names.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QThread>
#include <functional>

namespace {

using test::ChildProcess;
using test::SitePaths;

// Reports lies in OFFENSE and Notes in RMS, so a transaction that writes both crosses databases.
// Name is the primary key in both, so a test that inserts a name again must first delete the old
// row or start on a new site.
void CreateTables(test::TempSite& site) {
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY, SeenRows INT"));
    site.CreateTable(QStringLiteral("RMS"), QStringLiteral("Notes"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
}

// Stores in SeenRows how many reports the insert saw before its own row. An aggregate without
// GROUP BY yields one row even from an empty table, so the first report is inserted too, with 0,
// and a second gets 1. The number tells which writer came first.
void AddReport(db::Connection& connection, const QString& name) {
    connection.Execute(
        QStringLiteral("INSERT INTO Reports (Name, SeenRows) SELECT :Name, COUNT(*) FROM Reports"),
        {{QStringLiteral("Name"), name}});
}

qint64 Count(db::Connection& connection, const QString& table) {
    // The table name is joined into the text because an SQL parameter can stand for a value but
    // not for a table. COUNT(*) returns a row even for an empty table, so row 0 is there to read.
    return connection.Query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table)
        ->Value(0, 0)
        .toLongLong();
}

// Holds the write lock with one row written, for the milliseconds given or
// until the parent says "commit".
int HoldWrite(const QStringList& arguments) {
    const auto connection = SitePaths(arguments.at(0)).Connect(QStringLiteral("OFFENSE"));
    connection->StartTransaction();
    AddReport(*connection, QStringLiteral("child"));
    // The lock comes with the first write, not with StartTransaction, so the parent may hear this
    // word only after the insert.
    test::SendLine(QStringLiteral("locked"));
    // The text of the received line is not looked at: whatever line comes ends the wait. An
    // argument other than "until-told" goes through toULong, which gives 0 for text that is no
    // number.
    if (arguments.at(1) == QLatin1String("until-told"))
        test::ReceiveLine();
    else
        QThread::msleep(arguments.at(1).toULong());
    connection->Commit();
    test::SendLine(QStringLiteral("committed"));
    return 0;
}
// The name must match the one the tests pass to ChildProcess.
const test::ChildRoutineRegistrar holdWrite("hold-write", HoldWrite);

int AddOne(const QStringList& arguments) {
    // Without a transaction the insert commits by itself. The temporary connection lives until the
    // end of this statement.
    AddReport(*SitePaths(arguments.at(0)).Connect(QStringLiteral("OFFENSE")), arguments.at(1));
    return 0;
}
const test::ChildRoutineRegistrar addOne("add-one", AddOne);

// Writes to OFFENSE and RMS in one transaction; after each step it says how
// far it came and waits for the parent's word to go on.
int WriteTwoDatabases(const QStringList& arguments) {
    const auto connection = SitePaths(arguments.at(0)).Connect(QStringLiteral("OFFENSE"));
    connection->StartTransaction();
    AddReport(*connection, QStringLiteral("child"));
    test::SendLine(QStringLiteral("first"));
    test::ReceiveLine();
    // Notes belongs to RMS but is written through the OFFENSE connection, which draws the second
    // database into the same transaction.
    connection->Execute(QStringLiteral("INSERT INTO Notes (Name) VALUES ('child')"));
    test::SendLine(QStringLiteral("second"));
    test::ReceiveLine();
    connection->Commit();
    test::SendLine(QStringLiteral("committed"));
    // Keeps the process alive after its commit, so that a kill at "committed" hits a running
    // process and not one that has already ended.
    test::ReceiveLine();
    return 0;
}
const test::ChildRoutineRegistrar writeTwoDatabases("write-two-databases", WriteTwoDatabases);

class TransactionTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so no test sees rows of another.
    TransactionTest() { CreateTables(site_); }
    test::TempSite site_;
};

}  // namespace

TEST_F(TransactionTest, AWriteWaitsWithoutLimitForAnotherProcess) {
    const auto connection = site_.Connect(QStringLiteral("OFFENSE"), -1);
    ChildProcess child(QStringLiteral("hold-write"), {site_.Root(), QStringLiteral("200")});
    ASSERT_EQ(child.ReadLine(), QStringLiteral("locked"));
    // Blocks until the child commits, about 200 ms after it took the lock; the -1 above sets no
    // limit to the wait.
    AddReport(*connection, QStringLiteral("parent"));
    EXPECT_EQ(child.ReadLine(), QStringLiteral("committed"));
    EXPECT_EQ(child.Wait(), 0);
    // The parent's row was written after the child's commit.
    const auto result =
        connection->Query(QStringLiteral("SELECT SeenRows FROM Reports WHERE Name = 'parent'"));
    // 1 means that the insert counted the child's committed row; 0 would mean that it had not
    // waited.
    EXPECT_EQ(result->Value(0, 0), 1);
}

TEST_F(TransactionTest, ALimitedLockTimeoutGivesUp) {
    // 0 fails at once; a limit fails once it has passed.
    for (const int lockTimeout : {0, 100}) {
        SCOPED_TRACE(lockTimeout);
        const auto connection = site_.Connect(QStringLiteral("OFFENSE"), lockTimeout);
        // The child holds the lock until told, so even on a slow machine it cannot let go before
        // the 100 ms have passed.
        ChildProcess child(QStringLiteral("hold-write"),
                           {site_.Root(), QStringLiteral("until-told")});
        ASSERT_EQ(child.ReadLine(), QStringLiteral("locked"));
        // Opening and reading never wait for a writer.
        EXPECT_EQ(Count(*site_.Connect(QStringLiteral("RMS"), 0), QStringLiteral("Reports")), 0);
        connection->StartTransaction();
        try {
            AddReport(*connection, QStringLiteral("parent"));
            ADD_FAILURE() << "the write did not fail";
        } catch (const EDatabaseError& e) {
            // 1222 is SQL Server's error number for a lock request that timed out.
            EXPECT_EQ(e.ErrorNumber(), 1222) << e.Message().toStdString();
        }
        connection->Rollback();
        child.WriteLine(QStringLiteral("commit"));
        EXPECT_EQ(child.ReadLine(), QStringLiteral("committed"));
        EXPECT_EQ(child.Wait(), 0);
        // The next round's child inserts the name "child" again, and that round expects to read 0
        // reports, so this round's row has to go.
        connection->Execute(QStringLiteral("DELETE FROM Reports"));
    }
}

TEST_F(TransactionTest, OverlappingWritesOfOneProcessFailAtOnceNamingBoth) {
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    const auto rms = site_.Connect(QStringLiteral("RMS"));
    // Both connections are used by this one thread, so waiting could never end: the commit that
    // frees the lock comes further down in the same thread.
    offense->StartTransaction();
    AddReport(*offense, QStringLiteral("first"));

    auto expectRefusal = [&] {
        try {
            rms->Execute(QStringLiteral("INSERT INTO Notes (Name) VALUES ('second')"));
            ADD_FAILURE() << "the second write did not fail";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("OFFENSE (database OFFENSE)")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String("RMS (database RMS)")))
                << e.Message().toStdString();
        }
    };
    expectRefusal();  // autocommit
    rms->StartTransaction();
    expectRefusal();  // in a transaction of its own
    // Reads do not wait.
    EXPECT_EQ(Count(*rms, QStringLiteral("Reports")), 0);
    rms->Rollback();

    offense->Commit();
    rms->Execute(QStringLiteral("INSERT INTO Notes (Name) VALUES ('second')"));
    // The count of 1 also shows that neither refused insert left a row behind.
    EXPECT_EQ(Count(*rms, QStringLiteral("Notes")), 1);
}

TEST_F(TransactionTest, ReadsBeforeTheFirstWriteSeeTheLatestCommit) {
    const auto connection = site_.Connect(QStringLiteral("OFFENSE"));
    connection->StartTransaction();
    EXPECT_EQ(Count(*connection, QStringLiteral("Reports")), 0);
    // The parent's transaction has only read so far and holds no write lock, so the child can
    // insert and commit while it is open.
    ChildProcess child(QStringLiteral("add-one"), {site_.Root(), QStringLiteral("child")});
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_EQ(Count(*connection, QStringLiteral("Reports")), 1);
    AddReport(*connection, QStringLiteral("parent"));
    EXPECT_EQ(Count(*connection, QStringLiteral("Reports")), 2);
    connection->Rollback();
    // The count went 0, 1 with the child's row, 2 with the parent's own, and now 1: the rollback
    // takes back the parent's row but not the child's.
    EXPECT_EQ(Count(*connection, QStringLiteral("Reports")), 1);
    EXPECT_FALSE(connection->InTransaction());
}

TEST_F(TransactionTest, ClosingRollsBackAndReleasesTheWriteLock) {
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    // With a timeout of 0 the insert below fails at once if closing left the lock held, instead of
    // hanging.
    const auto rms = site_.Connect(QStringLiteral("RMS"), 0);
    offense->StartTransaction();
    AddReport(*offense, QStringLiteral("dropped"));
    offense->Close();
    EXPECT_FALSE(offense->InTransaction());
    rms->Execute(QStringLiteral("INSERT INTO Notes (Name) VALUES ('after')"));
    EXPECT_EQ(Count(*rms, QStringLiteral("Reports")), 0);
    EXPECT_THROW(offense->Execute(QStringLiteral("DELETE FROM Reports")), EDatabaseError);
}

TEST_F(TransactionTest, AKilledWriterLeavesAllOrNothing) {
    struct Case {
        const char* killAfter;
        qint64 rowsLeft;
    } cases[] = {{"first", 0}, {"second", 0}, {"committed", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAfter);
        // The "committed" case leaves rows, and the child inserts the same names each time, so
        // each case gets its own site.
        test::TempSite site;
        CreateTables(site);
        ChildProcess child(QStringLiteral("write-two-databases"), {site.Root()});
        // For "second" the loop reads "first", answers it, reads "second" and stops without an
        // answer. The child then sits in ReceiveLine and gets no further before the kill.
        while (child.ReadLine() != QLatin1String(c.killAfter))
            child.WriteLine(QStringLiteral("go"));
        child.Kill();
        const auto connection = site.Connect(QStringLiteral("RMS"));
        EXPECT_EQ(Count(*connection, QStringLiteral("Reports")), c.rowsLeft);
        EXPECT_EQ(Count(*connection, QStringLiteral("Notes")), c.rowsLeft);
    }
}

TEST_F(TransactionTest, TheFailureHookFailsTheKthSiteWriteOfAnyConnection) {
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    const auto rms = site_.Connect(QStringLiteral("RMS"));
    struct Case {
        int k;
        // The counted writes are the first report, the note, the second report and the delete, in
        // that order. So k = 2 leaves two reports and no note, while k = 4 costs no row because
        // the delete matches none. With k = 0 nothing fails.
        qint64 reports, notes;  // rows after the five statements below
    } cases[] = {{0, 2, 1}, {1, 1, 1}, {2, 2, 0}, {3, 1, 1}, {4, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        offense->Execute(QStringLiteral("DELETE FROM Reports"));
        rms->Execute(QStringLiteral("DELETE FROM Notes"));
        // Starts the count anew, so it has to come after the two deletes, which are site writes
        // themselves.
        db::FailSiteWriteForTesting(c.k);
        int failures = 0;
        // Counts a failure and goes on, so that the writes after the failed one still run and are
        // counted.
        const auto attempt = [&](const std::function<void()>& write) {
            try {
                write();
            } catch (const EDatabaseError&) {
                ++failures;
            }
        };
        offense->StartTransaction();
        attempt([&] { AddReport(*offense, QStringLiteral("first")); });
        // Reads do not count.
        EXPECT_EQ(Count(*offense, QStringLiteral("Reports")), c.k == 1 ? 0 : 1);
        offense->Commit();
        attempt([&] { rms->Execute(QStringLiteral("INSERT INTO Notes (Name) VALUES ('n')")); });
        attempt([&] {
            // A table in tempdb is no part of the site, so neither creating nor dropping it
            // counts.
            rms->Execute(QStringLiteral(
                "CREATE TABLE [tempdb].[dbo].[##LOCK-Hook] (UniqueKey VARCHAR(22))"));
        });
        attempt([&] { rms->Execute(QStringLiteral("DROP TABLE [tempdb].[dbo].[##LOCK-Hook]")); });
        attempt([&] { AddReport(*offense, QStringLiteral("second")); });
        attempt([&] { offense->Execute(QStringLiteral("DELETE FROM Reports WHERE 1 = 0")); });
        EXPECT_EQ(failures, c.k == 0 ? 0 : 1);
        // The write made to fail is counted too, and so is the delete that changes no row.
        EXPECT_EQ(db::SiteWritesForTesting(), 4);
        EXPECT_EQ(Count(*offense, QStringLiteral("Reports")), c.reports);
        EXPECT_EQ(Count(*rms, QStringLiteral("Notes")), c.notes);
    }
    // The setting is shared by the connections of the process, so it is cleared for the tests that
    // run later.
    db::FailSiteWriteForTesting(0);
}
