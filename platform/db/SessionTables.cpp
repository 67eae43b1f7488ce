/*
 * Exposes session-owned tables to SQL through an SQLite virtual table module whose rows come from
 * the session, not from the connection's database. Installation registers the module with its
 * session and table list, then creates one temp virtual table per owned table, and SQLite calls
 * back into the functions here. A SELECT goes through Open, Filter, then Eof, Column and Next per
 * row, over a copy of the rows held by the cursor. An INSERT arrives in Update and is passed to
 * the session, while other writes end in Refuse. Errors travel back to SQLite as a result code
 * plus a message on the virtual table.
 */
#include "platform/db/SessionTables.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Session.h"

#include <sqlite3.h>

namespace db {

namespace {

// Used both to register the module and, unquoted, in the CREATE VIRTUAL TABLE text, so it must
// stay a plain SQL identifier.
const char* const kModule = "tervala_session_rows";

// Shared by every virtual table of one handle. Each OwnedVTab points into the tables vector, so
// the vector must not change once the module is installed.
struct ModuleData {
    std::shared_ptr<Session> session;
    std::vector<OwnedTable> tables;
};

struct OwnedVTab : sqlite3_vtab {
    ModuleData* data = nullptr;
    const OwnedTable* table = nullptr;
};

// A cursor's private copy of the rows. Rows inserted after it was loaded do not appear in a scan
// already under way.
struct OwnedCursor : sqlite3_vtab_cursor {
    std::vector<OwnedRow> rows;
    bool loaded = false;
    size_t at = 0;
};

// Doubles embedded quotes, so a"b becomes "a""b" and stays one identifier.
QString Quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

OwnedVTab& VTab(sqlite3_vtab* vtab) {
    return *static_cast<OwnedVTab*>(vtab);
}

// SQLite releases zErrMsg with sqlite3_free, so the text must come from sqlite3_mprintf, and an
// earlier message is freed first. The "%s" format keeps a percent sign in the message from being
// read as a directive.
int Fail(sqlite3_vtab* vtab, const QString& message) {
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return SQLITE_ERROR;
}

int Refuse(sqlite3_vtab* vtab, const char* statement) {
    return Fail(vtab, QStringLiteral("%1 is not allowed on the session-owned table %2: it takes "
                                     "INSERT and SELECT only.")
                          .arg(QLatin1String(statement), VTab(vtab).table->name));
}

// Runs a step that may throw: C callers must never see an exception.
template <typename Step>
int Guarded(sqlite3_vtab* vtab, Step step) {
    try {
        step();
        return SQLITE_OK;
    } catch (const Exception& e) {
        return Fail(vtab, e.Message());
    } catch (const std::exception& e) {
        return Fail(vtab, QString::fromUtf8(e.what()));
    }
}

QVariant FromSqlite(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            return sqlite3_value_double(value);
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                     sqlite3_value_bytes(value));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                              sqlite3_value_bytes(value));
        // SQL NULL becomes an invalid QVariant, which ToSqlite turns back into NULL.
        default:
            return {};
    }
}

void ToSqlite(sqlite3_context* context, const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::UnknownType:
            return sqlite3_result_null(context);
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            return sqlite3_result_int64(context, value.toLongLong());
        case QMetaType::Double:
            return sqlite3_result_double(context, value.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes before the local array is destroyed;
            // the text case below relies on the same.
            return sqlite3_result_blob64(context, bytes.constData(), bytes.size(),
                                         SQLITE_TRANSIENT);
        }
        default: {
            if (value.isNull()) return sqlite3_result_null(context);
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_result_text64(context, text.constData(), text.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
        }
    }
}

int Connect(sqlite3* db, void* aux, int, const char* const* argv, sqlite3_vtab** out,
            char** error) {
    auto* data = static_cast<ModuleData*>(aux);
    // SQLite passes the module name in argv[0], the schema in argv[1] and the new table's name in
    // argv[2].
    const QString name = QString::fromUtf8(argv[2]);
    for (const OwnedTable& table : data->tables) {
        if (table.name.compare(name, Qt::CaseInsensitive) != 0) continue;
        QStringList columns;
        // Quoting the type keeps it one token: a column Name of VARCHAR(30) is declared as "Name"
        // "VARCHAR(30)".
        for (const SessionColumn& c : table.columns)
            columns << Quoted(c.name) + u' ' + Quoted(c.type);
        // The SQL Server types stay the declared types, as in the site file.
        const QString sql = QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u", "));
        if (const int rc = sqlite3_declare_vtab(db, sql.toUtf8().constData()); rc != SQLITE_OK)
            return rc;
        auto* vtab = new OwnedVTab;
        vtab->data = data;
        vtab->table = &table;
        *out = vtab;
        return SQLITE_OK;
    }
    *error = sqlite3_mprintf("%s is not a session-owned table", argv[2]);
    return SQLITE_ERROR;
}

// A function of its own: were it xConnect, the module would also be an
// eponymous table of the main schema.
int Create(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
           char** error) {
    return Connect(db, aux, argc, argv, out, error);
}

int Disconnect(sqlite3_vtab* vtab) {
    delete &VTab(vtab);
    return SQLITE_OK;
}

// DROP TABLE would only hide the rows from this connection.
int Destroy(sqlite3_vtab* vtab) {
    // As this returns an error, SQLite keeps the table, and the object is freed later by
    // Disconnect.
    return Refuse(vtab, "DROP TABLE");
}

// The rows are few (the edit flags of open editors): a full scan, filtered by
// SQLite, serves every statement.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    // Fixed estimates for the planner, not measured counts. No constraint is marked as used, so
    // Filter receives no arguments and SQLite checks the conditions itself.
    info->estimatedCost = 1000;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new OwnedCursor;
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<OwnedCursor*>(cursor);
    return SQLITE_OK;
}

// The rows are read once per cursor, so that a statement that scans the table
// again (the inner side of a join) tests each session's liveness once and sees
// one state.
int Filter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**) {
    auto* cursor = static_cast<OwnedCursor*>(base);
    // The rewind comes before the loaded test, so a repeated scan starts again at the first row of
    // the kept copy.
    cursor->at = 0;
    if (cursor->loaded) return SQLITE_OK;
    OwnedVTab& vtab = VTab(cursor->pVtab);
    return Guarded(&vtab, [&] {
        cursor->rows = vtab.data->session->OwnedRows(*vtab.table);
        // Set only after the read succeeded; if it throws, the next Filter call tries again.
        cursor->loaded = true;
    });
}

int Next(sqlite3_vtab_cursor* cursor) {
    ++static_cast<OwnedCursor*>(cursor)->at;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<OwnedCursor*>(base);
    return cursor->at >= cursor->rows.size();
}

int Column(sqlite3_vtab_cursor* base, sqlite3_context* context, int column) {
    const auto* cursor = static_cast<OwnedCursor*>(base);
    // A row with fewer values than the table has columns yields NULL for the missing ones, as
    // value() returns an invalid QVariant out of range.
    ToSqlite(context, cursor->rows[cursor->at].values.value(column));
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid) {
    const auto* cursor = static_cast<OwnedCursor*>(base);
    *rowid = cursor->rows[cursor->at].id;
    return SQLITE_OK;
}

// SQLite sends every write here and tells them apart by the arguments: one argument is a DELETE, a
// non-null argv[0] is the old rowid of an UPDATE, and a null argv[0] is an INSERT.
int Update(sqlite3_vtab* base, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
    if (argc == 1) return Refuse(base, "DELETE");
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return Refuse(base, "UPDATE");
    OwnedVTab& vtab = VTab(base);
    QVariantList values;
    // The column values start at argv[2]: an INSERT into a two-column table has argc 4 and reads
    // argv[2] and argv[3]. A rowid requested in argv[1] is ignored, since the session's insert
    // supplies the id.
    for (int i = 2; i < argc; ++i)
        values << FromSqlite(argv[i]);
    return Guarded(base, [&] { *rowid = vtab.data->session->InsertOwnedRow(*vtab.table, values); });
}

// With no transaction callbacks the module takes no part in the connection's transactions, so a
// ROLLBACK there does not remove an owned row already inserted.
const sqlite3_module kOwnedRowsModule = {
    /* iVersion */ 0,
    /* xCreate */ Create,
    /* xConnect */ Connect,
    /* xBestIndex */ BestIndex,
    /* xDisconnect */ Disconnect,
    /* xDestroy */ Destroy,
    /* xOpen */ Open,
    /* xClose */ Close,
    /* xFilter */ Filter,
    /* xNext */ Next,
    /* xEof */ Eof,
    /* xColumn */ Column,
    /* xRowid */ Rowid,
    /* xUpdate */ Update,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

// Call it right after the failed SQLite call, because another call on the handle can replace the
// message it reads.
[[noreturn]] void ThrowRefused(sqlite3* handle) {
    throw EDatabaseError(QStringLiteral("Cannot install the session-owned tables: %1")
                             .arg(QString::fromUtf8(sqlite3_errmsg(handle))));
}

}  // namespace

void InstallSessionTables(sqlite3* handle, std::shared_ptr<Session> session,
                          const std::vector<OwnedTable>& tables) {
    auto* data = new ModuleData{std::move(session), tables};
    // SQLite owns the data from here, and frees it even when this call fails.
    if (sqlite3_create_module_v2(handle, kModule, &kOwnedRowsModule, data,
                                 [](void* p) { delete static_cast<ModuleData*>(p); }) != SQLITE_OK)
        ThrowRefused(handle);
    // The module must be registered by now, as each statement runs Create at once. A failure
    // throws and leaves the tables created before it in place.
    for (const OwnedTable& table : tables) {
        const QString sql = QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING %2")
                                .arg(Quoted(table.name), QLatin1String(kModule));
        if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ThrowRefused(handle);
    }
}

}  // namespace db
