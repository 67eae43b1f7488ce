#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// Where a two-digit year lands: the 100 years from 50 years before this year.
int WindowYear(int twoDigits) {
    const int base = QDate::currentDate().year() - 50;
    const int year = twoDigits + base / 100 * 100;
    return year < base ? year + 100 : year;
}

}  // namespace

TEST(FormatDateTime, PatternLetters) {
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(c.pattern), c.value),
                  QString::fromLatin1(c.expected))
            << c.pattern;

    EXPECT_EQ(DateToStr(afternoon), QStringLiteral("3/5/2015"));
    EXPECT_EQ(TimeToStr(afternoon), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(DateTimeToStr(afternoon), QStringLiteral("3/5/2015 2:07:09 PM"));
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    TFormatSettings german;
    german.DateSeparator = u'.';
    german.TimeSeparator = u'-';
    german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    test::ScopedFormatSettings scoped(german);
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), At(2015, 3, 5, 14, 7)),
              QStringLiteral("05.03.2015 14-07"));
    EXPECT_EQ(StrToDate(QStringLiteral("5.3.2015")), At(2015, 3, 5));
}

TEST(StrToDateTime, ParsesWhatUsersType) {
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char* text;
        TDateTime expected;
    } dates[] = {
        {"3/5/2015", At(2015, 3, 5)},
        {"03/05/2015", At(2015, 3, 5)},
        {" 3/5/2015 ", At(2015, 3, 5)},
        {"3/5/15", At(WindowYear(15), 3, 5)},
        {"12/31/99", At(WindowYear(99), 12, 31)},
        {"1/1/75", At(WindowYear(75), 1, 1)},
        {"1/1/76", At(WindowYear(76), 1, 1)},
        {"3/5", At(thisYear, 3, 5)},
    };
    for (const Case& c : dates)
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.text)), c.expected) << c.text;

    const Case times[] = {
        {"2:07 PM", EncodeTime(14, 7, 0, 0)},    {"14:07:09", EncodeTime(14, 7, 9, 0)},
        {"14:07:09.5", EncodeTime(14, 7, 9, 5)}, {"12:00 AM", EncodeTime(0, 0, 0, 0)},
        {"12:30 pm", EncodeTime(12, 30, 0, 0)},  {"5 pm", EncodeTime(17, 0, 0, 0)},
    };
    for (const Case& c : times)
        EXPECT_EQ(StrToTime(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(StrToDateTime(QStringLiteral("3/5/2015 2:07:09 PM")), At(2015, 3, 5, 14, 7, 9));
    EXPECT_EQ(StrToDateTime(QStringLiteral("3/5/2015")), At(2015, 3, 5));
    EXPECT_EQ(StrToDateTime(QStringLiteral("2:07 PM")), EncodeTime(14, 7, 0, 0));
}

TEST(StrToDateTime, UnreadableTextRaisesConvertError) {
    for (const char* text :
         {"", "abc", "13/5/2015", "2/30/2015", "3/5/201", "3/5/2015x", "3//2015", "123/5/2015"})
        EXPECT_THROW(StrToDate(QString::fromLatin1(text)), EConvertError) << text;
    for (const char* text : {"", "25:00", "13:00 PM", "10", "10:60", "10:00 XM"})
        EXPECT_THROW(StrToTime(QString::fromLatin1(text)), EConvertError) << text;
    EXPECT_THROW(StrToDateTime(QStringLiteral("3/5/2015 25:00")), EConvertError);
    try {
        StrToDate(QStringLiteral("abc"));
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'abc' is not a valid date"));
    }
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
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeToQDateTime(c.day), c.wallClock) << c.day;
        EXPECT_EQ(QDateTimeToDateTime(c.wallClock), c.day) << c.day;
    }
    // A local wall-clock time keeps its digits.
    const QDateTime local(QDate(2015, 3, 8), QTime(2, 30), Qt::LocalTime);
    EXPECT_EQ(DateTimeToQDateTime(QDateTimeToDateTime(local)).time(), local.time());
    EXPECT_FALSE(DateTimeToQDateTime(EndOfTime + 1).isValid());
    EXPECT_EQ(FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn:ss"), EndOfTime),
              QStringLiteral("12/31/9999 23:59:59"));
}

TEST(DayNumbers, EncodeDecodeAndWeekday) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    DecodeDate(At(2015, 3, 5, 23, 59, 59, 999), y, m, d);
    DecodeTime(At(2015, 3, 5, 23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ(std::tie(y, m, d, h, n, s, ms), std::make_tuple(2015, 3, 5, 23, 59, 59, 999));
    EXPECT_EQ(DayOfWeek(At(2015, 3, 5)), 5);  // Thursday
    EXPECT_EQ(DayOfWeek(At(2015, 3, 8)), 1);  // Sunday
    EXPECT_THROW(EncodeDate(2015, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}
