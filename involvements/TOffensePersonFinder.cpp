/*
 * Fetches one report person from OFF_PER by unique key and returns it as a person gateway. The
 * select list has 62 columns: the four key and report columns that TOffensePersonGateway::Insert
 * fills, its 10 identity columns and its 48 identifying ones. The gateway finds fields by name, so
 * a column added to its tables has to be added here as well. The brackets around FROM and TO only
 * quote them in SQL; the field names are plain FROM and TO, as the gateway asks for them.
 */
#include "involvements/TOffensePersonFinder.h"

#include "involvements/TOffensePersonGateway.h"

#include <QStringList>

namespace {

// One column per line; FROM and TO are reserved words.
const QString Statement =
    QStringList{
        QStringLiteral("SELECT UniqueKey,"),
        QStringLiteral("  OffenseNo,"),
        QStringLiteral("  OffenseNoB,"),
        QStringLiteral("  OffenseReportUniqueFKey,"),
        QStringLiteral("  APPROX_AGE,"),
        QStringLiteral("  ECSOID,"),
        QStringLiteral("  ECSOID_BAK,"),
        QStringLiteral("  ETHNICITY,"),
        QStringLiteral("  FNAME,"),
        QStringLiteral("  LNAME,"),
        QStringLiteral("  MNAME,"),
        QStringLiteral("  RACE,"),
        QStringLiteral("  SEX,"),
        QStringLiteral("  TITLE,"),
        QStringLiteral("  APTLOT,"),
        QStringLiteral("  BIRTHPLACE,"),
        QStringLiteral("  CITY,"),
        QStringLiteral("  COUNTY,"),
        QStringLiteral("  DOB,"),
        QStringLiteral("  EYES,"),
        QStringLiteral("  [FROM],"),
        QStringLiteral("  GEOAREA,"),
        QStringLiteral("  GEOSUB1,"),
        QStringLiteral("  GEOSUB2,"),
        QStringLiteral("  GEOSUB3,"),
        QStringLiteral("  HAIR,"),
        QStringLiteral("  HEIGHT,"),
        QStringLiteral("  IDNO,"),
        QStringLiteral("  IDSTATE,"),
        QStringLiteral("  IDTYPE,"),
        QStringLiteral("  LATITUDE,"),
        QStringLiteral("  LONGITUDE,"),
        QStringLiteral("  NATION,"),
        QStringLiteral("  OCA,"),
        QStringLiteral("  OCCU_APTLOT,"),
        QStringLiteral("  OCCU_BUSINESS,"),
        QStringLiteral("  OCCU_CITY,"),
        QStringLiteral("  OCCU_COUNTY,"),
        QStringLiteral("  OCCU_FROM,"),
        QStringLiteral("  OCCU_GEOAREA,"),
        QStringLiteral("  OCCU_GEOSUB1,"),
        QStringLiteral("  OCCU_GEOSUB2,"),
        QStringLiteral("  OCCU_GEOSUB3,"),
        QStringLiteral("  OCCU_LATITUDE,"),
        QStringLiteral("  OCCU_LONGITUDE,"),
        QStringLiteral("  OCCU_PHONE,"),
        QStringLiteral("  OCCU_POSITION,"),
        QStringLiteral("  OCCU_STATE,"),
        QStringLiteral("  OCCU_STREET,"),
        QStringLiteral("  OCCU_STREETDIR,"),
        QStringLiteral("  OCCU_STREETNUM,"),
        QStringLiteral("  OCCU_TO,"),
        QStringLiteral("  OCCU_ZIP,"),
        QStringLiteral("  PHONE,"),
        QStringLiteral("  SSN,"),
        QStringLiteral("  STATE,"),
        QStringLiteral("  STREET,"),
        QStringLiteral("  STREETDIR,"),
        QStringLiteral("  STREETNUM,"),
        QStringLiteral("  [TO],"),
        QStringLiteral("  WEIGHT,"),
        QStringLiteral("  ZIP"),
        QStringLiteral("FROM dbo.OFF_PER"),
        QStringLiteral("WHERE UniqueKey = :UniqueKey"),
    }
        .join(u'\n');

}  // namespace

// The third argument must match the :UniqueKey placeholder, without its colon. The connection is
// not owned, so it has to outlive the finder and the gateways that query through it.
TOffensePersonFinder::TOffensePersonFinder(db::Database& Connection)
    : FInternalFinder(Connection, Statement, QStringLiteral("UniqueKey"),
                      GatewayClass<TOffensePersonGateway>()) {}

// This is the person row's own key, not the report's key held in OffenseReportUniqueFKey. When the
// query gives no row, the gateway's GetPerson returns null.
std::shared_ptr<IPersonGateway> TOffensePersonFinder::Find(const QString& UniqueKey) {
    return FInternalFinder.FindAs<IPersonGateway>(UniqueKey);
}
