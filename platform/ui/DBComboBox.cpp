/*
 * Ties a pick list to a field by the value stored with each item, not by its text. The field is
 * shown through SetValue and written only from the activated signal, which Qt sends for a user's
 * choice and not for setCurrentIndex, so showing a record does not write it back.
 */
#include "platform/ui/DBComboBox.h"

namespace ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        SetValue(field ? field->AsString().trimmed() : QString());
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        db::Field* field = link_.Field();
        if (!field) return;
        const QString value = itemData(index).toString();
        // Choosing the value already stored does not put the dataset into edit.
        if (value == field->AsString().trimmed()) return;
        if (!link_.BeginChange()) {
            link_.Reset();
            return;
        }
        FieldDataLink::WriteText(*field, value);
    });
}

void DBComboBox::AddItem(const QString& text, const QString& value) {
    // Only a null value falls back to the text; an empty string that is not null is stored as
    // given.
    addItem(text, value.isNull() ? text : value);
    link_.Reset();
}

QString DBComboBox::Value() const {
    link_.CatchUp();
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void DBComboBox::SetValue(const QString& value) {
    // The first match wins; without one, -1 leaves the box showing no item.
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        if (itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0) index = i;
    setCurrentIndex(index);
}

}  // namespace ui
