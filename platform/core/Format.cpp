#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void ThrowInvalid(const QString& format) {
    throw EConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

bool IsIntegral(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool IsNumber(const QVariant& v) {
    return IsIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QString Grouped(const QString& digits, QChar separator) {
    QString out;
    const auto n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits[i];
        if ((n - 1 - i) > 0 && (n - 1 - i) % 3 == 0) out += separator;
    }
    return out;
}

}  // namespace

QString Format(const QString& format, std::initializer_list<QVariant> argList) {
    const std::vector<QVariant> args(argList);
    const TFormatSettings& fs = FormatSettings();
    QString out;
    size_t next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (++i >= format.size()) ThrowInvalid(format);
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        const bool left = format[i] == u'-';
        if (left) ++i;
        int width = 0, precision = -1;
        while (i < format.size() && format[i].isDigit())
            width = width * 10 + format[i++].digitValue();
        if (i < format.size() && format[i] == u'.') {
            precision = 0;
            ++i;
            while (i < format.size() && format[i].isDigit())
                precision = precision * 10 + format[i++].digitValue();
        }
        if (i >= format.size() || next >= args.size()) ThrowInvalid(format);
        const QVariant& arg = args[next++];
        QString text;
        switch (format[i].toLower().unicode()) {
            case u's':
                if (IsNumber(arg) || !arg.canConvert<QString>()) ThrowInvalid(format);
                text = arg.toString();
                if (precision >= 0) text.truncate(precision);
                break;
            case u'd':
            case u'u': {
                if (!IsIntegral(arg)) ThrowInvalid(format);
                const qlonglong n = arg.toLongLong();
                text = QString::number(n < 0 ? -n : n);
                if (precision > text.size()) text = text.rightJustified(precision, u'0');
                if (n < 0) text.prepend(u'-');
                break;
            }
            case u'x':
                if (!IsIntegral(arg)) ThrowInvalid(format);
                text = QString::number(arg.toULongLong(), 16).toUpper();
                if (precision > text.size()) text = text.rightJustified(precision, u'0');
                break;
            case u'f':
            case u'n': {
                if (!IsNumber(arg)) ThrowInvalid(format);
                const double v = arg.toDouble();
                QString digits = QString::number(std::abs(v), 'f', precision < 0 ? 2 : precision);
                const qsizetype point = digits.indexOf(u'.');
                QString whole = point < 0 ? digits : digits.left(point);
                const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
                if (format[i].toLower() == u'n') whole = Grouped(whole, fs.ThousandSeparator);
                text = whole + (fraction.isEmpty() ? QString() : fs.DecimalSeparator + fraction);
                const bool nonZero = std::any_of(text.begin(), text.end(),
                                                 [](QChar c) { return c > u'0' && c <= u'9'; });
                if (v < 0 && nonZero) text.prepend(u'-');
                break;
            }
            default:
                ThrowInvalid(format);
        }
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}
