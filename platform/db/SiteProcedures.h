#pragma once

#include "platform/db/Registry.h"

#include <QString>
#include <memory>
#include <mutex>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SiteCatalogue;

// The procedures a site defines as rows of CfgSiteProcedure: a T-SQL
// parameter list and a body of ':Name' statements that only read, output
// assignments first and at most one row statement last. Each definition is
// checked at its first use and kept, for every connection of this process to
// the site, until its row changes.
class SiteProcedures {
public:
    // The enabled definition of that name; nullptr when the site has none.
    // EDatabaseError, naming the procedure and the statement, for a refused one.
    // lookup: the handle's statement that reads a definition, prepared at
    // first use; its owner finalizes it.
    std::shared_ptr<const ServerObject> Find(const SiteCatalogue& catalogue, sqlite3* handle,
                                             const QString& name, sqlite3_stmt*& lookup);
    // Checks every enabled definition; raises the first refusal.
    void CheckAll(const SiteCatalogue& catalogue, sqlite3* handle, sqlite3_stmt*& lookup);

private:
    struct Entry {
        QString parameters;
        QString body;
        std::shared_ptr<const ServerObject> object;
    };
    std::mutex mutex_;
    std::unordered_map<QString, Entry> checked_;
};

}  // namespace db
