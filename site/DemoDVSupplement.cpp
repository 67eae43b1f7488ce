/*
 * Fills a demo site with one domestic battery report: the choices and lists its supplement draws
 * on, a victim, an offender, the charge and the supplement itself. Configuration comes first, and
 * the later rows use its codes and choice numbers as literals. The two people and the charge are
 * inserted before the rows that refer to them, since each insert returns the key to be stored. A
 * last row joins the supplement to the charge.
 */
#include "site/DemoDVSupplement.h"

namespace site {

namespace {

void Configuration(RowWriter& w) {
    // 63001 is the ChoiceID that the loop below gives to its first text, the same one it marks as
    // the default.
    w.Insert("SharedINI", {{"VariableGroup", "DomesticViolence"},
                           {"VariableId", "StatementOfRights"},
                           {"VariableValue", "63001"}});
    // They complete line 3 of the print's summary: "... I <text> to the victim a copy of".
    int n = 0;
    for (const char* text : {"PROVIDED", "READ ALOUD AND PROVIDED"}) {
        // Counting from 1 makes PROVIDED choice 63001, the default, and READ ALOUD AND PROVIDED
        // choice 63002. The numbers follow the order of the texts, so a text put in front would
        // change what 63001 above and 63002 in the supplement mean.
        ++n;
        w.Insert("CfgChoices", {{"GroupID", 63},
                                {"ChoiceID", 63000 + n},
                                {"LongDescr", text},
                                {"Include", true},
                                {"Default", n == 1},
                                {"Priority", n}});
    }
    // A code has a meaning only within its list: WAR stands in two of them with different texts.
    // The supplement uses VS, PHY, VER, ARR, SEP and REF, so these must stay. It gives no reason
    // for the lack of an arrest, because the offender was arrested.
    InsertLookupLists(w, {
        {"OffenseReportHowWasAggressorIdentified",
         {{"VS", "Victim statement"},
          {"WS", "Witness statement"},
          {"INJ", "Injuries observed"},
          {"ADM", "Offender admission"}}},
        {"OffenseReportAbuseType",
         {{"PHY", "Physical"},
          {"VER", "Verbal"},
          {"EMO", "Emotional"},
          {"SEX", "Sexual"},
          {"FIN", "Financial"}}},
        {"OffenseReportPoliceActionAtScene",
         {{"ARR", "Arrest made"},
          {"SEP", "Parties separated"},
          {"REF", "Referral given"},
          {"WAR", "Warrant requested"}}},
        {"OffenseReportReasonNoArrest",
         {{"NPC", "No probable cause"},
          {"GOA", "Offender gone on arrival"},
          {"WAR", "Warrant to be sought"},
          {"OTH", "Other"}}},
    });
}

}  // namespace

// The report's number and key are copied into the rows as given. Nothing here looks for existing
// rows, so a second call would insert the configuration and the people again.
void SeedDomesticBattery(RowWriter& w, const DomesticBatteryReport& report) {
    Configuration(w);
    const int year = report.occurred.date().year();
    // The victim's birthday is fixed at 18 April, so she is 18 when the report falls before that
    // day and 19 from then on. The offender's is counted back from the full date instead, which
    // keeps his age the same in any season: for 1 June 2024 it gives 22 February 2008, sixteen
    // years and 100 days earlier.
    const QDateTime victimBorn(QDate(year - 19, 4, 18), QTime(0, 0), Qt::UTC);
    // Sixteen on the day it occurred: a juvenile.
    const QDateTime offenderBorn(report.occurred.date().addYears(-16).addDays(-100), QTime(0, 0),
                                 Qt::UTC);
    // Takes just what differs between the two people, who share the surname and the report, and
    // returns the new row's key, which the supplement needs.
    const auto person = [&](const char* code, const char* first, const char* middle,
                            const QDateTime& born, const char* sex, bool arrested) {
        return w.Insert("Off_Per", {{"OFFENSENO", report.number},
                                    {"OffenseReportUniqueFKey", report.key},
                                    {"CODE", code},
                                    {"LNAME", "CARTER"},
                                    {"FNAME", first},
                                    {"MNAME", middle},
                                    {"DOB", born},
                                    {"SEX", sex},
                                    {"RACE", "W"},
                                    {"ETHNICITY", 39002},
                                    {"arrest", arrested}});
    };
    const QString victim = person("V", "LENA", "MAE", victimBorn, "F", false);
    const QString offender = person("S", "DYLAN", nullptr, offenderBorn, "M", true);
    // The state, UCR and NIBRS codes come from the caller's report, while the statute number and
    // its description are fixed here. A different offense would need both sides changed.
    const QString charge = w.Insert("Off_Afss", {{"OFFENSENO", report.number},
                                                 {"OFFENSENOB", report.number},
                                                 {"OffenseReportUniqueFKey", report.key},
                                                 {"CHARGENUM", 1},
                                                 {"FSN", "784.03"},
                                                 {"FSDESC", "Battery"},
                                                 {"FCICCODEV", report.batteryStateCode},
                                                 {"ACL", "M"},
                                                 {"UCRTYPE", report.batteryUcrCode},
                                                 {"NIBRSTYPE", report.batteryNibrsCode},
                                                 {"COUNTS", 1},
                                                 {"GOC", "N"},
                                                 {"FSS_RecNo", 1},
                                                 {"Priority", 1}});
    // The row carries the report's number but not its key, unlike the rows of the people and the
    // charge. Its choice 63002 is deliberately distinct from the default 63001. Yes and no are
    // written in several forms, as booleans, as "True" and "False", and as "0", "YES" or "UNK", so
    // keep a column's form when changing its value. Details go with their answer: KnifeDesc with
    // Knife, FamilyServicesCaseNo with FamilyServicesNotified, PriorComplaintsCount with the YES
    // before it. ARR agrees with the offender's arrest flag.
    const QString supplement = w.Insert(
        "Off_DVSupplement",
        {{"OffenseNo", report.number},
         {"StatementOfRights", 63002},
         {"VictimFKey", victim},
         {"OffenderFKey", offender},
         {"VictimInflByAlcohol", false},
         {"VictimInflByDrugs", false},
         {"VictimInflByMentalIllness", false},
         {"VictimInflByOther", false},
         {"OffenderInflByAlcohol", true},
         {"OffenderInflByDrugs", false},
         {"OffenderInflByMentalIllness", false},
         {"OffenderInflByOther", true},
         {"OffenderInflByOtherDesc", "ENERGY DRINKS"},
         {"VictimInjury", 24002},
         {"OffenderInjury", 24001},
         {"VictimMedical", 103001},
         {"OffenderMedical", 103002},
         {"VictimOffenderRel", 1002},
         {"HowWasAggressorIdentified01", "VS"},
         {"VictimOffenderLiveTogether", "0"},
         {"VictimOffenderAreParents", "False"},
         {"ChildrenInvolved", "False"},
         {"ChildrenPresent", "False"},
         {"VictimPregnant", "False"},
         {"FamilyServicesNotified", "True"},
         {"FamilyServicesCaseNo", "FCS-2291"},
         {"PriorVictimOffenderComplaints", "YES"},
         {"PriorComplaintsCount", "2"},
         {"RestrainingOrder", "False"},
         {"PriorRestrainingOrders", "UNK"},
         {"ScenePhotographs", "True"},
         {"VictimPhotographs", "True"},
         {"ReportedVia911", "True"},
         {"ReportedVia911CallerName", "MARTA OKONKWO (NEIGHBOR)"},
         {"Firearm", "False"},
         {"Knife", "True"},
         {"KnifeDesc", "1 KITCHEN KNIFE"},
         {"OtherDangerousWeapon", "False"},
         {"HandsFistsFeet", "True"},
         {"HandsFistsFeetDesc", "FISTS"},
         {"Verbal", "True"},
         {"VerbalDesc", "THREATS"},
         {"OtherWeapon", "False"},
         {"WeaponCausingMostInjury", "HANDS / FISTS"},
         {"AbuseType01", "PHY"},
         {"AbuseType02", "VER"},
         {"VictimObservations",
          "The victim was crying and holding her left forearm when I arrived. A bruise about "
          "three inches long was forming on the forearm, and her lower lip was cut.\r\n"
          "She said that the offender pushed her against the kitchen counter during an argument "
          "about his phone and struck her twice with his fist. A kitchen knife lay on the floor; she "
          "said he had picked it up but did not use it.\r\n"
          "She declined transport to the hospital and was treated at the scene by Fire Rescue. "
          "Photographs of her injuries and of the kitchen were taken."},
         {"Advised", true},
         {"Counseled", true},
         {"RemovedFromPremises", true},
         {"Sheltered", false},
         {"PoliceActionAtScene01", "ARR"},
         {"PoliceActionAtScene02", "SEP"},
         {"PoliceActionAtScene03", "REF"},
         {"ReferredVictimTo", "HAVEN OF TERVALA SHELTER"},
         {"Other", "VICTIM ADVOCATE CALLED"}});
    // Charges are tied to the supplement through rows of their own, so a second charge would take
    // another row here and leave the supplement's row unchanged.
    w.Insert("Off_DVSuppCharge", {{"OffenseNo", report.number},
                                  {"DVSupplementFKey", supplement},
                                  {"ChargeFKey", charge}});
}

}  // namespace site
