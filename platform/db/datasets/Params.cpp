#include "platform/db/datasets/Params.h"

#include "platform/core/Exceptions.h"
#include "platform/db/datasets/SqlText.h"

namespace db {

Param* Params::FindParam(const QString& name) {
    for (Param& p : items_)
        if (SameParameterName(p.name, name)) return &p;
    return nullptr;
}

const Param* Params::FindParam(const QString& name) const {
    return const_cast<Params*>(this)->FindParam(name);
}

Param& Params::ParamByName(const QString& name) {
    if (Param* p = FindParam(name)) return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const Param& Params::ParamByName(const QString& name) const {
    return const_cast<Params*>(this)->ParamByName(name);
}

Param& Params::Add(Param param) {
    items_.push_back(std::move(param));
    return items_.back();
}

void Params::Update(const QStringList& names) {
    std::deque<Param> updated;
    for (const QString& name : names) {
        const Param* known = FindParam(name);
        updated.push_back(
            known ? *known : Param{name, FieldType::Unknown, 0, ParameterDirection::Input, {}});
    }
    items_ = std::move(updated);
}

Parameters Params::ToEngine() const {
    Parameters parameters;
    for (const Param& p : items_)
        parameters.Set(p.name, p.value, p.direction);
    return parameters;
}

void Params::TakeOutputs(const Parameters& parameters) {
    for (Param& p : items_) {
        if (p.direction == ParameterDirection::Input) continue;
        p.value = parameters.Value(p.name);
        if (p.size > 0 && p.value.typeId() == QMetaType::QString)
            p.value = p.value.toString().left(p.size);
    }
}

Macro* Macros::FindMacro(const QString& name) {
    for (Macro& m : items_)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) return &m;
    return nullptr;
}

Macro& Macros::MacroByName(const QString& name) {
    if (Macro* m = FindMacro(name)) return *m;
    throw EDatabaseError(QStringLiteral("Macro '%1' not found").arg(name));
}

void Macros::Update(const QStringList& names) {
    std::deque<Macro> updated;
    for (const QString& name : names) {
        const Macro* known = FindMacro(name);
        updated.push_back(known ? *known : Macro{name, {}});
    }
    items_ = std::move(updated);
}

QString Macros::Expand(const QString& sql) const {
    return ExpandSqlMacros(sql, [this](const QString& name) {
        const Macro* m = const_cast<Macros*>(this)->FindMacro(name);
        return m ? m->value : QString();
    });
}

void SqlStatement::SetLines(const QStringList& lines) {
    lines_ = lines;
    const QString text = lines_.join(u'\n');
    params.Update(SqlParamNames(text));
    macros.Update(SqlMacroNames(text));
}

QString SqlStatement::Expanded() const {
    return macros.Expand(lines_.join(u'\n'));
}

}  // namespace db
