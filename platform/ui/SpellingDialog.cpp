/*
 * Walks through an edit's text word by word and asks about each unknown one. CheckSpelling finds
 * the next word, selects it in the edit and opens a new SpellingDialog for it, whose buttons close
 * it with a result code that decides what follows. Replacements go in through the edit's cursor,
 * and the search resumes behind them. The answers to Change All last for one run, while Ignore All
 * and Add are passed to the checker.
 */
#include "platform/ui/SpellingDialog.h"

#include "platform/core/DialogService.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellChecker.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {

SpellingDialog::SpellingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Spelling"));
    edtWord = new QLineEdit(this);
    edtWord->setObjectName(QStringLiteral("edtWord"));
    edtWord->setReadOnly(true);
    edtChangeTo = new QLineEdit(this);
    edtChangeTo->setObjectName(QStringLiteral("edtChangeTo"));
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    // Each button ends the dialog with its own code, which CheckSpelling gets back from ShowModal.
    const auto button = [this](const char* name, const QString& caption, int result) {
        auto* created = new QPushButton(caption, this);
        created->setObjectName(QLatin1String(name));
        // With autoDefault on, Qt would make a focused button the default one; off, Change keeps
        // that role and Enter in the text field means Change.
        created->setAutoDefault(false);
        connect(created, &QPushButton::clicked, this, [this, result] { done(result); });
        return created;
    };
    btnChange = button("btnChange", tr("&Change"), Change);
    btnChange->setDefault(true);
    btnChangeAll = button("btnChangeAll", tr("Change A&ll"), ChangeAll);
    btnIgnore = button("btnIgnore", tr("&Ignore"), Ignore);
    btnIgnoreAll = button("btnIgnoreAll", tr("I&gnore All"), IgnoreAll);
    btnAdd = button("btnAdd", tr("&Add"), Add);
    // The same result as Esc, so both end the whole check.
    btnCancel = button("btnCancel", tr("Cancel"), Rejected);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Not in dictionary:"), this), 0, 0);
    grid->addWidget(edtWord, 0, 1);
    grid->addWidget(new QLabel(tr("Change to:"), this), 1, 0);
    grid->addWidget(edtChangeTo, 1, 1);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(lstSuggestions, 2, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {btnIgnore, btnIgnoreAll, btnAdd, btnChange, btnChangeAll, btnCancel})
        buttons->addWidget(each);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);

    // Picking a suggestion overwrites what was typed in the field.
    connect(lstSuggestions, &QListWidget::currentTextChanged, edtChangeTo, &QLineEdit::setText);
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { done(Change); });
}

void SpellingDialog::SetWord(const QString& word, const QStringList& suggestions) {
    edtWord->setText(word);
    lstSuggestions->clear();
    lstSuggestions->addItems(suggestions);
    // With suggestions, selecting row 0 fills the field through currentTextChanged. Without any,
    // no row becomes current, so the word itself is put there to be corrected.
    if (suggestions.isEmpty())
        edtChangeTo->setText(word);
    else
        lstSuggestions->setCurrentRow(0);
}

QString SpellingDialog::Replacement() const {
    return edtChangeTo->text();
}

namespace {

QTextDocument* DocumentOf(QWidget* edit) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(edit)) return rich->document();
    return nullptr;
}

void Select(QWidget* edit, const QTextCursor& cursor) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->setTextCursor(cursor);
    if (auto* rich = qobject_cast<QTextEdit*>(edit)) rich->setTextCursor(cursor);
}

// Needs one of the two edit kinds; CheckSpelling has already returned for others, as DocumentOf
// gives null.
QTextCursor Selected(QWidget* edit) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) return plain->textCursor();
    return qobject_cast<QTextEdit*>(edit)->textCursor();
}

}  // namespace

// True once the end of the text is reached; false for an unsupported widget, a missing dictionary
// or a cancelled dialog. Replacements made before a cancel stay in the text.
bool CheckSpelling(QWidget* edit, SpellChecker& checker) {
    QTextDocument* document = DocumentOf(edit);
    if (!document) return false;
    if (!checker.Available()) {
        core::MessageDlg(SpellChecker::NotAvailableMessage, core::MsgDlgType::Information,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    // Keyed by the exact spelling, and applied from here onwards: an occurrence already passed
    // with Ignore is not revisited.
    QHash<QString, QString> changeAll;
    int position = 0;
    for (;;) {
        // The text is fetched again on each pass because a replacement shifts everything behind
        // it.
        const auto word = SpellChecker::WordPattern().match(document->toPlainText(), position);
        if (!word.hasMatch()) return true;
        const QString text = word.captured();
        const int start = static_cast<int>(word.capturedStart());
        // Moved past the word before any continue below; otherwise an ignored word would be found
        // again without end.
        position = start + text.length();
        if (checker.IsKnown(text)) continue;
        QTextCursor cursor(document);
        cursor.setPosition(start);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        // Shows the user which word is meant and sets the selection that the insertion further
        // down replaces.
        Select(edit, cursor);
        QString replacement;
        if (changeAll.contains(text)) {
            replacement = changeAll.value(text);
        } else {
            SpellingDialog dialog(edit);
            dialog.SetWord(text, checker.Suggestions(text));
            const int action = ShowModal(dialog);
            switch (action) {
                case SpellingDialog::Ignore:
                    // Inside the switch, continue goes on with the outer loop, to the next word.
                    continue;
                case SpellingDialog::IgnoreAll:
                    checker.IgnoreAll(text);
                    continue;
                case SpellingDialog::Add:
                    checker.Add(text);
                    continue;
                case SpellingDialog::Change:
                case SpellingDialog::ChangeAll:
                    replacement = dialog.Replacement();
                    if (action == SpellingDialog::ChangeAll) changeAll.insert(text, replacement);
                    break;
                // Cancel and Esc both arrive here.
                default:
                    return false;
            }
        }
        // Through the edit's own cursor, as typing: a data-aware edit takes
        // the change into its field.
        QTextCursor typing = Selected(edit);
        // The cursor still has the word selected, so inserting replaces it; an empty replacement
        // deletes it.
        typing.insertText(replacement);
        Select(edit, typing);
        // A 3-letter word at 10 replaced by 5 letters resumes at 15, not 13. The replacement is
        // thus not checked itself, and an unknown one cannot bring the dialog up again.
        position = start + replacement.length();
    }
}

}  // namespace ui
