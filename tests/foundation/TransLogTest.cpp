/*
 * Checks the two ways of writing an audit row: WriteTransLog, which goes through a dataset handed
 * in by the caller, and WriteTransLogByInsert, which runs one statement on the database. The
 * fixture makes two log tables and one filled event: Off_Log can take the event whole, while
 * Old_Log has no NOTE3 column and so makes the write fail. The tests look at the stored row, at
 * the state the caller's dataset is left in, and at how a failure is reported. With WriteTransLog
 * that depends on whether a transaction is open: inside one the exception goes to the caller,
 * outside one a message box is shown.
 */
#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utTransLog.h"
#include "platform/db/datasets/VirtualTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

// The transaction log: one row per audited action, written through the
// caller's dataset or with one statement.

static_assert(sizeof(TtvTransEventType) == 1);
// The number of an event is what goes into the EVENT column, etView as 19 for instance.
// Renumbering the enum would change the meaning of rows already stored, so it must fail to
// compile.
static_assert(NoPendingTransEvent == 255 && etView == 19 && etCancel == 34 && etUnarchive == 37);

namespace {

// Ends in a comma on purpose: each table adds its own last columns behind it.
const QString LogColumns = QStringLiteral(
    "KEY1 VARCHAR(22), KEY2 VARCHAR(22), KEY3 VARCHAR(22), EVENT_DATE DATETIME, "
    "EVENT_TIME DATETIME, EVENT_STAMP DATETIME, EVENT INT, EVENT_TABLE VARCHAR(30), "
    "USER_ID VARCHAR(30), USER_KEY VARCHAR(22), NOTE1 VARCHAR(255), NOTE2 VARCHAR(255), ");

class TransLogTest : public ::testing::Test {
protected:
    TransLogTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Off_Log"),
                          LogColumns + QStringLiteral("NOTE3 VARCHAR(255), "
                                                      "UNIQUEKEY VARCHAR(22) PRIMARY KEY"));
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Old_Log"),
                          LogColumns + QStringLiteral("UNIQUEKEY VARCHAR(22) PRIMARY KEY"));
        database_.SetTvConfigInfo(&config_);
        database_.SetProgramName(QStringLiteral("OFFENSE"));
        // sNOTE3 is filled in for each test, and this is what makes a write to Old_Log fail.
        event_.sKEY1 = QStringLiteral("SO26OFF000001");
        event_.tvEVENT = etView;
        event_.sEVENT_TABLE = QStringLiteral("OFFENSE");
        event_.sUSER_ID = QStringLiteral("JSMITH");
        event_.sNOTE3 = QStringLiteral("viewed");
    }

    // The argument is pasted behind FROM, so it may carry a WHERE clause after the table name, as
    // one call below does.
    qsizetype Rows(const QString& table) {
        return database_.Connection().Query(QStringLiteral("SELECT * FROM ") + table)->RowCount();
    }

    test::TempSite site_;
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    test::ScriptedDialogs dialogs_;
    // database_ keeps to this configuration by address, so it is declared earlier and outlives it.
    TTvConfigInfo config_;
    TTvSQLDatabase database_;
    TtvTransEvent event_;
};

}  // namespace

TEST_F(TransLogTest, AClosedTableOrQueryStaysClosedAndGainsOneRow) {
    TTvMSTable table;
    table.SetConnection(&database_);
    table.SetTableName(QStringLiteral("Off_Log"));
    TTvMSQuery query;
    query.SetConnection(&database_);
    query.SetSQL(QStringLiteral("SELECT * FROM Off_Log WHERE EVENT_TABLE = :Table"));
    query.ParamByName(QStringLiteral("Table")).SetValue(QStringLiteral("OFFENSE"));
    // Neither dataset has been opened. The writer has to add its row all the same, even through a
    // query with a parameter, and leave both closed as it found them.
    for (db::Query* log : std::initializer_list<db::Query*>{&table, &query})
        WriteTransLog(*log, event_);
    EXPECT_FALSE(table.Active());
    EXPECT_FALSE(query.Active());

    const auto rows = database_.Connection().Query(QStringLiteral("SELECT * FROM Off_Log"));
    ASSERT_EQ(rows->RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QVariant moment = rows->Value(row, QStringLiteral("EVENT_DATE"));
        EXPECT_TRUE(moment.toDateTime().isValid());
        // Date, time and stamp come from one reading of the clock. Separate readings could differ,
        // for instance across midnight.
        EXPECT_EQ(rows->Value(row, QStringLiteral("EVENT_TIME")), moment);
        EXPECT_EQ(rows->Value(row, QStringLiteral("EVENT_STAMP")), moment);
        EXPECT_EQ(rows->Value(row, QStringLiteral("EVENT")).toInt(), 19);
        EXPECT_EQ(rows->Value(row, QStringLiteral("KEY1")), QStringLiteral("SO26OFF000001"));
        EXPECT_EQ(rows->Value(row, QStringLiteral("NOTE3")), QStringLiteral("viewed"));
        EXPECT_EQ(rows->Value(row, QStringLiteral("UNIQUEKEY")).toString().size(), 22);
    }
}

TEST_F(TransLogTest, AnOpenDatasetRunsItsOwnHandlersAndPostsTheCallersPendingRow) {
    TTvMSQuery log;
    log.SetConnection(&database_);
    log.SetSQL(QStringLiteral("SELECT * FROM Off_Log"));
    QStringList handlers;
    log.AfterInsert = [&](db::DataSet&) { handlers << QStringLiteral("AfterInsert"); };
    log.BeforePost = [&](db::DataSet& d) {
        handlers << QStringLiteral("BeforePost ") +
                        d.FieldByName(QStringLiteral("NOTE3")).AsString();
    };
    log.Open();
    // Fires AfterInsert as well, which is why the recorded handlers are cleared before the call
    // under test.
    log.Append();  // the caller's own row, pending
    log.FieldByName(QStringLiteral("UNIQUEKEY")).SetAsString(QStringLiteral("caller"));
    log.FieldByName(QStringLiteral("NOTE3")).SetAsString(QStringLiteral("own"));
    handlers.clear();

    WriteTransLog(log, event_);
    // The caller's pending row is posted first and not lost or overwritten; then the log row is
    // inserted and posted. Both pass through the dataset's own handlers, and the two rows counted
    // below are the result.
    EXPECT_EQ(handlers, (QStringList{"BeforePost own", "AfterInsert", "BeforePost viewed"}));
    EXPECT_EQ(log.State(), db::DataSetState::Browse);
    EXPECT_EQ(Rows(QStringLiteral("Off_Log")), 2);
}

TEST_F(TransLogTest, AFailureInsideATransactionGoesToTheCallerWithoutABox) {
    TTvMSQuery old;
    old.SetConnection(&database_);
    old.SetSQL(QStringLiteral("SELECT * FROM Old_Log"));
    old.Open();
    // With a transaction open the error has to reach the caller, who alone can roll back. A box
    // here would hold the transaction open while it waits for the user.
    database_.StartTransaction();
    EXPECT_THROW(WriteTransLog(old, event_), EDatabaseError);  // no NOTE3
    database_.Rollback();
    EXPECT_TRUE(dialogs_.Shown().empty());
    // The unfinished row has been cancelled, so the dataset is usable again after the exception.
    EXPECT_EQ(old.State(), db::DataSetState::Browse);
}

TEST_F(TransLogTest, AFailureShowsOneBoxAndLeavesNoHalfMadeRow) {
    TTvMSQuery old;
    old.SetConnection(&database_);
    old.SetSQL(QStringLiteral("SELECT * FROM Old_Log"));
    old.Open();
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("Error updating transaction log, please contact your system "
                                   "administrator."));
    // No transaction is open, so the same failure is shown once and the call returns normally.
    WriteTransLog(old, event_);  // no NOTE3
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(old.State(), db::DataSetState::Browse);
    EXPECT_EQ(old.RecordCount(), 0);

    // The caller's next row is its own alone.
    old.Append();
    old.FieldByName(QStringLiteral("UNIQUEKEY")).SetAsString(QStringLiteral("next"));
    old.Post();
    // Had the failed row stayed pending, the caller's Append would have tried to post it too. One
    // row shows that nothing was left over.
    EXPECT_EQ(Rows(QStringLiteral("Old_Log")), 1);

    // And the next event goes whole into a log that can take it.
    TTvMSTable log;
    log.SetConnection(&database_);
    log.SetTableName(QStringLiteral("Off_Log"));
    WriteTransLog(log, event_);
    EXPECT_EQ(Rows(QStringLiteral("Off_Log WHERE NOTE3 = 'viewed' AND UNIQUEKEY IS NOT NULL")), 1);

    // A dataset of another kind.
    db::VirtualTable memory;
    // An in-memory table is not a dataset the writer can handle. It first reports the wrong type
    // and then the general log error, which with the box shown earlier makes three.
    dialogs_
        .Expect(core::MsgDlgType::Plain,
                QStringLiteral("Fatal error.  WriteTransLog() called with an unexpected data "
                               "set type."))
        .Expect(core::MsgDlgType::Error, QStringLiteral("Error updating transaction log"));
    memory.Close();
    WriteTransLog(memory, event_);
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
}

TEST_F(TransLogTest, ARowWrittenByInsertBelongsToTheCallersTransaction) {
    database_.StartTransaction();
    WriteTransLogByInsert(database_, QStringLiteral("Off_Log"), event_);
    // The row is visible before the commit because the count runs on the same connection as the
    // insert. The rollback then takes it away again.
    EXPECT_EQ(Rows(QStringLiteral("Off_Log")), 1);
    database_.Rollback();
    EXPECT_EQ(Rows(QStringLiteral("Off_Log")), 0);

    // The table may also be named with its database in front and the owner left empty. No
    // transaction is open this time, so the row stays.
    WriteTransLogByInsert(database_, QStringLiteral("Offense..Off_Log"), event_);
    const auto rows = database_.Connection().Query(QStringLiteral("SELECT * FROM Off_Log"));
    ASSERT_EQ(rows->RowCount(), 1);
    const QVariant moment = rows->Value(0, QStringLiteral("EVENT_DATE"));
    EXPECT_EQ(rows->Value(0, QStringLiteral("EVENT_STAMP")), moment);
    EXPECT_EQ(rows->Value(0, QStringLiteral("EVENT")).toInt(), 19);
    EXPECT_EQ(rows->Value(0, QStringLiteral("USER_ID")), QStringLiteral("JSMITH"));

    // Unlike WriteTransLog, this function raises its error even outside a transaction, so callers
    // have to handle it themselves.
    EXPECT_THROW(WriteTransLogByInsert(database_, QStringLiteral("Old_Log"), event_),
                 EDatabaseError);
}
