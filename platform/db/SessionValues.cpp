#include "platform/db/SessionValues.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QDateTime>

namespace db {

namespace {

struct DeclaredType {
    QString name;    // lower case, without the length
    int length = 0;  // 0: none or max
};

DeclaredType Parse(const QString& declared) {
    const qsizetype open = declared.indexOf(u'(');
    DeclaredType t{(open < 0 ? declared : declared.left(open)).trimmed().toLower()};
    if (open >= 0) t.length = declared.mid(open + 1).section(u')', 0, 0).trimmed().toInt();
    return t;
}

bool IsDateTime(const QString& name) {
    return name == u"datetime" || name == u"smalldatetime" || name == u"date" ||
           name == u"datetime2";
}

bool IsText(const QString& name) {
    return name == u"char" || name == u"varchar" || name == u"nchar" || name == u"nvarchar" ||
           name == u"text" || name == u"ntext";
}

// The stored form "yyyy-mm-dd hh:nn:ss.zzz"; an invalid QDateTime otherwise.
QDateTime ParseStored(const QString& text) {
    if (text.size() != 23) return {};
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    if (text[10] != u' ' || !date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

QString FormatStored(TDateTime value) {
    // The separators are quoted: the settings' time separator must not reach the store.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd hh':'nn':'ss.zzz"), value);
}

QVariant StoredDateTime(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return FormatStored(QDateTimeToDateTime(value.toDateTime()));
    const QString text = value.toString();
    if (ParseStored(text).isValid()) return text;
    TDateTime parsed = 0;
    if (!TryStrToDateTime(text.trimmed(), parsed))
        throw EDatabaseError(
            QStringLiteral("Conversion failed when converting date and/or time from character "
                           "string."),
            241);
    return FormatStored(parsed);
}

}  // namespace

QVariant ToStoredValue(const QVariant& value, const QString& declaredType) {
    if (value.isNull()) return {};
    const DeclaredType type = Parse(declaredType);
    if (IsDateTime(type.name)) return StoredDateTime(value);
    if (type.name == u"bit") return value.toBool() ? 1 : 0;
    if (!IsText(type.name)) return value;
    QString text = value.toString();
    if (type.length > 0 && text.size() > type.length)
        throw EDatabaseError(QStringLiteral("String or binary data would be truncated."), 8152);
    if (type.name == u"char" || type.name == u"nchar") text = text.leftJustified(type.length);
    return text;
}

QVariant FromStoredValue(const QVariant& stored, const QString& declaredType) {
    if (stored.isNull()) return stored;
    const DeclaredType type = Parse(declaredType);
    if (IsDateTime(type.name)) return ParseStored(stored.toString());
    if (type.name == u"bit") return stored.toInt() != 0;
    return stored;
}

}  // namespace db
