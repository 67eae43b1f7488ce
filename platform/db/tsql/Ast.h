#pragma once

#include "platform/db/tsql/Catalogue.h"
#include "platform/db/tsql/SqlType.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The parsed form of the T-SQL subset the system uses.
namespace db::tsql::ast {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
using SelectPtr = std::unique_ptr<Select>;

struct Expr {
    enum Kind {
        String,  // text
        Number,  // text
        Null,
        Column,     // names: [table.]column
        Star,       // names: [table.]  (COUNT(*) or a select-list star)
        Parameter,  // text
        Variable,   // text: @@ROWCOUNT
        Unary,      // op, args[0]
        Binary,     // op, args[0], args[1]
        Function,   // names, args; distinct
        Cast,       // type, args[0]
        Case,       // args: [operand,] when, then, ..., [else]; hasOperand, hasElse
        In,         // args[0] IN (args[1..]) or (subquery); negated
        Exists,     // subquery
        Between,    // args[0..2]; negated
        Like,       // args[0] LIKE args[1]; negated
        IsNull,     // args[0] IS [NOT] NULL; negated
        Subquery,   // subquery
    } kind = Null;
    QString text;
    QString op;
    QStringList names;
    std::vector<ExprPtr> args;
    SelectPtr subquery;
    TypeInfo type;
    bool negated = false;
    bool distinct = false;
    bool unicode = false;
    bool hasOperand = false;
    bool hasElse = false;
    int position = 0;
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
    QString assignTo;  // SELECT :P = expr
};

struct TableSource;
using SourcePtr = std::unique_ptr<TableSource>;

struct TableSource {
    enum Kind { Named, Function, Derived, Join } kind = Named;
    TableName name;             // Named, Function
    std::vector<ExprPtr> args;  // Function
    SelectPtr derived;
    QString alias;
    // Join
    enum JoinType { Inner, Left, Right, Cross, CrossApply, OuterApply } join = Inner;
    SourcePtr left, right;
    ExprPtr on;
    int position = 0;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct Select {
    bool distinct = false;
    ExprPtr top;  // nullptr: no TOP
    bool topPercent = false;
    std::vector<SelectItem> items;
    std::vector<SourcePtr> from;  // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy;
    SelectPtr unionNext;  // the next branch of a UNION
    bool unionAll = false;
};

struct Assignment {
    QString column;
    ExprPtr value;
    std::vector<ExprPtr> writeArgs;  // column .Write(value, offset, length)
};

struct ColumnDefinition {
    ColumnInfo column;
    bool notNull = false;
    bool primaryKey = false;
};

struct Statement {
    enum Kind { Select, Insert, Update, Delete, CreateTable, DropTable, Call } kind = Select;
    SelectPtr select;                        // Select; Insert ... SELECT
    TableName table;                         // Insert, Update, Delete, CreateTable, DropTable, Call
    QStringList columns;                     // Insert
    std::vector<std::vector<ExprPtr>> rows;  // Insert ... VALUES
    std::vector<Assignment> sets;            // Update
    ExprPtr where;                           // Update, Delete
    std::vector<ColumnDefinition> definitions;  // CreateTable
    std::vector<ExprPtr> callArgs;              // Call
    QString returnValue;                        // Call: parameter name or empty
    int position = 0;                           // where it starts in the batch's text
};

}  // namespace db::tsql::ast
