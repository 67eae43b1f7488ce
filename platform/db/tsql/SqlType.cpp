#include "platform/db/tsql/SqlType.h"

#include "platform/db/tsql/Values.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <utility>

namespace db::tsql {

namespace {

struct TypeName {
    const char* name;
    SqlType type;
};

constexpr std::array kTypeNames{
    TypeName{"bit", SqlType::Bit},
    TypeName{"tinyint", SqlType::TinyInt},
    TypeName{"smallint", SqlType::SmallInt},
    TypeName{"int", SqlType::Int},
    TypeName{"integer", SqlType::Int},
    TypeName{"bigint", SqlType::BigInt},
    TypeName{"decimal", SqlType::Decimal},
    TypeName{"numeric", SqlType::Decimal},
    TypeName{"money", SqlType::Money},
    TypeName{"smallmoney", SqlType::Money},
    TypeName{"float", SqlType::Float},
    TypeName{"real", SqlType::Real},
    TypeName{"datetime", SqlType::DateTime},
    TypeName{"datetime2", SqlType::DateTime},
    TypeName{"smalldatetime", SqlType::SmallDateTime},
    TypeName{"date", SqlType::Date},
    TypeName{"char", SqlType::Char},
    TypeName{"varchar", SqlType::VarChar},
    TypeName{"nchar", SqlType::NChar},
    TypeName{"nvarchar", SqlType::NVarChar},
    TypeName{"text", SqlType::Text},
    TypeName{"ntext", SqlType::NText},
    TypeName{"binary", SqlType::Binary},
    TypeName{"varbinary", SqlType::VarBinary},
    TypeName{"image", SqlType::Image},
    TypeName{"uniqueidentifier", SqlType::UniqueIdentifier},
};

// SQL Server's data type precedence, highest first.
int Precedence(SqlType t) {
    switch (t) {
        case SqlType::DateTime:
            return 1;
        case SqlType::SmallDateTime:
            return 2;
        case SqlType::Date:
            return 3;
        case SqlType::Float:
            return 4;
        case SqlType::Real:
            return 5;
        case SqlType::Decimal:
            return 6;
        case SqlType::Money:
            return 7;
        case SqlType::BigInt:
            return 8;
        case SqlType::Int:
            return 9;
        case SqlType::SmallInt:
            return 10;
        case SqlType::TinyInt:
            return 11;
        case SqlType::Bit:
            return 12;
        case SqlType::NText:
            return 13;
        case SqlType::Text:
            return 14;
        case SqlType::Image:
            return 15;
        case SqlType::UniqueIdentifier:
            return 16;
        case SqlType::NVarChar:
            return 17;
        case SqlType::NChar:
            return 18;
        case SqlType::VarChar:
            return 19;
        case SqlType::Char:
            return 20;
        case SqlType::VarBinary:
            return 21;
        case SqlType::Binary:
            return 22;
        case SqlType::Null:
            return 98;
        case SqlType::Unknown:
            return 99;
    }
    return 99;
}

bool ToBool(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
        return TextToNumber(t, false, QStringLiteral("bit")).toDouble() != 0;
    }
    return value.toBool();
}

QVariant ToDateStorage(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return StoredDate(value.toDateTime());
        case QMetaType::QDate:
            return StoredDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case QMetaType::QString:
            return StoredDate(ReadDateTextOrThrow(value.toString()));
        default:
            return StoredDate(DayNumberToDateTime(value.toDouble()));
    }
}

}  // namespace

bool TypeInfo::IsText() const {
    switch (type) {
        case SqlType::Char:
        case SqlType::VarChar:
        case SqlType::NChar:
        case SqlType::NVarChar:
        case SqlType::Text:
        case SqlType::NText:
        case SqlType::UniqueIdentifier:
            return true;
        default:
            return false;
    }
}

bool TypeInfo::IsNumber() const {
    const int p = Precedence(type);
    return p >= 4 && p <= 12;
}

bool TypeInfo::IsInteger() const {
    const int p = Precedence(type);
    return p >= 8 && p <= 12;
}

bool TypeInfo::IsDateTime() const {
    return type == SqlType::DateTime || type == SqlType::SmallDateTime || type == SqlType::Date;
}

bool TypeInfo::IsBinary() const {
    return type == SqlType::Binary || type == SqlType::VarBinary || type == SqlType::Image;
}

QString TypeInfo::Name() const {
    QString name;
    for (const TypeName& n : kTypeNames) {
        if (n.type == type) {
            name = QString::fromLatin1(n.name);
            break;
        }
    }
    if ((IsText() && type != SqlType::UniqueIdentifier && type != SqlType::Text &&
         type != SqlType::NText) ||
        type == SqlType::Binary || type == SqlType::VarBinary)
        name += length < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(length);
    if (type == SqlType::Decimal && precision > 0)
        name += QStringLiteral("(%1,%2)").arg(precision).arg(scale);
    return name;
}

TypeInfo ParseTypeName(const QString& name, int length, int precision, int scale) {
    for (const TypeName& n : kTypeNames)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return TypeInfo{n.type, length, precision, scale};
    return TypeInfo{};
}

TypeInfo HigherPrecedence(const TypeInfo& a, const TypeInfo& b) {
    if (a.type == b.type) return a.length < 0 || (b.length >= 0 && a.length >= b.length) ? a : b;
    return Precedence(a.type) <= Precedence(b.type) ? a : b;
}

QVariant ToStorage(const QVariant& value, const TypeInfo& type) {
    if (value.isNull() || !value.isValid()) return QVariant();
    if (type.IsDateTime()) return ToDateStorage(value);
    if (type.type == SqlType::Bit) return qlonglong(ToBool(value) ? 1 : 0);
    const bool isText = value.typeId() == QMetaType::QString;
    if (type.IsNumber()) {
        if (isText) return TextToNumber(value.toString(), type.IsInteger(), type.Name());
        if (value.typeId() == QMetaType::Bool) return qlonglong(value.toBool() ? 1 : 0);
        if (type.IsInteger() && value.typeId() == QMetaType::Double)
            return qlonglong(value.toDouble());
        return value;
    }
    if (type.IsText()) {
        QString text = value.typeId() == QMetaType::QDateTime ? StoredDate(value.toDateTime())
                                                              : value.toString();
        if ((type.type == SqlType::Char || type.type == SqlType::NChar) && type.length > 0 &&
            text.size() < type.length)
            text = text.leftJustified(type.length, u' ');
        return text;
    }
    if (type.IsBinary()) return value.toByteArray();
    // Untyped: keep the value, in a form SQLite stores.
    switch (value.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return ToDateStorage(value);
        case QMetaType::Bool:
            return qlonglong(value.toBool() ? 1 : 0);
        default:
            return value;
    }
}

QVariant FromStorage(const QVariant& stored, const TypeInfo& type) {
    if (stored.isNull() || !stored.isValid()) return QVariant();
    if (type.IsDateTime()) {
        if (stored.typeId() == QMetaType::QString) return StoredDateToDateTime(stored.toString());
        return DayNumberToDateTime(stored.toDouble());
    }
    if (type.type == SqlType::Bit) return stored.toLongLong() != 0;
    if (type.IsText()) return stored.toString();
    if (type.IsBinary()) return stored.toByteArray();
    return stored;
}

}  // namespace db::tsql
