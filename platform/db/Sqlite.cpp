#include "platform/db/Sqlite.h"

#include "platform/db/tsql/Lexer.h"
#include "platform/db/tsql/Runtime.h"
#include "platform/db/tsql/Values.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <optional>

namespace db::sqlite {

namespace {

int ServerErrorNumber(int extendedCode) {
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return 2627;
        case SQLITE_CONSTRAINT_UNIQUE:
            return 2601;
        case SQLITE_CONSTRAINT_NOTNULL:
            return 515;
    }
    switch (extendedCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return 1222;
    }
    return 0;
}

// A function argument, or a result column through its value.
struct ValueAccess {
    sqlite3_value* value;
    int Storage() const { return sqlite3_value_type(value); }
    qint64 Integer() const { return sqlite3_value_int64(value); }
    double Real() const { return sqlite3_value_double(value); }
    QByteArray Text() const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QByteArray::fromRawData(text, sqlite3_value_bytes(value));
    }
    QByteArray Blob() const {
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    }
};

// By the wanted type where the stored value fits it, else by the storage class.
QVariant Convert(const ValueAccess& access, ValueType type) {
    const int storage = access.Storage();
    switch (storage) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            switch (type) {
                case ValueType::Int32:
                    return static_cast<int>(access.Integer());
                case ValueType::Float:
                    return static_cast<double>(access.Integer());
                case ValueType::Boolean:
                    return access.Integer() != 0;
                case ValueType::Text:
                case ValueType::Memo:
                    return QString::number(access.Integer());
                default:
                    return QVariant::fromValue<qint64>(access.Integer());
            }
        case SQLITE_FLOAT:
            if (type == ValueType::Text || type == ValueType::Memo)
                return QString::number(access.Real());
            return access.Real();
        case SQLITE_TEXT: {
            const QByteArray text = access.Text();
            if (type == ValueType::DateTime)
                if (QDateTime value = tsql::StoredDateToDateTime(text.constData(), text.size());
                    value.isValid())
                    return value;
            return QString::fromUtf8(text);
        }
    }
    return access.Blob();
}

bool IsKeyword(const QString& token) {
    const QByteArray word = token.toUtf8();
    return sqlite3_keyword_check(word.constData(), int(word.size())) != 0;
}

// Punctuation only: no name, number or literal.
bool IsOperator(const QString& token) {
    static const QString quotes = QStringLiteral("'\"[`");
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) {
        return (c.isPunct() || c.isSymbol()) && !quotes.contains(c);
    });
}

// The line of the statement where SQLite found the fault.
int ErrorLine(sqlite3* handle, const QByteArray& sql) {
    const int offset = handle ? sqlite3_error_offset(handle) : -1;
    return 1 + int(offset < 0 ? 0 : sql.left(offset).count('\n'));
}

// The text between the first pair of double quotes.
QString Quoted(const QString& message) {
    const qsizetype open = message.indexOf(u'"');
    const qsizetype close = message.indexOf(u'"', open + 1);
    return open < 0 || close < 0 ? QString() : message.mid(open + 1, close - open - 1);
}

// SQLite's complaint about a statement it cannot prepare as SQL Server's
// error: what failed and where, by a keyword, an operator, a name or the
// line, never by the statement's text or a literal of it, so that no search
// value travels in an error report. Nothing for any other message.
std::optional<EDatabaseError> PrepareError(const QString& message, int line,
                                           const QByteArray& sql) {
    const auto named = [&](const char* prefix) {
        return message.startsWith(QLatin1String(prefix)) ? message.mid(qstrlen(prefix)) : QString();
    };
    const QString onLine = QStringLiteral("Incorrect syntax on line %1.").arg(line);
    if (message.endsWith(QLatin1String(": syntax error")) &&
        message.startsWith(QLatin1String("near "))) {
        const QString token = Quoted(message);
        if (IsKeyword(token))
            return EDatabaseError(
                QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(token), 102);
        if (IsOperator(token))
            return EDatabaseError(QStringLiteral("Incorrect syntax near '%1'.").arg(token), 102);
        return EDatabaseError(onLine, 102);
    }
    if (message.startsWith(QLatin1String("unrecognized token: ")))
        return EDatabaseError(onLine, 102);
    if (message == QLatin1String("incomplete input")) {
        try {
            return EDatabaseError(
                tsql::IncompleteStatementMessage(tsql::Tokenize(QString::fromUtf8(sql))), 102);
        } catch (const EDatabaseError&) {
            return EDatabaseError(onLine, 102);  // ends inside a literal or a comment
        }
    }
    if (message.startsWith(QLatin1String("Expression tree is too large")) ||
        message == QLatin1String("parser stack overflow"))
        return EDatabaseError(
            QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the "
                           "query or break it up into smaller queries."),
            191);
    if (const QString name = named("no such column: "); !name.isEmpty())
        return EDatabaseError(QStringLiteral("Invalid column name '%1'.").arg(name), 207);
    if (const QString name = named("no such table: "); !name.isEmpty())
        return EDatabaseError(QStringLiteral("Invalid object name '%1'.").arg(name), 208);
    if (const QString name = named("no such function: "); !name.isEmpty())
        return EDatabaseError(
            QStringLiteral("'%1' is not a recognized built-in function name.").arg(name), 195);
    if (const QString name = named("ambiguous column name: "); !name.isEmpty())
        return EDatabaseError(QStringLiteral("Ambiguous column name '%1'.").arg(name), 209);
    return std::nullopt;
}

}  // namespace

void ThrowError(sqlite3* handle, int code, const QByteArray& sql) {
    const QString message =
        QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
    if (auto error = PrepareError(message, ErrorLine(handle, sql), sql)) throw *error;
    // A run-time function of the dialect reports the server's own error number.
    const EDatabaseError raised = tsql::ErrorFromSqliteMessage(message);
    if (raised.ErrorNumber()) throw raised;
    throw EDatabaseError(raised.Message(),
                         ServerErrorNumber(handle ? sqlite3_extended_errcode(handle) : code));
}

int Open(const QByteArray& path, sqlite3** handle, int flags) {
    // Every page cache, a statement's temporary b-tree's too (an IN list, a
    // sort under a limit), began with a block of 20 pages. Made and freed
    // many times a statement, the blocks grew and shrank the heap, whose
    // freed pages faulted in again at the next one. A temporary b-tree uses
    // a page or two; a cache that needs more takes them one at a time.
    static const int configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 2);
    Q_UNUSED(configured);
    return sqlite3_open_v2(path.constData(), handle, flags, nullptr);
}

void Exec(sqlite3* handle, const QByteArray& sql) {
    const int rc = sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowError(handle, rc, sql);
}

void ForEachRow(sqlite3* handle, const QByteArray& sql, const std::vector<QVariant>& values,
                const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &stmt, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < static_cast<int>(values.size()); ++i)
        rc = Bind(stmt, i + 1, values[i]);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && onRow) onRow(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowError(handle, rc, sql);
}

qint64 ReadSchemaVersion(sqlite3* handle, sqlite3_stmt*& kept) noexcept {
    if (!kept && sqlite3_prepare_v3(handle, "PRAGMA schema_version", -1,
                                    SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK)
        return -1;
    const qint64 version = sqlite3_step(kept) == SQLITE_ROW ? sqlite3_column_int64(kept, 0) : -1;
    sqlite3_reset(kept);
    return version;
}

QString QuotedName(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

QVariant ColumnValue(sqlite3_stmt* stmt, int column, ValueType type) {
    // Read through the column's value: each sqlite3_column_ call takes the
    // connection's mutex, and a column would need two or three of them. A
    // connection is used by one thread at a time, so the unprotected value is safe.
    return Convert(ValueAccess{sqlite3_column_value(stmt, column)}, type);
}

QVariant ArgumentValue(sqlite3_value* value, ValueType type) {
    return Convert(ValueAccess{value}, type);
}

namespace {

// A QVariant in SQLite's storage classes.
struct Stored {
    int storage = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // text as UTF-8, or a blob
};

Stored ToStored(const QVariant& value) {
    if (value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool:
            return {SQLITE_INTEGER, value.toBool() ? 1 : 0, 0, {}};
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::Long:
            return {SQLITE_INTEGER, value.toLongLong(), 0, {}};
        case QMetaType::Double:
        case QMetaType::Float:
            return {SQLITE_FLOAT, 0, value.toDouble(), {}};
        case QMetaType::QDateTime:
            return {SQLITE_TEXT, 0, 0, tsql::StoredDateUtf8(value.toDateTime())};
        case QMetaType::QDate:
            return {SQLITE_TEXT, 0, 0, tsql::StoredDateUtf8(value.toDate().startOfDay(Qt::UTC))};
        case QMetaType::QByteArray:
            return {SQLITE_BLOB, 0, 0, value.toByteArray()};
    }
    return {SQLITE_TEXT, 0, 0, value.toString().toUtf8()};
}

}  // namespace

int Bind(sqlite3_stmt* stmt, int position, const QVariant& value) {
    const Stored s = ToStored(value);
    switch (s.storage) {
        case SQLITE_INTEGER:
            return sqlite3_bind_int64(stmt, position, s.integer);
        case SQLITE_FLOAT:
            return sqlite3_bind_double(stmt, position, s.real);
        case SQLITE_TEXT:
            return sqlite3_bind_text(stmt, position, s.bytes.constData(), s.bytes.size(),
                                     SQLITE_TRANSIENT);
        case SQLITE_BLOB:
            return sqlite3_bind_blob(stmt, position, s.bytes.constData(), s.bytes.size(),
                                     SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(stmt, position);
}

void SetResult(sqlite3_context* context, const QVariant& value) {
    const Stored s = ToStored(value);
    switch (s.storage) {
        case SQLITE_INTEGER:
            return sqlite3_result_int64(context, s.integer);
        case SQLITE_FLOAT:
            return sqlite3_result_double(context, s.real);
        case SQLITE_TEXT:
            return sqlite3_result_text(context, s.bytes.constData(), s.bytes.size(),
                                       SQLITE_TRANSIENT);
        case SQLITE_BLOB:
            return sqlite3_result_blob(context, s.bytes.constData(), s.bytes.size(),
                                       SQLITE_TRANSIENT);
    }
    sqlite3_result_null(context);
}

}  // namespace db::sqlite
