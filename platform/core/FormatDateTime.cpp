#include "platform/core/FormatDateTime.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

#include <QDate>

namespace {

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
        int count = 1;
        while (i < p.size() && p[i] == starter) {
            ++i;
            ++count;
        }
        return count;
    }

    // An hour is on the 12-hour clock when an am/pm marker follows it before
    // the next hour letter.
    static bool HourUses12HourClock(const QString& p, qsizetype i) {
        bool quoted = false;
        for (; i < p.size(); ++i) {
            const QChar c = p[i];
            if (c == u'h' || c == u'H') return false;
            if (c == u'\'' || c == u'"') quoted = !quoted;
            if (!quoted && (c == u'a' || c == u'A'))
                return StartsWithIgnoreCase(p, i, QLatin1StringView("AM/PM")) ||
                       StartsWithIgnoreCase(p, i, QLatin1StringView("A/P")) ||
                       StartsWithIgnoreCase(p, i, QLatin1StringView("AMPM"));
        }
        return false;
    }

    void Append(const QString& p) {
        if (++depth_ > 2) return;  // a short date that names itself
        qsizetype i = 0;
        while (i < p.size()) {
            const QChar starter = p[i++];
            QChar token = starter.toUpper();
            const bool isLetter = token >= u'A' && token <= u'Z';
            if (isLetter) {
                if (token == u'M' && lastToken_ == u'H') token = u'N';
                lastToken_ = token;
            }
            switch (token.unicode()) {
                case u'Y': {
                    const int count = TakeCount(p, i, starter);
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
                    if (HourUses12HourClock(p, i)) hour = hour % 12 == 0 ? 12 : hour % 12;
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
                    out_ += Padded(time_.msec(), std::min(TakeCount(p, i, starter), 3));
                    break;
                case u'T':
                    Append(TakeCount(p, i, starter) == 1 ? settings_.ShortTimeFormat
                                                         : settings_.LongTimeFormat);
                    break;
                case u'C':
                    TakeCount(p, i, starter);
                    Append(settings_.ShortDateFormat);
                    if (time_.msecsSinceStartOfDay() != 0) {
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
        const qsizetype at = i - 1;
        const bool pm = time_.hour() >= 12;
        if (StartsWithIgnoreCase(p, at, QLatin1StringView("AM/PM"))) {
            out_ += p.mid(pm ? at + 3 : at, 2);
            i = at + 5;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("A/P"))) {
            out_ += p.mid(pm ? at + 2 : at, 1);
            i = at + 3;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AMPM"))) {
            out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
            i = at + 4;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AAAA"))) {
            out_ += settings_.LongDayNames[date_.dayOfWeek() % 7];
            i = at + 4;
        } else if (StartsWithIgnoreCase(p, at, QLatin1StringView("AAA"))) {
            out_ += settings_.ShortDayNames[date_.dayOfWeek() % 7];
            i = at + 3;
        } else {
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

// Reads dates and times from the left, one part at a time.
class Scanner {
public:
    Scanner(const QString& text, const TFormatSettings& settings)
        : text_(text), settings_(settings) {}

    bool AtEnd() {
        SkipBlanks();
        return pos_ >= text_.size();
    }

    bool ScanDate(TDateTime& result) {
        int n[3] = {0, 0, 0};
        int digits[3] = {0, 0, 0};
        int parts = 0;
        for (; parts < 3; ++parts) {
            if (parts > 0 && !ScanChar(settings_.DateSeparator)) break;
            if (!ScanNumber(n[parts], digits[parts], 4)) return false;
        }
        if (parts < 2) return false;

        int year = 0, month = 0, day = 0, yearDigits = 0;
        const QChar order = DateOrder();
        if (parts == 2) {
            year = QDate::currentDate().year();
            yearDigits = 4;
            if (order == u'D') {
                day = n[0];
                month = n[1];
            } else {
                month = n[0];
                day = n[1];
            }
            if (digits[0] > 2 || digits[1] > 2) return false;
        } else {
            int yi = 2, mi = 0, di = 1;
            if (order == u'D') {
                di = 0;
                mi = 1;
                yi = 2;
            } else if (order == u'Y') {
                yi = 0;
                mi = 1;
                di = 2;
            }
            if (digits[mi] > 2 || digits[di] > 2) return false;
            year = n[yi];
            yearDigits = digits[yi];
            month = n[mi];
            day = n[di];
        }
        if (yearDigits <= 2) {
            const int centuryBase =
                QDate::currentDate().year() - settings_.TwoDigitYearCenturyWindow;
            year += centuryBase / 100 * 100;
            if (year < centuryBase) year += 100;
        } else if (yearDigits != 4) {
            return false;
        }
        return TryEncodeDate(year, month, day, result);
    }

    bool ScanTime(TDateTime& result) {
        int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
        int ampm = ScanAmPm();  // the runtime library also takes it in front
        if (!ScanNumber(hour, digits, 2)) return false;
        bool hasMinutes = false;
        if (ScanChar(settings_.TimeSeparator)) {
            if (!ScanNumber(minute, digits, 2)) return false;
            hasMinutes = true;
            if (ScanChar(settings_.TimeSeparator)) {
                if (!ScanNumber(second, digits, 2)) return false;
                if (ScanChar(settings_.DecimalSeparator) && !ScanNumber(msec, digits, 3))
                    return false;
            }
        }
        if (ampm == 0) ampm = ScanAmPm();
        if (!hasMinutes && ampm == 0) return false;
        if (ampm != 0) {
            if (hour > 12) return false;
            if (ampm == 1 && hour == 12)
                hour = 0;
            else if (ampm == 2 && hour < 12)
                hour += 12;
        }
        return TryEncodeTime(hour, minute, second, msec, result);
    }

private:
    QChar DateOrder() const {
        for (QChar c : settings_.ShortDateFormat) {
            const QChar u = c.toUpper();
            if (u == u'D' || u == u'M' || u == u'Y') return u;
        }
        return u'M';
    }

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
    }

    bool ScanChar(QChar c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ScanNumber(int& value, int& digits, int maxDigits) {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9') {
            if (++digits > maxDigits) return false;
            value = value * 10 + (text_[pos_].unicode() - u'0');
            ++pos_;
        }
        return digits > 0;
    }

    // 0 none, 1 AM, 2 PM.
    int ScanAmPm() {
        SkipBlanks();
        const QStringView rest = QStringView(text_).mid(pos_);
        const struct {
            QString word;
            int kind;
        } words[] = {{settings_.TimeAMString, 1},
                     {settings_.TimePMString, 2},
                     {QStringLiteral("AM"), 1},
                     {QStringLiteral("PM"), 2}};
        for (const auto& w : words) {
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
    if (!scanner.ScanDate(date)) return TryStrToTime(text, result);
    if (!scanner.AtEnd() && (!scanner.ScanTime(time) || !scanner.AtEnd())) return false;
    result = date < 0 ? date - time : date + time;  // negative days keep a positive time
    return true;
}

namespace {
TDateTime Parsed(bool (*tryParse)(const QString&, TDateTime&), const QString& text,
                 const char* what) {
    TDateTime result = 0;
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
