#pragma once

#include "platform/clr/TvClrAbi.h"

#include <QString>
#include <memory>
#include <vector>

namespace clr {

class Object;
using VarType = tvclr::Tag;

// A value of the object layer, tagged as the outside side reads it: Empty and
// Null stay distinct, and every tag is chosen by the maker, never guessed.
class Variant {
public:
    Variant() = default;  // Empty
    static Variant Null();
    static Variant FromBoolean(bool value);
    static Variant FromUInt8(uint8_t value);
    static Variant FromInt32(int32_t value);
    static Variant FromUInt32(uint32_t value);
    static Variant FromDouble(double value);
    static Variant FromDate(double dayNumber);
    static Variant FromString(const QString& value);
    static Variant FromObject(const Object& value);
    static Variant FromInterface(std::shared_ptr<tvclr::Unknown> value);
    static Variant FromArray(const std::vector<Variant>& items);
    static Variant FromRaw(tvclr::Value value);

    VarType Type() const { return value_.tag; }
    bool IsEmpty() const { return value_.tag == VarType::Empty; }
    bool IsNull() const { return value_.tag == VarType::Null; }
    const tvclr::Value& Raw() const { return value_; }

    // The value under another tag, by the runtime library's variant rules
    // (a Boolean reads "True" or "False", Null reads as an empty text); any
    // other conversion that cannot hold raises EConvertError naming both types.
    Variant ChangeType(VarType to) const;

    bool ToBoolean() const;
    uint8_t ToUInt8() const;
    int32_t ToInt32() const;
    uint32_t ToUInt32() const;
    double ToDouble() const;
    double ToDate() const;
    QString ToString() const;
    Object ToObject() const;
    std::shared_ptr<tvclr::Unknown> ToInterface() const;
    std::vector<Variant> ToArray() const;

private:
    explicit Variant(tvclr::Value value) : value_(std::move(value)) {}
    tvclr::Value value_;
};

// The runtime library's name of a tag ("Integer" for Int32).
QString VarTypeName(VarType type);

}  // namespace clr
