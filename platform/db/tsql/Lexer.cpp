/*
 * Turns T-SQL text into a flat list of tokens and words the syntax error for a batch that stops
 * too early. A scanner moves one index through the text, alternately skipping blanks and comments
 * and cutting one token, until the text runs out and an End token closes the list. Each token
 * keeps its start and length in the source, while its text may differ from the source because
 * quotes are removed and doubled ones folded. Unclosed quotes or comments and empty quoted names
 * raise EDatabaseError.
 */
#include "platform/db/tsql/Lexer.h"

#include "platform/core/Exceptions.h"

namespace db::tsql {

bool Token::Is(Kind k, const char* t) const {
    return kind == k && text.compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
}

namespace {

const char* const kReserved[] = {
    "SELECT", "FROM",    "WHERE",  "GROUP",   "ORDER",   "HAVING", "UNION",  "INNER",    "LEFT",
    "RIGHT",  "FULL",    "CROSS",  "OUTER",   "JOIN",    "ON",     "INSERT", "UPDATE",   "DELETE",
    "CREATE", "DROP",    "WITH",   "SET",     "VALUES",  "AND",    "OR",     "NOT",      "AS",
    "INTO",   "CASE",    "WHEN",   "THEN",    "ELSE",    "END",    "IS",     "NULL",     "IN",
    "LIKE",   "BETWEEN", "EXISTS", "ASC",     "DESC",    "BY",     "ALL",    "DISTINCT", "TOP",
    "APPLY",  "IF",      "EXEC",   "EXECUTE", "DECLARE", "BEGIN",  "RETURN", "OUTPUT",   "PERCENT"};

}  // namespace

// Only bare words can be reserved: [select] or "select" arrives as a QuotedName and so stays
// usable as a name.
bool IsReserved(const Token& t) {
    if (t.kind != Token::Word) return false;
    for (const char* word : kReserved)
        if (t.IsWord(word)) return true;
    return false;
}

QString IncompleteStatementMessage(const std::vector<Token>& tokens) {
    // Searches backwards past the End token, so the message names the last thing actually written.
    // A list with nothing else in it gets the general message.
    const auto last = std::find_if(tokens.rbegin(), tokens.rend(),
                                   [](const Token& t) { return t.kind != Token::End; });
    if (last == tokens.rend())
        return QStringLiteral("Incorrect syntax: unexpected end of the statement");
    switch (last->kind) {
        case Token::String:
        case Token::Number:
            return QStringLiteral("Incorrect syntax near a literal.");
        case Token::Parameter:
            // The scanner drops the colon from a parameter's text, so it is put back here.
            // Variables keep their @ and need no such case.
            return QStringLiteral("Incorrect syntax near ':%1'.").arg(last->text);
        default:
            return IsReserved(*last)
                       ? QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(last->text)
                       : QStringLiteral("Incorrect syntax near '%1'.").arg(last->text);
    }
}

namespace {

bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'#';
}
bool IsNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

// Takes a zero-based index and reports it counted from one.
[[noreturn]] void Unterminated(const char* what, int position) {
    throw EDatabaseError(QStringLiteral("Unterminated %1 at position %2")
                             .arg(QLatin1String(what), QString::number(position + 1)));
}

class Scanner {
public:
    explicit Scanner(const QString& sql) : s_(sql) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        while (SkipBlanksAndComments())
            tokens.push_back(Next());
        tokens.push_back(Token{Token::End, QString(), int(s_.size()), 0});
        return tokens;
    }

private:
    // Past the end this yields a null character, which matches no quote, digit or symbol, so
    // callers can look ahead without a bounds check.
    QChar At(qsizetype i) const { return i < s_.size() ? s_[i] : QChar(); }

    bool SkipBlanksAndComments() {
        for (;;) {
            while (p_ < s_.size() && s_[p_].isSpace())
                ++p_;
            if (At(p_) == u'-' && At(p_ + 1) == u'-') {
                while (p_ < s_.size() && s_[p_] != u'\n')
                    ++p_;
            } else if (At(p_) == u'/' && At(p_ + 1) == u'*') {
                const qsizetype end = s_.indexOf(QLatin1String("*/"), p_ + 2);
                if (end < 0) Unterminated("comment", int(p_));
                p_ = end + 2;
            } else {
                return p_ < s_.size();
            }
        }
    }

    // Text up to the closing quote; a doubled quote stands for itself.
    QString Quoted(QChar close, const char* what) {
        const qsizetype start = p_;
        QString text;
        for (++p_;; ++p_) {
            if (p_ >= s_.size()) Unterminated(what, int(start));
            if (s_[p_] == close) {
                // With 'it''s' the first inner quote is followed by another, so one is skipped and
                // one kept, giving it's. The last quote has no twin and ends the loop.
                if (At(p_ + 1) != close) break;
                ++p_;
            }
            text += s_[p_];
        }
        ++p_;
        return text;
    }

    // The length is measured from start to the current index, so the whole token must be consumed
    // before this runs.
    Token Make(Token::Kind kind, QString text, qsizetype start) {
        return Token{kind, std::move(text), int(start), int(p_ - start)};
    }

    Token Next() {
        const qsizetype start = p_;
        const QChar c = s_[p_];
        // Must precede the name test, or N'abc' would split into the word N and a string. The
        // token's start includes the N.
        if ((c == u'N' || c == u'n') && At(p_ + 1) == u'\'') {
            ++p_;
            Token t = Make(Token::String, Quoted(u'\'', "string literal"), start);
            t.unicode = true;
            return t;
        }
        if (c == u'\'') return Make(Token::String, Quoted(u'\'', "string literal"), start);
        if (c == u'[' || c == u'"') {
            const QString name =
                c == u'[' ? Quoted(u']', "bracketed name") : Quoted(u'"', "quoted name");
            if (name.isEmpty())
                throw EDatabaseError(QStringLiteral("An object or column name is missing or empty "
                                                    "(position %1)")
                                         .arg(start + 1),
                                     1038);
            return Make(Token::QuotedName, name, start);
        }
        if (c.isDigit() || (c == u'.' && At(p_ + 1).isDigit())) return NumberToken(start);
        if (IsNameStart(c)) {
            while (p_ < s_.size() && IsNamePart(s_[p_]))
                ++p_;
            return Make(Token::Word, s_.mid(start, p_ - start), start);
        }
        // A colon or @ with no name after it falls through and becomes a plain symbol. For
        // @@ROWCOUNT both signs stay in the Variable's text.
        if ((c == u':' || c == u'@') && (IsNameStart(At(p_ + 1)) || At(p_ + 1) == u'@')) {
            ++p_;
            while (At(p_) == u'@')
                ++p_;
            while (p_ < s_.size() && IsNamePart(s_[p_]))
                ++p_;
            if (c == u':') return Make(Token::Parameter, s_.mid(start + 1, p_ - start - 1), start);
            return Make(Token::Variable, s_.mid(start, p_ - start), start);
        }
        // Tried before single characters, so "<=" is one symbol rather than two.
        static const char* const pairs[] = {"<>", "!=", "<=", ">=", "!<", "!>"};
        for (const char* pair : pairs) {
            if (c == QLatin1Char(pair[0]) && At(p_ + 1) == QLatin1Char(pair[1])) {
                p_ += 2;
                return Make(Token::Symbol, QString::fromLatin1(pair), start);
            }
        }
        ++p_;
        return Make(Token::Symbol, QString(c), start);
    }

    // Digits with an optional fraction and exponent. A letter right after the
    // digits starts the next token ("= 1WHERE").
    Token NumberToken(qsizetype start) {
        while (At(p_).isDigit())
            ++p_;
        if (At(p_) == u'.') {
            ++p_;
            while (At(p_).isDigit())
                ++p_;
        }
        if ((At(p_) == u'e' || At(p_) == u'E')) {
            // Looks ahead on a copy of the index and commits only if a digit follows: "1e+5" is
            // one number, while "1e" gives the number 1 and then the word e.
            qsizetype q = p_ + 1;
            if (At(q) == u'+' || At(q) == u'-') ++q;
            if (At(q).isDigit()) {
                p_ = q;
                while (At(p_).isDigit())
                    ++p_;
            }
        }
        return Make(Token::Number, s_.mid(start, p_ - start), start);
    }

    // Held by reference, so the SQL string must outlive the scanner.
    const QString& s_;
    qsizetype p_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(const QString& sql) {
    return Scanner(sql).Run();
}

}  // namespace db::tsql
