/*
 * Orders a query by the name of an index. LoadIndexDefs fills the definitions from the
 * connection's catalogue, and SetIndexName finds one by name and turns its fields into the ORDER
 * BY. The definitions must therefore be in place before an index is chosen, as an unknown name
 * raises an error.
 */
#include "foundation/TvMSSearchQuery.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/SqlText.h"

#include <QStringList>

const TIndexDef& TIndexDefs::Find(const QString& name) const {
    for (const TIndexDef& def : items_)
        if (def.Name.compare(name, Qt::CaseInsensitive) == 0) return def;
    throw EDatabaseError(QStringLiteral("Index '%1' not found").arg(name));
}

void TTvMSSearchQuery::Loaded() {
    TTvCustomMSQuery::Loaded();
    loading_ = false;
    if (autoLoadIndexDefs_) LoadIndexDefs();
}

void TTvMSSearchQuery::LoadIndexDefs() {
    if (!Connection() || tableName_.isEmpty()) return;
    const bool wasOpen = Active();
    Close();
    indexDefs_.Clear();
    for (const db::IndexInfo& index : Connection()->Connection().Catalogue().Indexes(tableName_)) {
        QStringList columns;
        for (const db::IndexColumn& column : index.columns)
            columns << (column.name.contains(u' ') ? u'"' + column.name + u'"' : column.name);
        indexDefs_.Add({index.name, columns.join(u';'), false, true});
    }
    if (wasOpen) Open();
}

void TTvMSSearchQuery::SetIndexName(const QString& value) {
    indexName_ = value;
    // Until Loaded clears the flag, the name is only stored, without a look at the definitions.
    if (loading_) return;
    const bool wasOpen = Active();
    if (value.isEmpty()) {
        SetOrderBy(QString());
    } else {
        const TIndexDef& def = indexDefs_.Find(value);
        // Find ignores letter case but this test does not: ix_name finds IX_Name and is then
        // refused.
        if (def.Name != value)
            throw Exception(QStringLiteral("IndexName entered is not in IndexDefs."));
        // Fields are separated by semicolons: LastName;"First Name" becomes LastName,"First Name"
        // for an ascending index.
        QStringList columns = def.Fields.split(u';');
        if (def.Descending)
            for (QString& column : columns)
                column = column.remove(u'"') + QStringLiteral(" DESC");
        SetOrderBy(columns.join(u','));
    }
    if (wasOpen) Open();
}

void TTvMSSearchQuery::SetIndexDefs(const TIndexDefs& value) {
    indexDefs_ = value;
}

void TTvMSSearchQuery::SetTableName(const QString& value) {
    Close();
    tableName_ = value.trimmed();
    if (tableName_.isEmpty()) return;
    const QString statement = SQL().join(u'\n');
    // A statement that already reads first from this table is kept; an empty one or one on another
    // table is replaced.
    if (statement.trimmed().isEmpty() ||
        db::FirstSqlTable(statement).name.compare(tableName_, Qt::CaseInsensitive) != 0)
        SetSQL(QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tableName_});
    LoadIndexDefs();
}
