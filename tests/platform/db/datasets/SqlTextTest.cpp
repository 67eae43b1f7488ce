/*
 * Checks the functions that read and rewrite SQL text by comparing their results with exact
 * strings. Subqueries, string literals and comments serve as decoys: an ORDER BY or WHERE counts
 * only when it belongs to the outermost statement. The later tests settle what is taken for a
 * table, a parameter or a macro. No database is opened and no state is shared between tests.
 */
#include "platform/db/datasets/SqlText.h"

#include <gtest/gtest.h>

namespace {

struct OrderByCase {
    const char* sql;
    const char* orderBy;  // set
    const char* result;
};

class SetOrderByTest : public ::testing::TestWithParam<OrderByCase> {};

}  // namespace

TEST_P(SetOrderByTest, RewritesOnlyTheStatementsOwnClause) {
    const OrderByCase& c = GetParam();
    EXPECT_EQ(db::SetSqlOrderBy(QString::fromUtf8(c.sql), QString::fromUtf8(c.orderBy)),
              QString::fromUtf8(c.result));
}

// A semicolon in orderBy separates columns, so "State;County" becomes "State, County". An empty
// orderBy removes the clause and the line break before it. A new clause goes ahead of a trailing
// comment, since anything after "--" on that line would be ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetOrderByTest,
    ::testing::Values(
        OrderByCase{"SELECT *\nFROM CfgStateCounty\nORDER BY\nCounty, State", "State;County",
                    "SELECT *\nFROM CfgStateCounty\nORDER BY State, County"},
        OrderByCase{"SELECT * FROM T\nORDER BY A", "", "SELECT * FROM T"},
        OrderByCase{"SELECT * FROM T", "A DESC", "SELECT * FROM T\nORDER BY A DESC"},
        OrderByCase{"SELECT * FROM T WHERE A IN (SELECT B FROM U ORDER BY B)", "A",
                    "SELECT * FROM T WHERE A IN (SELECT B FROM U ORDER BY B)\nORDER BY A"},
        OrderByCase{"SELECT a FROM T ORDER BY a;", "b", "SELECT a FROM T ORDER BY b;"},
        OrderByCase{"SELECT 'ORDER BY x' AS t FROM T -- ORDER BY y", "z",
                    "SELECT 'ORDER BY x' AS t FROM T\nORDER BY z -- ORDER BY y"}));

TEST(SqlTextTest, OrderByIsReadWithoutTheWords) {
    EXPECT_EQ(db::SqlOrderBy(QStringLiteral("SELECT * FROM T ORDER BY  YEAR(A) DESC, B ")),
              QStringLiteral("YEAR(A) DESC, B"));
    // The clause belongs to the subquery, so the result is empty; QString treats null and empty as
    // equal here.
    EXPECT_EQ(db::SqlOrderBy(QStringLiteral("SELECT * FROM (SELECT A FROM T ORDER BY A) X")),
              QString());
}

// Both sides get parentheses because AND binds tighter than OR: "A = 1 OR B = 2 AND 1 = 2" would
// still return rows with A = 1. Without a WHERE the condition is added bare.
TEST(SqlTextTest, ConditionsAreAndedIntoTheOuterWhere) {
    EXPECT_EQ(db::AddSqlCondition(QStringLiteral("SELECT * FROM T WHERE A = 1 OR B = 2 ORDER BY A"),
                                  QStringLiteral("1 = 2")),
              QStringLiteral("SELECT * FROM T WHERE (A = 1 OR B = 2) AND (1 = 2) ORDER BY A"));
    EXPECT_EQ(db::AddSqlCondition(QStringLiteral("SELECT * FROM Arr_Log"), QStringLiteral("1 = 2")),
              QStringLiteral("SELECT * FROM Arr_Log WHERE 1 = 2"));
    EXPECT_EQ(
        db::AddSqlCondition(
            QStringLiteral("SELECT * FROM T WHERE A IN (SELECT B FROM U WHERE C = 1)"),
            QStringLiteral("D = 2")),
        QStringLiteral("SELECT * FROM T WHERE (A IN (SELECT B FROM U WHERE C = 1)) AND (D = 2)"));
}

TEST(SqlTextTest, FirstTableAndAlias) {
    struct Case {
        const char* sql;
        const char* name;
        const char* alias;
    };
    // Names keep their qualifiers and brackets as written. A hint list in parentheses is no alias,
    // and the O after one is not reported either. A derived table, a call and a table function
    // give an empty name.
    for (const Case& c :
         {Case{"SELECT * FROM Offense A WITH (NOLOCK) WHERE 1 = 1", "Offense", "A"},
          Case{"SELECT * FROM Offense..Off_Per AS P", "Offense..Off_Per", "P"},
          Case{"SELECT * FROM [Off_Per] WHERE x = 1", "[Off_Per]", ""},
          Case{"SELECT * FROM Cfg.dbo.CfgChoices", "Cfg.dbo.CfgChoices", ""},
          Case{"SELECT * FROM (SELECT 1 AS X) Y", "", ""}, Case{"{CALL sptv_List(:A)}", "", ""},
          Case{"SELECT EnteredInCIC FROM dbo.fntv_IsItemEnteredInCIC(:ItemKey) F", "", ""},
          Case{"SELECT * FROM Attachments (readuncommitted) WHERE 1 = 1", "Attachments", ""},
          Case{"SELECT * FROM Offense (NOLOCK, ROWLOCK) O", "Offense", ""}}) {
        const db::SqlTableRef ref = db::FirstSqlTable(QString::fromUtf8(c.sql));
        EXPECT_EQ(ref.name, QString::fromUtf8(c.name)) << c.sql;
        EXPECT_EQ(ref.alias, QString::fromUtf8(c.alias)) << c.sql;
    }
}

TEST(SqlTextTest, ParametersAndMacros) {
    // Colons inside quotes or brackets start no parameter, and :Key and :key count once, under the
    // first spelling.
    const QString sql = QStringLiteral(
        "SELECT ':Not' AS a, [x:y] FROM T WHERE A = :Key AND B = :key AND C IN (&CodeList) "
        "AND D = :Other &USERFILTER");
    EXPECT_EQ(db::SqlParamNames(sql), (QStringList{"Key", "Other"}));
    EXPECT_EQ(db::SqlMacroNames(sql), (QStringList{"CodeList", "USERFILTER"}));
    EXPECT_EQ(db::ExpandSqlMacros(QStringLiteral("WHERE 1=1 &USERFILTER AND x = '&no'"),
                                  [](const QString& name) {
                                      return name == QLatin1String("USERFILTER")
                                                 ? QStringLiteral("AND Unit = 'A'")
                                                 : QString();
                                  }),
              QStringLiteral("WHERE 1=1 AND Unit = 'A' AND x = '&no'"));
    // Existing brackets are not doubled, the empty part between the dots stays empty, and "]]" is
    // an escaped bracket that does not end the name.
    EXPECT_EQ(db::QuoteSqlName(QStringLiteral("Offense..[Off]]Per]")),
              QStringLiteral("[Offense]..[Off]]Per]"));
}
