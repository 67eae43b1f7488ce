#pragma once

#include <QValidator>

namespace ui {

// A telephone number in one of three forms: NNN-NNNN, (NNN)NNN-NNNN or
// NNN-NNN-NNNN. Nothing typed is dropped: what fits none of them is only not
// acceptable, and the caller refuses it with its message when the field is
// left, keeping what was typed (IsComplete).
class PhoneNumberValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;

    // Empty, or exactly one of the three forms.
    static bool IsComplete(const QString& text);
};

}  // namespace ui
