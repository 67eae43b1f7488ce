/*
 * Builds a text from a format and its arguments in one pass from the left. Run copies plain
 * characters and hands each "%" to Directive, which reads the index, width and precision, fetches
 * the argument and lets Convert check its type and turn it into text. The read position and the
 * next argument's index are shared state that these steps advance, so the order in which they are
 * called decides which argument a directive gets.
 */
#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"

#include <QMetaType>
#include <optional>
#include <vector>

namespace {

// Bool is not in the list, so a truth value is refused by the integer types, as it is by %s.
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

bool IsFloat(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Reads one format from the left, directive by directive.
class Formatter {
public:
    Formatter(const QString& format, std::initializer_list<QVariant> args)
        : format_(format), args_(args) {}

    QString Run() {
        QString out;
        while (pos_ < format_.size()) {
            const QChar c = format_[pos_++];
            if (c != u'%') {
                out += c;
            } else if (Take(u'%')) {
                out += u'%';
            } else {
                out += Directive();
            }
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format_));
    }

    bool Take(QChar c) {
        if (pos_ < format_.size() && format_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Counts an argument as used. A "*" therefore takes its own before the directive takes the
    // value to print.
    const QVariant& NextArg() {
        if (next_ >= args_.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format_));
        return args_[next_++];
    }

    // Digits, or '*' for the next argument, which must be an integer.
    std::optional<int> Number() {
        if (Take(u'*')) {
            const QVariant& arg = NextArg();
            if (!IsIntegral(arg)) Invalid();
            return arg.toInt();
        }
        // Stays empty when there is no digit, so that the caller can choose what a left out number
        // means.
        std::optional<int> number;
        while (pos_ < format_.size() && format_[pos_] >= u'0' && format_[pos_] <= u'9')
            number = number.value_or(0) * 10 + (format_[pos_++].unicode() - u'0');
        return number;
    }

    // [index ":"] ["-"] [width] ["." precision] type
    QString Directive() {
        // What is read first may be a width or an index; only a ":" after it tells. In "%1:5d" the
        // 1 is first taken as a width, then becomes the index, and 5 is read as the width.
        bool left = Take(u'-');
        std::optional<int> width = Number();
        while (Take(u':')) {
            // Later directives go on from here: after "%1:s", a plain "%s" takes argument 2. A
            // missing or negative index counts as 0.
            next_ = static_cast<size_t>(std::max(width.value_or(0), 0));
            left = Take(u'-');
            width = Number();
        }
        int fieldWidth = width.value_or(0);
        // Only "*" can give a negative width: "%*d" with -5 and 42 prints "42" followed by three
        // blanks.
        if (fieldWidth < 0) {
            fieldWidth = -fieldWidth;
            left = !left;
        }
        int precision = -1;
        // A "." without digits means 0, while a negative "*" becomes -1, the same as no precision.
        if (Take(u'.')) precision = std::max(Number().value_or(0), -1);
        if (pos_ >= format_.size()) Invalid();
        const QChar type = format_[pos_++].toLower();
        const QString text = Convert(type, NextArg(), precision);
        if (text.size() >= fieldWidth) return text;
        return left ? text.leftJustified(fieldWidth) : text.rightJustified(fieldWidth);
    }

    QString Convert(QChar type, const QVariant& arg, int precision) const {
        switch (type.unicode()) {
            case u'd':
            case u'u':
            case u'x':
                if (!IsIntegral(arg)) Invalid();
                return Integer(type, arg, precision);
            case u'e':
            case u'f':
            case u'g':
            case u'n':
            case u'm':
                if (!IsFloat(arg)) Invalid();
                return Float(type, arg.toDouble(), precision);
            case u's': {
                if (IsIntegral(arg) || IsFloat(arg) || arg.typeId() == QMetaType::Bool ||
                    !arg.canConvert<QString>())
                    Invalid();
                const QString text = arg.toString();
                return precision >= 0 ? text.left(precision) : text;
            }
            default:
                Invalid();
        }
    }

    // A 32-bit argument prints its 32-bit two's complement under %u and %x.
    static QString Integer(QChar type, const QVariant& arg, int precision) {
        // Goes by the size of the argument's type and not by its value, as the width of a C++ long
        // depends on the platform.
        const bool wide = QMetaType(arg.typeId()).sizeOf() > 4;
        const qint64 value = arg.typeId() == QMetaType::ULongLong
                                 ? static_cast<qint64>(arg.toULongLong())
                                 : arg.toLongLong();
        const quint64 bits =
            wide ? static_cast<quint64>(value) : static_cast<quint32>(static_cast<qint32>(value));
        QString digits;
        // Negating as unsigned is defined even for the lowest 64-bit value, whose positive
        // counterpart a qint64 cannot hold.
        if (type == u'd')
            digits = QString::number(value < 0 ? 0 - static_cast<quint64>(value)
                                               : static_cast<quint64>(value));
        else
            digits = type == u'u' ? QString::number(bits) : QString::number(bits, 16).toUpper();
        // Pads before the sign is added, so "%.4d" of -7 gives "-0007". A precision of -1 adds
        // nothing, and one above the limit is ignored.
        if (precision <= (wide ? 32 : 16)) digits = digits.rightJustified(precision, u'0');
        return type == u'd' && value < 0 ? u'-' + digits : digits;
    }

    static QString Float(QChar type, double value, int precision) {
        const bool general = type == u'e' || type == u'g';
        // Out of range falls back to the default: 15 for e and g, the settings' currency decimals
        // for m, and 2 for f and n.
        if (precision < 0 || precision > 18)
            precision = general ? 15 : type == u'm' ? FormatSettings().CurrencyDecimals : 2;
        switch (type.unicode()) {
            case u'e':
                return FloatToStrF(value, TFloatFormat::ffExponent, precision, 3);
            case u'g':
                return FloatToStrF(value, TFloatFormat::ffGeneral, precision, 3);
            case u'f':
                // For f, n and m the format's precision is the number of decimals; for e and g it
                // is the number of significant digits.
                return FloatToStrF(value, TFloatFormat::ffFixed, 18, precision);
            case u'n':
                return FloatToStrF(value, TFloatFormat::ffNumber, 18, precision);
            default:
                return FloatToStrF(value, TFloatFormat::ffCurrency, 18, precision);
        }
    }

    const QString& format_;
    const std::vector<QVariant> args_;
    qsizetype pos_ = 0;
    size_t next_ = 0;
};

}  // namespace

QString Format(const QString& format, std::initializer_list<QVariant> args) {
    return Formatter(format, args).Run();
}
