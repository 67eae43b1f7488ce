/*
 * Runs a report person through the gateway in both directions: fields assigned to a row of the
 * report module's Off_Per dataset, and a row turned back into a person. Most tests place the
 * dataset on a row, give a gateway a person, call Insert or Update, then compare the pending
 * dataset fields with what the database holds. One table of columns drives both the round trip and
 * the protected-person check. Since every module gateway works on the same dataset, its current
 * row and edit state are shared between gateway and test. A child process supplies the competing
 * editor for the locking case.
 */
#include "involvements/TOffensePersonFinder.h"
#include "involvements/TOffensePersonGateway.h"

#include "foundation/TvMSQuery.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "server/ServerObjects.h"
#include "tests/involvements/ReportSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// Report persons written from a person and read back as one.

namespace {

// Another workstation editing a report row until told to stop (or killed):
// the site, the row's key and its table (Off_Per unless given).
int HoldRow(const QStringList& arguments) {
    server::RegisterServerObjects();
    const auto connection = server::SiteFolder(arguments.value(0)).Connect(u"OFFENSE"_qs);
    db::Database database(*connection);
    TTvMSQuery query;
    query.SetConnection(&database);
    // The table name goes in as text because SQL cannot bind an identifier as a parameter; the key
    // is bound.
    query.SetSQL(
        u"SELECT * FROM %1 WHERE UNIQUEKEY = :Key"_qs.arg(arguments.value(2, u"Off_Per"_qs)));
    query.ParamByName(u"Key"_qs).SetValue(arguments.value(1));
    query.Open();
    query.Edit();
    // Sent only after Edit has returned, so a parent that waits for this line knows the row is
    // already held.
    test::SendLine(u"holding"_qs);
    // Blocks with the edit still open; whatever line arrives ends the hold, as its text is not
    // looked at.
    test::ReceiveLine();
    query.Cancel();
    return 0;
}
// Registered during static initialisation, so the routine can be found by name before any test
// starts.
const test::ChildRoutineRegistrar holdRow("hold-row", HoldRow);

class OffensePersonGatewayTest : public test::ReportTest {
protected:
    // Each call gives a new gateway over the one module dataset, so a Locate made before or after
    // the call decides which row Update writes.
    std::shared_ptr<TOffensePersonGateway> ModuleGateway() {
        return std::make_shared<TOffensePersonGateway>(Module().tblOFF_PER);
    }
    // A person inserted through the module's dataset and posted; its key.
    QString Add(const std::shared_ptr<IPerson>& person) {
        const auto gateway = ModuleGateway();
        gateway->SetPerson(person);
        gateway->Insert();
        // Insert only fills a pending row; without this Post nothing would reach the table.
        Module().tblOFF_PER.Post();
        return Module().tblOFF_PER.FieldByName(u"UniqueKey"_qs).AsString();
    }
    // The stored value as text; dates as mm/dd/yyyy.
    QString StoredText(const QString& key, const QString& column) const {
        // Dates are formatted explicitly so that they compare with the table's text, such as
        // 02/03/1980; other types use their plain text, so an age of 35 gives "35".
        const QVariant value = Stored(key, column);
        if (value.typeId() == QMetaType::QDateTime)
            return FormatDateTime(u"mm/dd/yyyy"_qs, QDateTimeToDateTime(value.toDateTime()));
        return value.toString();
    }
    // Puts the shared dataset on the row that the next gateway call will read or update. It
    // returns void because ASSERT_TRUE leaves by a bare return.
    void Locate(const QString& key) {
        ASSERT_TRUE(Module().tblOFF_PER.Locate(u"UniqueKey"_qs, key));
    }
};

using Read = std::function<QString(const IPerson&)>;
// The default format keeps six significant digits, enough for -82.46 to come out as "-82.46" with
// no binary rounding showing.
QString Number(double value) {
    return QString::number(value);
}

// One column's expected round trip. Both values are text, so numbers and dates can share a single
// comparison loop.
struct ColumnCase {
    const char* column;
    const char* stored;
    Read read;             // the getter that reads the column back
    const char* readBack;  // "" for a column that is not read
};

// Every column the gateway writes, and what reading the row gives back.
std::vector<ColumnCase> Columns() {
    // Turns an address getter into a reader of the person's own address. The dereference binds
    // tighter than .*, so the address is reached first and the getter is then called on it.
    const auto home = [](QString (IAddress::*get)() const) {
        return [get](const IPerson& p) { return (*p.Address().*get)(); };
    };
    // Does the same for the workplace address, so the person read back must have an occupation.
    const auto work = [](QString (IAddress::*get)() const) {
        return [get](const IPerson& p) { return (*p.Occupation()->Address().*get)(); };
    };
    // The stored values must match what FullPersonBuilder supplies. An empty last value marks a
    // column that is written but not read: BIRTHPLACE is stored as MIAMI, yet BirthPlace() gives
    // "" on the person read. Its getter is still listed, so the test notices if the column starts
    // being read.
    return {
        {"APPROX_AGE", "35", &IPerson::Age, "35"},
        {"ECSOID", "M200", &IPerson::MNINo, "M200"},
        {"ECSOID_BAK", "M200", &IPerson::MNINo, "M200"},
        {"ETHNICITY", "2", [](const IPerson& p) { return Number(p.Ethnicity()); }, "2"},
        {"FNAME", "JOHN", &IPerson::FirstName, "JOHN"},
        {"LNAME", "ROE", &IPerson::LastName, "ROE"},
        {"MNAME", "Q", &IPerson::MiddleName, "Q"},
        {"RACE", "W", &IPerson::Race, "W"},
        {"SEX", "M", &IPerson::Sex, "M"},
        {"TITLE", "JR", &IPerson::Title, "JR"},
        {"APTLOT", "4B", home(&IAddress::UnitNumber), "4B"},
        {"BIRTHPLACE", "MIAMI", &IPerson::BirthPlace, ""},
        {"CITY", "TAMPA", home(&IAddress::City), "TAMPA"},
        {"COUNTY", "HILLSBOROUGH", home(&IAddress::County), "HILLSBOROUGH"},
        {"DOB", "02/03/1980",
         [](const IPerson& p) { return FormatDateTime(u"mm/dd/yyyy"_qs, p.DOB()); }, "02/03/1980"},
        {"EYES", "BRO", &IPerson::EyeColor, "BRO"},
        {"FROM", "01/01/2020", home(&IAddress::FromDate), ""},
        {"GEOAREA", "Z1", home(&IAddress::GeoArea), "Z1"},
        {"GEOSUB1", "G1", home(&IAddress::GeoSub1), "G1"},
        {"GEOSUB2", "G2", home(&IAddress::GeoSub2), "G2"},
        {"GEOSUB3", "G3", home(&IAddress::GeoSub3), "G3"},
        {"HAIR", "BLK", &IPerson::HairColor, "BLK"},
        {"HEIGHT", "511", &IPerson::Height, "511"},
        {"IDNO", "D123", &IPerson::DLNumber, "D123"},
        {"IDSTATE", "AL", &IPerson::DLState, "AL"},
        {"IDTYPE", "DL", &IPerson::DLType, "DL"},
        {"LATITUDE", "27.95", [](const IPerson& p) { return Number(p.Address()->Latitude()); },
         "27.95"},
        {"LONGITUDE", "-82.46", [](const IPerson& p) { return Number(p.Address()->Longitude()); },
         "-82.46"},
        {"NATION", "US", &IPerson::Nation, ""},
        {"OCA", "OCA1", &IPerson::OCA, "OCA1"},
        {"OCCU_APTLOT", "12", work(&IAddress::UnitNumber), "12"},
        {"OCCU_BUSINESS", "ACME", [](const IPerson& p) { return p.Occupation()->BusinessName(); },
         "ACME"},
        {"OCCU_CITY", "BRANDON", work(&IAddress::City), "BRANDON"},
        {"OCCU_COUNTY", "POLK", work(&IAddress::County), ""},
        {"OCCU_FROM", "02/02/2021", work(&IAddress::FromDate), ""},
        {"OCCU_GEOAREA", "Z2", work(&IAddress::GeoArea), "Z2"},
        {"OCCU_GEOSUB1", "H1", work(&IAddress::GeoSub1), "H1"},
        {"OCCU_GEOSUB2", "H2", work(&IAddress::GeoSub2), "H2"},
        {"OCCU_GEOSUB3", "H3", work(&IAddress::GeoSub3), "H3"},
        {"OCCU_LATITUDE", "27.9",
         [](const IPerson& p) { return Number(p.Occupation()->Address()->Latitude()); }, "27.9"},
        {"OCCU_LONGITUDE", "-82.3",
         [](const IPerson& p) { return Number(p.Occupation()->Address()->Longitude()); }, "-82.3"},
        {"OCCU_PHONE", "8135550199", work(&IAddress::Phone), ""},
        {"OCCU_POSITION", "CLERK", [](const IPerson& p) { return p.Occupation()->Position(); },
         "CLERK"},
        {"OCCU_STATE", "GA", work(&IAddress::State), "GA"},
        {"OCCU_STREET", "ELM ST", work(&IAddress::StreetName), "ELM ST"},
        {"OCCU_STREETDIR", "S", work(&IAddress::StreetDirection), "S"},
        {"OCCU_STREETNUM", "500", work(&IAddress::StreetNumber), "500"},
        {"OCCU_TO", "03/03/2024", work(&IAddress::ToDate), ""},
        {"OCCU_ZIP", "33511", work(&IAddress::ZipCode), "33511"},
        {"PHONE", "8135550100", home(&IAddress::Phone), ""},
        {"SSN", "123-45-6789", &IPerson::SSN, "123-45-6789"},
        {"STATE", "FL", home(&IAddress::State), "FL"},
        {"STREET", "MAIN ST", home(&IAddress::StreetName), "MAIN ST"},
        {"STREETDIR", "NW", home(&IAddress::StreetDirection), "NW"},
        {"STREETNUM", "1200 1/2", home(&IAddress::StreetNumber), "1200 1/2"},
        {"TO", "12/31/2025", home(&IAddress::ToDate), ""},
        {"WEIGHT", "180", [](const IPerson& p) { return Number(p.Weight()); }, "180"},
        {"ZIP", "33602", home(&IAddress::ZipCode), "33602"},
    };
}

// Writes through the module's dataset but reads through a finder's gateway, so the values compared
// come from the posted row and not from fields still in memory.
TEST_F(OffensePersonGatewayTest, EachColumnIsWrittenAndReadBackOrNotRead) {
    const auto person = test::FullPersonBuilder()->Build();
    const QString key = Add(person);

    TOffensePersonFinder finder(Module().dbOffense);
    const auto read = finder.Find(key)->GetPerson();
    ASSERT_NE(read, nullptr);
    const auto columns = Columns();
    // Catches a case dropped from the table, which the loop below could not notice.
    EXPECT_EQ(columns.size(), 58u);
    for (const ColumnCase& c : columns) {
        const QString column = QString::fromLatin1(c.column);
        // The stored text is checked apart from the getter, so a failure shows whether writing or
        // reading went wrong.
        EXPECT_EQ(StoredText(key, column), QString::fromLatin1(c.stored)) << c.column;
        EXPECT_EQ(c.read(*read), QString::fromLatin1(c.readBack)) << c.column;
    }
    // Nor are the keys of the row or of the source, nor the flag.
    EXPECT_EQ(read->UniqueKey(), QString());
    EXPECT_EQ(read->ReportKey(), QString());
    EXPECT_EQ(read->ReportNo(), QString());
    EXPECT_FALSE(read->LEO());
}

// The row is first filled from an ordinary person, so a NULL afterwards proves that Update cleared
// the old value and did not merely skip the column.
TEST_F(OffensePersonGatewayTest, AProtectedPersonsIdentifyingColumnsAreWrittenEmpty) {
    const QString key = Add(test::FullPersonBuilder()->Build());
    Locate(key);
    const auto gateway = ModuleGateway();
    gateway->SetPerson(test::FullPersonBuilder()->IsLEO(true).Build());
    gateway->Update();

    int nulls = 0;
    for (const ColumnCase& c : Columns()) {
        const QString column = QString::fromLatin1(c.column);
        // These nine conditions keep ten columns, as the ECSOID prefix also covers ECSOID_BAK.
        const bool kept = column == u"APPROX_AGE"_qs || column.startsWith(u"ECSOID"_qs) ||
                          column == u"ETHNICITY"_qs || column == u"FNAME"_qs ||
                          column == u"LNAME"_qs || column == u"MNAME"_qs || column == u"RACE"_qs ||
                          column == u"SEX"_qs || column == u"TITLE"_qs;
        if (kept) {
            EXPECT_EQ(StoredText(key, column), QString::fromLatin1(c.stored)) << c.column;
        } else {
            // Tests the raw value because StoredText gives "" for NULL and for an empty string
            // alike.
            EXPECT_TRUE(Stored(key, column).isNull()) << c.column;
            ++nulls;
        }
    }
    // 58 columns less the 10 kept.
    EXPECT_EQ(nulls, 48);
}

// Zero means "no date" for a birth date but is a real value for a latitude. The row starts with
// 02/03/1980 and 27.95, so both columns have to change.
TEST_F(OffensePersonGatewayTest, NoBirthDateIsNullAndALatitudeOfZeroIsZero) {
    const QString key = Add(test::FullPersonBuilder()->Build());
    Locate(key);
    const auto gateway = ModuleGateway();
    gateway->SetPerson(test::FullPersonBuilder()
                           ->WithDOB(0)
                           .WithAddress(TAddress::Builder()->WithLatitude(0).Build())
                           .Build());
    gateway->Update();
    EXPECT_TRUE(Stored(key, u"DOB"_qs).isNull());
    const QVariant latitude = Stored(key, u"LATITUDE"_qs);
    EXPECT_FALSE(latitude.isNull());
    EXPECT_EQ(latitude.toDouble(), 0.0);
}

// Insert stops short of posting: the row has a new 22-character key, the report's number in both
// number columns and the person's report key K9, but the table still counts one row. Cancelling
// must leave neither a row nor, with auditing on, a log entry.
TEST_F(OffensePersonGatewayTest, InsertLeavesAKeyedRowToPostOrCancel) {
    WithAudit();
    const auto gateway = ModuleGateway();
    gateway->SetPerson(test::FullPersonBuilder()->WithReportKey(u"K9"_qs).Build());
    gateway->Insert();

    db::DataSet& persons = Module().tblOFF_PER;
    EXPECT_EQ(persons.State(), db::DataSetState::Insert);
    EXPECT_EQ(persons.FieldByName(u"UniqueKey"_qs).AsString().size(), 22);
    EXPECT_NE(persons.FieldByName(u"UniqueKey"_qs).AsString(), u"MNIKEY"_qs);
    EXPECT_EQ(persons.FieldByName(u"OffenseNo"_qs).AsString(), ReportNo);
    EXPECT_EQ(persons.FieldByName(u"OffenseNoB"_qs).AsString(), ReportNo);
    EXPECT_EQ(persons.FieldByName(u"OffenseReportUniqueFKey"_qs).AsString(), u"K9"_qs);
    EXPECT_EQ(persons.FieldByName(u"LNAME"_qs).AsString(), u"ROE"_qs);
    EXPECT_EQ(PersonRows(), 1);

    persons.Cancel();
    EXPECT_EQ(PersonRows(), 1);
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt(), 0);
}

// Update does its own Post, unlike Insert. Only the first name differs from the person read, so
// TAMPA still being there shows that the other values survive being written back.
TEST_F(OffensePersonGatewayTest, UpdatePostsAndTheModuleAuditsIt) {
    WithAudit();
    Locate(u"P1"_qs);
    const auto gateway = ModuleGateway();
    const auto stored = gateway->GetPerson();
    ASSERT_EQ(stored->LastName(), u"DOE"_qs);
    gateway->SetPerson(TPerson::Builder()->From(stored).WithFirstName(u"JUNE"_qs).Build());
    gateway->Update();

    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(u"P1"_qs, u"FNAME"_qs).toString(), u"JUNE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"CITY"_qs).toString(), u"TAMPA"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"OFFENSENO"_qs).toString().trimmed(), ReportNo);
    // The four selected columns joined by bars; a single entry shows that one update is logged
    // once.
    EXPECT_EQ(site_.Rows(u"OFFENSE"_qs, u"SELECT EVENT, EVENT_TABLE, KEY1, KEY3 FROM Off_Log"_qs),
              QStringList{u"1|OFF_PER|SO26OFF000001|M100,V"_qs});
}

TEST_F(OffensePersonGatewayTest, ARowHeldElsewhereIsNotUpdated) {
    Locate(u"P1"_qs);
    const auto gateway = ModuleGateway();
    gateway->SetPerson(
        TPerson::Builder()->From(gateway->GetPerson()).WithFirstName(u"JUNE"_qs).Build());
    // The table argument is left out, so HoldRow falls back to Off_Per. The person was read
    // beforehand, leaving Update as the only step that meets the held row.
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"P1"_qs});
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);

    EXPECT_THROW(gateway->Update(), ETvDBLockError);
    // The edit never began: nothing of the person is pending.
    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(Module().tblOFF_PER.FieldByName(u"FNAME"_qs).AsString(), u"JANE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"FNAME"_qs).toString(), u"JANE"_qs);
    other.WriteLine(u"stop"_qs);
    // Zero is HoldRow's own return value, so the child was released and ended normally.
    EXPECT_EQ(other.Wait(), 0);
}

// Unlike the lock case, the edit has begun when the write fails: the dataset holds JUNE while the
// table still has JANE. The caller must then post again or cancel.
TEST_F(OffensePersonGatewayTest, AFailedPostLeavesTheRowInEdit) {
    Locate(u"P1"_qs);
    const auto gateway = ModuleGateway();
    gateway->SetPerson(
        TPerson::Builder()->From(gateway->GetPerson()).WithFirstName(u"JUNE"_qs).Build());
    db::FailSiteWriteForTesting(1);
    EXPECT_THROW(gateway->Update(), EDatabaseError);
    // Turned off at once so that the forced failure touches no write but the one under test.
    db::FailSiteWriteForTesting(0);

    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Edit);
    EXPECT_EQ(Module().tblOFF_PER.FieldByName(u"FNAME"_qs).AsString(), u"JUNE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"FNAME"_qs).toString(), u"JANE"_qs);
    Module().tblOFF_PER.Cancel();
}

// The first GetPerson opens the query and builds the person; later calls return that same object,
// even after the row has changed, until Refresh. Refresh needs the query open, so it throws if
// called first.
TEST_F(OffensePersonGatewayTest, ThePersonReadIsKeptUntilRefresh) {
    TOffensePersonFinder finder(Module().dbOffense);
    const auto gateway = finder.Find(u"P1"_qs);
    EXPECT_THROW(gateway->Refresh(), EDatabaseError) << "its query is not open yet";
    const auto first = gateway->GetPerson();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FirstName(), u"JANE"_qs);
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Per SET FNAME = 'JUNE' WHERE UniqueKey = 'P1'"_qs);
    EXPECT_EQ(gateway->GetPerson(), first);
    gateway->Refresh();
    EXPECT_EQ(gateway->GetPerson()->FirstName(), u"JUNE"_qs);

    // A missing key still yields a gateway, whose person is null. That GetPerson call also opens
    // the query, which is what lets Refresh pick up the row inserted afterwards.
    const auto none = finder.Find(u"P9"_qs);
    EXPECT_EQ(none->GetPerson(), nullptr);
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Off_Per (UNIQUEKEY, LNAME) VALUES ('P9', 'LATE')"_qs);
    none->Refresh();
    ASSERT_NE(none->GetPerson(), nullptr);
    EXPECT_EQ(none->GetPerson()->LastName(), u"LATE"_qs);
}

}  // namespace
