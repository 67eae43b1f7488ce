/*
 * Runs SQL Server style statements against a temporary SQLite site and checks what comes back:
 * value types, parameter binding, error numbers and texts, hints, qualifiers, and comparison of
 * padded keys. The fixture gives each test a new site with an empty Samples table and an open
 * connection to it. Most checks go through that connection, which takes a text with its named
 * values and returns rows or a count of changed rows. Where the stored form matters, a test opens
 * the same site file with SQLite itself, and the tests of syntax errors hand their text straight
 * to a SiteFile.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class StatementTest : public ::testing::Test {
protected:
    StatementTest() {
        // One column for each type under test. Only UniqueKey refuses null, so an insert may name
        // just the key and the column it is about.
        site_.CreateTable(
            QStringLiteral("OFFENSE"), QStringLiteral("Samples"),
            QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, Name VARCHAR(30), "
                           "Count INT, Big BIGINT, Amount FLOAT, Happened DateTime, "
                           "Flag BIT, Photo VARBINARY"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    }

    // Members are destroyed in reverse order, so the connection closes before the site it was
    // opened on goes away. Keep the site declared first.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
};

// The 125 milliseconds make a lost or rounded fraction show, and UTC keeps the expected text
// independent of the machine's time zone.
const QDateTime When(QDate(2026, 12, 10), QTime(8, 40, 0, 125), Qt::UTC);

}  // namespace

TEST_F(StatementTest, ValuesComeBackAsTheirDeclaredTypes) {
    // The values are picked so that a wrong type shows: 1 << 40 does not fit in 32 bits, 2.5 has a
    // fraction, and the bytes start with a zero, which is why their length is given instead of
    // being found by a terminator.
    struct Case {
        const char* column;
        QVariant value;
        QMetaType::Type type;
    } cases[] = {
        {"Name", QStringLiteral("Smith"), QMetaType::QString},
        {"Count", 42, QMetaType::Int},
        {"Big", QVariant::fromValue<qint64>(1LL << 40), QMetaType::LongLong},
        {"Amount", 2.5, QMetaType::Double},
        {"Happened", When, QMetaType::QDateTime},
        {"Flag", true, QMetaType::Bool},
        {"Photo", QByteArray("\x00\xff\x10", 3), QMetaType::QByteArray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        // Every round inserts the same key 'k', which would break the primary key if the last
        // round's row were still there.
        connection_->Execute(QStringLiteral("DELETE FROM Samples"));
        connection_->Execute(
            QStringLiteral("INSERT INTO Samples (UniqueKey, %1) VALUES ('k', :Value)").arg(column),
            {{QStringLiteral("Value"), c.value}});
        const auto result = connection_->Query(
            QStringLiteral("SELECT %1, Name AS Missing FROM Samples WHERE UniqueKey = 'k'")
                .arg(column));
        ASSERT_EQ(result->RowCount(), 1);
        // The type is checked apart from the value, since QVariant finds numbers of different
        // types equal, such as 42 and 42.0.
        EXPECT_EQ(result->Value(0, 0).typeId(), c.type);
        EXPECT_EQ(result->Value(0, 0), c.value);
        // The insert left Name out unless it was the column under test, so the second column reads
        // null. It is asked for as "missing" though the statement calls it Missing: column names
        // match in any letter case.
        if (column != QLatin1String("Name")) {
            EXPECT_TRUE(result->Value(0, QStringLiteral("missing")).isNull());
        }
    }
}

TEST_F(StatementTest, DateTimesAreStoredAsIsoText) {
    connection_->Execute(
        QStringLiteral("INSERT INTO Samples (UniqueKey, Happened) VALUES ('k', :When)"),
        {{QStringLiteral("When"), When}});
    // Reading through a plain SQLite handle shows the text in the file itself, before the
    // connection turns it back into a date-time.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(site_.SiteFile().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT typeof(Happened), Happened FROM Samples", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "text");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                 "2026-12-10 08:40:00.125");
    // The statement goes first, because sqlite3_close refuses to close a handle that still has
    // unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

TEST_F(StatementTest, ParametersAreMatchedByNameInAnyLetterCase) {
    // A leading @ on a name makes no difference to the match. The values hold a colon, a quote and
    // even ":Key", none of which may be read as SQL once bound.
    db::Parameters parameters{{QStringLiteral("@KEY"), QStringLiteral("a:b")},
                              {QStringLiteral("name"), QStringLiteral("it's :Key")}};
    connection_->Execute(
        QStringLiteral("INSERT INTO Samples (UniqueKey, Name) VALUES (:Key, :Name)"), parameters);
    // The ':key' in quotes is a literal and must come back as text. Both real references take
    // "a:b", which matches the row by UniqueKey alone, hence one row.
    const auto result = connection_->Query(
        QStringLiteral(
            "SELECT Name, ':key' AS Literal FROM Samples WHERE UniqueKey = :key OR Name = :KEY"),
        parameters);
    ASSERT_EQ(result->RowCount(), 1);
    EXPECT_EQ(result->Value(0, 0), QStringLiteral("it's :Key"));
    EXPECT_EQ(result->Value(0, 1), QStringLiteral(":key"));

    // Values given by position follow the order in which the names first appear.
    EXPECT_EQ(
        connection_->ParameterNames(
            QStringLiteral("UPDATE Samples SET Name = :Name, Count = :count WHERE UniqueKey = :Key "
                           "AND Name <> :NAME")),
        QStringList({QStringLiteral("Name"), QStringLiteral("count"), QStringLiteral("Key")}));
    // A text changed where it stands names its new parameters, though the
    // names of a text asked for before are known by its storage.
    QString sql = QStringLiteral("UPDATE Samples SET Name = :Name WHERE UniqueKey = :Key");
    // Detaching gives the string storage of its own, so that the replacement below can write into
    // it.
    sql.detach();
    EXPECT_EQ(connection_->ParameterNames(sql),
              QStringList({QStringLiteral("Name"), QStringLiteral("Key")}));
    // ":Kay" is as long as ":Key", so the text keeps its address and length and only its
    // characters change. Names remembered by storage alone would still say Key here.
    sql.replace(QStringLiteral(":Key"), QStringLiteral(":Kay"));
    EXPECT_EQ(connection_->ParameterNames(sql),
              QStringList({QStringLiteral("Name"), QStringLiteral("Kay")}));

    try {
        connection_->Query(QStringLiteral("SELECT Name FROM Samples WHERE UniqueKey = :Missing"));
        FAIL() << "a statement ran without its parameter";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("Missing")));
    }
}

// A text run again finds its translation by its values' names in order:
// each value still binds where its name stands, whatever order the values
// come in, and a value an earlier statement of the batch gave binds too.
TEST_F(StatementTest, EachRunOfATextBindsEveryValueByItsName) {
    connection_->Execute(QStringLiteral(
        "INSERT INTO Samples (UniqueKey, Name, Count) VALUES ('k1', 'A', 1), ('k2', 'B', 2)"));
    const QString byBoth =
        QStringLiteral("SELECT UniqueKey FROM Samples WHERE Name = :Name AND Count = :Count");
    // Only Name is given; Total comes from the first statement. With 'A' one row has another name,
    // so Total is 1 and the second statement finds k1. With 'Z' both rows differ, Total is 2 and
    // it finds k2.
    const QString byCount = QStringLiteral(
        "SELECT :Total = COUNT(*) FROM Samples WHERE Name <> :Name; "
        "SELECT UniqueKey FROM Samples WHERE Count = :Total");
    // The text is held by reference, so the cases of one text pass the very same string and differ
    // only in their values. The case with Other carries a value the text does not use: it must be
    // ignored, not bound in the place of Name.
    const struct Case {
        const QString& sql;
        db::Parameters values;
        const char* key;
    } cases[] = {
        {byBoth, {{u"Name"_qs, u"A"_qs}, {u"Count"_qs, 1}}, "k1"},
        {byBoth, {{u"Name"_qs, u"B"_qs}, {u"Count"_qs, 2}}, "k2"},
        {byBoth, {{u"Count"_qs, 1}, {u"Name"_qs, u"A"_qs}}, "k1"},
        {byBoth, {{u"Count"_qs, 2}, {u"Name"_qs, u"B"_qs}}, "k2"},
        {byBoth, {{u"Other"_qs, u"B"_qs}, {u"NAME"_qs, u"A"_qs}, {u"@count"_qs, 1}}, "k1"},
        {byCount, {{u"Name"_qs, u"A"_qs}}, "k1"},
        {byCount, {{u"Name"_qs, u"Z"_qs}}, "k2"},
        {byCount, {{u"Name"_qs, u"B"_qs}}, "k1"},
    };
    // In the second round each text has already run with every order of names listed, so a
    // translation kept from the first round has to bind correctly too.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(QString(c.sql + u' ' + QString::fromLatin1(c.key)).toStdString());
            db::Parameters values = c.values;
            const auto result = connection_->Query(c.sql, values);
            ASSERT_EQ(result->RowCount(), 1);
            EXPECT_EQ(result->Value(0, 0).toString(), QString::fromLatin1(c.key));
        }
}

// The literals of a statement may be what a user typed: no error names them,
// nor the statement, so that none travels in an error report.
TEST_F(StatementTest, ErrorsCarryTheServerNumberAndNeverTheStatement) {
    // The first run succeeds and leaves the row, so that the same text as the first case breaks
    // the primary key and gives 2627.
    const QString insert = QStringLiteral("INSERT INTO Samples (UniqueKey) VALUES ('secret')");
    connection_->Execute(insert);
    // Each " + 1" nests the expression one level deeper, and 1100 of them pass SQLite's default
    // depth limit of 1000.
    QString deep = QStringLiteral("SELECT Name FROM Samples WHERE Name = 'secret' AND Count = 1");
    for (int i = 0; i < 1100; ++i)
        deep += QStringLiteral(" + 1");
    // The second insert leaves out UniqueKey, which may not be null, hence 515. Position 48 counts
    // from 1: 47 characters stand before 'more'. The last text has 13 as its month, so it parses
    // but fails with 241 when the comparison needs a date.
    struct Case {
        QString sql;
        int number;
        QString message;  // empty: any that names neither the statement nor 'secret'
    } cases[] = {
        {insert, 2627, {}},
        {QStringLiteral("INSERT INTO Samples (Name) VALUES ('secret')"), 515, {}},
        {QStringLiteral("SELECT NoSuchColumn FROM Samples WHERE Name = 'secret'"), 207,
         QStringLiteral("Invalid column name 'NoSuchColumn'.")},
        {deep, 191,
         QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query "
                        "or break it up into smaller queries.")},
        {QStringLiteral("SELECT Name FROM Samples WHERE Name = 'secret' 'more'"), 102,
         QStringLiteral("Incorrect syntax near a literal at position 48")},
        // The dialect's run-time errors keep the server's numbers.
        {QStringLiteral("SELECT Name FROM Samples WHERE Happened = '13/45/2026'"), 241, {}},
    };
    for (const Case& c : cases) {
        // Cut short because the deep statement runs to more than 4400 characters.
        SCOPED_TRACE(c.sql.left(80).toStdString());
        try {
            connection_->Execute(c.sql);
            ADD_FAILURE() << "ran";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.number);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.Message(), c.message);
            }
            EXPECT_FALSE(e.Message().contains(QLatin1String("secret")))
                << e.Message().toStdString();
            // This fragment stands in each of the SELECT cases, so finding it would mean that the
            // message quotes the statement.
            EXPECT_FALSE(e.Message().contains(QLatin1String("Samples WHERE")))
                << e.Message().toStdString();
        }
    }
}

// What SQLite cannot prepare is SQL Server's error, placed by a keyword, an
// operator or the line.
TEST_F(StatementTest, StatementsThatCannotBePreparedAreTheServersErrors) {
    struct Case {
        const char* sql;
        int number;
        const char* message;
    } cases[] = {
        {"SELECT 'secret' FROM WHERE", 102, "Incorrect syntax near the keyword 'WHERE'."},
        {"SELECT 1 = = 'secret'", 102, "Incorrect syntax near '='."},
        {"SELECT 1 WHERE 'secret' 'more'", 102, "Incorrect syntax on line 1."},
        {"SELECT 1,\n 2,\n 'secret", 102, "Incorrect syntax on line 3."},
        // A statement that ends too soon, by its last token.
        {"SELECT (1 + 'secret'", 102, "Incorrect syntax near a literal."},
        {"SELECT 1 FROM", 102, "Incorrect syntax near the keyword 'FROM'."},
        {"SELECT (1 + Count", 102, "Incorrect syntax near 'Count'."},
        {"SELECT (1 + 'secret", 102, "Incorrect syntax on line 1."},
        {"SELECT secret FROM Samples", 207, "Invalid column name 'secret'."},
        {"SELECT 1 FROM NoSuchTable", 208, "Invalid object name 'NoSuchTable'."},
        {"SELECT nosuchfunction('secret')", 195,
         "'nosuchfunction' is not a recognized built-in function name."},
    };
    // The text goes to the site file directly, not through the connection, and the error is placed
    // differently: two literals side by side give a line here, where the connection in the test
    // above gives a position.
    db::SiteFile file = db::SiteFile::Open(site_.SiteFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            file.Execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "ran";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.number);
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
}

TEST_F(StatementTest, ExecuteCountsTheRowsItChanged) {
    for (const char* key : {"a", "b", "c"})
        connection_->Execute(
            QStringLiteral("INSERT INTO Samples (UniqueKey, Count) VALUES (:K, 1)"),
            {{QStringLiteral("K"), QString::fromLatin1(key)}});
    // Keys a and c change and b does not, which makes 2. The counts are then 2, 1 and 2, so the
    // delete below matches nothing and returns 0 instead of failing.
    EXPECT_EQ(
        connection_->Execute(QStringLiteral("UPDATE Samples SET Count = 2 WHERE UniqueKey <> 'b'")),
        2);
    EXPECT_EQ(connection_->Execute(QStringLiteral("DELETE FROM Samples WHERE Count = 3")), 0);
}

TEST_F(StatementTest, TableHintsAreLeftOut) {
    // The name looks like a hint but is a literal, so it must be stored and read back whole.
    connection_->Execute(
        QStringLiteral("INSERT INTO Samples (UniqueKey, Name) VALUES ('k', '(nolock)')"));
    // The forms differ where a match could slip: no alias, no blank between the hint and WHERE,
    // and WITH with blanks inside the parentheses.
    for (const char* sql :
         {"SELECT Name FROM Samples (readuncommitted) WHERE UniqueKey = 'k'",
          "SELECT S.Name FROM Samples S (NOLOCK)WHERE S.UniqueKey = 'k'",
          "SELECT S.Name FROM Samples S WITH ( nolock ) WHERE S.UniqueKey = 'k'"}) {
        const auto result = connection_->Query(QString::fromLatin1(sql));
        ASSERT_EQ(result->RowCount(), 1) << sql;
        EXPECT_EQ(result->Value(0, 0), QStringLiteral("(nolock)")) << sql;
    }
}

TEST_F(StatementTest, ADatabaseQualifierMustNameTheTablesOwnDatabase) {
    connection_->Execute(QStringLiteral("INSERT INTO Samples (UniqueKey) VALUES ('k')"));
    // The connection was opened on OFFENSE, so the qualifier also matches in another letter case.
    EXPECT_EQ(
        connection_->Query(QStringLiteral("SELECT UniqueKey FROM Offense.dbo.Samples"))->RowCount(),
        1);
    try {
        connection_->Query(QStringLiteral("SELECT UniqueKey FROM CFG.dbo.Samples"));
        ADD_FAILURE() << "another database's table was found";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorNumber(), 208);
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid object name 'CFG.dbo.Samples'."));
    }
}

// The engine hands the dialect the types of the parameters' values, each run.
TEST_F(StatementTest, AParameterTakesTheTypeOfItsValueWhereTheStatementLeavesItOpen) {
    const QDateTime at(QDate(2026, 12, 10), QTime(14, 30), Qt::UTC);
    const QString sql = QStringLiteral(
        "SELECT CONVERT(varchar, :D), CASE WHEN :D = '12/10/2026 2:30 PM' THEN 1 "
        "ELSE 0 END");
    // Bound as a date-time, D converts to the server's default text, where the hour 2 is padded
    // with a blank to two places. The comparison turns the literal into a date, so both sides are
    // equal.
    auto result = connection_->Query(sql, {{QStringLiteral("D"), at}});
    EXPECT_EQ(result->Value(0, 0), QStringLiteral("Dec 10 2026  2:30PM"));
    EXPECT_EQ(result->Value(0, 1).toInt(), 1);
    // The same text with a string: the conversion leaves it as it was, and the comparison is
    // between two equal texts. A translation kept from the run above would treat D as a date.
    result = connection_->Query(sql, {{QStringLiteral("D"), QStringLiteral("12/10/2026 2:30 PM")}});
    EXPECT_EQ(result->Value(0, 0), QStringLiteral("12/10/2026 2:30 PM"));
    EXPECT_EQ(result->Value(0, 1).toInt(), 1);
}

// A value is stored and read back alike whether its column's type converts it
// (a text for a number, a date-time, a flag, a padded text) or takes it as it
// comes (a text for a text, a number for a number, bytes for bytes). Each
// column's cases run one text with values of several types, so a translation
// made for one type of value must not serve another.
TEST_F(StatementTest, BoundValuesAreStoredByTheirColumnsTypeConvertedOrAsGiven) {
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Bound"),
                      QStringLiteral("Id INT, Txt VARCHAR(10), Fix CHAR(5), Num INT, Big BIGINT, "
                                     "Amt FLOAT, Dt DateTime, Flag BIT, Bin VARBINARY"));
    // A null that still has the type of a string, unlike the plain QVariant() used for Num, which
    // has no type. Both must be stored as NULL.
    const QVariant nullText(QMetaType::fromType<QString>());
    // Some cases show the rule of the column: 2.7 into INT is cut to 2, not rounded to 3; "ab"
    // into CHAR(5) gains three blanks, while "ab " in VARCHAR keeps its one; 3 into FLOAT is
    // stored as real 3.0.
    struct Case {
        const char* column;
        QVariant value;
        const char* stored;  // typeof and quote of the stored value
        QVariant read;
    } cases[] = {
        {"Txt", u"ab "_qs, "text 'ab '", u"ab "_qs},
        {"Txt", 42, "text '42'", u"42"_qs},
        {"Txt", When, "text '2026-12-10 08:40:00.125'", u"2026-12-10 08:40:00.125"_qs},
        {"Txt", nullText, "null NULL", QVariant()},
        {"Fix", u"ab"_qs, "text 'ab   '", u"ab   "_qs},
        {"Num", 42, "integer 42", 42},
        {"Num", 2.7, "integer 2", 2},
        {"Num", u" 42 "_qs, "integer 42", 42},
        {"Num", true, "integer 1", 1},
        {"Num", QVariant(), "null NULL", QVariant()},
        {"Big", QVariant::fromValue<qint64>(1LL << 40), "integer 1099511627776",
         QVariant::fromValue<qint64>(1LL << 40)},
        {"Amt", 2.5, "real 2.5", 2.5},
        {"Amt", 3, "real 3.0", 3.0},
        {"Dt", When, "text '2026-12-10 08:40:00.125'", When},
        {"Dt", u"12/10/2026 8:40 AM"_qs, "text '2026-12-10 08:40:00.000'",
         QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)},
        {"Flag", true, "integer 1", true},
        {"Flag", 0, "integer 0", false},
        {"Bin", QByteArray("\x00\xff", 2), "blob X'00FF'", QByteArray("\x00\xff", 2)},
    };
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(site_.SiteFile().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE((column + u' ' + c.value.toString()).toStdString());
        // The table must hold just the row of this case, since the check below steps to the first
        // row only.
        connection_->Execute(QStringLiteral("DELETE FROM Bound"));
        connection_->Execute(
            QStringLiteral("INSERT INTO Bound (Id, %1) VALUES (1, :Value)").arg(column),
            {{QStringLiteral("Value"), c.value}});
        sqlite3_stmt* stmt = nullptr;
        const QByteArray inspect =
            QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM Bound").arg(column).toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(raw, inspect.constData(), -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), c.stored);
        // The statement has stopped on its row and holds a read transaction open until it is
        // finalized, while the next round writes to the same file.
        sqlite3_finalize(stmt);
        const QVariant read =
            connection_->Query(QStringLiteral("SELECT %1 FROM Bound").arg(column))->Value(0, 0);
        // Comparing values alone would let an int 2 pass for a double 2.0, so the type is compared
        // as well.
        EXPECT_EQ(read.typeId(), c.read.typeId());
        EXPECT_EQ(read, c.read);
    }
    sqlite3_close(raw);
}

// A value that an earlier statement of the batch assigns may differ in type
// from the one given: it is converted for its column all the same.
TEST_F(StatementTest, AValueAssignedInTheBatchIsConvertedForItsColumn) {
    connection_->Execute(
        QStringLiteral("INSERT INTO Samples (UniqueKey, Amount) VALUES ('a', 2.7)"));
    // P starts as the integer 0, and the first statement of the batch assigns it 2.7. A conversion
    // chosen by the given type would take P for an integer that needs none; the INT column must
    // still receive 2.
    db::Parameters parameters{{QStringLiteral("P"), 0}};
    connection_->Execute(QStringLiteral("SELECT :P = Amount FROM Samples WHERE UniqueKey = 'a'; "
                                        "INSERT INTO Samples (UniqueKey, Count) VALUES ('b', :P)"),
                         parameters);
    const QVariant count =
        connection_->Query(QStringLiteral("SELECT Count FROM Samples WHERE UniqueKey = 'b'"))
            ->Value(0, 0);
    EXPECT_EQ(count.typeId(), QMetaType::Int);
    EXPECT_EQ(count, 2);
}

// Keys written with a char column's padding and without it are one key, as on
// the server: trailing blanks count in no comparison, grouping or LIKE.
TEST_F(StatementTest, PaddedAndUnpaddedKeysCompareAsTheServerCompares) {
    // The key has 13 characters, so CHAR(15) stores it with two blanks, the same form as the
    // padded parameter below.
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                      QStringLiteral("OffenseNo CHAR(15)"));
    site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Trail"),
                      QStringLiteral("Id INT, KEY1 VARCHAR(30)"));
    connection_->Execute(
        QStringLiteral("INSERT INTO Reports (OffenseNo) VALUES ('SO26OFF000101')"));
    // Rows 1 to 3 hold one key with two, no and one trailing blank, the third in lower case as
    // well; row 4 is another key. Grouping therefore gives counts of 3 and 1, and DISTINCT finds
    // 2.
    connection_->Execute(
        QStringLiteral("INSERT INTO Trail (Id, KEY1) VALUES (1, 'SO26OFF000101  '), "
                       "(2, 'SO26OFF000101'), (3, 'so26off000101 '), "
                       "(4, 'SO26OFF000102')"));
    const db::Parameters padded{{QStringLiteral("Key"), QStringLiteral("SO26OFF000101  ")}};
    const db::Parameters plain{{QStringLiteral("Key"), QStringLiteral("SO26OFF000101")}};
    // A null pointer stands for a statement without parameters. With LIKE, a pattern ending in one
    // blank finds rows 1 and 3 but not 2, which has no blank to match; the second blank of row 1
    // does no harm.
    struct Case {
        const char* sql;
        const db::Parameters* parameters;
        QStringList rows;
    } cases[] = {
        {"SELECT Id FROM Trail WHERE KEY1 = 'SO26OFF000101' ORDER BY Id", nullptr, {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 = :Key ORDER BY Id", &padded, {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE :Key = KEY1 ORDER BY Id", &plain, {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 <> :Key ORDER BY Id", &padded, {"4"}},
        {"SELECT Id FROM Trail WHERE KEY1 IN ('SO26OFF000101', 'X') ORDER BY Id",
         nullptr,
         {"1", "2", "3"}},
        {"SELECT T.Id FROM Trail T JOIN Reports R ON R.OffenseNo = T.KEY1 ORDER BY T.Id",
         nullptr,
         {"1", "2", "3"}},
        {"SELECT COUNT(*) FROM Trail GROUP BY KEY1 ORDER BY COUNT(*)", nullptr, {"1", "3"}},
        {"SELECT COUNT(DISTINCT KEY1) FROM Trail", nullptr, {"2"}},
        {"SELECT COUNT(*) FROM Trail T GROUP BY T.KEY1 HAVING T.KEY1 = :Key", &plain, {"3"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE 'SO26OFF000101' ORDER BY Id",
         nullptr,
         {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE :Key ORDER BY Id", &plain, {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE 'SO26OFF00010%' ORDER BY Id",
         nullptr,
         {"1", "2", "3", "4"}},
        // A blank in the pattern is one the text must have.
        {"SELECT Id FROM Trail WHERE KEY1 LIKE 'SO26OFF000101 ' ORDER BY Id", nullptr, {"1", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE 'SO26OFF000101 %' ORDER BY Id", nullptr, {"1", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE 'SO26OFF00010_' ORDER BY Id",
         nullptr,
         {"1", "2", "3", "4"}},
        {"SELECT Id FROM Trail WHERE KEY1 LIKE '%01' ORDER BY Id", nullptr, {"1", "2", "3"}},
        {"SELECT Id FROM Trail WHERE KEY1 NOT LIKE :Key ORDER BY Id", &plain, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Parameters values = c.parameters ? *c.parameters : db::Parameters{};
        const auto result = connection_->Query(QString::fromLatin1(c.sql), values);
        // Rows are compared as text and in order, so each case that expects several rows needs an
        // ORDER BY.
        QStringList rows;
        for (int row = 0; row < result->RowCount(); ++row)
            rows << result->Value(row, 0).toString();
        EXPECT_EQ(rows, c.rows);
    }
}
