/*
 * Turns the rows of the CfgSiteProcedure table into callable objects, after checking that they
 * declare their parameters properly and only read. SiteProcedures::Find looks a name up through
 * the statements and results kept in a connection's SiteProcedureReader, and passes a row it finds
 * to Checked. Checked reuses an object already built from the same text, or else has Check parse,
 * translate and test every statement. The resulting SiteProcedure runs those statements through
 * the caller's Connection. A definition that breaks a rule raises EDatabaseError with the
 * procedure's name.
 */
#include "platform/db/SiteProcedures.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Translation.h"
#include "platform/db/tsql/Parser.h"

#include <optional>
#include <utility>

namespace db {

// One row as stored. Checked compares parameters and body as plain text to see whether a procedure
// has changed.
struct SiteProcedures::Definition {
    QString name;
    QString parameters;
    QString body;
};

namespace {

using Definition = SiteProcedures::Definition;

[[noreturn]] void Refuse(const QString& procedure, const QString& reason) {
    throw EDatabaseError(QStringLiteral("Site procedure %1: %2").arg(procedure, reason));
}

// "@OffenseNo varchar(15), @RecordCount int OUTPUT": commas inside a type's
// parentheses do not separate.
std::vector<ParameterInfo> ReadParameterList(const QString& procedure, const QString& text) {
    // The return value stands first in the list, ahead of the declared parameters.
    std::vector<ParameterInfo> parameters{
        {ReturnValueName, ValueType::Int32, 0, ParameterDirection::ReturnValue}};
    QStringList declarations;
    int depth = 0;
    QString current;
    for (const QChar c : text) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            declarations.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // Blank text declares nothing. After a comma, though, the rest is added even if empty, so "@A
    // int," gives an empty second declaration, which is refused below.
    if (!current.trimmed().isEmpty() || !declarations.isEmpty()) declarations.append(current);
    for (const QString& declaration : declarations) {
        // Splitting at blanks also cuts a type such as "numeric(9, 2)" in two. Once the name and
        // OUTPUT are taken off, the remaining words are joined again with single blanks.
        QStringList words = declaration.simplified().split(u' ', Qt::SkipEmptyParts);
        ParameterDirection direction = ParameterDirection::Input;
        if (!words.isEmpty() && (words.last().compare(QLatin1String("OUTPUT"), Qt::CaseInsensitive) == 0 ||
                                 words.last().compare(QLatin1String("OUT"), Qt::CaseInsensitive) == 0)) {
            // An output parameter can also carry a value in, hence InputOutput.
            direction = ParameterDirection::InputOutput;
            words.removeLast();
        }
        // Checked after OUTPUT is removed, so "@A OUTPUT" has one word left and is refused for
        // want of a type. A bare "@" fails on its length.
        if (words.size() < 2 || !words.first().startsWith(u'@') || words.first().size() < 2)
            Refuse(procedure, QStringLiteral("the parameter declaration \"%1\" is not "
                                             "\"@Name type [OUTPUT]\".")
                                  .arg(declaration.trimmed()));
        const QString name = words.takeFirst();
        tsql::TypeInfo type;
        try {
            type = tsql::ParseDeclaredType(words.join(u' '));
        } catch (const Exception&) {
            Refuse(procedure,
                   QStringLiteral("the parameter %1 has an unknown type \"%2\".").arg(name, words.join(u' ')));
        }
        // The list already holds ReturnValueName, so a declaration of that name is refused as
        // well.
        for (const ParameterInfo& known : parameters)
            if (SameParameterName(known.name, name))
                Refuse(procedure, QStringLiteral("the parameter %1 is declared twice.").arg(name));
        parameters.push_back({name, ValueTypeOf(type), type.length, direction});
    }
    return parameters;
}

// A SELECT that assigns to a variable in any of its items returns no rows; its values go to the
// parameters.
bool ReturnsRows(const tsql::ast::Statement& statement) {
    if (statement.kind != tsql::ast::Statement::Select) return false;
    for (const tsql::ast::SelectItem& item : statement.select->items)
        if (!item.assignTo.isEmpty()) return false;
    return true;
}

// Whether SQLite's text of a step changes anything: the dialect's view and
// SQLite's own must both say it reads.
bool StepReads(sqlite3* handle, const SqlStep& step) {
    // The cheaper test comes first, so a step the dialect already says writes is not prepared. The
    // statement is prepared but not stepped, so nothing is executed here.
    if (step.effect != StepEffect::Reads) return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, step.sql.constData(), step.sql.size(), &stmt, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt);
        sqlite::ThrowError(handle, sqlite3_errcode(handle), step.sql);
    }
    const bool reads = sqlite3_stmt_readonly(stmt) != 0;
    sqlite3_finalize(stmt);
    return reads;
}

// A checked procedure, ready to run. It does not change after construction, so one object can
// serve several callers; the values of a call live in its Parameters.
class SiteProcedure : public ServerObject {
public:
    SiteProcedure(const QString& name, std::vector<ParameterInfo> parameters,
                  QStringList statements, bool lastReturnsRows)
        : ServerObject(ObjectKind::Procedure, name, std::move(parameters)),
          statements_(std::move(statements)),
          lastReturnsRows_(lastReturnsRows) {}

    std::unique_ptr<Result> Run(Connection& connection, Parameters& parameters) const override {
        return RunStatements(connection, parameters, true);
    }
    std::unique_ptr<Result> RunForOutputs(Connection& connection,
                                          Parameters& parameters) const override {
        return RunStatements(connection, parameters, false);
    }

private:
    std::unique_ptr<Result> RunStatements(Connection& connection, Parameters& parameters,
                                          bool withRows) const {
        // Every declared parameter is bound, a missing one as NULL.
        for (const ParameterInfo& info : ParameterList())
            if (!parameters.Find(info.name)) parameters.Set(info.name, QVariant(), info.direction);
        std::unique_ptr<Result> rows;
        // Counts the statements that return no rows. Of three statements whose last returns rows,
        // two run in the loop; otherwise all three do.
        const qsizetype outputs = statements_.size() - (lastReturnsRows_ ? 1 : 0);
        for (qsizetype i = 0; i < outputs; ++i)
            connection.Query(statements_[i], parameters);
        // RunForOutputs skips the row query altogether. A null result means that there was no such
        // query or that it was not asked for.
        if (lastReturnsRows_ && withRows) rows = connection.Query(statements_.last(), parameters);
        // Set last, so the 0 appears only after the statements have run without an exception.
        parameters.Set(ReturnValueName, 0, ParameterDirection::ReturnValue);
        return rows;
    }

    QStringList statements_;
    bool lastReturnsRows_;
};

std::shared_ptr<const ServerObject> Check(const SiteCatalogue& catalogue, sqlite3* handle,
                                          const Definition& definition) {
    const QString& name = definition.name;
    // FindObject asks the registry first, so a site procedure with such a name could not be
    // reached through it.
    if (Registry::Instance().Find(name))
        Refuse(name, QStringLiteral("the name belongs to a procedure of the program."));
    std::vector<ParameterInfo> parameters = ReadParameterList(name, definition.parameters);
    QStringList statements;
    try {
        statements = tsql::SplitBatch(definition.body);
    } catch (const Exception& e) {
        Refuse(name, e.Message());
    }
    bool lastReturnsRows = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const QString where = QStringLiteral("statement %1 (\"%2\")").arg(i + 1).arg(statements[i]);
        // At this point lastReturnsRows still describes the previous statement. If the second of
        // three returns rows, the third is refused here.
        if (lastReturnsRows)
            Refuse(name, QStringLiteral("only the last statement may return rows; %1 follows one.")
                             .arg(where));
        Translation translation;
        try {
            lastReturnsRows = ReturnsRows(tsql::ParseBatch(statements[i]).front());
            // The translation is made against this site's catalogue, and an EDatabaseError from it
            // is raised again with the number and text of the statement.
            translation = SiteDialect().Translate(statements[i], catalogue, {});
        } catch (const EDatabaseError& e) {
            Refuse(name, QStringLiteral("%1: %2").arg(where, e.Message()));
        }
        // A name used in a statement but not declared would have no value bound by RunStatements,
        // so it is refused before the procedure can run.
        for (const QString& used : translation.parameters) {
            bool declared = false;
            for (const ParameterInfo& info : parameters)
                declared = declared || SameParameterName(info.name, used);
            if (!declared)
                Refuse(name, QStringLiteral("%1 uses :%2, which is not declared.").arg(where, used));
        }
        // One statement may translate into several steps, and each of them has to read.
        for (const SqlStep& step : translation.steps)
            if (!StepReads(handle, step))
                Refuse(name, QStringLiteral("%1 writes; a site procedure only reads.").arg(where));
    }
    return std::make_shared<SiteProcedure>(name, std::move(parameters), std::move(statements),
                                           lastReturnsRows);
}

// "main." or the attached file's name of the table that holds the definitions;
// empty when the site has none.
QString DefinitionsSchema(const SiteCatalogue& catalogue) {
    const auto table = catalogue.FindTable(QStringLiteral("CfgSiteProcedure"));
    if (!table) return {};
    return (table->attachedAs.isEmpty() ? QStringLiteral("main")
                                        : sqlite::QuotedName(table->attachedAs)) +
           u'.';
}

// The where text follows the test for Enabled directly, so it has to begin with a blank and either
// AND or ORDER BY. Rows that are not enabled are left out for both Find and CheckAll.
QByteArray DefinitionsQuery(const QString& schema, const char* where) {
    return QStringLiteral("SELECT ProcedureName, Parameters, Body FROM %1%2 WHERE Enabled = 1%3")
        .arg(schema, sqlite::QuotedName(QStringLiteral("CfgSiteProcedure")), QLatin1String(where))
        .toUtf8();
}

// The persistent flag tells SQLite that the statement will be kept for a long time. On failure
// stmt is set to null again, so the destructor has nothing stale to finalize.
void PrepareKept(sqlite3* handle, const QByteArray& sql, sqlite3_stmt*& stmt) {
    if (const int rc = sqlite3_prepare_v3(handle, sql.constData(), sql.size(),
                                          SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        rc != SQLITE_OK) {
        sqlite3_finalize(std::exchange(stmt, nullptr));
        sqlite::ThrowError(handle, rc, sql);
    }
}

QString Text(sqlite3_stmt* stmt, int column) {
    return sqlite::ColumnValue(stmt, column, ValueType::Text).toString();
}

}  // namespace

// Has to run before the handle is closed. Finalizing null does nothing, which covers a reader that
// was not used.
SiteProcedureReader::~SiteProcedureReader() {
    sqlite3_finalize(lookup_);
    sqlite3_finalize(dataVersion_);
}

void SiteProcedureReader::Release() {
    // Holds may nest: with two of them the first release only counts down, and the second ends the
    // read. A hold during which no version was read has nothing to reset.
    if (--holds_ > 0 || !versionOpen_) return;
    sqlite3_reset(dataVersion_);
    versionOpen_ = false;
}

std::shared_ptr<const ServerObject> SiteProcedures::Find(const SiteCatalogue& catalogue,
                                                         sqlite3* handle, const QString& name,
                                                         SiteProcedureReader& reader) {
    // The statements are prepared at the first lookup that finds the table. Without the table
    // nothing is kept, so a later call looks for it again.
    if (!reader.lookup_) {
        const QString schema = DefinitionsSchema(catalogue);
        if (schema.isEmpty()) return nullptr;
        PrepareKept(handle, DefinitionsQuery(schema, " AND TRIM(ProcedureName) = TRIM(?1) COLLATE NOCASE"),
                    reader.lookup_);
        PrepareKept(handle, QStringLiteral("PRAGMA %1data_version").arg(schema).toUtf8(),
                    reader.dataVersion_);
    }
    // Each call reads the version anew, so another process's change shows at the next call;
    // a lookup inside a held read sees what the read that started it saw.
    if (!reader.versionOpen_) {
        const int rc = sqlite3_step(reader.dataVersion_);
        if (rc != SQLITE_ROW) {
            sqlite3_reset(reader.dataVersion_);
            sqlite::ThrowError(handle, rc, {});
        }
        const qint64 dataVersion = sqlite3_column_int64(reader.dataVersion_, 0);
        if (reader.holds_ > 0)
            reader.versionOpen_ = true;
        else
            sqlite3_reset(reader.dataVersion_);
        // Both numbers are needed: data_version moves when another connection commits, and the
        // total of changes moves when this one writes. After (7, 12), one row updated here gives
        // (7, 13). A write to any table counts, so the results may be dropped more often than the
        // definitions change.
        const std::pair<qint64, qint64> version{dataVersion, sqlite3_total_changes64(handle)};
        if (version != reader.seenVersion_) {
            reader.found_.clear();
            reader.seenVersion_ = version;
        }
    }
    const QString foundKey = LowerCase(name);
    // Misses are kept too, as null, so a repeated request for an unknown name costs no query until
    // the version moves.
    if (const auto it = reader.found_.find(foundKey); it != reader.found_.end()) return it->second;

    std::optional<Definition> found;
    sqlite3_stmt* lookup = reader.lookup_;
    sqlite::Bind(lookup, 1, ObjectBaseName(name));
    int rc;
    // The statement is stepped to its end. If several rows match after trimming, the last one read
    // counts.
    while ((rc = sqlite3_step(lookup)) == SQLITE_ROW)
        found = Definition{Text(lookup, 0).trimmed(), Text(lookup, 1), Text(lookup, 2)};
    // Reset before Checked is called: translating a statement may look up another object and come
    // back into this method, which would bind and step the same statement.
    sqlite3_reset(lookup);
    if (rc != SQLITE_DONE) sqlite::ThrowError(handle, rc, {});
    std::shared_ptr<const ServerObject> object;
    if (found) object = Checked(catalogue, handle, *found);
    // Stored only once the check has passed. A refused definition throws before this line, so the
    // next call checks it again.
    reader.found_[foundKey] = object;
    return object;
}

std::shared_ptr<const ServerObject> SiteProcedures::Checked(const SiteCatalogue& catalogue,
                                                            sqlite3* handle,
                                                            const Definition& found) {
    const QString key = LowerCase(found.name);
    {
        std::lock_guard lock(mutex_);
        const auto it = checked_.find(key);
        // Both texts must be equal. An edited definition misses here and is checked anew, and its
        // entry is replaced below.
        if (it != checked_.end() && it->second.parameters == found.parameters &&
            it->second.body == found.body)
            return it->second.object;
    }
    // Checked outside the lock: the check translates, which may look up objects.
    auto object = Check(catalogue, handle, found);
    std::lock_guard lock(mutex_);
    // Two threads may check one definition at the same time. The later result replaces the
    // earlier, whose object lives on for whoever holds it.
    checked_[key] = {found.parameters, found.body, object};
    return object;
}

void SiteProcedures::CheckAll(const SiteCatalogue& catalogue, sqlite3* handle,
                              SiteProcedureReader& reader) {
    const QString schema = DefinitionsSchema(catalogue);
    if (schema.isEmpty()) return;
    const QByteArray query = DefinitionsQuery(schema, " ORDER BY ProcedureName");
    // The names are collected before any is checked, so the query has ended by the time Find runs
    // its own statements.
    QStringList names;
    sqlite::ForEachRow(handle, query, {}, [&](sqlite3_stmt* stmt) { names << Text(stmt, 0); });
    for (const QString& name : names) {
        // Check makes the same test, but Find may return a stored object without running Check, so
        // the test is repeated here for each name.
        if (Registry::Instance().Find(name))
            Refuse(name.trimmed(), QStringLiteral("the name belongs to a procedure of the program."));
        // The object is not used; the call is made for the exception it raises. The first refused
        // procedure, in order of name, ends the run.
        Find(catalogue, handle, name, reader);
    }
}

}  // namespace db
