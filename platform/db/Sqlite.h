#pragma once

// SQLite's side of the engine: errors, and values between SQLite and QVariant.
// Only platform/db includes this.

#include "platform/db/Values.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QVariant>

namespace db::sqlite {

// EDatabaseError with SQLite's message, carrying SQL Server's number where the
// system tests one (1222 for a lock wait, 2627 and 2601 for duplicate keys, 515
// for a missing value); a statement that cannot be prepared raises SQL Server's
// number and text (102 "Incorrect syntax near ..."). The message never quotes
// the statement (sql, which only places the fault) or a literal of it.
[[noreturn]] void ThrowError(sqlite3* handle, int code, const QByteArray& sql);
// sqlite3_open_v2, the library's settings made before its first opening.
int Open(const QByteArray& path, sqlite3** handle, int flags);
// Runs statements without results; EDatabaseError on failure.
void Exec(sqlite3* handle, const QByteArray& sql);
// Runs one statement with values bound in order, handing each row to onRow.
void ForEachRow(sqlite3* handle, const QByteArray& sql, const std::vector<QVariant>& values,
                const std::function<void(sqlite3_stmt*)>& onRow = {});

// The schema version as the file holds it now, read by a statement kept
// prepared in kept, which its holder finalizes; -1 when it cannot be read.
qint64 ReadSchemaVersion(sqlite3* handle, sqlite3_stmt*& kept) noexcept;

// A name in double quotes, quotes inside doubled.
QString QuotedName(const QString& name);

QVariant ColumnValue(sqlite3_stmt* stmt, int column, ValueType type);
QVariant ArgumentValue(sqlite3_value* value, ValueType type);
int Bind(sqlite3_stmt* stmt, int position, const QVariant& value);
void SetResult(sqlite3_context* context, const QVariant& value);

}  // namespace db::sqlite
