#pragma once

#include "platform/db/tsql/Catalogue.h"

#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3;

namespace db::tsql::test {

// A table-valued function as the registry would provide it: an eponymous
// virtual table whose hidden columns take the arguments.
struct TableFunction {
    std::vector<ColumnInfo> columns;
    int arguments = 0;
    std::function<std::vector<QVariantList>(const QVariantList& arguments)> rows;
};
void RegisterTableFunction(sqlite3* db, const QString& name, TableFunction function);

// Server objects for the semantics tests: fntv_Count(n), the rows Value =
// 1..n (none for a null n), and fntv_Next(text), the text's length + 1.
void RegisterTestFunctions(sqlite3* db);

// Stand-ins for every function of a catalogue: scalar ones give NULL,
// table-valued ones no rows. Enough to prepare statements that call them.
void RegisterStandIns(sqlite3* db, const std::vector<FunctionInfo>& functions);

}  // namespace db::tsql::test
