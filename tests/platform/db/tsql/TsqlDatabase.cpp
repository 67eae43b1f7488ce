/*
 * Runs T-SQL batches for real in tests, on an in-memory SQLite database. Run translates a batch,
 * then prepares, binds and steps each SQLite statement in turn, and turns stored values back into
 * the column types the translator reported. The translator works from the same catalogue that
 * Declare fills, so a table is declared before the batches that use it. SQLite errors leave as
 * EDatabaseError with the failing SQL added to the message.
 */
#include "TsqlDatabase.h"

#include "platform/db/tsql/Runtime.h"

#include <sqlite3.h>

namespace db::tsql::test {

namespace {

// Must run right after the call it checks: sqlite3_errmsg tells only of the connection's latest
// call.
void Check(sqlite3* db, int rc, const QString& sql) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    EDatabaseError e = ErrorFromSqliteMessage(QString::fromUtf8(sqlite3_errmsg(db)));
    throw EDatabaseError(e.Message() + QStringLiteral("\n") + sql, e.ErrorNumber());
}

// The index counts from 1, as SQLite's does. An invalid QVariant becomes NULL, and a type without
// a case of its own goes in as its toString() text.
void Bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            sqlite3_bind_null(stmt, index);
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this block ends
            // but are read only at the step.
            sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
}

// Goes by the storage class of this very value, not by a declared type, so one column can give
// different types from row to row. NULL becomes an invalid QVariant.
QVariant Column(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return qlonglong(sqlite3_column_int64(stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, i);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                              sqlite3_column_bytes(stmt, i));
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        default:
            return QVariant();
    }
}

}  // namespace

TsqlDatabase::TsqlDatabase() : translator_(catalogue_, QStringLiteral("OFFENSE")) {
    sqlite3_open(":memory:", &db_);
    RegisterRuntime(db_);
}

// sqlite3_close refuses while statements are open; the guard in Run finalizes each one, also when
// an error is thrown.
TsqlDatabase::~TsqlDatabase() {
    sqlite3_close(db_);
}

void TsqlDatabase::Declare(const QString& database, const QString& createTable) {
    // The name is the third word, cut at a bracket: "CREATE TABLE Person(Name" gives "Person". A
    // doubled blank before the name would shift the count.
    const QString name = createTable.section(u' ', 2, 2).section(u'(', 0, 0);
    catalogue_.Load(QStringLiteral("-- @ table %1.%2\n%3").arg(database, name, createTable));
    Run(createTable);
}

QString TsqlDatabase::Sql(const QString& sql) {
    // Only the first statement is returned; at() throws if the translation gave none.
    return translator_.Translate(sql)->statements.at(0).sql;
}

Result TsqlDatabase::Run(const QString& sql, const QVariantMap& parameters) {
    ValueTypes types;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (const TypeInfo type = TypeOfValue(it.value()); type.IsKnown())
            types.emplace_back(it.key(), type);
    const auto translation = translator_.Translate(sql, types);
    Result result;
    for (const Statement& s : translation->statements) {
        // Thrown when the loop gets here, so the batch's earlier statements have already run.
        if (s.kind == Statement::Call || s.kind == Statement::TempTable)
            throw EDatabaseError(
                QStringLiteral("The test runner runs no calls or temporary tables"));
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = s.sql.toUtf8();
        // On failure SQLite leaves stmt null, so checking before the guard takes over leaks
        // nothing.
        Check(db_, sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr),
              s.sql);
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        // Binding i fills SQLite parameter i + 1 and names its batch parameter by index. A
        // parameter the caller did not pass stays an invalid QVariant.
        for (size_t i = 0; i < s.bindings.size(); ++i) {
            const Parameter& p = translation->parameters[s.bindings[i].parameter];
            QVariant value;
            for (auto it = parameters.begin(); it != parameters.end(); ++it)
                if (it.key().compare(p.name, Qt::CaseInsensitive) == 0) value = it.value();
            Bind(stmt, int(i) + 1, BoundValue(s.bindings[i], value));
        }
        std::vector<std::vector<QVariant>> rows;
        int rc;
        // The loop ends on SQLITE_DONE or on an error, which the Check below tells apart.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<QVariant> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const TypeInfo type = size_t(c) < s.columns.size() ? s.columns[c].type : TypeInfo{};
                row.push_back(FromStorage(Column(stmt, c), type));
            }
            rows.push_back(std::move(row));
        }
        Check(db_, rc, s.sql);
        // A statement with outputs gives no result set: its last row sets the parameters, and
        // without rows they are not set at all.
        if (!s.outputs.empty()) {
            if (!rows.empty())
                for (size_t i = 0; i < s.outputs.size(); ++i)
                    result.outputs[translation->parameters[s.outputs[i]].name] = rows.back()[i];
        } else if (sqlite3_column_count(stmt) > 0) {
            // The column count is above zero even without rows, so an empty SELECT also replaces
            // the result of an earlier one.
            result.columns = s.columns;
            result.rows = std::move(rows);
        }
    }
    return result;
}

}  // namespace db::tsql::test
