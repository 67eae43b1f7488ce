#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/Values.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class SiteCatalogue;

// What the system's SQL becomes: the seam between the dialect, which turns
// Transact-SQL into SQLite statements, and the engine, which runs them.

enum class StepEffect {
    Reads,
    WritesSite,      // begins the write transaction
    WritesSession,   // a row of a session-owned table: never begins the write transaction
    CallsProcedure,  // runs a registered procedure
    TempTable,       // a global temporary table, run by the session store
};

struct ParameterUse {
    QString name;                // without ':'
    std::vector<int> positions;  // SQLite parameter numbers, from 1
    // The dialect's conversion of the bound value; none when empty, as where
    // it would give back the values the translation was made for unchanged.
    std::function<QVariant(const QVariant&)> convert;
};

struct ProcedureCall {
    QString name;                    // as written: qualifiers and ";1" are allowed
    std::vector<QString> arguments;  // parameter names, one per argument in order
    QString returnValue;             // the parameter that receives RETURN_VALUE; may be empty
};

// A statement on a global temporary table (##name), which the session store
// runs: the lock tables of the record locks.
struct TempTableStep {
    enum Kind { Create, Insert, Select, Drop } kind = Create;
    QString name;
    // Create: the declared columns and their SQL Server types; Insert: the
    // target columns (types empty), or none for all columns in order.
    std::vector<std::pair<QString, QString>> columns;
    struct Value {
        QVariant literal;
        QString parameter;  // the value of this parameter when not empty
    };
    std::vector<Value> values;  // Insert
};

struct SqlStep {
    StepEffect effect = StepEffect::Reads;
    QByteArray sql;  // SQLite text of one statement; empty for a procedure call
    std::vector<ParameterUse> parameters;
    // Per result column; a missing or Unknown entry takes the column's declared type.
    std::vector<ValueType> columnTypes;
    // When not empty, the last row's columns go into these output parameters
    // and the statement returns no rows.
    std::vector<QString> assignments;
    ProcedureCall call;  // CallsProcedure only
    TempTableStep temp;  // TempTable only
};

// The steps run in order; the last result set is the result.
struct Translation {
    std::vector<SqlStep> steps;
    // Every parameter name, once, in the order of first appearance.
    std::vector<QString> parameters;
};

class Dialect {
public:
    virtual ~Dialect() = default;
    // The run-time support that the generated SQL needs, on every handle.
    virtual void ConfigureHandle(sqlite3* handle) const = 0;
    // EDatabaseError for SQL outside the dialect, naming the construct. Where
    // the statement leaves a parameter's type open, the type of its value in
    // values decides.
    virtual Translation Translate(const QString& sql, const SiteCatalogue& catalogue,
                                  const Parameters& values) const = 0;
    // One reading step that counts the rows a single SELECT gives, computing
    // no more of them than the count needs.
    virtual Translation TranslateCount(const QString& sql, const SiteCatalogue& catalogue,
                                       const Parameters& values) const = 0;
};

// The dialect every connection speaks.
const Dialect& SiteDialect();

}  // namespace db
