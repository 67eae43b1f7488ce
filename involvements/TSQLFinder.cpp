/*
 * Finds a gateway by key, giving back the one already kept for that key or making one over a new
 * query with the key as its parameter.
 */
#include "involvements/TSQLFinder.h"

#include "platform/db/datasets/Query.h"

TSQLFinder::TSQLFinder(db::Database& Connection, QString QueryString, QString KeyName,
                       TRowDataGatewayClass GatewayClass)
    : FConnection(Connection),
      FQueryString(std::move(QueryString)),
      FKeyName(std::move(KeyName)),
      FGatewayClass(std::move(GatewayClass)) {}

std::shared_ptr<IGateway> TSQLFinder::Find(const QString& Key) {
    // A repeated key shares its earlier gateway, along with whatever value that gateway has
    // cached.
    if (auto cached = TryGetGateway(Key)) return cached;
    auto query = CreateQuery();
    query->SetSQL(FQueryString);
    query->ParamByName(FKeyName).SetAsString(Key);
    return AddGateway(Key, FGatewayClass(std::move(query)));
}

std::unique_ptr<db::Query> TSQLFinder::CreateQuery() const {
    // Not FConnection.CreateDataSet(): a program's connection makes locking
    // queries there.
    auto query = std::make_unique<db::Query>();
    query->SetConnection(&FConnection);
    return query;
}
