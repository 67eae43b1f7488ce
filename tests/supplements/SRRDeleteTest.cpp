/*
 * Checks that deleting a subject-resistance report removes its rows from eight tables, leaves a
 * neighbouring report alone and writes one log row. The fixture builds two reports of the same
 * shape, and each test compares a dump of the tables taken before the delete with one taken after
 * it. For the failure test the writes of a delete are first counted inside a transaction that is
 * rolled back, and then each write in turn is made to fail. The setting that makes a write fail
 * outlives a single call, so it is put back to zero after use and again in the destructor.
 */
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "supplements/dmSRR.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

const QString RMS = QStringLiteral("RMS");

// Report R1 with two officers and a row of every kind, R2 beside it with
// rows of its own that no delete of R1 may touch.
class SRRDeleteTest : public ::testing::Test {
protected:
    SRRDeleteTest() {
        site_.Access().SetUserName(test::TestSite::UserName, true);
        // Each report gets 13 rows: itself, two officers with three rows each, and four rows of
        // its own. Their keys start with the report's key, as in R1E1C, which lets the tests pick
        // out a report's rows by prefix.
        for (const char* report : {"R1", "R2"}) {
            const QString r = QString::fromLatin1(report);
            const auto exec = [&](const QString& sql) {
                Site().Execute(RMS, sql, {{QStringLiteral("R"), r}});
            };
            exec(QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey, OffenseNo) "
                                "VALUES (:R, 'OFF1')"));
            for (const char* officer : {"E1", "E2"}) {
                const QString e = r + QString::fromLatin1(officer);
                Site().Execute(
                    RMS,
                    QStringLiteral(
                        "INSERT INTO SRR_Employees (UniqueKey, FKReport) VALUES (:E, :R); "
                        "INSERT INTO SRR_ControlMeasures (UniqueKey, FKEmployee) VALUES (:E + "
                        "'C', :E); "
                        "INSERT INTO SRR_Injuries (UniqueKey, FKPerson) VALUES (:E + 'I', :E); "
                        "INSERT INTO SRR_Resistance (UniqueKey, FKPerson) VALUES (:E + 'X', :E)"),
                    {{QStringLiteral("E"), e}, {QStringLiteral("R"), r}});
            }
            // This injury hangs from the report itself, while those above hang from officers, so a
            // delete has to find injuries by both kinds of key.
            exec(QStringLiteral(
                "INSERT INTO SRR_Injuries (UniqueKey, FKPerson) VALUES (:R + 'I', :R); "
                "INSERT INTO SRR_Witness (UniqueKey, FKReport) VALUES (:R + 'W', :R); "
                "INSERT INTO SRR_Narrative (UniqueKey, FKReport) VALUES (:R + 'N', :R); "
                "INSERT INTO SRR_Attachments (UniqueKey, AttachedToFKey) VALUES (:R + 'A', :R)"));
        }
        // The creation hook must be installed before the next line calls it.
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
    }
    ~SRRDeleteTest() override {
        // Turns off a failure that a test may have left armed when it ended early, so that it
        // cannot hit the next test.
        db::FailSiteWriteForTesting(0);
        CreateSRRDataModule.Reset();
        FinishSRRNarratives.Reset();
        ApproveSRRNarratives.Reset();
    }
    const test::TestSite& Site() const { return site_.Site(); }
    // Every row of the report's tables, by table and key.
    QStringList Dump() const {
        // Entries look like "SRR_Injuries R1I", by table and then by key, so two dumps are equal
        // exactly when the same rows are there.
        QStringList rows;
        for (const char* table :
             {"SRR_SubjectResistance", "SRR_Employees", "SRR_ControlMeasures", "SRR_Injuries",
              "SRR_Resistance", "SRR_Witness", "SRR_Narrative", "SRR_Attachments"})
            for (const QString& key :
                 Site().Rows(RMS, QStringLiteral("SELECT UniqueKey FROM ") +
                                      QString::fromLatin1(table) +
                                      QStringLiteral(" ORDER BY UniqueKey")))
                rows << QString::fromLatin1(table) + u' ' + key;
        return rows;
    }
    QStringList LogRows() const {
        return Site().Rows(RMS, QStringLiteral("SELECT KEY1, EVENT, EVENT_TABLE, USER_ID, "
                                               "NOTE1 FROM SRR_Log ORDER BY EVENT_STAMP"));
    }

    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
    // Declared last and so destroyed first, while the site and the dialogs still exist.
    QObject owner_;
};

TEST_F(SRRDeleteTest, TheReportGoesWithEveryRowThatHangsFromItAndIsLogged) {
    const QStringList before = Dump();
    EXPECT_TRUE(dtmSRR->DeleteReport(QStringLiteral("R1")));
    QStringList expected;
    for (const QString& row : before)
        if (!row.section(u' ', 1).startsWith(u"R1")) expected << row;
    EXPECT_EQ(Dump(), expected);
    // Half of the 26 rows must remain. Without this count, a fixture that inserted nothing would
    // pass the comparison too.
    EXPECT_EQ(expected.size(), 13);
    EXPECT_EQ(LogRows(),
              QStringList{QStringLiteral("R1|2|SRR qrySRR|TESTUSER|Report deleted")});
}

// Deletes that find no rows in the dependent tables must not count as a failure, and the log row
// is still written.
TEST_F(SRRDeleteTest, AReportWithoutRowsIsDeletedAndLogged) {
    Site().Execute(RMS, QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey) "
                                       "VALUES ('R3')"));
    const QStringList before = Dump();
    EXPECT_TRUE(dtmSRR->DeleteReport(QStringLiteral("R3")));
    QStringList expected = before;
    expected.removeAll(QStringLiteral("SRR_SubjectResistance R3"));
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(LogRows().size(), 1);
}

// A failure at any of its writes, the log row's included, leaves the report
// whole and nothing logged.
TEST_F(SRRDeleteTest, AFailedWriteLeavesTheReportWhole) {
    const QStringList before = Dump();
    db::FailSiteWriteForTesting(0);
    {
        // Counted on a copy of the site's rows: the same writes as the real run.
        dtmSRR->dbSRR.StartTransaction();
        // The delete runs inside the transaction opened above, so the rollback also undoes it and
        // just the count of writes remains.
        dtmSRR->DeleteReport(QStringLiteral("R1"));
        dtmSRR->dbSRR.Rollback();
    }
    const int writes = db::SiteWritesForTesting();
    // The loop below covers the writes counted here, so a change to the number of writes in a
    // delete has to be matched in this figure.
    ASSERT_EQ(writes, 10);
    ASSERT_EQ(Dump(), before);
    // Every pass uses the same rows. A failed delete that left something behind would show at once
    // and also spoil the passes after it.
    for (int k = 1; k <= writes; ++k) {
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(dtmSRR->DeleteReport(QStringLiteral("R1")), EDatabaseError) << k;
        EXPECT_EQ(Dump(), before) << k;
        EXPECT_EQ(LogRows(), QStringList()) << k;
    }
    db::FailSiteWriteForTesting(0);
    // With the failure turned off the same delete goes through, so ten failed attempts have left
    // nothing that blocks a later one.
    EXPECT_TRUE(dtmSRR->DeleteReport(QStringLiteral("R1")));
    EXPECT_EQ(Dump().size(), 13);
}

}  // namespace
