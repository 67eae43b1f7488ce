#include "platform/db/tsql/SqlText.h"

#include "platform/core/StrUtils.h"

#include <QStringList>

namespace db::tsql {

namespace {

// SQLite's char() takes a bounded number of arguments.
constexpr qsizetype kCodesPerCall = 100;

bool IsControl(QChar c) {
    return c.unicode() < 32;
}

// The pieces joined as a balanced tree: SQLite bounds the depth of an
// expression, not its breadth.
QString Concatenated(const QStringList& pieces, qsizetype from, qsizetype to) {
    if (to - from == 1) return pieces[from];
    const qsizetype middle = from + (to - from) / 2;
    return u'(' + Concatenated(pieces, from, middle) + QStringLiteral(" || ") +
           Concatenated(pieces, middle, to) + u')';
}

}  // namespace

QString TextLiteral(const QString& text) {
    QStringList pieces;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        if (IsControl(text[i])) {
            QStringList codes;
            while (i < text.size() && IsControl(text[i]) && codes.size() < kCodesPerCall)
                codes << QString::number(text[i++].unicode());
            pieces << QStringLiteral("char(") + codes.join(QStringLiteral(", ")) + u')';
        } else {
            while (i < text.size() && !IsControl(text[i]))
                ++i;
            pieces << QuotedStr(text.mid(start, i - start));
        }
    }
    return pieces.isEmpty() ? QStringLiteral("''") : Concatenated(pieces, 0, pieces.size());
}

}  // namespace db::tsql
