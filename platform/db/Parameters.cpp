/*
 * Looks parameters up by name with a linear scan in which the first match wins, comparing names
 * without their mark and without regard to letter case.
 */
#include "platform/db/Parameters.h"

namespace db {

// The view points into the characters of name, which must outlive it. At most one mark is dropped.
QStringView BareParameterName(const QString& name) {
    QStringView view(name);
    if (view.startsWith(u'@') || view.startsWith(u':')) view = view.mid(1);
    return view;
}

bool SameParameterName(const QString& a, const QString& b) {
    if (a == b) return true;
    // Letter case folds one code unit to one: names of other lengths differ.
    const QStringView bareA = BareParameterName(a);
    const QStringView bareB = BareParameterName(b);
    return bareA.size() == bareB.size() && bareA.compare(bareB, Qt::CaseInsensitive) == 0;
}

const Parameter* Parameters::Find(const QString& name) const {
    for (const Parameter& p : items_)
        if (SameParameterName(p.name, name)) return &p;
    return nullptr;
}

Parameter* Parameters::Find(const QString& name) {
    return const_cast<Parameter*>(std::as_const(*this).Find(name));
}

QVariant Parameters::Value(const QString& name) const {
    const Parameter* p = Find(name);
    return p ? p->value : QVariant();
}

// A parameter already there keeps its own name and direction: the direction argument counts only
// when one is added.
void Parameters::Set(const QString& name, const QVariant& value, ParameterDirection direction) {
    if (Parameter* p = Find(name)) {
        p->value = value;
        return;
    }
    items_.push_back({name, value, direction});
}

}  // namespace db
