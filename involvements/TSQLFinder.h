#pragma once

#include "involvements/TFinder.h"
#include "involvements/TRowDataGateway.h"

#include "platform/core/Exceptions.h"

#include <QString>
#include <memory>

namespace db {
class Database;
class Query;
}  // namespace db

// A finder that makes each key's gateway over a query of its own: the
// statement with the key in its one parameter. The query is not opened here;
// the gateway opens it when its value is first read. Queries are plain ones:
// a finder's rows take no record locks.
class TSQLFinder : public TFinder {
public:
    // Connection is not owned and must outlive the finder's gateways.
    TSQLFinder(db::Database& Connection, QString QueryString, QString KeyName,
               TRowDataGatewayClass GatewayClass);

    std::shared_ptr<IGateway> Find(const QString& Key);
    // Find, answering the gateway's interface of a concrete finder;
    // Exception "Interface not supported" when the gateway lacks it.
    template <typename Interface>
    std::shared_ptr<Interface> FindAs(const QString& Key) {
        auto gateway = std::dynamic_pointer_cast<Interface>(Find(Key));
        if (!gateway) throw Exception(QStringLiteral("Interface not supported"));
        return gateway;
    }

private:
    std::unique_ptr<db::Query> CreateQuery() const;

    db::Database& FConnection;
    QString FQueryString;
    QString FKeyName;
    TRowDataGatewayClass FGatewayClass;
};
