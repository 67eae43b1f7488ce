/*
 * Replays changes on the report's datasets and checks the two traces they leave: rows in Off_Log,
 * and the SUP_DATE and SUP_TIME stamp on the report. The table from Cases runs twice, once on a
 * desktop, where audit rows are expected, and once on a mobile, where just the whole-report row
 * is. The later tests cover status changes, stamps within one minute, failing writes, charges from
 * a disposition code, investigator notices and the business link. Changes go through the module's
 * datasets, while stored results are read through the site, so that a check sees what reached the
 * database.
 */
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "foundation/utDataRoutines.h"
#include "platform/db/Connection.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The rules on the report's datasets: audit rows and the report's stamp.

namespace {

using test::MobileOffenseTest;
using test::OffenseTest;

const QString ReportNo = u"SO26OFF000001"_qs;
const QString ReportKey = u"K1"_qs;

// Lies well after the seeded stamp of 2026-01-01 08:00, so a stamp equal to this time can only
// have been written by the change under test.
TDateTime Clock() {
    return EncodeDate(2026, 12, 12) + EncodeTime(10, 30, 0, 0);
}

// A report with one row of each kind; every test case starts from it.
void SeedReport(const test::TestSite& site) {
    // Empties the tables before filling them, because the case before may have deleted, changed or
    // added rows. Off_Log is cleared too, so a test reads just the audit rows of its own change.
    for (const char* table :
         {"Offense", "Off_Per", "Off_Afss", "Off_Nar", "Off_Prp", "Off_Veh", "OFF_BUSINESS",
          "Off_BusChargeXref", "Off_BRSS", "Off_Vessels", "Off_Agencies", "OFF_WEAPON", "Off_Log"})
        site.Execute(u"OFFENSE"_qs, u"DELETE FROM "_qs + QString::fromLatin1(table));
    // The values here come back in the expected audit notes below, so a change to one needs a
    // change to the other. P2 has most of its columns null, and deleting it has to log them as
    // empty quoted values.
    for (const char* sql :
         {"INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, OCCUR_DATE, OFFREPNAME, OFFREPNO, "
          "OFFREPPERNO, SUP_DATE, SUP_TIME, OffenseStatus) VALUES ('K1', 'SO26OFF000001', "
          "'BURGLARY', '2026-11-30', 'SMITH', 'A12', '00200', '2026-01-01', '08:00', 8001)",
          "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, TYPE, CODE, "
          "ECSOID, LNAME, FNAME, MNAME, SSN, DOB, STREETNUM, STREETDIR, STREET, APTLOT, CITY, "
          "STATE, ZIP) VALUES ('P1', 'SO26OFF000001', 'K1', 'V', 'V', 'M1', 'DOE', 'JANE', 'Q', "
          "'123-45-6789', '1980-02-03', '12', 'N', 'MAIN ST', '4', 'TOWN', 'FL', '32000'), "
          "('P2', 'SO26OFF000001', 'K1', 'S', 'S', 'M2', 'ROE', 'RICK', NULL, NULL, NULL, NULL, "
          "NULL, NULL, NULL, NULL, NULL, NULL)",
          "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CHARGENUM, FSN, "
          "FSDESC) VALUES ('C1', 'SO26OFF000001', 'K1', 7, '812.014', 'THEFT')",
          "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, TYPE, OFFREPNAME, OFFREPNO, OFFREPPERNO) "
          "VALUES ('N1', 'SO26OFF000001', 'O', 'SMITH', 'A12', '00200')",
          "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, SERNO, DESCRIPT, QUANTITY) VALUES "
          "('R1', 'SO26OFF000001', 'S', 'SN1', 'TV', 2)",
          "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, YEAR, MAKE, "
          "MODEL, VIN, TAG) VALUES ('V1', 'SO26OFF000001', 'K1', '2020', 'FORD', 'F150', "
          "'VIN1', 'TAG1')",
          "INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MBINO, "
          "BUSINESS, STREETNUM, STREET) VALUES ('B1', 'SO26OFF000001', 'K1', 'MBI1', 'ACME', "
          "'5', 'ELM')",
          "INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, Priority, OffenseNo) "
          "VALUES ('X1', 'B1', 'C1', 1, 'SO26OFF000001')",
          "INSERT INTO Off_BRSS (UniqueKey, OffenseNo, OffenseReportUniqueFKey, Violation, "
          "ViolationDescription, Priority) VALUES ('S1', 'SO26OFF000001', 'K1', '327.30', "
          "'RECKLESS', 1)",
          "INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseReportUniqueFKey, VesselYear, "
          "VesselMake, VesselType, VesselHIN, VesselRegNo) VALUES ('W1', 'SO26OFF000001', "
          "'K1', '2001', 'BAYLINER', 'SAIL', 'HIN1', 'FL1')",
          "INSERT INTO Off_Agencies (UniqueKey, OffenseNo, ID, AgencyAbbrev, AgencyReportNo) "
          "VALUES ('A1', 'SO26OFF000001', 3, 'PD', 'PD-1')",
          "INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, Priority) VALUES ('WP1', "
          "'SO26OFF000001', 1)"})
        site.Execute(u"OFFENSE"_qs, QString::fromLatin1(sql));
}

struct LogRow {
    int event;
    QString table, key1, key2, key3, note1, note2, note3, user;
    // Compares the notes and keys a case leaves empty as well as those it fills. A null QString
    // equals an empty one, so {} in an expectation also matches a null column.
    bool operator==(const LogRow&) const = default;
};

// GoogleTest uses this to print a row when a comparison fails. The carriage return inside NOTE1 is
// replaced by a visible mark, since printed raw it could let later text overwrite the start of the
// line.
std::ostream& operator<<(std::ostream& out, const LogRow& r) {
    return out << r.event << " " << r.table.toStdString() << " [" << r.key1.toStdString() << "|"
               << r.key2.toStdString() << "|" << r.key3.toStdString() << "] ["
               << QString(r.note1).replace(u'\r', u"<CR>"_qs).toStdString() << "] ["
               << r.note2.toStdString() << "] [" << r.note3.toStdString() << "] "
               << r.user.toStdString();
}

std::vector<LogRow> LogRows(const test::TestSite& site) {
    std::vector<LogRow> rows;
    const auto result = site.Query(u"OFFENSE"_qs,
                                   u"SELECT EVENT, EVENT_TABLE, KEY1, KEY2, KEY3, NOTE1, NOTE2, "
                                   "NOTE3, USER_ID FROM Off_Log"_qs);
    for (qsizetype i = 0; i < result->RowCount(); ++i) {
        const auto text = [&](int column) { return result->Value(i, column).toString(); };
        rows.push_back({result->Value(i, 0).toInt(), text(1), text(2), text(3), text(4), text(5),
                        text(6), text(7), text(8)});
    }
    return rows;
}

// False also when the report row itself is gone, which is why the cases that delete it through its
// dataset expect no stamp. Date and time are compared apart because they are stored in two
// columns, the time as text to the minute.
bool Stamped(const test::TestSite& site) {
    const auto result = site.Query(u"OFFENSE"_qs, u"SELECT SUP_DATE, SUP_TIME FROM Offense"_qs);
    return result->RowCount() == 1 &&
           QDateTimeToDateTime(result->Value(0, 0).toDateTime()) == EncodeDate(2026, 12, 12) &&
           result->Value(0, 1).toString() == u"10:30"_qs;
}

// NOTE1 has two halves split by a carriage return, first the field names and then their captions;
// the values follow in NOTE2 in the same order. An added or changed person logs three name fields,
// a deleted one the twelve fields of PersonDelete.
const QString PersonPost = u"Lname,Fname,Mname\r\"Last Name\",\"First Name\",\"Middle Name\""_qs;
const QString PersonDelete =
    u"Lname,Fname,Mname,SSN,DOB,STREETNUM,STREETDIR,STREET,APTLOT,CITY,STATE,ZIP\r\"Last "
    "Name\",\"First Name\",\"Middle Name\",SSN,DOB,\"St. #\",Dir,Street,\"Apt/Lot\",City,State,"
    "Zip"_qs;
const QString VictimValues =
    u"\"DOE\",\"JANE\",\"Q\",\"123-45-6789\",\"2/3/1980\",\"12\",\"N\",\"MAIN ST\",\"4\",\"TOWN\","
    "\"FL\",\"32000\""_qs;

using Action = std::function<void(TdtmOffense&)>;

// Edits the first row, or the row of the key.
void EditAndPost(db::DataSet& d, const char* field, const QVariant& value,
                 const char* key = nullptr) {
    if (key) {
        ASSERT_TRUE(d.Locate(u"UniqueKey"_qs, QString::fromLatin1(key)));
    }
    d.Edit();
    d.FieldByName(QString::fromLatin1(field)).SetValue(value);
    d.Post();
}

void AppendAndPost(db::DataSet& d, std::initializer_list<std::pair<const char*, QVariant>> values) {
    d.Append();
    for (const auto& [field, value] : values)
        d.FieldByName(QString::fromLatin1(field)).SetValue(value);
    d.Post();
}

void DeleteRow(db::DataSet& d, const char* key) {
    ASSERT_TRUE(d.Locate(u"UniqueKey"_qs, QString::fromLatin1(key)));
    d.Delete();
}

// One change and what it must leave behind. The rows are compared with the whole of Off_Log, so an
// extra audit row fails the case just as a missing one does.
struct Case {
    const char* name;
    Action act;
    std::vector<LogRow> rows;  // on a desktop; a mobile writes only the whole-report row
    bool stamped;
    // Set for the rows that LogOffenseDelete writes; they are expected on a mobile too, where the
    // other cases must leave the log empty.
    bool everyInstallation = false;
};

// The first key and the user are fixed to the seeded report and OFFICER; a case that needs others
// writes out its LogRow in full. The second key stands last, out of column order, so that it can
// be left out: just the agency case gives it.
LogRow Row(int event, const char* table, const QString& key3, const QString& note1,
           const QString& note2, const QString& key2 = {}) {
    return {event,        QString::fromLatin1(table), ReportNo, key2, key3, note1, note2, {},
            u"OFFICER"_qs};
}

// The first number of a row is the event: 0 for an insert, 1 for an update, 2 for a delete, 20 for
// a seal and 21 for an expunge. The notes are compared to the letter, spaces and trailing commas
// included. A case with no rows but a true stamp, such as the weapon's, shows a change that is
// stamped without being audited.
std::vector<Case> Cases() {
    return {
        {"a report edit that nobody marked",
         [](TdtmOffense& m) { EditAndPost(m.tblOFFENSE, "OFFDESC", u"THEFT"_qs); },
         {},
         true},
        {"a report edit the editor marked",
         [](TdtmOffense& m) {
             // The mark is what makes the difference: the same edit without it, in the case above,
             // is stamped but writes no audit row.
             m.TransEvents()->evTransOffense.tvEVENT = etUpdate;
             EditAndPost(m.tblOFFENSE, "OFFDESC", u"THEFT"_qs);
         },
         {Row(1, "OFFENSE", {}, {}, {})},
         true},
        {"the report row deleted through its dataset",
         [](TdtmOffense& m) { m.tblOFFENSE.Delete(); },
         {Row(2, "OFFENSE", {},
              u"OFFDESC,OCCUR_DATE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Offense Desc\",\"Date of "
              "Occurrence\",\"Reporting Officer\",\"Call #\",\"Per. #\""_qs,
              u"\"BURGLARY\",11/30/2026,\"SMITH\",\"A12\",00200"_qs)},
         false},
        {"a report that occurred at a time of day deleted",
         [](TdtmOffense& m) {
             // A bare date is logged as 11/30/2026. With 14:05:09 added, the log has to keep the
             // time too and shows 2:05:09 PM.
             EditAndPost(m.tblOFFENSE, "OCCUR_DATE",
                         DateTimeToQDateTime(EncodeDate(2026, 11, 30) + EncodeTime(14, 5, 9, 0)));
             m.tblOFFENSE.Delete();
         },
         {Row(2, "OFFENSE", {},
              u"OFFDESC,OCCUR_DATE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Offense Desc\",\"Date of "
              "Occurrence\",\"Reporting Officer\",\"Call #\",\"Per. #\""_qs,
              u"\"BURGLARY\",11/30/2026 2:05:09 PM,\"SMITH\",\"A12\",00200"_qs)},
         false},
        {"the whole report deleted",
         [](TdtmOffense& m) {
             // The events belong to OFFICER, so CLERK in the expected row shows that
             // LogOffenseDelete takes its user from the module and not from the events.
             m.SetUserName(u"CLERK"_qs);
             m.SetUserPerNo(u"00300"_qs);
             m.dbOffense.StartTransaction();
             // Its notes are laid out differently from those of a delete through the dataset: a
             // space instead of a carriage return between the two halves, quotes around the date
             // and the personnel number too, and a comma after the last value.
             m.LogOffenseDelete(m.dbOffense, ReportNo);
             m.dbOffense.Commit();
         },
         {{2,
           u"OFFENSE"_qs,
           ReportNo,
           {},
           {},
           u"OFFDESC,OCCUR_DATE,OFFREPNAME,OFFREPNO,OFFREPPERNO \"Offense Desc\",\"Date of "
           "Occurrence\",\"Reporting Officer\",\"Call #\",\"Per. #\""_qs,
           u"\"BURGLARY\",\"11/30/2026\",\"SMITH\",\"A12\",\"00200\","_qs,
           {},
           u"CLERK"_qs}},
         false,
         true},
        {"an unknown report deleted whole",
         [](TdtmOffense& m) {
             m.SetUserName(u"CLERK"_qs);
             m.LogOffenseDelete(m.dbOffense, u"NONE"_qs);
         },
         {{2, u"OFFENSE"_qs, u"NONE"_qs, {}, {}, {}, {}, {}, u"CLERK"_qs}},
         false,
         true},
        {"a person added",
         [](TdtmOffense& m) {
             AppendAndPost(m.tblOFF_PER, {{"OFFENSENO", ReportNo},
                                          {"ECSOID", u"M9"_qs},
                                          {"CODE", u"W"_qs},
                                          {"LNAME", u"SMITH"_qs},
                                          {"FNAME", u"JOHN"_qs}});
         },
         {Row(0, "OFF_PER", u"M9,W"_qs, PersonPost, u"\"SMITH\",\"JOHN\",\"\""_qs)},
         true},
        {"a person changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOFF_PER, "FNAME", u"JUNE"_qs, "P1"); },
         {Row(1, "OFF_PER", u"M1,V"_qs, PersonPost, u"\"DOE\",\"JUNE\",\"Q\""_qs)},
         true},
        {"a person deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_PER, "P1"); },
         {Row(2, "OFF_PER", u"M1,V"_qs, PersonDelete, VictimValues)},
         true},
        {"a victim deleted from the victim list",
         [](TdtmOffense& m) { DeleteRow(m.tblOff_Per_Vic, "P1"); },
         {Row(2, "OFF_PER", u"M1,V"_qs, PersonDelete, VictimValues)},
         false},
        {"a suspect deleted from the suspect list",
         [](TdtmOffense& m) { DeleteRow(m.tblOff_Per_Sus, "P2"); },
         {Row(2, "OFF_PER", u"M2,S"_qs, PersonDelete,
              u"\"ROE\",\"RICK\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""_qs)},
         false},
        {"a person sealed",
         [](TdtmOffense& m) {
             // Sealing is an ordinary edit that the mark turns into event 20. Both notes stay
             // empty, so the log does not repeat the name; the expunge case below works the same
             // way with event 21.
             m.TransEvents()->evTransOffPer.tvEVENT = etSeal;
             EditAndPost(m.tblOFF_PER, "LNAME", u"[SEALED]"_qs, "P1");
         },
         {Row(20, "OFF_PER", u"M1,V"_qs, {}, {})},
         true},
        {"a person expunged",
         [](TdtmOffense& m) {
             m.TransEvents()->evTransOffPer.tvEVENT = etExpunge;
             EditAndPost(m.tblOFF_PER, "LNAME", u"[EXPUNGED]"_qs, "P1");
         },
         {Row(21, "OFF_PER", u"M1,V"_qs, {}, {})},
         true},
        {"a charge added",
         [](TdtmOffense& m) {
             // FSDESC is not set here, and an added charge is expected to log just FSN; the
             // description joins the notes on a delete. KEY3 holds the new row's charge number but
             // is empty in the delete case.
             AppendAndPost(m.tblOFF_AFSS,
                           {{"OFFENSENO", ReportNo}, {"CHARGENUM", 9}, {"FSN", u"810.02"_qs}});
         },
         {Row(0, "OFF_AFSS", u"9"_qs, u"FSN\rFSN"_qs, u"\"810.02\""_qs)},
         true},
        {"a charge deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_AFSS, "C1"); },
         {Row(2, "OFF_AFSS", {}, u"FSN,FSDESC\rCharge,\"Charge Description\""_qs,
              u"\"812.014\",\"THEFT\""_qs)},
         true},
        {"an assisting agency changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOff_Agencies, "AgencyReportNo", u"PD-2"_qs); },
         {Row(1, "OFF_AGENCIES", {}, u"AgencyAbbrev,AgencyReportNo\rAgency,\"Agency Rpt. #\""_qs,
              u"\"PD\",\"PD-2\""_qs, u"3"_qs)},
         true},
        {"a narrative deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_NAR, "N1"); },
         {Row(2, "OFF_NAR", {},
              u"TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call #\",\"Per. "
              "#\""_qs,
              u"\"O\",\"SMITH\",\"A12\",\"00200\""_qs)},
         true},
        {"a cancelled narrative insert, written by the next post",
         [](TdtmOffense& m) {
             m.tblOFF_NAR.Append();
             m.tblOFF_NAR.Cancel();
             EditAndPost(m.tblOFF_NAR, "TYPE", u"S"_qs);
         },
         {Row(0, "OFF_NAR", {},
              u"TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call #\",\"Per. "
              "#\""_qs,
              u"\"S\",\"SMITH\",\"A12\",\"00200\""_qs)},
         true},
        {"a property item deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_PRP, "R1"); },
         {Row(2, "OFF_PRP", {}, u"SERNO,DESCRIPT,QUANTITY\r\"Serial #\",Description,Quantity"_qs,
              u"\"SN1\",\"TV\",2"_qs)},
         true},
        {"a vehicle changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOFF_VEH, "MODEL", u"F250"_qs); },
         {Row(1, "OFF_VEH", {}, u"YEAR,MAKE,MODEL\rYear,Make,Model"_qs,
              u"\"2020\",\"FORD\",\"F250\""_qs)},
         true},
        {"a vehicle deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_VEH, "V1"); },
         {Row(2, "OFF_VEH", {}, u"YEAR,MAKE,MODEL,VIN,TAG\rYear,Make,Model,VIN,Tag"_qs,
              u"\"2020\",\"FORD\",\"F150\",\"VIN1\",\"TAG1\""_qs)},
         true},
        {"a business without a type changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOff_Business, "BUSINESS", u"ACME INC"_qs); },
         {Row(1, "Off_Business", u"MBI1,0"_qs, u"BUSINESS\rBusiness"_qs, u"\"ACME INC\""_qs)},
         true},
        {"a business deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOff_Business, "B1"); },
         {Row(2, "Off_Business", u"MBI1,0"_qs,
              u"BUSINESS,STREETNUM,STREETDIR,STREET,APTLOT\rBusiness,Num,Dir,Street,Apt/Lot"_qs,
              u"\"ACME\",\"5\",\"\",\"ELM\",\"\""_qs)},
         true},
        {"a business's charge link deleted",
         [](TdtmOffense& m) {
             // The list is given its business and opened here, so that X1 can be located. Its
             // audit row has the link's own key in KEY1 instead of a report number, hence the full
             // LogRow.
             m.tblOffBusChargeXref.ParamByName(u"ID"_qs).SetValue(u"B1"_qs);
             m.tblOffBusChargeXref.Open();
             DeleteRow(m.tblOffBusChargeXref, "X1");
         },
         {{2,
           u"Off_BusChargeXref"_qs,
           u"X1"_qs,
           {},
           {},
           u"BUSINESSID,CHARGEID\rBusiness,Charge"_qs,
           u"\"B1\",\"C1\""_qs,
           {},
           u"OFFICER"_qs}},
         true},
        {"a vessel charge added",
         [](TdtmOffense& m) {
             AppendAndPost(m.tblOFF_BRSS, {{"OffenseNo", ReportNo}, {"Violation", u"327.02"_qs}});
         },
         {Row(0, "Off_BRSS", {}, u"Violation\rVessel Charge"_qs, u"\"327.02\""_qs)},
         true},
        {"a vessel charge deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_BRSS, "S1"); },
         {Row(2, "Off_BRSS", {},
              u"Violation,ViolationDescription\rVessel Charge,\"Vessel Charge Description\""_qs,
              u"\"327.30\",\"RECKLESS\""_qs)},
         true},
        {"a vessel changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOFF_Vessels, "VesselType", u"MOTOR"_qs); },
         {Row(1, "Off_Vessels", {},
              u"VesselYear,VesselMake,VesselType\rVessel Year, Vessel Make,Vessel Type,"_qs,
              u"\"2001\",\"BAYLINER\",\"MOTOR\""_qs)},
         true},
        {"a vessel deleted",
         [](TdtmOffense& m) { DeleteRow(m.tblOFF_Vessels, "W1"); },
         {Row(2, "Off_Vessels", {},
              u"VesselYear,VesselMake,VesselType,VesselHIN,VesselRegNo\rVessel Year, Vessel "
              "Make,Vessel Type,Vessel HIN, Vessel RegNo"_qs,
              u"\"2001\",\"BAYLINER\",\"SAIL\",\"HIN1\",\"FL1\""_qs)},
         true},
        {"a weapon changed",
         [](TdtmOffense& m) { EditAndPost(m.tblOff_Weapon, "WEAPONDESCR", u"KNIFE"_qs); },
         {},
         true},
    };
}

// The module over the seeded report, with the audit events of user OFFICER
// on a desktop.
template <typename Fixture>
class AuditTrail : public Fixture {
protected:
    // Seeding comes before the open, so the module reads fresh rows, and the events are made new
    // for each case, so that no mark left by one can colour the next. The members need this->
    // because the base class depends on the template parameter.
    void RunCases(bool desktop) {
        test::ScopedClock clock(Clock());
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name);
            SeedReport(this->site_);
            TdtmOffense& m = this->Offense();
            TOffenseTransEvents events(u"OFFICER"_qs, u"00200"_qs);
            m.SetTransEvents(&events);
            m.SetUserName(u"OFFICER"_qs);
            m.SetUserPerNo(u"00200"_qs);
            m.SetParamsAndOpenOffense(ReportKey);
            ASSERT_EQ(m.tblOFFENSE.RecordCount(), 1);
            c.act(m);
            const std::vector<LogRow> expected =
                desktop || c.everyInstallation ? c.rows : std::vector<LogRow>{};
            EXPECT_EQ(LogRows(this->site_), expected);
            EXPECT_EQ(Stamped(this->site_), c.stamped);
            // Once a change is written its event must be back to none pending, or the next plain
            // post would be logged under it.
            if (desktop) {
                for (TtvTransEvent* e : events.All())
                    EXPECT_EQ(e->tvEVENT, NoPendingTransEvent);
            }
            // The queries are closed before the next round empties their tables, and the events
            // are detached before they go out of scope at the end of this one.
            m.CloseOffenseQueries();
            m.SetTransEvents(nullptr);
        }
    }
};

using DesktopAuditTrail = AuditTrail<OffenseTest>;
using MobileAuditTrail = AuditTrail<MobileOffenseTest>;

TEST_F(DesktopAuditTrail, EachChangeWritesItsRowAndStampsTheReport) {
    RunCases(true);
}

TEST_F(MobileAuditTrail, AMobileWritesOnlyTheWholeReportRowAndStillStamps) {
    RunCases(false);
}

}  // namespace

namespace {

// The seeded report open on a desktop under a fixed clock.
class ReportRules : public OffenseTest {
protected:
    // Opens the report without audit events. A test that needs them calls WithEvents; those that
    // check a stamp without them show that stamping does not depend on auditing.
    void SetUp() override {
        SeedReport(site_);
        m_ = &Offense();
        m_->SetUserName(u"OFFICER"_qs);
        m_->SetUserPerNo(u"00200"_qs);
        m_->SetParamsAndOpenOffense(ReportKey);
    }
    void WithEvents() { m_->SetTransEvents(&events_); }
    QVariant Header(const char* column) {
        return site_.Value(u"OFFENSE"_qs, u"SELECT "_qs + QString::fromLatin1(column) +
                                              u" FROM Offense WHERE UniqueKey = 'K1'"_qs);
    }

    test::ScopedClock clock_{Clock()};
    TOffenseTransEvents events_{u"OFFICER"_qs, u"00200"_qs};
    TdtmOffense* m_ = nullptr;
};

TEST_F(ReportRules, AStatusChangeIsTheChangeOfTheStoredStatus) {
    WithEvents();
    const auto modified = [&] {
        return QDateTimeToDateTime(Header("OffenseStatusModifiedDateTime").toDateTime());
    };
    // Changed without any editor having remembered a status.
    EditAndPost(m_->tblOFFENSE, "OffenseStatus", 8002);
    EXPECT_EQ(modified(), Clock());
    // Five minutes on, so a later post that wrote the status time again would show 10:35 instead
    // of 10:30.
    clock_.Set(Clock() + EncodeTime(0, 5, 0, 0));
    events_.evTransOffense.tvEVENT = etUpdate;
    EditAndPost(m_->tblOFFENSE, "OFFDESC", u"THEFT"_qs);
    EditAndPost(m_->tblOFF_PER, "FNAME", u"JUNE"_qs, "P1");

    std::vector<QString> notes;
    for (const LogRow& row : LogRows(site_))
        if (row.table == u"OFFENSE"_qs) notes.push_back(row.note3);
    // The status change is logged though nothing marked it, unlike the plain edit in Cases, and
    // its NOTE3 names both values. The marked edit that follows leaves the status alone, so its
    // NOTE3 is empty.
    EXPECT_EQ(notes, (std::vector<QString>{u"Offense status changed from 8001 to 8002"_qs, {}}));
    EXPECT_EQ(modified(), Clock()) << "nor the next post nor a child's moves it";
}

TEST_F(ReportRules, OnlyTheOpenReportsRowsStampIt) {
    // The number and the report key both name another report, so this post must leave the open
    // one's stamp alone even though it goes through the same module.
    AppendAndPost(m_->tblOFF_AFSS, {{"OFFENSENO", u"SO26OFF000099"_qs},
                                    {"OffenseReportUniqueFKey", u"K99"_qs},
                                    {"FSN", u"1"_qs}});
    EXPECT_FALSE(Stamped(site_)) << "a charge of another report";
    AppendAndPost(m_->tblOffPerXref, {{"PERSON1ID", u"P1"_qs}, {"PERSON2ID", u"P2"_qs}});
    EXPECT_TRUE(Stamped(site_)) << "a row that names no report belongs to the open one";
}

// A row written while the report row is being edited leaves the stamp to the
// report row's post, which takes the clock of its own writing.
TEST_F(ReportRules, ARowWrittenWhileTheReportRowIsEditedLeavesTheStampToItsPost) {
    m_->tblOFFENSE.Edit();
    m_->tblOFFENSE.FieldByName(u"OFFDESC"_qs).SetAsString(u"THEFT"_qs);
    // A stamp written now would change the report row under the edit open in tblOFFENSE, so the
    // person's post has to leave it out.
    EditAndPost(m_->tblOFF_PER, "FNAME", u"JUNE"_qs, "P1");
    EXPECT_FALSE(Stamped(site_));
    clock_.Set(Clock() + EncodeTime(0, 1, 0, 0));
    m_->tblOFFENSE.Post();
    EXPECT_EQ(Header("SUP_TIME").toString(), u"10:31"_qs);
    EXPECT_EQ(Header("OFFDESC").toString().trimmed(), u"THEFT"_qs);
    EXPECT_EQ(m_->tblOFFENSE.FieldByName(u"SUP_TIME"_qs).AsString(), u"10:31"_qs);
}

// The report's stored stamp decides whether a change writes it: within its
// minute the report row is left alone, a minute later it is written again.
TEST_F(ReportRules, AChangeWithinTheStoredStampsMinuteLeavesTheReportRowAlone) {
    // Counts UPDATE statements that name SUP_TIME. Looking at the stored stamp would not do,
    // because writing 10:30 over 10:30 leaves the same value.
    const auto stampWrites = [](const std::function<void()>& change) {
        std::vector<db::LoggedStatement> log;
        db::SetStatementLogForTesting(&log);
        change();
        db::SetStatementLogForTesting(nullptr);
        return std::count_if(log.begin(), log.end(), [](const db::LoggedStatement& statement) {
            return statement.sql.startsWith(u"UPDATE"_qs, Qt::CaseInsensitive) &&
                   statement.sql.contains(u"SUP_TIME"_qs, Qt::CaseInsensitive);
        });
    };
    // The stored stamp is old, so the first change writes a new one. The second finds 10:30
    // already stored and writes none, and at 10:31 a stamp is due again.
    EXPECT_EQ(stampWrites([this] { EditAndPost(m_->tblOFF_PER, "FNAME", u"JUNE"_qs, "P1"); }), 1);
    EXPECT_TRUE(Stamped(site_));
    EXPECT_EQ(stampWrites([this] { EditAndPost(m_->tblOFF_PER, "FNAME", u"JOAN"_qs, "P1"); }), 0);
    clock_.Set(Clock() + EncodeTime(0, 1, 0, 0));
    EXPECT_EQ(stampWrites([this] { EditAndPost(m_->tblOFF_PER, "FNAME", u"JUNE"_qs, "P1"); }), 1);
    EXPECT_EQ(Header("SUP_TIME").toString(), u"10:31"_qs);
}

// The stamp is part of the change: a save fails with its stamp, whatever
// write fails, and leaves nothing behind; the retry writes every row once
// and the stamp, also where a rolled-back stamp is still in the report row
// read here.
TEST_F(ReportRules, TheStampFailsOrCommitsWithTheSaveAndARetryWritesIt) {
    WithEvents();
    TdtmOffense& m = *m_;
    const auto dump = [this] {
        QStringList rows;
        for (const char* table : {"Offense", "Off_Per", "Off_Afss", "Off_Log"})
            rows << site_.Rows(u"OFFENSE"_qs,
                               u"SELECT * FROM %1 ORDER BY 1"_qs.arg(QLatin1String(table)));
        return rows;
    };
    // A person and a charge saved together, as an editor's closing save.
    const auto change = [&] {
        ASSERT_TRUE(m.tblOFF_PER.Locate(u"UniqueKey"_qs, u"P1"_qs));
        m.tblOFF_PER.Edit();
        m.tblOFF_PER.FieldByName(u"FNAME"_qs).SetAsString(u"JUNE"_qs);
        m.tblOFF_AFSS.Edit();
        m.tblOFF_AFSS.FieldByName(u"FSDESC"_qs).SetAsString(u"GRAND THEFT"_qs);
    };
    const auto save = [&] { PostInTransaction(m.dbOffense, {m.tblOFF_PER, m.tblOFF_AFSS}); };
    const QStringList before = dump();
    int failures = 0;
    // Fails the first write, then the second, and so on until k is past the last one and the save
    // goes through. Two rows, their two audit rows and the stamp make five writes, so k = 1 to 5
    // fail and k = 6 ends the loop. A write added to the save would raise the count checked at the
    // end.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        change();
        db::FailSiteWriteForTesting(k);
        bool failed = false;
        try {
            save();
        } catch (const EDatabaseError&) {
            failed = true;
        }
        db::FailSiteWriteForTesting(0);
        if (!failed) {
            EXPECT_TRUE(Stamped(site_));
            break;
        }
        ++failures;
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(m.tblOFF_PER.State(), db::DataSetState::Edit);
        EXPECT_EQ(m.tblOFF_AFSS.State(), db::DataSetState::Edit);
        // If the report row stayed in Edit, the retry would take it for a row being edited and
        // leave the stamp to a post that does not come.
        EXPECT_EQ(m.tblOFFENSE.State(), db::DataSetState::Browse);
        save();
        EXPECT_TRUE(Stamped(site_));
        // One audit row for the person and one for the charge. More would mean that the failed
        // attempt left rows behind or that the retry wrote some twice.
        EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt(), 2);
        EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT FNAME FROM Off_Per WHERE UniqueKey = 'P1'"_qs)
                      .toString()
                      .trimmed(),
                  u"JUNE"_qs);
        // The retry changed the tables, so they are seeded again and the report is reopened. The
        // dump check then makes sure that the next round starts from the same rows.
        SeedReport(site_);
        m.SetParamsAndOpenOffense(ReportKey);
        ASSERT_EQ(dump(), before);
    }
    // Each row, its audit row and the stamp between them.
    EXPECT_EQ(failures, 5);
}

// A stamp whose write fails fails the change, and the header is left
// browsing without its lock.
TEST_F(ReportRules, AStampThatFailsFailsTheChangeAndLeavesTheHeaderBrowsing) {
    const auto save = [this] {
        ASSERT_TRUE(m_->tblOFF_NAR.Locate(u"UniqueKey"_qs, u"N1"_qs));
        m_->tblOFF_NAR.Edit();
        m_->tblOFF_NAR.FieldByName(u"TYPE"_qs).SetAsString(u"S"_qs);
        PostInTransaction(m_->dbOffense, {m_->tblOFF_NAR});
    };
    db::FailSiteWriteForTesting(2);  // the narrative's update, then the header's
    EXPECT_THROW(save(), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    EXPECT_EQ(m_->tblOFFENSE.State(), db::DataSetState::Browse);
    EXPECT_EQ(m_->tblOFF_NAR.State(), db::DataSetState::Edit);
    EXPECT_FALSE(Stamped(site_));
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT TYPE FROM Off_Nar"_qs).toString(), u"O"_qs);
    PostInTransaction(m_->dbOffense, {m_->tblOFF_NAR});
    EXPECT_TRUE(Stamped(site_)) << "the header's lock was released";
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT TYPE FROM Off_Nar"_qs).toString(), u"S"_qs);
}

TEST_F(ReportRules, AReviewOverrideStampsNothing) {
    // With the override on, a post that would otherwise stamp the report, as the vehicle case in
    // Cases does, must leave the stamp as it was.
    m_->SetUcrOverride(true);
    EditAndPost(m_->tblOFF_VEH, "MODEL", u"F250"_qs);
    EXPECT_FALSE(Stamped(site_));
}

TEST_F(ReportRules, ADispositionCodeBringsItsStatutesAsCharges) {
    // D1 has its three statutes filled in. D2 has a blank in the first place and a statute in the
    // second, and the table below expects no charge at all from it.
    site_.Execute(u"CAD"_qs,
                  u"INSERT INTO CFGDISPO (UniqueKey, Code, DESCRIPT, StatuteNumber1, "
                  "StatuteNumber2, StatuteNumber3, Offense) VALUES "
                  "('D1', 'BURG', 'BURGLARY', '810.02', '810.07', '812.014', 1), "
                  "('D2', 'GAP', 'GAP', ' ', '810.07', NULL, 1)"_qs);
    struct {
        const char* code;
        const char* description;
        QStringList statutes;
    } cases[] = {{"BURG", "BURG BURGLARY", {u"810.02"_qs, u"810.07"_qs, u"812.014"_qs}},
                 {"GAP", "GAP GAP", {}},
                 {"NONE", "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Afss"_qs);
        // The rows were deleted without the dataset taking part, so it reads the emptied table
        // again before new charges are added.
        m_->tblOFF_AFSS.Refresh();
        EXPECT_EQ(m_->AddDispositionCharges(QString::fromLatin1(c.code), ReportNo, ReportKey),
                  QString::fromLatin1(c.description));
        const auto charges =
            site_.Query(u"OFFENSE"_qs,
                        u"SELECT FSN, COUNTS, OFFENSENOB, OffenseReportUniqueFKey, DV "
                        "FROM Off_Afss ORDER BY FSN"_qs);
        // Stops here on a wrong count, since the loop below uses the row number as an index into
        // c.statutes. The query sorts by FSN, so the statutes above have to be listed in ascending
        // order.
        ASSERT_EQ(charges->RowCount(), c.statutes.size());
        for (qsizetype i = 0; i < charges->RowCount(); ++i) {
            EXPECT_EQ(charges->Value(i, 0).toString(), c.statutes[i]);
            EXPECT_EQ(charges->Value(i, 1).toInt(), 1);
            EXPECT_EQ(charges->Value(i, 2).toString().trimmed(), ReportNo);
            EXPECT_EQ(charges->Value(i, 3).toString(), ReportKey);
            EXPECT_FALSE(charges->Value(i, 4).toBool());
        }
    }
}

// The investigator notices go through the main window's mail switch.
TEST_F(ReportRules, AReassignedCaseTellsBothInvestigatorsWhileMailIsOn) {
    struct Sent {
        QString to, subject;
        int priority;
        QString message;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    // The recorder takes the place of the sender and appends to sent, so that order, priority and
    // text of the notices can be compared. The hook is reached through the class, not through this
    // test's module.
    TdtmOffense::SendDesktop.Install(
        [&](const QString& to, const QString& subject, int priority, const QString& message) {
            sent.push_back({to, subject, priority, message});
            return 0;
        });
    // Stored in lower case with blanks around it, while the notice is expected to go to P7: the
    // number is trimmed and put in upper case on the way.
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Offense SET INVASSPERNO = ' p7 '"_qs);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        sent.clear();
        TdtmOffense::DesktopMailOn.Install([on] { return on; });
        // Reads the row again from the table, so that in the second round the old investigator is
        // p7 once more and not the p9 posted in the first.
        m_->tblOFFENSE.Refresh();
        m_->tblOFFENSE.Edit();
        m_->tblOFFENSE.FieldByName(u"INVASSPERNO"_qs).SetAsString(u"p9"_qs);
        m_->tblOFFENSE.Post();
        const std::vector<Sent> expected{
            {u"P7"_qs, u"Case SO26OFF000001 reassigned"_qs, 0,
             u"Case SO26OFF000001 has been assigned to another investigator."_qs},
            {u"P9"_qs, u"Case SO26OFF000001 assigned to you"_qs, 1,
             u"You have been assigned as lead investigator of case SO26OFF000001."_qs}};
        EXPECT_EQ(sent, on ? expected : std::vector<Sent>{});
        site_.Execute(u"OFFENSE"_qs, u"UPDATE Offense SET INVASSPERNO = ' p7 '"_qs);
    }
}

// A laptop keeps the report's business link in step with its business name.
TEST_F(MobileOffenseTest, TheBusinessNameDecidesTheBusinessLink) {
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Offense (UniqueKey, OFFENSENO, B_BUSINESS) VALUES "
                  "('K1', 'R1', 'ACME')"_qs);
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(u"K1"_qs);
    // A name without a link gets NOLINK, a name with a link keeps it, and a link without a name is
    // emptied. The cases share one report row, so each sets both fields and relies on nothing from
    // the case before.
    struct {
        QVariant business;
        QVariant link;
        const char* expected;
    } cases[] = {{u"ACME"_qs, QVariant(), "NOLINK"},
                 {u"ACME"_qs, u"MBI7"_qs, "MBI7"},
                 {QVariant(), u"MBI7"_qs, ""}};
    for (const auto& c : cases) {
        m.tblOFFENSE.Edit();
        m.tblOFFENSE.FieldByName(u"B_BUSINESS"_qs).SetValue(c.business);
        m.tblOFFENSE.FieldByName(u"B_ECSOBID"_qs).SetValue(c.link);
        m.tblOFFENSE.Post();
        // An emptied link may be stored as null or as an empty string; toString gives the same
        // empty text for both.
        EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT B_ECSOBID FROM Offense"_qs).toString(),
                  QString::fromLatin1(c.expected));
    }
}

}  // namespace
