/*
 * Runs the spell checker, its dialog and its live underlining against an editor bound to one
 * database row in a temporary site. A test writes the configuration files first and then hands
 * their paths to a checker with SetFiles. The editor takes its text from source_, which follows
 * persons_, and edits go back that way when the dataset is posted. Stored() then reads the row
 * over a connection of its own.
 */
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

namespace {

// Statements in a temporary site, whose configuration folder holds the
// spell checker's files.
class SpellingTest : public ::testing::Test {
protected:
    SpellingTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Persons"),
                          QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "Statement TEXT"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        // This is the only row. Store() updates without a WHERE clause and Stored() takes the
        // first value it finds, so both rely on there being no second row.
        connection_->Execute(
            QStringLiteral("INSERT INTO Persons (UniqueKey, Statement) VALUES ('K1', NULL)"));
        persons_.SetConnection(&database_);
        persons_.SetSQL(QStringLiteral("SELECT * FROM Persons"));
        source_.SetDataSet(&persons_);
    }

    // One test's handler captures locals of its body by reference, so it must not stay registered
    // for a later test. The destructor also runs when a failed ASSERT has left the body early.
    ~SpellingTest() override { ui::ClearModalHandler(QStringLiteral("ui::SpellingDialog")); }

    // Writes past the dataset, so the text reaches the table with its line breaks exactly as
    // given. Closing and reopening persons_ runs the SELECT again, and the dataset is left open
    // for the editors.
    void Store(const QString& statement) {
        persons_.Close();
        connection_->Execute(QStringLiteral("UPDATE Persons SET Statement = :S"),
                             {{QStringLiteral("S"), statement}});
        persons_.Open();
    }
    // Asks over a new connection, so the answer is what was posted and not an edit still held in
    // persons_.
    QString Stored() {
        return site_.Connect(QStringLiteral("OFFENSE"))
            ->Query(QStringLiteral("SELECT Statement FROM Persons"))
            ->Value(0, 0)
            .toString();
    }
    QString Config(const QString& name) const {
        return site_.Root() + QStringLiteral("/Tervala.Cfg/") + name;
    }
    // Replaces the whole file. The file is closed when the helper returns, so a checker can read
    // it at once. A failed ASSERT leaves only this helper, not the calling test.
    void WriteConfig(const QString& name, const QByteArray& contents) {
        QFile file(Config(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    void WriteSwitch(const QByteArray& contents = "[Dictionary]\nName=en_US\n") {
        WriteConfig(QStringLiteral("American.adm"), contents);
    }

    // Declared first because drives_ needs its root while being constructed. It is also destroyed
    // last, after the connection and datasets that use its database.
    test::TempSite site_;
    // The site is drive C:, as the program's tests make it.
    test::ScopedDriveTable drives_{QStringLiteral("C: fixed ") + site_.Root()};
    // The objects below are linked by plain pointers. Destruction in reverse order takes source_,
    // persons_ and database_ before the connection, so none of them outlives what it points to.
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query persons_;
    ui::DataSource source_;
};

TEST_F(SpellingTest, TheDialogChangesIgnoresAndAddsWordsAndAddWritesTheWordList) {
    WriteSwitch();
    WriteConfig(QStringLiteral("addict.cfg"), "[OTHER]\nIgnoreNumbers=0\n");
    ui::SpellChecker checker;
    checker.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    ASSERT_TRUE(checker.Available());
    EXPECT_TRUE(checker.IgnoreNumbers());  // another login's options are not ours

    Store(QStringLiteral("He fled the sceen in a blu car.\r\nSceen 4B, Zorbik Street, blu sky."));
    ui::DBMemo memo;
    memo.SetDataSource(&source_);
    memo.SetDataField(QStringLiteral("Statement"));
    new ui::SpellHighlighter(&memo, &checker);
    // The words underlined in a line, as the edit draws them.
    const auto unknown = [&](int block) {
        QStringList words;
        const QTextBlock line = memo.document()->findBlockByNumber(block);
        for (const QTextLayout::FormatRange& range : line.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << line.text().mid(range.start, range.length);
        return words;
    };
    EXPECT_EQ(unknown(0), QStringList({"sceen", "blu"}));
    // "4B" is not in the list, in keeping with IgnoreNumbers() being true.
    EXPECT_EQ(unknown(1), QStringList({"Sceen", "Zorbik", "blu"}));
    memo.setReadOnly(true);  // underlined only while it can be edited
    EXPECT_EQ(unknown(0), QStringList());
    memo.setReadOnly(false);
    // Read-only is lifted before this, so the missing underline here is due to the disabled state
    // alone.
    memo.setEnabled(false);
    EXPECT_EQ(unknown(0), QStringList());
    memo.setEnabled(true);

    // Each prompt: the word asked about and the button the user clicks.
    struct Step {
        QString word;
        QString button;
        QString changeTo;  // empty: the first suggestion
    };
    // Five prompts for the five unknown words, in text order. Changing all "sceen" leaves the
    // capitalised "Sceen" to be asked about, and changing the first "blu" alone leaves the second
    // one for the last step.
    std::vector<Step> steps{{"sceen", "btnChangeAll", "scene"},
                            {"blu", "btnChange", ""},
                            {"Sceen", "btnIgnore", ""},
                            {"Zorbik", "btnAdd", ""},
                            {"blu", "btnIgnoreAll", ""}};
    size_t asked = 0;
    // Stands in for the user each time the check shows its dialog. It holds steps and asked by
    // reference, so one registration serves both checks in this test.
    ui::SetModalHandler(QStringLiteral("ui::SpellingDialog"), [&](QDialog& form) {
        auto& dialog = static_cast<ui::SpellingDialog&>(form);
        EXPECT_LT(asked, steps.size());
        // A prompt beyond the script is rejected instead of reading past the end of steps.
        if (asked >= steps.size()) return static_cast<int>(QDialog::Rejected);
        const Step& step = steps[asked++];
        EXPECT_EQ(dialog.edtWord->text(), step.word);
        // The word in question is also selected in the memo, where the user sees its context.
        EXPECT_EQ(memo.textCursor().selectedText(), step.word);
        if (step.word == QLatin1String("blu")) {
            EXPECT_EQ(
                dialog.lstSuggestions->findItems(QStringLiteral("blue"), Qt::MatchExactly).size(),
                1);
        }
        if (!step.changeTo.isEmpty()) {
            dialog.edtChangeTo->setText(step.changeTo);
        } else if (step.button == QLatin1String("btnChange")) {
            // The suggestion is picked by its text, so its place in the list does not matter.
            dialog.lstSuggestions->setCurrentItem(
                dialog.lstSuggestions->findItems(QStringLiteral("blue"), Qt::MatchExactly)[0]);
        }
        // The click closes the dialog with a result, which the handler passes on as the outcome of
        // the modal call.
        test::Click(form.findChild<QPushButton*>(step.button));
        return form.result();
    });
    EXPECT_TRUE(ui::CheckSpelling(&memo, checker));
    EXPECT_EQ(asked, steps.size());
    // The corrections have reached the dataset but not the table; Stored() would still give the
    // old text before Post.
    EXPECT_EQ(persons_.State(), db::DataSetState::Edit);
    persons_.Post();
    EXPECT_EQ(
        Stored(),
        QStringLiteral("He fled the scene in a blue car.\r\nSceen 4B, Zorbik Street, blu sky."));
    // Only the word added with btnAdd is written. The words ignored during the check leave no
    // trace in the file.
    QFile words(Config(QStringLiteral("DEPUTY_sp.adl")));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    EXPECT_EQ(words.readAll(), QByteArray("Zorbik\n"));

    // The added word stays known; the ignored ones only for the session.
    ui::SpellChecker next;
    next.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    EXPECT_TRUE(next.IsKnown(QStringLiteral("Zorbik")));
    EXPECT_FALSE(next.IsKnown(QStringLiteral("blu")));
    EXPECT_TRUE(next.IsKnown(QStringLiteral("4B")));

    // Cancel stops the check and changes nothing.
    steps = {{"Sceen", "btnCancel", ""}};
    // The first line now reads "scene" and "blue", so the first word the new checker does not know
    // is "Sceen", and a single prompt is due.
    asked = 0;
    EXPECT_FALSE(ui::CheckSpelling(&memo, next));
    EXPECT_EQ(asked, 1u);
    // A cancelled check must not even put the dataset into edit state, or the user would be left
    // with a record to post.
    EXPECT_EQ(persons_.State(), db::DataSetState::Browse);
}

// The dictionary is loaded once for every editor that checks with the same
// files; a word list changed since, by another workstation, is read again.
TEST_F(SpellingTest, AWordListChangedSinceTheLastLoadingIsReadAgain) {
    WriteSwitch();
    ui::SpellChecker first;
    first.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    ASSERT_TRUE(first.Available());
    EXPECT_FALSE(first.IsKnown(QStringLiteral("Zorbik")));
    // Written behind the checkers' backs, after the first one has already loaded its files without
    // this list.
    WriteConfig(QStringLiteral("DEPUTY_sp.adl"), "Zorbik\n");
    ui::SpellChecker second;
    second.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    EXPECT_TRUE(second.IsKnown(QStringLiteral("Zorbik")));
    first.IgnoreAll(QStringLiteral("Quarbly"));
    // The files have not changed since the last call, so a dictionary loaded earlier may serve
    // again. The word ignored in the first checker must not come along with it.
    second.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    EXPECT_FALSE(second.IsKnown(QStringLiteral("Quarbly")));  // ignored by the first alone
}

TEST_F(SpellingTest, WithoutSwitchFileOrDictionaryNothingIsUnderlinedAndTheCheckSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // The order matters: the first case needs the switch file to be still absent, and each later
    // case overwrites the one before. The last name leads out of the dictionary folders by a
    // relative path and must be refused.
    const std::vector<Case> cases{
        {"no switch file", [] {}},
        {"no such dictionary", [&] { WriteSwitch("[Dictionary]\nName=xx_XX\n"); }},
        {"a name outside the folders",
         [&] { WriteSwitch("[Dictionary]\nName=../../usr/share/hunspell/en_US\n"); }},
    };
    Store(QStringLiteral("the sceen"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ui::SpellChecker checker;
        checker.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
        EXPECT_FALSE(checker.Available());
        ui::DBMemo memo;
        memo.SetDataSource(&source_);
        memo.SetDataField(QStringLiteral("Statement"));
        auto* underline = new ui::SpellHighlighter(&memo, &checker);
        // With no dictionary to ask, the answer is no unknown words rather than all of them;
        // otherwise the whole statement would be underlined.
        EXPECT_TRUE(underline->UnknownWords(memo.toPlainText()).isEmpty());
        test::ScriptedDialogs dialogs;
        // The message appears inside CheckSpelling, so it has to be announced before the call.
        dialogs.Expect(core::MsgDlgType::Information,
                       QStringLiteral("Spell checking is not available: no dictionary is "
                                      "installed."));
        EXPECT_FALSE(ui::CheckSpelling(&memo, checker));
    }
}

// Stored with LF, CR or CR LF, a statement shows the same lines, is never
// written back untouched, and comes back with CR LF after an edit, in the
// memo and in a plain-text rich edit, with the live checker underlining.
TEST_F(SpellingTest, StatementsShowTheirLinesAndAreWrittenWithCrLfOnlyWhenEdited) {
    WriteSwitch();
    ui::SpellChecker checker;
    checker.SetFiles(ui::LoginSpellFiles(QStringLiteral("DEPUTY")));
    ASSERT_TRUE(checker.Available());
    // Four separators in two kinds of editor make eight runs, each with a new form and a freshly
    // stored statement.
    for (const char* separator : {"\n", "\r", "\r\n", "\n\r"}) {
        for (const bool rich : {false, true}) {
            const QString sep = QString::fromLatin1(separator);
            SCOPED_TRACE(QString(sep)
                             .replace(u'\r', QStringLiteral("CR "))
                             .replace(u'\n', QStringLiteral("LF "))
                             .toStdString() +
                         (rich ? "rich edit" : "memo"));
            const QString stored = QStringLiteral("THE SCEEN") + sep + QStringLiteral("LINE TWO");
            Store(stored);
            QWidget form;
            // The two Qt editors share no base class that offers document(), so each has its own
            // pointer and the one not in use stays null.
            QPlainTextEdit* memo = nullptr;
            QTextEdit* richEdit = nullptr;
            if (rich) {
                auto* edit = new ui::DBRichEdit(&form);
                // Set before the field is bound, so that the first text loaded is already treated
                // as plain.
                edit->SetPlainText(true);
                edit->SetDataSource(&source_);
                edit->SetDataField(QStringLiteral("Statement"));
                richEdit = edit;
            } else {
                auto* edit = new ui::DBMemo(&form);
                edit->SetDataSource(&source_);
                edit->SetDataField(QStringLiteral("Statement"));
                memo = edit;
            }
            QWidget* edit = rich ? static_cast<QWidget*>(richEdit) : memo;
            new ui::SpellHighlighter(edit, &checker);
            auto* other = new QLineEdit(&form);
            form.show();
            QTextDocument* document = rich ? richEdit->document() : memo->document();
            const int lines = sep == QLatin1String("\n\r") ? 3 : 2;  // LF CR is two breaks
            EXPECT_EQ(document->blockCount(), lines);
            EXPECT_EQ(document->firstBlock().text(), QStringLiteral("THE SCEEN"));
            EXPECT_EQ(document->lastBlock().text(), QStringLiteral("LINE TWO"));

            // Untouched: focus in and out, edit and post elsewhere.
            edit->setFocus();
            other->setFocus();
            // Posting the record must not make the editor hand over its own version of the line
            // breaks. The stored text has to match the original byte for byte.
            persons_.Edit();
            persons_.Post();
            EXPECT_EQ(Stored().toUtf8(), stored.toUtf8());

            edit->setFocus();
            // Ctrl+End puts the cursor behind "LINE TWO", so the typing extends the last line.
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral(" NOW"));
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, QStringLiteral("END"));
            other->setFocus();
            // Edit() is not called here: the typing itself must have put the dataset into edit
            // state.
            persons_.Post();
            // The stored breaks and the one typed with Return all become CR LF. For LF CR the
            // empty middle line is kept, which gives two pairs in a row.
            const QString expected = lines == 3
                                         ? QStringLiteral("THE SCEEN\r\n\r\nLINE TWO NOW\r\nEND")
                                         : QStringLiteral("THE SCEEN\r\nLINE TWO NOW\r\nEND");
            EXPECT_EQ(Stored(), expected);
        }
    }
}

}  // namespace
