#pragma once

struct sqlite3;

namespace db::tsql::test {

// Server objects for the tests, as the registry would provide them:
// fntv_Count(n), a table-valued function giving the rows Value = 1..n (none
// for a null n), and fntv_Next(text), a scalar function giving the text's
// length + 1.
void RegisterTestFunctions(sqlite3* db);

}  // namespace db::tsql::test
