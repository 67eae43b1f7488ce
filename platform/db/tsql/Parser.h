#pragma once

#include "platform/db/tsql/Ast.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db::tsql {

// Parses a batch: statements follow each other with or without ';', a new one
// starting wherever a statement keyword stands at the top level. Raises
// EDatabaseError naming the position and token, or the unsupported construct.
std::vector<ast::Statement> ParseBatch(const QString& sql);
// The text of each statement of a batch, without its ';'.
QStringList SplitBatch(const QString& sql);

// Parses a table reference as written: [database.][schema.]name.
TableName ParseTableReference(const QString& text);

// Parses a declared type in T-SQL form ("varchar(50)", "Integer").
TypeInfo ParseDeclaredType(const QString& text);

}  // namespace db::tsql
