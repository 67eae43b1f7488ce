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
class Param {
public:
    explicit Param(QString name, FieldType dataType = FieldType::Unknown, int size = 0,
                   ParameterDirection direction = ParameterDirection::Input)
        : name_(std::move(name)), dataType_(dataType), size_(size), direction_(direction) {}

    const QString& Name() const { return name_; }
    FieldType DataType() const { return dataType_; }
    void SetDataType(FieldType value) { dataType_ = value; }
    int Size() const { return size_; }
    void SetSize(int value) { size_ = value; }
    ParameterDirection Direction() const { return direction_; }
    void SetDirection(ParameterDirection value) { direction_ = value; }

    const QVariant& Value() const { return value_; }  // null is SQL NULL
    void SetValue(const QVariant& value) { value_ = value; }
    bool IsNull() const { return value_.isNull(); }
    void Clear() { value_ = QVariant(); }
    QString AsString() const { return value_.toString(); }
    void SetAsString(const QString& value) { value_ = value; }
    int AsInteger() const { return value_.toInt(); }
    void SetAsInteger(int value) { value_ = value; }

private:
    QString name_;
    FieldType dataType_;
    int size_;
    ParameterDirection direction_;
    QVariant value_;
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

// '&Name' macro of a statement: text put in place when it runs.
class Macro {
public:
    explicit Macro(QString name) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    const QString& Value() const { return value_; }
    void SetValue(const QString& value) { value_ = value; }

private:
    QString name_;
    QString value_;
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
    QString text_;  // the lines joined, as every open needs them
};

}  // namespace db
