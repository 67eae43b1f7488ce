/*
 * Checks the routines that rewrite ORDER BY and WHERE text, refresh and position datasets, find
 * values and nearest keys, lock rows, and delete or post rows in a transaction. The fixture adds a
 * vehicle table to the lock site's person table and opens a database object on the same data. A
 * test acts through that object and then looks at the result from outside it, through a separate
 * connection, the lock helpers or a second workstation, so that what was committed or released can
 * be told from what is merely pending. Expected keys and counts rest on the three seeded person
 * rows K1 to K3.
 */
#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utDataRoutines.h"
#include "platform/core/DialogService.h"
#include "platform/db/Result.h"
#include "tests/foundation/LockSite.h"

#include <functional>

// The dataset and statement routines, edge cases first.

namespace {

// Counts the hourglass's turns.
class CountingHourglass : public core::BusyIndicator {
public:
    // Installing hands back the indicator that was in place, and the destructor reinstalls it.
    // Nested instances must therefore end in the reverse of the order they were made in.
    CountingHourglass() : previous_(core::InstallBusyIndicator(this)) {}
    ~CountingHourglass() override { core::InstallBusyIndicator(previous_); }
    void Begin() override { ++begun; }
    void End() override { ++ended; }
    int begun = 0;
    int ended = 0;

private:
    // Borrowed: it is put back, not deleted, so it has to outlive this object.
    core::BusyIndicator* previous_;
};

// Off_Per and the second connection come from the base class; this fixture adds Off_Veh and the
// database object under test.
class DataRoutinesTest : public test::LockSite {
protected:
    // The body runs once site_ and the members below are ready. V1 shares offense 26-1 with
    // persons K1 and K2, and V2 shares 26-2 with K3, so one condition on OffenseNo selects rows in
    // both tables.
    DataRoutinesTest() {
        site_.CreateTable(
            QStringLiteral("OFFENSE"), QStringLiteral("Off_Veh"),
            QStringLiteral("UniqueKey VARCHAR(22) PRIMARY KEY, OffenseNo VARCHAR(17)"));
        connection_->Execute(QStringLiteral(
            "INSERT INTO Off_Veh (UniqueKey, OffenseNo) VALUES ('V1', '26-1'), ('V2', '26-2')"));
        offense_.SetTvConfigInfo(&config_);
        offense_.SetProgramName(QStringLiteral("OFFENSE"));
    }

    std::unique_ptr<TTvMSQuery> Query(const QString& sql) {
        auto query = std::make_unique<TTvMSQuery>();
        // The name shows up in error text: the reopening case expects a message ending in
        // "DataSet: qryPersons".
        query->setObjectName(QStringLiteral("qryPersons"));
        query->SetConnection(&offense_);
        query->SetSQL(sql);
        return query;
    }
    // Every row of both tables, to compare before and after.
    QString Dump() {
        // Read through the second connection, so that changes still pending in the datasets under
        // test stay out of the text. The order by key makes two dumps of the same rows equal.
        QString text;
        for (const char* table : {"Off_Per", "Off_Veh"}) {
            const auto result = other_->Query(
                QStringLiteral("SELECT * FROM %1 ORDER BY UniqueKey").arg(QLatin1String(table)));
            for (qsizetype row = 0; row < result->RowCount(); ++row) {
                for (int column = 0; column < result->ColumnCount(); ++column)
                    text += result->Value(row, column).toString() + u'|';
                text += u'\n';
            }
        }
        return text;
    }
    // The argument is whatever follows FROM: a bare table name, or a table with its WHERE clause.
    qsizetype Count(const char* where) {
        return Select(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(where)).toInt();
    }

    // Built from site_, which belongs to the base class and is therefore ready before this
    // initializer runs.
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    // Declared before offense_, which is given its address: members are destroyed in reverse
    // order, so the configuration outlives the database.
    TTvConfigInfo config_;
    TTvSQLDatabase offense_;
};

}  // namespace

// The routines differ in how they treat case. ToggleSortDirection knows the direction in capitals,
// so "LName desc" gains a second word, while ToggleOrderByDirections puts the list in capitals
// first and turns "fname desc" into "FNAME ASC". StripSortDirection takes "Desc" in mixed case
// too.
TEST(OrderByTexts, GridSorterRoutines) {
    const struct {
        std::function<QString()> call;
        const char* expected;
    } cases[] = {
        {[] { return ToggleSortDirection(QStringLiteral("LName")); }, "LName DESC"},
        {[] { return ToggleSortDirection(QStringLiteral("LName DESC")); }, "LName ASC"},
        {[] { return ToggleSortDirection(QStringLiteral("LName ASC")); }, "LName DESC"},
        {[] { return ToggleSortDirection(QStringLiteral("LName desc")); }, "LName desc DESC"},
        {[] { return ToggleOrderByDirections(QStringLiteral("lname, fname desc")); },
         "LNAME DESC,FNAME ASC"},
        {[] { return StripSortDirection(QStringLiteral("LName Desc")); }, "LName"},
        {[] {
             // The secondary list names lname again; it is matched without regard to case and
             // dropped, so LNAME keeps its first place and its DESC, and FName alone is added.
             return AddSecondarySortFields(QStringLiteral("LName DESC"),
                                           QStringLiteral("lname, FName"));
         },
         "LNAME DESC,FNAME"},
        {[] { return NormalizeOrderBy(QStringLiteral(" offenseno  desc, LName")); },
         "OFFENSENODESC,LNAME"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), QLatin1String(c.expected));
}

// The cases run in sequence on one fixture and share its tables. A case that changes rows has to
// restore them, or the later ones find other keys and counts.
TEST_F(DataRoutinesTest, EdgeCases) {
    using Check = std::function<void()>;
    const std::vector<std::pair<const char*, Check>> cases{
        {"an order that differs only in blanks and case changes nothing",
         [&] {
             // Without blanks and in capitals both orders read OFFENSENODESC, so the statement
             // text stays as it was and the query is not closed.
             const auto q =
                 Query(QStringLiteral("SELECT * FROM Off_Per\nORDER BY offenseno  desc"));
             q->Open();
             int closes = 0;
             // Counts closings, since a close followed by a reopen would leave the query active
             // and could not be seen from its state.
             q->BeforeClose = [&](db::DataSet&) { ++closes; };
             const QStringList before = q->SQL();
             SetDataSetsOrderBy({q.get()}, QStringLiteral("OffenseNo DESC"));
             EXPECT_EQ(q->SQL(), before);
             EXPECT_EQ(closes, 0);
             // A real change: the semicolon list becomes a comma list in the statement, and the
             // query is open afterwards in the new order, with Brown first.
             SetQueryOrderBy(*q, QStringLiteral("LName;Seq"));
             EXPECT_EQ(GetQueryOrderBy(*q), QStringLiteral("LName, Seq"));
             EXPECT_TRUE(q->Active());
             EXPECT_EQ(q->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Brown"));
         }},
        {"a closed query only takes the new statement",
         [&] {
             const auto q = Query(QStringLiteral("SELECT * FROM Off_Per"));
             // There is no position to keep and nothing to reopen, so the statement is replaced
             // and the query stays closed.
             RefreshDataSetKeepPosition(*q, QStringLiteral("SELECT * FROM Off_Veh"));
             EXPECT_FALSE(q->Active());
             EXPECT_EQ(q->SQL(), QStringList{QStringLiteral("SELECT * FROM Off_Veh")});
         }},
        {"an open query comes back to its row, or to the first when it has gone",
         [&] {
             const auto q = Query(QStringLiteral("SELECT * FROM Off_Per ORDER BY UniqueKey"));
             q->Open();
             // K3 is the last of three rows. A plain reopen would stand on K1, so finding K3
             // afterwards shows that the position was restored.
             q->Last();
             RefreshDataSetKeepPosition(*q);
             EXPECT_EQ(q->FieldByName(QStringLiteral("UniqueKey")).AsString(),
                       QStringLiteral("K3"));
             // The controls see only the row it comes back to, once.
             QStringList shown;
             // Records what a control would show at each notification. An intermediate "closed" or
             // a stop at K1 would add an entry, so the one-element list checks the number of
             // notifications as well as the row.
             const auto watch =
                 QObject::connect(q.get(), &db::DataSet::DataChanged, [&](db::DataChange) {
                     shown << (q->Active() ? q->FieldByName(QStringLiteral("UniqueKey")).AsString()
                                           : QStringLiteral("closed"));
                 });
             RefreshDataSetKeepPosition(*q);
             // Disconnected before the next refresh, which goes to another row and would add to
             // the list.
             QObject::disconnect(watch);
             EXPECT_EQ(shown, QStringList{QStringLiteral("K3")});
             // Deleted through the other connection, so the open query learns of it at the
             // refresh. Its key is then not found, and the query stands on row 1.
             other_->Execute(QStringLiteral("DELETE FROM Off_Per WHERE UniqueKey = 'K3'"));
             RefreshDataSetKeepPosition(*q);
             EXPECT_EQ(q->RecNo(), 1);
             // Puts K3 back for the cases that follow, which count three persons and look for K3.
             other_->Execute(
                 QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo, LName, "
                                "Seq) VALUES ('K3', '26-2', 'Brown', 3)"));
         }},
        {"no nearest key without values, and no statement either",
         [&] {
             // The text is no valid SQL and would raise an error if it were run. An empty result
             // shows that the values are looked at first.
             EXPECT_EQ(FindNearestKey(offense_, QStringLiteral("not a statement"),
                                      QStringLiteral("OffenseNo;Seq"), {QString(), QString()}),
                       QString());
         }},
        {"the nearest key by one field and by two",
         [&] {
             const QString sql = QStringLiteral("SELECT * FROM Off_Per");
             auto nearest = [&](const QString& fields, const QStringList& values) {
                 return FindNearestKey(offense_, sql, fields, values);
             };
             // The nearest key belongs to the first row at or after the value: Brown sorts before
             // "C", so Jones is next.
             EXPECT_EQ(nearest(QStringLiteral("LName"), {QStringLiteral("C")}), "K2");  // Jones
             // An exact match on both fields counts as nearest.
             EXPECT_EQ(nearest(QStringLiteral("OffenseNo;Seq"), {"26-1", "2"}), "K2");
             // After the values in the first field, whatever the second holds.
             EXPECT_EQ(nearest(QStringLiteral("OffenseNo;Seq"), {"26-1", "9"}), "K3");
             // A null value takes its field out of the search. Seq alone decides then, and the
             // first one not below 3 is K3's.
             EXPECT_EQ(nearest(QStringLiteral("OffenseNo;Seq"), {QString(), "3"}), "K3");
             // No offense number reaches 26-3, so there is no row at or after the values and the
             // key is empty.
             EXPECT_EQ(nearest(QStringLiteral("OffenseNo;Seq"), {"26-3", "0"}), QString());
         }},
        {"the nearest record with the query's own parameters",
         [&] {
             // The parameter limits the search to offense 26-1, which holds K1 and K2. The nearest
             // row is looked for among these, not in the whole table.
             const auto q = Query(
                 QStringLiteral("SELECT * FROM Off_Per WHERE OffenseNo = :OffenseNo ORDER BY Seq"));
             q->ParamByName(QStringLiteral("OffenseNo")).SetValue(QStringLiteral("26-1"));
             q->Open();
             EXPECT_TRUE(LocateNearestRecord(*q, QStringLiteral("Seq"), {QStringLiteral("2")}));
             EXPECT_EQ(q->FieldByName(QStringLiteral("UniqueKey")).AsString(),
                       QStringLiteral("K2"));
             // Back to the first row, so that the second search has to move the cursor itself.
             q->First();
             EXPECT_TRUE(LocateNearestRecord(*q, QStringLiteral("Seq"), {QStringLiteral("2")},
                                             db::LocateOption::CaseInsensitive));
             EXPECT_EQ(q->RecNo(), 2);
             q->First();
             // Seq 3 exists in the table, but on K3 of offense 26-2, outside this result. The
             // search fails and leaves the cursor on row 1.
             EXPECT_FALSE(LocateNearestRecord(*q, QStringLiteral("Seq"), {QStringLiteral("3")}));
             EXPECT_EQ(q->RecNo(), 1);
         }},
        {"a WHERE on the last line has no line to read or write",
         [&] {
             // The condition is the line after a line holding just WHERE, in either case. Here
             // WHERE ends the statement, so reading gives an empty string and writing adds no
             // line.
             const auto q = Query(QStringLiteral("SELECT * FROM Off_Per\nwhere"));
             EXPECT_EQ(GetQueryWhereLine(*q), QString());
             SetQueryWhereLine(*q, QStringLiteral("LName = 'Smith'"));
             EXPECT_EQ(q->SQL().size(), 2);
             const auto w = Query(QStringLiteral("SELECT * FROM Off_Per\nWHERE\nSeq > 0"));
             w->Open();
             w->Last();
             // Blanks and case aside the condition is unchanged, so the query keeps its place on
             // row 3.
             SetQueryWhereLine(*w, QStringLiteral(" seq > 0 "));  // the same line
             EXPECT_EQ(w->RecNo(), 3);
             // The new condition drops K1. The query is refreshed and comes back to K3 by its key,
             // although K3 is now in a smaller result.
             SetQueryWhereLine(*w, QStringLiteral("Seq > 1"));
             EXPECT_EQ(GetQueryWhereLine(*w), QStringLiteral("Seq > 1"));
             EXPECT_EQ(w->FieldByName(QStringLiteral("UniqueKey")).AsString(),
                       QStringLiteral("K3"));
         }},
        {"a value, a null without a row, and the same through the out form",
         [&] {
             const QString sql =
                 QStringLiteral("SELECT LName FROM Off_Per WHERE OffenseNo = :No AND Seq > :Seq");
             // Values go to the parameters in their order in the statement: 26-1 to :No and 1 to
             // :Seq. K1 fails Seq > 1, which leaves Jones.
             EXPECT_EQ(DBSelectValue(offense_, sql, {"26-1", 1}), QStringLiteral("Jones"));
             EXPECT_TRUE(DBSelectValue(offense_, sql, {"26-9", 0}).isNull());
             QVariant value;
             // The third value has no parameter to go to and is ignored.
             DBSelectValue(offense_, sql, {"26-1", 1, "surplus"}, value);
             EXPECT_EQ(value, QStringLiteral("Jones"));
             // The site spells the name OFFENSE, so database names are matched without regard to
             // case.
             EXPECT_TRUE(DatabaseExists(offense_, QStringLiteral("Offense")));
             EXPECT_FALSE(DatabaseExists(offense_, QStringLiteral("NoSuchDb")));
             // Takes a program name in place of a database object and finds the database by
             // itself.
             EXPECT_EQ(DBSelectValueForProgram(QStringLiteral("OFFENSE"),
                                               QStringLiteral("SELECT COUNT(*) FROM Off_Per"), {})
                           .toInt(),
                       3);
         }},
        {"a clone runs the final statement with the values",
         [&] {
             const auto source =
                 Query(QStringLiteral("SELECT * FROM Off_Per WHERE OffenseNo = :No"));
             source->ParamByName(QStringLiteral("No")).SetValue(QStringLiteral("26-2"));
             source->Open();
             // Given neither connection, statement nor values here: CloneQuery supplies them and
             // leaves the query open. One row, K3, shows that 26-2 was carried over.
             db::Query dest;
             CloneQuery(*source, dest);
             EXPECT_TRUE(dest.Active());
             EXPECT_EQ(dest.RecordCount(), 1);
         }},
        {"reopening names the dataset that failed",
         [&] {
             const auto q = Query(
                 QStringLiteral("SELECT * FROM Off_Per WHERE OffenseNo = :No AND Seq >= :Seq"));
             // Names and values are paired by position: No is 26-1 and Seq is 2, which leaves K2.
             // The query was not open before and is open afterwards.
             ReopenDataSetsWithParams({q.get()}, QStringLiteral("No;Seq"),
                                      QVariantList{QStringLiteral("26-1"), 2});
             EXPECT_EQ(q->RecordCount(), 1);
             // Sets No alone. Seq keeps the 2 from the call before, and K3 with Seq 3 passes it.
             ReopenDataSetWithParams(*q, QStringLiteral("No"), QStringLiteral("26-2"));
             EXPECT_EQ(q->FieldByName(QStringLiteral("UniqueKey")).AsString(),
                       QStringLiteral("K3"));
             try {
                 // An unknown parameter raises an error, to which the dataset's name is added as a
                 // last line.
                 ReopenDataSetWithParams(*q, QStringLiteral("Missing"), 1);
                 ADD_FAILURE() << "no such parameter";
             } catch (const EDatabaseError& e) {
                 EXPECT_TRUE(e.Message().endsWith(QStringLiteral("\r\nDataSet: qryPersons")))
                     << e.what();
             }
         }},
        {"a lock of a row that no row has",
         [&] {
             // A lock needs an existing row, so K9 is refused with false and not with an
             // exception. Unlocking then finds nothing held and answers false too.
             EXPECT_FALSE(LockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("K9")));
             EXPECT_FALSE(UnlockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("K9")));
         }},
    };
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        check();
    }
}

// Goes from single locks to locks by condition and ends with a refusal halfway, after which none
// of the rows may stay locked by this database.
TEST_F(DataRoutinesTest, RowLocksAreHeldUntilReleasedAndAFailureReleasesThemAll) {
    ASSERT_TRUE(LockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("K1")));
    EXPECT_TRUE(Held(QStringLiteral("K1")));
    // The key is given in lower case and still releases K1: lock keys are matched without regard
    // to case.
    EXPECT_TRUE(UnlockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("k1")));
    EXPECT_FALSE(Held(QStringLiteral("K1")));

    QStringList keys;
    // The list receives the keys that were locked, which a caller can later hand to UnlockRows.
    LockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("OffenseNo = '26-1'"), &keys);
    EXPECT_EQ(keys, (QStringList{"K1", "K2"}));
    EXPECT_TRUE(Held(QStringLiteral("K2")));
    // The condition for unlocking need not be the one used for locking. Seq < 3 covers K1 and K2
    // as well.
    UnlockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("Seq < 3"));
    EXPECT_FALSE(Held(QStringLiteral("K1")));
    EXPECT_FALSE(Held(QStringLiteral("K2")));

    // With K2 held elsewhere, Seq > 0 asks for three rows of which one must be refused.
    ASSERT_TRUE(LockElsewhere(QStringLiteral("K2")));
    EXPECT_THROW(
        LockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("Seq > 0"), &keys),
        ETvDBLockError);
    // The list still held K1 and K2 from the call above. It is emptied on failure, so a caller
    // cannot take old keys for locks it holds.
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_FALSE(Held(QStringLiteral("K1")));
    EXPECT_FALSE(Held(QStringLiteral("K3")));
    EXPECT_FALSE(UnlockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("K1")));
}

TEST_F(DataRoutinesTest, RowsLockedByAConditionAreRefusedToAnotherProcessUntilReleased) {
    // Stands for a second process. Do sends it a command and returns its answer, which shows the
    // locks as another user meets them.
    test::OtherWorkstation other(site_);
    QStringList keys;
    LockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("OffenseNo = :No"), &keys,
                  {QStringLiteral("26-1")});
    EXPECT_EQ(keys, (QStringList{"K1", "K2"}));
    EXPECT_EQ(other.Do(QStringLiteral("edit K1")), QStringLiteral("refused"));
    EXPECT_EQ(other.Do(QStringLiteral("edit K2")), QStringLiteral("refused"));
    EXPECT_EQ(other.Do(QStringLiteral("edit K3")), QStringLiteral("editing"));
    // Ends the edit of K3, whose lock would otherwise still be held when the next rows are tried.
    other.Do(QStringLiteral("cancel"));
    UnlockRows(offense_, QStringLiteral("Off_Per"), keys);
    EXPECT_EQ(other.Do(QStringLiteral("edit K1")), QStringLiteral("editing"));
    other.Do(QStringLiteral("cancel"));

    // A row the other process edits: none of the rows stays locked here.
    ASSERT_EQ(other.Do(QStringLiteral("edit K2")), QStringLiteral("editing"));
    // The value 0 is bound to :Seq, so the condition covers K1, K2 and K3, and the edit of K2
    // makes the whole call fail.
    EXPECT_THROW(LockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("Seq > :Seq"),
                               &keys, {0}),
                 ETvDBLockError);
    EXPECT_TRUE(keys.isEmpty());
    // False means that there was no lock on K1 left to release, whether or not it had been taken
    // before K2 was refused.
    EXPECT_FALSE(UnlockRow(offense_, QStringLiteral("Off_Per"), QStringLiteral("K1")));
    other.Do(QStringLiteral("cancel"));
    for (const char* key : {"K1", "K2", "K3"})
        EXPECT_EQ(other.Do(QStringLiteral("edit ") + QLatin1String(key)), QStringLiteral("editing"))
            << key;
}

TEST_F(DataRoutinesTest, RowsLockedByAConditionGoByTheKeysAnEditingDatasetReads) {
    // A text key stored with a trailing blank: an editing dataset reads it
    // without, and its lock is the one the condition's must take.
    connection_->Execute(QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo, LName, Seq) "
                                        "VALUES ('K4 ', '26-4', 'Gray', 4)"));
    auto editor = Query(QStringLiteral("SELECT * FROM Off_Per WHERE OffenseNo = '26-4'"));
    editor->Open();
    // The key as an editing dataset sees it. The locks below are compared with this text and not
    // with the stored 'K4 ', because two spellings of one key would be two locks that do not
    // exclude each other.
    const QString read = editor->FieldByName(QStringLiteral("UniqueKey")).AsString();
    editor->Close();
    QStringList keys;
    LockRowsWhere(offense_, QStringLiteral("Off_Per"), QStringLiteral("OffenseNo = :No"), &keys,
                  {QStringLiteral("26-4")});
    EXPECT_EQ(keys, QStringList{read});
    EXPECT_EQ(read, QStringLiteral("K4"));
    EXPECT_TRUE(Held(read));
    UnlockRows(offense_, QStringLiteral("Off_Per"), keys);
    EXPECT_FALSE(Held(read));
}

TEST_F(DataRoutinesTest, DeleteRecordsInItsOwnTransactionOrTheCallers) {
    CountingHourglass hourglass;
    // Without a condition every row would go: refused before connecting.
    for (const QString& where : {QString(), QStringLiteral("  ")}) {
        try {
            // An empty condition and one of blanks are both refused.
            DeleteRecords(offense_, {QStringLiteral("Off_Per")}, where);
            ADD_FAILURE() << "deleted without a condition";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("DeleteRecords needs a condition"));
        }
    }
    EXPECT_FALSE(offense_.Connected());

    // A row held elsewhere: its own transaction rolls back, its locks go.
    ASSERT_TRUE(LockElsewhere(QStringLiteral("V1"), QStringLiteral("Off_Veh")));
    EXPECT_THROW(DeleteRecords(offense_, {QStringLiteral("Off_Per"), QStringLiteral("Off_Veh")},
                               QStringLiteral("OffenseNo = '26-1'")),
                 ETvDBLockError);
    // K1 and K2 are still there although their own table had no refused row: the tables are
    // deleted from together or not at all.
    EXPECT_EQ(Count("Off_Per"), 3);
    EXPECT_FALSE(Held(QStringLiteral("K1")));
    // The call had opened the connection itself, so it closes it again, even after a failure.
    EXPECT_FALSE(offense_.Connected());
    // One turn in total: the two calls refused for lack of a condition never started the
    // hourglass, and the failed one ended what it began.
    EXPECT_EQ(hourglass.begun, 1);
    EXPECT_EQ(hourglass.ended, 1);
    UnlockElsewhere(QStringLiteral("V1"), QStringLiteral("Off_Veh"));

    // Inside the caller's transaction: neither committed nor rolled back.
    offense_.StartTransaction();
    DeleteRecords(offense_, {QStringLiteral("Off_Per"), QStringLiteral("Off_Veh")},
                  QStringLiteral("OffenseNo = '26-1'"));
    EXPECT_TRUE(offense_.InTransaction());
    // Counted through offense_, whose open transaction holds the deletions: three persons less K1
    // and K2 leave one.
    EXPECT_EQ(DBSelectValue(offense_, QStringLiteral("SELECT COUNT(*) FROM Off_Per"), {}), 1);
    // The row locks go when the call ends, not when the caller's transaction does.
    EXPECT_FALSE(Held(QStringLiteral("K1")));
    offense_.Rollback();
    EXPECT_EQ(Count("Off_Per"), 3);

    // No transaction of the caller is open for this call, so the deletions are committed: K3 and
    // V2 remain.
    DeleteRecordsForProgram(QStringLiteral("Offense"),
                            {QStringLiteral("Off_Per"), QStringLiteral("Off_Veh")},
                            QStringLiteral("OffenseNo = '26-1'"));
    EXPECT_EQ(Count("Off_Per"), 1);
    EXPECT_EQ(Count("Off_Veh"), 1);
    EXPECT_FALSE(Held(QStringLiteral("K1")));
}

TEST_F(DataRoutinesTest, DeleteRecordsBindsTheValuesOfItsCondition) {
    // The doubled quote is SQL for a single one, so V3 holds 26'3. V4 holds the part before the
    // quote and must survive.
    connection_->Execute(QStringLiteral(
        "INSERT INTO Off_Veh (UniqueKey, OffenseNo) VALUES ('V3', '26''3'), ('V4', '26')"));
    // The quote is data, not the end of a literal that the rest could extend.
    DeleteRecords(offense_, {QStringLiteral("Off_Veh")},
                  QStringLiteral("OffenseNo LIKE :Number AND UniqueKey = :Key"),
                  {QStringLiteral("26'3"), QStringLiteral("V3")});
    // Four vehicles less V3. A count below three would mean that the condition had reached other
    // rows.
    EXPECT_EQ(Count("Off_Veh"), 3);
    EXPECT_EQ(Count("Off_Veh WHERE UniqueKey = 'V3'"), 0);
}

// A control writes what it holds when its row is saved: each row posted in a
// transaction asks once, and what was written is saved, or stays pending
// after a failed write.
TEST_F(DataRoutinesTest, EachRowPostedInATransactionAsksItsControlsOnceAndSavesWhatTheyHold) {
    auto vehicles = Query(QStringLiteral("SELECT * FROM Off_Veh ORDER BY UniqueKey"));
    vehicles->Open();
    int asked = 0;
    QString held = QStringLiteral("26-5");
    // Plays a data-bound control: when the row is about to be saved it writes the held text into
    // the field. The text is captured by reference, so the later assignment changes what the next
    // post writes.
    QObject::connect(vehicles.get(), &db::DataSet::DataChanged, [&](db::DataChange change) {
        // Other notifications are passed over, including any that the write below raises itself.
        // Without this they would be counted and would write again.
        if (change != db::DataChange::UpdateRecord) return;
        ++asked;
        vehicles->FieldByName(QStringLiteral("OffenseNo")).SetAsString(held);
    });
    ASSERT_TRUE(vehicles->Locate(QStringLiteral("UniqueKey"), QStringLiteral("V2")));
    vehicles->Edit();
    // Makes the first write fail; 0 switches the failure off again, so that the following calls
    // can write.
    db::FailSiteWriteForTesting(1);
    EXPECT_THROW(PostInTransaction(offense_, {*vehicles}), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    EXPECT_EQ(asked, 1);
    // After the failure the row is still being edited and keeps 26-5, while the table does not
    // have it.
    EXPECT_EQ(vehicles->State(), db::DataSetState::Edit);
    EXPECT_EQ(vehicles->FieldByName(QStringLiteral("OffenseNo")).AsString(), u"26-5");
    EXPECT_EQ(Count("Off_Veh WHERE OffenseNo = '26-5'"), 0);

    held = QStringLiteral("26-4");
    asked = 0;
    // Posts the same pending row without another Edit. The control is asked afresh, so 26-4 is
    // saved and not the 26-5 of the failed try.
    PostInTransaction(offense_, {*vehicles});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(vehicles->State(), db::DataSetState::Browse);
    EXPECT_EQ(Count("Off_Veh WHERE UniqueKey = 'V2' AND OffenseNo = '26-4'"), 1);
}

TEST_F(DataRoutinesTest, PostInTransactionIsAllOrNothingAndLeavesTheRowsPending) {
    auto vehicles = Query(QStringLiteral("SELECT * FROM Off_Veh ORDER BY UniqueKey"));
    vehicles->Open();
    auto persons = Query(QStringLiteral("SELECT * FROM Off_Per ORDER BY UniqueKey"));
    persons->Open();
    const QString before = Dump();
    int statements = 0;
    // Three writes in a fixed order: the vehicle row, the UPDATE of K1 and the new person.
    // Datasets and plain statements can be mixed as steps, which run in the order given.
    const auto save = [&] {
        PostInTransaction(offense_,
                          {*vehicles, TTransactionStep([&] {
                               ++statements;
                               offense_.ExecSQL(QStringLiteral(
                                   "UPDATE Off_Per SET OffenseNo = '26-9' WHERE UniqueKey = 'K1'"));
                           }),
                           *persons});
    };
    // Leaves one row in edit and one in insert, both unsaved, so that restoring can be checked for
    // either state.
    const auto change = [&] {
        ASSERT_TRUE(vehicles->Locate(QStringLiteral("UniqueKey"), QStringLiteral("V2")));
        vehicles->Edit();
        vehicles->FieldByName(QStringLiteral("OffenseNo")).SetAsString(QStringLiteral("26-7"));
        persons->Append();
        persons->FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K9"));
        persons->FieldByName(QStringLiteral("OffenseNo")).SetAsString(QStringLiteral("26-8"));
        persons->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Doe"));
    };
    change();
    // Each of the three writes fails in turn: nothing is kept, both rows are
    // pending again with the user's values.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // k counts the writes: 1 is the vehicle, 2 the UPDATE, 3 the insert of K9. With 3 the
        // vehicle has already been written and its post must be undone as well.
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(save(), EDatabaseError);
        db::FailSiteWriteForTesting(0);
        EXPECT_FALSE(offense_.InTransaction());
        EXPECT_EQ(Dump(), before);
        // The changes were typed in once, before the loop. Each pass, and the retry after it,
        // depends on the failed one having put both rows back in these states with their values.
        EXPECT_EQ(vehicles->State(), db::DataSetState::Edit);
        EXPECT_EQ(vehicles->FieldByName(QStringLiteral("UniqueKey")).AsString(), u"V2");
        EXPECT_EQ(vehicles->FieldByName(QStringLiteral("OffenseNo")).AsString(), u"26-7");
        EXPECT_EQ(persons->State(), db::DataSetState::Insert);
        EXPECT_EQ(persons->FieldByName(QStringLiteral("UniqueKey")).AsString(), u"K9");
        EXPECT_EQ(persons->FieldByName(QStringLiteral("OffenseNo")).AsString(), u"26-8");
    }
    // The retry writes each row once.
    save();
    EXPECT_EQ(vehicles->State(), db::DataSetState::Browse);
    EXPECT_EQ(persons->State(), db::DataSetState::Browse);
    EXPECT_EQ(Count("Off_Veh WHERE UniqueKey = 'V2' AND OffenseNo = '26-7'"), 1);
    EXPECT_EQ(Count("Off_Per WHERE UniqueKey = 'K9' AND OffenseNo = '26-8'"), 1);
    EXPECT_EQ(Count("Off_Per WHERE UniqueKey = 'K1' AND OffenseNo = '26-9'"), 1);
    // The three seeded persons and K9, once: the failed tries have left no copies.
    EXPECT_EQ(Count("Off_Per"), 4);

    // Inside the caller's transaction nothing is committed or rolled back.
    vehicles->Edit();
    vehicles->FieldByName(QStringLiteral("OffenseNo")).SetAsString(QStringLiteral("26-6"));
    // The caller's transaction starts after the row was changed but before it is posted, so the
    // write falls inside it.
    offense_.StartTransaction();
    PostInTransaction(offense_, {*vehicles});
    EXPECT_TRUE(offense_.InTransaction());
    offense_.Rollback();
    // The post had joined the caller's transaction, so the rollback takes 26-6 away again.
    EXPECT_EQ(Count("Off_Veh WHERE OffenseNo = '26-6'"), 0);
}
