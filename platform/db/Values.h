#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// How a value is handed out: the type of a result column or a parameter.
// Unknown takes SQLite's storage class of each value.
enum class ValueType { Unknown, Text, Int32, Int64, Float, Boolean, DateTime, Bytes };

// The type of an SQL Server type name as declared ("varchar(30)", "DateTime", "bit").
ValueType ValueTypeOfDeclared(const QString& declaredType);

// Date-times are stored as fixed-width ISO text, so text order is time order:
// "2026-12-10 08:40:00.000". The QDateTime is the wall clock held as UTC, like
// the day-number conversions of platform/core.
QByteArray FormatStoredDateTime(const QDateTime& value);
// An invalid QDateTime when the text is not in the stored form.
QDateTime ParseStoredDateTime(const char* text, qsizetype length);

}  // namespace db
