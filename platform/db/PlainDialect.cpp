/*
 * Turns a statement text into a Translation of exactly one step. A text whose first character
 * after blanks is an opening brace is parsed by CallEscapeReader into a procedure call; other text
 * goes through ScanStatement, which numbers the parameters and decides from the first word whether
 * the step reads or writes. Translate then lists the parameter names in order of first appearance.
 * ConfigureHandle prepares a handle separately, giving it the collation that CompareText
 * implements.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Translation.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

// Plain SQLite SQL with ':Name' parameters and the call escapes, until the
// Transact-SQL dialect takes this place. Result types come from the columns'
// declared types.

namespace db {

namespace {

// TextCollation: letter case and trailing blanks do not count. ASCII texts
// compare byte by byte; others through Unicode case folding.
int CompareText(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    // Only the lengths shrink, so the buffers stay untouched: "Abc  " and "abc" both end up with
    // length 3 and compare equal.
    while (lengthA > 0 && left[lengthA - 1] == ' ')
        --lengthA;
    while (lengthB > 0 && right[lengthB - 1] == ' ')
        --lengthB;
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        // The first non-ASCII byte in either text hands the whole trimmed texts to QString, since
        // single bytes of a UTF-8 sequence cannot be case folded.
        if ((left[i] | right[i]) & 0x80) {
            const QString l = QString::fromUtf8(reinterpret_cast<const char*>(left), lengthA);
            const QString r = QString::fromUtf8(reinterpret_cast<const char*>(right), lengthB);
            return l.compare(r, Qt::CaseInsensitive);
        }
        const int difference = std::tolower(left[i]) - std::tolower(right[i]);
        if (difference != 0) return difference;
    }
    // With an equal common part the shorter text sorts first: "ab" against "abc" gives -1.
    return lengthA - lengthB;
}

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads one escape "{[:Result =] CALL name[;n][(:a, :b)]}".
class CallEscapeReader {
public:
    explicit CallEscapeReader(const QString& text) : text_(text) {}

    // Parses strictly from left to right, each helper leaving pos_ behind what it took. "{:r =
    // CALL dbo.p;1(:a, :b)}" gives returnValue "r", name "dbo.p" and arguments "a" and "b", the
    // colons dropped.
    ProcedureCall Read() {
        ProcedureCall call;
        Expect(u'{');
        if (Peek() == u':') {
            call.returnValue = ParameterName();
            Expect(u'=');
        }
        if (Word().compare(QLatin1String("CALL"), Qt::CaseInsensitive) != 0) Fail();
        call.name = ObjectName();
        // The number after the semicolon must be present but is not kept in the call.
        if (Peek() == u';') {
            ++pos_;
            if (Word().isEmpty()) Fail();
        }
        if (Peek() == u'(') {
            ++pos_;
            // "()" gives no arguments. In a text that ends early, Peek returns a null character,
            // so ParameterName raises the error and the loop cannot run on.
            while (Peek() != u')') {
                if (!call.arguments.empty()) Expect(u',');
                call.arguments.push_back(ParameterName());
            }
            ++pos_;
        }
        Expect(u'}');
        if (Peek() == u';') ++pos_;
        // Only blanks may follow the closing brace and its optional semicolon.
        if (Peek() != QChar()) Fail();
        return call;
    }

private:
    // Skips blanks by moving pos_, so even a call whose result is dropped has an effect: Word and
    // ObjectName rely on it to start at the first character of the name.
    QChar Peek() {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        return pos_ < text_.size() ? text_[pos_] : QChar();
    }
    void Expect(QChar c) {
        if (Peek() != c) Fail();
        ++pos_;
    }
    QString Word() {
        Peek();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_]))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }
    QString ParameterName() {
        Expect(u':');
        const QString name = Word();
        if (name.isEmpty()) Fail();
        return name;
    }
    // Qualified and bracketed parts, as written.
    QString ObjectName() {
        Peek();
        const qsizetype start = pos_;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            // A bracketed part is taken whole, so it may hold blanks or dots; outside brackets a
            // blank ends the name.
            if (c == u'[') {
                const qsizetype close = text_.indexOf(u']', pos_);
                if (close < 0) Fail();
                pos_ = close + 1;
            } else if (IsNameChar(c) || c == u'.') {
                ++pos_;
            } else {
                break;
            }
        }
        if (pos_ == start) Fail();
        return text_.mid(start, pos_ - start);
    }
    [[noreturn]] void Fail() {
        throw EDatabaseError(QStringLiteral("Call escape not understood at position %1: %2")
                                 .arg(pos_ + 1)
                                 .arg(text_));
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

// Copies the statement with each ':Name' replaced by '?n', one number per
// name in any letter case; literals, quoted names and comments stay as they are.
SqlStep ScanStatement(const QString& sql) {
    // The scan goes once through the text, and each branch must move i forward. For example,
    // "select :a, :B, :A" becomes "select ?1, ?2, ?1" with two entries in step.parameters.
    SqlStep step;
    QString out;
    out.reserve(sql.size());
    QString firstWord;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            while (end < n) {
                if (sql[end] == close) {
                    // A doubled closing character stands for itself inside the quotes: in 'it''s'
                    // the scan steps over both middle quotes and stops at the last one.
                    if (end + 1 < n && sql[end + 1] == close) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // A quote left open runs to the end of the text, where end + 1 would lie past it.
            copyUntil(std::min(end + 1, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The line break is left for the next round, which copies it like other characters.
            const qsizetype end = sql.indexOf(u'\n', i);
            copyUntil(end < 0 ? n : end);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
                   (i == 0 || !IsNameChar(sql[i - 1]))) {
            qsizetype end = i + 1;
            while (end < n && IsNameChar(sql[end]))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            // The number comes from the first use of the name, so one bound value serves each
            // repetition. The first spelling is the one kept.
            auto use = std::find_if(
                step.parameters.begin(), step.parameters.end(),
                [&](const auto& p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (use == step.parameters.end()) {
                const int number = static_cast<int>(step.parameters.size()) + 1;
                step.parameters.push_back({name, {number}, {}});
                use = step.parameters.end() - 1;
            }
            out += u'?' + QString::number(use->positions.front());
            i = end;
        } else {
            // Quoted texts and comments were consumed by the branches above, so a comment at the
            // head of the statement does not hide its first word.
            if (firstWord.isEmpty() && c.isLetter()) {
                qsizetype end = i;
                while (end < n && IsNameChar(sql[end]))
                    ++end;
                firstWord = sql.mid(i, end - i);
                copyUntil(end);
                continue;
            }
            out += c;
            ++i;
        }
    }
    static const char* const readers[] = {"SELECT", "WITH", "VALUES", "EXPLAIN"};
    // Writing is the default: an unlisted first word, or a text without one, counts as a write.
    step.effect = StepEffect::WritesSite;
    for (const char* reader : readers)
        if (firstWord.compare(QLatin1String(reader), Qt::CaseInsensitive) == 0)
            step.effect = StepEffect::Reads;
    step.sql = out.toUtf8();
    return step;
}

class PlainDialect : public Dialect {
public:
    // SQLite keeps these settings and collations per connection, so each handle needs this call
    // before it runs statements that name TextCollation.
    void ConfigureHandle(sqlite3* handle) const override {
        // A double-quoted name that resolves to nothing must fail, not become a string.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_create_collation_v2(handle, TextCollation, SQLITE_UTF8, nullptr, CompareText,
                                    nullptr);
    }

    Translation Translate(const QString& sql, const SiteCatalogue&) const override {
        Translation translation;
        // Keeps one entry per name in any letter case, in order of first appearance; for a call
        // the return value therefore comes before the arguments.
        auto appears = [&](const QString& name) {
            for (const QString& known : translation.parameters)
                if (known.compare(name, Qt::CaseInsensitive) == 0) return;
            translation.parameters.push_back(name);
        };
        if (sql.trimmed().startsWith(u'{')) {
            SqlStep step;
            step.effect = StepEffect::CallsProcedure;
            step.call = CallEscapeReader(sql).Read();
            if (!step.call.returnValue.isEmpty()) appears(step.call.returnValue);
            for (const QString& argument : step.call.arguments)
                appears(argument);
            translation.steps.push_back(std::move(step));
        } else {
            SqlStep step = ScanStatement(sql);
            for (const ParameterUse& use : step.parameters)
                appears(use.name);
            translation.steps.push_back(std::move(step));
        }
        return translation;
    }
};

}  // namespace

// One instance serves all callers. It has no data members, and its initialization as a local
// static is thread-safe.
const Dialect& SiteDialect() {
    static const PlainDialect dialect;
    return dialect;
}

}  // namespace db
