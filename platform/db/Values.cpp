/*
 * Sorts SQL types into the ValueType under which their values are handed out. A declared type name
 * is parsed first and its TypeInfo then classified; a name that is blank or cannot be parsed ends
 * as Unknown instead of an error.
 */
#include "platform/db/Values.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Parser.h"

namespace db {

ValueType ValueTypeOfDeclared(const QString& declaredType) {
    // An expression column has no declared type; a type SQLite took from other
    // SQL need not be one the dialect knows.
    if (declaredType.trimmed().isEmpty()) return ValueType::Unknown;
    try {
        return ValueTypeOf(tsql::ParseDeclaredType(declaredType));
    } catch (const EDatabaseError&) {
        return ValueType::Unknown;
    }
}

namespace {

bool IsLongText(const tsql::TypeInfo& type) {
    switch (type.type) {
        case tsql::SqlType::Text:
        case tsql::SqlType::NText:
            return true;
        case tsql::SqlType::VarChar:
        case tsql::SqlType::NVarChar:
            return type.length < 0;
        default:
            return false;
    }
}

}  // namespace

ValueType ValueTypeOf(const tsql::TypeInfo& type) {
    if (type.IsDateTime()) return ValueType::DateTime;
    if (type.type == tsql::SqlType::Bit) return ValueType::Boolean;
    if (type.IsInteger())
        return type.type == tsql::SqlType::BigInt ? ValueType::Int64 : ValueType::Int32;
    if (type.IsNumber()) return ValueType::Float;
    // Tested before the general text case, so varchar(max), whose length is negative, becomes Memo
    // while varchar(30) goes on to Text.
    if (IsLongText(type)) return ValueType::Memo;
    if (type.IsText()) return ValueType::Text;
    if (type.IsBinary()) return ValueType::Bytes;
    return ValueType::Unknown;
}

}  // namespace db
