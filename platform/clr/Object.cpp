/*
 * Forwards each call on an Object to the assembly's own object, turning Variant arguments into raw
 * values and raw results back into Variants. Take unwraps each result and raises its error as
 * EClrError. Target guards against an unassigned object, and the dictionary and enumerable calls
 * also check that the object has that capability.
 */
#include "platform/clr/Object.h"

namespace clr {

namespace {

std::vector<tvclr::Value> RawValues(const std::vector<Variant>& values) {
    std::vector<tvclr::Value> raw;
    raw.reserve(values.size());
    for (const Variant& value : values)
        raw.push_back(value.Raw());
    return raw;
}

}  // namespace

void InterfaceNotSupported() {
    throw EClrError(QStringLiteral("System.InvalidCastException"),
                    QStringLiteral("Interface not supported"));
}

EClrError::EClrError(QString typeName, QString message)
    : Exception(std::move(message)), typeName_(std::move(typeName)) {}

// Members that reach the object come through here, so an unassigned one raises
// NullReferenceException instead of dereferencing null. Even IsDictionary and IsEnumerable raise
// then, rather than answer false.
tvclr::Object& Object::Target() const {
    if (!object_)
        throw EClrError(QStringLiteral("System.NullReferenceException"),
                        QStringLiteral("Object reference not set to an instance of an object."));
    return *object_;
}

QString Object::TypeName() const {
    return Target().TypeName();
}

Variant Object::GetProperty(const QString& name) const {
    return Variant::FromRaw(Take(Target().GetProperty(name)));
}

void Object::SetProperty(const QString& name, const Variant& value) const {
    // Take is needed although no value is used: without it an error from the assembly would be
    // lost.
    Take(Target().SetProperty(name, value.Raw()));
}

Variant Object::Invoke(const QString& name, const std::vector<Variant>& args) const {
    return Variant::FromRaw(Take(Target().Invoke(name, RawValues(args))));
}

QString Object::ToString() const {
    return Take(Target().Text());
}

bool Object::IsDictionary() const {
    return Target().AsDictionary() != nullptr;
}

tvclr::Dictionary& Object::TargetDictionary() const {
    tvclr::Dictionary* dictionary = Target().AsDictionary();
    if (!dictionary) InterfaceNotSupported();
    return *dictionary;
}

void Object::DictionaryClear() const {
    Take(TargetDictionary().Clear());
}

void Object::DictionaryAdd(const Variant& key, const Variant& value) const {
    Take(TargetDictionary().Add(key.Raw(), value.Raw()));
}

std::vector<std::pair<Variant, Variant>> Object::DictionaryEntries() const {
    std::vector<std::pair<Variant, Variant>> entries;
    // Take returns the entries by value and the loop keeps that temporary alive, so keys and
    // values can be moved out of it.
    for (auto& [key, value] : Take(TargetDictionary().Entries()))
        entries.emplace_back(Variant::FromRaw(std::move(key)), Variant::FromRaw(std::move(value)));
    return entries;
}

bool Object::IsEnumerable() const {
    return Target().AsEnumerable() != nullptr;
}

tvclr::Enumerable& Object::TargetEnumerable() const {
    tvclr::Enumerable* enumerable = Target().AsEnumerable();
    if (!enumerable) InterfaceNotSupported();
    return *enumerable;
}

void Object::Reset() const {
    Take(TargetEnumerable().Reset());
}

// At the end it answers false and leaves item as it was. An error from the assembly is raised, so
// it cannot be mistaken for the end.
bool Object::Fetch(Variant& item) const {
    tvclr::Value raw;
    if (!Take(TargetEnumerable().Fetch(raw))) return false;
    item = Variant::FromRaw(std::move(raw));
    return true;
}

}  // namespace clr
