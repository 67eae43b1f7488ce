#pragma once

#include <QValidator>

namespace ui {

// A telephone number in one of three forms: NNN-NNNN, (NNN)NNN-NNNN or
// NNN-NNN-NNNN. Typing is let through while it can still become one of them;
// the caller refuses what is left unfinished (IsComplete) when the field is left.
class PhoneNumberValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;

    // Empty, or exactly one of the three forms.
    static bool IsComplete(const QString& text);
};

}  // namespace ui
