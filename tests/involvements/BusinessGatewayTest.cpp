/*
 * Runs the business finders and gateways against seeded tables. A finder turns a key into a
 * gateway, which loads the business when asked and holds on to it until Refresh or SetBusiness
 * replaces it. Update on a report gateway writes the held business into the dataset's current row,
 * so an index business reaches a report by being read from one gateway and set on the other. The
 * tests check the table as well as the objects, and that a refused operation leaves the dataset in
 * Browse.
 */
#include "involvements/TMBIBusinessFinder.h"
#include "involvements/TMBIBusinessGateway.h"
#include "involvements/TOffenseBusinessFinder.h"
#include "involvements/TOffenseBusinessGateway.h"

#include "common/Businesses.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"
#include "tests/involvements/ReportSite.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// Businesses of the master business index and of a report, read as
// businesses, and a report business written from one.

namespace {

class BusinessGatewayTest : public test::ReportTest {
protected:
    // The report's business goes in before the base class's SetUp, so that the module's dataset
    // already has B1 when a test first uses it. The index rows can come later, as the finders
    // query them on demand.
    void SetUp() override {
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                      "OffenseReportUniqueFKey, MBINO, BUSINESSTYPE, BUSINESS, CONTACT, PHONE, "
                      "STREETNUM, STREETDIR, STREET, APTLOT, CITY, STATE, ZIP, GEOAREA, GEOSUB1, "
                      "GEOSUB2, GEOSUB3, County, LATITUDE, LONGITUDE, VICTIMTYPE) VALUES ('B1', "
                      "'SO26OFF000001', 'SO26OFF000001', 'K1', 'MBI000010', 49006, 'ACME', "
                      "'OLD CONTACT', '8505550100', '12', 'S', 'OLD RD', '3', 'OLDTOWN', 'GA', "
                      "'30000', 'Z9', 'O1', 'O2', 'O3', 'OLD COUNTY', 30.5, -84.25, 37001)"_qs);
        ReportTest::SetUp();
        // Apart from the number MBI000010, which links the two, BK1's values differ from those of
        // B1, so a column left unwritten keeps a telling old value. HOUSENU has blanks on both
        // sides for the trimming test, and BK2 has an empty number for the lookup with an empty
        // key.
        site_.Execute(u"MBI"_qs,
                      u"INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS, DECALNO, FK_BusinessType, "
                      "Comment, CONTACT, PHONE1, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, "
                      "ZONE, DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, COUNTY) VALUES "
                      "('BK1', 'MBI000010', 'ACME HARDWARE', 'D1', 49002, 'NIGHT SAFE', "
                      "'LENA ORTIZ', '8505550142', '  450 ', 'N', 'BAY DR', '7', 'TERVALA', 'FL', "
                      "'32000', 'Z1', 'G1', 'G2', 'G3', 30.25, -85.5, 'BAY'), "
                      "('BK2', '', 'NO NUMBER', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                      "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_qs);
    }

    db::DataSet& Businesses() { return Module().tblOff_Business; }
    // Reads B1 from the table, past the dataset, so only posted values count. NULL comes back as
    // the word "null", which keeps it apart from an empty text. Padding is cut off, so a column of
    // blanks reads as empty.
    QString Stored(const QString& column) const {
        const QVariant value = site_.Value(
            u"OFFENSE"_qs, u"SELECT [%1] FROM OFF_BUSINESS WHERE UniqueKey = 'B1'"_qs.arg(column));
        return value.isNull() ? u"null"_qs : value.toString().trimmed();
    }
};

// A getter of a business read as text.
struct Getter {
    const char* name;
    std::function<QString(const IBusiness&)> read;
};

// The order is a contract: ExpectRead pairs these entries with its expected values by position, so
// a getter added here needs a value at the same place in each list.
std::vector<Getter> Getters() {
    const auto text = [](QString (IBusiness::*get)() const) {
        return [get](const IBusiness& b) { return (b.*get)(); };
    };
    // Dereferences the address without a check, so the getters can be used only on a business that
    // has one.
    const auto address = [](QString (IAddress::*get)() const) {
        return [get](const IBusiness& b) { return ((*b.GetAddress()).*get)(); };
    };
    const auto coordinate = [](double (IAddress::*get)() const) {
        // QString::number gives up to six significant digits and no trailing zeros, so -85.5 reads
        // "-85.5" and an unset 0 reads "0".
        return [get](const IBusiness& b) { return QString::number(((*b.GetAddress()).*get)()); };
    };
    return {
        {"UniqueKey", text(&IBusiness::GetUniqueKey)},
        {"MBINo", text(&IBusiness::GetMBINo)},
        {"Name", text(&IBusiness::GetName)},
        {"BusinessType", text(&IBusiness::GetBusinessType)},
        {"Comment", text(&IBusiness::GetComment)},
        {"Contact", text(&IBusiness::GetContact)},
        {"Phone", text(&IBusiness::GetPhone)},
        {"StreetNumber", address(&IAddress::StreetNumber)},
        {"StreetDirection", address(&IAddress::StreetDirection)},
        {"StreetName", address(&IAddress::StreetName)},
        {"UnitNumber", address(&IAddress::UnitNumber)},
        {"City", address(&IAddress::City)},
        {"State", address(&IAddress::State)},
        {"ZipCode", address(&IAddress::ZipCode)},
        {"GeoArea", address(&IAddress::GeoArea)},
        {"GeoSub1", address(&IAddress::GeoSub1)},
        {"GeoSub2", address(&IAddress::GeoSub2)},
        {"GeoSub3", address(&IAddress::GeoSub3)},
        {"Latitude", coordinate(&IAddress::Latitude)},
        {"Longitude", coordinate(&IAddress::Longitude)},
        {"County", address(&IAddress::County)},
        {"Phone of the address", address(&IAddress::Phone)},
        {"FromDate", address(&IAddress::FromDate)},
        {"ToDate", address(&IAddress::ToDate)},
    };
}

void ExpectRead(const IBusiness& business, const std::vector<QString>& expected, const char* what) {
    const auto getters = Getters();
    // Must stop the function, since the loop uses one index for both lists and would read past the
    // end of a shorter one.
    ASSERT_EQ(getters.size(), expected.size());
    for (size_t i = 0; i < getters.size(); ++i)
        EXPECT_EQ(getters[i].read(business), expected[i]) << what << ": " << getters[i].name;
}

TEST_F(BusinessGatewayTest, AnMBIBusinessIsReadWithItsHouseNumberTrimmed) {
    TMBIBusinessFinder finder(Module().dbMBI);
    // Find returns a gateway even when no row matches. A missing business shows only as a null
    // from GetBusiness, hence the check before the reads.
    const auto business = finder.Find(u"MBI000010"_qs)->GetBusiness();
    ASSERT_NE(business, nullptr);
    // "450" comes from the stored "  450 ". The three empty values at the end are the address's
    // phone and its two dates, for which the index statement reads no column.
    ExpectRead(*business,
               {u"BK1"_qs,
                u"MBI000010"_qs,
                u"ACME HARDWARE"_qs,
                u"49002"_qs,
                u"NIGHT SAFE"_qs,
                u"LENA ORTIZ"_qs,
                u"8505550142"_qs,
                u"450"_qs,
                u"N"_qs,
                u"BAY DR"_qs,
                u"7"_qs,
                u"TERVALA"_qs,
                u"FL"_qs,
                u"32000"_qs,
                u"Z1"_qs,
                u"G1"_qs,
                u"G2"_qs,
                u"G3"_qs,
                u"30.25"_qs,
                u"-85.5"_qs,
                u"BAY"_qs,
                {},
                {},
                {}},
               "MBI");
}

// The char columns STREETNUM and STREETDIR are read without their padding,
// as the index's house number is.
TEST_F(BusinessGatewayTest, AReportBusinessIsReadWithoutContactPhoneTypeOrKey) {
    TOffenseBusinessFinder finder(Module().dbOffense);
    // The same row is read in two ways, by the finder's own query and through the module's open
    // dataset, and both must give the same business.
    for (const auto& gateway :
         {finder.Find(u"B1"_qs), std::static_pointer_cast<IBusinessGateway>(
                                     std::make_shared<TOffenseBusinessGateway>(Businesses()))}) {
        const auto business = gateway->GetBusiness();
        ASSERT_NE(business, nullptr);
        // The type, contact and phone are empty although the row holds 49006, OLD CONTACT and
        // 8505550100. Taking a report business for a full copy of its row would therefore lose
        // them.
        ExpectRead(
            *business,
            {{},         u"MBI000010"_qs, u"ACME"_qs,       {},           {},       {},
             {},         u"12"_qs,        u"S"_qs,          u"OLD RD"_qs, u"3"_qs,  u"OLDTOWN"_qs,
             u"GA"_qs,   u"30000"_qs,     u"Z9"_qs,         u"O1"_qs,     u"O2"_qs, u"O3"_qs,
             u"30.5"_qs, u"-84.25"_qs,    u"OLD COUNTY"_qs, {},           {},       {}},
            "report");
    }
}

TEST_F(BusinessGatewayTest, NoRowOrAnEmptyNumberGivesNoBusiness) {
    TMBIBusinessFinder mbi(Module().dbMBI);
    // The table does have a row that an empty number would match, BK2, so the null has to come
    // from a rule and not from an empty result.
    EXPECT_EQ(mbi.Find(u""_qs)->GetBusiness(), nullptr) << "a row with an empty ECSOBID";
    EXPECT_EQ(mbi.Find(u"MBI999999"_qs)->GetBusiness(), nullptr);
    TOffenseBusinessFinder report(Module().dbOffense);
    EXPECT_EQ(report.Find(u"NONE"_qs)->GetBusiness(), nullptr);
}

TEST_F(BusinessGatewayTest, FindersKeepOneGatewayPerKeyAndItsBusinessUntilRefresh) {
    TMBIBusinessFinder finder(Module().dbMBI);
    const auto gateway = finder.Find(u"MBI000010"_qs);
    EXPECT_EQ(finder.Find(u"MBI000010"_qs), gateway);
    // Keys are told apart by case, so the same number in small letters gets a second gateway with
    // its own held business.
    EXPECT_NE(finder.Find(u"mbi000010"_qs), gateway);
    const auto first = gateway->GetBusiness();
    site_.Execute(u"MBI"_qs, u"UPDATE MBI SET BUSINESS = 'ACME TOOLS' WHERE UniqueKey = 'BK1'"_qs);
    // Compares pointers: the gateway must return the very object it loaded, even though the row
    // has changed underneath.
    EXPECT_EQ(gateway->GetBusiness(), first);
    gateway->Refresh();
    EXPECT_EQ(gateway->GetBusiness()->GetName(), u"ACME TOOLS"_qs);

    const auto assigned = TBusiness::Builder()->WithName(u"SET"_qs).Build();
    // Replaces the held business in memory only. Nothing is written to the index, whose gateway
    // has no working Update.
    gateway->SetBusiness(assigned);
    EXPECT_EQ(gateway->GetBusiness(), assigned);
}

TEST_F(BusinessGatewayTest, TheStatementsAreTheIndexesOwnWithCarriageReturns) {
    // Compared character by character, line ends included, so a change in column order or spacing
    // fails here too.
    EXPECT_EQ(TMBIBusinessFinder::Statement,
              u"SELECT UniqueKey, ECSOBID, BUSINESS, FK_BusinessType, Comment, CONTACT, PHONE1, "
              "HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, [ZONE], DISTGRID, GEOSUB2, "
              "GEOSUB3, LATITUDE, LONGITUDE, COUNTY\r\nFROM dbo.MBI\r\nWHERE ECSOBID = :MBINo"_qs);
    EXPECT_EQ(TOffenseBusinessFinder::Statement,
              u"SELECT MBINO, BUSINESS, CONTACT, PHONE, STREETNUM, STREETDIR, STREET, APTLOT, "
              "CITY, STATE, ZIP, GEOAREA, GEOSUB1, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, "
              "COUNTY\r\nFROM dbo.OFF_BUSINESS\r\nWHERE UniqueKey = :UniqueKey"_qs);
}

TEST_F(BusinessGatewayTest, TheOperationsNotImplementedRaiseAndChangeNothing) {
    TMBIBusinessFinder mbi(Module().dbMBI);
    TOffenseBusinessFinder report(Module().dbOffense);
    const auto index = mbi.Find(u"MBI000010"_qs);
    const auto business = report.Find(u"B1"_qs);
    const auto row = std::make_shared<TOffenseBusinessGateway>(Businesses());
    // Gives the index gateway something to write, so that the refusals below cannot be put down to
    // a missing business. The changed name must not appear in the table afterwards.
    index->SetBusiness(TBusiness::Builder()->WithName(u"CHANGED"_qs).Build());
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"MBI Delete", [&] { index->Delete(); }},
        {"MBI Insert", [&] { index->Insert(); }},
        {"MBI Update", [&] { index->Update(); }},
        {"report Delete", [&] { business->Delete(); }},
        {"report Insert", [&] { business->Insert(); }},
        {"row Delete", [&] { row->Delete(); }},
        {"row Insert", [&] { row->Insert(); }},
    };
    for (const auto& [name, operation] : operations) {
        // The failure line is reached only if the operation returns normally. Each case is caught
        // separately, so one does not keep the rest from running.
        try {
            operation();
            ADD_FAILURE() << name << " ran";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"not implemented"_qs) << name;
        }
    }
    EXPECT_EQ(site_.Rows(u"MBI"_qs, u"SELECT BUSINESS FROM MBI ORDER BY UniqueKey"_qs),
              (QStringList{u"ACME HARDWARE"_qs, u"NO NUMBER"_qs}));
    EXPECT_EQ(Stored(u"BUSINESS"_qs), u"ACME"_qs);
    // Checked along with the tables because an insert or edit left open would be posted later by
    // other code.
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM OFF_BUSINESS"_qs).toInt(), 1);
}

// An empty text in the expectations means a stored empty text. A NULL would read "null" and fail.
struct WrittenColumn {
    const char* column;
    const char* full;   // after writing the MBI business
    const char* empty;  // after writing an empty business
};

TEST_F(BusinessGatewayTest, WritingAReportBusinessOverwritesItsEighteenColumnsEmptyOnesToo) {
    // The first 18 entries are the columns a write covers, the last 6 those it must leave alone.
    // BUSINESSTYPE shows this best: the index business has the type 49002, yet the row keeps
    // 49006.
    const WrittenColumn columns[] = {
        {"MBINO", "MBI000010", ""},
        {"BUSINESS", "ACME HARDWARE", ""},
        {"STREETNUM", "450", ""},
        {"CONTACT", "LENA ORTIZ", ""},
        {"PHONE", "8505550142", ""},
        {"STREET", "BAY DR", ""},
        {"STREETDIR", "N", ""},
        {"APTLOT", "7", ""},
        {"CITY", "TERVALA", ""},
        {"STATE", "FL", ""},
        {"ZIP", "32000", ""},
        {"GEOAREA", "Z1", ""},
        {"GEOSUB1", "G1", ""},
        {"GEOSUB2", "G2", ""},
        {"GEOSUB3", "G3", ""},
        {"LATITUDE", "30.25", "0"},
        {"LONGITUDE", "-85.5", "0"},
        {"County", "BAY", ""},
        // The row's own.
        {"BUSINESSTYPE", "49006", "49006"},
        {"VICTIMTYPE", "37001", "37001"},
        {"UNIQUEKEY", "B1", "B1"},
        {"OFFENSENO", "SO26OFF000001", "SO26OFF000001"},
        {"OFFENSENOB", "SO26OFF000001", "SO26OFF000001"},
        {"OffenseReportUniqueFKey", "K1", "K1"},
    };
    TMBIBusinessFinder mbi(Module().dbMBI);
    const auto gateway = std::make_shared<TOffenseBusinessGateway>(Businesses());
    // The contact and phone are written from the index business although a report gateway does not
    // read them back, so the checks go to the table.
    gateway->SetBusiness(mbi.Find(u"MBI000010"_qs)->GetBusiness());
    gateway->Update();
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    for (const WrittenColumn& c : columns)
        EXPECT_EQ(Stored(QString::fromLatin1(c.column)), QString::fromLatin1(c.full)) << c.column;

    // A business built with nothing set blanks the text columns and sets both coordinates to 0, as
    // these are plain numbers with no empty value. Writing never merges with what the row held.
    gateway->SetBusiness(TBusiness::Builder()->Build());
    gateway->Update();
    for (const WrittenColumn& c : columns)
        EXPECT_EQ(Stored(QString::fromLatin1(c.column)), QString::fromLatin1(c.empty)) << c.column;
}

TEST_F(BusinessGatewayTest, NoBusinessOrNoRowIsRefusedWithTheRowUntouched) {
    const auto gateway = std::make_shared<TOffenseBusinessGateway>(Businesses());
    // No business was loaded or given, so Update must refuse before it puts the row into edit; the
    // Browse state below confirms that.
    gateway->SetBusiness(nullptr);
    try {
        gateway->Update();
        ADD_FAILURE() << "written";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"No business to write."_qs);
    }
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(u"BUSINESS"_qs), u"ACME"_qs);

    site_.Execute(u"OFFENSE"_qs, u"DELETE FROM OFF_BUSINESS"_qs);
    // The row was deleted behind the dataset's back. Without the refresh the dataset would still
    // show B1 and the gateway would find a row to write to.
    Businesses().Refresh();
    const auto empty = std::make_shared<TOffenseBusinessGateway>(Businesses());
    EXPECT_EQ(empty->GetBusiness(), nullptr);
    // With a business set, the refusal can come only from the missing row and not from the check
    // tested above.
    empty->SetBusiness(TBusiness::Builder()->WithName(u"ACME"_qs).Build());
    EXPECT_THROW(empty->Update(), Exception);
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    // An update without a row must not turn into an insert.
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM OFF_BUSINESS"_qs).toInt(), 0);
}

}  // namespace
