#include "platform/core/StrUtils.h"

QString QuotedStr(const QString& text) {
    QString inner = text;
    return u'\'' + inner.replace(u'\'', QLatin1String("''")) + u'\'';
}

QString GetReportNumberAgency(const QString& n) {
    for (qsizetype i = 0; i < n.size(); ++i)
        if (n[i] >= u'0' && n[i] <= u'9') return i >= 1 && i <= 4 ? n.left(i) : QString();
    return {};
}
