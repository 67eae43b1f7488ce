#pragma once

#include "platform/db/datasets/SqlDataSet.h"

#include <QStringList>

namespace db {

// A dataset over a statement, kept as the lines it was given. Changing the
// statement closes the query; its parameters and macros follow the text,
// keeping the values of those that stay.
class Query : public SqlDataSet {
    Q_OBJECT

public:
    using SqlDataSet::SqlDataSet;

    const QStringList& SQL() const { return statement_.Lines(); }
    void SetSQL(const QStringList& lines);
    void SetSQL(const QString& text) { SetSQL(text.split(u'\n')); }

    db::Macros& Macros() { return statement_.macros; }
    Macro& MacroByName(const QString& name);

    // A condition ANDed into the statement when it runs ("1 = 2"); applies
    // at the next open.
    const QString& FilterSQL() const { return filterSQL_; }
    void SetFilterSQL(const QString& condition) { filterSQL_ = condition; }
    // The statement as it runs: macros expanded, FilterSQL added.
    QString FinalSQL() const;

    // The ORDER BY clause without the words, trimmed.
    QString OrderBy() const;
    // Rewrites the statement's ORDER BY: a ';' list becomes a comma list,
    // empty removes the clause.
    void SetOrderBy(const QString& orderBy);

    // Runs a statement that returns no rows.
    void ExecSQL();
    qint64 RowsAffected() const { return rowsAffected_; }

protected:
    db::Params& ParamsOf() override { return statement_.params; }
    QString DefaultUpdatingTable() const override;
    void InternalOpen() override;

private:
    SqlStatement statement_;
    // The first table of the statement as last expanded; asked at every open.
    mutable QString defaultTableOf_;
    mutable QString defaultTable_;
    // The ORDER BY as last read, and the text it was read from: a save asks
    // whether the row keeps its place.
    mutable QString orderByOf_;
    mutable QString orderBy_;
    QString filterSQL_;
    qint64 rowsAffected_ = 0;
};

}  // namespace db
