// The case editor's own pages in the real report editor of the
// case-management variation, over the real case data module.
#include "attachments/faAttachments.h"
#include "documents/utLinkViewers.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "platform/ui/PageControl.h"
#include "supplements/CaseDaysSpinEdit.h"
#include "supplements/dmVolkery.h"
#include "supplements/faCaseEdit.h"
#include "supplements/fmCaseTaskDetails.h"
#include "supplements/fmCaseTeamDetails.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordingReportEditor.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace {

// The one report the fixture stores. Team, task and evidence rows belong to the case by carrying
// this number, so the evidence row stored under another number must not show up in the editor.
const QString Number = QStringLiteral("SO26OFF000001");
const QString OffenseDb = QStringLiteral("OFFENSE");

// 14 March 2026, 9:30.
TDateTime Clock() {
    // Dates count in days with the time as a fraction, so 9.5 / 24 adds nine and a half hours to
    // midnight. The time part is there on purpose: it lets the tests see whether stored dates are
    // whole days.
    return EncodeDate(2026, 3, 14) + 9.5 / 24;
}
TDateTime Today() {
    // Dropping the fraction leaves midnight of 14 March 2026. Expected dates are built by adding
    // whole days to it: Today() + 30 is 13 April 2026, and a date computed from the unrounded
    // clock would miss it by 9.5 hours.
    return std::floor(Clock());
}

// Holds one stored report, two weighted questions and two score bands, and opens that report in
// the real editor over a case module the fixture owns. A test grants the rights it needs, adds its
// own rows, and only then calls OpenCase, whose steps get the open editor and its case frame.
// Screen state is read through M() and Solvability(), stored state through Value().
class CaseEditorPagesTest : public test::ReportEditorTest {
protected:
    // The application identity and the RUN right come first because they put the program in the
    // case variation. Section rights such as SOLVABILITY are left to the tests, since several of
    // them check what a missing or limited right hides or refuses.
    CaseEditorPagesTest() {
        ConfigureApplicationIdentity(QStringLiteral("offense"), {QStringLiteral("/VOLKERY")});
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
        // The lead investigator, 00100, is also the employee number the tests log in with. Status
        // 8001 is the starting point the accept tests compare with, and 101 comes back later as
        // the lead's call number in the task list and in the refusal of a restricted case.
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0, "
                                      "INVASSNAME = 'TEST USER', INVASSNO = '101', "
                                      "INVASSPERNO = '00100'"));
        // Incremented before use, so Q1 is stored with SortOrder 1 and Q2 with 2. ClickAnswer
        // relies on that order: row 0 is the question worth 10 and row 1 the one worth 5.
        int sort = 0;
        for (const auto& [key, weight] : {std::pair{"Q1", 10}, std::pair{"Q2", 5}})
            Execute(QStringLiteral("INSERT INTO CfgSolvabilityQuestions (UniqueKey, QuestionText, "
                                   "Weight, SortOrder, Include) VALUES (:Key, :Key, :Weight, "
                                   ":Sort, 1)"),
                    {{QStringLiteral("Key"), QLatin1String(key)},
                     {QStringLiteral("Weight"), weight},
                     {QStringLiteral("Sort"), ++sort}});
        // 11 to 12 is a gap: no recommendation holds it.
        for (const auto& [key, low, high, status, suspense, review] :
             {std::tuple{"R1", 0, 10, 8001, 10, 20}, std::tuple{"R2", 13, 99, 8002, 30, 60}})
            Execute(QStringLiteral("INSERT INTO CfgSolvabilityRecommendations (UniqueKey, "
                                   "ScoreLow, ScoreHigh, CaseStatusChoiceID, SuspenseDays, "
                                   "ReviewDays) VALUES (:Key, :Low, :High, :Status, :S, :R)"),
                    {{QStringLiteral("Key"), QLatin1String(key)},
                     {QStringLiteral("Low"), low},
                     {QStringLiteral("High"), high},
                     {QStringLiteral("Status"), status},
                     {QStringLiteral("S"), suspense},
                     {QStringLiteral("R"), review}});
        InstallCaseEditFrame();
        // The lambda reads module_ when it is called, not now, so it can be installed while the
        // pointer is still empty. Until OpenCase has made the module it answers null.
        VolkeryDataModule.Install([this]() -> ICaseDataModule* { return module_.get(); });
    }
    // Tears down in the reverse of the order OpenCase builds: the editor goes first, while the
    // module its case frame reads from still exists, and the global pointer to the editor is
    // cleared with it. The identity is set back without the switch because it outlives the fixture
    // and would carry over to the next test.
    ~CaseEditorPagesTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        editor_.reset();
        frmOffenseReport = nullptr;
        module_.reset();
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }
    // Runs against the offense database. Rows of the configuration, employee and evidence
    // databases have to go through site_.Execute with their own database name.
    void Execute(const QString& sql, db::Parameters&& params = {}) {
        site_.Execute(OffenseDb, sql, std::move(params));
    }
    // Queries the database rather than an open data set, so an expectation on it shows that a
    // change was really posted. A field of the module's queries would show the new value even
    // while the edit was still pending.
    QVariant Value(const QString& sql) { return site_.Value(OffenseDb, sql, {}); }

    // The report opened in the case editor; the module is made before the
    // editor, as start-up makes it.
    void OpenCase(const std::function<void(TfrmOffenseReport&, TfraCaseEdit&)>& steps) {
        Window();
        // Made once per fixture and kept, so a second OpenCase in the same test would work with
        // the same module. The global dtmVolkery points at this same object and owns nothing.
        if (!module_) module_ = std::make_unique<TdtmVolkery>();
        dtmVolkery = module_.get();
        Open(Number, [&](TfrmOffenseReport& editor) {
            auto* frame = dynamic_cast<TfraCaseEdit*>(editor.CaseEditFrame());
            // ASSERT returns from this lambda only. If the case frame is not there, the steps are
            // skipped and the failure is recorded, but the test body goes on after OpenCase.
            ASSERT_NE(frame, nullptr);
            steps(editor, *frame);
        });
    }
    // Valid only once OpenCase has made the module; before that module_ is null. The same goes for
    // Solvability() below.
    TdtmVolkery& M() { return *module_; }
    db::Field& Solvability(const char* name) {
        return M().qryCaseSolvability.FieldByName(QString::fromLatin1(name));
    }
    // Flips the answer in the given grid row by writing its check state through the grid's model.
    // The present state is read first, so two calls on one row bring the answer back to where it
    // was. The page must already be open for editing.
    void ClickAnswer(TfraCaseEdit& frame, int row) {
        ui::DBGrid& grid = *frame.dcgSolvabilityQuestions;
        QAbstractItemModel& model = grid.Model();
        const QModelIndex cell = model.index(row, 0);
        const bool checked = model.data(cell, Qt::CheckStateRole).toInt() == Qt::Checked;
        // setData is called directly and does not by itself prove that a user could tick the box.
        // The flag check covers that: a grid still closed to editing fails here instead of seeming
        // to accept the answer.
        ASSERT_TRUE(model.flags(cell) & Qt::ItemIsUserCheckable);
        model.setData(cell, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    // Needs the full SOLVABILITY right, granted before OpenCase. The ASSERT leaves only this
    // helper, so after a failure the caller still runs on with a closed panel.
    void EditSolvability(TfraCaseEdit& frame) {
        test::Trigger(frame.actEditSolvability);
        ASSERT_TRUE(frame.pnlSolvability->isEnabled());
    }

    // Holds the message boxes a test is waiting for. An expectation is registered before the
    // action that raises the box, because the box is answered while that action is still running.
    test::ScriptedDialogs dialogs_;
    // Members are initialised before the constructor body runs, so the fixture's own rows are
    // already written under the fixed time. Without it the suspense and review dates would follow
    // the real day and no longer equal Today() plus the days.
    test::ScopedClock clock_{Clock()};
    std::unique_ptr<TdtmVolkery> module_;
};

// Follows the score through both bands and into the gap between them: 0, 10 and 15 while answers
// are added, 10 again when one is removed, and 12 after a weight is changed. Accepting in the
// middle copies status, days and dates from the band that holds the score.
TEST_F(CaseEditorPagesTest, AnswersMoveTheScoreAndTheRecommendationAndAcceptAppliesIt) {
    Grant(QStringLiteral("SOLVABILITY"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        EditSolvability(frame);
        // Both lambdas read the field anew on each call, since answering a question can move the
        // recommendation query to another row.
        auto score = [&] { return Solvability("Score").AsInteger(); };
        auto recommendation = [&] {
            return M()
                .qryCfgSolvabilityRecommendations.FieldByName(QStringLiteral("UniqueKey"))
                .AsString();
        };
        // No answer given is still a score: 0 lies in R1, which runs from 0 to 10, so there is a
        // recommendation to accept from the start.
        EXPECT_EQ(score(), 0);
        EXPECT_TRUE(frame.btnAcceptRecommendations->isEnabled());

        ClickAnswer(frame, 0);  // worth 10
        // 0 + 10 = 10 is the upper limit of R1, and the band includes its limits.
        EXPECT_EQ(score(), 10);
        EXPECT_EQ(recommendation(), "R1");
        // Space flips the current answer as a click does: 10 + 5 = 15.
        M().qryCaseSolvabilityResponses.Locate(QStringLiteral("QuestionFKey"),
                                               QStringLiteral("Q2"));
        // The key acts on the current row, not on a given one. That is why Q2 is located first;
        // without it the key could flip Q1 back off.
        QTest::keyClick(frame.dcgSolvabilityQuestions, Qt::Key_Space);
        EXPECT_EQ(score(), 15);
        EXPECT_EQ(recommendation(), "R2");
        // The total is posted as part of answering, without leaving the page or pressing another
        // button.
        EXPECT_EQ(Value(QStringLiteral("SELECT Score FROM CaseSolvability")).toInt(), 15);

        // The score of 15 lies in R2, which gives status 8002, 30 suspense days and 60 review
        // days. Counted from 14 March 2026 the dates become 13 April and 13 May.
        test::Click(frame.btnAcceptRecommendations);
        EXPECT_EQ(Value(QStringLiteral("SELECT OffenseStatus FROM Offense")).toInt(), 8002);
        EXPECT_EQ(Solvability("SuspenseDays").AsInteger(), 30);
        EXPECT_EQ(Solvability("SuspenseDate").AsDateTime(), Today() + 30);
        EXPECT_EQ(Solvability("ReviewDate").AsDateTime(), Today() + 60);
        // The box must follow the field when the value comes from the recommendation and not from
        // the box itself.
        EXPECT_EQ(frame.wdseSuspenseDays->value(), 30);

        // Q2 off: 10, in R1 again. With Q1 worth 12, Q2 on and off again
        // gives 12, in the gap: nothing to accept.
        ClickAnswer(frame, 1);
        EXPECT_EQ(score(), 10);
        // Changes the weight behind the open editor. Nothing on the page has seen it yet, so the
        // score stays at 10 until the answers are read again and one of them is flipped.
        Execute(QStringLiteral(
            "UPDATE CfgSolvabilityQuestions SET Weight = 12 WHERE UniqueKey = 'Q1'"));
        // Brings the new weight into the open answers and keeps the current row. The two clicks
        // that follow then give 12 + 5 = 17 and, with Q2 off again, 12.
        RefreshDataSetKeepPosition(M().qryCaseSolvabilityResponses);
        ClickAnswer(frame, 1);
        ClickAnswer(frame, 1);
        // Shows that the score is summed afresh from the ticked answers. Adding and subtracting
        // the weight of the flipped question alone would give 10 + 5 - 5 = 10 and miss the change
        // to Q1.
        EXPECT_EQ(score(), 12);
        // 12 is above R1, which ends at 10, and below R2, which starts at 13. With no band to
        // apply, the button has to be off.
        EXPECT_FALSE(frame.btnAcceptRecommendations->isEnabled());
    });
}

// The periods: arrows step an empty date from today, typing moves a date by
// the difference or starts an empty one from today.
TEST_F(CaseEditorPagesTest, ThePeriodsMoveTheirDates) {
    Grant(QStringLiteral("SOLVABILITY"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    OpenCase([&](TfrmOffenseReport& editor, TfraCaseEdit& frame) {
        EditSolvability(frame);
        TTvMSQuery& solvability = M().qryCaseSolvability;
        // Puts days and date into a known state through the data set, past the spin box. Edit is
        // called only from Browse because the record may already be in edit; the Post leaves it in
        // Browse for the next step.
        auto set = [&](QVariant days, QVariant date) {
            if (solvability.State() == db::DataSetState::Browse) solvability.Edit();
            Solvability("SuspenseDays").SetValue(days);
            Solvability("SuspenseDate").SetValue(date);
            solvability.Post();
        };
        TCaseDaysSpinEdit* spin = frame.wdseSuspenseDays;

        set(10, QVariant());
        // With no date to move, the step counts from today by the new number of days: 10 becomes
        // 11 and the date 25 March, not the day after today.
        spin->stepBy(1);
        EXPECT_EQ(Solvability("SuspenseDays").AsInteger(), 11);
        EXPECT_EQ(Solvability("SuspenseDate").AsDateTime(), Today() + 11);

        set(1, Today() + 1);
        // Stepping from 1 to 0 empties the date instead of leaving it on today, so a period of no
        // days has no date.
        spin->stepBy(-1);
        EXPECT_EQ(Solvability("SuspenseDays").AsInteger(), 0);
        EXPECT_TRUE(Solvability("SuspenseDate").IsNull());

        // Typing is played by setValue on the focused box. hasFocus() is true only in the active
        // window, hence the activation first; the ASSERT stops the steps if the platform gave no
        // focus, since the next expectations would then not be about typing.
        editor.activateWindow();
        spin->setFocus();
        ASSERT_TRUE(spin->hasFocus());
        set(10, Today() + 10);
        // From 10 to 20 the difference is 10 days, which takes the date from 24 March to 3 April.
        // The stored days are checked too, so the typed value is posted and does not just stand in
        // the box.
        spin->setValue(20);
        EXPECT_EQ(Solvability("SuspenseDate").AsDateTime(), Today() + 20);
        EXPECT_EQ(Value(QStringLiteral("SELECT SuspenseDays FROM CaseSolvability")).toInt(), 20);

        set(0, QVariant());
        // There is no date to move by the difference, so the typed 10 days start from today and
        // give 24 March.
        spin->setValue(10);
        EXPECT_EQ(Solvability("SuspenseDate").AsDateTime(), Today() + 10);
    });
}

// The status change and its audit row must be stored together or not at all. One accept is made to
// fail halfway, the next succeeds, and a third with nothing to change must add no row.
TEST_F(CaseEditorPagesTest, AcceptingAChangedStatusWritesOneAuditRowWithItsPost) {
    Grant(QStringLiteral("SOLVABILITY"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    // Matches the whole note with the old and the new status. A row written after the failed
    // attempt with 8002 as its old status would not be counted here.
    const QString logRows = QStringLiteral(
        "SELECT COUNT(*) FROM Off_Log WHERE EVENT = 1 AND EVENT_TABLE = 'OFFENSE' AND NOTE3 = "
        "'Offense status changed from 8001 to 8002'");
    OpenCase([&](TfrmOffenseReport& editor, TfraCaseEdit& frame) {
        EditSolvability(frame);
        // 15: the recommendation of status 8002.
        ClickAnswer(frame, 0);
        ClickAnswer(frame, 1);
        // A failing audit row (the second write: the report row, its audit
        // row, the solvability row) leaves the stored status and nothing
        // marked.
        db::FailSiteWriteForTesting(2);
        // The failure has to reach the user as an error box; the accept may not swallow it.
        dialogs_.Expect(core::MsgDlgType::Error, QString());
        test::Click(frame.btnAcceptRecommendations);
        // Zero turns the forced failure off, so that the second accept can go through and the
        // checks in between run undisturbed.
        db::FailSiteWriteForTesting(0);
        // The report row was written before the audit row failed, so finding 8001 here means that
        // the first write was taken back along with the second.
        EXPECT_EQ(Value(QStringLiteral("SELECT OffenseStatus FROM Offense")).toInt(), 8001);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Log")).toInt(), 0);
        // The event waiting for the next post must be cleared after a failure as well. Left
        // marked, it would go out with some later post of the report.
        EXPECT_EQ(dtmOffense->TransEvents()->evTransOffense.tvEVENT, NoPendingTransEvent);

        test::Click(frame.btnAcceptRecommendations);
        EXPECT_EQ(Value(QStringLiteral("SELECT OffenseStatus FROM Offense")).toInt(), 8002);
        // The retry logs the change from 8001, which also shows that the failed attempt did not
        // leave 8002 behind in the editor as the old status.
        EXPECT_EQ(Value(logRows).toInt(), 1);
        EXPECT_EQ(dtmOffense->TransEvents()->evTransOffense.tvEVENT, NoPendingTransEvent);
        // The same status again: no row.
        test::Click(frame.btnAcceptRecommendations);
        // Quitting posts whatever is still pending, so the count after it would also catch an
        // audit row held back by the third accept.
        editor.QuitEditing();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE NOTE3 LIKE "
                                       "'Offense status%'"))
                      .toInt(),
                  1);
    });
}

// LA is enough to see the page but not to edit it, and a section without any grant has no page at
// all.
TEST_F(CaseEditorPagesTest, LimitedSolvabilityShowsThePageButRefusesToEditIt) {
    Grant(QStringLiteral("SOLVABILITY"), QStringLiteral("LA"), QStringLiteral("VOLKERY"));
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        EXPECT_TRUE(frame.pcVolkery->TabVisible(frame.tsSolvability));
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("You do not have access to edit solvability."));
        test::Trigger(frame.actEditSolvability);
        EXPECT_FALSE(frame.pnlSolvability->isEnabled());
        // The questions start at the top of their box, however tall it grows.
        const QWidget& questions = *frame.dcgSolvabilityQuestions;
        // A hidden widget need not have been laid out, so its position would say nothing.
        // Visibility is therefore required before y() is compared with the top of the parent's
        // layout area.
        ASSERT_TRUE(questions.isVisible());
        EXPECT_EQ(questions.y(), questions.parentWidget()->layout()->contentsRect().top());
        // Neither ASSIGNMENTS nor EVIDENCE was granted to this user, so both tabs stay hidden.
        EXPECT_FALSE(frame.pcVolkery->TabVisible(frame.tsAssignments));
        EXPECT_FALSE(frame.pcVolkery->TabVisible(frame.tsRelatedEvidence));
    });
}

TEST_F(CaseEditorPagesTest, TheRestrictionNeedsALeadInvestigatorAndClearingRemovesItsRow) {
    Grant(QStringLiteral("ASSIGNMENTS"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    // The combo's choices come from the configuration database, so the level has to exist there
    // before the editor opens and 88001 can be picked.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, "
                                 "Priority) VALUES ('A1', 88, 88001, 'Investigators Only', 1)"));
    // MAX over no rows is null and COALESCE turns it into 0, so the query answers with a number
    // whether or not the case has a restriction row.
    const QString stored =
        QStringLiteral("SELECT COALESCE(MAX(AccessRestriction), 0) FROM CaseRestrictedAccess");
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        ASSERT_TRUE(frame.pnlAssignments->isEnabled());
        EXPECT_EQ(frame.lblAgency->text(), "SO");
        ui::DBLookupCombo* combo = frame.wwDLAccessRestriction;

        combo->SetLookupValue(88001);
        // Setting the value only fills the combo. Storing happens when the combo is left, so the
        // exit handler is called directly in place of moving the focus.
        frame.wwDLAccessRestrictionExit();
        EXPECT_EQ(Value(stored).toInt(), 88001);

        // A failing removal says so and shows the stored level.
        db::FailSiteWriteForTesting(1);
        dialogs_.Expect(core::MsgDlgType::Error, QString());
        combo->SetLookupValue(QVariant());
        frame.wwDLAccessRestrictionExit();
        db::FailSiteWriteForTesting(0);
        EXPECT_EQ(Value(stored).toInt(), 88001);
        // After the failed delete the combo goes back to 88001. If it stayed empty, the page would
        // show an open case while the stored row still restricts it.
        EXPECT_EQ(combo->LookupValue().toInt(), 88001);

        combo->SetLookupValue(QVariant());
        frame.wwDLAccessRestrictionExit();
        // Clearing deletes the row instead of storing an empty level. The count is used because
        // the query above gives 0 for a missing row and for a stored 0 alike.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM CaseRestrictedAccess")).toInt(), 0);

        // Without a lead investigator: the warning, nothing stored.
        TTvMSQuery& report = dtmOffense->tblOFFENSE;
        // The name is changed only in the open record and not posted. Two blanks are used to show
        // that a name of spaces counts as no lead investigator.
        report.Edit();
        report.FieldByName(QStringLiteral("INVASSNAME")).SetAsString(QStringLiteral("  "));
        dialogs_.Expect(core::MsgDlgType::Warning,
                        QStringLiteral("A lead investigator must be assigned before access to a "
                                       "case can be restricted.  "));
        combo->SetLookupValue(88001);
        frame.wwDLAccessRestrictionExit();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM CaseRestrictedAccess")).toInt(), 0);
        // Drops the blank name, so that closing the editor does not find a changed report to post.
        report.Cancel();
    });
}

TEST_F(CaseEditorPagesTest, TheLeadInvestigatorsTeamRowCanBeNeitherEditedNorDeleted) {
    Grant(QStringLiteral("ASSIGNMENTS"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    // The row matches the report's lead by employee number 00100 and has the role 111001. Being
    // the team's only row, it is the current one for both buttons.
    Execute(QStringLiteral("INSERT INTO CaseInvTeam (UniqueKey, CaseNumber, PerNo, RoleID) "
                           "VALUES ('T1', :No, '00100', 111001)"),
            {{QStringLiteral("No"), Number}});
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("Lead Investigator information cannot be modified"));
        test::Click(frame.btnTeamEdit);
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("Lead Investigator cannot be deleted"));
        // Only the notice is expected here. The question that comes before an ordinary delete must
        // not appear, and the count shows the row is still stored.
        test::Click(frame.btnTeamDelete);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM CaseInvTeam")).toInt(), 1);
    });
}

// The button works as a switch: the first press sets Completed and the date together, and the
// second takes the date away, leaving no completion date on a task that is open again.
TEST_F(CaseEditorPagesTest, CompleteStampsATaskAndASecondCompleteOpensItAgain) {
    Grant(QStringLiteral("ASSIGNMENTS"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    Execute(QStringLiteral("INSERT INTO CaseInvTasks (UniqueKey, CaseNumber, Description, "
                           "Completed) VALUES ('K1', :No, 'Canvass', 0)"),
            {{QStringLiteral("No"), Number}});
    const QString completed = QStringLiteral("SELECT DateCompleted FROM CaseInvTasks");
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        test::Click(frame.btnTaskComplete);
        EXPECT_FALSE(Value(completed).isNull());
        EXPECT_TRUE(M().qryCaseInvTasks.FieldByName(QStringLiteral("Completed")).AsBoolean());
        test::Click(frame.btnTaskComplete);
        EXPECT_TRUE(Value(completed).isNull());
    });
}

// Two items are stored but only E1 carries this case's number, so a single row proves the filter.
// Limited access is enough, since the page is for viewing.
TEST_F(CaseEditorPagesTest, TheEvidencePageListsTheCasesItemsWithTheirNumbers) {
    Grant(QStringLiteral("EVIDENCE"), QStringLiteral("LA"), QStringLiteral("VOLKERY"));
    for (const auto& [key, offense, archive] :
         {std::tuple{"E1", "SO26OFF000001", true}, std::tuple{"E2", "SO26OFF000009", false}})
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO Evp_Prp (UniqueKey, EvpNo, OffenseNo, Article, "
                                     "ARCHIVE, COURTNO, SNAME, NOTES) VALUES (:Key, :Key, :No, "
                                     "'GUN', :Archive, 'CF-1', 'DOE, JOHN', 'Sealed')"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("No"), QLatin1String(offense)},
                       {QStringLiteral("Archive"), archive}});
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actViewRelatedEvidence);
        EXPECT_EQ(frame.pcVolkery->ActivePage(), frame.tsRelatedEvidence);
        QAbstractItemModel& model = frame.grdEvidence->Model();
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.data(model.index(0, 0)).toString(), "E1");
        // Column 16 shows ARCHIVE, which is true for E1. The index depends on the grid's column
        // order, so adding or moving a column before it means changing the number here.
        EXPECT_EQ(model.data(model.index(0, 16), Qt::CheckStateRole).toInt(), Qt::Checked);
        // The box displays a state only; a user must not be able to tick it on this page.
        EXPECT_FALSE(model.flags(model.index(0, 16)) & Qt::ItemIsUserCheckable);
        // These texts sit outside the grid and follow its current row. They are found by object
        // name, so renaming one of them in the form breaks the lookup here.
        for (const auto& [name, text] :
             {std::pair{"dtxEvidenceCOURTNO", "CF-1"}, std::pair{"dtxEvidenceSNAME", "DOE, JOHN"},
              std::pair{"dtxEvidenceNOTES", "Sealed"}})
            EXPECT_EQ(frame.findChild<ui::DBText*>(QLatin1String(name))->text(), text) << name;
    });
}

}  // namespace

// The team and task dialogs over the case's rows, with the employee lookup
// answered by the test.
class CaseAssignmentsTest : public CaseEditorPagesTest {
protected:
    // Runs after the base constructor, so the report already exists. RIVERA is stored as an
    // analyst on the team and OKAFOR is left outside it; the tests depend on that difference for
    // adding a member, for the list a task offers and for who may open a restricted case.
    CaseAssignmentsTest() {
        Grant(QStringLiteral("ASSIGNMENTS"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
        AddUser(QStringLiteral("RIVERA"), QStringLiteral("00400"), QStringLiteral("412"));
        AddUser(QStringLiteral("OKAFOR"), QStringLiteral("00300"), QStringLiteral("305"));
        site_.Execute(QStringLiteral("EMPMAST"), QStringLiteral("UPDATE EmpMast SET Hide = 0"));
        Execute(
            QStringLiteral("INSERT INTO CfgCaseRoles (UniqueKey, ChoiceID, Description, "
                           "Include, Priority) VALUES ('R1', 111001, 'Lead Investigator', 1, "
                           "1), ('R2', 111002, 'Analyst', 1, 2)"));
        Execute(QStringLiteral("INSERT INTO CaseInvTeam (UniqueKey, CaseNumber, PerNo, RoleID) "
                               "VALUES ('T2', :No, '00400', 111002)"),
                {{QStringLiteral("No"), Number}});
    }
    ~CaseAssignmentsTest() override {
        // The handlers hold this fixture and locals of the test by reference. They are registered
        // under the form's name and would otherwise still answer that form in a later test.
        for (const char* form : {"TfrmSearchEmpMast", "TfrmCaseTeamDetails", "TfrmCaseTaskDetails"})
            ui::ClearModalHandler(QLatin1String(form));
    }
    // The lookup picks that employee and notes its caption and seed.
    void PickEmployee(const QString& perNo) {
        // The handler stays in place until another replaces it, so it must be installed before the
        // click that opens the lookup. perNo is captured by value because the handler runs after
        // this function has returned. An empty perNo cancels the lookup instead of picking
        // someone.
        ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [this, perNo](QDialog& dialog) {
            auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
            form.show();
            // Each opening adds one entry of caption, bar and seed, such as "Investigative Team
            // Member Lookup|R". Nothing after the bar means the lookup was opened without a typed
            // letter.
            lookups_ << form.windowTitle() + u'|' + form.edName->text();
            if (perNo.isEmpty()) return static_cast<int>(QDialog::Rejected);
            EXPECT_TRUE(form.qryEmpMast.Locate(QStringLiteral("PerNo"), perNo));
            form.accept();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // A new main window, logged in as that user with the rights to run the
    // case variation, lists the case and opens it: answers whether it
    // reached the report editor.
    bool MainWindowOpensTheCaseAs(const QString& user) {
        // Rights are granted by employee number while the login uses the name, so the number is
        // read first. It also serves below to check who the new window belongs to.
        const QString perNo =
            site_
                .Value(QStringLiteral("EMPMAST"),
                       QStringLiteral("SELECT PerNo FROM Users WHERE UserName = :User"),
                       {{QStringLiteral("User"), user}})
                .toString();
        // The usual test user has these rights from the fixture. The others get them here, so that
        // a refusal comes from the restriction on the case and not from a missing right to run the
        // program.
        if (perNo != test::TestSite::PerNo) {
            GrantTo(perNo, QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
                    QStringLiteral("FA"));
            GrantTo(perNo, QStringLiteral("VOLKERY"), QStringLiteral("RUN"), QStringLiteral("FA"));
        }
        // The old window and then its access module are removed and the global pointers cleared,
        // so the next Show() has to log in again instead of going on with the previous user.
        window_.reset();
        frmOFF = nullptr;
        access_.reset();
        dtmAccess = nullptr;
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [user](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            form.edtUserName->setText(user);
            form.edtPassword->setText(Password);
            test::Click(form.btnLogin);
            return form.result();
        });
        // Takes the place of the real report editor and records each call to it. It must exist
        // before the open action; whether anything was recorded is the answer this function
        // returns.
        test::RecordingReportEditor editor;
        TfrmOFF& window = Show();
        frmOFF = &window;
        // If the login had failed or kept the earlier user, the result below would be about the
        // wrong person.
        EXPECT_EQ(window.xsUserPerNo, perNo);
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_F8);
        EXPECT_EQ(dtmOffense->tblOffenseMain.FieldByName(QStringLiteral("OFFENSENO"))
                      .AsString()
                      .trimmed(),
                  Number);
        test::Trigger(window.actOpen);
        return !editor.Calls.empty();
    }
    // Gives each row as employee number, bar and role, for example "00400|111002". Sorting by
    // number keeps the comparison independent of the order in which members were added.
    QStringList Team() {
        return site_.Rows(OffenseDb,
                          QStringLiteral("SELECT PerNo, RoleID FROM CaseInvTeam ORDER BY PerNo"));
    }

    // Collects every lookup opened during the test, in order and without being cleared, so a test
    // can check the second opening by its index.
    QStringList lookups_;
};

// Takes one member through the whole path: OKAFOR is added with the lookup, edited and cancelled,
// then deleted after a first refusal. RIVERA's row must come through all of it unchanged.
TEST_F(CaseAssignmentsTest, TeamMembersAreAddedEditedAndDeletedThroughTheLookup) {
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        PickEmployee(QStringLiteral("00300"));
        ui::SetModalHandler(QStringLiteral("TfrmCaseTeamDetails"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmCaseTeamDetails&>(dialog);
            form.show();
            test::Click(form.btnSelectMember);
            // Name and call number are filled in from the employee the lookup picked; 305 is the
            // number OKAFOR was created with.
            EXPECT_EQ(form.edMemberName->text(), "OKAFOR USER");
            EXPECT_EQ(form.lblCallNo->text(), "305");
            form.dlcRole->SetLookupValue(111002);
            test::Click(form.btnOK);
            return form.result();
        });
        test::Click(frame.btnTeamAdd);
        EXPECT_EQ(Team(), (QStringList{"00300|111002", "00400|111002"}));
        EXPECT_EQ(lookups_, QStringList{"Investigative Team Member Lookup|"});

        // A letter typed into the name seeds the lookup; Cancel keeps the row.
        M().qryCaseInvTeam.Locate(QStringLiteral("PerNo"), QStringLiteral("00300"));
        ui::SetModalHandler(QStringLiteral("TfrmCaseTeamDetails"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmCaseTeamDetails&>(dialog);
            form.show();
            EXPECT_EQ(form.edMemberName->text(), "OKAFOR USER");
            QTest::keyClick(form.edMemberName, Qt::Key_R);
            test::Click(form.btnCancel);
            return form.result();
        });
        // The lookup picks someone other than the row's own member, so that Cancel has a real
        // change to discard. Had it picked 00300 again, an edit stored by mistake would go
        // unnoticed.
        PickEmployee(QStringLiteral("00100"));
        test::Click(frame.btnTeamEdit);
        // value(1) answers an empty string when there was no second lookup, so a missing one fails
        // the comparison instead of reading past the end of the list.
        EXPECT_EQ(lookups_.value(1), "Investigative Team Member Lookup|R");
        EXPECT_EQ(Team(), (QStringList{"00300|111002", "00400|111002"}));

        // Delete works on the current row. Locating OKAFOR again makes sure the added member is
        // the one removed, wherever the edit left the position.
        M().qryCaseInvTeam.Locate(QStringLiteral("PerNo"), QStringLiteral("00300"));
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Are you sure you want to delete this record?"),
                        core::ModalResult::No);
        test::Click(frame.btnTeamDelete);
        EXPECT_EQ(Team().size(), 2);
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Are you sure you want to delete this record?"),
                        core::ModalResult::Yes);
        test::Click(frame.btnTeamDelete);
        EXPECT_EQ(Team(), QStringList{"00400|111002"});
    });
}

TEST_F(CaseAssignmentsTest, ATaskChoosesFromTheCasePeopleOrThroughTheLookupForEveryEmployee) {
    // The task belongs to 00300, who is neither the lead nor on the team. That makes the edit
    // further down start with the list of all employees.
    Execute(QStringLiteral("INSERT INTO CaseInvTasks (UniqueKey, CaseNumber, Description, "
                           "AssignedToPerNo, Completed) VALUES ('K1', :No, 'Canvass', '00300', 0)"),
            {{QStringLiteral("No"), Number}});
    const QString tasks = QStringLiteral("SELECT COUNT(*) FROM CaseInvTasks");
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        // A new task offers the case people; Cancel leaves the list as it was.
        ui::SetModalHandler(QStringLiteral("TfrmCaseTaskDetails"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmCaseTaskDetails&>(dialog);
            form.show();
            // The ticked box stands for the short list of the case's own people, and a new task
            // starts with it.
            EXPECT_TRUE(form.cbExpandedList->isChecked());
            EXPECT_EQ(form.wdlcInvTasksAssignedTo->ListDataSet(), &M().qryCaseInvTeamLookup);
            // The case people under the titles, each column as many
            // characters wide as it is given and its title whole.
            [&form] {
                ui::DBLookupCombo& assignedTo = *form.wdlcInvTasksAssignedTo;
                assignedTo.showPopup();
                auto* list = qobject_cast<QTableView*>(assignedTo.view());
                // ASSERT can only be used in a function that returns nothing, while the dialog
                // handler has to return a result. The checks therefore sit in a lambda of their
                // own, and a failure leaves just that lambda, so Cancel is still clicked.
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(list->horizontalHeader()->isVisible());
                QStringList titles, rows;
                const int digit = list->fontMetrics().horizontalAdvance(u'0');
                // Pairs of column and width in characters. With digits 8 pixels wide, column 0
                // must measure between 40 * 8 = 320 and 41 * 8 = 328 pixels, unless its title
                // needs more; then the title sets both limits.
                for (const auto& [column, characters] : {std::pair{0, 40}, {1, 5}, {2, 4}}) {
                    titles << list->model()->headerData(column, Qt::Horizontal).toString();
                    const int title = list->horizontalHeader()->sectionSizeHint(column);
                    EXPECT_GE(list->columnWidth(column), std::max(characters * digit, title));
                    EXPECT_LE(list->columnWidth(column), std::max((characters + 1) * digit, title));
                }
                for (int row = 0; row < list->model()->rowCount(); ++row)
                    rows << QStringList{list->model()->index(row, 0).data().toString(),
                                        list->model()->index(row, 1).data().toString(),
                                        list->model()->index(row, 2).data().toString()}
                                .join(u'|');
                EXPECT_EQ(titles, (QStringList{"Name", "Call No", "Agency"}));
                // The lead investigator is offered although he has no row in CaseInvTeam, so the
                // list joins the team with the lead named on the report.
                EXPECT_EQ(rows, (QStringList{"RIVERA USER|412|SO", "TEST USER|101|"}));
                assignedTo.hidePopup();
            }();
            test::Click(form.btnCancel);
            return form.result();
        });
        test::Click(frame.btnTaskAdd);
        EXPECT_EQ(Value(tasks).toInt(), 1);
        // Checks the open data set besides the table: Cancel must also remove the new row that was
        // never posted.
        EXPECT_EQ(M().qryCaseInvTasks.RecordCount(), 1);

        // Assigned outside the team: every employee, through the lookup
        // seeded with the letter typed.
        PickEmployee(QStringLiteral("00400"));
        ui::SetModalHandler(QStringLiteral("TfrmCaseTaskDetails"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmCaseTaskDetails&>(dialog);
            form.show();
            // The assigned employee is not in the short list, so the dialog opens with the box off
            // and every employee on offer; otherwise the present assignment could not be shown.
            EXPECT_FALSE(form.cbExpandedList->isChecked());
            EXPECT_EQ(form.wdlcInvTasksAssignedTo->ListDataSet(), &M().qryEmpMastInvTeamLookup);
            // Typed in lower case, the seed arrives in capitals.
            QTest::keyClick(form.wdlcInvTasksAssignedTo, 'r');
            test::Click(form.btnOK);
            return form.result();
        });
        test::Click(frame.btnTaskEdit);
        // A single entry also shows that the cancelled new task above opened no lookup.
        EXPECT_EQ(lookups_, QStringList{"Investigative Team Tasks Lookup|R"});
        EXPECT_EQ(
            site_.Value(OffenseDb, QStringLiteral("SELECT AssignedToPerNo FROM CaseInvTasks"), {})
                .toString(),
            "00400");
    });
}

TEST_F(CaseEditorPagesTest, LinkViewerPagesFollowTheTreeAndTheCADCallPageGoesToTheExporter) {
    Grant(QStringLiteral("CADCALL"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    // Parameters shared by the four procedures below: the report and the user go in, and the
    // record count, the access and the number of urgent records come out.
    const QString outputs = QStringLiteral(
        "@OffenseNo varchar(15), @PerNo varchar(10), @RecordCount int OUTPUT, "
        "@UserHasAccess bit OUTPUT, @HighPriorityRecords int OUTPUT");
    // Each procedure stands for one case of a page: records present, no records, urgent records,
    // and records the user may not see. The numbers go into the body as its output values; its
    // second SELECT returns the report and user it was given.
    for (const auto& [name, records, access, priority] :
         {std::tuple{"CaseCall", 1, 1, 0}, std::tuple{"CaseNone", 0, 1, 0},
          std::tuple{"CaseHot", 2, 1, 1}, std::tuple{"CaseHidden", 1, 0, 0}})
        site_.Execute(
            QStringLiteral("CFG"),
            QStringLiteral("INSERT INTO CfgSiteProcedure (UniqueKey, ProcedureName, Parameters, "
                           "Body, Enabled) VALUES (:Name, :Name, :Parameters, :Body, 1)"),
            {{QStringLiteral("Name"), QLatin1String(name)},
             {QStringLiteral("Parameters"), outputs},
             {QStringLiteral("Body"),
              QStringLiteral("SELECT :RecordCount = %1, :UserHasAccess = %2, "
                             ":HighPriorityRecords = %3\n"
                             "SELECT :OffenseNo AS OffenseNo, :PerNo AS PerNo")
                  .arg(records)
                  .arg(access)
                  .arg(priority)}});
    // The first title is written in lower case and must still be taken as the CAD call page.
    // Warrants is stored before Secret, so the expected page order shows sorting by title and not
    // by key.
    for (const auto& [key, title, procedure] :
         {std::tuple{"V1", "cad call", "CaseCall"}, std::tuple{"V2", "Documents", "CaseNone"},
          std::tuple{"V3", "Warrants", "CaseHot"}, std::tuple{"V4", "Secret", "CaseHidden"}})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgLinkView (UniqueKey, LinkType, Title, "
                                     "Description, StoredProcName, Enabled) VALUES (:Key, "
                                     "'VOLKERY', :Title, 'About', :Procedure, 1)"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("Title"), QLatin1String(title)},
                       {QStringLiteral("Procedure"), QLatin1String(procedure)}});
    // Borrowed: the exporter belongs to whoever asked for it, and the pointer is good only while
    // that owner lives. It is therefore used only inside OpenCase.
    test::RecordingCaseExport* exporter = nullptr;
    CreateCaseExport.Install([&](TTvSQLDatabase&, QWidget*) -> std::unique_ptr<ICaseExport> {
        auto made = std::make_unique<test::RecordingCaseExport>();
        exporter = made.get();
        return made;
    });
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        ui::PageControl& pages = *frame.pcAssociatedReports;
        ASSERT_EQ(pages.PageCount(), 5);
        QStringList shown;
        // Starts at 1 because the first page is not a link viewer. The four from the table follow
        // it.
        for (int i = 1; i < pages.PageCount(); ++i) {
            QWidget* page = pages.Pages(i);
            EXPECT_EQ(pages.PageTag(page), 1);
            shown << pages.Caption(page) + u'=' + QString::number(pages.ImageIndex(page)) +
                         (page->isEnabled() ? QString() : QStringLiteral(" disabled"));
        }
        // The image tells the state of a page: 0 without records, 1 with records, 2 with urgent
        // ones. Secret has a record and so image 1, but without access its page is disabled.
        EXPECT_EQ(shown,
                  (QStringList{"cad call=1", "Documents=0", "Secret=1 disabled", "Warrants=2"}));
        QStringList items;
        for (int i = 0; i < frame.tvAssociatedReportsPages->topLevelItemCount(); ++i)
            items << frame.tvAssociatedReportsPages->topLevelItem(i)->text(0);
        // The tree leaves out Secret, the page the user has no access to, although its tab exists.
        // The viewer pages come after the two entries of the program's own.
        EXPECT_EQ(items, (QStringList{"Linked Offense Reports", "Involvement", "cad call",
                                      "Documents", "Warrants"}));
        ASSERT_NE(frame.CADCallTabSheet(), nullptr);
        ASSERT_NE(exporter, nullptr);
        // The whole list is compared, so the test also fails if another page, or the same page
        // twice, is handed over.
        EXPECT_EQ(exporter->cadPages, std::vector<QWidget*>{frame.CADCallTabSheet()});
        // The procedure had the report and the user.
        TTvMSLinkViewer& viewer = frame.CADCallTabSheet()->LinkViewer();
        EXPECT_EQ(viewer.GetStrParam(QStringLiteral("OffenseNo"), QString(), true).trimmed(),
                  Number);
        EXPECT_EQ(viewer.GetStrParam(QStringLiteral("PerNo"), QString(), true), "00100");
        EXPECT_EQ(viewer.SharedProperties()->value(QStringLiteral("UserName")).toString(),
                  test::TestSite::UserName);

        ASSERT_TRUE(frame.actViewCadCall->isVisible());
        test::Trigger(frame.actViewCadCall);
        EXPECT_EQ(frame.pcVolkery->ActivePage(), frame.tsAssociatedReports);
        EXPECT_EQ(pages.ActivePage(), frame.CADCallTabSheet());
        EXPECT_EQ(frame.pnlAssociatedReportsPageTitle->text(), " cad call");
    });
    // The installed lambda refers to a local of this test and must be gone before the test
    // returns. A failed ASSERT above leaves only the inner lambda, so this line is still reached.
    CreateCaseExport.Reset();
}

// The three edit actions with full rights: the panel opens behind the
// report's edit flag, and quitting closes it and posts what was pending;
// while another workstation holds the flag, the refusal names its user.
TEST_F(CaseAssignmentsTest, TheEditActionsOpenTheirPanelsOnlyBehindTheReportsFlag) {
    for (const char* section : {"SOLVABILITY", "ATTACHMENTS"})
        Grant(QLatin1String(section), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    OpenCase([&](TfrmOffenseReport& editor, TfraCaseEdit& frame) {
        // The attachments frame tells by itself whether it is open for editing; the other two
        // pages show it by whether their panel is enabled.
        const auto opened = [&frame](QAction* action) {
            if (action == frame.actEditAttachments) return frame.fraAttachments1->EditingEnabled();
            return (action == frame.actEditSolvability ? frame.pnlSolvability
                                                       : frame.pnlAssignments)
                ->isEnabled();
        };
        for (QAction* action :
             {frame.actEditSolvability, frame.actEditAssignments, frame.actEditAttachments}) {
            SCOPED_TRACE(action->objectName().toStdString());
            test::Trigger(action);
            EXPECT_TRUE(opened(action));
            EXPECT_NE(frame.ActivePanel(), nullptr);
            // Besides being checked itself, quitting gives the flag back, so each action in the
            // loop starts from a closed editor.
            editor.QuitEditing();
            EXPECT_FALSE(opened(action));
            EXPECT_EQ(frame.ActivePanel(), nullptr);
        }

        // A pending answer is posted when editing is quit.
        test::Trigger(frame.actEditSolvability);
        TTvMSQuery& answers = M().qryCaseSolvabilityResponses;
        // The record is left in edit without a Post, so the stored answer below can only come from
        // quitting.
        answers.Edit();
        answers.FieldByName(QStringLiteral("Answer")).SetAsBoolean(true);
        editor.QuitEditing();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM CaseSolvabilityResponses WHERE "
                                       "Answer = 1"))
                      .toInt(),
                  1);

        // The flag is held by a separate process working on the same site as employee 00300, which
        // plays the other workstation.
        test::ChildProcess other(QStringLiteral("hold-report-flag"),
                                 {site_.Root(), QStringLiteral("00300"), Number});
        // Waiting for this line makes sure the flag is taken before the first action is tried.
        // Without it the editor could get there first and the refusal would not come.
        ASSERT_EQ(other.ReadLine(), u"held");
        for (QAction* action :
             {frame.actEditSolvability, frame.actEditAssignments, frame.actEditAttachments}) {
            SCOPED_TRACE(action->objectName().toStdString());
            dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("OKAFOR USER"));
            test::Trigger(action);
            EXPECT_FALSE(opened(action));
            EXPECT_EQ(frame.ActivePanel(), nullptr);
        }
        // Lets the other process finish. Its exit code is checked so that a failure on that side
        // fails this test too.
        other.WriteLine(QStringLiteral("done"));
        EXPECT_EQ(other.Wait(), 0);
    });
}

// A restricted case opens for its lead investigator, its reporting officer
// and its team: a member added on the page may open it from then on, from the
// main window of that member's own login; anyone else is refused there.
TEST_F(CaseAssignmentsTest, ARestrictedCaseOpensOnlyForItsPeopleAndTheMembersAddedOnThePage) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, "
                                 "Priority) VALUES ('A1', 88, 88001, 'Investigators Only', 1)"));
    AddUser(QStringLiteral("PARKER"), QStringLiteral("00500"), QStringLiteral("508"));
    AddUser(QStringLiteral("STRANGER"), QStringLiteral("00999"), QStringLiteral("999"));
    // Makes PARKER the reporting officer. The fixture stores a single report, so the update needs
    // no condition. PARKER is not on the team and can be admitted only through this field.
    Execute(QStringLiteral("UPDATE Offense SET OFFREPPERNO = '00500', OFFREPNAME = 'PARKER USER'"));
    OpenCase([&](TfrmOffenseReport&, TfraCaseEdit& frame) {
        test::Trigger(frame.actEditAssignments);
        frame.wwDLAccessRestriction->SetLookupValue(88001);
        frame.wwDLAccessRestrictionExit();
        // Asks the access rule directly for an employee number, which allows the same person to be
        // checked before and after joining the team.
        const auto admits = [](const char* perNo) {
            return HasOffenseAccess(Number, QLatin1String(perNo));
        };
        EXPECT_TRUE(admits("00100"));   // the lead investigator
        EXPECT_TRUE(admits("00400"));   // on the team
        EXPECT_FALSE(admits("00300"));  // not yet
        PickEmployee(QStringLiteral("00300"));
        ui::SetModalHandler(QStringLiteral("TfrmCaseTeamDetails"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmCaseTeamDetails&>(dialog);
            form.show();
            test::Click(form.btnSelectMember);
            // OK is pressed without choosing a role: being on the team is enough to be admitted.
            test::Click(form.btnOK);
            return form.result();
        });
        test::Click(frame.btnTeamAdd);
        EXPECT_TRUE(admits("00300"));
        EXPECT_FALSE(admits("00999"));
    });

    const struct {
        const char* user;
        bool opens;
    } logins[] = {{"TESTUSER", true},  // the lead investigator
                  {"PARKER", true},    // the reporting officer
                  {"RIVERA", true},    // on the team
                  {"OKAFOR", true},    // added on the page
                  {"STRANGER", false}};
    // Runs after the editor has closed, so the answers rest on what was stored: the restriction,
    // the reporting officer and the new team row.
    for (const auto& login : logins) {
        SCOPED_TRACE(login.user);
        // Only the refused login waits for the warning. Its name and call number, TEST USER and
        // 101, are those of the lead investigator on the report.
        if (!login.opens)
            dialogs_.Expect(core::MsgDlgType::Warning,
                            QStringLiteral("Offense ") + Number +
                                QStringLiteral(" has restricted access.\n\rSee Lead Investigator "
                                               "TEST USER\n\r Call No: 101"));
        EXPECT_EQ(MainWindowOpensTheCaseAs(QLatin1String(login.user)), login.opens);
    }
}
