#pragma once

#include "platform/db/tsql/Translator.h"

#include <QString>

// Pieces of generated SQLite text.
namespace db::tsql {

// A quoted identifier.
inline QString Quote(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Names (of tables, columns, views, objects) compare without regard to case.
inline bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A text literal of SQLite. SQLite ends a statement's text at a NUL, so
// characters below 32 are written as char() calls concatenated with the rest.
QString TextLiteral(const QString& text);

// The collation clause every text comparison carries.
inline QString CollateClause() {
    return QStringLiteral(" COLLATE \"%1\"").arg(QLatin1String(kCollation));
}

}  // namespace db::tsql
