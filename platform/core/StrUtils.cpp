#include "platform/core/StrUtils.h"

QString QuotedStr(const QString& text) {
    QString inner = text;
    return u'\'' + inner.replace(u'\'', QLatin1String("''")) + u'\'';
}
