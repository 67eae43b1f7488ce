// An assembly that records what the program asks of its objects: each
// property read and write and each call, with the values' tags, in one log
// the tests read through the export "RecordingLog".
#include "platform/clr/TvClrAbi.h"

#include <QHash>
#include <QStringList>
#include <cstring>

using namespace tvclr;

namespace {

QStringList& Log() {
    static QStringList log;
    return log;
}

QString Tags(const std::vector<Value>& values) {
    QStringList tags;
    for (const Value& value : values) tags << QString::number(static_cast<int>(value.tag));
    return tags.join(u',');
}

// Made with pairs of a property name and its value. "Raise" calls the event
// handler a property holds with this object as the sender and the second
// argument; "Throw" fails. Its dictionary enumerates its values.
class Recorder : public Object, public Dictionary, public Enumerable, public std::enable_shared_from_this<Recorder> {
public:
    explicit Recorder(const std::vector<Value>& args) {
        for (size_t i = 0; i + 1 < args.size(); i += 2) properties_.insert(args[i].text, args[i + 1]);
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
        Log() << QStringLiteral("set %1 %2").arg(name, Tags({value}));
        properties_.insert(name, value);
        return {true, {}};
    }
    Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept override {
        Log() << QStringLiteral("call %1(%2)").arg(name, Tags(args));
        if (name == QLatin1String("Raise") && args.size() == 2) {
            const std::shared_ptr<Unknown> handler = properties_.value(args[0].text).unknown;
            if (!handler || std::strcmp(handler->Iid(), kEventHandlerIid) != 0)
                return Result<Value>::Fail(QStringLiteral("System.InvalidCastException"),
                                           QStringLiteral("Interface not supported"));
            Value sender;
            sender.tag = Tag::Object;
            sender.unknown = shared_from_this();
            Value answer;
            answer.tag = Tag::Int32;
            answer.integer = static_cast<EventHandler&>(*handler).Invoke(sender, args[1]);
            return {answer, {}};
        }
        return Result<Value>::Fail(QStringLiteral("System.InvalidOperationException"), name + QStringLiteral(" failed"));
    }
    Result<QString> Text() noexcept override { return {QStringLiteral("Recorder"), {}}; }

    Dictionary* AsDictionary() noexcept override { return this; }
    Enumerable* AsEnumerable() noexcept override { return this; }
    Result<bool> Clear() noexcept override {
        entries_.clear();
        return {true, {}};
    }
    Result<bool> Add(const Value& key, const Value& value) noexcept override {
        entries_.emplace_back(key, value);
        return {true, {}};
    }
    Result<std::vector<std::pair<Value, Value>>> Entries() noexcept override { return {entries_, {}}; }
    Result<bool> Reset() noexcept override {
        next_ = 0;
        return {true, {}};
    }
    Result<bool> Fetch(Value& item) noexcept override {
        if (next_ >= entries_.size()) return {false, {}};
        item = entries_[next_++].second;
        return {true, {}};
    }

private:
    QHash<QString, Value> properties_;
    std::vector<std::pair<Value, Value>> entries_;
    size_t next_ = 0;
};

Result<std::shared_ptr<Object>> Create(const QString& typeName, const std::vector<Value>& args) noexcept {
    Log() << QStringLiteral("create %1(%2)").arg(typeName, Tags(args));
    if (typeName == QLatin1String("Tests.Recorder")) return {std::make_shared<Recorder>(args), {}};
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
