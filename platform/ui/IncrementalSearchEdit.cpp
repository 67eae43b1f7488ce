/*
 * Turns each user edit into a move of the dataset's current row. An edit signal reaches Search,
 * which has FindValue choose the row and then, if completion is on, writes the matched value back
 * into the box. That write does not search again, because setText does not emit textEdited.
 */
#include "platform/ui/IncrementalSearchEdit.h"

#include "platform/ui/DataSource.h"

#include <QKeyEvent>

namespace ui {

IncrementalSearchEdit::IncrementalSearchEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &IncrementalSearchEdit::Search);
}

bool IncrementalSearchEdit::FindValue(const QString& text) {
    db::DataSet* dataSet = dataSource_ ? dataSource_->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return false;
    const db::Field& field = dataSet->FieldByName(searchField_);
    const int rows = dataSet->RecordCount();
    // The last row is the fallback, so the loop need not read it. With Adams, Baker, Clark, typing
    // "b" stops at row 2, while "d" passes rows 1 and 2 and leaves found at 3.
    int found = rows;
    for (int row = 1; row < rows; ++row) {
        bool reached = false;
        dataSet->ReadRow(
            row, [&] { reached = field.AsString().compare(text, Qt::CaseInsensitive) >= 0; });
        if (reached) {
            found = row;
            break;
        }
    }
    if (dataSet->RecNo() != found) dataSet->SetRecNo(found);
    return true;
}

void IncrementalSearchEdit::Search(const QString& typed) {
    if (typed.isEmpty() || !FindValue(typed) || !showMatchText_) return;
    const QString match = dataSource_->DataSet()->FieldByName(searchField_).AsString();
    if (!match.startsWith(typed, Qt::CaseInsensitive)) return;
    const QString shown = typed + match.mid(typed.size());
    setText(UpperCase() ? shown.toUpper() : shown);
    // The negative length selects backwards from the end, which leaves the caret right after the
    // typed part, so the next key replaces the completion.
    setSelection(static_cast<int>(shown.size()), static_cast<int>(typed.size() - shown.size()));
}

void IncrementalSearchEdit::keyPressEvent(QKeyEvent* event) {
    // Backspace takes the shown completion and one typed character.
    if (showMatchText_ && event->key() == Qt::Key_Backspace && hasSelectedText() &&
        selectionStart() + selectedText().size() == text().size())
        setText(text().left(selectionStart()));
    QLineEdit::keyPressEvent(event);
}

}  // namespace ui
