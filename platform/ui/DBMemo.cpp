/*
 * Ties a plain text editor to one field through its link. Field changes replace the shown text,
 * typed changes are reported to the link, and losing the focus asks the link to store the text.
 * The last text is kept in shown_, which separates real edits from other change signals.
 */
#include "platform/ui/DBMemo.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this) {
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        const QString text = field ? FieldDataLink::ShownLines(field->AsString()) : QString();
        if (text != toPlainText() || link_.ShowsAfresh()) setPlainText(text);
        shown_ = text;
    };
    link_.OnUpdateData = [this] {
        if (db::Field* field = link_.Field())
            FieldDataLink::WriteText(*field, FieldDataLink::StoredLines(toPlainText()));
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // A highlighter's formats signal a change too: only new text counts.
        QString typed = toPlainText();
        if (maxLength_ > 0 && typed.size() > maxLength_) {
            // What goes past the limit is refused, as a line edit refuses it.
            const int position = std::min(textCursor().position(), maxLength_);
            typed.truncate(maxLength_);
            // Without the blocker, setting the cut text would enter this handler again.
            const QSignalBlocker quiet(this);
            setPlainText(typed);
            QTextCursor cursor = textCursor();
            cursor.setPosition(position);
            setTextCursor(cursor);
        }
        if (typed == shown_) return;
        shown_ = typed;
        const int position = textCursor().position();
        link_.UserChanged([&] {
            // Setting the text sends the caret to the start, hence the position saved beforehand.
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
