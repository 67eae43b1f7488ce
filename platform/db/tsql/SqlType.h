#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace db::tsql {

// A SQL Server data type as the catalogue declares it. Length is the declared
// length of character and binary types (-1 for max), Precision and Scale
// those of decimal types.
enum class SqlType {
    Unknown,  // a name the catalogue does not know, or an untyped parameter
    Null,     // the literal NULL
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal,
    Money,
    Float,
    Real,
    DateTime,
    SmallDateTime,
    Date,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    Binary,
    VarBinary,
    Image,
    UniqueIdentifier,
};

struct TypeInfo {
    SqlType type = SqlType::Unknown;
    int length = 0;
    int precision = 0;
    int scale = 0;

    bool IsKnown() const { return type != SqlType::Unknown && type != SqlType::Null; }
    bool IsText() const;
    bool IsNumber() const;  // bit and the integer, decimal and float types
    bool IsInteger() const;
    bool IsDateTime() const;
    bool IsBinary() const;
    // The SQL Server spelling, as a declared column type of SQLite ("varchar(50)").
    QString Name() const;
    // As SQL Server's catalogue views give them: system_type_id, and
    // max_length in bytes (-1 for max).
    int SystemTypeId() const;
    int MaxLength() const;
    friend bool operator==(const TypeInfo&, const TypeInfo&) = default;
};

// The types sys.types lists, one for each SqlType.
std::vector<TypeInfo> SystemTypes();

// Parses a declared type such as "varchar(50)", "nvarchar(max)", "DateTime",
// "decimal(9, 2)"; an unknown name gives SqlType::Unknown.
TypeInfo ParseTypeName(const QString& name, int length = 0, int precision = 0, int scale = 0);

// The type a bound value has on the server: datetime for a date-time, bit for
// a bool, int, bigint or float for numbers, varchar(max) for a text,
// varbinary(max) for bytes; Unknown for a null or any other value.
TypeInfo TypeOfValue(const QVariant& value);

// SQL Server's data type precedence: the operand of higher precedence decides
// the type of a comparison, an arithmetic operation, CASE and UNION.
TypeInfo HigherPrecedence(const TypeInfo& a, const TypeInfo& b);

// The value as stored in SQLite for a column or parameter of the type: dates as
// fixed-width ISO text ("2026-12-10 08:40:00.000"), texts read as dates by SQL
// Server's month/day/year rules, BIT as 0/1, CHAR(n) padded, numbers from
// numeric texts. A null or invalid value stays null. Raises EDatabaseError
// 241 (unreadable date) or 245 (non-numeric text).
QVariant ToStorage(const QVariant& value, const TypeInfo& type);

// Whether ToStorage gives back every value of this QMetaType id as it is, so
// that a value of that type is bound for the type without converting it.
bool StoresAsGiven(int valueType, const TypeInfo& type);

// A stored value handed out by its result type: QDateTime for date-times, bool
// for BIT, QString for texts, QByteArray for binaries, numbers as stored.
QVariant FromStorage(const QVariant& stored, const TypeInfo& type);

}  // namespace db::tsql
