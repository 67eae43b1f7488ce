#include "platform/ui/DBMemo.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this) {
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        const QString text = field ? field->AsString() : QString();
        if (text != toPlainText()) setPlainText(text);
    };
    link_.OnUpdateData = [this] {
        if (db::Field* field = link_.Field()) FieldDataLink::WriteText(*field, toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = toPlainText();
        const int position = textCursor().position();
        link_.UserChanged([&] {
            setPlainText(typed);
            QTextCursor cursor = textCursor();
            cursor.setPosition(position);
            setTextCursor(cursor);
        });
    });
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    link_.UpdateRecord();
}

}  // namespace ui
