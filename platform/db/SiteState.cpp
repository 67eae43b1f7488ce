/*
 * Keeps one shared state per site file within the process and hands it to each caller that names
 * that file. Through it, connections agree on which of them holds the write claim and reuse
 * translated statements. A translation request builds a key, then looks it up against the
 * catalogue's current version, and runs the dialect only on a miss.
 */
#include "platform/db/SiteState.h"

#include "platform/db/SiteCatalogue.h"
#include "platform/db/SiteFile.h"

#include <QFileInfo>
#include <map>

namespace db {

std::shared_ptr<SiteState> SiteState::For(const QString& path) {
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<SiteState>> states;
    // Different spellings of a path, or a symbolic link to it, resolve to one key and so to one
    // state.
    const QString key = QFileInfo(path).canonicalFilePath();
    std::lock_guard lock(mutex);
    if (auto state = states[key].lock()) return state;
    // The map holds weak pointers, so a state ends with its last user; this also drops the empty
    // entry the lookup above just made.
    std::erase_if(states, [](const auto& entry) { return entry.second.expired(); });
    CheckSiteFolder(QFileInfo(key).absolutePath());
    auto state = std::make_shared<SiteState>(key);
    states[key] = state;
    return state;
}

std::shared_ptr<SessionStore> SiteState::Sessions() {
    std::lock_guard lock(mutex_);
    if (!sessions_) sessions_ = std::make_shared<SessionStore>(path_);
    return sessions_;
}

const Connection* SiteState::ClaimWriter(const Connection* connection) {
    std::lock_guard lock(mutex_);
    // Refuses at once instead of waiting; the caller learns who holds the claim.
    if (writer_ && writer_ != connection) return writer_;
    writer_ = connection;
    ++claims_;
    return nullptr;
}

void SiteState::ReleaseWriter(const Connection* connection) {
    std::lock_guard lock(mutex_);
    if (writer_ != connection) return;
    // Two claims by one connection need two releases before another can claim.
    if (--claims_ == 0) writer_ = nullptr;
}

template <typename Make>
std::shared_ptr<const Translation> SiteState::Cached(const QString& key,
                                                     const SiteCatalogue& catalogue, Make make) {
    const quint64 version = catalogue.Version();
    {
        std::lock_guard lock(mutex_);
        // One version covers the whole cache, so a change drops statements and counts together.
        if (version != catalogueVersion_) {
            translations_.Clear();
            catalogueVersion_ = version;
        }
        if (auto* cached = translations_.Find(key)) return *cached;
    }
    // Made outside the lock, so a slow translation holds up no other connection; two threads may
    // both translate the same key.
    auto translation = std::make_shared<const Translation>(make());
    std::lock_guard lock(mutex_);
    return translations_.Insert(key, std::move(translation));
}

// The key holds the types of the parameters' values, which can decide the
// translation where the statement leaves a parameter's type open.
QString SiteState::Key(QChar kind, const QString& sql, const QString& database,
                       const Parameters& values) {
    QString key = database + kind + sql;
    for (const Parameter& value : values.Items())
        key += u'\x1f' + value.name + u'=' + QString::number(value.value.typeId());
    return key;
}

std::shared_ptr<const Translation> SiteState::Translate(const QString& sql, const QString& database,
                                                        const SiteCatalogue& catalogue,
                                                        const Parameters& values) {
    return Cached(Key(u'\x1f', sql, database, values), catalogue,
                  [&] { return SiteDialect().Translate(sql, catalogue, values); });
}

std::shared_ptr<const Translation> SiteState::TranslateCount(const QString& sql,
                                                             const QString& database,
                                                             const SiteCatalogue& catalogue,
                                                             const Parameters& values) {
    // A separator of its own keeps counts apart from the statements.
    return Cached(Key(u'\x1e', sql, database, values), catalogue,
                  [&] { return SiteDialect().TranslateCount(sql, catalogue, values); });
}

}  // namespace db
