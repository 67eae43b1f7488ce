#pragma once

#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Params.h"

#include <QObject>
#include <QPointer>

namespace db {

// A statement that returns no rows, run on a connection, with parameters
// and macros (the component set's SQL component).
class Command : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Database* Connection() const { return database_; }
    void SetConnection(Database* database) { database_ = database; }
    const QStringList& SQL() const { return statement_.Lines(); }
    void SetSQL(const QStringList& lines) { statement_.SetLines(lines); }
    void SetSQL(const QString& text) { SetSQL(text.split(u'\n')); }
    db::Params& Params() { return statement_.params; }
    Param& ParamByName(const QString& name);
    Macro& MacroByName(const QString& name);

    void Execute();
    qint64 RowsAffected() const { return rowsAffected_; }

private:
    QPointer<Database> database_;
    SqlStatement statement_;
    qint64 rowsAffected_ = 0;
};

}  // namespace db
