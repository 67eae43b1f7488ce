/*
 * Applies the edit rules stored for a table to the rows of a dataset and collects messages for a
 * list and for form fields. ValidateTableRules settles the table name and connection, opens the
 * rules query and hands the rows to Validation, which reads all rules before it touches a row.
 * Clearing rules write first, then the remaining rules truncate, check or run their statement.
 * Each rule works through one RuleRun, which finds fields, compares values and complains at most
 * once about bad rule data. Queries and prepared statements are kept per thread for one connection
 * at a time.
 */
#include "validation/utValidationRules.h"

#include "foundation/utTvUtils.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/datasets/Command.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/tsql/Lexer.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>

namespace validation {

namespace {

using db::DataSet;
using db::Field;
using db::FieldType;

// A number of a dependent row (a data-rule code or a logical operator) as
// read: checked once, so that each row it is applied to costs no conversion.
struct RuleNumber {
    // Null and -1 are different cases: a null number was not given and is passed over quietly,
    // while -1 was given but is unusable and leads to a complaint.
    bool null = true;
    int value = -1;  // -1: outside its range or not a number
    QString text;    // as stored, for the complaint

    // With highest 9, " 7 " reads as 7, while "12" and "x" both read as -1 and keep their text for
    // the complaint.
    static RuleNumber Read(const QVariant& stored, int highest) {
        if (stored.isNull()) return {};
        RuleNumber number{false, -1, stored.toString()};
        bool ok = false;
        const int value = number.text.trimmed().toInt(&ok);
        if (ok && value >= 0 && value <= highest) number.value = value;
        return number;
    }
};

// The rule and dependent-data rows as read, so that a type-1 rule's rows are
// read once per call however many rows it checks.
struct DepDataRow {
    // Rows with the same number form one group and must be adjacent. The members are filled by
    // position in DependentRows, so a change to their order has to be made there too.
    int GroupName = 0;
    RuleNumber LogicalOperator;
    RuleNumber IfCode;
    QString IfValue;
    // Used only when IfValue is empty; a literal takes precedence. ThenValue and ThenOtherField
    // relate in the same way.
    QString IfOtherField;
    RuleNumber ThenCode;
    QString ThenField;
    QString ThenValue;
    QString ThenOtherField;
};

struct Rule {
    QString UniqueKey;
    QString TableName;
    // The type and action stay variants so that a missing number can be told from 0, which is
    // itself a rule type.
    QVariant RuleType;
    QVariant ActionType;
    QString IfFieldName;
    QString MessageToUser;
    QVariant FieldMaxSize;
    bool DateNoPast = false;
    bool DateNoFuture = false;
    QString SQLStatement;
    QString GroupKey;
    QString Group;
    QString Description;
    QString State;
};

bool IsText(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

// A missing field counts as blank, as does text made of spaces and a date of zero or less. A
// number 0 or a false is a value.
bool IsBlank(DataSet& dataSet, const QString& name) {
    const Field* field = dataSet.FindField(name);
    if (!field || field->IsNull()) return true;
    if (IsText(field->DataType())) return field->AsString().trimmed().isEmpty();
    if (field->DataType() == FieldType::DateTime) return field->AsDateTime() <= 0;
    return false;
}

// How a comparison ended. Invalid: the Part's outcomes outside the table
// (condition false, requirement violated); Error: a comparison that raised
// (condition false, requirement met).
enum class Outcome { Holds, Fails, Invalid, Error };

// Covers codes 2 to 7. Codes 0 and 1 are blank tests handled in IfThenRuleViolated and codes 8 and
// 9 are the text searches of CompareText, so any of them ends as Invalid here.
template <typename T>
Outcome Compare(int code, const T& left, const T& right) {
    bool holds = false;
    switch (code) {
        case 2: holds = left == right; break;
        case 3: holds = left > right; break;
        case 4: holds = left >= right; break;
        case 5: holds = left < right; break;
        case 6: holds = left <= right; break;
        case 7: holds = left != right; break;
        default: return Outcome::Invalid;
    }
    return holds ? Outcome::Holds : Outcome::Fails;
}

Outcome CompareText(int code, const QString& left, const QString& right) {
    const QString l = left.toUpper();
    const QString r = right.toUpper();
    // Code 8 asks whether the left text contains the right, code 9 that it does not: "Smith" with
    // "mit" holds under 8 and fails under 9.
    if (code == 8 || code == 9) return (l.contains(r) == (code == 8)) ? Outcome::Holds : Outcome::Fails;
    // The sign of the text comparison is compared with 0, which lets the numeric codes serve for
    // text. "Abel" against "Baker" gives a negative number, so code 5, less than, holds.
    return Compare(code, QString::compare(l, r), 0);
}

bool HasDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// One rule's run: its messages, its list entries and its complaint about
// its own data, which it makes once.
class RuleRun {
public:
    // Keeps references only, so the rule, the dataset and the list must outlive the run.
    RuleRun(const Rule& rule, DataSet& dataSet, TValidationMessages& messages)
        : rule_(rule), dataSet_(dataSet), messages_(messages) {}

    // One rule may be applied to many rows, and the first complaint stands for all of them. It is
    // a warning whatever the rule's own action type is.
    void Malformed(const QString& reason) {
        if (complained_) return;
        complained_ = true;
        TValidationMessage message = MessageOf(atWarning);
        message.Message = QStringLiteral("Exception: The ") + rule_.TableName +
                          QStringLiteral(" table edit rule \"") + rule_.MessageToUser.trimmed() +
                          QStringLiteral("\" cannot be applied: ") + reason;
        messages_.append(message);
    }

    // True the first time only: a refusal that holds for every row is said once.
    bool FirstRefusal() { return !std::exchange(refused_, true); }

    // Copies the rule's text and grouping; callers with another text replace Message afterwards.
    TValidationMessage MessageOf(int type) const {
        TValidationMessage message;
        message.MessageType = type;
        message.Message = rule_.MessageToUser.trimmed();
        message.GroupKey = rule_.GroupKey;
        message.Group = rule_.Group;
        message.Description = rule_.Description;
        message.State = rule_.State;
        return message;
    }

    // The field a rule or dependent row names, or null with a complaint.
    Field* NamedField(const QString& name) {
        Field* field = dataSet_.FindField(name);
        if (!field) Malformed(QStringLiteral("the table has no field \"%1\"").arg(name));
        return field;
    }

    // A data-rule code 0 to 9; -1 for an unreadable one (with a complaint).
    int Code(const RuleNumber& code) {
        if (code.value < 0)
            Malformed(QStringLiteral("the data rule code \"%1\" is not a number from 0 to 9")
                          .arg(code.text));
        return code.value;
    }

    // A comparison of codes 2 to 9: the named field against the literal, or
    // against the other field when there is no literal.
    Outcome Evaluate(const QString& fieldName, int code, const QString& literal,
                     const QString& otherName) {
        const Field* left = NamedField(fieldName);
        if (!left) return Outcome::Invalid;
        const Field* other = nullptr;
        // Without a literal the other field must exist and have exactly the same type. An Integer
        // against a LargeInt is therefore Invalid, although both are compared as 64-bit numbers
        // elsewhere.
        if (literal.isEmpty()) {
            if (otherName.isEmpty() || !(other = NamedField(otherName))) return Outcome::Invalid;
            if (other->DataType() != left->DataType()) return Outcome::Invalid;
        }
        // Conversions may raise. Catching here keeps one bad value from ending the whole
        // validation, and the Error outcome keeps it from counting as a violated requirement.
        try {
            return other ? CompareFields(code, *left, *other) : CompareLiteral(code, *left, literal);
        } catch (const Exception& e) {
            Malformed(QStringLiteral("\"%1\" cannot be compared with %2: %3")
                          .arg(literal, left->FieldName(), e.Message()));
            return Outcome::Error;
        }
    }

private:
    Outcome CompareFields(int code, const Field& left, const Field& right) {
        switch (left.DataType()) {
            case FieldType::Integer:
            case FieldType::LargeInt: return Compare(code, left.AsLargeInt(), right.AsLargeInt());
            case FieldType::Float: return Compare(code, left.AsFloat(), right.AsFloat());
            case FieldType::DateTime: return Compare(code, left.AsDateTime(), right.AsDateTime());
            case FieldType::Boolean:
                // Booleans have no order, so only equal and not equal apply.
                return code == 2 || code == 7 ? Compare(code, left.AsBoolean(), right.AsBoolean())
                                              : Outcome::Invalid;
            default: return TextOutcome(code, left, right.AsString());
        }
    }

    Outcome CompareLiteral(int code, const Field& left, const QString& literal) {
        switch (left.DataType()) {
            case FieldType::Integer:
            case FieldType::LargeInt:
                // The check only complains; the comparison still goes ahead with the converted
                // number.
                Readable(HasDigit(literal), literal, left);
                return Compare(code, left.AsLargeInt(), qint64(DigitsToInt(literal)));
            case FieldType::Float:
                Readable(HasDigit(literal), literal, left);
                return Compare(code, left.AsFloat(), DigitsToFloat(literal));
            case FieldType::DateTime:
                return Compare(code, left.AsDateTime(), StrToDate(literal));
            case FieldType::Boolean: {
                const QString word = literal.toUpper();
                // "True" in any case is accepted. A word such as "yes" brings a complaint and an
                // Invalid outcome.
                const bool known = word == u"TRUE" || word == u"FALSE";
                Readable(known, literal, left);
                if (!known || (code != 2 && code != 7)) return Outcome::Invalid;
                return Compare(code, left.AsBoolean(), word == u"TRUE");
            }
            default: return TextOutcome(code, left, literal);
        }
    }

    // Codes 8 and 9 compare texts only.
    Outcome TextOutcome(int code, const Field& left, const QString& right) {
        // Fields of other types are compared through their text for codes 2 to 7, but cannot be
        // searched.
        if (!IsText(left.DataType()) && code > 7) return Outcome::Invalid;
        return CompareText(code, left.AsString(), right);
    }

    void Readable(bool readable, const QString& literal, const Field& field) {
        if (!readable)
            Malformed(QStringLiteral("\"%1\" is not a value of field \"%2\"")
                          .arg(literal, field.FieldName()));
    }

    const Rule& rule_;
    DataSet& dataSet_;
    TValidationMessages& messages_;
    bool complained_ = false;
    bool refused_ = false;
};

const QString kRulesView = QStringLiteral("vwtv_ValidationRules");

// A rule's statement, checked and parsed once; without a command when it
// writes.
struct RuleStatement {
    // An entry without a command is kept as well, so a refused statement is not split into tokens
    // again for every row.
    std::unique_ptr<db::Command> command;
};

// What reading and running one rules connection's rules needs, kept between
// tables and passes: the rules query is reopened with each table's name, so
// the rules are read as stored at that moment; the rules' statements are kept
// by their text.
class KeptRuleStatements {
public:
    // The connection's statements; made afresh when the connection differs
    // or the one they were made for is gone.
    static KeptRuleStatements& For(db::Database* connection) {
        // Each thread has its own set. The pointer turns null when its database is destroyed, so a
        // new database that happens to reuse the address does not inherit the old commands. A null
        // connection is set up afresh on each call.
        thread_local KeptRuleStatements kept;
        if (!kept.connection_ || kept.connection_ != connection) kept.MakeFor(connection);
        return kept;
    }

    // The clearing rules (type 4) and the reporting ones (0, 1, 2, 6 and 8).
    db::Query& Rules() { return rules_; }
    // The dependent rows of the rule whose key is given before it opens.
    db::Query& DependentRows() { return dependentRows_; }
    // Elements of this map stay in place when others are added, which lets StatementOf hand out
    // references.
    std::unordered_map<QString, RuleStatement>& Statements() { return statements_; }

private:
    void MakeFor(db::Database* connection) {
        connection_ = connection;
        // The kept commands are bound to the former connection and cannot serve the new one.
        statements_.clear();
        rules_.Close();
        rules_.SetConnection(connection_);
        rules_.SetSQL(
            QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM ") + kRulesView,
                        QStringLiteral("WHERE (TableName = :TableName) AND ( (RuleType = 4) OR "
                                       "(RuleType = 0) OR (RuleType = 1) OR (RuleType = 2) OR "
                                       "(RuleType = 6) OR (RuleType = 8) )"),
                        QStringLiteral("ORDER BY TableName, ActionType, IfFieldName")});
        // The order by group and member is required: CheckDependentDataRule starts a new group
        // whenever the group number changes.
        dependentRows_.Close();
        dependentRows_.SetConnection(connection_);
        dependentRows_.SetSQL(QStringList{QStringLiteral("SELECT *"),
                                          QStringLiteral("FROM CfgValidationRulesDepData"),
                                          QStringLiteral("WHERE UniqueFKey = :UniqueFKey"),
                                          QStringLiteral("ORDER BY GroupName, GroupMember")});
    }

    QPointer<db::Database> connection_;
    db::Query rules_;
    db::Query dependentRows_;
    std::unordered_map<QString, RuleStatement> statements_;
};

void OpenRules(db::Query& query, const QString& tableName) {
    // The query is reopened even for the same table, so changed rules take effect at the next
    // call. A failure is raised again with the view's name and passes out of ValidateTableRules.
    query.Close();
    query.ParamByName(QStringLiteral("TableName")).SetValue(tableName);
    try {
        query.Open();
    } catch (const Exception& e) {
        throw EDatabaseError(QStringLiteral("The edit rules cannot be read from %1: %2")
                                 .arg(kRulesView, e.Message()));
    }
}

struct CloseAfter {
    db::DataSet& dataSet;
    // Closes on every way out, including an exception, so the kept query is ready for its next
    // parameter value.
    ~CloseAfter() { dataSet.Close(); }
};

// The fields of an open query, found by name once and read at each row. A
// missing field reads as null, or raises when every name is required.
template <std::size_t Count>
class NamedFields {
public:
    NamedFields(const DataSet& dataSet, const std::array<QString, Count>& names,
                bool required = false) {
        for (std::size_t i = 0; i < Count; ++i)
            fields_[i] = required ? &dataSet.FieldByName(names[i]) : dataSet.FindField(names[i]);
    }

    QString Text(std::size_t i) const { return fields_[i] ? fields_[i]->AsString() : QString(); }
    QVariant Value(std::size_t i) const { return fields_[i] ? fields_[i]->Value() : QVariant(); }

private:
    // The pointers belong to the open query, so an object of this class must not be used after the
    // query closes.
    std::array<const Field*, Count> fields_{};
};

// The order must match the list of column names in ReadRules, and rcCount must stay last because
// it gives the array its size.
enum RuleColumn : std::size_t {
    rcUniqueKey,
    rcTableName,
    rcRuleType,
    rcActionType,
    rcIfFieldName,
    rcMessageToUser,
    rcFieldMaxSize,
    rcDateNoPast,
    rcDateNoFuture,
    rcSQLStatement,
    rcGroupKey,
    rcGroup,
    rcDescription,
    rcState,
    rcCount
};

constexpr int kClearingRule = 4;

Rule ReadRule(const NamedFields<rcCount>& fields) {
    Rule rule;
    rule.UniqueKey = fields.Text(rcUniqueKey);
    rule.TableName = fields.Text(rcTableName);
    rule.RuleType = fields.Value(rcRuleType);
    rule.ActionType = fields.Value(rcActionType);
    rule.IfFieldName = fields.Text(rcIfFieldName);
    rule.MessageToUser = fields.Text(rcMessageToUser);
    rule.FieldMaxSize = fields.Value(rcFieldMaxSize);
    // A null flag reads as false, so that limit does not apply.
    rule.DateNoPast = fields.Value(rcDateNoPast).toBool();
    rule.DateNoFuture = fields.Value(rcDateNoFuture).toBool();
    rule.SQLStatement = fields.Text(rcSQLStatement);
    rule.GroupKey = fields.Text(rcGroupKey);
    rule.Group = fields.Text(rcGroup);
    rule.Description = fields.Text(rcDescription);
    rule.State = fields.Text(rcState);
    return rule;
}

// The rules of an open rules query, in its order.
std::vector<Rule> ReadRules(db::Query& rules) {
    std::vector<Rule> read;
    // With no rows there is nothing to look up, so the column names are not resolved.
    if (rules.Eof()) return read;
    const NamedFields<rcCount> fields(
        rules,
        {QStringLiteral("UniqueKey"), QStringLiteral("TableName"), QStringLiteral("RuleType"),
         QStringLiteral("ActionType"), QStringLiteral("IfFieldName"),
         QStringLiteral("MessageToUser"), QStringLiteral("FieldMaxSize"),
         QStringLiteral("DateNoPast"), QStringLiteral("DateNoFuture"),
         QStringLiteral("SQLStatement"), QStringLiteral("GroupUniqueFKey"),
         QStringLiteral("GroupName"), QStringLiteral("Description"), QStringLiteral("State")});
    for (; !rules.Eof(); rules.Next())
        read.push_back(ReadRule(fields));
    return read;
}

// The words of a statement that writes or runs something else.
bool OnlyReads(const QString& sql) {
    static const char* const kWriting[] = {"INSERT", "UPDATE",   "DELETE", "MERGE", "EXEC",
                                           "EXECUTE", "INTO",    "CREATE", "ALTER", "DROP",
                                           "TRUNCATE", "GRANT",  "REVOKE", "DENY"};
    // The comparison is made token by token instead of searching the text, so a column such as
    // LastUpdate is not taken for UPDATE. INTO is listed because SELECT INTO creates a table.
    for (const db::tsql::Token& token : db::tsql::Tokenize(sql))
        for (const char* word : kWriting)
            if (token.IsWord(word)) return false;
    return true;
}

// Serves a single call: the dependent rows it remembers are not refreshed, so a new call needs a
// new object.
class Validation {
public:
    // The rules are those the kept query holds open.
    Validation(DataSet& dataSet, int mode, TRuleFieldMessages& fieldMessages,
               TValidationMessages& messages, KeptRuleStatements& kept,
               db::Database* rulesConnection, bool reportUnnamedSQLRules)
        : dataSet_(dataSet),
          mode_(mode),
          fieldMessages_(fieldMessages),
          messages_(messages),
          connection_(rulesConnection),
          reportUnnamed_(reportUnnamedSQLRules),
          kept_(kept) {}

    void Run() {
        // The rules are copied out first, so applying them does not depend on the position of the
        // rules query.
        const std::vector<Rule> rules = ReadRules(kept_.Rules());
        // Clearing rules first, so that the reporting rules see their outcome.
        ForEachRule(rules, true, [this](RuleRun& run, const Rule& rule) { ClearField(run, rule); });
        ForEachRule(rules, false, [this](RuleRun& run, const Rule& rule) { ApplyRule(run, rule); });
    }

private:
    template <typename Apply>
    void ForEachRule(const std::vector<Rule>& rules, bool clearing, Apply apply) {
        for (const Rule& rule : rules) {
            // A null type converts to 0 and thus falls into the second pass, where ApplyRule skips
            // it.
            if ((rule.RuleType.toInt() == kClearingRule) != clearing) continue;
            // The run is created once per rule and spans all its rows; that is what limits
            // complaints and refusals to one per rule.
            RuleRun run(rule, dataSet_, messages_);
            // Mode 0 checks the current row alone. Any other mode walks all rows once per rule.
            if (mode_ == 0) {
                apply(run, rule);
                continue;
            }
            for (dataSet_.First(); !dataSet_.Eof(); dataSet_.Next()) apply(run, rule);
            // The dataset ends on its first row; the position it had before the walk is not
            // restored.
            dataSet_.First();
        }
    }

    void ClearField(RuleRun& run, const Rule& rule) {
        Field* field = run.NamedField(rule.IfFieldName);
        // A field that is already null is left alone, which avoids a needless edit and post.
        if (!field || field->IsNull()) return;
        WriteField(run, *field, QVariant());
    }

    // The one attempt of a changing rule: the row is posted, or left as it
    // was with the rule's complaint saying why.
    void WriteField(RuleRun& run, Field& field, const QVariant& value) {
        try {
            dataSet_.Edit();
            field.SetValue(value);
            dataSet_.Post();
        } catch (const Exception& e) {
            // Leaving edit mode matters here, because later rules and the move to the next row
            // continue with the same dataset.
            CancelIfEditing(dataSet_);
            run.Malformed(QStringLiteral("field \"%1\" cannot be written: %2")
                              .arg(field.FieldName(), e.Message()));
        }
    }

    void ApplyRule(RuleRun& run, const Rule& rule) {
        if (rule.ActionType.isNull() || rule.RuleType.isNull()) return;
        const int type = rule.RuleType.toInt();
        // Statement rules are taken before the field lookup, since they may name no field and
        // would otherwise draw a complaint.
        if (type == 8) return RunRuleStatement(run, rule);
        Field* field = run.NamedField(rule.IfFieldName);
        if (!field) return;
        switch (type) {
            case 0: return TruncateToFieldMaxSize(run, rule, *field);
            case 1: {
                // The check must run before ThenFields, which reads the dependent rows this call
                // loads. Written as two arguments of one call, their order would not be defined.
                const bool violated = CheckDependentDataRule(run, rule);
                return Report(rule, violated, ThenFields(rule));
            }
            case 2: return Report(rule, IsBlank(dataSet_, rule.IfFieldName));
            case 6: return Report(rule, DateViolated(run, rule, *field));
        }
    }

    void TruncateToFieldMaxSize(RuleRun& run, const Rule& rule, Field& field) {
        bool ok = false;
        const int size = rule.FieldMaxSize.toInt(&ok);
        // A null, unreadable, zero or negative size changes nothing and is reported once.
        if (!ok || size < 1)
            return run.Malformed(QStringLiteral("its maximum size is not a number above 0"));
        // Only longer text is written: size 5 turns "MAPLEWOOD" into "MAPLE", while "MAPLE" itself
        // causes no post. The cut produces no message.
        if (field.AsString().length() <= size) return;
        WriteField(run, field, field.AsString().left(size));
    }

    bool DateViolated(RuleRun& run, const Rule& rule, const Field& field) {
        if (field.DataType() != FieldType::DateTime) {
            run.Malformed(QStringLiteral("field \"%1\" is not a date").arg(rule.IfFieldName));
            return false;
        }
        // A blank date violates neither limit; requiring a date is left to a type 2 rule.
        if (IsBlank(dataSet_, rule.IfFieldName)) return false;
        // The conversion drops the time of day. If today is 45000, then 45000.75 passes both
        // limits, 44999 breaks DateNoPast and 45001 breaks DateNoFuture.
        const qint64 day = qint64(field.AsDateTime());
        const qint64 today = qint64(Now());
        return (rule.DateNoPast && day < today) || (rule.DateNoFuture && day > today);
    }

    // The dependent rows of a type-1 rule, read once per call.
    const QList<DepDataRow>* DependentRows(RuleRun& run, const Rule& rule) {
        auto found = depData_.constFind(rule.UniqueKey);
        // The map has three states: no entry means not read yet, an entry with a list means read,
        // and an entry without one means the read failed. A failed read is thus not repeated for
        // each row.
        if (found != depData_.constEnd()) return found->has_value() ? &**found : nullptr;
        // This inserts the empty entry at once. The reference holds because nothing else is
        // inserted before the method returns, and the caller uses the list before the next
        // insertion.
        std::optional<QList<DepDataRow>>& rows = depData_[rule.UniqueKey];
        db::Query& query = kept_.DependentRows();
        const CloseAfter closeRows{query};
        try {
            query.ParamByName(QStringLiteral("UniqueFKey")).SetValue(rule.UniqueKey);
            query.Open();
            // Set only after a successful open, so a rule without dependent rows has an empty
            // list, which counts as not violated.
            rows.emplace();
            if (!query.Eof()) {
                const NamedFields<9> fields(
                    query,
                    {QStringLiteral("GroupName"), QStringLiteral("LogicalOperator"),
                     QStringLiteral("IfFieldNameDataRule"), QStringLiteral("IfFieldNameIsValue"),
                     QStringLiteral("IfIsFieldName"), QStringLiteral("ThenFieldNameDataRule"),
                     QStringLiteral("ThenFieldName"), QStringLiteral("ThenFieldNameShouldBeValue"),
                     QStringLiteral("ThenShouldBeFieldName")},
                    true);
                for (; !query.Eof(); query.Next())
                    rows->append({fields.Value(0).toInt(), RuleNumber::Read(fields.Value(1), 2),
                                  RuleNumber::Read(fields.Value(2), 9), fields.Text(3).trimmed(),
                                  fields.Text(4).trimmed(), RuleNumber::Read(fields.Value(5), 9),
                                  fields.Text(6).trimmed(), fields.Text(7).trimmed(),
                                  fields.Text(8).trimmed()});
            }
        } catch (const Exception& e) {
            // Drops a partly read list, because checking some of the rows could give a wrong
            // verdict.
            rows.reset();
            run.Malformed(QStringLiteral("its dependent rows cannot be read: ") + e.Message());
            return nullptr;
        }
        return &*rows;
    }

    TDepDataLogicalOperator Operator(RuleRun& run, const RuleNumber& number) {
        if (number.null) return TDepDataLogicalOperator::ddoNone;
        if (number.value >= 0) return TDepDataLogicalOperator(number.value);
        run.Malformed(
            QStringLiteral("the logical operator \"%1\" is not 0, 1 or 2").arg(number.text));
        // An unreadable operator acts like a missing one, and CombineViolations then leaves that
        // entry out unless it is the first.
        return TDepDataLogicalOperator::ddoNone;
    }

    // Judges one data row in two stages: the members of each group are combined first, then the
    // groups. Take group 1 with a violated row and an And row that is met, and group 2 with an Or
    // row that is met. Group 1 is violated, group 2 is not, and Or needs both violated, so the
    // rule is satisfied.
    bool CheckDependentDataRule(RuleRun& run, const Rule& rule) {
        const QList<DepDataRow>* rows = DependentRows(run, rule);
        if (!rows || rows->isEmpty()) return false;
        QList<TDepDataResult> groups;
        QList<TDepDataResult> members;
        TDepDataLogicalOperator groupOperator = TDepDataLogicalOperator::ddoNone;
        int groupName = rows->first().GroupName;
        for (const DepDataRow& row : *rows) {
            const TDepDataLogicalOperator op = Operator(run, row.LogicalOperator);
            // A new number closes the group collected so far. The operator on a group's first row
            // joins the whole group to those before it; within the group it has no effect, because
            // the first member's operator is ignored.
            if (row.GroupName != groupName) {
                groups.append({groupOperator, CombineViolations(members)});
                members.clear();
                groupName = row.GroupName;
                groupOperator = op;
            }
            members.append({op, IfThenRuleViolated(run, rule, row)});
        }
        // The last group has no following row to close it, so it is added here.
        groups.append({groupOperator, CombineViolations(members)});
        return CombineViolations(groups);
    }

    bool IfThenRuleViolated(RuleRun& run, const Rule& rule, const DepDataRow& row) {
        // A row that lacks either code states no complete rule and cannot be violated.
        if (row.IfCode.null || row.ThenCode.null) return false;
        const int ifCode = run.Code(row.IfCode);
        const int thenCode = run.Code(row.ThenCode);
        if (ifCode < 0 || thenCode < 0) return false;
        bool holds = false;
        // Code 1 asks for a blank field and code 0 for a filled one. With code 0 and a filled
        // field, IsBlank is false and so is the right side, so the condition holds.
        if (ifCode <= 1)
            holds = IsBlank(dataSet_, rule.IfFieldName) == (ifCode == 1);
        else
            holds = run.Evaluate(rule.IfFieldName, ifCode, row.IfValue, row.IfOtherField) ==
                    Outcome::Holds;
        // The requirement matters only when the condition holds; Invalid and Error both end here
        // as not holding.
        if (!holds) return false;
        if (thenCode <= 1) {
            // Called only for its complaint. A missing field reads as blank, so code 0, which
            // wants it filled, is still violated.
            run.NamedField(row.ThenField);
            return IsBlank(dataSet_, row.ThenField) == (thenCode == 0);
        }
        const Outcome met =
            run.Evaluate(row.ThenField, thenCode, row.ThenValue, row.ThenOtherField);
        // Invalid counts against the row, while Error does not: a value that could not be
        // converted has already brought a complaint.
        return met == Outcome::Fails || met == Outcome::Invalid;
    }

    QStringList ThenFields(const Rule& rule) const {
        // Collects the fields of all the rule's dependent rows, not just of those that were
        // violated, so every field taking part can be marked.
        QStringList fields;
        if (auto found = depData_.constFind(rule.UniqueKey);
            found != depData_.constEnd() && found->has_value())
            for (const DepDataRow& row : **found)
                if (!row.ThenField.isEmpty()) fields.append(row.ThenField);
        return fields;
    }

    // Types 1, 2 and 6: an unreadable ActionType counts as a warning.
    void Report(const Rule& rule, bool violated, const QStringList& moreFields = {}) {
        if (!violated) return;
        bool ok = false;
        const int type = rule.ActionType.toInt(&ok);
        AddMessage(rule, ok ? type : int(atWarning), rule.MessageToUser.trimmed());
        // Field messages describe the one row shown on a form, so a walk over all rows adds list
        // entries only.
        if (mode_ != 0) return;
        AddFieldMessage(rule.IfFieldName, ok ? type : int(atWarning), rule.MessageToUser.trimmed());
        for (const QString& field : moreFields)
            AddFieldMessage(field, ok ? type : int(atWarning), rule.MessageToUser.trimmed());
    }

    RuleStatement& StatementOf(const Rule& rule) {
        std::unordered_map<QString, RuleStatement>& statements = kept_.Statements();
        auto found = statements.find(rule.SQLStatement);
        // Found by the stored text, so rules sharing the same statement share one command.
        if (found != statements.end()) return found->second;
        RuleStatement made;
        if (OnlyReads(rule.SQLStatement)) {
            QString sql = rule.SQLStatement;
            // The stored text uses the server's @ names while the command expects colon
            // parameters. Case is ignored, so @result works too.
            sql.replace(QStringLiteral("@Result"), QStringLiteral(":Result"), Qt::CaseInsensitive);
            sql.replace(QStringLiteral("@UniqueKey"), QStringLiteral(":UniqueKey"),
                        Qt::CaseInsensitive);
            made.command = std::make_unique<db::Command>();
            made.command->SetConnection(connection_);
            made.command->SetSQL(sql);
            // Execute delivers the verdict through this parameter, so its type and direction must
            // be set beforehand.
            db::Param& result = made.command->ParamByName(QStringLiteral("Result"));
            result.SetDataType(FieldType::Boolean);
            result.SetDirection(db::ParameterDirection::Output);
        }
        // The entry is added only once it is complete; if preparing it raises, nothing is kept and
        // the next row tries again.
        return statements.emplace(rule.SQLStatement, std::move(made)).first->second;
    }

    void RunRuleStatement(RuleRun& run, const Rule& rule) {
        const int type = rule.ActionType.toInt();
        QString message;
        try {
            db::Command* command = StatementOf(rule).command.get();
            if (!command) {
                // The refusal is raised inside the try block so that it is reported in the same
                // form as a failed execution. On later rows the method returns quietly.
                if (!run.FirstRefusal()) return;
                throw EDatabaseError(QStringLiteral("an edit rule's statement may only read"));
            }
            const db::Param& result = command->ParamByName(QStringLiteral("Result"));
            // A statement that does not name the row's key has no use for it.
            if (db::Param* key = command->Params().FindParam(QStringLiteral("UniqueKey"))) {
                const Field* field = dataSet_.FindField(QStringLiteral("UniqueKey"));
                // A dataset without a UniqueKey field passes an empty text, which also replaces
                // the value left from the previous row.
                key->SetValue(field ? field->AsString() : QString());
            }
            command->Execute();
            // True means the row satisfies the rule. A null result reads as false and is reported
            // as a violation.
            if (result.Value().toBool()) return;
            message = rule.MessageToUser.trimmed();
        } catch (const Exception& e) {
            const QString lfcr = QStringLiteral("\n\r");
            message = QStringLiteral("Exception: The ") + rule.TableName +
                      QStringLiteral(" table query edit rule failed to execute this statement:") +
                      lfcr + rule.SQLStatement + lfcr + QStringLiteral(" with this message: ") +
                      lfcr + e.Message();
        }
        AddMessage(rule, type, message);
        const QString field = rule.IfFieldName.trimmed();
        // Unlike Report, this adds a field message in every mode. A rule naming no field gets one
        // only on request, under an empty name.
        if (!field.isEmpty() || reportUnnamed_) AddFieldMessage(field, type, message);
    }

    void AddMessage(const Rule& rule, int type, const QString& text) {
        // The short-lived run is used just to fill in the rule's grouping; its own complaint state
        // plays no part.
        TValidationMessage message = RuleRun(rule, dataSet_, messages_).MessageOf(type);
        message.Message = text;
        messages_.append(message);
    }

    void AddFieldMessage(const QString& field, int type, const QString& text) {
        // MarkRuleControls chooses the colours by this prefix, so its wording must stay in step.
        // Every type but an error is labelled a warning.
        const QString prefix =
            type == atError ? QStringLiteral("Error: ") : QStringLiteral("Warning: ");
        fieldMessages_.append({field, prefix + text});
    }

    DataSet& dataSet_;
    int mode_;
    TRuleFieldMessages& fieldMessages_;
    TValidationMessages& messages_;
    db::Database* connection_;
    bool reportUnnamed_;
    // Per rule key; no value when its rows could not be read.
    QHash<QString, std::optional<QList<DepDataRow>>> depData_;
    KeptRuleStatements& kept_;
};

}  // namespace

bool CombineViolations(const QList<TDepDataResult>& AResults) {
    if (AResults.isEmpty()) return false;
    // Entries are combined strictly from left to right, and the first one's operator is not read.
    // And demands that all are met, so one violation is enough; Or is content with one that is
    // met, so both sides must be violated. For a violated entry, an And entry that is met and an
    // Or entry that is met: true, then true, then false.
    bool violated = AResults.first().Violation;
    for (qsizetype i = 1; i < AResults.size(); ++i) {
        switch (AResults[i].Operator) {
            case TDepDataLogicalOperator::ddoAnd: violated = violated || AResults[i].Violation; break;
            case TDepDataLogicalOperator::ddoOr: violated = violated && AResults[i].Violation; break;
            case TDepDataLogicalOperator::ddoNone: break;
        }
    }
    return violated;
}

QString ResolveRuleTableName(db::DataSet& ADataSet, const QString& ATableName) {
    // A name that was given is returned as it stands, without trimming or removing brackets.
    if (!ATableName.trimmed().isEmpty()) return ATableName;
    const auto* query = qobject_cast<const db::Query*>(&ADataSet);
    if (!query) return {};
    QString text;
    // Each line gets a blank after it, so FROM is also found between blanks when it starts or ends
    // a line.
    for (const QString& line : query->SQL()) text += line + u' ';
    text = text.toUpper();
    const qsizetype from = text.indexOf(QStringLiteral(" FROM "));
    if (from < 0) return {};
    // The 6 is the length of " FROM " with its blanks. "from dbo.[Offense] where" becomes
    // DBO.[OFFENSE], then [OFFENSE] and finally OFFENSE.
    QString name = text.mid(from + 6).trimmed().section(u' ', 0, 0).trimmed().toUpper();
    if (name.startsWith(QStringLiteral("DBO."))) name.remove(0, 4);
    if (name.startsWith(QStringLiteral("[DBO.]"))) name.remove(0, 6);
    if (name.startsWith(u'[')) name.remove(0, 1);
    if (name.endsWith(u']')) name.chop(1);
    return name;
}

void ValidateTableRules(const std::function<db::DataSet&()>& ADataSet, int AMode,
                        TRuleFieldMessages& AFieldMessages, TValidationMessages& AMessages,
                        db::Database* ARulesConnection, const QString& ATableName,
                        bool AReportUnnamedSQLRules) {
    db::DataSet* dataSet = nullptr;
    // The dataset is fetched on first use only. When the table name and the connection are both
    // given and no rules exist for the table, it is not asked for at all. Pending edits are posted
    // first, so that the rules see stored values.
    const auto opened = [&]() -> db::DataSet& {
        if (!dataSet) {
            dataSet = &ADataSet();
            PostIfEditing(*dataSet);
        }
        return *dataSet;
    };
    QString tableName = ATableName;
    db::Database* connection = ARulesConnection;
    bool validated = true;
    if (tableName.trimmed().isEmpty() || !connection) {
        // Either missing detail has to come from the dataset itself, which is possible only for a
        // Query; with any other kind no rules are read.
        const auto* query = qobject_cast<const db::Query*>(&opened());
        validated = query != nullptr;
        tableName = ResolveRuleTableName(*dataSet, ATableName);
        if (query && !connection) connection = query->Connection();
    }
    if (validated && !tableName.isEmpty()) {
        KeptRuleStatements& kept = KeptRuleStatements::For(connection);
        // Declared before the query is opened so that it is closed again even if opening or a rule
        // raises.
        const CloseAfter closeRules{kept.Rules()};
        OpenRules(kept.Rules(), tableName);
        if (!kept.Rules().IsEmpty()) {
            db::DataSet& rows = opened();
            if (qobject_cast<db::Query*>(&rows))
                Validation(rows, AMode, AFieldMessages, AMessages, kept, connection,
                           AReportUnnamedSQLRules)
                    .Run();
        }
    }
    // Warnings first, then by group; a list already in that order stays as it is.
    const auto before = [](const TValidationMessage& a, const TValidationMessage& b) {
        // This reverses the type order used by the message window, which sorts the list anew for
        // itself. The whole list is put in order here, including entries it held before the call.
        if (a.MessageType != b.MessageType) return a.MessageType > b.MessageType;
        return QString::compare(a.Group, b.Group, Qt::CaseInsensitive) < 0;
    };
    if (!std::is_sorted(AMessages.begin(), AMessages.end(), before))
        std::stable_sort(AMessages.begin(), AMessages.end(), before);
}

void ValidateDataSetRules(db::DataSet& ADataSet, int AMode, TRuleFieldMessages& AFieldMessages,
                          TValidationMessages& AMessages, db::Database* ARulesConnection,
                          const QString& ATableName, bool AReportUnnamedSQLRules) {
    // Posts here because ValidateTableRules may finish without touching the dataset when the table
    // has no rules.
    PostIfEditing(ADataSet);
    ValidateTableRules([&]() -> db::DataSet& { return ADataSet; }, AMode, AFieldMessages,
                       AMessages, ARulesConnection, ATableName, AReportUnnamedSQLRules);
}

bool IsDataSetEditing(db::DataSet& ADataSet) {
    // Activity is tested first, so a closed dataset is not asked whether it is empty.
    return ADataSet.Active() && !ADataSet.IsEmpty() &&
           (ADataSet.State() == db::DataSetState::Edit ||
            ADataSet.State() == db::DataSetState::Insert);
}

namespace {

// Runs a step until it succeeds or the attempts are used up, pausing between.
template <typename Step>
bool WithRetry(int attempts, Step step) {
    // Three attempts pause after the first and the second, but not after the last. With zero
    // attempts the step does not run and the result is false. Only the platform's Exception is
    // retried; other exceptions pass through.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            step();
            return true;
        } catch (const Exception&) {
            if (attempt < attempts) DelayTicks(3);
        }
    }
    return false;
}

}  // namespace

bool EditWithRetry(db::DataSet& ADataSet, int AAttempts) {
    if (!ADataSet.Active() || ADataSet.IsEmpty()) return false;
    // A row already being edited counts as success without another Edit call.
    if (IsDataSetEditing(ADataSet)) return true;
    return WithRetry(AAttempts, [&] { ADataSet.Edit(); });
}

bool PostWithRetry(db::DataSet& ADataSet, bool AEditFirst, int AAttempts) {
    // The result can be ignored because the next line checks the state itself. False therefore
    // means either that nothing was being edited or that each attempt failed.
    if (AEditFirst && !IsDataSetEditing(ADataSet)) EditWithRetry(ADataSet, AAttempts);
    if (!IsDataSetEditing(ADataSet)) return false;
    return WithRetry(AAttempts, [&] { ADataSet.Post(); });
}

bool CancelIfEditing(db::DataSet& ADataSet) {
    if (!IsDataSetEditing(ADataSet)) return false;
    try {
        ADataSet.Cancel();
        return true;
    } catch (const Exception&) {
        // A failed cancel is reported like having nothing to cancel, which lets WriteField call
        // this inside its own error handling.
        return false;
    }
}

bool PostIfEditing(db::DataSet& ADataSet) {
    if (!IsDataSetEditing(ADataSet)) return false;
    // One attempt without a pause. If the post fails, the error is swallowed and false is
    // returned, the same as when there was nothing to post.
    return PostWithRetry(ADataSet, false, 1);
}

}  // namespace validation
