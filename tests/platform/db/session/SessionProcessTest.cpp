/*
 * Checks across processes that locks and edit flags end with the process that made them. A test
 * starts a child under its routine's registered name, waits for a line saying the state is
 * reached, then kills the child or lets it finish, and looks at the result through a connection of
 * its own. These lines are what orders the two processes, so a child sends one only after the work
 * it announces.
 */
#include "tests/platform/db/session/SessionFixture.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

namespace {

using test::ChildProcess;
using test::ErrorNumberOf;
using test::kLockColumns;
using test::SessionConnection;
using test::SessionSite;

const QString kName = QStringLiteral("##LOCK-Offense.Off_Per.K1");
const QString kReport = QStringLiteral("26-000123");

// Takes a record lock and an edit flag, then holds them until killed.
int HoldLockAndFlag(const QStringList& arguments) {
    SessionConnection connection(arguments[0], std::make_shared<db::SessionStore>(arguments[0]));
    connection.Lock(kName, QStringLiteral("child"));
    connection.InsertFlag(QStringLiteral("F-child"), kReport, QStringLiteral("101"));
    // Sent once both are in place; the wait that follows keeps the connection, and so the session,
    // alive until the kill.
    test::SendLine(QStringLiteral("held"));
    test::ReceiveLine();
    return 0;
}
const test::ChildRoutineRegistrar holdLockAndFlag("hold-lock-and-flag", HoldLockAndFlag);

// An edit flag as the report editor holds one: inserted inside a transaction
// that stays open, then rolled back and disconnected.
int EditFlag(const QStringList& arguments) {
    {
        SessionConnection connection(arguments[0],
                                     std::make_shared<db::SessionStore>(arguments[0]));
        connection.Exec(QStringLiteral("BEGIN"));
        connection.InsertFlag(QStringLiteral("F-child"), kReport, QStringLiteral("101"));
        test::SendLine(QStringLiteral("active"));
        if (test::ReceiveLine() != u"end") return 1;
        connection.Exec(QStringLiteral("ROLLBACK"));
    }
    // The inner scope has closed the connection by now, so the parent may expect the flag to be
    // gone when it reads this line.
    test::SendLine(QStringLiteral("ended"));
    return 0;
}
const test::ChildRoutineRegistrar editFlag("edit-flag", EditFlag);

TEST(SessionProcesses, LockAndFlagDieWithTheirProcess) {
    SessionSite site;
    ChildProcess child(QStringLiteral("hold-lock-and-flag"), {site.Path()});
    ASSERT_EQ(child.ReadLine(), "held");

    SessionConnection parent(site.Path(), std::make_shared<db::SessionStore>(site.Path()));
    const db::SessionRows holder = parent.Session().SelectTempTable(kName);
    ASSERT_EQ(holder.rows.size(), 1u);
    EXPECT_EQ(holder.rows[0][4], QVariant("child"));
    EXPECT_EQ(parent.Flags(kReport).size(), 1u);
    // The lower-case name means the same table, so the create is refused as taken (2714) while the
    // child lives.
    EXPECT_EQ(
        ErrorNumberOf([&] { parent.Session().CreateTempTable(kName.toLower(), kLockColumns); }),
        2714);

    child.Kill();
    // A killed child runs no cleanup, so the parent's own calls have to find the session dead. 208
    // means that the table no longer exists.
    EXPECT_EQ(ErrorNumberOf([&] { parent.Session().SelectTempTable(kName); }), 208);
    EXPECT_TRUE(parent.Flags(kReport).empty());
    EXPECT_NO_THROW(parent.Lock(kName.toLower()));
    // The dead session's file went with its rows.
    EXPECT_EQ(QDir(site.SessionFolder()).entryList(QDir::Files),
              QStringList{parent.Session().Id() + ".session"});
}

TEST(SessionProcesses, DeadSessionWhoseFileCannotBeTestedStillHolds) {
    SessionSite site;
    ChildProcess child(QStringLiteral("hold-lock-and-flag"), {site.Path()});
    ASSERT_EQ(child.ReadLine(), "held");
    // The lock and the flag belong to one session, so there is exactly one file to replace.
    const QStringList files = QDir(site.SessionFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QByteArray file = QFile::encodeName(site.SessionFolder() + u'/' + files[0]);
    // A symbolic link to itself: every open fails.
    ASSERT_EQ(::unlink(file.constData()), 0);
    ASSERT_EQ(::symlink(file.constData(), file.constData()), 0);
    child.Kill();

    SessionConnection parent(site.Path(), std::make_shared<db::SessionStore>(site.Path()));
    // The child is dead, but its file cannot be opened to show that, so its lock and flag still
    // count.
    EXPECT_EQ(ErrorNumberOf([&] { parent.Session().CreateTempTable(kName, kLockColumns); }), 2714);
    EXPECT_EQ(parent.Flags(kReport).size(), 1u);

    // A plain unlocked file proves the session dead.
    ASSERT_EQ(::unlink(file.constData()), 0);
    QFile(QFile::decodeName(file)).open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(parent.Lock(kName));
    EXPECT_TRUE(parent.Flags(kReport).empty());
}

TEST(SessionProcesses, EditFlagInAnOpenTransaction) {
    SessionSite site;
    SessionConnection parent(site.Path(), std::make_shared<db::SessionStore>(site.Path()));
    {
        ChildProcess child(QStringLiteral("edit-flag"), {site.Path()});
        ASSERT_EQ(child.ReadLine(), "active");
        // The child's insert is uncommitted, yet the parent sees it: owned rows are not part of
        // the site's transaction.
        const auto flags = parent.Flags(kReport);
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags[0][0], QVariant("F-child"));
        EXPECT_EQ(flags[0][2], QVariant("Jane Smith"));
        // The flag's open transaction holds no lock on the site: this write,
        // under a busy timeout of 0, would fail on any wait.
        EXPECT_NO_THROW({
            parent.Exec(QStringLiteral("BEGIN IMMEDIATE"));
            parent.Exec(QStringLiteral("INSERT INTO EmpMast VALUES ('102', 'Lee Park', '9B')"));
            parent.Exec(QStringLiteral("COMMIT"));
        });
        child.WriteLine(QStringLiteral("end"));
        EXPECT_EQ(child.ReadLine(), "ended");
        // Closing the connection is what removes the flag; a rollback alone leaves it in place.
        EXPECT_TRUE(parent.Flags(kReport).empty());
        EXPECT_EQ(child.Wait(), 0);
    }
    // The same routine killed inside its transaction: neither the ROLLBACK nor a normal close
    // runs, and the flag still has to go.
    ChildProcess killed(QStringLiteral("edit-flag"), {site.Path()});
    ASSERT_EQ(killed.ReadLine(), "active");
    EXPECT_EQ(parent.Flags(kReport).size(), 1u);
    killed.Kill();
    EXPECT_TRUE(parent.Flags(kReport).empty());
}

}  // namespace
