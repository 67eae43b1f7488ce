/*
 * Turns texts and day numbers into date-times, and texts into numbers, by the server's conversion
 * rules; it also writes and reads the fixed text in which date-times are stored. ReadDateText
 * looks for a month by name first, then for a numeric date or a time alone, and hands what follows
 * a date to ReadTime. StoredDateUtf8 lays out the 23 characters that ParseStoredDate expects, so
 * the two must change together. Date-times read here are built in UTC, so no daylight-saving gap
 * can shift them. The functions keep no state between calls.
 */
#include "platform/db/tsql/Values.h"

#include <cstdio>

#include "platform/core/Exceptions.h"

#include <QStringList>
#include <cmath>

namespace db::tsql {

namespace {

// Day number 0, and also the date given to a blank text or a time alone.
const QDate kDayZero(1900, 1, 1);

// Takes the AM/PM suffix off first, then splits at the colons. A lone hour counts as a time only
// with a suffix: "8PM" is read, "8" is refused.
bool ReadTime(QString text, QTime& result) {
    text = text.trimmed().toUpper();
    int addHours = 0;
    bool twelveHour = false;
    for (const char* suffix : {"AM", "PM"}) {
        if (text.endsWith(QLatin1String(suffix))) {
            twelveHour = true;
            addHours = suffix[0] == 'P' ? 12 : 0;
            text = text.chopped(2).trimmed();
        }
    }
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 && !twelveHour) return false;
    if (parts.size() > 3) return false;
    bool ok = true;
    int hour = parts[0].toInt(&ok);
    if (!ok) return false;
    const int minute = parts.size() > 1 ? parts[1].toInt(&ok) : 0;
    if (!ok) return false;
    int second = 0;
    int msec = 0;
    if (parts.size() > 2) {
        const QStringList sec = parts[2].split(u'.');
        if (sec.size() > 2) return false;
        second = sec[0].toInt(&ok);
        if (!ok) return false;
        if (sec.size() == 2) {
            // Padded and cut to three digits, so ".5" is 500 ms and ".1239" is 123 ms, not
            // rounded.
            const QString fraction = (sec[1] + QStringLiteral("000")).left(3);
            msec = fraction.toInt(&ok);
            if (!ok) return false;
        }
    }
    if (twelveHour) {
        if (hour < 1 || hour > 12) return false;
        // The remainder makes 12 AM hour 0 and 12 PM hour 12; 8 PM becomes 8 + 12 = 20.
        hour = hour % 12 + addHours;
    }
    result = QTime(hour, minute, second, msec);
    return result.isValid();
}

// The length of the text decides, not its value: "49" gives 2049 and "50" gives 1950, but "0049"
// stays 49.
int Year(const QString& text, bool& ok) {
    int year = text.toInt(&ok);
    if (ok && text.size() <= 2) year += year < 50 ? 2000 : 1900;  // two-digit year cutoff 2049
    return year;
}

bool ReadDate(const QString& text, QDate& result) {
    bool ok = false;
    // Eight characters without a separator are yyyymmdd. Only the year's conversion is checked by
    // ok; an unreadable month or day converts to 0, which QDate refuses.
    if (text.size() == 8 && !text.contains(u'/') && !text.contains(u'-') && !text.contains(u'.')) {
        result = QDate(text.left(4).toInt(&ok), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
        return ok && result.isValid();
    }
    QStringList parts;
    // One separator must serve the whole date: "12/10-2026" splits at '/' into two parts and is
    // refused below.
    for (const QChar separator : {u'/', u'-', u'.'}) {
        if (text.contains(separator)) {
            parts = text.split(separator);
            break;
        }
    }
    if (parts.size() != 3) return false;
    for (const QString& p : parts)
        if (p.isEmpty() || p.size() > 4) return false;
    int year = 0;
    int month = 0;
    int day = 0;
    bool okMonth = false;
    bool okDay = false;
    if (parts[0].size() == 4) {  // ISO: year first
        year = parts[0].toInt(&ok);
        month = parts[1].toInt(&okMonth);
        day = parts[2].toInt(&okDay);
    } else {
        month = parts[0].toInt(&okMonth);
        day = parts[1].toInt(&okDay);
        year = Year(parts[2], ok);
    }
    result = QDate(year, month, day);
    // 1753 is the first year of the server's datetime type, the same floor as in
    // DayNumberToDateTime.
    return ok && okMonth && okDay && result.isValid() && year >= 1753;
}

// The month a name or its first three letters stand for; 0 if none.
int MonthOf(const QString& word) {
    static const char* const names[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
    // Any beginning of three letters or more matches, such as "Sept"; two letters could not tell
    // March from May.
    if (word.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (QLatin1String(names[m]).startsWith(word, Qt::CaseInsensitive)) return m + 1;
    return 0;
}

// Whether the first or the second word begins with a letter, as a month's
// name must: numeric dates need not be split into words to find none.
bool MayNameAMonth(const QString& text) {
    int words = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u',') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            if (c.isLetter()) return true;
            if (++words == 2) return false;
        }
    }
    return false;
}

// "Dec 10 2026", "December 10, 2026" or "10 Dec 2026"; what follows is the time.
bool ReadNamedMonth(const QString& text, QDate& date, QString& rest) {
    if (!MayNameAMonth(text)) return false;
    // With commas turned into blanks, "December 10, 2026" and "10 Dec 2026" both give three words
    // with the year third; only the month and the day change places.
    QStringList words = QString(text).replace(u',', u' ').split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 3) return false;
    int month = MonthOf(words[0]);
    const int dayAt = month ? 1 : 0;
    if (!month) month = MonthOf(words[1]);
    bool okDay = false;
    bool okYear = false;
    const int day = words[dayAt].toInt(&okDay);
    const int year = Year(words[2], okYear);
    date = QDate(year, month, day);
    rest = words.mid(3).join(u' ');
    return month && okDay && okYear && date.isValid();
}

}  // namespace

// On failure result is left untouched, since it is assigned only once both date and time have been
// read.
bool ReadDateText(const QString& text, QDateTime& result) {
    QString t = text.trimmed();
    if (t.isEmpty()) {
        result = QDateTime(kDayZero, QTime(0, 0), Qt::UTC);
        return true;
    }
    // The ISO form "2026-12-10T08:40" has its 'T' right after the ten characters of the date; as a
    // blank it splits like the other forms.
    if (t.size() > 10 && t[10] == u'T') t[10] = u' ';
    QDate date = kDayZero;
    QTime time(0, 0);
    QString rest;
    if (!ReadNamedMonth(t, date, rest)) {
        const qsizetype blank = t.indexOf(u' ');
        const QString first = blank < 0 ? t : t.left(blank);
        rest = blank < 0 ? QString() : t.mid(blank + 1);
        // A colon in the first word marks a time, as in "8:40 PM". A single word that is no date,
        // such as "8PM", is tried as a time too; with more words after it, it is an error.
        if (first.contains(u':') || (rest.isEmpty() && !ReadDate(first, date))) {
            // The date must be set again, because the failed attempts above may have left an
            // invalid one in it.
            date = kDayZero;  // a time alone
            rest = t;
        } else if (!ReadDate(first, date)) {
            return false;
        }
    }
    if (!rest.trimmed().isEmpty() && !ReadTime(rest, time)) return false;
    result = QDateTime(date, time, Qt::UTC);
    return true;
}

QDateTime ReadDateTextOrThrow(const QString& text) {
    QDateTime result;
    if (!ReadDateText(text, result))
        throw EDatabaseError(
            QStringLiteral(
                "Conversion failed when converting date and/or time from character string."),
            kDateConversionError);
    return result;
}

QByteArray StoredDateUtf8(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // The digit writer below knows neither signs nor a fifth year digit. An invalid time, whose
    // parts are -1, and years outside 0 to 9999 therefore go through the formatted print.
    if (!t.isValid() || year < 0 || year > 9999) {
        char text[24];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day,
                      t.hour(), t.minute(), t.second(), t.msec());
        return QByteArray(text, 23);
    }
    // Digit by digit: every stored date-time written passes here, and the
    // formatted print costs ten times as much.
    QByteArray text(23, Qt::Uninitialized);
    char* at = text.data();
    // Fills a field from its last digit backwards, which gives the leading zeros: 7 in width 2
    // becomes "07". A zero for after writes no separator.
    const auto put = [&at](int number, int width, char after) {
        for (int i = width - 1; i >= 0; --i, number /= 10)
            at[i] = char('0' + number % 10);
        at += width;
        if (after) *at++ = after;
    };
    // Widths and separators must add up to exactly 23, because the buffer starts uninitialized and
    // is returned whole.
    put(year, 4, '-');
    put(month, 2, '-');
    put(day, 2, ' ');
    put(t.hour(), 2, ':');
    put(t.minute(), 2, ':');
    put(t.second(), 2, '.');
    put(t.msec(), 3, 0);
    return text;
}

QString StoredDate(const QDateTime& value) {
    return QString::fromLatin1(StoredDateUtf8(value));
}

namespace {

// Read by hand: result sets hand out many of these, and the fixed form needs
// no pattern matching. Only the full fixed width is the stored form: a shorter
// text would not sort in time order beside it.
template <typename Char>
QDateTime ParseStoredDate(const Char* text, qsizetype length) {
    // This check comes first because the code below reads fixed positions up to index 22 without
    // looking at the length again.
    if (length != 23) return {};
    auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text[4] != '-' || text[7] != '-') return {};
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || text[19] != '.') return {};
    const QTime time(digits(11, 2), digits(14, 2), digits(17, 2), digits(20, 3));
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

QDateTime StoredDateToDateTime(const QString& text) {
    return ParseStoredDate(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

QDateTime StoredDateToDateTime(const char* text, qsizetype length) {
    return ParseStoredDate(text, length);
}

QDateTime DayNumberToDateTime(double days) {
    constexpr double kFirstDay = -53690;  // 1 January 1753
    constexpr double kLastDay = 2958464;  // 1 January 10000
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(days >= kFirstDay && days < kLastDay))
        throw EDatabaseError(
            QStringLiteral(
                "Arithmetic overflow error converting expression to data type datetime."),
            kArithmeticOverflow);
    // Floor, not truncation, keeps the time of day positive before 1900: -1.25 is day -2 plus
    // 0.75, 30 December 1899 at 18:00.
    const double whole = std::floor(days);
    const qint64 msec = std::llround((days - whole) * 86400000.0);
    // Added as milliseconds so that a fraction rounded up to a full 86400000 carries into the next
    // day.
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime(0, 0), Qt::UTC).addMSecs(msec);
}

// The inverse of DayNumberToDateTime: 2 January 1900 at 18:00 gives 1 + 0.75 = 1.75.
double DateTimeToDayNumber(const QDateTime& value) {
    return double(kDayZero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QVariant TextToNumber(const QString& text, bool integer, const QString& typeName) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return qlonglong(0);  // the server reads a blank text as 0
    bool ok = false;
    if (integer) {
        const qlonglong v = t.toLongLong(&ok);
        if (ok) return v;
    } else {
        bool isInt = false;
        // Whole numbers stay integers even where a fraction is allowed; a double would round
        // 9007199254740993 to 9007199254740992.
        const qlonglong v = t.toLongLong(&isInt);
        if (isInt) return v;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d)) return d;
    }
    // Both values go into one arg call, so a "%2" inside the text is not taken for the type's
    // place.
    throw EDatabaseError(
        QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
            .arg(text, typeName),
        kNumberConversionError);
}

}  // namespace db::tsql
