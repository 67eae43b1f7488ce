/*
 * Holds the process-wide table of server objects, keyed by base name in lower case so that
 * differently qualified or bracketed spellings reach the same object. MakeServerObject wraps a
 * function as such an object, and Register makes it available to Find. One mutex guards both the
 * table and the generation number, by which HandlePool tells whether a parked handle is out of
 * date.
 */
#include "platform/db/Registry.h"

#include "platform/core/StrUtils.h"

namespace db {

ServerObject::ServerObject(ObjectKind kind, QString name, std::vector<ParameterInfo> parameters,
                           std::vector<Column> columns)
    : kind_(kind),
      name_(std::move(name)),
      parameters_(std::move(parameters)),
      columns_(std::move(columns)) {}

// Returns copies in declared order, leaving out the return value, for which a caller passes no
// argument.
std::vector<ParameterInfo> ServerObject::Arguments() const {
    std::vector<ParameterInfo> arguments;
    for (const ParameterInfo& p : parameters_)
        if (p.direction != ParameterDirection::ReturnValue) arguments.push_back(p);
    return arguments;
}

namespace {

class RoutineObject : public ServerObject {
public:
    RoutineObject(ObjectKind kind, const QString& name, std::vector<ParameterInfo> parameters,
                  std::vector<Column> columns, ServerRoutine routine)
        : ServerObject(kind, name, std::move(parameters), std::move(columns)),
          routine_(std::move(routine)) {}

    // An empty routine shows up only here, as std::bad_function_call, not when the object is made.
    std::unique_ptr<Result> Run(Connection& connection, Parameters& parameters) const override {
        return routine_(connection, parameters);
    }

private:
    ServerRoutine routine_;
};

QString Key(const QString& name) {
    return LowerCase(ObjectBaseName(name));
}

}  // namespace

std::shared_ptr<const ServerObject> MakeServerObject(ObjectKind kind, const QString& name,
                                                     std::vector<ParameterInfo> parameters,
                                                     std::vector<Column> columns,
                                                     ServerRoutine routine) {
    return std::make_shared<RoutineObject>(kind, ObjectBaseName(name), std::move(parameters),
                                           std::move(columns), std::move(routine));
}

QString ObjectBaseName(const QString& name) {
    // A semicolon followed by a closing bracket belongs to a bracketed name, so "[a;b]" stays
    // whole while "[dbo].[sptv_X];1" loses its ";1".
    QString base = name.trimmed();
    // A ";n" suffix numbers procedures of one name; the system uses only 1.
    if (const qsizetype semicolon = base.lastIndexOf(u';');
        semicolon >= 0 && !base.mid(semicolon).contains(u']'))
        base.truncate(semicolon);
    // The last part after the qualifiers, outside brackets.
    qsizetype start = 0;
    // Dots inside brackets do not separate parts: "dbo.[a.b]" yields "[a.b]", from which the
    // brackets are then removed.
    bool bracket = false;
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (base[i] == u'[')
            bracket = true;
        else if (base[i] == u']')
            bracket = false;
        else if (base[i] == u'.' && !bracket)
            start = i + 1;
    }
    base = base.mid(start).trimmed();
    if (base.startsWith(u'[') && base.endsWith(u']'))
        base = base.mid(1, base.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    return base;
}

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

void Registry::Register(std::shared_ptr<const ServerObject> object) {
    std::lock_guard lock(mutex_);
    // The key is built before object is moved from. Whoever still holds a replaced object through
    // Find can finish with it.
    const QString key = Key(object->Name());
    objects_[key] = std::move(object);
    ++generation_;
}

void Registry::Unregister(const QString& name) {
    std::lock_guard lock(mutex_);
    objects_.erase(Key(name));
    // The number grows even when no object had that name, which costs parked handles their reuse
    // but misses no change.
    ++generation_;
}

quint64 Registry::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

std::shared_ptr<const ServerObject> Registry::Find(const QString& name) const {
    std::lock_guard lock(mutex_);
    const auto it = objects_.find(Key(name));
    return it == objects_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const ServerObject>> Registry::Objects() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so callers can walk the list while others register. The order is that
    // of the hash table, thus unspecified.
    std::vector<std::shared_ptr<const ServerObject>> objects;
    for (const auto& [key, object] : objects_)
        objects.push_back(object);
    return objects;
}

}  // namespace db
