/*
 * Drives data-aware widgets against a temporary site database and checks both what they show and
 * what reaches the tables. Each fixture case starts with persons_ open on the Adams row and
 * source_ standing between that query and the widgets. Moving, reopening or cancelling in the
 * query flows through the source to the widgets; typing or choosing flows back, puts the query in
 * Edit and reaches the table on Post, which Stored confirms over a separate connection. Rows are
 * sorted by name, so Next and Last have fixed targets, Jones and Smith. The last case needs no
 * database: it drives a date picker under a set clock.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "tests/support/TempSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QHeaderView>
#include <QShortcut>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextCursor>

namespace {

// A table of persons and one of coded choices in a temporary site, read
// through queries on a connection, as the forms read theirs.
class ControlsTest : public ::testing::Test {
protected:
    // The tables must exist before the connection inserts into them, and the rows before persons_
    // opens, or the query would start empty. The source comes last, so widgets bound in a test
    // find an open dataset on its first row.
    ControlsTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Persons"),
                          QStringLiteral("UNIQUEKEY VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "LName VARCHAR(30), Age INT, BirthDate DATETIME, "
                                         "Finished VARCHAR(1), Race INT, Narrative TEXT"));
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Choices"),
                          QStringLiteral("ChoiceID INT NOT NULL PRIMARY KEY, GroupID INT, "
                                         "LongDescr VARCHAR(75), Include BIT"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        // The rows differ in what is null: Adams lacks only a narrative, Jones has no birth date
        // or finished mark, and Smith has no race either. Tests move between them to see a control
        // go from a value to nothing.
        connection_->Execute(QStringLiteral(
            "INSERT INTO Persons (UniqueKey, LName, Age, BirthDate, Finished, Race) VALUES "
            "('K1', 'Adams', 30, '1996-05-04 13:30:00', 'X', 1), "
            "('K2', 'Jones', 41, NULL, NULL, 2), "
            "('K3', 'Smith', 25, NULL, NULL, NULL)"));
        // Cleared sits in group 7 so that a filter on group 12 leaves three rows out of four.
        // Sorted by description it falls between Black and White, which shifts White's position
        // when a filter is lifted.
        connection_->Execute(
            QStringLiteral("INSERT INTO Choices (ChoiceID, GroupID, LongDescr, Include) VALUES "
                           "(1, 12, 'White', 1), (2, 12, 'Black', 1), (3, 12, 'Asian', 1), "
                           "(4, 7, 'Cleared', 1)"));
        persons_ = Open("SELECT * FROM Persons ORDER BY LName");
        source_.SetDataSet(persons_.get());
    }

    // A person's race picked from the choices by their long description.
    void BindRace(ui::DBLookupCombo& race, db::DataSet& choices) {
        // Race stores a ChoiceID, so the combo has to go through the list dataset to show text:
        // Adams's 1 becomes White. The combo refers to the caller's dataset, and the tests declare
        // that dataset first so that it outlives the combo.
        race.SetListDataSet(&choices);
        race.SetKeyField(QStringLiteral("ChoiceID"));
        race.SetListField(QStringLiteral("LongDescr"));
        race.SetDataSource(&source_);
        race.SetDataField(QStringLiteral("Race"));
    }

    // Returns the query already open and owned by the caller. It runs on the fixture's database_,
    // so it must be destroyed before the fixture is.
    std::unique_ptr<db::Query> Open(const QString& sql) {
        auto query = std::make_unique<db::Query>();
        query->SetConnection(&database_);
        query->SetSQL(sql);
        query->Open();
        return query;
    }

    // Reads the first column of the first row over a new connection, so the answer comes from the
    // table and not from what persons_ holds in memory. An invalid QVariant means that no row
    // matched.
    QVariant Stored(const QString& sql) {
        const auto result = site_.Connect(QStringLiteral("OFFENSE"))->Query(sql);
        return result->RowCount() ? result->Value(0, 0) : QVariant();
    }

    // Members are destroyed in reverse order: the source goes before the query it points at, the
    // query before its database, the connection before the site. Keep this order when adding
    // members.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    std::unique_ptr<db::Query> persons_;
    ui::DataSource source_;
};

TEST_F(ControlsTest, EditShowsTheCurrentRowTypingEditsAndPostWritesTheRow) {
    ui::DBEdit edit;
    edit.SetDataSource(&source_);
    edit.SetDataField(QStringLiteral("LName"));
    EXPECT_EQ(edit.text(), QStringLiteral("Adams"));
    persons_->Next();
    EXPECT_EQ(edit.text(), QStringLiteral("Jones"));

    // Position 5 is the end of "Jones", so the typed text is appended. The first key also moves
    // the dataset from Browse to Edit, without a call to Edit().
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, QStringLiteral("-Hill"));
    EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("Jones-Hill"));
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT LName FROM Persons WHERE UniqueKey = 'K2'")),
              QVariant(QStringLiteral("Jones-Hill")));

    // Escape takes back what was typed.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("Jones-Hill"));
    // Ends the edit that the typed x began, which Escape in the control is not relied on to do.
    persons_->Cancel();
}

TEST_F(ControlsTest, AnEditFollowsItsFieldThroughReopeningsWithOtherColumns) {
    ui::DBEdit edit;
    edit.SetDataSource(&source_);
    edit.SetDataField(QStringLiteral("LName"));
    EXPECT_EQ(edit.text(), QStringLiteral("Adams"));
    persons_->Close();
    EXPECT_TRUE(edit.text().isEmpty());

    // The edit's binding is left alone throughout: each reopening may bring different columns, and
    // the edit has to find its field again by name. The query is closed before its SQL is
    // replaced.
    const auto reopen = [&](const char* sql) {
        persons_->Close();
        persons_->SetSQL(QString::fromLatin1(sql));
        persons_->Open();
    };
    // The same field name now carries a computed value, so an edit still holding on to the earlier
    // opening's field would show "Adams" and not "Dr Adams".
    reopen("SELECT UniqueKey, 'Dr ' + LName AS LName FROM Persons ORDER BY LName");
    EXPECT_EQ(edit.text(), QStringLiteral("Dr Adams"));
    // With no LName column there is nothing to bind to: the edit goes blank and its link, a child
    // object of the edit, reports itself inactive. The next reopening brings the column back and
    // the same link works again.
    reopen("SELECT UniqueKey, Age FROM Persons ORDER BY LName");
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.findChild<ui::FieldDataLink*>()->Active());

    // Typed into the field of the opening as it stands, and written.
    reopen("SELECT * FROM Persons ORDER BY LName");
    EXPECT_EQ(edit.text(), QStringLiteral("Adams"));
    edit.setCursorPosition(5);
    QTest::keyClicks(&edit, QStringLiteral("-Hill"));
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT LName FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(QStringLiteral("Adams-Hill")));
}

TEST_F(ControlsTest, TypingIsRefusedWhenTheDataSourceDoesNotEditByItself) {
    ui::DBEdit edit;
    edit.SetDataSource(&source_);
    edit.SetDataField(QStringLiteral("LName"));
    // With automatic editing off, keys typed in Browse are swallowed and do not start an edit. The
    // final "Adamszz", with two z's and not four, shows that the refused pair was not kept for
    // later.
    source_.SetAutoEdit(false);
    QTest::keyClicks(&edit, QStringLiteral("zz"));
    EXPECT_EQ(persons_->State(), db::DataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("Adams"));

    persons_->Edit();  // the form starts the edit itself
    QTest::keyClicks(&edit, QStringLiteral("zz"));
    persons_->Post();
    EXPECT_EQ(persons_->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("Adamszz"));
}

TEST_F(ControlsTest, AValueTheFieldCannotTakeRaisesEDBEditErrorAndKeepsTheEdit) {
    struct Case {
        const char* field;
        ui::DBEdit* edit;
        const char* typed;
    };
    ui::DBEdit age;
    ui::DBDateTimeEdit birthDate(ui::DBDateTimeEdit::Kind::Date);
    ui::DBDateTimeEdit birthTime(ui::DBDateTimeEdit::Kind::Time);
    // Each text is made of characters the edit lets through but has no value of the field's type:
    // 4x is not a number, month 13 and day 45 do not exist, nor do hour 25 and minute 99. The
    // refusal therefore comes at the post and not at the keys.
    for (const Case& c : {Case{"Age", &age, "4x"}, Case{"BirthDate", &birthDate, "13/45/2026"},
                          Case{"BirthDate", &birthTime, "25:99"}}) {
        SCOPED_TRACE(c.typed);
        c.edit->SetDataSource(&source_);
        c.edit->SetDataField(QString::fromLatin1(c.field));
        c.edit->clear();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        // Post collects the typed text from the bound control, and the conversion fails there. The
        // dataset must stay in Edit so that the user can correct the value; here Cancel drops it
        // instead.
        EXPECT_THROW(persons_->Post(), EDBEditError);
        EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
        persons_->Cancel();
        // Unbinding leaves one control attached per pass. Two of the cases use BirthDate, and an
        // edit left over from an earlier pass would take part in the next post.
        c.edit->SetDataSource(nullptr);
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT Age FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(30));
}

TEST_F(ControlsTest, DateAndTimeEditsWriteTheirPartOfTheValue) {
    ui::DBDateTimeEdit date(ui::DBDateTimeEdit::Kind::Date);
    ui::DBDateTimeEdit time(ui::DBDateTimeEdit::Kind::Time);
    // Both edits are bound to the one BirthDate field, one for its date and one for its time, so
    // neither may overwrite the other's half.
    for (ui::DBEdit* edit : {static_cast<ui::DBEdit*>(&date), static_cast<ui::DBEdit*>(&time)}) {
        edit->SetDataSource(&source_);
        edit->SetDataField(QStringLiteral("BirthDate"));
    }
    EXPECT_EQ(date.text(), QStringLiteral("05/04/1996"));
    EXPECT_EQ(time.text(), QStringLiteral("13:30"));
    // Selecting everything first makes the typing replace the shown text. The two changes are then
    // merged in a single post: 1996-05-04 13:30 becomes 2001-07-01 08:15. If either edit wrote a
    // whole value, the other's part would be lost.
    date.selectAll();
    QTest::keyClicks(&date, QStringLiteral("7/1/2001"));
    time.selectAll();
    QTest::keyClicks(&time, QStringLiteral("08:15"));
    persons_->Post();
    const QDateTime stored =
        Stored(QStringLiteral("SELECT BirthDate FROM Persons WHERE UniqueKey = 'K1'")).toDateTime();
    EXPECT_EQ(stored.date(), QDate(2001, 7, 1));
    EXPECT_EQ(stored.time(), QTime(8, 15));
}

TEST_F(ControlsTest, CheckBoxWritesItsValuesAndRichEditReplacesItsSelection) {
    ui::DBCheckBox finished;
    // The checked value has to match what the table stores: Adams has X, so the box starts ticked.
    // Unticking puts the unchecked value into the field, and the post carries it to the row.
    finished.SetValueChecked(QStringLiteral("X"));
    finished.SetValueUnchecked(QString());
    finished.SetDataSource(&source_);
    finished.SetDataField(QStringLiteral("Finished"));
    finished.show();
    EXPECT_TRUE(finished.isChecked());
    test::Click(&finished);
    EXPECT_FALSE(finished.isChecked());
    EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Finished FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(QString()));

    persons_->Edit();
    persons_->FieldByName(QStringLiteral("Narrative"))
        .SetAsString(QStringLiteral("Seen by Bob Roe"));
    persons_->Post();
    ui::DBRichEdit narrative;
    narrative.SetDataSource(&source_);
    narrative.SetDataField(QStringLiteral("Narrative"));
    // Read-only does not stop SetSelText, which still starts an edit and changes the field from
    // code.
    narrative.SetReadOnly(true);
    // "Seen by " is 8 characters long, so start 8 and length 7 select "Bob Roe". The replacement
    // is 8 characters, which leaves the caret behind it at 8 + 8 = 16.
    narrative.SetSelStart(8);
    narrative.SetSelLength(7);
    EXPECT_EQ(narrative.SelText(), QStringLiteral("Bob Roe"));
    narrative.SetSelText(QStringLiteral("[SEALED]"));
    EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
    EXPECT_EQ(narrative.SelStart(), 16);
    persons_->Post();
    // Outside plain-text mode the control writes the whole document as HTML, even though the field
    // held plain text before. Code that reads such a field must expect markup, so the test looks
    // for the sentence inside it.
    const QString html = persons_->FieldByName(QStringLiteral("Narrative")).AsString();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML")));
    EXPECT_TRUE(html.contains(QStringLiteral("Seen by [SEALED]")));

    narrative.SetPlainText(true);  // the field keeps plain text
    // Offsets count the characters shown, not the markup in the field: 0 to 4 is "Seen", and
    // swapping it for "Met" gives "Met by [SEALED]" with no HTML left.
    narrative.SetSelStart(0);
    narrative.SetSelLength(4);
    narrative.SetSelText(QStringLiteral("Met"));
    persons_->Post();
    EXPECT_EQ(persons_->FieldByName(QStringLiteral("Narrative")).AsString(),
              QStringLiteral("Met by [SEALED]"));
}

// Laying out a long text again costs more than the user waits for: a post or
// a refresh showing the text the edit holds leaves it, caret and all.
TEST_F(ControlsTest, RichEditShowsTextAgainOnlyWhenItDiffers) {
    ui::DBRichEdit narrative;
    narrative.SetPlainText(true);
    narrative.SetDataSource(&source_);
    narrative.SetDataField(QStringLiteral("Narrative"));
    narrative.SetSelText(QStringLiteral("Seen by Bob Roe"));
    // The caret serves as the marker: setting the text again would move it away from 8, so finding
    // it there after the post and after the refresh shows that the document was left alone.
    narrative.SetSelStart(8);
    persons_->Post();
    EXPECT_EQ(narrative.SelStart(), 8) << "the posted text is the text shown";
    persons_->Refresh();
    EXPECT_EQ(narrative.SelStart(), 8);

    persons_->Edit();
    // Here the field's value differs from the text held, so the control must show it at once, and
    // again when Cancel brings the old text back. Skipping the reload depends on comparing the
    // text, not on who made the change.
    persons_->FieldByName(QStringLiteral("Narrative")).SetAsString(QStringLiteral("Seen by Al"));
    EXPECT_EQ(narrative.toPlainText(), QStringLiteral("Seen by Al")) << "a value written elsewhere";
    persons_->Cancel();
    EXPECT_EQ(narrative.toPlainText(), QStringLiteral("Seen by Bob Roe"));
    persons_->Next();
    EXPECT_EQ(narrative.toPlainText(), QString());
}

TEST_F(ControlsTest, LookupComboShowsTheListRowAndWritesTheChosenKey) {
    auto choices = Open(QStringLiteral("SELECT * FROM Choices ORDER BY LongDescr"));
    ui::DBLookupCombo race;
    BindRace(race, *choices);
    EXPECT_EQ(race.Tag(), 0);
    EXPECT_EQ(race.DropDownRows(), -1);
    EXPECT_EQ(race.DropDownWidth(), -1);
    EXPECT_EQ(race.currentText(), QStringLiteral("White"));
    // The combo shows text looked up in the list, so it has none while the list is closed,
    // although Race still holds 1. Opening the list brings White back without rebinding.
    choices->Close();
    EXPECT_EQ(race.currentText(), QString());
    choices->Open();
    EXPECT_EQ(race.currentText(), QStringLiteral("White"));
    // Following the list makes no drop-down of its own.
    EXPECT_EQ(race.findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    persons_->Last();  // no race
    EXPECT_EQ(race.currentText(), QString());

    // The drop-down lists the list dataset as the enter handler left it.
    race.SetTag(12);
    // The handler runs on focus, before the drop-down is filled, and narrows the list by the
    // combo's own Tag: group 12 keeps Asian, Black and White and leaves out Cleared.
    QObject::connect(&race, &ui::DBLookupCombo::Enter, [&] {
        choices->SetFilter(QStringLiteral("Include = True and GroupID = ") +
                           QString::number(race.Tag()));
        choices->SetFiltered(true);
    });
    QObject::connect(&race, &ui::DBLookupCombo::Exit, [&] { choices->SetFiltered(false); });
    QSignalSpy keyUp(&race, &ui::DBLookupCombo::KeyUp);
    // Focus events are sent straight to the combo because it is not shown in a window here. They
    // set off the Enter and Exit handlers just as tabbing in and out would.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&race, &in);
    race.showPopup();
    QStringList listed;
    for (int i = 0; i < race.count(); ++i)
        listed << race.itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Asian"), QStringLiteral("Black"),
                                   QStringLiteral("White")}));
    // Read again while dropped down, the list stays as it is.
    choices->Close();
    choices->Open();
    EXPECT_EQ(race.count(), 3);
    race.hidePopup();
    // The signal is emitted by hand in place of a user's pick. Index 1 of Asian, Black, White is
    // Black, whose ChoiceID 2 is written to the current row, Smith.
    Q_EMIT race.activated(1);  // Black
    EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
    EXPECT_EQ(persons_->FieldByName(QStringLiteral("Race")).AsInteger(), 2);
    EXPECT_EQ(race.currentText(), QStringLiteral("Black"));
    // The key is reported through KeyUp with its modifiers, for handlers on the form. It does not
    // clear the choice by itself: 2 is still what gets posted below.
    QTest::keyClick(&race, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_GE(keyUp.count(), 1);  // Delete, then Ctrl
    EXPECT_EQ(keyUp.at(0).at(0).toInt(), int(Qt::Key_Delete));
    EXPECT_EQ(keyUp.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&race, &out);
    EXPECT_FALSE(choices->Filtered());
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Race FROM Persons WHERE UniqueKey = 'K3'")),
              QVariant(2));
}

// Closed, the combo shows its row again whenever its list is read again,
// without making its drop-down; while the drop-down shows, what it lists stays.
TEST_F(ControlsTest, LookupComboFollowsItsListWhileClosed) {
    auto choices = Open(QStringLiteral("SELECT * FROM Choices ORDER BY LongDescr"));
    ui::DBLookupCombo race;
    BindRace(race, *choices);
    const auto readAgain = [&choices] {
        choices->Close();
        choices->Open();
    };
    readAgain();
    EXPECT_EQ(race.currentText(), QStringLiteral("White"));
    // No item view among its children means the combo found its row's text without building a
    // drop-down, which a form with many lookups would otherwise pay for each time a list is read.
    EXPECT_FALSE(race.findChild<QAbstractItemView*>());
    race.show();
    race.showPopup();
    const int listed = race.count();
    EXPECT_GT(listed, 1);
    readAgain();
    EXPECT_EQ(race.count(), listed);
    race.hidePopup();
    readAgain();
    // A closed combo holds just the row it shows, not the whole list; the full list is loaded for
    // the drop-down. Code must not take count() of a closed combo for the size of its list.
    EXPECT_EQ(race.count(), 1);
    EXPECT_EQ(race.currentText(), QStringLiteral("White"));
}

// A close-up handler that reads the list again (one that lifts the drop-down's
// filter) runs before the chosen row is reported: the choice must survive it.
TEST_F(ControlsTest, LookupComboKeepsTheRowChosenWhenItsCloseUpLiftsTheListsFilter) {
    auto choices = Open(QStringLiteral("SELECT * FROM Choices ORDER BY LongDescr"));
    ui::DBLookupCombo race;
    BindRace(race, *choices);
    QObject::connect(&race, &ui::DBLookupCombo::DropDown, [&] {
        choices->SetFilter(QStringLiteral("GroupID = 12"));
        choices->SetFiltered(true);
    });
    QObject::connect(&race, &ui::DBLookupCombo::CloseUp, [&] { choices->SetFiltered(false); });
    race.show();
    // Filtered, the rows are Asian 0, Black 1, White 2; with the filter lifted, Cleared comes in
    // at 2 and White moves to 3. A combo that kept the row number 2 would write Cleared's key 4,
    // so the choice has to be held by key.
    const struct {
        const char* text;
        int key;
    } chosen[] = {{"Black", 2}, {"White", 1}};  // White's row moves once the filter lifts
    for (const auto& c : chosen) {
        SCOPED_TRACE(c.text);
        race.showPopup();
        const int row = race.findText(QLatin1String(c.text));
        ASSERT_GE(row, 0);
        // Choosing through the view and Return follows the user's path, in which the drop-down
        // closes before the choice is reported. Emitting activated directly would skip the
        // close-up handler this test is about.
        race.view()->setCurrentIndex(race.model()->index(row, race.modelColumn()));
        QTest::keyClick(race.view(), Qt::Key_Return);
        EXPECT_FALSE(choices->Filtered());
        EXPECT_EQ(race.currentText(), QLatin1String(c.text));
        EXPECT_EQ(persons_->FieldByName(QStringLiteral("Race")).AsInteger(), c.key);
    }
    // Closed without a choice, it shows its row again.
    race.showPopup();
    QTest::keyClick(race.view(), Qt::Key_Escape);
    EXPECT_EQ(race.currentText(), QStringLiteral("White"));
    // The choices put the dataset in Edit and were not posted.
    persons_->Cancel();
}

// In columns, the drop-down shows each field at its width in characters
// under its title; typing arrives in capitals, as does the text shown, and a
// dialog set in place of the list takes the typed character and the drop-down.
TEST_F(ControlsTest, LookupComboListsColumnsUnderTitlesAndTakesTypingInCapitals) {
    ui::DBLookupCombo person;
    // The combo has no data source here: persons_ serves as the list, and the key is given by
    // SetLookupValue. K2 finds Jones, shown in capitals although the table keeps "Jones".
    person.SetListDataSet(persons_.get());
    person.SetKeyField(QStringLiteral("UNIQUEKEY"));
    person.SetListColumns({{QStringLiteral("LName"), 20, QStringLiteral("Last Name")},
                           {QStringLiteral("Age"), 3, QStringLiteral("Age")}});
    person.SetUpperCase(true);
    EXPECT_EQ(person.ListField(), QStringLiteral("LName;Age"));
    person.SetLookupValue(QStringLiteral("K2"));
    EXPECT_EQ(person.currentText(), QStringLiteral("JONES"));

    person.show();
    person.showPopup();
    auto* list = qobject_cast<QTableView*>(person.view());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(list->horizontalHeader()->isVisible());
    QStringList titles, rows;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        titles << list->model()->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < list->model()->rowCount(); ++row)
        rows << list->model()->index(row, 0).data().toString() + u'|' +
                    list->model()->index(row, 1).data().toString();
    EXPECT_EQ(titles, (QStringList{"Last Name", "Age"}));
    EXPECT_EQ(rows, (QStringList{"ADAMS|30", "JONES|41", "SMITH|25"}));
    EXPECT_EQ(person.currentIndex(), 1);
    // A column's width is counted in digits of the list's font. For 20 characters it must fall
    // between 20 and 21 digits, which leaves at most one digit's width for margins.
    const int digit = list->fontMetrics().horizontalAdvance(u'0');
    EXPECT_GE(list->columnWidth(0), 20 * digit);
    EXPECT_LE(list->columnWidth(0), 21 * digit);
    // Three characters are narrower than the title, which shows whole.
    EXPECT_EQ(list->columnWidth(1), list->horizontalHeader()->sectionSizeHint(1));
    EXPECT_GE(list->width(), list->columnWidth(0) + list->columnWidth(1));
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(person.currentText(), QStringLiteral("JONES"));

    QList<QChar> asked;
    // While a dialog is set, each way of opening the list calls it instead. A typed letter is
    // passed on, already in capitals, so the dialog can start its search with it; F4 and a click
    // have no letter and pass a null QChar.
    person.SetDialogInPlaceOfList([&asked](QChar typed) { asked << typed; });
    QTest::keyClick(&person, 'j');
    QTest::keyClick(&person, Qt::Key_F4);
    QTest::mouseClick(&person, Qt::LeftButton);
    EXPECT_EQ(asked, (QList<QChar>{u'J', QChar(), QChar()}));
    EXPECT_FALSE(list->isVisible());
    // Passing nullptr gives the drop-down back: F4 opens the list again, and asked stays at three
    // entries.
    person.SetDialogInPlaceOfList(nullptr);
    QTest::keyClick(&person, Qt::Key_F4);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(asked.size(), 3);
    person.hidePopup();
}

TEST_F(ControlsTest, IncrementalSearchMovesToTheFirstRowNotBelowTheTypedText) {
    ui::IncrementalSearchEdit search;
    search.SetDataSource(&source_);
    search.SetSearchField(QStringLiteral("LName"));
    search.SetUpperCase(true);
    const QString lastName = QStringLiteral("LName");
    struct Case {
        const char* typed;
        const char* row;
    };
    // The search lands on the first name that sorts at or after the text. No name starts with B,
    // so "b" goes to Jones; "zz" lies past them all and ends on the last row, Smith. The cases
    // also go backwards, from Smith to Jones and to Adams, so the search cannot simply run on from
    // the current row.
    for (const Case& c : {Case{"j", "Jones"}, Case{"sm", "Smith"}, Case{"b", "Jones"},
                          Case{"zz", "Smith"}, Case{"a", "Adams"}}) {
        SCOPED_TRACE(c.typed);
        search.clear();
        QTest::keyClicks(&search, QString::fromLatin1(c.typed));
        EXPECT_EQ(persons_->FieldByName(lastName).AsString(), QString::fromLatin1(c.row));
        EXPECT_EQ(search.text(), QString::fromLatin1(c.typed).toUpper());
    }

    // Match text: the rest of the match is shown selected after the caret.
    search.SetShowMatchText(true);
    search.clear();
    QTest::keyClicks(&search, QStringLiteral("jo"));
    EXPECT_EQ(search.text(), QStringLiteral("JONES"));
    EXPECT_EQ(search.selectedText(), QStringLiteral("NES"));
    // An ordinary Backspace would remove just the selected tail, leaving "JO", which would at once
    // be completed to "JONES" again. Here it also takes back a typed letter: "J" is left, and the
    // selection grows from "NES" to "ONES".
    QTest::keyClick(&search, Qt::Key_Backspace);
    EXPECT_EQ(search.text(), QStringLiteral("JONES"));
    EXPECT_EQ(search.selectedText(), QStringLiteral("ONES"));
}

TEST_F(ControlsTest, ComboWritesTheValueOfTheChosenItem) {
    ui::DBComboBox finished;
    finished.AddItem(QStringLiteral("Finished"), QStringLiteral("X"));
    finished.AddItem(QStringLiteral("Not finished"), QString(QLatin1Char(' ')));
    finished.SetDataSource(&source_);
    finished.SetDataField(QStringLiteral("Finished"));
    EXPECT_EQ(finished.currentText(), QStringLiteral("Finished"));
    persons_->Next();
    EXPECT_EQ(finished.currentIndex(), -1);  // no item holds a null
    finished.setCurrentIndex(0);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it.
    // The field gets the item's value X, not its caption "Finished".
    Q_EMIT finished.activated(0);
    EXPECT_EQ(persons_->State(), db::DataSetState::Edit);
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Finished FROM Persons WHERE UniqueKey = 'K2'")),
              QVariant(QStringLiteral("X")));
}

// Bound controls whose window hid after showing show the row as it stood
// until the window shows again, and then the row as it stands, once; a reader
// meanwhile gets the row as it stands. A control behind another page of a
// shown window follows at once.
TEST_F(ControlsTest, BoundControlsOfAHiddenWindowShowWhatChangedMeanwhileWhenItShowsAgain) {
    // Declared before the window so that the list dataset outlives the lookup combo that reads it.
    auto choices = Open(QStringLiteral("SELECT * FROM Choices ORDER BY LongDescr"));
    QWidget window;
    auto* pages = new QTabWidget(&window);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("Person"));
    pages->addTab(new QWidget, QStringLiteral("Other"));
    const auto bind = [this](auto* control, const char* field) {
        control->SetDataSource(&source_);
        control->SetDataField(QLatin1String(field));
        return control;
    };
    auto* name = bind(new ui::DBEdit(page), "LName");
    auto* born = bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, page), "BirthDate");
    auto* finished = new ui::DBCheckBox(QStringLiteral("Finished"), page);
    finished->SetValueChecked(QStringLiteral("X"));
    bind(finished, "Finished");
    auto* narrative = bind(new ui::DBMemo(page), "Narrative");
    auto* age = new ui::DBComboBox(page);
    for (const char* value : {"25", "30", "41"})
        age->AddItem(QLatin1String(value), QLatin1String(value));
    bind(age, "Age");
    auto* race = new ui::DBLookupCombo(page);
    BindRace(*race, *choices);
    const auto shown = [&] {
        return QStringList{name->text(), born->text(),
                           finished->isChecked() ? QStringLiteral("finished") : QString(),
                           narrative->toPlainText(), age->currentText(), race->currentText()};
    };
    const QStringList adams{"Adams", "05/04/1996", "finished", "", "30", "White"};
    const QStringList jones{"Jones", "", "", "", "41", "Black"};
    const QStringList smith{"Smith", "", "", "Seen at noon.", "25", ""};
    window.show();
    ASSERT_EQ(shown(), adams);

    window.hide();
    persons_->Next();
    EXPECT_EQ(shown(), adams);
    // What a form reads while its window is hidden.
    EXPECT_EQ(age->Value(), QStringLiteral("41"));
    EXPECT_EQ(race->LookupValue(), QVariant(2));
    // Brings this one control up to date without showing the window. The date edit still shows
    // Adams's birth date until it is asked as well.
    ui::FieldDataLink::ShowCurrent(*name);
    EXPECT_EQ(name->text(), QStringLiteral("Jones"));
    EXPECT_EQ(born->text(), QStringLiteral("05/04/1996"));  // each control by itself
    ui::FieldDataLink::ShowCurrent(*born);
    EXPECT_EQ(born->text(), QString());

    // The second move and the posted narrative pile up on the first move while the window is
    // hidden. Showing it must give the final state, Smith with the new text, and nothing of Jones
    // in between.
    persons_->Next();
    persons_->Edit();
    persons_->FieldByName(QStringLiteral("Narrative")).SetAsString(QStringLiteral("Seen at noon."));
    persons_->Post();
    window.show();
    EXPECT_EQ(shown(), smith);

    // Behind another page of a shown window.
    pages->setCurrentIndex(1);
    persons_->First();
    EXPECT_EQ(shown(), adams);
    pages->setCurrentIndex(0);
    EXPECT_EQ(shown(), adams);
}

// A dataset read again while the window was hidden shows anew when it shows,
// as a shown memo would have: the same text laid out again, the old
// selection gone.
TEST_F(ControlsTest, MemosCaughtUpAfterTheirDataSetWasReadAgainShowTheirTextAnew) {
    persons_->Edit();
    persons_->FieldByName(QStringLiteral("Narrative")).SetAsString(QStringLiteral("xx abc yy"));
    persons_->Post();
    QWidget window;
    ui::DBMemo memo(&window);
    ui::DBRichEdit rich(&window);
    const auto bind = [this](auto& control) {
        control.SetDataSource(&source_);
        control.SetDataField(QStringLiteral("Narrative"));
    };
    bind(memo);
    bind(rich);
    window.show();
    QTextCursor selected = memo.textCursor();
    // Positions 3 to 6 of "xx abc yy" are "abc"; the rich edit gets the same selection as start 3,
    // length 3. It marks whether the text was laid out again.
    selected.setPosition(3);
    selected.setPosition(6, QTextCursor::KeepAnchor);
    memo.setTextCursor(selected);
    rich.SetSelStart(3);
    rich.SetSelLength(3);

    window.hide();
    // The reopened dataset is back on the Adams row with the same text, so comparing texts would
    // find nothing to do. Closing and opening must still be remembered while hidden, unlike a
    // plain Refresh, which leaves the caret where it was.
    persons_->Close();
    persons_->Open();
    window.show();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("xx abc yy"));
    EXPECT_FALSE(memo.textCursor().hasSelection());
    EXPECT_EQ(rich.toPlainText(), QStringLiteral("xx abc yy"));
    EXPECT_EQ(rich.SelLength(), 0);
}

// A typed value that a cancel drops while the window is hidden is not
// written by a later post.
TEST_F(ControlsTest, ATypedValueCancelledWhileTheWindowIsHiddenIsNotPostedLater) {
    QWidget window;
    ui::DBEdit name(&window);
    name.SetDataSource(&source_);
    name.SetDataField(QStringLiteral("LName"));
    window.show();
    QTest::keyClicks(&name, QStringLiteral("-Hill"));
    ASSERT_EQ(persons_->State(), db::DataSetState::Edit);
    window.hide();
    // The edit is not redrawn while hidden, but its link must forget the typed text right away.
    // Otherwise the next Edit and Post would collect "Adams-Hill" from the control and write a
    // value the user had given up.
    persons_->Cancel();
    persons_->Edit();
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT LName FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(QStringLiteral("Adams")));
    window.show();
    EXPECT_EQ(name.text(), QStringLiteral("Adams"));
}

// The runtime library's mask, in Qt's language, shapes the typing while the
// edit has the focus; without it the field shows as stored.
TEST_F(ControlsTest, AMaskAppliesWhileTheEditHasTheFocus) {
    persons_->Edit();
    persons_->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("9:30"));
    persons_->Post();
    // The two mask languages use the digits the other way round: 9 is an optional digit here and 0
    // a required one, while Qt reads 0 as optional and 9 as required. So "!99:99" turns into
    // "00:00", and "000" with blank _ into "999;_".
    persons_->FieldByName(QStringLiteral("LName")).SetEditMask(QStringLiteral("!99:99;1; "));
    persons_->FieldByName(QStringLiteral("Age")).SetEditMask(QStringLiteral("000;0;_"));
    QWidget form;
    new QLineEdit(&form);  // the focus goes first to another control
    auto* time = new ui::DBEdit(&form);
    auto* age = new ui::DBEdit(&form);
    // The field name is set before the data source here, the reverse of the other tests: binding
    // must work in either order.
    time->SetDataField(QStringLiteral("LName"));
    age->SetDataField(QStringLiteral("Age"));
    time->SetDataSource(&source_);
    age->SetDataSource(&source_);
    form.show();
    // Qt gives keyboard focus to a widget only in the active window, and the mask depends on the
    // focus events.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(time->inputMask(), QString());
    EXPECT_EQ(time->text(), QStringLiteral("9:30"));

    time->setFocus();
    EXPECT_EQ(time->inputMask(), QStringLiteral("00:00"));
    EXPECT_EQ(time->displayText(), QStringLiteral(" 9:30"));
    // The shown value is " 9:30", with the blank in front, so a 1 typed at the start fills that
    // blank and gives "19:30". Moving the focus to the age edit writes it to the field, colon
    // included, before any post.
    time->home(false);
    QTest::keyClicks(time, QStringLiteral("1"));
    age->setFocus();
    EXPECT_EQ(time->inputMask(), QString());
    EXPECT_EQ(persons_->FieldByName(QStringLiteral("LName")).AsString(), QStringLiteral("19:30"));
    EXPECT_EQ(age->inputMask(), QStringLiteral("999;_"));
    age->home(false);
    QTest::keyClicks(age, QStringLiteral("4"));
    EXPECT_THROW(persons_->Post(), EDBEditError);  // two digits are missing
    // The failed post left the dataset in Edit, so the value can be typed again. All three digits
    // are filled now, and "042" is stored as the number 42.
    age->selectAll();
    QTest::keyClicks(age, QStringLiteral("042"));
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT Age FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(42));

    // Emptied to its literals, the edit stores an empty value.
    time->setFocus();
    time->selectAll();
    // The colon belongs to the mask and cannot be deleted, so the edit still displays it. What is
    // stored must be an empty string and not a lone colon with blanks.
    QTest::keyClick(time, Qt::Key_Delete);
    EXPECT_EQ(time->displayText(), QStringLiteral("  :  "));
    persons_->Post();
    EXPECT_EQ(Stored(QStringLiteral("SELECT LName FROM Persons WHERE UniqueKey = 'K1'")),
              QVariant(QString()));
}

// The form's Alt shortcuts and function keys reach its actions whichever
// data-aware control has the focus, and are not taken as typing.
TEST_F(ControlsTest, FormShortcutsWorkWhileAControlHasTheFocus) {
    QWidget form;
    auto* edit = new ui::DBEdit(&form);
    auto* memo = new ui::DBMemo(&form);
    auto* lookup = new ui::DBLookupCombo(&form);
    auto* grid = new ui::DBGrid(&form);
    edit->SetDataField(QStringLiteral("LName"));
    memo->SetDataField(QStringLiteral("Narrative"));
    lookup->SetDataField(QStringLiteral("Race"));
    // Each field control keeps its link as a child object, so one search under the form reaches
    // them all. The grid is given its source separately.
    for (ui::FieldDataLink* link : form.findChildren<ui::FieldDataLink*>())
        link->SetDataSource(&source_);
    grid->SetDataSource(&source_);
    int exits = 0;
    int sorts = 0;
    auto* exit = new QAction(&form);
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    QObject::connect(exit, &QAction::triggered, [&] { ++exits; });
    auto* sort = new QAction(&form);
    sort->setShortcut(QKeySequence(Qt::Key_F4));
    QObject::connect(sort, &QAction::triggered, [&] { ++sorts; });
    form.addActions({exit, sort});
    form.show();
    QApplication::setActiveWindow(&form);
    // F4 is the hard case for the lookup combo, which otherwise opens its list with it: a form
    // action on the same key has to win. The two counters rise together, so one earlier value
    // serves for both, and the Browse state shows that neither key was taken as input.
    for (QWidget* control : std::initializer_list<QWidget*>{edit, memo, lookup, grid}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus();
        const int before = exits;
        QTest::keyClick(control, Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(control, Qt::Key_F4);
        EXPECT_EQ(exits, before + 1);
        EXPECT_EQ(sorts, before + 1);
        EXPECT_EQ(persons_->State(), db::DataSetState::Browse);
    }
}

}  // namespace

TEST(DatePickerTest, TheOpenCalendarTakesEnterBeforeTheWindowsShortcuts) {
    // Sets today to 10 December 2026, the day the calendar opens on, so that one step left gives a
    // known date.
    test::ScopedClock clock(EncodeDate(2026, 12, 10));
    QWidget window;
    auto* picker = new ui::DatePicker(&window);
    auto* enter = new QShortcut(Qt::Key_Return, &window);
    // This context lets the shortcut fire while the window or a child of it has the focus, so
    // Return pressed within the picker could set it off as well.
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    QSignalSpy shortcuts(enter, &QShortcut::activated);
    QSignalSpy closeUps(picker, &ui::DatePicker::CloseUp);
    window.show();
    QApplication::setActiveWindow(&window);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
    const QCalendarWidget* calendar = picker->Calendar();
    ASSERT_TRUE(calendar && calendar->isVisible());
    // The following keys go to whatever widget has the focus, so the test stops here unless that
    // widget lies inside the calendar.
    ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // Return must be used up by the calendar: it takes the 9th, closes and reports one close-up.
    // If the window's shortcut got the key first, the form would act before the date was chosen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(picker->text(), QStringLiteral("12/9/2026"));
    EXPECT_EQ(closeUps.count(), 1);
    EXPECT_EQ(shortcuts.count(), 0);
    EXPECT_FALSE(calendar->isVisible());
}
