#include "platform/db/SiteCatalogue.h"

#include "platform/db/SiteProcedures.h"
#include "platform/db/Sqlite.h"

namespace db {

namespace {

using sqlite::ForEachRow;

QString Text(sqlite3_stmt* stmt, int column) {
    return sqlite::ColumnValue(stmt, column, ValueType::Text).toString();
}

// The tables and views of the site file, with their owners and ids, and
// those of the databases attached from files of their own.
const QByteArray TablesQuery =
    "SELECT * FROM ("
    "  SELECT o.Name AS Name, o.DatabaseName AS DatabaseName, '' AS AttachedAs, m.type = 'view' AS "
    "IsView, o.Id AS Id, o.SessionOwned AS SessionOwned FROM site_objects o JOIN sqlite_schema m "
    "ON m.name = o.Name COLLATE NOCASE"
    "  UNION ALL"
    "  SELECT t.name, t.schema, t.schema, t.type = 'view', 0, 0 FROM pragma_database_list d"
    "  JOIN pragma_table_list t ON t.schema = d.name"
    "  WHERE d.name NOT IN ('main', 'temp') AND t.name NOT LIKE 'sqlite%')";

}  // namespace

QStringList SiteCatalogue::Databases() const {
    QStringList databases;
    ForEachRow(handle_, "SELECT Name FROM site_databases ORDER BY Name", {},
               [&](sqlite3_stmt* stmt) { databases << Text(stmt, 0); });
    return databases;
}

// The where text is appended to the outer SELECT of TablesQuery, so it can filter or sort by that
// query's column names, and values are bound to its ?1, ?2 in order. A name recorded in
// site_objects but absent from sqlite_schema is not listed, because the two are joined. Tables of
// attached files have no record there: they get the schema name as their database, an id of 0 and
// no session ownership.
std::vector<TableInfo> SiteCatalogue::ReadTables(const QByteArray& where,
                                                 const std::vector<QVariant>& values) const {
    std::vector<TableInfo> tables;
    ForEachRow(handle_, TablesQuery + where, values, [&](sqlite3_stmt* stmt) {
        // The fields are filled by position, so the order here must match the column order of
        // TablesQuery. The columns stay empty until the second pass.
        tables.push_back({Text(stmt, 0),
                          Text(stmt, 1),
                          Text(stmt, 2),
                          sqlite3_column_int(stmt, 3) != 0,
                          sqlite3_column_int64(stmt, 4),
                          sqlite3_column_int(stmt, 5) != 0,
                          {}});
    });
    // An empty attachedAs stands for the site file, whose schema SQLite calls main. The filter on
    // hidden leaves out generated columns and the hidden columns of virtual tables.
    for (TableInfo& table : tables)
        ForEachRow(
            handle_,
            "SELECT name, type FROM pragma_table_xinfo(?1, ?2) WHERE hidden = 0 ORDER BY cid",
            {table.name, table.attachedAs.isEmpty() ? QStringLiteral("main") : table.attachedAs},
            [&](sqlite3_stmt* stmt) {
                const QString declared = Text(stmt, 1);
                // The size is cut off before the comparison: "char(10)" gives "char" and counts as
                // fixed width, while "varchar(30)" gives "varchar", which equals neither name.
                const QString base = declared.section(u'(', 0, 0).trimmed();
                const bool fixedWidth =
                    base.compare(QLatin1String("char"), Qt::CaseInsensitive) == 0 ||
                    base.compare(QLatin1String("nchar"), Qt::CaseInsensitive) == 0;
                table.columns.push_back(
                    {Text(stmt, 0), declared, ValueTypeOfDeclared(declared), fixedWidth});
            });
    return tables;
}

std::vector<OwnedTable> SiteCatalogue::SessionOwnedTables() const {
    std::vector<OwnedTable> owned;
    for (const TableInfo& table : ReadTables(" WHERE SessionOwned = 1", {})) {
        OwnedTable entry{table.name, {}};
        for (const ColumnInfo& column : table.columns)
            entry.columns.push_back({column.name, column.declaredType});
        owned.push_back(std::move(entry));
    }
    return owned;
}

std::shared_ptr<const TableInfo> SiteCatalogue::FindTable(const QString& name,
                                                          const QString& database) const {
    const quint64 version = Version();
    if (version != foundVersion_) {
        found_.clear();
        foundVersion_ = version;
    }
    // Keyed as asked: a dataset asks in the same words at every open.
    auto key = std::make_pair(name, database);
    // The key holds the words of the request, so one table asked for under two spellings has two
    // entries.
    if (const auto known = found_.constFind(key); known != found_.cend()) return *known;
    const QString baseName = ObjectBaseName(name);
    // The owner ranks the matches and does not filter them: a name that exists only under another
    // database is still found, because its row is then the first one.
    const QString owner = database.isEmpty() ? database_ : database;
    // A name that two files share (SavedSearches of EMPMAST and of a laptop's
    // MOBILE) resolves to the named database's table, or the connection's own.
    std::vector<TableInfo> tables =
        ReadTables(" WHERE Name = ?1 COLLATE NOCASE ORDER BY DatabaseName = ?2 COLLATE NOCASE DESC",
                   {baseName, owner});
    // Only a table found is kept: one made later on this connection must be
    // found then, and this connection's own schema changes move no version.
    if (tables.empty()) return nullptr;
    // The caller shares ownership of the description, so it outlives a later clearing of found_.
    return *found_.emplace(std::move(key),
                           std::make_shared<const TableInfo>(std::move(tables.front())));
}

std::vector<TableInfo> SiteCatalogue::Tables() const {
    return ReadTables(" ORDER BY Name", {});
}

std::vector<IndexInfo> SiteCatalogue::ReadIndexes(const TableInfo& table) const {
    // A table of an attached file may share its name, and its indexes' names,
    // with one of the site file, so the schema is always named.
    const QString schema = table.attachedAs.isEmpty() ? QStringLiteral("main") : table.attachedAs;
    std::vector<IndexInfo> indexes;
    ForEachRow(
        handle_, "SELECT name, \"unique\" FROM pragma_index_list(?1, ?2) ORDER BY name",
        {table.name, schema}, [&](sqlite3_stmt* stmt) {
            indexes.push_back(
                {table.database, table.name, Text(stmt, 0), sqlite3_column_int(stmt, 1) != 0, {}});
        });
    for (IndexInfo& index : indexes)
        ForEachRow(handle_,
                   "SELECT name, \"desc\" FROM pragma_index_xinfo(?1, ?2) WHERE key = 1 "
                   "ORDER BY seqno",
                   {index.name, schema}, [&](sqlite3_stmt* stmt) {
                       index.columns.push_back({Text(stmt, 0), sqlite3_column_int(stmt, 1) != 0});
                   });
    return indexes;
}

std::vector<IndexInfo> SiteCatalogue::Indexes(const QString& table, const QString& database) const {
    const auto info = FindTable(table, database);
    // A view and an unknown name both give an empty list, not an error.
    return info && !info->isView ? ReadIndexes(*info) : std::vector<IndexInfo>();
}

std::vector<IndexInfo> SiteCatalogue::Indexes() const {
    std::vector<IndexInfo> indexes;
    for (const TableInfo& table : Tables())
        if (!table.isView)
            for (IndexInfo& index : ReadIndexes(table))
                indexes.push_back(std::move(index));
    return indexes;
}

std::vector<FullTextIndex> SiteCatalogue::FullTextIndexes() const {
    std::vector<FullTextIndex> indexes;
    // Columns holds the names joined by commas, as SiteFile::CreateFullTextIndex writes them:
    // "Name,Address" comes back as two entries.
    ForEachRow(handle_, "SELECT TableName, Columns, FtsTable FROM site_fulltext ORDER BY TableName",
               {}, [&](sqlite3_stmt* stmt) {
                   indexes.push_back({Text(stmt, 0), Text(stmt, 1).split(u','), Text(stmt, 2)});
               });
    return indexes;
}

std::shared_ptr<const ServerObject> SiteCatalogue::FindObject(const QString& name) const {
    // An object of the program hides a site procedure of the same name. Without procedures_, a
    // name the registry does not know gives null.
    if (auto object = Registry::Instance().Find(name)) return object;
    return procedures_ ? procedures_->Find(*this, handle_, name, procedureReader_) : nullptr;
}

SiteCatalogue::~SiteCatalogue() {
    sqlite3_finalize(schemaVersionStatement_);
}

void SiteCatalogue::CheckSiteProcedures() const {
    if (procedures_) procedures_->CheckAll(*this, handle_, procedureReader_);
}

quint64 SiteCatalogue::Version() const {
    unsigned int dataVersion = 0;
    sqlite3_file_control(handle_, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    // A schemaVersion_ of -1 means nothing has been read yet. Testing it forces the first read
    // even if the file's data version happens to equal the initial 0 of dataVersion_.
    if (schemaVersion_ < 0 || dataVersion != dataVersion_) {
        dataVersion_ = dataVersion;
        schemaVersion_ = sqlite::ReadSchemaVersion(handle_, schemaVersionStatement_);
        // Read once more to raise what kept it from being read.
        if (schemaVersion_ < 0)
            ForEachRow(handle_, "PRAGMA schema_version", {}, [&](sqlite3_stmt* stmt) {
                schemaVersion_ = sqlite3_column_int64(stmt, 0);
            });
    }
    // The schema version fills the upper 32 bits and the registry's generation is added below it,
    // so a change of either moves the number. Schema version 5 with generation 3 gives 5 *
    // 4294967296 + 3 = 21474836483.
    return (static_cast<quint64>(schemaVersion_) << 32) + Registry::Instance().Generation();
}

}  // namespace db
