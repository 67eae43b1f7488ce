#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/datasets/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>

namespace db {

// A parameter of a dataset or command. A declared size never cuts an input
// value; it cuts a text that comes back through an output parameter.
struct Param {
    QString name;
    FieldType dataType = FieldType::Unknown;
    int size = 0;
    ParameterDirection direction = ParameterDirection::Input;
    QVariant value;  // null is SQL NULL

    bool IsNull() const { return value.isNull(); }
    void Clear() { value = QVariant(); }
    QString AsString() const { return value.toString(); }
    int AsInteger() const { return value.toInt(); }
};

// The parameters of a statement by name: any letter case, with or without
// a leading '@' or ':'.
class Params {
public:
    // EDatabaseError "Parameter 'X' not found".
    Param& ParamByName(const QString& name);
    const Param& ParamByName(const QString& name) const;
    Param* FindParam(const QString& name);
    const Param* FindParam(const QString& name) const;
    Param& Add(Param param);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    Param& operator[](int index) { return items_[index]; }
    const Param& operator[](int index) const { return items_[index]; }

    // Keeps the parameters of these names, with their settings and values,
    // and adds the others.
    void Update(const QStringList& names);
    // Every value that goes to the server.
    Parameters ToEngine() const;
    // The values that came back through output parameters and RETURN_VALUE.
    void TakeOutputs(const Parameters& parameters);

private:
    std::deque<Param> items_;  // stable addresses for the references handed out
};

// '&Name' macros of a statement: text put in place when it runs.
struct Macro {
    QString name;
    QString value;
};

class Macros {
public:
    Macro& MacroByName(const QString& name);  // EDatabaseError when unknown
    Macro* FindMacro(const QString& name);
    void Update(const QStringList& names);
    QString Expand(const QString& sql) const;

private:
    std::deque<Macro> items_;
};

// A statement kept as the lines it was given, with its parameters and
// macros, which follow the text.
class SqlStatement {
public:
    const QStringList& Lines() const { return lines_; }
    void SetLines(const QStringList& lines);
    // The lines joined, macros expanded.
    QString Expanded() const;

    db::Params params;
    db::Macros macros;

private:
    QStringList lines_;
};

}  // namespace db
