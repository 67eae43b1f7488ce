// An assembly that records what the program asks of its objects: each
// property read and write and each call, with the values' tags, in one log
// the tests read through the export "RecordingLog".
#include "platform/clr/TvClrAbi.h"
#include "platform/clr/TvClrObjects.h"

#include <QHash>
#include <QStringList>

using namespace tvclr;

namespace {

QStringList& Log() {
    static QStringList log;
    return log;
}

const char* const tagNames[] = {"Empty",  "Null", "Boolean", "UInt8",  "Int32",     "UInt32",
                                "Double", "Date", "String",  "Object", "Interface", "Array"};

// Each value as its tag, with what it holds: "UInt8 34", "String 'Smith'".
QString Describe(const std::vector<Value>& values) {
    QStringList described;
    for (const Value& value : values) {
        QString text = QLatin1String(tagNames[static_cast<int>(value.tag)]);
        switch (value.tag) {
            case Tag::Boolean:
                text += value.boolean ? QStringLiteral(" true") : QStringLiteral(" false");
                break;
            case Tag::UInt8:
            case Tag::Int32:
            case Tag::UInt32:
                text += u' ' + QString::number(value.integer);
                break;
            case Tag::Double:
            case Tag::Date:
                text += u' ' + QString::number(value.number, 'g', 17);
                break;
            case Tag::String:
                text += QStringLiteral(" '%1'").arg(value.text);
                break;
            case Tag::Interface:
                if (value.unknown) text += u' ' + QLatin1String(value.unknown->Iid());
                break;
            case Tag::Array:
                text += u'[' + Describe(value.items) + u']';
                break;
            default:
                break;
        }
        described << text;
    }
    return described.join(QStringLiteral(", "));
}

// Made with pairs of a property name and its value. "Raise" calls the event
// handler a property holds with this object as the sender and the second
// argument; any other method answers the property named after it with
// "Answer" appended, else Empty. Its dictionary enumerates its values.
class Recorder : public Object,
                 public ListDictionary,
                 public std::enable_shared_from_this<Recorder> {
public:
    explicit Recorder(const std::vector<Value>& args) {
        for (size_t i = 0; i + 1 < args.size(); i += 2)
            properties_.insert(args[i].text, args[i + 1]);
    }
    QString TypeName() const noexcept override { return QStringLiteral("Tests.Recorder"); }
    Result<Value> GetProperty(const QString& name) noexcept override {
        Log() << QStringLiteral("get ") + name;
        if (!properties_.contains(name))
            return Result<Value>::Fail(QStringLiteral("System.MissingMemberException"),
                                       QStringLiteral("Member '%1' not found.").arg(name));
        return {properties_.value(name), {}};
    }
    Result<bool> SetProperty(const QString& name, const Value& value) noexcept override {
        Log() << QStringLiteral("set %1 %2").arg(name, Describe({value}));
        properties_.insert(name, value);
        return {true, {}};
    }
    Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept override {
        Log() << QStringLiteral("call %1(%2)").arg(name, Describe(args));
        if (name == QLatin1String("Raise") && args.size() == 2)
            return RaiseThrough(properties_.value(args[0].text).unknown, shared_from_this(),
                                      args[1]);
        return {properties_.value(name + QStringLiteral("Answer")), {}};
    }
    Result<QString> Text() noexcept override { return {QStringLiteral("Recorder"), {}}; }

    Dictionary* AsDictionary() noexcept override { return this; }
    Enumerable* AsEnumerable() noexcept override { return this; }

private:
    QHash<QString, Value> properties_;
};

// A recorder without the dictionary capability.
class Plain : public Recorder {
public:
    using Recorder::Recorder;
    Dictionary* AsDictionary() noexcept override { return nullptr; }
};

Result<std::shared_ptr<Object>> Create(const QString& typeName,
                                       const std::vector<Value>& args) noexcept {
    Log() << QStringLiteral("create %1(%2)").arg(typeName, Describe(args));
    if (typeName == QLatin1String("Tests.Recorder")) return {std::make_shared<Recorder>(args), {}};
    if (typeName == QLatin1String("Tests.Plain")) return {std::make_shared<Plain>(args), {}};
    if (typeName == QLatin1String("Tervala.CIC.Facade.CICFacade"))
        return {std::make_shared<Recorder>(std::vector<Value>()), {}};
    return {};
}

const TypeTable table{kAbiVersion, sizeof(TypeTable), &Create};

}  // namespace

extern "C" Q_DECL_EXPORT const TypeTable* TvClrAssembly() {
    return &table;
}

// The log so far, which it then forgets.
extern "C" Q_DECL_EXPORT void RecordingLog(QStringList* log) {
    *log = Log();
    Log().clear();
}
