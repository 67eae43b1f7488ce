/*
 * Adds an empty state to a spin box by reserving its lowest value for null. ShowField and Write
 * translate between that value and the field, and showing_ keeps values set by code from being
 * written back.
 */
#include "platform/ui/DBSpinEdit.h"

namespace ui {

DBSpinEdit::DBSpinEdit(QWidget* parent) : QSpinBox(parent), link_(this) {
    // Qt shows special text at the minimum only when it is not empty, hence a blank.
    setSpecialValueText(QStringLiteral(" "));
    setMinimum(-1);
    setMaximum(0);
    link_.OnDataChange = [this] { ShowField(); };
    connect(this, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_) Write(value);
    });
}

void DBSpinEdit::SetRange(int minValue, int maxValue) {
    const bool wasShowing = showing_;
    showing_ = true;
    // A range of 1 to 10 makes 0 the empty value.
    setRange(minValue - 1, maxValue);
    showing_ = wasShowing;
    ShowField();
}

void DBSpinEdit::ShowField() {
    const db::Field* field = link_.Field();
    bool number = false;
    const int stored = field && !field->IsNull() ? field->AsString().trimmed().toInt(&number) : 0;
    showing_ = true;
    setValue(number ? stored : minimum());
    showing_ = false;
}

void DBSpinEdit::Write(int value) {
    db::Field* field = link_.Field();
    if (!field || !link_.BeginChange()) {
        ShowField();
        return;
    }
    if (value == minimum())
        field->Clear();
    else
        FieldDataLink::WriteText(*field, QString::number(value));
}

}  // namespace ui
