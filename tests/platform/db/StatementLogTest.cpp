#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "platform/db/Result.h"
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

// A server function's own statement runs again when the statement that
// called it runs again: logged on its own too, a replay would run it twice.
TEST(StatementLogTest, WhatAServerFunctionRunsInsideALoggedStatementIsNotLoggedOnItsOwn) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                     QStringLiteral("Name VARCHAR(30) NOT NULL PRIMARY KEY"));
    const QString inner = QStringLiteral("SELECT COUNT(*) FROM Reports");
    db::Registry::Instance().Register(db::MakeServerObject(
        db::ObjectKind::ScalarFunction, QStringLiteral("fntv_LoggedCount"),
        {{db::ReturnValueName, db::ValueType::Int32, 0, db::ParameterDirection::ReturnValue}}, {},
        [&inner](db::Connection& connection, db::Parameters& parameters) {
            parameters.Set(db::ReturnValueName, connection.Query(inner)->Value(0, 0));
            return std::unique_ptr<db::Result>();
        }));
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->Execute(QStringLiteral("INSERT INTO Reports (Name) VALUES ('R1')"));
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    const QString outer = QStringLiteral("SELECT Name, fntv_LoggedCount() AS N FROM Reports");
    EXPECT_EQ(offense->Query(outer)->Value(0, 1), 1);
    offense->Execute(QStringLiteral("UPDATE Reports SET Name = 'R' + CAST(fntv_LoggedCount() AS VARCHAR(5))"));
    offense->Query(inner);
    db::SetStatementLogForTesting(nullptr);
    db::Registry::Instance().Unregister(QStringLiteral("fntv_LoggedCount"));

    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].sql, outer);
    EXPECT_TRUE(log[1].sql.startsWith(QStringLiteral("UPDATE")));
    EXPECT_EQ(log[2].sql, inner);
}
