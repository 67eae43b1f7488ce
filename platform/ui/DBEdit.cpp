/*
 * Connects a line edit to a field, holding typed text until the link asks for it. ShowField brings
 * the field into the edit and depends on focus: with focus it shows the editing text, under the
 * field's mask if there is one, and otherwise the display text. Typing is reported to the link,
 * and losing focus makes it write through OnUpdateData and WriteText. Subclasses change the
 * conversion by overriding FieldText and WriteText.
 */
#include "platform/ui/DBEdit.h"

#include <QKeyEvent>

namespace ui {

namespace {

// The mask in Qt's language, which differs: its "9" is a required digit and
// "0" an optional one, and its "!" ends case conversion.
QString QtInputMask(const core::EditMask& mask) {
    using Slot = core::EditMask::Slot;
    using LetterCase = core::EditMask::LetterCase;
    // Literals found here would be read by Qt as mask characters, so they get a backslash: a
    // literal A becomes \A.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    QString qt;
    LetterCase letterCase = LetterCase::Keep;
    for (const core::EditMask::Position& p : mask.Positions()) {
        if (p.slot == Slot::Literal) {
            if (special.contains(p.literal)) qt += u'\\';
            qt += p.literal;
            continue;
        }
        // A case mark holds until the next one, so it is written only on a change: two required
        // upper-case letters and one kept as typed give ">AA!A".
        if (p.letterCase != letterCase) {
            letterCase = p.letterCase;
            qt += letterCase == LetterCase::Upper   ? u'>'
                  : letterCase == LetterCase::Lower ? u'<'
                                                    : u'!';
        }
        switch (p.slot) {
            case Slot::Digit:
                qt += p.required ? u'9' : u'0';
                break;
            case Slot::DigitOrSign:
                // Qt's sign-or-digit character is always optional, so a required position cannot
                // be expressed here.
                qt += u'#';
                break;
            case Slot::Letter:
                qt += p.required ? u'A' : u'a';
                break;
            case Slot::LetterOrDigit:
                qt += p.required ? u'N' : u'n';
                break;
            case Slot::Any:
                qt += p.required ? u'X' : u'x';
                break;
            case Slot::Literal:  // placed above
                break;
        }
    }
    // Qt leaves out its default blank.
    return mask.Blank() == u' ' ? qt : qt + u';' + mask.Blank();
}

}  // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(this) {
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (db::Field* field = link_.Field()) WriteText(*field, TypedText());
    };
    // textEdited comes only from the user's input, not from setText, so ShowField does not mark
    // the edit as changed.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        // A masked edit's text leaves out the blanks that place its characters.
        const QString typed = mask_.IsEmpty() ? edited : displayText();
        // setText moves the cursor to the end, so the position is saved and restored with the
        // text.
        const int position = cursorPosition();
        link_.UserChanged([&] {
            setText(typed);
            setCursorPosition(position);
        });
    });
}

core::EditMask DBEdit::MaskToApply(const db::Field* field) const {
    // The mask applies only while the user can actually type into the field; an empty mask lets
    // the display text be shown without restriction.
    if (!field || field->EditMask().isEmpty() || !hasFocus() || !link_.CanModify()) return {};
    return core::EditMask(field->EditMask());
}

QString DBEdit::TypedText() const {
    return mask_.IsEmpty() ? text() : mask_.StoredText(displayText());
}

QString DBEdit::FieldText(const db::Field& field, bool editing) const {
    return editing ? field.Text() : field.DisplayText();
}

void DBEdit::WriteText(db::Field& field, const QString& text) {
    FieldDataLink::WriteText(field, text);
}

void DBEdit::ShowField() {
    const db::Field* field = link_.Field();
    // The mask is settled before any text, because both the text to show and the text to compare
    // with depend on it.
    mask_ = MaskToApply(field);
    const QString inputMask = mask_.IsEmpty() ? QString() : QtInputMask(mask_);
    if (inputMask != this->inputMask()) setInputMask(inputMask);
    // Setting it sets the text again, as long as the text is.
    if (field && field->DataType() == db::FieldType::String && field->Size() > 0 &&
        field->Size() != maxLength())
        setMaxLength(field->Size());
    QString shown = field ? FieldText(*field, hasFocus()) : QString();
    if (!mask_.IsEmpty()) shown = mask_.EditText(shown);
    // Setting an equal text would still move the cursor and drop the undo history, so it is
    // avoided. Under a mask, displayText is compared because text() lacks the blanks.
    if (shown != (mask_.IsEmpty() ? text() : displayText())) setText(shown);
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
    // Text still pending must not be replaced by the field's. Otherwise the field is shown again,
    // as focus switches from display to editing text.
    if (!link_.Modified()) ShowField();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    try {
        link_.UpdateRecord();
    } catch (...) {
        // When writing fails, the typed text is selected and focus returns so it can be corrected;
        // the exception goes on to whoever reports it.
        selectAll();
        setFocus();
        throw;
    }
    // Focus is gone by now, so this takes the mask off and shows the display text.
    if (!link_.Modified()) ShowField();
}

}  // namespace ui
