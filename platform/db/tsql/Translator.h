#pragma once

#include "platform/db/tsql/Catalogue.h"
#include "platform/db/tsql/SqlType.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace db::tsql {

// A :Name parameter of the statement text. Names match without regard to
// letter case; parameters are numbered in order of first appearance.
struct Parameter {
    QString name;         // as first written, without ':'
    TypeInfo type;        // the first typed context it meets; Unknown if none
    bool output = false;  // set by SELECT :P = expr
};

// One '?' of a generated statement: bindings[i] binds SQLite index i + 1 to
// ToStorage(value of parameters[parameter], bindAs), or to what derivation
// makes of that.
struct ParameterBinding {
    // A bound LIKE pattern also gives the range of its constant prefix
    // (LikeRangeBinding), so that an index seeks it as it seeks a literal's.
    enum Derivation { Value, LikeLowerBound, LikeUpperBound };

    int parameter = 0;
    TypeInfo bindAs;  // Unknown: bind the value as given
    Derivation derivation = Value;
};

// What a binding binds for its parameter's value: the value as stored; for
// a LIKE pattern's range the prefix, and the upper bound or, when there is
// none, a blob, which sorts above every text. A null pattern gives null
// bounds: nothing lies between them, as nothing is LIKE null.
QVariant BoundValue(const ParameterBinding& binding, const QVariant& value);

struct ResultColumn {
    QString name;
    TypeInfo type;  // hand values out with FromStorage(value, type)
};

// A value in a parsed temporary-table statement: a literal or a parameter.
struct TempValue {
    QVariant literal;
    int parameter = -1;  // index into Translation::parameters, or -1
};

// A statement on a global temporary table (##name, with or without
// [tempdb].[dbo].), returned parsed for the session store to run.
struct TempTableOperation {
    enum Kind { Create, Insert, Select, Drop } kind = Create;
    QString name;                     // "##LOCK-...", as written
    std::vector<ColumnInfo> columns;  // Create: declared; Insert: the target columns
    std::vector<TempValue> values;    // Insert
};

// A call escape: {[:RETURN_VALUE =] CALL name[;1] [(:a, ...)]}.
struct ProcedureCall {
    TableName procedure;         // as written, ";1" removed
    std::vector<int> arguments;  // parameter indexes in order
    int returnValue = -1;        // parameter index of :RETURN_VALUE, or -1
};

struct Statement {
    enum Kind {
        Read,          // a SELECT: rows, or output parameters (outputs)
        Write,         // INSERT, UPDATE, DELETE, CREATE/DROP TABLE on site data
        SessionWrite,  // INSERT into a session-owned table: never begins the write transaction
        Call,          // a procedure call: run `call` through the registry
        TempTable,     // run `tempTable` through the session store
    } kind = Read;

    QString sql;  // SQLite text; empty for Call and TempTable
    std::vector<ParameterBinding> bindings;
    // Result columns; empty for a SELECT * over a table the catalogue does not
    // know (take SQLite's columns then).
    std::vector<ResultColumn> columns;
    // SELECT :P = expr: column i of the last row sets parameter outputs[i]; no
    // rows are handed out. Empty for a statement that returns rows.
    std::vector<int> outputs;
    std::vector<TableInfo> writes;  // site tables written (Write)
    // CREATE TABLE or DROP TABLE of the table in writes, which the site's
    // record of its tables must follow.
    enum class TableChange { None, Created, Dropped } tableChange = TableChange::None;
    // Every named table of the statement in order of appearance, with the
    // alias it goes by (its bare name when it has none), resolved.
    std::vector<std::pair<QString, TableInfo>> tables;
    bool touchesSessionState = false;  // reads or writes a session-owned table
    ProcedureCall call;
    TempTableOperation tempTable;
};

// A translated batch. Run the statements in order on one handle that
// RegisterRuntime configured (SELECT @@ROWCOUNT reads SQLite's changes()):
// - Read, Write, SessionWrite: prepare `sql`, bind `bindings`, step; hand out
//   result values with FromStorage by `columns`, or set `outputs`. A
//   run-time function's error comes back from SQLite as "Msg <n>: text";
//   ErrorFromSqliteMessage (Runtime.h) makes the EDatabaseError with n.
// - Call: run `call` through the server-object registry.
// - TempTable: run `tempTable` through the session store; an inserted value
//   is stored with ToStorage by its column's type from the table's CREATE.
// The last statement that returns columns gives the result set.
struct Translation {
    std::vector<Statement> statements;
    std::vector<Parameter> parameters;
    int ParameterIndex(const QString& name) const;  // case-blind, -1 if absent
};

// The types of parameters' values, by parameter name (case-blind). Where a
// statement leaves a parameter's type open (a literal or another parameter
// beside it, a CAST or CONVERT, nothing at all), its value's type decides,
// as the server takes a bound parameter's type from its value.
using ValueTypes = std::vector<std::pair<QString, TypeInfo>>;

// A &Name macro outside literals and comments: the datasets expand these
// before translation.
struct MacroReference {
    QString name;  // without '&'
    int position = 0;
    int length = 0;  // including '&'
};
std::vector<MacroReference> FindMacros(const QString& sql);

// Translates the system's Transact-SQL into SQLite statements typed against a
// catalogue. Raises EDatabaseError naming the construct or, for a parse
// error, the position and token. Translations are cached by statement text
// and value types (bounded, safe to share between threads), and the cache is
// dropped when the catalogue's version changes.
class Translator {
public:
    Translator(const Catalogue& catalogue, QString currentDatabase, int cacheSize = 256);
    ~Translator();
    Translator(const Translator&) = delete;
    Translator& operator=(const Translator&) = delete;

    std::shared_ptr<const Translation> Translate(const QString& sql, const ValueTypes& values = {});
    // One reading statement that counts the rows a single SELECT gives.
    // Where neither can change the count, the select list becomes a constant
    // and the order goes, so that counting computes no columns and sorts
    // nothing. Not cached.
    std::shared_ptr<const Translation> TranslateCount(const QString& sql,
                                                      const ValueTypes& values = {});
    // Resolves a table reference as written ("Offense..Off_Per",
    // "[dbo].[Offense]", "MasterIndexes.Vehicle") from the current database;
    // a name the catalogue does not know resolves to itself as a table, and a
    // database named in front of another database's table raises 208.
    TableInfo ResolveTable(const QString& reference) const;

private:
    struct Cache;
    const Catalogue& catalogue_;
    QString currentDatabase_;
    std::unique_ptr<Cache> cache_;
};

// Configures a SQLite handle for translated statements: the case-blind
// collation, the functions the generated text calls, and SQLite's
// double-quoted-string fallback turned off. Call it on every connection.
void RegisterRuntime(sqlite3* db);

// The name of the collation every text comparison uses.
inline constexpr const char* kCollation = "TSQL_CI";

}  // namespace db::tsql
