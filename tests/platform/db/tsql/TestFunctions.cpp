/*
 * Makes C++ callables usable as table-valued functions inside SQLite, and adds scalar functions
 * beside them for the translator's tests. Registration gives SQLite a heap copy of the function's
 * description, and each connected table points back to it. For a query, BestIndex plans which
 * arguments are passed, Filter computes the whole result into the cursor, and Next, Eof and
 * ColumnValue then walk those buffered rows.
 */
#include "TestFunctions.h"

#include <sqlite3.h>
#include <QStringList>

namespace db::tsql::test {

namespace {

struct Table {
    // Has to stay the first member: SQLite passes back pointers to the base, and the callbacks
    // cast them straight to the enclosing struct. The same holds for Cursor.
    sqlite3_vtab base{};
    const TableFunction* function = nullptr;
};

struct Cursor {
    sqlite3_vtab_cursor base{};
    QVariantList arguments;
    std::vector<QVariantList> rows;
    size_t row = 0;
};

const TableFunction& FunctionOf(sqlite3_vtab* vtab) {
    return *reinterpret_cast<Table*>(vtab)->function;
}

int Connect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** vtab, char**) {
    const auto* function = static_cast<const TableFunction*>(aux);
    QStringList columns;
    for (const ColumnInfo& c : function->columns)
        columns << QStringLiteral("\"%1\"").arg(c.name);
    // The hidden columns follow the visible ones, so argument i is column columns.size() + i.
    // BestIndex and ColumnValue subtract the visible count to get back to i.
    for (int i = 0; i < function->arguments; ++i)
        columns << QStringLiteral("arg%1 HIDDEN").arg(i);
    const QByteArray schema =
        QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u", ")).toUtf8();
    const int rc = sqlite3_declare_vtab(db, schema.constData());
    if (rc != SQLITE_OK) return rc;
    auto* table = new Table;
    table->function = function;
    *vtab = &table->base;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vtab) {
    delete reinterpret_cast<Table*>(vtab);
    return SQLITE_OK;
}

// Each argument comes as an equality constraint on its hidden column; idxNum
// records which did, so that the others read as NULL.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    const int visible = int(FunctionOf(vtab).columns.size());
    int next = 1;
    info->idxNum = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn < visible || c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        // An argument whose value is not available in this plan cannot be computed later, so the
        // plan is rejected and SQLite tries another join order.
        if (!c.usable) return SQLITE_CONSTRAINT;
        // argvIndex counts from 1, since 0 tells SQLite not to pass the value to Filter.
        info->aConstraintUsage[i].argvIndex = next++;
        info->aConstraintUsage[i].omit = 1;
        // For fntv_Count(3) there is one visible column, so the argument is column 1 and sets bit
        // 0: idxNum is 1 and Filter finds 3 in argv[0].
        info->idxNum |= 1 << (c.iColumn - visible);
    }
    info->estimatedCost = 10;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = &(new Cursor)->base;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

QVariant Value(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        default:
            return QVariant();
    }
}

int Filter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int, sqlite3_value** argv) {
    auto* c = reinterpret_cast<Cursor*>(cursor);
    const TableFunction& function = FunctionOf(cursor->pVtab);
    // SQLite may call Filter again on an open cursor, for instance once for each outer row of a
    // join, so everything from the previous run is replaced.
    c->arguments.clear();
    for (int i = 0, given = 0; i < function.arguments; ++i)
        c->arguments << (idxNum & (1 << i) ? Value(argv[given++]) : QVariant());
    c->rows = function.rows(c->arguments);
    c->row = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<Cursor*>(cursor)->row;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    return c->row >= c->rows.size();
}

int ColumnValue(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int column) {
    const auto* c = reinterpret_cast<Cursor*>(cursor);
    const int visible = int(FunctionOf(cursor->pVtab).columns.size());
    // QVariantList::value gives an invalid variant past the end, so a row shorter than the column
    // list reads as NULL there.
    const QVariant v =
        column < visible ? c->rows[c->row].value(column) : c->arguments.value(column - visible);
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        // The UTF-8 buffer dies at the end of this block, so SQLite must take its own copy.
        sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else
        sqlite3_result_int64(ctx, v.toLongLong());
    return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = sqlite3_int64(reinterpret_cast<Cursor*>(cursor)->row);
    return SQLITE_OK;
}

// SQLite keeps the pointer, so the module needs static storage. xCreate stays null, which lets a
// query use the function by name and rules out CREATE VIRTUAL TABLE for it.
const sqlite3_module kModule = [] {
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
}();

void NextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // Counts the bytes of the text, so 'abc' gives 4.
    sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]) + 1);
}

void NullFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

}  // namespace

void RegisterTableFunction(sqlite3* db, const QString& name, TableFunction function) {
    // SQLite owns the copy and runs the deleter when the module goes or the connection closes,
    // which keeps Table::function valid for as long as a table is connected.
    sqlite3_create_module_v2(db, name.toUtf8().constData(), &kModule,
                             new TableFunction(std::move(function)),
                             [](void* aux) { delete static_cast<TableFunction*>(aux); });
}

void RegisterTestFunctions(sqlite3* db) {
    TableFunction count;
    count.columns = {{"Value", TypeInfo{SqlType::Int}}};
    count.arguments = 1;
    count.rows = [](const QVariantList& arguments) {
        std::vector<QVariantList> rows;
        // Filter supplies one entry for each declared argument, so arguments[0] exists even when
        // it is null. A limit of 0 or less gives no rows.
        for (qlonglong i = 1; !arguments[0].isNull() && i <= arguments[0].toLongLong(); ++i)
            rows.push_back({i});
        return rows;
    };
    RegisterTableFunction(db, "fntv_Count", std::move(count));
    sqlite3_create_function(db, "fntv_Next", 1, SQLITE_UTF8, nullptr, NextFunction, nullptr,
                            nullptr);
}

void RegisterStandIns(sqlite3* db, const std::vector<FunctionInfo>& functions) {
    for (const FunctionInfo& f : functions) {
        if (!f.tableValued) {
            // The argument count of -1 accepts a call with any number of arguments.
            sqlite3_create_function(db, f.name.toUtf8().constData(), -1, SQLITE_UTF8, nullptr,
                                    NullFunction, nullptr, nullptr);
            continue;
        }
        TableFunction stand;
        // The real column names and argument count are kept, because SQLite resolves both while it
        // prepares a statement.
        stand.columns = f.columns;
        stand.arguments = int(f.parameters.size());
        stand.rows = [](const QVariantList&) { return std::vector<QVariantList>{}; };
        RegisterTableFunction(db, f.name, std::move(stand));
    }
}

}  // namespace db::tsql::test
