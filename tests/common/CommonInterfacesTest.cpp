/*
 * Pins down the address value and its builder, the UseMNI setting read from an ini file, and small
 * text helpers for zeros, street numbers and item categories. The address tests fill a builder,
 * build from it and read the result through a table of getters. The setting test runs on a
 * temporary directory that stands in for drive C:, while the helper tests go through lists of
 * inputs and expected texts.
 */
#include "common/CommonInterfaces.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <functional>

namespace {

using TextGetter = std::function<QString(const IAddress&)>;

// Each text getter with the With call that should fill it.
struct TextSlot {
    const char* name;
    TextGetter get;
    // The table stores member pointers here; std::function calls them with the builder as the
    // object and drops the builder reference that a With call returns for chaining.
    std::function<void(IAddressBuilder&, const QString&)> with;
};

std::vector<TextSlot> TextSlots() {
    return {
        {"City", &IAddress::City, &IAddressBuilder::WithCity},
        {"County", &IAddress::County, &IAddressBuilder::WithCounty},
        {"FromDate", &IAddress::FromDate, &IAddressBuilder::WithFromDate},
        {"GeoArea", &IAddress::GeoArea, &IAddressBuilder::WithGeoArea},
        {"GeoSub1", &IAddress::GeoSub1, &IAddressBuilder::WithGeoSub1},
        {"GeoSub2", &IAddress::GeoSub2, &IAddressBuilder::WithGeoSub2},
        {"GeoSub3", &IAddress::GeoSub3, &IAddressBuilder::WithGeoSub3},
        {"State", &IAddress::State, &IAddressBuilder::WithState},
        {"StreetDirection", &IAddress::StreetDirection, &IAddressBuilder::WithStreetDirection},
        {"StreetName", &IAddress::StreetName, &IAddressBuilder::WithStreetName},
        {"StreetNumber", &IAddress::StreetNumber, &IAddressBuilder::WithStreetNumber},
        {"ToDate", &IAddress::ToDate, &IAddressBuilder::WithToDate},
        {"UnitNumber", &IAddress::UnitNumber, &IAddressBuilder::WithUnitNumber},
        {"ZipCode", &IAddress::ZipCode, &IAddressBuilder::WithZipCode},
        {"Phone", &IAddress::Phone, &IAddressBuilder::WithPhone},
    };
}

TEST(Address, AnEmptyBuilderBuildsAnEmptyAddress) {
    const auto address = TAddress::Builder()->Build();
    for (const auto& slot : TextSlots())
        EXPECT_EQ(slot.get(*address), QString()) << slot.name;
    // The coordinates are numbers and so have no place in the text table; unset, they read 0,
    // which is the same as a coordinate set to 0.
    EXPECT_EQ(address->Latitude(), 0);
    EXPECT_EQ(address->Longitude(), 0);
}

TEST(Address, EachWithFillsItsOwnGetterOnly) {
    const auto slots = TextSlots();
    for (const auto& slot : slots) {
        auto builder = TAddress::Builder();
        // One text does for all slots, because the builder is new for each slot and the other
        // getters must read empty.
        slot.with(*builder, QStringLiteral("v"));
        const auto address = builder->Build();
        for (const auto& other : slots)
            EXPECT_EQ(other.get(*address), &other == &slot ? u"v"_qs : QString())
                << slot.name << " read through " << other.name;
    }
}

TEST(Address, CoordinatesKeepTheLastValue) {
    // Latitude is given twice around a longitude: 28.25 must replace 27.5, and the second call
    // must leave -82.5 alone.
    const auto address =
        TAddress::Builder()->WithLatitude(27.5).WithLongitude(-82.5).WithLatitude(28.25).Build();
    EXPECT_EQ(address->Latitude(), 28.25);
    EXPECT_EQ(address->Longitude(), -82.5);
}

TEST(Address, BuiltValuesDoNotFollowTheBuilder) {
    auto builder = TAddress::Builder();
    builder->WithCity(u"Tampa"_qs).WithStreetName(u"MAIN ST"_qs);
    const auto first = builder->Build();
    builder->WithCity(u"Orlando"_qs);
    const auto second = builder->Build();

    EXPECT_NE(first, second);
    EXPECT_EQ(first->City(), u"Tampa"_qs);
    EXPECT_EQ(second->City(), u"Orlando"_qs);
    // Only the city was set again, so the street name in the second address shows that Build does
    // not empty the builder.
    EXPECT_EQ(second->StreetName(), first->StreetName());
    EXPECT_EQ(builder->City(), u"Orlando"_qs);  // a builder reads like an address
}

TEST(Address, OnlyTheBuilderIsABuilder) {
    const auto builder = TAddress::Builder();
    const std::shared_ptr<IAddress> asAddress = builder;
    EXPECT_EQ(std::dynamic_pointer_cast<IAddressBuilder>(asAddress), builder);
    EXPECT_EQ(std::dynamic_pointer_cast<IAddressBuilder>(builder->Build()), nullptr);
}

TEST(UseMNI, ReadsZeroToTwoAndOtherwiseTheDefault) {
    test::TempTree tree;
    // Paths on C: now lead into the temporary tree, so C:\Tervala.ini is the Tervala.ini written
    // below. The tree must exist first, since its path goes into the table.
    test::ScopedDriveTable drives(QStringLiteral("C: fixed %1").arg(tree.Path()));
    struct Case {
        const char* ini;  // nullptr: no file
        TUseMNI expected;
    } cases[] = {
        {"[Modules]\nUseMNI=0\n", umNo},
        {"[Modules]\nUseMNI=1\n", umYes},
        {"[Modules]\nUseMNI=2\n", umAsk},
        {"[Modules]\nUseMNI=7\n", umNo},
        {"[Modules]\nUseMNI=-1\n", umNo},
        {"[Modules]\nUseMNI=yes\n", umNo},
        {"[Modules]\n", umNo},
        {"[Other]\nUseMNI=2\n", umNo},
        {nullptr, umNo},
    };
    for (const auto& c : cases) {
        // The file of the case before must go, or the case without a file would read the old
        // setting.
        QFile::remove(tree.Path() + u"/Tervala.ini"_qs);
        if (c.ini) tree.WriteFile(u"Tervala.ini"_qs, c.ini);
        EXPECT_EQ(ReadUseMNI(u"C:\\Tervala.ini"_qs, u"Modules"_qs, umNo), c.expected)
            << (c.ini ? c.ini : "no file");
    }
    // The default here is umAsk, not umNo, which shows that a missing file gives back the caller's
    // default and not a fixed value.
    EXPECT_EQ(ReadUseMNI(u"C:\\Missing.ini"_qs, u"Modules"_qs, umAsk), umAsk);
}

TEST(ClearIfZero, ClearsOnlyAnExactZero) {
    // The comparison is on the text, not the number: "0" becomes empty, while "0.0" and " 0" are
    // zeros too and stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"0", ""}, {"0.0", "0.0"}, {" 0", " 0"}, {"27.95", "27.95"}, {"-82.4", "-82.4"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ClearIfZero(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

TEST(PadStreetNumber, RightAlignsInEightAndBlanksNoNumber) {
    // The result is eight characters wide in these cases. "12" gets six blanks in front, " 12 " is
    // trimmed first, and "123456789" loses its leading 1 because the last eight characters are
    // kept. Text without a number above zero, such as "000" or "ABC", gives eight blanks, but
    // "12B" keeps its letter.
    const std::pair<const char*, const char*> cases[] = {
        {"12", "      12"},  {" 12 ", "      12"}, {"", "        "},          {"0", "        "},
        {"000", "        "}, {"ABC", "        "},  {"123456789", "23456789"}, {"12B", "     12B"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PadStreetNumber(QString::fromLatin1(text)), QString::fromLatin1(expected))
            << text;
}

TEST(CICItemCategory, OrdinalsAndNamesAsTheHistoryListShowsThem) {
    const char* const names[] = {"Unknown", "Article", "Vessel", "Firearm", "Vehicle", "Person"};
    const TCICItemCategory categories[] = {ccUnknown, ccArticle, ccVessel,
                                           ccFirearm, ccVehicle, ccPerson};
    // The index is also the expected ordinal, so reordering the enumeration fails here even if the
    // names still match.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<int>(categories[i]), i);
        EXPECT_EQ(CICItemCategoryName(categories[i]), QString::fromLatin1(names[i]));
    }
}

}  // namespace
