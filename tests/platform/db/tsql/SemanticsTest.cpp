/*
 * Pins down how T-SQL behaves once it is translated and run on SQLite: dates, text comparison, the
 * typing of parameters and operators, full-text search, APPLY, output assignment and the catalogue
 * views. A typical test declares its tables, fills them through the translated path and compares
 * rows, column types or error numbers. Declaring comes before the statements because the declared
 * column types steer how literals and parameters are read. Some tests also use the raw SQLite
 * handle, for indexes, full-text tables or a table the catalogue must not know.
 */
#include "TestFunctions.h"
#include "TsqlDatabase.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Runtime.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>

namespace db::tsql::test {
namespace {

// Expected values are built in UTC. QDateTime compares instants, so a value in local time would
// differ from the result on any machine whose zone is not UTC.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Gives the number carried by the exception, or -1 when nothing is thrown, so a statement that
// wrongly succeeds fails the comparison with the expected number. Exceptions of other types pass
// through to the test.
int ErrorNumberOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const EDatabaseError& e) {
        return e.ErrorNumber();
    }
    return -1;
}

// GoogleTest constructs a new fixture, and with it a new db_, for each test, so tests may declare
// what they like without regard to each other.
class Semantics : public ::testing::Test {
protected:
    // SQLite resolves function names when it prepares a statement, so the functions must be on the
    // connection before the test body runs.
    void SetUp() override { RegisterTestFunctions(db_.Handle()); }

    // Expects exactly one row. A wrong count is recorded as a failure but does not stop the test;
    // with no rows a null QVariant is returned, so that no missing cell is read.
    QVariant One(const QString& sql, const QVariantMap& parameters = {}) {
        const Result r = db_.Run(sql, parameters);
        EXPECT_EQ(r.rows.size(), 1u) << sql.toStdString();
        return r.rows.empty() ? QVariant() : r.Value();
    }
    // Collects the first column of the rows in the order they come back. Nothing is sorted here,
    // so the order is part of what a caller compares.
    std::vector<QVariant> Column(const QString& sql, const QVariantMap& parameters = {}) {
        std::vector<QVariant> values;
        for (const auto& row : db_.Run(sql, parameters).rows)
            values.push_back(row.at(0));
        return values;
    }

    TsqlDatabase db_;
};

// --- dates ---

TEST_F(Semantics, DateTextsReadByMonthDayYearAgainstDateTimeColumns) {
    // The four rows sit around the bounds of 10 December: an hour before it, its first moment, its
    // last second and the midnight after it. BETWEEN includes both ends, so rows 2 and 3 match.
    // Compared as plain text, row 3 would be lost, because '23:59:59' sorts after '11:59:59 PM'.
    db_.Declare("OFFENSE", "CREATE TABLE Incident (Id int, Occurred datetime)");
    db_.Run("INSERT INTO Incident (Id, Occurred) VALUES (1, '12/9/2026 11:00 PM')");
    db_.Run("INSERT INTO Incident (Id, Occurred) VALUES (2, '12/10/2026')");
    db_.Run("INSERT INTO Incident (Id, Occurred) VALUES (3, '12/10/2026 23:59:59')");
    db_.Run("INSERT INTO Incident (Id, Occurred) VALUES (4, '12/11/2026 00:00')");
    EXPECT_EQ(Column("SELECT Id FROM Incident WHERE Occurred BETWEEN '12/10/2026' AND "
                     "'12/10/2026 11:59:59 PM' ORDER BY Id"),
              (std::vector<QVariant>{2, 3}));

    db_.Run("INSERT INTO Incident (Id, Occurred) VALUES (5, '12/12/2026 8:40:00 AM')");
    EXPECT_EQ(One("SELECT Occurred FROM Incident WHERE Id = 5"), QVariant(At(2026, 12, 12, 8, 40)));
    // The key is bound this time; the selected column must keep its date-time type whether the
    // filter is a literal or a parameter.
    EXPECT_EQ(One("SELECT Occurred FROM Incident WHERE Id = :Id", {{"Id", 5}}).toDateTime(),
              At(2026, 12, 12, 8, 40));
    // A parameter compared with a date-time column is read as one at bind time.
    EXPECT_EQ(One("SELECT Id FROM Incident WHERE Occurred = :When", {{"When", "12/12/2026 08:40"}}),
              QVariant(5));

    // There is no month 13 or day 45. The literal here and the bound value below must end in the
    // same error number, although the bound text is not known when the statement is translated.
    EXPECT_EQ(
        ErrorNumberOf([&] { db_.Run("SELECT Id FROM Incident WHERE Occurred < '13/45/2026'"); }),
        241);
    EXPECT_EQ(
        ErrorNumberOf([&] {
            db_.Run("SELECT Id FROM Incident WHERE Occurred < :When", {{"When", "13/45/2026"}});
        }),
        241);
}

TEST_F(Semantics, DayNumbersCountFromNineteenHundred) {
    db_.Declare("OFFENSE",
                "CREATE TABLE CaseSolvability (Id int, SuspenseDate datetime, "
                "SuspenseDays int, Closed datetime)");
    // Closed is left out and stays null, which the ISNULL cases below depend on.
    db_.Run("INSERT INTO CaseSolvability (Id, SuspenseDays) VALUES (1, 0)");
    // GETDATE() reads the program's clock.
    ::test::ScopedClock clock(EncodeDate(2026, 12, 10) + EncodeTime(13, 0, 0, 0));
    // Traced with the clock at 10 December 13:00: adding half a day gives the 11th at 01:00,
    // taking one day off gives the 10th at 01:00, and the cast to integer rounds that to the start
    // of the 10th. SuspenseDays adds 0, and the day number is stored in the date-time column as
    // midnight.
    db_.Run(
        "UPDATE CaseSolvability SET SuspenseDate = CAST((GETDATE() + 0.5) - 1 as Integer) + "
        "SuspenseDays WHERE SuspenseDays >= 0");
    EXPECT_EQ(One("SELECT SuspenseDate FROM CaseSolvability").toDateTime(),
              QDateTime(QDate(2026, 12, 10), QTime(0, 0), Qt::UTC));
    // The null Closed is replaced by 0, which as a date-time is 1 January 1900, and converting it
    // back to int must give 0 again.
    EXPECT_EQ(One("SELECT CONVERT(int, ISNULL(Closed, 0)) FROM CaseSolvability"), QVariant(0));
    EXPECT_EQ(One("SELECT LTRIM(RTRIM('X' + CONVERT(varchar, CONVERT(int, ISNULL(Closed, 0))))) "
                  "FROM CaseSolvability"),
              QVariant("X0"));
    // YEAR gets a text here, which has to be read as a date-time first.
    EXPECT_EQ(One("SELECT YEAR('12/10/2026 8:40 PM')"), QVariant(2026));
    // Day 3000000 lies beyond the year 9999, the last one a datetime can hold, so the conversion
    // overflows instead of giving a date.
    EXPECT_EQ(ErrorNumberOf([&] { db_.Run("SELECT CONVERT(datetime, 3000000)"); }), 8115);
    // The default text form fills day and hour to two places with blanks, which is why two blanks
    // stand before the 1 and before the 8.
    EXPECT_EQ(One("SELECT CONVERT(varchar, CAST('12/1/2026 8:05' AS datetime))"),
              QVariant("Dec  1 2026  8:05AM"));
    // A date-time turned into text reads back as the same date-time.
    EXPECT_EQ(
        One("SELECT CAST(CONVERT(varchar, CAST('12/10/2026 8:40 PM' AS datetime)) AS datetime)"),
        QVariant(At(2026, 12, 10, 20, 40)));
    // A month's name as the first or the second word, or none.
    for (const char* text : {"Dec 10 2026 8:40 PM", "December 10, 2026 8:40 PM",
                             "10 Dec 2026 8:40 PM", "12/10/2026 8:40 PM", "2026-12-10 20:40"})
        EXPECT_EQ(One(QStringLiteral("SELECT CAST('%1' AS datetime)").arg(QLatin1String(text))),
                  QVariant(At(2026, 12, 10, 20, 40)))
            << text;
    // Rounded to the nearest day: noon of 2 January 1900 is day 2.
    EXPECT_EQ(One("SELECT CAST(CAST('1/2/1900 12:00' AS datetime) AS int)"), QVariant(2));
}

// A parameter takes the type of its value where the statement leaves it
// open: beside a literal, in CAST and CONVERT, alone. A column beside it
// decides as before.
TEST_F(Semantics, AParameterTakesTheTypeOfItsValueWhereTheStatementLeavesItOpen) {
    // Needed by the last case only, where a varchar column stands beside the parameter.
    db_.Declare("OFFENSE", "CREATE TABLE Dated (Id int, Code varchar(5))");
    db_.Run("INSERT INTO Dated (Id, Code) VALUES (1, '12')");
    // The same moment as the '2:30 PM' and '14:30' in the literals below; equality holds only if
    // both sides are read as date-times.
    const QDateTime when = At(2026, 12, 10, 14, 30);
    // In the text cases, varchar(11) cuts 'Dec 10 2026  2:30PM' after the year, since 'Dec 10
    // 2026' is exactly 11 characters. 'ABC' equals 'abc ' because case and trailing blanks do not
    // count, and ' 41 ' converts to 41 in spite of its blanks, giving 42.
    struct Case {
        const char* sql;
        QVariant value;
        QVariant expected;
    } cases[] = {
        {"SELECT CASE WHEN :P = '12/10/2026 2:30 PM' THEN 1 ELSE 0 END", when, 1},
        {"SELECT CASE WHEN :P < '1/5/2027' THEN 1 ELSE 0 END", when, 1},
        {"SELECT CASE WHEN '12/10/2026' < :P THEN 1 ELSE 0 END", when, 1},
        {"SELECT CASE WHEN :P BETWEEN '12/1/2026' AND '12/31/2026' THEN 1 ELSE 0 END", when, 1},
        {"SELECT CASE WHEN :P IN ('1/1/2026', '12/10/2026 14:30') THEN 1 ELSE 0 END", when, 1},
        {"SELECT CONVERT(varchar, :P)", when, "Dec 10 2026  2:30PM"},
        {"SELECT CAST(:P AS varchar(11))", when, "Dec 10 2026"},
        {"SELECT :P", when, when},
        {"SELECT ISNULL(:P, '1/1/1900')", when, when},
        {"SELECT CASE WHEN :P = 'abc ' THEN 1 ELSE 0 END", "ABC", 1},
        {"SELECT CONVERT(varchar, :P)", 42, "42"},
        {"SELECT CONVERT(int, :P) + 1", " 41 ", 42},
        // A column beside it decides: the number is bound as the column's text.
        {"SELECT Id FROM Dated WHERE Code = :P", 12, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(One(c.sql, {{"P", c.value}}), c.expected) << c.sql;
    // Without a value of a known type the context still decides.
    EXPECT_EQ(One("SELECT CASE WHEN :P = 'x' THEN 1 ELSE 0 END", {{"P", QVariant()}}), QVariant(0));
}

// Texts holding "%1" to "%99" reach SQLite as written through every path that
// puts a literal into the generated text.
TEST_F(Semantics, LiteralsHoldingPercentPlaceholdersStayAsWritten) {
    // QString::arg replaces markers from %1 to %99, so a literal put in by one arg call could be
    // altered by the next. The char(12) column adds padding to the picture, while the varchar
    // column keeps a text at its own length.
    db_.Declare("OFFENSE", "CREATE TABLE Pct (Id int, Fixed char(12), Free varchar(20))");
    // The parameter is char(12), so the literal argument must be padded before the call. The
    // function below returns its argument as it is, which makes the padding visible: '%2 %2' comes
    // back with seven blanks after it.
    db_.Catalogue().Load("-- @ function OFFENSE.fntv_Echo(@Text char(12)) returns varchar(20)");
    sqlite3_create_function_v2(
        db_.Handle(), "fntv_Echo", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); },
        nullptr, nullptr, nullptr);
    db_.Run("INSERT INTO Pct (Id, Fixed, Free) VALUES (1, '%2 %2', '%1')");
    // INSERT with a SELECT reaches the column by another route than VALUES, yet '%99' must still
    // be padded to 12 characters. Free stays null until the UPDATE below.
    db_.Run("INSERT INTO Pct (Id, Fixed) SELECT 2, '%99'");
    // Fixed is null here so that ISNULL has to use its literal, which then takes the char(12) type
    // of the column and is padded.
    db_.Run("INSERT INTO Pct (Id, Fixed, Free) VALUES (3, NULL, '%2 %2')");
    db_.Run("UPDATE Pct SET Free = '%99 %1' WHERE Id = 2");
    // In the pattern '[%]1' the set makes the percent sign an ordinary character, so it matches
    // only the text '%1'. In the TOP case rows 1 and 2 pass the filter, and 50 percent of two rows
    // is one.
    struct Case {
        const char* sql;
        std::vector<QVariant> values;
    } cases[] = {
        {"SELECT '%1', '%2 %2', '%99'", {"%1"}},
        {"SELECT CONVERT(varchar(8), '%2 %2')", {"%2 %2"}},
        {"SELECT CAST('%99' AS char(5))", {"%99  "}},
        {"SELECT CONVERT(char(12), '%2 %2')", {"%2 %2       "}},
        {"SELECT Fixed FROM Pct ORDER BY Id", {"%2 %2       ", "%99         ", QVariant()}},
        {"SELECT Free FROM Pct ORDER BY Id", {"%1", "%99 %1", "%2 %2"}},
        {"SELECT ISNULL(Fixed, '%2 %2') FROM Pct WHERE Id = 3", {"%2 %2       "}},
        {"SELECT Fixed FROM Pct WHERE Id = 2 UNION ALL SELECT CONVERT(char(12), '%1')",
         {"%99         ", "%1          "}},
        {"SELECT CASE WHEN Free = '%1' THEN '%2 %2' ELSE '%99' END FROM Pct ORDER BY Id",
         {"%2 %2", "%99", "%99"}},
        {"SELECT Id FROM Pct WHERE Free LIKE '[%]1' OR Free IN ('%2 %2') ORDER BY Id", {1, 3}},
        {"SELECT Id FROM Pct WHERE Free BETWEEN '%1' AND '%2 %2' ORDER BY Id", {1, 3}},
        {"SELECT TOP 50 PERCENT Id FROM Pct WHERE Free <> '%2 %2' ORDER BY Id", {1}},
        {"SELECT dbo.fntv_Echo('%2 %2')", {"%2 %2       "}},
    };
    for (const Case& c : cases) {
        const Result r = db_.Run(c.sql);
        std::vector<QVariant> values;
        for (const auto& row : r.rows)
            values.push_back(row.at(0));
        // Only the first column is compared, so the case that selects three literals checks the
        // first of them.
        EXPECT_EQ(values, c.values) << c.sql;
    }
}

// --- text ---

TEST_F(Semantics, TextComparesIgnoringCaseAndTrailingBlanks) {
    EXPECT_EQ(One("SELECT CASE WHEN 'a' = 'A  ' THEN 1 ELSE 0 END"), QVariant(1));
    EXPECT_EQ(One("SELECT CASE WHEN 'a' = 'b' THEN 1 ELSE 0 END"), QVariant(0));
    // SQLite's built-in upper() changes ASCII letters only, so the accented letter shows that the
    // translated function goes further.
    EXPECT_EQ(One("SELECT UPPER('é')"), QVariant("É"));
    // LEN leaves trailing blanks out of its count.
    EXPECT_EQ(One("SELECT LEN('ab  ')"), QVariant(2));

    db_.Declare("CFG", "CREATE TABLE CADGEO (Id int, STREET varchar(40))");
    db_.Run("INSERT INTO CADGEO (Id, STREET) VALUES (1, 'ABCD')");
    db_.Run("INSERT INTO CADGEO (Id, STREET) VALUES (2, 'ab')");
    // LEFT gives 'ABC' for the first row, which equals 'abc' when case is ignored. The second row
    // is shorter than three characters and gives just 'ab', which does not match.
    EXPECT_EQ(Column("SELECT Id FROM CADGEO WHERE LEFT(STREET, 3) = 'abc'"),
              (std::vector<QVariant>{1}));

    db_.Declare("CFG", "CREATE TABLE Names (Name varchar(10))");
    // Four spellings of two names: 'A' equals 'a ', and 'b' equals 'B'. Which spelling stands for
    // a group is left open, so the checks below trim and lower the value before comparing.
    for (const char* name : {"b", "A", "a ", "B"})
        db_.Run("INSERT INTO Names (Name) VALUES (:Name)", {{"Name", name}});
    // ISNULL turns the column into an expression, and in SQLite a function's result does not
    // inherit the column's collation. DISTINCT and ORDER BY must still treat the spellings as
    // equal.
    const auto distinct = Column("SELECT DISTINCT ISNULL(Name, '') AS N FROM Names ORDER BY N");
    ASSERT_EQ(distinct.size(), 2u);
    EXPECT_EQ(distinct[0].toString().trimmed().toLower(), "a");
    EXPECT_EQ(distinct[1].toString().toLower(), "b");
    // Sorted by bytes the rows would come as 'A', 'B', 'a ', 'b', with a B in second place.
    // Looking at the two middle rows is therefore enough to tell the two orders apart.
    const auto ordered = Column("SELECT ISNULL(Name, '') FROM Names ORDER BY ISNULL(Name, '')");
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[1].toString().trimmed().toLower(), "a");
    EXPECT_EQ(ordered[2].toString().toLower(), "b");
    EXPECT_EQ(One("SELECT COUNT(*) FROM (SELECT Name FROM Names GROUP BY Name) AS G"), QVariant(2));
}

// A pattern written in the statement and one bound to a parameter find the
// same rows, and both seek the index over their constant prefix.
TEST_F(Semantics, LikeHonoursSetsAndKeepsTheIndex) {
    db_.Declare("CFG", "CREATE TABLE Street (Name varchar(20))");
    // SQLite uses an index only if its collation agrees with that of the comparison. Made without
    // a COLLATE clause, this one takes over the collation of the column.
    sqlite3_exec(db_.Handle(), "CREATE INDEX IX_Street ON Street (Name)", nullptr, nullptr,
                 nullptr);
    for (const char* name : {"apple", "Banana", "cherry", "abcde", "ABC", "abd", "ab"})
        db_.Run("INSERT INTO Street (Name) VALUES (:N)", {{"N", name}});
    // U+FFFF is the highest 16-bit code unit. A prefix search that finds its upper bound by
    // raising the last character has nowhere to go from here, so this row tests that end of the
    // range.
    const QString top = QString(QChar(0xFFFF));
    db_.Run("INSERT INTO Street (Name) VALUES (:N)", {{"N", top + QStringLiteral("z")}});
    // '_b_' asks for exactly three characters, so it finds ABC and abd but neither ab nor abcde.
    // '[^a]%' shuts out a first letter A in either case, and the pattern 'ab' without a wildcard
    // matches the whole name only.
    struct Case {
        QString pattern;
        std::vector<QVariant> names;
    } cases[] = {
        {"[ab]%", {"ab", "abcde", "ABC", "abd", "apple", "Banana"}},
        {"[^a]%", {"Banana", "cherry", top + QStringLiteral("z")}},
        {"abc%", {"abcde", "ABC"}},
        {"AB%", {"ab", "abcde", "ABC", "abd"}},
        {"ab", {"ab"}},
        {"_b_", {"ABC", "abd"}},
        {"%an%", {"Banana"}},
        {top + QStringLiteral("%"), {top + QStringLiteral("z")}},
    };
    // The queries have no ORDER BY, and the choice of index may change the row order, so both
    // sides are sorted. Lower-casing gives a definite order because no two of these names differ
    // by case alone.
    const auto sorted = [](std::vector<QVariant> names) {
        std::sort(names.begin(), names.end(), [](const QVariant& a, const QVariant& b) {
            return a.toString().toLower() < b.toString().toLower();
        });
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(
            sorted(Column(
                QStringLiteral("SELECT Name FROM Street WHERE Name LIKE '%1'").arg(c.pattern))),
            sorted(c.names))
            << "written";
        // Here the pattern is not known at translation, so sets and prefix have to be worked out
        // from the bound value at run time.
        EXPECT_EQ(sorted(Column("SELECT Name FROM Street WHERE Name LIKE :P", {{"P", c.pattern}})),
                  sorted(c.names))
            << "bound";
    }
    EXPECT_EQ(Column("SELECT Name FROM Street WHERE Name LIKE :P", {{"P", QVariant()}}),
              std::vector<QVariant>{})
        << "nothing is LIKE null";
    // Five of the eight names begin with A in either case. NOT leaves Banana, cherry and the
    // U+FFFF row.
    EXPECT_EQ(Column("SELECT Name FROM Street WHERE NOT Name LIKE :P", {{"P", "a%"}}).size(), 3u);

    for (const char* condition : {"Name LIKE 'abc%'", "Name LIKE :P"}) {
        SCOPED_TRACE(condition);
        // Both forms are checked by their plan, since a full scan would return the same rows and
        // pass the comparisons above. The parameter can stay unbound because the statement is only
        // explained.
        const QString sql = db_.Sql(QStringLiteral("SELECT Name FROM Street WHERE ") + condition);
        sqlite3_stmt* stmt = nullptr;
        const QByteArray explain = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(db_.Handle(), explain.constData(), -1, &stmt, nullptr),
                  SQLITE_OK);
        QString detail;
        // The fourth column of a plan row holds its description. SEARCH means that SQLite seeks
        // within the index, whereas SCAN would mean reading it or the table from end to end.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            detail +=
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        EXPECT_TRUE(detail.contains("SEARCH") && detail.contains("IX_Street"))
            << detail.toStdString();
    }
}

// Literals holding NUL and other characters below 32 reach SQLite whole; a
// text cut at its NUL would find every row that begins alike.
TEST_F(Semantics, LiteralsKeepControlCharacters) {
    db_.Declare("OFFENSE", "CREATE TABLE Notes (Id int, V varchar(max))");
    // Begins with NUL and changes at each character, 1500 of each kind. A literal translated as a
    // simple chain of joined pieces would exceed SQLite's default limit of 1000 on expression
    // depth.
    QString alternating;
    for (int i = 0; i < 3000; ++i)
        alternating += i % 2 ? QChar(u'x') : QChar(u'\0');
    // The first two texts agree up to and including the NUL and differ only after it. The \001 is
    // an octal escape, which ends after three digits, so the D that follows stays a letter.
    const QString values[] = {
        QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B\r\nC\001D"),
        QStringLiteral("A") + QChar(u'\0') + QStringLiteral("C"),
        QStringLiteral("\r\n"),
        QStringLiteral("it's\tone"),
        alternating,
    };
    // Writes a text as a T-SQL literal with inner quotes doubled, so it's becomes 'it''s'.
    const auto literal = [](const QString& text) {
        return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        db_.Run(QStringLiteral("INSERT INTO Notes (Id, V) VALUES (") + QString::number(i) +
                QStringLiteral(", ") + literal(values[i]) + u')');
    // Reading starts only when all five rows are stored; a literal cut short could otherwise match
    // its own row and go unnoticed.
    for (int i = 0; i < int(std::size(values)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(One(QStringLiteral("SELECT V FROM Notes WHERE Id = ") + QString::number(i)),
                  QVariant(values[i]));
        EXPECT_EQ(Column(QStringLiteral("SELECT Id FROM Notes WHERE V = ") + literal(values[i])),
                  std::vector<QVariant>{i});
        // No value begins with another one, so the value followed by % finds its own row alone.
        // None of them contains %, _ or [, which would act as wildcards here.
        EXPECT_EQ(Column(QStringLiteral("SELECT Id FROM Notes WHERE V LIKE ") +
                         literal(values[i] + u'%')),
                  std::vector<QVariant>{i});
        // None of the values ends in a blank, so LEN must agree with the full character count,
        // NULs included.
        EXPECT_EQ(One(QStringLiteral("SELECT LEN(") + literal(values[i]) + u')'),
                  QVariant(values[i].size()));
        const QString where = QStringLiteral(" FROM Notes WHERE Id = ") + QString::number(i);
        // 4000 exceeds the longest value, which has 3000 characters, so LEFT has to return each
        // text whole.
        EXPECT_EQ(One(QStringLiteral("SELECT LEFT(V, 4000)") + where), QVariant(values[i]));
        EXPECT_EQ(One(QStringLiteral("SELECT RIGHT(V, 2)") + where), QVariant(values[i].right(2)));
        // The cut at three characters must count a NUL as one: of the first value, A, NUL and B
        // remain.
        EXPECT_EQ(One(QStringLiteral("SELECT CONVERT(varchar(3), V)") + where),
                  QVariant(values[i].left(3)));
    }
}

// String functions give variable-length text over fixed-width columns, so
// nothing pads a trimmed value back; a fixed-width value itself stays padded.
TEST_F(Semantics, StringFunctionsOverFixedWidthTextGiveVariableLengthText) {
    db_.Declare("OFFENSE", "CREATE TABLE Timed (Id int, OCCUR_TIME char(5), CallNo char(5))");
    // Nulls in both columns, so that ISNULL has to supply its second argument.
    db_.Run("INSERT INTO Timed (Id, OCCUR_TIME, CallNo) VALUES (1, NULL, NULL)");
    // The empty text becomes five blanks in the char(5) column. ' 101 ' fills its five places
    // exactly, so the blanks on both sides are part of the value.
    db_.Run("INSERT INTO Timed (Id, OCCUR_TIME, CallNo) VALUES (2, '', ' 101 ')");
    const QVariant null;
    // ISNULL takes the type of its first argument. Over OCCUR_TIME itself that is char(5), so ''
    // is padded to five blanks; over RTRIM(OCCUR_TIME) it is variable-length text and '' stays
    // empty. A UNION or CASE that mixes a fixed-width branch with a variable-length one gives
    // variable-length text too, so ' 101' is not padded back.
    struct Case {
        const char* sql;
        // One value for each row. From ' 101 ', LEFT 3 gives ' 10', RIGHT 3 gives '01 ', and
        // SUBSTRING from 2 for 3 gives '101'.
        std::vector<QVariant> values;
    } cases[] = {
        {"SELECT '[' + ISNULL(RTRIM(OCCUR_TIME), '') + ']' FROM Timed ORDER BY Id", {"[]", "[]"}},
        {"SELECT '[' + ISNULL(OCCUR_TIME, '') + ']' FROM Timed ORDER BY Id",
         {"[     ]", "[     ]"}},
        {"SELECT '[' + ISNULL(LTRIM(CallNo), 'z') + ']' FROM Timed ORDER BY Id", {"[z]", "[101 ]"}},
        {"SELECT '[' + ISNULL(UPPER(CallNo), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[ 101 ]"}},
        {"SELECT '[' + ISNULL(LOWER(CallNo), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[ 101 ]"}},
        {"SELECT '[' + ISNULL(LEFT(CallNo, 3), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[ 10]"}},
        {"SELECT '[' + ISNULL(RIGHT(CallNo, 3), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[01 ]"}},
        {"SELECT '[' + ISNULL(SUBSTRING(CallNo, 2, 3), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[101]"}},
        {"SELECT '[' + ISNULL(REPLACE(CallNo, ' ', ''), 'z') + ']' FROM Timed ORDER BY Id",
         {"[z]", "[101]"}},
        {"SELECT CallNo = RTrim(LTrim(CallNo)), PerNo = 'P1' FROM Timed WHERE Id = 2 "
         "UNION ALL SELECT CallNo = NULL, PerNo = '<Remove>'",
         {"101", null}},
        {"SELECT RTRIM(CallNo) FROM Timed WHERE Id = 2 UNION ALL SELECT CallNo FROM Timed "
         "WHERE Id = 2",
         {" 101", " 101 "}},
        {"SELECT CallNo FROM Timed WHERE Id = 2 UNION ALL SELECT 'x'", {" 101 ", "x"}},
        {"SELECT '[' + CASE WHEN Id = 2 THEN RTRIM(CallNo) ELSE OCCUR_TIME END + ']' FROM Timed "
         "WHERE Id = 2",
         {"[ 101]"}},
        {"SELECT RTRIM(CallNo) + '|' + RIGHT('abc', 0) + RIGHT('abc', 5) FROM Timed WHERE Id = 2",
         {" 101|abc"}},
    };
    // The last case tries the ends of RIGHT: length 0 gives an empty text, and length 5 over three
    // characters gives all of 'abc'.
    for (const Case& c : cases)
        EXPECT_EQ(Column(c.sql), c.values) << c.sql;
}

// --- '+' and numbers ---

TEST_F(Semantics, PlusFollowsTheOperandTypes) {
    // Two texts are joined. Once one side is a number the other is converted, so the next line
    // adds 1 and 2.
    EXPECT_EQ(One("SELECT '1' + '2'"), QVariant("12"));
    EXPECT_EQ(One("SELECT 1 + '2'"), QVariant(3));
    EXPECT_TRUE(One("SELECT 'a' + NULL").isNull());
    // No column or literal gives a hint here, so the types of the bound values decide: two texts
    // join to '12', two ints add up to 3.
    EXPECT_EQ(One("SELECT :a + :b", {{"a", "1"}, {"b", "2"}}), QVariant("12"));
    EXPECT_EQ(One("SELECT :a + :b", {{"a", 1}, {"b", 2}}), QVariant(3));
    // Text that is no whole number ends in error 245, and that includes '1.5', which is not
    // rounded or cut. Blank text is the exception and converts to 0.
    EXPECT_EQ(ErrorNumberOf([&] { db_.Run("SELECT CONVERT(int, 'ab1')"); }), 245);
    EXPECT_EQ(ErrorNumberOf([&] { db_.Run("SELECT 1 + 'x'"); }), 245);
    EXPECT_EQ(ErrorNumberOf([&] { db_.Run("SELECT CONVERT(int, '1.5')"); }), 245);
    EXPECT_EQ(One("SELECT CONVERT(int, ' ')"), QVariant(0));

    db_.Declare("OFFENSE", "CREATE TABLE Codes (Code varchar(5))");
    db_.Run("INSERT INTO Codes (Code) VALUES ('012')");
    // Against a number literal the varchar column is converted, so '012' equals 12. Compared as
    // texts the two would differ.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Codes WHERE Code = 12"), QVariant(1));

    db_.Declare("OFFENSE", "CREATE TABLE Scores (Score int)");
    for (int score : {1, 2})
        db_.Run("INSERT INTO Scores (Score) VALUES (:S)", {{"S", score}});
    // The average of ints stays an int, so 1 and 2 give 1. SQLite's own avg() gives a
    // floating-point result, 1.5, which is expected only after the conversion to float.
    EXPECT_EQ(One("SELECT AVG(Score) FROM Scores"), QVariant(1));
    EXPECT_EQ(One("SELECT AVG(CONVERT(float, Score)) FROM Scores"), QVariant(1.5));
    for (int score : {3, 4, 5})
        db_.Run("INSERT INTO Scores (Score) VALUES (:S)", {{"S", score}});
    // TOP n PERCENT rounds up: 30 percent of five rows is two.
    EXPECT_EQ(
        Column("SELECT TOP 30 PERCENT Score FROM Scores WHERE Score > :Min ORDER BY Score DESC",
               {{"Min", 0}}),
        (std::vector<QVariant>{5, 4}));
    // Zero is a valid count and gives an empty result, not an error.
    EXPECT_EQ(Column("SELECT TOP 0 Score FROM Scores").size(), 0u);
    // ORDER BY 1 sorts the whole union by its first column, so the 9 of the second branch comes
    // first.
    EXPECT_EQ(Column("SELECT Score FROM Scores WHERE Score < 3 UNION SELECT 9 ORDER BY 1 DESC"),
              (std::vector<QVariant>{9, 2, 1}));
}

// A decimal is rounded to its scale and written as text with all its decimals.
TEST_F(Semantics, DecimalsRoundToTheirScale) {
    // 511999 / 1024.0 is 499.99902..., which rounds up to 500.00, and 1536001 / 1048576.0 is
    // 1.46484..., which rounds down to 1.46. The result for -0.004 loses its minus sign along with
    // its digits. A decimal without arguments has scale 0, so 2.5 becomes 3.
    const struct {
        const char* sql;
        QVariant value;
    } cases[] = {
        {"SELECT CONVERT(varchar(20), CONVERT(decimal(18, 2), 511999 / 1024.0))", "500.00"},
        {"SELECT CONVERT(varchar(20), CONVERT(decimal(18, 2), 1536001 / 1048576.0))", "1.46"},
        {"SELECT CONVERT(varchar(20), CAST(2.5 AS decimal(9, 3)))", "2.500"},
        {"SELECT CONVERT(varchar(20), CONVERT(decimal(18, 2), -0.004))", "0.00"},
        {"SELECT CONVERT(decimal(18, 2), 1.006)", 1.01},
        {"SELECT CONVERT(decimal, 2.5)", 3},
        {"SELECT CONVERT(varchar(20), CONVERT(decimal(5, 0), 7.4))", "7"},
        {"SELECT CONVERT(varchar(20), CONVERT(decimal(18, 2), NULL))", QVariant()},
    };
    for (const auto& c : cases) EXPECT_EQ(One(c.sql), c.value) << c.sql;
}

TEST_F(Semantics, CharBitAndUnionTypes) {
    db_.Declare("OFFENSE", "CREATE TABLE Flags (Code char(5), Done bit, At datetime)");
    // 'ab' is stored in a char(5) column and must come back with three blanks added, yet still be
    // found by the unpadded 'ab' further down.
    db_.Run("INSERT INTO Flags (Code, Done, At) VALUES ('ab', 1, '12/10/2026')");
    // The same three columns are filled from bound values, where the padding of 'cd' cannot be
    // settled from the statement's text.
    db_.Run("INSERT INTO Flags (Code, Done, At) VALUES (:Code, :Done, :At)",
            {{"Code", "cd"}, {"Done", false}, {"At", At(2026, 12, 11)}});
    EXPECT_EQ(Column("SELECT Code FROM Flags ORDER BY Code"),
              (std::vector<QVariant>{"ab   ", "cd   "}));
    EXPECT_EQ(Column("SELECT Done FROM Flags ORDER BY Code"), (std::vector<QVariant>{true, false}));
    // SQLite accepts NULL in a primary key that is not an INTEGER one, so the NOT NULL has to
    // survive the translation for the first insert to fail.
    db_.Declare("OFFENSE", "CREATE TABLE Keyed (K varchar(5) NOT NULL PRIMARY KEY, V int NULL)");
    EXPECT_ANY_THROW(db_.Run("INSERT INTO Keyed (K, V) VALUES (NULL, 1)"));
    db_.Run("INSERT INTO Keyed (K, V) VALUES ('a', 1)");
    EXPECT_ANY_THROW(db_.Run("INSERT INTO Keyed (K, V) VALUES ('A', 2)"));  // one key, either case
    EXPECT_EQ(Column("SELECT Code FROM Flags WHERE Code = 'ab'").size(), 1u);

    // The first branch is an untyped NULL, so the type of the result column must come from the
    // second branch.
    const Result u = db_.Run("SELECT NULL AS X UNION ALL SELECT At FROM Flags WHERE Code = 'ab'");
    ASSERT_EQ(u.columns.size(), 1u);
    EXPECT_EQ(u.columns[0].type.type, SqlType::DateTime);
    EXPECT_EQ(u.Value(1, 0), QVariant(At(2026, 12, 10)));
    // A text branch is read as a date-time when a later branch decides so.
    const auto texts =
        Column("SELECT '12/24/2026' UNION ALL SELECT At FROM Flags WHERE Code = 'ab'");
    EXPECT_EQ(texts, (std::vector<QVariant>{At(2026, 12, 24), At(2026, 12, 10)}));
}

// A table the catalogue does not know: its names take the run-time forms.
TEST_F(Semantics, UndeclaredTablesTakeRunTimeForms) {
    // Created on the raw handle and not through Declare, so the translator has no column types to
    // go by.
    sqlite3_exec(db_.Handle(), "CREATE TABLE Undeclared (Code TEXT, Descr TEXT, N INTEGER)",
                 nullptr, nullptr, nullptr);
    db_.Run("INSERT INTO Undeclared (Code, Descr, N) VALUES ('AB', 'Text', 5)");
    // With unknown types, + has to find out at run time that it has texts to join, and = must
    // still ignore case for 'ab' to find 'AB'.
    EXPECT_EQ(One("SELECT Code + ' - ' + Descr FROM Undeclared WHERE Code = 'ab'"),
              QVariant("AB - Text"));
    EXPECT_EQ(One("SELECT N + 1 FROM Undeclared"), QVariant(6));
    // An unqualified name in a subquery over an undeclared table is that
    // table's, not the outer table's.
    db_.Declare("OFFENSE", "CREATE TABLE Outer2 (Code varchar(5))");
    db_.Run("INSERT INTO Outer2 (Code) VALUES ('zz')");
    // If Code meant the outer table's column, 'zz' = 'AB' would be false and the count would be 0.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Outer2 WHERE EXISTS (SELECT 1 FROM Undeclared WHERE Code = "
                  "'AB')"),
              QVariant(1));
    sqlite3_exec(db_.Handle(), "UPDATE Undeclared SET Code = '012'", nullptr, nullptr, nullptr);
    // Here too the comparison with a number must be a numeric one, so that '012' equals 12.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Undeclared WHERE Code = 12"), QVariant(1));
}

// A database kept in a file of its own is attached under its name.
TEST_F(Semantics, AttachedDatabasesQualifyTheirTables) {
    sqlite3_exec(db_.Handle(), "ATTACH ':memory:' AS MOBILE", nullptr, nullptr, nullptr);
    // The entry is put together by hand because it has to carry attachedAs, which must equal the
    // schema name given in ATTACH for SQLite to find the table.
    TableInfo saved;
    saved.database = "MOBILE";
    saved.name = "SavedSearch";
    saved.attachedAs = "MOBILE";
    saved.columns = {{"Name", {SqlType::VarChar, 30}}, {"Hits", {SqlType::Int}}};
    db_.Catalogue().AddTable(saved);
    // The statements below reach one table by three spellings: database with the owner left out,
    // database with dbo, and the bare name, which has to lead to the attached database as well.
    db_.Run("CREATE TABLE Mobile..SavedSearch (Name varchar(30), Hits int)");
    db_.Run("INSERT INTO SavedSearch (Name, Hits) VALUES ('a', 1)");
    db_.Run("UPDATE Mobile.dbo.SavedSearch SET Hits = Hits + 1 WHERE Name = 'A'");
    EXPECT_EQ(One("SELECT S.Hits FROM SavedSearch S"), QVariant(2));
    db_.Run("DELETE FROM SavedSearch WHERE SavedSearch.Name = 'a'");
    // Counted past the translator and under the schema name. Had the table been created elsewhere,
    // the prepare would fail, stmt would stay null and the step would return no row.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_.Handle(), "SELECT COUNT(*) FROM MOBILE.SavedSearch", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
}

// --- APPLY and table-valued functions ---

TEST_F(Semantics, OuterApplyTakesTheNewestRowOrNulls) {
    // SQLite has no APPLY, so the correlated sub-query has to be expressed in another way. ECSOID
    // 1 gets two address rows and ECSOID 2 none, which tests both the choice of the newest row and
    // the nulls for a missing one.
    db_.Declare("MNI", "CREATE TABLE MNI (ECSOID varchar(15), LName varchar(30))");
    db_.Declare("MNI",
                "CREATE TABLE MNI_ADD (ECSOID varchar(15), Street varchar(40), AddDate datetime)");
    db_.Run("INSERT INTO MNI (ECSOID, LName) VALUES ('1', 'Two')");
    db_.Run("INSERT INTO MNI (ECSOID, LName) VALUES ('2', 'None')");
    db_.Run("INSERT INTO MNI_ADD (ECSOID, Street, AddDate) VALUES ('1', 'Old Rd', '1/1/2020')");
    db_.Run("INSERT INTO MNI_ADD (ECSOID, Street, AddDate) VALUES ('1', 'New St', '1/1/2024')");
    const Result r = db_.Run(
        "SELECT MNI.LName, A.Street, A.AddDate FROM MNI OUTER APPLY (SELECT TOP 1 Street, AddDate "
        "FROM MNI_ADD WHERE ECSOID = MNI.ECSOID ORDER BY AddDate DESC) A ORDER BY MNI.ECSOID");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.Value(0, 1), QVariant("New St"));
    EXPECT_EQ(r.Value(0, 2), QVariant(At(2024, 1, 1)));
    // The column must keep its date-time type through the APPLY, although its value is null in the
    // second row.
    EXPECT_EQ(r.columns[2].type.type, SqlType::DateTime);
    EXPECT_TRUE(r.Value(1, 1).isNull());
    EXPECT_TRUE(r.Value(1, 2).isNull());
}

TEST_F(Semantics, TableValuedFunctionsInFromAndApply) {
    // This line tells the catalogue the function's signature. As the checks show, it yields the
    // numbers 1 to @n, and no rows at all for null.
    db_.Catalogue().Load("-- @ tvf OFFENSE.fntv_Count(@n int) returns (Value int)");
    EXPECT_EQ(Column("SELECT Value FROM Offense.dbo.fntv_Count(:k)", {{"k", 3}}),
              (std::vector<QVariant>{1, 2, 3}));
    EXPECT_TRUE(Column("SELECT Value FROM fntv_Count(NULL)").empty());
    db_.Declare("OFFENSE", "CREATE TABLE Outer1 (K varchar(5), N int)");
    db_.Run("INSERT INTO Outer1 (K, N) VALUES ('a', 2)");
    db_.Run("INSERT INTO Outer1 (K, N) VALUES ('b', 1)");
    db_.Run("INSERT INTO Outer1 (K, N) VALUES ('c', NULL)");
    // CROSS APPLY drops an outer row for which the function yields nothing: a gives 1 and 2, b
    // gives 1, and c with its null gives none. That makes three rows, with b in the last.
    const Result r = db_.Run(
        "SELECT A.K, F.Value FROM Outer1 A CROSS APPLY fntv_Count(A.N) F ORDER BY A.K, F.Value");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.Value(2, 0), QVariant("b"));
    // OUTER APPLY keeps c with a null value, so the same data gives four rows.
    const Result outer =
        db_.Run("SELECT A.K, F.Value FROM Outer1 A OUTER APPLY fntv_Count(A.N) F ORDER BY A.K");
    EXPECT_EQ(outer.rows.size(), 4u);
}

// --- ANY, CONTAINS, SOUNDEX ---

TEST_F(Semantics, AnyIsIn) {
    // The table has the same name as its database, so a bare Offense after FROM must be taken for
    // the table.
    db_.Declare("OFFENSE", "CREATE TABLE Offense (UniqueKey varchar(22))");
    db_.Declare("RMS", "CREATE TABLE CIC_Entry (ReportFKey varchar(22))");
    for (const char* k : {"k1", "k2", "k3"})
        db_.Run("INSERT INTO Offense (UniqueKey) VALUES (:K)", {{"K", k}});
    db_.Run("INSERT INTO RMS..CIC_Entry (ReportFKey) VALUES ('K2')");
    // SQLite has no ANY; = ANY over a sub-query means the same as IN. 'K2' matches 'k2' as case
    // does not count, and the spelling returned is that of the outer table. The comment inside the
    // condition must not disturb the parse.
    EXPECT_EQ(Column("SELECT UniqueKey FROM Offense A WHERE (/*NIC Number*/A.UniqueKey = ANY "
                     "(SELECT ReportFKey FROM RMS..CIC_Entry))"),
              (std::vector<QVariant>{"k2"}));
    // A sub-query in the value list of IN is a table sub-query, every row of it.
    db_.Run("INSERT INTO RMS..CIC_Entry (ReportFKey) VALUES ('k3')");
    // CIC_Entry holds two keys by now. Left to itself, SQLite takes a select in doubled
    // parentheses as a single value, which could find only one of them.
    EXPECT_EQ(Column("SELECT UniqueKey FROM Offense WHERE UniqueKey IN ((SELECT ReportFKey FROM "
                     "RMS..CIC_Entry)) ORDER BY UniqueKey"),
              (std::vector<QVariant>{"k2", "k3"}));
}

TEST_F(Semantics, ContainsRunsOverTheFullTextIndex) {
    db_.Declare("OFFENSE", "CREATE TABLE Off_Nar (Id int, Narrative varchar(max))");
    db_.Catalogue().Load("-- @ fulltext OFFENSE.Off_Nar(Narrative)");
    // The catalogue line above only describes the index. The fts5 table, named after its table
    // with _FTS added, has to exist before CONTAINS can be run.
    sqlite3_exec(db_.Handle(), "CREATE VIRTUAL TABLE Off_Nar_FTS USING fts5(Narrative)", nullptr,
                 nullptr, nullptr);
    const char* texts[] = {"the burglary of a garage", "a stolen bicycle near the garage",
                           "burgled shed, no bicycle"};
    for (int i = 0; i < 3; ++i) {
        db_.Run("INSERT INTO Off_Nar (Id, Narrative) VALUES (:Id, :T)",
                {{"Id", i + 1}, {"T", texts[i]}});
        // The rowid is copied so that a match in the index can be tied to its row in Off_Nar;
        // nothing else in the index table identifies that row.
        sqlite3_exec(
            db_.Handle(),
            QStringLiteral("INSERT INTO Off_Nar_FTS (rowid, Narrative) SELECT rowid, Narrative "
                           "FROM Off_Nar WHERE Id = %1")
                .arg(i + 1)
                .toUtf8()
                .constData(),
            nullptr, nullptr, nullptr);
    }
    // Garage occurs in texts 1 and 2 and bicycle in 2 and 3, so garage AND NOT bicycle leaves 1.
    // In the mixed case, burgl* without shed gives 1 and stolen NEAR garage gives 2. ISABOUT finds
    // rows with either term; its weights do not decide which rows match.
    struct Case {
        const char* condition;
        std::vector<QVariant> ids;
    } cases[] = {
        {"\"stolen bicycle\"", {2}},
        {"\"burgl*\"", {1, 3}},
        {"garage AND NOT bicycle", {1}},
        {"bicycle OR burglary", {1, 2, 3}},
        {"stolen NEAR garage", {2}},
        // NEAR binds tighter than AND and OR.
        {"\"burgl*\" AND NOT shed OR stolen NEAR garage", {1, 2}},
        {"bicycle NEAR garage NEAR stolen", {2}},
        {"ISABOUT (shed WEIGHT (0.8), \"stolen bicycle\" WEIGHT (.2))", {2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Column("SELECT Id FROM Off_Nar WHERE CONTAINS(Narrative, :C) ORDER BY Id",
                         {{"C", c.condition}}),
                  c.ids)
            << c.condition;
    // A malformed search condition has its own error numbers: 7630 for the quote that is never
    // closed, 7645 for an empty condition.
    EXPECT_EQ(ErrorNumberOf(
                  [&] { db_.Run("SELECT Id FROM Off_Nar WHERE CONTAINS(Narrative, '\"stolen')"); }),
              7630);
    EXPECT_EQ(
        ErrorNumberOf([&] { db_.Run("SELECT Id FROM Off_Nar WHERE CONTAINS(Narrative, '')"); }),
        7645);
    // A weight must lie between 0 and 1, so 1.5 is refused even though the condition is otherwise
    // well formed.
    EXPECT_EQ(
        ErrorNumberOf([&] {
            db_.Run(
                "SELECT Id FROM Off_Nar WHERE CONTAINS(Narrative, 'ISABOUT (shed WEIGHT (1.5))')");
        }),
        7632);
    EXPECT_EQ(One("SELECT COLUMNPROPERTY(OBJECT_ID('Off_Nar'), 'Narrative', 'IsFulltextIndexed')"),
              QVariant(1));
    // Id belongs to the table but not to the index, so the property is 0. All names arrive as
    // parameters, and the table's name carries a dbo prefix that has to be accepted.
    EXPECT_EQ(One("SELECT IsNull(COLUMNPROPERTY(OBJECT_ID(:Table),:Column, :Property), 0)",
                  {{"Table", "dbo.Off_Nar"}, {"Column", "Id"}, {"Property", "IsFulltextIndexed"}}),
              QVariant(0));
}

TEST_F(Semantics, ContainsSearchesTheNamedColumnOfAnIndexOfSeveral) {
    db_.Declare("OFFENSE", "CREATE TABLE Off_Doc (Id int, Title varchar(50), Body varchar(max))");
    db_.Catalogue().Load("-- @ fulltext OFFENSE.Off_Doc(Title, Body)");
    sqlite3_exec(db_.Handle(), "CREATE VIRTUAL TABLE Off_Doc_FTS USING fts5(Title, Body)", nullptr,
                 nullptr, nullptr);
    // The rowids are written out to agree with those SQLite gives the two rows inserted below into
    // the still empty Off_Doc.
    sqlite3_exec(db_.Handle(),
                 "INSERT INTO Off_Doc_FTS (rowid, Title, Body) VALUES (1, 'stolen car', 'garage'), "
                 "(2, 'garage', 'stolen bike')",
                 nullptr, nullptr, nullptr);
    db_.Run("INSERT INTO Off_Doc (Id, Title, Body) VALUES (1, 'stolen car', 'garage')");
    db_.Run("INSERT INTO Off_Doc (Id, Title, Body) VALUES (2, 'garage', 'stolen bike')");
    // 'stolen' is in the Title of row 1 and in the Body of row 2; a search over the whole index
    // would find both.
    EXPECT_EQ(Column("SELECT Id FROM Off_Doc WHERE CONTAINS(Title, 'stolen')"),
              (std::vector<QVariant>{1}));
    // Names the column through an alias and in another case than it was declared in.
    EXPECT_EQ(Column("SELECT D.Id FROM Off_Doc D WHERE CONTAINS(D.body, 'stolen NEAR bike')"),
              (std::vector<QVariant>{2}));
}

TEST(Soundex, FollowsTheServersRules) {
    // In Ashcraft, s and c share a digit and the h between them does not separate them, so they
    // count once. In Tymczak the vowel does separate z from k, so the 2 is written twice. In
    // Pfister the f has the same digit as the initial P and is dropped. Short codes are filled
    // with zeros, but an empty text stays empty.
    struct Case {
        const char* text;
        const char* code;
    } cases[] = {{"Ashcraft", "A261"},
                 {"Robert", "R163"},
                 {"Rupert", "R163"},
                 {"Tymczak", "T522"},
                 {"Pfister", "P236"},
                 {"Lee", "L000"},
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Soundex(c.text), QString(c.code)) << c.text;
}

// --- assignment and batches ---

TEST_F(Semantics, OutputAssignmentNamesAndRowCount) {
    db_.Catalogue().Load("-- @ function OFFENSE.fntv_Next(@OffenseNo varchar(15)) returns int");
    // A parameter on the left of = makes the SELECT an assignment: no rows come back, and the
    // value is found in outputs under the name without its colon.
    const Result next =
        db_.Run("SELECT :NextExhibitNo = dbo.fntv_Next(:OffenseNo)", {{"OffenseNo", "abc"}});
    EXPECT_TRUE(next.rows.empty());
    EXPECT_EQ(next.outputs.value("NextExhibitNo"), QVariant(4));

    db_.Declare("EMPMAST", "CREATE TABLE Users (UserName varchar(15), PwdChangeNow bit)");
    db_.Run("INSERT INTO Users (UserName, PwdChangeNow) VALUES ('A', 1)");
    db_.Run("INSERT INTO Users (UserName, PwdChangeNow) VALUES ('B', 1)");
    // Without a colon the same form only names the column, and rows are returned as usual.
    const Result named = db_.Run("SELECT Name = UserName FROM Users WHERE UserName = 'a'");
    ASSERT_EQ(named.columns.size(), 1u);
    EXPECT_EQ(named.columns[0].name, "Name");
    // Two statements in one text with only blank lines between them. @@ROWCOUNT must still hold
    // the count of the UPDATE when the SELECT runs: 'b' matches one of the two users, so it is 1.
    EXPECT_EQ(One("UPDATE Users SET PwdChangeNow = 0 WHERE UserName = :UserName\n\n"
                  "SELECT @@ROWCOUNT AS Successful",
                  {{"UserName", "b"}}),
              QVariant(1));
}

// --- bytes and the catalogue views ---

TEST_F(Semantics, WriteFollowsTheServersRules) {
    db_.Declare("OFFENSE", "CREATE TABLE Att (K varchar(5), Attachment varbinary(max))");
    db_.Run("INSERT INTO Att (K, Attachment) VALUES ('a', :B)", {{"B", QByteArray("0123456789")}});
    // The offset of .Write counts from 0, and the size is the number of old bytes that the new
    // value replaces.
    const QString write = "UPDATE Att SET Attachment .Write(:Value, :Offset, :Size) WHERE K = 'a'";
    const QString read = "SELECT Attachment FROM Att WHERE K = 'a'";
    // The cases build on each other: each one starts from the bytes the one before left behind, so
    // their order matters. The third keeps the first 8 of 12 bytes and puts Z in place of the
    // remaining four.
    struct Case {
        const char* value;
        int offset;
        int size;
        const char* expected;
    } cases[] = {
        {"AB", 0, 2, "AB23456789"},     // at 0
        {"XY", 10, 0, "AB23456789XY"},  // appended
        {"Z", 8, 100, "AB234567Z"},     // a length past the end replaces up to the end
        {nullptr, 4, 1, "AB23"},        // no value: cut at the offset
    };
    for (const Case& c : cases) {
        // A null pointer is bound as SQL null, which .Write treats differently from an empty
        // value.
        const QVariant value = c.value ? QVariant(QByteArray(c.value)) : QVariant();
        db_.Run(write, {{"Value", value}, {"Offset", c.offset}, {"Size", c.size}});
        EXPECT_EQ(One(read).toByteArray(), QByteArray(c.expected)) << c.expected;
    }
    // Four bytes, 'AB23', are left after the last case.
    EXPECT_EQ(One("SELECT ISNULL(DATALENGTH(Attachment), 0) FROM Att WHERE K = 'a'"), QVariant(4));
    // The placeholder the store writes first is an int: four bytes.
    db_.Run("UPDATE Att SET Attachment = 42 WHERE K = 'a'");
    // 42 is 2A in hexadecimal, stored with the highest byte first.
    EXPECT_EQ(One(read).toByteArray(), QByteArray::fromHex("0000002A"));
    // Offset 0 and size 4 cover the placeholder exactly, so none of its bytes remain behind the
    // new ones.
    db_.Run(write, {{"Value", QByteArray("file")}, {"Offset", 0}, {"Size", 4}});
    EXPECT_EQ(One(read).toByteArray(), QByteArray("file"));
    db_.Run("UPDATE Att SET Attachment .Write(:Value, :Offset, :Size) WHERE K = 'a'",
            {{"Value", QByteArray("0123456789")}, {"Offset", 0}, {"Size", 10}});
    // SUBSTRING counts from 1, unlike .Write: offset 2 and count 3 over '0123456789' give '123'.
    EXPECT_EQ(One("SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), "
                  ":Offset, :Count) "
                  "FROM Att WHERE K = :K",
                  {{"Offset", 2}, {"Count", 3}, {"K", "a"}})
                  .toByteArray(),
              QByteArray("123"));
}

TEST_F(Semantics, CatalogueViewsAnswerWithTheServersValues) {
    db_.Declare("OFFENSE",
                "CREATE TABLE Off_Attachments (UniqueKey varchar(50), Name nvarchar(50), "
                "Notes nvarchar(max), Attachment varbinary(max))");
    // The quoted 'TypeId' after the expression is a column alias, not a text value, and the view's
    // Name column must match in any case.
    EXPECT_EQ(
        One("SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON "
            "c.user_type_id = t.user_type_id WHERE c.object_id = OBJECT_ID('Off_Attachments') "
            "and c.Name = 'Attachment' "),
        QVariant(165));
    // max_length counts bytes: 50 for varchar(50), 100 for nvarchar(50) with two bytes to a
    // character, and -1 for max. The bracketed [dbo].[...] form must lead to the same object.
    EXPECT_EQ(Column("SELECT max_length FROM sys.columns WHERE object_id = "
                     "OBJECT_ID('[dbo].[Off_Attachments]') "
                     "AND name <> 'Attachment' ORDER BY column_id"),
              (std::vector<QVariant>{50, 100, -1}));
    // The field name comes in capitals and must still find UniqueKey, whose varchar(50) gives 50.
    EXPECT_EQ(
        One("SELECT COLUMNPROPERTY(OBJECT_ID('Off_Attachments'), :Field, 'PRECISION') AS LENGTH",
            {{"Field", "UNIQUEKEY"}}),
        QVariant(50));
    EXPECT_EQ(One("SELECT COUNT(*) FROM sys.tables WHERE name = 'off_attachments'"), QVariant(1));
    EXPECT_EQ(
        One("select count(*) from sys.databases where name = :DBName", {{"DBName", "Offense"}}),
        QVariant(1));
}

TEST_F(Semantics, CatalogueViewsNamedByObjectIdListThatTableAndAnswerAsTheWholeView) {
    db_.Declare("OFFENSE", "CREATE TABLE Pinned (PinnedKey varchar(10), Body varbinary(max))");
    db_.Declare("OFFENSE", "CREATE TABLE Other (OtherA int, OtherB int, OtherC varchar(5))");
    // Run once for its answer and then only translated, to see which tables' columns end up in the
    // generated text.
    const QString typeOfBody =
        "SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON "
        "c.user_type_id = t.user_type_id WHERE c.object_id = OBJECT_ID('Pinned') and c.Name = "
        "'Body' ";
    EXPECT_EQ(One(typeOfBody), QVariant(165));
    // A large site's other columns would be rows to translate and scan.
    const QString translated = db_.Sql(typeOfBody);
    EXPECT_TRUE(translated.contains("PinnedKey")) << translated.toStdString();
    EXPECT_FALSE(translated.contains("OtherA")) << translated.toStdString();

    // Narrowing the view must not change an answer. Pinned has 2 columns and Other has 3, so the
    // OR needs all 5, while an AND of two different tables leaves none. The other cases turn the
    // operands round, name an unknown table, or reach the view through joins and sub-queries.
    const struct {
        const char* sql;
        int count;
    } cases[] = {
        {"SELECT COUNT(*) FROM sys.columns WHERE OBJECT_ID('Other') = object_id", 3},
        {"SELECT COUNT(*) FROM sys.columns c WHERE c.object_id = OBJECT_ID('Pinned') OR "
         "c.object_id = OBJECT_ID('Other')",
         5},
        {"SELECT COUNT(*) FROM sys.columns c WHERE c.object_id = OBJECT_ID('Missing')", 0},
        {"SELECT COUNT(*) FROM sys.columns c WHERE c.object_id = OBJECT_ID('Pinned') AND "
         "c.object_id = OBJECT_ID('Other')",
         0},
        {"SELECT COUNT(*) FROM sys.tables t INNER JOIN sys.columns c ON t.object_id = "
         "c.object_id WHERE t.object_id = OBJECT_ID('Other')",
         3},
        {"SELECT COUNT(*) FROM sys.tables t LEFT JOIN sys.columns c ON t.object_id = c.object_id "
         "AND c.name = 'OtherB' WHERE c.object_id = OBJECT_ID('Other')",
         1},
        {"SELECT COUNT(*) FROM (SELECT object_id FROM sys.columns) c WHERE c.object_id = "
         "OBJECT_ID('Other')",
         3},
        {"SELECT COUNT(*) FROM sys.columns WHERE object_id IN (SELECT t.object_id FROM "
         "sys.tables t WHERE t.object_id = OBJECT_ID('Pinned'))",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(One(c.sql), QVariant(c.count)) << c.sql;
}

// --- lexical rules ---

TEST_F(Semantics, LexicalForms) {
    // Default is a keyword and has to be quoted to serve as a name. Within brackets a closing
    // bracket is doubled, so [a]]b] is the column a]b.
    db_.Declare("CFG",
                "CREATE TABLE FssUcrNibrsXref (CodeID int, [Default] bit, [a]]b] varchar(5))");
    db_.Run(
        "INSERT INTO FssUcrNibrsXref (CodeID, \"Default\", [a]]b]) VALUES (1, 1, 'Boating & "
        "Resource')");
    // The number ends where its digits end, so 1WHERE is the number 1 followed by a keyword.
    EXPECT_EQ(One("SELECT F.CodeID FROM FssUcrNibrsXref F LEFT JOIN FssUcrNibrsXref G ON "
                  "G.CodeID = F.CodeID AND G.CodeID = 1WHERE F.CodeID = 1"),
              QVariant(1));
    // A table hint may stand without WITH and touch the next keyword; it must not be taken for an
    // argument list.
    EXPECT_EQ(One("SELECT F.CodeID FROM FssUcrNibrsXref F (NOLOCK)WHERE F.\"Default\" = 1"),
              QVariant(1));
    EXPECT_EQ(One("SELECT /*Code*/F.CodeID FROM FssUcrNibrsXref F WITH (NOLOCK) WHERE F.[a]]b] = "
                  "'Boating & Resource';"),
              QVariant(1));
    // A misspelt quoted name fails instead of becoming a string.
    EXPECT_ANY_THROW(db_.Run("SELECT F.\"Defualt\" FROM FssUcrNibrsXref F"));
    // Without a table before it, SQLite may read an unknown name in double quotes as a string and
    // return that text for each row.
    EXPECT_ANY_THROW(db_.Run("SELECT \"Defualt\" FROM FssUcrNibrsXref F"));
    // An ampersand inside a literal or a comment starts no macro, so only USERFILTER counts.
    EXPECT_TRUE(
        FindMacros("SELECT * FROM T WHERE A = 'Boating & Resource' /* &X */ &USERFILTER").size() ==
        1);
    // The name is reported without its ampersand and ends at the blank.
    EXPECT_EQ(FindMacros("SELECT * FROM &TableName WHERE 1 = 1")[0].name, "TableName");
}

}  // namespace
}  // namespace db::tsql::test
