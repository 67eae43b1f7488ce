/*
 * Pins down how clr::Variant converts between types and how it reports a failure. The main table
 * feeds ChangeType a source and a target type and expects either a converted value or an
 * EConvertError naming both types. Two smaller tests keep Empty apart from Null and check that
 * arrays preserve their items.
 */
#include "platform/clr/Variant.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using clr::Variant;
using clr::VarType;

TEST(VariantTest, EmptyAndNullAreDistinctValues) {
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_FALSE(Variant().IsNull());
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_FALSE(Variant::Null().IsEmpty());
    // Only Empty reads as a number; both read as an empty text.
    EXPECT_EQ(Variant().ToInt32(), 0);
    // Null has no numeric value to fall back on, whereas Empty gives 0.
    EXPECT_THROW(Variant::Null().ToInt32(), EConvertError);
    EXPECT_EQ(Variant().ToString(), QString());
    EXPECT_EQ(Variant::Null().ToString(), QString());
}

TEST(VariantTest, ConvertsByTheRuntimeLibrarysRulesAndNamesBothTypesOnFailure) {
    // A row sets either text or error. The date row sets neither: the loop checks only its type,
    // and its value is compared after the loop.
    struct Case {
        Variant source;
        VarType to;
        const char* text;   // the converted value as a text
        const char* error;  // or the failure
    } cases[] = {
        {Variant::FromBoolean(true), VarType::String, "True", nullptr},
        {Variant::FromBoolean(false), VarType::String, "False", nullptr},
        {Variant::FromBoolean(true), VarType::Int32, "-1", nullptr},
        {Variant::FromString(QStringLiteral("true")), VarType::Boolean, "True", nullptr},
        {Variant::FromString(QStringLiteral("0")), VarType::Boolean, "False", nullptr},
        {Variant::FromString(QStringLiteral(" 12 ")), VarType::Int32, "12", nullptr},
        // Halves go to the even neighbour.
        {Variant::FromString(QStringLiteral("2.5")), VarType::Int32, "2", nullptr},
        {Variant::FromDouble(3.5), VarType::UInt8, "4", nullptr},
        {Variant::FromDouble(2.5), VarType::String, "2.5", nullptr},
        {Variant::FromUInt32(4294967295u), VarType::String, "4294967295", nullptr},
        {Variant::FromInt32(7), VarType::Double, "7", nullptr},
        {Variant::FromString(QStringLiteral("03/15/2023")), VarType::Date, nullptr, nullptr},
        {Variant(), VarType::Boolean, "False", nullptr},
        {Variant::Null(), VarType::Boolean, nullptr,
         "Could not convert variant of type (Null) into type (Boolean)"},
        {Variant::FromString(QStringLiteral("abc")), VarType::Int32, nullptr,
         "Could not convert variant of type (String) into type (Integer)"},
        {Variant::FromString(QStringLiteral("yes")), VarType::Boolean, nullptr,
         "Could not convert variant of type (String) into type (Boolean)"},
        {Variant::FromInt32(-1), VarType::UInt32, nullptr,
         "Overflow while converting variant of type (Integer) into type (LongWord)"},
        {Variant::FromInt32(256), VarType::UInt8, nullptr,
         "Overflow while converting variant of type (Integer) into type (Byte)"},
        {Variant::FromArray({Variant::FromInt32(1)}), VarType::String, nullptr,
         "Could not convert variant of type (Array) into type (String)"},
        {Variant::FromString(QStringLiteral("x")), VarType::Array, nullptr,
         "Could not convert variant of type (String) into type (Array)"},
        {Variant::FromDate(1), VarType::Object, nullptr,
         "Could not convert variant of type (Date) into type (Dispatch)"},
    };
    // The two failure wordings differ by cause. "abc" is no number at all and "could not convert",
    // while 256 is a number but beyond the 255 a Byte holds, and -1 is below the LongWord range,
    // so both report an overflow. Among the successes, True becomes -1 as an integer, and the
    // halves 2.5 and 3.5 become 2 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(clr::VarTypeName(c.source.Type()) + QStringLiteral(" to ") +
                                clr::VarTypeName(c.to)));
        if (c.error) {
            try {
                c.source.ChangeType(c.to);
                ADD_FAILURE() << "no failure, expected " << c.error;
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), QLatin1String(c.error));
            }
            // Without this, a failing row would reach the unguarded ChangeType below and its
            // exception would end the whole test.
            continue;
        }
        const Variant converted = c.source.ChangeType(c.to);
        // The type is compared first, since different types can read as the same text: "7" could
        // be an Int32 or a Double.
        EXPECT_EQ(converted.Type(), c.to) << c.text;
        if (c.text) {
            EXPECT_EQ(converted.ToString(), QLatin1String(c.text));
        }
    }
    // Day 45000 counted from 1899-12-30; the text holds no time, so there is no fraction.
    EXPECT_EQ(Variant::FromString(QStringLiteral("03/15/2023")).ToDate(), 45000.0);
}

TEST(VariantTest, ArraysKeepTheirItemsTagsInOrder) {
    const Variant array = Variant::FromArray({Variant::FromUInt8(34), Variant::Null(), Variant(),
                                              Variant::FromString(QStringLiteral("x"))});
    const std::vector<Variant> items = array.ToArray();
    // The indexes below need all four items, so a wrong size stops the test.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Type(), VarType::UInt8);
    // Reading a byte as a 32-bit number works without changing its tag, which the line above
    // checks.
    EXPECT_EQ(items[0].ToInt32(), 34);
    EXPECT_TRUE(items[1].IsNull());
    EXPECT_TRUE(items[2].IsEmpty());
    EXPECT_EQ(items[3].ToString(), QLatin1String("x"));
}
