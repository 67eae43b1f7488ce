#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/Result.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace db {

class Connection;

enum class ObjectKind { Procedure, ScalarFunction, TableFunction };

struct ParameterInfo {
    QString name;  // as declared, "@PerNo"; RETURN_VALUE for the return value
    ValueType type = ValueType::Unknown;
    int size = 0;
    ParameterDirection direction = ParameterDirection::Input;
};

// A procedure or function of the site, run in C++ on the calling connection
// and inside its transaction.
class ServerObject {
public:
    ServerObject(ObjectKind kind, QString name, std::vector<ParameterInfo> parameters,
                 std::vector<Column> columns = {});
    virtual ~ServerObject() = default;

    ObjectKind Kind() const { return kind_; }
    const QString& Name() const { return name_; }  // without qualifiers
    // In declared order. A procedure's or scalar function's RETURN_VALUE is among them.
    const std::vector<ParameterInfo>& ParameterList() const { return parameters_; }
    // The rows of a table-valued function, or the result set of a procedure.
    const std::vector<Column>& Columns() const { return columns_; }
    // The declared parameters that take arguments, in order.
    std::vector<ParameterInfo> Arguments() const;

    // Reads the arguments from parameters by name. A procedure sets its output
    // parameters and RETURN_VALUE and may return one result set; a scalar
    // function sets RETURN_VALUE; a table-valued function returns its rows.
    virtual std::unique_ptr<Result> Run(Connection& connection, Parameters& parameters) const = 0;
    // A run for the output parameters alone, whose rows nobody reads: an
    // object that can spare them skips the statement that reads them.
    virtual std::unique_ptr<Result> RunForOutputs(Connection& connection,
                                                  Parameters& parameters) const {
        return Run(connection, parameters);
    }

private:
    ObjectKind kind_;
    QString name_;
    std::vector<ParameterInfo> parameters_;
    std::vector<Column> columns_;
};

using ServerRoutine = std::function<std::unique_ptr<Result>(Connection&, Parameters&)>;

// A server object whose body is a function.
std::shared_ptr<const ServerObject> MakeServerObject(ObjectKind kind, const QString& name,
                                                     std::vector<ParameterInfo> parameters,
                                                     std::vector<Column> columns,
                                                     ServerRoutine routine);

// "tvadmin.dbo.fntv_GetUniqueID", "[dbo].[sptv_X];1": the object's own name.
QString ObjectBaseName(const QString& name);

// The site's server objects by name, looked up when they are called. The
// program registers them at start; scalar and table-valued functions reach
// the connections opened after that.
class Registry {
public:
    static Registry& Instance();

    // Replaces an object of the same name.
    void Register(std::shared_ptr<const ServerObject> object);
    void Unregister(const QString& name);
    // Any name form, any letter case; nullptr when unknown.
    std::shared_ptr<const ServerObject> Find(const QString& name) const;
    std::vector<std::shared_ptr<const ServerObject>> Objects() const;
    // Grows with every change.
    quint64 Generation() const;

private:
    mutable std::mutex mutex_;
    quint64 generation_ = 0;
    std::unordered_map<QString, std::shared_ptr<const ServerObject>> objects_;
};

}  // namespace db
