/*
 * Keeps a statement's parameters and macros in step with its text. Setting the lines joins them,
 * reads the names out of the text and updates both lists, so values already given survive a new
 * text that uses the same names. To run the statement, the macros are expanded and the parameters
 * copied into the engine's form. Afterwards the values of parameters that are not plain inputs are
 * copied back.
 */
#include "platform/db/datasets/Params.h"

#include "platform/core/Exceptions.h"
#include "platform/db/LruCache.h"
#include "platform/db/datasets/SqlText.h"

namespace db {

Param* Params::FindParam(const QString& name) {
    for (Param& p : items_)
        if (SameParameterName(p.Name(), name)) return &p;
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

// Duplicates are not checked, and FindParam returns the first of a name. The reference stays valid
// through further Add calls, but not through Update or Clear.
Param& Params::Add(Param param) {
    items_.push_back(std::move(param));
    return items_.back();
}

// The order follows names, and parameters not listed are dropped. References handed out earlier
// dangle afterwards, as the whole deque is replaced.
void Params::Update(const QStringList& names) {
    std::deque<Param> updated;
    for (const QString& name : names) {
        const Param* known = FindParam(name);
        updated.push_back(known ? *known : Param(name));
    }
    items_ = std::move(updated);
}

Parameters Params::ToEngine() const {
    Parameters parameters;
    for (const Param& p : items_)
        parameters.Set(p.Name(), p.Value(), p.Direction());
    return parameters;
}

void Params::TakeOutputs(const Parameters& parameters) {
    for (Param& p : items_) {
        if (p.Direction() == ParameterDirection::Input) continue;
        const QVariant value = parameters.Value(p.Name());
        // With size 3, 'abcdef' comes back as 'abc'; size 0 sets no limit, and values other than
        // text are kept whole.
        p.SetValue(p.Size() > 0 && value.typeId() == QMetaType::QString
                       ? QVariant(value.toString().left(p.Size()))
                       : value);
    }
}

Macro* Macros::FindMacro(const QString& name) {
    for (Macro& m : items_)
        if (m.Name().compare(name, Qt::CaseInsensitive) == 0) return &m;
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
        updated.push_back(known ? *known : Macro(name));
    }
    items_ = std::move(updated);
}

QString Macros::Expand(const QString& sql) const {
    if (items_.empty()) return sql;
    return ExpandSqlMacros(sql, [this](const QString& name) {
        const Macro* m = const_cast<Macros*>(this)->FindMacro(name);
        return m ? m->Value() : QString();
    });
}

namespace {

struct SqlNames {
    QStringList params, macros;
};

// A lookup made for one value sets its statement at every call, and reading
// the names out of the text was most of that: the names are kept per text.
const SqlNames& NamesIn(const QString& text) {
    // One cache per thread needs no lock. The returned reference points into the cache, so it is
    // to be used before the next call, which may evict the entry.
    thread_local LruCache<QString, SqlNames> known(256);
    if (const SqlNames* names = known.Find(text)) return *names;
    return known.Insert(text, {SqlParamNames(text), SqlMacroNames(text)});
}

}  // namespace

void SqlStatement::SetLines(const QStringList& lines) {
    lines_ = lines;
    text_ = lines_.join(u'\n');
    const SqlNames& names = NamesIn(text_);
    params.Update(names.params);
    macros.Update(names.macros);
}

QString SqlStatement::Expanded() const {
    return macros.Expand(text_);
}

}  // namespace db
