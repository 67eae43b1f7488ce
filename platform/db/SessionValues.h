#pragma once

#include <QString>
#include <QVariant>

namespace db {

namespace tsql {
struct TypeInfo;
}

// A column of session-held state with its declared SQL Server type, as the
// statement that made it gave it ("VARCHAR(30)", "DateTime").
struct SessionColumn {
    QString name;
    QString type;

    bool operator==(const SessionColumn&) const = default;
};

// The value as the store keeps it in a column of the declared type: date-times
// in the stored form "yyyy-mm-dd hh:nn:ss.zzz" (a text is read by the server's
// date rules), texts within their declared length and CHAR(n) padded, BIT as 0
// or 1. EDatabaseError 241 for an unreadable date, 8152 for a text too long for
// its column.
QVariant ToStoredValue(const QVariant& value, const QString& declaredType);
QVariant ToStoredValue(const QVariant& value, const tsql::TypeInfo& type);

// A stored value handed out by its declared type: QDateTime for date-times,
// bool for BIT, the stored value otherwise.
QVariant FromStoredValue(const QVariant& stored, const QString& declaredType);
QVariant FromStoredValue(const QVariant& stored, const tsql::TypeInfo& type);

}  // namespace db
