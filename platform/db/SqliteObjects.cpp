/*
 * Exposes the registry's scalar and table-valued functions to SQL on one SQLite handle.
 * InstallServerObjects registers each under its own name with a Binding, which SQLite hands back
 * through its callbacks and later frees. A scalar call runs the object at once; a table function
 * goes through the virtual table callbacks, where Connect declares the columns, BestIndex chooses
 * the arguments to pass, Filter runs the object and the cursor then walks the fetched rows. What
 * an object throws while it runs is stored in the caller's pending field, and SQLite itself sees a
 * plain error.
 */
#include "platform/db/SqliteObjects.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Registry.h"
#include "platform/db/Sqlite.h"

#include <array>

namespace db {

namespace {

// idxNum carries the set of given arguments as bits.
constexpr int MaxArguments = 30;

// Holds the object's name, not the object, so each use looks it up again. The caller is not owned
// and must outlive the functions installed on the handle.
struct Binding {
    QString name;
    ObjectCaller* caller;
};

// Throws when the name is gone or now belongs to another kind, since the callbacks would otherwise
// use the object as the wrong sort of function. The returned pointer shares ownership, so the
// object stays alive while it runs.
std::shared_ptr<const ServerObject> Lookup(const Binding& binding, ObjectKind kind) {
    auto object = Registry::Instance().Find(binding.name);
    if (!object || object->Kind() != kind)
        throw EDatabaseError(
            QStringLiteral("The function %1 is no longer registered.").arg(binding.name));
    return object;
}

// Unknown gives an empty string, which leaves the column without a type in the CREATE TABLE text
// that Connect builds.
const char* DeclaredType(ValueType type) {
    switch (type) {
        case ValueType::Text:
            return "varchar";
        case ValueType::Memo:
            return "varchar(max)";
        case ValueType::Int32:
            return "int";
        case ValueType::Int64:
            return "bigint";
        case ValueType::Float:
            return "float";
        case ValueType::Boolean:
            return "bit";
        case ValueType::DateTime:
            return "datetime";
        case ValueType::Bytes:
            return "varbinary";
        case ValueType::Unknown:
            break;
    }
    return "";
}

// A parameter's column keeps its '@', so that a result column may share a
// name with a parameter (fntv_GetOffenseCallHistory's OffenseNo).
QString ArgumentColumn(const QString& name) {
    return sqlite::QuotedName(name.startsWith(u'@') ? name : u'@' + name);
}

// SQLite is C code, so no exception may pass through it: whatever the object throws is kept in
// pending, and the generic error only makes the statement stop.
void ScalarCall(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const auto* binding = static_cast<const Binding*>(sqlite3_user_data(context));
    try {
        const auto object = Lookup(*binding, ObjectKind::ScalarFunction);
        const std::vector<ParameterInfo> arguments = object->Arguments();
        Parameters parameters;
        for (int i = 0; i < argc && i < static_cast<int>(arguments.size()); ++i)
            parameters.Set(arguments[i].name, sqlite::ArgumentValue(argv[i], arguments[i].type));
        object->Run(*binding->caller->connection, parameters);
        sqlite::SetResult(context, parameters.Value(ReturnValueName));
    } catch (...) {
        binding->caller->pending = std::current_exception();
        sqlite3_result_error(context, "server object failed", -1);
    }
}

// The virtual table of one table-valued function.
struct FunctionTable : sqlite3_vtab {
    const Binding* binding;
    int columnCount;
};

struct FunctionCursor : sqlite3_vtab_cursor {
    std::unique_ptr<Result> rows;
    qsizetype row = 0;
    std::vector<QVariant> arguments;
};

// A failure here goes back as message text and not through pending. The text is allocated with
// sqlite3_mprintf because SQLite frees it.
int Connect(sqlite3* handle, void* aux, int, const char* const*, sqlite3_vtab** vtab,
            char** error) {
    const auto* binding = static_cast<const Binding*>(aux);
    try {
        const auto object = Lookup(*binding, ObjectKind::TableFunction);
        // Each argument needs its own bit in idxNum, which is an int, and its own place in
        // BestIndex's array.
        if (object->Arguments().size() > MaxArguments)
            throw EDatabaseError(
                QStringLiteral("The function %1 takes too many arguments.").arg(object->Name()));
        QStringList columns;
        for (const Column& column : object->Columns())
            columns << sqlite::QuotedName(column.name) + u' ' +
                           QLatin1String(DeclaredType(column.type));
        for (const ParameterInfo& argument : object->Arguments())
            columns << ArgumentColumn(argument.name) + QStringLiteral(" HIDDEN");
        // Result columns come first and hidden arguments after them; BestIndex and ColumnOf
        // subtract the column count to get from a column number to an argument. With columns A int
        // and B float and an argument @p, the text is CREATE TABLE x("A" int,"B" float,"@p"
        // HIDDEN).
        const QByteArray schema = "CREATE TABLE x(" + columns.join(u',').toUtf8() + ')';
        if (const int rc = sqlite3_declare_vtab(handle, schema.constData()); rc != SQLITE_OK)
            return rc;
        auto* table = new FunctionTable{};
        table->binding = binding;
        table->columnCount = static_cast<int>(object->Columns().size());
        *vtab = table;
        return SQLITE_OK;
    } catch (const std::exception& e) {
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

int Disconnect(sqlite3_vtab* vtab) {
    delete static_cast<FunctionTable*>(vtab);
    return SQLITE_OK;
}

// Arguments come as equality constraints on the hidden columns. One whose
// value is not known yet (a correlated argument) makes the planner put this
// table after the table that gives it. idxNum is the set of given arguments.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    const int columnCount = static_cast<FunctionTable*>(vtab)->columnCount;
    int given = 0;
    std::array<int, MaxArguments> constraintOf;
    constraintOf.fill(-1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        const int argument = constraint.iColumn - columnCount;
        // A rowid constraint has column -1 and a result column a number below columnCount, so both
        // come out negative here and are left for SQLite to test.
        if (argument < 0 || argument >= MaxArguments || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        if (!constraint.usable) return SQLITE_CONSTRAINT;
        given |= 1 << argument;
        // When one argument is constrained twice, the later constraint takes the place; the
        // earlier gets no argvIndex, so SQLite still tests it against the value ColumnOf returns.
        constraintOf[argument] = i;
    }
    // The argvIndex numbers must run from 1 without gaps, and in argument order because Filter
    // reads argv that way. With arguments 0 and 2 given, the set is 5 and they get the numbers 1
    // and 2.
    int next = 0;
    for (int argument = 0; argument < MaxArguments; ++argument) {
        if (constraintOf[argument] < 0) continue;
        info->aConstraintUsage[constraintOf[argument]].argvIndex = ++next;
        info->aConstraintUsage[constraintOf[argument]].omit = 1;
    }
    info->idxNum = given;
    info->estimatedCost = 1000;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = new FunctionCursor{};
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<FunctionCursor*>(cursor);
    return SQLITE_OK;
}

// Starts or restarts a scan: in a join one cursor may come here again for each new set of argument
// values, so everything it holds is replaced. An argument whose bit is not set goes to the object
// as an invalid QVariant.
int Filter(sqlite3_vtab_cursor* base, int given, const char*, int, sqlite3_value** argv) {
    auto* cursor = static_cast<FunctionCursor*>(base);
    const Binding* binding = static_cast<FunctionTable*>(base->pVtab)->binding;
    try {
        const auto object = Lookup(*binding, ObjectKind::TableFunction);
        const std::vector<ParameterInfo> arguments = object->Arguments();
        Parameters parameters;
        cursor->arguments.assign(arguments.size(), QVariant());
        int next = 0;
        for (int i = 0; i < static_cast<int>(arguments.size()); ++i) {
            // The index into argv moves only for arguments that are present: with a set of 5,
            // argv[0] goes to argument 0 and argv[1] to argument 2.
            if (given & (1 << i))
                cursor->arguments[i] = sqlite::ArgumentValue(argv[next++], arguments[i].type);
            parameters.Set(arguments[i].name, cursor->arguments[i]);
        }
        cursor->rows = object->Run(*binding->caller->connection, parameters);
        if (cursor->rows) cursor->rows->FetchAll();
        cursor->row = 0;
        return SQLITE_OK;
    } catch (...) {
        binding->caller->pending = std::current_exception();
        return SQLITE_ERROR;
    }
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++static_cast<FunctionCursor*>(cursor)->row;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
    auto* cursor = static_cast<FunctionCursor*>(base);
    // A function that returned no Result counts as an empty table, which also keeps ColumnOf from
    // reaching a null pointer.
    return !cursor->rows || cursor->row >= cursor->rows->RowCount();
}

// Columns past the result's own are the hidden ones and give back the stored argument: with two
// result columns, column 3 is arguments[1].
int ColumnOf(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    auto* cursor = static_cast<FunctionCursor*>(base);
    const int columnCount = cursor->rows->ColumnCount();
    sqlite::SetResult(context, column < columnCount ? cursor->rows->Value(cursor->row, column)
                                                    : cursor->arguments[column - columnCount]);
    return SQLITE_OK;
}

int RowId(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
    *rowid = static_cast<FunctionCursor*>(cursor)->row;
    return SQLITE_OK;
}

sqlite3_module MakeFunctionModule() {
    sqlite3_module module{};  // no xCreate: eponymous only
    module.xConnect = Connect;
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = ColumnOf;
    module.xRowid = RowId;
    return module;
}

// SQLite keeps the pointer to this module, so it must live as long as the handles that use it.
const sqlite3_module FunctionModule = MakeFunctionModule();

void DeleteBinding(void* binding) {
    delete static_cast<Binding*>(binding);
}

}  // namespace

void InstallServerObjects(sqlite3* handle, ObjectCaller& caller) {
    for (const auto& object : Registry::Instance().Objects()) {
        auto* binding = new Binding{object->Name(), &caller};
        const QByteArray name = object->Name().toUtf8();
        int rc = SQLITE_OK;
        if (object->Kind() == ObjectKind::ScalarFunction) {
            rc = sqlite3_create_function_v2(
                handle, name.constData(), static_cast<int>(object->Arguments().size()), SQLITE_UTF8,
                binding, ScalarCall, nullptr, nullptr, DeleteBinding);
        } else if (object->Kind() == ObjectKind::TableFunction) {
            rc = sqlite3_create_module_v2(handle, name.constData(), &FunctionModule, binding,
                                          DeleteBinding);
        } else {
            delete binding;
        }
        // SQLite calls DeleteBinding even when a registration fails, so the binding must not be
        // deleted again before this throw. Only the last branch, which registers nothing, frees it
        // here.
        if (rc != SQLITE_OK) sqlite::ThrowError(handle, rc, name);
    }
}

}  // namespace db
