#pragma once

#include "platform/db/Registry.h"
#include "platform/db/SessionStore.h"
#include "platform/db/SiteProcedures.h"
#include "platform/db/Values.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {


struct ColumnInfo {
    QString name;
    QString declaredType;  // the SQL Server type as declared, "varchar(30)"
    ValueType type = ValueType::Unknown;
    bool fixedWidth = false;  // char or nchar: values keep their padding
};

struct TableInfo {
    QString name;        // as created
    QString database;    // the owning database
    QString attachedAs;  // the SQLite schema of a database in a file of its own; else empty
    bool isView = false;
    qint64 objectId = 0;        // stable within the site
    bool sessionOwned = false;  // rows live in the session store
    std::vector<ColumnInfo> columns;
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct IndexInfo {
    QString database;  // the owner of the table
    QString table;
    QString name;
    bool unique = false;
    std::vector<IndexColumn> columns;  // in key order
};

struct FullTextIndex {
    QString table;
    QStringList columns;
    QString ftsTable;  // the FTS5 table; its rowid is the table's rowid
};

// What the site holds, as the dialect types statements against it: tables
// and views with their owners and declared column types, indexes, full-text
// indexes and the registered server objects. Table names are unique within a
// site, so any qualified form of a name resolves to one table.
class SiteCatalogue {
public:
    SiteCatalogue(sqlite3* handle, QString database,
                  std::shared_ptr<SiteProcedures> procedures = nullptr)
        : handle_(handle), database_(std::move(database)), procedures_(std::move(procedures)) {}
    ~SiteCatalogue();
    SiteCatalogue(const SiteCatalogue&) = delete;
    SiteCatalogue& operator=(const SiteCatalogue&) = delete;

    const QString& Database() const { return database_; }
    QStringList Databases() const;
    // Any qualified, bracketed form in any letter case.
    // Of two tables of one name in different files, the one of database, or
    // else the connection's own.
    // Null when there is none; what it points to stays as found.
    std::shared_ptr<const TableInfo> FindTable(const QString& name,
                                               const QString& database = {}) const;
    std::vector<TableInfo> Tables() const;
    // The tables whose rows belong to the session that wrote them.
    std::vector<OwnedTable> SessionOwnedTables() const;
    // The indexes of the table that FindTable(table, database) finds.
    std::vector<IndexInfo> Indexes(const QString& table, const QString& database = {}) const;
    std::vector<IndexInfo> Indexes() const;  // of every table, attached files' included
    std::vector<FullTextIndex> FullTextIndexes() const;
    // The program's objects first, then the procedures the site defines as data.
    std::shared_ptr<const ServerObject> FindObject(const QString& name) const;
    // Held over a call: see SiteProcedureReader::Hold.
    SiteProcedureReader& ProcedureReader() const { return procedureReader_; }
    void CheckSiteProcedures() const;
    // Grows when the schema or the registry changes, so that translations
    // typed against the old catalogue are dropped.
    quint64 Version() const;

private:
    std::vector<TableInfo> ReadTables(const QByteArray& where,
                                      const std::vector<QVariant>& values) const;
    std::vector<IndexInfo> ReadIndexes(const TableInfo& table) const;

    sqlite3* handle_;
    QString database_;
    std::shared_ptr<SiteProcedures> procedures_;
    // The schema version is read again only after the file has changed.
    mutable unsigned int dataVersion_ = 0;
    mutable qint64 schemaVersion_ = -1;
    mutable sqlite3_stmt* schemaVersionStatement_ = nullptr;  // prepared at first use
    // The tables FindTable found under one version: every dataset open asks.
    mutable quint64 foundVersion_ = 0;
    mutable QHash<std::pair<QString, QString>, std::shared_ptr<const TableInfo>> found_;
    mutable SiteProcedureReader procedureReader_;
};

}  // namespace db
