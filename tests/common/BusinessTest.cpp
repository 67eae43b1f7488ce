/*
 * Checks that a business reads back what its builder was given and stays fixed once built. A table
 * pairs getters with the With calls that feed them, and one test walks that table against itself,
 * so a value stored in the wrong field shows up both where it is missing and where it does not
 * belong. The other tests cover what Build shares with the builder, what it detaches, and which
 * objects can be cast to a builder.
 */
#include "common/Businesses.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

// The business value and its builder.

namespace {

const std::shared_ptr<IAddress> Tampa = TAddress::Builder()->WithCity(u"TAMPA"_qs).Build();

// A getter read as text, with the With call that fills it. The address reads
// as a tag and its city, so that an empty address is told from a set one.
struct Slot {
    const char* name;
    std::function<QString(const IBusiness&)> get;
    std::function<void(IBusinessBuilder&)> with;
    QString set;
    QString unset;
};

// Text getters take a value of their own name.
Slot Text(const char* name, QString (IBusiness::*get)() const,
          IBusinessBuilder& (IBusinessBuilder::*with)(const QString&)) {
    // The value comes from the name, so "MBINo" stores MBINO and the slots made here hold
    // different texts. Equal texts would hide a With call that filled a neighbour's field.
    const QString value = QString::fromLatin1(name).toUpper();
    return {name, get, [with, value](IBusinessBuilder& b) { (b.*with)(value); }, value, {}};
}

std::vector<Slot> BusinessSlots() {
    return {
        Text("MBINo", &IBusiness::GetMBINo, &IBusinessBuilder::WithMBINo),
        {"Address", [](const IBusiness& b) { return u"address:"_qs + b.GetAddress()->City(); },
         [](IBusinessBuilder& b) { b.WithAddress(Tampa); }, u"address:TAMPA"_qs,
         u"address:"_qs},
        Text("BusinessType", &IBusiness::GetBusinessType, &IBusinessBuilder::WithBusinessType),
        Text("Name", &IBusiness::GetName, &IBusinessBuilder::WithName),
        Text("Comment", &IBusiness::GetComment, &IBusinessBuilder::WithComment),
        Text("Contact", &IBusiness::GetContact, &IBusinessBuilder::WithContact),
        Text("Phone", &IBusiness::GetPhone, &IBusinessBuilder::WithPhone),
        Text("UniqueKey", &IBusiness::GetUniqueKey, &IBusinessBuilder::WithUniqueKey),
    };
}

TEST(Business, EachWithFillsItsOwnGetterOnly) {
    const auto slots = BusinessSlots();
    for (const Slot& slot : slots) {
        auto builder = TBusiness::Builder();
        slot.with(*builder);
        const auto value = builder->Build();
        for (const Slot& other : slots) {
            // Slots are told apart by their address in the one vector, so both loops must go over
            // it by reference. A copied slot would never match itself.
            const QString expected = &other == &slot ? other.set : other.unset;
            EXPECT_EQ(other.get(*value), expected) << slot.name << " read through " << other.name;
            EXPECT_EQ(other.get(*builder), expected)
                << slot.name << " read through the builder's " << other.name;
        }
    }
}

TEST(Business, BuildSharesTheAddressAndDoesNotFollowTheBuilder) {
    auto builder = TBusiness::Builder();
    builder->WithName(u"ACME"_qs).WithName(u"ACME HARDWARE"_qs).WithAddress(Tampa);
    const auto business = builder->Build();
    EXPECT_EQ(business->GetAddress(), Tampa);
    // The builder is changed first and then dropped, so the business must hold its own name and
    // its own reference to the address.
    builder->WithName(u"OTHER"_qs).WithAddress(nullptr);
    builder.reset();
    EXPECT_EQ(business->GetName(), u"ACME HARDWARE"_qs);
    EXPECT_EQ(business->GetAddress(), Tampa);
}

TEST(Business, AnAddressMadeOnFirstReadStaysTheSame) {
    const auto business = TBusiness::Builder()->Build();
    const auto address = business->GetAddress();
    ASSERT_NE(address, nullptr);
    // Comparing pointers shows that the first read keeps the address it made instead of making
    // another.
    EXPECT_EQ(business->GetAddress(), address);
    EXPECT_TRUE(address->StreetName().isEmpty());
}

TEST(Business, TheBuilderIsABusinessAndTheBuiltBusinessIsNotABuilder) {
    const auto builder = TBusiness::Builder();
    const std::shared_ptr<IBusiness> asBusiness = builder;
    EXPECT_EQ(std::dynamic_pointer_cast<IBusinessBuilder>(asBusiness), builder);
    const auto first = builder->Build();
    EXPECT_NE(first, builder->Build());
    EXPECT_EQ(std::dynamic_pointer_cast<IBusinessBuilder>(first), nullptr);
}

}  // namespace
