#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

TEST(FormatFloat, Patterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"###,###,##0.00", 1234567.891, "1,234,567.89"},
        {"###,###,##0.00", 0, "0.00"},
        {"###,###,##0.00", -1234.5, "-1,234.50"},
        {"###,###,##0.00", 999.999, "1,000.00"},
        {"###,###,##0.00", 1234567891234.0, "1,234,567,891,234.00"},
        {"0.00", 3.14159, "3.14"},
        {"0.00", -0.001, "0.00"},
        {"#,##0", 1234567, "1,234,567"},
        {"#.##", 0.5, ".5"},
        {"0.0#", 1.2, "1.2"},
        {"0.0#", 1.256, "1.26"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"0.00;(0.00)", -2.5, "(2.50)"},
        {"0;-0;'zero'", 0, "zero"},
        {"###-####", 5551234, "555-1234"},
        {"0 'pct'", 42, "42 pct"},
        {"", 2.5, "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.expected))
            << c.pattern << " " << c.value;
}

TEST(Format, Directives) {
    EXPECT_EQ(Format(QStringLiteral("%s is %d"), {QStringLiteral("Report"), 5}),
              QStringLiteral("Report is 5"));
    EXPECT_EQ(
        Format(QStringLiteral("[%5d|%-5s|%5s]"), {42, QStringLiteral("ab"), QStringLiteral("cd")}),
        QStringLiteral("[   42|ab   |   cd]"));
    EXPECT_EQ(Format(QStringLiteral("%.3d %x %%"), {7, 255}), QStringLiteral("007 FF %"));
    EXPECT_EQ(Format(QStringLiteral("%.2f %n"), {-2.346, 1234567.0}),
              QStringLiteral("-2.35 1,234,567.00"));
    EXPECT_EQ(Format(QStringLiteral("%.3s"), {QStringLiteral("abcdef")}), QStringLiteral("abc"));
    EXPECT_THROW(Format(QStringLiteral("%d"), {QStringLiteral("x")}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%s %s"), {QStringLiteral("x")}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%q"), {1}), EConvertError);
}

TEST(QuotedStr, DoublesInnerQuotes) {
    EXPECT_EQ(QuotedStr(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
}
