/*
 * Checks how item types, entry types and event category codes turn into one another, which address
 * each web service type gets from the database, and how entry data turns into texts. The first two
 * tests call plain conversion functions over tables of expected values. The service tests insert
 * rows into a test site first and build the configuration from a connection to it. The last test
 * fills a dictionary, copies it into a Recorder object from the recording assembly and reads that
 * object's entries back.
 */
#include "outside/utCICEntryData.h"
#include "outside/utCICTypes.h"
#include "outside/utWebServiceConfig.h"
#include "platform/db/datasets/Database.h"
#include "tests/outside/RecordingFixture.h"
#include "tests/support/TestSite.h"

#include <QDateTime>

// The words of a history, the site's service addresses and an entry's data
// as the center's query window takes it.

namespace {

TEST(CICVocabulary, EachItemAndEntryTypeMakesItsQueryAndOnlyKnownItemsGoElectronic) {
    using Q = TCICQueryType;
    // Validate has no column, because the loop expects qtUnknown for it whatever the item is.
    const struct {
        TCICItemType item;
        Q enter, clear, cancel, modify;
    } rows[] = {
        {ciUnknown, Q::qtUnknown, Q::qtUnknown, Q::qtUnknown, Q::qtUnknown},
        {ciStolenArticle, Q::qtStolenArticleEntry, Q::qtStolenArticleClear,
         Q::qtStolenArticleCancel, Q::qtStolenArticleModify},
        {ciStolenBoat, Q::qtStolenBoatEntry, Q::qtStolenBoatClear, Q::qtStolenBoatCancel,
         Q::qtStolenBoatModify},
        {ciStolenGun, Q::qtStolenGunEntry, Q::qtStolenGunClear, Q::qtStolenGunCancel,
         Q::qtStolenGunModify},
        {ciStolenVehicle, Q::qtStolenVehicleEntry, Q::qtStolenVehicleClear,
         Q::qtStolenVehicleCancel, Q::qtStolenVehicleModify},
        {ciWantedPerson, Q::qtWantedPersonEntry, Q::qtWantedPersonClear,
         Q::qtWantedPersonCancel, Q::qtWantedPersonModify},
    };
    for (const auto& r : rows) {
        // The expectations below share their lines among all rows, so the trace tells which item
        // failed.
        SCOPED_TRACE(CICItemTypeName(r.item).toStdString());
        EXPECT_EQ(CICQueryType(r.item, ctUnknown), Q::qtUnknown);
        EXPECT_EQ(CICQueryType(r.item, ctEnter), r.enter);
        EXPECT_EQ(CICQueryType(r.item, ctClear), r.clear);
        EXPECT_EQ(CICQueryType(r.item, ctCancel), r.cancel);
        EXPECT_EQ(CICQueryType(r.item, ctValidate), Q::qtUnknown);
        EXPECT_EQ(CICQueryType(r.item, ctModify), r.modify);
        EXPECT_EQ(AllowsElectronicEntry(r.item), r.item != ciUnknown);
    }
    // Pins the number behind one enumerator: a renumbering of TCICQueryType would pass the
    // comparisons by name above but fail here.
    EXPECT_EQ(static_cast<int>(CICQueryType(ciStolenVehicle, ctEnter)), 34);
}

TEST(CICVocabulary, AnEventCategoryGivesItsEntryTypeAndAnyOtherCodeTheDefault) {
    // Code 0 is a known code that gives ctUnknown, not the default. A null code and the unlisted
    // 999 fall back to the default, and the text "105001" counts as the number.
    const struct {
        QVariant code;
        TCICEntryType type;
    } cases[] = {
        {0, ctUnknown},        {105001, ctEnter},     {105005, ctClear},
        {105006, ctCancel},    {105003, ctValidate},  {105004, ctModify},
        {QVariant(), ctModify}, {999, ctModify},      {QStringLiteral("105001"), ctEnter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toString().toStdString());
        EXPECT_EQ(EntryTypeOfEventCategory(c.code, ctModify), c.type);
    }
    // With ctUnknown as the default, a ctModify result must come from its code. The table above
    // cannot show that for 105004, since its default is ctModify too.
    for (TCICEntryType type : {ctUnknown, ctEnter, ctClear, ctCancel, ctValidate, ctModify})
        EXPECT_EQ(EntryTypeOfEventCategory(CICEventCategory(type), ctUnknown), type);
    EXPECT_EQ(CICEntryMethodName(cmElectronic), u"Electronic");
    EXPECT_EQ(CICReportTypeCode(crOffense), u"O");
    EXPECT_EQ(CICReportTypeCode(crNone), u"");
    EXPECT_EQ(WebServiceTypeName(wsSwitch), u"Switch");
}

class WebServiceConfigTest : public ::testing::Test {
protected:
    void Add(const char* key, int type, const char* url, bool enabled, const char* description) {
        site_.Execute(u"MOBILEFORMSSERVER"_qs,
                      u"INSERT INTO CfgMobileFormsWebServices (UniqueKey, WebServiceType, URL, "
                      "[Enabled], [Description]) VALUES (:Key, :Type, :URL, :Enabled, :Description)"_qs,
                      {{u"Key"_qs, QLatin1String(key)},
                       {u"Type"_qs, type},
                       {u"URL"_qs, QLatin1String(url)},
                       {u"Enabled"_qs, enabled},
                       {u"Description"_qs, QLatin1String(description)}});
    }
    test::TestSite site_;
};

TEST_F(WebServiceConfigTest, EachTypeTakesItsFirstEnabledRowByDescriptionThenKey) {
    // K2 goes in before K1 with the same description, so the key must break the tie rather than
    // the order of insertion. K0 has the lowest key, but "Secondary" sorts after "Primary", so
    // K1's address wins.
    Add("K2", wsCIC, "http://cic-b", true, "Primary");
    Add("K1", wsCIC, "http://cic-a", true, "Primary");
    Add("K0", wsCIC, "http://cic-z", true, "Secondary");
    // "Off" sorts before "Zeta", so this row would win if disabled rows were not left out.
    Add("K3", wsSwitch, "http://switch-off", false, "Off");
    Add("K4", wsSwitch, "http://switch", true, "Zeta");
    Add("K5", wsMessaging, "http://messaging", false, "Off");
    const auto connection = site_.Connect(u"MOBILEFORMSSERVER"_qs);
    db::Database database(*connection);
    const TWebServiceConfig config(database);
    EXPECT_EQ(config.URLs().value(wsCIC), u"http://cic-a");
    EXPECT_EQ(config.URLs().value(wsSwitch), u"http://switch");
    // A type with only disabled rows and a type with no rows at all are both absent from the map,
    // while the lookup by type answers an empty string.
    EXPECT_FALSE(config.URLs().contains(wsMessaging));
    EXPECT_FALSE(config.URLs().contains(wsConfig));
    EXPECT_EQ(TWebServiceConfig::GetURLByType(wsConfig, &database), QString());
    EXPECT_EQ(TWebServiceConfig::GetURLByType(wsCIC, &database), u"http://cic-a");
}

using CICEntryDictionaryTest = RecordingFixture;

TEST_F(CICEntryDictionaryTest, ValuesGoToTheWindowAsTextsWithDatesAsYearMonthDay) {
    TCICEntryDictionary data;
    data.AddOrSetValue(u"Stolen"_qs, QDate(2026, 3, 4));
    // One minute before midnight at the year's end: the time is dropped and the day must not move
    // to 2027-01-01.
    data.AddOrSetValue(u"Reported"_qs, QDateTime(QDate(2026, 12, 31), QTime(23, 59), Qt::UTC));
    // A null value keeps its name and becomes an empty text, as "VIN=" below.
    data.AddOrSetValue(u"VIN"_qs, QVariant());
    data.AddOrSetValue(u"Recovered"_qs, false);
    data.AddOrSetValue(u"Insured"_qs, true);
    data.AddOrSetValue(u"Value"_qs, 1250.5);
    // A whole floating value loses its decimal part and is written as "3".
    data.AddOrSetValue(u"Whole"_qs, 3.0);
    data.AddOrSetValue(u"Year"_qs, 2004);
    data.AddOrSetValue(u"Make"_qs, u"FORD"_qs);
    // Setting a name again replaces its value without adding a second entry, so only TOYT arrives.
    data.AddOrSetValue(u"Make"_qs, u"TOYT"_qs);
    const clr::Object target = Recorder()->ClrObject();
    // The copy has to empty its target first, or this entry would show up in the list below.
    target.DictionaryAdd(Text("stale"), Text("entry"));
    data.CopyToIDictionary(target);
    QStringList written;
    for (const auto& [name, value] : target.DictionaryEntries())
        written << name.ToString() + u'=' + value.ToString();
    // The order counts as well: the entries must arrive in the order in which they were added.
    EXPECT_EQ(written, QStringList({"Stolen=2026-03-04", "Reported=2026-12-31", "VIN=",
                                    "Recovered=False", "Insured=True", "Value=1250.5", "Whole=3",
                                    "Year=2004", "Make=TOYT"}));
}

}  // namespace
