#pragma once

#include "platform/db/tsql/Catalogue.h"

#include <QString>
#include <optional>
#include <vector>

namespace db::tsql {

// SQL Server's catalogue views and catalogue functions answered from a
// catalogue: generated SELECTs over rows of constants.
class CatalogueViews {
public:
    CatalogueViews(const Catalogue& catalogue, const QString& currentDatabase)
        : catalogue_(catalogue), currentDatabase_(currentDatabase) {}

    struct View {
        std::vector<ColumnInfo> columns;
        QString sql;  // a SELECT giving the columns
    };
    // sys.tables, sys.columns, sys.types and sys.databases with SQL Server's
    // values; another name raises EDatabaseError naming it. only, when given,
    // holds the tables whose rows sys.tables and sys.columns list: the rest of
    // a large site would be rows to translate and scan that no row can pass.
    View SystemView(const QString& name,
                    const std::optional<std::vector<TableInfo>>& only = std::nullopt) const;

    // The table an OBJECT_ID('name') literal names.
    std::optional<TableInfo> TableNamed(const QString& literal) const;
    // OBJECT_ID of a text known only at run time: a lookup by the bare name.
    QString ObjectIdLookup(const QString& nameSql) const;
    // COLUMNPROPERTY 'PRECISION' (the declared length) or 'IsFulltextIndexed'
    // of the column named by columnSql in the table with the id idSql; only,
    // when given, is the one table that can answer.
    QString ColumnProperty(const QString& idSql, const QString& columnSql,
                           const QString& propertySql,
                           const std::optional<std::vector<TableInfo>>& only) const;
    std::optional<FullTextIndex> FullTextOf(const TableInfo& table, const QString& column) const;

private:
    const Catalogue& catalogue_;
    const QString& currentDatabase_;
};

}  // namespace db::tsql
