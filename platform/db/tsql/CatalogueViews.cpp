/*
 * Answers questions about the schema by writing the catalogue's contents into SQL text as constant
 * rows. SystemView, ObjectIdLookup and ColumnProperty each collect rows of ready SQL literals and
 * pass them to RowsSql, which gives them column names. TableNamed and FullTextOf instead answer at
 * once from the catalogue, for names known at translation time. The text is a snapshot: it shows
 * the catalogue as it was when the method ran.
 */
#include "platform/db/tsql/CatalogueViews.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/db/tsql/SqlText.h"

#include <QStringList>

namespace db::tsql {

namespace {

// Rows of constants as a SELECT over VALUES, which has no limit on its
// number of rows.
QString RowsSql(const std::vector<ColumnInfo>& columns, const QList<QStringList>& rows) {
    // SQLite calls the columns of a VALUES list column1, column2 and so on, so the first one is
    // renamed as in column1 AS object_id. Each row must hold its values in the order of columns.
    QStringList names;
    for (size_t i = 0; i < columns.size(); ++i)
        names
            << QStringLiteral("column%1 AS %2").arg(QString::number(i + 1), Quote(columns[i].name));
    QStringList values;
    for (const QStringList& row : rows)
        values << u'(' + row.join(u", ") + u')';
    // VALUES needs at least one row, so an empty list becomes a row of NULLs that WHERE 0 filters
    // out, with the column names intact.
    if (values.isEmpty()) {
        const QStringList nulls(int(columns.size()), QStringLiteral("NULL"));
        return QStringLiteral("SELECT %1 FROM (VALUES (%2)) WHERE 0")
            .arg(names.join(u", "), nulls.join(u", "));
    }
    return QStringLiteral("SELECT %1 FROM (VALUES %2)").arg(names.join(u", "), values.join(u", "));
}

const TypeInfo kInteger{SqlType::Int};
const TypeInfo kSmallInt{SqlType::SmallInt};
const TypeInfo kName{SqlType::NVarChar, 128};

}  // namespace

CatalogueViews::View CatalogueViews::SystemView(
    const QString& name, const std::optional<std::vector<TableInfo>>& only) const {
    View view;
    QList<QStringList> rows;
    // A given but empty list yields no rows; just an absent one means the whole catalogue.
    const auto listed = [&] { return only ? *only : catalogue_.Tables(); };
    if (SameName(name, u"tables")) {
        view.columns = {{"object_id", kInteger}, {"name", kName}};
        for (const TableInfo& table : listed())
            if (table.kind != TableKind::View)
                rows << QStringList{QString::number(table.objectId), QuotedStr(table.name)};
    } else if (SameName(name, u"columns")) {
        view.columns = {{"object_id", kInteger},      {"name", kName},
                        {"column_id", kInteger},      {"user_type_id", kInteger},
                        {"system_type_id", kInteger}, {"max_length", kSmallInt}};
        for (const TableInfo& table : listed()) {
            // column_id restarts at 1 for each table and follows the declared order.
            int id = 0;
            for (const ColumnInfo& c : table.columns)
                rows << QStringList{QString::number(table.objectId),
                                    QuotedStr(c.name),
                                    QString::number(++id),
                                    QString::number(c.type.SystemTypeId()),
                                    QString::number(c.type.SystemTypeId()),
                                    QString::number(c.type.MaxLength())};
        }
    } else if (SameName(name, u"types")) {
        view.columns = {{"user_type_id", kInteger},
                        {"system_type_id", kInteger},
                        {"name", kName},
                        {"max_length", kSmallInt}};
        // The text before the first parenthesis is kept, so a name such as varchar(10) is listed
        // as varchar.
        for (const TypeInfo& type : SystemTypes())
            rows << QStringList{
                QString::number(type.SystemTypeId()), QString::number(type.SystemTypeId()),
                QuotedStr(type.Name().section(u'(', 0, 0)), QString::number(type.MaxLength())};
    } else if (SameName(name, u"databases")) {
        view.columns = {{"database_id", kInteger}, {"name", kName}};
        int id = 0;
        for (const QString& database : catalogue_.Databases())
            rows << QStringList{QString::number(++id), QuotedStr(database)};
    } else {
        throw EDatabaseError(
            QStringLiteral("The catalogue view sys.%1 is not supported").arg(name));
    }
    view.sql = RowsSql(view.columns, rows);
    return view;
}

std::optional<TableInfo> CatalogueViews::TableNamed(const QString& literal) const {
    // Parts are taken from the right: '[db].[dbo].[Orders]' gives the name Orders, the schema dbo
    // and the database db, and 'Orders' gives a name alone. split returns one part even for an
    // empty text, so the first takeLast has something to take.
    QStringList parts = literal.split(u'.');
    for (QString& p : parts) {
        p = p.trimmed();
        if (p.startsWith(u'[') && p.endsWith(u']')) p = p.mid(1, p.size() - 2);
    }
    TableName ref;
    ref.name = parts.takeLast();
    if (!parts.isEmpty()) ref.schema = parts.takeLast();
    if (!parts.isEmpty()) ref.database = parts.takeLast();
    return catalogue_.FindTable(ref, currentDatabase_);
}

QString CatalogueViews::ObjectIdLookup(const QString& nameSql) const {
    QList<QStringList> rows;
    for (const TableInfo& t : catalogue_.Tables())
        rows << QStringList{QString::number(t.objectId), QuotedStr(t.name)};
    // A name that matches no row makes this scalar subquery NULL.
    return QStringLiteral("(SELECT \"object_id\" FROM (%1) WHERE \"name\" = tsql_objname(%2)%3)")
        .arg(RowsSql({{"object_id", kInteger}, {"name", kName}}, rows), nameSql, CollateClause());
}

QString CatalogueViews::ColumnProperty(const QString& idSql, const QString& columnSql,
                                       const QString& propertySql,
                                       const std::optional<std::vector<TableInfo>>& only) const {
    QList<QStringList> rows;
    for (const TableInfo& t : only ? *only : catalogue_.Tables())
        for (const ColumnInfo& c : t.columns) {
            // A text or binary column reports its length, so NVARCHAR(128) gives 128; other types
            // report their precision.
            const int precision =
                c.type.IsText() || c.type.IsBinary() ? c.type.length : c.type.precision;
            rows << QStringList{QString::number(t.objectId), QuotedStr(c.name),
                                QString::number(precision),
                                QString::number(FullTextOf(t, c.name) ? 1 : 0)};
        }
    const QString values = RowsSql(
        {{"object_id", kInteger}, {"name", kName}, {"precision", kInteger}, {"fulltext", kInteger}},
        rows);
    // The property is compared at run time because it may come from a parameter. Another property
    // falls through the CASE to NULL, and so does an unknown table or column, since no row is
    // found.
    return QStringLiteral(
               "(SELECT CASE WHEN %1 = 'PRECISION'%4 THEN \"precision\" "
               "WHEN %1 = 'IsFulltextIndexed'%4 THEN \"fulltext\" END "
               "FROM (%5) WHERE \"object_id\" = %2 AND \"name\" = %3%4)")
        .arg(propertySql, idSql, columnSql, CollateClause(), values);
}

std::optional<FullTextIndex> CatalogueViews::FullTextOf(const TableInfo& table,
                                                        const QString& column) const {
    // The first index that covers the column wins.
    for (const FullTextIndex& index : catalogue_.FullTextIndexes())
        if (SameName(index.database, table.database) && SameName(index.table, table.name) &&
            index.columns.contains(column, Qt::CaseInsensitive))
            return index;
    return std::nullopt;
}

}  // namespace db::tsql
