#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace db {

struct HandleState;

// The handles that closed connections of this process left open on one site
// file, for the next connection to the same database: a reconnect is then
// what a pooled reconnect to the server was, without reading the schema and
// installing the server objects again. A parked handle holds no transaction,
// no session and no running statement. It goes when the site's schema or the
// registered objects change, and with the site's last connection.
class HandlePool {
public:
    HandlePool();
    ~HandlePool();
    HandlePool(const HandlePool&) = delete;
    HandlePool& operator=(const HandlePool&) = delete;

    // The most recently parked handle of the database (the Initial Catalog as
    // the connection string gives it), or null.
    std::unique_ptr<HandleState> Take(const QString& database);
    // Keeps the handle; the oldest one closes when too many wait.
    void Park(std::unique_ptr<HandleState> handle);

private:
    struct Parked {
        std::unique_ptr<HandleState> state;
        std::pair<qint64, quint64> madeFrom;  // schema and registry versions
    };

    std::mutex mutex_;
    std::vector<Parked> parked_;  // oldest first
};

}  // namespace db
