/*
 * Converts dates and times to text by a pattern, and typed text back to values, both by the format
 * settings. DateTimeFormatter splits the value once and then appends to one output text, calling
 * itself for tokens that stand for another pattern of the settings. Scanner moves one position
 * through the typed text; its Scan methods consume what they accept, and the callers test AtEnd to
 * refuse leftovers. The Try functions report failure by their result, and the StrTo functions wrap
 * them to raise EConvertError instead.
 */
#include "platform/core/FormatDateTime.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

#include <QDate>
#include <utility>

namespace {

// The count is a minimum and cuts nothing off: 7 to two digits is "07", and 12 to one digit stays
// "12".
QString Padded(int number, int digits) {
    return QString::number(number).rightJustified(digits, u'0');
}

bool StartsWithIgnoreCase(const QString& text, qsizetype at, QLatin1StringView word) {
    return QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive);
}

class DateTimeFormatter {
public:
    DateTimeFormatter(const TFormatSettings& settings, TDateTime value)
        : settings_(settings), value_(value) {
        // Done before any pattern is read, so a value that cannot be split raises even if the
        // pattern is only quoted text.
        if (!SplitDateTime(value, date_, time_))
            throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    }

    QString Run(const QString& pattern) {
        Append(pattern.isEmpty() ? QStringLiteral("c") : pattern);
        return out_;
    }

private:
    // Counts the run of exactly this character (as the runtime library does).
    int TakeCount(const QString& p, qsizetype& i, QChar starter) {
        // Starts at 1 because the caller has already passed the first character. The case must
        // match as well: "Mm" is two runs of one, not one run of two.
        int count = 1;
        while (i < p.size() && p[i] == starter) {
            ++i;
            ++count;
        }
        return count;
    }

    // A 12-hour marker anywhere in a pattern, outside quotes, puts every hour
    // of that pattern on the 12-hour clock.
    static bool Uses12HourClock(const QString& p) {
        QChar quote;
        for (qsizetype i = 0; i < p.size(); ++i) {
            const QChar c = p[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if ((c == u'a' || c == u'A') &&
                       (StartsWithIgnoreCase(p, i, QLatin1StringView("AM/PM")) ||
                        StartsWithIgnoreCase(p, i, QLatin1StringView("A/P")) ||
                        StartsWithIgnoreCase(p, i, QLatin1StringView("AMPM")))) {
                return true;
            }
        }
        return false;
    }

    void Append(const QString& p) {
        if (++depth_ > 2) return;  // a short date that names itself
        // Found anew for each pattern, so a marker in a nested time format does not change the
        // hours of the pattern that names it.
        const bool twelveHour = Uses12HourClock(p);
        qsizetype i = 0;
        while (i < p.size()) {
            const QChar starter = p[i++];
            QChar token = starter.toUpper();
            const bool isLetter = token >= u'A' && token <= u'Z';
            if (isLetter) {
                // An "m" is minutes when the last letter token was an hour, with separators and
                // quoted text in between not counting: "hh:mm" has minutes, but "mm:ss" begins
                // with the month. The last token is a member, so it also carries over into and out
                // of nested patterns.
                if (token == u'M' && lastToken_ == u'H') token = u'N';
                lastToken_ = token;
            }
            switch (token.unicode()) {
                case u'Y': {
                    const int count = TakeCount(p, i, starter);
                    // One or two letters give the year without its century, three or more the full
                    // year: 2024 is "24" for "y" and "2024" for "yyy".
                    out_ += count <= 2 ? Padded(date_.year() % 100, 2) : Padded(date_.year(), 4);
                    break;
                }
                case u'M': {
                    const int count = TakeCount(p, i, starter);
                    const int month = date_.month();
                    if (count <= 2)
                        out_ += Padded(month, count);
                    else
                        out_ += (count == 3 ? settings_.ShortMonthNames
                                            : settings_.LongMonthNames)[month - 1];
                    break;
                }
                case u'D': {
                    // One or two letters give the day's number, three and four its short and long
                    // name, and five and six or more insert the settings' short and long date.
                    const int count = TakeCount(p, i, starter);
                    const int weekday = date_.dayOfWeek() % 7;  // Sunday = 0
                    if (count <= 2)
                        out_ += Padded(date_.day(), count);
                    else if (count == 3)
                        out_ += settings_.ShortDayNames[weekday];
                    else if (count == 4)
                        out_ += settings_.LongDayNames[weekday];
                    else if (count == 5)
                        Append(settings_.ShortDateFormat);
                    else
                        Append(settings_.LongDateFormat);
                    break;
                }
                case u'H': {
                    const int count = std::min(TakeCount(p, i, starter), 2);
                    int hour = time_.hour();
                    // Midnight and noon both show as 12: 0 becomes 12, 13 becomes 1.
                    if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                    out_ += Padded(hour, count);
                    break;
                }
                case u'N':
                    out_ += Padded(time_.minute(), std::min(TakeCount(p, i, starter), 2));
                    break;
                case u'S':
                    out_ += Padded(time_.second(), std::min(TakeCount(p, i, starter), 2));
                    break;
                case u'Z':
                    // Prints whole milliseconds, not a decimal fraction: 7 is "7" for "z" and
                    // "007" for "zzz".
                    out_ += Padded(time_.msec(), std::min(TakeCount(p, i, starter), 3));
                    break;
                case u'T':
                    Append(TakeCount(p, i, starter) == 1 ? settings_.ShortTimeFormat
                                                         : settings_.LongTimeFormat);
                    break;
                case u'C':
                    // Called only to step over repeated letters; their count does not matter.
                    TakeCount(p, i, starter);
                    Append(settings_.ShortDateFormat);
                    // Milliseconds alone do not make a time worth showing.
                    if (time_.hour() != 0 || time_.minute() != 0 || time_.second() != 0) {
                        out_ += u' ';
                        Append(settings_.LongTimeFormat);
                    }
                    break;
                case u'A':
                    AppendAmPm(p, i);
                    break;
                case u'/':
                    out_ += settings_.DateSeparator;
                    break;
                case u':':
                    out_ += settings_.TimeSeparator;
                    break;
                case u'\'':
                case u'"': {
                    // Only the same kind of quote closes the text, so the other kind can stand
                    // inside it. Without a closing quote the rest of the pattern is literal, which
                    // is also how Uses12HourClock reads it.
                    const qsizetype end = p.indexOf(starter, i);
                    const qsizetype stop = end < 0 ? p.size() : end;
                    out_ += p.mid(i, stop - i);
                    i = end < 0 ? p.size() : end + 1;
                    break;
                }
                default:
                    out_ += starter;
            }
        }
        --depth_;
    }

    // i is just past the 'a'.
    void AppendAmPm(const QString& p, qsizetype& i) {
        // Steps back to the "a" so that the whole marker can be compared.
        const qsizetype at = i - 1;
        const bool pm = time_.hour() >= 12;
        if (StartsWithIgnoreCase(p, at, QLatin1StringView("AM/PM"))) {
            // Copies the marker from the pattern itself and so keeps its case: in the afternoon
            // "am/pm" gives "pm" and "AM/PM" gives "PM". In "AMPM" below, the settings' own
            // strings are used instead.
            out_ += p.mid(pm ? at + 3 : at, 2);
            i = at + 5;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("A/P"))) {
            out_ += p.mid(pm ? at + 2 : at, 1);
            i = at + 3;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AMPM"))) {
            out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
            i = at + 4;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AAAA"))) {
            // The longer name has to be tested before "AAA", which would match its first three
            // letters as well.
            out_ += settings_.LongDayNames[date_.dayOfWeek() % 7];
            i = at + 4;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AAA"))) {
            out_ += settings_.ShortDayNames[date_.dayOfWeek() % 7];
            i = at + 3;
        } else {
            // No marker: the letter is printed as it stands, and i already points behind it.
            out_ += p[at];
        }
    }

    const TFormatSettings& settings_;
    TDateTime value_;
    QDate date_;
    QTime time_;
    QString out_;
    QChar lastToken_ = u' ';
    int depth_ = 0;
};

// Reads dates and times from the left, one part at a time, as users type
// them: numbers by value, not by their count of digits.
class Scanner {
public:
    // Keeps references only, so the text and the settings must outlive the scanner.
    Scanner(const QString& text, const TFormatSettings& settings)
        : text_(text), settings_(settings) {}

    // Skips blanks first, so trailing spaces do not count as leftover text.
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }

    // Two or three numbers in the short date's order: the year may be left
    // out, and one date separator may follow it.
    bool ScanDate(TDateTime& result) {
        int n[3] = {0, 0, 0};
        int digits[3] = {0, 0, 0};
        // Keeps the count of digits beside the value, as the count later tells a short year from a
        // full one.
        const auto number = [&](int i) { return (digits[i] = ScanNumber(n[i])) > 0; };
        if (!number(0) || !ScanChar(settings_.DateSeparator) || !number(1)) return false;
        const bool hasYear = ScanChar(settings_.DateSeparator);
        if (hasYear && !number(2)) return false;

        const QChar order = DateOrder();
        int month = n[0], day = n[1], yi = 2;  // M/D/Y
        // Also holds without a year: "5/3" is 5 March when the short date begins with the day.
        if (order == u'D') std::swap(month, day);
        // With the year first, 2024/3/5 has its year at index 0. If the year is left out, the two
        // numbers stay month and day.
        if (order == u'Y' && hasYear) {
            month = n[1];
            day = n[2];
            yi = 0;
        }
        // The digits typed decide, not the value: "24" goes through the century window, while
        // "024" means the year 24.
        const int year = !hasYear ? CurrentYear() : (digits[yi] <= 2 ? WindowedYear(n[yi]) : n[yi]);
        ScanChar(settings_.DateSeparator);
        // No range was checked up to here; the encoding has to refuse a month 13 or a day 32.
        return TryEncodeDate(year, month, day, result);
    }

    // [AM|PM] hour [:minute [:second [.msec]]] [AM|PM]: an hour alone is a time.
    bool ScanTime(TDateTime& result) {
        int hour = 0, minute = 0, second = 0, msec = 0;
        int ampm = ScanAmPm();
        if (ScanNumber(hour) == 0) return false;
        if (ScanChar(settings_.TimeSeparator)) {
            if (ScanNumber(minute) == 0) return false;
            if (ScanChar(settings_.TimeSeparator)) {
                if (ScanNumber(second) == 0) return false;
                // The number after the decimal separator is taken as milliseconds by value:
                // "10:20:30.5" has 5 of them.
                if (ScanChar(settings_.DecimalSeparator) && ScanNumber(msec) == 0) return false;
            }
        }
        // A marker in front rules out a second one behind, which then stays as leftover text and
        // makes the callers fail.
        if (ampm == 0) ampm = ScanAmPm();
        if (ampm != 0) {
            // With a marker only the hours 1 to 12 make sense. The remainder then turns 12 AM into
            // 0 and keeps 12 PM at 12, while 3 PM becomes 15.
            if (hour == 0 || hour > 12) return false;
            hour = hour % 12 + (ampm == 2 ? 12 : 0);
        }
        return TryEncodeTime(hour, minute, second, msec, result);
    }

private:
    // The first d, m or y in the short date format sets the order; month first if it has none of
    // them.
    QChar DateOrder() const {
        for (QChar c : settings_.ShortDateFormat) {
            const QChar u = c.toUpper();
            if (u == u'D' || u == u'M' || u == u'Y') return u;
        }
        return u'M';
    }

    // The program's clock, so that a test that fixes it fixes these too.
    static int CurrentYear() {
        int year = 0, month = 0, day = 0;
        DecodeDate(Now(), year, month, day);
        return year;
    }

    // A two-digit year falls within the century window.
    int WindowedYear(int year) const {
        const int window = settings_.TwoDigitYearCenturyWindow;
        // The window starts this many years before the current one. With 50 in the year 2024 it
        // starts at 1974: 80 becomes 1980, while 30 first becomes 1930, lies before the start and
        // moves to 2030. A window of 0 keeps the current year's century.
        const int centuryBase = CurrentYear() - window;
        year += centuryBase / 100 * 100;
        if (window > 0 && year < centuryBase) year += 100;
        return year;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
    }

    // Leaves the position behind any blanks even when the character does not match, so blanks may
    // stand around separators.
    bool ScanChar(QChar c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Takes digits while the number stays below 1000, so "012" is 12 and
    // "02024" is 2024; returns how many it took (none: no number).
    int ScanNumber(int& value) {
        SkipBlanks();
        value = 0;
        int digits = 0;
        // The limit also bounds the result to 9999, so long input cannot overflow. In "20245" the
        // last digit stays unread.
        while (pos_ < text_.size() && value < 1000 && text_[pos_] >= u'0' && text_[pos_] <= u'9') {
            value = value * 10 + (text_[pos_].unicode() - u'0');
            ++digits;
            ++pos_;
        }
        return digits;
    }

    // 0 none, 1 AM, 2 PM.
    int ScanAmPm() {
        SkipBlanks();
        const QStringView rest = QStringView(text_).mid(pos_);
        // The settings' own strings come before the English ones, which are accepted under any
        // settings.
        const struct {
            QString word;
            int kind;
        } words[] = {{settings_.TimeAMString, 1},
                     {QStringLiteral("AM"), 1},
                     {settings_.TimePMString, 2},
                     {QStringLiteral("PM"), 2}};
        for (const auto& w : words) {
            // The test for empty is needed because every text starts with an empty word.
            if (!w.word.isEmpty() && rest.startsWith(w.word, Qt::CaseInsensitive)) {
                pos_ += w.word.size();
                return w.kind;
            }
        }
        return 0;
    }

    const QString& text_;
    const TFormatSettings& settings_;
    qsizetype pos_ = 0;
};

}  // namespace

QString FormatDateTime(const QString& pattern, TDateTime value) {
    return DateTimeFormatter(FormatSettings(), value).Run(pattern);
}

QString DateToStr(TDateTime value) {
    return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

QString TimeToStr(TDateTime value) {
    return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

QString DateTimeToStr(TDateTime value) {
    return FormatDateTime(QStringLiteral("c"), value);
}

bool TryStrToDate(const QString& text, TDateTime& result) {
    Scanner scanner(text, FormatSettings());
    TDateTime date = 0;
    if (!scanner.ScanDate(date) || !scanner.AtEnd()) return false;
    // Written only on success, so after a failure the caller's value is unchanged.
    result = date;
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& result) {
    Scanner scanner(text, FormatSettings());
    TDateTime time = 0;
    if (!scanner.ScanTime(time) || !scanner.AtEnd()) return false;
    result = time;
    return true;
}

bool TryStrToDateTime(const QString& text, TDateTime& result) {
    Scanner scanner(text, FormatSettings());
    TDateTime date = 0, time = 0;
    // The failed attempt has already moved the scanner, so the time is read by a new one from the
    // start: in "14:30" the 14 is consumed before the date separator is missed.
    if (!scanner.ScanDate(date)) return TryStrToTime(text, result);
    // A date alone is enough, and its time is then midnight.
    if (!scanner.AtEnd() && (!scanner.ScanTime(time) || !scanner.AtEnd())) return false;
    // The fraction counts away from zero: day -1 at 06:00 is -1.25, not -0.75.
    result = date < 0 ? date - time : date + time;  // negative days keep a positive time
    return true;
}

namespace {
// Gives the three raising functions one body; they differ only in the parser and in the words for
// the message.
TDateTime Parsed(bool (*tryParse)(const QString&, TDateTime&), const QString& text,
                 const char* what) {
    TDateTime result = 0;
    // Both texts go into one arg call, which replaces in a single pass, so a "%2" typed by the
    // user is not taken for a placeholder.
    if (!tryParse(text, result))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
    return result;
}
}  // namespace

TDateTime StrToDate(const QString& text) {
    return Parsed(TryStrToDate, text, "date");
}

TDateTime StrToTime(const QString& text) {
    return Parsed(TryStrToTime, text, "time");
}

TDateTime StrToDateTime(const QString& text) {
    return Parsed(TryStrToDateTime, text, "date and time");
}
