/*
 * Keeps two rings per connection, one of translated statements and one of parameter name lists,
 * both searched linearly. Made creates them at the first addition, so a lookup before that finds
 * nothing. Adding overwrites the slot whose turn it is without looking for an equal text, so
 * callers search first.
 */
#include "platform/db/RecentStatements.h"

#include "platform/db/ConnectionImpl.h"

namespace db {

namespace {

// Names must match exactly and in the same order, because Entry::places refers to values by index.
bool SameValueTypes(const std::vector<std::pair<QString, int>>& types, const Parameters& values) {
    const std::vector<Parameter>& items = values.Items();
    if (types.size() != items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (types[i].second != items[i].value.typeId() || types[i].first != items[i].name)
            return false;
    return true;
}

}  // namespace

std::shared_ptr<RecentStatements::Entry> RecentStatements::Find(const QString& sql,
                                                                const Parameters& values,
                                                                quint64 version) const {
    if (!slots_) return nullptr;
    // The cheap comparisons come first, so the characters are compared only for texts of equal
    // length and version. Entries of an older version stay unmatched until their slot is reused.
    for (const std::shared_ptr<Entry>& entry : slots_->entries)
        if (entry && entry->sql.size() == sql.size() && entry->version == version &&
            (entry->sql.constData() == sql.constData() || entry->sql == sql) &&
            SameValueTypes(entry->valueTypes, values))
            return entry;
    return nullptr;
}

std::shared_ptr<RecentStatements::Entry> RecentStatements::Add(
    const QString& sql, const Parameters& values, quint64 version,
    std::shared_ptr<const Translation> translation) {
    auto entry = std::make_shared<Entry>();
    entry->sql = sql;
    for (const Parameter& value : values.Items())
        entry->valueTypes.emplace_back(value.name, value.value.typeId());
    entry->version = version;
    // One null pointer per step, to be filled as steps are prepared.
    entry->prepared.resize(translation->steps.size());
    for (const SqlStep& step : translation->steps) {
        std::vector<int>& places = entry->places.emplace_back();
        for (const ParameterUse& use : step.parameters) {
            const Parameter* value = values.Find(use.name);
            places.push_back(value ? static_cast<int>(value - values.Items().data()) : -1);
        }
    }
    entry->translation = std::move(translation);
    Slots& made = Made();
    made.entries[made.next] = entry;
    // After slot 63 the next is (63 + 1) % 64 = 0, the oldest.
    made.next = (made.next + 1) % made.entries.size();
    return entry;
}

// Entries already handed out live on through their shared pointers, but pointers from FindNames
// become invalid.
void RecentStatements::Clear() {
    slots_.reset();
}

RecentStatements::Slots& RecentStatements::Made() {
    if (!slots_) slots_ = std::make_unique<Slots>();
    return *slots_;
}

const QStringList* RecentStatements::FindNames(const QString& sql) const {
    if (!slots_) return nullptr;
    // A null text marks a slot not yet filled; without that test an empty sql would match it.
    for (const auto& [text, names] : slots_->names)
        if (!text.isNull() && text.size() == sql.size() &&
            (text.constData() == sql.constData() || text == sql))
            return &names;
    return nullptr;
}

void RecentStatements::AddNames(const QString& sql, QStringList names) {
    Slots& made = Made();
    made.names[made.nextNames] = {sql, std::move(names)};
    made.nextNames = (made.nextNames + 1) % made.names.size();
}

}  // namespace db
