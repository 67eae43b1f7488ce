#include "platform/db/SiteCatalogue.h"

#include "platform/db/Sqlite.h"

#include <functional>

namespace db {

namespace {

// Runs a query with text values bound in order and hands each row to onRow.
void ForEachRow(sqlite3* handle, const QByteArray& sql, const std::vector<QString>& values,
                const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < static_cast<int>(values.size()); ++i)
        rc = sqlite::Bind(stmt, i + 1, values[i]);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) onRow(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) sqlite::ThrowError(handle, rc, sql);
}

QString Text(sqlite3_stmt* stmt, int column) {
    return sqlite::ColumnValue(stmt, column, ValueType::Text).toString();
}

}  // namespace

std::optional<TableInfo> SiteCatalogue::FindTable(const QString& name) const {
    std::optional<TableInfo> table;
    ForEachRow(handle_,
               "SELECT o.Name, o.DatabaseName, m.type = 'view', o.Id FROM site_objects o "
               "JOIN sqlite_schema m ON m.name = o.Name COLLATE NOCASE WHERE o.Name = ?1",
               {ObjectBaseName(name)}, [&](sqlite3_stmt* stmt) {
                   table = TableInfo{Text(stmt, 0), Text(stmt, 1), sqlite3_column_int(stmt, 2) != 0,
                                     sqlite3_column_int64(stmt, 3)};
               });
    return table;
}

std::vector<ColumnInfo> SiteCatalogue::Columns(const QString& table) const {
    std::vector<ColumnInfo> columns;
    ForEachRow(handle_,
               "SELECT name, type FROM pragma_table_xinfo(?1) WHERE hidden = 0 ORDER BY cid",
               {ObjectBaseName(table)}, [&](sqlite3_stmt* stmt) {
                   const QString declared = Text(stmt, 1);
                   columns.push_back({Text(stmt, 0), declared, ValueTypeOfDeclared(declared)});
               });
    return columns;
}

std::vector<IndexInfo> SiteCatalogue::Indexes(const QString& table) const {
    std::vector<IndexInfo> indexes;
    ForEachRow(handle_, "SELECT name, \"unique\" FROM pragma_index_list(?1) ORDER BY name",
               {ObjectBaseName(table)}, [&](sqlite3_stmt* stmt) {
                   indexes.push_back({Text(stmt, 0), sqlite3_column_int(stmt, 1) != 0, {}});
               });
    for (IndexInfo& index : indexes)
        ForEachRow(handle_,
                   "SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno",
                   {index.name}, [&](sqlite3_stmt* stmt) {
                       index.columns.push_back({Text(stmt, 0), sqlite3_column_int(stmt, 1) != 0});
                   });
    return indexes;
}

std::shared_ptr<const ServerObject> SiteCatalogue::FindObject(const QString& name) const {
    return Registry::Instance().Find(name);
}

}  // namespace db
