/*
 * Checks which statements reach a log set on the whole program, and what each entry keeps for
 * running it again. A test builds a temporary site with an empty Reports table, hands the address
 * of a local vector to SetStatementLogForTesting, runs statements on a connection, and sets the
 * log back to null. It then reads the entries in the order in which the statements ran. The null
 * must come before the vector goes out of scope, because later statements would otherwise be
 * logged into a dead object.
 */
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <vector>

// The statement log that benchmarks replay.

TEST(StatementLogTest, StatementsAreLoggedAsGivenOnlyWhileALogIsSet) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    offense->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES (:Name)"),
                     {{QStringLiteral("Name"), QStringLiteral("R1")}});
    offense->Query(QStringLiteral("SELECT Name FROM Reports WHERE Name = :Name"),
                   {{QStringLiteral("Name"), QStringLiteral("R1")}});
    // The COUNT query below runs after this, so the size of 2 asserted further down shows that it
    // was not logged.
    db::SetStatementLogForTesting(nullptr);
    offense->Query(QStringLiteral("SELECT COUNT(*) FROM Reports"));

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].connection, offense.get());
    EXPECT_EQ(log[1].sql, QStringLiteral("SELECT Name FROM Reports WHERE Name = :Name"));
    EXPECT_EQ(log[1].parameters.Value(QStringLiteral("Name")), QVariant(QStringLiteral("R1")));
    // A logged statement runs again as it ran.
    db::Parameters parameters = log[1].parameters;
    // The log is unset by now, so this run adds no entry to the vector whose sql it is reading.
    // The row R1 from the first statement is still there, which gives the one row.
    EXPECT_EQ(log[1].connection->Query(log[1].sql, parameters)->RowCount(), 1);
}

// A replay commits where the run committed: each statement names the
// transaction it ran in, one number per transaction, none outside.
TEST(StatementLogTest, EachStatementNamesTheTransactionItRanIn) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    // Name is the primary key, so each call needs a name of its own, hence " AGAIN" for the second
    // insert of a pair.
    const auto insert = [&](const char* name) {
        offense->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES (:Name)"),
                         {{QStringLiteral("Name"), QString::fromLatin1(name)}});
    };
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    insert("ALONE");
    // Entries 1 and 2 come from FIRST, 3 and 4 from SECOND, with ALONE at 0 and AFTER at 5.
    // Starting and committing add no entries: six inserts give a log of six.
    for (const char* pair : {"FIRST", "SECOND"}) {
        offense->StartTransaction();
        insert(pair);
        insert((QByteArray(pair) + " AGAIN").constData());
        offense->Commit();
    }
    insert("AFTER");
    db::SetStatementLogForTesting(nullptr);

    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].transaction, 0u);
    EXPECT_NE(log[1].transaction, 0u);
    EXPECT_EQ(log[2].transaction, log[1].transaction);
    EXPECT_NE(log[3].transaction, 0u);
    EXPECT_NE(log[3].transaction, log[1].transaction);
    EXPECT_EQ(log[4].transaction, log[3].transaction);
    EXPECT_EQ(log[5].transaction, 0u);
}

namespace {

// The number of reports, read by the object through its caller's connection.
std::unique_ptr<db::Result> CountReports(db::Connection& connection, db::Parameters& parameters) {
    // The count goes back through the return value parameter, and the null result means there is
    // no row set. The query in here is the one that the log shows or leaves out, depending on how
    // the object was called.
    parameters.Set(db::ReturnValueName,
                   connection.Query(QStringLiteral("SELECT COUNT(*) FROM Reports"))->Value(0, 0));
    return nullptr;
}

}  // namespace

// A function's own statements run again with the statement that calls it: a
// replay that ran them once more would read twice what the run read. A
// procedure the program calls itself is not a statement: its own ones are.
TEST(StatementLogTest, AServerObjectsStatementsAreLoggedOnlyWhenNoLoggedStatementCallsIt) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
    const QString function = QStringLiteral("fntv_LoggedReportCount");
    const QString procedure = QStringLiteral("sptv_LoggedReportCount");
    // Both objects share one body, so a difference in the log can come only from their kind and
    // the way they are called.
    db::Registry::Instance().Register(db::MakeServerObject(
        db::ObjectKind::ScalarFunction, function,
        {{db::ReturnValueName, db::ValueType::Int32, 0, db::ParameterDirection::ReturnValue}}, {},
        CountReports));
    db::Registry::Instance().Register(db::MakeServerObject(
        db::ObjectKind::Procedure, procedure,
        {{db::ReturnValueName, db::ValueType::Int32, 0, db::ParameterDirection::ReturnValue}}, {},
        CountReports));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    const QString outer = QStringLiteral("SELECT %1() AS N").arg(function);
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    offense->Query(outer);
    offense->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES (%1())").arg(function));
    db::Parameters parameters;
    offense->CallProcedure(procedure, parameters);
    db::SetStatementLogForTesting(nullptr);
    // Unregistering comes before the first ASSERT, which leaves the test when it fails: the
    // registry is shared by the whole process and would keep both objects for later tests.
    db::Registry::Instance().Unregister(function);
    db::Registry::Instance().Unregister(procedure);

    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].sql, outer);
    EXPECT_TRUE(log[1].sql.startsWith(u"INSERT"_qs));
    EXPECT_EQ(log[2].sql, QStringLiteral("SELECT COUNT(*) FROM Reports"));
}
