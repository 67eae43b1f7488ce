/*
 * Exercises the vehicle value with its colour and feature maps, and the builders that make all
 * three. Small factories turn a getter, a With call and a sample value into a slot, and the table
 * of slots is then checked against itself on both the builder and the built vehicle. Values are
 * compared as text, so maps, dates and numbers go through helpers that write them out. Further
 * tests look at object identity: which maps and entries are shared, which are copied, and what
 * outlives the builder.
 */
#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// The vehicle, colour and feature values and their builders.

namespace {

// A getter read as text, with the With call that fills it and what it reads
// then and before.
struct Slot {
    const char* name;
    std::function<QString(const IVehicle&)> get;
    std::function<void(IVehicleBuilder&)> with;
    QString set;
    QString unset;
};

// QString::number keeps six significant digits by default. 46000 and 45000.5 fit exactly, but a
// finer sample such as 45000.123 would read 45000.1 and lose its end.
QString Number(double value) {
    return QString::number(value);
}

// Writes key and colour for each entry, so a colour filed under the wrong key changes the text.
// The sample map reads "1:GRN,3:BLK", and an empty map gives empty text, which is why the slot's
// unset value is {}.
QString ColorsText(const TVehicleColors& colors) {
    QStringList parts;
    for (const auto& [key, color] : colors)
        parts << QString::number(key) + u':' + color->Color();
    return parts.join(u',');
}

QString FeaturesText(const TVehicleFeatures& features) {
    QStringList parts;
    // The key and the feature's own number are both written, as in "10:10", so that a mismatch
    // between them would be visible.
    for (const auto& [key, feature] : features)
        parts << QString::number(key) + u':' + QString::number(feature->Feature());
    return parts.join(u',');
}

// It adds nothing to the interface; the tests need only an object whose pointer can be recognised.
struct Commercial : IVehicleCommercial {};
// The Commercial slot compares against this very pointer, so "set" means that the same object came
// back, not a copy. A different object would read "none", just as null does.
const auto TheCommercial = std::make_shared<Commercial>();

// Key and body location agree in each entry, and key 2 is left out on purpose for the test that
// checks that gaps stay gaps.
TVehicleColors BodyAndBottom() {
    return {{1, TVehicleColor::Builder()->WithBodyLocation(1).WithColor(u"GRN"_qs).Build()},
            {3, TVehicleColor::Builder()->WithBodyLocation(3).WithColor(u"BLK"_qs).Build()}};
}

TVehicleFeatures RadioAndRust() {
    return {{10, TVehicleFeature::Builder()->WithFeature(10).Build()},
            {14, TVehicleFeature::Builder()->WithFeature(14).Build()}};
}

Slot Text(const char* name, QString (IVehicle::*get)() const,
          IVehicleBuilder& (IVehicleBuilder::*with)(const QString&)) {
    // The name in capitals is the value, for example BODYSTYLE for "BodyStyle", which keeps the
    // text slots distinct from one another.
    const QString value = QString::fromLatin1(name).toUpper();
    return {name, get, [with, value](IVehicleBuilder& b) { (b.*with)(value); }, value, {}};
}

Slot Int(const char* name, int (IVehicle::*get)() const,
         IVehicleBuilder& (IVehicleBuilder::*with)(int), int value) {
    // The getter returns a number, so it is wrapped to give text like the others. An unset number
    // reads "0", so the sample value must not be 0, or a With call that did nothing would pass.
    return {name, [get](const IVehicle& v) { return QString::number((v.*get)()); },
            [with, value](IVehicleBuilder& b) { (b.*with)(value); }, QString::number(value),
            u"0"_qs};
}

Slot Date(const char* name, TDateTime (IVehicle::*get)() const,
          IVehicleBuilder& (IVehicleBuilder::*with)(TDateTime), TDateTime value) {
    // The expected text goes through the same Number call as the value read, so both sides are
    // rounded alike.
    return {name, [get](const IVehicle& v) { return Number((v.*get)()); },
            [with, value](IVehicleBuilder& b) { (b.*with)(value); }, Number(value), u"0"_qs};
}

// The whole numbers 7, 4, 291 and 12500 all differ, so a failure message shows which value landed
// in the wrong place. 291 and 12500 are also beyond eight bits. A new getter needs a row here and
// a new count in the test below.
std::vector<Slot> VehicleSlots() {
    return {
        Text("MVINo", &IVehicle::MVINo, &IVehicleBuilder::WithMVINo),
        Text("VIN", &IVehicle::VIN, &IVehicleBuilder::WithVIN),
        Text("Make", &IVehicle::Make, &IVehicleBuilder::WithMake),
        Text("Model", &IVehicle::Model, &IVehicleBuilder::WithModel),
        Text("Year", &IVehicle::Year, &IVehicleBuilder::WithYear),
        Int("VehicleType", &IVehicle::VehicleType, &IVehicleBuilder::WithVehicleType, 7),
        Text("BodyStyle", &IVehicle::BodyStyle, &IVehicleBuilder::WithBodyStyle),
        Text("BodyTypeCategory", &IVehicle::BodyTypeCategory,
             &IVehicleBuilder::WithBodyTypeCategory),
        Int("Doors", &IVehicle::Doors, &IVehicleBuilder::WithDoors, 4),
        Int("Condition", &IVehicle::Condition, &IVehicleBuilder::WithCondition, 291),
        Text("SpecialFunction", &IVehicle::SpecialFunction, &IVehicleBuilder::WithSpecialFunction),
        Text("RegistrationTag", &IVehicle::RegistrationTag, &IVehicleBuilder::WithRegistrationTag),
        Text("RegistrationDecal", &IVehicle::RegistrationDecal,
             &IVehicleBuilder::WithRegistrationDecal),
        Date("RegistrationExpiration", &IVehicle::RegistrationExpiration,
             &IVehicleBuilder::WithRegistrationExpiration, 46000),
        Text("RegistrationState", &IVehicle::RegistrationState,
             &IVehicleBuilder::WithRegistrationState),
        {"RegistrationIsPermanent",
         [](const IVehicle& v) { return v.RegistrationIsPermanent() ? u"true"_qs : u"false"_qs; },
         [](IVehicleBuilder& b) { b.WithRegistrationIsPermanent(true); }, u"true"_qs, u"false"_qs},
        Date("CreatedDate", &IVehicle::CreatedDate, &IVehicleBuilder::WithCreatedDate, 45000.5),
        Int("Value", &IVehicle::Value, &IVehicleBuilder::WithValue, 12500),
        Text("OtherDescription", &IVehicle::OtherDescription,
             &IVehicleBuilder::WithOtherDescription),
        {"Colors",
         [](const IVehicle& v) { return ColorsText(v.Colors()); },
         [](IVehicleBuilder& b) { b.WithColors(BodyAndBottom()); },
         u"1:GRN,3:BLK"_qs,
         {}},
        {"Commercial",
         [](const IVehicle& v) { return v.Commercial() == TheCommercial ? u"set"_qs : u"none"_qs; },
         [](IVehicleBuilder& b) { b.WithCommercial(TheCommercial); }, u"set"_qs, u"none"_qs},
        {"Features",
         [](const IVehicle& v) { return FeaturesText(v.Features()); },
         [](IVehicleBuilder& b) { b.WithFeatures(RadioAndRust()); },
         u"10:10,14:14"_qs,
         {}},
        Text("UniqueKey", &IVehicle::UniqueKey, &IVehicleBuilder::WithUniqueKey),
    };
}

TEST(Vehicle, EachWithFillsItsOwnGetterOnly) {
    const auto slots = VehicleSlots();
    // Stops the test if the table and the expected count part ways, so a removed row cannot
    // quietly shrink what is checked.
    ASSERT_EQ(slots.size(), 23u);
    for (const Slot& slot : slots) {
        auto builder = TVehicle::Builder();
        slot.with(*builder);
        const auto value = builder->Build();
        for (const Slot& other : slots) {
            // Exactly one slot matches, by its address in the vector, and 22 must read their
            // defaults. Both loops therefore go over the same table by reference.
            const QString expected = &other == &slot ? other.set : other.unset;
            EXPECT_EQ(other.get(*value), expected) << slot.name << " read through " << other.name;
            EXPECT_EQ(other.get(*builder), expected)
                << slot.name << " read through the builder's " << other.name;
        }
    }
}

TEST(Vehicle, ASecondWithKeepsTheLastValue) {
    auto builder = TVehicle::Builder();
    // Text and number fields are both set twice, as a repeated With call must replace the value
    // and not be ignored.
    builder->WithMake(u"FORD"_qs).WithMake(u"DODGE"_qs).WithDoors(2).WithDoors(4);
    const auto vehicle = builder->Build();
    EXPECT_EQ(vehicle->Make(), u"DODGE"_qs);
    EXPECT_EQ(vehicle->Doors(), 4);
}

TEST(Vehicle, MapsAreTheSameObjectOnEveryReadAndBuildCopiesThem) {
    const auto bare = TVehicle::Builder()->Build();
    EXPECT_TRUE(bare->Colors().empty());
    EXPECT_TRUE(bare->Features().empty());
    // The addresses are compared, not the contents: the getter has to return a reference to a map
    // the vehicle keeps. A caller may then take begin and end from two separate calls.
    EXPECT_EQ(&bare->Colors(), &bare->Colors());
    EXPECT_EQ(&bare->Features(), &bare->Features());

    auto builder = TVehicle::Builder();
    builder->WithColors(BodyAndBottom()).WithFeatures(RadioAndRust());
    const auto vehicle = builder->Build();
    // Keys 1 and 3: a body and a bottom colour, no top colour.
    ASSERT_EQ(vehicle->Colors().size(), 2u);
    EXPECT_EQ(vehicle->Colors().count(2), 0u);
    EXPECT_EQ(vehicle->Colors().at(3)->BodyLocation(), 3);
    EXPECT_EQ(&vehicle->Colors(), &vehicle->Colors());
    // Build copies the map but not what is in it: the containers differ, while the colour under
    // key 1 is the same object in both.
    EXPECT_NE(&vehicle->Colors(), &builder->Colors());
    EXPECT_EQ(vehicle->Colors().at(1), builder->Colors().at(1));

    // The builder changed or gone leaves the built vehicle's maps whole.
    builder->WithColors({}).WithFeatures({});
    // With the builder gone, the vehicle's own maps are what keeps the colours and features alive,
    // so reading them here also checks ownership.
    builder.reset();
    EXPECT_EQ(ColorsText(vehicle->Colors()), u"1:GRN,3:BLK"_qs);
    EXPECT_EQ(FeaturesText(vehicle->Features()), u"10:10,14:14"_qs);
}

TEST(Vehicle, ColourAndFeatureBuildersFillTheirGetters) {
    auto color = TVehicleColor::Builder();
    color->WithUniqueKey(u"C1"_qs).WithVehicleKey(u"V1"_qs).WithBodyLocation(2).WithColor(
        u"RED"_qs);
    auto feature = TVehicleFeature::Builder();
    feature->WithUniqueKey(u"F1"_qs).WithVehicleKey(u"V1"_qs).WithFeature(18);
    const auto c = color->Build();
    const auto f = feature->Build();
    // The builder and the built value go through the same checks. The casts bring both pointers to
    // one type, which the list in the loop needs.
    for (const IVehicleColor* value : {static_cast<const IVehicleColor*>(color.get()),
                                       static_cast<const IVehicleColor*>(c.get())}) {
        EXPECT_EQ(value->UniqueKey(), u"C1"_qs);
        EXPECT_EQ(value->VehicleKey(), u"V1"_qs);
        EXPECT_EQ(value->BodyLocation(), 2);
        EXPECT_EQ(value->Color(), u"RED"_qs);
    }
    for (const IVehicleFeature* value : {static_cast<const IVehicleFeature*>(feature.get()),
                                         static_cast<const IVehicleFeature*>(f.get())}) {
        EXPECT_EQ(value->UniqueKey(), u"F1"_qs);
        EXPECT_EQ(value->VehicleKey(), u"V1"_qs);
        EXPECT_EQ(value->Feature(), 18);
    }
    const auto empty = TVehicleColor::Builder()->Build();
    EXPECT_EQ(empty->BodyLocation(), 0);
    EXPECT_TRUE(empty->Color().isEmpty());
}

TEST(Vehicle, TheBuilderIsAVehicleAndTheBuiltVehicleIsNotABuilder) {
    const auto builder = TVehicle::Builder();
    const std::shared_ptr<IVehicle> asVehicle = builder;
    EXPECT_EQ(std::dynamic_pointer_cast<IVehicleBuilder>(asVehicle), builder);
    const auto first = builder->Build();
    // A second Build on an unchanged builder still gives a new vehicle, so two results never stand
    // for one object.
    EXPECT_NE(first, builder->Build());
    EXPECT_EQ(std::dynamic_pointer_cast<IVehicleBuilder>(first), nullptr);

    const auto color = TVehicleColor::Builder();
    // The same holds for the parts: a built colour or feature cannot be cast back to reach the
    // With calls.
    EXPECT_EQ(std::dynamic_pointer_cast<const IVehicleColorBuilder>(color->Build()), nullptr);
    const auto feature = TVehicleFeature::Builder();
    EXPECT_EQ(std::dynamic_pointer_cast<const IVehicleFeatureBuilder>(feature->Build()), nullptr);
}

}  // namespace
