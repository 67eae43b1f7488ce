/*
 * Turns loosely typed text into numbers, dates and fixed-width strings, and takes report numbers
 * apart and puts them into a standard form. The functions keep no state between calls, and most
 * text helpers return a new string instead of changing their input. Several of them strip blanks
 * through TrimBoth first, and the number readers then ignore stray characters. The report-number
 * functions all rest on ReportSequencePos, which alone decides whether a number is well formed and
 * where its sequence begins.
 */
#include "foundation/utTvUtils.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QDate>
#include <QLocale>
#include <QThread>
#include <cmath>

namespace {

// Covers the space, tabs, line breaks and other control characters up to 0x20; a non-breaking
// space (0xA0) is not blank here, though QString::trimmed() would strip it.
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString DigitsOf(const QString& s) {
    QString digits;
    for (QChar c : s)
        if (IsAsciiDigit(c)) digits += c;
    return digits;
}

}  // namespace

QString TrimBoth(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && IsBlankOrControl(s[start]))
        ++start;
    // Stopping at start keeps the two ends from crossing: a string of blanks alone ends with start
    // equal to end and gives an empty result.
    while (end > start && IsBlankOrControl(s[end - 1]))
        --end;
    return s.mid(start, end - start);
}

// The clamp matters because QString::left() returns the whole string for a negative count; here
// that gives an empty one.
QString LeftChars(const QString& s, int n) {
    return s.left(std::max(n, 0));
}

QString RightChars(const QString& s, int n) {
    return s.right(std::max(n, 0));
}

// Positions count from 1: MidChars("ABCDE", 2, 3) gives "BCD". A start below 1 is taken as 1
// without shortening n, and the test on n is needed as mid() reads a negative length as "to the
// end".
QString MidChars(const QString& s, int from, int n) {
    return n <= 0 ? QString() : s.mid(std::max(from, 1) - 1, n);
}

// Gives a position counted from 1, or 0 when nothing is found, since indexOf() then returns -1. An
// empty sub is answered first, as indexOf() would find it at the start.
int PosIgnoreCase(const QString& sub, const QString& s) {
    if (sub.isEmpty()) return 0;
    return static_cast<int>(s.indexOf(sub, 0, Qt::CaseInsensitive)) + 1;
}

QString UpperText(const QString& s) {
    return s.toUpper();
}

// Gives at least one space, even for zero or a negative n.
QString SpaceString(int n) {
    return QString(std::max(n, 1), u' ');
}

QString RepeatString(const QString& s, int n) {
    return n < 1 ? QString() : s.repeated(n);
}

// Text that is too long loses its left end: "12345" at width 3 gives "345", while "7" gives two
// spaces and "7". PadRightToWidth keeps the left end instead, "123".
QString PadLeftToWidth(const QString& s, int n) {
    const QString t = TrimBoth(s);
    return t.size() > n ? t.right(n) : t.rightJustified(n);
}

QString PadRightToWidth(const QString& s, int n) {
    const QString t = TrimBoth(s);
    return t.size() > n ? t.left(n) : t.leftJustified(n);
}

// Letter case is ignored, so an "a" in chars removes "A" as well.
QString RemoveChars(const QString& s, const QString& chars) {
    QString result = s;
    for (QChar c : chars)
        result.remove(c, Qt::CaseInsensitive);
    return result;
}

// Each character of delimiters splits on its own. Neighbouring delimiters give an empty item but a
// closing one does not: "a,,b," gives "a", "" and "b". The list is cleared before s is read, so s
// must not be a reference to one of its items.
int SplitText(const QString& s, const QString& delimiters, QStringList& list, bool trim,
              SplitCase textCase) {
    list.clear();
    QString item;
    auto add = [&](QString text) {
        if (trim) text = TrimBoth(text);
        if (textCase == SplitCase::Upper)
            text = text.toUpper();
        else if (textCase == SplitCase::Lower)
            text = text.toLower();
        list.append(text);
    };
    for (QChar c : s) {
        if (delimiters.contains(c)) {
            add(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // Tested before trimming, so a last item of blanks alone is still added, as an empty one when
    // trim is on.
    if (!item.isEmpty()) add(item);
    return static_cast<int>(list.size());
}

QString JoinStrings(const QStringList& list, const QString& separator) {
    QString result;
    for (const QString& line : list) {
        // The test is on the text so far, not on the item: empty items at the front add no
        // separator, later ones do.
        if (!result.isEmpty()) result += separator;
        result += line;
    }
    return result;
}

QString JoinPair(const QString& a, const QString& separator, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() ? a + separator + b : a + b;
}

// Items alternate between values and the separators before the next value: "A", ", ", "", "-", "B"
// gives "A-B", as the separator next to an empty value is dropped. A separator at the end with no
// value after it is ignored.
QString JoinWithSeparators(const QStringList& items) {
    if (items.isEmpty()) return {};
    QString result = items[0];
    for (qsizetype i = 1; i + 1 < items.size(); i += 2)
        result = JoinPair(result, items[i], items[i + 1]);
    return result;
}

// Keeps the digits and a leading minus: "-1,234" gives -1234, and text without digits gives 0.
// Digits that overflow an int raise EConvertError.
int DigitsToInt(const QString& s) {
    const QString t = TrimBoth(s);
    QString digits = DigitsOf(t);
    if (digits.isEmpty()) return 0;
    // The sign goes on before the conversion, so that -2147483648 is accepted although its
    // positive counterpart does not fit an int.
    if (t.startsWith(u'-')) digits.prepend(u'-');
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return value;
}

int DigitsToInt(const QVariant& v) {
    return v.isNull() ? 0 : DigitsToInt(v.toString());
}

double DigitsToFloat(const QString& s) {
    QString t = TrimBoth(s);
    bool negative = false;
    if (t.startsWith(u'-')) {
        if (t.size() == 1) return 0;
        negative = true;
        t.remove(0, 1);
    }
    QString kept;
    bool point = false;
    // Only the first point is kept, so "1.2.3" reads as 1.23. An exponent is not understood: "1e5"
    // reads as 15.
    for (QChar c : t) {
        if (IsAsciiDigit(c))
            kept += c;
        else if (c == u'.' && !point) {
            kept += c;
            point = true;
        }
    }
    if (kept.isEmpty()) return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(kept, &ok);  // never the machine's settings
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(kept));
    return negative ? -value : value;
}

int CalcAge(const QString& fromText, const QString& toText) {
    const TDateTime from = StrToDateTime(fromText);
    const TDateTime to = StrToDateTime(toText);
    if (to < from) return 0;
    const QDate a = DateTimeToQDateTime(from).date();
    const QDate b = DateTimeToQDateTime(to).date();
    // Month and day form one number to compare: from 15 June (615) to 14 June (614) the last year
    // is not complete, so one is taken off. A start on 29 February (229) completes its year on 1
    // March in a common year.
    const bool beforeAnniversary = b.month() * 100 + b.day() < a.month() * 100 + a.day();
    return b.year() - a.year() - (beforeAnniversary ? 1 : 0);
}

QString DateYearText(TDateTime d) {
    int year = 0, month = 0, day = 0;
    DecodeDate(d, year, month, day);
    return QString::number(year).rightJustified(4, u'0');
}

// The two empty-date values are refused by comparison; for others the split decides, and its date
// and time are thrown away.
bool IsValidDateTime(TDateTime d) {
    QDate date;
    QTime time;
    return d != EmptyDateZero && d != EmptyDateTwo && SplitDateTime(d, date, time);
}

void DelayTicks(int ticks) {
    // Blocks the calling thread, with the time rounded up to a whole millisecond: 1 tick sleeps 55
    // ms, 18 ticks 990 ms.
    if (ticks > 0)
        QThread::msleep(static_cast<unsigned long>(std::ceil(ticks * 54.945054945054945)));
}

// The result is five characters wide, with zeros up to three places and then spaces: "7" gives "
// 007" and "1234" gives " 1234". Empty text, or text over five characters, gives five spaces.
QString FormatCallNumber(const QString& s) {
    const QString t = TrimBoth(s);
    switch (t.size()) {
        case 1:
            return QStringLiteral("  00") + t;
        case 2:
            return QStringLiteral("  0") + t;
        case 3:
            return QStringLiteral("  ") + t;
        case 4:
            return u' ' + t;
        case 5:
            return t;
        default:
            return QString(5, u' ');
    }
}

QString FormatPersonName(const QString& first, const QString& middle, const QString& last,
                         const QString& suffix, int width) {
    QString text = TrimBoth(last);
    if (!TrimBoth(suffix).isEmpty()) text += u' ' + TrimBoth(suffix);
    text += QStringLiteral(", ") + TrimBoth(first) + u' ' + TrimBoth(middle);
    if (width <= 0) return TrimBoth(text);
    // The last argument also cuts longer text, so the result is exactly width characters.
    return text.leftJustified(width, u' ', true);
}

// The first digit is the feet and the last two are the inches: "511" gives 5'11", "62" gives 6'02"
// and "6" gives 6'00".
QString FormatHeight(const QString& s) {
    const QString d = DigitsOf(TrimBoth(s));
    QString text;
    if (d.isEmpty()) return {};
    if (d.size() == 1)
        text = d + QStringLiteral("'00\"");
    else if (d.size() == 2)
        text = d[0] + QStringLiteral("'0") + d[1] + u'"';
    else
        text = d[0] + u'\'' + d.right(2) + u'"';
    return TrimBoth(text.left(5));
}

// More than a test: the first bad character brings up an error box before true is returned. An
// empty name passes.
bool FileNameHasInvalidChars(const QString& name) {
    static const QString invalid = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (!invalid.contains(c)) continue;
        QString text =
            QStringLiteral("A filename cannot contain any of the following characters: \n\r\t");
        for (QChar bad : invalid)
            text += bad + QStringLiteral(" ");
        core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return true;
    }
    return false;
}

// Expects the agency, two digits, three letters and then the sequence. Returns -1 for a malformed
// number, 0 for a valid one without a sequence, else the sequence's position counted from 1: with
// agency "XX", "XX24ABC123" gives 2 + 6 = 8.
int ReportSequencePos(const QString& n) {
    const QString agency = GetReportNumberAgency(n);
    const auto a = agency.size();
    // The length test must come first, as the lines below index five characters past the agency.
    if (agency.isEmpty() || n.size() - a < 5) return -1;
    if (!IsAsciiDigit(n[a]) || !IsAsciiDigit(n[a + 1])) return -1;
    for (qsizetype i = a + 2; i < a + 5; ++i)
        if (!n[i].isLetter()) return -1;
    return n.size() == a + 5 ? 0 : static_cast<int>(a) + 6;
}

bool IsValidReportNumber(const QString& n) {
    return ReportSequencePos(n) >= 0;
}

QString GetReportSequence(const QString& n) {
    const int pos = ReportSequencePos(n);
    return pos > 0 ? n.mid(pos - 1) : QString();
}

// On false the four outputs are left untouched; on true the sequence may still be empty.
bool ParseReportNumber(const QString& n, QString& agency, QString& year, QString& letters,
                       QString& sequence) {
    if (!IsValidReportNumber(n)) return false;
    agency = GetReportNumberAgency(n);
    year = n.mid(agency.size(), 2);
    letters = n.mid(agency.size() + 2, 3);
    sequence = GetReportSequence(n);
    return true;
}

// Zeros go in after the leading capitals: "A12" at width 6 gives "A00012". A sequence already at
// or over the width is returned unchanged.
QString PadReportSequence(const QString& s, int width) {
    if (s.isEmpty()) return QString(std::max(width, 0), u'0');
    qsizetype capitals = 0;
    while (capitals < s.size() && s[capitals] >= u'A' && s[capitals] <= u'Z')
        ++capitals;
    const auto zeros = std::max<qsizetype>(width - s.size(), 0);
    return s.left(capitals) + QString(zeros, u'0') + s.mid(capitals);
}

QString NormalizeReportNumber(const QString& n) {
    QString agency, year, letters, sequence;
    if (!ParseReportNumber(n, agency, year, letters, sequence)) return n;
    // The sequence is put in capitals before padding, since only A to Z count as its prefix: "a12"
    // would otherwise become "000A12". A missing sequence becomes "000000".
    return (agency + year + letters + PadReportSequence(sequence.toUpper(), 6)).toUpper();
}
