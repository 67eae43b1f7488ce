/*
 * String helpers for quoting, report number prefixes and lower case.
 */
#include "platform/core/StrUtils.h"

QString QuotedStr(const QString& text) {
    QString inner = text;
    return u'\'' + inner.replace(u'\'', QLatin1String("''")) + u'\'';
}

// The text before the first digit, if it has one to four characters: "AB123" gives "AB", while
// "123", "ABCDE1" and "AB" give an empty string.
QString GetReportNumberAgency(const QString& n) {
    for (qsizetype i = 0; i < n.size(); ++i)
        if (n[i] >= u'0' && n[i] <= u'9') return i >= 1 && i <= 4 ? n.left(i) : QString();
    return {};
}

std::optional<QString> AsciiLower(const QString& text) {
    QString lower(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(lower.data());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // One non-ASCII character gives up the whole result, and LowerCase then uses Qt's Unicode
        // rules.
        if (unit >= 0x80) return std::nullopt;
        *out++ = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    }
    return lower;
}

QString LowerCase(const QString& text) {
    const std::optional<QString> lower = AsciiLower(text);
    return lower ? *lower : text.toLower();
}
