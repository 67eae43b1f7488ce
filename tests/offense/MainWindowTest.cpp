// The main window offscreen after a real desktop login: the list, its
// search, sort and colours, the commands through the recording report
// editor, the export and the Reports menu.
#include "foundation/TvGridSorter.h"
#include "foundation/faSavedSearches.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmColorLegend.h"
#include "offense/fmInputBoxEmpUnit.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/UserActions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using test::TestSite;

namespace {

// The grants are written in the constructor, so they are in place before any test makes the window
// and logs in. Tests prepare their rows, call LoggedIn(), and then drive the window by keys and
// actions.
class MainWindowFormTest : public test::MainWindowTest {
protected:
    MainWindowFormTest() {
        for (const char* section : {"OFFENSE_REPORTS", "OFFENSE_APPROVE", "OFFENSE_DELETE"})
            Grant(QString::fromLatin1(section), QStringLiteral("FA"));
    }
    // The file dialog handlers capture local variables of the test that set them, so none may stay
    // installed after that test ends. Clearing here also covers a test that stops early at a
    // failed ASSERT.
    ~MainWindowFormTest() override { ui::ClearModalHandler(QStringLiteral("QFileDialog")); }

    // Logged in and active, as the user sees it.
    TfrmOFF& LoggedIn() {
        TfrmOFF& window = Show();
        // Focus checks and window shortcuts depend on the active window. Activation is also what
        // brings up the unit prompt for a user with a unit, so such tests queue their answers
        // before calling this.
        QApplication::setActiveWindow(&window);
        return window;
    }
    // Goes through the global module pointer, so it is for use after LoggedIn() has made the
    // window and its modules.
    db::Query& List() { return dtmOffense->tblOffenseMain; }
    // Walks the dataset itself and leaves it at the end, so a test that cares about the current
    // record must not call this first. Numbers are trimmed because the column is padded: the
    // export test sees SO26OFF000001 followed by two spaces.
    QStringList Listed() {
        QStringList numbers;
        for (List().First(); !List().Eof(); List().Next())
            numbers << List().FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
        return numbers;
    }
    // The key goes to the window and not to the search bar, so the search is started by the
    // shortcut, as a user would do it, and whatever criteria are set at that moment apply.
    void Search() { QTest::keyClick(window_.get(), Qt::Key_F8); }
    QAction* SortItem(const QString& caption) {
        // Matches the whole caption with its prefix, such as "C) Modified Date". A caption that is
        // not in the menu fails the test by name instead of leaving only a null pointer to explain
        // it.
        for (QAction* a : window_->agSort->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // Returns a list and not a single caption, so that a test can tell one checked item from none
    // and from several.
    QStringList CheckedSortItems() {
        QStringList checked;
        for (QAction* a : window_->agSort->actions())
            if (a->isChecked()) checked << a->text();
        return checked;
    }
    // Tests take this count before and after a command and compare the two, so rows already in the
    // log do not matter.
    int LogRows() {
        return site_
            .Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log"))
            .toInt();
    }

    // A member of the derived class, so it is destroyed before the base destructor frees the
    // window: the window's teardown cannot count on it.
    test::RecordingReportEditor editor_;
};

}  // namespace

// Two reports exist before the login, so an empty list afterwards comes from the query and not
// from an empty table. The dataset is open all the same: a list that was merely closed would fail
// the first check.
TEST_F(MainWindowFormTest, AfterLoginTheListIsEmptyUntilTheFirstSearch) {
    Report(QStringLiteral("SO26OFF000001"));
    Report(QStringLiteral("SO26OFF000002"));
    TfrmOFF& window = LoggedIn();
    EXPECT_TRUE(List().Active());
    EXPECT_TRUE(List().IsEmpty());
    EXPECT_EQ(window.StatusPanelAgency->text(), GetAgencyInfo(QStringLiteral("NAME")));
    Search();
    EXPECT_EQ(Listed(),
              QStringList({QStringLiteral("SO26OFF000001"), QStringLiteral("SO26OFF000002")}));
    // A search hands the focus to the grid, so the keys that follow act on the list and not on a
    // search field.
    EXPECT_TRUE(window.DBGridOFFENSE->hasFocus());
}

// The saved criterion matches one report of two. Clearing the criteria and searching again brings
// both back, so the single row at the end can come only from the reopened search. The search bar
// is hidden in between to show that opening a saved search makes it visible again.
TEST_F(MainWindowFormTest, ASavedSearchIsReopenedThroughThePanel) {
    Report(QStringLiteral("SO26OFF000001"));
    Report(QStringLiteral("SO26OFF000002"));
    TfrmOFF& window = LoggedIn();
    window.fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtOffenseNo"))
        ->setText(QStringLiteral("SO26OFF000002"));
    Search();
    window.fraSavedSearches->SaveSearch(window.fraOFFSearch->SearchString(),
                                        window.fraOFFSearch->SearchSummary());
    ASSERT_EQ(window.fraSavedSearches->lvSavedSearches->count(), 1);
    window.fraOFFSearch->ClearAll();
    Search();
    ASSERT_EQ(Listed().size(), 2);
    window.SetSearchVisible(false);
    window.fraSavedSearches->lvSavedSearches->setCurrentRow(0);
    window.fraSavedSearches->miSavedSearchOpenClick();
    EXPECT_TRUE(window.SearchVisible());
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("SO26OFF000002")});
}

// The two reports are chosen so that the orders differ: by number 000001 comes first, by
// modification 000002 does. Its date, January 3, is later although its time, 09:00, is earlier
// than 10:00, so sorting on the time alone would also fail.
TEST_F(MainWindowFormTest, SortingChecksItsMenuItemAndNamesItInTheCaption) {
    Report(QStringLiteral("SO26OFF000001"),
           QStringLiteral("SUP_DATE = '01/02/2026', SUP_TIME = '10:00'"));
    Report(QStringLiteral("SO26OFF000002"),
           QStringLiteral("SUP_DATE = '01/03/2026', SUP_TIME = '09:00'"));
    TfrmOFF& window = LoggedIn();
    Search();
    EXPECT_EQ(CheckedSortItems(), QStringList{QStringLiteral("1) Offense Number")});
    test::Trigger(SortItem(QStringLiteral("C) Modified Date")));
    EXPECT_EQ(CheckedSortItems(), QStringList{QStringLiteral("C) Modified Date")});
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[SORT: MODIFIED]")));
    EXPECT_EQ(List().OrderBy(), QStringLiteral("SUP_DATE DESC,SUP_TIME DESC"));
    EXPECT_EQ(Listed().first(), QStringLiteral("SO26OFF000002"));
    // The signal carries the field name that a click on the column's title would give, and the
    // matching menu item has to follow it.
    Q_EMIT window.DBGridOFFENSE->TitleButtonClick(QStringLiteral("OFFDESC"));
    EXPECT_EQ(CheckedSortItems(), QStringList{QStringLiteral("3) Offense Description")});
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[SORT: OFFENSE DESCRIPTION]")));
    // This column has no item in the sort menu. The item checked before must be cleared, or the
    // menu would name an order that the list no longer has.
    Q_EMIT window.DBGridOFFENSE->TitleButtonClick(QStringLiteral("REPTAKER"));
    EXPECT_TRUE(CheckedSortItems().isEmpty());
}

// The current report is followed through four refreshes. While 000002 exists it stays current;
// once deleted, the next one, 000003, takes its place; when that last row goes too, the choice
// falls back to 000001; after that the list is empty and opening gives a warning.
TEST_F(MainWindowFormTest, RefreshKeepsTheReportOrTakesItsNeighbour) {
    for (const char* number : {"SO26OFF000001", "SO26OFF000002", "SO26OFF000003"})
        Report(QString::fromLatin1(number));
    TfrmOFF& window = LoggedIn();
    Search();
    const auto current = [this] {
        return List().FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
    };
    // Deletes straight in the database, behind the window's back, so the open list still stands on
    // the removed row when the refresh starts.
    const auto remove = [this](const char* number) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("DELETE FROM Offense WHERE OFFENSENO = :No"),
                      {{QStringLiteral("No"), QString::fromLatin1(number)}});
    };
    ASSERT_TRUE(List().Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("KSO26OFF000002")));
    test::Trigger(window.miRefresh);
    EXPECT_EQ(current(), QStringLiteral("SO26OFF000002"));
    remove("SO26OFF000002");
    test::Trigger(window.miRefresh);
    EXPECT_EQ(current(), QStringLiteral("SO26OFF000003"));
    remove("SO26OFF000003");
    test::Trigger(window.miRefresh);
    EXPECT_EQ(current(), QStringLiteral("SO26OFF000001"));
    remove("SO26OFF000001");
    test::Trigger(window.miRefresh);
    EXPECT_TRUE(List().IsEmpty());
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("There are no records to view."));
    test::Trigger(window.actOpen);
}

// Asks twice. Before the first search the list has no current record, although the report exists
// in the table; after it, the one row found is the current one and is named in the message.
TEST_F(MainWindowFormTest, CheckOutStatusTellsOfTheSelectedReport) {
    Report(QStringLiteral("SO26OFF000001"));
    TfrmOFF& window = LoggedIn();
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("No offense report is selected."));
    test::Trigger(window.miCheckOutStatus);
    Search();
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("Report SO26OFF000001 is not checked out."));
    test::Trigger(window.miCheckOutStatus);
}

TEST_F(MainWindowFormTest, OnlyTheStateCellCarriesTheStatusColour) {
    // Approval is weighed before the status. Code 8003 gives green on an approved report but grey
    // on one that is neither approved nor completed, and a completed report without approval is
    // white. An approved report with the unlisted code 8099 gets the yellow of 8001.
    const struct {
        const char* number;
        const char* assignments;
        QColor colour;
    } cases[] = {
        {"SO26OFF000001", "SUPAPPROVE = 'X', OffenseStatus = 8001", QColor(255, 255, 0)},
        {"SO26OFF000002", "SUPAPPROVE = 'X', OffenseStatus = 8002", QColor(0, 255, 255)},
        {"SO26OFF000003", "SUPAPPROVE = 'X', OffenseStatus = 8003", QColor(0, 255, 0)},
        {"SO26OFF000004", "SUPAPPROVE = 'X', OffenseStatus = 8004", QColor(255, 0, 255)},
        {"SO26OFF000005", "SUPAPPROVE = 'X', OffenseStatus = 8005", QColor(0, 0, 255)},
        {"SO26OFF000006", "SUPAPPROVE = 'X', OffenseStatus = 8006", QColor(166, 202, 240)},
        {"SO26OFF000007", "SUPAPPROVE = 'X', OffenseStatus = 8007", QColor(192, 220, 192)},
        {"SO26OFF000008", "SUPAPPROVE = 'X', OffenseStatus = 8008", QColor(128, 128, 0)},
        {"SO26OFF000009", "SUPAPPROVE = 'X', OffenseStatus = 8099", QColor(255, 255, 0)},
        {"SO26OFF000010", "OfficerCompleted = 1", QColor(255, 255, 255)},
        {"SO26OFF000011", "OffenseStatus = 8003", QColor(192, 192, 192)},
    };
    for (const auto& c : cases)
        Report(QString::fromLatin1(c.number), QString::fromLatin1(c.assignments));
    TfrmOFF& window = LoggedIn();
    Search();
    const ui::DataSetModel& model = window.DBGridOFFENSE->Model();
    const int state = model.ColumnOf(QStringLiteral("State"));
    const int description = model.ColumnOf(QStringLiteral("OFFDESC"));
    // An ASSERT, because the loop uses the row number as an index into the cases and a longer list
    // would run past their end.
    ASSERT_EQ(model.rowCount(), static_cast<int>(std::size(cases)));
    // Row and case are paired by position. This holds because the list starts out sorted by
    // offense number and the cases are written in that order; a new case has to keep it.
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(cases[row].number);
        EXPECT_EQ(model.data(model.index(row, state), Qt::BackgroundRole).value<QColor>(),
                  cases[row].colour);
        // An invalid value means that the model sets no background there, so the description cell
        // must not carry the colour of its report.
        EXPECT_FALSE(model.data(model.index(row, description), Qt::BackgroundRole).isValid());
    }
}

// The command is given twice and the window must still own one legend. The rows are then compared
// in sequence, so a changed order of the panels fails here as well as a changed text.
TEST_F(MainWindowFormTest, TheLegendListsTheTenColoursOnce) {
    TfrmOFF& window = LoggedIn();
    test::Trigger(window.miLegend);
    test::Trigger(window.miLegend);
    const QList<TfrmColorLegend*> legends = window.findChildren<TfrmColorLegend*>();
    ASSERT_EQ(legends.size(), 1);
    QStringList rows;
    for (const TTvLegendPanel* panel : legends.front()->findChildren<TTvLegendPanel*>())
        rows << panel->lblDescription->text();
    EXPECT_EQ(rows, QStringList({QStringLiteral("Approved & Active"),
                                 QStringLiteral("Approved & Closed - Cleared"),
                                 QStringLiteral("Approved & Closed - Leads Exhausted"),
                                 QStringLiteral("Approved & Closed - Statute Limitation"),
                                 QStringLiteral("Approved & Closed - Unfounded"),
                                 QStringLiteral("Approved & Inactive - Other"),
                                 QStringLiteral("Approved & Inactive - Below Threshold"),
                                 QStringLiteral("Approved & Warrant Process"),
                                 QStringLiteral("Finished & Not Approved"),
                                 QStringLiteral("Not Finished")}));
}

// The doubled quote in the INSERT stores the name O'BRIEN. If the window put that name unescaped
// into a statement, the quote would end the literal early and the unit PATROL would not be found.
TEST_F(MainWindowFormTest, TheUnitPromptFindsALoginNameWithAnApostrophe) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_USER (UNIQUEKEY, USERNAME, FORWARDTO) VALUES "
                                 "('U1', 'O''BRIEN', 'PATROL')"));
    TfrmOFF& window = LoggedIn();
    // The login ran as the site's user. Replacing the name afterwards and calling FormActivate()
    // directly runs the prompt for the other user without a second login.
    window.xsUserName = QStringLiteral("O'BRIEN");
    dialogs_
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("[PATROL]?"), core::ModalResult::Yes)
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("\"Date Modified\""),
                core::ModalResult::No);
    window.FormActivate();
    // Yes to the unit and No to the date question leave a filter on the unit alone, matched as a
    // prefix: PATROL% also admits longer values that begin with PATROL.
    EXPECT_EQ(List().MacroByName(QStringLiteral("USERFILTER")).Value(),
              QStringLiteral(" AND (FORWARD LIKE 'PATROL%')"));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("[FILTER: ON]")));
}

// Replaces the fixture's login handler with one that activates the window before the user name is
// even entered. A single prompt is expected, and No to it ends the matter, so no question about
// the date follows.
TEST_F(MainWindowFormTest, TheUnitPromptWaitsUntilTheLoginHasFinished) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_USER (UNIQUEKEY, USERNAME, FORWARDTO) VALUES "
                                 "('U1', 'TESTUSER', 'PATROL')"));
    // The window becomes active while the login dialog is still up.
    ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
        QApplication::setActiveWindow(window_.get());
        auto& form = static_cast<TfrmLoginDialog&>(dialog);
        form.edtUserName->setText(TestSite::UserName);
        form.edtPassword->setText(Password);
        test::Click(form.btnLogin);
        return form.result();
    });
    Window();
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("[PATROL]?"),
                    core::ModalResult::No);
    Show();
    QApplication::setActiveWindow(window_.get());
    // Activation work may be queued, so the pending events are run before the test ends; otherwise
    // a prompt still waiting would go unseen.
    QCoreApplication::processEvents();
}

TEST_F(MainWindowFormTest, EscapeInUserSettingsKeepsTheUnitAndTheFilter) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_USER (UNIQUEKEY, USERNAME, FORWARDTO) VALUES "
                                 "('U1', 'TESTUSER', 'PATROL')"));
    // Queued before LoggedIn(), because activating the window after the login already asks both
    // questions. The answers turn on the filter that the cancelled dialog must then leave alone.
    dialogs_
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("[PATROL]?"), core::ModalResult::Yes)
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("\"Date Modified\""),
                core::ModalResult::No);
    TfrmOFF& window = LoggedIn();
    ui::SetModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"), [](QDialog& form) {
        // The form is made active first so that Escape reaches it as it would from a user. The
        // handler returns the form's own result, so the caller sees a real cancel.
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key_Escape);
        return form.result();
    });
    test::Trigger(window.miUserSettings);
    // Removed by hand, since neither fixture destructor clears a handler under this name.
    ui::ClearModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"));
    EXPECT_EQ(
        site_.Value(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT FORWARDTO FROM OFF_USER WHERE USERNAME = 'TESTUSER'")),
        QStringLiteral("PATROL"));
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("[FILTER: ON]")));
}

// The row in CaseRestrictedAccess is tied to the report by its number, and the investigator's name
// and call number in the refusal come from the report's own columns. Opening and deleting must
// both stop before the editor is called.
TEST_F(MainWindowFormTest, ARestrictedReportIsRefusedWithoutOpeningOrAuditing) {
    Report(QStringLiteral("SO26OFF000001"),
           QStringLiteral("INVASSNAME = 'STONE, SAM', INVASSNO = '12345', INVASSPERNO = '300'"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO CaseRestrictedAccess (UniqueKey, OffenseNumber) "
                                 "VALUES ('R1', 'SO26OFF000001')"));
    TfrmOFF& window = LoggedIn();
    Search();
    // Counted after the login and the search, so that the comparison at the end covers the two
    // refused commands and nothing earlier.
    const int logRows = LogRows();
    const QString refusal = QStringLiteral(
        "Offense SO26OFF000001 has restricted access.\n\rSee Lead Investigator STONE, SAM\n\r Call "
        "No: 12345   for access.");
    dialogs_.Expect(core::MsgDlgType::Warning, refusal).Expect(core::MsgDlgType::Warning, refusal);
    test::Trigger(window.actOpen);
    test::Trigger(window.actDelete);
    EXPECT_TRUE(editor_.Calls.empty());
    EXPECT_EQ(LogRows(), logRows);
}

// The editor here only records its calls, so the row added to Off_Log is written by the program
// around it and not by the editor.
TEST_F(MainWindowFormTest, OpeningAReportCallsTheEditorThenWritesOneViewEvent) {
    Report(QStringLiteral("SO26OFF000001"));
    TfrmOFF& window = LoggedIn();
    Search();
    const int logRows = LogRows();
    test::Trigger(window.actOpen);
    ASSERT_EQ(editor_.Calls.size(), 1u);
    EXPECT_EQ(editor_.Calls[0].Routine, QStringLiteral("DoOffense"));
    EXPECT_EQ(editor_.Calls[0].OffenseNumber, QStringLiteral("SO26OFF000001"));
    EXPECT_EQ(editor_.Calls[0].LoginName, TestSite::UserName);
    ASSERT_EQ(LogRows(), logRows + 1);
    // Newest first: row 0 is the event just written, whatever the log held before.
    const auto row =
        site_.Query(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT KEY1, EVENT, EVENT_TABLE, USER_ID, USER_KEY "
                                   "FROM Off_Log ORDER BY ROWID DESC"));
    EXPECT_EQ(row->Value(0, 0).toString().trimmed(), QStringLiteral("SO26OFF000001"));
    EXPECT_EQ(row->Value(0, 1).toInt(), 19);
    EXPECT_EQ(row->Value(0, 2).toString().trimmed(), QStringLiteral("OFFENSE"));
    EXPECT_EQ(row->Value(0, 3).toString().trimmed(), TestSite::UserName);
    EXPECT_EQ(row->Value(0, 4).toString().trimmed(), TestSite::PerNo);
}

// No search is made, so the list is still in its empty state from the login. Each command has its
// own warning, and neither reaches the editor.
TEST_F(MainWindowFormTest, EmptyListRefusesViewAndDelete) {
    TfrmOFF& window = LoggedIn();
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("There are no records to view."))
        .Expect(core::MsgDlgType::Warning, QStringLiteral("There are no records to delete."));
    test::Trigger(window.actOpen);
    test::Trigger(window.actDelete);
    EXPECT_TRUE(editor_.Calls.empty());
}

TEST_F(MainWindowFormTest, NoToTheCicWarningDeletesNothingAndReopensTheList) {
    Report(QStringLiteral("SO26OFF000001"), QStringLiteral("EnteredInCIC = 'Y'"));
    TfrmOFF& window = LoggedIn();
    Search();
    // Inserted after the search, so the open list does not hold it yet. A count of two at the end
    // is possible only if the query ran again after the No.
    Report(QStringLiteral("SO26OFF000002"));
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("submitted to CIC"),
                    core::ModalResult::No);
    test::Trigger(window.actDelete);
    EXPECT_TRUE(editor_.Calls.empty());
    // Reopened with the same search: the new report shows.
    EXPECT_EQ(Listed().size(), 2);
}

TEST_F(MainWindowFormTest, AltDInTheGridDeletesThroughTheEditor) {
    Report(QStringLiteral("SO26OFF000001"));
    TfrmOFF& window = LoggedIn();
    Search();
    // Sent to the grid and not to the window, since the same key in a search field must not
    // delete. The editor is asked for the deletion by number; the test's editor removes no row
    // itself.
    QTest::keyClick(window.DBGridOFFENSE, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(editor_.Calls.size(), 1u);
    EXPECT_EQ(editor_.Calls[0].Routine, QStringLiteral("Delete"));
    EXPECT_EQ(editor_.Calls[0].OffenseNumber, QStringLiteral("SO26OFF000001"));
}

// The search for 000001 would hide the report added as 000002. The list has to move to the new
// number, so the old report drops out instead of the new one staying invisible.
TEST_F(MainWindowFormTest, AnAddedReportThatTheSearchHidesIsFoundByItsNumber) {
    Report(QStringLiteral("SO26OFF000001"), QStringLiteral("OC_STREET = 'MAIN ST'"));
    TfrmOFF& window = LoggedIn();
    QLineEdit* number = window.fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtOffenseNo"));
    ASSERT_NE(number, nullptr);
    number->setText(QStringLiteral("SO26OFF000001"));
    Search();
    ASSERT_EQ(Listed(), QStringList{QStringLiteral("SO26OFF000001")});
    // Plays the user filling in a new report: it inserts the row during the editor's call and
    // hands back number and key. The key must be the one that Report() forms, K and the number, or
    // it would name no row.
    editor_.CreateReport = [this](const QString&) {
        Report(QStringLiteral("SO26OFF000002"));
        return test::RecordingReportEditor::NewReport{QStringLiteral("SO26OFF000002"),
                                                      QStringLiteral("KSO26OFF000002")};
    };
    test::Trigger(window.actNew);
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("SO26OFF000002")});
}

// A value pasted into a search field may hold NUL and other control
// characters; the search finds what begins with all of it, not with the part
// before the NUL.
TEST_F(MainWindowFormTest, ASearchValueWithControlCharactersIsFoundExactly) {
    const QString pasted = QStringLiteral("MAIN") + QChar(u'\0') + QStringLiteral("ST\r\nX\x01");
    // The first street begins with the whole pasted value and has one more character, so it is a
    // prefix match. The second agrees only up to the NUL, and the third has a space in its place.
    // A value cut at the NUL would become MAIN and find all three.
    const struct {
        const char* number;
        QString street;
    } reports[] = {
        {"SO26OFF000001", pasted + QStringLiteral("Y")},
        {"SO26OFF000002", QStringLiteral("MAIN") + QChar(u'\0') + QStringLiteral("AVE")},
        {"SO26OFF000003", QStringLiteral("MAIN ST")},
    };
    for (const auto& r : reports) {
        Report(QLatin1String(r.number));
        // Bound as a parameter and not passed through Report(), which would place the NUL and the
        // line break inside the text of the SQL statement.
        site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("UPDATE Offense SET OC_STREET = :Street WHERE OFFENSENO = :No"),
            {{QStringLiteral("Street"), r.street},
             {QStringLiteral("No"), QLatin1String(r.number)}});
    }
    TfrmOFF& window = LoggedIn();
    auto* pages = window.fraOFFSearch->findChild<QTabWidget*>(QStringLiteral("pcSearch"));
    ASSERT_NE(pages, nullptr);
    pages->setCurrentWidget(window.fraOFFSearch->findChild<QWidget*>(QStringLiteral("tsLocation")));
    auto* street = window.fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtStreet"));
    ASSERT_NE(street, nullptr);
    street->setText(pasted);
    // Makes sure the field kept the control characters. If it had dropped them, the search would
    // run on another value and the result would say nothing about the search itself.
    ASSERT_EQ(street->text(), pasted);
    Search();
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("SO26OFF000001")});
}

// Space belongs to the find action and Alt+D to the delete action, yet both are keys that a text
// field receives while typing. The space has to arrive in the text, and Alt+D must not reach the
// editor although a report is current.
TEST_F(MainWindowFormTest, SpaceAndAltDInTheSearchBarStayInTheField) {
    Report(QStringLiteral("SO26OFF000001"));
    TfrmOFF& window = LoggedIn();
    Search();
    QLineEdit* narrative =
        window.fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edNarrativeText"));
    ASSERT_NE(narrative, nullptr);
    narrative->setFocus();
    QTest::keyClicks(narrative, QStringLiteral("red car"));
    EXPECT_EQ(narrative->text(), QStringLiteral("red car"));
    QTest::keyClick(narrative, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(editor_.Calls.empty());
    // With the focus back in the grid, both actions must have their keys, so keeping them away
    // from the field may not disable them for good.
    window.DBGridOFFENSE->setFocus();
    EXPECT_EQ(window.actDelete->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
    EXPECT_TRUE(window.actFind->shortcuts().contains(QKeySequence(Qt::Key_Space)));
}

TEST_F(MainWindowFormTest, TheExportWritesQuotedUtf8LinesAsTheGridShowsThem) {
    Report(QStringLiteral("SO26OFF000001"),
           QStringLiteral(
               "OFFDESC = 'Say \"hi\" to Zoë', SUP_DATE = '03/04/2026', SUP_TIME = '10:30'"));
    TfrmOFF& window = LoggedIn();
    Search();
    test::TempTree folder;
    const QString file = folder.Path() + QStringLiteral("/OffenseData.csv");
    // Stands in for the user choosing a file. The path is selected on the dialog itself, so the
    // export takes the name from there as it normally would.
    ui::SetModalHandler(QStringLiteral("QFileDialog"), [&file](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(file);
        return int(QDialog::Accepted);
    });
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Export displayed Offense data?"), core::ModalResult::Yes);
    test::Trigger(window.miExportData);
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting at the line feed gives four pieces for three lines: the title, the headings, the
    // one report, and an empty piece behind the last line feed. The carriage return of each line
    // stays at the end of its piece.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "\"" + window.windowTitle().toUtf8() + "\"\r");
    EXPECT_TRUE(
        lines[1].startsWith("\" \",\" \",\"CIC\",\"Offense #\",\"Offense Description\","
                            "\"Modified Date\",\"Modified Time\","))
        << lines[1].toStdString();
    // Values appear as the grid formats them, so 03/04/2026 becomes 3/4/2026 and the number keeps
    // its padding. Each quote inside a value is doubled, and the accented letter is compared as
    // UTF-8 bytes.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"\",\"0\",\"\",\"SO26OFF000001  \",\"Say "
                                                   "\"\"hi\"\" to Zoë\",\"3/4/2026\",\"10:30\",")
                                        .toUtf8()))
        << QString::fromUtf8(lines[2]).toStdString();
    EXPECT_TRUE(lines[2].endsWith("\"\r"));
    EXPECT_EQ(lines[3], "");
}

TEST_F(MainWindowFormTest, TheExportStartsInTheDocumentsFolderThenInTheFolderLastUsed) {
    Report(QStringLiteral("SO26OFF000001"));
    TfrmOFF& window = LoggedIn();
    Search();
    // The remembered folder is not tied to this window, so it is emptied before the test and again
    // after it. Otherwise a folder from an earlier export would decide where the first dialog
    // starts.
    ui::KeepDocumentFolder(QString());
    const test::ScopedHome home;
    const QString documents = home.Documents();
    test::TempTree folder;
    QStringList started;
    ui::SetModalHandler(QStringLiteral("QFileDialog"), [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        // Noted before a file is selected, because selecting one in another folder moves the
        // dialog there and the starting point would be lost.
        started << files.directory().absolutePath();
        files.selectFile(folder.Path() + QStringLiteral("/OffenseData.csv"));
        return int(QDialog::Accepted);
    });
    // The first export has no remembered folder and starts in the documents; choosing a file in
    // the other folder there makes the second one start in it.
    for (int i = 0; i < 2; ++i) {
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Export displayed Offense data?"), core::ModalResult::Yes);
        test::Trigger(window.miExportData);
    }
    ui::KeepDocumentFolder(QString());
    EXPECT_TRUE(documents.startsWith(home.Path())) << documents.toStdString();
    EXPECT_EQ(started,
              (QStringList{QDir(documents).absolutePath(), QDir(folder.Path()).absolutePath()}));
}

// The same command is given twice with opposite answers: No leaves the window usable for another
// attempt, and Yes hides it.
TEST_F(MainWindowFormTest, ClosingAsksAndNoKeepsTheWindow) {
    TfrmOFF& window = LoggedIn();
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Are you sure you want to exit?"), core::ModalResult::No);
    test::Trigger(window.actExit);
    EXPECT_TRUE(window.isVisible());
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Are you sure you want to exit?"), core::ModalResult::Yes);
    test::Trigger(window.actExit);
    EXPECT_FALSE(window.isVisible());
}

namespace {

// The case-management variation with two reports configured beside the site file.
class ReportsMenuTest : public MainWindowFormTest {
protected:
    // The access row and the report list are written before the window exists. Weekly Cases stands
    // first in the file, while the menu is expected to begin with All Cases, so the file's order
    // is not the menu's.
    ReportsMenuTest() {
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
        QFile ini(QFileInfo(site_.IniFile()).absolutePath() + QStringLiteral("/Volkery.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Reports]\nWeekly Cases=weekly.rpt\nAll Cases=reports/allcases.rpt\n");
    }
    QList<QAction*> Reports() { return window_->mnuReports->actions(); }
    // The folder is not created here. Tests that need the library make it and copy the library in,
    // which lets another test start without it.
    QString ProgramFolder() const { return site_.Root() + QStringLiteral("/Tervala.App"); }
};

}  // namespace

// The grant and the configured reports are both present, so the hidden menu is due to the
// program's identity, which the fixture sets to offense.
TEST_F(ReportsMenuTest, TheOffenseVariationHasNoReportsMenu) {
    TfrmOFF& window = LoggedIn();
    EXPECT_FALSE(window.mnuReports->menuAction()->isVisible());
}

TEST_F(ReportsMenuTest, AReportIsShownThroughTheLibraryLoadedOnFirstUse) {
    // Set before the window is made, because the identity decides whether the menu is shown. The
    // fixture's destructor sets it back to offense.
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
    ASSERT_TRUE(QFile::copy(test::BuildPath(TEST_CRYSTAL_LIBRARY),
                            ProgramFolder() + QStringLiteral("/Crystal.so")));
    TfrmOFF& window = LoggedIn();
    EXPECT_TRUE(window.mnuReports->menuAction()->isVisible());
    ASSERT_EQ(Reports().size(), 2);
    EXPECT_EQ(Reports()[0]->text(), QStringLiteral("All Cases"));
    EXPECT_EQ(Reports()[1]->text(), QStringLiteral("Weekly Cases"));
    test::Trigger(Reports()[0]);
    test::Trigger(Reports()[1]);
    // Loading the same path again gives access to the library already in the process, so the
    // counter and the last report read here are those that the menu choices changed.
    QLibrary library(ProgramFolder() + QStringLiteral("/Crystal.so"));
    ASSERT_TRUE(library.load());
    const auto calls = reinterpret_cast<int (*)()>(library.resolve("Calls"));
    const auto last = reinterpret_cast<const char* (*)()>(library.resolve("LastReport"));
    ASSERT_TRUE(calls && last);
    EXPECT_EQ(calls(), 2);
    const QString shown = QString::fromUtf8(last());
    // The configured value is the bare name weekly.rpt, but the library must be given a full path,
    // so that the report does not depend on the current directory.
    EXPECT_TRUE(QFileInfo(shown).isAbsolute()) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/weekly.rpt"))) << shown.toStdString();
}

TEST_F(ReportsMenuTest, WithoutTheLibraryEachChoiceSaysSoAndTriesAgain) {
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    TfrmOFF& window = LoggedIn();
    ASSERT_EQ(Reports().size(), 2);
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Error Loading Crystal DLL."))
        .Expect(core::MsgDlgType::Error, QStringLiteral("Error Loading Crystal DLL."));
    // The same item is chosen twice and reports the error twice: a failed load is not remembered
    // as final, and it does not close the window.
    test::Trigger(Reports()[0]);
    test::Trigger(Reports()[0]);
    EXPECT_TRUE(window.isVisible());
    // Once the library is in place, the next choice shows the report.
    ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
    ASSERT_TRUE(QFile::copy(test::BuildPath(TEST_CRYSTAL_LIBRARY),
                            ProgramFolder() + QStringLiteral("/Crystal.so")));
    test::Trigger(Reports()[0]);
    QLibrary library(ProgramFolder() + QStringLiteral("/Crystal.so"));
    ASSERT_TRUE(library.load());
    const auto calls = reinterpret_cast<int (*)()>(library.resolve("Calls"));
    ASSERT_TRUE(calls);
    // One call, from the choice made after the copy. The two that failed earlier never reached the
    // library and are not made up for later.
    EXPECT_EQ(calls(), 1);
}
