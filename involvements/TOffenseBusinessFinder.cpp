/*
 * Finds a report business by binding its unique key to a fixed query and returning the result as a
 * business gateway.
 */
#include "involvements/TOffenseBusinessFinder.h"

#include "involvements/TOffenseBusinessGateway.h"

// GetBusiness looks its columns up by name, so a column it reads must stay in this list.
const QString TOffenseBusinessFinder::Statement = QStringLiteral(
    "SELECT MBINO, BUSINESS, CONTACT, PHONE, STREETNUM, STREETDIR, STREET, APTLOT, CITY, STATE, "
    "ZIP, GEOAREA, GEOSUB1, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, COUNTY\r\n"
    "FROM dbo.OFF_BUSINESS\r\n"
    "WHERE UniqueKey = :UniqueKey");

TOffenseBusinessFinder::TOffenseBusinessFinder(db::Database& Connection)
    : FInternalFinder(Connection, Statement, QStringLiteral("UniqueKey"),
                      GatewayClass<TOffenseBusinessGateway>()) {}

std::shared_ptr<IBusinessGateway> TOffenseBusinessFinder::Find(const QString& UniqueKey) {
    return FInternalFinder.FindAs<IBusinessGateway>(UniqueKey);
}
