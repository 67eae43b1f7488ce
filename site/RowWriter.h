#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace site {

// Column names and values.
using Row = std::vector<std::pair<const char*, QVariant>>;

// A row of a table.
struct TableRow {
    const char* table;
    Row values;
};

// Inserts rows through one connection of a site. Statements are built from
// the column names only, once per table and columns, so each INSERT is
// translated and prepared once and the values are bound.
class RowWriter {
public:
    explicit RowWriter(db::Connection& connection) : connection_(connection) {}

    // Inserts a row; a row without a UniqueKey gets a new one. Returns the key.
    QString Insert(const char* table, const Row& row);

    static QString NewKey();

private:
    struct Statement {
        QByteArray table;
        std::vector<QByteArray> columns;  // as the rows name them
        QString sql;  // one text, so the connection knows it as the same statement
        std::vector<QString> names;  // the row's columns', then UniqueKey's when added
        int keyColumn = -1;          // the row's UniqueKey, if it has one

        bool Fits(const char* table, const Row& row) const;
    };
    const Statement& StatementOf(const char* table, const Row& row);

    db::Connection& connection_;
    // Few: one for each table and set of columns. Found by comparing names,
    // which costs less than making a key of them for every row.
    std::deque<Statement> statements_;
};

// A lookup list of CfgLookupChoices: its name and its stored and shown values,
// sorted in the order given.
struct LookupList {
    const char* list;
    std::vector<std::pair<const char*, const char*>> entries;
};
void InsertLookupLists(RowWriter& w, std::initializer_list<LookupList> lists);

}  // namespace site
