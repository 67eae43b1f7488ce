// The report editor's narratives section: the order of added and moved
// narratives, who may open, print and delete an investigative one, the
// colours, the print and the full-text index kept in step.
#include "foundation/utDataRoutines.h"
#include "involvements/fmOffNarrative.h"
#include "offense/dmOffense.h"
#include "offense/rptOffNar.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>

using core::ModalResult;
using core::MsgDlgType;
using test::TestSite;

namespace {

// The rights test turns this into another agency's report by changing the site's agency
// abbreviation, not the number.
const QString Number = QStringLiteral("SO26OFF000001");

// ---------------------------------------------------------------------------
// The next sort order, a pure function.

struct SortOrderCase {
    const char* name;
    // In the section's order, the last row at the end; an empty optional is a row whose sort order
    // is null.
    std::vector<std::optional<int>> orders;
    int next;
};

// The cases agree with one more than the larger of the last order and the row count: {2, 5, 7}
// gives 7 + 1 = 8, while {1, 1, 1} gives 3 + 1 = 4. A null last order leaves the count to decide,
// so {1, null} gives 3.
TEST(NextNarrativeSortOrder, FollowsTheLastAndCountsTheRows) {
    const SortOrderCase cases[] = {
        {"none", {}, 1},
        {"three with the last at 1", {1, 1, 1}, 4},
        {"three with the last at 7", {2, 5, 7}, 8},
        {"a last without order", {1, std::nullopt}, 3},
        {"one at 1", {1}, 2},
    };
    for (const SortOrderCase& c : cases)
        EXPECT_EQ(NextNarrativeSortOrder(c.orders), c.next) << c.name;
}

// ---------------------------------------------------------------------------
// The editor with a narrative editor that records its calls; the test says
// what it answers and does when shown.

struct NarrativeEditorScript {
    // The answer IsNarrativeEditable gives; false makes an add stop before the editor is shown.
    bool editable = true;
    // Runs inside ShowModal in the user's place, and so may fill and post the narrative being
    // added.
    std::function<void()> onShow;
    // The calls in the order they came, kept here and not in the editor so that a test can read
    // them after the editor is gone.
    QStringList calls;
};

// Refers to a script owned by the fixture and must not outlive it. The report editor owns this
// object through the factory's unique_ptr, which is why the fixtures destroy that editor in their
// destructors.
class RecordingNarrativeEditor : public INarrativeEditor {
public:
    explicit RecordingNarrativeEditor(NarrativeEditorScript& AScript) : script_(AScript) {}
    QWidget* Form() override { return &form_; }
    bool xbNewNar() const override { return newNar_; }
    void SetxbNewNar(bool AValue) override { newNar_ = AValue; }
    bool IsNarrativeEditable() override {
        script_.calls << QStringLiteral("IsNarrativeEditable");
        return script_.editable;
    }
    // The call is recorded before onShow runs, with a suffix that tells an add from a view. The
    // result is 1 whatever onShow did.
    int ShowModal() override {
        script_.calls << (newNar_ ? QStringLiteral("ShowModal new") : QStringLiteral("ShowModal"));
        if (script_.onShow) script_.onShow();
        return 1;
    }

private:
    NarrativeEditorScript& script_;
    QWidget form_;
    bool newNar_ = false;
};

// A template over the site, so that the small test site and the demo site share the helpers.
// Members of the base need this-> because the base depends on the template parameter.
template <typename Site>
class NarrativesFixture : public test::ReportEditorFixture<Site> {
protected:
    NarrativesFixture() {
        // Replaces the factory through which the report editor gets its narrative editor. The
        // count shows whether one editor is reused or a new one is made for each add.
        CreateNarrativeEditor.Install([this](IReportEditorHost&) -> std::unique_ptr<INarrativeEditor> {
            ++editorsMade_;
            return std::make_unique<RecordingNarrativeEditor>(script_);
        });
    }
    ~NarrativesFixture() override {
        ui::ClearModalHandler(QStringLiteral("QPrintPreviewDialog"));
        // Disarms a write failure that a test stopped by a failed assertion may have left set for
        // the tests after it.
        db::FailSiteWriteForTesting(0);
        // The editor is a member of the base class and would otherwise be destroyed after script_,
        // to which its narrative editor refers.
        this->editor_.reset();
        CreateNarrativeEditor.Reset();
    }

    // Inserts straight into the table, past the editor and its defaults. DATE and TIME both get
    // the full date-time, the number fills both number columns, and an invalid QVariant as order
    // stores a null. The report key is K plus the number, the same form an added narrative gets.
    void Narrative(const QString& key, const QString& text, const QVariant& order,
                   const char* type = "I", const char* date = "2026-03-01 08:00",
                   bool finished = true, bool approved = true,
                   const QString& number = Number) {
        this->site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                           "OffenseReportUniqueFKey, TYPE, NARRATIVE, OFFREPNAME, OFFREPNO, "
                           "OFFREPPERNO, FINISHED, Approved, SORTORDER, DATE, TIME) VALUES (:Key, "
                           ":No, :No, :Report, :Type, :Text, 'TEST USER', '101', '00100', "
                           ":Finished, :Approved, :Order, :Date, :Date)"),
            {{QStringLiteral("Key"), key},
             {QStringLiteral("No"), number},
             {QStringLiteral("Report"), QStringLiteral("K") + number},
             {QStringLiteral("Type"), QLatin1String(type)},
             {QStringLiteral("Text"), text},
             {QStringLiteral("Finished"), finished},
             {QStringLiteral("Approved"), approved},
             {QStringLiteral("Order"), order},
             {QStringLiteral("Date"), QLatin1String(date)}});
    }
    // The narratives' keys in the section's order, with their sort orders.
    QStringList Order() {
        // Read from the table, not from the open dataset, so it shows what was stored. A row reads
        // like A|1.
        return this->site_.Rows(QStringLiteral("OFFENSE"),
                                QStringLiteral("SELECT UNIQUEKEY, SORTORDER FROM Off_Nar ORDER BY "
                                               "SORTORDER, DATE, TIME"));
    }
    // CONTAINS is answered by the full-text index, so a narrative missing here may still be in the
    // table. The tests use this to see whether index and table agree.
    QStringList Found(const QString& words) {
        return this->site_.Rows(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT UNIQUEKEY FROM Off_Nar WHERE CONTAINS(Narrative, :Words)"),
            {{QStringLiteral("Words"), words}});
    }
    QStringList Log(int event) {
        return this->site_.Rows(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT KEY1, USER_ID, NOTE1, NOTE2 FROM Off_Log WHERE EVENT = :Event "
                           "AND EVENT_TABLE = 'OFF_NAR'"),
            {{QStringLiteral("Event"), event}});
    }
    // The key under the dataset's cursor, which tells whether the user is still on the same
    // narrative after a move or a delete.
    QString Current() {
        return dtmOffense->tblOFF_NAR.FieldByName(QStringLiteral("UniqueKey")).AsString();
    }
    // Opens the narratives section and runs the steps with the report open.
    void InSection(const std::function<void(TfrmOffenseReport&)>& steps,
                   const QString& number = Number) {
        this->Open(number, [&](TfrmOffenseReport& editor) {
            // Puts the section in edit before the steps run; until then its Add button is
            // disabled, as the colour test shows.
            test::Trigger(editor.EditAction(TReportSection::Narrative));
            steps(editor);
        });
    }
    static QAbstractButton* Button(TfrmOffenseReport& editor, const char* name) {
        return editor.SectionButton(name);
    }

    NarrativeEditorScript script_;
    int editorsMade_ = 0;
};

class NarrativesTest : public NarrativesFixture<TestSite> {
protected:
    NarrativesTest() {
        // Granted before a report is opened, so that refusals in these tests come from the rights
        // on narratives and not from those on the report.
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10', OFFREPNO = '101', "
                                      "OFFREPNAME = 'TEST USER', OffenseStatus = 8001"));
    }
};

// ---------------------------------------------------------------------------
// Add.

TEST_F(NarrativesTest, AddAppendsTheDefaultsAndKeepsTheEditorForTheRun) {
    // Holds the time still at 14:25, so the dates and times an add fills in can be compared with
    // constants.
    const test::ScopedClock clock(EncodeDate(2026, 3, 15) + EncodeTime(14, 25, 0, 0));
    Narrative(QStringLiteral("N1"), QStringLiteral("alpha"), 1);
    // The last order is 7 with two rows, so the adds below get 8 and then 9, not 3 and 4.
    Narrative(QStringLiteral("N2"), QStringLiteral("bravo"), 7, "S", "2026-03-02 08:00");
    // Plays the user who fills in and saves: the post puts the new row in the table before
    // ShowModal returns.
    script_.onShow = [] {
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        narratives.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("I"));
        narratives.FieldByName(QStringLiteral("NARRATIVE")).SetAsString(QStringLiteral("zulu"));
        PostInTransaction(dtmOffense->dbOffense, {narratives});
    };
    InSection([&](TfrmOffenseReport& editor) {
        // Starts from the first row, not the last. Numbering after the current row would give 2,
        // so the expected 8 also shows that the cursor plays no part.
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), u"N1"_qs));
        test::Click(Button(editor, "btnAddNar"));
        test::Click(Button(editor, "btnAddNar"));
        // The Time columns show the time of day, not the stored date-time.
        ui::DataSetModel& shown = editor.Grid(TReportSection::Narrative)->Model();
        // RecNo counts from 1 and the model's rows from 0.
        const int row = dtmOffense->tblOFF_NAR.RecNo() - 1;
        for (const int column : {1, 6})
            EXPECT_EQ(shown.data(shown.index(row, column)).toString(), u"14:25"_qs) << column;
    });
    // Two adds, one factory call: the second add reuses the first one's editor.
    EXPECT_EQ(editorsMade_, 1);
    // An add asks whether the narrative may be edited before it shows the editor, the second time
    // as well.
    EXPECT_EQ(script_.calls, (QStringList{u"IsNarrativeEditable"_qs, u"ShowModal new"_qs,
                                          u"IsNarrativeEditable"_qs, u"ShowModal new"_qs}));
    const QStringList rows = site_.Rows(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey, REPTAKER, "
                       "REPTAKERPERNO, DATE, TIME, EDITDATE, EDITTIME, SORTORDER, OFFREPNO FROM "
                       "Off_Nar WHERE NARRATIVE = 'zulu' ORDER BY SORTORDER"));
    // The date columns hold the day at midnight, the time columns the day together with the time.
    // That is why the grid check above looks for a bare 14:25.
    const QString day = u"2026-03-15T00:00:00.000Z"_qs, time = u"2026-03-15T14:25:00.000Z"_qs;
    // Number twice, report key, taker's name and personnel number, then both date and time pairs.
    // OFFREPNO comes last and is empty, so a row ends with its sort order and a bar.
    const QString common = Number + u'|' + Number + u"|K"_qs + Number + u'|' +
                           TestSite::UserName + u'|' + TestSite::PerNo + u'|' + day + u'|' +
                           time + u'|' + day + u'|' + time + u'|';
    EXPECT_EQ(rows, (QStringList{common + u"8|"_qs, common + u"9|"_qs}));
    EXPECT_EQ(Found(QStringLiteral("zulu")).size(), 2);
}

TEST_F(NarrativesTest, AddWithANarrativeNotEditableAddsNothing) {
    script_.editable = false;
    InSection([&](TfrmOffenseReport& editor) {
        test::Click(Button(editor, "btnAddNar"));
        // An insert left open could still be posted by a later move or close, so the dataset has
        // to be back in browse.
        EXPECT_EQ(dtmOffense->tblOFF_NAR.State(), db::DataSetState::Browse);
        EXPECT_TRUE(dtmOffense->tblOFF_NAR.IsEmpty());
    });
    // The question was asked and the editor was not shown.
    EXPECT_EQ(script_.calls, QStringList{u"IsNarrativeEditable"_qs});
    EXPECT_TRUE(Order().isEmpty());
}

// Opening the section of an approved report asks nothing. The question comes with the first
// change, here an add, and the answer No ends the add before the narrative editor is even asked
// whether it may edit.
TEST_F(NarrativesTest, OnAnApprovedReportF8OpensWithoutAQuestionAndAddAsksTheUnapproveOne) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET SUPAPPROVE = 'X', SUP_DATE = '2026-01-04'"));
    script_.editable = false;
    InSection([&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.xbIsEdit);
        // Checked before the click, so that a question asked on opening cannot pass for the one
        // expected below.
        EXPECT_TRUE(dialogs_.Shown().empty());
        dialogs_.Expect(MsgDlgType::Confirmation, QStringLiteral("Mark this report Unapproved?"),
                        ModalResult::No);
        test::Click(Button(editor, "btnAddNar"));
    });
    EXPECT_TRUE(script_.calls.isEmpty());
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
}

// ---------------------------------------------------------------------------
// Rights.

struct RightsCase {
    // XX stands for no grant at all: the test then leaves the right out altogether.
    const char* level;  // RMS/CASE/RUN
    bool ownAgency;
    const char* action;  // view, print, delete
    // The end of the message, after the user's name that the test puts in front.
    const char* refusal;  // null: allowed
};

class NarrativeRightsTest : public NarrativesTest,
                            public ::testing::WithParamInterface<RightsCase> {};

// Builds all 18 combinations of three levels, two agencies and three actions. Viewing depends on
// both level and agency: XX is refused outright, LA and FA just for another agency's report.
// Printing and deleting depend on the level alone and need FA, so LA with the own agency may view
// but not print.
std::vector<RightsCase> RightsCases() {
    std::vector<RightsCase> cases;
    for (const char* level : {"XX", "LA", "FA"})
        for (bool own : {true, false})
            for (const char* action : {"view", "print", "delete"}) {
                const QString l = QLatin1String(level);
                const char* refusal = nullptr;
                // The actions are plain C strings, for which == would compare addresses and not
                // text.
                if (qstrcmp(action, "view") == 0) {
                    if (l == u"XX")
                        refusal = " does not have rights to view Investigative reports!";
                    else if (!own)
                        refusal = " does not have rights to view this Investigative report!";
                } else if (l != u"FA") {
                    refusal = qstrcmp(action, "print") == 0
                                  ? " does not have rights to print Investigative reports!"
                                  : " does not have rights to Delete Investigative reports!";
                }
                cases.push_back({level, own, action, refusal});
            }
    return cases;
}

TEST_P(NarrativeRightsTest, DecideByLevelAndAgency) {
    const RightsCase& c = GetParam();
    if (QLatin1String(c.level) != u"XX")
        Grant(QStringLiteral("RUN"), QLatin1String(c.level), QStringLiteral("CASE"));
    // Another agency: the site's primary agency is not the report number's.
    if (!c.ownAgency)
        site_.Execute(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET ORG_ABBREV = 'XY'"));
    // Type N is the investigative one, the type these rights are about.
    Narrative(QStringLiteral("N1"), QStringLiteral("alpha"), 1, "N");
    int previews = 0;
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog&) {
        ++previews;
        return 0;
    });
    const QString action = QLatin1String(c.action);
    const QString user = u"User: "_qs + TestSite::UserName;
    InSection([&](TfrmOffenseReport& editor) {
        // A refusal is an error box. An allowed delete still asks, and is answered No, so the
        // narrative remains in all the cases and one row can be expected at the end.
        if (c.refusal)
            dialogs_.Expect(MsgDlgType::Error, user + QLatin1String(c.refusal));
        else if (action == u"delete")
            dialogs_.Expect(MsgDlgType::Confirmation, u"Delete Selected Narrative record?"_qs,
                            ModalResult::No);
        const char* button = action == u"view"    ? "btnViewNar"
                             : action == u"print" ? "btnPrintNar"
                                                  : "btnDeleteNar";
        // No approval right is granted here, so the Delete button is disabled. Calling its handler
        // directly reaches the check on investigative narratives behind it.
        if (action == u"delete")
            editor.btnDeleteNarClick();  // enabled by another right
        else
            test::Click(Button(editor, button));
    });
    // One box for a refusal or for the delete question, none for an allowed view or print.
    EXPECT_EQ(dialogs_.Shown().size(), c.refusal || action == u"delete" ? 1u : 0u);
    EXPECT_EQ(script_.calls.size(), action == u"view" && !c.refusal ? 1 : 0);
    EXPECT_EQ(previews, action == u"print" && !c.refusal ? 1 : 0);
    EXPECT_EQ(Order().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NarrativeRightsTest, ::testing::ValuesIn(RightsCases()),
                         [](const ::testing::TestParamInfo<RightsCase>& info) {
                             // Gives names such as LAOwnview. Google Test wants them unique and
                             // made of letters, digits and underscores, so the parts are joined
                             // without separators.
                             return std::string(info.param.level) +
                                    (info.param.ownAgency ? "Own" : "Other") + info.param.action;
                         });

// The approval right is read at the login: one case per test.
class NarrativeDeleteRightTest : public NarrativesTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(NarrativeDeleteRightTest, DeleteIsLiveOnlyWithTheApprovalRight) {
    const bool right = GetParam();
    // Granted before InSection opens the report, since the right is not read again afterwards.
    if (right) Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    Narrative(QStringLiteral("N1"), QStringLiteral("alpha"), 1);
    InSection([&](TfrmOffenseReport& editor) {
        EXPECT_EQ(Button(editor, "btnDeleteNar")->isEnabled(), right);
        // Add and both moves stay live with or without the approval right; it governs Delete alone
        // among these four buttons.
        EXPECT_TRUE(Button(editor, "btnAddNar")->isEnabled());
        EXPECT_TRUE(Button(editor, "btnMoveUpNar")->isEnabled());
        EXPECT_TRUE(Button(editor, "btnMoveDownNar")->isEnabled());
    });
}

INSTANTIATE_TEST_SUITE_P(Rights, NarrativeDeleteRightTest, ::testing::Bool());

TEST_F(NarrativesTest, AnEmptySectionOffersNoRowAndPrintSaysSo) {
    // With this right Delete would be live if there were a row, so its being disabled below comes
    // from the empty list.
    Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    InSection([&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(Button(editor, "btnViewNar")->isEnabled());
        EXPECT_FALSE(Button(editor, "btnDeleteNar")->isEnabled());
        // Print stays live on an empty list and answers with a message, unlike View and Delete,
        // which are disabled.
        dialogs_.Expect(MsgDlgType::Error, u"There is no narrative to Print!"_qs);
        test::Click(Button(editor, "btnPrintNar"));
    });
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_TRUE(script_.calls.isEmpty());
}

// ---------------------------------------------------------------------------
// Delete and the full-text index.

TEST_F(NarrativesTest, ADeleteTakesTheNarrativeOutOfTheIndexAndAFailedOneIsShownAndKept) {
    // Without the approval right the Delete button is disabled and the clicks below would not
    // reach the delete.
    Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    Narrative(QStringLiteral("N1"), QStringLiteral("alpha"), 1);
    Narrative(QStringLiteral("N2"), QStringLiteral("bravo"), 2);
    InSection([&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), u"N2"_qs));
        // Two questions are answered Yes before anything is written; the third box is the error of
        // the write made to fail.
        dialogs_.Expect(MsgDlgType::Confirmation, u"Delete Selected Narrative record?"_qs,
                        ModalResult::Yes)
            .Expect(MsgDlgType::Warning, u"Are you Sure?"_qs, ModalResult::Yes)
            .Expect(MsgDlgType::Error, u""_qs);
        // Armed after the section is open and just before the click, so that the first write of
        // the delete is the one that fails.
        db::FailSiteWriteForTesting(1);
        test::Click(Button(editor, "btnDeleteNar"));
        db::FailSiteWriteForTesting(0);
        // After the failure the list, the cursor and the index are as before: N2 is still there,
        // still current and still found.
        EXPECT_EQ(dtmOffense->tblOFF_NAR.RecordCount(), 2);
        EXPECT_EQ(Current(), u"N2");
        EXPECT_EQ(Found(QStringLiteral("bravo")), QStringList{u"N2"_qs});

        // The same delete again, with no failure armed and so without an error box, now goes
        // through.
        dialogs_.Expect(MsgDlgType::Confirmation, u"Delete Selected Narrative record?"_qs,
                        ModalResult::Yes)
            .Expect(MsgDlgType::Warning, u"Are you Sure?"_qs, ModalResult::Yes);
        test::Click(Button(editor, "btnDeleteNar"));
        EXPECT_EQ(dtmOffense->tblOFF_NAR.RecordCount(), 1);
    });
    EXPECT_TRUE(Found(QStringLiteral("bravo")).isEmpty());
    EXPECT_EQ(Found(QStringLiteral("alpha")), QStringList{u"N1"_qs});
    // Two attempts but one audit row: the failed delete left none behind.
    EXPECT_EQ(Log(2).size(), 1);
}

// ---------------------------------------------------------------------------
// Moves.

struct MoveCase {
    const char* name;
    // An invalid QVariant as order stands for a null in the table.
    std::vector<std::tuple<const char*, QVariant, const char*>> rows;  // key, order, date
    const char* current;
    bool up;
    // Lists the table after the move, so it shows both the new order and the numbers stored.
    QStringList after;  // key|order in the section's order
};

// A move exchanges the sort orders of two neighbours and leaves gaps as they are: C at 5 moved
// above B at 2 takes 2, and B takes 5. Equal orders exchange to the same values, so nothing
// changes. Past either end nothing happens, and no message is shown.
TEST_F(NarrativesTest, MovesSwapNeighboursAndNumberAListWithoutOrder) {
    // One null makes the move number the whole list first, by date and time: B, C, A become 1, 2,
    // 3, and C's old 9 is dropped. Moving A up then exchanges it with C, which gives B 1, A 2, C
    // 3.
    const QVariant none;
    const MoveCase cases[] = {
        {"down",
         {{"A", 1, "2026-03-01"}, {"B", 2, "2026-03-02"}, {"C", 3, "2026-03-03"}},
         "A",
         false,
         {u"B|1"_qs, u"A|2"_qs, u"C|3"_qs}},
        {"up",
         {{"A", 1, "2026-03-01"}, {"B", 2, "2026-03-02"}, {"C", 5, "2026-03-03"}},
         "C",
         true,
         {u"A|1"_qs, u"C|2"_qs, u"B|5"_qs}},
        {"the first up",
         {{"A", 1, "2026-03-01"}, {"B", 2, "2026-03-02"}},
         "A",
         true,
         {u"A|1"_qs, u"B|2"_qs}},
        {"the last down",
         {{"A", 1, "2026-03-01"}, {"B", 2, "2026-03-02"}},
         "B",
         false,
         {u"A|1"_qs, u"B|2"_qs}},
        {"equal orders",
         {{"A", 1, "2026-03-01"}, {"B", 1, "2026-03-02"}},
         "B",
         true,
         {u"A|1"_qs, u"B|1"_qs}},
        {"a null order numbers by date and time",
         {{"A", none, "2026-03-03"}, {"B", none, "2026-03-01"}, {"C", 9, "2026-03-02"}},
         "A",
         true,
         {u"B|1"_qs, u"A|2"_qs, u"C|3"_qs}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one site, so the rows of the case before have to go first.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        // Every narrative gets a word of its own, such as Aword, so that the index can be asked
        // for it alone.
        for (const auto& [key, order, date] : c.rows)
            Narrative(QLatin1String(key), QLatin1String(key) + u"word"_qs, order, "I", date);
        InSection([&](TfrmOffenseReport& editor) {
            ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"),
                                                      QLatin1String(c.current)));
            test::Click(Button(editor, c.up ? "btnMoveUpNar" : "btnMoveDownNar"));
            // The cursor goes with the moved narrative, so a second click would move the same one
            // on.
            EXPECT_EQ(Current(), QLatin1String(c.current));
            // The button stays enabled even where the narrative is already first or last.
            EXPECT_TRUE(Button(editor, c.up ? "btnMoveUpNar" : "btnMoveDownNar")->isEnabled());
        });
        EXPECT_EQ(Order(), c.after);
        // The index holds each narrative once.
        for (const auto& [key, order, date] : c.rows)
            EXPECT_EQ(Found(QLatin1String(key) + u"word"_qs), QStringList{QLatin1String(key)});
    }
    EXPECT_TRUE(dialogs_.Shown().empty());
}

TEST_F(NarrativesTest, AMoveThatFailsAtAnyWriteChangesNothing) {
    // Both orders are null, so a move has to number the rows before it can exchange them. A has
    // the later date and therefore starts below B.
    const auto seed = [this] {
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        Narrative(QStringLiteral("A"), QStringLiteral("alpha"), QVariant(), "I", "2026-03-02");
        Narrative(QStringLiteral("B"), QStringLiteral("bravo"), QVariant(), "I", "2026-03-01");
    };
    // Shared by the good run and the failing ones: in both, A must stay current and the button
    // enabled.
    const auto moveA = [this](TfrmOffenseReport& editor) {
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), u"A"_qs));
        test::Click(Button(editor, "btnMoveUpNar"));
        EXPECT_EQ(Current(), u"A");
        EXPECT_TRUE(Button(editor, "btnMoveUpNar")->isEnabled());
    };
    // The numbering of both and the swap: the writes a whole move makes.
    seed();
    // Taken from the freshly seeded table, with its nulls, as the state a failed move must leave.
    const QStringList before = Order();
    int writes = 0;
    InSection([&](TfrmOffenseReport& editor) {
        // Called right before the move, so that the number read after it covers the writes of the
        // move and not those made while opening.
        db::FailSiteWriteForTesting(0);
        moveA(editor);
        writes = db::SiteWritesForTesting();
    });
    // Numbering gives B 1 and A 2, and the exchange turns that into A 1 and B 2.
    EXPECT_EQ(Order(), (QStringList{u"A|1"_qs, u"B|2"_qs}));
    // Two writes to number the rows and two to exchange them are the least a move needs here. The
    // check also keeps the loop below from running too few times to mean anything.
    ASSERT_GE(writes, 4);
    // Fails the first write, then the second, up to the last. A failure in the exchange must undo
    // the numbering too, or the nulls would have become 1 and 2.
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        // Seeded anew each time, so that no run starts from what the one before left.
        seed();
        InSection([&](TfrmOffenseReport& editor) {
            dialogs_.Expect(MsgDlgType::Error, u""_qs);
            db::FailSiteWriteForTesting(k);
            moveA(editor);
            db::FailSiteWriteForTesting(0);
        });
        EXPECT_EQ(Order(), before);
        // The index is checked as well, since it has to follow the undone writes.
        EXPECT_EQ(Found(QStringLiteral("alpha")), QStringList{u"A"_qs});
    }
}

// ---------------------------------------------------------------------------
// Colours and the warning panel.

TEST_F(NarrativesTest, UnfinishedAreFuchsiaUnapprovedRedAndTheWarningOpensTheSection) {
    // A is neither finished nor approved and must come out fuchsia, so being unfinished outweighs
    // being unapproved. B is finished but unapproved and comes out red.
    Narrative(QStringLiteral("A"), QStringLiteral("alpha"), 1, "I", "2026-03-01", false, false);
    Narrative(QStringLiteral("B"), QStringLiteral("bravo"), 2, "I", "2026-03-02", true, false);
    Narrative(QStringLiteral("C"), QStringLiteral("charlie"), 3, "I", "2026-03-03", true, true);
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET SUPAPPROVE = 'X', SUP_DATE = '2026-01-04'"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        ui::DBGrid* grid = editor.Grid(TReportSection::Narrative);
        // Looked up by field name, so the check does not depend on where the column stands in the
        // grid.
        const int column = grid->Model().ColumnOf(QStringLiteral("DATE"));
        QList<QColor> colours;
        for (int row = 0; row < 3; ++row)
            colours << grid->Model()
                           .data(grid->Model().index(row, column), Qt::ForegroundRole)
                           .value<QBrush>()
                           .color();
        EXPECT_EQ(colours[0], QColor(Qt::magenta));
        EXPECT_EQ(colours[1], QColor(Qt::red));
        // An approved narrative has no fixed colour here; it just must not have either warning
        // colour.
        EXPECT_NE(colours[2], QColor(Qt::red));
        EXPECT_NE(colours[2], QColor(Qt::magenta));

        ASSERT_TRUE(editor.pnlIncompleteNarratives->isVisible());
        // Checked before the double-click, so that the button being enabled afterwards shows that
        // the click opened the section for edit.
        EXPECT_FALSE(Button(editor, "btnAddNar")->isEnabled());
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the checks can follow at once.
        QApplication::sendEvent(editor.pnlIncompleteNarratives, &click);
        EXPECT_TRUE(editor.xbIsEdit);
        EXPECT_TRUE(Button(editor, "btnAddNar")->isEnabled());
    });
}

// ---------------------------------------------------------------------------
// View and print: the events and the report.

TEST_F(NarrativesTest, ViewAndPrintWriteTheirEventsAndThePreviewIsMaximizedAtPageWidth) {
    // Type P, because no right to investigative narratives is granted here and a type N would be
    // refused.
    Narrative(QStringLiteral("A"), QStringLiteral("alpha"), 1, "P");
    bool maximized = false, fitWidth = false;
    QSize restored;
    // Window state, size and zoom are read while the preview would be on screen; returning 0 then
    // closes it.
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog& form) {
        maximized = form.windowState().testFlag(Qt::WindowMaximized);
        restored = form.size();
        auto* preview = form.findChild<QPrintPreviewWidget*>();
        // The search gives null when the dialog holds no preview widget, and fitWidth then stays
        // false.
        fitWidth = preview && preview->zoomMode() == QPrintPreviewWidget::FitToWidth;
        return 0;
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        test::Click(Button(editor, "btnViewNar"));
        test::Click(Button(editor, "btnPrintNar"));
        // The grid's double-click opens like Edit/View.
        ui::DBGrid* grid = editor.Grid(TReportSection::Narrative);
        // Emits the grid's signal directly, without a mouse event, for the first row.
        Q_EMIT grid->doubleClicked(grid->Model().index(0, 0));
    });
    EXPECT_TRUE(maximized);
    // Restored (or not maximized by the desktop) it still nearly fills the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_GE(restored.width(), screen.width() * 3 / 4);
    EXPECT_GE(restored.height(), screen.height() * 3 / 4);
    EXPECT_TRUE(fitWidth);
    // The View button and the double-click opened the editor once each; printing did not open it.
    EXPECT_EQ(script_.calls, (QStringList{u"ShowModal"_qs, u"ShowModal"_qs}));
    // Report number and user, then the field names, a carriage return and their captions, then the
    // values. Here captions and values are all in quotes.
    const QString row = Number + u'|' + TestSite::UserName +
                        u"|TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call "
                        u"#\",\"Per. #\"|\"P\",\"TEST USER\",\"101\",\"00100\""_qs;
    // One event row per opening, two views and one print, each with the same content.
    EXPECT_EQ(Log(etView), (QStringList{row, row}));
    EXPECT_EQ(Log(etPrint), QStringList{row});
    // No event may stay pending, or a later write could be logged with it.
    EXPECT_EQ(dtmOffense->TransEvents()->evTransOffNar.tvEVENT, NoPendingTransEvent);
}

struct ContentCase {
    const char* type;
    // The words expected after the label; for a type the report does not know, such as Q, nothing
    // follows it.
    const char* typeText;
};

TEST_F(NarrativesTest, TheReportShowsTheNarrativeItsTypeAndItsApproval) {
    // The document prints the date passed to it, so the clock is set to get a constant 04/05/2026.
    const test::ScopedClock clock(EncodeDate(2026, 4, 5) + EncodeTime(9, 0, 0, 0));
    const ContentCase cases[] = {{"I", "INITIAL"},        {"S", "SUPPLEMENT"},
                                 {"N", "INVESTIGATIVE"},  {"P", "PROBABLE CAUSE"},
                                 {"Z", "SUMMARY"},        {"Q", ""},
                                 {"", ""}};
    Narrative(QStringLiteral("A"), QStringLiteral("line one\r\nline two"), 1);
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Nar SET SUPNAME = 'SGT BOSS', SUPDATE = "
                                 "'2026-03-09', SUPTIME = '10:15', NarrativeDescription = "
                                 "'First contact'"));
    Offense();
    // The report editor is not involved: the data module opens the offense and its narratives by
    // number.
    dtmOffense->SetParamsAndOpenOffenseByNo(Number);
    TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
    ASSERT_EQ(narratives.RecordCount(), 1);
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The document is built from the dataset's current, unposted values. So each case changes
        // the type in edit, prints and cancels, and the stored row stays the same for the next
        // case.
        narratives.Edit();
        narratives.FieldByName(QStringLiteral("TYPE")).SetAsString(QLatin1String(c.type));
        const auto document = rptOffNar::CreateDocument(narratives, Date());
        narratives.Cancel();
        // The line break inside the narrative becomes a paragraph break, which toPlainText gives
        // back as one newline.
        const QString expected =
            u"Offense Report Narrative\nOffense No. "_qs + Number +
            u"\n04/05/2026\n\nNarrative Type: "_qs + QLatin1String(c.typeText) +
            u"\nCall #: 101\nReporting Officer: TEST USER\nNarrative Description: First "
            u"contact\n\nline one\nline two\n\nApproving Officer: SGT BOSS\nApproval Date: "
            u"03/09/2026\nTime: 10:15"_qs;
        EXPECT_EQ(document->toPlainText(), expected);
    }
    EXPECT_EQ(rptOffNar::PageFooter(2, 3), u"Page 2 of 3");
}

TEST_F(NarrativesTest, ALongNarrativePrintsOnLetterPagesWithTheirFooters) {
    QStringList paragraphs;
    // Three hundred paragraphs, each about a line long, are far more than three Letter pages hold.
    for (int i = 0; i < 300; ++i)
        paragraphs << u"Paragraph %1 of the long narrative, with words enough to fill a line."_qs.arg(i);
    Narrative(QStringLiteral("A"), paragraphs.join(u"\r\n"_qs), 1);
    Offense();
    dtmOffense->SetParamsAndOpenOffenseByNo(Number);
    const auto document = rptOffNar::CreateDocument(dtmOffense->tblOFF_NAR, Date());
    const QTemporaryDir temp;
    QPrinter printer(QPrinter::HighResolution);
    rptOffNar::SetUpPrinter(printer);
    // Printing to a PDF in a temporary folder needs no real printer. The page size and margin are
    // checked after this call, so they must hold for PDF output too.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.filePath(u"narrative.pdf"_qs));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    // A quarter of an inch is 25.4 / 4 = 6.35 millimetres; the tolerance allows for rounding
    // between units.
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 6.35, 0.01);
    rptOffNar::Print(*document, printer);
    // Asked after Print, because the number of pages depends on the page size the document is laid
    // out for.
    EXPECT_GT(document->pageCount(), 3);
}

// ---------------------------------------------------------------------------
// A laptop.

class MobileNarrativesTest : public test::OffenseFixture<test::MobileTestSite> {
protected:
    // This fixture does not derive from the report editor's one, so it installs the factory and
    // creates and destroys the editor itself.
    MobileNarrativesTest() {
        CreateNarrativeEditor.Install([this](IReportEditorHost&) -> std::unique_ptr<INarrativeEditor> {
            return std::make_unique<RecordingNarrativeEditor>(script_);
        });
    }
    ~MobileNarrativesTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        ui::ClearModalHandler(QStringLiteral("QPrintPreviewDialog"));
        // Destroyed here because script_ is declared after editor_ and would otherwise go first,
        // while the narrative editor still refers to it.
        editor_.reset();
        // The test pointed this global at the editor just destroyed, so it must not be left
        // dangling.
        frmOffenseReport = nullptr;
        CreateNarrativeEditor.Reset();
    }
    // Declared before the editor, and therefore destroyed after it.
    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TfrmOffenseReport> editor_;
    NarrativeEditorScript script_;
};

TEST_F(MobileNarrativesTest, AddRightAlignsTheCallNumberAndPrintNeedsNoRight) {
    const test::ScopedClock clock(EncodeDate(2026, 3, 15) + EncodeTime(14, 25, 0, 0));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OfficerCompleted) "
                                 "VALUES ('K1', :No, 0)"),
                  {{QStringLiteral("No"), Number}});
    Offense();
    dtmOffense->SetUserName(QStringLiteral("JDOE"));
    dtmOffense->SetUserPerNo(QStringLiteral("00200"));
    // Type N on purpose: at the other site printing an investigative narrative without a grant is
    // refused, while here it has to go through without a message.
    script_.onShow = [] {
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        narratives.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("N"));
        PostInTransaction(dtmOffense->dbOffense, {narratives});
    };
    int previews = 0;
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog&) {
        ++previews;
        return 0;
    });
    editor_ = std::make_unique<TfrmOffenseReport>();
    // The global is set by hand, since the test creates the editor itself.
    frmOffenseReport = editor_.get();
    // Runs when DoOffense shows the editor, and does all the user's steps before it returns, so
    // the tables can be read right after that call.
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [this](QDialog& form) {
        auto& editor = static_cast<TfrmOffenseReport&>(form);
        editor.show();
        // Set before the add, which copies the call number into the new narrative's OFFREPNO.
        editor.xsCallNo = QStringLiteral("214");
        test::Trigger(editor.EditAction(TReportSection::Narrative));
        test::Click(editor.SectionButton("btnAddNar"));
        test::Click(editor.SectionButton("btnPrintNar"));
        editor.close();
        return 0;
    });
    editor_->DoOffense(Number, QStringLiteral("JDOE"));
    // The list was empty, so the sort order is 1. The personnel number appears both for the
    // reporting officer and for the taker, while OFFREPNAME stays empty.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT OFFREPNAME, OFFREPPERNO, REPTAKER, "
                                        "REPTAKERPERNO, SORTORDER FROM Off_Nar")),
              QStringList{u"|00200|JDOE|00200|1"_qs});
    // Padded on the left to five characters: 214 gets two leading spaces. Read as a single value
    // so that the spaces can be compared.
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OFFREPNO FROM Off_Nar"))
                  .toString(),
              u"  214");
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(dialogs_.Shown().empty());
}

// ---------------------------------------------------------------------------
// The real narrative editor: an added narrative is found by its words.

class RealEditorNarrativesTest : public NarrativesTest {
protected:
    // Runs after the base constructor and so replaces the recording editor it installed; the base
    // destructor resets the factory at the end.
    RealEditorNarrativesTest() { fmOffNarrative::InstallNarrativeEditor(); }
    ~RealEditorNarrativesTest() override { ui::ClearModalHandler(QStringLiteral("TfrmOffNar")); }
};

TEST_F(RealEditorNarrativesTest, AnAddedNarrativeIsFoundByItsWords) {
    // Drives the real form through its own text control and save button, so the narrative takes
    // the same path to table and index as a user's.
    ui::SetModalHandler(QStringLiteral("TfrmOffNar"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOffNar&>(dialog);
        form.show();
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        narratives.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("I"));
        narratives.FieldByName(QStringLiteral("OFFREPNAME")).SetAsString(QStringLiteral("TEST USER"));
        narratives.FieldByName(QStringLiteral("OFFREPNO")).SetAsString(QStringLiteral("101"));
        form.reNarrative->setFocus();
        form.reNarrative->setPlainText(QStringLiteral("the quixotic suspect"));
        test::Click(form.btnSaveDone);
        // Closes the form if saving has left it open, so that it is not still on screen when the
        // handler returns.
        if (form.isVisible()) form.close();
        return form.result();
    });
    InSection([&](TfrmOffenseReport& editor) { test::Click(Button(editor, "btnAddNar")); });
    // The word occurs in the typed text alone, so a hit means that saving also brought the index
    // up to date.
    const QStringList found = Found(QStringLiteral("quixotic"));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(Order().size(), 1);
}

// ---------------------------------------------------------------------------
// The demo's stolen vehicle.

class DemoNarrativesTest : public NarrativesFixture<test::DemoSite> {};

TEST_F(DemoNarrativesTest, TheStolenVehicleShowsARedNarrativeAndRefusesTheInvestigativeOneToOfficer) {
    // Looked up by its description, since the demo's report number is not fixed here; padding is
    // trimmed before the number is used to open the report.
    const QString number =
        site_.Value(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
            .toString()
            .trimmed();
    Open(number, [&](TfrmOffenseReport& editor) {
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        ui::DBGrid* grid = editor.Grid(TReportSection::Narrative);
        // Collects the text colour of all rows, because the test asks for a red one without saying
        // which.
        QList<QColor> colours;
        for (int row = 0; row < grid->Model().rowCount(); ++row)
            colours << grid->Model().data(grid->Model().index(row, 0), Qt::ForegroundRole)
                           .value<QBrush>()
                           .color();
        EXPECT_TRUE(colours.contains(QColor(Qt::red)));
        ASSERT_TRUE(narratives.Locate(QStringLiteral("TYPE"), QStringLiteral("N")));
        // ADMIN has the case right.
        test::Click(Button(editor, "btnViewNar"));
        EXPECT_EQ(script_.calls, QStringList{u"ShowModal"_qs});
        // OFFICER has none.
        editor.xsUserName = QStringLiteral("OFFICER");
        // Found again, so that the second click is sure to meet the investigative narrative
        // wherever the first view left the cursor.
        ASSERT_TRUE(narratives.Locate(QStringLiteral("TYPE"), QStringLiteral("N")));
        dialogs_.Expect(MsgDlgType::Error,
                        u"User: OFFICER does not have rights to view Investigative reports!"_qs);
        test::Click(Button(editor, "btnViewNar"));
        // Puts the login's user back before the editor closes, so that closing does not run under
        // the borrowed name.
        editor.xsUserName = test::DemoSite::UserName;
    });
    // Still the one call made for the first user: the refused view did not reach the narrative
    // editor.
    EXPECT_EQ(script_.calls, QStringList{u"ShowModal"_qs});
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
}

}  // namespace
