#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class SpellChecker;

// Asks what to do with one unknown word. Each button closes the dialog
// with its action as the result; Cancel (or Esc) with Rejected.
class SpellingDialog : public QDialog {
    Q_OBJECT

public:
    enum Action { Ignore = 2, IgnoreAll, Add, Change, ChangeAll };

    explicit SpellingDialog(QWidget* parent = nullptr);

    void SetWord(const QString& word, const QStringList& suggestions);
    QString Replacement() const;

    QLineEdit* edtWord;
    QLineEdit* edtChangeTo;
    QListWidget* lstSuggestions;
    QPushButton* btnChange;
    QPushButton* btnChangeAll;
    QPushButton* btnIgnore;
    QPushButton* btnIgnoreAll;
    QPushButton* btnAdd;
    QPushButton* btnCancel;
};

// Checks the text of a QPlainTextEdit or QTextEdit from its start, selecting
// each unknown word and asking through the dialog; a change is made as
// typing would make it. Without a dictionary it says so. False when
// cancelled or not available.
bool CheckSpelling(QWidget* edit, SpellChecker& checker);

}  // namespace ui
