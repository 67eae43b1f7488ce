/*
 * A spin box that shows a day count from a data field and tells typing from stepping. Flags raised
 * around showing, stepping and focus decide whether a changed value is announced as TypedChange.
 */
#include "supplements/CaseDaysSpinEdit.h"

TCaseDaysSpinEdit::TCaseDaysSpinEdit(QWidget* parent) : QSpinBox(parent), link_(this) {
    setRange(0, 365);
    setSingleStep(1);
    link_.OnDataChange = [this] { ShowField(); };
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (attached_ && !stepping_ && !showing_) Q_EMIT TypedChange();
    });
}

void TCaseDaysSpinEdit::ShowField() {
    const db::Field* field = link_.Field();
    showing_ = true;
    // A null or missing field shows 0; showing_ keeps this from passing for typing.
    setValue(field && !field->IsNull() ? field->AsInteger() : 0);
    showing_ = false;
}

void TCaseDaysSpinEdit::stepBy(int steps) {
    // Kept to report the real move: 10 steps from 360 stop at 365, so AfterStep carries 5.
    const int before = value();
    Q_EMIT BeforeStep();
    stepping_ = true;
    QSpinBox::stepBy(steps);
    stepping_ = false;
    // Against a limit the value stays and nothing moves.
    if (value() != before) Q_EMIT AfterStep(value() - before);
}

void TCaseDaysSpinEdit::focusInEvent(QFocusEvent* event) {
    QSpinBox::focusInEvent(event);
    attached_ = true;
}

void TCaseDaysSpinEdit::focusOutEvent(QFocusEvent* event) {
    attached_ = false;
    QSpinBox::focusOutEvent(event);
}
