#include "TestFunctions.h"

#include <sqlite3.h>

namespace db::tsql::test {

namespace {

struct CountCursor {
    sqlite3_vtab_cursor base;
    sqlite3_int64 value = 0;
    sqlite3_int64 last = 0;
};

int Connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** vtab, char**) {
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(Value INTEGER, n HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    *vtab = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    **vtab = sqlite3_vtab{};
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
    sqlite3_free(vtab);
    return SQLITE_OK;
}

// The hidden argument must come as an equality constraint.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn != 1 || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        info->idxNum = 1;
        info->estimatedCost = 10;
        return SQLITE_OK;
    }
    info->idxNum = 0;
    info->estimatedCost = 1e9;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = reinterpret_cast<sqlite3_vtab_cursor*>(new CountCursor{});
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<CountCursor*>(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int, sqlite3_value** argv) {
    auto* c = reinterpret_cast<CountCursor*>(cursor);
    c->value = 1;
    c->last = 0;
    if (idxNum == 1 && sqlite3_value_type(argv[0]) != SQLITE_NULL)
        c->last = sqlite3_value_int64(argv[0]);
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<CountCursor*>(cursor)->value;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = reinterpret_cast<CountCursor*>(cursor);
    return c->value > c->last;
}

int ColumnValue(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int column) {
    const auto* c = reinterpret_cast<CountCursor*>(cursor);
    if (column == 0)
        sqlite3_result_int64(ctx, c->value);
    else
        sqlite3_result_int64(ctx, c->last);
    return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = reinterpret_cast<CountCursor*>(cursor)->value;
    return SQLITE_OK;
}

sqlite3_module CountModule() {
    sqlite3_module m{};
    m.xConnect = Connect;
    m.xBestIndex = BestIndex;
    m.xDisconnect = Disconnect;
    m.xOpen = Open;
    m.xClose = Close;
    m.xFilter = Filter;
    m.xNext = Next;
    m.xEof = Eof;
    m.xColumn = ColumnValue;
    m.xRowid = RowId;
    return m;
}

void Next(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]) + 1);
}

}  // namespace

void RegisterTestFunctions(sqlite3* db) {
    static const sqlite3_module module = CountModule();
    sqlite3_create_module(db, "fntv_Count", &module, nullptr);
    sqlite3_create_function(db, "fntv_Next", 1, SQLITE_UTF8, nullptr, Next, nullptr, nullptr);
}

}  // namespace db::tsql::test
