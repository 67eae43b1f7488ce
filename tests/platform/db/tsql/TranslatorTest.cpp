/*
 * Pins down how T-SQL text becomes SQLite statements, and how values are converted on their way
 * into and out of storage. The fixture builds a small catalogue and a translator over it for each
 * test; the tests then inspect the returned Translation, or the number and text of the
 * EDatabaseError thrown instead. The later tests need no catalogue: they call the macro finder and
 * the storage conversions directly. Many tests are tables of cases, so a new rule usually means a
 * new row.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/tsql/MemoryCatalogue.h"
#include "platform/db/tsql/Translator.h"
#include "platform/db/tsql/Values.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace db::tsql {
namespace {

class Translation_ : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so one that changes the catalogue does not
    // affect the others.
    void SetUp() override {
        TableInfo flags;
        flags.database = "RMS";
        flags.name = "RMSEditFlags";
        // This kind is what makes statements on the table count as session state in the tests
        // below. The tables loaded from the script are ordinary ones by comparison.
        flags.kind = TableKind::SessionOwned;
        flags.columns = {{"UniqueKey", {SqlType::VarChar, 22}},
                         {"UserName", {SqlType::VarChar, 30}},
                         {"StartDateTime", {SqlType::DateTime}}};
        catalogue_.AddTable(flags);
        catalogue_.Load(
            "-- @ table EMPMAST.EmpMast\n"
            "CREATE TABLE EmpMast (PerNo varchar(10), Name varchar(50))\n"
            "-- @ table OFFENSE.Offense\n"
            "CREATE TABLE Offense (UniqueKey varchar(22), OffenseNo char(15), Rep_Date datetime)\n"
            "-- @ procedure EMPMAST.tvsp_Login(@UserName varchar(15), @ErrorMessage varchar(300) "
            "output) "
            "returns int\n");
    }

    std::shared_ptr<const Translation> Translate(const QString& sql) {
        return translator_.Translate(sql);
    }

    // Returns the message of the refusal, or an empty string when the text translates. Exceptions
    // of other types pass through and fail the test.
    QString ErrorOf(const QString& sql) {
        try {
            translator_.Translate(sql);
        } catch (const EDatabaseError& e) {
            return e.Message();
        }
        return QString();
    }

    MemoryCatalogue catalogue_;
    // Declared after catalogue_ because members are initialised in order and the translator is
    // built from the catalogue. The second argument is the current database, used for names that
    // give none.
    Translator translator_{catalogue_, "OFFENSE"};
};

TEST_F(Translation_, CallEscapesInTheirThreeForms) {
    // The first row carries a procedure number, ';1', and the second a database and schema; in
    // both the procedure's name must come out bare. The last has neither parentheses nor a return
    // value.
    struct Case {
        const char* sql;
        int arguments;
        bool returnValue;
    } cases[] = {
        {"{:RETURN_VALUE = CALL tvsp_Login;1(:UserName, :ErrorMessage)}", 2, true},
        {"{:RETURN_VALUE = CALL EmpMast.dbo.tvsp_Login (:UserName, :ErrorMessage)}", 2, true},
        {"{ CALL tvsp_Login }", 0, false},
    };
    for (const Case& c : cases) {
        const auto t = Translate(c.sql);
        ASSERT_EQ(t->statements.size(), 1u) << c.sql;
        const Statement& s = t->statements[0];
        EXPECT_EQ(s.kind, Statement::Call);
        EXPECT_EQ(s.call.procedure.name, "tvsp_Login");
        EXPECT_EQ(int(s.call.arguments.size()), c.arguments);
        // returnValue is an index into the translation's parameters, and a negative one means the
        // call asks for no return value.
        EXPECT_EQ(s.call.returnValue >= 0, c.returnValue);
        if (c.arguments == 2) {
            // The call's arguments are indexes into the parameter list, too. The SQL text says
            // nothing of direction or length: output and varchar(300) come from the procedure's
            // declaration in the catalogue.
            const Parameter& message = t->parameters[s.call.arguments[1]];
            EXPECT_TRUE(message.output);
            EXPECT_EQ(message.type, (TypeInfo{SqlType::VarChar, 300}));
            EXPECT_FALSE(t->parameters[s.call.arguments[0]].output);
        }
        if (c.returnValue) {
            EXPECT_EQ(t->parameters[s.call.returnValue].type.type, SqlType::Int);
        }
    }
}

TEST_F(Translation_, GlobalTemporaryTablesComeBackParsed) {
    // Inside brackets the dots, braces, bar and dash are plain characters of the name. Only the
    // dots between the bracketed parts separate database, schema and table, and the first two
    // parts are dropped from the result.
    const QString name = "[tempdb].[dbo].[##LOCK-OFFENSE.Offense.{A|B.C-D#}]";
    const auto create =
        Translate("CREATE TABLE " + name +
                  "(  DatabaseName VARCHAR(128),  UniqueKey VARCHAR(22),  TimeLocked DateTime)");
    // The reference points into the translation, so the shared pointer is kept in a local for as
    // long as it is used.
    const TempTableOperation& c = create->statements.at(0).tempTable;
    EXPECT_EQ(create->statements[0].kind, Statement::TempTable);
    EXPECT_EQ(c.kind, TempTableOperation::Create);
    EXPECT_EQ(c.name, "##LOCK-OFFENSE.Offense.{A|B.C-D#}");
    ASSERT_EQ(c.columns.size(), 3u);
    EXPECT_EQ(c.columns[0].type, (TypeInfo{SqlType::VarChar, 128}));
    EXPECT_EQ(c.columns[2].type.type, SqlType::DateTime);

    const auto insert =
        Translate("INSERT INTO " + name +
                  "  (DatabaseName, UniqueKey, TimeLocked) VALUES   ('OFF''ENSE', :Key, "
                  "'12/10/2026 8:40:00 AM')");
    const TempTableOperation& i = insert->statements.at(0).tempTable;
    EXPECT_EQ(i.kind, TempTableOperation::Insert);
    ASSERT_EQ(i.values.size(), 3u);
    // A value is either a literal or the index of a parameter. The doubled quote in the source
    // stands for one, so 'OFF''ENSE' arrives as OFF'ENSE.
    EXPECT_EQ(i.values[0].literal, QVariant("OFF'ENSE"));
    EXPECT_EQ(insert->parameters.at(i.values[1].parameter).name, "Key");
    EXPECT_EQ(i.columns[2].name, "TimeLocked");

    EXPECT_EQ(Translate("SELECT * FROM " + name)->statements[0].tempTable.kind,
              TempTableOperation::Select);
    EXPECT_EQ(Translate("DROP TABLE [##LOCK-X]")->statements[0].tempTable.kind,
              TempTableOperation::Drop);
    // Reading such a table works as a plain SELECT *; a column list with a WHERE clause is
    // refused.
    EXPECT_FALSE(ErrorOf("SELECT UniqueKey FROM " + name + " WHERE 1 = 1").isEmpty());
}

TEST_F(Translation_, StatementsSayWhatTheyDo) {
    const auto read = Translate("SELECT Name FROM EmpMast (readuncommitted) WHERE PerNo = :PerNo");
    EXPECT_EQ(read->statements[0].kind, Statement::Read);
    EXPECT_TRUE(read->statements[0].writes.empty());

    const auto update = Translate("UPDATE Offense SET Rep_Date = GETDATE() WHERE UniqueKey = :K");
    EXPECT_EQ(update->statements[0].kind, Statement::Write);
    // An ASSERT, since the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(update->statements[0].writes.size(), 1u);
    EXPECT_EQ(update->statements[0].writes[0].database, "OFFENSE");

    const auto flag = Translate("INSERT RMS..RMSEditFlags (UniqueKey, UserName) VALUES (:K, :U)");
    // Writing to a session-owned table has its own kind, apart from Write, so a caller can tell
    // the two apart without looking up the table.
    EXPECT_EQ(flag->statements[0].kind, Statement::SessionWrite);
    EXPECT_TRUE(flag->statements[0].touchesSessionState);
    const auto join = Translate(
        "SELECT F.UserName, E.Name FROM RMS..RMSEditFlags F LEFT JOIN "
        "EmpMast..EmpMast E (readuncommitted) ON E.PerNo = F.UserName "
        "ORDER BY F.StartDateTime");
    // One session-owned table in a join is enough to mark the whole statement, even though EmpMast
    // is an ordinary table.
    EXPECT_TRUE(join->statements[0].touchesSessionState);
    // This DELETE is refused, and the message has to name the table.
    EXPECT_TRUE(ErrorOf("DELETE FROM RMSEditFlags WHERE UniqueKey = 'x'").contains("RMSEditFlags"));
}

TEST_F(Translation_, TableReferencesResolveByPosition) {
    // Parts are read from the right: table, schema, database. In 'MasterIndexes.Vehicle' the first
    // part is therefore a schema and the database is the current one. Known tables come back in
    // the catalogue's spelling, so 'empmast' gives EmpMast.
    struct Case {
        const char* reference;
        const char* database;
        const char* name;
    } cases[] = {
        {"Offense..Offense", "OFFENSE", "Offense"},  // database and table share a name
        {"[dbo].[OFFENSE]", "OFFENSE", "Offense"},
        {"EmpMast.dbo.empmast", "EMPMAST", "EmpMast"},
        {"RMS..RMSEditFlags", "RMS", "RMSEditFlags"},
        {"MasterIndexes.Vehicle", "OFFENSE",
         "Vehicle"},  // unknown: itself, in the current database
    };
    for (const Case& c : cases) {
        const TableInfo t = translator_.ResolveTable(c.reference);
        EXPECT_EQ(t.database, c.database) << c.reference;
        EXPECT_EQ(t.name, c.name) << c.reference;
    }
    EXPECT_EQ(translator_.ResolveTable("RMS..RMSEditFlags").kind, TableKind::SessionOwned);

    const auto t =
        Translate("SELECT O.OffenseNo FROM Offense..Offense O (nolock) JOIN EmpMast ON 1 = 1");
    const auto& tables = t->statements[0].tables;
    ASSERT_EQ(tables.size(), 2u);
    // The first of each pair is the name the statement uses for the table: its alias if it has
    // one, otherwise the table's own name. The pairs follow the order of the FROM clause.
    EXPECT_EQ(tables[0].first, "O");
    EXPECT_EQ(tables[0].second.name, "Offense");
    EXPECT_EQ(tables[1].first, "EmpMast");
}

TEST_F(Translation_, ParametersAreNumberedByFirstAppearanceWithoutRegardToCase) {
    const QString sql =
        "SELECT OffenseNo FROM Offense WHERE UniqueKey = :Key OR OffenseNo = :No "
        "OR UniqueKey = :key";
    const auto mixed = Translate(sql);
    ASSERT_EQ(mixed->parameters.size(), 2u);
    EXPECT_EQ(mixed->parameters[0].name, "Key");
    EXPECT_EQ(mixed->parameters[1].name, "No");
    // Bindings are counted per occurrence and parameters per name: :Key, :No and :key make three
    // bindings over two parameters, and the third binding points back to parameter 0.
    EXPECT_EQ(mixed->statements[0].bindings.size(), 3u);
    EXPECT_EQ(mixed->statements[0].bindings[2].parameter, 0);
    // Bind-time conversion keeps the indexed comparison.
    EXPECT_EQ(mixed->statements[0].bindings[1].bindAs, (TypeInfo{SqlType::Char, 15}));
    EXPECT_FALSE(mixed->statements[0].sql.contains("tsql_"));

    const auto upper = Translate(sql.toUpper());
    ASSERT_EQ(upper->parameters.size(), 2u);
    // The text now spells the parameter :NO, yet looking up 'no' finds it, so lookup ignores case
    // just as numbering does.
    EXPECT_EQ(upper->ParameterIndex("no"), 1);
    EXPECT_EQ(upper->statements[0].bindings[1].bindAs, (TypeInfo{SqlType::Char, 15}));

    // ':' and '&' inside literals are text.
    const auto literal = Translate("SELECT OffenseNo FROM Offense WHERE OffenseNo = 'a:b & c'");
    EXPECT_TRUE(literal->parameters.empty());
}

TEST_F(Translation_, ResultColumnsCarryTheirTypes) {
    const auto t = Translate(
        "SELECT O.Rep_Date, Done = CONVERT(bit, 1), O.OffenseNo + 'x' AS N, "
        "ISNULL(O.Rep_Date, 0) D FROM Offense O");
    const auto& columns = t->statements[0].columns;
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].name, "Rep_Date");
    EXPECT_EQ(columns[0].type.type, SqlType::DateTime);
    EXPECT_EQ(columns[1].name, "Done");
    EXPECT_EQ(columns[1].type.type, SqlType::Bit);
    EXPECT_TRUE(columns[2].type.IsText());
    // ISNULL takes the type of its first argument, so the integer 0 does not change the result
    // from datetime.
    EXPECT_EQ(columns[3].type.type, SqlType::DateTime);
    // SQLite has no boolean type and returns the integer 1; the column's type is what turns it
    // back into true.
    EXPECT_EQ(FromStorage(qlonglong(1), columns[1].type), QVariant(true));
}

// Constructs outside the subset are refused by name; parse errors give the
// position and the token.
TEST_F(Translation_, UnsupportedConstructsAreNamed) {
    // The second field is a fragment that the message must contain in any case, so rows stay valid
    // when the wording around it changes.
    struct Case {
        const char* sql;
        const char* named;
    } cases[] = {
        {"SET NOCOUNT ON", "SET"},
        {"IF 1 = 1 SELECT 1", "IF"},
        {"EXEC tvsp_Login", "EXEC"},
        {"SELECT DATEADD(day, 1, GETDATE())", "DATEADD"},
        {"SELECT TOP (5) Name FROM EmpMast", "TOP (n)"},
        {"SELECT TOP 10.5 PERCENT Name FROM EmpMast", "fraction PERCENT"},
        {"SELECT TOP 1 Name FROM EmpMast UNION SELECT Name FROM EmpMast", "TOP in a UNION"},
        {"SELECT Name FROM EmpMast UNION SELECT Name FROM EmpMast ORDER BY LEN(Name)",
         "ORDER BY of a UNION"},
        {"CREATE TABLE #work (A int)", "#temporary"},
        {"SELECT A FROM #work", "#temporary"},
        {"INSERT INTO EmpMast (Name) OUTPUT inserted.Name VALUES ('a')", "OUTPUT"},
        {"CREATE TABLE T (A int IDENTITY)", "IDENTITY"},
        {"UPDATE EmpMast SET Name = 'a' FROM EmpMast JOIN Offense ON 1 = 1", "UPDATE with a join"},
        {"SELECT CHARINDEX('a', Name) FROM EmpMast", "CHARINDEX"},
        {"SELECT CONVERT(varchar(10), GETDATE(), 101)", "style"},
        {"SELECT Name FROM EmpMast E CROSS APPLY (SELECT Name FROM Offense) X", "APPLY"},
    };
    for (const Case& c : cases) {
        const QString error = ErrorOf(c.sql);
        EXPECT_TRUE(error.contains(c.named, Qt::CaseInsensitive))
            << c.sql << " -> " << error.toStdString();
    }
    // Positions count characters from 1: 'SELECT ' takes seven, so DATEADD starts at 8.
    EXPECT_EQ(ErrorOf("SELECT DATEADD(day, 1, GETDATE())"),
              "The function DATEADD is not supported (position 8)");
    EXPECT_EQ(ErrorOf("SELECT Name FROM EmpMast WHERE ) = 1"),
              "Incorrect syntax near ')' at position 32");
    // The position is that of the opening quote, not the end of the text where the missing quote
    // is noticed.
    EXPECT_EQ(ErrorOf("SELECT 'abc FROM EmpMast"), "Unterminated string literal at position 8");
}

// A malformed statement is the dialect's error, with the server's number,
// before SQLite sees it: SQLite would complain in its own words or not at all.
TEST_F(Translation_, MalformedStatementsAreTheDialectsErrorsBeforeSqlite) {
    // Order positions run from 1 to the number of selected columns, so both 0 and 2 fail for a
    // single column. Column names are compared without regard to case, so Note and NOTE collide,
    // and the message quotes the second spelling.
    struct Case {
        const char* sql;
        int number;  // 0: a construct named as not supported
        const char* named;
    } cases[] = {
        {"SELECT [] FROM Offense", 1038, "missing or empty (position 8)"},
        {"SELECT OffenseNo AS \"\" FROM Offense", 1038, "missing or empty (position 21)"},
        {"SELECT O..OffenseNo FROM Offense O", 102, "near '.' at position 10"},
        {"SELECT Offense.OffenseNo. FROM Offense", 102, "near 'FROM'"},
        {"INSERT INTO Offense (OffenseNo) VALUES (DEFAULT)", 0, "DEFAULT is not supported"},
        {"UPDATE Offense SET OffenseNo = DEFAULT", 0, "DEFAULT is not supported"},
        {"SELECT COALESCE(OffenseNo) FROM Offense", 189, "COALESCE"},
        {"SELECT OffenseNo FROM Offense ORDER BY 2", 108, "position number 2"},
        {"SELECT OffenseNo FROM Offense ORDER BY 0", 108, "position number 0"},
        {"SELECT OffenseNo FROM Offense WHERE OffenseNo IN (SELECT OffenseNo, UniqueKey FROM "
         "Offense)",
         116, "Only one expression"},
        {"SELECT (SELECT OffenseNo, UniqueKey FROM Offense)", 116, "Only one expression"},
        {"INSERT INTO Offense (OffenseNo) SELECT OffenseNo, UniqueKey FROM Offense", 121,
         "more items"},
        {"INSERT INTO Offense (OffenseNo, UniqueKey) SELECT OffenseNo FROM Offense", 120,
         "fewer items"},
        {"CREATE TABLE Notes (Note int, NOTE varchar(5))", 2705, "Column name 'NOTE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            translator_.Translate(QString::fromLatin1(c.sql));
            // Reached only when nothing was thrown; without it a statement that translates by
            // mistake would pass unnoticed.
            ADD_FAILURE() << "translated";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.number) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.named))) << e.Message().toStdString();
        }
    }
    // What stays well formed: a database's table with its schema left out,
    // and an ORDER BY position within the select list.
    EXPECT_NO_THROW(Translate("SELECT Offense..Offense.OffenseNo FROM Offense..Offense"));
    EXPECT_NO_THROW(Translate("SELECT OffenseNo, UniqueKey FROM Offense ORDER BY 2"));
}

// A malformed statement is a syntax error at the token that breaks it, never
// another statement: no alias for a star, no table function from a misspelt hint.
TEST_F(Translation_, MalformedStatementsAreSyntaxErrorsNamingThePosition) {
    // Where a token is at fault, the message gives its position from 1. For '(READUN/COMMITTED)'
    // that is 32, the word before the slash, as the hint is already wrong there. Text that ends
    // too soon gets no position, and a literal at its end is not quoted, so 'secret' stays out of
    // the message.
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT * v4", "Incorrect syntax near 'v4' at position 10"},
        {"SELECT * spoCode ORDER BY ODE", "Incorrect syntax near 'spoCode' at position 10"},
        {"SELECT O.* X FROM Offense O", "Incorrect syntax near 'X' at position 12"},
        {"SELECT * * 2 FROM Offense", "Incorrect syntax near '*' at position 10"},
        {"SELECT OffenseNo FROM Offense (READUN/COMMITTED)",
         "Incorrect syntax near 'READUN' at position 32"},
        {"SELECT OffenseNo FROM Offense O (READUN)",
         "Incorrect syntax near 'READUN' at position 34"},
        {"SELECT OffenseNo FROM Offense WITH (NOLOKC)",
         "Incorrect syntax near 'NOLOKC' at position 37"},
        {"SELECT OffenseNo FROM Offense (NOLOCK, READPASTE)",
         "Incorrect syntax near 'READPASTE' at position 40"},
        {"UPDATE Offense (ROWLOK) SET OffenseNo = 'a'",
         "Incorrect syntax near 'ROWLOK' at position 17"},
        {"DELETE FROM Offense (NOLOCKK) WHERE OffenseNo = 'a'",
         "Incorrect syntax near 'NOLOCKK' at position 22"},
        {"INSERT INTO Offense WITH (TABLOK) (UniqueKey) VALUES ('a')",
         "Incorrect syntax near 'TABLOK' at position 27"},
        // One that ends too soon, by its last token as the server names it.
        {"SELECT OffenseNo FROM", "Incorrect syntax near the keyword 'FROM'."},
        {"SELECT OffenseNo FROM Offense WHERE OffenseNo =", "Incorrect syntax near '='."},
        {"UPDATE Offense SET OffenseNo = :No,", "Incorrect syntax near ','."},
        {"SELECT OffenseNo FROM Offense WHERE OffenseNo IN (:No", "Incorrect syntax near ':No'."},
        {"SELECT OffenseNo FROM Offense WHERE OffenseNo = ('secret'",
         "Incorrect syntax near a literal."},
    };
    for (const Case& c : cases) {
        try {
            translator_.Translate(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            // All of these share one number, whether a token is wrong or the text stops early.
            EXPECT_EQ(e.ErrorNumber(), 102) << c.sql;
            EXPECT_EQ(e.Message(), c.message) << c.sql;
        }
    }
    // The well-formed neighbours still translate.
    for (const char* sql : {"SELECT * FROM Offense (NOLOCK)", "SELECT O.* FROM Offense O",
                            "SELECT OffenseNo FROM Offense O WITH (NOLOCK, READPAST)",
                            "UPDATE Offense WITH (ROWLOCK) SET OffenseNo = 'a'",
                            "INSERT INTO Offense (UniqueKey) VALUES ('a')",
                            "INSERT INTO Offense WITH (TABLOCK) (UniqueKey) VALUES ('a')"})
        EXPECT_EQ(ErrorOf(sql), QString()) << sql;
}

// A database named in front of a table must be the table's own, as on the server.
TEST_F(Translation_, AQualifierNamingAnotherDatabaseIsAnInvalidObject) {
    // The message repeats the name as the statement spells it, without brackets but with an
    // omitted schema still visible, so '[CFG]..[Offense]' becomes CFG..Offense.
    // 'Offense.dbo.EmpMast' fails although it names the current database, because the catalogue
    // has EmpMast in EMPMAST.
    struct Case {
        const char* sql;
        const char* name;
    } cases[] = {
        {"SELECT * FROM CFG.dbo.Offense", "CFG.dbo.Offense"},
        {"SELECT O.OffenseNo FROM [CFG]..[Offense] O", "CFG..Offense"},
        {"SELECT E.Name FROM EmpMast E JOIN Rms.dbo.Offense O ON 1 = 1", "Rms.dbo.Offense"},
        {"UPDATE CFG.dbo.Offense SET OffenseNo = 'a'", "CFG.dbo.Offense"},
        {"DELETE FROM Offense.dbo.EmpMast", "Offense.dbo.EmpMast"},
        {"INSERT INTO CFG..EmpMast (Name) VALUES ('a')", "CFG..EmpMast"},
    };
    for (const Case& c : cases) {
        try {
            translator_.Translate(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), 208) << c.sql;
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid object name '%1'.").arg(c.name))
                << c.sql;
        }
    }
    EXPECT_EQ(ErrorOf("SELECT * FROM Offense.dbo.Offense"), QString());
    // A table the catalogue does not know has no database to contradict, so the qualifier is
    // accepted.
    EXPECT_EQ(ErrorOf("SELECT * FROM CFG.dbo.NotInTheCatalogue"), QString());
}

TEST_F(Translation_, TranslationsAreCachedUntilTheCatalogueChanges) {
    const QString sql = "SELECT Name FROM EmpMast";
    const auto first = Translate(sql);
    // Compares shared pointers, so it proves that the same object came back and not merely an
    // equal one.
    EXPECT_EQ(Translate(sql), first);
    catalogue_.Load("-- @ table EMPMAST.EmpMast\nCREATE TABLE EmpMast (Unit varchar(10))");
    const auto after = Translate(sql);
    // first still holds the old translation, so its address cannot be reused and the inequality is
    // reliable.
    EXPECT_NE(after, first);
    // The third argument limits the cache to two translations: the third statement pushes out
    // 'SELECT 1', which is then translated anew. Holding a keeps its address occupied for the
    // comparison.
    Translator small(catalogue_, "OFFENSE", 2);
    const auto a = small.Translate("SELECT 1");
    small.Translate("SELECT 2");
    small.Translate("SELECT 3");
    EXPECT_NE(small.Translate("SELECT 1"), a);  // bounded: the oldest went
}

TEST(Macros, FoundOutsideLiteralsAndComments) {
    // Of the four names after an ampersand, the one in the string literal and the one in the
    // comment do not count.
    const QString sql = "SELECT * FROM &TableName WHERE A = '&NotOne' /* &NorThis */ &USERFILTER";
    const auto macros = FindMacros(sql);
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].name, "TableName");
    // Position and length cover the ampersand as well, while name leaves it out. A caller can
    // therefore replace exactly this range.
    EXPECT_EQ(sql.mid(macros[1].position, macros[1].length), "&USERFILTER");
}

TEST(StoredDates, RoundTripAndRefuseOtherForms) {
    const QDateTime d(QDate(2026, 12, 10), QTime(8, 40, 5, 7), Qt::UTC);
    // Milliseconds are padded to three digits, so 7 becomes .007. With each field at a fixed
    // width, comparing the stored texts also orders them by time.
    EXPECT_EQ(ToStorage(d, TypeInfo{SqlType::DateTime}), QVariant("2026-12-10 08:40:05.007"));
    EXPECT_EQ(FromStorage("2026-12-10 08:40:05.007", TypeInfo{SqlType::DateTime}), QVariant(d));
    // The first two are the ends of the server's datetime range. The year 7 checks that the year
    // is padded to four digits, as the text would otherwise lose its fixed width.
    const struct {
        QDateTime value;
        const char* stored;
    } edges[] = {
        {QDateTime(QDate(1753, 1, 1), QTime(0, 0), Qt::UTC), "1753-01-01 00:00:00.000"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997), Qt::UTC),
         "9999-12-31 23:59:59.997"},
        {QDateTime(QDate(7, 3, 4), QTime(5, 6, 7, 80), Qt::UTC), "0007-03-04 05:06:07.080"},
    };
    for (const auto& edge : edges) {
        EXPECT_EQ(StoredDate(edge.value), edge.stored);
        EXPECT_EQ(StoredDateUtf8(edge.value), edge.stored);
    }
    // One text lacks the milliseconds, one has a month 13 and one has a T as separator. Reading
    // them throws nothing but gives an invalid date.
    for (const char* other :
         {"2026-12-10 08:40:05", "2026-13-10 08:40:05.007", "2026-12-10T08:40:05.007"})
        EXPECT_FALSE(FromStorage(other, TypeInfo{SqlType::DateTime}).toDateTime().isValid())
            << other;
}

// A fixed-length column pads what it stores; the others store text as given.
TEST(StoredTexts, PaddedToAFixedLengthOnly) {
    const QDateTime d(QDate(2026, 12, 10), QTime(8, 40, 5, 7), Qt::UTC);
    // Padding goes up to the declared length and nothing is cut, so 'abcd' stays whole in a
    // char(2). Numbers become text first and are padded then: 42 gives '42' and two blanks. A null
    // string stays null and does not turn into blanks.
    const struct {
        QVariant value;
        TypeInfo type;
        QVariant stored;
    } cases[] = {
        {u"ab"_qs, TypeInfo{SqlType::Char, 4}, u"ab  "_qs},
        {u"ab"_qs, TypeInfo{SqlType::NChar, 3}, u"ab "_qs},
        {u"abcd"_qs, TypeInfo{SqlType::Char, 2}, u"abcd"_qs},
        {42, TypeInfo{SqlType::Char, 4}, u"42  "_qs},
        {u"ab "_qs, TypeInfo{SqlType::VarChar, 4}, u"ab "_qs},
        {u"ab"_qs, TypeInfo{SqlType::NVarChar, 4}, u"ab"_qs},
        {u"ab"_qs, TypeInfo{SqlType::Text}, u"ab"_qs},
        {42, TypeInfo{SqlType::VarChar, 4}, u"42"_qs},
        {d, TypeInfo{SqlType::VarChar, 30}, u"2026-12-10 08:40:05.007"_qs},
        {QVariant(QMetaType::fromType<QString>()), TypeInfo{SqlType::Char, 4}, QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant stored = ToStorage(c.value, c.type);
        // The type is checked apart from the value, so that a failure shows which of the two
        // differs.
        EXPECT_EQ(stored.typeId(), c.stored.typeId()) << c.value.toString().toStdString();
        EXPECT_EQ(stored, c.stored) << c.value.toString().toStdString();
    }
}

// A binding skips the conversion of a value's type only where converting would
// give that very value back; the types that store as given are the usual pairs.
TEST(StoresAsGiven, OnlyWhereStoringGivesTheValueBack) {
    const QDateTime d(QDate(2026, 12, 10), QTime(8, 40, 5, 7), Qt::UTC);
    // Each value could be changed by some conversion: '12' reads as a number, 'ab ' ends in a
    // blank, and 1LL << 40 does not fit 32 bits. The byte array is given its size because it
    // starts with a zero byte, where a plain C string would end.
    const QVariant values[] = {u"12"_qs, u"ab "_qs, 42, QVariant::fromValue<qint64>(1LL << 40),
                               2.5, true, d, QDate(2026, 12, 10), QByteArray("\x00\xff", 2)};
    std::vector<TypeInfo> types = SystemTypes();
    // Adds types with a length, which decides about padding, and the empty TypeInfo for a value
    // whose type is not known.
    types.insert(types.end(), {TypeInfo{SqlType::Char, 4}, TypeInfo{SqlType::NChar, 3},
                               TypeInfo{SqlType::VarChar, 30}, TypeInfo{}});
    for (const TypeInfo& type : types)
        for (const QVariant& value : values) {
            // Only claimed pairs are checked, so this loop would also pass if StoresAsGiven
            // returned false throughout. The table of pairs below rules that out.
            if (!StoresAsGiven(value.typeId(), type)) continue;
            const QVariant stored = ToStorage(value, type);
            // Variants holding 42 as an int and as a 64-bit integer compare equal, so the type
            // needs its own check.
            EXPECT_EQ(stored.typeId(), value.typeId()) << type.Name().toStdString();
            EXPECT_EQ(stored, value) << type.Name().toStdString();
        }
    // The rule is not symmetric: an int goes into a float column as it is, but a double does not
    // go into an int column. Text passes for varchar and is held back for char, which may need
    // padding.
    const struct {
        QMetaType::Type value;
        TypeInfo type;
        bool asGiven;
    } pairs[] = {
        {QMetaType::QString, TypeInfo{SqlType::VarChar, 30}, true},
        {QMetaType::QString, TypeInfo{SqlType::NText}, true},
        {QMetaType::QString, TypeInfo{SqlType::Char, 4}, false},
        {QMetaType::QString, TypeInfo{SqlType::Int}, false},
        {QMetaType::QString, TypeInfo{SqlType::DateTime}, false},
        {QMetaType::Int, TypeInfo{SqlType::Int}, true},
        {QMetaType::Int, TypeInfo{SqlType::Float}, true},
        {QMetaType::Int, TypeInfo{SqlType::VarChar, 30}, false},
        {QMetaType::Int, TypeInfo{SqlType::Bit}, false},
        {QMetaType::LongLong, TypeInfo{SqlType::BigInt}, true},
        {QMetaType::Double, TypeInfo{SqlType::Float}, true},
        {QMetaType::Double, TypeInfo{SqlType::Int}, false},
        {QMetaType::Bool, TypeInfo{SqlType::Int}, false},
        {QMetaType::Bool, TypeInfo{}, false},
        {QMetaType::QDateTime, TypeInfo{SqlType::DateTime}, false},
        {QMetaType::QDateTime, TypeInfo{}, false},
        {QMetaType::QString, TypeInfo{}, true},
        {QMetaType::QByteArray, TypeInfo{SqlType::VarBinary, -1}, true},
        {QMetaType::QString, TypeInfo{SqlType::VarBinary, -1}, false},
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(StoresAsGiven(pair.value, pair.type), pair.asGiven)
            << QMetaType(pair.value).name() << " " << pair.type.Name().toStdString();
}

TEST(DateTexts, ReadByTheServersUsRules) {
    // Numeric dates are read month first, so 12/10/2026 is 10 December, and the two-digit year 26
    // means 2026. A time alone falls on 1900-01-01, and empty text is midnight of that day. 12:00
    // PM is noon.
    struct Case {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"12/10/2026", QDateTime(QDate(2026, 12, 10), QTime(0, 0), Qt::UTC)},
        {"12/10/2026 11:59:59 PM", QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59), Qt::UTC)},
        {"12-10-26 8:40 am", QDateTime(QDate(2026, 12, 10), QTime(8, 40), Qt::UTC)},
        {"2026-12-10 08:40:00.123", QDateTime(QDate(2026, 12, 10), QTime(8, 40, 0, 123), Qt::UTC)},
        {"20261210", QDateTime(QDate(2026, 12, 10), QTime(0, 0), Qt::UTC)},
        {"12:00 PM", QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC)},
        {"", QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
        {"Dec 10 2026  8:40PM", QDateTime(QDate(2026, 12, 10), QTime(20, 40), Qt::UTC)},
        {"10 December, 2026", QDateTime(QDate(2026, 12, 10), QTime(0, 0), Qt::UTC)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStorage(c.text, TypeInfo{SqlType::DateTime}),
                  QVariant(c.expected.toString("yyyy-MM-dd HH:mm:ss.zzz")))
            << c.text;
    // Covers a month or day out of range, a 30 February, a date without its year, an hour 25 and a
    // misspelt month. Each must throw the conversion error rather than be stored as some nearby
    // date.
    for (const char* bad : {"13/45/2026", "2/30/2026", "12/10", "abc", "12/10/2026 25:00",
                            "Dex 10 2026", "Dec 32 2026"}) {
        try {
            ToStorage(bad, TypeInfo{SqlType::DateTime});
            ADD_FAILURE() << bad;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.ErrorNumber(), 241) << bad;
        }
    }
}

}  // namespace
}  // namespace db::tsql
