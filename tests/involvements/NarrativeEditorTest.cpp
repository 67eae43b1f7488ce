// The narrative editor inside the real report editor: permission, showing,
// saving whole or not at all, the text actions and the stored form of the text.
#include "foundation/utRMSEditFlags.h"
#include "involvements/fmOffCustomInsertStrings.h"
#include "involvements/fmOffNarrative.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Modal.h"
#include "server/ServerObjects.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TempSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// ReportKey is built from Number when the program starts, so Number has to stay above it: within
// one source file such constants are initialised in the order they are written.
const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("K") + Number;
const QString N1 = QStringLiteral("N1");

// Off_Log is read back as text with the event as a number, so the expected rows are built from the
// numeric value.
int Event(TtvTransEventType event) {
    return static_cast<int>(event);
}

// Drives the real form through modal handlers registered under the form's name, and reads the
// results back by SQL. A test normally inserts its row with Narrative, queues the dialogs it
// expects, acts inside OnNarrative and then checks Stored, Log or Found.
class NarrativeEditorTest : public test::ReportEditorTest {
protected:
    // AUTHOR and NOBODY differ in one thing that matters: AUTHOR is granted NARRATIVE_EDIT and
    // NOBODY is not. The cases with a second login rest on that difference. The logged-in test
    // user gets neither that right nor the approving one here, so a test that needs them grants
    // them itself.
    NarrativeEditorTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10', OFFREPNO = '101', "
                                      "OFFREPNAME = 'TEST USER'"));
        fmOffNarrative::InstallNarrativeEditor();
        AddUser(QStringLiteral("AUTHOR"), QStringLiteral("300"), QStringLiteral("303"));
        AddUser(QStringLiteral("NOBODY"), QStringLiteral("400"), QStringLiteral("404"));
        GrantTo(QStringLiteral("300"), QStringLiteral("OFFENSE"), QStringLiteral("NARRATIVE_EDIT"),
                QStringLiteral("FA"));
    }
    // Handlers, the write failure and the editor hook outlive a single test, so they are put back
    // here. A handler left behind could still refer to locals of the finished test. The report
    // editor is destroyed before the hook is reset.
    ~NarrativeEditorTest() override {
        for (const char* form : {"TfrmOffNar", "TfrmReplaceNarrText", "TfrmOffCustomInsertStrings"})
            ui::ClearModalHandler(QLatin1String(form));
        db::FailSiteWriteForTesting(0);
        editor_.reset();
        CreateNarrativeEditor.Reset();
    }

    void Narrative(const QString& key, const QString& text, const char* type = "I",
                   bool finished = false, bool approved = false) {
        // Inserting by SQL goes past the form, so the row brings no audit entry with it. The text
        // is bound as a parameter, which lets quotes and any kind of line break reach the column
        // as given. The officer's name, call number and personnel number are the values that the
        // audit rows repeat later in NOTE2.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                                     "OffenseReportUniqueFKey, TYPE, NARRATIVE, OFFREPNAME, "
                                     "OFFREPNO, OFFREPPERNO, FINISHED, Approved, SORTORDER) VALUES "
                                     "(:Key, :No, :No, :Report, :Type, :Text, 'TEST USER', '101', "
                                     "'00100', :Finished, :Approved, 1)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), ReportKey},
                       {QStringLiteral("Type"), QLatin1String(type)},
                       {QStringLiteral("Text"), text},
                       {QStringLiteral("Finished"), finished},
                       {QStringLiteral("Approved"), approved}});
    }

    // Shows the editor over the narrative of that key; the steps run while
    // it is shown, and it is closed after them unless they closed it.
    void OnNarrative(const QString& key, const std::function<void(TfrmOffNar&)>& steps) {
        // The handler stands in for the modal loop, so it has to show the form itself and return
        // the result. The steps are copied into it, since it stays registered after this method
        // has returned.
        ui::SetModalHandler(QStringLiteral("TfrmOffNar"), [steps](QDialog& dialog) {
            auto& form = static_cast<TfrmOffNar&>(dialog);
            form.show();
            steps(form);
            // Closing goes through the form's own close handling, which saves a narrative that is
            // being edited. Tests that click Edit and never click a save button depend on this.
            if (form.isVisible()) form.close();
            return form.result();
        });
        Open(Number, [key](TfrmOffenseReport& editor) {
            // The editor works on the current row of tblOFF_NAR, so the cursor has to stand on the
            // wanted narrative before the form is shown. If the row is missing, the ASSERT leaves
            // this lambda and the steps don't run.
            ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), key));
            INarrativeEditor& narrative = editor.NarrativeEditor();
            narrative.SetxbNewNar(false);
            narrative.ShowModal();
        });
    }

    // Reads the database and not the dataset, so a change that is still unsaved in the form
    // doesn't show here. A column name can't be bound as a parameter and is therefore put into the
    // statement as text.
    QVariant Stored(const QString& key, const char* column) {
        return site_.Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT [%1] FROM Off_Nar WHERE UNIQUEKEY = :Key")
                               .arg(QLatin1String(column)),
                           {{QStringLiteral("Key"), key}});
    }
    // Under a fixed clock several rows can carry the same stamp; the event number then settles
    // their order. The columns of a row come back joined by a bar, as in
    // 'OFF_NAR|SO26OFF000001|AUTHOR'.
    QStringList Log() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, EVENT_TABLE, KEY1, USER_ID, NOTE2 FROM "
                                         "Off_Log WHERE EVENT_TABLE = 'OFF_NAR' ORDER BY "
                                         "EVENT_STAMP, EVENT"));
    }
    // Asks the full-text index through CONTAINS, so it tells what a search would find, which can
    // differ from what the column holds.
    QStringList Found(const QString& words) {
        return site_.Rows(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT UNIQUEKEY FROM Off_Nar WHERE CONTAINS(Narrative, :Words)"),
            {{QStringLiteral("Words"), words}});
    }
    // Everything a narrative change may write, the full-text index included.
    QString Dump() {
        QStringList all;
        all << site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT * FROM Off_Nar ORDER BY UNIQUEKEY"))
            << site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT * FROM Off_Log ORDER BY UNIQUEKEY"))
            << site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Offense"));
        // Each word adds a line such as 'bravo=N1', or 'bravo=' when nothing is found. SEALED and
        // EXPUNGED are asked for too, because a seal that was undone in the row but not in the
        // index would show up there.
        for (const char* word : {"alpha", "bravo", "charlie", "SEALED", "EXPUNGED"})
            all << QLatin1String(word) + u'=' + Found(QLatin1String(word)).join(u',');
        return all.join(u'\n');
    }
    // Second logins, in order: a name, or empty to cancel.
    void AnswerLogins(QStringList names) {
        logins_ = std::move(names);
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            // Until the report editor exists, the login belongs to the start of the test and is
            // answered as the normal test user. It neither uses up a queued name nor counts in
            // captions_.
            if (!editor_) {
                form.edtUserName->setText(test::TestSite::UserName);
                form.edtPassword->setText(Password);
                test::Click(form.btnLogin);
                return form.result();
            }
            captions_ << form.windowTitle();
            // A list that has run out gives an empty name too, so a login nobody planned for is
            // cancelled, while its caption is still recorded.
            const QString user = logins_.isEmpty() ? QString() : logins_.takeFirst();
            form.edtUserName->setText(user);
            form.edtPassword->setText(Password);
            test::Click(user.isEmpty() ? form.btnCancel : form.btnLogin);
            return form.result();
        });
    }
    // Replaces the whole text and doesn't add to it; a caller that wants to append passes the old
    // text along.
    void Type(TfrmOffNar& form, const QString& text) {
        form.reNarrative->setFocus();
        form.reNarrative->setPlainText(text);
    }

    QStringList logins_, captions_;
};

}  // namespace

TEST_F(NarrativeEditorTest, EveryBoundControlFindsItsField) {
    Narrative(N1, QStringLiteral("alpha"));
    OnNarrative(N1, [](TfrmOffNar& form) {
        // Counting the controls keeps the test from passing when findChildren returns nothing. A
        // data-bound control added to the form or taken off it changes the 13.
        int bound = 0;
        const auto check = [&](QWidget* control, db::Field* field) {
            ++bound;
            EXPECT_NE(field, nullptr) << control->objectName().toStdString();
        };
        for (auto* c : form.findChildren<ui::DBEdit*>()) check(c, c->Field());
        // For these labels the field is looked up by name in their dataset, where a name that
        // doesn't exist gives null.
        for (auto* c : form.findChildren<ui::DBText*>())
            check(c, c->DataSource()->DataSet()->FindField(c->DataField()));
        for (auto* c : form.findChildren<ui::DBComboBox*>()) check(c, c->Field());
        for (auto* c : form.findChildren<ui::DBRichEdit*>()) check(c, c->Field());
        EXPECT_EQ(bound, 13);
        // The record form for insert texts is a separate form, so its two fields are checked
        // directly and aren't part of the 13.
        TfrmOffCustomInsertStringRecord record;
        EXPECT_NE(record.edtDescription->Field(), nullptr);
        EXPECT_NE(record.memInsertText->Field(), nullptr);
        EXPECT_EQ(form.windowTitle(), u"Offense Report Narrative");
    });
}

// ---------------------------------------------------------------------------
// The edit permission.

namespace {

using core::ModalResult;
using core::MsgDlgType;

// One row of the permission table: the state before the call, the dialogs with their answers, and
// the state expected after it. questions and answers are read by the same index, so they must have
// the same length.
struct EditableCase {
    const char* name;
    bool isNew, approved, reportFinished, narrativeFinished, right;
    const char* login;  // the authority login: a name, "" cancelled, null not asked
    std::vector<std::pair<MsgDlgType, const char*>> questions;
    std::vector<ModalResult> answers;
    bool editable;
    bool finishedAfter;  // the narrative's FINISHED afterwards
    bool reportAfter;    // the report's OfficerCompleted afterwards
    const char* logUser;  // the update row's user; null: no row
};

// An unapproved narrative asks at most whether to clear a Finished mark, and Yes opens it. An
// approved one gives a message: OK stops there, Ignore goes on to the right. With the right no
// login follows; without it a second user who holds the right has to log in, and the audit row
// then carries that user's name. A new narrative is asked nothing, whatever its marks:
// NewAsksNothing is editable and stays finished.
const EditableCase EditableCases[] = {
    {"UnapprovedUnfinished", false, false, false, false, false, nullptr, {}, {}, true, false,
     false, nullptr},
    {"UnapprovedFinishedMarkedUnfinished", false, false, false, true, false, nullptr,
     {{MsgDlgType::Confirmation, "This narrative is marked Finished.\nMark Unfinished?"}},
     {ModalResult::Yes}, true, false, false, nullptr},
    {"UnapprovedFinishedKept", false, false, false, true, false, nullptr,
     {{MsgDlgType::Confirmation, "Mark Unfinished?"}}, {ModalResult::No}, false, true, false,
     nullptr},
    {"NewAsksNothing", true, false, false, true, false, nullptr, {}, {}, true, true, false,
     nullptr},
    {"FinishedReportMarkedUnfinished", false, false, true, false, false, nullptr,
     {{MsgDlgType::Confirmation, "This report is marked Finished.\r\nMark this report Unfinished?"}},
     {ModalResult::Yes}, true, false, false, nullptr},
    {"FinishedReportKept", false, false, true, false, false, nullptr,
     {{MsgDlgType::Confirmation, "Mark this report Unfinished?"}}, {ModalResult::No}, false, false,
     true, nullptr},
    {"ApprovedOK", false, true, false, false, false, nullptr,
     {{MsgDlgType::Information, "A narrative cannot be edited after it has been approved!"}},
     {ModalResult::OK}, false, false, false, nullptr},
    {"ApprovedOwnRight", false, true, false, false, true, nullptr,
     {{MsgDlgType::Information, "approved!"}}, {ModalResult::Ignore}, true, false, false,
     "TESTUSER"},
    {"ApprovedAuthorityAccepted", false, true, false, false, false, "AUTHOR",
     {{MsgDlgType::Information, "approved!"}}, {ModalResult::Ignore}, true, false, false,
     "AUTHOR"},
    {"ApprovedAuthorityRefused", false, true, false, false, false, "NOBODY",
     {{MsgDlgType::Information, "approved!"}}, {ModalResult::Ignore}, false, false, false,
     nullptr},
    {"ApprovedAuthorityCancelled", false, true, false, false, false, "",
     {{MsgDlgType::Information, "approved!"}}, {ModalResult::Ignore}, false, false, false,
     nullptr},
    {"NewWhileApproved", true, true, false, false, false, nullptr, {}, {}, true, false, false,
     nullptr},
};

// Joins the common fixture with one row of EditableCases, so each row runs as a test of its own
// with a fresh site.
class NarrativeEditableTest : public NarrativeEditorTest,
                              public testing::WithParamInterface<EditableCase> {};

}  // namespace

TEST_P(NarrativeEditableTest, AsksWritesAndAnswersAsTheTableSays) {
    const EditableCase& c = GetParam();
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Offense SET OfficerCompleted = :F"),
                  {{QStringLiteral("F"), c.reportFinished}});
    // The marks are set in the stored row before the report is opened, so the form meets them as
    // existing data.
    Narrative(N1, QStringLiteral("alpha"), "I", c.narrativeFinished, c.approved);
    if (c.right) Grant(QStringLiteral("NARRATIVE_EDIT"), QStringLiteral("FA"));
    // An empty name becomes a list with one empty entry, which cancels the login. A null pointer
    // gives an empty list, and the caption count below then has to be 0.
    AnswerLogins(c.login ? QStringList{QString::fromLatin1(c.login)} : QStringList{});
    bool editable = false;
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), N1));
        // The report editor's own guard asks first for a finished report.
        for (std::size_t i = 0; i < c.questions.size(); ++i)
            dialogs_.Expect(c.questions[i].first, QLatin1String(c.questions[i].second),
                            c.answers[i]);
        // The permission check is called on the form without showing it, so the only dialogs are
        // the ones the check itself raises.
        auto& form = static_cast<TfrmOffNar&>(editor.NarrativeEditor());
        form.SetxbNewNar(c.isNew);
        // Cleared first, so that finding it true afterwards proves the check set it.
        editor.xbIsEdit = false;
        editable = form.IsNarrativeEditable();
        if (editable) {
            EXPECT_TRUE(editor.xbIsEdit);
        }
        // Cancelling throws away whatever is still unsaved. The FINISHED value read below is
        // therefore one that the check itself has written, as in the case that is marked
        // unfinished.
        if (dtmOffense->tblOFF_NAR.State() != db::DataSetState::Browse)
            dtmOffense->tblOFF_NAR.Cancel();
        editor.QuitEditing();
    });
    EXPECT_EQ(editable, c.editable);
    // One caption for a case with a login, none otherwise: being asked twice fails as much as not
    // being asked.
    EXPECT_EQ(captions_.size(), c.login ? 1 : 0);
    if (c.login) {
        EXPECT_TRUE(captions_.value(0).contains(u"NARRATIVE EDIT AUTHORITY"));
    }
    EXPECT_EQ(Stored(N1, "FINISHED").toBool(), c.finishedAfter);
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OfficerCompleted FROM Offense"))
                  .toBool(),
              c.reportAfter);
    // For ApprovedAuthorityAccepted this gives the update event followed by
    // '|OFF_NAR|SO26OFF000001|AUTHOR|' and the four quoted narrative values. Clearing the Finished
    // mark on the way into editing is expected to leave no row, unlike the form's own mark action,
    // which does write one.
    const QStringList log =
        c.logUser ? QStringList{QString::number(Event(etUpdate)) + u"|OFF_NAR|"_qs + Number + u'|' +
                                QLatin1String(c.logUser) +
                                u"|\"I\",\"TEST USER\",\"101\",\"00100\""_qs}
                  : QStringList{};
    EXPECT_EQ(Log(), log);
}

INSTANTIATE_TEST_SUITE_P(Cases, NarrativeEditableTest, testing::ValuesIn(EditableCases),
                         [](const testing::TestParamInfo<EditableCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // within the table and made of letters and digits.
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Showing.

namespace {

// One row of the showing table. edit, mark and replace are the expected enabled states once the
// form is shown and before anything is clicked.
struct ShowCase {
    const char* name;
    const char* type;
    bool finished, approved;
    const char* level;                  // the report access level
    std::vector<const char*> sections;  // full rights granted: MODULE/SECTION
    bool edit, mark, replace;
};

// The marks and the rights work together. A finished narrative of type N needs CASE/RUN for both
// editing and marking. An approved one needs NARRATIVE_EDIT for editing but can be marked without
// it. Replacing text is enabled in one row, where the narrative is finished and the user holds
// OFFENSE_APPROVE. The level LA disables all three.
const ShowCase ShowCases[] = {
    {"TypeI", "I", false, false, "FA", {}, true, true, false},
    {"TypeNUnfinished", "N", false, false, "FA", {}, true, true, false},
    {"TypeNFinishedWithoutCaseRun", "N", true, false, "FA", {}, false, false, false},
    {"TypeNFinishedWithCaseRun", "N", true, false, "FA", {"CASE/RUN"}, true, true, false},
    {"ApprovedWithoutNarrativeEdit", "I", true, true, "FA", {}, false, true, false},
    {"ApprovedWithNarrativeEdit", "I", true, true, "FA", {"OFFENSE/NARRATIVE_EDIT"}, true, true,
     false},
    {"FinishedWithOffenseApprove", "I", true, false, "FA", {"OFFENSE/OFFENSE_APPROVE"}, true, true,
     true},
    {"LimitedAccess", "I", false, false, "LA", {}, false, false, false},
};

// Each row of ShowCases gets its own fixture, so rights granted for one row can't leak into the
// next.
class NarrativeShowTest : public NarrativeEditorTest,
                          public testing::WithParamInterface<ShowCase> {};

}  // namespace

TEST_P(NarrativeShowTest, EnablesTheActionsAsTheTableSays) {
    const ShowCase& c = GetParam();
    // The fixture has already granted OFFENSE_REPORTS at FA. Without removing that, the LA row
    // would be tested with full access.
    site_.Execute(QStringLiteral("UserAccess"), QStringLiteral("DELETE FROM AccessV4"));
    Grant(QStringLiteral("OFFENSE_REPORTS"), QLatin1String(c.level));
    for (const char* section : c.sections) {
        const QString s = QString::fromLatin1(section);
        // Splits at the slash: 'CASE/RUN' gives the section RUN as the first argument and the
        // module CASE as the last.
        Grant(s.section(u'/', 1), QStringLiteral("FA"), s.section(u'/', 0, 0));
    }
    Narrative(N1, QStringLiteral("alpha"), c.type, c.finished, c.approved);
    OnNarrative(N1, [&](TfrmOffNar& form) {
        EXPECT_EQ(form.btnEdit->isEnabled(), c.edit);
        EXPECT_EQ(form.actEditNarrative->isEnabled(), c.edit);
        EXPECT_EQ(form.actMarkFinished->isEnabled(), c.mark);
        EXPECT_EQ(form.btnReplaceText->isEnabled(), c.replace);
        // These hold in all rows: even with the right to edit, the form opens read-only, and
        // editing starts with a click on Edit.
        EXPECT_FALSE(form.pnlHeader->isEnabled());
        EXPECT_TRUE(form.reNarrative->isReadOnly());
        EXPECT_FALSE(form.btnSpell->isEnabled());
        EXPECT_TRUE(form.actSupervisorApproval->isVisible());
        // Asks whether the label would be seen within the form, so the answer doesn't depend on
        // the window being on screen.
        EXPECT_EQ(form.lblFinished->isVisibleTo(&form), c.finished);
        EXPECT_EQ(form.lblApproved->isVisibleTo(&form), c.approved);
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, NarrativeShowTest, testing::ValuesIn(ShowCases),
                         [](const testing::TestParamInfo<ShowCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NarrativeEditorTest, ANewNarrativeOpensForEditingAndIsSavedOnClosing) {
    test::ScopedClock clock(EncodeDate(2026, 3, 15) + EncodeTime(14, 25, 0, 0));
    ui::SetModalHandler(QStringLiteral("TfrmOffNar"), [this](QDialog& dialog) {
        auto& form = static_cast<TfrmOffNar&>(dialog);
        form.show();
        EXPECT_TRUE(form.pnlHeader->isEnabled());
        EXPECT_FALSE(form.reNarrative->isReadOnly());
        // Leaving an empty type or officer box marks it.
        for (QWidget* box : {static_cast<QWidget*>(form.dcbType),
                             static_cast<QWidget*>(form.edtOfficer)}) {
            // The event is sent straight to the box, so the check doesn't depend on the window
            // system really moving the focus.
            QFocusEvent leave(QEvent::FocusOut);
            QApplication::sendEvent(box, &leave);
            EXPECT_TRUE(box->styleSheet().contains(u"#ffff00")) << box->objectName().toStdString();
        }
        // Closing checks the type, then the officer.
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Narrative type cannot be blank."));
        // The refusal is shown by the form staying visible after close. The error is queued before
        // each close because the dialog opens inside that call.
        form.close();
        EXPECT_TRUE(form.isVisible());
        dtmOffense->tblOFF_NAR.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("S"));
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Officer Name cannot be blank."));
        form.close();
        EXPECT_TRUE(form.isVisible());
        dtmOffense->tblOFF_NAR.FieldByName(QStringLiteral("OFFREPNAME"))
            .SetAsString(QStringLiteral("TEST USER"));
        // Leaving the box a second time, now that it is filled, has to take the mark away again.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(form.edtOfficer, &leave);
        EXPECT_EQ(form.edtOfficer->styleSheet(), QString());
        Type(form, QStringLiteral("bravo one\ntwo"));
        // Entering the text puts the caret at its end.
        form.reNarrative->moveCursor(QTextCursor::Start);
        QFocusEvent enter(QEvent::FocusIn);
        QApplication::sendEvent(form.reNarrative, &enter);
        EXPECT_TRUE(form.reNarrative->textCursor().atEnd());
        // With type, officer and text present, the same close now saves and lets the form go. No
        // save button is clicked anywhere in this test.
        form.close();
        EXPECT_FALSE(form.isVisible());
        return form.result();
    });
    Open(Number, [](TfrmOffenseReport& editor) {
        TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
        // The test appends the row itself, so it also sets the offense number and the report key
        // that tie the narrative to its report.
        narratives.Append();
        narratives.FieldByName(QStringLiteral("OFFENSENO")).SetAsString(Number);
        narratives.FieldByName(QStringLiteral("OffenseReportUniqueFKey")).SetAsString(ReportKey);
        INarrativeEditor& narrative = editor.NarrativeEditor();
        EXPECT_EQ(&narrative, &editor.NarrativeEditor()) << "made once and kept";
        narrative.SetxbNewNar(true);
        narrative.ShowModal();
        // Browse after ShowModal means that the appended row was posted and not left pending.
        EXPECT_EQ(narratives.State(), db::DataSetState::Browse);
    });
    const QStringList rows = site_.Rows(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT TYPE, NARRATIVE, EDITDATE, EDITTIME FROM Off_Nar"));
    ASSERT_EQ(rows.size(), 1);
    // The line feed typed above comes back as CR LF. The comparison stops after the date, which
    // leaves out the way the times are written.
    EXPECT_TRUE(rows[0].startsWith(u"S|bravo one\r\ntwo|2026-03-15")) << rows[0].toStdString();
    EXPECT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log().value(0).startsWith(QString::number(Event(etAdd)) + u"|OFF_NAR|"_qs));
}

TEST_F(NarrativeEditorTest, ASaveStampsTheNarrativeAndTheReportAndMovesTheSuspenseDate) {
    test::RecordingCaseDataModule cases;
    // The factory captures a local object by reference, so it has to be replaced before the test
    // ends; the last statement does that with a factory that returns null.
    VolkeryDataModule.Install([&cases]() -> ICaseDataModule* { return &cases; });
    test::ScopedClock clock(EncodeDate(2026, 3, 15) + EncodeTime(14, 25, 0, 0));
    Narrative(N1, QStringLiteral("alpha"));
    OnNarrative(N1, [this](TfrmOffNar& form) {
        test::Click(form.btnEdit);
        Type(form, QStringLiteral("alpha bravo"));
        test::Click(form.btnSaveSoFar);
        EXPECT_EQ(dtmOffense->tblOFF_NAR.State(), db::DataSetState::Browse);
    });
    EXPECT_EQ(Stored(N1, "NARRATIVE").toString(), u"alpha bravo");
    // Date and time are kept in two columns. At the fixed clock of 14:25 EDITDATE holds the day at
    // midnight, and from EDITTIME just the time of day is compared.
    EXPECT_EQ(Stored(N1, "EDITDATE").toDateTime(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_EQ(Stored(N1, "EDITTIME").toDateTime().time(), QTime(14, 25));
    EXPECT_EQ(Log(), QStringList{QString::number(Event(etUpdate)) + u"|OFF_NAR|"_qs + Number + u'|' +
                                 test::TestSite::UserName +
                                 u"|\"I\",\"TEST USER\",\"101\",\"00100\""_qs});
    // The report row is stamped by the same save, here with the time written as 14:25.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT SUP_DATE, SUP_TIME FROM "
                                                                   "Offense")),
              QStringList{u"2026-03-15T00:00:00.000Z|14:25"_qs});
    // The case module gets the report's number exactly once for one save.
    EXPECT_EQ(cases.suspended, QStringList{Number});
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
}

// Each road fails at every write in turn: nothing is written, and the
// narrative is still being edited with the change.
TEST_F(NarrativeEditorTest, AFailureAtAnyWriteOfASaveAMarkOrASealWritesNothing) {
    // Sealing needs this right; saving and marking don't use it, so it is granted once for all
    // three.
    GrantTo(test::TestSite::PerNo, QStringLiteral("OFFENSE"), QStringLiteral("Expunge_Seal"),
            QStringLiteral("FA"));
    enum Road { Save, Mark, Seal };
    for (Road road : {Save, Mark, Seal}) {
        int failures = 0;
        // Round k makes the k-th write fail. The loop has no fixed end: it stops at the first
        // round whose action makes fewer than k writes. An action with four writes would fail in
        // rounds 1 to 4 and pass in round 5, so a write added later is covered without changing
        // the test.
        for (int k = 1;; ++k) {
            SCOPED_TRACE(testing::Message() << "road " << road << ", write " << k);
            // The previous round's rows are removed by SQL, so each round starts from the same
            // narrative and an empty audit log.
            site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
            site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Log"));
            // Each round stamps the report anew.
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("UPDATE Offense SET SUP_DATE = NULL, SUP_TIME = NULL"));
            Narrative(N1, QStringLiteral("alpha bravo charlie"));
            // Taken after the inserts, so the comparison covers the action alone.
            const QString before = Dump();
            bool failed = false;
            OnNarrative(N1, [&](TfrmOffNar& form) {
                if (road == Save) {
                    test::Click(form.btnEdit);
                    Type(form, QStringLiteral("alpha charlie"));
                } else if (road == Seal) {
                    // Position 6 with length 5 selects 'bravo' in 'alpha bravo charlie'. Setting
                    // the selection from code is followed by UpdateSealActions, which brings the
                    // action's enabled state up to date.
                    form.reNarrative->SetSelStart(6);
                    form.reNarrative->SetSelLength(5);
                    form.UpdateSealActions();
                    ASSERT_TRUE(form.actSeal->isEnabled());
                } else {
                    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this "
                                                                                   "narrative "
                                                                                   "Finished?"),
                                    core::ModalResult::Yes);
                }
                // Set after Edit, the typing and the selection, right before the action whose
                // writes are to be broken.
                db::FailSiteWriteForTesting(k);
                dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
                if (road == Save)
                    test::Click(form.btnSaveSoFar);
                else if (road == Mark)
                    form.actMarkFinished->trigger();
                else
                    form.actSeal->trigger();
                // The count is read before the failure is switched off. A count of at least k
                // means that the k-th write was reached and did fail.
                const int writes = db::SiteWritesForTesting();
                db::FailSiteWriteForTesting(0);
                failed = writes >= k;
                if (!failed) {
                    // Every write passed: the expected error never came.
                    dialogs_.ShowMessage({core::MsgDlgType::Error, {}, QStringLiteral("Site write"),
                                          {core::MsgDlgBtn::OK}});
                    // Leaves the steps with failed still false, which ends the loop for this road
                    // and keeps the saved rows for the checks after it.
                    return;
                }
                ++failures;
                EXPECT_EQ(Dump(), before);
                // The user must not lose the change: the row is still open, so the save could be
                // tried again.
                EXPECT_NE(dtmOffense->tblOFF_NAR.State(), db::DataSetState::Browse);
                // Dropping the edit here keeps the closing of the form from saving the change
                // after all.
                dtmOffense->tblOFF_NAR.Cancel();
                // The audit event prepared by the failed action is cleared too, so that it isn't
                // still pending in the next round.
                if (TtvTransEvent* e = &dtmOffense->TransEvents()->evTransOffNar)
                    e->tvEVENT = NoPendingTransEvent;
            });
            if (!failed) break;
        }
        // Guards the loop itself: if the failure never took effect, the first round would pass and
        // nothing would have been tested. Each road must have at least three writes that can fail.
        EXPECT_GE(failures, 3) << "road " << road;
        // The last round saved whole.
        const QStringList log = Log();
        // The log was emptied at the start of the passing round, so the one row belongs to that
        // round's action.
        ASSERT_EQ(log.size(), 1) << "road " << road;
        const int expected = road == Save ? Event(etUpdate) : road == Mark ? Event(etFinish)
                                                                           : Event(etSeal);
        EXPECT_TRUE(log[0].startsWith(QString::number(expected) + u'|')) << log[0].toStdString();
    }
}

TEST_F(NarrativeEditorTest, MarkingWritesItsAuditRowWithTheChange) {
    Narrative(N1, QStringLiteral("alpha"), "I", true);
    OnNarrative(N1, [this](TfrmOffNar& form) {
        // The narrative starts as finished, so the first question offers to unmark it. Once that
        // is done, the same action asks the opposite question, and No leaves everything as it is.
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("This narrative is marked Finished.\nMark this narrative "
                                       "Unfinished?"),
                        core::ModalResult::Yes);
        form.actMarkFinished->trigger();
        EXPECT_TRUE(form.lblUnfinished->isVisibleTo(&form));
        dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this narrative "
                                                                       "Finished?"),
                        core::ModalResult::No);
        form.actMarkFinished->trigger();
    });
    EXPECT_FALSE(Stored(N1, "FINISHED").toBool());
    // A single row for two triggers: the declined question writes no audit entry.
    EXPECT_EQ(Log(), QStringList{QString::number(Event(etUnfinish)) + u"|OFF_NAR|"_qs + Number + u'|' +
                                 test::TestSite::UserName + u"|\"I\",\"TEST USER\",\"101\",\"00100\""_qs});
}

TEST_F(NarrativeEditorTest, ApprovalSetsTheColumnsOrShowsTheProceduresMessage) {
    Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    // The approval takes the supervisor's name from the employee record, so the record gets the
    // name that is expected in the form and in SUPNAME.
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("UPDATE EmpMast SET FNAME = 'TEST', LNAME = 'USER' WHERE PERNO = "
                                 ":PerNo"),
                  {{QStringLiteral("PerNo"), test::TestSite::PerNo}});
    Narrative(N1, QStringLiteral("alpha"), "I", true);
    OnNarrative(N1, [](TfrmOffNar& form) {
        form.actSupervisorApproval->trigger();
        EXPECT_TRUE(form.lblApproved->isVisibleTo(&form));
        EXPECT_EQ(form.edtSupName->text(), u"TEST USER");
    });
    EXPECT_TRUE(Stored(N1, "Approved").toBool());
    EXPECT_EQ(Stored(N1, "SUPNAME").toString(), u"TEST USER");

    // Takes back the approval of the first half by SQL, so the second half meets an unapproved
    // narrative again.
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Off_Nar SET Approved = 0"));
    OnNarrative(N1, [this](TfrmOffNar&) {
        // The row goes before the procedure runs: it answers its message.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        dialogs_.Expect(core::MsgDlgType::Warning,
                        QStringLiteral("The narrative to approve no longer exists."));
        static_cast<TfrmOffNar*>(&frmOffenseReport->NarrativeEditor())
            ->actSupervisorApproval->trigger();
    });
}

// Nothing replaced changes nothing: the narrative and the report rows stay
// byte-equal through the closing save, their edit times and stamp included.
TEST_F(NarrativeEditorTest, ReplaceStampsTheSelectionAndCancelChangesNothing) {
    // This right and the finished mark set below go together: with both, the showing table expects
    // the Replace button to be enabled.
    Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    test::ScopedClock clock(EncodeDate(2024, 3, 15) + EncodeTime(9, 0, 0, 0));
    // typed has three meanings: null cancels the dialog, an empty text presses OK with nothing
    // entered, and anything else is the replacement. The stored text keeps the replaced words
    // inside the stamp and puts the new ones after it, so 'abc' becomes '{TESTUSER, 03/15/2024,
    // Replaced: abc} xyz'.
    struct Case {
        const char* name;
        const char* typed;  // null: Cancel
        const char* stored;
    } cases[] = {
        {"cancel", nullptr, "xx abc yy"},
        {"empty memo", "", "xx abc yy"},
        {"NC is text", "NC", "xx {TESTUSER, 03/15/2024, Replaced: abc} NC yy"},
        {"replacement", "xyz", "xx {TESTUSER, 03/15/2024, Replaced: abc} xyz yy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        Narrative(N1, QStringLiteral("xx abc yy"), "I", true);
        // Takes whole rows of both tables, so a stamp in a column that nobody thought of would
        // still be noticed.
        const auto rows = [this] {
            return site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Off_Nar")) +
                   site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Offense"));
        };
        const QStringList before = rows();
        ui::SetModalHandler(QStringLiteral("TfrmReplaceNarrText"), [&c](QDialog& dialog) {
            auto& replace = static_cast<TfrmReplaceNarrText&>(dialog);
            EXPECT_EQ(replace.memSelected->toPlainText(), u"abc");
            // Cancel is played by returning Rejected without touching the dialog.
            if (!c.typed) return static_cast<int>(QDialog::Rejected);
            replace.memReplacement->setPlainText(QString::fromLatin1(c.typed));
            test::Click(replace.btnOK);
            return replace.result();
        });
        OnNarrative(N1, [this](TfrmOffNar& form) {
            // The first click comes with nothing selected and has to end in the message. Position
            // 3 with length 3 then selects 'abc', and the second click gives the warning before
            // the dialog opens.
            dialogs_.Expect(core::MsgDlgType::Information,
                            QStringLiteral("Text to be replaced must be selected"));
            test::Click(form.btnReplaceText);
            form.reNarrative->SetSelStart(3);
            form.reNarrative->SetSelLength(3);
            dialogs_.Expect(core::MsgDlgType::Warning,
                            QStringLiteral("WARNING! The replacement of text is NOT reversible."));
            test::Click(form.btnReplaceText);
        });
        EXPECT_EQ(Stored(N1, "NARRATIVE").toString(), QString::fromLatin1(c.stored));
        EXPECT_TRUE(Stored(N1, "EDITDATE").isNull()) << "replacing stamps no edit date";
        // True for null and for an empty text. The order matters, since the pointer has to be
        // checked before it is read.
        if (!c.typed || !*c.typed) {
            EXPECT_EQ(rows(), before);
        }
    }
}

TEST_F(NarrativeEditorTest, SealAndExpungeRemoveTheWordFromTheIndexAndAuditIt) {
    GrantTo(test::TestSite::PerNo, QStringLiteral("OFFENSE"), QStringLiteral("Expunge_Seal"),
            QStringLiteral("FA"));
    Narrative(N1, QStringLiteral("alpha bravo charlie delta"));
    // Shows that the word can be found beforehand; without this the empty result at the end would
    // prove nothing.
    EXPECT_EQ(Found(QStringLiteral("bravo")), QStringList{N1});
    OnNarrative(N1, [](TfrmOffNar& form) {
        // Length 6 takes in the blank after 'bravo', yet the stored text still has one blank
        // between '[SEALED]' and 'charlie'.
        form.reNarrative->SetSelStart(6);
        form.reNarrative->SetSelLength(6);
        form.UpdateSealActions();
        form.actSeal->trigger();
        // The position has to be searched for, because the seal has changed the length of the
        // text: 'delta' stood at 20 and now stands at 23.
        form.reNarrative->SetSelStart(form.reNarrative->toPlainText().indexOf(u"delta"));
        form.reNarrative->SetSelLength(5);
        form.actExpunge->trigger();
    });
    EXPECT_EQ(Stored(N1, "NARRATIVE").toString(), u"alpha [SEALED] charlie [EXPUNGED]");
    EXPECT_TRUE(Found(QStringLiteral("bravo")).isEmpty());
    EXPECT_TRUE(Found(QStringLiteral("delta")).isEmpty());
    // The neighbouring words must still be found: the index entry is updated, not dropped.
    EXPECT_EQ(Found(QStringLiteral("alpha")), QStringList{N1});
    EXPECT_EQ(Found(QStringLiteral("charlie")), QStringList{N1});
    // Each row names the narrative as the narrative's other rows do.
    const QString notes =
        u"|TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call #\",\"Per. #\""
        "|\"I\",\"TEST USER\",\"101\",\"00100\""_qs;
    // Two actions, two rows. Both carry the column names and captions in NOTE1 and the values in
    // NOTE2.
    EXPECT_EQ(
        site_.Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT EVENT, EVENT_TABLE, KEY1, NOTE1, NOTE2 FROM Off_Log "
                                  "WHERE EVENT_TABLE = 'OFF_NAR' ORDER BY EVENT_STAMP, EVENT")),
        (QStringList{QString::number(Event(etSeal)) + u"|OFF_NAR|"_qs + Number + notes,
                     QString::number(Event(etExpunge)) + u"|OFF_NAR|"_qs + Number + notes}));
}

TEST_F(NarrativeEditorTest, AnInsertFollowsABlankLineAndACancelChangesNothing) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_NARI (UNIQUEKEY, DESCRIPTION, INSERT_TEXT) "
                                 "VALUES ('I1', 'Advised', 'Victim advised.\nCase number given.')"));
    Narrative(N1, QStringLiteral("alpha\r\nbravo"));
    // The cancelled pass runs first, because it leaves the row unchanged for the pass that
    // inserts.
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        ui::SetModalHandler(QStringLiteral("TfrmOffCustomInsertStrings"), [choose](QDialog& d) {
            auto& list = static_cast<TfrmOffCustomInsertStrings&>(d);
            if (choose)
                list.actInsertText->trigger();
            else
                list.actCloseCancel->trigger();
            return list.result();
        });
        // No save button is clicked: closing the form saves the edit in both passes. In the
        // cancelled pass that save must give back the same text.
        OnNarrative(N1, [](TfrmOffNar& form) {
            test::Click(form.btnEdit);
            test::Click(form.btnInsertText);
        });
        // The insert text was stored with a bare line feed and comes out with CR LF, like the
        // break between the old lines.
        EXPECT_EQ(Stored(N1, "NARRATIVE").toString(),
                  choose ? u"alpha\r\nbravo\r\n\r\nVictim advised.\r\nCase number given."_qs
                         : u"alpha\r\nbravo"_qs);
    }
}

// ---------------------------------------------------------------------------
// The stored form: plain text, any line break read, CR LF written.

TEST_F(NarrativeEditorTest, TheTextRoundTripsAsPlainText) {
    // lines is what the user should see, whatever break the stored text uses. The HTML row makes
    // sure that tags are shown as typed and not rendered.
    struct Case {
        const char* name;
        QString stored;
        QStringList lines;
    } cases[] = {
        {"CR LF", u"one\r\ntwo"_qs, {u"one"_qs, u"two"_qs}},
        {"LF", u"one\ntwo"_qs, {u"one"_qs, u"two"_qs}},
        {"CR", u"one\rtwo"_qs, {u"one"_qs, u"two"_qs}},
        {"mixed", u"one\r\ntwo\nthree\rfour"_qs, {u"one"_qs, u"two"_qs, u"three"_qs, u"four"_qs}},
        {"looks like HTML", u"<b>bold</b>\n<p>x</p>"_qs, {u"<b>bold</b>"_qs, u"<p>x</p>"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Nar"));
        Narrative(N1, c.stored);
        OnNarrative(N1, [&c](TfrmOffNar& form) {
            // In the control any break is a single line feed, so splitting there gives the lines
            // for all five cases.
            EXPECT_EQ(form.reNarrative->toPlainText().split(u'\n'), c.lines);
        });
        // Opening and closing without Edit must not rewrite the breaks, not even those of the
        // mixed text.
        EXPECT_EQ(Stored(N1, "NARRATIVE").toString(), c.stored) << "untouched: byte-equal";
        // A real edit does change them: 'one\rtwo' with 'end' added is stored as
        // 'one\r\ntwo\r\nend'.
        OnNarrative(N1, [this](TfrmOffNar& form) {
            test::Click(form.btnEdit);
            Type(form, form.reNarrative->toPlainText() + QStringLiteral("\nend"));
        });
        EXPECT_EQ(Stored(N1, "NARRATIVE").toString(), (c.lines + QStringList{u"end"_qs}).join(u"\r\n"));
    }
}

// ---------------------------------------------------------------------------
// Another workstation.

TEST_F(NarrativeEditorTest, AFlagHeldExclusivelyElsewhereMakesTheFormReadOnly) {
    Narrative(N1, QStringLiteral("alpha"));
    // The checks in the steps count for nothing if the form is never shown, so this flag proves
    // that they ran. It is cleared again before the second opening.
    bool opened = false;
    OnNarrative(N1, [&](TfrmOffNar& form) {
        opened = true;
        EXPECT_FALSE(form.ReadOnlyForGood());
        EXPECT_TRUE(form.btnEdit->isEnabled());
        // The flag asked at showing stays held for the report editor.
        EXPECT_TRUE(frmOffenseReport->EditFlag().Active());
    });
    EXPECT_TRUE(opened);
    // Opened again with the other workstation's flag.
    test::ChildProcess other(QStringLiteral("hold-report-flag"),
                             {site_.Root(), QStringLiteral("200"), Number});
    // The other process reports once it holds the flag. Opening the report earlier could win the
    // race and make the test unreliable.
    ASSERT_EQ(other.ReadLine(), u"held");
    // Queued before the report is opened, since the warning comes up on the way to the form.
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("exclusively edited"));
    opened = false;
    OnNarrative(N1, [&](TfrmOffNar& form) {
        opened = true;
        EXPECT_TRUE(form.ReadOnlyForGood());
        // Each control is checked on its own, because one that stayed enabled would offer a way to
        // change a report that another workstation is editing.
        for (QWidget* w : std::initializer_list<QWidget*>{form.btnEdit, form.btnSaveDone,
                                                          form.btnSaveSoFar, form.btnReplaceText,
                                                          form.pnlHeader})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QAction* a : {form.actMarkFinished, form.actEditNarrative, form.actSeal,
                           form.actUndo, form.actSaveSoFar})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(form.reNarrative->isReadOnly());
        // The flag belongs to the other process, so this editor must not claim to hold it.
        EXPECT_FALSE(frmOffenseReport->EditFlag().Active());
    });
    EXPECT_TRUE(opened);
    // The process is asked to stop and then waited for; exit code 0 shows that it ended in the
    // regular way.
    other.WriteLine(QStringLiteral("stop"));
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(NarrativeEditorTest, ANarrativeRowEditedElsewhereShowsTheLockError) {
    Narrative(N1, QStringLiteral("alpha"));
    test::ChildProcess other(QStringLiteral("hold-row"), {site_.Root(), N1, QStringLiteral("Off_Nar")});
    ASSERT_EQ(other.ReadLine(), u"holding");
    OnNarrative(N1, [this](TfrmOffNar& form) {
        dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this narrative "
                                                                       "Finished?"),
                        core::ModalResult::Yes);
        // The error has to name the table. It follows the question because the row is not taken
        // until the user has said Yes.
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Off_Nar"));
        form.actMarkFinished->trigger();
        // Unlike a failed write, a refused lock leaves nothing in edit: the dataset is back in
        // Browse and the form can be closed without saving.
        EXPECT_EQ(dtmOffense->tblOFF_NAR.State(), db::DataSetState::Browse);
    });
    EXPECT_FALSE(Stored(N1, "FINISHED").toBool());
    EXPECT_TRUE(Log().isEmpty());
    other.WriteLine(QStringLiteral("stop"));
    EXPECT_EQ(other.Wait(), 0);
}

// ---------------------------------------------------------------------------
// A laptop.

namespace {

// Uses a laptop's site, where a save has to do two things differently: pass the officer on to a
// report without one, and write nothing to Off_Log. The hook doubles live as long as the fixture.
class MobileNarrativeTest : public test::MobileOffenseTest {
protected:
    test::ReportEditorHookDoubles hooks_;
};

}  // namespace

TEST_F(MobileNarrativeTest, TheFirstSavedNarrativeGivesTheReportItsOfficerWithoutAudit) {
    // The report is inserted without any officer, so the values found later can come from nowhere
    // but the narrative.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES (:Key, :No)"),
                  {{QStringLiteral("Key"), ReportKey}, {QStringLiteral("No"), Number}});
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(ReportKey);
    // The form is built directly and never shown. Saving works on the dataset's current row, which
    // is why the report is opened and the row appended around it.
    TfrmOffNar form;
    m.tblOFF_NAR.Append();
    for (const auto& [column, value] :
         {std::pair{"OFFENSENO", Number}, {"OffenseReportUniqueFKey", ReportKey},
          {"TYPE", u"I"_qs}, {"NARRATIVE", u"alpha"_qs}, {"OFFREPNO", u"214"_qs},
          {"OFFREPNAME", u"MARCUS BELL"_qs}})
        m.tblOFF_NAR.FieldByName(QLatin1String(column)).SetAsString(value);
    // Saves without closing a form, so the checks of the closing path play no part here.
    form.SaveNarrative();
    EXPECT_EQ(m.tblOFF_NAR.State(), db::DataSetState::Browse);
    // LTRIM removes leading blanks, so the comparison holds even if the number is stored padded to
    // the right edge of its column.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT LTRIM(OFFREPNO), OFFREPNAME FROM Offense")),
              QStringList{u"214|MARCUS BELL"_qs});
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT NARRATIVE FROM Off_Nar")),
              QStringList{u"alpha"_qs});
    // Counts the whole table and not just the narrative's rows, so an entry for the changed report
    // would fail as well.
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log"))
                  .toInt(),
              0);
}

// ---------------------------------------------------------------------------
// The demo's rows, as the editor and the insert texts show them.

namespace {

// Runs the same editor over the demo site's own rows. No narrative is inserted, so the test
// depends on what the demo data contains.
class DemoNarrativeTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    DemoNarrativeTest() { fmOffNarrative::InstallNarrativeEditor(); }
    // The handler is cleared first, then the report editor goes, and the hook is reset last, in
    // the same order as in the other fixture.
    ~DemoNarrativeTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffNar"));
        editor_.reset();
        CreateNarrativeEditor.Reset();
    }
};

}  // namespace

TEST_F(DemoNarrativeTest, TheApprovedSupplementOfTheStolenVehicle) {
    // The report is found by its description, so its number may change in the demo data. Trimming
    // removes any padding before the number is used to open it.
    const QString number =
        site_.Value(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
            .toString()
            .trimmed();
    bool shown = false;
    ui::SetModalHandler(QStringLiteral("TfrmOffNar"), [&shown](QDialog& dialog) {
        auto& form = static_cast<TfrmOffNar&>(dialog);
        form.show();
        shown = true;
        EXPECT_TRUE(form.lblApproved->isVisibleTo(&form));
        EXPECT_EQ(form.dcbType->currentText(), u"SUPPLEMENT");
        // ADMIN may edit an approved narrative and seal its text.
        EXPECT_TRUE(form.btnEdit->isEnabled());
        // Any stretch of text would do here: the six characters are there because the seal action
        // needs a selection to become enabled.
        form.reNarrative->SetSelStart(4);
        form.reNarrative->SetSelLength(6);
        form.UpdateSealActions();
        EXPECT_TRUE(form.actSeal->isEnabled());
        test::SaveGrab(form, QStringLiteral("TfrmOffNar"));
        // The list of insert texts is created while the report is open, because it reads the same
        // data module. Four rows are expected in the demo data.
        TfrmOffCustomInsertStrings list;
        list.show();
        EXPECT_EQ(dtmOffense->tblOFF_NARI.RecordCount(), 4);
        test::SaveGrab(list, QStringLiteral("TfrmOffCustomInsertStrings"));
        list.close();
        form.close();
        return form.result();
    });
    Open(number, [](TfrmOffenseReport& editor) {
        // The table shows type S as SUPPLEMENT. If the report had no such row, the ASSERT would
        // leave the lambda and shown would stay false.
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("TYPE"), QStringLiteral("S")));
        INarrativeEditor& narrative = editor.NarrativeEditor();
        narrative.SetxbNewNar(false);
        narrative.ShowModal();
    });
    EXPECT_TRUE(shown);
}
