/*
 * Ties a check box to a field in both directions: the link's OnDataChange shows the field, and a
 * click writes it through nextCheckState. Showing uses setChecked, which does not pass through
 * nextCheckState, so displaying a record never writes to it.
 */
#include "platform/ui/DBCheckBox.h"

namespace ui {

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), link_(this) {
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        // A missing or null field shows as unchecked. Text is trimmed first, so "true  " still
        // matches "True".
        bool checked = false;
        if (field && !field->IsNull())
            checked =
                field->DataType() == db::FieldType::Boolean
                    ? field->AsBoolean()
                    : field->AsString().trimmed().compare(valueChecked_, Qt::CaseInsensitive) == 0;
        setChecked(checked);
    };
}

void DBCheckBox::SetValueChecked(const QString& value) {
    valueChecked_ = value;
    link_.Reset();
}

void DBCheckBox::SetValueUnchecked(const QString& value) {
    valueUnchecked_ = value;
    link_.Reset();
}

void DBCheckBox::nextCheckState() {
    db::Field* field = link_.Field();
    if (!field) {
        QCheckBox::nextCheckState();
        return;
    }
    // Leaving before setChecked keeps the box as it was when the change is refused.
    if (!link_.BeginChange()) return;
    const bool checked = !isChecked();
    if (field->DataType() == db::FieldType::Boolean)
        FieldDataLink::WriteValue(*field, checked);
    else
        FieldDataLink::WriteText(*field, checked ? valueChecked_ : valueUnchecked_);
    setChecked(checked);
}

}  // namespace ui
