/*
 * Checks results whose rows are read on demand: how many are there at first, what each fetch adds,
 * what the total says beforehand and which commits a list can see. The fixture fills a table with
 * ten rows in a temporary site and keeps one connection, which the tests query. Further
 * connections to the same site commit changes between reads. Row and column indexes count from 0.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

namespace {

class FetchTest : public ::testing::Test {
protected:
    FetchTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                          QStringLiteral("Number INT NOT NULL PRIMARY KEY, Reported DateTime"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        for (int i = 1; i <= 10; ++i)
            Add(*connection_, i);
    }

    // The number is also the day of January, so it must stay within 1 to 31, and the dates rise
    // with the numbers. The connection is a parameter because a test also inserts through a second
    // one.
    static void Add(db::Connection& connection, int number) {
        connection.Execute(
            QStringLiteral("INSERT INTO Reports (Number, Reported) VALUES (:N, :When)"),
            {{QStringLiteral("N"), number},
             {QStringLiteral("When"), QDateTime(QDate(2026, 1, number), QTime(9, 0), Qt::UTC)}});
    }

    test::TempSite site_;
    // Declared after site_, so it is destroyed first, while the site still exists.
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace

TEST_F(FetchTest, RowsComeAsTheyAreAskedForWithinOneSnapshot) {
    const auto list =
        connection_->Query(QStringLiteral("SELECT Number, Reported FROM Reports ORDER BY Number"),
                           {}, db::Fetch::OnDemand);
    // One row is read on opening. Fetch(3) adds three, which makes 4, and the row at index 3 is
    // then Number 4 with January 4.
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_FALSE(list->AtEnd());
    EXPECT_EQ(list->Fetch(3), 3);
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(list->Value(3, 1), QDateTime(QDate(2026, 1, 4), QTime(9, 0), Qt::UTC));

    // A commit elsewhere stays unseen until refresh.
    Add(*site_.Connect(QStringLiteral("RMS")), 11);
    // A write on the same connection neither fails nor waits.
    connection_->StartTransaction();
    Add(*connection_, 12);
    connection_->Commit();

    // Rows 11 and 12 are committed by now, yet the list keeps to the 10 of its snapshot, even
    // against the write of its own connection.
    EXPECT_EQ(list->TotalRowCount(), 10);
    list->FetchAll();
    EXPECT_TRUE(list->AtEnd());
    EXPECT_EQ(list->RowCount(), 10);
    // Refresh takes a new snapshot and starts over with one row read, so the count falls from 10
    // to 1 while the total rises to 12.
    list->Refresh();
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->TotalRowCount(), 12);
    list->FetchAll();
    EXPECT_EQ(list->RowCount(), 12);
    EXPECT_EQ(list->Value(11, 0), 12);
}

TEST_F(FetchTest, TheCountIsTheNumberOfRowsTheStatementGives) {
    // With Low = 4, Number > :Low leaves 5 to 10, six rows. The integer division Number / 4 gives
    // 0, 1 and 2 over 1 to 10, so three groups. MAX over no rows still gives one row, and the
    // UNION joins 1, 2 with 9, 10.
    struct Case {
        const char* sql;
        int count;
    } cases[] = {
        {"SELECT Number, Reported FROM Reports ORDER BY Number", 10},
        {"SELECT TOP 3 Number FROM Reports ORDER BY Reported DESC", 3},
        {"SELECT TOP 50 PERCENT Number FROM Reports ORDER BY Number", 5},
        {"SELECT Number FROM Reports WHERE Number > :Low ORDER BY Number", 6},
        {"SELECT Number + :Step AS Next FROM Reports WHERE Number <= :Low ORDER BY Next", 4},
        {"SELECT TOP 2 (SELECT COUNT(*) FROM Reports) AS Total FROM Reports", 2},
        {"SELECT DISTINCT Number / 4 FROM Reports", 3},
        {"SELECT COUNT(*) FROM Reports", 1},
        {"SELECT MAX(Reported) FROM Reports WHERE Number > :Low + 100", 1},
        {"SELECT Number / 4, COUNT(*) FROM Reports GROUP BY Number / 4", 3},
        {"SELECT Number FROM Reports WHERE Number < 3 UNION SELECT Number FROM Reports WHERE "
         "Number > 8",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Parameters parameters{{QStringLiteral("Low"), 4}, {QStringLiteral("Step"), 1}};
        const auto list =
            connection_->Query(QString::fromLatin1(c.sql), parameters, db::Fetch::OnDemand);
        // Asked before the remaining rows are read, then compared with the rows that really come.
        EXPECT_EQ(list->TotalRowCount(), c.count);
        list->FetchAll();
        EXPECT_EQ(list->RowCount(), c.count);
    }
}

TEST_F(FetchTest, AListOutlivesItsConnection) {
    const auto list = connection_->Query(
        QStringLiteral("SELECT Number FROM Reports ORDER BY Number"), {}, db::Fetch::OnDemand);
    // Rows are still unread here, so the list must itself hold on to what they come from.
    connection_.reset();
    list->FetchAll();
    EXPECT_EQ(list->RowCount(), 10);
}

TEST_F(FetchTest, OnlyAReadingStatementIsFetchedOnDemand) {
    EXPECT_THROW(connection_->Query(QStringLiteral("DELETE FROM Reports"), {}, db::Fetch::OnDemand),
                 EDatabaseError);
    // Without a fetch mode all ten rows are there at once, which also shows that the refused
    // DELETE removed nothing.
    EXPECT_EQ(connection_->Query(QStringLiteral("SELECT Number FROM Reports"))->RowCount(), 10);
}

// An IN list and a sort under a limit read through temporary b-trees, whose
// page caches come and go with each statement; the connection's own cache
// stays, and must still show what another connection committed meanwhile.
TEST_F(FetchTest, ReadsThroughTemporaryTreesShowWhatAnotherConnectionCommittedMeanwhile) {
    // The subquery leaves out only Number 1, so 2, 5 and 7 remain candidates and the latest
    // Reported decides.
    const auto latest = [this] {
        return connection_
            ->Query(QStringLiteral("SELECT TOP 1 Number FROM Reports WHERE Number IN (2, 5, 7) "
                                   "AND Number IN (SELECT Number FROM Reports WHERE Number > 1) "
                                   "ORDER BY Reported DESC, Number DESC"))
            ->Value(0, 0)
            .toInt();
    };
    const auto other = site_.Connect(QStringLiteral("RMS"));
    // Each step builds on the one before: 2 moves to February and leads, 5 moves to March and
    // overtakes it, deleting 5 brings 2 back, and deleting 2 leaves 7.
    const struct {
        const char* change;
        int latest;
    } steps[] = {
        {"UPDATE OFFENSE.dbo.Reports SET Reported = '2026-02-01' WHERE Number = 2", 2},
        {"UPDATE OFFENSE.dbo.Reports SET Reported = '2026-03-01' WHERE Number = 5", 5},
        {"DELETE FROM OFFENSE.dbo.Reports WHERE Number = 5", 2},
        {"DELETE FROM OFFENSE.dbo.Reports WHERE Number = 2", 7},
    };
    EXPECT_EQ(latest(), 7);
    for (const auto& step : steps) {
        other->Execute(QString::fromLatin1(step.change));
        EXPECT_EQ(latest(), step.latest) << step.change;
    }
}
