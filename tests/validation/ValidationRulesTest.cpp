// Edit rules over a small table of a real site, read from MOBILEFORMSSERVER.

#include "validation/utValidationRules.h"

#include "platform/core/FormatDateTime.h"
#include "platform/db/SiteFile.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace validation;

// A row made without settings is in group 1, and its variants are null, so an operator or code
// that a test does not give is stored as null and not as 0.
struct DepRow {
    int group = 1;
    QVariant op;
    QVariant ifCode;
    QString ifValue;
    QString ifField;
    QVariant thenCode;
    QString thenField;
    QString thenValue;
    QString thenOtherField;
};

// A member whose condition and requirement compare with literals.
DepRow Member(int group, const QVariant& op, const QVariant& ifCode, const QString& ifValue,
              const QVariant& thenCode, const QString& thenField) {
    // The required value and both other-field names stay empty, so a comparing condition gets its
    // right-hand side from ifValue alone. With code 0 on both sides the member says: if the rule's
    // field has a value, thenField must have one.
    DepRow row;
    row.group = group;
    row.op = op;
    row.ifCode = ifCode;
    row.ifValue = ifValue;
    row.thenCode = thenCode;
    row.thenField = thenField;
    return row;
}

class ValidationRulesTest : public ::testing::Test {
protected:
    ValidationRulesTest() {
        db::SiteFile::Open(site_.SiteFile())
            .CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Rule_Test"),
                         QStringLiteral("UniqueKey varchar(22) NOT NULL PRIMARY KEY, "
                                     "Txt varchar(30), Notes varchar(max), Num int, Amt float, "
                                     "Flag bit, Stamp datetime, Other varchar(30), Empty varchar(30)"));
        // Connected after the table exists, so that posts find it.
        offense_ = site_.Connect(QStringLiteral("OFFENSE"));
        // offenseDb_ gets a bare pointer and does not own the connection. offense_ is declared
        // before it and is therefore destroyed after it.
        offenseDb_.SetConnection(offense_.get());
    }

    // One rule of table RULE_TEST; its key is returned.
    QString AddRule(int type, int action, const QString& field, const QString& message,
                    const QVariantMap& more = {}) {
        // Keys run R01, R02 and so on. ClearRules leaves the counter alone, so no key comes twice
        // within a test, even after the rules were deleted.
        const QString key = QStringLiteral("R%1").arg(++rules_, 2, 10, QChar(u'0'));
        // Settings not given go in as null, apart from the two date flags, which become false. A
        // cut without FieldMaxSize is thus stored with no size, which is one of the malformed
        // cases further down.
        db::Parameters values{{QStringLiteral("Key"), key},
                              {QStringLiteral("Type"), type},
                              {QStringLiteral("Action"), action},
                              {QStringLiteral("Field"), field},
                              {QStringLiteral("Message"), message},
                              {QStringLiteral("Max"), more.value(QStringLiteral("FieldMaxSize"))},
                              {QStringLiteral("Past"), more.value(QStringLiteral("DateNoPast"), false)},
                              {QStringLiteral("Future"), more.value(QStringLiteral("DateNoFuture"), false)},
                              {QStringLiteral("Sql"), more.value(QStringLiteral("SQLStatement"))}};
        // The table name is fixed to Rule_Test here; a test of another table changes it afterwards
        // by an update.
        site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                      QStringLiteral("INSERT INTO CfgValidationRules (UniqueKey, TableName, RuleType, "
                                     "ActionType, IfFieldName, MessageToUser, FieldMaxSize, DateNoPast, "
                                     "DateNoFuture, SQLStatement) VALUES (:Key, 'Rule_Test', :Type, "
                                     ":Action, :Field, :Message, :Max, :Past, :Future, :Sql)"),
                      std::move(values));
        return key;
    }

    void AddDepRow(const QString& rule, const DepRow& row) {
        // Braced values are evaluated from left to right, so Key raises the counter before Member
        // reads it: the first row is D1 with member 1. The count runs on across rules and groups,
        // so a row added later has the higher member number.
        site_.Execute(
            QStringLiteral("MOBILEFORMSSERVER"),
            QStringLiteral("INSERT INTO CfgValidationRulesDepData (UniqueKey, UniqueFKey, GroupName, "
                           "GroupMember, LogicalOperator, IfFieldNameDataRule, IfFieldNameIsValue, "
                           "IfIsFieldName, ThenFieldNameDataRule, ThenFieldName, "
                           "ThenFieldNameShouldBeValue, ThenShouldBeFieldName) VALUES (:Key, :Rule, "
                           ":Grp, :Member, :Op, :IfCode, :IfValue, :IfField, :ThenCode, :ThenField, "
                           ":ThenValue, :ThenOther)"),
            {{QStringLiteral("Key"), QStringLiteral("D%1").arg(++depRows_)},
             {QStringLiteral("Rule"), rule},
             {QStringLiteral("Grp"), row.group},
             {QStringLiteral("Member"), depRows_},
             {QStringLiteral("Op"), row.op},
             {QStringLiteral("IfCode"), row.ifCode},
             {QStringLiteral("IfValue"), row.ifValue},
             {QStringLiteral("IfField"), row.ifField},
             {QStringLiteral("ThenCode"), row.thenCode},
             {QStringLiteral("ThenField"), row.thenField},
             {QStringLiteral("ThenValue"), row.thenValue},
             {QStringLiteral("ThenOther"), row.thenOtherField}});
    }

    // A row of Rule_Test; the columns not given stay null.
    void AddRow(const QString& key, const QVariantMap& values) {
        // Column names become part of the statement and values are bound, so a value with quotes
        // arrives as it is. One value for Txt gives "INSERT INTO Rule_Test (UniqueKey,Txt) VALUES
        // (:UniqueKey,:Txt)".
        QStringList columns{QStringLiteral("UniqueKey")};
        QStringList names{QStringLiteral(":UniqueKey")};
        db::Parameters parameters{{QStringLiteral("UniqueKey"), key}};
        // One pass fills both lists, which keeps each column in step with its parameter although
        // the map hands them out in key order.
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            names << u':' + it.key();
            parameters.Set(it.key(), it.value());
        }
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Rule_Test (%1) VALUES (%2)")
                          .arg(columns.join(u','), names.join(u',')),
                      std::move(parameters));
    }

    // Deletes the rows of Rule_Test as well as the rules, so a loop must add K1 again after each
    // call or there would be nothing left to validate.
    void ClearRules() {
        site_.Execute(QStringLiteral("MOBILEFORMSSERVER"), QStringLiteral("DELETE FROM CfgValidationRules"));
        site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                      QStringLiteral("DELETE FROM CfgValidationRulesDepData"));
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Rule_Test"));
    }

    // Validates the rows of Rule_Test (the first one current in mode 0).
    void Validate(int mode = 0, const QString& tableName = QString()) {
        // The query is kept as a member because a test reads its position after the pass. Ordering
        // by key makes K1 the first row, the one that mode 0 checks.
        query_ = std::make_unique<db::Query>();
        query_->SetConnection(&offenseDb_);
        query_->SetSQL(QStringLiteral("SELECT * FROM Rule_Test ORDER BY UniqueKey"));
        query_->Open();
        Validate(*query_, mode, tableName);
    }
    // Both lists are emptied first, so what a test reads belongs to the last pass. A test that
    // gathers messages over several passes, or brings its own, calls ValidateDataSetRules itself.
    void Validate(db::DataSet& dataSet, int mode, const QString& tableName) {
        fields_.clear();
        messages_.clear();
        validation::ValidateDataSetRules(dataSet, mode, fields_, messages_, &rulesDb_, tableName, false);
    }

    // Written as type and text, 0 for an error and 1 for a warning, so that one comparison covers
    // kind, wording and order.
    QStringList Messages() const {
        QStringList texts;
        for (const TValidationMessage& m : messages_)
            texts << QString::number(m.MessageType) + u' ' + m.Message;
        return texts;
    }
    QStringList FieldMessages() const {
        QStringList texts;
        for (const TRuleFieldMessage& m : fields_) texts << m.FieldName + u'=' + m.MessageText;
        return texts;
    }

    // Declared first, since rulesConnection_ is made from it before the constructor's body runs.
    // The connections are then also destroyed before the site.
    test::TestSite site_;
    std::unique_ptr<db::Connection> offense_;
    std::unique_ptr<db::Connection> rulesConnection_ = site_.Connect(QStringLiteral("MOBILEFORMSSERVER"));
    db::Database offenseDb_;
    // Built from the connection declared two lines earlier; placed before it, it would read a
    // pointer not yet set.
    db::Database rulesDb_{*rulesConnection_};
    std::unique_ptr<db::Query> query_;
    TRuleFieldMessages fields_;
    TValidationMessages messages_;
    int rules_ = 0;
    int depRows_ = 0;
};

// A type-1 rule: when the condition holds, the blank field Empty is required,
// so a message means the condition held. Requirements are checked against a
// condition that always holds (UniqueKey has a value).
TEST_F(ValidationRulesTest, ComparisonsByFieldType) {
    const TDateTime march1 = EncodeDate(2026, 3, 1);
    // In these cases code 2 holds for equal values, letter case aside, 3 for a greater left side,
    // 5 for a smaller one, 7 for unequal ones and 8 for a text that contains the literal; 9 fails
    // where 8 holds. Code 4 holds for 2.5 against 2.5, where 3 does not.
    const struct {
        const char* field;
        QVariant value;
        int code;
        // For the integer field the literal 12-A counts as 12, while the minus at the start of -7
        // is kept as a sign.
        const char* literal;
        // With neither a literal nor another field there is nothing to compare with, and the
        // comparison is not met: as a condition it keeps the rule from applying, as a requirement
        // it is a violation.
        const char* otherField;  // with no literal
        QVariant otherValue;
        // Turns the case round, so that expected says the comparison is broken. Flag must be
        // false: true gives a message, false gives none.
        bool requirement;  // the case is the requirement's: violated?
        bool expected;     // condition holds, or requirement violated
    } cases[] = {
        {"Txt", "xABy", 8, "ab", "", {}, false, true},
        {"Txt", "xABy", 9, "ab", "", {}, false, false},
        {"Txt", "abc", 2, "ABC", "", {}, false, true},
        {"Txt", "abc", 3, "abb", "", {}, false, true},
        {"Txt", "abc", 7, "abc", "", {}, false, false},
        {"Notes", "a long memo text", 8, "MEMO", "", {}, false, true},
        {"Notes", "a long memo text", 9, "memo", "", {}, false, false},
        {"Num", 12, 2, "12-A", "", {}, false, true},
        {"Num", -7, 2, "-7", "", {}, false, true},
        {"Num", 5, 5, "7", "", {}, false, true},
        {"Num", 5, 6, "4", "", {}, false, false},
        {"Num", 5, 8, "5", "", {}, false, false},  // not listed for integers
        {"Amt", 2.5, 4, "2.5", "", {}, false, true},
        {"Amt", 2.5, 3, "2.5", "", {}, false, false},
        {"Flag", false, 7, "true", "", {}, false, true},
        {"Flag", true, 2, "TRUE", "", {}, false, true},
        {"Flag", true, 3, "true", "", {}, false, false},
        {"Flag", true, 2, "false", "", {}, true, true},
        {"Flag", false, 2, "false", "", {}, true, false},
        {"Stamp", DateTimeToQDateTime(march1), 2, "03/01/2026", "", {}, false, true},
        {"Stamp", DateTimeToQDateTime(march1), 5, "04/01/2026", "", {}, false, true},
        {"Txt", "abc", 2, "", "Other", "ABC", false, true},
        {"Txt", "abc", 2, "", "Other", "abd", false, false},
        {"Txt", "abc", 2, "", "Num", 1, false, false},  // types differ
        {"Txt", "abc", 2, "", "", {}, false, false},    // no right-hand side
        {"Txt", "abc", 2, "", "", {}, true, true},
        {"Txt", "abc", 8, "b", "", {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(c.field)).arg(c.code)
                         .arg(QLatin1String(c.literal), c.value.toString()).toStdString());
        ClearRules();
        const QString field = QLatin1String(c.field);
        QVariantMap row{{field, c.value}};
        // Only a named field is added; otherwise the insert would get a column without a name and
        // fail.
        if (*c.otherField) row.insert(QLatin1String(c.otherField), c.otherValue);
        AddRow(QStringLiteral("K1"), row);
        DepRow dep;
        if (c.requirement) {
            dep.ifCode = 0;
            dep.thenCode = c.code;
            dep.thenField = field;
            dep.thenValue = QLatin1String(c.literal);
            dep.thenOtherField = QLatin1String(c.otherField);
        } else {
            dep.ifCode = c.code;
            dep.ifValue = QLatin1String(c.literal);
            dep.ifField = QLatin1String(c.otherField);
            dep.thenCode = 0;
            dep.thenField = QStringLiteral("Empty");
        }
        // The rule's own field is the left side of the condition: UniqueKey when the requirement
        // is on trial, else the field under test. AddRule returns the key that ties the dependent
        // row to its rule.
        AddDepRow(AddRule(1, 0, c.requirement ? QStringLiteral("UniqueKey") : field,
                          QStringLiteral("violated")),
                  dep);
        Validate();
        EXPECT_EQ(Messages(), c.expected ? QStringList{QStringLiteral("0 violated")} : QStringList());
    }
}

// Each result carries the operator that joins it to the one before. Requirements joined by And
// must both be met, so one violation is enough; joined by Or, one that is met suffices, so both
// must be violated. No results give no violation, and a second result without an operator does not
// bring in its own.
TEST(CombineViolations, MembersAndGroups) {
    using enum TDepDataLogicalOperator;
    const struct {
        QList<TDepDataResult> results;
        bool expected;
    } cases[] = {
        {{}, false},
        {{{ddoNone, true}}, true},
        {{{ddoNone, true}, {ddoAnd, false}}, true},
        {{{ddoNone, false}, {ddoAnd, true}}, true},
        {{{ddoNone, false}, {ddoAnd, false}}, false},
        {{{ddoNone, true}, {ddoOr, false}}, false},
        {{{ddoNone, true}, {ddoOr, true}}, true},
        {{{ddoNone, false}, {ddoNone, true}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CombineViolations(c.results), c.expected);
}

// Groups 1 (member A) and 2 (member B): A is violated when Txt is blank, B
// when Other is.
TEST_F(ValidationRulesTest, GroupsJoinedByAndOrOr) {
    // Operator 2 lets one met requirement stand for both, while 1 wants both met. With Txt blank
    // and Other set, A is violated and B is not: 2 gives no message and 1 gives one.
    const struct {
        int op;
        QVariant txt, other;
        bool expected;
    } cases[] = {
        {2, {}, {}, true}, {2, {}, "x", false}, {2, "x", {}, false},
        {1, {}, "x", true}, {1, "x", {}, true}, {1, "x", "x", false},
    };
    for (const auto& c : cases) {
        ClearRules();
        AddRow(QStringLiteral("K1"), {{QStringLiteral("Txt"), c.txt}, {QStringLiteral("Other"), c.other}});
        const QString rule = AddRule(1, 1, QStringLiteral("UniqueKey"), QStringLiteral("groups"));
        AddDepRow(rule, Member(1, 0, 0, {}, 0, QStringLiteral("Txt")));
        // The operator under test belongs to the second group, because it joins a group to the one
        // before it. The first group has none before it and carries 0.
        AddDepRow(rule, Member(2, c.op, 0, {}, 0, QStringLiteral("Other")));
        Validate();
        EXPECT_EQ(messages_.size(), c.expected ? 1 : 0) << c.op;
    }
}

// Each type-1 rule reads its own dependent rows, and each pass reads them as
// stored at that moment.
TEST_F(ValidationRulesTest, EachRuleAndPassReadsItsOwnDependentRows) {
    // Txt is left blank and Other filled, so only the rule that needs Txt can fail. Its message
    // alone shows that the two rules' rows are not mixed.
    AddRow(QStringLiteral("K1"), {{QStringLiteral("Other"), QStringLiteral("x")}});
    const QString needsTxt = AddRule(1, 1, QStringLiteral("UniqueKey"), QStringLiteral("first"));
    AddDepRow(needsTxt, Member(1, {}, 0, {}, 0, QStringLiteral("Txt")));
    const QString needsOther = AddRule(1, 0, QStringLiteral("UniqueKey"), QStringLiteral("second"));
    AddDepRow(needsOther, Member(1, {}, 0, {}, 0, QStringLiteral("Other")));
    Validate();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("1 first")});

    // Changes the stored rows behind the validation's back, so a second pass that held on to the
    // first one's rows would still report "1 first".
    const auto requireOf = [&](const QString& rule, const QString& field) {
        site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                      QStringLiteral("UPDATE CfgValidationRulesDepData SET ThenFieldName = :Field "
                                     "WHERE UniqueFKey = :Rule"),
                      {{QStringLiteral("Field"), field}, {QStringLiteral("Rule"), rule}});
    };
    // The needs are swapped: the second rule now wants the blank Txt, so the message changes from
    // the first rule's warning to the second rule's error.
    requireOf(needsTxt, QStringLiteral("Other"));
    requireOf(needsOther, QStringLiteral("Txt"));
    Validate();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0 second")});
}

// A required-field rule on each kind of field.
TEST_F(ValidationRulesTest, BlankFields) {
    // Zero and false are values and not blanks, while a text or memo of spaces is blank. The date
    // 1899-12-30 is the zero of TDateTime and counts as no date.
    const struct {
        const char* field;
        QVariant value;
        bool blank;
    } cases[] = {
        {"Txt", {}, true},          {"Txt", "   ", true},      {"Txt", "x", false},
        {"Notes", "  ", true},      {"Notes", "x", false},     {"Num", 0, false},
        {"Num", {}, true},          {"Flag", false, false},
        {"Stamp", DateTimeToQDateTime(EncodeDate(1899, 12, 30)), true},
        {"Stamp", DateTimeToQDateTime(EncodeDate(2026, 1, 1)), false},
    };
    for (const auto& c : cases) {
        ClearRules();
        AddRow(QStringLiteral("K1"), {{QLatin1String(c.field), c.value}});
        // The message is stored with a blank at each end and expected without them, so the rule's
        // text has to be trimmed on its way to the list.
        AddRule(2, 0, QLatin1String(c.field), QStringLiteral(" required "));
        Validate();
        EXPECT_EQ(Messages(), c.blank ? QStringList{QStringLiteral("0 required")} : QStringList())
            << c.field << ' ' << c.value.toString().toStdString();
    }
}

TEST_F(ValidationRulesTest, DateRuleIgnoresTheTimeOfDay) {
    // Holds the current time at 9:00 on 10 March for as long as the object lives, so the outcome
    // does not depend on the day of the run.
    test::ScopedClock clock(EncodeDate(2026, 3, 10) + EncodeTime(9, 0, 0, 0));
    // 23:00 today is later than the clock yet not a future date, and 23:59 yesterday is a past
    // one. With both flags set only today passes; with one flag the other direction stays open, so
    // 11 March passes when only the past is barred.
    const struct {
        TDateTime stamp;
        bool noPast, noFuture, violated;
    } cases[] = {
        {EncodeDate(2026, 3, 10) + EncodeTime(23, 0, 0, 0), true, true, false},
        {EncodeDate(2026, 3, 10) + EncodeTime(1, 0, 0, 0), true, true, false},
        {EncodeDate(2026, 3, 11), true, true, true},
        {EncodeDate(2026, 3, 9) + EncodeTime(23, 59, 0, 0), true, true, true},
        {EncodeDate(2026, 3, 11), true, false, false},
        {EncodeDate(2026, 3, 9), false, true, false},
    };
    for (const auto& c : cases) {
        ClearRules();
        AddRow(QStringLiteral("K1"), {{QStringLiteral("Stamp"), DateTimeToQDateTime(c.stamp)}});
        AddRule(6, 0, QStringLiteral("Stamp"), QStringLiteral("date"),
                {{QStringLiteral("DateNoPast"), c.noPast}, {QStringLiteral("DateNoFuture"), c.noFuture}});
        Validate();
        EXPECT_EQ(messages_.size(), c.violated ? 1 : 0) << FormatDateTime(QStringLiteral("c"), c.stamp).toStdString();
    }
}

// Mode 0 fills the field lists; mode 1 adds only type 8's entries, and
// messages come warnings first.
TEST_F(ValidationRulesTest, ListsInBothModes) {
    // K1 has nothing but its key and breaks all four rules; K2 has a Txt and breaks three. Mode 0
    // looks at K1 alone and gives four messages, mode 1 visits both rows and gives seven.
    AddRow(QStringLiteral("K1"), {});
    AddRow(QStringLiteral("K2"), {{QStringLiteral("Txt"), QStringLiteral("x")}});
    AddRule(2, 0, QStringLiteral("Txt"), QStringLiteral("Txt required"));
    AddRule(2, 1, QStringLiteral("Other"), QStringLiteral("Other wanted"));
    const QString rule = AddRule(1, 0, QStringLiteral("UniqueKey"), QStringLiteral("Then fields"));
    AddDepRow(rule, Member(1, {}, 0, {}, 0, QStringLiteral("Amt")));
    // The statement sets 0 whatever the row holds, so the rule fails for each row it runs on.
    AddRule(8, 0, QStringLiteral("Num"), QStringLiteral("never"),
            {{QStringLiteral("SQLStatement"),
              QStringLiteral("SELECT @Result = 0 FROM Offense..Rule_Test WHERE UniqueKey = @UniqueKey")}});

    Validate(0);
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("1 Other wanted"), QStringLiteral("0 never"),
                                       QStringLiteral("0 Txt required"), QStringLiteral("0 Then fields")}));
    // A dependent rule marks both its own field and the required one, here UniqueKey and Amt, with
    // the same text. The warning on Other comes last although its rule was added second.
    EXPECT_EQ(FieldMessages(),
              (QStringList{QStringLiteral("Num=Error: never"), QStringLiteral("Txt=Error: Txt required"),
                           QStringLiteral("UniqueKey=Error: Then fields"),
                           QStringLiteral("Amt=Error: Then fields"),
                           QStringLiteral("Other=Warning: Other wanted")}));

    Validate(1);
    EXPECT_EQ(messages_.size(), 7);
    // Num is entered twice because the statement rule fails for K1 and again for K2; the repeats
    // are not merged.
    EXPECT_EQ(FieldMessages(), (QStringList{QStringLiteral("Num=Error: never"),
                                            QStringLiteral("Num=Error: never")}));
    // The pass has moved through both rows and must leave the query on the first one, where it
    // stood before.
    EXPECT_EQ(query_->RecNo(), 1);
}

TEST_F(ValidationRulesTest, StatementRules) {
    AddRow(QStringLiteral("K1"), {{QStringLiteral("Txt"), QStringLiteral("x")}});
    AddRow(QStringLiteral("K2"), {});
    // Missing is no column of the table, so the engine refuses the statement. @result and
    // @UNIQUEKEY are spelled in another letter case than elsewhere, and still the complaint
    // expected is about the column and not about them.
    const QString failing = QStringLiteral("select @result = 1 from Offense..Rule_Test where Missing = @UNIQUEKEY");
    // K1 has a Txt and gets 1, which passes. K2 has none, ISNULL turns that into an empty text,
    // and the result 0 is the violation.
    AddRule(8, 0, QStringLiteral("Txt"), QStringLiteral("Txt by statement"),
            {{QStringLiteral("SQLStatement"),
              QStringLiteral("SELECT @Result = CASE WHEN ISNULL(Txt,'') <> '' THEN 1 ELSE 0 END "
                             "FROM Offense..Rule_Test WHERE UniqueKey = @UniqueKey")}});
    AddRule(8, 1, QString(), QStringLiteral("broken"), {{QStringLiteral("SQLStatement"), failing}});

    Validate(1);
    // The sum is one error from K2 and two warnings, since a statement that fails to run is
    // reported for each row and not once per pass. The check is fatal because the entries are read
    // by index.
    ASSERT_EQ(messages_.size(), 3);
    EXPECT_EQ(messages_[2].Message, QStringLiteral("Txt by statement"));
    // Warnings are sorted to the front, so the broken rule holds the first two places and the
    // error the third.
    for (int i : {0, 1}) {
        EXPECT_EQ(messages_[i].MessageType, atWarning);
        // The text quotes the statement as stored, with line breaks written as \n\r in this order.
        // Only the start is compared, because the engine's own words follow it.
        EXPECT_TRUE(messages_[i].Message.startsWith(
            QStringLiteral("Exception: The Rule_Test table query edit rule failed to execute this "
                           "statement:\n\r") + failing + QStringLiteral("\n\r with this message: \n\r")))
            << messages_[i].Message.toStdString();
        EXPECT_TRUE(messages_[i].Message.contains(QStringLiteral("Missing")));
    }
    // One statement per row; the unnamed one enters no field.
    EXPECT_EQ(FieldMessages(), QStringList{QStringLiteral("Txt=Error: Txt by statement")});
}

// A statement needs name only what it uses: one without the row's key
// gives its own result.
TEST_F(ValidationRulesTest, StatementsThatDoNotNameTheRowGiveTheirOwnResult) {
    AddRow(QStringLiteral("K1"), {{QStringLiteral("Txt"), QStringLiteral("x")}});
    // Asks about the table as a whole and names no key, so a validation that insisted on binding
    // @UniqueKey would fail here.
    const auto exists = [](const char* text) {
        return QStringLiteral("SELECT @Result = CASE WHEN EXISTS (SELECT 1 FROM Offense..Rule_Test "
                              "WHERE Txt = '%1') THEN 1 ELSE 0 END").arg(QLatin1String(text));
    };
    AddRule(8, 0, QStringLiteral("Txt"), QStringLiteral("an x is there"),
            {{QStringLiteral("SQLStatement"), exists("x")}});
    AddRule(8, 0, QStringLiteral("Other"), QStringLiteral("a y is wanted"),
            {{QStringLiteral("SQLStatement"), exists("y")}});
    // An x is present, so the first rule gets 1 and passes; there is no y, so the second gets 0
    // and marks Other.
    Validate(0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0 a y is wanted")});
    EXPECT_EQ(FieldMessages(), QStringList{QStringLiteral("Other=Error: a y is wanted")});
}

// A rule's statement runs once per row: a row for which it sets no result
// fails, also after a row that passed.
TEST_F(ValidationRulesTest, AStatementThatGivesARowNoResultFailsThatRow) {
    // Passing and failing rows in turn, whichever way the rows come.
    for (const char* key : {"K1", "K3"})
        AddRow(QLatin1String(key), {{QStringLiteral("Txt"), QStringLiteral("x")}});
    for (const char* key : {"K2", "K4"}) AddRow(QLatin1String(key), {});
    // In a row with a null Txt the WHERE finds nothing and @Result is not assigned at all. A value
    // carried over from K1 would let K2 pass, and fewer than two messages would come out.
    AddRule(8, 0, QStringLiteral("Txt"), QStringLiteral("no x in this row"),
            {{QStringLiteral("SQLStatement"),
              QStringLiteral("SELECT @Result = 1 FROM Offense..Rule_Test "
                             "WHERE UniqueKey = @UniqueKey AND Txt = 'x'")}});
    Validate(1);
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("0 no x in this row"),
                                       QStringLiteral("0 no x in this row")}));
}

// A cut or a clear that cannot be written is the rule's warning, once per
// run; the row keeps its values and the rules after it still run.
TEST_F(ValidationRulesTest, ChangingRulesThatCannotWriteSayWhy) {
    // The trigger fires only when Txt changes. IS NOT compares nulls as well, so a clear to null
    // is caught too. A change of Other alone goes through, and the expectations for the second
    // clearing rule rest on that.
    db::SiteFile::Open(site_.SiteFile())
        .Execute(QStringLiteral("CREATE TRIGGER Rule_Test_KeepsTxt BEFORE UPDATE ON Rule_Test "
                                "WHEN NEW.Txt IS NOT OLD.Txt BEGIN SELECT RAISE(ABORT, 'Txt is kept'); END"));
    // Thirty characters against a maximum of 25, so the cut has something to change.
    const QString long30 = QStringLiteral("123456789012345678901234567890");
    const struct {
        int type;
        bool readOnly;  // else the table's trigger refuses a change of Txt
        const char* reason;
    } cases[] = {
        {0, false, "Txt is kept"},
        {4, false, "Txt is kept"},
        {0, true, ""},
        {4, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.readOnly ? ", read-only" : ""));
        ClearRules();
        // Two rows are needed here: a complaint made for each row would then be counted as two.
        for (const char* key : {"K1", "K2"})
            AddRow(QLatin1String(key), {{QStringLiteral("Txt"), long30},
                                        {QStringLiteral("Other"), QStringLiteral("to clear")}});
        AddRule(c.type, 0, QStringLiteral("Txt"), QStringLiteral("bad"),
                {{QStringLiteral("FieldMaxSize"), 25}});
        // Num is null in both rows, so this rule adds one error for each, provided it still runs
        // after the change that failed.
        AddRule(2, 0, QStringLiteral("Num"), QStringLiteral("Num required"));
        AddRule(4, 1, QStringLiteral("Other"), QStringLiteral("clear other"));

        db::Query rows;
        rows.SetConnection(&offenseDb_);
        rows.SetSQL(QStringLiteral("SELECT * FROM Rule_Test ORDER BY UniqueKey"));
        // Set before the query is opened. This switch is why the query is built here: the
        // Validate() that makes its own does not offer it.
        rows.SetReadOnly(c.readOnly);
        rows.Open();
        Validate(rows, 1, QString());

        // Counts the warnings of one rule about one field. The fixed start must match in full,
        // while the reason is looked for anywhere in the text, so the engine may put words of its
        // own around it.
        const auto complaints = [&](const char* rule, const char* field) {
            const QString prefix = QStringLiteral(
                "1 Exception: The Rule_Test table edit rule \"%1\" cannot be applied: field \"%2\" "
                "cannot be written: ").arg(QLatin1String(rule), QLatin1String(field));
            return std::count_if(messages_.begin(), messages_.end(), [&](const TValidationMessage& m) {
                const QString text = QString::number(m.MessageType) + u' ' + m.Message;
                return text.startsWith(prefix) && text.contains(QLatin1String(c.reason));
            });
        };
        EXPECT_EQ(complaints("bad", "Txt"), 1) << Messages().join(u'/').toStdString();
        // The trigger does not guard Other, so this clear complains only where the query itself is
        // read-only.
        EXPECT_EQ(complaints("clear other", "Other"), c.readOnly ? 1 : 0);
        EXPECT_EQ(Messages().filter(QStringLiteral("0 Num required")).size(), 2);
        // One complaint about Txt and two errors about Num make three; read-only adds the
        // complaint about Other.
        EXPECT_EQ(messages_.size(), c.readOnly ? 4 : 3);
        // A change that failed must not leave the dataset in edit state, or the refused value
        // would still be pending in the row.
        EXPECT_FALSE(IsDataSetEditing(rows));
        EXPECT_EQ(rows.FieldByName(QStringLiteral("Txt")).AsString(), long30);
        // The other rule's clear is written where the dataset may write.
        const QString other = c.readOnly ? QStringLiteral("to clear") : QString();
        EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                             QStringLiteral("SELECT Txt, Other FROM Rule_Test ORDER BY UniqueKey")),
                  (QStringList{long30 + u'|' + other, long30 + u'|' + other}));
    }
}

TEST(ResolveRuleTableName, FromTheStatement) {
    // A given name is used unchanged. Without one, the name comes from what follows FROM, in upper
    // case and without brackets or a dbo prefix: [dbo.]Off_Veh becomes OFF_VEH. A statement
    // without FROM gives an empty name.
    const struct {
        const char* given;
        const char* sql;
        const char* expected;
    } cases[] = {
        {"Off_Per", "SELECT * FROM Other", "Off_Per"},
        {"", "SELECT * FROM dbo.Off_Per WHERE x = 1", "OFF_PER"},
        {"", "select *\nfrom [Offense]\norder by 1", "OFFENSE"},
        {"", "SELECT *  FROM   [dbo.]Off_Veh", "OFF_VEH"},
        {"", "SELECT 1", ""},
    };
    for (const auto& c : cases) {
        db::Query query;
        // Only the text of the statement is needed, so the query gets no connection and is not
        // opened.
        query.SetSQL(QString::fromLatin1(c.sql));
        EXPECT_EQ(ResolveRuleTableName(query, QLatin1String(c.given)), QLatin1String(c.expected)) << c.sql;
    }
}

// The clearing rules run first, so a required rule on the same field fails;
// the cut keeps 25 characters and reports nothing.
TEST_F(ValidationRulesTest, ChangingRulesPost) {
    AddRow(QStringLiteral("K1"), {{QStringLiteral("Txt"), QStringLiteral("123456789012345678901234567890")},
                                  {QStringLiteral("Other"), QStringLiteral("to clear")}});
    // Added before the clear of the same field, so the order of adding cannot be what makes it
    // find the field empty.
    AddRule(2, 0, QStringLiteral("Other"), QStringLiteral("Other required"));
    AddRule(4, 0, QStringLiteral("Other"), QStringLiteral("clear"));
    AddRule(0, 0, QStringLiteral("Txt"), QStringLiteral("cut"), {{QStringLiteral("FieldMaxSize"), 25}});
    Validate();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0 Other required")});
    // Read from the site and not from the query, which shows that the changes were posted. Nothing
    // follows the bar because Other was cleared, and the cut dropped the last five of 30
    // characters.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT Txt, Other FROM Rule_Test")),
              QStringList{QStringLiteral("1234567890123456789012345|")});
}

// A clearing rule runs before every reporting rule, wherever the rules' order
// (action type, then field) puts it among them.
TEST_F(ValidationRulesTest, ClearingRulesRunFirstWhateverTheirActionType) {
    AddRow(QStringLiteral("K1"), {{QStringLiteral("Other"), QStringLiteral("to clear")}});
    AddRule(2, 0, QStringLiteral("Other"), QStringLiteral("Other required"));
    // Action type 1 puts this rule behind the error rules. Run in that order, "Other required"
    // would be checked while the field still had its text, and would report nothing.
    AddRule(4, 1, QStringLiteral("Other"), QStringLiteral("clear"));
    AddRule(2, 1, QStringLiteral("Txt"), QStringLiteral("Txt required"));
    Validate();
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("1 Txt required"), QStringLiteral("0 Other required")}));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT Other FROM Rule_Test")),
              QStringList{QString()});
}

// Messages gathered over several calls come out warnings first, each kind
// keeping the order its messages came in.
TEST_F(ValidationRulesTest, MessagesOfSeveralCallsStayInOrder) {
    AddRow(QStringLiteral("K1"), {});
    AddRule(2, 0, QStringLiteral("Txt"), QStringLiteral("error first"));
    AddRule(2, 1, QStringLiteral("Txt"), QStringLiteral("warned"));
    Validate();
    // Takes the row away too, so K1 is added again; messages_ keeps what the first pass found.
    ClearRules();
    AddRow(QStringLiteral("K1"), {});
    AddRule(2, 0, QStringLiteral("Txt"), QStringLiteral("error second"));
    AddRule(2, 1, QStringLiteral("Txt"), QStringLiteral("warned again"));
    // Built by hand, because Validate() would empty messages_ before the second pass.
    query_ = std::make_unique<db::Query>();
    query_->SetConnection(&offenseDb_);
    query_->SetSQL(QStringLiteral("SELECT * FROM Rule_Test"));
    query_->Open();
    validation::ValidateDataSetRules(*query_, 0, fields_, messages_, &rulesDb_, QString(), false);
    // The second pass is handed one warning and one error and gains one of each. Merely appending
    // would leave "warned again" behind "error first".
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("1 warned"), QStringLiteral("1 warned again"),
                           QStringLiteral("0 error first"), QStringLiteral("0 error second")}));
}

// Each rule whose own data is wrong says why, once, as a warning.
TEST_F(ValidationRulesTest, MalformedRulesWarnOnce) {
    const QString prefix = QStringLiteral("Exception: The Rule_Test table edit rule \"bad\" cannot be applied: ");
    // The settings in more go to the rule itself, dep to its dependent row where the case has one.
    // The reason is only the start of what follows the prefix; in the date case further text comes
    // after it.
    const struct {
        int type;
        const char* field;
        QVariantMap more;
        std::optional<DepRow> dep;
        const char* reason;
    } cases[] = {
        {2, "Nowhere", {}, {}, "the table has no field \"Nowhere\""},
        {4, "Nowhere", {}, {}, "the table has no field \"Nowhere\""},
        {6, "Txt", {}, {}, "field \"Txt\" is not a date"},
        {0, "Txt", {}, {}, "its maximum size is not a number above 0"},
        {0, "Txt", {{QStringLiteral("FieldMaxSize"), 0}}, {}, "its maximum size is not a number above 0"},
        {1, "Txt", {}, Member(1, {}, 12, {}, 0, QStringLiteral("Txt")),
         "the data rule code \"12\" is not a number from 0 to 9"},
        {1, "Txt", {}, Member(1, 5, 0, {}, 0, QStringLiteral("Txt")),
         "the logical operator \"5\" is not 0, 1 or 2"},
        {1, "Txt", {}, Member(1, {}, 0, {}, 0, QStringLiteral("Nowhere")),
         "the table has no field \"Nowhere\""},
        {1, "Num", {}, Member(1, {}, 2, QStringLiteral("abc"), 0, QStringLiteral("Txt")),
         "\"abc\" is not a value of field \"Num\""},
        {1, "Stamp", {}, Member(1, {}, 2, QStringLiteral("13/45/2026"), 0, QStringLiteral("Txt")),
         "\"13/45/2026\" cannot be compared with Stamp: "},
    };
    for (const auto& c : cases) {
        ClearRules();
        // Two rows are visited in mode 1, so a complaint repeated for each row would be counted
        // twice.
        AddRow(QStringLiteral("K1"), {{QStringLiteral("Txt"), QStringLiteral("x")}, {QStringLiteral("Num"), 1},
                                      {QStringLiteral("Stamp"), DateTimeToQDateTime(EncodeDate(2026, 1, 1))}});
        AddRow(QStringLiteral("K2"), {{QStringLiteral("Txt"), QStringLiteral("y")}});
        const QString rule = AddRule(c.type, 0, QLatin1String(c.field), QStringLiteral("bad"), c.more);
        if (c.dep) AddDepRow(rule, *c.dep);
        Validate(1);
        // The complaint comes once; the rule's own outcome stays.
        const auto complaints = std::count_if(messages_.begin(), messages_.end(), [&](const auto& m) {
            // Only warnings are counted. The rule itself is stored as an error, so its ordinary
            // message cannot be mistaken for the complaint.
            return m.MessageType == atWarning && m.Message.startsWith(prefix + QLatin1String(c.reason));
        });
        EXPECT_EQ(complaints, 1) << c.reason << Messages().join(u'/').toStdString();
    }
}

TEST_F(ValidationRulesTest, UnreadableRulesViewRaises) {
    AddRow(QStringLiteral("K1"), {});
    // Closes the connection behind rulesDb_ only. The data query uses the other one and still
    // opens, so the error can come only from reading the rules.
    rulesConnection_->Close();
    // Written as try and catch because the message has to be examined as well as the type.
    try {
        Validate();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The start is fixed and names the view that was read; the rest depends on the engine, so
        // it is left out of the comparison.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("The edit rules cannot be read from vwtv_ValidationRules: ")));
    }
}

// Each pass reads the rules as stored at that moment, as another
// connection left them, and only those of the table it validates.
TEST_F(ValidationRulesTest, EachPassReadsTheRulesAsStoredNow) {
    AddRow(QStringLiteral("K1"), {});
    const QString rule = AddRule(2, 0, QStringLiteral("Txt"), QStringLiteral("Txt is wanted"));
    Validate(0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0 Txt is wanted")});

    // Written through the site, apart from the connection that reads the rules. A pass that kept
    // its rules from before would still say "Txt is wanted".
    site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                  QStringLiteral("UPDATE CfgValidationRules SET MessageToUser = 'Txt is needed' "
                                 "WHERE UniqueKey = :Key"),
                  {{QStringLiteral("Key"), rule}});
    // Gives 1 only once a row K2 exists, so the same rule fails in this pass and passes in the
    // last one, after that row is added.
    AddRule(8, 1, QString(), QStringLiteral("no rows"),
            {{QStringLiteral("SQLStatement"),
              QStringLiteral("SELECT @Result = CASE WHEN EXISTS (SELECT 1 FROM Offense..Rule_Test "
                             "WHERE UniqueKey = 'K2') THEN 1 ELSE 0 END")}});
    Validate(0);
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("1 no rows"), QStringLiteral("0 Txt is needed")}));

    // The name given by the caller decides whose rules are read, although the query still selects
    // from Rule_Test. No rules are stored under this name, so nothing is reported.
    Validate(0, QStringLiteral("Another_Table"));
    EXPECT_TRUE(messages_.isEmpty());

    // With K2 there the statement gives 1. Mode 0 still checks K1 alone, so the blank Txt is
    // reported once and not for both rows.
    AddRow(QStringLiteral("K2"), {});
    Validate(0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("0 Txt is needed")});
}

TEST_F(ValidationRulesTest, ATableWithoutRulesChangesNothing) {
    AddRow(QStringLiteral("K1"), {});
    // The error is put in ahead of the warning, so the pass has to order what it was handed even
    // when it adds nothing. No type is set on this message, and it counts as 0, an error.
    TValidationMessage kept;
    kept.Message = QStringLiteral("kept");
    kept.Group = QStringLiteral("b");
    TValidationMessage first;
    first.MessageType = atWarning;
    first.Message = QStringLiteral("first");
    first.Group = QStringLiteral("a");
    messages_ = {kept, first};
    // The query has no statement and is not open, so no table name can be taken from it. The
    // temporary lives until the whole call is done.
    validation::ValidateDataSetRules(*std::make_unique<db::Query>(), 0, fields_, messages_, &rulesDb_, QString(), false);
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("1 first"), QStringLiteral("0 kept")}));
}

}  // namespace

namespace {

// Report text never becomes SQL, and rule statements only read.
TEST_F(ValidationRulesTest, ReportTextStaysData) {
    // Pasted into a statement, the quote and bracket would end the literal and the value list, and
    // the rest would then delete the rows that are counted after the pass.
    const QString hostile = QStringLiteral("x'); DELETE FROM Off_Per; --");
    for (const char* key : {"P1", "P2"})
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, LNAME) VALUES (:Key, '26-1', :Name)"),
                      {{QStringLiteral("Key"), QLatin1String(key)}, {QStringLiteral("Name"), hostile}});
    // The condition compares LNAME with the very text stored there, and the required FNAME is left
    // null. The rule is therefore broken in both rows, provided the text is compared exactly as it
    // stands.
    const QString rule = AddRule(1, 0, QStringLiteral("LNAME"), QStringLiteral("literal"));
    AddDepRow(rule, Member(1, {}, 2, hostile, 0, QStringLiteral("FNAME")));
    // LNAME is not 'x' in either row, so the result is 0 and each row gives an error.
    const QString reading = QStringLiteral(
        "SELECT @Result = CASE WHEN LNAME = 'x' THEN 1 ELSE 0 END FROM Offense..Off_Per WHERE UniqueKey = @UniqueKey");
    const QString writing = QStringLiteral("DELETE FROM Off_Per");
    AddRule(8, 0, QStringLiteral("LNAME"), QStringLiteral("statement"), {{QStringLiteral("SQLStatement"), reading}});
    AddRule(8, 1, QStringLiteral("FNAME"), QStringLiteral("writes"), {{QStringLiteral("SQLStatement"), writing}});
    // AddRule stores its rules for Rule_Test; this moves all of them to Off_Per, the table the
    // pass runs on.
    site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                  QStringLiteral("UPDATE CfgValidationRules SET TableName = 'Off_Per'"));

    db::Query persons;
    persons.SetConnection(&offenseDb_);
    persons.SetSQL(QStringLiteral("SELECT * FROM Off_Per ORDER BY UNIQUEKEY"));
    persons.Open();
    // The vector must exist for as long as logging is on, so logging is switched off right after
    // the pass. That also keeps the queries of the checks out of it.
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    Validate(persons, 1, QString());
    db::SetStatementLogForTesting(nullptr);

    // Both rows are still there, so neither the stored name nor the writing statement deleted
    // anything.
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Per")).toInt(), 2);
    // Both rows violate the literal rule (the text compares as data) and the
    // statement; the writing statement is refused once for the run.
    const QString refused = QStringLiteral(
        "Exception: The Off_Per table query edit rule failed to execute this statement:\n\r") + writing +
        QStringLiteral("\n\r with this message: \n\ran edit rule's statement may only read");
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("1 ") + refused,
                                       QStringLiteral("0 literal"), QStringLiteral("0 literal"),
                                       QStringLiteral("0 statement"), QStringLiteral("0 statement")}));
    // Statements reach the engine as stored, with only the key bound.
    QString expected = reading;
    // The expected text is made from the stored one by turning its two @ names into colon names;
    // any other change to the statement would break the equality.
    expected.replace(QStringLiteral("@Result"), QStringLiteral(":Result"));
    expected.replace(QStringLiteral("@UniqueKey"), QStringLiteral(":UniqueKey"));
    int ruleStatements = 0;
    for (const db::LoggedStatement& statement : log) {
        EXPECT_FALSE(statement.sql.contains(hostile)) << statement.sql.toStdString();
        // Statements without CASE WHEN are checked only for the stored name's text; the rest of
        // the loop concerns the reading rule.
        if (!statement.sql.contains(QStringLiteral("CASE WHEN"))) continue;
        ++ruleStatements;
        EXPECT_EQ(statement.sql, expected);
    }
    // One run for each of the two rows. This also guards the loop itself, which would pass without
    // comparing anything if no such statement had been logged.
    EXPECT_EQ(ruleStatements, 2);
}

}  // namespace
