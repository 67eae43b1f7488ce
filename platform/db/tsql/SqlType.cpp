/*
 * Maps SQL Server types to the forms their values take in SQLite, driven by one constant table.
 * ParseTypeName and TypeOfValue produce a TypeInfo, whose Is... tests classify it, mostly from the
 * table's precedence numbers. ToStorage uses that class to choose a conversion on the way in, and
 * FromStorage reverses it on the way out. StoresAsGiven predicts when ToStorage would change
 * nothing, so the two have to be edited together. No function keeps state, but the order of the
 * table's rows and the precedence ranges carry meaning that several functions rely on.
 */
#include "platform/db/tsql/SqlType.h"

#include "platform/core/Exceptions.h"
#include "platform/db/tsql/Values.h"

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cmath>
#include <utility>

namespace db::tsql {

namespace {

// SQL Server's types: name, system type id, storage size (0: the declared
// length) and data type precedence (1 is the highest). The first row of a
// type gives its name; the later ones are synonyms.
struct TypeRow {
    const char* name;
    SqlType type;
    int id;
    int size;
    // Doubles as a classification: 4 to 12 are the numbers and 8 to 12 the integers, so
    // renumbering or inserting a row means checking IsNumber and IsInteger.
    int precedence;
};

// clang-format off
constexpr std::array kTypes{
    TypeRow{"datetime",         SqlType::DateTime,          61,  8,  1},
    TypeRow{"smalldatetime",    SqlType::SmallDateTime,     58,  4,  2},
    TypeRow{"date",             SqlType::Date,              40,  3,  3},
    TypeRow{"float",            SqlType::Float,             62,  8,  4},
    TypeRow{"real",             SqlType::Real,              59,  4,  5},
    TypeRow{"decimal",          SqlType::Decimal,          106,  9,  6},
    TypeRow{"money",            SqlType::Money,             60,  8,  7},
    TypeRow{"bigint",           SqlType::BigInt,           127,  8,  8},
    TypeRow{"int",              SqlType::Int,               56,  4,  9},
    TypeRow{"smallint",         SqlType::SmallInt,          52,  2, 10},
    TypeRow{"tinyint",          SqlType::TinyInt,           48,  1, 11},
    TypeRow{"bit",              SqlType::Bit,              104,  1, 12},
    TypeRow{"ntext",            SqlType::NText,             99, 16, 13},
    TypeRow{"text",             SqlType::Text,              35, 16, 14},
    TypeRow{"image",            SqlType::Image,             34, 16, 15},
    TypeRow{"uniqueidentifier", SqlType::UniqueIdentifier,  36, 16, 16},
    TypeRow{"nvarchar",         SqlType::NVarChar,         231,  0, 17},
    TypeRow{"nchar",            SqlType::NChar,            239,  0, 18},
    TypeRow{"varchar",          SqlType::VarChar,          167,  0, 19},
    TypeRow{"char",             SqlType::Char,             175,  0, 20},
    TypeRow{"varbinary",        SqlType::VarBinary,        165,  0, 21},
    TypeRow{"binary",           SqlType::Binary,           173,  0, 22},
    TypeRow{"integer",          SqlType::Int,               56,  4,  9},
    TypeRow{"numeric",          SqlType::Decimal,          106,  9,  6},
    TypeRow{"smallmoney",       SqlType::Money,             60,  8,  7},
    TypeRow{"datetime2",        SqlType::DateTime,          61,  8,  1},
};
// clang-format on

const TypeRow* Row(SqlType type) {
    // The first match wins, which makes a type's first row its canonical one: SqlType::Decimal
    // finds "decimal", not the later "numeric".
    for (const TypeRow& row : kTypes)
        if (row.type == type) return &row;
    // Unknown and Null have no row, so callers must handle a null pointer.
    return nullptr;
}

// A smaller result means a higher precedence. Types without a row get 98 or 99, beyond the table's
// 1 to 22, so an Unknown operand loses even to NULL.
int Precedence(SqlType t) {
    if (const TypeRow* row = Row(t)) return row->precedence;
    return t == SqlType::Null ? 98 : 99;  // NULL gives way to any type
}

// Texts accept the words true and false in any case and with blanks around them; other texts must
// read as a number, where any nonzero value is true, so " 2 " gives true.
bool ToBool(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
        return TextToNumber(t, false, QStringLiteral("bit")).toDouble() != 0;
    }
    return value.toBool();
}

// CHAR(n) and NCHAR(n) store their texts blank-padded to n.
bool Pads(const TypeInfo& type) {
    return (type.type == SqlType::Char || type.type == SqlType::NChar) && type.length > 0;
}

// Brings each kind of value to a date-time first and leaves the text format to StoredDate, so that
// stored dates share one form.
QVariant ToDateStorage(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return StoredDate(value.toDateTime());
        case QMetaType::QDate:
            // Midnight is taken in UTC, where no daylight saving change can skip or repeat an
            // hour.
            return StoredDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case QMetaType::QString:
            return StoredDate(ReadDateTextOrThrow(value.toString()));
        default:
            // Whatever is neither a date nor a text is read as a number of days.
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
        // A uniqueidentifier is handled as text, so it is stored and handed out as a string and
        // not as 16 bytes.
        case SqlType::UniqueIdentifier:
            return true;
        default:
            return false;
    }
}

// Covers float (4) through bit (12) in the precedence column. Bit is therefore a number too, and
// code that treats it specially has to test for it first.
bool TypeInfo::IsNumber() const {
    const int p = Precedence(type);
    return p >= 4 && p <= 12;
}

// Covers bigint (8) through bit (12); money (7) and decimal (6) stay outside because they keep
// fractions.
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

int TypeInfo::SystemTypeId() const {
    const TypeRow* row = Row(type);
    return row ? row->id : 0;
}

int TypeInfo::MaxLength() const {
    const TypeRow* row = Row(type);
    if (!row) return 0;
    if (row->size > 0) return row->size;
    // These types take two bytes a character: nvarchar(50) gives 100, while the -1 of
    // nvarchar(max) must not be doubled.
    if (type == SqlType::NChar || type == SqlType::NVarChar) return length < 0 ? -1 : 2 * length;
    return length;
}

// Comparing addresses drops the synonyms: Row finds the "int" row for SqlType::Int, so the later
// "integer" row is not itself the match and is skipped.
std::vector<TypeInfo> SystemTypes() {
    std::vector<TypeInfo> types;
    for (const TypeRow& row : kTypes)
        if (Row(row.type) == &row) types.push_back(TypeInfo{row.type});
    return types;
}

QString TypeInfo::Name() const {
    const TypeRow* row = Row(type);
    QString name = row ? QString::fromLatin1(row->name) : QString();
    // The types that carry a declared length get it in parentheses, -1 being written as max. Text,
    // ntext and uniqueidentifier count as text but take no length.
    if ((IsText() && type != SqlType::UniqueIdentifier && type != SqlType::Text &&
         type != SqlType::NText) ||
        type == SqlType::Binary || type == SqlType::VarBinary)
        name += length < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(length);
    // A precision of 0 means none was declared, and the name stays plain "decimal".
    if (type == SqlType::Decimal && precision > 0)
        name += QStringLiteral("(%1,%2)").arg(QString::number(precision), QString::number(scale));
    return name;
}

// The name is compared whole, without regard to case, and the length, precision and scale arrive
// separately. A synonym loses its spelling: "numeric" with 9 and 2 has the Name "decimal(9,2)".
TypeInfo ParseTypeName(const QString& name, int length, int precision, int scale) {
    for (const TypeRow& row : kTypes)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return TypeInfo{row.type, length, precision, scale};
    return TypeInfo{};
}

// Looks at the type id alone, so a null variant that has a type still gets that type.
TypeInfo TypeOfValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return TypeInfo{SqlType::DateTime};
        case QMetaType::Bool:
            return TypeInfo{SqlType::Bit};
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
            return TypeInfo{SqlType::Int};
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return TypeInfo{SqlType::BigInt};
        case QMetaType::Double:
        case QMetaType::Float:
            return TypeInfo{SqlType::Float};
        case QMetaType::QString:
            return TypeInfo{SqlType::VarChar, -1};
        case QMetaType::QByteArray:
            return TypeInfo{SqlType::VarBinary, -1};
        default:
            return TypeInfo{};
    }
}

TypeInfo HigherPrecedence(const TypeInfo& a, const TypeInfo& b) {
    // For one type the longer operand wins and -1 (max) beats any length: varchar(10) with
    // varchar(50) gives varchar(50), with varchar(max) gives varchar(max).
    if (a.type == b.type) return a.length < 0 || (b.length >= 0 && a.length >= b.length) ? a : b;
    return Precedence(a.type) <= Precedence(b.type) ? a : b;
}

// The order of the tests matters, since the classes overlap and the first that fits decides.
QVariant ToStorage(const QVariant& value, const TypeInfo& type) {
    if (value.isNull() || !value.isValid()) return QVariant();
    if (type.IsDateTime()) return ToDateStorage(value);
    // Must come before the number branch, which bit also satisfies; there an integer 5 would be
    // stored as 5 and not as 1.
    if (type.type == SqlType::Bit) return qlonglong(ToBool(value) ? 1 : 0);
    const bool isText = value.typeId() == QMetaType::QString;
    if (type.IsNumber()) {
        if (isText) return TextToNumber(value.toString(), type.IsInteger(), type.Name());
        if (value.typeId() == QMetaType::Bool) return qlonglong(value.toBool() ? 1 : 0);
        if (type.IsInteger() && value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            // The limit lies just below 2^63 (about 9.22e18), beyond which the cast to qlonglong
            // is undefined. The negated comparison also rejects NaN, for which every ordering test
            // is false.
            if (!(std::abs(d) < 9.2e18))
                throw EDatabaseError(QStringLiteral("Arithmetic overflow error converting "
                                                    "expression to data type %1.")
                                         .arg(type.Name()),
                                     kArithmeticOverflow);
            return qlonglong(d);  // cut toward zero, as the server does
        }
        return value;
    }
    if (type.IsText()) {
        const bool pads = Pads(type);
        // Most values bound are text for text columns: kept as they come.
        if (isText && !pads) return value;
        // Date-times bound for a text column take the same fixed format as date columns, not Qt's
        // own text form.
        QString text = value.typeId() == QMetaType::QDateTime ? StoredDate(value.toDateTime())
                                                              : value.toString();
        // Blanks are added but nothing is cut: "ab" for char(5) becomes "ab" and three blanks, and
        // a longer text passes whole.
        if (pads && text.size() < type.length) text = text.leftJustified(type.length, u' ');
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

// Mirrors ToStorage branch by branch, judging by type id without seeing a value. Where the answer
// could depend on the value it must be false: a double for an int column may need cutting, and a
// text for char(5) may need padding.
bool StoresAsGiven(int valueType, const TypeInfo& type) {
    const bool isText = valueType == QMetaType::QString;
    const bool isBool = valueType == QMetaType::Bool;
    if (type.IsDateTime() || type.type == SqlType::Bit) return false;
    if (type.IsNumber())
        return !isText && !isBool && !(type.IsInteger() && valueType == QMetaType::Double);
    if (type.IsText()) return isText && !Pads(type);
    if (type.IsBinary()) return valueType == QMetaType::QByteArray;
    return !isBool && valueType != QMetaType::QDateTime && valueType != QMetaType::QDate;
}

// A null comes back as an invalid QVariant whatever the type. Numbers and untyped values pass
// through unchanged.
QVariant FromStorage(const QVariant& stored, const TypeInfo& type) {
    if (stored.isNull() || !stored.isValid()) return QVariant();
    if (type.IsDateTime()) {
        // A date-time result may be held as stored text or as a number; the number is read as a
        // count of days.
        if (stored.typeId() == QMetaType::QString) return StoredDateToDateTime(stored.toString());
        return DayNumberToDateTime(stored.toDouble());
    }
    if (type.type == SqlType::Bit) return stored.toLongLong() != 0;
    if (type.IsText()) return stored.toString();
    if (type.IsBinary()) return stored.toByteArray();
    return stored;
}

}  // namespace db::tsql
