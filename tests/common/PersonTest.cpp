/*
 * Verifies the person and occupation values: what their builders store, what a copy carries over
 * and what a built value shares. Tables of slots describe how to fill a getter and what it reads
 * before and after, and most tests run over those tables instead of naming getters one by one. A
 * shared template fills one slot at a time and reads the whole table from both the builder and the
 * built value. The remaining tests cover copying through From, the weight range, objects made on
 * first read, and the numbering of the intelligence flags.
 */
#include "common/CommonInterfaces.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// The occupation and person values and their builders.

namespace {

// A getter read as text, with the With call that fills it and what it reads
// then. Address and occupation read as a tag and one value of the object, so
// that an empty object is told from a set one.
template <typename Value, typename Builder>
struct Slot {
    const char* name;
    std::function<QString(const Value&)> get;
    std::function<void(Builder&)> with;
    QString set;
    // The default differs by kind: empty text for strings, "0" for numbers, "false" for the flag,
    // and a bare tag such as "address:" for an object that exists but holds nothing.
    QString unset;
};

// A null pointer reads "none" and an empty address reads "address:". The tables expect the second
// for an unset address, so a getter that returned null would fail the comparison instead of
// crashing the test.
QString AddressText(const std::shared_ptr<IAddress>& address) {
    return address ? u"address:"_qs + address->City() : u"none"_qs;
}

QString OccupationText(const std::shared_ptr<IOccupation>& occupation) {
    return occupation ? u"occupation:"_qs + occupation->BusinessName() : u"none"_qs;
}

// These objects are built once and handed to many builders, so tests can compare pointers to see
// whether an object was shared or copied.
const std::shared_ptr<IAddress> Tampa = TAddress::Builder()->WithCity(u"TAMPA"_qs).Build();
const std::shared_ptr<IOccupation> Acme =
    TOccupation::Builder()->WithBusinessName(u"ACME"_qs).Build();

using OccupationSlot = Slot<IOccupation, IOccupationBuilder>;
std::vector<OccupationSlot> OccupationSlots() {
    return {
        {"BusinessName",
         &IOccupation::BusinessName,
         [](IOccupationBuilder& b) { b.WithBusinessName(u"ACME"_qs); },
         u"ACME"_qs,
         {}},
        {"Position",
         &IOccupation::Position,
         [](IOccupationBuilder& b) { b.WithPosition(u"CLERK"_qs); },
         u"CLERK"_qs,
         {}},
        {"Address", [](const IOccupation& o) { return AddressText(o.Address()); },
         [](IOccupationBuilder& b) { b.WithAddress(Tampa); }, u"address:TAMPA"_qs, u"address:"_qs},
    };
}

using PersonSlot = Slot<IPerson, IPersonBuilder>;
// Text getters take a value of their own name.
PersonSlot Text(const char* name, QString (IPerson::*get)() const,
                IPersonBuilder& (IPersonBuilder::*with)(const QString&)) {
    // For "DLState" the stored text is DLSTATE. Different texts matter in FullPerson, where all
    // slots are filled together and two swapped fields would otherwise look alike.
    const QString value = QString::fromLatin1(name).toUpper();
    return {name, get, [with, value](IPersonBuilder& b) { (b.*with)(value); }, value, {}};
}

// A new getter needs a row here and a higher count in the Person test that checks the size. The
// birth date 29282.5 has six significant digits, the most QString::number prints by default, so
// its half day survives as text. The weight is negative and too large for eight bits, so a lost
// sign or a narrower field would show.
std::vector<PersonSlot> PersonSlots() {
    return {
        {"Address", [](const IPerson& p) { return AddressText(p.Address()); },
         [](IPersonBuilder& b) { b.WithAddress(Tampa); }, u"address:TAMPA"_qs, u"address:"_qs},
        Text("Age", &IPerson::Age, &IPersonBuilder::WithAge),
        Text("BirthPlace", &IPerson::BirthPlace, &IPersonBuilder::WithBirthPlace),
        Text("DLNumber", &IPerson::DLNumber, &IPersonBuilder::WithDLNumber),
        Text("DLState", &IPerson::DLState, &IPersonBuilder::WithDLState),
        Text("DLType", &IPerson::DLType, &IPersonBuilder::WithDLType),
        {"DOB", [](const IPerson& p) { return QString::number(p.DOB()); },
         [](IPersonBuilder& b) { b.WithDOB(29282.5); }, u"29282.5"_qs, u"0"_qs},
        {"Ethnicity", [](const IPerson& p) { return QString::number(p.Ethnicity()); },
         [](IPersonBuilder& b) { b.WithEthnicity(71); }, u"71"_qs, u"0"_qs},
        Text("EyeColor", &IPerson::EyeColor, &IPersonBuilder::WithEyeColor),
        Text("FirstName", &IPerson::FirstName, &IPersonBuilder::WithFirstName),
        Text("HairColor", &IPerson::HairColor, &IPersonBuilder::WithHairColor),
        Text("Height", &IPerson::Height, &IPersonBuilder::WithHeight),
        Text("LastName", &IPerson::LastName, &IPersonBuilder::WithLastName),
        Text("MiddleName", &IPerson::MiddleName, &IPersonBuilder::WithMiddleName),
        Text("MNINo", &IPerson::MNINo, &IPersonBuilder::WithMNINo),
        Text("Nation", &IPerson::Nation, &IPersonBuilder::WithNation),
        Text("OCA", &IPerson::OCA, &IPersonBuilder::WithOCA),
        {"Occupation", [](const IPerson& p) { return OccupationText(p.Occupation()); },
         [](IPersonBuilder& b) { b.WithOccupation(Acme); }, u"occupation:ACME"_qs,
         u"occupation:"_qs},
        Text("Race", &IPerson::Race, &IPersonBuilder::WithRace),
        Text("ReportKey", &IPerson::ReportKey, &IPersonBuilder::WithReportKey),
        Text("ReportNo", &IPerson::ReportNo, &IPersonBuilder::WithReportNo),
        Text("Sex", &IPerson::Sex, &IPersonBuilder::WithSex),
        Text("SSN", &IPerson::SSN, &IPersonBuilder::WithSSN),
        Text("Title", &IPerson::Title, &IPersonBuilder::WithTitle),
        Text("UniqueKey", &IPerson::UniqueKey, &IPersonBuilder::WithUniqueKey),
        {"Weight", [](const IPerson& p) { return QString::number(p.Weight()); },
         [](IPersonBuilder& b) { b.WithWeight(-300); }, u"-300"_qs, u"0"_qs},
        {"LEO", [](const IPerson& p) { return p.LEO() ? u"true"_qs : u"false"_qs; },
         [](IPersonBuilder& b) { b.IsLEO(true); }, u"true"_qs, u"false"_qs},
    };
}

// Each slot read from the value and from the builder it came from: the one
// slot set reads its value, every other its default.
template <typename Slots, typename MakeBuilder>
void ExpectEachWithFillsItsOwnGetterOnly(const Slots& slots, MakeBuilder makeBuilder) {
    for (const auto& slot : slots) {
        // A new builder for each slot keeps earlier values out, so whatever differs from its
        // default was put there by this one With call.
        auto builder = makeBuilder();
        slot.with(*builder);
        const auto value = builder->Build();
        for (const auto& other : slots) {
            // The test is on identity, not on name, so both loops must take references into the
            // same table.
            const QString expected = &other == &slot ? other.set : other.unset;
            EXPECT_EQ(other.get(*value), expected) << slot.name << " read through " << other.name;
            // The builder is itself a value of the type it builds, so the same getters must work
            // on it, before and after Build.
            EXPECT_EQ(other.get(*builder), expected)
                << slot.name << " read through the builder's " << other.name;
        }
    }
}

TEST(Occupation, EachWithFillsItsOwnGetterOnly) {
    ExpectEachWithFillsItsOwnGetterOnly(OccupationSlots(), &TOccupation::Builder);
}

TEST(Person, EachWithFillsItsOwnGetterOnly) {
    const auto slots = PersonSlots();
    // Guards against a row dropped from the table, which would leave a getter untested without any
    // failure. With 27 slots the template makes 27 × 27 × 2 = 1458 comparisons.
    ASSERT_EQ(slots.size(), 27u);
    ExpectEachWithFillsItsOwnGetterOnly(slots, &TPerson::Builder);
}

// Applies the whole table to one builder, so no getter is left at its default. A copy that forgot
// a field would then differ from its source.
std::shared_ptr<IPerson> FullPerson() {
    auto builder = TPerson::Builder();
    for (const PersonSlot& slot : PersonSlots())
        slot.with(*builder);
    return builder->Build();
}

TEST(Person, FromThenBuildCopiesEveryGetterAndSharesTheObjects) {
    const auto source = FullPerson();
    const auto copy = TPerson::Builder()->From(source).Build();
    for (const PersonSlot& slot : PersonSlots())
        EXPECT_EQ(slot.get(*copy), slot.get(*source)) << slot.name;
    EXPECT_NE(copy, source);
    // The copy is a new person, but it holds the same address and occupation objects, not equal
    // ones.
    EXPECT_EQ(copy->Address(), source->Address());
    EXPECT_EQ(copy->Occupation(), source->Occupation());

    // A person read without an address shares the one made at its first read.
    const auto bare = TPerson::Builder()->Build();
    // Neither side was read before. Whichever is evaluated first, the address made at that moment
    // must be kept by the bare person and passed on by From.
    EXPECT_EQ(TPerson::Builder()->From(bare).Build()->Address(), bare->Address());
}

TEST(Person, AReportsKeyAndNumberOnACopyChangeOnlyThose) {
    const auto source = FullPerson();
    // From fills in REPORTKEY and REPORTNO from the source, so the two With calls have to come
    // after it to replace them.
    const auto stamped = TPerson::Builder()
                             ->From(source)
                             .WithReportKey(u"K1"_qs)
                             .WithReportNo(u"SO26OFF000001"_qs)
                             .Build();
    for (const PersonSlot& slot : PersonSlots()) {
        const QString name = QString::fromLatin1(slot.name);
        if (name == u"ReportKey"_qs)
            EXPECT_EQ(slot.get(*stamped), u"K1"_qs);
        else if (name == u"ReportNo"_qs)
            EXPECT_EQ(slot.get(*stamped), u"SO26OFF000001"_qs);
        else
            EXPECT_EQ(slot.get(*stamped), slot.get(*source)) << slot.name;
    }
}

TEST(Person, FromWithoutAPersonIsRefused) {
    EXPECT_THROW(TPerson::Builder()->From(nullptr), Exception);
}

TEST(Person, WhatOnlyTheBuilderKeepsChangesNoGetter) {
    TIntelFlags flags;
    flags.set();
    auto builder = TPerson::Builder();
    builder->IsJuvenile(true)
        .WithBirthCity(u"MIAMI"_qs)
        .WithBirthCounty(u"DADE"_qs)
        .WithBirthNation(u"US"_qs)
        .WithBirthState(u"FL"_qs)
        .WithCitizenship(u"US"_qs)
        .WithIntelFlag(flags);
    // These settings have no getter in the table, but related ones exist: MIAMI as birth city must
    // not turn up in BirthPlace, which still has to read empty.
    const auto person = builder->Build();
    for (const PersonSlot& slot : PersonSlots()) {
        EXPECT_EQ(slot.get(*person), slot.unset) << slot.name;
        EXPECT_EQ(slot.get(*builder), slot.unset) << "the builder's " << slot.name;
    }
}

TEST(Person, WeightTakesSixteenBitsAndRefusesMoreUnchanged) {
    // The limits are those of a signed 16-bit number: 32767 and -32768 fit, and one step beyond
    // either is refused.
    const struct {
        int weight;
        bool accepted;
    } cases[] = {{32767, true}, {-32768, true}, {32768, false}, {-32769, false}};
    for (const auto& c : cases) {
        auto builder = TPerson::Builder();
        // A known weight goes in first, so that after a refused call the builder can be seen to
        // hold 150 still, and neither a wrapped nor a zero value.
        builder->WithWeight(150);
        if (c.accepted) {
            builder->WithWeight(c.weight);
            EXPECT_EQ(builder->Build()->Weight(), c.weight);
        } else {
            EXPECT_THROW(builder->WithWeight(c.weight), ERangeError) << c.weight;
            EXPECT_EQ(builder->Weight(), 150) << c.weight;
        }
    }
}

TEST(Person, TheObjectsMadeOnFirstReadStayTheSame) {
    const auto person = TPerson::Builder()->Build();
    EXPECT_NE(person->Address(), nullptr);
    EXPECT_EQ(person->Address(), person->Address());
    EXPECT_EQ(person->Occupation(), person->Occupation());
    EXPECT_EQ(person->Occupation()->Address(), person->Occupation()->Address());
    // The person's own address and that of its occupation are separate objects, even though both
    // are made on demand and empty.
    EXPECT_NE(person->Address(), person->Occupation()->Address());
    const auto occupation = TOccupation::Builder()->Build();
    EXPECT_EQ(occupation->Address(), occupation->Address());
}

TEST(Person, EachBuildMakesANewValueAndOnlyTheBuilderIsABuilder) {
    const auto builder = TPerson::Builder();
    builder->WithLastName(u"DOE"_qs);
    const auto first = builder->Build();
    // The builder is used again after Build. The first person must keep DOE, so Build has to copy
    // the fields and not refer back to the builder.
    builder->WithLastName(u"ROE"_qs);
    const auto second = builder->Build();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->LastName(), u"DOE"_qs);
    EXPECT_EQ(second->LastName(), u"ROE"_qs);

    const std::shared_ptr<IPerson> asPerson = builder;
    EXPECT_EQ(std::dynamic_pointer_cast<IPersonBuilder>(asPerson), builder);
    EXPECT_EQ(std::dynamic_pointer_cast<IPersonBuilder>(first), nullptr);
    const auto occupations = TOccupation::Builder();
    EXPECT_EQ(std::dynamic_pointer_cast<IOccupationBuilder>(occupations->Build()), nullptr);
}

TEST(Person, TheIntelligenceFlagsKeepTheirOrder) {
    // The numbers are fixed positions, with ItDeceased directly before ItOther01. A change that
    // moves either one, or alters the total of 54, fails here.
    EXPECT_EQ(IntelFlagCount, 54);
    EXPECT_EQ(ItDeceased, 33);
    EXPECT_EQ(ItOther01, 34);
}

}  // namespace
