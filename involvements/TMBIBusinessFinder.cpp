/*
 * Finds a master-index business by its number, leaving the work to an SQL finder set up with the
 * query, its parameter name and the gateway class.
 */
#include "involvements/TMBIBusinessFinder.h"

#include "involvements/TMBIBusinessGateway.h"

// The parameter :MBINo must match the name given in the constructor, and the column list must
// cover each column that TMBIBusinessGateway reads by name.
const QString TMBIBusinessFinder::Statement = QStringLiteral(
    "SELECT UniqueKey, ECSOBID, BUSINESS, FK_BusinessType, Comment, CONTACT, PHONE1, HOUSENU, "
    "QUAD, STREET, HOUSESU, CITY, STATE, ZIP, [ZONE], DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, "
    "LONGITUDE, COUNTY\r\n"
    "FROM dbo.MBI\r\n"
    "WHERE ECSOBID = :MBINo");

TMBIBusinessFinder::TMBIBusinessFinder(db::Database& Connection)
    : FInternalFinder(Connection, Statement, QStringLiteral("MBINo"),
                      GatewayClass<TMBIBusinessGateway>()) {}

std::shared_ptr<IBusinessGateway> TMBIBusinessFinder::Find(const QString& MBINo) {
    return FInternalFinder.FindAs<IBusinessGateway>(MBINo);
}
