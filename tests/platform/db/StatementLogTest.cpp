#include "platform/db/Connection.h"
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
    db::SetStatementLogForTesting(nullptr);
    offense->Query(QStringLiteral("SELECT COUNT(*) FROM Reports"));

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].connection, offense.get());
    EXPECT_EQ(log[1].sql, QStringLiteral("SELECT Name FROM Reports WHERE Name = :Name"));
    EXPECT_EQ(log[1].parameters.Value(QStringLiteral("Name")), QVariant(QStringLiteral("R1")));
    // A logged statement runs again as it ran.
    db::Parameters parameters = log[1].parameters;
    EXPECT_EQ(log[1].connection->Query(log[1].sql, parameters)->RowCount(), 1);
}

// A replay commits where the run committed: each statement names the
// transaction it ran in, one number per transaction, none outside.
TEST(StatementLogTest, EachStatementNamesTheTransactionItRanIn) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    const auto insert = [&](const char* name) {
        offense->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES (:Name)"),
                         {{QStringLiteral("Name"), QString::fromLatin1(name)}});
    };
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    insert("ALONE");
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
