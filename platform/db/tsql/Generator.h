#pragma once

#include "platform/db/tsql/Ast.h"
#include "platform/db/tsql/Translator.h"

namespace db::tsql {

// Resolves a reference from currentDatabase; an unknown name resolves to
// itself as a table of that database. A database named in front of a table
// of another database raises EDatabaseError 208.
TableInfo ResolveTableName(const Catalogue& catalogue, const TableName& ref,
                           const QString& currentDatabase);

// Whether the expression holds an aggregate (COUNT, MIN, MAX, SUM, AVG) of
// its own SELECT, which makes one row of many.
bool HasAggregate(const ast::Expr& e);

// Types a parsed batch against the catalogue and the parameters' value types
// and generates its SQLite statements into a translation. Raises
// EDatabaseError naming a construct it cannot translate.
void Generate(const std::vector<ast::Statement>& batch, const Catalogue& catalogue,
              const QString& currentDatabase, const ValueTypes& values, Translation& out);

}  // namespace db::tsql
