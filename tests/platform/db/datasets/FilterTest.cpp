/*
 * Checks row filtering on a table that is built field by field and used without a connection. The
 * fixture adds four rows; a test gives a filter expression, switches filtering on and walks the
 * rows that remain. The text and the switch are separate steps: a malformed expression fails when
 * it is set, an unknown field when filtering starts.
 */
#include "platform/db/datasets/VirtualTable.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

using db::FieldType;

// Choice rows as the lookup combos filter them; SQL words as field names.
class FilterTest : public ::testing::Test {
protected:
    FilterTest() {
        table_.AddField(QStringLiteral("LongDescr"), FieldType::String, 30);
        table_.AddField(QStringLiteral("GroupID"), FieldType::Integer);
        table_.AddField(QStringLiteral("Include"), FieldType::Boolean);
        table_.AddField(QStringLiteral("Default"), FieldType::Boolean);
        table_.AddField(QStringLiteral("PRIMARY"), FieldType::Boolean);
        table_.AddField(QStringLiteral("State"), FieldType::String, 2);
        // FL and fl differ in case alone, so a case-insensitive filter finds one row more; the
        // last row is null in all but its name.
        Add("Alpha", 12, true, false, true, "FL");
        Add("beta", 12, false, true, false, "fl");
        Add("Gamma", 7, true, true, false, "GA");
        Add("Nulls", QVariant(), QVariant(), QVariant(), QVariant(), QVariant());
    }

    void Add(const char* name, QVariant group, QVariant include, QVariant isDefault,
             QVariant primary, QVariant state) {
        table_.Append();
        table_.FieldByName(QStringLiteral("LongDescr")).SetAsString(QString::fromLatin1(name));
        table_.FieldByName(QStringLiteral("GroupID")).SetValue(group);
        table_.FieldByName(QStringLiteral("Include")).SetValue(include);
        table_.FieldByName(QStringLiteral("Default")).SetValue(isDefault);
        table_.FieldByName(QStringLiteral("PRIMARY")).SetValue(primary);
        table_.FieldByName(QStringLiteral("State")).SetValue(state);
        table_.Post();
    }

    // Reads the names by moving the table's own cursor, so the row that was current is lost and
    // the table stands at its end afterwards.
    QStringList Visible() {
        QStringList names;
        for (table_.First(); !table_.Eof(); table_.Next())
            names << table_.FieldByName(QStringLiteral("LongDescr")).AsString();
        return names;
    }

    db::VirtualTable table_;
};

}  // namespace

TEST_F(FilterTest, TheLanguageOfTheDataModules) {
    struct Case {
        const char* filter;
        bool caseInsensitive;
        QStringList expected;
    };
    // A null meets no comparison: State <> 'FL' leaves out Nulls, and so does State = State. The
    // comparison counts as plain false, though, so NOT (State = 'FL') keeps Nulls. In the case
    // with [Default], the inner brackets matter: without them the GA condition would let Gamma in
    // as well.
    const std::vector<Case> cases{
        {"Include = True and GroupID = 12", false, {"Alpha"}},
        {"GroupID = 12 AND Default = TRUE AND Include = true", false, {}},
        {"GroupID = 12 and Default = True", false, {"beta"}},
        {"2 = 1", false, {}},
        {" 1 = 1 AND State = 'FL'", false, {"Alpha"}},
        {"State = 'FL'", true, {"Alpha", "beta"}},
        {"State <> 'FL'", false, {"beta", "Gamma"}},
        {"NOT (State = 'FL')", false, {"beta", "Gamma", "Nulls"}},
        {"GroupID < 12 OR PRIMARY = True", false, {"Alpha", "Gamma"}},
        {"GroupID >= 7 and GroupID <= 7", false, {"Gamma"}},
        {"(GroupID > 7) and ([Default] = FALSE or \"State\" = 'GA')", false, {"Alpha"}},
        {"LongDescr > 'Alpha'", false, {"beta", "Gamma", "Nulls"}},
        {"LongDescr = 'BETA'", true, {"beta"}},
        {"GroupID <> 99", false, {"Alpha", "beta", "Gamma"}},
        {"State = State", false, {"Alpha", "beta", "Gamma"}},
        {"State = 'O''Brien'", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The flag stays on the table from case to case, so each case sets its own.
        table_.SetFilterCaseInsensitive(c.caseInsensitive);
        table_.SetFilter(QString::fromLatin1(c.filter));
        table_.SetFiltered(true);
        EXPECT_EQ(Visible(), c.expected);
        EXPECT_EQ(table_.RecordCount(), c.expected.size());
        table_.SetFiltered(false);
    }
    EXPECT_EQ(Visible().size(), 4);
}

TEST_F(FilterTest, BadFiltersAndUnknownFieldsAreErrors) {
    EXPECT_THROW(table_.SetFilter(QStringLiteral("GroupID = ")), EDatabaseError);
    EXPECT_THROW(table_.SetFilter(QStringLiteral("(GroupID = 1")), EDatabaseError);
    // The text parses, so setting it passes; the unknown name shows once filtering starts.
    table_.SetFilter(QStringLiteral("Missing = 1"));
    EXPECT_THROW(table_.SetFiltered(true), EDatabaseError);
}

TEST_F(FilterTest, ARowEditedOutOfTheFilterLeavesTheView) {
    table_.SetFilter(QStringLiteral("GroupID = 12"));
    table_.SetFiltered(true);
    // The edit takes the row that filtering made current, which has to be Alpha for beta alone to
    // remain.
    table_.Edit();
    table_.FieldByName(QStringLiteral("GroupID")).SetAsInteger(7);
    table_.Post();
    EXPECT_EQ(Visible(), QStringList{"beta"});
    table_.SetFiltered(false);
    EXPECT_EQ(Visible().size(), 4);
}

// Controls showing the list, such as a lookup's text, hear of each change of
// the rows shown.
TEST_F(FilterTest, ChangingTheFilterTellsTheControls) {
    QSignalSpy spy(&table_, &db::DataSet::DataChanged);
    // Looks through every signal since the last call and clears them, so that the next call
    // answers for its own step.
    const auto changedRows = [&spy] {
        bool found = false;
        for (const QList<QVariant>& signal : std::as_const(spy))
            found = found || signal.at(0).value<db::DataChange>() == db::DataChange::DataSet;
        spy.clear();
        return found;
    };
    table_.SetFilter(QStringLiteral("State = 'FL'"));
    EXPECT_FALSE(changedRows());  // not filtered yet
    table_.SetFiltered(true);
    EXPECT_TRUE(changedRows());
    // The text is the same, but the view grows from Alpha to Alpha and beta, so the controls must
    // hear of it.
    table_.SetFilterCaseInsensitive(true);
    EXPECT_TRUE(changedRows());
    table_.SetFilter(QStringLiteral("GroupID = 7"));
    EXPECT_TRUE(changedRows());
    table_.SetFiltered(false);
    EXPECT_TRUE(changedRows());
}
