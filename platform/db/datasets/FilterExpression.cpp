/*
 * Turns a filter text into a tree of nodes, which can then be tested against field values as often
 * as needed. The constructor runs a recursive descent parser and raises EDatabaseError for text
 * outside the language. Evaluation walks the tree, asks the caller's function for each field it
 * meets, and compares the values as dates, numbers, booleans or texts according to their types.
 * Nothing in the tree changes after parsing.
 */
#include "platform/db/datasets/FilterExpression.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QDateTime>
#include <vector>

namespace db {

// And and Or use both children, Not uses left alone with right null, and Compare uses only a, op
// and b.
struct FilterExpression::Node {
    enum class Kind { And, Or, Not, Compare };
    struct Operand {
        bool isField = false;
        QString name;
        QVariant constant;
    };
    Kind kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    Operand a, b;
    QString op;
};

namespace {

using Node = FilterExpression::Node;

// Each precedence level has its own method, Or calling And calling Not, so the loosest operator
// ends up nearest the root. text_ is a reference, so the parsed string must outlive the parser.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    std::unique_ptr<Node> Parse() {
        auto node = Or();
        if (Skip() < text_.size()) Fail(QStringLiteral("unexpected text"));
        return node;
    }

private:
    qsizetype Skip() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        return pos_;
    }
    bool IsWordChar(qsizetype i) const {
        return i < text_.size() && (text_[i].isLetterOrNumber() || text_[i] == u'_');
    }
    // The keyword at the cursor, taken when it is one.
    bool Keyword(const char* word) {
        Skip();
        const QLatin1String w(word);
        // The word must also end here, so that ORDER is not read as OR followed by DER.
        if (text_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0 ||
            IsWordChar(pos_ + w.size()))
            return false;
        pos_ += w.size();
        return true;
    }
    std::unique_ptr<Node> Binary(Node::Kind kind, std::unique_ptr<Node> left,
                                 std::unique_ptr<Node> right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }
    std::unique_ptr<Node> Or() {
        auto node = And();
        while (Keyword("OR"))
            node = Binary(Node::Kind::Or, std::move(node), And());
        return node;
    }
    std::unique_ptr<Node> And() {
        auto node = Not();
        while (Keyword("AND"))
            node = Binary(Node::Kind::And, std::move(node), Not());
        return node;
    }
    std::unique_ptr<Node> Not() {
        // NOT takes only the next comparison or parenthesis: NOT A = 1 AND B = 2 means (NOT A = 1)
        // AND B = 2.
        if (Keyword("NOT")) return Binary(Node::Kind::Not, Not(), nullptr);
        if (Skip() < text_.size() && text_[pos_] == u'(') {
            ++pos_;
            auto node = Or();
            if (Skip() >= text_.size() || text_[pos_] != u')') Fail(QStringLiteral("')' expected"));
            ++pos_;
            return node;
        }
        auto node = std::make_unique<Node>();
        node->a = Operand();
        node->op = Operator();
        node->b = Operand();
        return node;
    }
    QString Operator() {
        Skip();
        // Two-character operators come first; otherwise <= would be taken as < and leave the =
        // where an operand must start.
        for (const char* op : {"<>", "<=", ">=", "!=", "=", "<", ">"}) {
            const QLatin1String o(op);
            if (text_.mid(pos_, o.size()) == o) {
                pos_ += o.size();
                return o == QLatin1String("!=") ? QStringLiteral("<>") : QString(o);
            }
        }
        Fail(QStringLiteral("comparison expected"));
    }
    Node::Operand Operand() {
        Skip();
        if (pos_ >= text_.size()) Fail(QStringLiteral("operand expected"));
        const QChar c = text_[pos_];
        if (c == u'\'') return {false, {}, Quoted(u'\'')};
        if (c == u'[' || c == u'"') return {true, Quoted(c == u'[' ? u']' : u'"'), {}};
        if (c.isDigit() || c == u'-' || c == u'.') {
            const qsizetype start = pos_++;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == u'.'))
                ++pos_;
            bool ok = false;
            const double value = text_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok) Fail(QStringLiteral("number expected"));
            return {false, {}, value};
        }
        if (!IsWordChar(pos_)) Fail(QStringLiteral("operand expected"));
        if (Keyword("TRUE")) return {false, {}, true};
        if (Keyword("FALSE")) return {false, {}, false};
        const qsizetype start = pos_;
        while (IsWordChar(pos_))
            ++pos_;
        return {true, text_.mid(start, pos_ - start), {}};
    }
    QString Quoted(QChar close) {
        QString value;
        ++pos_;
        for (;; ++pos_) {
            if (pos_ >= text_.size()) Fail(QStringLiteral("unterminated quote"));
            if (text_[pos_] == close) {
                // A doubled quote stands for one quote inside the text, so 'it''s' gives it's.
                // Brackets have no such escape: the first ] ends the name.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == close && close != u']') {
                    ++pos_;
                } else {
                    ++pos_;
                    return value;
                }
            }
            value += text_[pos_];
        }
    }
    [[noreturn]] void Fail(const QString& what) {
        // The three-argument arg fills all places in one pass, so a %1 inside the filter text
        // stays as it is. The position counts from 1.
        throw EDatabaseError(
            QStringLiteral("Filter expression incorrectly formatted (%1 at %2): %3")
                .arg(what, QString::number(pos_ + 1), text_));
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

// Bool counts as a number, so that TRUE matches a field holding 1.
bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// <0, 0 or >0; nullopt when the two cannot be compared.
std::optional<int> Compare(const QVariant& a, const QVariant& b, bool caseInsensitive) {
    // A date compares only with another date or a text that parses as one; against a number the
    // result is nullopt, which makes even <> false.
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime) {
        auto asDate = [](const QVariant& v) -> std::optional<QDateTime> {
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
            TDateTime value;
            if (v.typeId() == QMetaType::QString && TryStrToDateTime(v.toString(), value))
                return DateTimeToQDateTime(value);
            return std::nullopt;
        };
        const auto x = asDate(a), y = asDate(b);
        if (!x || !y) return std::nullopt;
        return *x < *y ? -1 : *x == *y ? 0 : 1;
    }
    if (IsNumber(a) || IsNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        // A text that converts is compared as a number: '10' against 9 is greater, though as texts
        // '10' would sort first. Two texts never get here and are compared as texts, even when
        // both look numeric.
        if (okA && okB) return x < y ? -1 : x == y ? 0 : 1;
        if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) {
            auto asBool = [](const QVariant& v) -> std::optional<bool> {
                const QString t = v.toString().trimmed().toLower();
                if (t == QLatin1String("true")) return true;
                if (t == QLatin1String("false")) return false;
                return std::nullopt;
            };
            const auto p = asBool(a), q = asBool(b);
            if (p && q) return int(*p) - int(*q);
        }
    }
    const int c = QString::compare(a.toString(), b.toString(),
                                   caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c;
}

bool Evaluate(const Node& node, const FilterExpression::FieldValues& fields, bool caseInsensitive) {
    switch (node.kind) {
        case Node::Kind::And:
            // The right side is skipped when the left decides, so an unknown field name there goes
            // unreported for that row.
            return Evaluate(*node.left, fields, caseInsensitive) &&
                   Evaluate(*node.right, fields, caseInsensitive);
        case Node::Kind::Or:
            return Evaluate(*node.left, fields, caseInsensitive) ||
                   Evaluate(*node.right, fields, caseInsensitive);
        case Node::Kind::Not:
            // A comparison with null is plain false, not unknown as in SQL, so NOT (A = 1) holds
            // for a row where A is null.
            return !Evaluate(*node.left, fields, caseInsensitive);
        case Node::Kind::Compare:
            break;
    }
    auto value = [&](const Node::Operand& operand) {
        if (!operand.isField) return operand.constant;
        const auto v = fields(operand.name);
        if (!v) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(operand.name));
        return *v;
    };
    const QVariant a = value(node.a), b = value(node.b);
    if (a.isNull() || b.isNull()) return false;
    const auto c = Compare(a, b, caseInsensitive);
    if (!c) return false;
    if (node.op == QLatin1String("=")) return *c == 0;
    if (node.op == QLatin1String("<>")) return *c != 0;
    if (node.op == QLatin1String("<")) return *c < 0;
    if (node.op == QLatin1String(">")) return *c > 0;
    if (node.op == QLatin1String("<=")) return *c <= 0;
    // Operator yields six spellings, != having become <>, so only >= is left here.
    return *c >= 0;
}

}  // namespace

// root_ is not null after this, as Parse returns a tree or throws. The parser is gone by the end
// of the initializer, so its reference to text stays valid.
FilterExpression::FilterExpression(const QString& text) : root_(Parser(text).Parse()) {}

// Defined here because unique_ptr needs the complete Node to delete it.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::Evaluate(const FieldValues& fields, bool caseInsensitive) const {
    return db::Evaluate(*root_, fields, caseInsensitive);
}

}  // namespace db
