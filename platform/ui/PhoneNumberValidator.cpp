/*
 * Compares a text character by character with three fixed telephone patterns; an empty text
 * passes, and whatever fits no pattern is reported as unfinished, not as invalid.
 */
#include "platform/ui/PhoneNumberValidator.h"

#include <array>

namespace ui {

namespace {

// The forms, '9' standing for a digit.
constexpr std::array<QStringView, 3> Forms = {u"999-9999", u"(999)999-9999", u"999-999-9999"};

bool Fits(QStringView text, QStringView form) {
    if (text.size() != form.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = form[i] == u'9';
        // isDigit also accepts the digits of other scripts; the bound at '9' leaves just 0 to 9.
        if (digit ? !text[i].isDigit() || text[i].unicode() > u'9' : text[i] != form[i])
            return false;
    }
    return true;
}

}  // namespace

QValidator::State PhoneNumberValidator::validate(QString& input, int&) const {
    return IsComplete(input) ? Acceptable : Intermediate;
}

bool PhoneNumberValidator::IsComplete(const QString& text) {
    if (text.isEmpty()) return true;
    for (QStringView form : Forms)
        if (Fits(text, form)) return true;
    return false;
}

}  // namespace ui
