// An assembly for the object layer's tests: a property bag, a dictionary
// that also enumerates its keys, and an object that raises an event through
// the handler it was made with.
#include "platform/clr/TvClrAbi.h"
#include "platform/clr/TvClrObjects.h"

#include <QHash>

using namespace tvclr;

namespace {

template <typename T>
Result<T> Missing(const QString& name) {
    return Result<T>::Fail(QStringLiteral("System.MissingMemberException"),
                           QStringLiteral("Member '%1' not found.").arg(name));
}

// Properties "Arg0", "Arg1", ... from the constructor, any property set later;
// "Echo" answers its arguments as an array, "Fail" fails.
class PropertyBag : public Object {
public:
    explicit PropertyBag(const std::vector<Value>& args) {
        for (size_t i = 0; i < args.size(); ++i)
            properties_.insert(QStringLiteral("Arg%1").arg(i), args[i]);
    }
    QString TypeName() const noexcept override { return QStringLiteral("Tests.PropertyBag"); }
    Result<Value> GetProperty(const QString& name) noexcept override {
        if (!properties_.contains(name)) return Missing<Value>(name);
        return {properties_.value(name), {}};
    }
    Result<bool> SetProperty(const QString& name, const Value& value) noexcept override {
        properties_.insert(name, value);
        return {true, {}};
    }
    Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept override {
        if (name == QLatin1String("Fail"))
            return Result<Value>::Fail(QStringLiteral("System.InvalidOperationException"),
                                       QStringLiteral("Failed on purpose"));
        if (name != QLatin1String("Echo")) return Missing<Value>(name);
        Value answer;
        answer.tag = Tag::Array;
        answer.items = args;
        return {answer, {}};
    }
    Result<QString> Text() noexcept override { return {TypeName(), {}}; }

private:
    QHash<QString, Value> properties_;
};

class KeyedList : public PropertyBag, public ListDictionary {
public:
    KeyedList() : PropertyBag({}) {}
    QString TypeName() const noexcept override { return QStringLiteral("Tests.Dictionary"); }
    tvclr::Dictionary* AsDictionary() noexcept override { return this; }
    Enumerable* AsEnumerable() noexcept override { return this; }
};

// Made with an interface; "Raise" calls it as an event handler with itself as
// the sender and its argument, and answers the handler's HRESULT.
class Raiser : public PropertyBag, public std::enable_shared_from_this<Raiser> {
public:
    explicit Raiser(const std::vector<Value>& args) : PropertyBag(args) {
        if (!args.empty()) handler_ = args.front().unknown;
    }
    QString TypeName() const noexcept override { return QStringLiteral("Tests.Raiser"); }
    Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept override {
        if (name != QLatin1String("Raise")) return PropertyBag::Invoke(name, args);
        return RaiseThrough(handler_, shared_from_this(), args.at(0));
    }

private:
    std::shared_ptr<Unknown> handler_;
};

Result<std::shared_ptr<Object>> Create(const QString& typeName,
                                       const std::vector<Value>& args) noexcept {
    if (typeName == QLatin1String("Tests.PropertyBag"))
        return {std::make_shared<PropertyBag>(args), {}};
    if (typeName == QLatin1String("Tests.Dictionary")) return {std::make_shared<KeyedList>(), {}};
    if (typeName == QLatin1String("Tests.Raiser")) return {std::make_shared<Raiser>(args), {}};
    if (typeName == QLatin1String("Tests.Refused"))
        return Result<std::shared_ptr<Object>>::Fail(QStringLiteral("System.ArgumentException"),
                                                     QStringLiteral("Refused: ") + typeName);
    return {};
}

const TypeTable table{kAbiVersion, sizeof(TypeTable), &Create};

}  // namespace

#ifndef TEST_ASSEMBLY_WITHOUT_EXPORT
extern "C" Q_DECL_EXPORT const TypeTable* TvClrAssembly() {
    return &table;
}
#else
extern "C" Q_DECL_EXPORT const TypeTable* SomethingElse() {
    return &table;
}
#endif
