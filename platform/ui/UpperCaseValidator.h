#pragma once

#include <QValidator>

class QLineEdit;

namespace ui {

// Turns whatever is typed or pasted into capitals (an edit's upper-case char case).
class UpperCaseValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;

    static bool AppliedTo(const QLineEdit& edit);
    static void Apply(QLineEdit& edit, bool upperCase);
};

}  // namespace ui
