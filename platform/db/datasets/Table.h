#pragma once

#include "platform/db/datasets/Query.h"

namespace db {

// All rows of one table, ordered by OrderFields: a query whose statement is
// made from the table's name.
class Table : public Query {
    Q_OBJECT

public:
    using Query::Query;

    const QString& TableName() const { return tableName_; }
    void SetTableName(const QString& name);  // closes the table
    // Column names separated by ';' or ','; an open table opens again in the new order.
    const QString& OrderFields() const { return orderFields_; }
    void SetOrderFields(const QString& fields);

private:
    void MakeStatement();

    QString tableName_;
    QString orderFields_;
};

}  // namespace db
