/*
 * Pins down the exact text that single criteria, sub-queries and lists produce, and what they take
 * back from state texts and Qt controls. A value enters through a setter, a control or a state
 * text, and FilterStr turns it into a condition. A list joins the conditions of its criteria, and
 * ApplyFilter writes the result into the statement of the list's query and opens it. The first
 * tests compare strings only; those on FilterSiteTest run the statements on a table of three rows.
 * The title width of the summaries is shared by all criteria, so it is reset before each test.
 */
#include "foundation/utFilter.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>

// Search criteria and filter lists: their SQL, summaries and state texts, and
// the conditions run against a real site.

namespace {

// US parts the name=value items of a state text. In a list's state, STX and ETX enclose the entry
// of one criterion, whose name comes first: STX F1 US items ETX.
const QString US = QString(QChar(31));
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

QString Items(const QStringList& items) {
    return items.join(US);
}

class FilterTest : public ::testing::Test {
protected:
    // The width only grows, so without this a long title in one test would change the summaries
    // expected in a later one.
    void SetUp() override { TFilter::ResetSummaryTitleWidth(); }
};

}  // namespace

TEST_F(FilterTest, TextCriterionForms) {
    // Each case changes only what differs from a new criterion on field F with no value. An empty
    // filter text means that the criterion adds no condition.
    const struct {
        const char* name;
        std::function<void(TStringFilter&)> setup;
        const char* filter;
    } cases[] = {
        {"empty value says nothing", [](TStringFilter&) {}, ""},
        {"empty exact value when not excluded",
         [](TStringFilter& f) { f.SetExcludeIfEmpty(false); }, "((F = '') or (F IS NULL))"},
        {"empty unquoted value when not excluded",
         [](TStringFilter& f) {
             // An empty value now searches for empty fields. Without quotes there is no '' to
             // compare with, so only the NULL test is left.
             f.SetExcludeIfEmpty(false);
             f.SetUseQuotes(false);
         },
         "(F IS NULL)"},
        {"prefix match",
         [](TStringFilter& f) {
             // Exact matching is on in a new criterion, as the next case shows, so a prefix search
             // has to switch it off.
             f.SetExactMatch(false);
             f.SetFieldString("14OFF");
         },
         "(F LIKE '14OFF%')"},
        {"exact", [](TStringFilter& f) { f.SetFieldString("14OFF"); }, "(F = '14OFF')"},
        {"soundex",
         [](TStringFilter& f) {
             f.SetFieldString("14OFF");
             f.SetUseSoundex(true);
         },
         "(SOUNDEX(F) = SOUNDEX('14OFF'))"},
        {"quote doubled", [](TStringFilter& f) { f.SetFieldString("O'NEIL"); }, "(F = 'O''NEIL')"},
        {"quote doubled in LIKE",
         [](TStringFilter& f) {
             // Only the quote inside the value is doubled, and the wildcard follows the value
             // within the outer quotes: O'NEIL becomes 'O''NEIL%'.
             f.SetExactMatch(false);
             f.SetFieldString("O'NEIL");
         },
         "(F LIKE 'O''NEIL%')"},
        {"format mask",
         [](TStringFilter& f) {
             // The mask takes the place of the usual wildcard. The value goes in at [VALUE] with
             // its quote doubled, the comparison becomes LIKE although exact matching is on, and
             // no % is added at the end.
             f.SetFormatMask("%-[VALUE]");
             f.SetFieldString("O'NEIL");
         },
         "(F LIKE '%-O''NEIL')"},
        {"multiple values from the program",
         [](TStringFilter& f) {
             // The text goes into the IN list as it stands, with its own quotes and commas. That
             // is why it is given as the program's default string and not as a field value.
             f.SetDefaultString("'A','B'");
             f.SetMultipleValues(true);
         },
         "(F IN ('A','B'))"},
        {"null option",
         [](TStringFilter& f) {
             f.SetFieldString("X");
             f.SetNullOption(fnoIsNull_Or);
         },
         "((F = 'X' OR (F IS NULL)))"},
        {"prefix and suffix",
         [](TStringFilter& f) {
             f.SetFieldString("X");
             // The prefix goes directly before the field name, and the suffix stands inside the
             // closing bracket.
             f.SetFilterStrPrefix("A.");
             f.SetFilterStrSuffix(" AND 1 = 1");
         },
         "(A.F = 'X' AND 1 = 1)"},
    };
    for (const auto& c : cases) {
        // A new criterion for each case, so that no setting carries over.
        TStringFilter filter("F", "");
        c.setup(filter);
        EXPECT_EQ(filter.FilterStr(), QString::fromUtf8(c.filter)) << c.name;
    }
}

TEST_F(FilterTest, OtherKindsForms) {
    TBooleanFilter yes("F", true);
    yes.SetNullOption(fnoIsNull_Or);
    EXPECT_EQ(yes.FilterStr(), "((F = 1) OR (F IS NULL))");
    // The null option set above does not appear in the state text, so it has to be set by the
    // program.
    EXPECT_EQ(yes.StateStr(), Items({"Enabled=1", "FieldBoolean=1"}));

    // The range 0 to 100 also admits NULL, and 0 to 0 adds no condition. Fractions are cut off,
    // not rounded: 2.7 to 9.9 becomes 2 to 9.
    const struct {
        TDoubleRange range;
        const char* filter;
    } ranges[] = {{{0, 100}, "((F BETWEEN 0 AND 100) or (F is null))"},
                  {{5, 10}, "(F BETWEEN 5 AND 10)"},
                  {{2.7, 9.9}, "(F BETWEEN 2 AND 9)"},
                  {{0, 0}, ""}};
    for (const auto& r : ranges) {
        TDoubleRangeFilter filter("F", r.range);
        EXPECT_EQ(filter.FilterStr(), QString::fromUtf8(r.filter));
    }

    TDoubleRangeFilter range("F", DoubleRange(5, 10));
    // The bound that changed wins. Coming from 5 to 10, the low bound moves to 50 and pulls the
    // high one up with it, giving 50 to 50.
    range.SetFieldDoubleRange(DoubleRange(50, 10));
    EXPECT_EQ(range.FieldDoubleRange(), DoubleRange(50, 50));
    // The result depends on the range held before, so it is set back first. Then only the high
    // bound changes, to 1, and the low one follows it down.
    range.SetFieldDoubleRange(DoubleRange(5, 10));
    range.SetFieldDoubleRange(DoubleRange(5, 1));
    EXPECT_EQ(range.FieldDoubleRange(), DoubleRange(1, 1));

    TDoubleRangeFilter loaded("F");
    loaded.SetStateStr(Items({"Enabled=1", "FieldDoubleRange=5,10"}));
    EXPECT_EQ(loaded.FieldDoubleRange(), DoubleRange(5, 10));
    EXPECT_EQ(loaded.StateStr(), Items({"Enabled=1", "FieldDoubleRange=5,10"}));
}

TEST_F(FilterTest, ANumberRangeOutOfRangeIsRefused) {
    // The limit is 2 to the power of 63, 9223372036854775808, one more than a signed 64-bit
    // integer can hold. The accepted 9223372036854774784 is 1024 less and the nearest double below
    // it. A refusal quotes the first bad bound as it was written, so "1e300,inf" names 1e300.
    const struct {
        const char* range;
        const char* refusal;  // empty: the range reads and is written back as it was
    } cases[] = {
        {"nan,nan", "'nan' is out of range for FieldDoubleRange"},
        {"1e300,inf", "'1e300' is out of range for FieldDoubleRange"},
        {"5,inf", "'inf' is out of range for FieldDoubleRange"},
        {"-inf,5", "'-inf' is out of range for FieldDoubleRange"},
        {"9223372036854775808,1", "'9223372036854775808' is out of range for FieldDoubleRange"},
        {"-9223372036854774784,9223372036854774784", ""},
        {"5,10", ""},
    };
    for (const auto& c : cases) {
        TDoubleRangeFilter loaded("Score");
        const QString state = Items({"Enabled=1", QStringLiteral("FieldDoubleRange=") + c.range});
        if (*c.refusal == 0) {
            loaded.SetStateStr(state);
            EXPECT_EQ(loaded.StateStr(), state);
            continue;
        }
        try {
            loaded.SetStateStr(state);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read: " << c.range;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.refusal);
        }
        // The range is still the 0 to 100 of a new criterion. This holds for "5,inf" as well, so a
        // good first bound is not stored when the second is refused.
        EXPECT_EQ(loaded.FieldDoubleRange(), DoubleRange(0, 100)) << c.range;
    }
}

TEST_F(FilterTest, SubQueryCriterion) {
    TSubQueryFilter filter("/*NIC Number*/A.UniqueKey");
    // The condition of the sub-list takes the place of &Where. The comment inside the field name
    // is kept in the SQL.
    filter.SubQueryFilterList().SQL()
        << "SELECT ReportFKey FROM RMS..CIC_Entry WHERE ReportType = 'O' AND &Where";
    auto* nic = filter.SubQueryFilterList().Add(std::make_unique<TStringFilter>("NICNumber", ""));
    EXPECT_EQ(filter.FilterStr(), "");  // a sub-list that says nothing leaves the criterion out
    nic->SetFieldString("X1");
    // Of the brackets around NICNumber, the inner pair belongs to the criterion and the outer one
    // to its group in the sub-list.
    EXPECT_EQ(filter.FilterStr(),
              "(/*NIC Number*/A.UniqueKey = ANY (SELECT ReportFKey FROM RMS..CIC_Entry WHERE "
              "ReportType = 'O' AND ((NICNumber = 'X1'))))");
    // The sub-query criterion has no switch set here: with its only inner criterion off, it counts
    // as off too.
    nic->SetEnabled(false);
    EXPECT_FALSE(filter.Enabled());
    EXPECT_EQ(filter.FilterStr(), "");
}

TEST_F(FilterTest, StateTextsAndSummaries) {
    TStringFilter text("F", "");
    text.SetStateStr(Items({"Enabled=1", "FieldString=AB", "UseSoundex=0"}));
    EXPECT_TRUE(text.Enabled());
    EXPECT_EQ(text.FieldString(), "AB");
    EXPECT_EQ(text.StateStr(), Items({"Enabled=1", "FieldString=AB", "UseSoundex=0"}));

    // An item without "=" has an empty value; a name given twice takes the first value.
    text.SetStateStr(Items({"FieldString", "UseSoundex=1"}));
    EXPECT_EQ(text.FieldString(), "");
    text.SetStateStr(Items({"FieldString=A", "FieldString=B"}));
    EXPECT_EQ(text.FieldString(), "A");

    // Titles widen the summary column for every criterion, and it never narrows.
    text.SetFieldString("AB");
    text.SetUseSoundex(false);
    text.SetDisplayValue("AB");
    text.SetFieldTitle("Last Name");
    TBooleanFilter flag("G", false);
    flag.SetFieldTitle("Sex");
    // The column is the longest title plus two blanks: "Last Name" has 9 characters, so the colon
    // comes after 11. "Sex" and later "S" are padded to the same 11.
    EXPECT_EQ(text.Summary(), "Last Name  : AB");
    EXPECT_EQ(flag.Summary(), "Sex        : No");
    flag.SetFieldTitle("S");
    EXPECT_EQ(flag.Summary(), "S          : No");
}

TEST_F(FilterTest, ControlValuesLoseStateSeparators) {
    QLineEdit edit;
    QCheckBox box;
    TStringFilter filter("F", "");
    filter.SetCustomEdit(&edit);
    filter.SetEnabledCheckBox(&box);
    // A typed US would start a new item in the state text, and STX or ETX would break up the
    // list's entries. They are dropped when the control is read.
    edit.setText("A" + STX + "B" + US + "C" + ETX);
    // The check box sets Enabled, separately from the edit that sets the value.
    box.setChecked(true);
    filter.UpdateFromControls();
    EXPECT_EQ(filter.FieldString(), "ABC");
    EXPECT_TRUE(filter.Enabled());
    EXPECT_TRUE(filter.FilterInUse());
}

TEST_F(FilterTest, AListOnlyComboFollowsTheValueAndClears) {
    QComboBox combo;
    combo.addItems({"ARSON", "BURGLARY"});
    TStringFilter filter("F", "");
    filter.SetCustomEdit(&combo);
    filter.SetFieldString("BURGLARY");
    filter.UpdateControls();
    EXPECT_EQ(combo.currentText(), "BURGLARY");
    // A combo box that is not editable ignores a text missing from its items, so BURGLARY would
    // stay selected if the empty value were merely set as text. Index -1 clears it, and reading
    // the control back gives an empty value.
    filter.SetFieldString("");
    filter.UpdateControls();
    EXPECT_EQ(combo.currentIndex(), -1);
    filter.UpdateFromControls();
    EXPECT_EQ(filter.FieldString(), "");
}

TEST_F(FilterTest, UnquotedValuesComeOnlyFromTheProgram) {
    const QString restricted = "(SELECT CaseNumber FROM CaseRestrictedAccess)";
    TStringFilter filter("O.OFFENSENO", restricted);
    // With multiple values the text is written into the SQL without quotes. From here on neither
    // the control nor a state text may replace the value given to the constructor.
    filter.SetMultipleValues(true);
    QLineEdit edit;
    filter.SetCustomEdit(&edit);
    edit.setText("1) OR 1=1 --");
    filter.UpdateFromControls();
    filter.SetStateStr(Items({"Enabled=1", "FieldString=1) OR 1=1 --"}));
    EXPECT_EQ(filter.FieldString(), restricted);
    // One pair of brackets comes from IN and the other from the sub-select itself.
    EXPECT_EQ(filter.FilterStr(), "(O.OFFENSENO IN (" + restricted + "))");
    filter.UpdateControls();
    EXPECT_EQ(edit.text(), "1) OR 1=1 --");  // no control is written with such a value
}

TEST_F(FilterTest, ListJoins) {
    // Builds a list of criteria A, B, C and so on, each equal to 'x', from pairs of group and
    // conjunction.
    const auto list = [](const std::vector<std::pair<int, TTvFilterConjuction>>& items) {
        auto result = std::make_unique<TFilterList>();
        char name = 'A';
        for (const auto& [group, conjunction] : items) {
            auto* filter = result->Add(std::make_unique<TStringFilter>(QString(QChar(name)), "x"));
            filter->SetGroupIndex(group);
            filter->SetConjunction(conjunction);
            ++name;
        }
        return result;
    };
    // Neighbours with the same group index share a pair of brackets, and the groups are joined by
    // AND.
    EXPECT_EQ(list({{0, fcAnd}, {0, fcAnd}, {1, fcAnd}})->FilterStr(),
              "((A = 'x') AND (B = 'x')) AND ((C = 'x'))");
    // The conjunction of a criterion joins it to the one after it: A carries OR, and the AND of B
    // has nothing left to join.
    EXPECT_EQ(list({{0, fcOr}, {0, fcAnd}})->FilterStr(), "((A = 'x') OR (B = 'x'))");
    // Only neighbours form a group. The second criterion of group 0 comes after group 1, so it
    // opens brackets of its own.
    EXPECT_EQ(list({{0, fcAnd}, {1, fcAnd}, {0, fcAnd}})->FilterStr(),
              "((A = 'x')) AND ((B = 'x')) AND ((C = 'x'))");
    // An empty list still gives a valid condition, one that is true for every row, so it can stand
    // after WHERE.
    EXPECT_EQ(TFilterList().FilterStr(), "1 = 1");
    EXPECT_EQ(TSubQueryFilterList().FinalSQL(), "");
}

TEST_F(FilterTest, ListStateRoundTrip) {
    TFilterList list;
    auto* f1 = list.Add(std::make_unique<TStringFilter>("F1", ""));
    auto* f2 = list.Add(std::make_unique<TDoubleRangeFilter>("F2", DoubleRange(0, 0)));
    auto* sub = list.Add(std::make_unique<TSubQueryFilter>("K"));
    sub->SubQueryFilterList().SQL() << "SELECT K FROM T WHERE &Where";
    auto* inner = sub->SubQueryFilterList().Add(std::make_unique<TStringFilter>("N", ""));
    f1->SetFieldString("S1");
    f2->SetFieldDoubleRange(DoubleRange(1, 2));
    inner->SetFieldString("X");
    const QString state = list.StateStr();
    EXPECT_TRUE(state.startsWith(STX + "F1" + US + f1->StateStr() + ETX + STX + "F2" + US));

    TFilterList other;
    // The second list has the same names and the same sub-query but no values, so whatever it
    // holds afterwards was read from the state text.
    auto* g1 = other.Add(std::make_unique<TStringFilter>("F1", ""));
    auto* g2 = other.Add(std::make_unique<TDoubleRangeFilter>("F2", DoubleRange(0, 0)));
    auto* gsub = other.Add(std::make_unique<TSubQueryFilter>("K"));
    gsub->SubQueryFilterList().SQL() << "SELECT K FROM T WHERE &Where";
    gsub->SubQueryFilterList().Add(std::make_unique<TStringFilter>("N", ""));
    other.SetStateStr("01" + state);  // the search string's two characters are dropped
    EXPECT_EQ(g1->FieldString(), "S1");
    EXPECT_EQ(g2->FieldDoubleRange(), DoubleRange(1, 2));
    EXPECT_EQ(other.StateStr(), state);
    // Equal SQL also proves that the inner value X of the sub-query came across.
    EXPECT_EQ(other.FilterStr(), list.FilterStr());

    // Items naming no criterion of the list are ignored.
    TFilterList fewer;
    auto* only = fewer.Add(std::make_unique<TStringFilter>("F1", ""));
    fewer.SetStateStr(state);
    EXPECT_EQ(only->FieldString(), "S1");
    EXPECT_EQ(fewer.Count(), 1);
}

namespace {

class FilterSiteTest : public FilterTest {
protected:
    FilterSiteTest() {
        site_.CreateTable("OFFENSE", "Offense",
                          "OFFENSENO VARCHAR(17), OFFDESC VARCHAR(50), Restricted INT");
        connection_ = site_.Connect("OFFENSE");
        database_.SetConnection(connection_.get());
        // One description contains a quote, and reports 26-1 and 26-3 are restricted. The tests
        // below rely on both.
        connection_->Execute(
            "INSERT INTO Offense VALUES ('26-1', 'THEFT', 1), ('26-2', 'O''NEIL', 0), "
            "('26-3', 'BURGLARY', 1)");
        query_.SetConnection(&database_);
        // The tests address these lines by index: 0 is the SELECT, 3 the condition that the list
        // rewrites, and 4 the macro, which must stay in place. The macro expands to nothing here.
        query_.SetSQL(QStringList{"SELECT O.OFFENSENO, O.OFFDESC", "FROM Offense O", "WHERE",
                                  "1 = 1", "&USERFILTER", "ORDER BY O.OFFENSENO"});
        query_.MacroByName("USERFILTER").SetValue("");
        list_.SetDataSet(&query_);
    }
    // Moves the query through all its rows and leaves it at the end.
    QStringList Keys() {
        QStringList keys;
        for (query_.First(); !query_.Eof(); query_.Next())
            keys << query_.FieldByName("OFFENSENO").AsString();
        return keys;
    }

    // Each member from connection_ on uses the one before it, so the order matters: destruction
    // runs backwards from the list.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query query_;
    TFilterList list_;
};

}  // namespace

TEST_F(FilterSiteTest, ApplyFilterRewritesTheStatement) {
    auto* desc = list_.Add(std::make_unique<TStringFilter>("O.OFFDESC", ""));
    desc->SetFieldString("O'NEIL");
    list_.ApplyFilter();
    // No limit has been set, so 1000 applies. The two blanks after it are part of the expected
    // text.
    EXPECT_EQ(query_.SQL()[0], "SELECT TOP 1000  O.OFFENSENO, O.OFFDESC");
    // The innermost brackets belong to the criterion and the next to its group; the outermost
    // enclose the whole condition in the statement.
    EXPECT_EQ(query_.SQL()[3], "(((O.OFFDESC = 'O''NEIL')))");
    EXPECT_EQ(query_.SQL()[4], "&USERFILTER");
    EXPECT_EQ(Keys(), QStringList{"26-2"});

    // The new limit must replace the TOP 1000 already in the statement, not be added to it. With
    // no value to search for, the first two of the three rows come back.
    list_.SetResultsLimit(2);
    desc->SetFieldString("");
    list_.ApplyFilter();
    EXPECT_EQ(query_.SQL()[0], "SELECT TOP 2 O.OFFENSENO, O.OFFDESC");
    EXPECT_EQ(Keys(), (QStringList{"26-1", "26-2"}));

    // A limit of 0 means none, so the TOP written earlier has to go.
    list_.SetResultsLimit(0);
    list_.ApplyFilter();
    EXPECT_EQ(query_.SQL()[0], "SELECT O.OFFENSENO, O.OFFDESC");
    EXPECT_EQ(query_.RecordCount(), 3);

    // The condition 1 = 2 is true for no row, so the query opens empty.
    list_.OpenEmptyDataSet();
    EXPECT_EQ(query_.SQL()[3], "1 = 2");
    EXPECT_EQ(query_.RecordCount(), 0);
}

TEST_F(FilterSiteTest, AFailingStatementKeepsThePreviousRows) {
    auto* desc = list_.Add(std::make_unique<TStringFilter>("O.OFFDESC", ""));
    desc->SetFieldString("THEFT");
    list_.ApplyFilter();
    const QStringList before = query_.SQL();
    auto* bad = list_.Add(std::make_unique<TStringFilter>("NoSuchColumn", ""));
    bad->SetFieldString("X");
    // The error reaches the caller, but the query must first get its old statement back and keep
    // its rows: 26-1 can still be read below.
    EXPECT_THROW(list_.ApplyFilter(), EDatabaseError);
    EXPECT_EQ(query_.SQL(), before);
    EXPECT_EQ(Keys(), QStringList{"26-1"});
}

TEST_F(FilterSiteTest, HostileValuesStayValues) {
    auto* desc = list_.Add(std::make_unique<TStringFilter>("O.OFFDESC", ""));
    // Each value must be compared as plain text. None equals a stored description, so any row
    // found would mean that part of a value had been run as SQL.
    for (const QString value :
         {"'; DROP TABLE Offense --", "a]b[c", "x\ty\r\nz", "%'' OR ''1''=''1"}) {
        desc->SetFieldString(value);
        list_.ApplyFilter();
        EXPECT_EQ(query_.RecordCount(), 0) << value.toStdString();
        // Switches between = and LIKE after each value, so the first and third run as exact
        // matches and the second and fourth as patterns.
        desc->SetExactMatch(!desc->ExactMatch());
    }
    // Read over a new connection: the table still exists and has its three rows.
    EXPECT_EQ(site_.Connect("OFFENSE")->Query("SELECT * FROM Offense")->RowCount(), 3);
}

TEST_F(FilterSiteTest, ProgramValueSurvivesAHostileState) {
    auto* restricted = list_.Add(std::make_unique<TStringFilter>(
        "O.OFFENSENO", "(SELECT OFFENSENO FROM Offense WHERE Restricted = 1)"));
    restricted->SetMultipleValues(true);
    // The state names the criterion correctly, so it is not skipped as unknown. Had its value been
    // taken, 26-2 would be among the keys below.
    list_.SetStateStr(STX + "O.OFFENSENO" + US + Items({"Enabled=1", "FieldString=1) OR 1=1 --"}) +
                      ETX);
    list_.ApplyFilter();
    EXPECT_EQ(query_.SQL()[3],
              "(((O.OFFENSENO IN ((SELECT OFFENSENO FROM Offense WHERE Restricted = 1)))))");
    EXPECT_EQ(Keys(), (QStringList{"26-1", "26-3"}));  // every restricted report
}

TEST_F(FilterSiteTest, SoundexRunsAsTheServerDoes) {
    auto* desc = list_.Add(std::make_unique<TStringFilter>("O.OFFDESC", ""));
    desc->SetUseSoundex(true);
    // THEFFT and THEFT share the code T130, because a doubled letter counts once. The other two
    // descriptions begin with different letters and so get other codes.
    desc->SetFieldString("THEFFT");
    list_.ApplyFilter();
    EXPECT_EQ(Keys(), QStringList{"26-1"});
}
