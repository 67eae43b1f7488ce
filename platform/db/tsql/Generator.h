#pragma once

#include "platform/db/tsql/Ast.h"
#include "platform/db/tsql/Translator.h"

namespace db::tsql {

// Types a parsed batch against the catalogue and generates its SQLite
// statements into a translation. Raises EDatabaseError naming a construct it
// cannot translate.
void Generate(const std::vector<ast::Statement>& batch, const Catalogue& catalogue,
              const QString& currentDatabase, Translation& out);

}  // namespace db::tsql
