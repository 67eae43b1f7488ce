/*
 * Fills a site's offense database with a linked set of demo records in one transaction, then
 * writes the report definitions and a menu file and, for a laptop, its configuration row. One
 * object holds the connection, the clock and the running numbers. Its steps run in a fixed order,
 * because later steps find rows of earlier ones by description, last name or serial number and
 * take offense numbers from a shared map. Code tables and statutes are filled before the reports
 * that use them. The last step stores the highest numbers used, so that counting goes on from
 * there.
 */
#include "site/DemoSeed.h"

#include "attachments/dmAttachments.h"
#include "foundation/utFilter.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "server/NextNumber.h"
#include "server/Passwords.h"
#include "site/DemoDVSupplement.h"
#include "site/DemoBoating.h"
#include "site/DemoSRR.h"
#include "site/DemoGeography.h"
#include "site/DemoLinkViews.h"
#include "site/RowWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace site {

namespace {

// The same value goes into ORG_ABBREV, the employees' agency, the number sequences and the numbers
// built by FormatReportNumber. Rows that name the agency by its abbreviation match because they
// share this constant, so use it instead of writing the abbreviation again.
const QString Agency = QLatin1String(DemoAgency);
const QString AgencyName = QStringLiteral("Tervala County Sheriff's Office");

// An employee; the first three are the demo users, the fourth has no login.
// The dispositions that reports take their description from, by that description.
const std::pair<const char*, const char*> Dispositions[] = {
    {"BURB", "Burglary of a business"},
    {"BURR", "Burglary of a residence"},
    {"CRMS", "Criminal mischief"},
    {"NARC", "Narcotics investigation (restricted)"},
    {"MVT", "Stolen vehicle"},
    {"THFV", "Theft from a vehicle"},
    {"THFB", "Theft of a bicycle"},
    {"VAND", "Vandalism"},
    {"VBUR", "Vehicle burglary (checked out)"},
};

// Looks the description up by exact, case-sensitive comparison and returns its code, so Stolen
// vehicle gives MVT. A description outside the table, such as Battery, gives an empty string, and
// the report's DISP01 then carries no code. A report whose description is reworded loses its code
// unless the table is changed with it.
QString DispositionOf(const char* description) {
    for (const auto& [code, text] : Dispositions)
        if (qstrcmp(text, description) == 0) return QLatin1String(code);
    return {};
}

struct Employee {
    // Five digits, stored as EMPID too. The badge number is this text without its first two
    // characters, so 00200 becomes badge 200.
    const char* perNo;
    const char* first;
    const char* last;
    const char* callNo;  // right-aligned in five characters
    const char* unit;
    const char* rank;
};
// Used by position, so the order is fixed and new employees belong at the end. Index 1 is the
// reporting officer that Report writes and the laptop's officer, index 3 writes narratives and
// assists, and index 0 supervises, approves and investigates.
const Employee Employees[] = {
    {"00100", "Dana", "Whitfield", "  101", "CID", "Lieutenant"},
    {"00200", "Marcus", "Bell", "  214", "PATROL", "Deputy"},
    {"00300", "Ruth", "Okafor", "  305", "RECORDS", "Clerk"},
    {"00400", "Jorge", "Rivera", "  412", "PATROL", "Deputy"},
};

// The access keys the program asks for (suite RMS).
const std::pair<const char*, const char*> AccessKeys[] = {
    {"OFFENSE", "OFFENSE_REPORTS"},
    {"OFFENSE", "OFFENSE_APPROVE"},
    {"OFFENSE", "OFFENSE_DELETE"},
    {"OFFENSE", "NARRATIVE_EDIT"},
    {"OFFENSE", "EVP_SUBMITPRINT"},
    {"OFFENSE", "CIC"},
    {"OFFENSE", "Expunge_Seal"},
    {"UCR", "UCR_AED"},
    {"ALL_APPS", "VIEWJUV"},
    {"SRR", "RUN"},
    {"SRR", "APPROVE"},
    {"ARREST", "ARREST_REPORTS"},
    {"ARREST", "ARREST_APPROVE"},
    {"CASE", "RUN"},
    {"VOLKERY", "RUN"},
    {"VOLKERY", "SOLVABILITY"},
    {"VOLKERY", "ATTACHMENTS"},
    {"VOLKERY", "ATTACHMENTS_DEL"},
    {"VOLKERY", "ASSIGNMENTS"},
    {"VOLKERY", "EVIDENCE"},
    {"VOLKERY", "CADCALL"},
    {"VOLKERY", "TIME_ENTRY_ADD"},
    {"VOLKERY", "TIME_ENTRY_EDIT"},
    {"VOLKERY", "TIME_ENTRY_DELETE"},
};

// CfgChoices: group × 1000 + n. The report statuses of the main list are
// group 8; group 88 holds the access restrictions.
struct ChoiceGroup {
    // Must differ from the numbers of the other groups, since the choice numbers are built from
    // it: group 44 owns 44001 to 44999, which leaves room for 999 descriptions.
    int group;
    // The position in the list decides the stored number. Putting a new description in the middle
    // of group 44 would move Blunt Object from 44003 to 44004 while the burglary's weapon row
    // still says 44003, so add new ones at the end.
    QStringList descriptions;
};

// First name, one blank, last name, in mixed case. The officers of the subject-resistance report
// need capitals, and ResistingArrest makes them from this result.
QString Name(const Employee& e) {
    return QLatin1String(e.first) + u' ' + QLatin1String(e.last);
}

// Keeps the date as it stands in the argument, without converting its time zone, and sets the time
// to midnight UTC: the 5th of March at 17:25 becomes the 5th of March at 00:00. The date columns
// get this value, because the time of day has a column of its own.
QDateTime Day(const QDateTime& at) {
    return QDateTime(at.date(), QTime(0, 0), Qt::UTC);
}

// A photograph of the stolen truck where it was found, as a camera gives it.
QByteArray VehiclePhoto() {
    // The drawing is 320 by 200 pixels: sky over the whole image, then the road over the lowest 60
    // rows, then the truck. Each shape covers what was painted before it, so the order matters;
    // the cab overlaps the body, the window lies on the cab and the wheels come last.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(170, 200, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(0, 140, 320, 60, QColor(95, 95, 95));
    painter.setBrush(QColor(175, 35, 35));
    painter.drawRect(50, 90, 210, 45);
    painter.drawRect(170, 60, 70, 35);
    painter.setBrush(QColor(200, 225, 240));
    painter.drawRect(185, 67, 45, 20);
    painter.setBrush(QColor(35, 35, 35));
    // Two wheels of radius 20 centred at height 138 reach from 118 to 158. They cut into the body,
    // which ends at 135, and stand on the road, which begins at 140.
    for (const int x : {95, 215})
        painter.drawEllipse(QPoint(x, 138), 20, 20);
    // The painter has to let go of the image before it is saved. Without this call it would stay
    // active until its destructor runs, which is after the image has been written.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when Qt has no JPEG writer, for example without the image plugin. The
    // photograph is made while the rows are being written, so the exception ends the seeding
    // before the commit.
    if (!image.save(&buffer, "JPG", 85))
        throw Exception(QStringLiteral("The demo's photograph cannot be written as JPEG."));
    return jpeg;
}

// Holds what the steps share: keys and codes of rows written earlier, and the last number used of
// each kind. An object serves for one Run, because a second would insert the same code rows again
// and go on counting where the first stopped.
class DemoSeed {
public:
    // Takes the time once, so that the dates counted back from now_ and the year in the report
    // numbers agree however long the run takes. The connection is kept by reference and must
    // outlive this object. The row writer is given the same one, which puts the inserts and the
    // direct statements into one transaction.
    DemoSeed(db::Connection& connection, const QString& serverKey, const QDateTime& now)
        : connection_(connection),
          w_(connection),
          serverKey_(serverKey),
          now_(now),
          year_(now.date().year()) {}

    // The order carries dependencies that the compiler does not check. KeyOf, PersonOf and First
    // give an empty string when a row is not there yet, so a step moved too far up would write
    // rows that point at nothing instead of stopping.
    void Run() {
        Configuration();
        SeedDemoGeography(w_);
        People();
        // Must precede Reports. By way of VehicleCodes it sets truckType_, which the stolen pickup
        // stores as its property type.
        CodeTables();
        // Fills the three code maps that the charges read with the subscript operator. Before it
        // has run, a charge would get 0 for its UCR and NIBRS codes and an empty state code,
        // without any error.
        Statutes();
        ValidationRules();
        // Creates the stolen vehicle, the business burglary, the narcotics case and the Battery
        // reports that following steps look up by description. They take offense numbers 1 to 10
        // of the current year and 1 to 4 of the year before.
        Reports();
        StatusWorkflow();
        // Adds the stolen vehicle's first charge and first weapon. PersonEditorRows later links
        // the victim to that charge, and the second weapon takes the priority behind this one.
        ChargesAndWeapons();
        StolenVehicleSecondWeapon();
        // Sets the call counter to 4 outright, so it must come before ArrestForImport,
        // SeedLinkViews and the narcotics call, each of which raises that counter by one.
        Calls();
        ArrestForImport();
        // Passes the next dispatch number, 6 in this run after the four calls and the arrest's
        // incident, together with the stolen vehicle's offense number and the suspect's arrest
        // number. Raising lastCall_ here keeps the number away from later steps and counts it in
        // the stored sequence.
        SeedLinkViews(connection_, w_,
                      {Agency, year_, now_, ++lastCall_,
                       numbers_[KeyOf("Offense", "OFFDESC", "Stolen vehicle")],
                       server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), 1),
                       QLatin1String(DemoDeputy.perNo)});
        PersonEditorRows();
        // Must precede StolenVehicleProperty, whose article lookups throw when articles_ lacks a
        // description.
        PropertyCodes();
        StolenVehicleProperty();
        EvidenceSystem();
        NarcoticsCaseCallAndEvidence();
        ApprovedUnfinished();
        StolenVehicleNarratives();
        DomesticBattery();
        StateSubmission();
        BoatingUnderTheInfluence();
        ResistingArrest();
        // Must stay last. It stores the counters as they stand, and a report made after it would
        // use a number that the program then hands out again.
        Sequences();
    }

private:
    void Configuration() {
        // The key is kept because the agency is mapped to a statistics system twice, below to
        // NIBRS and in StateSubmission to the state's system. The ORI given here is the one that
        // Report writes into each report.
        agencyKey_ = w_.Insert("CFGAGNCY", {{"ORG_ABBREV", Agency},
                                            {"ORG", AgencyName},
                                            {"ORG_COUNTY", "Tervala"},
                                            {"ORG_STATE", "Florida"},
                                            {"ORG_STATEA", "FL"},
                                            {"ORG_ADD", "100 Court Street"},
                                            {"ORG_CITY", "Tervala"},
                                            {"ORG_ZIP", "32000"},
                                            {"ORG_PHONE", "8505550100"},
                                            {"ORI", "FL0000000"},
                                            {"PRIMARY", true},
                                            {"ServerKey", serverKey_},
                                            {"UseNIBRS", true}});
        for (const char* unit : {"PATROL", "CID", "TRAFFIC", "RECORDS"})
            w_.Insert("CFGUNIT", {{"ORG_ABBREV", Agency}, {"ORG_UNIT", unit}, {"ARCHIVE", false}});
        w_.Insert("AREACODE", {{"AREACODE", "850"}});
        // These codes are the ones DispositionOf finds, and they carry no statute number.
        // CodeTables adds three more to the same table, two of them with a statute, so a code used
        // here must not be used there.
        for (const auto& [code, description] : Dispositions)
            w_.Insert("CFGDISPO", {{"Code", code}, {"DESCRIPT", description}, {"Offense", true}});
        const QString nibrs = w_.Insert("CfgUCRSystem", {{"Description", "NIBRS"}});
        w_.Insert("CfgAgencyUCRSystemMap", {{"FK_Agency", agencyKey_}, {"FK_UCRSystem", nibrs}});
        w_.Insert("CfgRMSDefaults",
                  {{"OffenseReportUseBoatCharges", true}, {"OffenseReportShowVessel", true}});
        w_.Insert("CfgGeoAreaLevels", {{"GEO_PRIMARY_NAME", "ZONE"},
                                       {"GEO_LAW_SUB1_NAME", "DIST"},
                                       {"GEO_LAW_SUB2_NAME", "GRID"},
                                       {"GEO_LAW_SUB3_NAME", "BEAT"},
                                       {"GEO_FIRE_SUB1_NAME", "FIRE DIST"},
                                       {"GEO_FIRE_SUB2_NAME", "FIRE GRID"},
                                       {"GEO_FIRE_SUB3_NAME", "FIRE BOX"},
                                       {"GEO_EMS_SUB1_NAME", "EMS DIST"},
                                       {"GEO_EMS_SUB2_NAME", "EMS GRID"},
                                       {"GEO_EMS_SUB3_NAME", "EMS BOX"}});
        // The reports, calls and addresses of the demo lie in Z1; the other two zones give the
        // lists something more to choose from.
        for (const char* zone : {"Z1", "Z2", "Z3"})
            w_.Insert("CFG_PGEO", {{"GEO_PRIMARY_AREA", zone}});
        struct Setting {
            const char* group;
            const char* id;
            const char* value;
        };
        // Booleans as the shared-settings module writes them; the dissemination
        // log is on only for "1".
        const Setting shared[] = {
            {"JuvenileAges", "S", "18"},
            {"JuvenileAges", "V", "18"},
            {"JuvenileAges", "General", "18"},
            {"RMS_SectionCfg", "SRR", "TRUE"},
            {"RMS_SectionCfg", "Domestic Violence", "TRUE"},
            {"CIC.Entry", "ElectronicEntryEnabled", "True"},
            {"CIC.Entry", "ResponseTimeoutSeconds", "30"},
            {"Printing", "DisseminationLog", "1"},
            // The legacy print layouts are off.
            {"EnabledOffenseReportDLLs", "OffPrintDetailedLegacy.dll", "False"},
            {"EnabledOffenseReportDLLs", "OffPrintComprehensiveLegacy.dll", "False"},
        };
        // Each setting is one row named by its group and id. The values are text whatever they
        // mean, so the spellings TRUE and True and the plain 1 reach the table exactly as they are
        // written above.
        for (const Setting& s : shared)
            w_.Insert(
                "SharedINI",
                {{"VariableGroup", s.group}, {"VariableId", s.id}, {"VariableValue", s.value}});
        // The report catalogue of the offense reports.
        const struct {
            const char* key;
            const char* applicabilityKey;
            const char* title;
            const char* file;
            bool single;
            // The name of the one parameter the report takes: the report number for a report on a
            // single record, the status for a list of several.
            const char* param;
            bool isDefault;
        } catalogue[] = {
            {"DEMOREPORT000000000001", "DEMOAPPLIC000000000001", "Reports by Reporting Officer",
             "Reports\\ByOfficer.xml", true, "ReportNumber", true},
            {"DEMOREPORT000000000002", "DEMOAPPLIC000000000002", "Offense Reports by Status",
             "Reports\\ByStatus.xml", false, "Status", false},
        };
        // Both keys of a report are literals, so the applicability row can name its report without
        // reading a key back from the insert. The first report is the default of the OFFENSE group
        // and the second is not.
        for (const auto& report : catalogue) {
            w_.Insert("CfgReports", {{"UniqueKey", report.key},
                                     {"Title", report.title},
                                     {"FileName", report.file},
                                     {"SingleRecordRpt", report.single},
                                     {"ReportNumParamName", report.param}});
            w_.Insert("CfgReportApplicability", {{"UniqueKey", report.applicabilityKey},
                                                 {"FK_Report", report.key},
                                                 {"ProgramGroup", "OFFENSE"},
                                                 {"DefaultReport", report.isDefault}});
        }
        // The subject-resistance editor's Print menu; the first is the group's default.
        for (const auto& [title, file, isDefault] :
             {std::tuple{"Subject Resistance Report", "Reports\\SubjectResistance.xml", true},
              {"Subject Resistance Officers and Measures",
               "Reports\\SubjectResistanceOfficers.xml", false}}) {
            // No key is given here. The insert returns the one it made, and the applicability row
            // below points at it. The file name must be one of the definitions that
            // WriteReportsMenu copies into the Reports folder.
            const QString report = w_.Insert("CfgReports", {{"Title", title},
                                                            {"FileName", file},
                                                            {"SingleRecordRpt", true},
                                                            {"ReportNumParamName", "UniqueKey"}});
            w_.Insert("CfgReportApplicability", {{"FK_Report", report},
                                                 {"ProgramGroup", "SRR"},
                                                 {"DefaultReport", isDefault}});
        }
        // PurposeID counts from 1 in list order, so Court is 1 and Prosecutor is 2.
        int purpose = 0;
        for (const char* description : {"Court", "Prosecutor"})
            w_.Insert("PrintPurpose",
                      {{"PurposeID", ++purpose}, {"ShortDesc", description}, {"Include", true}});
        // Later rows store these numbers directly: 8001 to 8008 as report statuses, 44001 to 44003
        // as weapons, 88001 as the restriction of the narcotics case and 108003 as the state of
        // the confirmed pawn hit. Changing the order of a list changes what those rows mean.
        const ChoiceGroup groups[] = {
            {8,
             {"Active", "Inactive - Other", "Closed - Cleared", "Warrant Process",
              "Closed - Leads Exhausted", "Closed - Statute Limitation", "Closed - Unfounded",
              "Inactive - Below Threshold"}},
            {44, {"Handgun", "Knife/Cutting Instrument", "Blunt Object"}},
            {88, {"Investigators Only", "Command Staff Only"}},
            {103, {"Treated at scene", "None", "Refused treatment", "Transported to hospital"}},
            {104, {"Daylight", "Darkness"}},
            // The pawn unit's review of a pawn hit.
            {108, {"NEW", "UNDER REVIEW", "CONFIRMED", "CLEARED"}},
            {111, {"Lead Investigator", "Assisting Investigator", "Analyst"}},
            // The report header's "Firearm Type".
            {130, {"Forced", "No Force"}},
        };
        for (const ChoiceGroup& g : groups)
            Choices(g);
        CICActions();
    }

    // What a crime-information-center history entry records: the actions of
    // group 105 by their fixed codes.
    void CICActions() {
        // Written out with their codes and not passed to Choices, because the codes have a gap at
        // 105002 and none of the actions is a default. The stolen vehicle's CIC_Entry row uses
        // 105001 as its event.
        const std::pair<int, const char*> actions[] = {{105001, "Entered into CIC"},
                                                       {105003, "Validated"},
                                                       {105004, "Modified"},
                                                       {105005, "Cleared"},
                                                       {105006, "Cancelled"}};
        // Counts the rows and not the codes: Validated is 105003 but gets priority 2, and
        // Cancelled is 105006 with priority 5.
        int priority = 0;
        for (const auto& [code, description] : actions)
            w_.Insert("CfgChoices", {{"GroupID", 105},
                                     {"ChoiceID", code},
                                     {"LongDescr", description},
                                     {"Include", true},
                                     {"Default", false},
                                     {"Priority", ++priority}});
    }

    // A group's choices numbered group × 1000 + n, the first the default.
    void Choices(const ChoiceGroup& g) {
        // n counts from 1 while the list is read at n - 1. Group 8 thus gives Active as 8001 with
        // priority 1 and the default mark, and Inactive - Below Threshold as 8008 with priority 8.
        // An empty list writes no rows.
        for (int n = 1; n <= g.descriptions.size(); ++n)
            w_.Insert("CfgChoices", {{"GroupID", g.group},
                                     {"ChoiceID", g.group * 1000 + n},
                                     {"LongDescr", g.descriptions[n - 1]},
                                     {"Include", true},
                                     {"Default", n == 1},
                                     {"Priority", n}});
    }

    void People() {
        w_.Insert("PasswordRules", {{"MinLength", 8},
                                    {"MaxLength", 15},
                                    {"MinLetters", 1},
                                    {"MinDigits", 1},
                                    {"MaxAgeDays", 180}});
        for (const Employee& e : Employees)
            w_.Insert("EMPMAST", {{"PERNO", e.perNo},
                                  {"NAME", Name(e)},
                                  {"FNAME", e.first},
                                  {"LNAME", e.last},
                                  {"CALLNO", e.callNo},
                                  {"UNIT", e.unit},
                                  {"RANK", e.rank},
                                  {"AGENCY", Agency},
                                  {"PrimaryAgency", Agency},
                                  {"BADGE_NUMBER", QString::fromLatin1(e.perNo).mid(2)},
                                  {"EMPID", e.perNo},
                                  {"Office_No", "8505550199"},
                                  {"HIDE", false},
                                  {"ISAPPARATUS", false}});
        // Of the three logins the clerk's row alone sets PwdChangeNow. All three count as changed
        // at now_, so an age limit such as the 180 days above is measured from the seeding.
        for (const DemoUser& u : {DemoAdministrator, DemoOfficer, DemoClerk})
            w_.Insert("Users",
                      {{"UserName", u.userName},
                       {"PerNo", u.perNo},
                       {"UseWindowsAuthentication", false},
                       {"EncryptedPassword", server::HashPassword(QLatin1String(u.password))},
                       {"PwdLastChanged", now_},
                       {"PwdChangeNow", u.userName == DemoClerk.userName}});
        // Each key is offered at two levels, full and limited, which makes 48 UAMODULES rows from
        // the 24 keys, and the administrator is granted the full level of each. A key added to the
        // table is therefore given to the administrator without further change.
        for (const auto& [module, section] : AccessKeys) {
            for (const char* level : {"FA", "LA"})
                w_.Insert(
                    "UAMODULES",
                    {{"SUITE", "RMS"},
                     {"MODULE", module},
                     {"SECTION", section},
                     {"LEVEL", level},
                     {"MODULEDESC", module},
                     {"SECTIONDESC", section},
                     {"LEVELDESC", level == QLatin1String("FA") ? "Full access" : "Limited access"},
                     {"AVAILABLE", true}});
            w_.Insert("AccessV4", {{"SUITE", "RMS"},
                                   {"MODULE", module},
                                   {"SECTION", section},
                                   {"LEVEL", "FA"},
                                   {"PERNO", DemoAdministrator.perNo}});
        }
        // The officer gets two of the OFFENSE keys, both at the limited level. His limited right
        // to subject-resistance reports is added in ResistingArrest.
        for (const char* section : {"OFFENSE_REPORTS", "CIC"})
            w_.Insert("AccessV4", {{"SUITE", "RMS"},
                                   {"MODULE", "OFFENSE"},
                                   {"SECTION", section},
                                   {"LEVEL", "LA"},
                                   {"PERNO", DemoOfficer.perNo}});
        w_.Insert("OFF_USER", {{"USERNAME", DemoAdministrator.userName}, {"FORWARDTO", "CID"}});
        w_.Insert("OFF_USER", {{"USERNAME", DemoOfficer.userName}, {"FORWARDTO", "PATROL"}});
        SavedSearch();
    }

    // "Reports forwarded to CID" as the report list's search saves it: the
    // page Unit/Officer (the third), a simple search, and the state of its
    // Forward To criterion as the filter list writes it.
    void SavedSearch() {
        // The filter list is built just to let it write its own state and summary. The saved
        // strings then follow the list's format without that format being spelled out here.
        TBaseFilterList criteria;
        // The list takes over the filter with the unique_ptr. The returned plain pointer serves to
        // set the filter up and must not be used once criteria is gone.
        auto* forward =
            criteria.Add(std::make_unique<TStringFilter>(QStringLiteral("Forward"), QString()));
        forward->SetFieldTitle(QStringLiteral("Forward To"));
        forward->SetFieldString(QStringLiteral("CID"));
        forward->SetDisplayValue(QStringLiteral("CID"));
        // Taken after the three setters, so that it describes the filter with its value. It is
        // used twice: its length sets the length of the line of equals signs under the title, and
        // the text itself follows that line.
        const QString summary = criteria.Summary();
        w_.Insert("SavedSearches", {{"ProgramName", "OFFENSE"},
                                    {"PerNo", DemoAdministrator.perNo},
                                    {"SearchName", "Reports forwarded to CID"},
                                    {"SearchState", QStringLiteral("20") + criteria.StateStr()},
                                    {"SearchSummary", QStringLiteral("UNIT/OFFICER SEARCH\r\n") +
                                                          QString(summary.size(), u'=') +
                                                          QStringLiteral("\r\n") + summary}});
    }

    void CodeTables() {
        struct Code {
            const char* table;
            const char* codeColumn;
            const char* code;
            const char* description;
            const char* fbiTable;  // the FBI twin, or none
            // Filled with the twin row's key, the same value as its UNIQUEKEY, so the twin can be
            // found by either column.
            const char* fbiKeyColumn;
            const char* fbiCodeColumn;
            // Null for the two genders, whose twin table is filled without a description.
            const char* fbiDescColumn;
        };
        const Code codes[] = {
            {"CFGRACE", "RACE", "W", "White", "CFGRACE_FBI", "RACE_ID", "FBI_RACECODE",
             "FBI_RACEDESC"},
            {"CFGRACE", "RACE", "B", "Black", "CFGRACE_FBI", "RACE_ID", "FBI_RACECODE",
             "FBI_RACEDESC"},
            {"CFGHAIR", "CODE", "BRO", "Brown", "CFGHAIR_FBI", "HAIR_ID", "FBI_HAIRCODE",
             "FBI_HAIRDESC"},
            {"CFGHAIR", "CODE", "BLK", "Black", "CFGHAIR_FBI", "HAIR_ID", "FBI_HAIRCODE",
             "FBI_HAIRDESC"},
            {"CFGEYES", "CODE", "BRO", "Brown", "CFGEYES_FBI", "EYES_ID", "FBI_EYESCODE",
             "FBI_EYESDESC"},
            {"CFGEYES", "CODE", "BLU", "Blue", "CFGEYES_FBI", "EYES_ID", "FBI_EYESCODE",
             "FBI_EYESDESC"},
            {"CFGGEND", "GENDER", "M", "Male", "CFGGEND_FBI", "FBI_KEYLINK", "FBI_GENDCODE",
             nullptr},
            {"CFGGEND", "GENDER", "F", "Female", "CFGGEND_FBI", "FBI_KEYLINK", "FBI_GENDCODE",
             nullptr},
            {"CFGSTATE", "CODE", "FL", "Florida", nullptr, nullptr, nullptr, nullptr},
            {"CFGSTATE", "CODE", "GA", "Georgia", nullptr, nullptr, nullptr, nullptr},
            {"VEHCLR", "CODE", "BLK", "Black", nullptr, nullptr, nullptr, nullptr},
            {"VEHCLR", "CODE", "GRN", "Green", nullptr, nullptr, nullptr, nullptr},
        };
        // Eight of the twelve codes have an FBI twin. The two states and the two vehicle colours
        // have none, which their null fbiTable says, and they take the short way through the loop.
        for (const Code& c : codes) {
            // The code row points at its twin through FBI_KEYLINK.
            if (!c.fbiTable) {
                w_.Insert(c.table, {{c.codeColumn, c.code}, {"DESCRIPT", c.description}});
                continue;
            }
            // Made before either row is written, because both need it: the code row stores it as
            // FBI_KEYLINK, the twin as UNIQUEKEY and again in its key column. Race W thus ends as
            // one row in CFGRACE and one in CFGRACE_FBI that share this key.
            const QString fbiKey = RowWriter::NewKey();
            w_.Insert(
                c.table,
                {{c.codeColumn, c.code}, {"DESCRIPT", c.description}, {"FBI_KEYLINK", fbiKey}});
            // The row has to differ here. A null pointer cannot serve as a column name, so a twin
            // table without a description column gets an insert of three values instead of four.
            if (c.fbiDescColumn)
                w_.Insert(c.fbiTable, {{"UNIQUEKEY", fbiKey},
                                       {c.fbiKeyColumn, fbiKey},
                                       {c.fbiCodeColumn, c.code},
                                       {c.fbiDescColumn, c.description}});
            else
                w_.Insert(
                    c.fbiTable,
                    {{"UNIQUEKEY", fbiKey}, {c.fbiKeyColumn, fbiKey}, {c.fbiCodeColumn, c.code}});
        }
        for (const auto& [state, description] :
             {std::pair{"FL", "Florida"}, {"GA", "Georgia"}, {"AL", "Alabama"}})
            w_.Insert("StateChoices", {{"State", state}, {"Description", description}});
        // Adds five vehicle colours to the two written by the table above, and with them the body
        // styles and vehicle types that the vehicle rows name by code or key.
        VehicleCodes();
        for (const char* rank : {"Deputy", "Sergeant", "Lieutenant", "Clerk"})
            w_.Insert("CFGRANK", {{"RANK", rank}});
        // The report persons of the demo use V, S and WA from this list as their CODE. The
        // validation rule for victims tests for the same V.
        const std::pair<const char*, const char*> personTypes[] = {{"V", "Victim"},
                                                                   {"S", "Suspect"},
                                                                   {"RE", "Respondent"},
                                                                   {"WA", "Witness"},
                                                                   {"O", "Other"}};
        for (const auto& [code, description] : personTypes)
            w_.Insert("CfgOffenseReportPersonType",
                      {{"Code", code}, {"Description", description}, {"Enabled", true}});
        for (const auto& [title, text] :
             {std::pair{"Miranda warning",
                        "The suspect was read the Miranda warning and said he understood it."},
              {"Victim advised",
               "The victim was given a case number and the victim-rights brochure."}})
            w_.Insert("OFF_NARI", {{"DESCRIPTION", title}, {"INSERT_TEXT", text}});
        w_.Insert("CfgLookupChoices", {{"LookupName", "OffenseReportDrugTaskForceRelated"},
                                       {"StoreValue", "Y"},
                                       {"DisplayValue", "Yes"},
                                       {"SortOrder", 1}});
        w_.Insert("CfgLookupChoices", {{"LookupName", "OffenseReportDrugTaskForceRelated"},
                                       {"StoreValue", "N"},
                                       {"DisplayValue", "No"},
                                       {"SortOrder", 2}});
        const std::tuple<const char*, const char*, const char*> firearms[] = {
            {"FINISH", "BL", "Blued"},
            {"FINISH", "ST", "Stainless"},
            {"TYPE", "PI", "Pistol"},
            {"TYPE", "RE", "Revolver"},
            {"TYPE", "RI", "Rifle"}};
        // One counter runs over both lists, so the finishes get 1 and 2 and the types 3 to 5.
        // Within each list the order still rises.
        int order = 0;
        for (const auto& [list, store, display] : firearms)
            w_.Insert("CfgPropertyFirearmChoices", {{"ListName", list},
                                                    {"StoreValue", store},
                                                    {"DisplayValue", display},
                                                    {"SortOrder", ++order}});
        const std::tuple<const char*, const char*, const char*> dispositions[] = {
            {"RPT", "Report Taken", "784.03"},
            {"ARR", "Arrest Made", "812.014"},
            {"UNF", "Unfounded", nullptr}};
        // Unfounded has no statute. The conditional gives an empty QVariant in that case, so that
        // the null pointer is never turned into text.
        for (const auto& [code, description, statute] : dispositions)
            w_.Insert("CFGDISPO", {{"Code", code},
                                   {"DESCRIPT", description},
                                   {"StatuteNumber1", statute ? QVariant(statute) : QVariant()},
                                   {"Offense", true}});
        // The rows of group 1 classify the arrest itself. The row of group 2 describes a status
        // and fills WarStatus in place of ArrestType; the warrant in PersonEditorRows carries that
        // status S and brings its own arrest type W.
        w_.Insert("CfgArrType", {{"GroupID", 1},
                                 {"ArrestType", "A"},
                                 {"ShortDescription", "Adult"},
                                 {"LongDescription", "Adult Arrest"},
                                 {"BasePaperType", "A"}});
        w_.Insert("CfgArrType", {{"GroupID", 1},
                                 {"ArrestType", "N"},
                                 {"ShortDescription", "Notice"},
                                 {"LongDescription", "Notice to Appear"},
                                 {"BasePaperType", "N"}});
        w_.Insert("CfgArrType",
                  {{"GroupID", 2}, {"WarStatus", "S"}, {"LongDescription", "Served"}});
    }

    void Statutes() {
        struct Statute {
            int chargeNum;
            const char* fsn;
            const char* description;
            const char* ucr;    // type 1
            const char* nibrs;  // type 2
            const char* state;  // the state's code, the charges grid's Charge
        };
        // The first number is how the rest of the code names a statute: 1 is Battery, 2 is Theft,
        // 4 is Burglary. It indexes the code maps and is stored in the charge rows, so renumbering
        // here means changing those places as well.
        const Statute statutes[] = {{1, "784.03", "Battery", "04E", "13B", "1313"},
                                    {2, "812.014", "Theft", "06", "23H", "2399"},
                                    {3, "893.13", "Possession of cocaine", "18", "35A", "3530"},
                                    {4, "810.02", "Burglary", "05", "220", "2299"}};
        // Runs on over all statutes and both types: statute 1 gets 1 for UCR and 2 for NIBRS,
        // statute 2 gets 3 and 4, statute 4 gets 7 and 8. The numbers depend on the table's order,
        // which is why later code reads them from the maps.
        int codeId = 0;
        for (const Statute& s : statutes) {
            w_.Insert("FSS_AFIS", {{"REF_NUM", s.chargeNum},
                                   {"ChargeNum", s.chargeNum},
                                   {"FSN", s.fsn},
                                   {"FSDESC", s.description},
                                   {"FCICCODEV", s.state},
                                   {"ACL", "M"},
                                   {"JUV", false},
                                   {"INACTIVE", false}});
            stateCode_[s.chargeNum] = QLatin1String(s.state);
            w_.Insert("FSS_Category", {{"ChargeNum", s.chargeNum}, {"ChoiceID", 8001}});
            // Type 1 is the UCR code and type 2 the NIBRS code. Each becomes a choice row and a
            // cross-reference to its statute, and its CodeID is remembered in the map of its type.
            // The state's code gets no CodeID and is kept as text.
            for (const auto& [type, code] : {std::pair{1, s.ucr}, {2, s.nibrs}}) {
                w_.Insert("CfgUcrNibrsChoices",
                          {{"CodeID", ++codeId}, {"Code", code}, {"Description", s.description}});
                (type == 1 ? ucrCode_ : nibrsCode_)[s.chargeNum] = codeId;
                w_.Insert("FssUcrNibrsXref", {{"CodeID", codeId},
                                              {"ChargeNum", s.chargeNum},
                                              {"TypeID", type},
                                              {"Default", true}});
            }
        }
    }

    // The agency's edit rules: the Battery reports pass them, the unfinished
    // burglary has one warning, the stolen vehicle errors and warnings.
    void ValidationRules() {
        // Group keys by name, filled before the rules that look them up. The subscript operator
        // would add an unknown name with an empty key, so a rule has to use one of these four
        // spellings exactly.
        std::map<QString, QString> groups;
        for (const char* group : {"Offense Report", "Persons", "Vehicles", "Property"})
            groups[QLatin1String(group)] =
                w_.Insert("CfgValidationRuleGroups", {{"GroupName", group}, {"State", "FL"}});
        // Writes one rule from the columns that the rules share and appends the special ones. The
        // extra columns must not repeat a shared one, since both would go into the same insert.
        // The new row's key is returned for a rule that needs rows of its own.
        const auto rule = [&](const char* table, int type, int action, const char* field,
                              const char* group, const char* message, const Row& more = {}) {
            Row row = {
                {"TableName", table},       {"RuleType", type},
                {"ActionType", action},     {"IfFieldName", field},
                {"MessageToUser", message}, {"GroupUniqueFKey", groups[QLatin1String(group)]}};
            for (const auto& value : more)
                row.push_back(value);
            return w_.Insert("CfgValidationRules", row);
        };
        rule("Offense", 2, 1, "OffenseStatus", "Offense Report",
             "An offense status should be chosen before the report is approved.");
        rule("Offense", 6, 0, "OCCUR_DATE", "Offense Report",
             "The occurrence date cannot be in the future.",
             {{"DateNoPast", false}, {"DateNoFuture", true}});
        // The key is kept because this rule has its conditions in a table of their own: for a
        // person with code V, one row asks for SEX and one for RACE.
        const QString victim =
            rule("Off_Per", 1, 0, "CODE", "Persons", "A victim's race and sex are required.");
        // Numbers the conditions within their group from 1. The first gets LogicalOperator 0 and
        // those after it 1, so another required column needs no more than its name in the list.
        int member = 0;
        for (const char* required : {"SEX", "RACE"}) {
            ++member;
            w_.Insert("CfgValidationRulesDepData", {{"UniqueFKey", victim},
                                                    {"GroupName", 1},
                                                    {"GroupMember", member},
                                                    {"LogicalOperator", member == 1 ? 0 : 1},
                                                    {"IfFieldNameDataRule", 2},
                                                    {"IfFieldNameIsValue", "V"},
                                                    {"ThenFieldNameDataRule", 0},
                                                    {"ThenFieldName", required}});
        }
        rule("Off_Per", 2, 1, "ETHNICITY", "Persons", "A person's ethnicity should be entered.");
        // The statement sets @Result to 1 when either column has text and to 0 otherwise; ISNULL
        // makes a null count as empty. The stolen pickup has neither VIN nor tag and gives 0,
        // while the witness's car in PersonEditorRows has both and gives 1.
        rule("Off_Veh", 8, 0, "VIN", "Vehicles", "A vehicle needs its VIN or its tag number.",
             {{"SQLStatement",
               "SELECT @Result = CASE WHEN ISNULL(VIN,'') <> '' OR ISNULL(TAG,'') <> '' THEN 1 "
               "ELSE 0 END FROM Offense..Off_Veh WHERE UniqueKey = @UniqueKey"}});
        rule("Off_Prp", 2, 1, "QUANTITY", "Property",
             "The quantity of a property item should be entered.");
    }

    // One report; returns its key.
    QString Report(int year, const char* description, const char* unit, bool finished,
                   const char* approved, int status, const Row& extra = {}) {
        // The subscript operator starts a new year at 0, so the first report of a year gets 1.
        // Calls and ArrestForImport raise the same counter to reserve numbers for which no report
        // is written.
        const int sequence = ++lastNumber_[year];
        const QString number =
            server::FormatReportNumber(Agency, year, QStringLiteral("OFF"), sequence);
        // Reports of this year lie three days apart, counted back from now: sequence 9, the stolen
        // vehicle, is dated 27 days ago. Those of another year fall on the 10th at 9:30, sequence
        // 1 in February and sequence 4 in May. The remainder keeps the month within 1 to 12, and a
        // 10th exists in each of them.
        const QDateTime reported =
            year == year_ ? now_.addDays(-3 * sequence)
                          : QDateTime(QDate(year, 1 + sequence % 12, 10), QTime(9, 30), Qt::UTC);
        const Employee& officer = Employees[1];
        // The columns a report starts with. The occurrence lies one day before the report date. A
        // status of 0 becomes an empty value instead of a choice number, and the finished state is
        // stored twice, as X or empty text and as a flag, so both must be changed together.
        const QString key =
            w_.Insert("Offense", {{"OFFENSENO", number},
                                  {"OFFDESC", description},
                                  {"DISP01", DispositionOf(description)},
                                  {"REP_DATE", Day(reported)},
                                  {"REP_TIME", reported.time().toString(QStringLiteral("hh:mm"))},
                                  {"OCCUR_DATE", Day(reported.addDays(-1))},
                                  {"OCCUR_TIME", "22:15"},
                                  {"SUP_DATE", Day(reported)},
                                  {"SUP_TIME", "10:00"},
                                  {"OC_HOUSENU", "1200"},
                                  {"OC_STREET", "MAIN ST"},
                                  {"OC_CITY", "TERVALA"},
                                  {"OC_STATE", "FL"},
                                  {"OC_ZONE", "Z1"},
                                  {"OFFREPNO", officer.callNo},
                                  {"OFFREPNAME", Name(officer)},
                                  {"OFFREPUNIT", unit},
                                  {"OFFREPPERNO", officer.perNo},
                                  {"FORWARD", unit},
                                  {"FINISHED", finished ? "X" : ""},
                                  {"OfficerCompleted", finished},
                                  {"SUPAPPROVE", approved},
                                  {"OffenseStatus", status ? QVariant(status) : QVariant()},
                                  {"CHECKEDOUT", false},
                                  {"EnteredInCIC", "N"},
                                  {"ORI", "FL0000000"}});
        // Extra columns are set by an update after the insert, because they may replace values
        // written above, such as OCCUR_DATE or OFFREPNAME, and an insert cannot name a column
        // twice. Without extras the update is left out, as its SET list would be empty.
        if (extra.size() > 0) {
            QStringList sets;
            db::Parameters values = {{QStringLiteral("Key"), key}};
            // One arg call replaces both places of %1, so OCCUR_TIME gives [OCCUR_TIME] =
            // :OCCUR_TIME. The column name becomes part of the SQL text and must be a literal of
            // the caller; the value goes in as a parameter. A column called Key would clash with
            // the parameter of the WHERE clause.
            for (const auto& [column, value] : extra) {
                sets << QStringLiteral("[%1] = :%1").arg(QLatin1String(column));
                values.Set(QLatin1String(column), value);
            }
            connection_.Execute(QStringLiteral("UPDATE Offense SET %1 WHERE UniqueKey = :Key")
                                    .arg(sets.join(QStringLiteral(", "))),
                                values);
        }
        // Later steps hold a report's key and need its number for their OFFENSENO columns. Asking
        // numbers_ for an unknown key adds an empty entry instead of failing, so a report has to
        // be made through this method to be usable there.
        numbers_[key] = number;
        return key;
    }

    void Reports() {
        // Every colour of the main list: not finished, finished and not
        // approved, approved with each status.
        Report(year_, "Burglary of a residence", "PATROL", false, nullptr, 0);
        Report(year_, "Theft of a bicycle", "PATROL", true, nullptr, 0);
        // Odd statuses go to this year and even ones to the year before, four each. The unit is
        // TRAFFIC where the status divides by three, that is for 8001, 8004 and 8007, and CID for
        // the others. PersonEditorRows and StateSubmission later look for the one with status
        // 8001.
        for (int status = 8001; status <= 8008; ++status)
            Report(status % 2 ? year_ : year_ - 1, "Battery", status % 3 ? "CID" : "TRAFFIC", true,
                   "X", status, {{"SUPNAME", Name(Employees[0])}, {"SUPNO", Employees[0].callNo}});
        Report(year_, "Vehicle burglary (checked out)", "PATROL", true, nullptr, 0,
               {{"CHECKEDOUT", true},
                {"CHECKEDOUTON", now_},
                {"CHECKEDOUTUSER", DemoOfficer.userName}});
        const QString restricted =
            Report(year_, "Narcotics investigation (restricted)", "CID", false, nullptr, 0,
                   {{"INVASSPERNO", Employees[0].perNo},
                    {"INVASSNAME", Name(Employees[0])},
                    {"INVASSNO", Employees[0].callNo},
                    {"OFFREPPERNO", Employees[3].perNo},
                    {"OFFREPNAME", Name(Employees[3])}});
        // The restriction goes by number and not by key, with the offense number serving as case
        // number too. 88001 is the choice Investigators Only.
        w_.Insert("CaseRestrictedAccess", {{"CaseNumber", numbers_[restricted]},
                                           {"OffenseNumber", numbers_[restricted]},
                                           {"AccessRestriction", 88001}});
        CaseManagement(numbers_[restricted]);
        const QString stolen =
            Report(year_, "Stolen vehicle", "PATROL", true, nullptr, 0, {{"EnteredInCIC", "Y"}});
        Involvements(stolen);
        // The new report is made first, as an argument, so its key and number exist before the
        // rows that need them are added. The stolen vehicle has to exist already, because its
        // number goes into the burglary's linked-report row.
        BusinessBurglary(Report(year_, "Burglary of a business", "PATROL", false, nullptr, 0),
                         stolen);
        Attachments(stolen);
        // Must follow Involvements, which creates the vehicle and property rows that this step
        // updates.
        NarrativeTexts(stolen);
    }

    // The case-management variation's configuration, and the narcotics case
    // worked with it: a team, tasks, a solvability row and logged hours.
    void CaseManagement(const QString& caseNumber) {
        const std::pair<int, const char*> roles[] = {{111001, "Lead Investigator"},
                                                     {111002, "Assisting Investigator"},
                                                     {111003, "Evidence Technician"},
                                                     {111004, "Analyst"}};
        int priority = 0;
        for (const auto& [id, description] : roles)
            w_.Insert("CfgCaseRoles", {{"ChoiceID", id},
                                       {"Description", description},
                                       {"Include", true},
                                       {"Priority", ++priority}});
        const char* questions[] = {"Is there a witness?",
                                   "Is a suspect named?",
                                   "Can a suspect be described?",
                                   "Is there a suspect vehicle?",
                                   "Is there physical evidence?",
                                   "Is there video of the offense?",
                                   "Is stolen property traceable?",
                                   "Is there a known modus operandi?"};
        // Read side by side with the questions, so both lists need the eight entries that the loop
        // runs over. The included weights add up to 43, since the last question, of weight 1, is
        // written with Include off.
        const int weights[] = {5, 10, 6, 4, 8, 7, 3, 1};
        for (int i = 0; i < 8; ++i)
            w_.Insert("CfgSolvabilityQuestions", {{"QuestionText", questions[i]},
                                                  {"Weight", weights[i]},
                                                  {"SortOrder", i + 1},
                                                  {"Include", i != 7}});
        // The score bands join without gap or overlap from 0 to 99. A score of 12 falls into 10 to
        // 19 and gives status 8002 with 21 and 30 days; a score of 20 already belongs to the last
        // band and gives status 8001 with 14 and 14.
        const struct {
            int low, high, status, suspenseDays, reviewDays;
        } recommendations[] = {{0, 9, 8008, 30, 0}, {10, 19, 8002, 21, 30}, {20, 99, 8001, 14, 14}};
        for (const auto& r : recommendations)
            w_.Insert("CfgSolvabilityRecommendations", {{"ScoreLow", r.low},
                                                        {"ScoreHigh", r.high},
                                                        {"CaseStatusChoiceID", r.status},
                                                        {"SuspenseDays", r.suspenseDays},
                                                        {"ReviewDays", r.reviewDays}});
        // Keeps the key of the first activity, on which both time-log rows are booked. The test
        // for an empty string is what picks it, so Interview has to stay first in the list.
        QString interview;
        for (const char* activity : {"Interview", "Surveillance", "Evidence processing",
                                     "Report writing", "Court preparation"}) {
            const QString key = w_.Insert(
                "CfgCaseActivity", {{"Description", activity},
                                    {"Include", QLatin1String(activity) != "Court preparation"}});
            if (interview.isEmpty()) interview = key;
        }

        // The case counts as assigned ten days ago. The solvability dates below are reckoned from
        // that day: 14 days of suspense end 4 days from now, and the 30 days to the ReviewDate end
        // 20 days from now. Moving the assignment means moving both.
        const QDateTime assigned = now_.addDays(-10);
        w_.Insert("CaseInvTeam", {{"CaseNumber", caseNumber},
                                  {"PerNo", DemoAdministrator.perNo},
                                  {"RoleID", 111001},
                                  {"DateAssigned", assigned}});
        w_.Insert("CaseInvTeam",
                  {{"CaseNumber", caseNumber}, {"PerNo", "00400"}, {"RoleID", 111002}});
        w_.Insert("CaseInvTasks", {{"CaseNumber", caseNumber},
                                   {"Description", "Interview the informant"},
                                   {"AssignedToPerNo", "00400"},
                                   {"AssignedByPerNo", DemoAdministrator.perNo},
                                   {"DateAssigned", assigned},
                                   {"DateCompleted", now_.addDays(-2)},
                                   {"Completed", true}});
        w_.Insert("CaseInvTasks", {{"CaseNumber", caseNumber},
                                   {"Description", "Request the laboratory results"},
                                   {"AssignedToPerNo", DemoAdministrator.perNo},
                                   {"AssignedByPerNo", DemoAdministrator.perNo},
                                   {"DateAssigned", assigned},
                                   {"DateDue", now_.addDays(7)},
                                   {"Completed", false}});
        w_.Insert("CaseSolvability", {{"CaseNumber", caseNumber},
                                      {"Score", 0},
                                      {"SuspenseDays", 14},
                                      {"ReviewDays", 30},
                                      {"SuspenseDate", now_.addDays(4)},
                                      {"ReviewDate", now_.addDays(20)}});
        // The end is computed from the hours, which keeps an entry's span equal to its
        // InvestigationHours: 1.5 hours give 5400 seconds and 2.25 give 8100. Both values are
        // exact in binary, so the cast to whole seconds loses nothing.
        for (const auto& [daysAgo, hours] : {std::pair{3, 1.5}, std::pair{1, 2.25}}) {
            const QDateTime begin = now_.addDays(-daysAgo);
            w_.Insert("CaseInvTimeLog", {{"CaseNumber", caseNumber},
                                         {"CreatedDateTime", begin},
                                         {"EventBeginDateTime", begin},
                                         {"EventEndDateTime", begin.addSecs(qint64(hours * 3600))},
                                         {"PerNo", DemoAdministrator.perNo},
                                         {"CfgCaseActivityFKey", interview},
                                         {"InvestigationHours", hours}});
        }
    }

    // What the narrative editor and its insert texts show: narratives of a
    // known type, an approved supplement of the stolen vehicle, the values
    // its outline reads, and the outline's template, whose left-out
    // characters (38, 93-94, 165-167, 249, 270, 309-310) are line ends.
    void NarrativeTexts(const QString& stolen) {
        db::Parameters report = {{QStringLiteral("Report"), stolen}};
        const Employee& officer = Employees[3];
        const Employee& supervisor = Employees[0];
        // Sort order 2, because Involvements has written the first narrative;
        // StolenVehicleNarratives goes on with 3 and 4. Unlike the first one it is approved, and
        // so it carries the supervisor's name, date and time.
        w_.Insert("Off_Nar",
                  {{"OFFENSENO", numbers_[stolen]},
                   {"OffenseReportUniqueFKey", stolen},
                   {"SORTORDER", 2},
                   {"DATE", Day(now_)},
                   {"TIME", now_},
                   {"TYPE", "S"},
                   {"NarrativeDescription", "RECOVERY"},
                   {"NARRATIVE",
                    "The pickup was found abandoned behind the feed store.\r\nThe ignition was "
                    "punched; the owner was told."},
                   {"OFFREPNAME", Name(officer)},
                   {"OFFREPNO", officer.callNo},
                   {"OFFREPPERNO", officer.perNo},
                   {"REPTAKER", DemoDeputy.userName},
                   {"REPTAKERPERNO", officer.perNo},
                   {"FINISHED", true},
                   {"Approved", true},
                   {"SUPNAME", Name(supervisor)},
                   {"SUPDATE", Day(now_)},
                   {"SUPTIME", now_.toString(QStringLiteral("hh:mm"))}});
        // No tag or VIN: the validation demo counts that error.
        connection_.Execute(
            QStringLiteral("UPDATE Off_Veh SET CODE1 = 'V', CODE2 = 'SV', MAKE = 'FORD', MODEL = "
                           "'F150', BODYSTYLE = 'PK', DOORS = '2', IS_GOOD = 1 WHERE "
                           "OffenseReportUniqueFKey = :Report"),
            report);
        // This update and the one before it select by report and not by row, so they change each
        // vehicle and property row the report has. That fits only while these are just the pickup
        // and the laptop. The witness's car, the handgun and the bicycles are added by later steps
        // and must stay later.
        connection_.Execute(QStringLiteral("UPDATE Off_Prp SET NCICCODE = 'CP' WHERE "
                                           "OffenseReportUniqueFKey = :Report"),
                            report);
        connection_.Execute(
            QStringLiteral("UPDATE Offense SET WEAPON_01 = 1 WHERE UniqueKey = :Report"), report);
        w_.Insert("OFF_NARI",
                  {{"DESCRIPTION", "CASE OUTLINE"}, {"INSERT_TEXT", OutlineTemplate()}});
        w_.Insert("OFF_NARI", {{"DESCRIPTION", "SUPPLEMENTAL HEADER"},
                               {"INSERT_TEXT", "Made from the report when inserted."}});
    }

    // The narratives section's colours and rights on the stolen vehicle: a
    // finished narrative waiting for approval (red) and an investigative one
    // that a user without the case right may not open.
    void StolenVehicleNarratives() {
        // Finds the report again by its description, as its key is not kept in a member. The
        // description has to stay unique among the reports, since KeyOf would otherwise return
        // whichever key sorts first.
        const QString report = KeyOf("Offense", "OFFDESC", "Stolen vehicle");
        const Employee& officer = Employees[3];
        const Employee& investigator = Employees[0];
        // Writes the columns the two narratives share. Name, call number and personnel number come
        // from one employee, so they agree with each other, and both narratives are marked
        // finished; order, type, author and approval are what the calls vary.
        const auto narrative = [&](int order, const char* type, const char* description,
                                   const char* text, const Employee& author, bool approved) {
            w_.Insert("Off_Nar", {{"OFFENSENO", numbers_[report]},
                                  {"OFFENSENOB", numbers_[report]},
                                  {"OffenseReportUniqueFKey", report},
                                  {"SORTORDER", order},
                                  {"DATE", Day(now_)},
                                  {"TIME", now_},
                                  {"EDITDATE", Day(now_)},
                                  {"EDITTIME", now_},
                                  {"TYPE", type},
                                  {"NarrativeDescription", description},
                                  {"NARRATIVE", text},
                                  {"OFFREPNAME", Name(author)},
                                  {"OFFREPNO", author.callNo},
                                  {"OFFREPPERNO", author.perNo},
                                  {"REPTAKER", DemoDeputy.userName},
                                  {"REPTAKERPERNO", author.perNo},
                                  {"FINISHED", true},
                                  {"Approved", approved}});
        };
        narrative(3, "S", "OWNER FOLLOW-UP",
                  "The owner called back: a spare key was kept in the glove box.", officer, false);
        narrative(4, "N", "SUSPECT INTERVIEW",
                  "HARLAN admitted taking the pickup to drive to a party.\r\nHe named a second "
                  "person who was with him.",
                  investigator, true);
    }

    // Builds the insert text of CASE OUTLINE. The line ends are part of the data: some are a lone
    // carriage return and others a full pair, and the literal is cut into pieces at those places.
    static QString OutlineTemplate() {
        const QString text = QStringLiteral(
            "CASE OUTLINE\r\nLOCATION OF OCCURRENCE:"
            "\r"
            "\r\nVICTIM(S) ...:\r\n"
            "\r\nSUSPECT(S) ......................:"
            "\r\n"
            "\r\nVEHICLE(S) .........:\r\n"
            "\r\nCHARGES ..................................:"
            "\r\n\r"
            "\r\nWEAPONS ......................................................................:"
            "\r"
            "\r\nPROPERTY ........:"
            "\r"
            "\r\nWITNESS(ES) .......................:"
            "\r\n"
            "\r\nNARRATIVE ..............................:\r\n");
        // Checks the length because positions in the text matter: one more dot would shift the
        // line ends behind it. Q_ASSERT does nothing in a build with QT_NO_DEBUG, so a changed
        // length shows up only in a debug run.
        Q_ASSERT(text.size() == 355);
        return text;
    }

    // What the status steps work on: a user whose rights end at the reports,
    // location categories that lead their types, and a report before and
    // after finishing with its narratives.
    void StatusWorkflow() {
        w_.Insert("Users",
                  {{"UserName", DemoDeputy.userName},
                   {"PerNo", DemoDeputy.perNo},
                   {"UseWindowsAuthentication", false},
                   {"EncryptedPassword", server::HashPassword(QLatin1String(DemoDeputy.password))},
                   {"PwdLastChanged", now_},
                   {"PwdChangeNow", false}});
        // Full access to three OFFENSE sections. This user's rights on the case pages follow in
        // NarcoticsCaseCallAndEvidence and the right to subject-resistance reports in
        // ResistingArrest, so a change of his rights has to look at these steps together.
        for (const char* section : {"OFFENSE_REPORTS", "CIC", "EVP_SUBMITPRINT"})
            w_.Insert("AccessV4", {{"SUITE", "RMS"},
                                   {"MODULE", "OFFENSE"},
                                   {"SECTION", section},
                                   {"LEVEL", "FA"},
                                   {"PERNO", DemoDeputy.perNo}});
        w_.Insert("OFF_USER", {{"USERNAME", DemoDeputy.userName}, {"FORWARDTO", "PATROL"}});

        // Categories in group 3, each naming the group of its types (3 × 100 + n).
        const std::pair<const char*, QStringList> categories[] = {
            {"Residential", {"Residence", "Apartment"}},
            {"Public Way", {"Highway", "Street"}},
            {"Commercial", {"Parking Lot", "Store"}}};
        int category = 0;
        for (const auto& [description, types] : categories) {
            // A category's types form a group of their own. Residential, the first, is choice 3001
            // with subgroup 301 and the types 301001 and 301002. Commercial is 3003 with subgroup
            // 303, so Store is 303002.
            const int subGroup = 300 + ++category;
            w_.Insert("CfgChoices", {{"GroupID", 3},
                                     {"ChoiceID", 3000 + category},
                                     {"SubGroupID", subGroup},
                                     {"LongDescr", description},
                                     {"Include", true},
                                     {"Default", category == 1},
                                     {"Priority", category}});
            for (int n = 1; n <= types.size(); ++n)
                w_.Insert("CfgChoices", {{"GroupID", subGroup},
                                         {"ChoiceID", subGroup * 1000 + n},
                                         {"LongDescr", types[n - 1]},
                                         {"Include", true},
                                         {"Default", n == 1},
                                         {"Priority", n}});
        }

        // Residential and its type Residence, by the numbers made above. The two have to belong
        // together: the first three digits of the type are the subgroup of the category. Both
        // reports below get them as extra columns.
        const Row located = {{"LocationCategory", 3001}, {"LocationType", 301001}};
        const QString unfinished =
            Report(year_, "Vandalism", "PATROL", false, nullptr, 8001, located);
        Narrative(unfinished, 1, "Someone spray-painted the garage door overnight.", false, false);
        const QString finished =
            Report(year_, "Theft from a vehicle", "PATROL", true, nullptr, 8001, located);
        Narrative(finished, 1, "A purse was taken from the unlocked car in the driveway.", true,
                  false);
        Narrative(finished, 2, "A neighbour's camera shows a man on a bicycle at 3 a.m.", true,
                  false);
    }

    // The general offense codes and the charge and weapon choices, and the
    // stolen vehicle's charge and the handgun linked to HARLAN and to it.
    void ChargesAndWeapons() {
        const std::pair<const char*, const char*> offenseCodes[] = {
            {"L", "Conspiracy to Attempt"},
            {"M", "Accessory to Attempt"},
            {"Q", "Principal to Attempt"},
            {"A", "Attempt"},
            {"B", "Assault"},
            {"C", "Conspiracy"},
            {"F", "Facilitate"},
            {"P", "Principal"},
            {"S", "Solicitation"},
            {"T", "Threat"},
            {"X", "Aid & Abet"},
            {"Y", "Accessory before the fact"},
            {"Z", "Accessory after the fact"},
            {"N", "Not Applicable"}};
        for (const auto& [goc, description] : offenseCodes)
            w_.Insert("CFGGOC", {{"GOC", goc}, {"DESCRIPTION", description}});
        const ChoiceGroup groups[] = {
            {7, {"Secured", "Unsecured", "Unknown"}},
            {36, {"None (No Bias)", "Anti-White", "Anti-Black", "Anti-Jewish"}},
            {45, {"Automatic", "Semi-Automatic", "Loaded", "Sawed-Off", "Scope"}},
            {47,
             {"Buying/Receiving", "Distributing/Selling", "Juvenile Gang Involvement", "Other Gang",
              "None/Unknown"}},
            {61, {"Victim's Residence", "Offender's Residence", "Vehicle", "Other"}},
        };
        // Writes the same rows as Choices would, with the first description of each group as its
        // default.
        for (const ChoiceGroup& g : groups)
            for (int n = 1; n <= g.descriptions.size(); ++n)
                w_.Insert("CfgChoices", {{"GroupID", g.group},
                                         {"ChoiceID", g.group * 1000 + n},
                                         {"LongDescr", g.descriptions[n - 1]},
                                         {"Include", true},
                                         {"Default", n == 1},
                                         {"Priority", n}});

        // Reads one value from a row that must exist: unlike First, it neither tests the row count
        // nor trims the text. This is why the step has to come after Reports.
        const auto value = [this](const char* sql) {
            return connection_.Query(QLatin1String(sql))->Value(0, 0).toString();
        };
        const QString report =
            value("SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Stolen vehicle'");
        // The join ties the person to the stolen vehicle's report, so a person of the same last
        // name on another report is not taken.
        const QString harlan = value(
            "SELECT P.UNIQUEKEY FROM Off_Per P JOIN Offense O ON O.UniqueKey = "
            "P.OffenseReportUniqueFKey WHERE O.OFFDESC = 'Stolen vehicle' AND P.LNAME = 'HARLAN'");
        const QString number = numbers_[report];
        // The codes come from the maps that Statutes filled; for statute 2 they are state code
        // 2399, UCR CodeID 3 and NIBRS CodeID 4. CHARGENUM and FSS_RecNo both hold the statute's
        // number.
        const QString charge = w_.Insert("Off_Afss", {{"OFFENSENO", number},
                                                      {"OFFENSENOB", number},
                                                      {"OffenseReportUniqueFKey", report},
                                                      {"CHARGENUM", 2},
                                                      {"FSN", "812.014"},
                                                      {"FSDESC", "Theft"},
                                                      {"FCICCODEV", stateCode_[2]},
                                                      {"ACL", "M"},
                                                      {"UCRTYPE", ucrCode_[2]},
                                                      {"NIBRSTYPE", nibrsCode_[2]},
                                                      {"COUNTS", 1},
                                                      {"GOC", "N"},
                                                      {"FSS_RecNo", 2},
                                                      {"Priority", 1}});
        // A handgun, 44001, with the features 45002, Semi-Automatic, and 45003, Loaded, of the
        // group above. The make, model, calibre, finish and type are repeated for the seized
        // handgun in StolenVehicleProperty, so that both rows describe one weapon; change them
        // together.
        const QString weapon = w_.Insert("OFF_WEAPON", {{"OFFENSENO", number},
                                                        {"PRIORITY", 1},
                                                        {"WEAPON", 44001},
                                                        {"WEAPONFEATURE1", 45002},
                                                        {"WEAPONFEATURE2", 45003},
                                                        {"WEAPONDESCR", "BLACK PISTOL"},
                                                        {"FirearmMake", "SMITH & WESSON"},
                                                        {"FirearmModelNo", "M&P9"},
                                                        {"FirearmCaliber", "9MM"},
                                                        {"FirearmType", "PI"},
                                                        {"FirearmFinish", "BL"},
                                                        {"FirearmBarrelLength", "4.5\""}});
        // LINK can hold the key of a person or of a charge, and LINKTYPE says which: P or C. Both
        // rows share the weapon's key, so the one handgun is linked to the suspect and to the
        // theft.
        for (const auto& [link, type] : {std::pair{harlan, "P"}, {charge, "C"}})
            w_.Insert(
                "Off_WeaponXref",
                {{"OFFENSENO", number}, {"WEAPONID", weapon}, {"LINK", link}, {"LINKTYPE", type}});
    }

    // A weapon behind the linked one: deleting the first closes up the list.
    void StolenVehicleSecondWeapon() {
        const QString report =
            connection_
                .Query(QStringLiteral(
                    "SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
                ->Value(0, 0)
                .toString();
        // Tied to the report by its number alone. Priority 2 continues the list that
        // ChargesAndWeapons began, and 44002 is the choice Knife/Cutting Instrument. No
        // Off_WeaponXref row is written for it, so this weapon is linked to nothing.
        w_.Insert("OFF_WEAPON", {{"OFFENSENO", numbers_[report]},
                                 {"PRIORITY", 2},
                                 {"WEAPON", 44002},
                                 {"WEAPONDESCR", "FOLDING KNIFE"}});
    }

    void Narrative(const QString& report, int order, const char* text, bool finished,
                   bool approved) {
        const Employee& officer = Employees[3];
        w_.Insert("Off_Nar", {{"OFFENSENO", numbers_[report]},
                              {"OffenseReportUniqueFKey", report},
                              {"SORTORDER", order},
                              {"DATE", Day(now_)},
                              {"TIME", now_},
                              {"TYPE", "I"},
                              {"NARRATIVE", text},
                              {"OFFREPNAME", Name(officer)},
                              {"OFFREPNO", officer.callNo},
                              {"OFFREPPERNO", officer.perNo},
                              {"REPTAKER", DemoDeputy.userName},
                              {"REPTAKERPERNO", officer.perNo},
                              {"Approved", approved},
                              {"FINISHED", finished}});
    }

    // The report whose business, charges, weapon, associated report and
    // assisting officer fill the sections that the stolen vehicle leaves empty.
    void BusinessBurglary(const QString& report, const QString& associated) {
        const QString number = numbers_[report];
        // The burglary comes first and so gets priority 1, the theft priority 2. The business rows
        // find the burglary again by its statute number, 810.02.
        const std::tuple<int, const char*, const char*> charges[] = {{4, "810.02", "Burglary"},
                                                                     {2, "812.014", "Theft"}};
        int priority = 0;
        for (const auto& [chargeNum, fsn, description] : charges)
            w_.Insert("Off_Afss", {{"OFFENSENO", number},
                                   {"OffenseReportUniqueFKey", report},
                                   {"CHARGENUM", chargeNum},
                                   {"FSN", fsn},
                                   {"FSDESC", description},
                                   {"FCICCODEV", stateCode_[chargeNum]},
                                   {"UCRTYPE", ucrCode_[chargeNum]},
                                   {"NIBRSTYPE", nibrsCode_[chargeNum]},
                                   {"COUNTS", 1},
                                   {"Priority", ++priority}});
        // Needs the charges written above, because it looks up the burglary's key to relate that
        // charge to the victim business.
        BusinessBurglaryBusinesses(report);
        w_.Insert("Off_Weapon", {{"OFFENSENO", number},
                                 {"WEAPON", 44003},
                                 {"WEAPONDESCR", "RED CROWBAR"},
                                 {"PRIORITY", 1}});
        // Both reports are named by number. The row leads from the burglary to the stolen vehicle,
        // and no row is written for the opposite direction.
        w_.Insert("RMS_Linked_Reports",
                  {{"ReportNum", number},
                   {"LinkToReportNum", numbers_[associated]},
                   {"Date", Day(now_)},
                   {"Time", now_},
                   {"UserName", DemoAdministrator.userName},
                   {"UserPerNo", DemoAdministrator.perNo},
                   {"Comment", "The stolen pickup was seen leaving the store."}});
        const Employee& assisting = Employees[3];
        // The assisting officer is stored with values copied from the employee table. IDNo is cut
        // from the personnel number in the same way as the badge number in People, so 00400 gives
        // 400.
        w_.Insert("Off_Agencies", {{"OffenseNo", number},
                                   {"OffenseReportUniqueFKey", report},
                                   {"PerNo", assisting.perNo},
                                   {"Rank", assisting.rank},
                                   {"Name", Name(assisting)},
                                   {"CallNo", assisting.callNo},
                                   {"IDNo", QString::fromLatin1(assisting.perNo).mid(2)},
                                   {"AgencyAbbrev", Agency},
                                   {"Agency", AgencyName},
                                   {"Unit", assisting.unit}});
    }

    // The business burglary's businesses: ACME HARDWARE, the victim, at the
    // address it had before the index's newer one (so that "&Update From MBI"
    // changes it), with a victim type and the burglary as its related charge;
    // and an unlinked commercial business. With the business and victim types.
    void BusinessBurglaryBusinesses(const QString& report) {
        // The rows below take their numbers from these two groups: 37002, Business, as victim
        // type, and 49006, Victim, and 49001, Commercial, as business types.
        Choices({37,
                 {"Individual", "Business", "Financial Institution", "Government",
                  "Religious Organization", "Society/Public", "Other", "Unknown"}});
        Choices({49,
                 {"Commercial", "Financial Institution", "Government", "Industrial", "Religious",
                  "Victim"}});
        const QString number = numbers_[report];
        // First would give an empty string without the charge, and the cross-reference below would
        // then name no charge; BusinessBurglary therefore writes its charges before calling this.
        const QString burglary =
            First(QStringLiteral("SELECT UniqueKey FROM Off_Afss WHERE OffenseReportUniqueFKey = "
                                 ":Report AND FSN = '810.02'"),
                  {{QStringLiteral("Report"), report}});
        // MBINO ties the row to the master index's business of the same number, which MasterNames
        // wrote with another street and phone. Making the two rows equal would leave the update
        // from the index nothing to change.
        const QString acme = w_.Insert("Off_Business", {{"OFFENSENO", number},
                                                        {"OffenseReportUniqueFKey", report},
                                                        {"MBINO", "MBI000010"},
                                                        {"BUSINESSTYPE", 49006},
                                                        {"VICTIMTYPE", 37002},
                                                        {"BUSINESS", "ACME HARDWARE"},
                                                        {"CONTACT", "LENA ORTIZ"},
                                                        {"PHONE", "8505550142"},
                                                        {"STREETNUM", "450"},
                                                        {"STREET", "BAY DR"},
                                                        {"CITY", "TERVALA"},
                                                        {"STATE", "FL"},
                                                        {"ZIP", "32000"},
                                                        {"GEOAREA", "Z1"}});
        w_.Insert(
            "Off_BusChargeXref",
            {{"BUSINESSID", acme}, {"CHARGEID", burglary}, {"Priority", 1}, {"OffenseNo", number}});
        // A number from NoLinkNumber in place of one from the master index is what makes this
        // business unlinked. It has no victim type and no related charge.
        w_.Insert("Off_Business", {{"OFFENSENO", number},
                                   {"OffenseReportUniqueFKey", report},
                                   {"MBINO", NoLinkNumber(1)},
                                   {"BUSINESSTYPE", 49001},
                                   {"BUSINESS", "HARBOR DINER"},
                                   {"CONTACT", "SAM PRICE"},
                                   {"PHONE", "8505550177"},
                                   {"STREETNUM", "460"},
                                   {"STREET", "BAY DR"},
                                   {"CITY", "TERVALA"},
                                   {"STATE", "FL"},
                                   {"ZIP", "32000"},
                                   {"GEOAREA", "Z1"}});
    }

    // The stolen-vehicle report's files, as the attachments frame adds them:
    // a photograph and the owner's statement added by the lieutenant, a web
    // address and an empty file added by the officer.
    void Attachments(const QString& report) {
        // Gives the web attachment both its file name and its contents through TdtmAttachments, so
        // the stored file has the form which that class produces, and it is stored as the
        // attachment's comment as well.
        const QString address = QStringLiteral("https://records.example.org/vehicles/ABC1234.html");
        const struct {
            const char* perNo;
            QString fileName;
            // Empty but not null for the last file: a QByteArray made from an empty literal has
            // size 0 and isNull is false, whereas a default-constructed one is null.
            QByteArray bytes;
            QVariant comments;
        } files[] = {
            {DemoAdministrator.perNo, QStringLiteral("vehicle.jpg"), VehiclePhoto(),
             QStringLiteral("The truck where it was found")},
            {DemoAdministrator.perNo, QStringLiteral("statement.txt"),
             "I parked my truck in front of the house at 10 p.m. In the morning it was gone.\r\n",
             QStringLiteral("Owner's statement")},
            {DemoOfficer.perNo, TdtmAttachments::URLFileName(address),
             TdtmAttachments::URLFileContents(address), address},
            {DemoOfficer.perNo, QStringLiteral("empty.txt"), QByteArray(""), QVariant()},
        };
        // Added an hour ago, five minutes apart.
        QDateTime added = now_.addSecs(-3600);
        // The attachment belongs to its report by offense number, although the column is called
        // AttachedToFKey. AddedByFKey likewise holds a personnel number and not a row key.
        for (const auto& file : files) {
            w_.Insert("CaseAttachments", {{"AttachedToFKey", numbers_[report]},
                                          {"FileName", file.fileName},
                                          {"Attachment", file.bytes},
                                          {"Comments", file.comments},
                                          {"AddedByFKey", file.perNo},
                                          {"DateAdded", added}});
            // The four files are dated 60, 55, 50 and 45 minutes before now, so sorting by date
            // gives the order of the table.
            added = added.addSecs(300);
        }
    }

    // The stolen-vehicle report's persons, property and vehicle, with their
    // links to the arrest, pawn, master-index and crime-information records.
    void Involvements(const QString& report) {
        const QString number = numbers_[report];
        const QString yy = QString::number(year_ % 100).rightJustified(2, u'0');
        // The birth year lies 15 years before the current one, which keeps the suspect a juvenile
        // whenever the demo is made. The master-name number is the one MasterNames gives the same
        // person, and the arrest rows below repeat it.
        const QString suspect =
            w_.Insert("Off_Per", {{"OFFENSENO", number},
                                  {"OffenseReportUniqueFKey", report},
                                  {"CODE", "S"},
                                  {"LNAME", "HARLAN"},
                                  {"FNAME", "TREVOR"},
                                  {"DOB", QDateTime(QDate(year_ - 15, 4, 2), QTime(0, 0), Qt::UTC)},
                                  {"SEX", "M"},
                                  {"RACE", "W"},
                                  {"ECSOID", "MNI000123"},
                                  // Persons section: the age cell shows the juvenile.
                                  {"AGEONDATE", 15}});
        // SEX and RACE are absent here, so the rule for victims finds an error on this report.
        // Filling them in would change what the validation demo counts.
        const QString victim = w_.Insert(
            "Off_Per", {{"OFFENSENO", number},
                        {"OffenseReportUniqueFKey", report},
                        {"CODE", "V"},
                        {"LNAME", "DOE"},
                        {"FNAME", "JANE"},
                        {"DOB", QDateTime(QDate(year_ - 40, 9, 12), QTime(0, 0), Qt::UTC)},
                        {"ECSOID", QStringLiteral("NOLINK%10000001").arg(yy)}});
        // The names come first, as the argument of the call: the vehicle index links to the
        // suspect's master-name key, which MasterNames returns, and to the hardware store that it
        // writes along the way.
        MasterVehicles(MasterNames());
        const QString stolenVehicle = StolenVehicle(number, report, victim);
        // Points at the vehicle row by key, which is why StolenVehicle returns it. 105001 is the
        // action Entered into CIC. The description shows the tag from the vehicle index, while the
        // report's own vehicle row has none.
        w_.Insert("CIC_Entry", {{"ReportFKey", report},
                                {"ItemFKey", stolenVehicle},
                                {"ReportType", "O"},
                                {"NICNumber", "V123456789"},
                                {"ItemCategory", 4},  // a vehicle
                                {"EventCategory", 105001},
                                {"Method", 0},
                                {"ItemDescription", "FORD F150 ABC1234"},
                                {"EventDateTime", now_},
                                {"USERPERNO", DemoOfficer.perNo},
                                {"ReportNumber", number}});
        w_.Insert("Off_Prp", {{"OFFENSENO", number},
                              {"OffenseReportUniqueFKey", report},
                              {"CODE", "S"},
                              {"DESCRIPT", "Laptop computer"},
                              {"BRAND", "ACME"},
                              {"SERNO", "SN-4471"}});
        // The same serial number as the laptop above. That match is what the confirmed pawn hit in
        // StolenVehicleProperty records, so both numbers and the text of the hit belong together.
        w_.Insert("PAWN_PRP", {{"PAWNTICKNO", "PT-1001"},
                               {"SERNO", "SN-4471"},
                               {"DESCRIPT", "Laptop"},
                               {"BRAND", "ACME"}});
        const Employee& officer = Employees[3];
        w_.Insert("Off_Nar",
                  {{"OFFENSENO", number},
                   {"OffenseReportUniqueFKey", report},
                   {"SORTORDER", 1},
                   {"DATE", Day(now_)},
                   {"TIME", now_},
                   {"TYPE", "I"},
                   {"NARRATIVE", "The victim reported her green pickup stolen from the driveway."},
                   {"OFFREPNAME", Name(officer)},
                   {"OFFREPNO", officer.callNo},
                   {"OFFREPPERNO", officer.perNo},
                   {"REPTAKER", DemoDeputy.userName},
                   {"REPTAKERPERNO", officer.perNo},
                   {"Approved", false}});
        // The number 1 is written out here, which is why the counter is set to 1 at the end of
        // this method instead of being raised. PersonEditorRows finds the arrest again by this
        // number and adds the officer, the date and the arrestee's name.
        const QString arrest = w_.Insert(
            "Arrest",
            {{"ArrestNo", server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), 1)},
             {"ArrestType", "A"},
             {"Finished", "X"},
             {"ECSOID", "MNI000123"}});
        // Links the arrest to the report's suspect through the key of the report person. This row
        // is the link and has code S; the arrest's own arrestee, with code A, is a second row that
        // LinkArrestee adds.
        w_.Insert("Arr_Per", {{"ArrestReportUniqueFKey", arrest},
                              {"OffenseReportPersonUniqueFKey", suspect},
                              {"ArrestNo",
                               server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), 1)},
                              {"ECSOID", "MNI000123"},
                              {"CODE", "S"},
                              {"SHOWCODE", "S"}});
        lastArrest_ = 1;
    }

    // The codes a vehicle's editor and the index's window pick from.
    void VehicleCodes() {
        for (const auto& [code, description] : {std::pair{"WHI", "White"},
                                                {"RED", "Red"},
                                                {"BLU", "Blue"},
                                                {"SIL", "Silver"},
                                                {"GRY", "Gray"}})
            w_.Insert("VEHCLR", {{"CODE", code}, {"DESCRIPT", description}});
        for (const auto& [code, style] : {std::pair{"4D", "4 Door"},
                                          {"2D", "2 Door"},
                                          {"PK", "Pickup"},
                                          {"SU", "Sport Utility"},
                                          {"VN", "Van"}})
            w_.Insert("VEHSTYLE", {{"CODE", code}, {"BODYSTYLE", style}});
        // Condition, area stolen and ownership verification.
        const ChoiceGroup groups[] = {
            {29, {"Excellent", "Good", "Fair", "Poor", "Damaged"}},
            {30, {"Driveway", "Parking Lot", "Street", "Garage"}},
            {31, {"Registration", "Title", "Owner Statement", "Other"}},
        };
        // Written without Choices because none of these descriptions is marked as a default. The
        // numbering is the same, so the master vehicles' condition 29002 is Good.
        for (const ChoiceGroup& g : groups)
            for (int n = 1; n <= g.descriptions.size(); ++n)
                w_.Insert("CfgChoices", {{"GroupID", g.group},
                                         {"ChoiceID", g.group * 1000 + n},
                                         {"LongDescr", g.descriptions[n - 1]},
                                         {"Include", true},
                                         {"Default", false},
                                         {"Priority", n}});
        for (const char* type :
             {"Automobile", "Truck", "Bus", "Recreational Vehicle", "Other Motor Vehicle"}) {
            const QString key = w_.Insert(
                "CfgPropertyType",
                {{"Description", type}, {"Include", true}, {"Vehicle", true}, {"Firearm", false}});
            // The stolen pickup stores this key as its FK_PropertyType. It is found by the
            // description, so renaming Truck in the list above would leave truckType_ empty
            // without an error.
            if (QLatin1String(type) == u"Truck") truckType_ = key;
        }
        int order = 0;
        for (const auto& [store, display] : {std::pair{"1", "Residence/Home"},
                                             {"2", "Parking Lot/Garage"},
                                             {"3", "Highway/Road/Alley"},
                                             {"4", "Commercial/Office Building"}})
            w_.Insert("CfgLookupChoices", {{"LookupName", "OffenseReportPropertyLocationCode"},
                                           {"StoreValue", store},
                                           {"DisplayValue", display},
                                           {"SortOrder", ++order}});
    }

    // The master vehicle index: HARLAN's pickup and car, ACME HARDWARE's van
    // and two vehicles of no one whose tags begin as the pickup's does.
    void MasterVehicles(const QString& harlan) {
        struct Vehicle {
            const char* number;
            const char* vin;
            const char* make;
            const char* model;
            // Years before the current one, so the model year moves with the date of the seeding:
            // an age of 8 gives 2018 in 2026. StolenVehicle uses the same 8 for the pickup.
            int age;
            const char* style;
            int doors;
            const char* tag;
            const char* colors[3];  // body, top, bottom
            int features[2];        // 0: none
        };
        // The positions matter further down: 0 and 1 become the suspect's vehicles and 2 the
        // hardware store's, while 3 and 4 are linked to nobody. The tags of the last two share the
        // pickup's first three characters, so a search for those three finds three vehicles.
        const Vehicle vehicles[] = {
            {"MVI000045",
             "1FTRX18W1XKA12345",
             "FORD",
             "F150",
             8,
             "PK",
             2,
             "ABC1234",
             {"GRN", "GRN", "BLK"},
             {11, 12}},
            {"MVI000046",
             "1HGCM82633A004352",
             "HONDA",
             "ACCORD",
             5,
             "4D",
             4,
             "ABD2210",
             {"SIL", nullptr, nullptr},
             {0, 0}},
            {"MVI000047",
             "2GCEG25K0N4116621",
             "CHEVROLET",
             "EXPRESS",
             3,
             "VN",
             4,
             "ACM1500",
             {"WHI", nullptr, nullptr},
             {8, 0}},
            {"MVI000048",
             "1N4AL3AP8JC231503",
             "NISSAN",
             "ALTIMA",
             4,
             "4D",
             4,
             "ABC7780",
             {"BLU", nullptr, nullptr},
             {0, 0}},
            {"MVI000049",
             "3C6UR5CL1GG300114",
             "DODGE",
             "RAM",
             10,
             "PK",
             2,
             "ABC0915",
             {"RED", nullptr, nullptr},
             {14, 0}},
        };
        QStringList keys;
        for (const Vehicle& v : vehicles) {
            const QString key = w_.Insert("Vehicle", {{"MVINo", v.number},
                                                      {"VIN", v.vin},
                                                      {"Make", v.make},
                                                      {"Model", v.model},
                                                      {"Year", QString::number(year_ - v.age)},
                                                      {"BodyStyle", v.style},
                                                      {"Doors", v.doors},
                                                      {"Condition", 29002},
                                                      {"RegistrationTag", v.tag},
                                                      {"RegistrationState", "FL"},
                                                      {"CreatedDate", now_}});
            // BodyLocation runs from 1 to 3, one more than the array index. A null colour writes
            // no row, so the pickup gets three colour rows and each of the other vehicles one.
            for (int location = 1; location <= 3; ++location)
                if (v.colors[location - 1])
                    w_.Insert("VehicleColor", {{"VehicleKey", key},
                                               {"BodyLocation", location},
                                               {"Color", v.colors[location - 1]}});
            for (int feature : v.features)
                if (feature != 0)
                    w_.Insert("VehicleFeature", {{"VehicleKey", key}, {"Feature", feature}});
            keys << key;
        }
        // The offset i - 2 dates the link to the pickup two days ago and the link to the car one
        // day ago, so the two differ when sorted by date.
        for (int i : {0, 1})
            w_.Insert("VehiclePerson", {{"VehicleKey", keys[i]},
                                        {"PersonKey", harlan},
                                        {"CreatedDate", now_.addDays(i - 2)}});
        // Row 0 is read without a test of the count, so MasterNames must already have written this
        // business.
        const auto acme = connection_.Query(
            QStringLiteral("SELECT UniqueKey FROM MBI WHERE ECSOBID = 'MBI000010'"));
        w_.Insert(
            "VehicleBusiness",
            {{"VehicleKey", keys[2]}, {"BusinessKey", acme->Value(0, 0)}, {"CreatedDate", now_}});
        // The numeric part of the highest number in the table, MVI000049. The loop does not count
        // it, so a vehicle added above needs this value raised by hand, or the index would give
        // out the same number again.
        lastMasterVehicle_ = 49;
    }

    // The stolen pickup as the victim described it: no VIN or tag yet, which
    // the index's record fills in.
    QString StolenVehicle(const QString& number, const QString& report, const QString& victim) {
        // Returns the row's key for the crime-information entry. MVINo names the pickup of the
        // vehicle index, and the year, body style and colour repeat that record; change both
        // places together.
        return w_.Insert("Off_Veh", {{"OFFENSENO", number},
                                     {"OFFENSENOB", number},
                                     {"OffenseReportUniqueFKey", report},
                                     {"PersonUniqueFKey", victim},
                                     {"CODE1", "V"},
                                     {"CODE2", "SV"},
                                     {"DATE", Day(now_)},
                                     {"MVINo", "MVI000045"},
                                     {"FK_PropertyType", truckType_},
                                     {"YEAR", QString::number(year_ - 8)},
                                     {"MAKE", "FORD"},
                                     {"MODEL", "F150"},
                                     {"BODYSTYLE", "PK"},
                                     {"COLORSOLID", "GRN"}});
    }

    // The master names a search for "HAR" shows, and two businesses. Returns
    // the key of HARLAN, the stolen-vehicle report's juvenile suspect.
    QString MasterNames() {
        // Midnight of the day that many days before now. The address, phone and occupation rows
        // take their DATE from it, which keeps their age the same whenever the demo is made.
        const auto day = [this](int daysAgo) { return Day(now_.addDays(-daysAgo)); };
        const auto born = [](int year, int month, int day) {
            return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
        };
        // The caller says which address is current; it is not derived from the date. That allows a
        // person whose current address is older than another one.
        const auto address = [&](const char* number, const char* houseNu, const char* street,
                                 int daysAgo, bool current) {
            w_.Insert("MNI_ADD", {{"ECSOID", number},
                                  {"HOUSENU", houseNu},
                                  {"STREET", street},
                                  {"CITY", "TERVALA"},
                                  {"STATE", "FL"},
                                  {"ZIP", "32001"},
                                  {"ZONE", "Z1"},
                                  {"DATE", day(daysAgo)},
                                  {"CURRENTADD", current}});
        };
        // The key is returned for the links of the vehicle index. Number, name, birth date, race
        // and sex equal those of the suspect's row on the report, so that report and index
        // describe the same person.
        const QString harlan = w_.Insert("MNI", {{"ECSOID", "MNI000123"},
                                                 {"LNAME", "HARLAN"},
                                                 {"FNAME", "TREVOR"},
                                                 {"DOB", born(year_ - 15, 4, 2)},
                                                 {"RACE", "W"},
                                                 {"SEX", "M"}});
        address("MNI000123", "410", "PALM ST", 200, true);

        // Her current address is the older one.
        w_.Insert("MNI", {{"ECSOID", "MNI000124"},
                          {"LNAME", "HARPER"},
                          {"FNAME", "ELLEN"},
                          {"MNAME", "Q"},
                          {"DOB", born(1978, 3, 14)},
                          {"RACE", "W"},
                          {"SEX", "F"}});
        address("MNI000124", "22", "OAK AVE", 3 * 365, true);
        address("MNI000124", "900", "BAY DR", 30, false);
        // Written before the occupation, which stores this row's key in FKPHONENUM.
        const QString phone = w_.Insert("MNI_PHONE", {{"MniNo", "MNI000124"},
                                                      {"Phone", "8505550142"},
                                                      {"PhoneType", 2},
                                                      {"PrimaryNumber", true},
                                                      {"Date", day(400)}});
        w_.Insert("MNI_OCCU", {{"ECSOID", "MNI000124"},
                               {"TITLE", "CASHIER"},
                               {"BUSINESS", "ACME HARDWARE"},
                               {"HOUSENU", "1500"},
                               {"STREET", "MAIN ST"},
                               {"CITY", "TERVALA"},
                               {"STATE", "FL"},
                               {"ZIP", "32000"},
                               {"FKPHONENUM", phone},
                               {"MBINO", "MBI000010"},
                               {"DATE", day(400)}});

        w_.Insert("MNI", {{"ECSOID", "MNI000125"},
                          {"LNAME", "HARRIS"},
                          {"FNAME", "DANIEL"},
                          {"DOB", born(1969, 11, 5)},
                          {"RACE", "B"},
                          {"SEX", "M"},
                          {"I_LEO", true}});
        address("MNI000125", "77", "CEDAR LN", 900, true);
        w_.Insert("MNI", {{"ECSOID", "MNI000126"},
                          {"LNAME", "HARTLEY"},
                          {"FNAME", "SUSAN"},
                          {"DOB", born(1961, 6, 21)},
                          {"RACE", "W"},
                          {"SEX", "F"},
                          {"I_STATEATT", true}});
        w_.Insert("MNI", {{"ECSOID", "MNI000127"},
                          {"LNAME", "HARMON"},
                          {"FNAME", "RAY"},
                          {"RACE", "W"},
                          {"SEX", "M"},
                          {"WEIGHT", 185}});
        // Must equal the highest master-name number written above, MNI000127, because Sequences
        // stores it as the last one used. It is not counted, so a name added above needs it
        // raised; the same holds for the businesses and their 11.
        lastMasterName_ = 127;

        for (const auto& [number, business, houseNu, street, phone1] :
             {std::tuple{"MBI000010", "ACME HARDWARE", "1500", "MAIN ST", "8505550110"},
              {"MBI000011", "BAYSIDE MARINE", "12", "HARBOR WAY", "8505550111"}})
            w_.Insert("MBI", {{"ECSOBID", number},
                              {"BUSINESS", business},
                              {"HOUSENU", houseNu},
                              {"STREET", street},
                              {"CITY", "TERVALA"},
                              {"STATE", "FL"},
                              {"ZIP", "32000"},
                              {"PHONE1", phone1}});
        lastMasterBusiness_ = 11;
        return harlan;
    }

    // Dispatch calls received in the seven days before now; none has a report yet.
    void Calls() {
        // One street for each call, read at n - 1, so a fifth call would need a fifth street.
        const char* const streets[] = {"MAIN ST", "OAK AVE", "BAY DR", "PINE RD"};
        for (int n = 1; n <= 4; ++n) {
            // Raises the shared counter although no report is written, so that no later report
            // gets the call's offense number. In this run the calls take 13 to 16, behind the
            // twelve reports made before them.
            const int sequence = ++lastNumber_[year_];
            const QString offenseNo =
                server::FormatReportNumber(Agency, year_, QStringLiteral("OFF"), sequence);
            const QString incidentNo =
                server::FormatReportNumber(Agency, year_, QStringLiteral("CAD"), n);
            // Steps of 36 hours place the calls 1.5, 3, 4.5 and 6 days before now. A fifth step
            // would be 7.5 days and fall outside the seven days.
            const QDateTime received = now_.addSecs(-n * 36 * 3600);
            // Odd calls go to the second employee and even ones to the fourth, so each has two.
            const Employee& officer = Employees[n % 2 ? 1 : 3];
            w_.Insert("CADCall",
                      {{"OffenseNo", offenseNo},
                       {"IncidentNo", incidentNo},
                       {"OfficerCallNo", officer.callNo},
                       {"OfficerPerNo", officer.perNo},
                       {"ReceivedDate", Day(received)},
                       {"ReceivedTime", received},
                       {"ArrivedDate", Day(received)},
                       {"ArrivedTime", received.addSecs(600)},
                       {"CompletedDate", Day(received)},
                       {"CompletedTime", received.addSecs(3600)},
                       {"Code1", "RPT "},
                       {"OccurHouseNumber", QString::number(100 * n + 5).rightJustified(8, u' ')},
                       {"OccurStreetName", streets[n - 1]},
                       {"OccurCity", "TERVALA"},
                       {"OccurState", "FL"},
                       {"OccurGeoArea", "Z1"}});
            // Pairs the offense number with the dispatch number in a row of its own.
            // ArrestForImport writes such a pair without a CADCall row behind it.
            w_.Insert("CADCall_RepNo", {{"OffenseNo", offenseNo}, {"IncidentNo", incidentNo}});
        }
        // The loop numbered the calls by n, so the counter is set afterwards. As a plain
        // assignment it would discard numbers taken earlier, so nothing may raise lastCall_ before
        // this step.
        lastCall_ = 4;
    }

    // An arrest report a new report can be made from: its offense number is
    // reserved from the offense sequence and used by no report, and its
    // incident has the dispatch report-number row the import looks for.
    void ArrestForImport() {
        // With the steps in their present order this is offense number 17, the dispatch number
        // below is 5 and the arrest number is 2.
        const QString offenseNo =
            server::FormatReportNumber(Agency, year_, QStringLiteral("OFF"), ++lastNumber_[year_]);
        const QString incidentNo =
            server::FormatReportNumber(Agency, year_, QStringLiteral("CAD"), ++lastCall_);
        const QString arrestNo =
            server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), ++lastArrest_);
        w_.Insert("CADCall_RepNo", {{"OffenseNo", offenseNo}, {"IncidentNo", incidentNo}});
        const QDateTime arrested = now_.addDays(-1);
        const Employee& officer = Employees[1];
        const QDateTime born(QDate(year_ - 27, 3, 14), QTime(0, 0), Qt::UTC);
        // The column Other holds the dispatch number, and OffenseNo the reserved offense number.
        // The pair has to equal the CADCall_RepNo row above, since the import goes from the arrest
        // to that row.
        const QString arrest = w_.Insert("Arrest", {{"ArrestNo", arrestNo},
                                                    {"OffenseNo", offenseNo},
                                                    {"Other", incidentNo},
                                                    {"ArrestType", "A"},
                                                    {"RepOffPerNo", officer.perNo},
                                                    {"RepOffName", Name(officer)},
                                                    {"RepOffUnit", "PATROL"},
                                                    {"RepOffNo", officer.callNo},
                                                    {"ReportDate", Day(arrested)},
                                                    {"ReportTime", "16:40"},
                                                    {"OCCUR_DATE", Day(arrested)},
                                                    {"OCCUR_TIME", "16:05"},
                                                    {"OC_HOUSENU", "410"},
                                                    {"OC_STREET", "HARBOR BLVD"},
                                                    {"OC_CITY", "TERVALA"},
                                                    {"OC_STATE", "FL"},
                                                    {"OC_ZONE", "Z1"},
                                                    {"LName", "MERCER"},
                                                    {"FName", "DALE"},
                                                    {"MName", "A"},
                                                    {"DOB", born},
                                                    {"Race", "W"},
                                                    {"Sex", "M"},
                                                    {"Height", "510"},
                                                    {"Weight", "180"},
                                                    {"Hair", "BRO"},
                                                    {"Eyes", "BLU"}});
        // Name, birth date, race and sex stand in the arrest and again here, so change them
        // together. This row is tied to the arrest by key and by number, while the charge and the
        // probable cause below go by the number alone.
        w_.Insert("Arr_Per", {{"ArrestReportUniqueFKey", arrest},
                              {"ArrestNo", arrestNo},
                              {"CODE", "A"},
                              {"SHOWCODE", "A"},
                              {"LNAME", "MERCER"},
                              {"FNAME", "DALE"},
                              {"MNAME", "A"},
                              {"DOB", born},
                              {"RACE", "W"},
                              {"SEX", "M"},
                              {"HouseNu", "77"},
                              {"Street", "BAY DR"},
                              {"City", "TERVALA"},
                              {"State", "FL"},
                              {"IsUnknown", false}});
        w_.Insert("Arr_Afss", {{"ArrestNo", arrestNo},
                               {"ChargeNum", 2},
                               {"FSN", "812.014"},
                               {"FSDESC", "Theft"},
                               {"FCICCODEV", stateCode_[2]},
                               {"ACL", "M"},
                               {"COUNTS", 1},
                               {"Priority", 1}});
        w_.Insert("Arr_PC", {{"ArrestNo", arrestNo},
                             {"ProbCause",
                              "The store's manager saw the defendant leave with two drills he "
                              "had not paid for and held him until officers arrived."}});
    }

    // What the person editor shows: the choices of its boxes, the stolen
    // vehicle's charge, relationship, related charge, weapon link, witness and
    // unknown person, the arrest report that makes HARLAN's edits ask first,
    // and a Battery victim linked to a served warrant.
    void PersonEditorRows() {
        // The rows below use these numbers directly: 1001, Stranger, for the relationship, and
        // 39001 to 39003 as the ethnicities of the witness, the battery victim and the unknown
        // suspect.
        const ChoiceGroup groups[] = {
            {1, {"Stranger", "Acquaintance", "Neighbor", "Friend", "Relationship unknown"}},
            {15,
             {"Argument", "Drug dealing", "Gangland", "Other felony involved",
              "Other circumstances"}},
            {21, {"Resident", "Nonresident", "Unknown"}},
            {24,
             {"None", "Apparent minor injury", "Apparent broken bones", "Possible internal injury",
              "Severe laceration", "Loss of teeth", "Unconsciousness", "Other major injury"}},
            {33, {"Alcohol", "Drugs/narcotics", "Computer equipment", "Not applicable"}},
            {38,
             {"Criminal attacked police officer", "Criminal attacked civilian",
              "Criminal attempted flight from a crime", "Criminal killed in commission of a crime",
              "Criminal resisted arrest", "Unable to determine"}},
            {39, {"Hispanic or Latino", "Not Hispanic or Latino", "Unknown"}},
            {41,
             {"Responding to disturbance call", "Burglary in progress", "Robbery in progress",
              "Attempting other arrest", "Civil disorder", "Handling prisoners",
              "Investigating suspicious persons", "Ambush - no warning", "Traffic pursuit or stop",
              "All other"}},
            {42,
             {"Two-officer vehicle", "One-officer vehicle (alone)",
              "One-officer vehicle (assisted)", "Detective or special assignment (alone)",
              "Detective or special assignment (assisted)", "Other (alone)", "Other (assisted)"}},
            {52,
             {"Individual", "Law enforcement officer", "Business", "Financial institution",
              "Government", "Religious organization", "Society/public", "Other", "Unknown"}},
        };
        for (const ChoiceGroup& g : groups)
            Choices(g);

        const QString report = KeyOf("Offense", "OFFDESC", "Stolen vehicle");
        const QString number = numbers_[report];
        const QString harlan = PersonOf(report, "HARLAN");
        const QString doe = PersonOf(report, "DOE");
        // The theft and HARLAN's handgun come with the charges and weapons.
        const QString charge = First(QStringLiteral("SELECT UniqueKey FROM Off_Afss WHERE "
                                                    "OffenseReportUniqueFKey = :Report ORDER BY "
                                                    "Priority"),
                                     {{QStringLiteral("Report"), report}});
        // DOE is a stranger to HARLAN, and the theft is hers.
        w_.Insert("Off_PerXref", {{"OffenseNo", number},
                                  {"PERSON1ID", doe},
                                  {"PERSON2ID", harlan},
                                  {"RelPer1ToPer2", 1001},
                                  {"Priority", 1}});
        // Uses the first charge by priority, the theft that ChargesAndWeapons wrote with priority
        // 1. Before that step has run, the query above finds no row and the link would carry an
        // empty charge key.
        w_.Insert(
            "Off_PerChargeXref",
            {{"OffenseNo", number}, {"PERSONID", doe}, {"CHARGEID", charge}, {"Priority", 1}});
        // Both carry an ethnicity, so that the report's validation finds no more.
        const QString witness = w_.Insert(
            "Off_Per", {{"OFFENSENO", number},
                        {"OffenseReportUniqueFKey", report},
                        {"CODE", "WA"},
                        {"LNAME", "MORALES"},
                        {"FNAME", "LUIS"},
                        {"DOB", QDateTime(QDate(year_ - 52, 1, 23), QTime(0, 0), Qt::UTC)},
                        {"SEX", "M"},
                        {"RACE", "W"},
                        {"ETHNICITY", 39001},
                        {"PHONE", "(850)555-0177"},
                        {"ECSOID", "MNI000124"},
                        {"ECSOID_BAK", "MNI000124"},
                        {"Statement",
                         "I saw a teenager drive the green pickup away at about 11 p.m.\r\n"
                         "He turned north onto Main Street without lights."}});
        // Persons section: the witness is HARPER of the name index, and his
        // car carries his number, so that sealing him marks both. Its tag and
        // VIN keep the validation demo's counts.
        w_.Insert("Off_Veh", {{"OFFENSENO", number},
                              {"OFFENSENOB", number},
                              {"OffenseReportUniqueFKey", report},
                              {"PersonUniqueFKey", witness},
                              {"ECSOID", "MNI000124"},
                              {"CODE1", "O"},
                              {"CODE2", "AW"},
                              {"DATE", Day(now_)},
                              {"YEAR", QString::number(year_ - 3)},
                              {"MAKE", "TOYOTA"},
                              {"MODEL", "CAMRY"},
                              {"TAG", "QRT482"},
                              {"VIN", "4T1BF1FK5CU123456"}});
        // Ethnicity 39003 is the choice Unknown. It counts as an entry, so this person adds no
        // ethnicity warning to the report. IsUnknown marks the person in addition to the three
        // name columns, which all say UNKNOWN.
        w_.Insert("Off_Per", {{"OFFENSENO", number},
                              {"OffenseReportUniqueFKey", report},
                              {"CODE", "S"},
                              {"LNAME", "UNKNOWN"},
                              {"FNAME", "UNKNOWN"},
                              {"MNAME", "UNKNOWN"},
                              {"IsUnknown", true},
                              {"APPROX_AGE", "20"},
                              {"ETHNICITY", 39003},
                              {"ECSOID", NoLinkNumber(3)}});
        // HARLAN's arrest report names its own arrestee, so that his link asks
        // before his report person changes.
        const QString arrest =
            KeyOf("Arrest", "ArrestNo",
                  server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), 1));
        // Until now the arrest has just the row that links it to the report's suspect. This adds
        // the arrestee's own row, and the update below puts the same name into the arrest itself.
        LinkArrestee(arrest, "HARLAN", "TREVOR");
        const Employee& officer = Employees[1];
        connection_.Execute(QStringLiteral("UPDATE Arrest SET ReportDate = :Day, RepOffName = "
                                           ":Officer, RepOffPerNo = :PerNo, LName = 'HARLAN', "
                                           "FName = 'TREVOR' WHERE UniqueKey = :Arrest"),
                            {{QStringLiteral("Day"), Day(now_.addDays(-2))},
                             {QStringLiteral("Officer"), Name(officer)},
                             {QStringLiteral("PerNo"), QLatin1String(officer.perNo)},
                             {QStringLiteral("Arrest"), arrest}});

        // A Battery victim linked to a served warrant: her edits are refused.
        // The active one, which an editor may unapprove; the others are closed.
        const QString battery = First(QStringLiteral("SELECT UniqueKey FROM Offense WHERE OFFDESC "
                                                     "= 'Battery' AND OffenseStatus = 8001"),
                                      {});
        // The victim has sex, race and ethnicity, so the Battery report still passes the
        // validation rules for persons.
        const QString victim =
            w_.Insert("Off_Per", {{"OFFENSENO", numbers_[battery]},
                                  {"OffenseReportUniqueFKey", battery},
                                  {"CODE", "V"},
                                  {"LNAME", "PRICE"},
                                  {"FNAME", "NORA"},
                                  {"DOB", QDateTime(QDate(year_ - 34, 6, 2), QTime(0, 0), Qt::UTC)},
                                  {"SEX", "F"},
                                  {"RACE", "B"},
                                  {"ETHNICITY", 39002},
                                  {"ECSOID", NoLinkNumber(4)}});
        // Type W is added here because CodeTables writes only A and N for group 1, and the warrant
        // below uses it.
        w_.Insert("CfgArrType", {{"GroupID", 1},
                                 {"ArrestType", "W"},
                                 {"ShortDescription", "Warrant"},
                                 {"LongDescription", "Warrant"},
                                 {"BasePaperType", "W"}});
        // The third arrest number of the run, after the suspect's arrest and the one kept for
        // import.
        const QString warrantNo =
            server::FormatReportNumber(Agency, year_, QStringLiteral("ARR"), ++lastArrest_);
        // Status S is the one that the row of group 2 in CodeTables describes as Served. The
        // warrant's arrestee is another man; the victim is tied to it by the person row written
        // last.
        const QString warrant = w_.Insert("Arrest", {{"ArrestNo", warrantNo},
                                                     {"ArrestType", "W"},
                                                     {"WARSTATUS", "S"},
                                                     {"ReportDate", Day(now_.addDays(-20))},
                                                     {"RepOffName", Name(Employees[1])},
                                                     {"Finished", "X"},
                                                     {"LName", "GRANT"},
                                                     {"FName", "OWEN"}});
        LinkArrestee(warrant, "GRANT", "OWEN");
        // This row leads from the warrant to the battery victim on the report through the key of
        // the report person. Code V sets it apart from the arrestee's row, which has code A and no
        // such key.
        w_.Insert("Arr_Per", {{"ArrestReportUniqueFKey", warrant},
                              {"OffenseReportPersonUniqueFKey", victim},
                              {"ArrestNo", warrantNo},
                              {"LNAME", "PRICE"},
                              {"FNAME", "NORA"},
                              {"CODE", "V"},
                              {"SHOWCODE", "V"}});
    }

    // What the property editor's lists offer: the articles, their NCIC codes
    // and the drug choices.
    void PropertyCodes() {
        // Vehicle is false for these articles, which keeps them apart from the five vehicle types
        // that VehicleCodes put into the same table, and Firearm is true for one. Each key is
        // remembered under its description, the name by which Article is asked.
        for (const auto& [article, firearm] : {std::pair{"COMPUTER HARDWARE/SOFTWARE", false},
                                               {"JEWELRY", false},
                                               {"FIREARMS", true},
                                               {"DRUGS/NARCOTICS", false},
                                               {"BICYCLES", false},
                                               {"MONEY", false}})
            articles_[QLatin1String(article)] =
                w_.Insert("CfgPropertyType", {{"Description", article},
                                              {"Include", true},
                                              {"Vehicle", false},
                                              {"Firearm", firearm}});
        for (const auto& [code, description] : {std::pair{"CP", "COMPUTER EQUIPMENT"},
                                                {"JW", "JEWELRY"},
                                                {"HG", "HANDGUN"},
                                                {"DR", "DRUGS/NARCOTICS"},
                                                {"BI", "BICYCLE"},
                                                {"CU", "CURRENCY"}})
            w_.Insert("NCICCODE", {{"NCICCODE", code}, {"DESCRIPT", description}});
        const ChoiceGroup drugs[] = {
            {34,
             {"Crack Cocaine", "Cocaine", "Hashish", "Heroin", "Marijuana", "Methamphetamine",
              "Other Narcotics", "Unknown Type Drug"}},
            {35,
             {"Gram", "Kilogram", "Ounce", "Pound", "Milliliter", "Fluid Ounce",
              "Dosage Units/Items", "Number of Plants"}},
            {50,
             {"Buying/Receiving", "Cultivating/Manufacturing", "Distributing/Selling",
              "Possessing/Concealing", "Transporting/Importing", "Using/Consuming"}},
        };
        for (const ChoiceGroup& g : drugs)
            Choices(g);
    }

    // The at call throws std::out_of_range for a description that PropertyCodes has not written. A
    // misspelt article thus stops the seeding instead of leaving a property row without its type.
    QString Article(const char* description) const {
        return articles_.at(QLatin1String(description));
    }

    // The stolen vehicle's property: the laptop, which the pawn unit found
    // pawned and confirmed, HARLAN's handgun and the victim's bicycle, whose
    // serial number a pawn shop reported and no check has matched yet. The
    // laptop keeps no quantity: the validation demo counts that warning.
    void StolenVehicleProperty() {
        const QString report = KeyOf("Offense", "OFFDESC", "Stolen vehicle");
        const QString number = numbers_[report];
        // Found by its serial number, since Involvements does not hand the key on. The number is
        // unique within the report, as the other items carry different ones or none.
        const QString laptop = First(QStringLiteral("SELECT UniqueKey FROM Off_Prp WHERE "
                                                    "OffenseReportUniqueFKey = :Report AND SERNO "
                                                    "= 'SN-4471'"),
                                     {{QStringLiteral("Report"), report}});
        // Completes the row that Involvements wrote. The owner is the victim, and the person it
        // was seized from is the suspect; both keys come from PersonOf, which looks only at the
        // persons of this report.
        connection_.Execute(QStringLiteral("UPDATE Off_Prp SET FK_PropertyType = :Article, "
                                           "MODELNO = 'PRO 14', [VALUE] = 1200, PropertyType = "
                                           "40001, PersonOwnerFKey = :Owner, "
                                           "PersonSeizedFromFKey = :Seized WHERE UniqueKey = :Key"),
                            {{QStringLiteral("Article"), Article("COMPUTER HARDWARE/SOFTWARE")},
                             {QStringLiteral("Owner"), PersonOf(report, "DOE")},
                             {QStringLiteral("Seized"), PersonOf(report, "HARLAN")},
                             {QStringLiteral("Key"), laptop}});
        const QDateTime found = now_.addDays(-1);
        // Names the laptop by its key and the pawn ticket by its number. 108003 is the choice
        // CONFIRMED of the group for pawn hits.
        w_.Insert("Pawn_Hit", {{"DATE", Day(found)},
                               {"TIME", found.toString(QStringLiteral("hh:mm"))},
                               {"DESCRIPT", "OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY"},
                               {"HITTEXT", "Pawn ticket PT-1001: laptop ACME, serial SN-4471."},
                               {"OffPropKey", laptop},
                               {"HitStatus", 108003},
                               {"PawnRepNo", "PT-1001"}});
        // The columns that the added items have in common. The quantity of 1 keeps them from
        // raising the quantity warning, so that the laptop stays the item that does.
        const Row item = {{"OFFENSENO", number},
                          {"OffenseReportUniqueFKey", report},
                          {"PropertyType", 40001},
                          {"QUANTITY", 1}};
        // Copies the common columns for each item, so one item's values do not run into the next,
        // and appends the item's own. These must not repeat a common column, since both would then
        // stand in the same insert.
        const auto add = [&](const Row& values) {
            Row row = item;
            row.insert(row.end(), values.begin(), values.end());
            return w_.Insert("Off_Prp", row);
        };
        add({{"CODE", "Z"},
             {"FK_PropertyType", Article("FIREARMS")},
             {"DESCRIPT", "BLACK PISTOL"},
             {"BRAND", "SMITH & WESSON"},
             {"MODELNO", "M&P9"},
             {"SERNO", "HXK2291"},
             {"VALUE", 450},
             {"NCICCODE", "HG"},
             {"PersonSeizedFromFKey", PersonOf(report, "HARLAN")},
             {"FirearmCaliber", "9MM"},
             {"FirearmBarrelLength", "4.5"},
             {"FirearmFinish", "BL"},
             {"FirearmType", "PI"}});
        add({{"CODE", "S"},
             {"FK_PropertyType", Article("BICYCLES")},
             {"DESCRIPT", "RED MOUNTAIN BIKE"},
             {"BRAND", "TREK"},
             {"MODELNO", "MARLIN 5"},
             {"SERNO", "WTU123C4567"},
             {"VALUE", 650},
             {"NCICCODE", "BI"},
             {"TheftLocationCode", "1"},
             {"PersonOwnerFKey", PersonOf(report, "DOE")}});
        // For the evidence label: a seized drug and a found bicycle.
        add({{"CODE", "Z"},
             {"FK_PropertyType", Article("DRUGS/NARCOTICS")},
             {"DESCRIPT", "WHITE POWDER IN A BAGGIE"},
             {"NCICCODE", "DR"},
             {"DrugType1", 34002},  // Cocaine
             {"DrugQuantity1", 2.5},
             {"DrugMeasurement1", 35001},  // Gram
             {"PersonSeizedFromFKey", PersonOf(report, "HARLAN")}});
        // Neither a serial number nor a person is given, as nobody is known yet for an item that
        // was found.
        add({{"CODE", "F"},
             {"FK_PropertyType", Article("BICYCLES")},
             {"DESCRIPT", "BLUE BMX BIKE"},
             {"BRAND", "MONGOOSE"},
             {"NCICCODE", "BI"}});
        w_.Insert("PAWN_PRP", {{"PAWNTICKNO", "PT-1002"},
                               {"SERNO", "WTU123C4567"},
                               {"FK_PropertyType", Article("BICYCLES")},
                               {"DESCRIPT", "Mountain bike"},
                               {"BRAND", "TREK"},
                               {"MODELNO", "MARLIN 5"}});
    }

    // The evidence system's storage locations (the vault takes no drop-offs)
    // and its analysis types and statuses, one of each retired.
    // The narcotics case's dispatch call, which its CAD Call viewer shows,
    // its evidence items, and the deputy's rights on its pages.
    void NarcoticsCaseCallAndEvidence() {
        // The description has to match in full, including its ending in brackets. The key leads to
        // the report's number, which serves as the case number for the call and for the evidence
        // items.
        const QString caseNumber =
            numbers_[KeyOf("Offense", "OFFDESC", "Narcotics investigation (restricted)")];
        // Dispatch number 7 in this run, the one after the number given to SeedLinkViews.
        const QString incidentNo =
            server::FormatReportNumber(Agency, year_, QStringLiteral("CAD"), ++lastCall_);
        // The call lies twelve days back; the arrival follows after 7 minutes and the completion
        // after 90. The house number below is right-aligned in eight characters, the width that
        // Calls makes with rightJustified.
        const QDateTime received = now_.addDays(-12);
        w_.Insert("CADCall", {{"OffenseNo", caseNumber},
                              {"IncidentNo", incidentNo},
                              {"OfficerCallNo", Employees[3].callNo},
                              {"OfficerPerNo", Employees[3].perNo},
                              {"ReceivedDate", Day(received)},
                              {"ReceivedTime", received},
                              {"ArrivedDate", Day(received)},
                              {"ArrivedTime", received.addSecs(420)},
                              {"CompletedDate", Day(received)},
                              {"CompletedTime", received.addSecs(5400)},
                              {"Code1", "NARC"},
                              {"OccurHouseNumber", "     411"},
                              {"OccurStreetName", "HARBOR ST"},
                              {"OccurCity", "TERVALA"},
                              {"OccurState", "FL"},
                              {"OccurGeoArea", "Z1"}});
        w_.Insert("CADCall_RepNo", {{"OffenseNo", caseNumber}, {"IncidentNo", incidentNo}});
        // Completes the link in the other direction: the call names the report's number, and with
        // this the report names the incident.
        connection_.Execute(
            QStringLiteral("UPDATE Offense SET CAD_INCID = :Incident WHERE OFFENSENO = :No"),
            {{QStringLiteral("Incident"), incidentNo}, {QStringLiteral("No"), caseNumber}});

        const Employee& officer = Employees[3];
        // One exhibit with its columns well filled, one with few of them, and one that is archived
        // and not marked as evidence. The item number contains the year without its century, so
        // the first one is SO26EVP000101 in 2026.
        const Row items[] = {
            {{"EvpNo", QStringLiteral("SO%1EVP000101").arg(year_ % 100)},
             {"ExhibitNo", 1},
             {"Article", "NARCOTICS"},
             {"Descript", "Plastic bag of white powder"},
             {"Evidence", true},
             {"ARCHIVE", false},
             {"COURTNO", "CF-2026-0415"},
             {"STATENO", "ST-88412"},
             {"FEDERALNO", "DEA-2026-771"},
             {"ENTERBY", DemoAdministrator.userName},
             {"SMNINO", "MNI000345"},
             {"SNAME", "DORSEY, CALVIN"},
             {"VMNINO", "MNI000346"},
             {"VNAME", "STATE OF FLORIDA"},
             {"VALUE", 1200},
             {"VALRECOVER", 1200},
             {"YEAR", QString::number(year_)},
             {"OFFDESC", "Narcotics investigation"},
             {"NOTES", "Field test positive for cocaine; sealed at the scene."}},
            {{"EvpNo", QStringLiteral("SO%1EVP000102").arg(year_ % 100)},
             {"ExhibitNo", 2},
             {"Article", "CURRENCY"},
             {"Descript", "Cash in rubber bands"},
             {"Evidence", true},
             {"ARCHIVE", false}},
            {{"EvpNo", QStringLiteral("SO%1EVP000103").arg(year_ % 100)},
             {"ExhibitNo", 3},
             {"Article", "SCALE"},
             {"Descript", "Digital pocket scale"},
             {"Evidence", false},
             {"ARCHIVE", true}},
        };
        // Copied by value, because the table is const and each row gets further columns. The
        // appended ones are the same for all three items and must not stand in the table as well.
        // Each item is entered one day after it was recovered.
        for (Row item : items) {
            item.insert(item.end(), {{"OffenseNo", caseNumber},
                                     {"OFFREPNAME", Name(officer)},
                                     {"OFFREPNO", officer.callNo},
                                     {"Brand", "UNKNOWN"},
                                     {"EnterD", now_.addDays(-11)},
                                     {"Recovered", now_.addDays(-12)}});
            w_.Insert("Evp_Prp", item);
        }

        // The deputy sees solvability and attachments and logs time, nothing more.
        for (const auto& [section, level] :
             {std::pair{"SOLVABILITY", "LA"}, std::pair{"ATTACHMENTS", "LA"},
              std::pair{"TIME_ENTRY_ADD", "FA"}})
            w_.Insert("AccessV4", {{"SUITE", "RMS"},
                                   {"MODULE", "VOLKERY"},
                                   {"SECTION", section},
                                   {"LEVEL", level},
                                   {"PERNO", DemoDeputy.perNo}});
    }

    void EvidenceSystem() {
        const struct {
            // A null sub-location is stored as an empty QVariant, while the annex has an empty
            // text for its room, so both forms occur in the data.
            const char *building, *room, *subLocation;
            bool dropOff;
        } locations[] = {{"EVIDENCE ROOM", "LOCKER A", nullptr, true},
                         {"EVIDENCE ROOM", "LOCKER B", nullptr, true},
                         {"ANNEX", "", "DROP BOX 2", true},
                         {"VAULT", "SHELF 3", nullptr, false}};
        // Numbers the locations from 1 to 4 in the order of the table, so a location added in
        // front changes the numbers of those behind it.
        qint64 number = 0;
        for (const auto& l : locations)
            w_.Insert("EVP_LOC", {{"LOCNO", ++number},
                                  {"BUILDING", l.building},
                                  {"ROOM", l.room},
                                  {"SUBLOC1", l.subLocation ? QVariant(l.subLocation) : QVariant()},
                                  {"DropOffPoint", l.dropOff}});
        // One status is the default, and one has Include off, so a list that honours that column
        // offers three of the four.
        for (const auto& [description, included, isDefault] :
             {std::tuple{"Pending", true, true},
              {"In Progress", true, false},
              {"Complete", true, false},
              {"Obsolete", false, false}})
            w_.Insert("CFG_AnalysisStatus",
                      {{"Description", description}, {"Include", included}, {"Default", isDefault}});
        for (const auto& [description, included] : {std::pair{"Latent Prints", true},
                                                    {"DNA", true},
                                                    {"Drug Analysis", true},
                                                    {"Ballistics", false}})
            w_.Insert("CFG_AnalysisType", {{"Description", description}, {"Include", included}});
    }

    // The first row's first value, or empty.
    QString First(const QString& sql, db::Parameters&& parameters) {
        // The count is tested before the value is read, so a query without rows gives an empty
        // string, which StateSubmission uses as its test. Trimming removes blanks that may pad a
        // value and would keep a key from matching its entry in numbers_.
        const auto rows = connection_.Query(sql, parameters);
        return rows->RowCount() > 0 ? rows->Value(0, 0).toString().trimmed() : QString();
    }

    // Table and column become part of the SQL text and have to be literals of this code; the value
    // goes in as a parameter. Where several rows match, ORDER BY 1 settles the choice: the lowest
    // key is returned. Without a match the result is empty.
    QString KeyOf(const char* table, const char* column, const QString& value) {
        return First(QStringLiteral("SELECT UniqueKey FROM %1 WHERE %2 = :Value ORDER BY 1")
                         .arg(QLatin1String(table), QLatin1String(column)),
                     {{QStringLiteral("Value"), value}});
    }

    // Looks within one report, so the same last name on another report does no harm. The query has
    // no order, so a last name should occur once on a report for the answer to be certain.
    QString PersonOf(const QString& report, const char* lastName) {
        return First(QStringLiteral("SELECT UniqueKey FROM Off_Per WHERE OffenseReportUniqueFKey "
                                    "= :Report AND LNAME = :Last"),
                     {{QStringLiteral("Report"), report},
                      {QStringLiteral("Last"), QLatin1String(lastName)}});
    }

    // The arrest report's own arrestee row, which its links to report
    // persons are not.
    void LinkArrestee(const QString& arrest, const char* last, const char* first) {
        // Written first, because the arrest stores this row's key. The row leaves
        // OffenseReportPersonUniqueFKey unset, which tells it from the rows that link the arrest
        // to persons of a report.
        const QString arrestee =
            w_.Insert("Arr_Per", {{"ArrestReportUniqueFKey", arrest},
                                  {"ArrestNo", KeyValue("Arrest", "ArrestNo", arrest)},
                                  {"LNAME", last},
                                  {"FNAME", first},
                                  {"CODE", "A"},
                                  {"SHOWCODE", "A"}});
        connection_.Execute(
            QStringLiteral("UPDATE Arrest SET ArrestReportPersonFKey = :Arrestee WHERE UniqueKey "
                           "= :Arrest"),
            {{QStringLiteral("Arrestee"), arrestee}, {QStringLiteral("Arrest"), arrest}});
    }

    // The counterpart of KeyOf: it goes from a row's key to one of its columns. Both markers are
    // replaced by one arg call with two arguments, and table and column have to be literals here
    // too.
    QString KeyValue(const char* table, const char* column, const QString& key) {
        return First(QStringLiteral("SELECT %2 FROM %1 WHERE UniqueKey = :Key")
                         .arg(QLatin1String(table), QLatin1String(column)),
                     {{QStringLiteral("Key"), key}});
    }

    // Joins NOLINK, two digits of the year and seven of the sequence, both filled up with zeros:
    // in 2026, sequence 3 gives NOLINK260000003. The caller picks the sequence and nothing checks
    // whether it is taken.
    QString NoLinkNumber(int sequence) const {
        return QStringLiteral("NOLINK%1%2")
            .arg(year_ % 100, 2, 10, QChar(u'0'))
            .arg(sequence, 7, 10, QChar(u'0'));
    }

    // Approved by a supervisor before its officer marked it finished: its
    // deletion is refused as approved.
    void ApprovedUnfinished() {
        // Approved without being finished, a combination that Reports does not produce, since each
        // approved report there is finished as well. It takes offense number 18 in this run.
        Report(year_, "Criminal mischief", "PATROL", false, "X", 8001,
               {{"SUPNAME", Name(Employees[0])}, {"SUPNO", Employees[0].callNo}});
    }

    // An unfinished report with a domestic-violence supplement of an adult
    // victim and a juvenile offender.
    // The state crime-statistics submission: the agency reports to the state
    // system too, with the loopback uploader's credentials (its address is
    // written when the site is served). The approved Battery of status 8001
    // and a report without an occurrence date carry coded charges; two
    // unfinished reports were submitted before they were reopened.
    void StateSubmission() {
        // The key is given as a literal, so this system has the same key in each seeded site,
        // unlike a key that is made during the run.
        const QString state =
            w_.Insert("CfgUCRSystem", {{"UniqueKey", "2os9XpV5X6RRaVdTnPpRRg"},
                                       {"Description", "ULTRA"}});
        // Configuration has already mapped the agency to NIBRS. This second row puts the state's
        // system beside it and does not replace the first, so the agency reports to both.
        w_.Insert("CfgAgencyUCRSystemMap", {{"FK_Agency", agencyKey_}, {"FK_UCRSystem", state}});
        const std::pair<const char*, const char*> settings[] = {
            {"WebServiceUsername", "agency1"},
            {"WebServicePassword", "demo-only"},
            {"WebServiceConnectTimeout", "30000"},
            {"WebServiceSendTimeout", "240000"},
            {"WebServiceReceiveTimeout", "240000"}};
        for (const auto& [id, value] : settings)
            w_.Insert("SharedINI", {{"VariableGroup", "RMS_AlabamaUltraUcr"},
                                    {"VariableId", id},
                                    {"VariableValue", value}});
        // Adds a Battery charge with the codes of statute 1: state code 1313, UCR CodeID 1 and
        // NIBRS CodeID 2. The report's number is taken from numbers_. The priority is fixed at 1,
        // so this suits a report that has no charge yet.
        const auto codedCharge = [this](const QString& report) {
            w_.Insert("Off_Afss", {{"OFFENSENO", numbers_[report]},
                                   {"OffenseReportUniqueFKey", report},
                                   {"CHARGENUM", 1},
                                   {"FSN", "784.03"},
                                   {"FSDESC", "Battery"},
                                   {"FCICCODEV", stateCode_[1]},
                                   {"UCRTYPE", ucrCode_[1]},
                                   {"NIBRSTYPE", nibrsCode_[1]},
                                   {"COUNTS", 1},
                                   {"Priority", 1}});
        };
        // Description and status together pick one report. Reports makes eight called Battery, one
        // for each status, and the report without an occurrence date has a longer description.
        const QString battery = First(QStringLiteral("SELECT UniqueKey FROM Offense WHERE OFFDESC "
                                                     "= 'Battery' AND OffenseStatus = 8001"),
                                      {});
        // Adds the charge only where no charge with a NIBRS code exists, so that one written by an
        // earlier step is not doubled. IsNull turns an absent code into 0, which the comparison
        // then leaves out.
        if (First(QStringLiteral("SELECT UniqueKey FROM Off_Afss WHERE OffenseReportUniqueFKey = "
                                 ":Report AND IsNull(NIBRSType, 0) > 0"),
                  {{QStringLiteral("Report"), battery}})
                .isEmpty())
            codedCharge(battery);
        // The empty QVariant replaces the occurrence date that Report writes first; this works
        // because extras are applied by an update after the insert. The report takes offense
        // number 20 in this run.
        codedCharge(Report(year_, "Battery (no occurrence date)", "PATROL", true, "X", 8001,
                           {{"OCCUR_DATE", QVariant()},
                            {"SUPNAME", Name(Employees[0])},
                            {"SUPNO", Employees[0].callNo}}));
        for (const char* description :
             {"Theft of a trailer (reopened)", "Burglary of a shed (reopened)"}) {
            const QString report = Report(year_, description, "PATROL", false, nullptr, 8001);
            // The submission number is a random UUID in capitals without braces, 36 characters
            // long. It differs from run to run, so nothing can compare it with a fixed value.
            w_.Insert("NIBRS_SubmissionID",
                      {{"ReportFKey", report},
                       {"SubmissionID",
                        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()}});
        }
    }

    void DomesticBattery() {
        // Midnight of the day two days ago. The extras put it into all four date columns in place
        // of the dates that Report derives from the sequence, which for number 19 would lie 57
        // days back. The times beside them rise from 14:05 to 16:10.
        const QDateTime occurred = Day(now_.addDays(-2));
        const QString report = Report(year_, "Domestic battery", "PATROL", false, nullptr, 8001,
                                      {{"OCCUR_DATE", occurred},
                                       {"OCCUR_TIME", "14:05"},
                                       {"REP_DATE", occurred},
                                       {"REP_TIME", "14:30"},
                                       {"ARR_DATE", occurred},
                                       {"ARR_TIME", "14:42"},
                                       {"COMP_DATE", occurred},
                                       {"COMP_TIME", "16:10"}});
        // Statute 1 is Battery. The values are passed by position, so the three codes have to stay
        // in the order state, UCR, NIBRS; the last two are both integers, and the compiler would
        // not notice an exchange.
        SeedDomesticBattery(w_, {report, numbers_[report], occurred, stateCode_[1], ucrCode_[1],
                                 nibrsCode_[1]});
    }

    void BoatingUnderTheInfluence() {
        // Yesterday at midnight, for the occurrence as well as the report. Without these extras
        // the report, number 23 of the year, would be dated 69 days ago.
        const QDateTime occurred = Day(now_.addDays(-1));
        const QString report = Report(year_, "Boating under the influence", "PATROL", false,
                                      nullptr, 8001,
                                      {{"OCCUR_DATE", occurred},
                                       {"OCCUR_TIME", "16:40"},
                                       {"REP_DATE", occurred},
                                       {"REP_TIME", "17:25"},
                                       {"OC_COUNTY", "TERVALA"}});
        SeedBoatingUnderTheInfluence(w_, {report, numbers_[report], occurred});
    }

    // An unfinished report with a subject-resistance report; DEPUTY writes
    // and asks a second login to approve, OFFICER only reads.
    void ResistingArrest() {
        const QDateTime occurred = Day(now_.addDays(-1));
        const QString report = Report(year_, "Resisting arrest", "PATROL", false, nullptr, 8001,
                                      {{"OCCUR_DATE", occurred},
                                       {"OCCUR_TIME", "22:05"},
                                       {"REP_DATE", occurred},
                                       {"REP_TIME", "22:40"}});
        // Turns an employee into the form that the subject-resistance rows take, with the name in
        // capitals. The four values are placed by position: personnel number, name, call number,
        // unit. All are strings, so a wrong order would still compile.
        const auto officer = [](const Employee& e) {
            return DemoSRROfficer{QLatin1String(e.perNo), Name(e).toUpper(),
                                  QLatin1String(e.callNo), QLatin1String(e.unit)};
        };
        // Seeded once before either report is written; the same object then gives both of them
        // their codes.
        const SubjectResistanceCodes codes = SeedSubjectResistanceCodes(w_);
        // The time passed on is 22 hours and 40 minutes after midnight, the same moment as the
        // REP_TIME of 22:40 above, so change both together. The second employee reports, and the
        // fourth is the assisting officer.
        SeedResistingArrest(w_, {report, numbers_[report], occurred.addSecs(22 * 3600 + 40 * 60),
                                 officer(Employees[1]), officer(Employees[3])},
                            codes);
        // The stolen vehicle's suspect HARLAN resisted too, for the case export.
        const QString stolen = KeyOf("Offense", "OFFDESC", "Stolen vehicle");
        // Needs the suspect's person row from Involvements, which PersonOf finds within the stolen
        // vehicle's report. The date is now_ itself with its time and not a midnight.
        SeedSubjectResistance(w_, {stolen, numbers_[stolen], PersonOf(stolen, "HARLAN"),
                                   QLatin1String(Employees[3].perNo), Name(Employees[3]), now_},
                              codes);
        for (const auto& [perNo, level] : {std::pair{DemoDeputy.perNo, "FA"},
                                           std::pair{DemoOfficer.perNo, "LA"}})
            w_.Insert("AccessV4", {{"SUITE", "RMS"},
                                   {"MODULE", "SRR"},
                                   {"SECTION", "RUN"},
                                   {"LEVEL", level},
                                   {"PERNO", perNo}});
    }

    // The numbers used above are taken from their sequences, so that
    // tvsp_GetNextNumber and the master indexes hand out the next ones.
    void Sequences() {
        // The map has two entries at the end of this run: 24 for the current year and 4 for the
        // year before. A year that a new report brings in gets its row here without further
        // change.
        for (const auto& [year, last] : lastNumber_)
            Sequence("OFF", year, last);
        // Arrests and calls are numbered in the current year alone, so one row each is enough. The
        // counters stand at 3 and 7 when the steps have run.
        Sequence("ARR", year_, lastArrest_);
        Sequence("CAD", year_, lastCall_);
        w_.Insert("MNI_Sequence", {{"LastNumber", lastMasterName_}});
        w_.Insert("MBI_Sequence", {{"LastNumber", lastMasterBusiness_}});
        w_.Insert("MVI_Sequence", {{"LastNumber", lastMasterVehicle_}});
    }

    // Stores the last number used and not the next one to give out, in one row for each type and
    // year of the agency. The type has to be the text passed to FormatReportNumber, or the
    // sequence would belong to other numbers.
    void Sequence(const char* type, int year, int last) {
        w_.Insert("CfgNumberSequence", {{"NumberType", type},
                                        {"Agency", Agency},
                                        {"SequenceYear", year},
                                        {"LastNumber", last}});
    }

    db::Connection& connection_;
    RowWriter w_;
    QString serverKey_;
    QDateTime now_;
    int year_;
    QString agencyKey_;
    // The last offense number used in each year, whether by a report, a dispatch call or the
    // arrest kept for import.
    std::map<int, int> lastNumber_;
    // From a report's key to its offense number. Report makes the entries, and most rows that
    // belong to a report need both.
    std::map<QString, QString> numbers_;
    std::map<int, int> ucrCode_, nibrsCode_;  // CodeID of each statute's codes
    std::map<int, QString> stateCode_;        // each statute's state code
    // Set to 1 by Involvements and raised by each step that adds another arrest.
    int lastArrest_ = 0;
    int lastCall_ = 0;
    // This and the next two are set to fixed values by the methods that write the index rows, and
    // they are not counted along the way.
    int lastMasterName_ = 0;
    int lastMasterBusiness_ = 0;
    int lastMasterVehicle_ = 0;
    QString truckType_;                    // the vehicle type "Truck"
    std::map<QString, QString> articles_;  // CfgPropertyType key by description
};

// A file of the site with these bytes; one made here is 0660 in the site's
// group whatever the umask, as everything else in the site folder is.
void WriteSiteFile(const QString& fileName, const QByteArray& bytes) {
    // The file is made before QFile opens it. Opening keeps the mode of an existing file, while a
    // file created by QFile itself would get its mode from the umask. The error text takes its
    // reason from errno.
    if (!os::MakeGroupOnlyFile(fileName))
        throw Exception(QStringLiteral("Cannot create %1: %2")
                            .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    QFile file(fileName);
    // A write that takes fewer bytes than were given counts as failed, too. Truncating first makes
    // sure that nothing of a longer older file stays behind the new contents.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}

// The report definitions of the catalogue and of the case-management
// variation's Reports menu, in the program's Reports folder; Volkery.ini
// beside Tervala.ini lists them in drive form.
void WriteReportsMenu(const server::SiteFolder& site) {
    // Grows by one level in each round, because a folder needs its parent: first Tervala.App below
    // the root, then Reports within it. After the loop it names the Reports folder, which the copy
    // function reads by reference.
    QString folder = site.Root();
    for (const char* sub : {"/Tervala.App", "/Reports"}) {
        folder += QLatin1String(sub);
        if (!os::MakeGroupOnlyFolder(folder))
            throw Exception(QStringLiteral("Cannot create the folder %1: %2")
                                .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Copies one definition from the Qt resources built into the program to the Reports folder and
    // returns the path of the copy for the menu. A resource that cannot be opened throws and is
    // named in the message.
    const auto copy = [&folder](const char* file) {
        const QString target = folder + u'/' + QLatin1String(file);
        QFile definition(QStringLiteral(":/reports/") + QLatin1String(file));
        if (!definition.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read ") + definition.fileName());
        WriteSiteFile(target, definition.readAll());
        return target;
    };
    // The menu file has one section, and each line in it is a title, an equals sign and the path
    // of the copied file. The titles repeat those of the CfgReports rows in Configuration, and the
    // file names have to match the FileName values there.
    QString text = QStringLiteral("[Reports]\n");
    for (const auto& [name, file] : {std::pair{"Reports by Reporting Officer", "ByOfficer.xml"},
                                     {"Offense Reports by Status", "ByStatus.xml"}})
        text += QLatin1String(name) + u'=' + os::DrivePath(copy(file)) + u'\n';
    // The subject-resistance catalogue's definitions, not on the Reports menu.
    for (const char* file : {"SubjectResistance.xml", "SubjectResistanceOfficers.xml"})
        copy(file);
    // Written after the copies, so the menu lists no file that could not be made. It goes into the
    // folder of the site's ini file, wherever that is, and not into the Reports folder.
    WriteSiteFile(QFileInfo(site.IniFile()).absolutePath() + QStringLiteral("/Volkery.ini"),
                  text.toUtf8());
}

// A laptop's configuration row: the officer, the agency, his call number and
// the geo-area labels, as the laptop's login reads them.
void ConfigureLaptop(const server::SiteFolder& site) {
    const Employee& officer = Employees[1];
    // The row goes into the MOBILE database over a connection of its own, so it is not part of
    // SeedDemo's transaction. The four area labels repeat the primary and law-enforcement names
    // that Configuration writes to CfgGeoAreaLevels.
    const auto mobile = site.Connect(QStringLiteral("MOBILE"));
    RowWriter(*mobile).Insert("CFGMobile", {{"username", DemoOfficer.userName},
                                            {"agencyname", AgencyName},
                                            {"agencyabbrev", Agency},
                                            {"callno", officer.callNo},
                                            {"area", "ZONE"},
                                            {"sub1", "DIST"},
                                            {"sub2", "GRID"},
                                            {"sub3", "BEAT"}});
}

}  // namespace

// Nothing here asks whether the demo is already there, so it has to be called on a site that has
// not been seeded. The kind decides only about the laptop's row at the end; the offense rows and
// the files are made for each kind.
void SeedDemo(const server::SiteFolder& site, const QString& serverKey, const QDateTime& now,
              server::SiteKind kind) {
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    // Opened before the seeding object exists and committed after Run returns. An exception from
    // any step passes by the commit, so the rows of a run that stopped halfway are not committed.
    connection->StartTransaction();
    DemoSeed(*connection, serverKey, now).Run();
    connection->Commit();
    // Follows the commit, because files are outside the transaction. An exception from here on
    // leaves the committed rows in place.
    WriteReportsMenu(site);
    if (kind == server::SiteKind::Mobile) ConfigureLaptop(site);
}

}  // namespace site
