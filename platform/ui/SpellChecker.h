#pragma once

#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <memory>

class Hunspell;

namespace ui {

// The spell checker's files, in drive form. The switch file names the
// Hunspell dictionary ("[Dictionary] Name=en_US"), looked up in the
// dictionary folder, then in the system's; the settings file holds the
// options in the section named after the login; the user's added words are
// one a line.
struct SpellFiles {
    QString switchFile;
    QString settingsFile;
    QString section;
    QString userWords;
    QString dictionaryFolder;
};

// The files a login uses in the configuration folder of drive C:.
SpellFiles LoginSpellFiles(const QString& userName);

// Hunspell with the user's added words and the words ignored this session.
// Without a switch file or a dictionary it is not available and knows
// every word, so nothing is underlined.
class SpellChecker : public QObject {
    Q_OBJECT

public:
    explicit SpellChecker(QObject* parent = nullptr);
    ~SpellChecker() override;

    // Loads the dictionary the files name; what was loaded before is dropped.
    void SetFiles(const SpellFiles& files);
    bool Available() const { return hunspell_ != nullptr; }

    bool IsKnown(const QString& word) const;
    QStringList Suggestions(const QString& word) const;
    // Known for the rest of the session.
    void IgnoreAll(const QString& word);
    // Known from now on: added to the user's word list.
    void Add(const QString& word);

    // Options of the settings file's section.
    bool IgnoreUpperCase() const { return ignoreUpperCase_; }
    bool IgnoreNumbers() const { return ignoreNumbers_; }

    // The words of a text, as the checker splits it.
    static const QRegularExpression& WordPattern();
    static const QString NotAvailableMessage;

Q_SIGNALS:
    // The known words changed: what is underlined may change.
    void WordsChanged();

private:
    std::string Encoded(const QString& word) const;
    QString Decoded(const std::string& word) const;

    std::shared_ptr<Hunspell> hunspell_;  // shared by the checkers of the same files
    bool utf8_ = true;
    QString userWords_;
    QSet<QString> ignored_;
    bool ignoreUpperCase_ = false;
    bool ignoreNumbers_ = true;
};

// Underlines the words the checker does not know while the edit (a
// QPlainTextEdit or QTextEdit, such as ui::DBMemo or ui::DBRichEdit) is
// enabled and not read-only. Owned by the edit.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    SpellHighlighter(QWidget* edit, SpellChecker* checker);

    // Spans of unknown words of a block's text, as underlined.
    QList<QPair<int, int>> UnknownWords(const QString& text) const;

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Active() const;

    QWidget* edit_;
    SpellChecker* checker_;
    QTextCharFormat unknown_;
};

}  // namespace ui
