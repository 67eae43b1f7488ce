#pragma once

#include "platform/db/tsql/SqlType.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db::tsql {

struct ColumnInfo {
    QString name;
    TypeInfo type;
};

enum class TableKind {
    Table,
    View,
    SessionOwned,     // rows owned by a live session (edit flags)
    GlobalTemporary,  // ##name: run by the session store, never generated
};

// A table reference as written: [database.][schema.]name, brackets removed.
struct TableName {
    QString database;
    QString schema;
    QString name;
    bool operator==(const TableName&) const = default;
};

// What a table reference resolves to.
struct TableInfo {
    QString database;     // owning database, the catalogue's spelling
    QString name;         // bare name, the catalogue's spelling
    QString storageName;  // the SQLite table name; empty: the bare name
    QString attachedAs;   // the SQLite schema of a database in a file of its own
    TableKind kind = TableKind::Table;
    int objectId = 0;
    std::vector<ColumnInfo> columns;  // declared order

    const ColumnInfo* Column(const QString& name) const;  // case-blind
};

struct FunctionInfo {
    QString database;
    QString name;
    std::vector<ColumnInfo> parameters;  // names with '@'
    TypeInfo result;                     // scalar functions
    bool tableValued = false;
    std::vector<ColumnInfo> columns;  // result columns of a table-valued function
};

struct ProcedureParameter {
    QString name;  // with '@'
    TypeInfo type;
    bool output = false;
};

struct ProcedureInfo {
    QString database;
    QString name;
    std::vector<ProcedureParameter> parameters;
    TypeInfo result;  // the RETURN_VALUE type
};

struct FullTextIndex {
    QString database;
    QString table;
    QStringList columns;
    QString ftsTable;  // the FTS5 table holding the index; rowid = the table's rowid
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct IndexInfo {
    QString database;
    QString table;
    QString name;
    std::vector<IndexColumn> columns;  // key order
};

// The schema and server objects a translation is typed against. The site
// implements it over its file and its server-object registry; tests use
// MemoryCatalogue. A name it does not know is not an error for the translator.
class Catalogue {
public:
    virtual ~Catalogue() = default;
    // Resolves a reference from a connection to currentDatabase, which is
    // searched first; letter case and brackets do not matter.
    virtual std::optional<TableInfo> FindTable(const TableName& ref,
                                               const QString& currentDatabase) const = 0;
    virtual std::optional<FunctionInfo> FindFunction(const TableName& ref,
                                                     const QString& currentDatabase) const = 0;
    virtual std::optional<ProcedureInfo> FindProcedure(const TableName& ref,
                                                       const QString& currentDatabase) const = 0;
    virtual std::vector<TableInfo> Tables() const = 0;  // tables and views: sys.tables
    virtual QStringList Databases() const = 0;          // sys.databases
    virtual std::vector<FullTextIndex> FullTextIndexes() const = 0;
    virtual std::vector<IndexInfo> Indexes() const = 0;
    // Grows whenever the catalogue changes: translations cached before are dropped.
    virtual quint64 Version() const = 0;
};

}  // namespace db::tsql
