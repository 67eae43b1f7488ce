/*
 * Runs queries, tables, stored procedures and commands against a temporary site and checks both
 * what a dataset shows and what the database then holds. The fixture opens two connections to one
 * database: the datasets work through the first, while the second reads back stored values and
 * plays another user whose writes the datasets have not seen. A typical test opens a query, edits
 * and posts through its fields, then compares the stored row. Functions and procedures that SQL
 * calls by name are registered for the length of one test.
 */
#include "platform/db/Registry.h"
#include "platform/db/SiteFile.h"
#include "platform/db/datasets/Command.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/datasets/StoredProc.h"
#include "platform/db/datasets/Table.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

namespace {

using db::ParameterDirection;
using db::ValueType;

// Registers a server object for the length of a test.
class ScopedObject {
public:
    // The name is copied in the initializer, before the body moves the object away, since the
    // destructor needs it to unregister.
    explicit ScopedObject(std::shared_ptr<const db::ServerObject> object) : name_(object->Name()) {
        db::Registry::Instance().Register(std::move(object));
    }
    // The registry is one shared instance, so an object left in it would be found by later tests,
    // and its handler may refer to locals of the test that made it.
    ~ScopedObject() { db::Registry::Instance().Unregister(name_); }

private:
    QString name_;
};

// Mixes three kinds of column: those of Off_Per itself, one computed from them and one joined from
// PersonTypes. A test makes a one-row statement by replacing the text of the WHERE condition, so a
// change to that condition has to be made there too.
const QString PersonsSql = QStringLiteral(
    "SELECT A.*, UPPER(A.LName) AS Name, T.Description AS PersonDesc\n"
    "FROM Off_Per A LEFT JOIN PersonTypes T ON T.Code = A.Code\n"
    "WHERE A.OffenseNo = :OffenseNo\n"
    "ORDER BY A.LName");

class QueryTest : public ::testing::Test {
protected:
    // Builds the tables before the connections open, then fills them through the first connection.
    QueryTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Off_Per"),
                          QStringLiteral("UNIQUEKEY VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "OffenseNo VARCHAR(17), LName VARCHAR(30), "
                                         "FName VARCHAR(30), Code VARCHAR(1), "
                                         "Status VARCHAR(10) DEFAULT 'NEW', Narrative TEXT, "
                                         "Photo IMAGE"));
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("PersonTypes"),
                          QStringLiteral("Code VARCHAR(1) NOT NULL PRIMARY KEY, "
                                         "Description VARCHAR(30)"));
        // Gives PersonTypes a second unique column, so that a test can tell whether a query picks
        // the primary key, Code, or just some unique index.
        db::SiteFile::Open(site_.SiteFile())
            .Execute(QStringLiteral(
                "CREATE UNIQUE INDEX IX_PersonTypes_Description ON PersonTypes (Description)"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        other_ = site_.Connect(QStringLiteral("OFFENSE"));
        // The database object gets a plain pointer; connection_ keeps the ownership.
        database_.SetConnection(connection_.get());
        Exec(
            "INSERT INTO PersonTypes (Code, Description) VALUES ('V', 'Victim'), ('S', 'Suspect')");
        // Within 26-1 the names sort as Jones, Smith, so a query ordered by LName starts on K2 and
        // has K1 second. K3 belongs to another offense and stays out of the default list.
        Exec(
            "INSERT INTO Off_Per (UniqueKey, OffenseNo, LName, FName, Code) VALUES "
            "('K1', '26-1', 'Smith', 'Ann', 'V'), ('K2', '26-1', 'Jones', 'Bob', 'S'), "
            "('K3', '26-2', 'Brown', 'Cy', 'V')");
    }

    void Exec(const char* sql) { connection_->Execute(QString::fromUtf8(sql)); }
    // Reads through the second connection, so the answer is what the database holds and not what a
    // dataset has in its rows. Gives the first column of the first row, or an invalid variant when
    // there is no row.
    QVariant Select(const char* sql) {
        const auto result = other_->Query(QString::fromUtf8(sql));
        return result->RowCount() ? result->Value(0, 0) : QVariant();
    }

    // Opens the persons of one offense and leaves the first by name current, which is K2 for 26-1.
    // The query refers to the fixture's database object, so it must not outlive the test.
    std::unique_ptr<db::Query> Persons(const QString& offenseNo = QStringLiteral("26-1")) {
        auto query = std::make_unique<db::Query>();
        query->setObjectName(QStringLiteral("tblOFF_PER"));
        query->SetConnection(&database_);
        query->SetSQL(PersonsSql);
        // The parameter comes from the statement text, so the SQL has to be set first, and the
        // value has to be there before the open.
        query->ParamByName(QStringLiteral("OffenseNo")).SetValue(offenseNo);
        query->Open();
        return query;
    }

    // Members go in reverse order of declaration: the database object before the connection it
    // points to, and both connections before the site they are open on.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Connection> other_;
    db::Database database_;
};

}  // namespace

TEST_F(QueryTest, GeneratedStatementsWriteOnlyTheUpdatingTable) {
    auto q = Persons();
    // Nothing in the test names the table or the key: the query works out both, taking the table
    // from the FROM clause without its alias and leaving out the joined one.
    EXPECT_EQ(q->UpdatingTable(), QStringLiteral("Off_Per"));
    EXPECT_EQ(q->KeyFields(), QStringLiteral("UniqueKey"));
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K2"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("PersonDesc")).AsString(), QStringLiteral("Suspect"));

    // Three fields are assigned but one belongs to Off_Per. The computed Name and the joined
    // PersonDesc must neither reach the update nor make the post fail, and the type's own row must
    // keep its description.
    q->Edit();
    q->FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Robert"));
    q->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("computed"));
    q->FieldByName(QStringLiteral("PersonDesc")).SetAsString(QStringLiteral("joined"));
    q->Post();
    EXPECT_EQ(Select("SELECT FName FROM Off_Per WHERE UniqueKey = 'K2'"), QStringLiteral("Robert"));
    EXPECT_EQ(Select("SELECT Description FROM PersonTypes WHERE Code = 'S'"),
              QStringLiteral("Suspect"));

    // Only the assigned fields: Status keeps the table's default.
    q->Append();
    q->FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K4"));
    q->FieldByName(QStringLiteral("OffenseNo")).SetAsString(QStringLiteral("26-1"));
    // The apostrophe would end a string literal early if the value were pasted unescaped into the
    // insert.
    q->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("O'Neil"));
    q->Post();
    EXPECT_EQ(Select("SELECT Status FROM Off_Per WHERE UniqueKey = 'K4'"), QStringLiteral("NEW"));
    EXPECT_EQ(q->RecordCount(), 3);

    // The row just posted is still the current one, so the delete takes K4 and the count goes from
    // 3 back to 2.
    q->Delete();
    EXPECT_EQ(Select("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'K4'"), 0);
    EXPECT_EQ(q->RecordCount(), 2);
}

// Rows posted again and again, each time with other columns changed, write
// those columns of their own row and leave the others as another connection
// wrote them, also past the statements a dataset keeps.
TEST_F(QueryTest, EachPostWritesTheColumnsItChangedOfItsOwnRow) {
    auto q = Persons();
    // Bit i of a subset stands for columns[i], so the numbers 1 to 15 cover every choice of at
    // least one column.
    const QStringList columns = {QStringLiteral("FName"), QStringLiteral("LName"),
                                 QStringLiteral("Status"), QStringLiteral("Narrative")};
    int round = 0;
    // Each pass has 15 rounds, an odd number, so the second pass gives each subset to the other
    // row: subset 1 falls on K1 in round 1 and on K2 in round 16.
    for (int pass = 0; pass < 2; ++pass)
        for (int subset = 1; subset < 16; ++subset) {
            ++round;
            const QString key = round % 2 ? QStringLiteral("K1") : QStringLiteral("K2");
            SCOPED_TRACE(QStringLiteral("round %1, row %2").arg(round).arg(key).toStdString());
            // Each round writes a new text, so a value left from an earlier round cannot pass for
            // the expected one.
            const QString theirs = QStringLiteral("O%1").arg(round);
            // Has no WHERE, so all rows get the new text in all four columns after the dataset
            // read them. A post that wrote back its own older values would show at once.
            other_->Execute(QStringLiteral("UPDATE Off_Per SET FName = :V, LName = :V, "
                                           "Status = :V, Narrative = :V"),
                            {{QStringLiteral("V"), theirs}});
            ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), key));
            q->Edit();
            // In round 5 the subset is 5, binary 0101: FName and Status become M5, while LName and
            // Narrative must keep O5. The round number also makes the value differ from the one
            // the dataset holds, so the assignment counts as a change.
            for (int i = 0; i < columns.size(); ++i)
                if (subset & (1 << i))
                    q->FieldByName(columns[i]).SetAsString(QStringLiteral("M%1").arg(round));
            q->Post();
            for (int i = 0; i < columns.size(); ++i) {
                // A column name cannot be a parameter, so it goes into the text, while the key is
                // bound.
                const auto stored = [&](const QString& row) {
                    return other_
                        ->Query(QStringLiteral("SELECT %1 FROM Off_Per WHERE UniqueKey = :K")
                                    .arg(columns[i]),
                                {{QStringLiteral("K"), row}})
                        ->Value(0, 0)
                        .toString();
                };
                EXPECT_EQ(stored(key), subset & (1 << i) ? QStringLiteral("M%1").arg(round)
                                                         : theirs)
                    << columns[i].toStdString();
                // The row that was not posted must hold the other connection's text in all
                // columns; a kept statement run with an old key would change it here.
                EXPECT_EQ(stored(key == u"K1" ? QStringLiteral("K2") : QStringLiteral("K1")),
                          theirs)
                    << columns[i].toStdString();
            }
        }
}

// A field given back the value it was read with, or given that value again,
// is no change: the post leaves its column as another connection wrote it.
TEST_F(QueryTest, AFieldGivenBackItsReadValueIsNotWritten) {
    auto q = Persons();
    ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), QStringLiteral("K1")));
    q->Edit();
    // FName goes from Ann to Eve and back, LName is given the Smith it already has, and Code alone
    // really changes, so an update is still sent.
    q->FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Eve"));
    q->FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Ann"));
    q->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Smith"));
    q->FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("S"));
    // Runs between the edit and the post, so writing either unchanged column would replace Theirs
    // with Ann or Smith.
    other_->Execute(QStringLiteral("UPDATE Off_Per SET FName = 'Theirs', LName = 'Theirs' "
                                   "WHERE UniqueKey = 'K1'"));
    q->Post();
    const auto row = other_->Query(
        QStringLiteral("SELECT FName, LName, Code FROM Off_Per WHERE UniqueKey = 'K1'"));
    EXPECT_EQ(row->Value(0, 0).toString(), u"Theirs");
    EXPECT_EQ(row->Value(0, 1).toString(), u"Theirs");
    EXPECT_EQ(row->Value(0, 2).toString(), u"S");
}

// Rows added one after another, each with other columns given, hold those
// columns and the table's defaults for the others, also past the statements
// a dataset keeps.
TEST_F(QueryTest, EachAddedRowHoldsTheColumnsItWasGivenAndTheDefaultsOfTheOthers) {
    auto q = Persons();
    const QStringList columns = {QStringLiteral("FName"), QStringLiteral("LName"),
                                 QStringLiteral("Status"), QStringLiteral("Narrative")};
    // Columns without a default are stored as null, which reads back as an empty string.
    const QStringList defaults = {QString(), QString(), QStringLiteral("NEW"), QString()};
    int round = 0;
    // Subset 0 is included here, so a row with nothing but its key is also added. Two passes of 16
    // give the keys N1 to N32.
    for (int pass = 0; pass < 2; ++pass)
        for (int subset = 0; subset < 16; ++subset) {
            ++round;
            const QString key = QStringLiteral("N%1").arg(round);
            SCOPED_TRACE(key.toStdString());
            q->Append();
            q->FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
            // In round 4 the subset is 3: FName and LName are given M4, Status must come out as
            // NEW and Narrative stay empty. An insert that named the untouched columns with nulls
            // would lose the default.
            for (int i = 0; i < columns.size(); ++i)
                if (subset & (1 << i))
                    q->FieldByName(columns[i]).SetAsString(QStringLiteral("M%1").arg(round));
            q->Post();
            const auto stored = other_->Query(
                QStringLiteral("SELECT FName, LName, Status, Narrative FROM Off_Per WHERE "
                               "UniqueKey = :K"),
                {{QStringLiteral("K"), key}});
            // Stops here if the row is missing, since the checks below read row 0.
            ASSERT_EQ(stored->RowCount(), 1);
            for (int i = 0; i < columns.size(); ++i)
                EXPECT_EQ(stored->Value(0, i).toString(),
                          subset & (1 << i) ? QStringLiteral("M%1").arg(round) : defaults[i])
                    << columns[i].toStdString();
        }
}

TEST_F(QueryTest, AKeyChangeIsWrittenByTheOldKeyAndATableWithoutUniqueKeyUsesItsPrimaryKey) {
    db::Query types;
    types.SetConnection(&database_);
    // Brackets around the names must not hide the table or its key from the query.
    types.SetSQL(QStringLiteral("SELECT [Code], Description FROM [PersonTypes] ORDER BY Code"));
    types.Open();
    // Description has a unique index as well, but the primary key is the one to be used.
    EXPECT_EQ(types.KeyFields(), QStringLiteral("Code"));
    types.Edit();
    // Ordered by Code, the current row is S. The update has to look for S while it sets O; looking
    // for the new value would find no row. The lower-case name still finds the field.
    types.FieldByName(QStringLiteral("code")).SetAsString(QStringLiteral("O"));
    types.Post();
    EXPECT_EQ(Select("SELECT Description FROM PersonTypes WHERE Code = 'O'"),
              QStringLiteral("Suspect"));
    EXPECT_EQ(Select("SELECT COUNT(*) FROM PersonTypes WHERE Code = 'S'"), 0);
}

TEST_F(QueryTest, APostThatChangedNothingSendsNothingAndAMissedRowIsAnError) {
    auto q = Persons();
    // Starts editing K2 before the other connection deletes it, so the dataset still shows a row
    // that is gone.
    q->Edit();
    other_->Execute(QStringLiteral("DELETE FROM Off_Per WHERE UniqueKey = 'K2'"));
    q->Post();  // no statement: nothing to find
    EXPECT_EQ(q->State(), db::DataSetState::Browse);

    q->Edit();
    q->FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Robert"));
    // Now there is a change to write, and the update finds no row. The post fails and the dataset
    // stays in edit state, so what was typed is not lost.
    EXPECT_THROW(q->Post(), EDatabaseError);
    EXPECT_EQ(q->State(), db::DataSetState::Edit);
    // A failed delete from edit state leaves the edit as it was.
    EXPECT_THROW(q->Delete(), EDatabaseError);
    EXPECT_EQ(q->State(), db::DataSetState::Edit);
    EXPECT_EQ(q->FieldByName(QStringLiteral("FName")).AsString(), QStringLiteral("Robert"));
    q->Cancel();
    // The same delete from browse state fails too, and the row stays in the dataset: the count is
    // 2 although one row of 26-1 is left in the table.
    EXPECT_THROW(q->Delete(), EDatabaseError);
    EXPECT_EQ(q->RecordCount(), 2);
}

TEST_F(QueryTest, RefreshBeforeEditSeesAnotherConnectionsChange) {
    auto q = Persons();
    other_->Execute(QStringLiteral("UPDATE Off_Per SET FName = 'Bobby' WHERE UniqueKey = 'K2'"));
    q->Edit();
    // Without a refresh option, an edit starts from the values read at the open.
    EXPECT_EQ(q->FieldByName(QStringLiteral("FName")).AsString(), QStringLiteral("Bob"));
    q->Cancel();

    q->SetRefreshOptions(db::RefreshOption::BeforeEdit);
    q->Edit();
    EXPECT_EQ(q->FieldByName(QStringLiteral("FName")).AsString(), QStringLiteral("Bobby"));
    // The joined column must survive the row being read again before the edit.
    EXPECT_EQ(q->FieldByName(QStringLiteral("PersonDesc")).AsString(), QStringLiteral("Suspect"));
    q->Cancel();
    // The cancel goes back to the row as refreshed, not to the Bob of the open.
    EXPECT_EQ(q->FieldByName(QStringLiteral("FName")).AsString(), QStringLiteral("Bobby"));

    other_->Execute(QStringLiteral("DELETE FROM Off_Per WHERE UniqueKey = 'K2'"));
    // The row to refresh is gone, so the edit fails before it begins and the state stays Browse.
    EXPECT_THROW(q->Edit(), EDatabaseError);
    EXPECT_EQ(q->State(), db::DataSetState::Browse);
}

// The current row read again alone: its stored and joined columns as the
// statement gives them now, in its place, the other rows as they were read.
TEST_F(QueryTest, ACurrentRowReadAgainAloneTakesEveryColumnAndKeepsItsPlace) {
    auto q = Persons();
    ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), QStringLiteral("K1")));
    // K1 is second by name; the row must stay there even though its sort column changes.
    const int place = q->RecNo();
    // Changes K2 as well, so that K2 still showing Jones later proves that the other row was not
    // read again.
    other_->Execute(
        QStringLiteral("UPDATE Off_Per SET LName = 'Smythe', Code = 'S' WHERE "
                       "UniqueKey IN ('K1', 'K2')"));
    // Turns the list's statement into one for a single key with the same columns in the same
    // order, which the refresh requires. It works on a copy, as the shared text is constant.
    const QString one = QString(PersonsSql)
                            .replace(QStringLiteral("A.OffenseNo = :OffenseNo"),
                                     QStringLiteral("A.UniqueKey = :Key"));
    db::Parameters key{{QStringLiteral("Key"), QStringLiteral("K1")}};
    ASSERT_TRUE(q->RefreshCurrentRow(one, key));
    EXPECT_EQ(q->RecNo(), place);
    EXPECT_EQ(q->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Smythe"));
    // Name and PersonDesc are no columns of Off_Per, so they can be right only if the whole
    // statement ran again: UPPER gives SMYTHE, and code S now joins to Suspect.
    EXPECT_EQ(q->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("SMYTHE"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("PersonDesc")).AsString(), QStringLiteral("Suspect"));
    EXPECT_EQ(q->RecordCount(), 2);
    ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), QStringLiteral("K2")));
    EXPECT_EQ(q->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Jones"));

    // A key the statement no longer finds changes nothing; other columns fail.
    db::Parameters gone{{QStringLiteral("Key"), QStringLiteral("K9")}};
    EXPECT_FALSE(q->RefreshCurrentRow(one, gone));
    EXPECT_EQ(q->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Jones"));
    db::Parameters k2{{QStringLiteral("Key"), QStringLiteral("K2")}};
    // One column where the rows have the whole list: this is an error even though the key exists.
    EXPECT_THROW(q->RefreshCurrentRow(QStringLiteral("SELECT LName FROM Off_Per WHERE "
                                                     "UniqueKey = :Key"),
                                      k2),
                 EDatabaseError);
}

// The same statement reads a row again into rows of other columns once the
// dataset opened another statement: it fails, as it did not at first.
TEST_F(QueryTest, ARowReadAgainIsCheckedAgainstTheColumnsTheRowsHaveNow) {
    auto q = Persons();
    const QString one = QStringLiteral("SELECT UniqueKey, LName FROM Off_Per WHERE UniqueKey = :Key");
    db::Parameters key{{QStringLiteral("Key"), QStringLiteral("K2")}};
    // Leaves the persons statement behind; from here on the rows have just the two columns that
    // the one-row statement gives.
    q->Close();
    q->SetSQL(QStringLiteral("SELECT UniqueKey, LName FROM Off_Per ORDER BY LName"));
    q->Open();
    ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), QStringLiteral("K2")));
    other_->Execute(QStringLiteral("UPDATE Off_Per SET LName = 'Jonas' WHERE UniqueKey = 'K2'"));
    ASSERT_TRUE(q->RefreshCurrentRow(one, key));
    EXPECT_EQ(q->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Jonas"));

    q->Close();
    // The same two columns in the other order. Taken by position, the name would land in the key
    // field, so the refresh has to refuse.
    q->SetSQL(QStringLiteral("SELECT LName, UniqueKey FROM Off_Per ORDER BY LName"));
    q->Open();
    ASSERT_TRUE(q->Locate(QStringLiteral("UniqueKey"), QStringLiteral("K2")));
    EXPECT_THROW(q->RefreshCurrentRow(one, key), EDatabaseError);
    // The failed refresh leaves the current row with its values.
    EXPECT_EQ(q->FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K2"));
}

// A row read again, whether it was fetched or added here, is made ready as
// an opening makes its rows (padding trimmed, a calculation worked out), and
// is then the row that an edit starts from and a cancel gives back.
TEST_F(QueryTest, ARowReadAgainIsMadeReadyAsAnOpeningMakesItWhereverTheRowCameFrom) {
    // Code is CHAR, which pads to its length, and Descr is VARCHAR, whose trailing blanks are
    // trimmed on request; the refresh must keep the two apart.
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Codes"),
                      QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                     "Code CHAR(4), Descr VARCHAR(30), Counts INT"));
    Exec("INSERT INTO Codes (UniqueKey, Code, Descr, Counts) VALUES ('C1', 'AB', 'Theft', 1)");
    db::Query q;
    q.SetConnection(&database_);
    q.SetTrimVarChar(true);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, Code, Descr, Counts FROM Codes ORDER BY UniqueKey"));
    q.AddField(QStringLiteral("Shown"), db::FieldType::String, 40, db::FieldKind::Calculated);
    // Joins two stored columns, so a refreshed row with a stale calculation shows up as a text
    // that does not match its parts.
    q.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("Shown"))
            .SetAsString(d.FieldByName(QStringLiteral("Descr")).AsString() + u'/' +
                         d.FieldByName(QStringLiteral("Counts")).AsString());
    };
    q.Open();
    // C2 is added through the dataset and C1 was fetched by the open, so the loop below meets a
    // row of each origin.
    q.Append();
    q.FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("C2"));
    q.FieldByName(QStringLiteral("Descr")).SetAsString(QStringLiteral("Fraud"));
    q.Post();
    const QString one =
        QStringLiteral("SELECT UniqueKey, Code, Descr, Counts FROM Codes WHERE UniqueKey = :Key");
    for (const char* key : {"C1", "C2"}) {
        SCOPED_TRACE(key);
        const QString name = QString::fromLatin1(key);
        // The blanks after Arson have to be trimmed away, while XY has to come back padded to four
        // characters.
        other_->Execute(QStringLiteral("UPDATE Codes SET Code = 'XY', Descr = 'Arson    ', "
                                       "Counts = 7 WHERE UniqueKey = :Key"),
                        {{QStringLiteral("Key"), name}});
        ASSERT_TRUE(q.Locate(QStringLiteral("UniqueKey"), name));
        db::Parameters parameters{{QStringLiteral("Key"), name}};
        ASSERT_TRUE(q.RefreshCurrentRow(one, parameters));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("XY  "));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Descr")).AsString(), QStringLiteral("Arson"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("Counts")).AsInteger(), 7);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Shown")).AsString(), QStringLiteral("Arson/7"));
        // The cancel must return to Arson, the refreshed value, and not to Theft or Fraud from
        // before.
        q.Edit();
        q.FieldByName(QStringLiteral("Descr")).SetAsString(QStringLiteral("Typed"));
        q.Cancel();
        EXPECT_EQ(q.FieldByName(QStringLiteral("Descr")).AsString(), QStringLiteral("Arson"));
        // A refreshed row must also still be one that an edit can post.
        q.Edit();
        q.FieldByName(QStringLiteral("Counts")).SetAsInteger(8);
        q.Post();
        // Column 1 of the result is Counts; Descr is column 0.
        EXPECT_EQ(
            other_
                ->Query(QStringLiteral("SELECT Descr, Counts FROM Codes WHERE UniqueKey = :Key"),
                        {{QStringLiteral("Key"), name}})
                ->Value(0, 1)
                .toInt(),
            8);
    }
    // Moves back to the first row of the loop: its post changed Counts from 7 to 8, and the
    // calculation has followed.
    ASSERT_TRUE(q.Locate(QStringLiteral("UniqueKey"), QStringLiteral("C1")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Shown")).AsString(), QStringLiteral("Arson/8"));
}

TEST_F(QueryTest, AReadOnlyListFetchesOnDemandAndKnowsItsCount) {
    // Counts the rows the engine has read.
    int read = 0;
    // The SELECT below calls this function for the rows it produces, so the counter shows how far
    // the engine has got. It hands its argument back through the return value and has no result
    // set. Being declared after the counter, it is unregistered before the counter goes.
    const ScopedObject seen(db::MakeServerObject(
        db::ObjectKind::ScalarFunction, QStringLiteral("fntv_Seen"),
        {{db::ReturnValueName, ValueType::Text, 22, ParameterDirection::ReturnValue},
         {QStringLiteral("@Value"), ValueType::Text, 22, ParameterDirection::Input}},
        {}, [&read](db::Connection&, db::Parameters& parameters) {
            ++read;
            parameters.Set(db::ReturnValueName, parameters.Value(QStringLiteral("@Value")));
            return std::unique_ptr<db::Result>();
        }));
    // The number is padded to three digits, L000 to L249, so that text order is number order and a
    // row's position can be told from its key.
    for (int i = 0; i < 250; ++i)
        connection_->Execute(
            QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo) VALUES (:K, '27-1')"),
            {{QStringLiteral("K"), QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'))}});
    db::Query list;
    list.SetConnection(&database_);
    list.SetReadOnly(true);
    list.SetFetchOnDemand(true);
    list.SetSQL(
        QStringLiteral("SELECT fntv_Seen(UniqueKey) AS UniqueKey FROM Off_Per "
                       "WHERE OffenseNo = '27-1' ORDER BY Off_Per.UniqueKey"));
    list.Open();
    // The open must not have run through the whole list.
    EXPECT_LT(read, 250);
    // L999 would sort last and be fetched later, so a list still reading live data would pick it
    // up.
    other_->Execute(
        QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo) VALUES ('L999', '27-1')"));
    EXPECT_EQ(list.RecordCount(), 250);  // the snapshot of the open
    // Counts from the first row: 120 steps on from L000 is L120.
    list.MoveBy(120);
    EXPECT_EQ(list.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("L120"));
    // Going to the end has to fetch the rest, which takes the counter to the full 250.
    list.Last();
    EXPECT_EQ(list.RecNo(), 250);
    EXPECT_GE(read, 250);
    EXPECT_THROW(list.Edit(), EDatabaseError);
    // The refresh runs the statement again, so L999 is now counted.
    list.Refresh();
    EXPECT_EQ(list.RecordCount(), 251);
}

TEST_F(QueryTest, ParametersMacrosAndAnAddedCondition) {
    db::Query q;
    q.SetConnection(&database_);
    // The lines are joined with line breaks. USERFILTER is a macro, replaced as text before the
    // statement runs, while :UniqueKey stays a bound parameter.
    q.SetSQL(QStringList{"SELECT UniqueKey FROM Off_Per", "WHERE 1=1 &USERFILTER",
                         "AND UniqueKey <> :UniqueKey", "ORDER BY UniqueKey"});
    // A declared size never cuts an input value.
    db::Param& key = q.ParamByName(QStringLiteral("@UNIQUEKEY"));
    // K1 has two characters, one more than this size; cut to K, it would no longer exclude the row
    // K1 below.
    key.SetSize(1);
    key.SetValue(QStringLiteral("K1"));
    // Macro names are matched without regard to case, as the parameter above is, which is also
    // found with an @ in front.
    q.MacroByName(QStringLiteral("userfilter")).SetValue(QStringLiteral("AND Code = 'V'"));
    EXPECT_EQ(q.FinalSQL(), QStringLiteral("SELECT UniqueKey FROM Off_Per\nWHERE 1=1 AND Code = "
                                           "'V'\nAND UniqueKey <> :UniqueKey\nORDER BY UniqueKey"));
    q.Open();
    // K1 and K3 have code V, and the parameter excludes K1.
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K3"));

    EXPECT_EQ(q.OrderBy(), QStringLiteral("UniqueKey"));
    // Fields separated by semicolons become a comma list. The new clause takes the place of the
    // old last line, so the statement keeps its four lines, and the query is closed because its
    // rows no longer fit it.
    q.SetOrderBy(QStringLiteral("LName DESC;UniqueKey"));
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.SQL().last(), QStringLiteral("ORDER BY LName DESC, UniqueKey"));
    EXPECT_EQ(q.SQL().size(), 4);
    // The clause read before follows each rewrite of the statement.
    EXPECT_EQ(q.OrderBy(), QStringLiteral("LName DESC, UniqueKey"));
    // Rewriting the statement must not drop the values already given to its parameters.
    EXPECT_EQ(q.ParamByName(QStringLiteral("UniqueKey")).Value(), QStringLiteral("K1"));

    // A condition no row meets: the query opens empty, but a row can still be added and reaches
    // the table.
    q.SetFilterSQL(QStringLiteral("1 = 2"));
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    q.Append();
    q.FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K9"));
    q.Post();
    EXPECT_EQ(Select("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'K9'"), 1);
    // Caught by hand, as the test checks the message: it starts with the dataset's object name.
    // FAIL covers the case that nothing is thrown.
    try {
        q.setObjectName(QStringLiteral("qryLog"));
        q.ParamByName(QStringLiteral("Missing"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("qryLog: Parameter 'Missing' not found"));
    }
}

TEST_F(QueryTest, ADetailFollowsItsMasterThroughTheChainedAfterScroll) {
    auto master = Persons();
    db::Query detail;
    detail.SetConnection(&database_);
    detail.SetSQL(QStringLiteral("SELECT Code, Description FROM PersonTypes WHERE Code = :Code"));
    int masterOwnCalls = 0;
    // Set after the master is open, so the scroll of the open itself is not counted.
    master->AfterScroll = [&](db::DataSet&) { ++masterOwnCalls; };
    // What a data module does: save the master's handler, install its own
    // that reopens the detail and then runs the saved one.
    const db::DataSet::Event saved = master->AfterScroll;
    // Holds the saved handler by value, so the chain still works after AfterScroll itself is
    // replaced.
    master->AfterScroll = [&detail, saved](db::DataSet& m) {
        // The detail is closed, given the master's new code and opened again; without that it
        // would keep showing the rows of the former code.
        detail.Close();
        detail.ParamByName(QStringLiteral("Code"))
            .SetValue(m.FieldByName(QStringLiteral("Code")).Value());
        detail.Open();
        if (saved) saved(m);
    };
    // Runs the handler although the master already stands on its first row. That row is Jones with
    // code S, the next is Smith with code V.
    master->First();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Description")).AsString(),
              QStringLiteral("Suspect"));
    master->Next();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Description")).AsString(),
              QStringLiteral("Victim"));
    // One call for First and one for Next: each scroll runs the saved handler once.
    EXPECT_EQ(masterOwnCalls, 2);
}

TEST_F(QueryTest, BlobsAndMemosGoInBlocks) {
    constexpr int Block = 512000;
    auto q = Persons();
    q->Edit();
    db::Field& photo = q->FieldByName(QStringLiteral("Photo"));
    // Each block is filled with its own letter, so a block written at the wrong offset or twice
    // shows when it is read back.
    for (int i = 0; i < 3; ++i)
        photo.WriteBlob(qint64(i) * Block, QByteArray(Block, char('a' + i)));
    q->FieldByName(QStringLiteral("Narrative")).SetAsString(QStringLiteral("Line one\r\nLine two"));
    q->Post();
    // A second query reads the row from the database, so the check does not see what the first one
    // still holds.
    auto again = Persons();
    db::Field& read = again->FieldByName(QStringLiteral("photo"));
    // Three blocks of 512000 make 1536000 bytes.
    ASSERT_EQ(read.BlobSize(), 3 * Block);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read.ReadBlob(qint64(i) * Block, Block), QByteArray(Block, char('a' + i)));
    // Offsets count from 0: in "Line one" the three bytes from 5 on are "one". A memo can be read
    // in pieces just like the photo.
    EXPECT_EQ(again->FieldByName(QStringLiteral("Narrative")).ReadBlob(5, 3), QByteArray("one"));
}

TEST_F(QueryTest, StoredProceduresCommandsAndCallEscapes) {
    // Declares one input, one output of 15 characters and a return value. The handler sets the
    // last two and returns rows as well, so one procedure serves both ExecProc and Open.
    const ScopedObject list(db::MakeServerObject(
        db::ObjectKind::Procedure, QStringLiteral("sptv_PersonList"),
        {{QStringLiteral("@Code"), ValueType::Text, 1, ParameterDirection::Input},
         {QStringLiteral("@NextNumber"), ValueType::Text, 15, ParameterDirection::Output},
         {db::ReturnValueName, ValueType::Int32, 0, ParameterDirection::ReturnValue}},
        {}, [](db::Connection& connection, db::Parameters& parameters) {
            // 17 characters for an output declared with 15, so the caller must see it cut.
            parameters.Set(QStringLiteral("@NextNumber"), QStringLiteral("2026-000000000042"));
            parameters.Set(db::ReturnValueName, 7);
            return connection.Query(
                QStringLiteral(
                    "SELECT UniqueKey, LName FROM Off_Per WHERE Code = :Code ORDER BY LName"),
                {{QStringLiteral("Code"), parameters.Value(QStringLiteral("@Code"))}});
        }));

    db::StoredProc proc;
    proc.SetConnection(&database_);
    // The owner in front and the number behind are no part of the registered name and must be
    // dropped to find it.
    proc.SetStoredProcName(QStringLiteral("dbo.sptv_PersonList;1"));
    // Fills the parameters from the procedure's declaration, with type, size and direction; none
    // of them is declared by the test.
    proc.Prepare();
    const db::Param& next = proc.ParamByName(QStringLiteral("NextNumber"));
    EXPECT_EQ(next.DataType(), db::FieldType::String);
    EXPECT_EQ(next.Size(), 15);
    EXPECT_EQ(next.Direction(), ParameterDirection::Output);
    proc.ParamByName(QStringLiteral("Code")).SetValue(QStringLiteral("V"));
    proc.ExecProc();
    // The first 15 of the 17 characters; the final 42 is gone. An output is held to its size,
    // unlike an input value.
    EXPECT_EQ(proc.ParamByName(QStringLiteral("NextNumber")).Value(),
              QStringLiteral("2026-0000000000"));
    EXPECT_EQ(proc.ParamByName(QStringLiteral("@Return_Value")).Value(), 7);
    // The same procedure opened for its rows: Brown and Smith have code V, sorted by name.
    proc.Open();
    EXPECT_EQ(proc.RecordCount(), 2);
    EXPECT_EQ(proc.FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Brown"));

    db::Query escape;
    escape.SetConnection(&database_);
    // The call names the input alone; the output and the return value can be left out.
    escape.SetSQL(QStringLiteral("{CALL sptv_PersonList(:Code)}"));
    escape.ParamByName(QStringLiteral("Code")).SetValue(QStringLiteral("S"));
    escape.Open();
    EXPECT_EQ(escape.RecordCount(), 1);
    EXPECT_EQ(escape.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K2"));

    db::StoredProc missing;
    missing.SetConnection(&database_);
    missing.SetStoredProcName(QStringLiteral("sptv_Missing"));
    // Setting an unknown name passes; running it is what fails.
    EXPECT_THROW(missing.ExecProc(), EDatabaseError);

    db::Command command;
    command.SetConnection(&database_);
    command.SetSQL(QStringLiteral("UPDATE Off_Per SET Status = :Status WHERE Code = :Code"));
    command.ParamByName(QStringLiteral("Status")).SetValue(QStringLiteral("DONE"));
    command.ParamByName(QStringLiteral("code")).SetValue(QStringLiteral("V"));
    command.Execute();
    // K1 and K3 have code V. A command returns no rows, so the count is how a caller learns what
    // it did.
    EXPECT_EQ(command.RowsAffected(), 2);
}

TEST_F(QueryTest, AConnectionMakesPlainQueriesOnItself) {
    // The caller owns the query, which already points to the database object that made it.
    const std::unique_ptr<db::Query> q = database_.CreateDataSet();
    EXPECT_EQ(q->Connection(), &database_);
    q->SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM Off_Per"));
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("n")).AsInteger(), 3);
    // Has no connection of its own. Moving the query to it closes the query, and the next open
    // fails.
    db::Database other;
    q->SetConnection(&other);
    EXPECT_FALSE(q->Active());
    EXPECT_THROW(q->Open(), EDatabaseError);
}

TEST_F(QueryTest, ATableReadsAllItsRowsInItsOrder) {
    db::Table table;
    table.SetConnection(&database_);
    table.SetTableName(QStringLiteral("Off_Per"));
    // The order fields use the same semicolon list as a query's order and become a comma list in
    // the generated statement.
    table.SetOrderFields(QStringLiteral("OffenseNo;LName"));
    table.Open();
    EXPECT_EQ(table.SQL(), (QStringList{"SELECT * FROM [Off_Per]", "ORDER BY OffenseNo, LName"}));
    // Offense 26-1 comes first, and within it Jones before Smith; Brown belongs to 26-2.
    EXPECT_EQ(table.FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Jones"));
    // An open table is reordered and stays open, while a query given another order closes.
    table.SetOrderFields(QStringLiteral("LName DESC"));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Smith"));
    // The current row is now Smith, K1, and the generated SELECT * can be edited like a written
    // statement.
    table.Edit();
    table.FieldByName(QStringLiteral("FName")).SetAsString(QStringLiteral("Anne"));
    table.Post();
    EXPECT_EQ(Select("SELECT FName FROM Off_Per WHERE UniqueKey = 'K1'"), QStringLiteral("Anne"));
}

TEST_F(QueryTest, TrimVarCharKeepsThePaddingOfCharColumns) {
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Codes"),
                      QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                     "Code CHAR(4), Descr VARCHAR(30)"));
    Exec("INSERT INTO Codes (UniqueKey, Code, Descr) VALUES ('C1', 'AB  ', 'Burglary  ')");
    db::Query q;
    q.SetConnection(&database_);
    // Copy is the VARCHAR column under another name, so trimming has to go by the column's type
    // and not by its name in the table.
    q.SetSQL(QStringLiteral("SELECT Code, Descr, Descr AS Copy FROM Codes"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Descr")).AsString(), QStringLiteral("Burglary  "));
    q.Close();
    // The setting is changed while the query is closed, and the next open reads the rows with it.
    q.SetTrimVarChar(true);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("AB  "));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Descr")).AsString(), QStringLiteral("Burglary"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Copy")).AsString(), QStringLiteral("Burglary"));
}

TEST_F(QueryTest, DeclaredFields) {
    // Calculated fields alone: the statement's columns come first.
    db::Query q;
    q.SetConnection(&database_);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey"));
    q.AddField(QStringLiteral("NameCalc"), db::FieldType::String, 40, db::FieldKind::Calculated);
    q.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("NameCalc"))
            .SetAsString(d.FieldByName(QStringLiteral("LName")).AsString().toUpper());
    };
    q.Open();
    // Two columns of the statement and the calculated field after them, at index 2.
    ASSERT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.Fields(2).FieldName(), QStringLiteral("NameCalc"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("namecalc")).AsString(), QStringLiteral("SMITH"));
    q.Close();
    // Closing drops the fields made for the columns; the declared one stays.
    EXPECT_EQ(q.FieldCount(), 1);

    // A repeated column name gets the next free number, at every opening.
    db::Query pair;
    pair.SetConnection(&database_);
    // All three names are the same apart from case, so the second and third become UniqueKey_1 and
    // UniqueKey_2. The join pairs K1 with K3 both ways, as they share code V; K2 has no partner.
    // So the first two columns always differ, and the first and third are equal.
    pair.SetSQL(
        QStringLiteral("SELECT A.UniqueKey, B.UniqueKey, A.UniqueKey AS UNIQUEKEY FROM Off_Per A "
                       "JOIN Off_Per B ON B.Code = A.Code AND B.UniqueKey <> A.UniqueKey"));
    // The second opening must start numbering afresh and not go on to UniqueKey_3.
    for (int opening = 0; opening < 2; ++opening) {
        pair.Close();
        pair.Open();
        EXPECT_EQ(&pair.Fields(1), &pair.FieldByName(QStringLiteral("UniqueKey_1")));
        EXPECT_EQ(&pair.Fields(2), &pair.FieldByName(QStringLiteral("UniqueKey_2")));
        EXPECT_NE(pair.Fields(0).AsString(), pair.Fields(1).AsString());
        EXPECT_EQ(pair.Fields(0).AsString(), pair.Fields(2).AsString());
    }

    // Declared data fields are the only ones, and each must be in the result.
    db::Query counties;
    counties.setObjectName(QStringLiteral("qryCfgCounties"));
    counties.SetConnection(&database_);
    counties.SetSQL(QStringLiteral("SELECT * FROM Off_Per"));
    // One declared data field switches off the fields made from the columns, so FName is not there
    // although the statement reads it.
    counties.AddField(QStringLiteral("LName"), db::FieldType::String, 30);
    counties.Open();
    EXPECT_EQ(counties.FieldCount(), 1);
    EXPECT_EQ(counties.FindField(QStringLiteral("FName")), nullptr);
    counties.Close();
    counties.AddField(QStringLiteral("County"), db::FieldType::String, 50);
    // County is no column of the result, so the open fails, names the field and leaves the query
    // closed.
    try {
        counties.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("qryCfgCounties: Field 'County' not found"));
    }
    EXPECT_FALSE(counties.Active());
}

TEST_F(QueryTest, LongTextColumnsAreMemoFieldsWithoutADeclaration) {
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Off_Note"),
                      QStringLiteral("UNIQUEKEY varchar(22) NOT NULL PRIMARY KEY, "
                                     "Body text, Wide ntext, Statement varchar(max), "
                                     "Remark nvarchar(max), Long varchar(8000), Unit char(10)"));
    Exec("INSERT INTO Off_Note (UniqueKey, Statement) VALUES ('N1', 'Said so.')");
    db::Query q;
    q.SetConnection(&database_);
    // Two of the columns are expressions, which have no declaration in the table: their type has
    // to follow from the expression, ISNULL from its Statement argument and CAST from its target.
    q.SetSQL(
        QStringLiteral("SELECT *, ISNULL(Statement, '') AS Said, "
                       "CAST(Unit AS varchar(max)) AS UnitText FROM Off_Note"));
    q.Open();
    // Length decides: text, ntext and the max types are memos, while varchar(8000), long as it is,
    // stays a string.
    const struct {
        const char* field;
        db::FieldType type;
    } cases[] = {
        {"UNIQUEKEY", db::FieldType::String}, {"Body", db::FieldType::Memo},
        {"Wide", db::FieldType::Memo},        {"Statement", db::FieldType::Memo},
        {"Remark", db::FieldType::Memo},      {"Long", db::FieldType::String},
        {"Unit", db::FieldType::String},      {"Said", db::FieldType::Memo},
        {"UnitText", db::FieldType::Memo},
    };
    for (const auto& c : cases)
        EXPECT_EQ(q.FieldByName(QLatin1String(c.field)).DataType(), c.type) << c.field;
    EXPECT_EQ(q.FieldByName(QStringLiteral("Said")).AsString(), QStringLiteral("Said so."));

    // Written back as text, not as bytes.
    q.Edit();
    q.FieldByName(QStringLiteral("Statement")).SetAsString(QStringLiteral("Line one\r\nLine two"));
    q.Post();
    EXPECT_EQ(Select("SELECT Statement FROM Off_Note"), QVariant("Line one\r\nLine two"));
    // Eight characters, a line break of two and eight more make 18 bytes, one per character, so
    // nothing was added or widened on the way.
    EXPECT_EQ(Select("SELECT DATALENGTH(Statement) FROM Off_Note WHERE Statement LIKE 'Line%'"),
              QVariant(18));
}

TEST_F(QueryTest, EachOpenGivesFieldsAsNewForTheColumnsItReads) {
    db::Query q;
    q.SetConnection(&database_);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey"));
    q.Open();
    db::Field& name = q.FieldByName(QStringLiteral("LName"));
    // Both settings would change what is shown, so they tell whether the next opening hands out a
    // field with leftovers.
    name.SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    name.SetOnGetText([](db::Field&, QString& text, bool) { text = QStringLiteral("hidden"); });
    q.Close();
    // No field is declared, so none is left once the query is closed.
    EXPECT_EQ(q.FieldCount(), 0);
    EXPECT_EQ(q.FindField(QStringLiteral("LName")), nullptr);

    q.Open();
    db::Field& again = q.FieldByName(QStringLiteral("lname"));
    EXPECT_TRUE(again.DisplayFormat().isEmpty());
    EXPECT_FALSE(again.OnGetText());
    EXPECT_EQ(again.DisplayText(), QStringLiteral("Smith"));
    q.Close();

    // Other columns make other fields.
    q.SetSQL(QStringLiteral("SELECT FName, LName AS Family FROM Off_Per ORDER BY UniqueKey"));
    q.Open();
    ASSERT_EQ(q.FieldCount(), 2);
    EXPECT_EQ(q.Fields(1).FieldName(), QStringLiteral("Family"));
    EXPECT_EQ(q.FindField(QStringLiteral("LName")), nullptr);
    EXPECT_EQ(q.FieldByName(QStringLiteral("FName")).AsString(), QStringLiteral("Ann"));
    q.Close();

    // A field declared while closed takes its name from the columns.
    q.AddField(QStringLiteral("FName"), db::FieldType::String, 30, db::FieldKind::Calculated);
    q.Open();
    ASSERT_EQ(q.FieldCount(), 3);
    EXPECT_EQ(q.Fields(0).FieldName(), QStringLiteral("FName_1"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("FName")).Kind(), db::FieldKind::Calculated);
}

TEST_F(QueryTest, ANameSpelledInTheCodeFindsTheFieldOfEachOpening) {
    db::Query q;
    q.SetConnection(&database_);
    q.AddField(QStringLiteral("NameCalc"), db::FieldType::String, 40, db::FieldKind::Calculated);
    q.OnCalcFields = [](db::DataSet& d) {
        // The same two literals are looked up at every opening below, so whatever a lookup
        // remembers must follow the fields of the present opening.
        d.FieldByName(QLatin1StringView("NameCalc"))
            .SetAsString(d.FieldByName(QLatin1StringView("LName")).AsString().toUpper());
    };
    // Same columns again, other columns under the same name, the name at another place.
    const struct {
        const char* sql;
        const char* first;
    } openings[] = {
        {"SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey", "SMITH"},
        {"SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey", "SMITH"},
        {"SELECT FName AS LName FROM Off_Per ORDER BY UniqueKey", "ANN"},
        {"SELECT Code, OffenseNo, UniqueKey AS LName FROM Off_Per ORDER BY UniqueKey", "K1"},
    };
    for (const auto& opening : openings) {
        q.Close();
        q.SetSQL(QString::fromLatin1(opening.sql));
        q.Open();
        EXPECT_EQ(q.FieldByName(QLatin1StringView("NameCalc")).AsString(),
                  QLatin1String(opening.first))
            << opening.sql;
        // Both kinds of string, in different spelling, must lead to the very same field object.
        EXPECT_EQ(&q.FieldByName(QLatin1StringView("lname")),
                  &q.FieldByName(QStringLiteral("LName")));
    }

    // Closed, or opened without the column, the name finds nothing, as any name would.
    q.Close();
    EXPECT_THROW(q.FieldByName(QLatin1StringView("LName")), EDatabaseError);
    q.SetSQL(QStringLiteral("SELECT FName FROM Off_Per"));
    // The calculation asks for LName, which this statement lacks; its error comes out of the open,
    // which leaves the query closed.
    EXPECT_THROW(q.Open(), EDatabaseError);
    EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, UpdateStatementsTakeThePlaceOfTheGeneratedOnes) {
    auto q = Persons();
    // Given in the order insert, update, delete. A parameter named like a field takes its present
    // value, and with OLD_ in front the value the row was read with. ADDED and EDITED are fixed in
    // the text to show that these statements ran.
    q->SetUpdateStatements(
        {QStringLiteral("insert into Off_Per (UNIQUEKEY, OffenseNo, Status)\n"
                        "values (:UNIQUEKEY, :OffenseNo, 'ADDED');"),
         QStringLiteral("update Off_Per set FName = :FName, UNIQUEKEY = :UNIQUEKEY,\n"
                        "Status = 'EDITED' where UNIQUEKEY = :OLD_UNIQUEKEY;"),
         QStringLiteral("delete from Off_Per where UNIQUEKEY = :OLD_UNIQUEKEY;")});
    q->Edit();
    // Changes the key itself, so the update finds K2 through OLD_UNIQUEKEY and writes K2b.
    q->FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K2b"));
    q->Post();
    EXPECT_EQ(Select("SELECT Status FROM Off_Per WHERE UniqueKey = 'K2b'"),
              QStringLiteral("EDITED"));
    // Status is given by the statement, so ADDED must win over the table's default NEW.
    q->Append();
    q->FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K5"));
    q->Post();
    EXPECT_EQ(Select("SELECT Status FROM Off_Per WHERE UniqueKey = 'K5'"), QStringLiteral("ADDED"));
    q->Delete();
    EXPECT_EQ(Select("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'K5'"), 0);
    // Moves to K2b, which is still first as its name is Jones.
    q->First();
    other_->Execute(QStringLiteral("DELETE FROM Off_Per WHERE UniqueKey = 'K2b'"));
    // A given delete that finds no row is an error just as a generated one is.
    EXPECT_THROW(q->Delete(), EDatabaseError);
}

namespace {

// A table an agency makes through the engine is in the site's catalogue as
// the schema's tables are: a dataset posts to it, another connection finds
// it, and a rollback or a DROP TABLE takes it out again.
TEST_F(QueryTest, TablesMadeThroughTheEngineTakeADatasetsPosts) {
    // Opens the table, adds one row with the given key and posts it. An error from the open or the
    // post passes through to the caller.
    const auto post = [&](const QString& table, const QString& key) {
        db::Query rows;
        rows.SetConnection(&database_);
        rows.SetSQL(QStringLiteral("SELECT * FROM ") + table);
        rows.Open();
        rows.Append();
        rows.FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
        rows.Post();
    };
    // Names the database in front with the owner left empty; the later statements find the same
    // table by its bare name.
    Exec(
        "CREATE TABLE Offense..AgencyNotes (UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
        "Note VARCHAR(40))");
    post(QStringLiteral("AgencyNotes"), QStringLiteral("N1"));
    EXPECT_EQ(Select("SELECT UniqueKey FROM Offense..AgencyNotes"), QStringLiteral("N1"));

    Exec("DROP TABLE AgencyNotes");
    EXPECT_THROW(Select("SELECT UniqueKey FROM AgencyNotes"), EDatabaseError);
    // The table is made inside a transaction, so the rollback has to undo the table itself and not
    // just rows. The post after it must fail at a table that no longer exists.
    connection_->StartTransaction();
    Exec("CREATE TABLE AgencyNotes (UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY)");
    connection_->Rollback();
    EXPECT_THROW(post(QStringLiteral("AgencyNotes"), QStringLiteral("N2")), EDatabaseError);

    // The name is free again, and the table made anew takes posts.
    Exec("CREATE TABLE AgencyNotes (UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY)");
    // The name was dropped once and rolled back once, so anything still remembered of those tables
    // would get in the way of this post.
    post(QStringLiteral("AgencyNotes"), QStringLiteral("N3"));
    EXPECT_EQ(Select("SELECT COUNT(*) FROM AgencyNotes WHERE UniqueKey = 'N3'"), 1);
}

}  // namespace

TEST_F(QueryTest, ACalculatedFieldShowsItsRowAsItStandsWhenRead) {
    // Counts the calculations, which name the row's own LName.
    int calculated = 0;
    db::Query q;
    q.SetConnection(&database_);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey"));
    q.AddField(QStringLiteral("NameCalc"), db::FieldType::String, 40, db::FieldKind::Calculated);
    q.OnCalcFields = [&calculated](db::DataSet& d) {
        ++calculated;
        d.FieldByName(QStringLiteral("NameCalc"))
            .SetAsString(d.FieldByName(QStringLiteral("LName")).AsString().toUpper());
    };
    const auto nameCalc = [&q] { return q.FieldByName(QStringLiteral("NameCalc")).AsString(); };
    // Puts a row's calculation off until a value of that row is read, so the counter shows which
    // rows were worked out.
    q.SetCalculatesWhenRead(true);
    q.Open();
    EXPECT_EQ(calculated, 1);  // the row shown; the others when read
    EXPECT_EQ(nameCalc(), QStringLiteral("SMITH"));
    // Rows read by a grid, a filter, a search and a lookup each show their own.
    QString third;
    // Rows count from 1. The function runs with row 3 as the one being read, so nameCalc sees
    // Brown and not the row the cursor is on.
    ASSERT_TRUE(q.ReadRow(3, [&] { third = nameCalc(); }));
    EXPECT_EQ(third, QStringLiteral("BROWN"));
    EXPECT_EQ(q.Lookup(QStringLiteral("UniqueKey"), QStringLiteral("K2"),
                       QStringLiteral("NameCalc")),
              QVariant(QStringLiteral("JONES")));
    // Searching by a calculated field makes the search work out the rows it compares; the same
    // holds for the filter below.
    ASSERT_TRUE(q.Locate(QStringLiteral("NameCalc"), QStringLiteral("BROWN")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K3"));
    q.SetFilter(QStringLiteral("NameCalc = 'JONES'"));
    q.SetFiltered(true);
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K2"));
    q.SetFiltered(false);
    // By now every row has been read, so walking all three must not calculate again.
    const int afterReading = calculated;
    q.First();
    q.Next();
    q.Next();
    EXPECT_EQ(calculated, afterReading);  // a row once worked out is kept

    // The field it depends on changes: the calculation follows, and a cancel
    // gives back what was shown before, for a row read before or not.
    ASSERT_TRUE(q.Locate(QStringLiteral("UniqueKey"), QStringLiteral("K1")));
    q.Edit();
    q.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Smythe"));
    // Read in the middle of an edit, the field must already follow the new LName; a kept value
    // would still say SMITH.
    EXPECT_EQ(nameCalc(), QStringLiteral("SMYTHE"));
    q.Cancel();
    EXPECT_EQ(nameCalc(), QStringLiteral("SMITH"));
    q.Close();
    // Opening again clears what was worked out, so K2 is edited here without its calculation
    // having been read, and the cancel must still lead to JONES.
    q.Open();
    ASSERT_TRUE(q.Locate(QStringLiteral("UniqueKey"), QStringLiteral("K2")));
    q.Edit();
    q.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Jonas"));
    q.Cancel();
    EXPECT_EQ(nameCalc(), QStringLiteral("JONES"));

    // The row read again after another connection changed it, and a posted change.
    other_->Execute(QStringLiteral("UPDATE Off_Per SET LName = 'Browne' WHERE UniqueKey = 'K3'"));
    ASSERT_TRUE(q.Locate(QStringLiteral("UniqueKey"), QStringLiteral("K3")));
    db::Parameters key{{QStringLiteral("Key"), QStringLiteral("K3")}};
    // The refresh replaces LName, so a calculation kept for the row has to be dropped with it.
    ASSERT_TRUE(q.RefreshCurrentRow(
        QStringLiteral("SELECT UniqueKey, LName FROM Off_Per WHERE UniqueKey = :Key"), key));
    EXPECT_EQ(nameCalc(), QStringLiteral("BROWNE"));
    q.Edit();
    q.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Braun"));
    q.Post();
    // Leaves the row and returns, so the value is that of the stored row and not of the edit that
    // was just posted.
    q.First();
    q.Last();
    EXPECT_EQ(nameCalc(), QStringLiteral("BRAUN"));
    EXPECT_EQ(Select("SELECT LName FROM Off_Per WHERE UniqueKey = 'K3'"), QVariant("Braun"));

    // Reopened with another field set, the same name reads the new column.
    q.Close();
    // LName now means another column and has moved from index 1 to 0, while the calculation is
    // unchanged.
    q.SetSQL(QStringLiteral("SELECT FName AS LName, UniqueKey FROM Off_Per ORDER BY UniqueKey"));
    q.Open();
    EXPECT_EQ(nameCalc(), QStringLiteral("ANN"));
    q.Last();
    EXPECT_EQ(nameCalc(), QStringLiteral("CY"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("K3"));
}

// A post works a row's calculations out again with the settings as they
// stand then: at once, or at the next reading where they wait for it.
TEST_F(QueryTest, APostedRowShowsItsCalculationsWithTheSettingsAsTheyStandAfterThePost) {
    for (const bool whenRead : {false, true}) {
        SCOPED_TRACE(whenRead ? "calculated when read" : "calculated at once");
        int calculated = 0;
        // A setting outside the row that the calculation reads by reference; changing it does not
        // tell the dataset anything.
        QString suffix = QStringLiteral("-1");
        db::Query q;
        q.SetConnection(&database_);
        q.SetSQL(QStringLiteral("SELECT UniqueKey, LName FROM Off_Per ORDER BY UniqueKey"));
        q.AddField(QStringLiteral("NameCalc"), db::FieldType::String, 40,
                   db::FieldKind::Calculated);
        q.OnCalcFields = [&](db::DataSet& d) {
            ++calculated;
            d.FieldByName(QStringLiteral("NameCalc"))
                .SetAsString(d.FieldByName(QStringLiteral("LName")).AsString() + suffix);
        };
        q.SetCalculatesWhenRead(whenRead);
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Smythe"));
        // Changed after the field was assigned, so a value kept from the edit would end in -1.
        suffix = QStringLiteral("-2");
        const int beforePost = calculated;
        q.Post();
        // Calculating at once adds one call inside the post; calculating when read adds none yet.
        EXPECT_EQ(calculated, beforePost + (whenRead ? 0 : 1));
        EXPECT_EQ(q.FieldByName(QStringLiteral("NameCalc")).AsString(),
                  QStringLiteral("Smythe-2"));
        // After one reading both modes have come to a single call: the row posted is worked out
        // once, not once for the post and again for the reading.
        EXPECT_EQ(calculated, beforePost + 1);
    }
}

TEST_F(QueryTest, RowsKeepTheirValuesAsMoreAreFetchedAndOthersGo) {
    // Each name ends in two blanks, which the first query trims and the second keeps, and its
    // number tells which row it came from.
    for (int i = 0; i < 250; ++i)
        connection_->Execute(
            QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo, LName) VALUES (:K, "
                           "'27-1', :N)"),
            {{QStringLiteral("K"), QStringLiteral("L%1").arg(i, 3, 10, QChar(u'0'))},
             {QStringLiteral("N"), QStringLiteral("Name %1  ").arg(i)}});
    db::Query list;
    list.SetConnection(&database_);
    list.SetReadOnly(true);
    list.SetFetchOnDemand(true);
    list.SetTrimVarChar(true);
    list.SetSQL(
        QStringLiteral("SELECT UniqueKey, LName FROM Off_Per WHERE OffenseNo = '27-1' "
                       "ORDER BY UniqueKey"));
    list.Open();
    const auto name = [&list] { return list.FieldByName(QStringLiteral("LName")).AsString(); };
    EXPECT_EQ(name(), QStringLiteral("Name 0"));
    list.Last();
    EXPECT_EQ(name(), QStringLiteral("Name 249"));
    QString first;
    // Reads the first row after all the others were fetched, while the cursor stays on the last;
    // its text must still be its own.
    ASSERT_TRUE(list.ReadRow(1, [&] { first = name(); }));
    EXPECT_EQ(first, QStringLiteral("Name 0"));

    // Rows deleted from the middle of a fetch and a row inserted among them.
    db::Query rows;
    rows.SetConnection(&database_);
    rows.SetSQL(
        QStringLiteral("SELECT UniqueKey, LName FROM Off_Per WHERE OffenseNo = '27-1' "
                       "ORDER BY UniqueKey"));
    rows.Open();
    // Ten steps on from L000 is L010. The two deletes take L010 and L011, as the next row becomes
    // current each time, which leaves L012 current.
    rows.MoveBy(10);
    rows.Delete();
    rows.Delete();
    // Puts the new row in front of L012, so one step on from it leads to L012.
    rows.Insert();
    rows.FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("L010A"));
    rows.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Inserted"));
    rows.Post();
    rows.Next();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("UniqueKey")).AsString(), QStringLiteral("L012"));
    // Two steps back from L012 pass the inserted row and reach L009, whose neighbours were
    // deleted; its blanks are still there, as trimming is off.
    rows.MoveBy(-2);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Name 9  "));
    // 250 rows less two and plus one. The table counts 248, because the inserted row was given no
    // OffenseNo and does not match the condition.
    EXPECT_EQ(rows.RecordCount(), 249);
    EXPECT_EQ(Select("SELECT COUNT(*) FROM Off_Per WHERE OffenseNo = '27-1'"), QVariant(248));
}

TEST_F(QueryTest, AReopenedQueryKeepsItsFieldsWhileItsColumnsStayAndShowsTheRowsAsTheyStandNow) {
    db::Query q;
    q.SetConnection(&database_);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, LName, FName FROM Off_Per ORDER BY UniqueKey"));
    q.AddField(QStringLiteral("Full"), db::FieldType::String, 60, db::FieldKind::Calculated);
    q.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("Full"))
            .SetAsString(d.FieldByName(QStringLiteral("FName")).AsString() + u' ' +
                         d.FieldByName(QStringLiteral("LName")).AsString());
    };
    q.Open();
    // Kept across a close and an open, which holds good as long as the columns stay the same; the
    // field must then be the same object again.
    db::Field* name = &q.FieldByName(QStringLiteral("LName"));
    // A number for the present set of fields, by which code holding on to fields can tell whether
    // they still apply.
    const quint64 fieldSet = q.FieldSet();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Full")).AsString(), QStringLiteral("Ann Smith"));

    other_->Execute(QStringLiteral("UPDATE Off_Per SET LName = 'Adams' WHERE UniqueKey = 'K1'"));
    q.Close();
    // While the query is closed, the kept field has no place in it and cannot be found by name.
    EXPECT_EQ(name->Index(), -1);
    EXPECT_EQ(q.FindField(QStringLiteral("LName")), nullptr);
    q.Open();
    EXPECT_EQ(&q.FieldByName(QStringLiteral("LName")), name);
    EXPECT_EQ(q.FieldSet(), fieldSet);
    EXPECT_EQ(name->Index(), 1);
    // Three columns take indexes 0 to 2, and the calculated field follows them.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Full")).Index(), 3);
    EXPECT_EQ(name->AsString(), QStringLiteral("Adams"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Full")).AsString(), QStringLiteral("Ann Adams"));

    // A row changed after it was read shows as read again.
    other_->Execute(QStringLiteral("UPDATE Off_Per SET FName = 'Eve' WHERE UniqueKey = 'K2'"));
    // Reads the rows again without a close. The cursor is on K1, so one step leads to the changed
    // K2.
    q.Refresh();
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Full")).AsString(), QStringLiteral("Eve Jones"));

    // Another statement's columns make other fields, and the set changes.
    q.Close();
    q.SetSQL(QStringLiteral("SELECT UniqueKey, FName AS LName FROM Off_Per ORDER BY UniqueKey"));
    q.AddField(QStringLiteral("Code"), db::FieldType::String, 1, db::FieldKind::Calculated);
    // The earlier calculation asks for FName, which the new statement no longer has, so it is
    // replaced before the open.
    q.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("X"));
    };
    q.Open();
    EXPECT_NE(q.FieldSet(), fieldSet);
    // Two columns of the statement plus the two declared fields, Full and Code.
    ASSERT_EQ(q.FieldCount(), 4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Ann"));
    EXPECT_EQ(q.FindField(QStringLiteral("FName")), nullptr);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("X"));
}

TEST_F(QueryTest, SettingsGivenToAMadeFieldGoAtEveryReopeningWhileADeclaredFieldKeepsItsOwn) {
    auto q = Persons();
    // The format is set on a declared field, which lives on through each close, while LName is
    // made from the statement's columns.
    q->AddField(QStringLiteral("Shown"), db::FieldType::String, 30, db::FieldKind::Calculated)
        .SetDisplayFormat(QStringLiteral("kept"));
    q->Close();
    // The settings given at the end of one round must be gone at the start of the next, so a field
    // used again has to be cleared at every opening and not just at the second.
    for (int opening = 0; opening < 3; ++opening) {
        q->Open();
        db::Field& name = q->FieldByName(QStringLiteral("LName"));
        EXPECT_TRUE(name.DisplayFormat().isEmpty()) << opening;
        EXPECT_FALSE(name.OnGetText()) << opening;
        EXPECT_EQ(name.DisplayText(), QStringLiteral("Jones")) << opening;
        EXPECT_EQ(q->FieldByName(QStringLiteral("Shown")).DisplayFormat(), QStringLiteral("kept"));
        // Replaces the text shown and is checked at once, so that its absence in the next round
        // means it was removed and not that it never worked.
        name.SetOnGetText([](db::Field&, QString& text, bool) { text = QStringLiteral("hidden"); });
        EXPECT_EQ(name.DisplayText(), QStringLiteral("hidden"));
        q->Close();
    }
}

TEST_F(QueryTest, TrimmedTextFollowsATableAnotherConnectionMadeAnew) {
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Codes"),
                      QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Code CHAR(4)"));
    Exec("INSERT INTO Codes (UniqueKey, Code) VALUES ('C1', 'AB  ')");
    db::Query q;
    q.SetConnection(&database_);
    q.SetTrimVarChar(true);
    q.SetSQL(QStringLiteral("SELECT UniqueKey, Code FROM Codes"));
    q.Open();
    // As CHAR(4) the column keeps its two blanks although trimming is on.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("AB  "));
    q.Close();

    // The other connection makes the table anew with the same names and the same value, but Code
    // is now VARCHAR. The query's statement is the same text as before.
    other_->Execute(QStringLiteral("DROP TABLE Codes"));
    other_->Execute(QStringLiteral(
        "CREATE TABLE Codes (UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Code VARCHAR(4))"));
    other_->Execute(QStringLiteral("INSERT INTO Codes (UniqueKey, Code) VALUES ('C1', 'AB  ')"));
    q.Open();
    // A column type remembered from the first opening would leave the blanks in place.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("AB"));
}

TEST_F(QueryTest, AQueryOpenedAgainWritesTheTableItReadsAsThatTableStandsNow) {
    // Two tables with the same columns and the same row, so just the table's name tells the
    // statements below apart.
    for (const char* table : {"Names1", "Names2"}) {
        site_.CreateTable(QStringLiteral("OFFENSE"), QLatin1String(table),
                          QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "LName VARCHAR(30)"));
        connection_->Execute(QStringLiteral("INSERT INTO %1 (UniqueKey, LName) VALUES ('N1', "
                                            "'Old')")
                                 .arg(QLatin1String(table)));
    }
    db::Query q;
    q.SetConnection(&database_);
    // Closes, opens with the given statement and writes one text to both LName and Nick. Nick is
    // computed at first, so assigning it has no effect on the table.
    const auto reopenAndWrite = [&q](const QString& sql, const char* nick) {
        q.Close();
        q.SetSQL(sql);
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("LName")).SetAsString(QLatin1String(nick));
        q.FieldByName(QStringLiteral("Nick")).SetAsString(QLatin1String(nick));
        q.Post();
    };
    const QString names1 =
        QStringLiteral("SELECT UniqueKey, LName, UPPER(LName) AS Nick FROM Names1");
    reopenAndWrite(names1, "First");
    EXPECT_EQ(Select("SELECT LName FROM Names1"), QStringLiteral("First"));

    // Opened again on the same statement, as before.
    reopenAndWrite(names1, "Second");
    EXPECT_EQ(Select("SELECT LName FROM Names1"), QStringLiteral("Second"));

    // A field that has become a column of the table is written too.
    db::SiteFile::Open(site_.SiteFile())
        .Execute(QStringLiteral("ALTER TABLE Names1 ADD COLUMN Nick VARCHAR(30)"));
    // The statement still computes Nick, but the table now has a column of that name, and the post
    // writes it. What was known of the table at the earlier openings is no longer enough.
    reopenAndWrite(names1, "Third");
    EXPECT_EQ(Select("SELECT Nick FROM Names1"), QStringLiteral("Third"));

    // The same columns read from another table write that table.
    reopenAndWrite(QStringLiteral("SELECT UniqueKey, LName, UPPER(LName) AS Nick FROM Names2"),
                   "Fourth");
    EXPECT_EQ(Select("SELECT LName FROM Names2"), QStringLiteral("Fourth"));
    // Names1 must keep its last value; an update remembered from the earlier openings would have
    // put Fourth here.
    EXPECT_EQ(Select("SELECT LName FROM Names1"), QStringLiteral("Third"));
}
