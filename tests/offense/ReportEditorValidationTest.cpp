// Edit-rule validation in the report editor: the runs of each mode with the
// real rules, window and marks, over a report of a real site.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utReportValidation.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/RuleMark.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UserActions.h"
#include "validation/fmValidationRulesMsg.h"
#include "validation/utValidationInstall.h"

#include <gtest/gtest.h>
#include <QAction>
#include <algorithm>
#include <functional>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using Mode = TfrmOffenseReport::TValidationMode;

namespace {

// The one report these tests work on: the fixture inserts it, the editor opens it, and the child
// processes are given the same number to compete for its flag.
const QString Number = QStringLiteral("SO26OFF000001");

// Gives each test a site with one report whose contents decide which rules fire. A test adds
// rules, opens the report with Open, and makes its checks inside the steps, while the editor is
// shown. Checks placed after Open see what is left in the database once the editor has closed.
class ReportEditorValidationTest : public test::ReportEditorTest {
protected:
    // The access grant and the report must exist before a test calls Open, because the editor is
    // made there, on the first call.
    ReportEditorValidationTest() {
        InstallEditRuleValidation();
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        // The values are picked for the rules: OFFDESC is filled so that clearing it shows,
        // OC_STREET has ten characters so that a cut to five shows, and OC_CITY is left out so
        // that a rule requiring it has something to report.
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OC_STREET = 'ABCDEFGHIJ', "
                                      "OffenseStatus = 8001, OCCUR_DATE = '2026-01-02'"));
    }
    // The log pointer and the two hooks are globals that outlive the test. The log is a local
    // vector of the test body, gone by now, so the pointer must not stay set. This body runs
    // before the base destructor, which means the hooks are already reset when the editor is
    // destroyed.
    ~ReportEditorValidationTest() override {
        db::SetStatementLogForTesting(nullptr);
        ValidateDataSetRules.Reset();
        MarkRuleControls.Reset();
    }

    // Stores one rule for a table and returns its new key. As the tests use the codes, type 2
    // reports a field without a value, type 4 clears the field and type 0 cuts it to maxSize;
    // action 0 counts as an error and action 1 as a warning. maxSize matters just for the cutting
    // rule and is otherwise left unset. The texts are converted from Latin-1.
    QString AddRule(const char* table, int type, int action, const char* field,
                    const char* message, const QVariant& maxSize = {}) {
        const QString key = CreateUniqueKey();
        site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                      QStringLiteral("INSERT INTO CfgValidationRules (UniqueKey, TableName, "
                                     "RuleType, ActionType, IfFieldName, MessageToUser, "
                                     "FieldMaxSize) VALUES (:Key, :Table, :Type, :Action, :Field, "
                                     ":Message, :Max)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("Table"), QString::fromLatin1(table)},
                       {QStringLiteral("Type"), type},
                       {QStringLiteral("Action"), action},
                       {QStringLiteral("Field"), QString::fromLatin1(field)},
                       {QStringLiteral("Message"), QString::fromLatin1(message)},
                       {QStringLiteral("Max"), maxSize}});
        return key;
    }

    // Null when there is no window and also when the global holds some other class, so a single
    // null check covers both. Ask again after a run instead of keeping the pointer: a run that
    // passes frees the window.
    static TfrmValidationRulesMsg* Window() {
        return dynamic_cast<TfrmValidationRulesMsg*>(frmValidationRulesMsg);
    }
    // Counts the whole table, not just this report's rows. That works because the editor under
    // test is the sole flag holder while the count is taken: 1 means its flag is held, 0 that it
    // was released.
    int FlagRows() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }
    // One string for the row, its columns joined by "|". The supplement date and time are read
    // too, so that comparing two results also catches a run that merely stamps the report.
    QStringList ReportRow() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT OFFDESC, OC_STREET, SUP_DATE, SUP_TIME FROM "
                                         "Offense WHERE OFFENSENO = :No"),
                          {{QStringLiteral("No"), Number}});
    }
    // Read before and after a run: equal lists mean that nothing was logged, and one more entry
    // means one logged change.
    QStringList LogRows() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, EVENT_TABLE, KEY1, NOTE2 FROM Off_Log"));
    }
    // A null OfficerCompleted counts as not finished. The query needs no condition because the
    // site holds a single report.
    bool Finished() {
        return site_
                   .Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT COALESCE(OfficerCompleted, 0) FROM Offense"))
                   .toInt() == 1;
    }
    // Takes the main menu as the sign for the editor's content. It is separate from
    // editor.isEnabled(), since a run can switch the content off while the editor widget itself
    // stays enabled.
    static bool ContentEnabled(TfrmOffenseReport& editor) {
        return editor.findChild<QMenuBar*>(QStringLiteral("MainMenu"))->isEnabled();
    }
};

// Runs two passes in one showing of the editor, since the second has to undo what the first left
// behind: the window, the menu action, the button, the mark and the tooltip.
TEST_F(ReportEditorValidationTest, ACleanReportPassesAndFreesAnEarlierWindow) {
    const QString rule =
        AddRule("Offense", 2, 1, "OffenseStatus", "An offense status should be chosen.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.actValidateEditRules->isVisible());
        // Written straight to the database, without refreshing the editor's dataset. The warning
        // that follows therefore shows that a pass reads the report's current row and not the one
        // the editor loaded.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET OffenseStatus = NULL"));
        editor.actValidateEditRules->trigger();
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->WarningCount(), 1);
        EXPECT_TRUE(editor.actErrorsAndWarnings->isVisible());
        EXPECT_FALSE(editor.btnErrorsAndWarnings->isHidden());
        // Validate only: the editor is enabled at once, and no flag is left.
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
        // The rule names a field, while the mark and the tooltip land on the control for that
        // field, with the severity put before the rule's message.
        EXPECT_EQ(ui::RuleMarkOf(editor.dlcbOffenseStatus), ui::RuleMark::Warning);
        EXPECT_EQ(editor.dlcbOffenseStatus->toolTip(),
                  QStringLiteral("Warning: An offense status should be chosen."));

        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET OffenseStatus = 8002"));
        // The message is shown inside trigger(), so its answer has to be registered before the
        // call.
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Validation checks passed."));
        editor.actValidateEditRules->trigger();
        // The global itself is tested, not Window(), because Window() would also give null for a
        // window of another class.
        EXPECT_EQ(frmValidationRulesMsg, nullptr);
        EXPECT_FALSE(editor.actErrorsAndWarnings->isVisible());
        EXPECT_TRUE(editor.btnErrorsAndWarnings->isHidden());
        EXPECT_EQ(ui::RuleMarkOf(editor.dlcbOffenseStatus), ui::RuleMark::None);
        EXPECT_TRUE(editor.dlcbOffenseStatus->toolTip().isEmpty());
    });
    EXPECT_FALSE(rule.isEmpty());
}

// The window's enable step releases the flag, so an open section ends first.
TEST_F(ReportEditorValidationTest, ValidatingOnDemandQuitsEditingFirst) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Starting a section takes the edit flag, which the row count of 1 confirms. Without this
        // step the zero count after the validation would prove nothing.
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        EXPECT_EQ(FlagRows(), 1);
        editor.actValidateEditRules->trigger();
        ASSERT_NE(Window(), nullptr);
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_EQ(FlagRows(), 0);
        EXPECT_TRUE(ContentEnabled(editor));
    });
}

// Follows the undecided state of a finish run: the call has returned, the window is up, and the
// report is neither finished nor given back until a button is pressed.
TEST_F(ReportEditorValidationTest, AFinishRunWithWarningsOnlyOffersToIgnoreThem) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        // A finish or review run expects its caller to hold the flag exclusively already. The
        // caller does not release it: the run or its window does so when the step ends.
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        // False does not mean that errors were found. With warnings alone it means that the report
        // is not marked yet and the decision has passed to the window, which stays open after the
        // call returns.
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmFinish, test::TestSite::UserName));
        TfrmValidationRulesMsg* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->parentWidget(), &editor);
        EXPECT_EQ(window->sbErrors->text(), QStringLiteral("0 Error"));
        EXPECT_EQ(window->sbWarnings->text(), QStringLiteral("1 Warning"));
        EXPECT_EQ(window->btnReturnToReport->text(),
                  QStringLiteral("Edit Report to Correct Warnings"));
        EXPECT_EQ(window->btnIgnoreWarnings->text(),
                  QStringLiteral("&Ignore Warnings and Mark Report Finished"));
        EXPECT_TRUE(window->btnIgnoreWarnings->isVisible());
        // The editor waits for the decision, its flag held; the window stays usable.
        EXPECT_FALSE(ContentEnabled(editor));
        // The content is switched off, not the editor widget. The window is a child of the editor,
        // and Qt passes a disabled state on to children, so disabling the editor would leave
        // nobody able to press the window's buttons.
        EXPECT_TRUE(editor.isEnabled());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(FlagRows(), 1);
        // Going back to the report ends the step as well: content on, flag released, and
        // OfficerCompleted untouched, as the check after Open confirms.
        window->btnReturnToReport->click();
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
    });
    EXPECT_FALSE(Finished());
}

// The flag has to cover the write itself, not just the time before and after it, so the test looks
// at the flag from within the post.
TEST_F(ReportEditorValidationTest, IgnoringTheWarningsMarksTheReportFinishedUnderTheFlag) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    bool heldAtPost = false;
    Open(Number, [&](TfrmOffenseReport& editor) {
        db::DataSet& report = dtmOffense->tblOFFENSE;
        // The editor's own handler is kept and still called, so that the post behaves as usual.
        // The replacement refers to locals of this step and is taken out again before they go out
        // of scope.
        const db::DataSet::Event kept = report.AfterPost;
        report.AfterPost = [&, kept](db::DataSet& d) {
            // Checks the flag object and the stored row together, as either could be dropped
            // without the other. The variable stays false if no post takes place, so the test also
            // fails when nothing is written.
            heldAtPost = editor.EditFlag().Active() && editor.EditFlag().ExclusiveLock() &&
                         FlagRows() == 1;
            if (kept) kept(d);
        };
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmFinish, test::TestSite::UserName));
        ASSERT_NE(Window(), nullptr);
        Window()->btnIgnoreWarnings->click();
        report.AfterPost = kept;
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
    });
    EXPECT_TRUE(heldAtPost);
    EXPECT_TRUE(Finished());
}

// Same path as the finish run, but the mark is a name: UCRREVIEWER must end up holding the user
// passed to ValidateAndMark. The value is trimmed, so padding in the column does not matter.
TEST_F(ReportEditorValidationTest, IgnoringTheWarningsOfAReviewMarksTheReportReviewed) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmReview, test::TestSite::UserName));
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->btnIgnoreWarnings->text(),
                  QStringLiteral("&Ignore Warnings and Mark Report Reviewed"));
        // Unlike the finish, marking as reviewed shows a message, and it comes up during the click
        // below. The trailing space belongs to the expected text.
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Review status updated. "));
        Window()->btnIgnoreWarnings->click();
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
    });
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT UCRREVIEWER FROM Offense"))
                  .toString()
                  .trimmed(),
              test::TestSite::UserName);
}

// An error leaves no choice to offer, so the button panel is hidden and closing the window is all
// that remains. The step must then be over, first as seen in this process and then as seen by
// another one.
TEST_F(ReportEditorValidationTest, AFinishRunWithAnErrorEndsWithTheReportUnfinished) {
    AddRule("Offense", 2, 0, "OC_CITY", "The city is required.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmFinish, test::TestSite::UserName));
        TfrmValidationRulesMsg* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->pnlButtons->isVisible());
        EXPECT_EQ(window->sbErrors->text(), QStringLiteral("1 Error"));
        window->close();
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
        EXPECT_TRUE(editor.actErrorsAndWarnings->isVisible());
    });
    EXPECT_FALSE(Finished());
    // Another workstation (the report editor's process test routine) may
    // take the report exclusively.
    AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
    GrantTo(QStringLiteral("200"), QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
            QStringLiteral("FA"));
    // The child works on the same site as user 200, who needs the login and the access added
    // above. Commands and answers go line by line: it says "ready", gets "exclusive", and answers
    // "exclusive 1" when it obtained the flag. A flag still held by this process would show up
    // here.
    test::ChildProcess other(QStringLiteral("ReportEditor"),
                             {site_.Root(), QStringLiteral("OTHER"), QStringLiteral("200"), Number});
    EXPECT_EQ(other.ReadLine(), QStringLiteral("ready"));
    other.WriteLine(QStringLiteral("exclusive"));
    EXPECT_EQ(other.ReadLine(), QStringLiteral("exclusive 1"));
    other.WriteLine(QStringLiteral("close"));
    EXPECT_EQ(other.Wait(), 0);
}

// This mode checks no rules: the lines passed in become the window's errors, two lines giving an
// error count of 2. No flag is taken beforehand and the content stays enabled, since there is no
// step to decide.
TEST_F(ReportEditorValidationTest, SubmissionResultsShowWithoutRefreshOrIgnore) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(editor.ValidateAndMark(
            Mode::vmSubmissionResults, QString(),
            {QStringLiteral("Segment 1 rejected"), QStringLiteral("Segment 2 rejected")}));
        TfrmValidationRulesMsg* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("ULTRA Submission Results"));
        EXPECT_EQ(window->ErrorCount(), 2);
        // isVisibleTo asks whether the button would show if the window did, so the check does not
        // depend on the window being on screen.
        EXPECT_FALSE(window->btnRefresh->isVisibleTo(window));
        EXPECT_FALSE(window->pnlButtons->isVisibleTo(window));
        EXPECT_TRUE(ContentEnabled(editor));
    });
}

// The review's Ignore reaches a state submission that fails: its response
// lines take the window over, and the report stays as it was.
TEST_F(ReportEditorValidationTest, AFailedSubmissionAfterIgnoringLeavesTheReportUnreviewed) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    // The offense is tied to the report both by number and by the report's key, which is the
    // number with a K in front: KSO26OFF000001.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, FSN, NIBRSTYPE) VALUES ('C1', :No, "
                                 ":Report, '784.03', 13)"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), QStringLiteral("K") + Number}});
    AgencyUsesUltraUcr.Install([](const QString&) { return true; });
    int submissions = 0;
    // Stands in for the real submission: it counts its calls, supplies one response line and
    // reports failure. The counter is a local captured by reference, which is why the hook is
    // reset once the editor has closed.
    SubmitUltraUcrReport.Install([&submissions](TUltraUcrSubmission& submission) {
        ++submissions;
        submission.ResponseMessageList = {QStringLiteral("Segment 1 rejected")};
        return false;
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmReview, test::TestSite::UserName));
        ASSERT_NE(Window(), nullptr);
        Window()->btnIgnoreWarnings->click();
        EXPECT_EQ(submissions, 1);
        // Asked for again instead of reused, because the click has run the submission and shown
        // its results since the last look. The single response line is now the error count, and
        // the earlier warning is gone.
        TfrmValidationRulesMsg* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("ULTRA Submission Results"));
        EXPECT_EQ(window->ErrorCount(), 1);
        EXPECT_FALSE(window->btnRefresh->isVisibleTo(window));
        EXPECT_FALSE(window->pnlButtons->isVisibleTo(window));
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_TRUE(editor.isEnabled());
        EXPECT_EQ(FlagRows(), 0);
    });
    SubmitUltraUcrReport.Reset();
    EXPECT_TRUE(site_.Value(QStringLiteral("OFFENSE"),
                            QStringLiteral("SELECT COALESCE(UCRREVIEWER, '') FROM Offense"))
                    .toString()
                    .trimmed()
                    .isEmpty());
    // As after an error, another process must be able to take the report exclusively, which shows
    // that the failed submission left no lock behind.
    AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
    GrantTo(QStringLiteral("200"), QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
            QStringLiteral("FA"));
    test::ChildProcess other(QStringLiteral("ReportEditor"),
                             {site_.Root(), QStringLiteral("OTHER"), QStringLiteral("200"), Number});
    EXPECT_EQ(other.ReadLine(), QStringLiteral("ready"));
    other.WriteLine(QStringLiteral("exclusive"));
    EXPECT_EQ(other.ReadLine(), QStringLiteral("exclusive 1"));
    other.WriteLine(QStringLiteral("close"));
    EXPECT_EQ(other.Wait(), 0);
}

// Refresh in the window of a finish or a review run runs the same mode
// again: while only warnings are left, Ignore, the step's exclusive flag and
// the editor kept off stay until the window closes, and Ignore still marks
// the report.
TEST_F(ReportEditorValidationTest, RefreshKeepsTheStepOfAFinishOrReviewRun) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    const auto reviewed = [this] {
        return !site_.Value(QStringLiteral("OFFENSE"),
                            QStringLiteral("SELECT COALESCE(UCRREVIEWER, '') FROM Offense"))
                    .toString()
                    .trimmed()
                    .isEmpty();
    };
    // The two modes differ in the button's caption, in the message shown on marking (none for the
    // finish, hence the null) and in the column that proves the mark. Everything else in the loop
    // must hold for both.
    const struct {
        Mode mode;
        const char* ignore;
        const char* answer;  // the message the marking shows
        std::function<bool()> marked;
    } runs[] = {{Mode::vmFinish, "&Ignore Warnings and Mark Report Finished", nullptr,
                 [this] { return Finished(); }},
                {Mode::vmReview, "&Ignore Warnings and Mark Report Reviewed",
                 "Review status updated. ", reviewed}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.ignore);
        // The first run leaves the report finished. Both marks are taken back so that the check
        // after each run can be true only through that run.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET OfficerCompleted = 0, UCRREVIEWER = NULL"));
        ASSERT_FALSE(run.marked());
        Open(Number, [&](TfrmOffenseReport& editor) {
            ASSERT_TRUE(editor.SetEditFlagActive(true, true));
            EXPECT_FALSE(editor.ValidateAndMark(run.mode, test::TestSite::UserName));
            TfrmValidationRulesMsg* window = Window();
            ASSERT_NE(window, nullptr);
            // Round 0 checks the state that ValidateAndMark left, and round 1 the same state after
            // Refresh. The window pointer is kept over the click on purpose: Refresh works within
            // the window that is already open.
            for (int refresh = 0; refresh < 2; ++refresh) {
                SCOPED_TRACE(refresh);
                if (refresh) test::Click(window->btnRefresh);
                EXPECT_EQ(window->WarningCount(), 1);
                EXPECT_TRUE(window->btnIgnoreWarnings->isVisible());
                EXPECT_EQ(window->btnIgnoreWarnings->text(), QString::fromLatin1(run.ignore));
                EXPECT_FALSE(ContentEnabled(editor));
                EXPECT_EQ(FlagRows(), 1);
                EXPECT_TRUE(editor.EditFlag().ExclusiveLock());
            }
            // Registered just for the run that shows a message, and before the click that brings
            // it up.
            if (run.answer)
                dialogs_.Expect(core::MsgDlgType::Information, QString::fromLatin1(run.answer));
            test::Click(window->btnIgnoreWarnings);
            EXPECT_TRUE(ContentEnabled(editor));
            EXPECT_EQ(FlagRows(), 0);
            // Closed, the step is over: reopened, the window only validates.
            ASSERT_NE(Window(), nullptr);
            // Brings the window back by way of the menu. Its step has ended, so the buttons must
            // not return, no flag may be taken and the content has to stay on; otherwise Ignore
            // could mark the report without the flag.
            editor.actErrorsAndWarnings->trigger();
            EXPECT_FALSE(Window()->pnlButtons->isVisible());
            EXPECT_TRUE(ContentEnabled(editor));
            EXPECT_EQ(FlagRows(), 0);
        });
        EXPECT_TRUE(run.marked());
    }
}

// A status step that follows an errors window turns the whole editor on
// again, its content and actions included.
TEST_F(ReportEditorValidationTest, AStatusStepAfterTheErrorsWindowLeavesTheEditorUsable) {
    AddRule("Offense", 2, 1, "OC_CITY", "The city should be entered.");
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmFinish, test::TestSite::UserName));
        ASSERT_NE(Window(), nullptr);
        ASSERT_FALSE(ContentEnabled(editor));
        QAction* finish = editor.findChild<QAction*>(QStringLiteral("actMarkFinishedUnfinished"));
        ASSERT_FALSE(finish->isEnabled());
        // Adds a second, independent disabled state. Enabling the widget alone would leave the
        // menu and the actions off, so MarkReportFinished has to undo both.
        editor.setEnabled(false);
        editor.MarkReportFinished(test::TestSite::UserName);
        EXPECT_TRUE(editor.isEnabled());
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_TRUE(finish->isEnabled());
        EXPECT_TRUE(editor.actValidateEditRules->isEnabled());
    });
    EXPECT_TRUE(Finished());
}

// The rules read for each table, from the statements the run gave the engine.
QStringList RuleTablesRead(const std::vector<db::LoggedStatement>& log) {
    QStringList tables;
    for (const db::LoggedStatement& statement : log) {
        if (!statement.sql.contains(QLatin1String("vwtv_ValidationRules"))) continue;
        for (const db::Parameter& parameter : statement.parameters.Items())
            if (!tables.contains(parameter.value.toString()))
                tables << parameter.value.toString();
    }
    return tables;
}

// Looks at the statements and not at the messages, because a table whose rules were read and met
// gives the same "passed" as one that was skipped.
TEST_F(ReportEditorValidationTest, HiddenSectionsAndMontanaReportsReadNoRules) {
    std::vector<db::LoggedStatement> log;
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Validation checks passed."));
        // The log is switched on around the trigger alone, so statements from opening the report
        // do not count.
        db::SetStatementLogForTesting(&log);
        editor.actValidateEditRules->trigger();
        db::SetStatementLogForTesting(nullptr);
        const QStringList tables = RuleTablesRead(log);
        EXPECT_TRUE(tables.contains(QStringLiteral("Offense")));
        EXPECT_TRUE(tables.contains(QStringLiteral("Off_Agencies")));
        // Compares with the panel's actual state instead of a fixed answer, so the check holds
        // whichever sections this report happens to show.
        EXPECT_EQ(tables.contains(QStringLiteral("Off_BRSS")),
                  !editor.Panel(TReportSection::VesselCharges)->isHidden());
        EXPECT_EQ(tables.contains(QStringLiteral("Off_Vessels")),
                  !editor.Panel(TReportSection::Vessels)->isHidden());

        const QString montana = site_.Value(QStringLiteral("CFG"),
                                            QStringLiteral("SELECT UNIQUEKEY FROM CFGAGNCY"))
                                    .toString();
        site_.Execute(QStringLiteral("CFG"), QStringLiteral("INSERT INTO CfgUCRSystem (UniqueKey, "
                                                            "Description) VALUES ('MT', "
                                                            "'Montana IBRS')"));
        // Links the site's agency to the Montana system added just before. The agency's key is
        // read from the site because the fixture does not choose it.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, "
                                     "FK_UCRSystem) VALUES ('MTMAP', :Agency, 'MT')"),
                      {{QStringLiteral("Agency"), montana}});
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET ClearanceType = 9002"));
        // The update went past the open dataset, so the editor would otherwise go on with the old
        // row.
        dtmOffense->tblOFFENSE.Refresh();
        // The report has no city, so this rule would give an error if it were read. The "passed"
        // message below therefore shows that rules were skipped, not met.
        AddRule("Offense", 2, 0, "OC_CITY", "The city is required.");
        log.clear();
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Validation checks passed."));
        db::SetStatementLogForTesting(&log);
        editor.actValidateEditRules->trigger();
        db::SetStatementLogForTesting(nullptr);
        EXPECT_TRUE(RuleTablesRead(log).isEmpty());
    });
}

// Rules that clear and cut change copies: later rules see the changes, the
// report changes only in a finish or review run, under its flag.
TEST_F(ReportEditorValidationTest, ChangingRulesWriteOnlyInTheStepsThatMayChangeTheReport) {
    AddRule("Offense", 4, 0, "OFFDESC", "cleared");
    AddRule("Offense", 0, 0, "OC_STREET", "cut", 5);
    AddRule("Offense", 2, 0, "OFFDESC", "The description is required.");
    const QStringList before = ReportRow();
    const QStringList logBefore = LogRows();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.actValidateEditRules->trigger();
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->ErrorCount(), 1);
        // The on-demand run found the error on changed copies, yet neither the row nor the log has
        // moved.
        EXPECT_EQ(ReportRow(), before);
        EXPECT_EQ(LogRows(), logBefore);

        db::DataSet& report = dtmOffense->tblOFFENSE;
        const db::DataSet::Event kept = report.AfterPost;
        QList<bool> heldAtPosts;
        report.AfterPost = [&, kept](db::DataSet& d) {
            // Adds an entry for each post instead of setting one variable, so the list shows how
            // often the row was written as well as whether the flag was held each time.
            heldAtPosts << (editor.EditFlag().Active() && editor.EditFlag().ExclusiveLock() &&
                            FlagRows() == 1);
            if (kept) kept(d);
        };
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        EXPECT_FALSE(editor.ValidateAndMark(Mode::vmFinish, test::TestSite::UserName));
        report.AfterPost = kept;
        EXPECT_EQ(Window()->ErrorCount(), 1);
        // The window is still there, but an error leaves nothing to decide, so the run has
        // released the flag without waiting for it to be closed.
        EXPECT_EQ(FlagRows(), 0);
        // The changed row is written once, under the step's exclusive flag.
        EXPECT_EQ(heldAtPosts, QList<bool>{true});
    });
    const QStringList after = ReportRow();
    ASSERT_EQ(after.size(), 1);
    // The description before the first bar is gone, and ABCDEFGHIJ has been cut to its first five
    // characters. The changes are kept even though the run ended with an error.
    EXPECT_TRUE(after[0].startsWith(QStringLiteral("|ABCDE|"))) << after[0].toStdString();
    const QStringList logAfter = LogRows();
    // Just one entry more than at the start, although the rules ran twice: the on-demand run
    // logged nothing and the finish run logged its single write.
    ASSERT_EQ(logAfter.size(), logBefore.size() + 1);
    EXPECT_TRUE(logAfter.last().startsWith(QStringLiteral("1|OFFENSE|")))
        << logAfter.last().toStdString();
}

// The copies are kept between passes; each pass reads its table afresh with
// the statement the report's dataset holds then.
TEST_F(ReportEditorValidationTest, EachPassReadsTheTablesAfreshWithTheirCurrentStatements) {
    const QString message = QStringLiteral("The extra value should be entered.");
    AddRule("Off_Agencies", 2, 1, "Extra", "The extra value should be entered.");
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo, AgencyAbbrev) "
                                 "VALUES ('AG1', :No, 'SO')"),
                  {{QStringLiteral("No"), Number}});
    Open(Number, [&](TfrmOffenseReport&) {
        // Runs the table pass alone, without window or marks, and with a new result object each
        // time so that no message carries over. It looks for the exact rule message, which keeps a
        // complaint about a missing column from counting as a warning.
        const auto warned = [&] {
            TReportValidation run;
            ValidateReportTables(*dtmOffense, run);
            return std::any_of(run.Messages.begin(), run.Messages.end(),
                               [&](const TValidationMessage& m) { return m.Message == message; });
        };
        db::Query& agencies = dtmOffense->tblOff_Agencies;
        const QStringList statement = agencies.SQL();
        // The dataset is closed before its statement is replaced, and the number is bound again
        // for the new statement before it is opened.
        const auto reopen = [&](const QStringList& sql) {
            agencies.Close();
            agencies.SetSQL(sql);
            agencies.ParamByName(QStringLiteral("OffenseNo")).SetValue(Number);
            agencies.Open();
        };
        const auto withExtra = [](const char* extra) {
            return QStringList{QStringLiteral("SELECT *, %1 AS Extra FROM Off_Agencies")
                                   .arg(QLatin1String(extra)),
                               QStringLiteral("WHERE OffenseNo = :OffenseNo")};
        };
        // No such column yet: the rule complains of the field, not of its value.
        EXPECT_FALSE(warned());
        reopen(withExtra("''"));
        EXPECT_TRUE(warned());
        // Extra now repeats AgencyAbbrev, which is SO in the inserted row, so the rule is met.
        reopen(withExtra("AgencyAbbrev"));
        EXPECT_FALSE(warned());
        // The dataset stays open and still holds SO, but the pass warns. It must have read the
        // table itself, using the dataset's statement and not its rows.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Agencies SET AgencyAbbrev = NULL"));
        EXPECT_TRUE(warned());
        // With the first statement back, the column is gone again. A copy still shaped by the
        // previous statement would go on warning here.
        reopen(statement);
        EXPECT_FALSE(warned());
    });
}

// A table is read only when it has rules, as another connection left them
// at the time of the pass.
TEST_F(ReportEditorValidationTest, APassReadsOnlyTheTablesThatHaveRules) {
    const QString message = QStringLiteral("The agency should be entered.");
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Agencies (UniqueKey, OffenseNo) "
                                 "VALUES ('AG1', :No)"),
                  {{QStringLiteral("No"), Number}});
    Open(Number, [&](TfrmOffenseReport&) {
        // Returns whether the rule's message came up, and sets tableRead to whether the pass read
        // Off_Agencies itself. Statements on the rules view are left out, as looking up the rules
        // for a table is not the same as reading it.
        const auto pass = [&](bool& tableRead) {
            std::vector<db::LoggedStatement> log;
            TReportValidation run;
            db::SetStatementLogForTesting(&log);
            ValidateReportTables(*dtmOffense, run);
            db::SetStatementLogForTesting(nullptr);
            tableRead = std::any_of(log.begin(), log.end(), [](const db::LoggedStatement& s) {
                return s.sql.contains(QStringLiteral("Off_Agencies"), Qt::CaseInsensitive) &&
                       !s.sql.contains(QStringLiteral("vwtv_ValidationRules"));
            });
            return std::any_of(run.Messages.begin(), run.Messages.end(),
                               [&](const TValidationMessage& m) { return m.Message == message; });
        };
        // Starts as true so that the false below must come from the pass.
        bool read = true;
        EXPECT_FALSE(pass(read));
        EXPECT_FALSE(read);
        // Added while the report is open. The next pass finds it without reopening anything, so
        // rules must not be remembered from one pass to the next.
        AddRule("Off_Agencies", 2, 1, "AgencyAbbrev", "The agency should be entered.");
        EXPECT_TRUE(pass(read));
        EXPECT_TRUE(read);
    });
}

// The rules are those that change the report in a finish run. Here the required rule still reports
// the cleared description, which shows that the clearing took place on a copy while the row and
// the log stay as they were.
TEST_F(ReportEditorValidationTest, AViewOnlyUserValidatesWithoutChangingTheReport) {
    AddRule("Offense", 4, 0, "OFFDESC", "cleared");
    AddRule("Offense", 2, 0, "OFFDESC", "The description is required.");
    // Lowers the access granted in the constructor, and does so before Open makes the editor.
    site_.Execute(QStringLiteral("UserAccess"),
                  QStringLiteral("UPDATE AccessV4 SET LEVEL = 'LA' WHERE SECTION = "
                                 "'OFFENSE_REPORTS'"));
    const QStringList before = ReportRow();
    const QStringList logBefore = LogRows();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.actValidateEditRules->trigger();
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->ErrorCount(), 1);
    });
    EXPECT_EQ(ReportRow(), before);
    EXPECT_EQ(LogRows(), logBefore);
}

// A view that cannot be read must not pass for a view without rules, which would end in
// "Validation checks passed." The run has to show an error naming the view and leave no window, no
// flag and no disabled content behind.
TEST_F(ReportEditorValidationTest, AnUnreadableRulesViewStopsTheRunAndSaysSo) {
    db::SiteFile::Open(site_.SiteFile()).Execute(QStringLiteral("DROP VIEW vwtv_ValidationRules"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("vwtv_ValidationRules"));
        editor.actValidateEditRules->trigger();
        EXPECT_EQ(frmValidationRulesMsg, nullptr);
        EXPECT_TRUE(ContentEnabled(editor));
        EXPECT_EQ(FlagRows(), 0);
    });
}

}  // namespace
