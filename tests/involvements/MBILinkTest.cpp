#include "involvements/utMNILink.h"

#include "platform/db/datasets/VirtualTable.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/involvements/MNISite.h"

#include <gtest/gtest.h>

// The master-business link library as the business editor and the report
// editor call it.

namespace {

using MBILinkTest = test::MastCfgTest;

// A business row with the fields a report business has; the map fields only
// when asked.
std::unique_ptr<db::VirtualTable> Business(bool withMapFields) {
    // The row holds each field's own name in lower case, so BUSINESS holds "business" and a value
    // sent in the wrong position shows up in the argument text.
    auto table = std::make_unique<db::VirtualTable>();
    QStringList names = {u"BUSINESS"_qs,  u"CONTACT"_qs, u"PHONE"_qs,   u"STREETNUM"_qs,
                         u"STREETDIR"_qs, u"STREET"_qs,  u"APTLOT"_qs,  u"CITY"_qs,
                         u"STATE"_qs,     u"ZIP"_qs,     u"GEOAREA"_qs, u"GEOSUB1"_qs,
                         u"GEOSUB2"_qs,   u"GEOSUB3"_qs};
    if (withMapFields) names << u"LATITUDE"_qs << u"LONGITUDE"_qs << u"County"_qs;
    for (const QString& name : names)
        table->AddField(name, db::FieldType::String, 30);
    table->Open();
    table->Append();
    for (const QString& name : names)
        table->FieldByName(name).SetAsString(name.toLower());
    table->Post();
    return table;
}

TEST_F(MBILinkTest, TheLibraryAnswerIsPassedOnAsItCame) {
    test::MBILibStandIn library;
    // An answer of "ERROR" comes back as plain text, not as an exception. The last answer has 30
    // characters and is cut to its first 24.
    const struct {
        const char* answer;
        const char* expected;
    } cases[] = {
        {"MBI000010", "MBI000010"},
        {"ERROR", "ERROR"},
        {"", ""},
        {"123456789012345678901234567890", "123456789012345678901234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        library.SetAnswer(QString::fromLatin1(c.answer));
        EXPECT_EQ(
            MasterBusinessIndexLink(u"MBI000010"_qs, u"OFFICER"_qs, u"Offense Report"_qs, false),
            QLatin1String(c.expected));
        EXPECT_EQ(LinkBusinessToMBI(u"OFFICER"_qs, u"Offense Report"_qs, u"Info"_qs,
                                    *Business(true), false),
                  QLatin1String(c.expected));
    }
    EXPECT_EQ(library.AppHandle(), 0) << "no main window";
}

TEST_F(MBILinkTest, ABusinessIsSentFieldByFieldWithTheInformationTwice) {
    test::MBILibStandIn library;
    const QString fields =
        u"business|contact|phone|streetnum|streetdir|street|aptlot|city|state|zip|geoarea|"
        "geosub1|geosub2|geosub3"_qs;
    // Without the map fields the arguments keep their places: the tail "||" stands for three empty
    // texts, not for three missing ones.
    const struct {
        const char* name;
        bool withMapFields;
        QString tail;  // latitude, longitude, county
    } cases[] = {
        {"with the map fields", true, u"latitude|longitude|county"_qs},
        {"without them: empty texts", false, u"||"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkBusinessToMBI(u"OFFICER"_qs, u"Offense Report"_qs,
                          u"Information provided from Mobile Offense Report"_qs,
                          *Business(c.withMapFields), false);
        EXPECT_EQ(library.LastArguments(),
                  u"OFFICER|Offense Report|Information provided from Mobile Offense Report|"_qs +
                      fields + u"|Information provided from Mobile Offense Report|"_qs + c.tail);
    }
    EXPECT_EQ(library.Calls(), 2);
    // This third call comes after the count was checked. An empty business number is still sent,
    // as the empty text before the first bar.
    EXPECT_EQ(MasterBusinessIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false), QString());
    EXPECT_EQ(library.LastArguments(), u"|OFFICER|Offense Report"_qs);
}

// These stand outside the test because CallBothAgain takes no arguments and returns nothing, so
// this is how its answers reach the test.
QString nestedIndexAnswer, nestedLinkAnswer;
void CallBothAgain() {
    nestedIndexAnswer = MasterBusinessIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false);
    nestedLinkAnswer =
        LinkBusinessFieldsToMBI(u"OFFICER"_qs, u"Offense Report"_qs, {}, {}, {}, {}, {}, {}, {}, {},
                                {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false);
}

TEST_F(MBILinkTest, BothEntriesShareOneBusyFlag) {
    test::MBILibStandIn library;
    library.SetAnswer(u"MBI000011"_qs);
    library.SetDuringCall(CallBothAgain);
    // Starting from "unset" tells a nested call that was refused with an empty text from one that
    // never ran.
    nestedIndexAnswer = nestedLinkAnswer = u"unset"_qs;
    EXPECT_EQ(MasterBusinessIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false),
              u"MBI000011"_qs);
    EXPECT_EQ(nestedIndexAnswer, QString());
    EXPECT_EQ(nestedLinkAnswer, QString());
    EXPECT_EQ(library.Calls(), 1) << "the library was not reached again";
    // The callback is taken out first, or the next call would nest again. That call uses the other
    // entry, which shows that the flag set by the first one was cleared.
    library.SetDuringCall(nullptr);
    EXPECT_EQ(LinkBusinessToMBI(u"OFFICER"_qs, u"Offense Report"_qs, {}, *Business(false), false),
              u"MBI000011"_qs)
        << "idle again";
}

TEST_F(MBILinkTest, WithoutTheLibraryBothEntriesSayWhatIsMissing) {
    const QString missing = GetLibFolder() + u"MBILib.so not found"_qs;
    // The second round shows that the exception leaves the busy flag clear; were it still set, the
    // entry would return an empty text and reach ADD_FAILURE.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            MasterBusinessIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false);
            ADD_FAILURE() << "linked";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), missing);
        }
        try {
            LinkBusinessToMBI(u"OFFICER"_qs, u"Offense Report"_qs, {}, *Business(true), false);
            ADD_FAILURE() << "linked";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), missing);
        }
    }
}

}  // namespace
