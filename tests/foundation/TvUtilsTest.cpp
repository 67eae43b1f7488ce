/*
 * Pins down the text, number and date helpers by tables of input and expected output, with the
 * edge cases next to the plain ones. Most tests walk such a table and then check single calls for
 * failures and odd input. Two of them change the format settings for the rest of their scope, to
 * show which routines follow the settings and which do not. The file name test scripts the dialog
 * it expects before it makes the call.
 */
#include "foundation/utTvUtils.h"
#include "platform/core/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(ReportNumbers, NormaliseAndParse) {
    struct Case {
        const char* number;
        // Counted from 1: in SO15OFF000123 the agency takes 1 and 2, the year 3 and 4, the letters
        // 5 to 7, so the sequence starts at 8. 0 means a valid number without a sequence, -1 one
        // that is not valid.
        int sequencePos;
        // Upper case with the sequence filled to six: 123 becomes 000123 and A12 becomes A00012,
        // the letter staying in front. Seven digits are kept whole, and an invalid number comes
        // back unchanged.
        const char* normal;
        // Taken as typed, so "so" stays in lower case. An invalid number can still have an agency:
        // SO15OF gives SO, but five leading letters or none give an empty text.
        const char* agency;
        const char* sequence;
    } cases[] = {
        {"SO15OFF000123", 8, "SO15OFF000123", "SO", "000123"},
        {"so15off123", 8, "SO15OFF000123", "so", "123"},
        {"SO15OFF", 0, "SO15OFF000000", "SO", ""},
        {"SO15OFFA12", 8, "SO15OFFA00012", "SO", "A12"},
        {"SO15OFF1234567", 8, "SO15OFF1234567", "SO", "1234567"},
        {"ABCD15OFF1", 10, "ABCD15OFF000001", "ABCD", "1"},
        {"SO15OF", -1, "SO15OF", "SO", ""},
        {"12OFF34", -1, "12OFF34", "", ""},
        {"ABCDE15OFF1", -1, "ABCDE15OFF1", "", ""},
        {"SO1AOFF1", -1, "SO1AOFF1", "SO", ""},
        {"SO15O1F12", -1, "SO15O1F12", "SO", ""},
        {"", -1, "", "", ""},
    };
    for (const Case& c : cases) {
        const QString n = QLatin1String(c.number);
        EXPECT_EQ(ReportSequencePos(n), c.sequencePos) << c.number;
        EXPECT_EQ(IsValidReportNumber(n), c.sequencePos >= 0) << c.number;
        EXPECT_EQ(NormalizeReportNumber(n), QLatin1String(c.normal)) << c.number;
        EXPECT_EQ(GetReportNumberAgency(n), QLatin1String(c.agency)) << c.number;
        EXPECT_EQ(GetReportSequence(n), QLatin1String(c.sequence)) << c.number;
    }
    // The marker text shows that a failed parse leaves the caller's agency as it was.
    QString agency = QStringLiteral("untouched"), year, letters, sequence;
    EXPECT_FALSE(ParseReportNumber(QStringLiteral("12OFF34"), agency, year, letters, sequence));
    EXPECT_EQ(agency, QStringLiteral("untouched"));
    // A letter outside ASCII counts among the three letters, and the sequence comes back as typed,
    // without zeros in front.
    ASSERT_TRUE(ParseReportNumber(QStringLiteral("SO15ÄBC7"), agency, year, letters, sequence));
    EXPECT_EQ(QStringList({agency, year, letters, sequence}),
              QStringList({QStringLiteral("SO"), QStringLiteral("15"), QStringLiteral("ÄBC"),
                           QStringLiteral("7")}));
    EXPECT_EQ(PadReportSequence(QString(), 6), QStringLiteral("000000"));
}

TEST(TextRoutines, SplitAndJoin) {
    struct Case {
        const char* text;
        // Each character separates by itself: "|," splits X|Y,z into three parts.
        const char* delimiters;
        bool trim;
        SplitCase textCase;
        // A delimiter closes a part and opens none at the end of the text: ",a,,b," gives four
        // parts, "," gives one empty part and an empty text gives none.
        QStringList expected;
    } cases[] = {
        {",a,,b,", ",", false, SplitCase::Keep, {"", "a", "", "b"}},
        {"a; b ;c", ";", true, SplitCase::Upper, {"A", "B", "C"}},
        {"X|Y,z", "|,", false, SplitCase::Lower, {"x", "y", "z"}},
        {"", ",", false, SplitCase::Keep, {}},
        {",", ",", false, SplitCase::Keep, {""}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: the list is replaced and not added to.
        QStringList list{QStringLiteral("stale")};
        EXPECT_EQ(
            SplitText(QLatin1String(c.text), QLatin1String(c.delimiters), list, c.trim, c.textCase),
            c.expected.size())
            << c.text;
        EXPECT_EQ(list, c.expected) << c.text;
    }
    // A separator is written only once there is text before it. A leading empty entry therefore
    // disappears, while one in the middle leaves two separators side by side.
    EXPECT_EQ(JoinStrings({"", "b", "c"}, ", "), QStringLiteral("b, c"));
    EXPECT_EQ(JoinStrings({"a", "", "c"}, ","), QStringLiteral("a,,c"));
    EXPECT_EQ(JoinPair("a", " - ", ""), QStringLiteral("a"));
    // Texts and separators alternate. The empty text takes the ", " before it away, the blank
    // before Jr is used, and the last "/" has no text after it and is dropped.
    EXPECT_EQ(JoinWithSeparators({"Smith", ", ", "", " ", "Jr", "/"}), QStringLiteral("Smith Jr"));
    EXPECT_EQ(TrimBoth(QStringLiteral("\t x \r\n")), QStringLiteral("x"));
    // The blanks around 12 go first and the width is filled after that. Text that is too long
    // loses its left end here and its right end in PadRightToWidth.
    EXPECT_EQ(PadLeftToWidth(QStringLiteral(" 12 "), 4), QStringLiteral("  12"));
    EXPECT_EQ(PadLeftToWidth(QStringLiteral("123456"), 4), QStringLiteral("3456"));
    EXPECT_EQ(PadRightToWidth(QStringLiteral("123456"), 4), QStringLiteral("1234"));
    // Letter case is ignored: the B in the list removes the b of abc.
    EXPECT_EQ(RemoveChars(QStringLiteral("(555) 123-abc"), QStringLiteral("() -B")),
              QStringLiteral("555123ac"));
    // A count of 0 still gives one blank.
    EXPECT_EQ(SpaceString(0), QStringLiteral(" "));
    // Positions count from 1 here and in MidChars, unlike in QString itself.
    EXPECT_EQ(PosIgnoreCase(QStringLiteral("OFF"), QStringLiteral("so15off1")), 5);
    EXPECT_EQ(MidChars(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
}

TEST(DisplayForms, CallNumbersHeightsAndNames) {
    // Up to three digits are filled with zeros to three, then set to the right in five places: 7
    // becomes 007 behind two blanks. Six digits do not fit and give five blanks, as an empty
    // number does.
    const std::pair<const char*, const char*> calls[] = {
        {"7", "  007"},     {"42", "  042"},     {"123", "  123"}, {"1234", " 1234"},
        {"12345", "12345"}, {"123456", "     "}, {" ", "     "}};
    for (const auto& [in, out] : calls)
        EXPECT_EQ(FormatCallNumber(QLatin1String(in)), QLatin1String(out)) << in;

    // Of the digits alone, the first is the feet and the next two are the inches: 62 is 6'02", and
    // 5112 drops its last digit.
    const std::pair<const char*, const char*> heights[] = {{"511", "5'11\""},    {"62", "6'02\""},
                                                           {"6", "6'00\""},      {"5112", "5'12\""},
                                                           {"5 ft 9", "5'09\""}, {"", ""}};
    for (const auto& [in, out] : heights)
        EXPECT_EQ(FormatHeight(QLatin1String(in)), QLatin1String(out)) << in;

    // The last argument is the width, 0 meaning as long as needed. "Lee, Mary Ann" has 13
    // characters, so 16 adds three blanks and 6 cuts it to "Lee, M".
    EXPECT_EQ(FormatPersonName("John", "", "Smith", "Jr", 0), QStringLiteral("Smith Jr, John"));
    EXPECT_EQ(FormatPersonName(" Mary ", "Ann", "Lee", "", 0), QStringLiteral("Lee, Mary Ann"));
    EXPECT_EQ(FormatPersonName("Mary", "Ann", "Lee", "", 16), QStringLiteral("Lee, Mary Ann   "));
    EXPECT_EQ(FormatPersonName("Mary", "Ann", "Lee", "", 6), QStringLiteral("Lee, M"));
}

TEST(NumberRoutines, DigitsOfTexts) {
    // A minus counts only in front of the digits: -12a3 is -123, but 4-5 is 45.
    const std::pair<const char*, int> ints[] = {
        {"-12a3", -123}, {"abc", 0}, {" 4-5 ", 45}, {"", 0}};
    for (const auto& [in, out] : ints)
        EXPECT_EQ(DigitsToInt(QString::fromLatin1(in)), out) << in;
    EXPECT_EQ(DigitsToInt(QVariant()), 0);
    EXPECT_EQ(DigitsToInt(QVariant(QStringLiteral("x7"))), 7);
    // Eleven digits exceed an int; the routine throws and does not wrap round.
    EXPECT_THROW(DigitsToInt(QStringLiteral("99999999999")), EConvertError);

    // Only the first point counts, so 1.2.3 reads as 1.23. A lone minus gives 0, whereas a lone
    // point throws.
    const std::pair<const char*, double> floats[] = {
        {"1.2.3", 1.23}, {"-", 0}, {"", 0}, {"-1.5", -1.5}, {"$1,234.50", 1234.5}, {"abc", 0}};
    for (const auto& [in, out] : floats)
        EXPECT_DOUBLE_EQ(DigitsToFloat(QString::fromLatin1(in)), out) << in;
    EXPECT_THROW(DigitsToFloat(QStringLiteral(".")), EConvertError);

    // Never the workstation's settings: a comma decimal separator changes nothing.
    TFormatSettings european;
    european.DecimalSeparator = u',';
    european.ThousandSeparator = u'.';
    test::ScopedFormatSettings scoped(european);
    EXPECT_DOUBLE_EQ(DigitsToFloat(QStringLiteral("1.5")), 1.5);
}

TEST(DateRoutines, AgesYearsAndValidity) {
    // A birthday counts from its own day on, and 29 February from 1 March in a common year. Dates
    // in reverse order give 0, and the time of day plays no part.
    struct Case {
        const char* from;
        const char* to;
        int age;
    } ages[] = {
        {"3/15/2000", "3/14/2015", 14}, {"3/15/2000", "3/15/2015", 15},
        {"3/15/2015", "3/15/2000", 0},  {"2/29/2000", "2/28/2001", 0},
        {"2/29/2000", "3/1/2001", 1},   {"3/15/2000 11:00 PM", "3/15/2015", 15},
    };
    for (const Case& c : ages)
        EXPECT_EQ(CalcAge(QLatin1String(c.from), QLatin1String(c.to)), c.age) << c.from;
    EXPECT_THROW(CalcAge(QStringLiteral("someday"), QStringLiteral("3/15/2015")), EConvertError);

    EXPECT_EQ(DateYearText(EncodeDate(2015, 3, 5)), QStringLiteral("2015"));
    EXPECT_EQ(DateYearText(EncodeDate(5, 3, 5)), QStringLiteral("0005"));
    TFormatSettings dayFirst;
    dayFirst.ShortDateFormat = QStringLiteral("dd/mm/yy");
    test::ScopedFormatSettings scoped(dayFirst);
    // Unlike the number routines, CalcAge reads its texts by the current settings: 15/03/2000 is a
    // date only with the day first.
    EXPECT_EQ(CalcAge(QStringLiteral("15/03/2000"), QStringLiteral("14/03/2015")), 14);
    EXPECT_EQ(DateYearText(EncodeDate(2015, 3, 5)),
              QStringLiteral("2015"));  // the year of the value, not of its text

    EXPECT_FALSE(IsValidDateTime(0));
    EXPECT_FALSE(IsValidDateTime(2));  // 1 January 1900
    EXPECT_FALSE(IsValidDateTime(1e12));
    EXPECT_FALSE(IsValidDateTime(std::nan("")));
    // 0 and 2 are refused while 1 and 2.5 pass, so these are single values that are ruled out and
    // not a lower limit.
    EXPECT_TRUE(IsValidDateTime(1));
    EXPECT_TRUE(IsValidDateTime(2.5));
    EXPECT_TRUE(IsValidDateTime(EncodeDate(2015, 3, 5)));
}

TEST(FileNames, InvalidCharactersAreReportedInAnErrorBox) {
    test::ScriptedDialogs dialogs;
    // The start of the text is enough for the expectation; the whole text is compared further
    // down. Two bad characters in the name still bring up one box.
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("A filename cannot contain"));
    EXPECT_TRUE(FileNameHasInvalidChars(QStringLiteral("case:1?.pdf")));
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text,
              QStringLiteral("A filename cannot contain any of the following characters: \n\r\t\\ "
                             "/ : * ? \" < > | "));
    EXPECT_TRUE(dialogs.Shown()[0].buttons == core::MsgDlgButtons{core::MsgDlgBtn::OK});
    for (const char* fine : {"Case 12.pdf", "", "a.b.c"})
        EXPECT_FALSE(FileNameHasInvalidChars(QLatin1String(fine))) << fine;  // no prompt expected
}
