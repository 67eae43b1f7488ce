#pragma once

#include "platform/db/Registry.h"

#include <QString>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SiteCatalogue;

// What one connection keeps of the site procedures it found: its statements
// and, while no connection has written to the definitions' file since, what
// each name found.
class SiteProcedureReader {
public:
    SiteProcedureReader() = default;
    ~SiteProcedureReader();
    SiteProcedureReader(const SiteProcedureReader&) = delete;
    SiteProcedureReader& operator=(const SiteProcedureReader&) = delete;

    // While held, the version read stays open: the lookup and the procedure's
    // statements share its read transaction and take the file locks once.
    void Hold() { ++holds_; }
    void Release();

private:
    friend class SiteProcedures;
    sqlite3_stmt* lookup_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    int holds_ = 0;
    bool versionOpen_ = false;
    // PRAGMA data_version misses the connection's own writes; its total
    // changes count them.
    std::pair<qint64, qint64> seenVersion_{-1, -1};
    std::unordered_map<QString, std::shared_ptr<const ServerObject>> found_;
};

// The procedures a site defines as rows of CfgSiteProcedure: a T-SQL
// parameter list and a body of ':Name' statements that only read, output
// assignments first and at most one row statement last. Each definition is
// checked at its first use and kept, for every connection of this process to
// the site, until its row changes.
class SiteProcedures {
public:
    // The enabled definition of that name; nullptr when the site has none.
    // EDatabaseError, naming the procedure and the statement, for a refused one.
    // reader: the handle's own.
    std::shared_ptr<const ServerObject> Find(const SiteCatalogue& catalogue, sqlite3* handle,
                                             const QString& name, SiteProcedureReader& reader);
    // Checks every enabled definition; raises the first refusal.
    void CheckAll(const SiteCatalogue& catalogue, sqlite3* handle, SiteProcedureReader& reader);

    struct Definition;  // as its row holds it

private:
    // The checked procedure of that definition, checked once for every connection.
    std::shared_ptr<const ServerObject> Checked(const SiteCatalogue& catalogue, sqlite3* handle,
                                                const Definition& found);

    struct Entry {
        QString parameters;
        QString body;
        std::shared_ptr<const ServerObject> object;
    };
    std::mutex mutex_;
    std::unordered_map<QString, Entry> checked_;
};

}  // namespace db
