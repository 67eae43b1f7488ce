/*
 * Fills the CADGEO table from a fixed list of rows, one insert for each. A row gives a street's
 * number range, its side, its two cross streets, a zone and a district, and a landmark is a row
 * whose range is a single number. The seeder derives the law, fire and EMS sub-areas from the
 * digits of the district, so the list carries one code where the table has nine columns. Nothing
 * is read back, and the row keys are not kept.
 */
#include "site/DemoGeography.h"

#include "site/RowWriter.h"

namespace site {

namespace {

// One block side of a street, or one landmark (a range of one number).
struct GeoRow {
    const char* street;
    // Empty for streets without one; PINE RD has the same numbers 1 to 199 under N and under S, so
    // only the direction tells its two rows apart.
    const char* direction;
    // Both ends belong to the range: 1000 to 1198 is followed by 1200, and a landmark such as 100
    // to 100 still covers its one number.
    int from, to;
    // E for even numbers, O for odd, A where one row covers both sides, as in 1300 to 1599.
    const char* oddEven;
    const char* cross1;
    const char* cross2;
    // One flag for each cross street, in the same order as cross1 and cross2.
    bool lookup1, lookup2;
    const char* zone;
    const char* law;  // district; grid and beat follow from it
    // Coordinates stay text, so a trailing zero as in 30.4380 is kept.
    const char* mapY;
    const char* mapX;
    // The last three members default to an empty string, never null, because the seeder reads the
    // first character of directions. Initialization is by position, so a row with directions but
    // no landmark must still write two empty strings before them.
    const char* place = "";
    const char* quickKey = "";
    const char* directions = "";  // DIR1; a row with it has all five
};

// Landmarks lie inside the block ranges above them: number 100 on COURT ST falls both in the even
// block 100 to 198 and in the city hall's own row.
const GeoRow Rows[] = {
    {"MAIN ST", "", 1000, 1198, "E", "OAK AVE", "ELM ST", true, true, "Z1", "D1", "30.4412",
     "-84.2807"},
    {"MAIN ST", "", 1001, 1199, "O", "OAK AVE", "ELM ST", true, true, "Z1", "D1", "30.4413",
     "-84.2809"},
    {"MAIN ST", "", 1200, 1298, "E", "ELM ST", "PINE RD", true, true, "Z1", "D2", "30.4421",
     "-84.2815", "", "", "BETWEEN ELM ST AND PINE RD"},
    {"MAIN ST", "", 1201, 1299, "O", "ELM ST", "PINE RD", true, true, "Z1", "D2", "30.4422",
     "-84.2817"},
    {"MAIN ST", "", 1300, 1599, "A", "PINE RD", "BAY DR", true, true, "Z2", "D3", "30.4431",
     "-84.2826"},
    {"OAK AVE", "", 1, 99, "O", "MAIN ST", "BAY DR", true, true, "Z1", "D1", "30.4405", "-84.2798"},
    // The lane behind the shops is no corner to send a car to.
    {"OAK AVE", "", 2, 98, "E", "MAIN ST", "SERVICE LN", true, false, "Z1", "D1", "30.4406",
     "-84.2799"},
    {"BAY DR", "", 1, 499, "O", "OAK AVE", "MAIN ST", true, true, "Z2", "D3", "30.4380", "-84.2760",
     "", "", "WATER SIDE"},
    {"BAY DR", "", 2, 498, "E", "OAK AVE", "MAIN ST", true, true, "Z2", "D3", "30.4381",
     "-84.2761"},
    {"BAY DR", "", 500, 999, "A", "MAIN ST", "COURT ST", true, true, "Z2", "D4", "30.4369",
     "-84.2744"},
    {"PINE RD", "N", 1, 199, "A", "MAIN ST", "ELM ST", true, true, "Z3", "D5", "30.4460",
     "-84.2850"},
    {"PINE RD", "S", 1, 199, "A", "MAIN ST", "BAY DR", true, true, "Z3", "D6", "30.4340",
     "-84.2850"},
    {"COURT ST", "", 100, 198, "E", "BAY DR", "ELM ST", true, true, "Z2", "D4", "30.4395",
     "-84.2780"},
    // No position surveyed yet: the map values are "0".
    {"COURT ST", "", 101, 199, "O", "BAY DR", "ELM ST", true, true, "Z2", "D4", "0", "0"},
    {"ELM ST", "", 1, 199, "A", "MAIN ST", "COURT ST", true, true, "Z1", "D2", "30.4418",
     "-84.2830"},
    {"COURT ST", "", 100, 100, "E", "BAY DR", "ELM ST", true, true, "Z2", "D4", "30.4395",
     "-84.2781", "TERVALA CITY HALL", "CITYHALL", "MAIN ENTRANCE ON COURT ST"},
    {"COURT ST", "", 150, 150, "E", "BAY DR", "ELM ST", true, true, "Z2", "D4", "30.4396",
     "-84.2784", "COUNTY COURTHOUSE", "COURTHOUSE", "SECURITY SCREENING AT WEST DOOR"},
    {"OAK AVE", "", 50, 50, "E", "MAIN ST", "BAY DR", true, true, "Z1", "D1", "30.4407", "-84.2800",
     "TERVALA PUBLIC LIBRARY", "LIBRARY"},
    {"BAY DR", "", 77, 77, "O", "OAK AVE", "MAIN ST", true, true, "Z2", "D3", "30.4382", "-84.2763",
     "O'LEARY'S PUB", "OLEARYS", "PARKING BEHIND THE BUILDING"},
};

}  // namespace

void SeedDemoGeography(RowWriter& AWriter) {
    for (const GeoRow& r : Rows) {
        const QString law = QLatin1String(r.law);
        // Drops the letter, so D3 gives 3 and from it G3, B3, F3, FG3, FB3, E3, EG3 and EB3. A
        // district code must therefore be exactly one letter followed by its number.
        const QString number = law.mid(1);
        AWriter.Insert("CADGEO", {{"STREET", r.street},
                                  {"DIRECTION", r.direction},
                                  {"RANGE_FROM", r.from},
                                  {"RANGE_TO", r.to},
                                  {"ODD_EVEN", r.oddEven},
                                  {"CROSS1", r.cross1},
                                  {"CROSS2", r.cross2},
                                  {"CROSS1_LOOKUP", r.lookup1},
                                  {"CROSS2_LOOKUP", r.lookup2},
                                  {"CITY", "TERVALA"},
                                  {"STATE", "FL"},
                                  {"ZIP", "32000"},
                                  {"GEO_PRIMARY_AREA", r.zone},
                                  {"GEO_LAW_SUB1", law},
                                  {"GEO_LAW_SUB2", QStringLiteral("G") + number},
                                  {"GEO_LAW_SUB3", QStringLiteral("B") + number},
                                  {"GEO_FIRE_SUB1", QStringLiteral("F") + number},
                                  {"GEO_FIRE_SUB2", QStringLiteral("FG") + number},
                                  {"GEO_FIRE_SUB3", QStringLiteral("FB") + number},
                                  {"GEO_EMS_SUB1", QStringLiteral("E") + number},
                                  {"GEO_EMS_SUB2", QStringLiteral("EG") + number},
                                  {"GEO_EMS_SUB3", QStringLiteral("EB") + number},
                                  {"PLACENAME", r.place},
                                  {"QK_PLACE", r.quickKey},
                                  {"DIR1", r.directions},
                                  {"DIR2", *r.directions ? "KNOX BOX AT FRONT DOOR" : ""},
                                  {"DIR3", *r.directions ? "HYDRANT AT THE CORNER" : ""},
                                  {"DIR4", *r.directions ? "ALARM PANEL IN THE LOBBY" : ""},
                                  {"DIR5", *r.directions ? "STAGE UNITS ON THE CROSS STREET" : ""},
                                  {"MAP_Y", r.mapY},
                                  {"MAP_X", r.mapX}});
    }
}

}  // namespace site
