/*
 * Makes tagged values for the assembly boundary, converts them between tags and reads them back.
 * The makers pair a tag with the member it names. The scalar and pointer readers ask ChangeType
 * for their tag and then take that one member, while ChangeType hands scalars to the helpers at
 * the top, several of which rest on NumberOf. A conversion that cannot hold ends in EConvertError,
 * and the source value is left as it was.
 */
#include "platform/clr/Variant.h"

#include "platform/clr/Object.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

#include <cmath>
#include <cstring>

namespace clr {

namespace {

// A value of the tag with one member set.
template <typename Field, typename T>
Variant With(VarType tag, Field tvclr::Value::*field, T value) {
    // Members the tag does not name keep their defaults. Field and T are deduced apart, so a
    // uint8_t or uint32_t widens into the int64_t member.
    tvclr::Value raw;
    raw.tag = tag;
    raw.*field = std::move(value);
    return Variant::FromRaw(std::move(raw));
}

// Writes false to a member that is false already: for Null, for an Array not yet filled and for a
// null object or interface the tag is all that matters.
Variant Tagged(VarType tag) {
    return With(tag, &tvclr::Value::boolean, false);
}

[[noreturn]] void CastError(VarType from, VarType to) {
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(VarTypeName(from), VarTypeName(to)));
}

[[noreturn]] void OverflowError(VarType from, VarType to) {
    throw EConvertError(
        QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
            .arg(VarTypeName(from), VarTypeName(to)));
}

// The number a scalar stands for (True is -1); false when it stands for none.
bool NumberOf(const tvclr::Value& value, double& number) {
    switch (value.tag) {
        case VarType::Empty:
            number = 0;
            return true;
        case VarType::Boolean:
            number = value.boolean ? -1 : 0;
            return true;
        case VarType::UInt8:
        case VarType::Int32:
        case VarType::UInt32:
            number = static_cast<double>(value.integer);
            return true;
        case VarType::Double:
        case VarType::Date:
            number = value.number;
            return true;
        case VarType::String:
            // Text that does not parse counts as no number, so ToInteger reports a cast error for
            // it and not an overflow.
            return TryStrToFloat(value.text, number);
        default:
            return false;
    }
}

Variant ToInteger(const tvclr::Value& value, VarType to) {
    double number = 0;
    if (!NumberOf(value, number)) CastError(value.tag, to);
    // Halves go to the even neighbour, as the runtime library rounds.
    const double rounded = std::nearbyint(number);
    // The limits are whole numbers a double holds exactly, and they are tested after rounding: for
    // UInt8, 255.4 becomes 255 and passes, while 255.5 becomes 256 and overflows.
    const double low = to == VarType::Int32 ? -2147483648.0 : 0.0;
    const double high = to == VarType::UInt8   ? 255.0
                        : to == VarType::Int32 ? 2147483647.0
                                               : 4294967295.0;
    // Written as a negated range so that a NaN, which fails both comparisons, raises here and does
    // not reach the integer cast.
    if (!(rounded >= low && rounded <= high)) OverflowError(value.tag, to);
    return With(to, &tvclr::Value::integer, static_cast<int64_t>(rounded));
}

bool ToBooleanValue(const tvclr::Value& value) {
    if (value.tag == VarType::Boolean) return value.boolean;
    // The two words are tried first, in upper or lower case and with outer blanks ignored. Other
    // text must read as a number, so "0" gives false and "2" gives true.
    if (value.tag == VarType::String) {
        const QString text = value.text.trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    double number = 0;
    if (!NumberOf(value, number)) CastError(value.tag, VarType::Boolean);
    return number != 0;
}

QString ToText(const tvclr::Value& value) {
    switch (value.tag) {
        case VarType::Empty:
        case VarType::Null:
            return QString();
        case VarType::Boolean:
            return value.boolean ? QStringLiteral("True") : QStringLiteral("False");
        case VarType::UInt8:
        case VarType::Int32:
        case VarType::UInt32:
            return QString::number(value.integer);
        case VarType::Double:
            return FloatToStrF(value.number, TFloatFormat::ffGeneral, 15, 0);
        case VarType::Date:
            return DateTimeToStr(value.number);
        case VarType::String:
            return value.text;
        default:
            CastError(value.tag, VarType::String);
    }
}

double ToDayNumber(const tvclr::Value& value) {
    // Text is read as a date and time only, with no fallback to a plain number. Other scalars pass
    // through as day numbers: True becomes -1, which is 29 December 1899.
    if (value.tag == VarType::String) {
        TDateTime day = 0;
        if (TryStrToDateTime(value.text, day)) return day;
        CastError(value.tag, VarType::Date);
    }
    double number = 0;
    if (!NumberOf(value, number)) CastError(value.tag, VarType::Date);
    return number;
}

bool HoldsObject(const tvclr::Value& value) {
    // The identifier is compared by content, since the assembly may carry its own copy of the
    // string at another address. A null pointer counts as holding no object.
    return value.unknown && std::strcmp(value.unknown->Iid(), tvclr::kObjectIid) == 0;
}

}  // namespace

Variant Variant::Null() {
    return Tagged(VarType::Null);
}

Variant Variant::FromBoolean(bool value) {
    return With(VarType::Boolean, &tvclr::Value::boolean, value);
}

Variant Variant::FromUInt8(uint8_t value) {
    return With(VarType::UInt8, &tvclr::Value::integer, value);
}

Variant Variant::FromInt32(int32_t value) {
    return With(VarType::Int32, &tvclr::Value::integer, value);
}

Variant Variant::FromUInt32(uint32_t value) {
    return With(VarType::UInt32, &tvclr::Value::integer, value);
}

Variant Variant::FromDouble(double value) {
    return With(VarType::Double, &tvclr::Value::number, value);
}

Variant Variant::FromDate(double dayNumber) {
    return With(VarType::Date, &tvclr::Value::number, dayNumber);
}

Variant Variant::FromString(const QString& value) {
    return With(VarType::String, &tvclr::Value::text, value);
}

Variant Variant::FromObject(const Object& value) {
    return With(VarType::Object, &tvclr::Value::unknown, value.Raw());
}

Variant Variant::FromInterface(std::shared_ptr<tvclr::Unknown> value) {
    return With(VarType::Interface, &tvclr::Value::unknown, std::move(value));
}

Variant Variant::FromArray(const std::vector<Variant>& items) {
    Variant result = Tagged(VarType::Array);
    result.value_.items.reserve(items.size());
    for (const Variant& item : items)
        result.value_.items.push_back(item.value_);
    return result;
}

// Takes the value as it stands: the caller must already have set the member that the tag names.
Variant Variant::FromRaw(tvclr::Value value) {
    return Variant(std::move(value));
}

Variant Variant::ChangeType(VarType to) const {
    // This test comes first so that Null to Null and Array to Array succeed before the refusals
    // below.
    if (value_.tag == to) return *this;
    // Null turns into text only. Without this line a request for Empty would quietly succeed,
    // since that case ignores the source.
    if (value_.tag == VarType::Null && to != VarType::String) CastError(value_.tag, to);
    if (value_.tag == VarType::Array || to == VarType::Array) CastError(value_.tag, to);
    switch (to) {
        case VarType::Empty:
            return Variant();
        case VarType::Null:
            return Null();
        case VarType::Boolean:
            return FromBoolean(ToBooleanValue(value_));
        case VarType::UInt8:
        case VarType::Int32:
        case VarType::UInt32:
            return ToInteger(value_, to);
        case VarType::Double: {
            double number = 0;
            if (!NumberOf(value_, number)) CastError(value_.tag, to);
            return FromDouble(number);
        }
        case VarType::Date:
            return FromDate(ToDayNumber(value_));
        case VarType::String:
            return FromString(ToText(value_));
        case VarType::Object:
            // An empty value stands for no object, as for no interface.
            if (value_.tag == VarType::Empty) return Tagged(to);
            // An interface qualifies only when its identifier says it is an object; a null one is
            // refused, although Empty was accepted.
            if (value_.tag != VarType::Interface || !HoldsObject(value_)) CastError(value_.tag, to);
            break;
        case VarType::Interface:
            if (value_.tag == VarType::Empty) return Tagged(to);
            if (value_.tag != VarType::Object) CastError(value_.tag, to);
            break;
        case VarType::Array:
            break;
    }
    // Only Object and Interface get here. The new value shares the same pointer, and just the tag
    // differs.
    return With(to, &tvclr::Value::unknown, value_.unknown);
}

bool Variant::ToBoolean() const {
    return ChangeType(VarType::Boolean).value_.boolean;
}

uint8_t Variant::ToUInt8() const {
    // Converted values were range-checked in ToInteger; one already tagged UInt8 comes back
    // unchecked, so the cast relies on its maker.
    return static_cast<uint8_t>(ChangeType(VarType::UInt8).value_.integer);
}

int32_t Variant::ToInt32() const {
    return static_cast<int32_t>(ChangeType(VarType::Int32).value_.integer);
}

uint32_t Variant::ToUInt32() const {
    return static_cast<uint32_t>(ChangeType(VarType::UInt32).value_.integer);
}

double Variant::ToDouble() const {
    return ChangeType(VarType::Double).value_.number;
}

double Variant::ToDate() const {
    return ChangeType(VarType::Date).value_.number;
}

QString Variant::ToString() const {
    return ChangeType(VarType::String).value_.text;
}

Object Variant::ToObject() const {
    // The static cast holds because ChangeType lets an interface through only with the object
    // identifier; a value already tagged Object is taken at its tag. Empty yields an Object made
    // from a null pointer.
    return Object(
        std::static_pointer_cast<tvclr::Object>(ChangeType(VarType::Object).value_.unknown));
}

std::shared_ptr<tvclr::Unknown> Variant::ToInterface() const {
    return ChangeType(VarType::Interface).value_.unknown;
}

std::vector<Variant> Variant::ToArray() const {
    if (value_.tag != VarType::Array) CastError(value_.tag, VarType::Array);
    std::vector<Variant> items;
    items.reserve(value_.items.size());
    for (const tvclr::Value& item : value_.items)
        items.push_back(Variant(item));
    return items;
}

QString VarTypeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return QStringLiteral("Empty");
        case VarType::Null:
            return QStringLiteral("Null");
        case VarType::Boolean:
            return QStringLiteral("Boolean");
        case VarType::UInt8:
            return QStringLiteral("Byte");
        case VarType::Int32:
            return QStringLiteral("Integer");
        case VarType::UInt32:
            return QStringLiteral("LongWord");
        case VarType::Double:
            return QStringLiteral("Double");
        case VarType::Date:
            return QStringLiteral("Date");
        case VarType::String:
            return QStringLiteral("String");
        case VarType::Object:
            return QStringLiteral("Dispatch");
        case VarType::Interface:
            return QStringLiteral("Unknown");
        case VarType::Array:
            return QStringLiteral("Array");
    }
    // Reached only by a tag value outside the enum. An Interface has the same name, so an error
    // text alone does not tell the two apart.
    return QStringLiteral("Unknown");
}

}  // namespace clr
