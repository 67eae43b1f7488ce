/*
 * Turns parsed T-SQL statements into SQLite text, typing each expression on the way so that
 * conversions SQL Server makes silently become calls of tsql_ functions. Generate sends a batch
 * through one Generator, which adds one output statement per parsed one and keeps a single
 * parameter list for the batch. In a SELECT the FROM clause is generated first: it fills the
 * current Scope, from which column references take their SQL and type. Parameters get their bind
 * type from what they meet, through Decide. Names the catalogue lacks mostly pass through untyped,
 * for SQLite to check.
 */
#include "platform/db/tsql/Generator.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/db/tsql/CatalogueViews.h"
#include "platform/db/tsql/Runtime.h"
#include "platform/db/tsql/SqlText.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>

namespace db::tsql {

using namespace ast;
// The generated statement; ast::Statement is the parsed one.
using Output = tsql::Statement;

namespace {

// Put directly after a text operand, because SQLite's default comparison goes byte by byte and
// would tell letter cases apart.
const QString kCollate = CollateClause();

[[noreturn]] void Unsupported(const QString& construct) {
    throw EDatabaseError(QStringLiteral("%1 is not supported").arg(construct));
}

// The same, naming where the construct stands in the statement text.
[[noreturn]] void Unsupported(const QString& construct, int position) {
    // Positions count from 0 in the parsed form and from 1 in the message, so a construct at the
    // very start reads as position 1.
    throw EDatabaseError(QStringLiteral("%1 is not supported (position %2)")
                             .arg(construct, QString::number(position + 1)));
}

// Precision and scale stay 0. A length of -1 is passed for a text or binary value without a bound
// on its length.
TypeInfo Type(SqlType t, int length = 0) {
    return TypeInfo{t, length, 0, 0};
}

// Generated text is built with one arg() call per pattern, never a chain: a
// later arg() would rewrite "%1".."%99" inside the literals an earlier one
// put in.

// The text padded to CHAR(length).
QString Padded(const QString& sql, int length) {
    return QStringLiteral("tsql_pad(%1, %2)").arg(sql, QString::number(length));
}

// The type of what a string function (LTRIM, UPPER, LEFT, SUBSTRING, REPLACE,
// ...) makes of a text: variable-length, as on the server, so that CHAR(n)
// gives VARCHAR(n) and no UNION, CASE or ISNULL pads the result again. A
// value that is not text is read as VARCHAR.
TypeInfo VariableText(const TypeInfo& t) {
    switch (t.type) {
        case SqlType::Char:
        case SqlType::VarChar:
            return Type(SqlType::VarChar, t.length);
        case SqlType::NChar:
        case SqlType::NVarChar:
            return Type(SqlType::NVarChar, t.length);
        case SqlType::NText:
            return Type(SqlType::NVarChar, -1);
        // Numbers, dates and types still unknown end here; the open length means that no later
        // step cuts or pads the text.
        default:
            return Type(SqlType::VarChar, -1);
    }
}

// A name of tempdb's global temporary tables.
bool IsGlobalTemporary(const TableName& t) {
    return t.name.startsWith(QLatin1String("##"));
}

// A generated expression with its SQL Server type. binding >= 0: a bare
// parameter whose bind type the context may still decide.
struct Code {
    QString sql;
    TypeInfo type;
    // An index into the current statement's bindings, not into the batch's parameters. The
    // placeholder in sql is this index plus one, so binding 0 is written ?1.
    int binding = -1;
    // Like adds an index range just for such a column, as a computed value has no index to use.
    bool column = false;   // a plain column reference
    // Set by Expression from the parsed form, after the Code has been built.
    bool literal = false;  // a constant written in the statement

    // Whether its type decides the type of a parameter beside it: a literal's
    // or another parameter's leaves that open.
    bool Fixes() const { return binding < 0 && !literal; }
};

// A column that a FROM source offers. name is what the statement calls it and sql is what reaches
// it; the two can differ, as when APPLY selects Price AS P and P leads to the column Price.
struct SourceColumn {
    QString name;
    TypeInfo type;
    QString sql;
};

struct Source {
    QString alias;       // what the statement calls it
    QString qualifier;   // the SQL that qualifies its columns
    // When false, a star over the source stays a star, and a bare column name that is not found is
    // left to SQLite.
    bool known = false;  // columns known
    std::vector<SourceColumn> columns;
    std::optional<TableInfo> table;  // for a named table

    // The first match wins. The pointer leads into columns and is good until that vector changes.
    const SourceColumn* Column(const QString& name) const {
        for (const SourceColumn& c : columns)
            if (SameName(c.name, name)) return &c;
        return nullptr;
    }
};

// The sources that names can refer to at one level of a statement, linked to the level around it.
// Sources are added while FROM is generated, so a pointer from Find must not be kept across
// another push_back. A scope lives on the stack of the method that makes it, so scope_ has to be
// set back before that method returns.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<Source> sources;
    // Searches from the innermost level outward, so an inner alias hides an outer one of the same
    // name. Null means that no level knows the alias.
    const Source* Find(const QString& alias) const {
        for (const Scope* s = this; s; s = s->parent)
            for (const Source& source : s->sources)
                if (SameName(source.alias, alias)) return &source;
        return nullptr;
    }
};

// Carries the state of one batch through the recursive methods. They return SQL text but also add
// to the statement, the parameter list and the current scope, so generating an expression twice
// would bind its parameters twice, and the order of calls decides both the placeholder numbers and
// the names that can be seen.
class Generator {
public:
    // The arguments are held by reference, so the catalogue, the database name, the value types
    // and the output must outlive the generator.
    Generator(const Catalogue& catalogue, const QString& currentDatabase, const ValueTypes& values,
              Translation& out)
        : catalogue_(catalogue),
          currentDatabase_(currentDatabase),
          values_(values),
          views_(catalogue, currentDatabase),
          out_(out) {}

    void Run(const ast::Statement& s) {
        out_.statements.emplace_back();
        // Taken again for each statement, because emplace_back may move the earlier ones; st_ is
        // good until the next Run.
        st_ = &out_.statements.back();
        switch (s.kind) {
            case ast::Statement::Select:
                SelectStatement(*s.select);
                break;
            case ast::Statement::Insert:
                Insert(s);
                break;
            case ast::Statement::Update:
                Update(s);
                break;
            case ast::Statement::Delete:
                Delete(s);
                break;
            case ast::Statement::CreateTable:
                CreateTable(s);
                break;
            case ast::Statement::DropTable:
                DropTable(s);
                break;
            case ast::Statement::Call:
                Call(s);
                break;
        }
    }

private:
    // --- parameters ---
    int ParameterIndex(const QString& name) {
        // A name met again, in this statement or a later one of the batch, gives the same entry. A
        // new entry has no type until a context, an assigning SELECT or a procedure's declaration
        // supplies one.
        const int i = out_.ParameterIndex(name);
        if (i >= 0) return i;
        out_.parameters.push_back(Parameter{name, TypeInfo{}, false});
        return int(out_.parameters.size()) - 1;
    }

    // A parameter starts with the type of its value, when that is known.
    Code Param(const QString& name) {
        // Each appearance gets a binding of its own, because each place may need another bind
        // type. In A = :P OR B = :P the parameter is ?1 and then ?2, and both bindings point to
        // one entry of the parameter list.
        const int binding = int(st_->bindings.size());
        st_->bindings.push_back(ParameterBinding{ParameterIndex(name), TypeInfo{}});
        TypeInfo type;
        for (const auto& [valueName, valueType] : values_)
            if (SameName(valueName, name)) type = valueType;
        return Code{QStringLiteral("?%1").arg(binding + 1), type, binding};
    }

    // Decides a parameter's bind type from its context: a column, a
    // function's argument or an assignment fixes it. Where the statement
    // leaves it open (open: a literal or a parameter beside it, a CAST), a
    // value of a known type keeps its own.
    void Decide(Code& c, const TypeInfo& type, bool open = false) {
        // The first known type to reach a binding stands and later calls change nothing, so a
        // method with several candidates must offer the best one first. An expression that is no
        // bare parameter passes through untouched.
        if (c.binding < 0 || !type.IsKnown() || st_->bindings[c.binding].bindAs.IsKnown()) return;
        // Leaves the binding without a bind type for now; a later Convert to the operands' common
        // type can still fill it in.
        if (open && c.type.IsKnown()) return;
        st_->bindings[c.binding].bindAs = type;
        // The batch's parameter takes the type just while it has none. Bindings decided later keep
        // their own bindAs without changing it.
        Parameter& p = out_.parameters[st_->bindings[c.binding].parameter];
        if (!p.type.IsKnown()) p.type = type;
        c.type = type;
    }
    // The same beside another operand.
    void Decide(Code& c, const Code& beside) { Decide(c, beside.type, !beside.Fixes()); }

    // The expression converted to a type it meets in a comparison or an
    // operation: texts read as dates or numbers by SQL Server's rules.
    // A value of unknown type (a name the catalogue does not know) is
    // converted at run time by what it holds.
    QString Convert(Code c, const TypeInfo& target) {
        // Works on a copy, so the caller's Code keeps its old type, but the decision on the
        // binding stays in the statement. A bare parameter is then returned without a wrapping
        // function, since its bind type does the work of the conversion.
        Decide(c, target);
        if (c.binding >= 0 || c.type.type == SqlType::Null || !target.IsKnown()) return c.sql;
        const bool unknown = !c.type.IsKnown();
        // A value of unknown type is wrapped as well, so a date column compared with a column the
        // catalogue does not know still meets a date.
        if (target.IsDateTime() && !c.type.IsDateTime())
            return QStringLiteral("tsql_datetime(%1)").arg(c.sql);
        if (target.IsBinary() && !c.type.IsBinary() && !unknown)
            return QStringLiteral("tsql_binary(%1)").arg(c.sql);
        if (target.IsNumber() && (c.type.IsText() || unknown)) {
            if (target.type == SqlType::Bit) return QStringLiteral("tsql_bit(%1)").arg(c.sql);
            // An unknown value goes through tsql_num even for an integer target, because it need
            // not hold an integer; tsql_int is kept for what is known to be text.
            const bool integer = target.IsInteger() && !unknown;
            return QStringLiteral("%1(%2)").arg(integer ? u"tsql_int" : u"tsql_num", c.sql);
        }
        // Reached, among others, by a number meeting another numeric type, which SQLite compares
        // and computes without help, and by an unknown value meeting a binary one.
        return c.sql;
    }

    // The expression as stored into a column of the type: CHAR(n) padded.
    QString Assign(Code c, const TypeInfo& target) {
        // Taken first because Convert passes a known date-time unchanged to a numeric target.
        if (c.type.IsDateTime() && target.IsInteger())
            return QStringLiteral("tsql_dt_to_int(%1)").arg(c.sql);
        // Padding applies to generated expressions: 'ab' stored into CHAR(5) becomes
        // tsql_pad('ab', 5), while a bare parameter and NULL get no padding call.
        const bool wasParameter = c.binding >= 0;
        QString sql = Convert(c, target);
        if (!wasParameter && (target.type == SqlType::Char || target.type == SqlType::NChar) &&
            target.length > 0 && c.type.type != SqlType::Null)
            sql = Padded(sql, target.length);
        return sql;
    }

    // An unknown type counts as text, since it may hold text; a collation does no harm to numbers,
    // which SQLite compares without it.
    static bool NeedsCollation(const TypeInfo& t) { return t.IsText() || !t.IsKnown(); }
    static QString Collated(const Code& c) {
        return NeedsCollation(c.type) ? c.sql + kCollate : c.sql;
    }

    // --- tables ---
    // A named table of the statement, recorded with the alias it goes by.
    TableInfo Resolve(const TableName& ref, const QString& alias = QString()) {
        // A name with two # signs would be caught here too, so the callers divert or refuse global
        // temporary tables before they resolve a name.
        if (ref.name.startsWith(u'#'))
            Unsupported(QStringLiteral("The #temporary table %1").arg(ref.name));
        TableInfo t = ResolveTableName(catalogue_, ref, currentDatabase_);
        st_->tables.emplace_back(alias.isEmpty() ? ref.name : alias, t);
        return t;
    }

    // Without a storage name the bare name serves. A table in an attached file gets that file's
    // schema in front, each part quoted by itself.
    static QString StorageSql(const TableInfo& t) {
        const QString table = Quote(t.storageName.isEmpty() ? t.name : t.storageName);
        return t.attachedAs.isEmpty() ? table : Quote(t.attachedAs) + u'.' + table;
    }

    static Source TableSourceOf(const TableInfo& t, const QString& alias,
                                const QString& qualifier) {
        Source s;
        s.alias = alias;
        s.qualifier = qualifier;
        // A table without columns is one ResolveTableName made up for a name the catalogue lacks;
        // marking it unknown leaves its stars and column names to SQLite.
        s.known = !t.columns.empty();
        s.table = t;
        for (const ColumnInfo& c : t.columns)
            s.columns.push_back({c.name, c.type, qualifier + u'.' + Quote(c.name)});
        return s;
    }

    void NoTemporary(const TableName& ref) const {
        // Must run before Resolve, which refuses any name that begins with # and would not say
        // where such a table is allowed.
        if (IsGlobalTemporary(ref))
            Unsupported(QStringLiteral("A global temporary table (%1) outside CREATE TABLE, "
                                       "INSERT, SELECT * and DROP TABLE")
                            .arg(ref.name));
    }

    void NoSessionOwned(const TableInfo& t, const char* statement) const {
        // The kind comes from the catalogue, so the table has to be resolved first. INSERT is the
        // one write that accepts such a table; the others call this before they record the table
        // as written.
        if (t.kind == TableKind::SessionOwned)
            Unsupported(QStringLiteral("%1 on the session-owned table %2")
                            .arg(QLatin1String(statement), t.name));
    }

    // --- statements ---
    void SelectStatement(const ast::Select& s) {
        // Such a SELECT becomes an operation without SQL. Joined to another source, a global
        // temporary table does not pass this test and is refused by NamedSource.
        if (s.from.size() == 1 && s.from[0]->kind == TableSource::Named &&
            IsGlobalTemporary(s.from[0]->name))
            return TemporarySelect(s);
        st_->kind = Output::Read;
        // Parameters are numbered in order of appearance, assigned ones too.
        for (const SelectItem& item : s.items)
            if (!item.assignTo.isEmpty()) ParameterIndex(item.assignTo);
        // No parent scope, since nothing encloses the statement, and no target types, since its
        // columns go out as they are.
        st_->sql = SelectSql(s, nullptr, &st_->columns, nullptr);
        const size_t assigns =
            std::count_if(s.items.begin(), s.items.end(),
                          [](const SelectItem& i) { return !i.assignTo.isEmpty(); });
        if (assigns == 0) return;
        // Outputs are matched by position, output i taking column i, so each item must assign and
        // must give exactly one column. SELECT :A = X, Y has one assignment for two items and is
        // refused.
        if (assigns != s.items.size() || st_->columns.size() != s.items.size())
            Unsupported(QStringLiteral("A SELECT that both assigns and returns columns"));
        for (size_t i = 0; i < s.items.size(); ++i) {
            const int p = ParameterIndex(s.items[i].assignTo);
            out_.parameters[p].output = true;
            // A type settled elsewhere in the batch is kept; otherwise the parameter takes that of
            // the column assigned to it.
            if (!out_.parameters[p].type.IsKnown()) out_.parameters[p].type = st_->columns[i].type;
            st_->outputs.push_back(p);
        }
    }

    void TemporarySelect(const ast::Select& s) {
        // The operation carries just a table name, so a filter, an order or a column list would
        // have nowhere to go and is refused rather than dropped.
        if (s.items.size() != 1 || s.items[0].expr->kind != Expr::Star || s.where || s.distinct ||
            s.top || !s.orderBy.empty() || s.unionNext)
            Unsupported(QStringLiteral("A global temporary table read other than SELECT * FROM"));
        st_->kind = Output::TempTable;
        st_->tempTable.kind = TempTableOperation::Select;
        st_->tempTable.name = s.from[0]->name.name;
    }

    // Gives either a constant with parameter index -1 or an empty value with the index of a
    // parameter to read later. The number 1.5 becomes a double and 15 a 64-bit integer.
    TempValue TemporaryValue(const Expr& e) {
        switch (e.kind) {
            case Expr::String:
                return TempValue{e.text, -1};
            case Expr::Number:
                return TempValue{e.text.contains(u'.') ? QVariant(e.text.toDouble())
                                                       : QVariant(e.text.toLongLong()),
                                 -1};
            case Expr::Null:
                return TempValue{};
            case Expr::Parameter:
                return TempValue{QVariant(), ParameterIndex(e.text)};
            default:
                Unsupported(QStringLiteral("An expression in a global temporary table's INSERT"),
                            e.position);
        }
    }

    void Insert(const ast::Statement& s) {
        if (IsGlobalTemporary(s.table)) {
            st_->kind = Output::TempTable;
            st_->tempTable.kind = TempTableOperation::Insert;
            st_->tempTable.name = s.table.name;
            // The number of rows is tested first, so rows[0] is not read for an INSERT ... SELECT,
            // which has none. The sizes must agree because values and columns are paired by
            // position.
            if (s.rows.size() != 1 || size_t(s.columns.size()) != s.rows[0].size())
                Unsupported(
                    QStringLiteral("A global temporary table's INSERT without its columns "
                                   "and one row of values"));
            for (const QString& c : s.columns)
                st_->tempTable.columns.push_back({c, TypeInfo{}});
            for (const ExprPtr& e : s.rows[0])
                st_->tempTable.values.push_back(TemporaryValue(*e));
            return;
        }
        const TableInfo table = Resolve(s.table);
        // Rows of a session-owned table are a matter of session state, so the statement gets a
        // kind of its own and the table stays out of writes.
        st_->kind = table.kind == TableKind::SessionOwned ? Output::SessionWrite : Output::Write;
        st_->touchesSessionState = table.kind == TableKind::SessionOwned;
        if (table.kind != TableKind::SessionOwned) st_->writes.push_back(table);
        std::vector<ColumnInfo> targets;
        // Without a column list the declared order takes its place, and for a table the catalogue
        // does not know there is no such order.
        if (s.columns.isEmpty()) {
            if (table.columns.empty())
                Unsupported(QStringLiteral("INSERT without a column list into %1, whose columns "
                                           "are not known")
                                .arg(table.name));
            targets = table.columns;
        }
        for (const QString& name : s.columns) {
            // A column the catalogue does not know still goes into the statement, with an unknown
            // type: its value is stored unconverted and SQLite checks the name.
            const ColumnInfo* c = table.Column(name);
            targets.push_back(c ? *c : ColumnInfo{name, TypeInfo{}});
        }
        QStringList names;
        for (const ColumnInfo& c : targets)
            names << Quote(c.name);
        QString sql =
            QStringLiteral("INSERT INTO %1 (%2) ").arg(StorageSql(table), names.join(u", "));
        if (s.select) {
            std::vector<TypeInfo> types;
            for (const ColumnInfo& c : targets)
                types.push_back(c.type);
            std::vector<ResultColumn> selected;
            // The target types make SelectSql convert the items of the select list as it generates
            // them.
            sql += SelectSql(*s.select, nullptr, &selected, &types);
            // An empty list means a star over unknown columns, so there is nothing to count.
            // Otherwise two selected columns raise 120 for three targets and 121 for one.
            if (!selected.empty() && selected.size() != targets.size()) {
                const bool fewer = selected.size() < targets.size();
                throw EDatabaseError(
                    QStringLiteral("The select list for the INSERT statement contains %1 items "
                                   "than the insert list. The number of SELECT values must match "
                                   "the number of INSERT columns.")
                        .arg(fewer ? u"fewer" : u"more"),
                    fewer ? 120 : 121);
            }
        } else {
            QStringList rows;
            // A scope without sources: a column name in VALUES finds nothing to resolve to, while
            // a subquery can still hang its own scope on this one.
            Scope scope;
            scope_ = &scope;
            for (const auto& row : s.rows) {
                // Checked for each row before its values are generated, which also keeps
                // targets[i] in range. For two values, three targets raise 109 and one target
                // raises 110.
                if (row.size() != targets.size()) {
                    const bool more = targets.size() > row.size();
                    throw EDatabaseError(QStringLiteral("There are %1 columns in the INSERT "
                                                        "statement than values specified in the "
                                                        "VALUES clause.")
                                             .arg(more ? u"more" : u"fewer"),
                                         more ? 109 : 110);
                }
                QStringList values;
                for (size_t i = 0; i < row.size(); ++i)
                    values << Assign(Expression(*row[i]), targets[i].type);
                rows << u'(' + values.join(u", ") + u')';
            }
            scope_ = nullptr;
            sql += QStringLiteral("VALUES ") + rows.join(u", ");
        }
        st_->sql = sql;
    }

    // The statement's own table, its columns qualified by its SQLite name.
    Source TargetSource(const TableInfo& table, const TableName& ref) {
        // The alias is the name as the statement writes it, but the qualifier is the storage name,
        // because UPDATE and DELETE are generated without an alias. The call also marks the
        // statement as a write to this table.
        Source s = TableSourceOf(table, ref.name, StorageSql(table));
        st_->kind = Output::Write;
        st_->writes.push_back(table);
        return s;
    }

    void Update(const ast::Statement& s) {
        NoTemporary(s.table);
        const TableInfo table = Resolve(s.table);
        NoSessionOwned(table, "UPDATE");
        Scope scope;
        scope.sources.push_back(TargetSource(table, s.table));
        scope_ = &scope;
        QStringList sets;
        for (const Assignment& a : s.sets) {
            const ColumnInfo* c = table.Column(a.column);
            const TypeInfo type = c ? c->type : TypeInfo{};
            // SQLite accepts just a bare column name on the left of SET, so this is not the
            // qualified form that the scope holds.
            const QString column = Quote(c ? c->name : a.column);
            // The column stands on both sides of the assignment, as the target and as the old
            // value that tsql_write changes. The three arguments have no column beside them to
            // give a bare parameter its type, so it is set here: VARBINARY for the value, BIGINT
            // for offset and length.
            if (!a.writeArgs.empty()) {
                Code value = Expression(*a.writeArgs[0]);
                Decide(value, Type(SqlType::VarBinary, -1));
                Code offset = Expression(*a.writeArgs[1]);
                Code length = Expression(*a.writeArgs[2]);
                sets << QStringLiteral("%1 = tsql_write(%1, %2, %3, %4)")
                            .arg(column, value.sql, Convert(offset, Type(SqlType::BigInt)),
                                 Convert(length, Type(SqlType::BigInt)));
            } else {
                sets << column + QStringLiteral(" = ") + Assign(Expression(*a.value), type);
            }
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(StorageSql(table), sets.join(u", "));
        // The scope must still be in place here, since the condition resolves its columns through
        // it.
        if (s.where) sql += QStringLiteral(" WHERE ") + Condition(*s.where);
        scope_ = nullptr;
        st_->sql = sql;
    }

    void Delete(const ast::Statement& s) {
        NoTemporary(s.table);
        const TableInfo table = Resolve(s.table);
        NoSessionOwned(table, "DELETE");
        // As in Update, the scope holds the target alone; a subquery in the condition reaches the
        // target's columns through its parent scope.
        Scope scope;
        scope.sources.push_back(TargetSource(table, s.table));
        scope_ = &scope;
        QString sql = QStringLiteral("DELETE FROM %1").arg(StorageSql(table));
        if (s.where) sql += QStringLiteral(" WHERE ") + Condition(*s.where);
        scope_ = nullptr;
        st_->sql = sql;
    }

    void CreateTable(const ast::Statement& s) {
        if (IsGlobalTemporary(s.table)) {
            st_->kind = Output::TempTable;
            st_->tempTable.kind = TempTableOperation::Create;
            st_->tempTable.name = s.table.name;
            for (const ColumnDefinition& d : s.definitions)
                st_->tempTable.columns.push_back(d.column);
            return;
        }
        // For a new name this is the made-up table without columns, which is enough to give the
        // name to create.
        TableInfo table = Resolve(s.table);
        NoSessionOwned(table, "CREATE TABLE");
        QStringList columns;
        QStringList seen;
        for (const ColumnDefinition& d : s.definitions) {
            const ColumnInfo& c = d.column;
            // Names compare without regard to case, so Id and ID in one definition raise 2705.
            if (seen.contains(c.name, Qt::CaseInsensitive))
                throw EDatabaseError(QStringLiteral("Column names in each table must be unique. "
                                                    "Column name '%1' in table '%2' is specified "
                                                    "more than once.")
                                         .arg(c.name, s.table.name),
                                     2705);
            seen << c.name;
            // A text column carries the collation in the table itself, so its indexes and plain
            // comparisons use it too. The type is quoted, which lets SQLite store name, length and
            // parentheses as a single type name.
            columns << Quote(c.name) + u' ' + Quote(c.type.Name()) +
                           (c.type.IsText() ? kCollate : QString()) +
                           (d.notNull ? QStringLiteral(" NOT NULL") : QString()) +
                           (d.primaryKey ? QStringLiteral(" PRIMARY KEY") : QString());
        }
        st_->kind = Output::Write;
        st_->writes.push_back(table);
        st_->tableChange = Output::TableChange::Created;
        st_->sql =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(StorageSql(table), columns.join(u", "));
    }

    void DropTable(const ast::Statement& s) {
        if (IsGlobalTemporary(s.table)) {
            st_->kind = Output::TempTable;
            st_->tempTable.kind = TempTableOperation::Drop;
            st_->tempTable.name = s.table.name;
            return;
        }
        const TableInfo table = Resolve(s.table);
        NoSessionOwned(table, "DROP TABLE");
        st_->kind = Output::Write;
        st_->writes.push_back(table);
        st_->tableChange = Output::TableChange::Dropped;
        st_->sql = QStringLiteral("DROP TABLE %1").arg(StorageSql(table));
    }

    void Call(const ast::Statement& s) {
        st_->kind = Output::Call;
        st_->call.procedure = s.table;
        // An unknown procedure is no error here: its arguments keep the types they have and its
        // return value is taken as INT. No SQL is made for a call, just parameter indexes.
        const auto procedure = catalogue_.FindProcedure(s.table, currentDatabase_);
        if (!s.returnValue.isEmpty()) {
            st_->call.returnValue = ParameterIndex(s.returnValue);
            Parameter& p = out_.parameters[st_->call.returnValue];
            p.output = true;
            p.type = procedure ? procedure->result : Type(SqlType::Int);
        }
        for (size_t i = 0; i < s.callArgs.size(); ++i) {
            const Expr& arg = *s.callArgs[i];
            if (arg.kind != Expr::Parameter)
                Unsupported(QStringLiteral("A call argument other than a parameter"), arg.position);
            const int p = ParameterIndex(arg.text);
            st_->call.arguments.push_back(p);
            // Arguments meet the declaration by position; those beyond the declared ones are
            // passed on without a type or direction from it.
            if (procedure && i < procedure->parameters.size()) {
                const ProcedureParameter& declared = procedure->parameters[i];
                if (!out_.parameters[p].type.IsKnown()) out_.parameters[p].type = declared.type;
                // The output mark is added and not taken back, because the same parameter may
                // already be an output of an earlier argument or statement of the batch.
                out_.parameters[p].output = out_.parameters[p].output || declared.output;
            }
        }
    }

    // --- SELECT ---

    // Generates a SELECT (and the UNION branches after it). assignTypes, when
    // given, converts the select list to an INSERT's column types.
    // A branch after the first of a UNION leaves ORDER BY to the whole.
    QString SelectSql(const ast::Select& s, const Scope* parent, std::vector<ResultColumn>* columns,
                      const std::vector<TypeInfo>* assignTypes, bool unionBranch = false) {
        // The second call brings types along and so does not come in here again. In an INSERT the
        // target columns already decide the types, and no trial is needed.
        if (s.unionNext && !assignTypes) {
            // Every branch converts to the type the branches decide together.
            const std::vector<TypeInfo> types = UnionTypes(s, parent);
            return SelectSql(s, parent, columns, &types);
        }
        Scope scope;
        scope.parent = parent;
        Scope* const saved = scope_;
        scope_ = &scope;
        // The pins of this SELECT hold while its FROM is generated and the outer ones are put back
        // after it. A derived table in the FROM does the same in turn, so its own WHERE decides
        // its pins.
        std::vector<Pin> outerPins = std::exchange(pins_, Pins(s));
        // FROM is generated before the select list although it is written after it, because
        // SourceSql fills the scope that the items are resolved against.
        QStringList from;
        for (const SourcePtr& source : s.from)
            from << SourceSql(*source);
        pins_ = std::move(outerPins);

        QStringList items;
        std::vector<ResultColumn> result;
        bool starOverUnknown = false;
        for (const SelectItem& item : s.items) {
            if (item.expr->kind == Expr::Star) {
                // Star stands before the || so that it runs for each star; the other way round,
                // one unknown source would leave the later stars out of the statement.
                starOverUnknown = Star(*item.expr, items, result) || starOverUnknown;
                continue;
            }
            Code c = Expression(*item.expr);
            QString name = item.alias;
            if (name.isEmpty() && item.expr->kind == Expr::Column) name = item.expr->names.last();
            // The place among the result columns and not among the items: in SELECT T.*, C with
            // two columns in T, C has index 2.
            const size_t i = result.size();
            QString sql =
                assignTypes && i < assignTypes->size() ? Assign(c, (*assignTypes)[i]) : c.sql;
            // DISTINCT compares the result values, so the collation has to stand in the select
            // list for 'a' and 'A' to count as one.
            if (s.distinct && NeedsCollation(c.type)) sql += kCollate;
            items << (name.isEmpty() ? sql : sql + QStringLiteral(" AS ") + Quote(name));
            result.push_back(ResultColumn{name, c.type});
        }
        QString sql = QStringLiteral("SELECT ");
        if (s.distinct) sql += QStringLiteral("DISTINCT ");
        sql += items.join(u", ");
        if (!from.isEmpty()) sql += QStringLiteral(" FROM ") + from.join(u", ");
        if (s.where) sql += QStringLiteral(" WHERE ") + Condition(*s.where);
        if (!s.groupBy.empty()) {
            QStringList group;
            for (const ExprPtr& e : s.groupBy)
                group << Collated(Expression(*e));
            sql += QStringLiteral(" GROUP BY ") + group.join(u", ");
        }
        if (s.having) sql += QStringLiteral(" HAVING ") + Condition(*s.having);
        if (s.unionNext) {
            std::vector<ResultColumn> next;
            // The next branch gets the same parent and not this scope, since the branches of a
            // UNION do not see each other's sources.
            sql += (s.unionAll ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ")) +
                   SelectSql(*s.unionNext, parent, &next, assignTypes, true);
            if (next.size() != result.size() && !starOverUnknown)
                throw EDatabaseError(QStringLiteral("All queries combined using a UNION must have "
                                                    "an equal number of expressions in their "
                                                    "target lists."),
                                     205);
            // The recursion has already merged the later branches, so the types gather from the
            // last branch back to the first, whose result then speaks for the whole UNION.
            for (size_t i = 0; i < result.size() && i < next.size(); ++i)
                result[i].type = HigherPrecedence(result[i].type, next[i].type);
        }
        // The flag covers the last branch, which has no next one. SQLite's LIMIT applies to a
        // compound as a whole, so a TOP on one branch has no direct counterpart.
        if (s.top && (s.unionNext || unionBranch))
            Unsupported(QStringLiteral("TOP in a UNION"), s.top->position);
        if (!unionBranch) {
            // The parser hangs a UNION's ORDER BY on its last branch.
            const ast::Select* last = &s;
            while (last->unionNext)
                last = last->unionNext.get();
            // The rows before ordering, which TOP PERCENT counts in a subquery. The placeholders
            // are numbered, so repeating this text refers to the same bindings and adds none.
            const QString body = sql;
            if (!last->orderBy.empty()) sql += OrderBy(*last, result, last != &s);
            if (s.top) sql += Limit(s, body);
        }
        // Below, an empty column list tells the caller that the columns are not known, and not
        // that there are none.
        scope_ = saved;
        *columns = starOverUnknown ? std::vector<ResultColumn>{} : result;
        return sql;
    }

    // The column types of a UNION, found by generating it once and then
    // forgetting what that added to the statement.
    std::vector<TypeInfo> UnionTypes(const ast::Select& s, const Scope* parent) {
        const size_t bindings = st_->bindings.size();
        const size_t parameters = out_.parameters.size();
        const size_t tables = st_->tables.size();
        std::vector<ResultColumn> columns;
        // An empty list rather than a null pointer: SelectSql then converts nothing but also does
        // not call this method again, which would recurse without end.
        const std::vector<TypeInfo> none;
        SelectSql(s, parent, &columns, &none);
        // Drops what the trial added, so the real pass starts from the same numbers. Without this
        // a UNION with one parameter would leave a stray binding as ?1 and use ?2.
        st_->bindings.resize(bindings);
        out_.parameters.resize(parameters);
        st_->tables.resize(tables);
        std::vector<TypeInfo> types;
        for (const ResultColumn& c : columns)
            types.push_back(c.type);
        return types;
    }

    // Expands a star into the sources' columns; true if a source's columns are unknown.
    bool Star(const Expr& e, QStringList& items, std::vector<ResultColumn>& result) {
        std::vector<const Source*> sources;
        if (e.names.isEmpty()) {
            for (const Source& s : scope_->sources)
                sources.push_back(&s);
        } else {
            const Source* s = scope_->Find(e.names.last());
            // An alias that no scope knows goes on as written, for SQLite to accept or refuse.
            if (!s) {
                items << Quote(e.names.last()) + QStringLiteral(".*");
                return true;
            }
            sources.push_back(s);
        }
        bool unknown = false;
        for (const Source* s : sources) {
            if (!s->known) {
                // The remaining sources are still expanded, so the statement is complete even
                // though the caller will report its columns as unknown.
                items << s->qualifier + QStringLiteral(".*");
                unknown = true;
                continue;
            }
            for (const SourceColumn& c : s->columns) {
                // The AS fixes the result column's name; SQLite does not promise the name of a
                // column that has none.
                items << c.sql + QStringLiteral(" AS ") + Quote(c.name);
                result.push_back(ResultColumn{c.name, c.type});
            }
        }
        return unknown;
    }

    // TOP n, or TOP n PERCENT of the rows the body gives, rounded up.
    static QString Limit(const ast::Select& s, const QString& body) {
        bool whole = false;
        // A text such as 2.5 leaves whole false, by which both forms refuse a fraction below.
        const qlonglong n = s.top->text.toLongLong(&whole);
        if (!s.topPercent) {
            if (!whole) Unsupported(QStringLiteral("TOP with a fraction"), s.top->position);
            return QStringLiteral(" LIMIT ") + s.top->text;
        }
        // At 100 percent or more each row passes, so no LIMIT is needed; this comes before the
        // test for a fraction, which no longer matters then.
        if (s.top->text.toDouble() >= 100) return QString();
        if (!whole) Unsupported(QStringLiteral("TOP with a fraction PERCENT"), s.top->position);
        // Integer division after adding 99 rounds up: 10 percent of 25 rows is (25 * 10 + 99) /
        // 100 = 349 / 100, so 3 rows.
        return QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))")
            .arg(QString::number(n), body);
    }

    // A compound's ORDER BY names its result columns or their ordinals.
    QString OrderBy(const ast::Select& s, const std::vector<ResultColumn>& result, bool compound) {
        QStringList order;
        for (const OrderItem& o : s.orderBy) {
            QString sql;
            const Expr& e = *o.expr;
            // A select-list name comes first, as on SQL Server.
            const auto named = e.kind == Expr::Column && e.names.size() == 1
                                   ? std::find_if(result.begin(), result.end(),
                                                  [&](const ResultColumn& c) {
                                                      return SameName(c.name, e.names[0]);
                                                  })
                                   : result.end();
            if (e.kind == Expr::Number) {
                bool whole = false;
                const qint64 place = e.text.toLongLong(&whole);
                // Positions count from 1. With two known columns, position 3 raises 108; with an
                // empty list the columns are unknown, so just the lower bound can be checked.
                if (!whole || place < 1 || (!result.empty() && place > qint64(result.size())))
                    throw EDatabaseError(QStringLiteral("The ORDER BY position number %1 is out "
                                                        "of range of the number of items in the "
                                                        "select list.")
                                             .arg(e.text),
                                         108);
                sql = e.text;
            } else if (named != result.end()) {
                // Uses the name the column has in the result, which also works after a UNION,
                // where the sources can no longer be reached.
                sql = Quote(named->name) + (NeedsCollation(named->type) ? kCollate : QString());
            } else if (compound) {
                Unsupported(QStringLiteral("ORDER BY of a UNION by an expression"), e.position);
            } else {
                // Resolved against the sources, which is why SelectSql sets the old scope back
                // after the ORDER BY.
                sql = Collated(Expression(e));
            }
            order << (o.descending ? sql + QStringLiteral(" DESC") : sql);
        }
        return QStringLiteral(" ORDER BY ") + order.join(u", ");
    }

    // --- FROM ---
    QString SourceSql(const TableSource& t) {
        // Besides returning text, each kind puts what it names into the current scope, in the
        // order of the statement, so join conditions and APPLY arguments can refer to what stands
        // before them.
        switch (t.kind) {
            case TableSource::Named:
                return NamedSource(t);
            case TableSource::Function:
                return FunctionSource(t);
            case TableSource::Derived:
                return DerivedSource(t);
            case TableSource::Join:
                return JoinSql(t);
        }
        return QString();
    }

    QString NamedSource(const TableSource& t) {
        NoTemporary(t.name);
        // The schema sys is answered by generated rows, so it must be caught before Resolve treats
        // the name as a table.
        if (SameName(t.name.schema, u"sys")) return CatalogueView(t);
        // An alias replaces the name altogether, as in T-SQL: after Orders AS o the columns are
        // found under o and not under Orders.
        const QString alias = t.alias.isEmpty() ? t.name.name : t.alias;
        const TableInfo table = Resolve(t.name, alias);
        if (table.kind == TableKind::SessionOwned) st_->touchesSessionState = true;
        // Columns are qualified by the quoted alias and not by the storage name, because the AS
        // written next hides that name in SQLite.
        scope_->sources.push_back(TableSourceOf(table, alias, Quote(alias)));
        return StorageSql(table) + QStringLiteral(" AS ") + Quote(alias);
    }

    QString FunctionSource(const TableSource& t) {
        const auto function = catalogue_.FindFunction(t.name, currentDatabase_);
        QStringList args;
        for (size_t i = 0; i < t.args.size(); ++i) {
            // The arguments are generated before the function joins the scope, so they can refer
            // to the sources on its left but not to itself. Those beyond the declared parameters
            // go in unconverted.
            Code c = Expression(*t.args[i]);
            args << (function && i < function->parameters.size()
                         ? Convert(c, function->parameters[i].type)
                         : c.sql);
        }
        const QString alias = t.alias.isEmpty() ? t.name.name : t.alias;
        Source s;
        s.alias = alias;
        s.qualifier = Quote(alias);
        s.known = function && !function->columns.empty();
        if (function)
            for (const ColumnInfo& c : function->columns)
                s.columns.push_back({c.name, c.type, s.qualifier + u'.' + Quote(c.name)});
        scope_->sources.push_back(s);
        // The schema is dropped because SQLite's functions have none, so dbo.Split('a') is written
        // as a call of Split alone.
        const QString name = Quote(function ? function->name : t.name.name);
        return QStringLiteral("%1(%2) AS %3").arg(name, args.join(u", "), s.qualifier);
    }

    QString DerivedSource(const TableSource& t) {
        std::vector<ResultColumn> columns;
        // A derived table does not see the sources beside it.
        const QString sql = SelectSql(*t.derived, nullptr, &columns, nullptr);
        Source s;
        s.alias = t.alias;
        s.qualifier = Quote(t.alias);
        // Unknown columns inside stay unknown outside: a star over the derived table is then
        // written as its alias with a star.
        s.known = !columns.empty();
        for (const ResultColumn& c : columns)
            s.columns.push_back({c.name, c.type, s.qualifier + u'.' + Quote(c.name)});
        scope_->sources.push_back(s);
        return QStringLiteral("(%1) AS %2").arg(sql, s.qualifier);
    }

    QString JoinSql(const TableSource& t) {
        // The left side goes first, so that its sources are in scope when an APPLY on the right
        // refers to them.
        const QString left = SourceSql(*t.left);
        switch (t.join) {
            case TableSource::CrossApply:
            case TableSource::OuterApply:
                return left + Apply(t);
            case TableSource::Cross:
                return left + QStringLiteral(" CROSS JOIN ") + SourceSql(*t.right);
            default:
                break;
        }
        // Kept in a variable of its own so that the right side's sources are in scope before the
        // condition is generated; within one expression C++ would not promise that order.
        const QString right = SourceSql(*t.right);
        const char* join = t.join == TableSource::Inner  ? " INNER JOIN "
                           : t.join == TableSource::Left ? " LEFT JOIN "
                                                         : " RIGHT JOIN ";
        return left + QLatin1String(join) + right + QStringLiteral(" ON ") + Condition(*t.on);
    }

    // APPLY: SQLite has no lateral join. A table-valued function takes its
    // correlated arguments as it is; a correlated (SELECT TOP 1 ... ORDER BY
    // ...) over one table becomes a join on the rowid its subquery picks.
    QString Apply(const TableSource& t) {
        const bool outer = t.join == TableSource::OuterApply;
        const TableSource& right = *t.right;
        // ON 1 accepts each row the function gives, so in an OUTER APPLY a left row is filled with
        // NULLs just when the function gives none for it.
        if (right.kind == TableSource::Function)
            return (outer ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" JOIN ")) +
                   FunctionSource(right) + (outer ? QStringLiteral(" ON 1") : QString());
        const ast::Select* inner =
            right.kind == TableSource::Derived ? right.derived.get() : nullptr;
        // The order of these tests matters: inner is checked before it is used, top before its
        // text is read, and the number of sources before from[0].
        if (!inner || !inner->top || inner->topPercent || inner->top->text != u"1" ||
            inner->from.size() != 1 || inner->from[0]->kind != TableSource::Named ||
            inner->distinct || !inner->groupBy.empty() || inner->unionNext)
            Unsupported(QStringLiteral("APPLY other than over a table-valued function or a "
                                       "SELECT TOP 1 from one table"),
                        t.position);
        const TableSource& innerTable = *inner->from[0];
        // Looked up without recording it in the statement's tables, since NamedSource below does
        // that; recording it here too would list it twice.
        const TableInfo table = ResolveTableName(catalogue_, innerTable.name, currentDatabase_);
        // The join is made on rowid, which a view does not have.
        if (table.kind == TableKind::View)
            Unsupported(QStringLiteral("APPLY of a SELECT TOP 1 over the view %1").arg(table.name),
                        t.position);
        // The picking subquery sees the sources so far, as APPLY does.
        Scope pick;
        pick.parent = scope_;
        Scope* const saved = scope_;
        scope_ = &pick;
        const QString innerAlias =
            innerTable.alias.isEmpty() ? innerTable.name.name : innerTable.alias;
        // With scope_ at pick, the table is added there and stays hidden from the outer sources,
        // while its WHERE and ORDER BY see both levels.
        const QString from = NamedSource(innerTable);
        QString picked = QStringLiteral("SELECT %1.rowid FROM %2").arg(Quote(innerAlias), from);
        if (inner->where) picked += QStringLiteral(" WHERE ") + Condition(*inner->where);
        // The empty result list makes OrderBy pass over select-list names and use the table's
        // columns, as the subquery returns nothing but a rowid.
        if (!inner->orderBy.empty()) picked += OrderBy(*inner, {}, false);
        picked += QStringLiteral(" LIMIT 1");
        const Source innerSource = pick.sources.front();
        scope_ = saved;

        // The applied rows are the table's row under the APPLY's alias.
        Source s;
        s.alias = right.alias;
        s.qualifier = Quote(right.alias);
        s.known = true;
        for (const SelectItem& item : inner->items) {
            if (item.expr->kind == Expr::Star) {
                for (const SourceColumn& c : innerSource.columns)
                    s.columns.push_back({c.name, c.type, s.qualifier + u'.' + Quote(c.name)});
                s.known = s.known && innerSource.known;
                continue;
            }
            // The join brings in the table's whole row, so a selected column has to be a real one;
            // there is no place where an expression would be computed.
            if (item.expr->kind != Expr::Column)
                Unsupported(QStringLiteral("APPLY of a SELECT TOP 1 with a computed column"),
                            item.expr->position);
            const QString column = item.expr->names.last();
            const SourceColumn* c = innerSource.Column(column);
            // The alias changes just the name others use: after SELECT TOP 1 Price AS P, a
            // reference to P is written as the applied alias and Price.
            s.columns.push_back({item.alias.isEmpty() ? column : item.alias,
                                 c ? c->type : TypeInfo{}, s.qualifier + u'.' + Quote(column)});
        }
        scope_->sources.push_back(s);
        // When the subquery finds no row its value is NULL and no rowid equals it, so INNER JOIN
        // drops the left row as CROSS APPLY does, and LEFT JOIN keeps it with NULLs as OUTER APPLY
        // does.
        return QStringLiteral(" %1 %2 AS %3 ON %3.rowid = (%4)")
            .arg(outer ? u"LEFT JOIN" : u"INNER JOIN", StorageSql(table), s.qualifier, picked);
    }

    // sys.tables, sys.columns, sys.types and sys.databases, answered from the
    // catalogue.
    QString CatalogueView(const TableSource& t) {
        const QString alias = t.alias.isEmpty() ? t.name.name : t.alias;
        std::optional<std::vector<TableInfo>> only;
        for (const Pin& pin : pins_)
            if (SameName(pin.alias, alias)) {
                // A pin without a table gives an empty list, not an absent one, which would list
                // the whole catalogue. The first pin for the alias is enough, because the pins
                // come from conditions that must all hold.
                only = pin.table ? std::vector<TableInfo>{*pin.table} : std::vector<TableInfo>{};
                break;
            }
        const CatalogueViews::View view = views_.SystemView(t.name.name, only);
        Source s;
        s.alias = alias;
        s.qualifier = Quote(s.alias);
        s.known = true;
        for (const ColumnInfo& c : view.columns)
            s.columns.push_back({c.name, c.type, s.qualifier + u'.' + Quote(c.name)});
        scope_->sources.push_back(s);
        return QStringLiteral("(%1) AS %2").arg(view.sql, s.qualifier);
    }

    // A source's object_id that the WHERE of its SELECT holds equal to
    // OBJECT_ID('name'): only that table's rows can pass (none when the name
    // is no table's).
    struct Pin {
        QString alias;
        std::optional<TableInfo> table;
    };

    // The pins of the SELECT's WHERE, from its conditions joined by AND. A
    // column without a qualifier names the SELECT's only source.
    std::vector<Pin> Pins(const ast::Select& s) const {
        std::vector<Pin> pins;
        if (!s.where) return pins;
        QString onlySource;
        if (s.from.size() == 1 && s.from.front()->kind == TableSource::Named)
            onlySource =
                s.from.front()->alias.isEmpty() ? s.from.front()->name.name : s.from.front()->alias;
        // A std::function, since the lambda calls itself. A pin found on an ordinary table's alias
        // has no effect, as CatalogueView alone reads them.
        const std::function<void(const Expr&)> collect = [&](const Expr& e) {
            if (e.kind != Expr::Binary) return;
            // Nothing but AND is followed. Under an OR or a NOT the equality need not hold, and a
            // pin from there would lose rows that can pass.
            if (e.op == u"AND") {
                collect(*e.args[0]);
                collect(*e.args[1]);
                return;
            }
            if (e.op != u"=") return;
            // Tries both ways of writing it, object_id = OBJECT_ID('T') and OBJECT_ID('T') =
            // object_id.
            for (int side = 0; side < 2; ++side) {
                const Expr& column = *e.args[side];
                const Expr& id = *e.args[1 - side];
                if (column.kind != Expr::Column || !SameName(column.names.last(), u"object_id") ||
                    id.kind != Expr::Function || !SameName(id.names.last(), u"OBJECT_ID") ||
                    id.args.size() != 1 || id.args[0]->kind != Expr::String)
                    continue;
                const QString alias =
                    column.names.size() > 1 ? column.names[column.names.size() - 2] : onlySource;
                // A bare object_id among several sources, or over one that is not a named table,
                // has no alias to pin, and the view then lists all its rows.
                if (!alias.isEmpty()) pins.push_back({alias, views_.TableNamed(id.args[0]->text)});
            }
        };
        collect(*s.where);
        return pins;
    }

    // --- expressions ---
    QString Condition(const Expr& e) {
        Code c = Expression(e);
        // Matters for a bare parameter used as a condition, which is bound as BIT; other
        // expressions are not changed by it.
        Decide(c, Type(SqlType::Bit));
        return c.sql;
    }

    Code Expression(const Expr& e) {
        // Operands must be generated through here and not by ExpressionOfKind directly, or a
        // literal would look like a typed operand and fix the type of a parameter beside it.
        Code c = ExpressionOfKind(e);
        c.literal = IsLiteral(e);
        return c;
    }

    // A constant written in the statement: a string, a number, NULL, or one
    // under a sign.
    static bool IsLiteral(const Expr& e) {
        // A negative number such as -5 arrives as a minus over 5 and still counts as a literal,
        // while NOT makes a truth value of its operand.
        if (e.kind == Expr::Unary && e.op != u"NOT") return IsLiteral(*e.args[0]);
        return e.kind == Expr::String || e.kind == Expr::Number || e.kind == Expr::Null;
    }

    Code ExpressionOfKind(const Expr& e) {
        switch (e.kind) {
            case Expr::String:
                // The length is that of the text, so 'abc' is VARCHAR(3); Arithmetic adds such
                // lengths up when texts are joined.
                return Code{
                    TextLiteral(e.text),
                    Type(e.unicode ? SqlType::NVarChar : SqlType::VarChar, int(e.text.size()))};
            case Expr::Number:
                return NumberLiteral(e.text);
            case Expr::Null:
                return Code{QStringLiteral("NULL"), Type(SqlType::Null)};
            case Expr::Column:
                return Column(e);
            case Expr::Star:
                // COUNT(*) does not come here, because Function looks for its star before it
                // generates an argument.
                Unsupported(QStringLiteral("* in an expression"), e.position);
            case Expr::Parameter:
                return Param(e.text);
            case Expr::Variable:  // @@ROWCOUNT: the previous statement's changed rows
                return Code{QStringLiteral("changes()"), Type(SqlType::Int)};
            case Expr::Unary:
                return Unary(e);
            case Expr::Binary:
                return Binary(e);
            case Expr::Function:
                return Function(e);
            case Expr::Cast:
                return Cast(e);
            case Expr::Case:
                return Case(e);
            case Expr::In:
                return In(e);
            case Expr::Exists: {
                std::vector<ResultColumn> ignored;
                // The current scope is the parent, so the subquery can refer to the outer sources,
                // which a derived table cannot. Its columns do not matter to EXISTS and may be of
                // any number.
                return Code{QStringLiteral("EXISTS (%1)")
                                .arg(SelectSql(*e.subquery, scope_, &ignored, nullptr)),
                            Type(SqlType::Bit)};
            }
            case Expr::Between:
                return Between(e);
            case Expr::Like:
                return Like(e);
            case Expr::IsNull:
                // IS NULL says nothing about the type of its operand, so a bare parameter gets no
                // bind type from it.
                return Code{QStringLiteral("(%1 IS %2NULL)")
                                .arg(Expression(*e.args[0]).sql, e.negated ? u"NOT " : u""),
                            Type(SqlType::Bit)};
            case Expr::Subquery: {
                std::vector<ResultColumn> columns;
                const QString sql = SelectSql(*e.subquery, scope_, &columns, nullptr);
                OneColumn(columns);
                return Code{u'(' + sql + u')', columns.empty() ? TypeInfo{} : columns[0].type};
            }
        }
        return Code{};
    }

    static Code NumberLiteral(const QString& text) {
        // Examples: 1.5 is DECIMAL, 1e5 is FLOAT, 7 is INT, 3000000000 is BIGINT, and digits too
        // many for 64 bits are DECIMAL. A sign is not part of the text but a Unary around it.
        if (text.contains(u'.') || text.contains(u'e') || text.contains(u'E'))
            return Code{text, text.contains(u'e') || text.contains(u'E') ? Type(SqlType::Float)
                                                                         : Type(SqlType::Decimal)};
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (!ok) return Code{text, Type(SqlType::Decimal)};
        return Code{text, Type(v > 2147483647 ? SqlType::BigInt : SqlType::Int)};
    }

    Code Column(const Expr& e) {
        const QString& name = e.names.last();
        if (e.names.size() >= 2) {
            // The part just before the column name, so dbo.T.C looks for a source called T.
            const QString& qualifier = e.names[e.names.size() - 2];
            const Source* s = scope_ ? scope_->Find(qualifier) : nullptr;
            // An unknown qualifier or column is no error here. It is written as it stands with an
            // unknown type, so Convert picks the run-time functions and SQLite judges the name.
            if (!s) return Code{Quote(qualifier) + u'.' + Quote(name), TypeInfo{}, -1, true};
            if (const SourceColumn* c = s->Column(name)) return Code{c->sql, c->type, -1, true};
            return Code{s->qualifier + u'.' + Quote(name), TypeInfo{}, -1, true};
        }
        // Innermost first; a source whose columns are unknown may hold the
        // name, so then SQLite resolves it as the server would.
        for (const Scope* scope = scope_; scope; scope = scope->parent) {
            bool unknownSource = false;
            for (const Source& s : scope->sources) {
                if (const SourceColumn* c = s.Column(name)) return Code{c->sql, c->type, -1, true};
                unknownSource = unknownSource || !s.known;
            }
            // Looking further out could settle on an outer column of the same name although the
            // inner table holds one.
            if (unknownSource) break;
        }
        return Code{Quote(name), TypeInfo{}, -1, true};
    }

    Code Unary(const Expr& e) {
        Code c = Expression(*e.args[0]);
        if (e.op == u"NOT") return Code{QStringLiteral("(NOT %1)").arg(c.sql), Type(SqlType::Bit)};
        // Returned whole with its binding, so the context can still decide the type of a parameter
        // under a plus sign.
        if (e.op == u"+") return c;
        // The parentheses matter: a minus on a minus gives (-(-5)), where two signs side by side
        // would start an SQL comment.
        return Code{QStringLiteral("(%1%2)").arg(e.op, c.sql), c.type};
    }

    Code Binary(const Expr& e) {
        if (e.op == u"AND" || e.op == u"OR") {
            const QString l = Condition(*e.args[0]);
            const QString r = Condition(*e.args[1]);
            return Code{QStringLiteral("(%1 %2 %3)").arg(l, e.op, r), Type(SqlType::Bit)};
        }
        Code l = Expression(*e.args[0]);
        Code r = Expression(*e.args[1]);
        // Each side is offered the other's type, so it makes no difference on which side a
        // parameter stands. In :A = :B with just A's value known as INT, the first call does
        // nothing and the second binds B as INT.
        Decide(l, r);
        Decide(r, l);
        if (e.op == u"=" || e.op == u"<>" || e.op == u"<" || e.op == u">" || e.op == u"<=" ||
            e.op == u">=")
            return Compare(e.op, l, r);
        return Arithmetic(e.op, l, r, e.position);
    }

    // A comparison under SQL Server's precedence: a text meeting a date or a
    // number is read as one; texts compare case-blind.
    Code Compare(const QString& op, const Code& l, const Code& r) {
        const TypeInfo t = HigherPrecedence(l.type, r.type);
        QString sql;
        // With a DATETIME column against the text '2020-01-01' the common type is the date, so the
        // text is wrapped in tsql_datetime and the column stays bare, which leaves an index on it
        // usable.
        if (t.IsDateTime() || t.IsNumber())
            sql = QStringLiteral("(%1 %2 %3)").arg(Convert(l, t), op, Convert(r, t));
        else if (t.IsBinary())
            sql = QStringLiteral("(%1 %2 %3)").arg(l.sql, op, r.sql);
        else
            sql = QStringLiteral("(%1 %2 %3%4)").arg(l.sql, op, r.sql, kCollate);
        return Code{sql, Type(SqlType::Bit)};
    }

    Code Arithmetic(const QString& op, const Code& l, const Code& r, int position) {
        // SQLite has no such operator.
        if (op == u"^") Unsupported(QStringLiteral("The operator ^"), position);
        const bool known = l.type.IsKnown() && r.type.IsKnown();
        // Joined with ||, because + in SQLite adds numbers. The lengths add up, VARCHAR(3) and
        // NVARCHAR(5) giving NVARCHAR(8); one operand of open length leaves the result open.
        if (op == u"+" && l.type.IsText() && r.type.IsText()) {
            const int length =
                l.type.length < 0 || r.type.length < 0 ? -1 : l.type.length + r.type.length;
            const auto wide = [](const TypeInfo& t) {
                return t.type == SqlType::NVarChar || t.type == SqlType::NChar ||
                       t.type == SqlType::NText;
            };
            return Code{
                QStringLiteral("(%1 || %2)").arg(l.sql, r.sql),
                Type(wide(l.type) || wide(r.type) ? SqlType::NVarChar : SqlType::VarChar, length)};
        }
        if ((op == u"+" || op == u"-") && (l.type.IsDateTime() || r.type.IsDateTime())) {
            // Addition takes the date on either side, subtraction on the left alone: GETDATE() - 1
            // passes, while 1 - GETDATE() and one date minus another are refused.
            const Code& date = l.type.IsDateTime() ? l : r;
            const Code& days = l.type.IsDateTime() ? r : l;
            if (days.type.IsDateTime() || (op == u"-" && !l.type.IsDateTime()))
                Unsupported(QStringLiteral("Date-time arithmetic other than a date-time ± days"),
                            position);
            // Read as FLOAT so that a part of a day, such as 0.5, is not lost.
            const QString n = Convert(days, Type(SqlType::Float));
            return Code{QStringLiteral("tsql_dt_add(%1, %2)")
                            .arg(date.sql, op == u"-" ? QStringLiteral("-(%1)").arg(n) : n),
                        date.type};
        }
        if (op == u"+" && (!known || (l.type.IsText() != r.type.IsText() && !l.type.IsNumber() &&
                                      !r.type.IsNumber()))) {
            // Types known only at run time: the run-time '+' decides.
            const TypeInfo type = l.type.IsKnown() ? l.type : r.type;
            return Code{QStringLiteral("tsql_add(%1, %2)").arg(l.sql, r.sql), type};
        }
        TypeInfo t = HigherPrecedence(l.type, r.type);
        // The common type may be no number, as in '5' * '2'. Known operands are then read as
        // FLOAT; if either is unknown, both go in as they are and the result is unknown too.
        if (!t.IsNumber()) t = known ? Type(SqlType::Float) : TypeInfo{};
        return Code{QStringLiteral("(%1 %2 %3)").arg(Convert(l, t), op, Convert(r, t)), t};
    }

    // A subquery in place of a value gives one column (none known: a
    // SELECT * the catalogue cannot type, which SQLite checks).
    static void OneColumn(const std::vector<ResultColumn>& columns) {
        if (columns.size() > 1)
            throw EDatabaseError(QStringLiteral("Only one expression can be specified in the "
                                                "select list when the subquery is not introduced "
                                                "with EXISTS."),
                                 116);
    }

    Code In(const Expr& e) {
        Code l = Expression(*e.args[0]);
        QString list;
        if (e.subquery) {
            std::vector<ResultColumn> columns;
            list = SelectSql(*e.subquery, scope_, &columns, nullptr);
            OneColumn(columns);
            // A parameter on the left takes the type of the subquery's column, as it would from a
            // column in a comparison.
            if (!columns.empty()) Decide(l, columns[0].type);
        } else {
            QStringList items;
            // The common type covers the left side and the whole list before anything is
            // converted, so in Id IN (1, '2') with an INT column the text is read as a number,
            // too.
            TypeInfo t = l.type;
            std::vector<Code> codes;
            for (size_t i = 1; i < e.args.size(); ++i) {
                codes.push_back(Expression(*e.args[i]));
                t = HigherPrecedence(t, codes.back().type);
            }
            for (Code& c : codes) {
                Decide(c, l);
                items << (t.IsDateTime() || t.IsNumber() ? Convert(c, t) : c.sql);
            }
            // The left side is converted after the loop, because the items are decided against its
            // own type and not the common one.
            if (t.IsDateTime() || t.IsNumber()) l.sql = Convert(l, t);
            list = items.join(u", ");
        }
        // SQLite compares an IN list by the collation of its left operand, so that is where it has
        // to stand.
        return Code{
            QStringLiteral("(%1 %2IN (%3))").arg(Collated(l), e.negated ? u"NOT " : u"", list),
            Type(SqlType::Bit)};
    }

    Code Between(const Expr& e) {
        Code x = Expression(*e.args[0]);
        Code low = Expression(*e.args[1]);
        Code high = Expression(*e.args[2]);
        Decide(low, x);
        Decide(high, x);
        // The bounds have had their chance at the type of x; now a parameter as x takes theirs. In
        // :D BETWEEN FirstDay AND LastDay it is bound as the columns' type, and that is final if
        // either bound fixes a type.
        Decide(x, HigherPrecedence(low.type, high.type), !low.Fixes() && !high.Fixes());
        const TypeInfo t = HigherPrecedence(x.type, HigherPrecedence(low.type, high.type));
        const bool converted = t.IsDateTime() || t.IsNumber();
        // For texts the collation on x serves both ends, since SQLite treats BETWEEN as two
        // comparisons with x on the left.
        const QString sx = converted ? Convert(x, t) : Collated(x);
        return Code{QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                        .arg(sx, e.negated ? u"NOT " : u"", converted ? Convert(low, t) : low.sql,
                             converted ? Convert(high, t) : high.sql),
                    Type(SqlType::Bit)};
    }

    // LIKE through our function, which SQLite cannot use an index for: a
    // constant prefix on a column adds the range that lets it. A pattern's
    // prefix is constant in a literal, and in a parameter once it is bound:
    // its range comes in two more bindings of the parameter.
    Code Like(const Expr& e) {
        Code value = Expression(*e.args[0]);
        Code pattern = Expression(*e.args[1]);
        // Typed by itself and not from the column, whose declared length says nothing about how
        // long a pattern may be.
        Decide(pattern, Type(SqlType::VarChar, -1));
        Decide(value, Type(SqlType::VarChar, -1));
        QString sql = QStringLiteral("tsql_like(%1, %2)").arg(pattern.sql, value.sql);
        // No range for NOT LIKE: it looks for the rows outside the prefix as well.
        if (e.negated) return Code{QStringLiteral("(NOT %1)").arg(sql), Type(SqlType::Bit)};
        // A column that is not known as text may hold numbers, which SQLite sorts before all
        // texts, so a range could lose rows that match.
        if (!value.column || !value.type.IsText()) return Code{sql, Type(SqlType::Bit)};
        if (e.args[1]->kind == Expr::String) {
            // Without an upper bound the range stays open above, and without either bound none is
            // added. tsql_like remains in each form, because the range narrows the search but does
            // not test the rest of the pattern.
            const LikeRange range = LikePrefixRange(e.args[1]->text);
            if (!range.upper.isEmpty())
                sql = QStringLiteral("(%1 >= %2%4 AND %1 < %3%4 AND %5)")
                          .arg(value.sql, TextLiteral(range.lower), TextLiteral(range.upper),
                               kCollate, sql);
            else if (!range.lower.isEmpty())
                sql = QStringLiteral("(%1 >= %2%3 AND %4)")
                          .arg(value.sql, TextLiteral(range.lower), kCollate, sql);
        } else if (pattern.binding >= 0) {
            // With the pattern as ?1 the bounds become ?2 and ?3 in either order: C++ may run the
            // two calls in any order, but each returns the placeholder of the binding it has just
            // added.
            sql =
                QStringLiteral("(%1 >= %2%4 AND %1 < %3%4 AND %5)")
                    .arg(value.sql, DerivedBinding(pattern, ParameterBinding::LikeLowerBound),
                         DerivedBinding(pattern, ParameterBinding::LikeUpperBound), kCollate, sql);
        }
        return Code{sql, Type(SqlType::Bit)};
    }

    // One more binding of a parameter, to a value made from its own.
    QString DerivedBinding(const Code& parameter, ParameterBinding::Derivation derivation) {
        // A copy, since push_back may move the vector. It keeps the parameter and the bind type
        // that Like has decided, so Decide has to come first.
        ParameterBinding binding = st_->bindings[parameter.binding];
        binding.derivation = derivation;
        st_->bindings.push_back(binding);
        // Read after the push, the size is the new binding's number counted from 1.
        return QStringLiteral("?%1").arg(st_->bindings.size());
    }

    Code Case(const Expr& e) {
        size_t i = 0;
        QString sql = QStringLiteral("CASE");
        Code operand;
        if (e.hasOperand) {
            operand = Expression(*e.args[i++]);
            sql += u' ' + Collated(operand);
        }
        // The arguments lie in one flat list. CASE x WHEN 1 THEN 'a' ELSE 'b' END holds x, 1, 'a',
        // 'b': i starts at 1 after the operand, the pairs end at 3 and the last entry is the ELSE.
        const size_t whenEnd = e.hasElse ? e.args.size() - 1 : e.args.size();
        std::vector<std::pair<QString, Code>> branches;
        TypeInfo t = Type(SqlType::Null);
        for (; i < whenEnd; i += 2) {
            Code when = Expression(*e.args[i]);
            // With an operand, WHEN holds a value to compare and takes the operand's type; without
            // one it holds a condition.
            if (e.hasOperand)
                Decide(when, operand);
            else
                Decide(when, Type(SqlType::Bit));
            // The results are kept back as Code and not yet written, because their common type is
            // known only after the last branch and the ELSE.
            branches.emplace_back(when.sql, Expression(*e.args[i + 1]));
            t = HigherPrecedence(t, branches.back().second.type);
        }
        std::optional<Code> otherwise;
        if (e.hasElse) {
            otherwise = Expression(*e.args.back());
            t = HigherPrecedence(t, otherwise->type);
        }
        for (auto& [when, then] : branches)
            sql += QStringLiteral(" WHEN %1 THEN %2").arg(when, Convert(then, t));
        if (otherwise) sql += QStringLiteral(" ELSE ") + Convert(*otherwise, t);
        return Code{sql + QStringLiteral(" END"), t};
    }

    Code Cast(const Expr& e) {
        if (!e.text.isEmpty()) Unsupported(QStringLiteral("CONVERT with a style"), e.position);
        const TypeInfo target = e.type;
        Code c = Expression(*e.args[0]);
        if (c.binding >= 0 && !c.type.IsKnown()) {  // a value of no known type: bound as the target
            // The Code returned has no binding, so the question is closed: around CAST(:P AS INT)
            // other operators see a plain INT expression, which can in turn fix the type of
            // another parameter.
            Decide(c, target, true);
            return Code{c.sql, target};
        }
        const QString& x = c.sql;
        QString sql = x;
        // Four sources, four ways: dates and texts have their own functions, a fraction is cut off
        // by SQLite's CAST so that 2.9 gives 2, and integers go in as they are. A value of unknown
        // type is treated like a text.
        if (target.IsInteger() && target.type != SqlType::Bit) {
            if (c.type.IsDateTime())
                sql = QStringLiteral("tsql_dt_to_int(%1)").arg(x);
            else if (c.type.IsNumber() && !c.type.IsInteger())
                sql = QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
            else if (!c.type.IsInteger())
                sql = QStringLiteral("tsql_int(%1)").arg(x);
        } else if (target.type == SqlType::Bit) {
            sql = QStringLiteral("tsql_bit(%1)").arg(x);
        } else if (target.IsNumber()) {
            if (!c.type.IsNumber()) sql = QStringLiteral("tsql_num(%1)").arg(x);
            // DECIMAL(9,2) makes 3.14 of 3.14159. With scale 0 the rounded value is also cast,
            // since round returns a real: 2.6 becomes 3 and not 3.0.
            if (target.type == SqlType::Float || target.type == SqlType::Real)
                sql = QStringLiteral("CAST(%1 AS REAL)").arg(sql);
            else if (target.type == SqlType::Decimal)  // rounded to its scale, as the server stores it
                sql = target.scale > 0
                          ? QStringLiteral("round(%1, %2)").arg(sql, QString::number(target.scale))
                          : QStringLiteral("CAST(round(%1) AS INTEGER)").arg(sql);
        } else if (target.IsDateTime()) {
            if (!c.type.IsDateTime()) sql = QStringLiteral("tsql_datetime(%1)").arg(x);
        } else if (target.IsText()) {
            // A plain CAST to TEXT would write a DECIMAL(9,2) value of 1.5 without its last zero,
            // and a date in its stored form, so both have functions of their own.
            if (c.type.IsDateTime())
                sql = QStringLiteral("tsql_dt_text(%1)").arg(x);
            else if (c.type.type == SqlType::Decimal && c.type.scale > 0)  // all its decimals
                sql = QStringLiteral("tsql_decimal_text(%1, %2)").arg(x, QString::number(c.type.scale));
            else if (!c.type.IsText())
                sql = QStringLiteral("CAST(%1 AS TEXT)").arg(x);
            // Cut first and padded after: for CHAR(4), 'abcdef' gives 'abcd' and 'ab' is filled up
            // to four. A length of 0 or less does neither.
            if (target.length > 0) {
                sql = QStringLiteral("tsql_left(%1, %2)").arg(sql, QString::number(target.length));
                if (target.type == SqlType::Char || target.type == SqlType::NChar)
                    sql = Padded(sql, target.length);
            }
        } else if (target.IsBinary()) {
            sql = Convert(c, target);
        } else {
            Unsupported(QStringLiteral("CONVERT to %1").arg(target.Name()), e.position);
        }
        return Code{sql, target};
    }

    // --- functions ---
    Code Function(const Expr& e) {
        // A name with a schema in front, such as dbo.LEFT, goes to the catalogue's functions even
        // when a built-in has the same last part.
        if (e.names.size() > 1 || !IsBuiltIn(e.names[0])) return UserFunction(e);
        const QString name = e.names[0].toUpper();
        // Has to run first in a branch, because the code after it indexes e.args without looking
        // at the size.
        const auto args = [&](size_t n) {
            if (e.args.size() != n)
                throw EDatabaseError(QStringLiteral("The %1 function requires %2 argument(s).")
                                         .arg(name, QString::number(n)),
                                     174);
        };
        // Each call generates the argument again and adds its bindings, so it is to be called once
        // per argument.
        const auto text = [&](size_t i) {
            Code c = Expression(*e.args[i]);
            Decide(c, Type(SqlType::VarChar, -1));
            return c;
        };
        const TypeInfo integer = Type(SqlType::Int);
        if (name == u"ISNULL") {
            args(2);
            Code a = Expression(*e.args[0]);
            Code b = Expression(*e.args[1]);
            Decide(a, b);
            // The first argument decides the type, unlike COALESCE, which takes the highest of
            // all: ISNULL over a CHAR(5) column pads a replacement 'x' to five characters. The
            // second argument's type counts just when the first is unknown.
            const TypeInfo t = a.type.IsKnown() ? a.type : b.type;
            return Code{QStringLiteral("COALESCE(%1, %2)").arg(a.sql, Assign(b, t)), t};
        }
        if (name == u"COALESCE") {
            if (e.args.size() < 2)
                throw EDatabaseError(
                    QStringLiteral("The COALESCE function requires 2 to 254 arguments."), 189);
            std::vector<Code> codes;
            TypeInfo t = Type(SqlType::Null);
            for (const ExprPtr& a : e.args) {
                codes.push_back(Expression(*a));
                t = HigherPrecedence(t, codes.back().type);
            }
            QStringList list;
            for (Code& c : codes)
                list << Convert(c, t);
            return Code{QStringLiteral("COALESCE(%1)").arg(list.join(u", ")), t};
        }
        if (name == u"GETDATE") {
            args(0);
            return Code{QStringLiteral("tsql_getdate()"), Type(SqlType::DateTime)};
        }
        if (name == u"NEWID") {
            args(0);
            return Code{QStringLiteral("tsql_newid()"), Type(SqlType::UniqueIdentifier)};
        }
        if (name == u"UPPER" || name == u"LOWER" || name == u"LTRIM" || name == u"RTRIM") {
            args(1);
            const Code c = text(0);
            // SQLite's own upper and lower change ASCII letters alone unless extended, hence the
            // tsql_ functions.
            const QString f = name == u"UPPER"   ? QStringLiteral("tsql_upper(%1)")
                              : name == u"LOWER" ? QStringLiteral("tsql_lower(%1)")
                              : name == u"LTRIM" ? QStringLiteral("ltrim(%1, ' ')")
                                                 : QStringLiteral("rtrim(%1, ' ')");
            return Code{f.arg(c.sql), VariableText(c.type)};
        }
        if (name == u"YEAR") {
            args(1);
            Code c = Expression(*e.args[0]);
            // A bare parameter is bound as a date; anything else goes to tsql_year as it is,
            // without tsql_datetime around it.
            Decide(c, Type(SqlType::DateTime));
            return Code{QStringLiteral("tsql_year(%1)").arg(c.sql), integer};
        }
        if (name == u"LEN" || name == u"DATALENGTH") {
            args(1);
            // Not generated as text like the arguments of UPPER, because the choice of function
            // below depends on whether the value is binary.
            const Code c = Expression(*e.args[0]);
            // SQLite's length() of a binary column reads only the row's header,
            // not the value: a list of files shows their sizes without reading them.
            const char16_t* f = name == u"LEN"      ? u"tsql_len"
                                : c.type.IsBinary() ? u"length"
                                                    : u"tsql_datalength";
            return Code{QStringLiteral("%1(%2)").arg(f, c.sql), integer};
        }
        if (name == u"SOUNDEX") {
            args(1);
            return Code{QStringLiteral("tsql_soundex(%1)").arg(text(0).sql),
                        Type(SqlType::VarChar, 4)};
        }
        if (name == u"LEFT" || name == u"RIGHT") {
            args(2);
            const Code c = text(0);
            const QString length = Convert(Expression(*e.args[1]), integer);
            const QString f = name == u"LEFT" ? QStringLiteral("tsql_left(%1, %2)")
                                              : QStringLiteral("tsql_right(%1, %2)");
            return Code{f.arg(c.sql, length), VariableText(c.type)};
        }
        if (name == u"SUBSTRING") {
            args(3);
            // Accepts binary values as well as texts, so a bare parameter is not turned into
            // VARCHAR here as it is in LEFT and RIGHT.
            const Code c = Expression(*e.args[0]);
            const QString start = Convert(Expression(*e.args[1]), integer);
            const QString length = Convert(Expression(*e.args[2]), integer);
            // A part of a VARBINARY(n) keeps n as its length, a part of an IMAGE becomes VARBINARY
            // without a bound, and the rest follows the rule for texts.
            const TypeInfo part = !c.type.IsBinary() ? VariableText(c.type)
                                  : c.type.type == SqlType::Image
                                      ? Type(SqlType::VarBinary, -1)
                                      : Type(SqlType::VarBinary, c.type.length);
            return Code{QStringLiteral("tsql_substring(%1, %2, %3)").arg(c.sql, start, length),
                        part};
        }
        if (name == u"REPLACE") {
            args(3);
            // Three statements instead of three calls inside arg(), which fixes the order in which
            // the placeholders are numbered.
            const Code c = text(0);
            const Code from = text(1);
            const Code to = text(2);
            return Code{QStringLiteral("replace(%1, %2, %3)").arg(c.sql, from.sql, to.sql),
                        VariableText(c.type)};
        }
        if (name == u"ABS") {
            args(1);
            const Code c = Expression(*e.args[0]);
            return Code{QStringLiteral("abs(%1)").arg(c.sql), c.type};
        }
        if (name == u"COUNT") {
            // The star is looked for before anything is generated, since Expression refuses it.
            if (e.args.size() == 1 && e.args[0]->kind == Expr::Star)
                return Code{QStringLiteral("count(*)"), integer};
            args(1);
            // Under DISTINCT the collation decides what counts as equal, so 'a' and 'A' are
            // counted once.
            return Code{QStringLiteral("count(%1%2)")
                            .arg(e.distinct ? u"DISTINCT " : u"", Collated(Expression(*e.args[0]))),
                        integer};
        }
        if (name == u"MIN" || name == u"MAX" || name == u"SUM" || name == u"AVG") {
            args(1);
            const Code c = Expression(*e.args[0]);
            // MIN and MAX compare their values and need the collation for texts; SUM and AVG work
            // on numbers.
            const bool ordered = name == u"MIN" || name == u"MAX";
            QString sql = QStringLiteral("%1(%2%3)")
                              .arg(name.toLower(), e.distinct ? u"DISTINCT " : u"",
                                   ordered ? Collated(c) : c.sql);
            // The average of integers is an integer, cut toward zero.
            if (name == u"AVG" && c.type.IsInteger())
                sql = QStringLiteral("CAST(%1 AS INTEGER)").arg(sql);
            return Code{sql, c.type};
        }
        if (name == u"OBJECT_ID") {
            args(1);
            return ObjectId(*e.args[0]);
        }
        if (name == u"COLUMNPROPERTY") return ColumnProperty(e);
        if (name == u"CONTAINS") return Contains(e);
        // Names such as DATEADD, which IsBuiltIn lists but no branch above handles, end here.
        Unsupported(QStringLiteral("The function %1").arg(name), e.position);
    }

    static bool IsBuiltIn(const QString& name) {
        // A name that is not in this list is looked up among the catalogue's functions, so a new
        // built-in needs an entry here as well as a branch in Function.
        static const char* const names[] = {
            "ISNULL", "COALESCE", "GETDATE", "NEWID", "UPPER", "LOWER", "LTRIM", "RTRIM", "LEN",
            "DATALENGTH", "SOUNDEX", "LEFT", "RIGHT", "SUBSTRING", "REPLACE", "ABS", "COUNT", "MIN",
            "MAX", "SUM", "AVG", "OBJECT_ID", "COLUMNPROPERTY", "CONTAINS", "YEAR",
            // Outside the subset: named, so that they are refused and not passed on.
            "DATEADD", "DATEDIFF", "STR", "CHARINDEX", "MONTH", "DAY", "TEXTPTR", "CONCAT", "IIF",
            "FORMAT", "DATEPART", "ROUND", "FLOOR", "CEILING"};
        for (const char* n : names)
            if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    Code UserFunction(const Expr& e) {
        TableName ref;
        ref.name = e.names.last();
        if (e.names.size() >= 2) ref.schema = e.names[e.names.size() - 2];
        if (e.names.size() >= 3) ref.database = e.names[e.names.size() - 3];
        const auto function = catalogue_.FindFunction(ref, currentDatabase_);
        // A bare name that the catalogue lacks is refused, whereas one with a schema, such as
        // dbo.F, goes on with an unknown result type for SQLite to resolve.
        if (!function && e.names.size() == 1)
            Unsupported(QStringLiteral("The function %1").arg(ref.name), e.position);
        QStringList args;
        for (size_t i = 0; i < e.args.size(); ++i) {
            Code c = Expression(*e.args[i]);
            // Assign and not Convert, so an argument for a CHAR(n) parameter is padded as if
            // stored into a column of that type.
            args << (function && i < function->parameters.size()
                         ? Assign(c, function->parameters[i].type)
                         : c.sql);
        }
        // The schema and database served the lookup; the call itself carries the function's name
        // alone.
        return Code{QStringLiteral("%1(%2)").arg(Quote(function ? function->name : ref.name),
                                                 args.join(u", ")),
                    function ? function->result : TypeInfo{}};
    }

    // OBJECT_ID of a literal name is a constant; of any other text, a lookup
    // in the catalogue's names.
    Code ObjectId(const Expr& e) {
        const TypeInfo integer = Type(SqlType::Int);
        if (e.kind == Expr::String) {
            const auto table = views_.TableNamed(e.text);
            // The id becomes part of the translated text, so the text holds good as long as the
            // catalogue does not change. An unknown name gives NULL, with which no comparison
            // succeeds.
            return Code{table ? QString::number(table->objectId) : QStringLiteral("NULL"), integer};
        }
        Code name = Expression(e);
        // Gives a bare parameter a text type, as the lookup offers no other hint of one.
        Decide(name, Type(SqlType::NVarChar, 776));
        return Code{views_.ObjectIdLookup(name.sql), integer};
    }

    // COLUMNPROPERTY(id, column, 'PRECISION' | 'IsFulltextIndexed').
    Code ColumnProperty(const Expr& e) {
        if (e.args.size() != 3)
            throw EDatabaseError(
                QStringLiteral("The COLUMNPROPERTY function requires 3 argument(s)."), 174);
        // A literal property can be judged now. One that comes from a parameter cannot, and gives
        // NULL at run time if it is neither of the two.
        if (e.args[2]->kind == Expr::String && !SameName(e.args[2]->text, u"PRECISION") &&
            !SameName(e.args[2]->text, u"IsFulltextIndexed"))
            Unsupported(QStringLiteral("COLUMNPROPERTY '%1'").arg(e.args[2]->text), e.position);
        Code id = Expression(*e.args[0]);
        Decide(id, Type(SqlType::Int));
        Code column = Expression(*e.args[1]);
        Decide(column, Type(SqlType::NVarChar, 128));
        Code property = Expression(*e.args[2]);
        Decide(property, Type(SqlType::VarChar, 128));
        // OBJECT_ID('table') names the one table that can answer.
        std::optional<std::vector<TableInfo>> only;
        const Expr& idExpr = *e.args[0];
        if (idExpr.kind == Expr::Function && SameName(idExpr.names.last(), u"OBJECT_ID") &&
            idExpr.args.size() == 1 && idExpr.args[0]->kind == Expr::String) {
            const auto table = views_.TableNamed(idExpr.args[0]->text);
            // An unknown table gives an empty list, so no row is written and the property is NULL.
            // The id still goes into the SQL; the list just limits which tables' columns are
            // written out.
            only = table ? std::vector<TableInfo>{*table} : std::vector<TableInfo>{};
        }
        return Code{views_.ColumnProperty(id.sql, column.sql, property.sql, only),
                    Type(SqlType::Int)};
    }

    // The index's spelling of one of its columns.
    static QString IndexedName(const FullTextIndex& index, const QString& column) {
        for (const QString& c : index.columns)
            if (SameName(c, column)) return c;
        return column;
    }

    // CONTAINS(column, condition) over the FTS5 table of the column's index.
    Code Contains(const Expr& e) {
        if (e.args.size() != 2 || e.args[0]->kind != Expr::Column)
            Unsupported(QStringLiteral("CONTAINS other than on one column"), e.position);
        const Expr& column = *e.args[0];
        const Source* source = nullptr;
        if (column.names.size() >= 2) {
            // May find a source of an outer query, while a bare name, handled below, is looked for
            // among the sources of this level alone.
            source = scope_->Find(column.names[column.names.size() - 2]);
        } else {
            for (const Source& s : scope_->sources)
                if (s.Column(column.names.last())) source = &s;
        }
        // A source without a table, such as a derived table, a function or an applied SELECT, has
        // no index to search and ends in the error below.
        const auto index = source && source->table
                               ? views_.FullTextOf(*source->table, column.names.last())
                               : std::nullopt;
        if (!index)
            throw EDatabaseError(QStringLiteral("Cannot use a CONTAINS or FREETEXT predicate on "
                                                "column '%1' because it is not full-text indexed.")
                                     .arg(column.names.last()),
                                 7601);
        Code condition = Expression(*e.args[1]);
        Decide(condition, Type(SqlType::NVarChar, 4000));
        // An index of several columns is searched in the named one only.
        const QString query =
            index->columns.size() > 1
                ? QStringLiteral("tsql_fts(%1, %2)")
                      .arg(condition.sql, TextLiteral(IndexedName(*index, column.names.last())))
                : QStringLiteral("tsql_fts(%1)").arg(condition.sql);
        // The table and its index share their rowids, which ties the two together. MATCH has the
        // FTS5 table's name on its left and so searches all its columns, which is why a wider
        // index needs the column handed to tsql_fts.
        return Code{QStringLiteral("(%1.rowid IN (SELECT rowid FROM %2 WHERE %2 MATCH %3))")
                        .arg(source->qualifier, Quote(index->ftsTable), query),
                    Type(SqlType::Bit)};
    }

    const Catalogue& catalogue_;
    const QString& currentDatabase_;
    const ValueTypes& values_;
    const CatalogueViews views_;
    Translation& out_;
    // Points into out_.statements at the statement being built; null until the first Run.
    Output* st_ = nullptr;
    // The innermost level of names. Null between statements, so code that may run without a scope
    // has to test it.
    Scope* scope_ = nullptr;
    std::vector<Pin> pins_;  // of the SELECT whose FROM is being generated
};

}  // namespace

// Unknown names do not fail here: they give a table with object id 0 and no columns, which callers
// read as not known. The second lookup stops a reference such as Other.dbo.Orders when Orders
// lives in a database the caller did not name; the made-up table has no attached schema, so its
// SQL would read whatever Orders SQLite finds.
TableInfo ResolveTableName(const Catalogue& catalogue, const TableName& ref,
                           const QString& currentDatabase) {
    if (auto t = catalogue.FindTable(ref, currentDatabase)) return *t;
    // A database named in front of a table must be the table's own.
    if (!ref.database.isEmpty() &&
        catalogue.FindTable(TableName{QString(), ref.schema, ref.name}, currentDatabase))
        throw EDatabaseError(QStringLiteral("Invalid object name '%1'.")
                                 .arg(QStringList{ref.database, ref.schema, ref.name}.join(u'.')),
                             208);
    TableInfo t;
    t.database = ref.database.isEmpty() ? currentDatabase : ref.database;
    t.name = ref.name;
    return t;
}

// Descends through the arguments, so ABS(SUM(X)) + 1 is found by way of the sum and the outer
// function. A name with a schema in front, such as dbo.Max, is not taken for an aggregate.
bool HasAggregate(const ast::Expr& e) {
    static const char* const aggregates[] = {"COUNT", "MIN", "MAX", "SUM", "AVG"};
    if (e.kind == Expr::Function && e.names.size() == 1)
        for (const char* name : aggregates)
            if (e.names[0].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    // A subquery, which is no argument, aggregates its own rows.
    return std::any_of(e.args.begin(), e.args.end(),
                       [](const ExprPtr& arg) { return arg && HasAggregate(*arg); });
}

// One generator serves the whole batch, so its statements share parameters by name, while the
// placeholders of each start again at ?1. Results are added to out as they arise: when a statement
// raises an error, out already holds those before it and the unfinished one, and should not be
// used.
void Generate(const std::vector<ast::Statement>& batch, const Catalogue& catalogue,
              const QString& currentDatabase, const ValueTypes& values, Translation& out) {
    Generator generator(catalogue, currentDatabase, values, out);
    for (const ast::Statement& s : batch)
        generator.Run(s);
}

}  // namespace db::tsql
