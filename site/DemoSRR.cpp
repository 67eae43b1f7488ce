/*
 * Seeds the lookup codes for subject-resistance records and then two such records that use them.
 * The codes must come first: inserting them yields the keys, which SubjectResistanceCodes holds
 * and both record seeders look up by category and description. SeedResistingArrest builds a whole
 * case from the persons and officers down to injuries, control measures, witness and narratives,
 * each row carrying the key of the row above it. SeedSubjectResistance writes a single record with
 * one attachment for a report and person that the caller already has.
 */
#include "site/DemoSRR.h"

#include <map>

namespace site {

// The codes by category and description; "Back" is retired.
SubjectResistanceCodes SeedSubjectResistanceCodes(RowWriter& w) {
    // The category number decides which column a code is for, as the seeders below use them: 1
    // ResistanceType, 2 ControlType, 3 ResistanceOccurred, 4 InjuryLocation, 5 LocationType, 6
    // ExtentOfInjury, 7 ReasonForForce.
    const struct {
        int category;
        std::vector<const char*> descriptions;
    } categories[] = {
        {1, {"Pulled away", "Pushed officer", "Fled on foot", "Kicked", "Verbal threats"}},
        {2, {"Hands on", "Taser", "Pepper spray", "Baton", "Takedown"}},
        {3, {"During arrest", "During transport", "At the jail", "During search"}},
        {4, {"Head", "Face", "Arm", "Hand", "Leg", "Back", "Torso"}},
        {5, {"Street", "Residence", "Business", "Parking lot", "Vehicle"}},
        {6, {"None", "Minor", "Moderate", "Serious"}},
        {7, {"Resisting arrest", "Self defense", "Defense of others", "Prevent escape"}},
    };
    // Indexed by the category's digits followed directly by the description, such as 4Back or
    // 6None. No description starts with a digit, so two categories cannot run into each other. A
    // description repeated within one category would leave only the last row's key here. The
    // retired code is recognized by its description alone, in whatever category it stands, and is
    // still inserted and keyed, with Include false.
    std::map<QString, QString> keys;
    for (const auto& c : categories)
        for (const char* description : c.descriptions)
            keys[QString::number(c.category) + QLatin1String(description)] =
                w.Insert("CfgSubjectResistanceChoices",
                         {{"Description", description},
                          {"Include", QLatin1String(description) != QLatin1String("Back")},
                          {"Category", c.category}});
    return SubjectResistanceCodes(std::move(keys));
}

// Must join category and description exactly as the seeding does. The spelling and case have to
// match too.
QString SubjectResistanceCodes::Key(int category, const char* description) const {
    // at throws std::out_of_range for an unknown code, so a mistyped description stops the seeding
    // instead of writing an empty key.
    return keys_.at(QString::number(category) + QLatin1String(description));
}

// The order of the inserts follows the keys: persons and officers first, then the resistance
// record that names the subject, then the assisting officer's row under it, and last the rows that
// hang from one of those two.
void SeedResistingArrest(RowWriter& w, const ResistingArrestReport& report,
                         const SubjectResistanceCodes& codes) {
    const auto key = [&codes](int category, const char* description) {
        return codes.Key(category, description);
    };
    // Shared by all three persons, as is the age of 32 in the lambda below; the witness row
    // further down repeats that age and has to be changed along with it.
    const QDateTime born(QDate(1994, 6, 2), QTime(0, 0), Qt::UTC);
    // Returns the new person's key, which the later rows need for the subject and the witness.
    const auto person = [&](const char* type, const char* last, const char* first,
                            const char* sex, const char* race, int ethnicity) {
        return w.Insert("Off_Per", {{"OFFENSENO", report.number},
                                    {"OffenseReportUniqueFKey", report.key},
                                    {"CODE", type},
                                    {"LNAME", last},
                                    {"FNAME", first},
                                    {"DOB", born},
                                    {"APPROX_AGE", "32"},
                                    {"SEX", sex},
                                    {"RACE", race},
                                    {"ETHNICITY", ethnicity},
                                    {"arrest", false}});
    };
    const QString subject = person("S", "HOLLIS", "DERRICK", "M", "W", 39001);
    // The key is not kept: this second person of the same type belongs to the report but gets no
    // resistance record.
    person("S", "PRUITT", "CALVIN", "M", "B", 39001);
    const QString witness = person("WA", "NGUYEN", "LINDA", "F", "A", 39001);
    // Filled in the loop below and used afterwards by the officer's row and by both narratives.
    QString assistingKey;
    // Walks over pointers to the report's own members and not over copies, so that comparing
    // addresses can tell the assisting officer from the reporting one even if their data were
    // equal.
    for (const DemoSRROfficer* o : {&report.reporting, &report.assisting}) {
        const QString k = w.Insert("Off_Agencies", {{"OffenseNo", report.number},
                                                    {"OffenseReportUniqueFKey", report.key},
                                                    {"PerNo", o->perNo},
                                                    {"Rank", "Deputy"},
                                                    {"Name", o->name},
                                                    {"CallNo", o->callNo},
                                                    {"AgencyAbbrev", "SO"},
                                                    {"Agency", "Tervala County Sheriff"},
                                                    {"Unit", o->unit}});
        if (o == &report.assisting) assistingKey = k;
    }
    // The report and subject keys that the SRR rows share.
    const Row keys = {{"OffenseReportUniqueFKey", report.key},
                      {"OffenseReportPersonUniqueFKey", subject}};
    // Takes the row by value and extends that copy. A row passed in must not name the two key
    // columns itself, or they would appear twice.
    const auto with = [&keys](Row row) {
        row.insert(row.end(), keys.begin(), keys.end());
        return row;
    };
    const QDateTime at = report.reported;
    // The incident is set 900 seconds, or 15 minutes, before the report. The street number is
    // padded to eight characters and the area to four. The returned key is what the rows below
    // refer to, as FKReport, as FKPerson for the subject's injury, or as AttachedToFKey.
    const QString srr = w.Insert(
        "SRR_SubjectResistance",
        with({{"OFFENSENO", report.number},
              {"ReportDateTime", at},
              {"IncidentDateTime", at.addSecs(-900)},
              {"LocationType", key(5, "Street")},
              {"StreetNum", "    1200"},
              {"Street", "MAIN ST"},
              {"City", "TERVALA"},
              {"State", "FL"},
              {"GEOArea", "  Z1"},
              {"ReasonForForce", key(7, "Resisting arrest")},
              {"ResistanceOccurred", key(3, "During arrest")},
              {"UnderInfluenceAlcohol", true},
              {"UnderInfluenceDrugs", false},
              {"ExtentOfInjury", key(6, "Minor")},
              {"MedicalTreatment", false},
              {"RptOfficerPerNo", report.reporting.perNo},
              {"RptOfficerName", report.reporting.name},
              {"RptOfficerCallNo", report.reporting.callNo},
              {"RptOfficerUnit", report.reporting.unit},
              {"ForwardForApprovalUnit", report.reporting.unit},
              {"PhotosTaken", true},
              {"DateTime", at},
              {"ModifiedBy", "DEPUTY"}}));
    // FKPerson says whose injury it is: the resistance record's key stands for the subject, while
    // the injuries further down carry the officer's row key. One table serves both.
    w.Insert("SRR_Injuries", with({{"FKPerson", srr}, {"InjuryLocation", key(4, "Face")}}));
    // The assisting officer as a participant in the incident. The returned key ties the control
    // measures, the officer's injuries and the kinds of resistance to this officer, and
    // assistingKey leads back to the same person's Off_Agencies row.
    const QString officer = w.Insert("SRR_Employees",
                                     with({{"FKReport", srr},
                                           {"OffenseNo", report.number},
                                           {"PerNo", report.assisting.perNo},
                                           {"Name", report.assisting.name},
                                           {"CallNo", report.assisting.callNo},
                                           {"Unit", report.assisting.unit},
                                           {"ExtentOfInjury", key(6, "Minor")},
                                           {"MedicalTreatment", false},
                                           {"AssistingOfficerUniqueFKey", assistingKey},
                                           {"DateTime", at},
                                           {"ModifiedBy", "DEPUTY"}}));
    // One measure that had no effect and one that did, so both values of Effective occur.
    for (const auto& [measure, effective] :
         {std::pair{"Hands on", false}, std::pair{"Taser", true}})
        w.Insert("SRR_ControlMeasures", with({{"FKEmployee", officer},
                                              {"ControlType", key(2, measure)},
                                              {"Effective", effective},
                                              {"TimeApplied", "1"},
                                              {"Notes", "Applied after verbal warnings."}}));
    // Back is the retired choice, so this record refers to a code that is no longer included. The
    // lookup still succeeds because retired codes are inserted like the others.
    for (const char* location : {"Hand", "Back"})
        w.Insert("SRR_Injuries", with({{"FKPerson", officer}, {"InjuryLocation", key(4, location)}}));
    // What the subject did to this officer, hence category 1 and the officer's key, not the
    // report's.
    for (const char* resistance : {"Pulled away", "Kicked"})
        w.Insert("SRR_Resistance",
                 with({{"FKPerson", officer}, {"ResistanceType", key(1, resistance)}}));
    // Names the witness twice: by the key of the person row made above and by a copy of the name,
    // sex, race and age. The full name is 13 characters long and is filled with 27 spaces to a
    // width of 40.
    w.Insert("SRR_Witness", with({{"FKReport", srr},
                                  {"OffenseNo", report.number},
                                  {"PersonUniqueKey", witness},
                                  {"Name", QStringLiteral("NGUYEN, LINDA").leftJustified(40)},
                                  {"FName", "LINDA"},
                                  {"LName", "NGUYEN"},
                                  {"Race", "A"},
                                  {"Sex", "F"},
                                  {"Age", "32"},
                                  {"DateTime", at},
                                  {"ModifiedBy", "DEPUTY"}}));
    // One finished and one unfinished narrative, neither approved. Both are by the assisting
    // officer, whereas the record itself names the reporting officer.
    for (const auto& [text, finished] :
         {std::pair{"The subject pulled away when told he was under arrest.", true},
          std::pair{"Follow-up on the subject's complaint of pain.", false}})
        w.Insert("SRR_Narrative", with({{"FKReport", srr},
                                        {"Narrative", text},
                                        {"RptOffPerNo", report.assisting.perNo},
                                        {"RptOffName", report.assisting.name},
                                        {"RptOffCallNo", report.assisting.callNo},
                                        {"RptOffUnit", report.assisting.unit},
                                        {"AssistingOfficerUniqueFKey", assistingKey},
                                        {"DateAdded", at},
                                        {"RptTaker", "DEPUTY"},
                                        {"RptTakerPerNo", report.assisting.perNo},
                                        {"Finished", finished},
                                        {"Approved", false},
                                        {"DateTime", at},
                                        {"ModifiedBy", "DEPUTY"}}));
    // Writes the report and subject keys out itself instead of using the helper; the values are
    // the same. AttachedToFKey makes it an attachment of the resistance record.
    w.Insert("SRR_Attachments",
             {{"AttachedToFKey", srr},
              {"OffenseReportUniqueFKey", report.key},
              {"OffenseReportPersonUniqueFKey", subject},
              {"FileName", "use-of-force-note.txt"},
              {"Description", "Scene note"},
              {"DateAdded", at},
              {"Attachment", QByteArray("Subject taken to the ground at 22:05; taser once.\n")}});
}

// Creates neither persons nor officers: the report, subject and officer come from the caller and
// must belong together. The codes must be those returned by the seeding above, since three of
// their keys are looked up here.
void SeedSubjectResistance(RowWriter& w, const SubjectResistanceDemo& demo,
                           const SubjectResistanceCodes& codes) {
    // All times count back from now. With now at 15:00 the incident is at 10:00, the notes are
    // added 1800 seconds later at 10:30, and the report is made at 11:00.
    const QDateTime happened = demo.now.addSecs(-5 * 3600);
    // Finished but not yet approved, and without injury, in contrast to the fuller record above.
    const QString resistance =
        w.Insert("SRR_SubjectResistance", {{"OFFENSENO", demo.reportNumber},
                                           {"OffenseReportUniqueFKey", demo.reportKey},
                                           {"OffenseReportPersonUniqueFKey", demo.subjectKey},
                                           {"ReportDateTime", demo.now.addSecs(-4 * 3600)},
                                           {"IncidentDateTime", happened},
                                           {"Finished", true},
                                           {"Approved", false},
                                           {"RptOfficerName", demo.officerName},
                                           {"RptOfficerPerNo", demo.officerPerNo},
                                           {"StreetNum", "1200"},
                                           {"Street", "MAIN ST"},
                                           {"City", "TERVALA"},
                                           {"State", "FL"},
                                           {"ReasonForForce", codes.Key(7, "Resisting arrest")},
                                           {"ResistanceOccurred", codes.Key(3, "During arrest")},
                                           {"ExtentOfInjury", codes.Key(6, "None")},
                                           {"MedicalTreatment", false},
                                           {"PhotosTaken", true}});
    // AddedByFKey holds the officer's personnel number, the same value as RptOfficerPerNo in the
    // record, and not a row key.
    w.Insert("SRR_Attachments",
             {{"AttachedToFKey", resistance},
              {"OffenseReportUniqueFKey", demo.reportKey},
              {"OffenseReportPersonUniqueFKey", demo.subjectKey},
              {"FileName", "officer-notes.txt"},
              {"Comments", "Notes written at the scene"},
              {"AddedByFKey", demo.officerPerNo},
              {"DateAdded", happened.addSecs(1800)},
              {"Attachment", QByteArray("The subject pulled his arm away twice while being "
                                        "handcuffed. No injuries.\r\n")}});
}

}  // namespace site
