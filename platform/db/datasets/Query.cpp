/*
 * Runs a statement on the engine, either opening its rows as the dataset or executing it for a
 * count of affected rows. Both paths send the expanded text with the extra filter condition added.
 * Parameters are copied to the engine's form before the call, and output values are taken back
 * after it.
 */
#include "platform/db/datasets/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/datasets/SqlText.h"

namespace db {

void Query::SetSQL(const QStringList& lines) {
    Close();
    statement_.SetLines(lines);
}

Macro& Query::MacroByName(const QString& name) {
    if (Macro* macro = Macros().FindMacro(name)) return *macro;
    Error(QStringLiteral("Macro '%1' not found").arg(name));
}

QString Query::FinalSQL() const {
    return AddSqlCondition(statement_.Expanded(), filterSQL_);
}

QString Query::OrderBy() const {
    const QString sql = SQL().join(u'\n');
    if (sql != orderByOf_ || orderByOf_.isNull()) {
        orderBy_ = SqlOrderBy(sql);
        orderByOf_ = sql;
    }
    return orderBy_;
}

void Query::SetOrderBy(const QString& orderBy) {
    // Going through SetSQL closes the dataset and updates the parameters and macros.
    SetSQL(SetSqlOrderBy(SQL().join(u'\n'), orderBy));
}

QString Query::DefaultUpdatingTable() const {
    const QString sql = statement_.Expanded();
    // Keyed by the expanded text, so a changed macro value is noticed too.
    if (sql != defaultTableOf_ || defaultTableOf_.isNull()) {
        defaultTable_ = FirstSqlTable(sql).name;
        defaultTableOf_ = sql;
    }
    return defaultTable_;
}

void Query::InternalOpen() {
    Parameters parameters = Params().ToEngine();
    OpenResult(Engine().Query(FinalSQL(), parameters, FetchMode()));
    Params().TakeOutputs(parameters);
}

void Query::ExecSQL() {
    Parameters parameters = Params().ToEngine();
    rowsAffected_ = Engine().Execute(FinalSQL(), parameters);
    Params().TakeOutputs(parameters);
}

}  // namespace db
