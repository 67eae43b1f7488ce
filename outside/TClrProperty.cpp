/*
 * Reads and writes one named property of a .NET object. The typed getters convert what Value
 * returns, and the typed setters pack a Variant for SetValue, so access to the object passes
 * through those two methods.
 */
#include "outside/TClrProperty.h"

#include <utility>

using clr::Variant;

TClrProperty::TClrProperty(clr::Object AParent, QString AName)
    : FParent(std::move(AParent)), FName(std::move(AName)) {}

bool TClrProperty::IsNull() const {
    // Fetched once and kept, so both tests see the same value and the property is read a single
    // time.
    const Variant value = Value();
    return value.IsNull() || value.IsEmpty();
}

bool TClrProperty::AsBoolean() const {
    return Value().ToBoolean();
}
// The setters are const because they change the parent object and leave the accessor itself as it
// was.
void TClrProperty::SetAsBoolean(bool AValue) const {
    SetValue(Variant::FromBoolean(AValue));
}

clr::Object TClrProperty::AsClrObject() const {
    return Value().ToObject();
}
void TClrProperty::SetAsClrObject(const clr::Object& AValue) const {
    SetValue(Variant::FromObject(AValue));
}

double TClrProperty::AsDateTime() const {
    return Value().ToDate();
}
void TClrProperty::SetAsDateTime(double AValue) const {
    SetValue(Variant::FromDate(AValue));
}

double TClrProperty::AsFloat() const {
    return Value().ToDouble();
}
void TClrProperty::SetAsFloat(double AValue) const {
    SetValue(Variant::FromDouble(AValue));
}

int32_t TClrProperty::AsInteger() const {
    return Value().ToInt32();
}
void TClrProperty::SetAsInteger(int32_t AValue) const {
    SetValue(Variant::FromInt32(AValue));
}

std::shared_ptr<tvclr::Unknown> TClrProperty::AsInterface() const {
    return Value().ToInterface();
}
void TClrProperty::SetAsInterface(std::shared_ptr<tvclr::Unknown> AValue) const {
    SetValue(Variant::FromInterface(std::move(AValue)));
}

QString TClrProperty::AsString() const {
    return Value().ToString();
}
void TClrProperty::SetAsString(const QString& AValue) const {
    SetValue(Variant::FromString(AValue));
}

// A failed lookup or conversion is not caught in this class and reaches the caller of the typed
// getter.
Variant TClrProperty::Value() const {
    return FParent.GetProperty(FName);
}
void TClrProperty::SetValue(const Variant& AValue) const {
    FParent.SetProperty(FName, AValue);
}
