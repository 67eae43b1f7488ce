/*
 * Looks up one master-name record by MNI number and hands it back as a person gateway. The
 * statement starts from MNI and attaches one address and one occupation through OUTER APPLY with
 * TOP 1, so a person with three addresses and two occupations still gives one row, not six. A row
 * marked by CURRENTADD wins, then the newest DATE, then STREET; occupations go by DATE alone. The
 * phones come by LEFT JOIN, so a missing phone does not drop the person. Occupation columns carry
 * an O_ prefix because both subqueries return names such as Street and City.
 */
#include "involvements/TMniPersonFinder.h"

#include "involvements/TMNIPersonGateway.h"

#include <QStringList>

namespace {

// A person without addresses or occupations still gives one row.
const QString Statement =
    QStringList{
        QStringLiteral(
            "SELECT MNI.UniqueKey, MNI.ECSOID, LName, FName, MName, MNI.Title, Race, Sex, "
            "Ethnicity, Approx_Age, I_LEO, I_STATEATT, DOB, Height, Weight, Hair, Eyes, SSN, "
            "IdNo, IdState, IdType, OCA, B_City, B_Nation, A.HouseNu, A.Street, A.Quad, "
            "A.HouseSu, A.City, A.County, A.State, A.Zip, A.Zone, A.DistGrid, A.GeoSub2, "
            "A.GeoSub3, A.Latitude, A.Longitude, P.Phone, A.[From], A.[To], O.Title O_Title, "
            "O.BUSINESS O_Business, O.HouseNu O_HouseNu, O.Street O_Street, O.Quad O_Quad, "
            "O.HouseSu O_HouseSu, O.City O_City, O.County O_County, O.State O_State, O.Zip "
            "O_Zip, O.Zone O_Zone, O.DistGrid O_DistGrid, O.GeoSub2 O_GeoSub2, O.GeoSub3 "
            "O_GeoSub3, O.Latitude O_Latitude, O.Longitude O_Longitude, OP.Phone O_Phone, "
            "O.[From] O_From, O.[To] O_To"),
        QStringLiteral("FROM MNI"),
        QStringLiteral("OUTER APPLY"),
        QStringLiteral("("),
        QStringLiteral("\tSELECT TOP 1 HouseNu, Street, Quad, HouseSu, City, County, State, Zip, "
                       "Zone, DistGrid, GeoSub2, GeoSub3, Latitude, Longitude, [From], [To], "
                       "FKPHONENUM"),
        QStringLiteral("\tFROM MNI_ADD"),
        QStringLiteral("\tWHERE ECSOID = MNI.ECSOID"),
        QStringLiteral("\tORDER BY CURRENTADD DESC, DATE DESC, STREET"),
        QStringLiteral(") A"),
        QStringLiteral("LEFT JOIN MNI_PHONE P ON P.UniqueKey = A.FKPHONENUM"),
        QStringLiteral("OUTER APPLY"),
        QStringLiteral("("),
        QStringLiteral("\tSELECT TOP 1 Title, BUSINESS, HouseNu, Street, Quad, HouseSu, City, "
                       "County, State, Zip, Zone, DistGrid, GeoSub2, GeoSub3, Latitude, Longitude, "
                       "[From], [To], FKPhoneNum"),
        QStringLiteral("\tFROM MNI_OCCU"),
        QStringLiteral("\tWHERE ECSOID = MNI.ECSOID"),
        QStringLiteral("\tORDER BY DATE DESC"),
        QStringLiteral(") O"),
        QStringLiteral("LEFT JOIN MNI_PHONE OP ON OP.UniqueKey = O.FKPHONENUM"),
        QStringLiteral("WHERE MNI.ECSOID = :MNINo"),
    }
        .join(QStringLiteral("\r\n"));

}  // namespace

// The third argument must match the :MNINo placeholder in the statement, without its colon. The
// gateway class named here must implement IPersonGateway, the type Find asks for.
TMniPersonFinder::TMniPersonFinder(db::Database& Connection)
    : FInternalFinder(Connection, Statement, QStringLiteral("MNINo"),
                      GatewayClass<TMNIPersonGateway>()) {}

// The number is compared with MNI.ECSOID, not with MNI.UniqueKey.
std::shared_ptr<IPersonGateway> TMniPersonFinder::Find(const QString& MNINo) {
    return FInternalFinder.FindAs<IPersonGateway>(MNINo);
}
