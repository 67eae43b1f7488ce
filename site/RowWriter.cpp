/*
 * Turns rows of column names and values into parameterized INSERTs. Insert asks StatementOf for
 * the statement of the table and columns, which is built on first use and kept, then binds the
 * values by position and returns the row's key.
 */
#include "site/RowWriter.h"

#include "platform/core/UniqueKey.h"

#include <QStringList>
#include <QUuid>
#include <cstring>

namespace site {

QString RowWriter::NewKey() {
    return core::EncodeUniqueKey(QUuid::createUuid());
}

bool RowWriter::Statement::Fits(const char* tableName, const Row& row) const {
    // Names are compared in order and by case, so the same columns in another order make another
    // statement. Insert relies on this when it pairs names and values by position.
    if (columns.size() != row.size() || std::strcmp(table.constData(), tableName) != 0)
        return false;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (std::strcmp(columns[i].constData(), row[i].first) != 0) return false;
    return true;
}

const RowWriter::Statement& RowWriter::StatementOf(const char* table, const Row& row) {
    for (const Statement& known : statements_)
        if (known.Fits(table, row)) return known;
    Statement statement;
    statement.table = table;
    QStringList columns, values;
    for (const auto& [column, value] : row) {
        statement.columns.emplace_back(column);
        const QString name = QLatin1String(column);
        // Case is ignored because some rows spell the column UNIQUEKEY; a miss would add the key
        // column twice.
        if (name.compare(u"UniqueKey", Qt::CaseInsensitive) == 0)
            statement.keyColumn = int(statement.names.size());
        columns << u'[' + name + u']';
        values << u':' + name;
        statement.names.push_back(name);
    }
    if (statement.keyColumn < 0) {
        columns << QStringLiteral("[UniqueKey]");
        values << QStringLiteral(":UniqueKey");
        statement.names.push_back(QStringLiteral("UniqueKey"));
    }
    statement.sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                        .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                             values.join(QStringLiteral(", ")));
    // A deque keeps references to its elements valid when it grows at the end.
    return statements_.emplace_back(std::move(statement));
}

QString RowWriter::Insert(const char* table, const Row& row) {
    const Statement& statement = StatementOf(table, row);
    std::vector<db::Parameter> parameters;
    parameters.reserve(statement.names.size());
    for (std::size_t i = 0; i < row.size(); ++i)
        parameters.push_back({statement.names[i], row[i].second});
    // A key given by the row is returned as it is; otherwise a new one is bound to the last name,
    // which StatementOf added.
    const QString key = statement.keyColumn >= 0 ? row[statement.keyColumn].second.toString()
                                                 : NewKey();
    if (statement.keyColumn < 0) parameters.push_back({statement.names.back(), key});
    connection_.Execute(statement.sql, db::Parameters(std::move(parameters)));
    return key;
}

void InsertLookupLists(RowWriter& w, std::initializer_list<LookupList> lists) {
    for (const LookupList& l : lists) {
        // The sort order starts at 1 again for each list.
        int order = 0;
        for (const auto& [store, display] : l.entries)
            w.Insert("CfgLookupChoices", {{"LookupName", l.list},
                                          {"StoreValue", store},
                                          {"DisplayValue", display},
                                          {"SortOrder", ++order}});
    }
}

}  // namespace site
