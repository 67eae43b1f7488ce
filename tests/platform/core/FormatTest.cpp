#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
        // Scientific sections with their digit counts.
        {"0.0E+00", 1234.5, "1.2E+03"},
        {"0.###E-0", 0.00012345, "1.234E-4"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.0e+00", 0.00012345, "1.2e-04"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.0E+00", 0, "0.0E+00"},
        {"0.0E+0000000", 1, "1.0E+0000"},
        {"0E", 5, "5E"},
        // A second '.' is ignored; a ',' anywhere turns grouping on.
        {"0.0.0", 1.25, "1.25"},
        {"0.00,0", 1234.5, "1,234.500"},
        // The decimal separator comes with the first fraction digit.
        {"0.'x'00", 2.5, "2x.50"},
        {"#.##", 1, "1"},
        {"#.##", 0.001, ".00"},  // rounding keeps the place of the digits it removed
        // The general form: empty pattern or first section, 1e18 and more.
        {"", 1e15, "1E15"},
        {"", 1e-5, "1E-5"},
        {"", 0.0001, "0.0001"},
        {"", -123456.789, "-123456.789"},
        {";0", 1e-5, "1E-5"},
        {"0", 1e18, "1E18"},
        {"0.00", -1e18, "-1E18"},
        {"#,##0", 1e300, "1E300"},
        {"0", 1e17, "100000000000000000"},
        {"0E+0", 1e300, "1E+300"},
        {"0.00", std::numeric_limits<double>::infinity(), "INF"},
        {"0", -std::numeric_limits<double>::infinity(), "-INF"},
        {"0", std::nan(""), "NAN"},
        // At most 18 significant digits; further digits are zeros.
        {"0.000000000000", 2503180.2921, "2503180.292100000200"},
        {"0", 123456789012345678.0, "123456789012345680"},
        // Halves round away from zero.
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 0.125, "0.13"},
        // Sections: a value that rounds to zero takes the zero section, or
        // the first one without a sign; an empty section takes the first.
        {"0;-0;'zero'", 0.001, "zero"},
        {"0.0;(0.0)", -0.01, "0.0"},
        {"0.00;;'z'", -7, "-7.00"},
        {"0.00;;'z'", 0, "z"},
        {"'a;b'0", 5, "a;b5"},
        // An empty first section leaves the general form only to the values
        // that take it; the others take their own sections.
        {";0.00", -5, "5.00"},
        {";(0.00)", -2.5, "(2.50)"},
        {";#,##0", -1234567, "1,234,567"},
        {";'minus '0.0", -3.25, "minus 3.3"},
        {";0", -0.5, "1"},
        {";0E+00", -1234.5, "1E+03"},
        {";0", 5, "5"},
        {";0", 0, "0"},
        {";0;'z'", 0, "z"},
        {";;'z'", 0, "z"},
        {";;'z'", -4, "-4"},
        // A '#' in the first decimal place keeps the point and the zeros
        // between it and the fraction's digits.
        {".#0", 0.045, ".04"},
        {".#0", 0.04, ".04"},
        {".#0", 0.5, ".50"},
        {".#0", -0.05, "-.05"},
        {"#.#0", 0.05, ".05"},
        {".##0", 0.001, ".001"},
        {"'$'.#0", 0.09, "$.09"},
        {"#.#0;(#.#0)", -0.05, "(.05)"},
        {";.#0", -0.045, ".04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.expected))
            << c.pattern << " " << c.value;
}

// The default number text has no grouping and no exponent below 1e15.
TEST(FloatToStr, WritesTheShortestPlainText) {
    const std::pair<double, const char*> cases[] = {
        {150, "150"}, {37.5, "37.5"}, {1000000, "1000000"}, {0, "0"}, {-0.25, "-0.25"},
        {1e15, "1E15"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(FloatToStr(value), QString::fromLatin1(expected)) << value;
}

namespace {

// Format takes its arguments as a braced list.
QString FormatWith(const QString& format, const QVariantList& a) {
    switch (a.size()) {
        case 0:
            return Format(format, {});
        case 1:
            return Format(format, {a[0]});
        case 2:
            return Format(format, {a[0], a[1]});
        default:
            return Format(format, {a[0], a[1], a[2]});
    }
}

}  // namespace

TEST(Format, Directives) {
    const QString x = QStringLiteral("x");
    struct Case {
        const char* format;
        QVariantList args;
        std::optional<const char*> expected;  // none: EConvertError
    } cases[] = {
        {"%s is %d", {QStringLiteral("Report"), 5}, "Report is 5"},
        {"[%5d|%-5s|%5s]", {42, QStringLiteral("ab"), QStringLiteral("cd")}, "[   42|ab   |   cd]"},
        {"%.3d %x %%", {7, 255}, "007 FF %"},
        {"%.2f %n", {-2.346, 1234567.0}, "-2.35 1,234,567.00"},
        {"%.3s", {QStringLiteral("abcdef")}, "abc"},
        // Negative integers under %x and %u: their two's complement.
        {"%x", {-1}, "FFFFFFFF"},
        {"%u", {-1}, "4294967295"},
        {"%x", {qint64(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%d", {-1}, "-1"},
        {"%.5d", {-12}, "-00012"},
        {"%.5x", {255}, "000FF"},
        // Floating-point forms.
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%g", {1234.5}, "1234.5"},
        {"%g", {1e20}, "1E020"},
        {"%n", {1234.5}, "1,234.50"},
        {"%m", {1234.5}, "$1,234.50"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%.0f", {2.5}, "3"},
        {"%.2f", {-0.001}, "0.00"},
        {"%f", {1e20}, "1E20"},
        {"%f", {5}, std::nullopt},
        {"%e", {5}, std::nullopt},
        {"%g", {5}, std::nullopt},
        {"%n", {5}, std::nullopt},
        {"%m", {5}, std::nullopt},
        {"%d", {1.5}, std::nullopt},
        {"%d", {x}, std::nullopt},
        {"%s", {5}, std::nullopt},
        {"%s", {true}, std::nullopt},
        // Index specifiers and '*' widths.
        {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        {"%0:s-%s", {QStringLiteral("a"), QStringLiteral("b")}, "a-b"},
        {"%1:-3s|", {x, QStringLiteral("y")}, "y  |"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {5, 42}, "42   |"},
        {"%*d|", {-5, 42}, "42   |"},
        {"%.*f", {3, 1.5}, "1.500"},
        {"%*s", {x, x}, std::nullopt},
        {"%2:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, std::nullopt},
        // Incomplete and unknown directives, missing arguments.
        {"abc%", {1}, std::nullopt},
        {"%5", {1}, std::nullopt},
        {"%q", {1}, std::nullopt},
        {"%s %s", {x}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString format = QString::fromLatin1(c.format);
        if (c.expected)
            EXPECT_EQ(FormatWith(format, c.args), QString::fromLatin1(*c.expected)) << c.format;
        else
            EXPECT_THROW(FormatWith(format, c.args), EConvertError) << c.format;
    }
}

TEST(Format, ErrorsNameTheFormat) {
    const auto message = [](const QString& format, const QVariantList& args) {
        try {
            FormatWith(format, args);
        } catch (const EConvertError& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message(QStringLiteral("Total: 100%"), {}),
              QStringLiteral("Format 'Total: 100%' invalid or incompatible with argument"));
    EXPECT_EQ(message(QStringLiteral("%q"), {1}),
              QStringLiteral("Format '%q' invalid or incompatible with argument"));
    EXPECT_EQ(message(QStringLiteral("%d of %d"), {1}),
              QStringLiteral("No argument for format '%d of %d'"));
}

TEST(QuotedStr, DoublesInnerQuotes) {
    EXPECT_EQ(QuotedStr(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
}

// Numbers are read with the program's settings: US by default, the
// settings' separator when a test replaces them, never the machine's locale.
TEST(LowerCase, GivesWhatTheUnicodeTablesGiveAndAsciiLowerOnlyForAscii) {
    for (const QString& text :
         {QStringLiteral("sptv_LinkViewStatus"), QStringLiteral("[dbo].[X_Y@Z]"), QString(),
          QStringLiteral("ÄRZTE"), QStringLiteral("Straße"), QStringLiteral("ΣΊΣΥΦΟΣ"),
          QStringLiteral("AZaz@[`{")}) {
        EXPECT_EQ(LowerCase(text), text.toLower()) << text.toStdString();
        const std::optional<QString> ascii = AsciiLower(text);
        const bool isAscii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        ASSERT_EQ(ascii.has_value(), isAscii) << text.toStdString();
        if (ascii) {
            EXPECT_EQ(*ascii, text.toCaseFolded());
        }
    }
}

TEST(TryStrToFloat, ReadsWithTheFormatSettings) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"4.5", true, 4.5},    {" 4.5 ", true, 4.5}, {"-12", true, -12},
                 {"+.5", true, 0.5},    {"7.", true, 7},      {"1e3", true, 1000},
                 {"2.5E-1", true, 0.25}, {"abc", false, 0},   {"4.5\"", false, 0},
                 {"", false, 0},         {".", false, 0},     {"1,000", false, 0},
                 {"1e", false, 0},       {"4,5", false, 0},   {"1.2.3", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : -1);
    }
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    SetFormatSettings(comma);
    double value = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("4,5"), value));
    EXPECT_EQ(value, 4.5);
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("4.5"), value));
    SetFormatSettings(TFormatSettings());
}
