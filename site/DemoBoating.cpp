/*
 * Fills a demo site with boating data: the vessel lists, a catalogue of violations with their
 * fines, and one report's operator, vessel and charge. SeedBoatingUnderTheInfluence runs the steps
 * in the order their keys require. Catalogue returns the key of the violation that the charge
 * refers to, and the operator's row gives the key that the vessel needs. Codes and amounts are
 * repeated as literals between the catalogue, the vessel and the charge, so a change in one place
 * has to be carried to the others.
 */
#include "site/DemoBoating.h"

#include <vector>

namespace site {

namespace {

// The vessel row written for the report uses SEAR, RUN, WHI, GAS and IO from these lists. A code
// renamed here must be renamed there too, or the vessel would hold a code its list does not have.
void LookupLists(RowWriter& w) {
    InsertLookupLists(w, {
        {"VesselMake",
         {{"BAYL", "Bayliner"},
          {"BOST", "Boston Whaler"},
          {"GRAD", "Grady-White"},
          {"SEAR", "Sea Ray"},
          {"YAMA", "Yamaha"},
          {"MAKO", "Mako"}}},
        {"VesselType",
         {{"RUN", "Runabout"},
          {"CC", "Center console"},
          {"PONT", "Pontoon"},
          {"PWC", "Personal watercraft"},
          {"SAIL", "Sailboat"},
          {"CAN", "Canoe or kayak"}}},
        {"VesselColor",
         {{"WHI", "White"},
          {"BLU", "Blue"},
          {"RED", "Red"},
          {"GRN", "Green"},
          {"BLK", "Black"},
          {"GRY", "Gray"}}},
        {"VesselFuel",
         {{"GAS", "Gasoline"},
          {"DSL", "Diesel"},
          {"ELE", "Electric"},
          {"NON", "None"},
          {"OTH", "Other"}}},
        {"VesselPropulsion",
         {{"OUT", "Outboard"},
          {"INB", "Inboard"},
          {"IO", "Inboard/outboard"},
          {"JET", "Jet drive"},
          {"SAI", "Sail"},
          {"OAR", "Oars or paddles"}}},
    });
}

// The catalogue a site keeps; returns the key of BUI, the violation with a
// TERVALA county fine and codes.
QString Catalogue(RowWriter& w) {
    // The first element spells out std::pair so that the list has a type to deduce; the bare
    // braces after it could not supply one. The violations below refer to these four codes and to
    // the two level codes that follow.
    for (const auto& [code, type] : {std::pair{"BT", "BOATING"},
                                     {"FW", "FRESHWATER FISHING"},
                                     {"SW", "SALTWATER FISHING"},
                                     {"WL", "WILDLIFE"}})
        w.Insert("CfgBoatingViolationType", {{"ViolationTypeCode", code}, {"ViolationType", type}});
    // M2 is the level with a mandatory court appearance, so of the violations below BUI and
    // NETTING require one, while the six at level NC may be paid by mail.
    w.Insert("CfgBoatingViolationLevel", {{"ViolationLevelCode", "M2"},
                                          {"ViolationLevel", "SECOND DEGREE MISDEMEANOR"},
                                          {"CourtAppearanceMandatory", true},
                                          {"NotesToViolator", "You must appear in court."}});
    w.Insert("CfgBoatingViolationLevel", {{"ViolationLevelCode", "NC"},
                                          {"ViolationLevel", "NONCRIMINAL INFRACTION"},
                                          {"CourtAppearanceMandatory", false},
                                          {"NotesToViolator", "You may pay the fine by mail."}});
    // Each type and level must be a code inserted above. The fine is the general amount; a
    // county's own amount goes into a separate table further down.
    const struct {
        const char* violation;
        const char* code;
        const char* type;
        const char* level;
        const char* description;
        bool bal;
        double fine;
    } violations[] = {
        {"BUI", "327.35", "BT", "M2", "BOATING UNDER THE INFLUENCE", true, 100},
        {"NOPFD", "327.50", "BT", "NC", "NO PERSONAL FLOTATION DEVICES ON BOARD", false, 50},
        {"NOWAKE", "327.33", "BT", "NC", "EXCESSIVE SPEED IN A NO WAKE ZONE", false, 75},
        {"MANATEE", "379.2431", "WL", "NC", "SPEEDING IN A MANATEE PROTECTION ZONE", false, 120},
        {"NOREG", "328.48", "BT", "NC", "VESSEL NOT REGISTERED", false, 60},
        {"NOLIC", "379.354", "FW", "NC", "FISHING WITHOUT A LICENSE", false, 50},
        {"UNDERSIZE", "379.2401", "SW", "NC", "UNDERSIZED SNOOK IN POSSESSION", false, 100},
        {"NETTING", "379.2423", "SW", "M2", "COMMERCIAL NETTING IN A PRESERVE", false, 500},
    };
    // Keys are known only once Insert returns them, so the loop picks out the two that later rows
    // need. If either violation were dropped from the table, its key would stay empty and its
    // county fine would point to no violation.
    QString bui, noWake;
    for (const auto& v : violations) {
        const QString key =
            w.Insert("CfgBoatingViolations", {{"Violation", v.violation},
                                              {"ViolationCode", v.code},
                                              {"ViolationTypeCode", v.type},
                                              {"ViolationLevelCode", v.level},
                                              {"ViolationDescription", v.description},
                                              {"BAL", v.bal},
                                              {"FineAmount", v.fine}});
        // Wrapping the pointer in QLatin1String makes this a comparison of the characters, not of
        // addresses.
        if (QLatin1String(v.violation) == u"BUI") bui = key;
        if (QLatin1String(v.violation) == u"NOWAKE") noWake = key;
    }
    // The county fines differ from the general ones: 150 against 100 for BUI, and 90 against 75
    // for NOWAKE. The report's charge repeats the 100 and the 150 in its explanation, so those
    // figures have to change together.
    w.Insert("CfgBoatingViolationsCountyFines",
             {{"ViolationUniqueFKey", bui}, {"County", "TERVALA"}, {"FineAmount", 150}});
    w.Insert("CfgBoatingViolationsCountyFines",
             {{"ViolationUniqueFKey", noWake}, {"County", "TERVALA"}, {"FineAmount", 90}});
    // All four codes hang on BUI and differ in their county: TERVALA, the marker [ALL], none at
    // all, and a different county. Only the first has a fine above zero, and only the second has
    // an override.
    const struct {
        const char* code;
        const char* description;
        const char* county;  // null: none
        double fine;
        const char* override_;
    } codes[] = {
        {"TC-12.4", "OPERATING IN A SWIMMING AREA", "TERVALA", 75, nullptr},
        {"ADM-7", "OPERATING WHILE IMPAIRED, ANY COUNTY", "[ALL]", 0, "BUI-ADM"},
        {"ADM-9", "REFUSAL OF A BREATH TEST", nullptr, 0, nullptr},
        {"LC-3.2", "OPERATING IN A LEON COUNTY CANAL", "LEON", 0, nullptr},
    };
    // A null pointer in the table becomes an empty QVariant, so that "no county" and "no override"
    // are not stored as text.
    for (const auto& c : codes)
        w.Insert("CfgBoatingViolationsCodes",
                 {{"ViolationUniqueFKey", bui},
                  {"CodeViolation", c.code},
                  {"CodeViolationDescription", c.description},
                  {"County", c.county ? QVariant(QLatin1String(c.county)) : QVariant()},
                  {"FineAmount", c.fine},
                  {"ViolationOverride",
                   c.override_ ? QVariant(QLatin1String(c.override_)) : QVariant()}});
    return bui;
}

}  // namespace

// This only inserts and does not look for rows already there, so a second call would add the lists
// and the catalogue again. The report's number and key are copied into the rows unchecked.
void SeedBoatingUnderTheInfluence(RowWriter& w, const BoatingReport& report) {
    LookupLists(w);
    const QString bui = Catalogue(w);
    // The operator is the master name HARRIS, who owns the boat.
    const int year = report.occurred.date().year();
    // The key is kept because the vessel names this one person twice, as its owner and as its
    // operator.
    const QString operatorKey =
        w.Insert("Off_Per", {{"OFFENSENO", report.number},
                             {"OffenseReportUniqueFKey", report.key},
                             {"CODE", "S"},
                             {"LNAME", "HARRIS"},
                             {"FNAME", "DANIEL"},
                             {"ECSOID", "MNI000125"},
                             {"DOB", QDateTime(QDate(1969, 11, 5), QTime(0, 0), Qt::UTC)},
                             {"SEX", "M"},
                             {"RACE", "B"},
                             {"ETHNICITY", 39002},
                             {"arrest", true}});
    // The years follow the report. For one in 2024 the boat dates from 2018 and its registration
    // runs to 30 June 2025, so it has not expired on any day of the report's year.
    w.Insert("Off_Vessels",
             {{"OffenseNo", report.number},
              {"OffenseNoB", report.number},
              {"OffenseReportUniqueFKey", report.key},
              {"VesselRegState", "FL"},
              {"VesselRegNo", "FL4417KT"},
              {"VesselYear", QString::number(year - 6)},
              {"VesselMake", "SEAR"},
              {"VesselType", "RUN"},
              {"VesselHP", "250"},
              {"VesselHIN", "SERV4417K819"},
              {"VesselLength", "21"},
              {"VesselLengthType", "F"},
              {"VesselColor", "WHI"},
              {"VesselRegExpires", QDateTime(QDate(year + 1, 6, 30), QTime(0, 0), Qt::UTC)},
              {"VesselFuel", "GAS"},
              {"VesselPropulsion", "IO"},
              {"OwnerUniqueFKey", operatorKey},
              {"OperatorUniqueFKey", operatorKey}});
    // As the charge editor writes a violation chosen in the lookup.
    QString explanation;
    // Every line, the last one included, is followed by two line ends, which leaves a blank line
    // after it. The amounts are typed in and not computed: 100 is BUI's general fine and 150 its
    // TERVALA fine in Catalogue.
    for (const char* line : {"Violation BUI shows Fine Amount of $100",
                             "> Violation was added using the Violation Lookup",
                             "Searching Violation Record for TERVALA County Specific Fines",
                             "> County found on Violation Record with County Fine Amount of $150",
                             "Fine Amount is $150"})
        explanation += QLatin1String(line) + QStringLiteral("\r\n\r\n");
    // The charge holds its own copy of the violation's texts beside the key. They are literals, so
    // code, type, level and court appearance have to agree with the BUI, BT and M2 rows of
    // Catalogue. MailFineAmount is the county's 150, the amount on which the explanation ends.
    w.Insert("Off_BRSS", {{"OffenseNo", report.number},
                          {"OffenseNoB", report.number},
                          {"OffenseReportUniqueFKey", report.key},
                          {"Priority", 1},
                          {"ViolationUniqueKey", bui},
                          {"Violation", "BUI"},
                          {"ViolationCode", "327.35"},
                          {"ViolationTypeCode", "BT"},
                          {"ViolationType", "BOATING"},
                          {"ViolationLevelCode", "M2"},
                          {"ViolationLevel", "SECOND DEGREE MISDEMEANOR"},
                          {"ViolationLevelCourtAppearanceMandatory", true},
                          {"ViolationDescription", "BOATING UNDER THE INFLUENCE"},
                          {"DescriptionOfViolations", "OPERATOR FAILED FIELD SOBRIETY EXERCISES"},
                          {"MailFineAmount", 150},
                          {"HowWasFineCalculated", explanation}});
}

}  // namespace site
