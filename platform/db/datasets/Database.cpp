/*
 * Hands out the engine connection, raising an error that names this object when none is set, and
 * makes queries already bound to it.
 */
#include "platform/db/datasets/Database.h"

#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Query.h"

namespace db {

db::Connection& Database::Connection() {
    if (!connection_)
        throw EDatabaseError(QStringLiteral("%1: no connection is set").arg(objectName()));
    return *connection_;
}

std::unique_ptr<Query> Database::CreateDataSet() {
    auto query = std::make_unique<Query>();
    query->SetConnection(this);
    return query;
}

}  // namespace db
