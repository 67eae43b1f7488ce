/*
 * Runs the SQL of record locks and edit flags through several connections to one temporary site
 * and checks who sees them, who is refused and what ends them: a close, a session reset, a drop by
 * the owner or the death of the process. The fixture builds the site; shared strings give the
 * statements, so tests and child processes meet on the same lock name and record. Two routines
 * registered by name run in a child process, report "holding" once their writes are done and then
 * block until killed. Refusals are compared by SQL Server error number: 2714 for a name in use,
 * 3701 for a refused drop, 208 for an unknown table and 207 for an unknown column.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

// The record locks and edit flags as the system writes them, through the
// engine: lock tables and owned rows live in the session store, outside the
// site's write lock and outside every transaction.

namespace {

// The name needs its brackets, since it holds characters such as '-', '.', '{' and '|'. HolderRow
// spells the same name out again, so the two must be changed together or the row goes to a table
// that was never made.
const QString LockName =
    QStringLiteral("[tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl]");

// The name is put into the text because a table name cannot be a bound parameter. LockAlike
// replaces the tail "TimeLocked   DateTime)" to add a column, so the spacing here matters: with
// other spacing the replace would find nothing and the insert into Count would fail.
QString CreateLock(const QString& name = LockName) {
    return QStringLiteral(
               "CREATE TABLE %1(  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey "
               "   "
               "VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  "
               "VARCHAR(30),  TimeLocked   DateTime)")
        .arg(name);
}

// The doubled quote in 'jo''brien' has to read back as jo'brien, and the text 12/10/2026 is month
// first, so it has to read back as 10 December. The last test replaces "(DatabaseName," in this
// text to get a row that fails.
const QString HolderRow = QStringLiteral(
    "INSERT INTO [tempdb].[dbo].[##LOCK-OFFENSE.Offense.0{8qLdYQlDxm4ZHMU9g|tl]  (DatabaseName, "
    "TableName, "
    "UniqueKey, ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('OFFENSE', 'Offense', "
    "'0{8qLdYQlDxm4ZHMU9g|tl', 'WS-RECORDS01', 'jo''brien', 'Offense.exe', '12/10/2026 8:40:00 "
    "AM')");

// RMS.. names the database and leaves the owner out. The eight values are parameters, which Flag()
// supplies under the same names without the colon.
const QString InsertFlag = QStringLiteral(
    "INSERT RMS..RMSEditFlags (UniqueKey, RecordType, RecordKey, UserPerNo, ComputerName, "
    "ProgramName, "
    "StartDateTime, ExclusiveLock) VALUES (:UniqueKey, :RecordType, :RecordKey, :UserPerNo, "
    ":ComputerName, "
    ":ProgramName, :StartDateTime, :ExclusiveLock)");

// Reads the flags on one record, oldest first, leaving out the one whose key is :ExcludeFlagKey.
// The left join keeps a flag whose user has no row in EmpMast; its full name and call number are
// then null.
const QString ReadFlags = QStringLiteral(
    "SELECT F.UniqueKey, F.RecordType, F.RecordKey, F.UserPerNo, UserFullName = E.[Name],   "
    "UserCallNo = "
    "E.[CallNo], F.ComputerName, F.ProgramName, F.StartDateTime, F.ExclusiveLock FROM "
    "RMS..RMSEditFlags F "
    "(readuncommitted)   LEFT JOIN EmpMast..EmpMast E (readuncommitted) ON E.PerNo = F.UserPerNo "
    "WHERE "
    "F.RecordType = :RecordType AND F.RecordKey = :RecordKey AND F.UniqueKey <> :ExcludeFlagKey "
    "ORDER BY "
    "F.StartDateTime");

// Gives 0 when the action succeeds, so a comparison with 2714 fails both when nothing is thrown
// and when another error comes. An exception of any other type passes through to the test.
int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.ErrorNumber();
    }
    return 0;
}

// The key is all that differs between flags: they share the record OFF / SO26OFF000001, which
// FlagsOf counts. User 417 is the employee the fixture inserts, so the join in ReadFlags finds a
// name.
db::Parameters Flag(const QString& key) {
    return {
        {QStringLiteral("UniqueKey"), key},
        {QStringLiteral("RecordType"), QStringLiteral("OFF")},
        {QStringLiteral("RecordKey"), QStringLiteral("SO26OFF000001")},
        {QStringLiteral("UserPerNo"), QStringLiteral("417")},
        {QStringLiteral("ComputerName"), QStringLiteral("WS1")},
        {QStringLiteral("ProgramName"), QStringLiteral("Offense.exe")},
        {QStringLiteral("StartDateTime"), QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)},
        {QStringLiteral("ExclusiveLock"), false}};
}

// Counts the flags on the record that Flag() writes. No test uses the key "none", so nothing is
// left out of the count.
qsizetype FlagsOf(db::Connection& connection) {
    return connection
        .Query(ReadFlags, {{QStringLiteral("RecordType"), QStringLiteral("OFF")},
                           {QStringLiteral("RecordKey"), QStringLiteral("SO26OFF000001")},
                           {QStringLiteral("ExcludeFlagKey"), QStringLiteral("none")}})
        ->RowCount();
}

// A site with the edit-flag table and the employee master the flags join.
class SessionStateTest : public ::testing::Test {
protected:
    // RMSEditFlags is made as a session-owned table, unlike the two plain tables after it, so its
    // rows go with the session that inserted them. It needs a SiteFile for that; the temporary one
    // is gone again at the end of the statement.
    SessionStateTest() {
        db::SiteFile::Open(site_.SiteFile())
            .CreateSessionOwnedTable(
                QStringLiteral("RMS"), QStringLiteral("RMSEditFlags"),
                QStringLiteral(
                    "UniqueKey varchar(22), RecordType varchar(10), RecordKey "
                    "varchar(30), UserPerNo varchar(15), ComputerName varchar(30), "
                    "ProgramName varchar(30), StartDateTime datetime, ExclusiveLock bit"));
        site_.CreateTable(QStringLiteral("EMPMAST"), QStringLiteral("EmpMast"),
                          QStringLiteral("PerNo varchar(15), Name varchar(40), CallNo char(5)"));
        // An ordinary table in another database, for the writer that must get through while a flag
        // is held.
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Counter"),
                          QStringLiteral("N int"));
        site_.Connect(QStringLiteral("EMPMAST"))
            ->Execute(QStringLiteral("INSERT INTO EmpMast VALUES ('417', 'SMITH, JO', '7')"));
        site_.Connect(QStringLiteral("OFFENSE"))
            ->Execute(QStringLiteral("INSERT INTO Counter VALUES (0)"));
    }

    // Four locks of one shape, named with the prefix, and what each holds.
    void LockAlike(const QString& prefix, bool batch);

    // gtest makes a new fixture for each test, so no lock or flag carries over. Connections are
    // locals of the test body and are destroyed before the site.
    test::TempSite site_;
};

// Runs in the child process, with the site's root folder as its first argument. The lock is made
// outside a transaction and the flag inside one that is never committed, so the parent can check
// that both are visible while held and that both end with the process.
int HoldLockAndFlag(const QStringList& arguments) {
    const test::SitePaths site(arguments.value(0));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->Execute(CreateLock());
    offense->Execute(HolderRow);
    const auto rms = site.Connect(QStringLiteral("RMS"));
    rms->StartTransaction();
    rms->Execute(InsertFlag, Flag(QStringLiteral("child")));
    // Sent only after both writes. The parent waits for this line and so cannot look before the
    // lock and the flag exist.
    test::SendLine(QStringLiteral("holding"));
    test::ReceiveLine();  // killed before an answer comes
    return 0;
}
// The text is the name that ChildProcess is given in the test; the two must match for the child to
// find its routine.
const test::ChildRoutineRegistrar holdLockAndFlag("hold-lock-and-flag", HoldLockAndFlag);

// Makes the table and its row in one Execute and sets no flag. Only a space stands between the two
// statements, so the batch has to be split without a semicolon.
int HoldLockMadeInOneBatch(const QStringList& arguments) {
    const test::SitePaths site(arguments.value(0));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->Execute(CreateLock() + u' ' + HolderRow);
    test::SendLine(QStringLiteral("holding"));
    test::ReceiveLine();  // killed before an answer comes
    return 0;
}
const test::ChildRoutineRegistrar holdLockMadeInOneBatch("hold-lock-made-in-one-batch",
                                                         HoldLockMadeInOneBatch);

}  // namespace

TEST_F(SessionStateTest, LockTablesBelongToTheSessionThatMadeThem) {
    const auto holder = site_.Connect(QStringLiteral("OFFENSE"));
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    // Opened before the lock is made, so that the rollback would take the lock away if it were
    // part of the transaction.
    holder->StartTransaction();
    holder->Execute(CreateLock());
    holder->Execute(HolderRow);
    holder->Rollback();  // the lock is not undone by a rollback, as it would be on the server

    // The name in capitals has to clash as well: lock names are matched without regard to letter
    // case, and a second spelling must not give a second lock on the record.
    EXPECT_EQ(ErrorNumberOf([&] { other->Execute(CreateLock(LockName.toUpper())); }), 2714);
    EXPECT_EQ(ErrorNumberOf([&] { holder->Execute(CreateLock()); }),
              2714);  // a second lock of its own
    // Another session may read the holder's row, which is how a user can be told who has the
    // record.
    const auto rows = other->Query(QStringLiteral("SELECT * FROM ") + LockName);
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Value(0, QStringLiteral("UserName")).toString(), QStringLiteral("jo'brien"));
    EXPECT_EQ(rows->Value(0, QStringLiteral("TimeLocked")).toDateTime(),
              QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC));

    // Reading is open to other sessions but dropping is not: only the session that made the table
    // can end the lock this way.
    EXPECT_EQ(ErrorNumberOf([&] { other->Execute(QStringLiteral("DROP TABLE ") + LockName); }),
              3701);
    EXPECT_EQ(other->Query(QStringLiteral("SELECT * FROM ") + LockName)->RowCount(),
              1);  // still held

    holder->Close();  // a normal close releases everything the session held
    // Succeeds only if the close freed the name. The drop works this time because the table now
    // belongs to this session.
    other->Execute(CreateLock());
    other->Execute(QStringLiteral("DROP TABLE ") + LockName);
}

// Each lock's statements differ from the last only in the row's name and
// texts: each lock holds its own, whichever was written first, whether its
// table and row come in two statements or in one batch.
TEST_F(SessionStateTest, LocksWrittenAlikeEachHoldTheirOwnNameAndValues) {
    // The prefixes S and B keep the table names of the two rounds apart, so the second round does
    // not depend on the first having let go of its locks.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "one batch" : "two statements");
        LockAlike(batch ? QStringLiteral("B") : QStringLiteral("S"), batch);
    }
}

// Makes all four locks on one connection before it reads any of them back, so a name or value
// carried over from an earlier statement of the same shape would show up in the wrong row. It then
// drops one lock and checks that its neighbour stays.
void SessionStateTest::LockAlike(const QString& prefix, bool batch) {
    const auto connection = site_.Connect(QStringLiteral("OFFENSE"));
    // The rows vary what can differ between texts of one shape: a doubled quote in K1, an N'...'
    // literal in K2, plain text in K3, and NULL where the others have the number 7 in K4.
    const struct {
        QString key, insertValues, user;
        QVariant count;
    } locks[] = {
        {"K1", "('OFFENSE', 'Offense', 'K1', 'WS1', 'jo''brien', 'Offense.exe', "
               "'12/10/2026 8:40:00 AM', 7)",
         "jo'brien", 7},
        {"K2", "('OFFENSE', 'Offense', 'K2', 'WS2', N'ann', 'Offense.exe', "
               "'12/11/2026 9:15:00 AM', 7)",
         "ann", 7},
        {"K3", "('OFFENSE', 'Offense', 'K3', 'WS3', 'bo', 'Offense.exe', "
               "'12/12/2026 10:00:00 AM', 7)",
         "bo", 7},
        {"K4", "('OFFENSE', 'Offense', 'K4', 'WS4', 'cy', 'Offense.exe', "
               "'12/13/2026 11:30:00 AM', NULL)",
         "cy", QVariant()},
    };
    // Both places are filled in one call: prefix S and key K1 give a table name that ends in
    // Offense.SK1.
    const auto nameOf = [&](const QString& key) {
        return QStringLiteral("[tempdb].[dbo].[##LOCK-OFFENSE.Offense.%1%2]").arg(prefix, key);
    };
    for (const auto& lock : locks) {
        // Adds the Count column by editing the tail of the shared CREATE text, so that a row can
        // hold a number or NULL beside its texts and its date.
        const QString create = CreateLock(nameOf(lock.key))
                                   .replace(QStringLiteral("TimeLocked   DateTime)"),
                                            QStringLiteral("TimeLocked   DateTime, Count INT)"));
        const QString insert = QStringLiteral("INSERT INTO %1 (DatabaseName, TableName, UniqueKey, "
                                              "ComputerName, UserName, ProgramName, TimeLocked, "
                                              "Count) VALUES %2")
                                   .arg(nameOf(lock.key), lock.insertValues);
        if (batch) {
            connection->Execute(create + u' ' + insert);
        } else {
            connection->Execute(create);
            connection->Execute(insert);
        }
    }
    // The dates follow the order of the rows: K1 was locked on 10 December, K2 on the 11th, K3 on
    // the 12th and K4 on the 13th.
    for (int day = 10; const auto& lock : locks) {
        SCOPED_TRACE(lock.key.toStdString());
        const auto rows = connection->Query(QStringLiteral("SELECT * FROM ") + nameOf(lock.key));
        // A failed ASSERT leaves this function only; the calling test still goes on to its next
        // round.
        ASSERT_EQ(rows->RowCount(), 1);
        EXPECT_EQ(rows->Value(0, QStringLiteral("UniqueKey")).toString(), lock.key);
        EXPECT_EQ(rows->Value(0, QStringLiteral("UserName")).toString(), lock.user);
        // EXPECT_EQ evaluates each argument once, so day moves on by exactly one per lock.
        EXPECT_EQ(rows->Value(0, QStringLiteral("TimeLocked")).toDateTime().date(),
                  QDate(2026, 12, day++));
        // K4 expects an invalid QVariant for its NULL, the others the integer 7.
        EXPECT_EQ(rows->Value(0, QStringLiteral("Count")), lock.count);
    }
    // Dropping K2 must take away that table alone: reading it then gives 208, while K3 still has
    // its row.
    connection->Execute(QStringLiteral("DROP TABLE ") + nameOf(QStringLiteral("K2")));
    EXPECT_EQ(ErrorNumberOf([&] {
                  connection->Query(QStringLiteral("SELECT * FROM ") + nameOf(QStringLiteral("K2")));
              }),
              208);
    EXPECT_EQ(connection->Query(QStringLiteral("SELECT * FROM ") + nameOf(QStringLiteral("K3")))
                  ->RowCount(),
              1);
}

TEST_F(SessionStateTest, AResetSessionEndsWhatItHeldAndKeepsTheConnection) {
    const auto holder = site_.Connect(QStringLiteral("OFFENSE"));
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    holder->Execute(CreateLock());
    // Left open on purpose, since the reset has to end the transaction as well as the lock.
    holder->StartTransaction();
    holder->ResetSession();
    EXPECT_TRUE(holder->IsOpen());
    EXPECT_FALSE(holder->InTransaction());
    // Taking the name at once shows that the reset released it. The former holder is then refused
    // like any other session.
    other->Execute(CreateLock());
    EXPECT_EQ(ErrorNumberOf([&] { holder->Execute(CreateLock()); }), 2714)
        << "the handle works on in a session of its own";
    // The same in the other direction: the second reset frees the name for the first connection,
    // which was never reopened.
    other->ResetSession();
    holder->Execute(CreateLock());
}

// The main list and the blob reader read through a twin of their connection
// that shares its session: the twin's end is not the session's.
TEST_F(SessionStateTest, AListReadOnDemandLeavesItsConnectionsLocksAlone) {
    const auto holder = site_.Connect(QStringLiteral("OFFENSE"));
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    holder->Execute(CreateLock());
    // The result is destroyed at once, which ends the twin behind it. If that ended the session
    // too, the lock would be gone and the next CREATE would succeed instead of giving 2714.
    holder->Query(QStringLiteral("SELECT 1 AS One"), {}, db::Fetch::OnDemand).reset();
    EXPECT_EQ(ErrorNumberOf([&] { other->Execute(CreateLock()); }), 2714);
    // The holder's own close does free the name, so the refusal above came from this session's
    // lock.
    holder->Close();
    other->Execute(CreateLock());
}

TEST_F(SessionStateTest, EditFlagsAreSeenAtOnceAndBlockNoWriter) {
    const auto flagging = site_.Connect(QStringLiteral("RMS"));
    const auto reader = site_.Connect(QStringLiteral("RMS"), 0);
    const auto writer = site_.Connect(QStringLiteral("OFFENSE"), 0);
    // Stays open until the rollback near the end, so the reader's count of 1 comes from a flag
    // that was never committed.
    flagging->StartTransaction();
    flagging->Execute(InsertFlag, Flag(QStringLiteral("mine")));
    EXPECT_EQ(FlagsOf(*reader), 1);
    // Reads again for the joined columns: the flag's user 417 has to bring the name from EmpMast,
    // which lies in another database than the flags.
    const auto joined =
        reader->Query(ReadFlags, {{QStringLiteral("RecordType"), QStringLiteral("OFF")},
                                  {QStringLiteral("RecordKey"), QStringLiteral("SO26OFF000001")},
                                  {QStringLiteral("ExcludeFlagKey"), QString()}});
    EXPECT_EQ(joined->Value(0, QStringLiteral("UserFullName")).toString(),
              QStringLiteral("SMITH, JO"));
    EXPECT_FALSE(joined->Value(0, QStringLiteral("ExclusiveLock")).toBool());

    // The flag's open transaction holds no write lock: a writer does not wait.
    writer->StartTransaction();
    writer->Execute(QStringLiteral("UPDATE Counter SET N = N + 1"));
    writer->Commit();
    try {
        // A row of a session-owned table cannot be deleted by a statement; it goes when its
        // session ends. The error has to name the table.
        flagging->Execute(QStringLiteral("DELETE FROM RMSEditFlags"));
        ADD_FAILURE() << "only INSERT and SELECT reach an owned table";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("RMSEditFlags"))) << e.what();
    }

    // The count is taken after the close and not after the rollback: the flag is outside the
    // transaction, so it is the end of the session that removes it.
    flagging->Rollback();
    flagging->Close();
    EXPECT_EQ(FlagsOf(*reader), 0);
}

TEST_F(SessionStateTest, AKilledHolderLeavesNoLockAndNoFlag) {
    test::ChildProcess child(QStringLiteral("hold-lock-and-flag"), {site_.Root()});
    // An ASSERT, because the checks below mean nothing unless the child really holds its lock and
    // its flag.
    ASSERT_EQ(child.ReadLine(), QStringLiteral("holding"));
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    const auto rms = site_.Connect(QStringLiteral("RMS"));
    // The lock is refused and the flag is counted across processes, which shows that both are in a
    // store the processes share.
    EXPECT_EQ(ErrorNumberOf([&] { offense->Execute(CreateLock()); }), 2714);
    EXPECT_EQ(FlagsOf(*rms), 1);
    // The child gets no chance to close its connections, so what follows rests on the engine
    // noticing that the holder is gone.
    child.Kill();
    EXPECT_EQ(FlagsOf(*rms), 0);
    offense->Execute(CreateLock());
}

// A lock table made with its holder's row in one batch is one write of the
// store: another process's batch for the same row is refused and adds no row,
// and a batch whose row fails leaves no table behind.
TEST_F(SessionStateTest, ALockMadeWithItsRowInOneBatchIsAllOrNothingAgainstAnotherProcess) {
    test::ChildProcess child(QStringLiteral("hold-lock-made-in-one-batch"), {site_.Root()});
    ASSERT_EQ(child.ReadLine(), QStringLiteral("holding"));
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    // The refusal comes from the CREATE and must stop the whole batch. If its INSERT still ran,
    // the count below would be 2 and not the child's single row.
    EXPECT_EQ(ErrorNumberOf([&] { offense->Execute(CreateLock() + u' ' + HolderRow); }), 2714);
    const auto rows = offense->Query(QStringLiteral("SELECT * FROM ") + LockName);
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Value(0, QStringLiteral("UserName")).toString(), QStringLiteral("jo'brien"));
    child.Kill();

    // Only a column name in the INSERT is changed, so the CREATE before it is valid and the batch
    // fails at its second half.
    const QString badRow = QString(HolderRow).replace(QStringLiteral("(DatabaseName,"),
                                                      QStringLiteral("(NoSuchColumn,"));
    // The child's death has freed the name by now; otherwise this would give 2714 and never come
    // to the unknown column.
    EXPECT_EQ(ErrorNumberOf([&] { offense->Execute(CreateLock() + u' ' + badRow); }), 207);
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    // A table left behind by the failed batch would still belong to the first connection, which is
    // open, and this CREATE would be refused.
    other->Execute(CreateLock() + u' ' + HolderRow);
    EXPECT_EQ(other->Query(QStringLiteral("SELECT * FROM ") + LockName)->RowCount(), 1);
}
