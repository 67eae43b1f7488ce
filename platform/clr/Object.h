#pragma once

#include "platform/clr/Variant.h"
#include "platform/core/Exceptions.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace clr {

// An error the assembly answered: its own type name and message.
class EClrError : public Exception {
public:
    EClrError(QString typeName, QString message);
    const QString& TypeName() const { return typeName_; }

private:
    QString typeName_;
};

// The error of a capability or interface an object lacks.
[[noreturn]] void InterfaceNotSupported();

// The callback an assembly raises events through.
using EventHandler = tvclr::EventHandler;
inline constexpr const char* IID_IEventHandler = tvclr::kEventHandlerIid;

// An object of an assembly, reached by member names (case-sensitively).
// Every call is one call across; an error there is raised as EClrError.
class Object {
public:
    Object() = default;
    explicit Object(std::shared_ptr<tvclr::Object> object) : object_(std::move(object)) {}

    bool Assigned() const { return object_ != nullptr; }
    const std::shared_ptr<tvclr::Object>& Raw() const { return object_; }

    QString TypeName() const;
    Variant GetProperty(const QString& name) const;
    void SetProperty(const QString& name, const Variant& value) const;
    Variant Invoke(const QString& name, const std::vector<Variant>& args = {}) const;
    QString ToString() const;

    // The dictionary capability.
    bool IsDictionary() const;
    void DictionaryClear() const;
    void DictionaryAdd(const Variant& key, const Variant& value) const;
    std::vector<std::pair<Variant, Variant>> DictionaryEntries() const;

    // The enumerable capability: Reset, then Fetch until it answers false.
    bool IsEnumerable() const;
    void Reset() const;
    bool Fetch(Variant& item) const;

private:
    tvclr::Object& Target() const;
    tvclr::Dictionary& TargetDictionary() const;
    tvclr::Enumerable& TargetEnumerable() const;

    std::shared_ptr<tvclr::Object> object_;
};

// The value of a result, or its error raised.
template <typename T>
T Take(tvclr::Result<T> result) {
    if (result.error) throw EClrError(result.error->type, result.error->message);
    return std::move(result.value);
}

}  // namespace clr
