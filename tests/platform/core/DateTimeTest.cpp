/*
 * Checks dates kept as day numbers: formatting by pattern, parsing of typed text, and conversion
 * to calendar fields and QDateTime. Day 0 is 1899-12-30 and the time is the fraction of a day, so
 * expected values are built as a date plus a time. The parsing tables go through ExpectParses, and
 * tests whose texts have short or missing years first fix the program's clock.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Adding the time is right from day 0 on. Before it the fraction counts away from zero, so the
// early years in the tables are used with midnight only.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The fixed moment the parsing tables read the clock at: a two-digit year
// lands from 1976 to 2075.
const TDateTime ParseClock = At(2026, 12, 10, 13, 0);

// One row of a parsing table: the text and its day number, or none when the
// routine must raise EConvertError.
struct ParseCase {
    const char* text;
    std::optional<TDateTime> expected;
};

// Values are compared without a tolerance, so a parser must arrive at exactly the number that the
// encoding functions give. Rows that depend on the current year need the caller to hold a
// ScopedClock.
void ExpectParses(TDateTime (*parse)(const QString&), const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.expected)
            EXPECT_EQ(parse(text), *c.expected) << c.text;
        else
            EXPECT_THROW(parse(text), EConvertError) << c.text;
    }
}

// A time without a date lies on day 0: T(14, 7) is 847 of 1440 minutes, about 0.588.
TDateTime T(int h, int mi, int s = 0, int ms = 0) {
    return EncodeTime(h, mi, s, ms);
}

}  // namespace

TEST(FormatDateTime, PatternLetters) {
    // Month, day, minute and second have one digit to show where a pattern pads: m gives 3 but mm
    // gives 03, and z gives 45 but zzz gives 045. Hour 14 tells the 24-hour and 12-hour forms
    // apart.
    const TDateTime afternoon = At(2015, 3, 5, 14, 7, 9, 45);
    struct Case {
        const char* pattern;
        TDateTime value;
        const char* expected;
    } cases[] = {
        {"mm/dd/yyyy", afternoon, "03/05/2015"},
        {"m/d/yyyy", afternoon, "3/5/2015"},
        {"m/d/yy", afternoon, "3/5/15"},
        {"hh:nn", afternoon, "14:07"},
        {"hh:mm", afternoon, "14:07"},  // mm right after hh is minutes
        {"h:mm:ss", afternoon, "14:07:09"},
        {"mm hh", afternoon, "03 14"},  // mm before hh is the month
        {"mm/dd/yyyy hh:nn AM/PM", afternoon, "03/05/2015 02:07 PM"},
        {"h:nn am/pm", afternoon, "2:07 pm"},
        {"h:nn a/p", afternoon, "2:07 p"},
        {"h:nn ampm", afternoon, "2:07 PM"},
        {"hh:nn AM/PM", At(2015, 3, 5, 0, 30), "12:30 AM"},
        {"hh:nn AM/PM", At(2015, 3, 5, 12, 0), "12:00 PM"},
        {"mmm mmmm", afternoon, "Mar March"},
        {"ddd dddd", afternoon, "Thu Thursday"},
        {"yyyy-mm-dd'T'hh:nn:ss.zzz", afternoon, "2015-03-05T14:07:09.045"},
        {"\"Date: d\" d", afternoon, "Date: d 5"},
        {"z", afternoon, "45"},
        {"ddddd", afternoon, "3/5/2015"},
        {"c", afternoon, "3/5/2015 2:07:09 PM"},
        {"c", At(2015, 3, 5), "3/5/2015"},
        {"t", afternoon, "2:07 PM"},
        // A 12-hour marker anywhere switches every hour of the pattern.
        {"AM/PM hh:nn", At(2015, 3, 5, 18, 0), "PM 06:00"},
        {"ampm h", At(2015, 3, 5, 0, 5), "AM 12"},
        {"h:nn a/p h", At(2015, 3, 5, 13, 0), "1:00 p 1"},
        {"hh 'am/pm'", At(2015, 3, 5, 18, 0), "18 am/pm"},  // quoted: no marker
        // "c" and the empty pattern leave out a time of zero; milliseconds do not count.
        {"c", At(2026, 7, 4, 0, 0, 0, 500), "7/4/2026"},
        {"", At(2026, 7, 4, 0, 0, 0, 500), "7/4/2026"},
        {"", At(2026, 7, 4, 0, 0, 1), "7/4/2026 12:00:01 AM"},
    };
    // With a 12-hour marker, hour 0 and hour 12 both print as 12, so 0:30 becomes 12:30 AM and
    // noon 12:00 PM. In "h:nn a/p h" the hour 13 prints as 1 on both sides of the marker.
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.expected))
            << c.pattern;

    EXPECT_EQ(DateToStr(afternoon), QStringLiteral("3/5/2015"));
    // TimeToStr includes the seconds, unlike the pattern "t", which gives 2:07 PM for the same
    // moment.
    EXPECT_EQ(TimeToStr(afternoon), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(DateTimeToStr(afternoon), QStringLiteral("3/5/2015 2:07:09 PM"));
    EXPECT_EQ(DateTimeToStr(At(2026, 7, 4, 0, 0, 0, 500)), QStringLiteral("7/4/2026"));
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    TFormatSettings german;
    german.DateSeparator = u'.';
    german.TimeSeparator = u'-';
    german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    // Slash and colon in a pattern stand for the separators of the settings, so they print here as
    // a dot and a hyphen.
    test::ScopedFormatSettings scoped(german);
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), At(2015, 3, 5, 14, 7)),
              QStringLiteral("05.03.2015 14-07"));
    // The order of the numbers follows ShortDateFormat: with the day first this is 5 March, where
    // the default order would give 3 May.
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2015")), At(2015, 3, 5));
}

TEST(StrToDate, ReadsWhatUsersType) {
    const test::ScopedClock clock(ParseClock);
    // A further digit is taken while the number is below 1000: 02024 runs through 0, 2, 20 and 202
    // to 2024, while 10000 stops at 1000 and its last zero makes the text invalid. Years 75 and 76
    // sit at the two ends of the window, giving 2075 and 1976. Three-digit years such as 999 are
    // kept as they are.
    ExpectParses(StrToDate, {
        {"3/5/2015", At(2015, 3, 5)},
        {"03/05/2015", At(2015, 3, 5)},
        {" 3/5/2015 ", At(2015, 3, 5)},
        {"3 / 5 / 2015", At(2015, 3, 5)},
        // Numbers are read by value: digits while the number stays below 1000.
        {"012/05/2024", At(2024, 12, 5)},
        {"1/2/02024", At(2024, 1, 2)},
        {"1/05/999", At(999, 1, 5)},
        {"3/5/201", At(201, 3, 5)},
        {"0003/5/2015", At(2015, 3, 5)},
        // One date separator may follow the year.
        {"12/25/2024/", At(2024, 12, 25)},
        // Two-digit years and missing years come from the program's clock.
        {"3/5/15", At(2015, 3, 5)},
        {"12/31/99", At(1999, 12, 31)},
        {"1/1/75", At(2075, 1, 1)},
        {"1/1/76", At(1976, 1, 1)},
        {"1/1/5", At(2005, 1, 1)},
        {"1/1/0", At(2000, 1, 1)},
        {"3/5", At(2026, 3, 5)},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"13/5/2015", std::nullopt},
        {"2/30/2015", std::nullopt},
        {"3/5/2015x", std::nullopt},
        {"3//2015", std::nullopt},
        {"123/5/2015", std::nullopt},
        {"1/1/10000", std::nullopt},  // reads 1000, then a stray digit
        {"12/25/2024//", std::nullopt},
        {"12/25/", std::nullopt},
        {"3", std::nullopt},
        {"1/1/0000", std::nullopt},
    });
    try {
        StrToDate(QStringLiteral("abc"));
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        // The message quotes the text that could not be read.
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid date"));
    }
}

TEST(StrToDate, FollowsTheProgramClock) {
    // A second clock shows that the window moves with it. Year 75 fits as 2075, but 2020 lies
    // before 2030, so 20 becomes 2120; a missing year is the clock's own, 2080.
    test::ScopedClock clock(At(2080, 6, 1));  // the window runs from 2030 to 2129
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/75")), At(2075, 1, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/20")), At(2120, 1, 1));
    EXPECT_EQ(StrToDate(QStringLiteral("3/5")), At(2080, 3, 5));
}

TEST(StrToTime, ReadsWhatUsersType) {
    // The digits after the dot are a count of milliseconds, so 14:07:09.5 means 5 ms and not half
    // a second. With a marker, 12 AM is hour 0 and 12 PM stays 12, and the marker may also come
    // before the time.
    ExpectParses(StrToTime, {
        {"2:07 PM", T(14, 7)},
        {"14:07:09", T(14, 7, 9)},
        {"14:07:09.5", T(14, 7, 9, 5)},
        {"12:00 AM", T(0, 0)},
        {"12:30 pm", T(12, 30)},
        {"5 pm", T(17, 0)},
        {"PM 5:15", T(17, 15)},
        // An hour alone is a time.
        {"10", T(10, 0)},
        {"010:30", T(10, 30)},
        // Without a marker 0 to 23 hold; with one, 1 to 12.
        {"0:30", T(0, 30)},
        {"23:00", T(23, 0)},
        {"0:30 AM", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"", std::nullopt},
        {"25:00", std::nullopt},
        {"10:60", std::nullopt},
        {"10:00 XM", std::nullopt},
        {"10:", std::nullopt},
        {"1/2", std::nullopt},
    });
}

TEST(StrToDateTime, ReadsWhatUsersType) {
    const test::ScopedClock clock(ParseClock);
    // A lone number is taken as an hour, so "10" is 10:00 on day 0. After a date it is an hour as
    // well, and a date without a year takes 2026 from the clock. A bad time makes the whole text
    // fail instead of leaving just the date.
    ExpectParses(StrToDateTime, {
        {"3/5/2015 2:07:09 PM", At(2015, 3, 5, 14, 7, 9)},
        {"3/5/2015", At(2015, 3, 5)},
        {"2:07 PM", T(14, 7)},
        {"10", T(10, 0)},
        {"12/25/2024 10", At(2024, 12, 25, 10, 0)},
        {"12/25/2024/ 10:30", At(2024, 12, 25, 10, 30)},
        {"12/25 10:30", At(2026, 12, 25, 10, 30)},
        {"3/5/15 1:00 am", At(2015, 3, 5, 1, 0)},
        {"3/5/2015 25:00", std::nullopt},
        {"12/25/2024 0:30 AM", std::nullopt},
        {"12/25/2024 10 x", std::nullopt},
    });
}

TEST(DayNumbers, ConvertExactlyToAndFromQDateTime) {
    struct Case {
        TDateTime day;
        QDateTime wallClock;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {2.0, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)},
        {EndOfTime, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 136), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {42068.5, QDateTime(QDate(2015, 3, 5), QTime(12, 0), Qt::UTC)},
    };
    // Negative days are read in two parts: -1.25 goes back one whole day to 1899-12-29 and then
    // forward a quarter of a day to 06:00. Both directions are checked so that a round trip loses
    // nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeToQDateTime(c.day), c.wallClock) << c.day;
        EXPECT_EQ(QDateTimeToDateTime(c.wallClock), c.day) << c.day;
    }
    // A local wall-clock time keeps its digits.
    const QDateTime local(QDate(2015, 3, 8), QTime(2, 30), Qt::LocalTime);
    // Clocks in much of the United States skip this hour on this date, so a conversion through a
    // time zone could move it; the digits must be carried over unchanged.
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(local)).time(), local.time());
    // A day past the end of the range gives an invalid QDateTime, not year 10000.
    EXPECT_FALSE(DateTimeToQDateTime(EndOfTime + 1).isValid());
    EXPECT_EQ(FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn:ss"), EndOfTime),
              QStringLiteral("12/31/9999 23:59:59"));
}

TEST(DayNumbers, EncodeDecodeAndWeekday) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    // One millisecond before midnight would slip into 6 March if either decoder rounded up.
    DecodeDate(At(2015, 3, 5, 23, 59, 59, 999), y, m, d);
    DecodeTime(At(2015, 3, 5, 23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ(std::tie(y, m, d, h, n, s, ms), std::make_tuple(2015, 3, 5, 23, 59, 59, 999));
    // Weekdays count from Sunday as 1, which makes Thursday 5.
    EXPECT_EQ(DayOfWeek(At(2015, 3, 5)), 5);  // Thursday
    EXPECT_EQ(DayOfWeek(At(2015, 3, 8)), 1);  // Sunday
    // 2015 is no leap year, and hour 24 is refused rather than carried into the next day.
    EXPECT_THROW(EncodeDate(2015, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}
