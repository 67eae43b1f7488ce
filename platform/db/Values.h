#pragma once

#include "platform/db/tsql/SqlType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// How a value is handed out: the type of a result column or a parameter.
// Unknown takes SQLite's storage class of each value. Memo is text of
// unbounded length (varchar(max), text, ntext), handed out as text.
enum class ValueType { Unknown, Text, Memo, Int32, Int64, Float, Boolean, DateTime, Bytes };

// The type of an SQL Server type name as declared ("varchar(30)", "DateTime", "bit").
ValueType ValueTypeOfDeclared(const QString& declaredType);
// How values of a dialect type are handed out.
ValueType ValueTypeOf(const tsql::TypeInfo& type);

}  // namespace db
