#include "platform/ui/DBEdit.h"

#include <QKeyEvent>

namespace ui {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(this) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::Field* field = link_.Field()) WriteText(*field, text());
    };
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const int position = cursorPosition();
        link_.UserChanged([&] {
            setText(typed);
            setCursorPosition(position);
        });
    });
}

QString DBEdit::FieldText(const db::Field& field, bool editing) const {
    return editing ? field.Text() : field.DisplayText();
}

void DBEdit::WriteText(db::Field& field, const QString& text) {
    FieldDataLink::WriteText(field, text);
}

void DBEdit::ShowField() {
    const db::Field* field = link_.Field();
    if (field && field->DataType() == db::FieldType::String && field->Size() > 0)
        setMaxLength(field->Size());
    const QString shown = field ? FieldText(*field, hasFocus()) : QString();
    if (shown != text()) setText(shown);
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    // Escape takes back what was typed; with nothing pending it goes on to the form.
    if (event->key() == Qt::Key_Escape && link_.Modified()) {
        link_.Reset();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    if (!link_.Modified()) ShowField();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    try {
        link_.UpdateRecord();
    } catch (...) {
        selectAll();
        setFocus();
        throw;
    }
    if (!link_.Modified()) ShowField();
}

}  // namespace ui
