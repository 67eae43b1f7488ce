// The edit guard as one decision table: a report's state, the user's level,
// other holders of its flag and the answers given, against the messages
// shown, the edit state, the flag, the report's columns and its audit rows.
#include "foundation/fmLoginDialog.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "server/Passwords.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <deque>

using core::ModalResult;
using core::MsgDlgType;
using test::TestSite;

namespace {

// The same number is spelled out inside Exclusively, NoAccess and CheckedOutMessage, and those
// texts are compared whole, so a change here has to be repeated in them.
const QString Number = QStringLiteral("SO26OFF000001");

// The report states are comma-separated column assignments handed to Report(). This one carries no
// approval, finish or checkout, so with level FA and no other holder the guard asks nothing.
const char* const Plain = "OffenseStatus = 8001, OfficerCompleted = 0";
// The reviewer is filled in so that a Yes to the unfinish question can be seen to empty it: the
// columns go from "|true|REVIEWER" to "|false|".
const char* const Finished =
    "OffenseStatus = 8001, OfficerCompleted = 1, OfficerCompletedDateTime = '2026-01-02', "
    "UCRREVIEWER = 'REVIEWER', UCRREVIEWD = '2026-01-03', UCRREVIEWPERNO = '500'";
const char* const Approved =
    "OffenseStatus = 8001, OfficerCompleted = 0, SUPAPPROVE = 'X', SUP_DATE = '2026-01-04'";
// Carries both marks, so one edit can raise both questions: first the unapprove question, then the
// unfinish one.
const char* const ApprovedFinished =
    "OffenseStatus = 8001, SUPAPPROVE = 'X', SUP_DATE = '2026-01-04', OfficerCompleted = 1, "
    "UCRREVIEWER = 'REVIEWER'";
// Differs from Approved only in the status, 8003 instead of 8001. Because SUPAPPROVE is set here
// too, the closed cases also show that the closed message takes the place of the unapprove
// question.
const char* const Closed =
    "OffenseStatus = 8003, OfficerCompleted = 0, SUPAPPROVE = 'X', SUP_DATE = '2026-01-04'";
// User 200 is the one the table test adds as OTHER, with call number 202; the expected message
// shows that name and call number, not the stored 200.
const char* const CheckedOutReport =
    "OffenseStatus = 8001, OfficerCompleted = 0, CHECKEDOUT = 1, CHECKEDOUTUSER = '200', "
    "CHECKEDOUTON = '2026-01-05'";

const QString Exclusively = QStringLiteral(
    "Offense report SO26OFF000001 is being exclusively edited by the following "
    "user(s) and cannot be changed: \r\nOTHER USER (Call No: 202)");
const QString NoAccess =
    QStringLiteral("USER: [TESTUSER] Has No Access Rights to Change OFFENSE REPORT SO26OFF000001.");
const QString ClosedReport = QStringLiteral("You Cannot Change a CLOSED REPORT...");
const QString UnapproveQuestion = QStringLiteral(
    "This report is APPROVED, modifications will require Re-approval\r\nMark this report "
    "Unapproved?");
const QString UnfinishQuestion =
    QStringLiteral("This report is marked Finished.\r\nMark this report Unfinished?");
// Compared character for character, including the line break order and the three spaces before
// "since". The stored date 2026-01-05 is expected as 1/5/2026, without leading zeros.
const QString CheckedOutMessage = QStringLiteral(
    "Report SO26OFF000001 is checked out and cannot be modified.\n\n\rCurrently "
    "checked out by OTHER USER, SO, 202   since 1/5/2026.");

// A cancelled login is expected to give an empty user, which leaves two spaces in a row: "User: "
// followed directly by " Does not have".
QString NoReviewAccess(const QString& what, const QString& user) {
    return QStringLiteral("Only Users with NIBRS Review Access can modify ") + what +
           QStringLiteral("\rUser: ") + user +
           QStringLiteral(" Does not have NIBRS Review Access!");
}

// Used twice for each case: it is queued as an expected dialog with its answer before the action
// is triggered, and its text is compared with what was shown afterwards.
struct Prompt {
    MsgDlgType type;
    QString text;
    ModalResult answer;
};

// The rows of Cases() fill this by position, so inserting or reordering a member shifts the
// meaning of each row without necessarily failing to compile, as with the two neighbouring bools.
struct GuardCase {
    const char* name;
    const char* report;
    const char* level;    // the user's level for the report
    const char* section;  // the section action
    bool otherExclusive;  // another user holds an exclusive flag
    bool reviewRight;     // the user may review (UCR_AED)
    // In the order they must appear, since the shown texts are compared as a sequence.
    std::vector<Prompt> prompts;
    std::vector<const char*> logins;  // authority logins: a user, or "" to cancel
    bool edit;                        // the outcome: xbIsEdit, and the flag held
    // "X|false|" reads as approved, not finished, no reviewer; "|true|REVIEWER" as not approved,
    // finished and reviewed.
    const char* columns;              // SUPAPPROVE|OfficerCompleted|UCRREVIEWER afterwards
    // In the order of writing, so {14, 1} is not the same as {1, 14}. Event 19 is filtered out by
    // Events() and must not be listed.
    std::vector<int> events;          // audit rows written, by EVENT code
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name rather
// than the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const GuardCase& c) {
    return out << c.name;
}

const std::vector<GuardCase>& Cases() {
    // Where several rules apply, the rows fix which one answers: the level refusal comes before
    // the unfinish question, the closed message replaces the unapprove question, and unapprove
    // comes before unfinish. The steps are not undone together: in ApprovedAndFinishedYesThenNo
    // the first Yes has already cleared SUPAPPROVE and written event 10 when the No refuses the
    // edit, leaving "|true|REVIEWER". Event 10 goes with unapproving, 14 with unfinishing, and 1
    // with opening the offense, details or forward-to section.
    static const std::vector<GuardCase> cases = {
        {"AnotherUsersExclusiveFlag",
         Plain,
         "FA",
         "actEditPersons",
         true,
         false,
         {{MsgDlgType::Warning, Exclusively, ModalResult::OK}},
         {},
         false,
         "|false|",
         {}},
        {"CheckedOut",
         CheckedOutReport,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Warning, CheckedOutMessage, ModalResult::OK}},
         {},
         false,
         "|false|",
         {}},
        {"LimitedLevel",
         Plain,
         "LA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Information, NoAccess, ModalResult::OK}},
         {},
         false,
         "|false|",
         {}},
        {"LimitedLevelOnAFinishedReport",
         Finished,
         "LA",
         "actEditOffense",
         false,
         false,
         {{MsgDlgType::Information, NoAccess, ModalResult::OK}},
         {},
         false,
         "|true|REVIEWER",
         {}},
        {"ClosedOK",
         Closed,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Information, ClosedReport, ModalResult::OK}},
         {},
         false,
         "X|false|",
         {}},
        {"ClosedIgnoreWithTheRight",
         Closed,
         "FA",
         "actEditPersons",
         false,
         true,
         {{MsgDlgType::Information, ClosedReport, ModalResult::Ignore}},
         {},
         true,
         "X|false|",
         {}},
        {"ClosedIgnoreAuthorisedByAnother",
         Closed,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Information, ClosedReport, ModalResult::Ignore}},
         {"AUTH"},
         true,
         "X|false|",
         {}},
        {"ClosedIgnoreByAnotherWithoutTheRight",
         Closed,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Information, ClosedReport, ModalResult::Ignore},
          {MsgDlgType::Error,
           NoReviewAccess(QStringLiteral("a CLOSED REPORT."), QStringLiteral("NOAUTH")),
           ModalResult::OK}},
         {"NOAUTH"},
         false,
         "X|false|",
         {}},
        {"ClosedIgnoreCancelled",
         Closed,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Information, ClosedReport, ModalResult::Ignore},
          {MsgDlgType::Error, NoReviewAccess(QStringLiteral("a CLOSED REPORT."), QString()),
           ModalResult::OK}},
         {""},
         false,
         "X|false|",
         {}},
        {"ApprovedPropertyOpensWithoutTheOffer",
         Approved,
         "FA",
         "actEditProperty",
         false,
         false,
         {},
         {},
         true,
         "X|false|",
         {}},
        {"ApprovedNarrativeOpensWithoutTheOffer",
         Approved,
         "FA",
         "actEditNarratives",
         false,
         false,
         {},
         {},
         true,
         "X|false|",
         {}},
        {"ApprovedPersonsNo",
         Approved,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::No}},
         {},
         false,
         "X|false|",
         {}},
        {"ApprovedPersonsYes",
         Approved,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::Yes}},
         {},
         true,
         "|false|",
         {10}},
        {"ApprovedAndFinishedYesThenYes",
         ApprovedFinished,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::Yes},
          {MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes}},
         {},
         true,
         "|false|",
         {10, 14}},
        {"ApprovedAndFinishedYesThenNo",
         ApprovedFinished,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::Yes},
          {MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::No}},
         {},
         false,
         "|true|REVIEWER",
         {10}},
        {"ApprovedIgnoreWithTheRight",
         Approved,
         "FA",
         "actEditPersons",
         false,
         true,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::Ignore}},
         {},
         true,
         "X|false|",
         {}},
        {"ApprovedIgnoreWithoutTheRight",
         Approved,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::Ignore},
          {MsgDlgType::Error,
           NoReviewAccess(QStringLiteral("an APPROVED REPORT without unapproval."),
                          QStringLiteral("NOAUTH")),
           ModalResult::OK}},
         {"NOAUTH"},
         false,
         "X|false|",
         {}},
        {"FinishedNo",
         Finished,
         "FA",
         "actEditPersons",
         false,
         false,
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::No}},
         {},
         false,
         "|true|REVIEWER",
         {}},
        {"FinishedYesClearsTheReview",
         Finished,
         "FA",
         "actEditOffense",
         false,
         false,
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes}},
         {},
         true,
         "|false|",
         {14, 1}},
        {"OpenReport", Plain, "FA", "actEditOffense", false, false, {}, {}, true, "|false|", {1}},
        {"OpenReportDetails",
         Plain,
         "FA",
         "actEditDetails",
         false,
         false,
         {},
         {},
         true,
         "|false|",
         {1}},
        {"OpenReportForwardTo",
         Plain,
         "FA",
         "actEditForwardTo",
         false,
         false,
         {},
         {},
         true,
         "|false|",
         {1}},
    };
    return cases;
}

// Users who may or may not authorise changes to a closed report.
class GuardFixture : public test::ReportEditorTest {
protected:
    // The authority logins answer from the queue; the program's own login as the fixture's.
    void AnswerAuthorityLogins(const std::vector<const char*>& logins) {
        // The handler runs long after this call returns, so the names are copied into a member it
        // reaches through this. Only the pointers are copied; the strings themselves must outlive
        // the test, as literals do.
        authority_.assign(logins.begin(), logins.end());
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            // Both kinds of login use the same dialog class and so reach this one handler; only
            // the window title tells them apart.
            if (!form.windowTitle().endsWith(QStringLiteral("REVIEW AUTHORITY"))) {
                form.edtUserName->setText(TestSite::UserName);
                form.edtPassword->setText(Password);
                form.btnLogin->click();
                return form.result();
            }
            // An EXPECT rather than an ASSERT, because the lambda returns a value and the open
            // dialog still needs an answer. With an empty queue the test is marked failed and the
            // user becomes empty, which presses Cancel below.
            EXPECT_FALSE(authority_.empty()) << "an unexpected authority login";
            const QString user =
                authority_.empty() ? QString() : QString::fromLatin1(authority_.front());
            // Calling pop_front on an empty deque is undefined, so the unexpected login has to
            // skip it.
            if (!authority_.empty()) authority_.pop_front();
            form.edtUserName->setText(user);
            form.edtPassword->setText(Password);
            (user.isEmpty() ? form.btnCancel : form.btnLogin)->click();
            return form.result();
        });
    }
    // There is no WHERE clause and the rows are joined without a separator, so the result is only
    // readable while the table holds a single report.
    QString Columns() {
        return site_
            .Rows(QStringLiteral("OFFENSE"),
                  QStringLiteral("SELECT SUPAPPROVE, OfficerCompleted, UCRREVIEWER FROM Offense"))
            .join(QString());
    }
    // Reads the audit rows of this report in time order, so a case can check the sequence as well
    // as the codes.
    std::vector<int> Events() {
        std::vector<int> events;
        const auto rows = site_.Query(QStringLiteral("OFFENSE"),
                                      QStringLiteral("SELECT EVENT FROM Off_Log WHERE KEY1 = :No "
                                                     "AND EVENT <> 19 ORDER BY EVENT_STAMP"),
                                      {{QStringLiteral("No"), Number}});
        for (qsizetype row = 0; row < rows->RowCount(); ++row)
            events.push_back(rows->Value(row, 0).toInt());
        return events;
    }
    // Counts the flags of all users on all records, which is why the table test adds the other
    // user's row to the expected number.
    int FlagRows() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }
    // Another user's flag on the report, as another workstation holds it.
    std::unique_ptr<TTvEditFlag> OtherUsersFlag(bool exclusive) {
        // The caller has to keep the returned object: the closing check of the table test counts
        // this flag's row while the object is still alive.
        auto flag = std::make_unique<TTvEditFlag>();
        dtmOffense->dbRMS.Connect();
        flag->SetConnectionString(dtmOffense->dbRMS.ConnectionString());
        flag->SetRecordType(QStringLiteral("Offense"));
        flag->SetRecordKey(Number);
        flag->SetUserPerNo(QStringLiteral("200"));
        flag->SetExclusiveLock(exclusive);
        // Activated last, so that the flag is taken with its record, user and exclusivity already
        // set.
        flag->SetActive(true);
        return flag;
    }

    // The front is the next user to log in. A test that finds it empty at the end knows that each
    // queued login was really asked for.
    std::deque<const char*> authority_;
};

class EditGuardTest : public GuardFixture, public ::testing::WithParamInterface<GuardCase> {};

// Sets up users, rights and report, triggers one section action in the open editor, and compares
// the outcome while the editor is still open. The dialog sequence, the unused logins and the
// released flag are checked after it has closed.
TEST_P(EditGuardTest, Decides) {
    const GuardCase& c = GetParam();
    AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
    AddUser(QStringLiteral("AUTH"), QStringLiteral("300"), QStringLiteral("303"));
    AddUser(QStringLiteral("NOAUTH"), QStringLiteral("400"), QStringLiteral("404"));
    // AUTH gets the review right and NOAUTH gets nothing, so both can log in but only AUTH can
    // authorise.
    GrantTo(QStringLiteral("300"), QStringLiteral("UCR"), QStringLiteral("UCR_AED"),
            QStringLiteral("FA"));
    // With the right the user's own Ignore is enough; without it the same answer leads to the
    // authority login. Grant takes "UCR" as its last argument, whereas GrantTo takes it right
    // after the user.
    if (c.reviewRight)
        Grant(QStringLiteral("UCR_AED"), QStringLiteral("FA"), QStringLiteral("UCR"));
    Grant(QStringLiteral("OFFENSE_REPORTS"), QString::fromLatin1(c.level));
    Report(Number, QString::fromLatin1(c.report));
    AnswerAuthorityLogins(c.logins);
    Editor();
    // Held until the end of the test, so the other user's row is there both for the guard to find
    // and for the final count.
    const std::unique_ptr<TTvEditFlag> other = c.otherExclusive ? OtherUsersFlag(true) : nullptr;
    const int otherFlags = other ? 1 : 0;
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The dialogs are answered while trigger() is still running, so the expectations have to
        // be queued before it.
        for (const Prompt& p : c.prompts)
            dialogs_.Expect(p.type, p.text, p.answer);
        // findChild returns null for an unknown name, so the section strings of the table must
        // match the actions' object names exactly.
        editor.findChild<QAction*>(QString::fromLatin1(c.section))->trigger();
        EXPECT_EQ(editor.xbIsEdit, c.edit);
        EXPECT_EQ(editor.EditFlag().Active(), c.edit);
        // With the other user's exclusive flag and a refused edit this is 1 + 0; an allowed edit
        // with no other holder gives 0 + 1.
        EXPECT_EQ(FlagRows(), otherFlags + (c.edit ? 1 : 0));
        EXPECT_EQ(Columns(), QString::fromLatin1(c.columns));
        EXPECT_EQ(Events(), c.events);
    });
    std::vector<QString> shown;
    for (const auto& request : dialogs_.Shown())
        shown.push_back(request.text);
    std::vector<QString> expected;
    for (const Prompt& p : c.prompts)
        expected.push_back(p.text);
    // Comparing whole lists catches a missing, an extra and a misordered dialog alike.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(authority_.empty());
    // Closing the editor must give up its own flag and leave the other user's in place.
    EXPECT_EQ(FlagRows(), otherFlags);
}

INSTANTIATE_TEST_SUITE_P(Table, EditGuardTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GuardCase>& info) {
                             // The row's name becomes the end of the test name, as in
                             // Table/EditGuardTest.Decides/ClosedOK, so names must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

class EditGuardRulesTest : public GuardFixture {};

// Walks the sections by number instead of listing them, so a section added to the enumeration is
// tried as well.
TEST_F(EditGuardRulesTest, ALimitedUserIsRefusedEverySectionWithTheLevelRule) {
    Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("LA"));
    Report(Number, QString::fromLatin1(Plain));
    std::size_t tried = 0;
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (int i = 0; i < ReportSectionCount; ++i) {
            const auto section = static_cast<TReportSection>(i);
            // Triggering a disabled QAction does nothing, so an expectation queued for it would
            // never be met.
            if (section == TReportSection::CICHistory || !editor.EditAction(section)->isEnabled())
                continue;
            dialogs_.Expect(MsgDlgType::Information, NoAccess);
            ++tried;
            editor.EditAction(section)->trigger();
            EXPECT_FALSE(editor.xbIsEdit) << editor.EditAction(section)->objectName().toStdString();
            EXPECT_FALSE(editor.EditFlag().Active());
        }
    });
    // Every visible section but the CIC history, which has no level rule.
    EXPECT_EQ(tried, 13u);
    EXPECT_EQ(dialogs_.Shown().size(), tried);
}

// Opens the same closed report twice: the first showing is authorised by another user, and the
// second must ask again.
TEST_F(EditGuardRulesTest, AReviewOverrideLastsUntilTheNextShowing) {
    AddUser(QStringLiteral("AUTH"), QStringLiteral("300"), QStringLiteral("303"));
    GrantTo(QStringLiteral("300"), QStringLiteral("UCR"), QStringLiteral("UCR_AED"),
            QStringLiteral("FA"));
    Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
    Report(Number, QString::fromLatin1(Closed));
    // One login is queued for the whole test, so a second request for authority would fail inside
    // the handler.
    AnswerAuthorityLogins({"AUTH"});
    QString flagUser;
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Information, ClosedReport, ModalResult::Ignore);
        editor.EditAction(TReportSection::Persons)->trigger();
        // Inside the lambda an ASSERT leaves only the lambda; the checks after Open() still run.
        ASSERT_TRUE(editor.xbIsEdit);
        // The next sections pass without a question, under the authoriser's name.
        editor.EditAction(TReportSection::Offense)->trigger();
        EXPECT_TRUE(editor.xbIsEdit);
        // Read while the editor is open, because its flag row is gone once it closes.
        flagUser =
            site_.Value(QStringLiteral("RMS"), QStringLiteral("SELECT UserPerNo FROM RMSEditFlags"))
                .toString()
                .trimmed();
    });
    // 300 is AUTH, so the flag is held in the name of the user who authorised the edit and not of
    // the one logged in.
    EXPECT_EQ(flagUser, QStringLiteral("300"));
    EXPECT_FALSE(dtmOffense->UcrOverride());
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Answering OK this time shows that the closed message is back and that the earlier
        // authorisation no longer opens the section.
        dialogs_.Expect(MsgDlgType::Information, ClosedReport, ModalResult::OK);
        editor.EditAction(TReportSection::Persons)->trigger();
        EXPECT_FALSE(editor.xbIsEdit);
    });
}

// A laptop's editor: a report the laptop has transmitted is refused before
// any other rule.
class MobileEditGuardTest : public test::OffenseFixture<test::MobileTestSite> {
protected:
    // The handler captures this and the global points at editor_, so both have to be cleared here;
    // otherwise a later test could reach a destroyed fixture or form.
    ~MobileEditGuardTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        editor_.reset();
        frmOffenseReport = nullptr;
    }
    // Declared before editor_, so it is constructed before the form and destroyed after it.
    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

TEST_F(MobileEditGuardTest, ATransmittedReportRefusesEverySectionAsExported) {
    // The report is also checked out and finished, so the single exported message per section
    // shows that this refusal comes before the checkout message and the unfinish question.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, TRANSMITTED, "
                                 "CHECKEDOUT, OfficerCompleted) VALUES ('K1', :No, 1, 1, 1)"),
                  {{QStringLiteral("No"), Number}});
    Offense();
    editor_ = std::make_unique<TfrmOffenseReport>();
    frmOffenseReport = editor_.get();
    // Has to be registered before DoOffense, which leads to this handler; the checks on the
    // sections run inside it.
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [this](QDialog& form) {
        auto& editor = static_cast<TfrmOffenseReport&>(form);
        editor.show();
        for (TReportSection section :
             {TReportSection::Offense, TReportSection::Persons, TReportSection::Property}) {
            dialogs_.Expect(MsgDlgType::Information,
                            QStringLiteral("You Cannot Change a Report That Has Been Exported."));
            editor.EditAction(section)->trigger();
            EXPECT_FALSE(editor.xbIsEdit);
            EXPECT_FALSE(editor.EditFlag().Active());
        }
        editor.close();
        return 0;
    });
    editor_->DoOffense(Number, QStringLiteral("JDOE"));
    // Three sections with one message each. It also proves that the handler ran, since otherwise
    // none of the checks inside it would have been made.
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
}

}  // namespace
