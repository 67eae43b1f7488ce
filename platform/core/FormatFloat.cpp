/*
 * Turns doubles into text, and text into doubles, with the program's format settings. A finite
 * value is first reduced by FloatToDecimal to a rounded decimal record, and the writers then only
 * place its digits without rounding again. FloatToStrF picks one of the fixed forms for that
 * record. FormatFloat splits its pattern into sections, measures the chosen one with Layout and
 * has SectionWriter walk the same section again to write it, falling back to FloatToStrF's general
 * form where no pattern applies. TryStrToFloat goes the other way and leaves the final conversion
 * to Qt.
 */
#include "platform/core/FormatFloat.h"

#include "platform/core/FormatSettings.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// FloatToDecimal's text buffer depends on this: a digit, a point, MaxDigits - 1 digits and an
// exponent such as e+308 take 24 characters.
constexpr int MaxDigits = 18;

// A finite number as the runtime library writes it: the value is
// 0.Digits x 10^Exponent, with no trailing zeros in Digits and none at all
// for a value that rounds to zero.
struct TFloatRec {
    QByteArray Digits;
    // The point stands before the first digit: 1234.5 is "12345" with Exponent 4, 0.03125 is
    // "3125" with Exponent -1. A positive Exponent is thus the number of integer digits.
    int Exponent = 0;
    bool Negative = false;
};

// At most `precision` significant digits and `decimals` digits after the
// point, rounded half away from zero on the value's first 18 digits. A value
// that rounds to zero loses its sign (and, when rounding removed every digit,
// keeps its exponent, as the runtime library does).
TFloatRec FloatToDecimal(double value, int precision, int decimals) {
    TFloatRec rec;
    if (value == 0) return rec;
    char text[40];
    // Without a sign the first digit is at text[0] and the others start at text + 2, past the
    // point.
    std::snprintf(text, sizeof text, "%.*e", MaxDigits - 1, std::fabs(value));
    rec.Digits.append(text[0]).append(text + 2, MaxDigits - 1);
    rec.Exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;

    // The number of leading digits up to the last wanted decimal: 1234.5678 with 2 decimals gives
    // 4 + 2 = 6. The sum is 64-bit so that a huge `decimals` cannot overflow it.
    const qint64 place = qint64(rec.Exponent) + decimals;
    // Below 0 even the first digit lies too far right to round up: 0.004 to one decimal gives -2 +
    // 1 = -1. At exactly 0 that digit still decides, so 0.06 to one decimal keeps nothing and
    // rounds up to 0.1.
    if (place < 0) return {};
    const auto keep = static_cast<qsizetype>(std::min<qint64>({place, precision, MaxDigits}));
    const bool roundUp = keep < MaxDigits && rec.Digits[keep] >= '5';
    rec.Digits.truncate(keep);
    if (roundUp) {
        // A carry turns trailing 9s into zeros, which Digits does not store, so they are dropped
        // and the digit before them goes up: "1299" becomes "13".
        while (rec.Digits.endsWith('9'))
            rec.Digits.chop(1);
        // No digit is left to raise, so the carry becomes a new leading 1 one place higher: 9.96
        // to one decimal keeps "99" and ends as "1" with Exponent 2, that is 10.
        if (rec.Digits.isEmpty()) {
            rec.Digits = "1";
            ++rec.Exponent;
        } else {
            ++rec.Digits.back();
        }
    }
    while (rec.Digits.endsWith('0'))
        rec.Digits.chop(1);
    rec.Negative = value < 0 && !rec.Digits.isEmpty();
    return rec;
}

// Hands out a number's digits in order, and zeros once they run out.
class DigitReader {
public:
    explicit DigitReader(const QByteArray& digits) : digits_(digits) {}
    bool More() const { return next_ < digits_.size(); }
    QChar Next() { return More() ? QChar::fromLatin1(digits_[next_++]) : QChar(u'0'); }
    QString Rest() {
        const QString rest = QString::fromLatin1(digits_.mid(next_));
        next_ = digits_.size();
        return rest;
    }

private:
    // Only a reference is kept, so the digits must outlive the reader.
    const QByteArray& digits_;
    qsizetype next_ = 0;
};

// "E" and the exponent: '-' for a negative one, '+' for the others when
// asked, and at least minDigits digits.
QString ExponentText(QChar letter, bool plus, int exponent, int minDigits) {
    QString text(letter);
    if (exponent < 0)
        text += u'-';
    else if (plus)
        text += u'+';
    // Padding only adds zeros: with minDigits 2, exponent 3 gives "03" and 308 stays whole.
    return text + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

QString General(const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& fs) {
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    DigitReader digits(rec.Digits);
    const int e = rec.Exponent;
    // 0.0001 is "1" with Exponent -3 and is still written out; 0.00001 has -4 and becomes "1E-5".
    // The printed exponent is one less than Exponent because one digit moves before the point.
    if (e > precision || e < -3) {
        out += digits.Next();
        if (digits.More()) out += fs.DecimalSeparator + digits.Rest();
        // More than four exponent digits asked for means no padding at all, not a cap at four.
        return out + ExponentText(u'E', false, e - 1, expDigits <= 4 ? expDigits : 0);
    }
    if (e <= 0) {
        out += u'0';
        if (digits.More()) out += fs.DecimalSeparator + QString(-e, u'0') + digits.Rest();
        return out;
    }
    // The reader's filler zeros complete the integer part: 1500 is stored as "15" with Exponent 4.
    for (int i = 0; i < e; ++i)
        out += digits.Next();
    if (digits.More()) out += fs.DecimalSeparator + digits.Rest();
    return out;
}

// Unlike General, this pads to the full precision: 1500 with precision 4 and two exponent digits
// gives "1.500E+03".
QString Exponent(const TFloatRec& rec, int precision, int expDigits, const TFormatSettings& fs) {
    QString out = rec.Negative ? QStringLiteral("-") : QString();
    DigitReader digits(rec.Digits);
    out += digits.Next();
    out += fs.DecimalSeparator;
    for (int i = 1; i < precision; ++i)
        out += digits.Next();
    // Zero has no digits and Exponent 0, which would otherwise print as -1.
    const int exponent = rec.Digits.isEmpty() ? 0 : rec.Exponent - 1;
    return out + ExponentText(u'E', true, exponent, expDigits <= 4 ? expDigits : 0);
}

// The digits without a sign, grouped for ffNumber and ffCurrency.
QString Fixed(const TFloatRec& rec, int decimals, bool grouped, const TFormatSettings& fs) {
    QString out;
    DigitReader digits(rec.Digits);
    if (rec.Exponent <= 0) out += u'0';
    // `left` counts the integer places still to write, this one included. A separator follows when
    // a multiple of three remains after it, so 1234567 gets one after places 7 and 4.
    for (int left = rec.Exponent; left > 0; --left) {
        out += digits.Next();
        if (grouped && left > 1 && (left - 1) % 3 == 0 && !fs.ThousandSeparator.isNull())
            out += fs.ThousandSeparator;
    }
    decimals = std::clamp(decimals, 0, MaxDigits);
    if (decimals == 0) return out;
    out += fs.DecimalSeparator;
    // The zeros between the point and the first digit, at most as many as the decimals: 0.05 with
    // 3 decimals has Exponent -1, so one zero, then the 5 and a filler 0.
    const int zeros = std::min(std::max(-rec.Exponent, 0), decimals);
    out += QString(zeros, u'0');
    for (int i = zeros; i < decimals; ++i)
        out += digits.Next();
    return out;
}

// In a form '$' stands for the currency string and '*' for the grouped amount; other characters
// are copied, the minus or parentheses among them. Settings outside the tables take the nearest
// end. With the default settings -1234.5 at 2 decimals gives "($1,234.50)".
QString Currency(const TFloatRec& rec, int decimals, const TFormatSettings& fs) {
    static const char* const positive[] = {"$*", "*$", "$ *", "* $"};
    static const char* const negative[] = {"($*)", "-$*",  "$-*",   "$*-",  "(*$)", "-*$",
                                           "*-$",  "*$-",  "-* $",  "-$ *", "* $-", "$ *-",
                                           "$ -*", "*- $", "($ *)", "(* $)"};
    const char* form = rec.Negative ? negative[std::clamp(fs.NegCurrFormat, 0, 15)]
                                    : positive[std::clamp(fs.CurrencyFormat, 0, 3)];
    QString out;
    for (; *form; ++form) {
        if (*form == '$')
            out += fs.CurrencyString;
        else if (*form == '*')
            out += Fixed(rec, decimals, true, fs);
        else
            out += QLatin1Char(*form);
    }
    return out;
}

// ---------------------------------------------------------------- FormatFloat

bool IsQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

// Where the quoted text that starts at `at` ends (its closing quote, or the end).
qsizetype QuoteEnd(QStringView text, qsizetype at) {
    const qsizetype end = text.indexOf(text[at], at + 1);
    return end < 0 ? text.size() : end;
}

// The views point into the caller's pattern, which must outlive them. The last piece is added even
// when empty, so there is at least one section and sections[0] is valid.
QList<QStringView> SplitSections(QStringView pattern) {
    QList<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (IsQuote(pattern[i])) {
            i = QuoteEnd(pattern, i);
        } else if (pattern[i] == u';') {
            sections.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.append(pattern.mid(start));
    return sections;
}

// How many digits a section asks for, and where.
struct Layout {
    int digitCount = 0;
    int decimalIndex = -1;  // digit placeholders before the decimal point
    int firstDigit = 0;     // integer places from which leading zeros show
    int lastDigit = 0;      // (negative) fraction places up to which trailing zeros show
    bool thousands = false;
    bool scientific = false;

    // In "#,##0.00" there are 6 placeholders, 4 of them before the point. The first '0' has index
    // 3 and the last one ends at 6, so firstDigit is 4 - 3 = 1 and lastDigit is 4 - 6 = -2.
    explicit Layout(QStringView section) {
        int firstZero = -1, lastZero = 0;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == u'#') {
                ++digitCount;
            } else if (c == u'0') {
                if (firstZero < 0) firstZero = digitCount;
                lastZero = ++digitCount;
            } else if (c == u'.') {
                if (decimalIndex < 0) decimalIndex = digitCount;
            } else if (c == u',') {
                thousands = true;
            } else if (IsQuote(c)) {
                i = QuoteEnd(section, i);
            } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                       (section[i + 1] == u'+' || section[i + 1] == u'-')) {
                scientific = true;
                // The exponent's zeros are not digit placeholders. SectionWriter::Write passes
                // over the same characters, and the two scans must agree or the counts no longer
                // fit the text.
                for (++i; i + 1 < section.size() && section[i + 1] == u'0'; ++i) {
                }
            }
        }
        if (decimalIndex < 0) decimalIndex = digitCount;
        lastDigit = std::min(0, decimalIndex - lastZero);
        // Zeros between the point and a fraction's digits are the number's
        // own: only integer places drop their leading zeros.
        firstDigit = firstZero < 0 ? 0 : std::max(0, decimalIndex - firstZero);
    }
};

// Keeps references to the layout, record and settings, which must outlive it. Write uses up the
// digits and counters, so one object writes one section.
class SectionWriter {
public:
    SectionWriter(const Layout& layout, const TFloatRec& rec, const TFormatSettings& fs)
        : layout_(layout), rec_(rec), digits_(rec.Digits), fs_(fs) {
        if (layout.scientific) {
            place_ = layout.decimalIndex;
        } else {
            place_ = std::max(rec.Exponent, layout.decimalIndex);
            // Above 0: integer digits with no placeholder of their own. Below 0: placeholders that
            // come before the number's first digit. With "#,##0.00", 1234567.89 gives 7 - 4 = 3
            // and 0.5 gives 0 - 4 = -4. The scientific form leaves it at 0, so digits start at the
            // first placeholder.
            delta_ = rec.Exponent - layout.decimalIndex;
        }
    }

    QString Write(QStringView section) {
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == u'#' || c == u'0') {
                PutPlaceholder();
            } else if (c == u'.' || c == u',') {
                // placed by the digits
            } else if (IsQuote(c)) {
                const qsizetype end = QuoteEnd(section, i);
                out_ += section.mid(i + 1, end - i - 1);
                i = end;
            } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                       (section[i + 1] == u'+' || section[i + 1] == u'-')) {
                const bool plus = section[++i] == u'+';
                int zeros = 0;
                for (; i + 1 < section.size() && section[i + 1] == u'0'; ++i)
                    ++zeros;
                // The digits before the point take up part of the exponent: 1234.5 in "0.00E+00"
                // has Exponent 4 and one integer placeholder, which gives "1.23E+03".
                const int exponent =
                    rec_.Digits.isEmpty() ? 0 : rec_.Exponent - layout_.decimalIndex;
                out_ += ExponentText(c, plus, exponent, std::min(zeros, 4));
            } else {
                out_ += c;
            }
        }
        return out_;
    }

private:
    // A placeholder stands for one digit; the first one of a number with more
    // integer digits than placeholders takes the extra ones.
    void PutPlaceholder() {
        // The number has no digit for this place. A zero shows only from firstDigit down: 0.5 in
        // "#,##0.00" passes the three '#' silently and writes its 0 at place 1.
        if (delta_ < 0) {
            ++delta_;
            if (place_ <= layout_.firstDigit)
                PutDigit(u'0');
            else
                --place_;
            return;
        }
        // For 1234567.89 in "#,##0.00" the first placeholder writes "1,234," before the second is
        // reached.
        for (; delta_ > 0; --delta_)
            PutNextDigit();
        PutNextDigit();
    }

    // Digits has lost its trailing zeros, so they are made up here. lastDigit is at most 0, so
    // integer places are always filled; in the fraction 1.5 becomes "1.50" with "0.00" but stays
    // "1.5" with "0.##".
    void PutNextDigit() {
        if (digits_.More())
            PutDigit(digits_.Next());
        else if (place_ > layout_.lastDigit)
            PutDigit(u'0');
        else
            --place_;
    }

    // place_ counts down: integer places above 0, fraction places from 0 on.
    void PutDigit(QChar digit) {
        // Tying the separator to a digit keeps a whole number in "0.##" from ending in a bare
        // point.
        if (place_ == 0) {
            out_ += fs_.DecimalSeparator;
            out_ += digit;
        } else {
            out_ += digit;
            if (layout_.thousands && place_ > 1 && place_ % 3 == 1 &&
                !fs_.ThousandSeparator.isNull())
                out_ += fs_.ThousandSeparator;
        }
        --place_;
    }

    const Layout& layout_;
    const TFloatRec& rec_;
    DigitReader digits_;
    const TFormatSettings& fs_;
    int place_ = 0;
    int delta_ = 0;
    QString out_;
};

}  // namespace

QString FloatToStr(double value) {
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    const TFormatSettings& fs = FormatSettings();
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 2, MaxDigits);
    const bool fixedDecimals = format == TFloatFormat::ffFixed ||
                               format == TFloatFormat::ffNumber ||
                               format == TFloatFormat::ffCurrency;
    // 9999 exceeds the decimal range of a double, so precision alone limits the digits of the
    // general and exponent forms.
    const TFloatRec rec = FloatToDecimal(value, precision, fixedDecimals ? digits : 9999);
    // Tested after rounding. With precision 15, 1e15 has Exponent 16 and gives "1E15" for ffFixed
    // too; `digits` then means exponent digits.
    if (format != TFloatFormat::ffExponent && rec.Exponent > precision)
        format = TFloatFormat::ffGeneral;
    switch (format) {
        case TFloatFormat::ffGeneral:
            return General(rec, precision, digits, fs);
        case TFloatFormat::ffExponent:
            return Exponent(rec, precision, digits, fs);
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber:
            return (rec.Negative ? QStringLiteral("-") : QString()) +
                   Fixed(rec, digits, format == TFloatFormat::ffNumber, fs);
        case TFloatFormat::ffCurrency:
            return Currency(rec, digits, fs);
    }
    return {};
}

QString FormatFloat(const QString& pattern, double value) {
    const auto general = [value] { return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0); };
    const QList<QStringView> sections = SplitSections(pattern);
    const auto sectionFor = [&](int wanted) {
        return wanted < sections.size() && !sections[wanted].isEmpty() ? wanted : 0;
    };
    // The unrounded sign chooses first; a value that rounds to zero changes section further down.
    int chosen = sectionFor(value > 0 ? 0 : value < 0 ? 1 : 2);
    if (sections[chosen].isEmpty() || !std::isfinite(value)) return general();

    Layout layout(sections[chosen]);
    const TFloatRec rec =
        layout.scientific
            ? FloatToDecimal(value, layout.digitCount, 9999)
            : FloatToDecimal(value, MaxDigits, layout.digitCount - layout.decimalIndex);
    if (!layout.scientific && rec.Exponent > MaxDigits) return general();
    // In "0;(0);zero", -0.4 starts in the second section, loses its digits there and is written as
    // "zero". The layout is measured again for the new section, but the record can stay, as it has
    // no digits left to round.
    if (rec.Digits.isEmpty() && sectionFor(2) != chosen) {
        chosen = sectionFor(2);
        if (sections[chosen].isEmpty()) return general();
        layout = Layout(sections[chosen]);
    }
    // The writer sees no sign. A negative value in the first section gets its minus ahead of any
    // literal text, so "$0" turns -5 into "-$5".
    QString text = SectionWriter(layout, rec, FormatSettings()).Write(sections[chosen]);
    // Other sections write their own signs.
    if (rec.Negative && chosen == 0) text.prepend(u'-');
    return text;
}

// Rebuilds the number in ASCII with '.' as its point, so Qt reads one form whatever the setting:
// with ',' as separator "1,5" is passed on as "1.5".
bool TryStrToFloat(const QString& text, double& value) {
    const QString s = text.trimmed();
    const QChar separator = FormatSettings().DecimalSeparator;
    QByteArray plain;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) plain += static_cast<char>(s[i++].unicode());
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // Only ASCII digits pass this test, so the cast to char loses nothing.
        if (c >= u'0' && c <= u'9') {
            plain += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == separator && !point) {
            plain += '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            plain += static_cast<char>(s[i++].unicode());
        int exponentDigits = 0;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i, ++exponentDigits)
            plain += static_cast<char>(s[i].unicode());
        if (exponentDigits == 0) return false;
    }
    // The scan stops at the first character that does not fit, so a thousands separator or a
    // second point leaves a rest and fails here.
    if (i != s.size()) return false;
    // The C locale's reading: the process's locale does not come into it.
    bool ok = false;
    const double read = QLocale::c().toDouble(QLatin1String(plain), &ok);
    if (!ok || !std::isfinite(read)) return false;
    value = read;
    return true;
}
