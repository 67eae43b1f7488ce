/*
 * Shows a field as HTML or plain text and turns edits back into the stored form. Two memories work
 * together: shown_ is the editor's own output, used to recognise real edits, while stored_ is the
 * field text behind it, used to skip needless redisplay. Typing clears showsStored_, and showing
 * or writing the field sets it again.
 */
#include "platform/ui/DBRichEdit.h"

#include <QTextCursor>

namespace ui {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent), link_(this) {
    setAcceptRichText(true);
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        ShowDocument(field ? field->AsString() : QString());
    };
    link_.OnUpdateData = [this] {
        if (db::Field* field = link_.Field()) {
            FieldDataLink::WriteText(*field, Document());
            showsStored_ = true;
            // Read back from the field, so the comparison in ShowDocument uses the text as the
            // field gives it, and showing it again keeps the layout and caret.
            stored_ = field->AsString();
        }
    };
    connect(this, &QTextEdit::textChanged, this, [this] {
        // A highlighter's formats signal a change too: only new text counts.
        const QString typed = Document();
        if (typed == shown_) return;
        shown_ = typed;
        showsStored_ = false;
        const int start = SelStart();
        link_.UserChanged([&] {
            ShowDocument(typed);
            SetSelStart(start);
        });
    });
}

QString DBRichEdit::Document() const {
    return plainText_ ? FieldDataLink::StoredLines(toPlainText()) : toHtml();
}

void DBRichEdit::ShowDocument(const QString& stored) {
    // Laying out a long document again costs far more than the comparison,
    // and a post or a refresh shows the same text again.
    if (showsStored_ && stored == stored_ && !link_.ShowsAfresh()) return;
    if (!plainText_ && Qt::mightBeRichText(stored))
        setHtml(stored);
    else
        setPlainText(FieldDataLink::ShownLines(stored));
    // Taken from the editor, not from the argument: toHtml writes its own markup, which seldom
    // equals the HTML that was set.
    shown_ = Document();
    showsStored_ = true;
    stored_ = stored;
}

int DBRichEdit::SelStart() const {
    return textCursor().selectionStart();
}

void DBRichEdit::SetSelStart(int value) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(value);
    setTextCursor(cursor);
}

int DBRichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void DBRichEdit::SetSelLength(int value) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // The first move drops the old selection and the second extends from there: start 5 and value
    // 3 select positions 5 to 8.
    cursor.setPosition(start);
    cursor.setPosition(start + value, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString DBRichEdit::SelText() const {
    // A selection across paragraphs gives U+2029 between them.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

void DBRichEdit::SetSelText(const QString& text) {
    // An edit without an active link skips the check and takes the text directly.
    if (link_.Active() && !link_.BeginChange()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    link_.UpdateRecord();
}

}  // namespace ui
