/*
 * Connects the engine's Dialect interface to the Transact-SQL translator. DialectCatalogue answers
 * the translator's questions about tables, functions, procedures and indexes from the site's
 * catalogue, converting the engine's types to the dialect's. TsqlDialect runs the translator over
 * it and turns each translated statement into a step with its effect, SQL text, bindings and
 * outputs, followed where needed by a step that records a created or dropped table. Statements on
 * global temporary tables first pass through a store of known shapes, which may answer without the
 * translator.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/TempTableShapes.h"
#include "platform/db/Translation.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/SqlText.h"
#include "platform/db/tsql/Translator.h"

#include <optional>

// The system's Transact-SQL through the dialect: the site's catalogue as the
// dialect sees it, and its translations as the steps the engine runs.

namespace db {

namespace {

// A size that is not positive becomes -1, which makes a Text of unknown length the same type as a
// Memo: Text with size 20 asks for varchar with 20, Text with size 0 for varchar with -1. Unknown
// gives a default TypeInfo.
tsql::TypeInfo SqlTypeOf(ValueType type, int size) {
    switch (type) {
        case ValueType::Text:
            return tsql::ParseTypeName(QStringLiteral("varchar"), size > 0 ? size : -1);
        case ValueType::Memo:
            return tsql::ParseTypeName(QStringLiteral("varchar"), -1);
        case ValueType::Int32:
            return tsql::ParseTypeName(QStringLiteral("int"));
        case ValueType::Int64:
            return tsql::ParseTypeName(QStringLiteral("bigint"));
        case ValueType::Float:
            return tsql::ParseTypeName(QStringLiteral("float"));
        case ValueType::Boolean:
            return tsql::ParseTypeName(QStringLiteral("bit"));
        case ValueType::DateTime:
            return tsql::ParseTypeName(QStringLiteral("datetime"));
        case ValueType::Bytes:
            return tsql::ParseTypeName(QStringLiteral("varbinary"), size > 0 ? size : -1);
        case ValueType::Unknown:
            break;
    }
    return {};
}

tsql::TableInfo ToDialect(const TableInfo& table) {
    tsql::TableInfo info;
    info.database = table.database;
    info.name = table.name;
    info.attachedAs = table.attachedAs;
    // Session ownership is tested first, so a table marked both as session-owned and as a view is
    // treated as session-owned.
    info.kind = table.sessionOwned ? tsql::TableKind::SessionOwned
                : table.isView     ? tsql::TableKind::View
                                   : tsql::TableKind::Table;
    info.objectId = static_cast<int>(table.objectId);
    for (const ColumnInfo& column : table.columns)
        info.columns.push_back({column.name, tsql::ParseDeclaredType(column.declaredType)});
    return info;
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The site as the dialect types statements against it. Table names are unique
// within a site; a database named in front of one must be its owner.
class DialectCatalogue : public tsql::Catalogue {
public:
    // Keeps only a reference, so the site catalogue must outlive this object. The callers here
    // build one for a single translation and drop it afterwards.
    explicit DialectCatalogue(const SiteCatalogue& site) : site_(site) {}

    std::optional<tsql::TableInfo> FindTable(const tsql::TableName& ref,
                                             const QString&) const override {
        const auto table = site_.FindTable(ref.name, ref.database);
        // The database is compared again after the lookup, without regard to case, so that a table
        // found under another owner counts as not found. A reference without a database takes
        // whatever the site finds by name.
        if (!table || (!ref.database.isEmpty() && !SameName(ref.database, table->database)))
            return std::nullopt;
        return ToDialect(*table);
    }

    // Gives nothing for a procedure, as FindProcedure gives nothing for a function, so a name used
    // in the wrong place is reported to the translator as missing.
    std::optional<tsql::FunctionInfo> FindFunction(const tsql::TableName& ref,
                                                   const QString&) const override {
        const auto object = site_.FindObject(ref.name);
        if (!object || object->Kind() == ObjectKind::Procedure) return std::nullopt;
        tsql::FunctionInfo info;
        info.name = object->Name();
        info.tableValued = object->Kind() == ObjectKind::TableFunction;
        for (const ParameterInfo& p : object->ParameterList()) {
            // The return value stands in the same list as the arguments but must not count as one:
            // it becomes the result type, and the remaining entries keep their order as
            // parameters.
            if (p.direction == ParameterDirection::ReturnValue)
                info.result = SqlTypeOf(p.type, p.size);
            else
                info.parameters.push_back({p.name, SqlTypeOf(p.type, p.size)});
        }
        // The size is passed as 0, so text and binary result columns are typed with a length of
        // -1.
        for (const Column& column : object->Columns())
            info.columns.push_back({column.name, SqlTypeOf(column.type, 0)});
        return info;
    }

    std::optional<tsql::ProcedureInfo> FindProcedure(const tsql::TableName& ref,
                                                     const QString&) const override {
        const auto object = site_.FindObject(ref.name);
        if (!object || object->Kind() != ObjectKind::Procedure) return std::nullopt;
        tsql::ProcedureInfo info;
        info.name = object->Name();
        for (const ParameterInfo& p : object->ParameterList()) {
            // As with functions, the return value is kept apart from the parameters. The third
            // field of a parameter is true for every other direction than Input, which marks those
            // that can hand a value back.
            if (p.direction == ParameterDirection::ReturnValue)
                info.result = SqlTypeOf(p.type, p.size);
            else
                info.parameters.push_back(
                    {p.name, SqlTypeOf(p.type, p.size), p.direction != ParameterDirection::Input});
        }
        return info;
    }

    std::vector<tsql::TableInfo> Tables() const override {
        std::vector<tsql::TableInfo> tables;
        for (const TableInfo& table : site_.Tables())
            tables.push_back(ToDialect(table));
        return tables;
    }

    QStringList Databases() const override { return site_.Databases(); }

    std::vector<tsql::FullTextIndex> FullTextIndexes() const override {
        std::vector<tsql::FullTextIndex> indexes;
        // The site's entry is passed on with its table's database looked up by name, which stays
        // empty when the table is not found.
        for (const FullTextIndex& index : site_.FullTextIndexes())
            indexes.push_back({Owner(index.table), index.table, index.columns, index.ftsTable});
        return indexes;
    }

    std::vector<tsql::IndexInfo> Indexes() const override {
        std::vector<tsql::IndexInfo> indexes;
        for (const IndexInfo& index : site_.Indexes()) {
            tsql::IndexInfo info{index.database, index.table, index.name, {}};
            for (const IndexColumn& column : index.columns)
                info.columns.push_back({column.name, column.descending});
            indexes.push_back(std::move(info));
        }
        return indexes;
    }

    quint64 Version() const override { return site_.Version(); }

private:
    QString Owner(const QString& table) const {
        const auto info = site_.FindTable(table);
        return info ? info->database : QString();
    }

    const SiteCatalogue& site_;
};

// The switch names each kind without a default, so that a compiler can warn when a new kind is
// added; the return after it serves only a value outside those listed.
StepEffect EffectOf(const tsql::Statement& statement) {
    switch (statement.kind) {
        case tsql::Statement::Read:
            return StepEffect::Reads;
        case tsql::Statement::Write:
            return StepEffect::WritesSite;
        case tsql::Statement::Call:
            return StepEffect::CallsProcedure;
        case tsql::Statement::SessionWrite:
            return StepEffect::WritesSession;
        case tsql::Statement::TempTable:
            return StepEffect::TempTable;
    }
    return StepEffect::Reads;
}

// The step that keeps the site's record of its tables with a CREATE or DROP
// TABLE, in the same transaction, so that the catalogue finds what the
// engine made as it finds the tables of the schema. A table of a database in
// a file of its own is found in that file without a record.
std::optional<SqlStep> TableRecordStep(const tsql::Statement& statement) {
    using Change = tsql::Statement::TableChange;
    // The first written table is taken as the one created or dropped, so a statement that lists
    // none gets no record step.
    if (statement.tableChange == Change::None || statement.writes.empty()) return std::nullopt;
    const tsql::TableInfo& table = statement.writes.front();
    if (!table.attachedAs.isEmpty()) return std::nullopt;
    const QString name = tsql::TextLiteral(table.name);
    SqlStep step;
    step.effect = StepEffect::WritesSite;
    // Both values go into the text in one arg call, so a %2 inside a table name is not taken for a
    // placeholder. The INSERT takes its row from site_databases and therefore adds nothing when
    // the database is not listed there.
    step.sql = (statement.tableChange == Change::Created
                    ? QStringLiteral("INSERT OR REPLACE INTO site_objects (Name, DatabaseName) "
                                     "SELECT %1, Name FROM site_databases WHERE Name = %2")
                          .arg(name, tsql::TextLiteral(table.database))
                    : QStringLiteral("DELETE FROM site_objects WHERE Name = %1").arg(name))
                   .toUtf8();
    return step;
}

// Empty parts are skipped with their dots: an empty database, schema dbo and name P give dbo.P,
// and a database D with no schema gives D.P.
QString JoinName(const tsql::TableName& name) {
    QStringList parts;
    for (const QString& part : {name.database, name.schema, name.name})
        if (!part.isEmpty()) parts.append(part);
    return parts.join(u'.');
}

// Holds no state but the store of temporary table shapes. Both translating methods build a new
// catalogue view and translator for each translation and pass the outcome through Steps.
class TsqlDialect : public Dialect {
public:
    void ConfigureHandle(sqlite3* handle) const override { tsql::RegisterRuntime(handle); }

    Translation Translate(const QString& sql, const SiteCatalogue& catalogue,
                          const Parameters& values) const override {
        // The lambda captures by reference, which holds because it is called, if at all, before
        // this method returns. When a known shape answers, neither the catalogue view nor the
        // translator is built.
        return temporaryShapes_.Translate(sql, [&] {
            const DialectCatalogue dialectCatalogue(catalogue);
            // The site state caches translations; the translator need not.
            tsql::Translator translator(dialectCatalogue, catalogue.Database(), 1);
            return Steps(*translator.Translate(sql, TypesOf(values)), values);
        });
    }

    // Goes straight to the translator, past the shape store: that store is keyed by the
    // statement's text alone, and a count of a statement must not be mixed up with the statement
    // itself.
    Translation TranslateCount(const QString& sql, const SiteCatalogue& catalogue,
                               const Parameters& values) const override {
        const DialectCatalogue dialectCatalogue(catalogue);
        tsql::Translator translator(dialectCatalogue, catalogue.Database(), 1);
        return Steps(*translator.TranslateCount(sql, TypesOf(values)), values);
    }

private:
    // Mutable because Translate is const yet adds shapes. The store locks itself, which the one
    // shared dialect needs when several threads translate at once.
    mutable TempTableShapes temporaryShapes_;

    // A value whose type the dialect does not know is left out, so the translator sees that
    // parameter as having no given type. Names are reduced to their bare form first.
    static tsql::ValueTypes TypesOf(const Parameters& values) {
        tsql::ValueTypes types;
        for (const Parameter& value : values.Items())
            if (const tsql::TypeInfo type = tsql::TypeOfValue(value.value); type.IsKnown())
                types.emplace_back(BareParameterName(value.name).toString(), type);
        return types;
    }

    // The parameters whose value a step may replace while the statement runs:
    // those a SELECT assigns and a procedure call's arguments and return value.
    static std::vector<bool> SetWhileRunning(const tsql::Translation& translated) {
        // One flag for each parameter, by its index in the translation. Steps reads them to decide
        // which bindings must keep their conversion.
        std::vector<bool> set(translated.parameters.size());
        for (const tsql::Statement& statement : translated.statements) {
            for (int output : statement.outputs)
                set[static_cast<size_t>(output)] = true;
            for (int argument : statement.call.arguments)
                set[static_cast<size_t>(argument)] = true;
            // A negative index means that the call names no parameter for its return value.
            if (statement.call.returnValue >= 0)
                set[static_cast<size_t>(statement.call.returnValue)] = true;
        }
        return set;
    }

    // The translated statements as the steps the engine runs. The translation
    // serves only values of the types in values (the caches key it by them), so
    // a binding that stores such a value as it is needs no conversion.
    static Translation Steps(const tsql::Translation& translated, const Parameters& values) {
        const auto nameOf = [&](int index) {
            return translated.parameters[static_cast<size_t>(index)].name;
        };
        const std::vector<bool> setWhileRunning = SetWhileRunning(translated);
        // The conversion may be dropped only when all of this holds: the parameter has a value
        // now, no step can replace that value with one of another type, the binding takes the
        // value itself and not something derived from it, and the value's type is stored
        // unchanged. If one fails, the conversion stays.
        const auto convertsNothing = [&](const tsql::ParameterBinding& binding) {
            const Parameter* value = values.Find(nameOf(binding.parameter));
            return value && !setWhileRunning[static_cast<size_t>(binding.parameter)] &&
                   binding.derivation == tsql::ParameterBinding::Value &&
                   tsql::StoresAsGiven(value->value.typeId(), binding.bindAs);
        };

        Translation translation;
        for (const tsql::Parameter& parameter : translated.parameters)
            translation.parameters.push_back(parameter.name);
        for (const tsql::Statement& statement : translated.statements) {
            SqlStep step;
            step.effect = EffectOf(statement);
            step.sql = statement.sql.toUtf8();
            for (size_t i = 0; i < statement.bindings.size(); ++i) {
                const tsql::ParameterBinding& binding = statement.bindings[i];
                // Bindings stand in the order of SQLite's parameter numbers, which start at 1, so
                // binding 0 fills position 1. A parameter bound twice gets two entries of one
                // position each, and each may have its own conversion.
                ParameterUse& use = step.parameters.emplace_back(
                    ParameterUse{nameOf(binding.parameter), {static_cast<int>(i) + 1}, {}});
                // The binding is captured by value, because the function is kept in the step and
                // called when the step runs, after the translator and its result may be gone.
                if (!convertsNothing(binding))
                    use.convert = [binding](const QVariant& value) {
                        return tsql::BoundValue(binding, value);
                    };
            }
            for (const tsql::ResultColumn& column : statement.columns)
                step.columnTypes.push_back(ValueTypeOf(column.type));
            // Outputs are kept by name and in column order, since the engine puts the last row's
            // columns into these parameters one by one.
            for (int output : statement.outputs)
                step.assignments.push_back(nameOf(output));
            if (step.effect == StepEffect::TempTable) {
                const tsql::TempTableOperation& op = statement.tempTable;
                // The cast relies on both enums listing the same kinds in the same order; a kind
                // added or moved in one must be changed in the other too.
                step.temp.kind =
                    static_cast<TempTableStep::Kind>(op.kind);  // the same four, in order
                step.temp.name = op.name;
                // Types are given only for a Create. For other kinds the second part stays empty,
                // as an Insert names its columns without declaring them.
                for (const tsql::ColumnInfo& column : op.columns)
                    step.temp.columns.emplace_back(column.name,
                                                   op.kind == tsql::TempTableOperation::Create
                                                       ? column.type.Name()
                                                       : QString());
                // A parameter index below zero marks a literal, and its name is then left empty;
                // TempTableStep reads an empty name in the same way.
                for (const tsql::TempValue& value : op.values)
                    step.temp.values.push_back({value.literal, value.parameter >= 0
                                                                   ? nameOf(value.parameter)
                                                                   : QString()});
            }
            if (step.effect == StepEffect::CallsProcedure) {
                step.call.name = JoinName(statement.call.procedure);
                for (int argument : statement.call.arguments)
                    step.call.arguments.push_back(nameOf(argument));
                if (statement.call.returnValue >= 0)
                    step.call.returnValue = nameOf(statement.call.returnValue);
            }
            translation.steps.push_back(std::move(step));
            // The record step comes right after the step for its table, so the site's record
            // changes only once that statement has run. A single CREATE TABLE for a table without
            // a file of its own thus gives two steps.
            if (auto record = TableRecordStep(statement))
                translation.steps.push_back(std::move(*record));
        }
        return translation;
    }
};

}  // namespace

// Built on the first call, which C++ makes safe across threads, and then shared by every caller,
// so all connections use one store of temporary table shapes.
const Dialect& SiteDialect() {
    static const TsqlDialect dialect;
    return dialect;
}

}  // namespace db
