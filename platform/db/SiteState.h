#pragma once

#include "platform/db/HandlePool.h"
#include "platform/db/LruCache.h"
#include "platform/db/SessionStore.h"
#include "platform/db/SiteProcedures.h"
#include "platform/db/Translation.h"

#include <QString>
#include <memory>
#include <mutex>

namespace db {

class Connection;

// What the connections of this process share for one site file: the
// translations and the knowledge of which of them holds the write lock.
class SiteState {
public:
    // The state of the site file at a path of this machine. The folder is
    // checked when the first connection of the process opens it.
    static std::shared_ptr<SiteState> For(const QString& path);

    const QString& Path() const { return path_; }

    // Takes the write lock's place for the connection; returns the other
    // connection of this process that holds it, or nullptr when the claim holds.
    // Claims of one connection nest.
    const Connection* ClaimWriter(const Connection* connection);
    void ReleaseWriter(const Connection* connection);

    // The session-held state beside the site file, shared by this process's
    // sessions; made at first use.
    std::shared_ptr<SessionStore> Sessions();
    // The handles of closed connections, for the next ones.
    HandlePool& Handles() { return handles_; }
    // The procedures the site defines as data, as checked so far.
    const std::shared_ptr<SiteProcedures>& Procedures() const { return procedures_; }

    // The translation of a statement for a connection's database and the
    // types of the parameters' values, cached until the catalogue changes.
    std::shared_ptr<const Translation> Translate(const QString& sql, const QString& database,
                                                 const SiteCatalogue& catalogue,
                                                 const Parameters& values);
    // The step that counts the rows of a reading statement, cached alike.
    std::shared_ptr<const Translation> TranslateCount(const QString& sql, const QString& database,
                                                      const SiteCatalogue& catalogue,
                                                      const Parameters& values);

    explicit SiteState(QString path) : path_(std::move(path)) {}

private:
    static QString Key(QChar kind, const QString& sql, const QString& database,
                       const Parameters& values);
    template <typename Make>
    std::shared_ptr<const Translation> Cached(const QString& key, const SiteCatalogue& catalogue,
                                              Make make);

    QString path_;
    std::mutex mutex_;
    const Connection* writer_ = nullptr;
    int claims_ = 0;
    quint64 catalogueVersion_ = 0;
    LruCache<QString, std::shared_ptr<const Translation>> translations_{512};
    std::shared_ptr<SessionStore> sessions_;
    std::shared_ptr<SiteProcedures> procedures_ = std::make_shared<SiteProcedures>();
    // Last: its handles close before anything else of the site goes.
    HandlePool handles_;
};

}  // namespace db
