#pragma once

#include "platform/clr/Object.h"
#include "platform/core/Exceptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace clr {
class Assembly;
}
class TClrProperty;
// The property accessor has one implementation; callers hold it by this name.
using IClrProperty = TClrProperty;

// Raised by InitializeClr when the configuration file rules out the runtime.
class EClrIncorrectVersionException : public Exception {
public:
    EClrIncorrectVersionException()
        : Exception(QStringLiteral("Incorrect version of .NET framework installed")) {}
};

// Starts the program's runtime through the configuration file beside the
// program file; a second call does nothing.
void InitializeClr();

// Keys and values in the order the source listed them.
using TStringDictionary = QList<std::pair<QString, QString>>;

// What every facade offers: the wrapped object, an accessor of one of its
// properties by name, and the object's own text.
class IFacade {
public:
    virtual ~IFacade() = default;
    virtual clr::Object ClrObject() const = 0;
    virtual std::shared_ptr<IClrProperty> GetProp(const QString& AName) const = 0;
    virtual QString ToString() const = 0;
};

// A facade over one object of an assembly, held by std::shared_ptr. A
// descendant reads what a result or data object exposes once, in its
// constructor; a facade of a live object reads on every access.
class TFacade : public virtual IFacade {
public:
    explicit TFacade(clr::Object AClrObject);
    // The object (or the object's interface) a value holds.
    explicit TFacade(const clr::Variant& Obj);
    // Loads the assembly (LoadAssembly) and makes an object of the type with
    // the arguments in order.
    TFacade(const QString& AFileName, const QString& ATypeName,
            const std::vector<clr::Variant>& Args = {});
    ~TFacade() override;
    TFacade(const TFacade&) = delete;
    TFacade& operator=(const TFacade&) = delete;

    clr::Object ClrObject() const override { return FClrObject; }
    // Never fails by itself; a missing property fails when the accessor is used.
    std::shared_ptr<IClrProperty> GetProp(const QString& AName) const override;
    QString ToString() const override;

    // ADest cleared, then each pair of the source's dictionary in turn, a
    // null key or value as ""; empty when the source has no dictionary.
    static void LoadStringsFromDictionary(TStringDictionary& ADest, const clr::Variant& ASource);
    // ADest cleared, then the text of each item the source enumerates.
    static void LoadStringsFromEnumerable(const clr::Variant& ASource, QStringList& ADest);
    // AProc with each item the source enumerates; nothing for an empty or
    // null source or one that does not enumerate.
    static void ForEachInEnumerable(const clr::Variant& ASource,
                                    const std::function<void(const clr::Variant&)>& AProc);

protected:
    // InitializeClr, then the assembly of that name: a name with a folder
    // part as given, a bare name from the program's folder.
    void LoadAssembly(const QString& AFileName);

private:
    std::unique_ptr<clr::Assembly> FAssembly;  // only when this facade loaded one
    clr::Object FClrObject;
};

// A class reference to a facade: makes the facade of an object. Null for
// "no facade class".
using TFacadeClass = std::shared_ptr<TFacade> (*)(const clr::Object&);

template <typename T>
std::shared_ptr<TFacade> CreateFacadeOf(const clr::Object& AClrObject) {
    return std::make_shared<T>(AClrObject);
}

template <typename T>
inline constexpr TFacadeClass FacadeClass = &CreateFacadeOf<T>;
