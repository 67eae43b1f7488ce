#include "platform/db/HandlePool.h"

#include "platform/db/ConnectionImpl.h"

#include <algorithm>

namespace db {

namespace {

// Enough for the short-lived connections of one action (a data module's few
// databases and the configuration's lookups), few enough to hold no memory
// worth mentioning.
constexpr std::size_t MostParked = 8;

// The schema as the file holds it now, whoever changed it, and the objects
// registered: what the handle's session tables, attached files and server
// objects were made from.
std::pair<qint64, quint64> MadeFrom(HandleState& handle) {
    return {handle.SchemaVersion(), Registry::Instance().Generation()};
}

}  // namespace

HandlePool::HandlePool() = default;

HandlePool::~HandlePool() = default;

std::unique_ptr<HandleState> HandlePool::Take(const QString& database) {
    for (;;) {
        Parked found;
        {
            std::lock_guard lock(mutex_);
            const auto it = std::find_if(parked_.rbegin(), parked_.rend(), [&](const Parked& p) {
                return p.state->catalogue->Database() == database;
            });
            if (it == parked_.rend()) return nullptr;
            found = std::move(*it);
            parked_.erase(std::next(it).base());
        }
        // A handle made before a change closes.
        if (MadeFrom(*found.state) == found.madeFrom) return std::move(found.state);
    }
}

void HandlePool::Park(std::unique_ptr<HandleState> handle) {
    const auto madeFrom = MadeFrom(*handle);
    if (madeFrom.first < 0) return;  // closes: no change could be told
    Parked parked{std::move(handle), madeFrom};
    std::unique_ptr<HandleState> closing;
    std::lock_guard lock(mutex_);
    parked_.push_back(std::move(parked));
    if (parked_.size() > MostParked) {
        closing = std::move(parked_.front().state);
        parked_.erase(parked_.begin());
    }
}

}  // namespace db
