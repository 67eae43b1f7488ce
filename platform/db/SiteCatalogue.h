#pragma once

#include "platform/db/Registry.h"
#include "platform/db/Values.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace db {

struct TableInfo {
    QString name;      // as created
    QString database;  // the owning database
    bool isView = false;
    qint64 objectId = 0;  // stable within the site
};

struct ColumnInfo {
    QString name;
    QString declaredType;  // the SQL Server type as declared, "varchar(30)"
    ValueType type = ValueType::Unknown;
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct IndexInfo {
    QString name;
    bool unique = false;
    std::vector<IndexColumn> columns;  // in key order
};

// What the site holds, as the dialect types statements against it: tables
// and views with their owners and declared column types, their indexes, and
// the registered server objects. Table names are unique within a site, so
// any qualified form of a name resolves to one table.
class SiteCatalogue {
public:
    SiteCatalogue(sqlite3* handle, QString database)
        : handle_(handle), database_(std::move(database)) {}

    const QString& Database() const { return database_; }
    // Any qualified, bracketed form in any letter case.
    std::optional<TableInfo> FindTable(const QString& name) const;
    std::vector<ColumnInfo> Columns(const QString& table) const;
    std::vector<IndexInfo> Indexes(const QString& table) const;
    std::shared_ptr<const ServerObject> FindObject(const QString& name) const;

private:
    sqlite3* handle_;
    QString database_;
};

}  // namespace db
