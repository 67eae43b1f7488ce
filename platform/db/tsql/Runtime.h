#pragma once

#include "platform/core/Exceptions.h"

#include <QString>

// The pieces of the run-time support that are worth reaching without SQLite.
namespace db::tsql {

// SQL Server's SOUNDEX: H and W do not separate letters of one code.
QString Soundex(const QString& text);

// LIKE with '%', '_', "[set]" and "[^set]", case-blind; the value's trailing
// blanks count only as far as the pattern asks for them.
bool Like(const QString& value, const QString& pattern);

// The texts a LIKE pattern can match lie, in the case-blind order, at or
// above its constant prefix (the part before the first '%', '_' or '[') and
// below upper, a text above every text that begins with the prefix; upper
// is empty when the collation has no such text.
struct LikeRange {
    QString lower;
    QString upper;
};
LikeRange LikePrefixRange(const QString& pattern);

// A CONTAINS condition (words, "phrases", "pre*", AND, OR, AND NOT, NEAR,
// parentheses) as an FTS5 query. Raises EDatabaseError 7630 on a malformed
// condition and 7645 on an empty one.
QString FullTextQuery(const QString& condition);

// A run-time function's error, raised through SQLite as "Msg <number>: text".
// Gives the EDatabaseError with that number back; any other SQLite message
// becomes an EDatabaseError without a number.
EDatabaseError ErrorFromSqliteMessage(const QString& message);

}  // namespace db::tsql
