#pragma once

#include "platform/db/Values.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace db {

enum class ParameterDirection { Input, Output, InputOutput, ReturnValue };

struct Parameter {
    QString name;
    QVariant value;  // a null QVariant is SQL NULL
    ParameterDirection direction = ParameterDirection::Input;
};

// The name of the return value of procedures and functions.
inline const QString ReturnValueName = QStringLiteral("RETURN_VALUE");

// The name without its '@' or ':'.
QStringView BareParameterName(const QString& name);

// True when two parameter names are one: with or without '@' or ':', in any
// letter case (@Return_Value is RETURN_VALUE).
bool SameParameterName(const QString& a, const QString& b);

// The parameters of a statement or a procedure call, looked up by name.
class Parameters {
public:
    Parameters() = default;
    Parameters(std::initializer_list<Parameter> parameters) : items_(parameters) {}
    explicit Parameters(std::vector<Parameter> parameters) : items_(std::move(parameters)) {}

    // nullptr when there is none of that name.
    const Parameter* Find(const QString& name) const;
    Parameter* Find(const QString& name);
    // The value, null when there is no such parameter.
    QVariant Value(const QString& name) const;
    // Sets the value of the parameter, adding it when there is none.
    void Set(const QString& name, const QVariant& value,
             ParameterDirection direction = ParameterDirection::Input);

    const std::vector<Parameter>& Items() const { return items_; }

private:
    std::vector<Parameter> items_;
};

}  // namespace db
