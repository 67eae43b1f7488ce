#include "platform/db/SessionValues.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Parser.h"
#include "platform/db/tsql/SqlType.h"

namespace db {

// The dialect's own conversions: a date text is read by the server's rules and
// kept in the stored form, CHAR(n) is padded, BIT is 0 or 1.
QVariant ToStoredValue(const QVariant& value, const QString& declaredType) {
    return ToStoredValue(value, tsql::ParseDeclaredType(declaredType));
}

QVariant ToStoredValue(const QVariant& value, const tsql::TypeInfo& type) {
    if (value.isNull()) return {};
    if (type.IsText() && type.length > 0 && value.toString().size() > type.length)
        throw EDatabaseError(QStringLiteral("String or binary data would be truncated."), 8152);
    return tsql::ToStorage(value, type);
}

QVariant FromStoredValue(const QVariant& stored, const QString& declaredType) {
    return FromStoredValue(stored, tsql::ParseDeclaredType(declaredType));
}

QVariant FromStoredValue(const QVariant& stored, const tsql::TypeInfo& type) {
    return tsql::FromStorage(stored, type);
}

}  // namespace db
