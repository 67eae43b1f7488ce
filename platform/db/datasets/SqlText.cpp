/*
 * Reads and edits SQL text through a small tokenizer instead of a full parser. Tokenize splits the
 * text into tokens that remember their position and parenthesis depth; Clauses then notes where
 * the outermost clauses start. The edits cut the original string at those positions and insert
 * text, so the rest of the statement keeps its spacing and comments. Tokens hold views into the
 * string they came from, so that string must stay alive and unchanged while they are used.
 */
#include "platform/db/datasets/SqlText.h"

#include <QHash>
#include <optional>
#include <vector>

namespace db {

namespace {

enum class TokenKind { Word, QuotedName, Text, Param, Macro, Symbol };

// pos and end cover the token as written, with its quotes or its ':' or '&' mark, while text
// leaves those out. An opening and a closing parenthesis both carry the depth outside them.
struct Token {
    TokenKind kind;
    qsizetype pos;
    qsizetype end;
    int depth;  // of parentheses around the token
    QStringView text;
    // Only bare words match, so a column written as [Order] is not taken for the keyword.
    bool Is(const char* word) const {
        return kind == TokenKind::Word &&
               text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char c) const { return kind == TokenKind::Symbol && text == QChar(c); }
};

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

std::vector<Token> Tokenize(const QString& sql) {
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    int depth = 0;
    qsizetype i = 0;
    // Also moves i past the token, so the branches that call it must not advance i themselves.
    auto add = [&](TokenKind kind, qsizetype start, qsizetype end, QStringView text) {
        tokens.push_back({kind, start, end, depth, text});
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            // The line break itself is left for the whitespace branch; a comment with no end runs
            // to the end of the text.
            i = end < 0 ? n : end;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = i + 1;
            // A doubled closing mark is part of the content and is stepped over as a pair: in
            // 'it''s' the scan passes both middle quotes and stops at the last one. The token's
            // text keeps them doubled.
            while (end < n && !(sql[end] == close && !(end + 1 < n && sql[end + 1] == close)))
                end += sql[end] == close ? 2 : 1;
            end = std::min(end + 1, n);
            // A lone quote at the very end would give -1, which QStringView::mid reads as "all the
            // rest".
            const qsizetype inner = std::max(end - i - 2, qsizetype(0));
            add(c == u'\'' ? TokenKind::Text : TokenKind::QuotedName, i, end,
                QStringView(sql).mid(i + 1, inner));
        } else if ((c == u':' || c == u'&') && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
                   (i == 0 || (!IsNameChar(sql[i - 1]) && sql[i - 1] != u':'))) {
            // The mark counts only before a letter or underscore and not after a name character or
            // another ':', so neither 10:30 nor a::b holds a parameter.
            qsizetype end = i + 1;
            while (end < n && IsNameChar(sql[end]))
                ++end;
            add(c == u':' ? TokenKind::Param : TokenKind::Macro, i, end,
                QStringView(sql).mid(i + 1, end - i - 1));
        } else if (IsNameChar(c)) {
            // Numbers become Word tokens too, since digits are name characters.
            qsizetype end = i;
            while (end < n && IsNameChar(sql[end]))
                ++end;
            add(TokenKind::Word, i, end, QStringView(sql).mid(i, end - i));
        } else {
            // Lowered before the ')' is added and raised after the '(' is, so that both lie at the
            // outer level and only what is between them is deeper.
            if (c == u')') --depth;
            add(TokenKind::Symbol, i, i + 1, QStringView(sql).mid(i, 1));
            if (c == u'(') ++depth;
        }
    }
    return tokens;
}

QStringList NamesOf(const QString& sql, TokenKind kind) {
    QStringList names;
    // Names are compared without case and the first spelling is kept: ":Id" and later ":ID" give
    // just "Id".
    for (const Token& token : Tokenize(sql))
        if (token.kind == kind && !names.contains(token.text.toString(), Qt::CaseInsensitive))
            names << token.text.toString();
    return names;
}

// The outermost clauses of the first SELECT, as token indexes.
struct Clauses {
    std::vector<Token> tokens;
    std::optional<std::size_t> from, where, groupBy, having, orderBy;
    std::size_t selectEnd = 0;     // the first token after the first SELECT: UNION, ';' or the end
    std::size_t statementEnd = 0;  // the first ';' or the end

    explicit Clauses(const QString& sql) : tokens(Tokenize(sql)) {
        // Both ends start past the last token, which stands for "no UNION and no ';' found".
        selectEnd = statementEnd = tokens.size();
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            // Skips subqueries, and with them the ORDER BY inside an OVER (...) clause.
            if (t.depth != 0) continue;
            // GROUP and ORDER count only when BY is the next token, so a token after *orderBy is
            // certain to exist.
            const bool by = i + 1 < tokens.size() && tokens[i + 1].Is("BY");
            if (t.IsSymbol(';')) {
                // The minimum keeps an earlier UNION as the end of the first SELECT.
                selectEnd = std::min(selectEnd, i);
                statementEnd = i;
                break;
            }
            if (t.Is("ORDER") && by) {
                orderBy = i;  // the ORDER BY of a UNION belongs to the whole statement
                continue;
            }
            // Past the first SELECT, only ';' and ORDER BY still matter.
            if (selectEnd < tokens.size()) continue;
            if (t.Is("UNION") || t.Is("EXCEPT") || t.Is("INTERSECT"))
                selectEnd = i;
            else if (t.Is("FROM") && !from)
                from = i;
            else if (t.Is("WHERE") && !where)
                where = i;
            else if (t.Is("GROUP") && by)
                groupBy = i;
            else if (t.Is("HAVING"))
                having = i;
        }
    }
    qsizetype PosOf(std::size_t token, const QString& sql) const {
        return token < tokens.size() ? tokens[token].pos : sql.size();
    }
    // Where the text of the clause that starts at token ends: after its last token.
    qsizetype EndBefore(std::size_t next, const QString& sql) const {
        // Taking the end of the token before next leaves out trailing blanks and comments, so text
        // inserted there cannot fall inside a closing "--" comment.
        return next == 0 ? 0 : next <= tokens.size() ? tokens[next - 1].end : sql.size();
    }
};

}  // namespace

QStringList SqlParamNames(const QString& sql) {
    return NamesOf(sql, TokenKind::Param);
}

QStringList SqlMacroNames(const QString& sql) {
    return NamesOf(sql, TokenKind::Macro);
}

QString ExpandSqlMacros(const QString& sql, const std::function<QString(const QString&)>& value) {
    QString out;
    qsizetype copied = 0;
    // Only the given text is tokenized: an '&Name' within a literal stays as it is, and one
    // brought in by a value is not expanded again.
    for (const Token& token : Tokenize(sql)) {
        if (token.kind != TokenKind::Macro) continue;
        out += QStringView(sql).mid(copied, token.pos - copied);
        out += value(token.text.toString());
        copied = token.end;
    }
    // Copies what follows the last macro, or the whole text when there is none.
    out += QStringView(sql).mid(copied);
    return out;
}

QString SqlOrderBy(const QString& sql) {
    const Clauses clauses(sql);
    if (!clauses.orderBy) return {};
    // The token after ORDER is BY, and the clause's text begins where it ends.
    const qsizetype start = clauses.tokens[*clauses.orderBy + 1].end;
    return sql.mid(start, clauses.EndBefore(clauses.statementEnd, sql) - start).trimmed();
}

// Replaces, removes or appends the clause, and leaves a closing ';' and what follows it in place.
// The list "a; b DESC" becomes "ORDER BY a, b DESC".
QString SetSqlOrderBy(const QString& sql, const QString& orderBy) {
    QStringList items = orderBy.split(u';', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    // A list of only blanks and ';' ends up empty here, and so removes the clause.
    items.removeAll(QString());
    const QString clause =
        items.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + items.join(u", ");
    const Clauses clauses(sql);
    if (clauses.orderBy) {
        qsizetype start = clauses.tokens[*clauses.orderBy].pos;
        const qsizetype end = clauses.EndBefore(clauses.statementEnd, sql);
        // The blanks before the clause go with it: "SELECT * FROM T ORDER BY a" becomes "SELECT *
        // FROM T" with nothing trailing.
        if (clause.isEmpty())
            while (start > 0 && sql[start - 1].isSpace())
                --start;
        return sql.left(start) + clause + sql.mid(end);
    }
    if (clause.isEmpty()) return sql;
    const qsizetype end = clauses.EndBefore(clauses.statementEnd, sql);
    // The clause goes in after the last token, ahead of any trailing comment or ';'.
    return sql.left(end) + u'\n' + clause + sql.mid(end);
}

QString AddSqlCondition(const QString& sql, const QString& condition) {
    if (condition.trimmed().isEmpty()) return sql;
    const Clauses clauses(sql);
    // The condition belongs before the first clause that follows WHERE, or before the end of the
    // first SELECT when there is none.
    std::size_t next = clauses.selectEnd;
    // A clause that stands before WHERE is ignored, as it would put the end of the condition ahead
    // of its start.
    for (const auto& clause : {clauses.groupBy, clauses.having, clauses.orderBy})
        if (clause && (!clauses.where || *clause > *clauses.where)) next = std::min(next, *clause);
    const qsizetype end = clauses.EndBefore(next, sql);
    if (clauses.where) {
        const qsizetype start = clauses.tokens[*clauses.where].end;
        // Both sides need parentheses because AND binds tighter than OR: "a = 1 OR b = 2" with "1
        // = 2" becomes "(a = 1 OR b = 2) AND (1 = 2)". Without them, rows with a = 1 would still
        // come through.
        return sql.left(start) + QStringLiteral(" (") + sql.mid(start, end - start).trimmed() +
               QStringLiteral(") AND (") + condition + u')' + sql.mid(end);
    }
    // With no WHERE, "SELECT * FROM T ORDER BY a" becomes "SELECT * FROM T WHERE 1 = 2 ORDER BY
    // a".
    return sql.left(end) + QStringLiteral(" WHERE ") + condition + sql.mid(end);
}

namespace {

SqlTableRef ReadFirstSqlTable(const QString& sql) {
    const Clauses clauses(sql);
    if (!clauses.from) return {};
    const auto& t = clauses.tokens;
    std::size_t i = *clauses.from + 1;
    SqlTableRef ref;
    auto isName = [&](std::size_t k) {
        return k < t.size() && (t[k].kind == TokenKind::Word || t[k].kind == TokenKind::QuotedName);
    };
    qsizetype start = -1;
    qsizetype end = -1;
    while (i < t.size() && (isName(i) || t[i].IsSymbol('.'))) {
        if (start < 0) start = t[i].pos;
        end = t[i].end;
        ++i;
        // Two names with no dot between them are a table and its alias. In "A..B x" the loop takes
        // A, both dots and B, then stops before x.
        if (i < t.size() && isName(i) && isName(i - 1)) break;  // the alias follows
    }
    // A table-valued function's rows belong to no table that could be
    // written; a bare name in parentheses is the older form of a table hint.
    const bool hint = i + 2 < t.size() && t[i + 1].kind == TokenKind::Word &&
                      (t[i + 2].IsSymbol(')') || t[i + 2].IsSymbol(','));
    // A subquery starts with '(', so the loop takes nothing and start stays -1; "F()" stops at its
    // parenthesis and is no hint. Both give an empty name.
    if (start < 0 || (i < t.size() && t[i].IsSymbol('(') && !hint)) return {};
    // Cut from the original text, so brackets and empty parts such as ".." stay as written.
    ref.name = sql.mid(start, end - start);
    if (i < t.size() && t[i].Is("AS")) ++i;
    // Words that may follow a table with no alias. Is matches bare words only, so a bracketed
    // [Left] still counts as an alias.
    static const char* const notAliases[] = {
        "WHERE", "JOIN", "INNER", "LEFT",  "RIGHT", "FULL",   "CROSS",  "OUTER",
        "ON",    "WITH", "GROUP", "ORDER", "UNION", "HAVING", "EXCEPT", "INTERSECT"};
    if (isName(i)) {
        bool alias = true;
        for (const char* word : notAliases)
            alias = alias && !t[i].Is(word);
        if (alias) ref.alias = t[i].text.toString();
    }
    return ref;
}

}  // namespace

// Every dataset asks at its first open, and data modules are made per use:
// each text is read once per thread.
SqlTableRef FirstSqlTable(const QString& sql) {
    // One table per thread needs no lock. The text is the whole key, so an entry cannot go stale.
    thread_local QHash<QString, SqlTableRef> read;
    if (const auto known = read.constFind(sql); known != read.cend()) return *known;
    // Emptied as a whole at 512 texts, which bounds the memory where statements are built with
    // changing text.
    if (read.size() >= 512) read.clear();
    return *read.insert(sql, ReadFirstSqlTable(sql));
}

// Splits the name at its dots and brackets each part; an empty part stays empty, so "A..B" gives
// "[A]..[B]".
QString QuoteSqlName(const QString& name) {
    QStringList parts;
    for (const Token& token : Tokenize(name)) {
        if (token.IsSymbol('.')) {
            parts << QString();
            continue;
        }
        if (parts.isEmpty()) parts << QString();
        // Quotes already present are undone first, so a quoted name is not quoted twice: "[a]]b]"
        // is read as a]b and comes out as "[a]]b]" again.
        QString bare = token.kind == TokenKind::QuotedName
                           ? token.text.toString()
                                 .replace(QStringLiteral("]]"), QStringLiteral("]"))
                                 .replace(QStringLiteral("\"\""), QStringLiteral("\""))
                           : token.text.toString();
        parts.last() = u'[' + bare.replace(u']', QStringLiteral("]]")) + u']';
    }
    return parts.join(u'.');
}

}  // namespace db
