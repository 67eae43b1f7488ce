#pragma once

#include "platform/db/SessionStore.h"

#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class Session;

// Makes the owned tables reachable by SQL on a connection's handle: one virtual
// table per owned table, temp.<name>, over the session store. A statement on
// the handle reads every live session's rows and joins them with ordinary
// tables; an INSERT writes a row owned by the session (and begins it); any
// other statement on such a table is refused with an error that names it.
//
// The tables live in the temp schema: a write through a virtual table of the
// main schema would take the site file's write lock, in temp it takes none, so
// an owned row written inside a transaction neither begins nor waits for the
// site's write transaction. An unqualified name finds temp first, so the
// dialect writes the bare name.
//
// Call it once on every handle the connection opens; the handle keeps the
// session until it closes. EDatabaseError when SQLite refuses.
void InstallSessionTables(sqlite3* handle, std::shared_ptr<Session> session,
                          const std::vector<OwnedTable>& tables);

}  // namespace db
