#include "platform/core/FormatFloat.h"

#include "platform/core/FormatSettings.h"

#include <QStringList>
#include <cmath>

namespace {

bool IsQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

QStringList SplitSections(const QString& pattern) {
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : pattern) {
        if (quote.isNull() && c == u';') {
            sections.append(QString());
            continue;
        }
        if (IsQuote(c)) quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        sections.last() += c;
    }
    return sections;
}

struct Layout {
    int intPlaceholders = 0;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool thousands = false;

    explicit Layout(const QString& section) {
        bool afterPoint = false;
        int firstZero = -1;
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                continue;
            }
            if (IsQuote(c))
                quote = c;
            else if (c == u'.')
                afterPoint = true;
            else if (c == u',' && !afterPoint)
                thousands = true;
            else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    ++maxFrac;
                    if (c == u'0') minFrac = maxFrac;
                } else {
                    if (c == u'0' && firstZero < 0) firstZero = intPlaceholders;
                    ++intPlaceholders;
                }
            }
        }
        minInt = firstZero < 0 ? 0 : intPlaceholders - firstZero;
    }
};

struct Digits {
    QString integer;
    QString fraction;
    bool IsZero() const {
        for (QChar c : integer + fraction)
            if (c != u'0') return false;
        return true;
    }
};

Digits Round(double absValue, const Layout& layout) {
    const QString text = QString::number(absValue, 'f', layout.maxFrac);
    const qsizetype point = text.indexOf(u'.');
    Digits d{point < 0 ? text : text.left(point), point < 0 ? QString() : text.mid(point + 1)};
    while (d.fraction.size() > layout.minFrac && d.fraction.endsWith(u'0'))
        d.fraction.chop(1);
    if (d.integer == QLatin1String("0")) d.integer.clear();
    if (d.integer.size() < layout.minInt) d.integer = d.integer.rightJustified(layout.minInt, u'0');
    return d;
}

QString Render(const QString& section, const Layout& layout, const Digits& d,
               const TFormatSettings& fs) {
    QString out;
    bool afterPoint = false;
    int intIndex = 0;
    int fracIndex = 0;
    const auto size = static_cast<int>(d.integer.size());
    auto emitIntegerDigit = [&](int j) {
        out += d.integer[j];
        const int remaining = size - 1 - j;
        if (layout.thousands && remaining > 0 && remaining % 3 == 0) out += fs.ThousandSeparator;
    };
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (IsQuote(c)) {
            quote = c;
        } else if (c == u',') {
            // grouping flag only
        } else if (c == u'.' && !afterPoint) {
            afterPoint = true;
            if (layout.intPlaceholders == 0)
                for (int j = 0; j < size; ++j)
                    emitIntegerDigit(j);
            if (!d.fraction.isEmpty()) out += fs.DecimalSeparator;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (fracIndex < d.fraction.size()) out += d.fraction[fracIndex];
                ++fracIndex;
            } else {
                // The first placeholder takes every digit that has no place of its own.
                const int last = size - layout.intPlaceholders + intIndex;
                for (int j = intIndex == 0 ? 0 : last; j <= last; ++j)
                    if (j >= 0) emitIntegerDigit(j);
                ++intIndex;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString FormatFloat(const QString& pattern, double value) {
    const TFormatSettings& fs = FormatSettings();
    if (pattern.isEmpty()) {
        QString text = QString::number(value, 'g', 15);
        return text.replace(u'.', fs.DecimalSeparator);
    }
    const QStringList sections = SplitSections(pattern);
    int chosen = 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) chosen = 1;

    Layout layout(sections[chosen]);
    Digits digits = Round(std::fabs(value), layout);
    if (digits.IsZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        chosen = 2;
        layout = Layout(sections[2]);
        digits = Round(0.0, layout);
    }
    QString text = Render(sections[chosen], layout, digits, fs);
    if (value < 0 && chosen == 0 && !digits.IsZero()) text.prepend(u'-');
    return text;
}
