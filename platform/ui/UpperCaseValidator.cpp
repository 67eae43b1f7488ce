/*
 * Gives a line edit, or takes from it, a validator that refuses nothing but rewrites the text in
 * capitals.
 */
#include "platform/ui/UpperCaseValidator.h"

#include <QLineEdit>

namespace ui {

QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
    input = input.toUpper();
    return Acceptable;
}

bool UpperCaseValidator::AppliedTo(const QLineEdit& edit) {
    return qobject_cast<const UpperCaseValidator*>(edit.validator()) != nullptr;
}

void UpperCaseValidator::Apply(QLineEdit& edit, bool upperCase) {
    // When false is asked for, a validator of another kind stays in place.
    if (upperCase == AppliedTo(edit)) return;
    delete edit.validator();
    edit.setValidator(upperCase ? new UpperCaseValidator(&edit) : nullptr);
}

}  // namespace ui
