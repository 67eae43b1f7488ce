#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the datasets read from and change in a statement's text. Literals,
// quoted names and comments are skipped, and only the outermost level of
// the first SELECT counts, so a subquery's WHERE or ORDER BY is never taken
// for the statement's own.

namespace db {

// ':Name' parameters, each once (any letter case), in order of appearance.
QStringList SqlParamNames(const QString& sql);
// '&Name' macros, each once, in order of appearance.
QStringList SqlMacroNames(const QString& sql);
// Every '&Name' replaced by what value gives for the name.
QString ExpandSqlMacros(const QString& sql, const std::function<QString(const QString&)>& value);

// The ORDER BY clause without the words ORDER BY, trimmed; empty when none.
QString SqlOrderBy(const QString& sql);
// Replaces the ORDER BY clause; a list separated by ';' becomes a comma
// list, an empty one removes the clause. A new clause goes on a line of its own.
QString SetSqlOrderBy(const QString& sql, const QString& orderBy);
// The statement with condition ANDed into its WHERE clause, or given one.
QString AddSqlCondition(const QString& sql, const QString& condition);

// The first table of the FROM clause as written ("Offense..Off_Per") and
// its alias; both empty when FROM is missing or starts with a subquery.
struct SqlTableRef {
    QString name;
    QString alias;
};
SqlTableRef FirstSqlTable(const QString& sql);

// "[Off_Per]", "[Offense]..[Off_Per]": each part in brackets, ']' doubled.
QString QuoteSqlName(const QString& name);

}  // namespace db
