/*
 * Makes a SELECT over one table from its name and order fields, and hands the query a new
 * statement when either changes.
 */
#include "platform/db/datasets/Table.h"

#include "platform/db/datasets/SqlText.h"

namespace db {

void Table::SetTableName(const QString& name) {
    tableName_ = name;
    MakeStatement();
}

void Table::SetOrderFields(const QString& fields) {
    // Read first, because the new statement set by MakeStatement closes the table.
    const bool wasActive = Active();
    orderFields_ = fields;
    MakeStatement();
    if (wasActive) Open();
}

void Table::MakeStatement() {
    QStringList order;
    for (const QString& name :
         QString(orderFields_).replace(u',', u';').split(u';', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty()) order << name.trimmed();
    SetSQL(SetSqlOrderBy(QStringLiteral("SELECT * FROM ") + QuoteSqlName(tableName_),
                         order.join(u';')));
}

}  // namespace db
