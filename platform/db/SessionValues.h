#pragma once

#include <QString>
#include <QVariant>

namespace db {

// A column of session-held state with its declared SQL Server type, as the
// statement that made it gave it ("VARCHAR(30)", "DateTime").
struct SessionColumn {
    QString name;
    QString type;
};

// The value as the store keeps it in a column of the declared type: date-times
// as fixed-width ISO text "yyyy-mm-dd hh:nn:ss.zzz" (a text is read as the
// workstation writes dates, and stored ISO text is taken as it is), texts
// within their declared length and CHAR(n) padded, BIT as 0 or 1. Other values
// are kept as given. EDatabaseError 241 for an unreadable date, 8152 for a text
// too long for its column.
QVariant ToStoredValue(const QVariant& value, const QString& declaredType);

// A stored value handed out by its declared type: QDateTime for date-times,
// bool for BIT, the stored value otherwise.
QVariant FromStoredValue(const QVariant& stored, const QString& declaredType);

}  // namespace db
