// The report's status workflow as one decision table: each step against the
// report's state, the users' rights and the second logins, for the messages
// shown, the logins asked, the columns and audit rows written, the flag and
// the user logged in afterwards. Then the steps against another workstation,
// finishing with narratives, the review, and the closing checks.
#include "foundation/TvSectionPanel.h"
#include "foundation/fmLoginDialog.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "outside/Uploader.h"
#include "outside/utUltraUcrSubmission.h"
#include "platform/db/Connection.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ReportEditorDoubles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackUploader.h"
#include "validation/fmValidationRulesMsg.h"
#include "validation/utValidationInstall.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <deque>

using core::ModalResult;
using core::MsgDlgType;
using test::TestSite;

namespace {

// The tests use one report number throughout. It is stored in OFFENSENO, logged as KEY1 in Off_Log
// and quoted in the checked-out and being-edited messages, so changing it means changing those
// texts as well.
const QString Number = QStringLiteral("SO26OFF000001");
// Narrative() and Charge() write this value as OffenseReportUniqueFKey, and the hook and
// submission checks compare against it. It therefore has to equal the UNIQUEKEY of the row that
// Report(Number, ...) creates. If the two drift apart, the child rows no longer belong to the
// report.
const QString Key = QStringLiteral("KSO26OFF000001");

// Report states.
const char* const Unfinished = "OffenseStatus = 8001, OfficerCompleted = 0";
// Like the other states, this is a bare list of SQL assignments with no trailing comma.
// StateReviewTest appends ", OCCUR_DATE = ..." to one of them, so the text has to stay open to a
// further assignment.
const char* const Finished =
    "OffenseStatus = 8001, OfficerCompleted = 1, OfficerCompletedDateTime = '2026-01-02', "
    "REPTAKER = 'TAKER'";
// The approver is 900, a number that none of the logins in these tests has (00100, 300, 400 and
// 200). A SUPPERNO of 900 after a step therefore proves the old approval was kept, while 00100 or
// 300 shows who approved anew.
const char* const Approved =
    "OffenseStatus = 8001, OfficerCompleted = 1, SUPAPPROVE = 'X', SUPPERNO = '900'";
// Approval and review both carry 900, so an untouched row reads "true|X|900||900" in Columns().
// The empty fourth field is CSSPERNO, which no state presets. Only the case screening rows of the
// table expect it filled.
const char* const Reviewed =
    "OffenseStatus = 8001, OfficerCompleted = 1, SUPAPPROVE = 'X', SUPPERNO = '900', "
    "UCRREVIEWD = '2026-01-03', UCRREVIEWER = 'OLD', UCRREVIEWPERNO = '900'";
// Unapproving a closed report needs both halves of this state, the status 8003 and the approval.
// With the approval but status 8001 (Approved), or with 8003 but no approval
// (FinishedClosedStatus), the step answers with NotClosed.
const char* const Closed =
    "OffenseStatus = 8003, OfficerCompleted = 1, SUPAPPROVE = 'X', SUPPERNO = '900'";
// The user 200 and the date 2026-01-05 come back in CheckedOutMessage as "200 since 1/5/2026". The
// text there and these two values have to be changed together.
const char* const CheckedOutReport =
    "OffenseStatus = 8001, OfficerCompleted = 0, CHECKEDOUT = 1, CHECKEDOUTUSER = '200', "
    "CHECKEDOUTON = '2026-01-05'";
// This state separates the status number from the approval. Finishing still offers to unfinish it
// and supervisor approval still accepts it, but unapproving refuses it and the UCR review reports
// it as not approved.
const char* const FinishedClosedStatus =
    "OffenseStatus = 8003, OfficerCompleted = 1, REPTAKER = 'TAKER'";

const QString NoRights =
    QStringLiteral("USER: [TESTUSER] Has No Access Rights to Change OFFENSE REPORTS...");
// The name in the brackets is the editor's own xsUserName, which the table test overwrites with
// "MNI". The logged-in user stays TESTUSER in those cases, which is why this text differs from
// NoRights while userAfter does not.
const QString MniNoRights =
    QStringLiteral("USER: [MNI] Has No Access Rights to Change OFFENSE REPORTS...");
// The text is compared character by character, including the unusual line break sequence "\n\n\r".
// The table expects this one warning for a checked-out report whatever the rights are, even with
// All granted.
const QString CheckedOutMessage = QStringLiteral(
    "Report SO26OFF000001 is checked out and cannot be modified.\n\n\rCurrently checked out by "
    "200 since 1/5/2026.");
const QString Approved_ = QStringLiteral("You Cannot Change an APPROVED REPORT...");
const QString AlreadyApproved = QStringLiteral("This Report Has Already been Approved");
const QString NotClosed = QStringLiteral("Report is not marked closed and approved!");
const QString NotApproved = QStringLiteral("This Report Has Not been Approved.");
const QString FinishQuestion = QStringLiteral("Mark This Offense Report FINISHED?");
const QString UnfinishQuestion = QStringLiteral("Mark This Offense Report UNFINISHED?");
const QString NarrativesQuestion = QStringLiteral(
    "There are narratives that are marked Not Finished,\r\ndo you wish to continue to mark this "
    "report finished?");
const QString ReviewQuestion = QStringLiteral(
    "Do you want to mark the report UCR reviewed without submitting to your assigned \"Crime "
    "Reporting System\" since none of the charges have UCR codes assigned?\r\n\r\n\r\nNOTE: If "
    "you answer \"Yes\", the report will NOT be submitted and will ONLY be mark UCR "
    "reviewed.\r\n\r\n(Any future changes to the report will clear the UCR Review and will "
    "require re-submission.)");

// A prompt is used twice: it is queued as an expected message box with the answer to give, and its
// text is compared afterwards with the boxes really shown.
struct Prompt {
    MsgDlgType type;
    QString text;
    // The default lets plain messages be written with a type and a text alone. Questions have to
    // name their answer, since OK is neither Yes nor No.
    ModalResult answer = ModalResult::OK;
};

// The editor's user's rights.
enum Rights : unsigned {
    // None still yields a limited right: GrantRights() grants "LA" for the reports whenever
    // ReportFA is absent. No case runs with the report section left ungranted.
    None = 0,
    ReportFA = 1,     // else "LA" for the report
    Approve = 2,      // OFFENSE / OFFENSE_APPROVE "FA"
    Review = 4,       // UCR / UCR_AED "FA"
    Solvability = 8,  // VOLKERY / SOLVABILITY "FA"
    Mni = 16,         // the editor's login is "MNI"
};

// The table fills this struct by position, so a new field or a changed order shifts the meaning of
// the entries in Cases(). Inputs come first (step, report, narratives, rights, logins), then the
// expectations. The prompts are both: the boxes to expect and the answers to give them.
struct WorkflowCase {
    const char* name;
    // Run() looks the action up by this name at run time, so a renamed action is not caught by the
    // compiler. The name has to match the objectName exactly, because the result of the lookup is
    // used directly.
    const char* step;  // the action's object name
    const char* report;
    // A value of 1 adds the narrative N1 beside the finished N0. Approval refuses it, finishing
    // asks a second question, and unfinishing and the UCR review ignore it.
    int unfinishedNarratives;  // besides one finished narrative
    unsigned rights;
    // The queue must be used up exactly. A login beyond its end fails the test in the login
    // handler, and an entry left over fails the check on logins_ after the step. An empty list
    // therefore states that no second login may be asked.
    std::vector<const char*> logins;  // second logins in order: a user, or "" to cancel
    std::vector<Prompt> prompts;
    // This is the window title without the "Orv Login: " prefix. It tells the steps apart, for
    // example "CASE SCREEN APPROVAL" for screening and "SUPERVISOR APPROVAL" for both the approval
    // and the lead assignment.
    std::vector<const char*> captions;  // the second logins' captions asked
    // OfficerCompleted|SUPAPPROVE|SUPPERNO|CSSPERNO|UCRREVIEWPERNO afterwards
    const char* columns;
    // The audited user depends on the step. When SUPER logs in second, screening and assignment
    // log SUPER ("9|SUPER|..." and "15|SUPER|"), while approval, unapproval and review log
    // TESTUSER. An empty list also makes the test require an unchanged report row.
    std::vector<const char*> events;  // EVENT|USER_ID|NOTE3
    // Screening, assignment and approval leave the report in edit for the Forward To section when
    // they succeed. Finishing, unapproving and reviewing do their work and release the flag, so
    // they expect false even on success.
    bool held;                        // flag held, Forward To in edit
    // A second login normally lends its right for one step and TESTUSER stays logged in.
    // Unapproving a closed report and the UCR review are the exceptions: a successful login by
    // SUPER leaves SUPER logged in, a refused or cancelled one does not.
    const char* userAfter;            // the user logged in afterwards
};

// GoogleTest prints a failing parameter through this operator, so a failure names its case instead
// of dumping the bytes of the struct. It has to stay in the namespace of WorkflowCase to be found
// by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const WorkflowCase& c) {
    return out << c.name;
}

// Mni is left out because it changes who the editor takes its user to be and grants nothing. Cases
// build on this mask, for example All & ~ReportFA for a limited report level with the other three
// rights, or All | Mni.
const unsigned All = ReportFA | Approve | Review | Solvability;

// Users of the second logins: SUPER may approve and review, PLAIN nothing.
const std::vector<WorkflowCase>& Cases() {
    // The table is built on the first call, after the text constants above it are initialized,
    // since they come earlier in the same file. Reading one entry: ScreeningOfAnUnfinishedReport
    // has ReportFA but not Approve, so a login is asked, SUPER answers it, CSSPERNO becomes 300,
    // event 9 is logged for SUPER, Forward To is held in edit, and TESTUSER stays logged in.
    static const std::vector<WorkflowCase> cases = {
        // ---- finish and unfinish
        {"FinishYes",
         "actMarkFinishedUnfinished",
         Unfinished,
         0,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes}},
         {},
         "true||||",
         {"13|TESTUSER|"},
         false,
         "TESTUSER"},
        {"FinishNo",
         "actMarkFinishedUnfinished",
         Unfinished,
         0,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, FinishQuestion, ModalResult::No}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"FinishWithNarrativeYes",
         "actMarkFinishedUnfinished",
         Unfinished,
         1,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes},
          {MsgDlgType::Confirmation, NarrativesQuestion, ModalResult::Yes}},
         {},
         "true||||",
         {"13|TESTUSER|"},
         false,
         "TESTUSER"},
        {"FinishWithNarrativeNo",
         "actMarkFinishedUnfinished",
         Unfinished,
         1,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes},
          {MsgDlgType::Confirmation, NarrativesQuestion, ModalResult::No}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"FinishLimitedLevel",
         "actMarkFinishedUnfinished",
         Unfinished,
         0,
         All & ~ReportFA,
         {},
         {{MsgDlgType::Information, NoRights}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"FinishAsMni",
         "actMarkFinishedUnfinished",
         Unfinished,
         0,
         ReportFA | Mni,
         {},
         {{MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes}},
         {},
         "true||||",
         {"13|MNI|"},
         false,
         "TESTUSER"},
        {"UnfinishYesClearsTheReview",
         "actMarkFinishedUnfinished",
         Finished,
         0,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes}},
         {},
         "false||||",
         {"14|TESTUSER|"},
         false,
         "TESTUSER"},
        {"UnfinishNo",
         "actMarkFinishedUnfinished",
         Finished,
         1,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::No}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"UnfinishApproved",
         "actMarkFinishedUnfinished",
         Approved,
         0,
         All,
         {},
         {{MsgDlgType::Information, QStringLiteral("You Cannot Change an APPROVED REPORT...")}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"UnfinishApprovedLimitedBothMessages",
         "actMarkFinishedUnfinished",
         Reviewed,
         0,
         None,
         {},
         {{MsgDlgType::Information, NoRights},
          {MsgDlgType::Information, QStringLiteral("You Cannot Change an APPROVED REPORT...")}},
         {},
         "true|X|900||900",
         {},
         false,
         "TESTUSER"},
        {"FinishClosedStatusUnfinishes",
         "actMarkFinishedUnfinished",
         FinishedClosedStatus,
         0,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes}},
         {},
         "false||||",
         {"14|TESTUSER|"},
         false,
         "TESTUSER"},

        {"FinishReviewed",
         "actMarkFinishedUnfinished",
         Reviewed,
         0,
         All,
         {},
         {{MsgDlgType::Information, Approved_}},
         {},
         "true|X|900||900",
         {},
         false,
         "TESTUSER"},
        {"FinishClosed",
         "actMarkFinishedUnfinished",
         Closed,
         1,
         All,
         {},
         {{MsgDlgType::Information, Approved_}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"UnfinishWithAnUnfinishedNarrative",
         "actMarkFinishedUnfinished",
         Finished,
         1,
         ReportFA,
         {},
         {{MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes}},
         {},
         "false||||",
         {"14|TESTUSER|"},
         false,
         "TESTUSER"},
        {"FinishCheckedOut",
         "actMarkFinishedUnfinished",
         CheckedOutReport,
         0,
         All,
         {},
         {{MsgDlgType::Warning, CheckedOutMessage}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},

        // ---- case screening
        {"ScreeningWithTheRight",
         "actCaseScreeningOfficerApproval",
         Finished,
         0,
         All,
         {},
         {},
         {},
         "true|||00100|",
         {"9|TESTUSER|Case Screening Officer Approval"},
         true,
         "TESTUSER"},
        {"ScreeningOfAnUnfinishedReport",
         "actCaseScreeningOfficerApproval",
         Unfinished,
         1,
         ReportFA,
         {"SUPER"},
         {},
         {"CASE SCREEN APPROVAL"},
         "false|||300|",
         {"9|SUPER|Case Screening Officer Approval"},
         true,
         "TESTUSER"},
        {"ScreeningByAUserWithoutTheRight",
         "actCaseScreeningOfficerApproval",
         Finished,
         0,
         ReportFA,
         {"PLAIN"},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: PLAIN")}},
         {"CASE SCREEN APPROVAL"},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ScreeningCancelled",
         "actCaseScreeningOfficerApproval",
         Approved,
         0,
         ReportFA,
         {""},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ")}},
         {"CASE SCREEN APPROVAL"},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ScreeningAsMni",
         "actCaseScreeningOfficerApproval",
         Finished,
         0,
         All | Mni,
         {},
         {{MsgDlgType::Information, MniNoRights}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},

        {"ScreeningAnUnfinishedReportWithTheRight",
         "actCaseScreeningOfficerApproval",
         Unfinished,
         0,
         Approve,
         {},
         {},
         {},
         "false|||00100|",
         {"9|TESTUSER|Case Screening Officer Approval"},
         true,
         "TESTUSER"},
        {"ScreeningReviewed",
         "actCaseScreeningOfficerApproval",
         Reviewed,
         0,
         All,
         {},
         {},
         {},
         "true|X|900|00100|900",
         {"9|TESTUSER|Case Screening Officer Approval"},
         true,
         "TESTUSER"},
        {"ScreeningClosed",
         "actCaseScreeningOfficerApproval",
         Closed,
         0,
         All,
         {},
         {},
         {},
         "true|X|900|00100|",
         {"9|TESTUSER|Case Screening Officer Approval"},
         true,
         "TESTUSER"},
        {"ScreeningCheckedOut",
         "actCaseScreeningOfficerApproval",
         CheckedOutReport,
         0,
         All,
         {},
         {{MsgDlgType::Warning, CheckedOutMessage}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},

        // ---- lead investigator
        {"AssignWithTheRight",
         "actAssignLeadInvestigator",
         Approved,
         0,
         All,
         {},
         {},
         {},
         "true|X|900||",
         {"15|TESTUSER|"},
         true,
         "TESTUSER"},
        {"AssignByAnother",
         "actAssignLeadInvestigator",
         Closed,
         0,
         ReportFA,
         {"SUPER"},
         {},
         {"SUPERVISOR APPROVAL"},
         "true|X|900||",
         {"15|SUPER|"},
         true,
         "TESTUSER"},
        {"AssignRefused",
         "actAssignLeadInvestigator",
         Unfinished,
         0,
         ReportFA,
         {"PLAIN"},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: PLAIN")}},
         {"SUPERVISOR APPROVAL"},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"AssignAsMniPasses",
         "actAssignLeadInvestigator",
         Unfinished,
         0,
         All | Mni,
         {"SUPER"},
         {},
         {"SUPERVISOR APPROVAL"},
         "false||||",
         {"15|SUPER|"},
         true,
         "TESTUSER"},

        {"AssignFinished",
         "actAssignLeadInvestigator",
         Finished,
         1,
         Approve,
         {},
         {},
         {},
         "true||||",
         {"15|TESTUSER|"},
         true,
         "TESTUSER"},
        {"AssignReviewed",
         "actAssignLeadInvestigator",
         Reviewed,
         0,
         All,
         {},
         {},
         {},
         "true|X|900||900",
         {"15|TESTUSER|"},
         true,
         "TESTUSER"},
        {"AssignCancelled",
         "actAssignLeadInvestigator",
         Finished,
         0,
         ReportFA,
         {""},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: ")}},
         {"SUPERVISOR APPROVAL"},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"AssignCheckedOut",
         "actAssignLeadInvestigator",
         CheckedOutReport,
         0,
         All,
         {},
         {{MsgDlgType::Warning, CheckedOutMessage}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},

        // ---- supervisor approval
        {"ApproveWithTheRight",
         "actSupervisorApproval",
         Finished,
         0,
         All,
         {},
         {},
         {},
         "true|X|00100||",
         {"9|TESTUSER|"},
         true,
         "TESTUSER"},
        {"ApproveByAnotherNamesTheEditorsUser",
         "actSupervisorApproval",
         Finished,
         0,
         ReportFA,
         {"SUPER"},
         {},
         {"SUPERVISOR APPROVAL"},
         "true|X|300||",
         {"9|TESTUSER|"},
         true,
         "TESTUSER"},
        {"ApproveCancelledIsSilent",
         "actSupervisorApproval",
         Finished,
         0,
         ReportFA,
         {""},
         {},
         {"SUPERVISOR APPROVAL"},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ApproveByAUserWithoutTheRight",
         "actSupervisorApproval",
         Finished,
         0,
         ReportFA,
         {"PLAIN"},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: PLAIN")}},
         {"SUPERVISOR APPROVAL"},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ApproveWithAnUnfinishedNarrativeBeforeAnyLogin",
         "actSupervisorApproval",
         Finished,
         1,
         ReportFA,
         {},
         {{MsgDlgType::Warning, QStringLiteral("All Narratives must be marked finished before "
                                               "report can be approved. ")}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ApproveAnUnfinishedReport",
         "actSupervisorApproval",
         Unfinished,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("Report Not Finished per Report Taker: ")}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"ApproveTwice",
         "actSupervisorApproval",
         Approved,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("This Report Has Already been Approved")}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ApproveAClosedStatusReport",
         "actSupervisorApproval",
         FinishedClosedStatus,
         0,
         All,
         {},
         {},
         {},
         "true|X|00100||",
         {"9|TESTUSER|"},
         true,
         "TESTUSER"},
        {"ApproveAsMni",
         "actSupervisorApproval",
         Finished,
         0,
         All | Mni,
         {},
         {{MsgDlgType::Information, MniNoRights}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},

        {"ApproveReviewed",
         "actSupervisorApproval",
         Reviewed,
         0,
         All,
         {},
         {{MsgDlgType::Warning, AlreadyApproved}},
         {},
         "true|X|900||900",
         {},
         false,
         "TESTUSER"},
        {"ApproveClosed",
         "actSupervisorApproval",
         Closed,
         1,
         All,
         {},
         {{MsgDlgType::Warning, AlreadyApproved}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ApproveUnfinishedWithAnUnfinishedNarrative",
         "actSupervisorApproval",
         Unfinished,
         1,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("All Narratives must be marked finished before "
                                               "report can be approved. ")}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"ApproveByALimitedLevelUserWithTheRight",
         "actSupervisorApproval",
         Finished,
         0,
         Approve,
         {},
         {},
         {},
         "true|X|00100||",
         {"9|TESTUSER|"},
         true,
         "TESTUSER"},
        {"ApproveWithTheReviewRightOnly",
         "actSupervisorApproval",
         Finished,
         0,
         ReportFA | Review,
         {"SUPER"},
         {},
         {"SUPERVISOR APPROVAL"},
         "true|X|300||",
         {"9|TESTUSER|"},
         true,
         "TESTUSER"},

        // ---- unapprove closed
        {"UnapproveClosedWithTheRight",
         "actUnapproveClosedReport",
         Closed,
         0,
         All,
         {},
         {},
         {},
         "true||900||",
         {"10|TESTUSER|"},
         false,
         "TESTUSER"},
        {"UnapproveClosedByAnAuthorityReplacesTheUser",
         "actUnapproveClosedReport",
         Closed,
         0,
         ReportFA,
         {"SUPER"},
         {},
         {"UNAPPROVAL AUTHORITY"},
         "true||900||",
         {"10|TESTUSER|"},
         false,
         "SUPER"},
        {"UnapproveClosedByAUserWithoutTheRight",
         "actUnapproveClosedReport",
         Closed,
         0,
         ReportFA,
         {"PLAIN"},
         {{MsgDlgType::Warning, QStringLiteral("NO SUPERVISOR ACCESS SET FOR: PLAIN")}},
         {"UNAPPROVAL AUTHORITY"},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"UnapproveNotClosed",
         "actUnapproveClosedReport",
         Approved,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("Report is not marked closed and approved!")}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"UnapproveClosedStatusNotApproved",
         "actUnapproveClosedReport",
         FinishedClosedStatus,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("Report is not marked closed and approved!")}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"UnapproveAsMni",
         "actUnapproveClosedReport",
         Closed,
         0,
         All | Mni,
         {},
         {{MsgDlgType::Information, MniNoRights}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},

        {"UnapproveUnfinished",
         "actUnapproveClosedReport",
         Unfinished,
         0,
         All,
         {},
         {{MsgDlgType::Warning, NotClosed}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"UnapproveFinished",
         "actUnapproveClosedReport",
         Finished,
         1,
         All,
         {},
         {{MsgDlgType::Warning, NotClosed}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"UnapproveReviewed",
         "actUnapproveClosedReport",
         Reviewed,
         0,
         All,
         {},
         {{MsgDlgType::Warning, NotClosed}},
         {},
         "true|X|900||900",
         {},
         false,
         "TESTUSER"},
        {"UnapproveClosedCancelledKeepsTheUser",
         "actUnapproveClosedReport",
         Closed,
         0,
         ReportFA,
         {""},
         {},
         {"UNAPPROVAL AUTHORITY"},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},

        // ---- UCR or NIBRS review
        {"ReviewWithTheRight",
         "actUCRReview",
         Approved,
         0,
         All,
         {},
         {{MsgDlgType::Information, QStringLiteral("Review status updated. ")}},
         {},
         "true|X|900||00100",
         {"12|TESTUSER|"},
         false,
         "TESTUSER"},
        {"ReviewByAnotherReplacesTheUser",
         "actUCRReview",
         Closed,
         0,
         ReportFA,
         {"SUPER"},
         {{MsgDlgType::Information, QStringLiteral("Review status updated. ")}},
         {"NIBRS REVIEW"},
         "true|X|900||300",
         {"12|TESTUSER|"},
         false,
         "SUPER"},
        {"ReviewCancelled",
         "actUCRReview",
         Approved,
         0,
         ReportFA,
         {""},
         {},
         {"NIBRS REVIEW"},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ReviewByAUserWithoutTheRight",
         "actUCRReview",
         Approved,
         0,
         ReportFA,
         {"PLAIN"},
         {{MsgDlgType::Warning, QStringLiteral("NO UCR REVIEW ACCESS SET FOR: PLAIN")}},
         {"NIBRS REVIEW"},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ReviewUnapproved",
         "actUCRReview",
         Finished,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("This Report Has Not been Approved.")}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ReviewUnfinishedApproved",
         "actUCRReview",
         "OffenseStatus = 8001, OfficerCompleted = 0, SUPAPPROVE = 'X', SUPPERNO = '900'",
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("Report Not Marked Finished.")}},
         {},
         "false|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ReviewTwice",
         "actUCRReview",
         Reviewed,
         0,
         All,
         {},
         {{MsgDlgType::Warning, QStringLiteral("Report already reviewed.")}},
         {},
         "true|X|900||900",
         {},
         false,
         "TESTUSER"},
        {"ReviewAsMni",
         "actUCRReview",
         Approved,
         0,
         All | Mni,
         {},
         {{MsgDlgType::Information, MniNoRights}},
         {},
         "true|X|900||",
         {},
         false,
         "TESTUSER"},
        {"ReviewUnfinished",
         "actUCRReview",
         Unfinished,
         1,
         All,
         {},
         {{MsgDlgType::Warning, NotApproved}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
        {"ReviewFinishedClosedStatus",
         "actUCRReview",
         FinishedClosedStatus,
         0,
         All,
         {},
         {{MsgDlgType::Warning, NotApproved}},
         {},
         "true||||",
         {},
         false,
         "TESTUSER"},
        {"ReviewWithTheApproveRightOnly",
         "actUCRReview",
         Approved,
         0,
         ReportFA | Approve,
         {"SUPER"},
         {{MsgDlgType::Information, QStringLiteral("Review status updated. ")}},
         {"NIBRS REVIEW"},
         "true|X|900||300",
         {"12|TESTUSER|"},
         false,
         "SUPER"},
        {"ReviewAnApprovedReportWithAnUnfinishedNarrative",
         "actUCRReview",
         Approved,
         1,
         All,
         {},
         {{MsgDlgType::Information, QStringLiteral("Review status updated. ")}},
         {},
         "true|X|900||00100",
         {"12|TESTUSER|"},
         false,
         "TESTUSER"},
        {"ReviewCheckedOut",
         "actUCRReview",
         CheckedOutReport,
         0,
         All,
         {},
         {{MsgDlgType::Warning, CheckedOutMessage}},
         {},
         "false||||",
         {},
         false,
         "TESTUSER"},
    };
    return cases;
}

// Users for the second logins and the events they leave.
class WorkflowFixture : public test::ReportEditorTest {
protected:
    // The setup has to be complete before a test opens the editor: the people, their rights, the
    // agency's reporting system, the hooks and the login answers. Derived fixtures add the report
    // and the editor's own rights.
    WorkflowFixture() {
        // The approval stamps the supervisor's name as well as the number. With these two names
        // the narrative and report rows read "TEST USER", which the approval test compares.
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("UPDATE EmpMast SET FNAME = 'TEST', LNAME = 'USER' WHERE "
                                     "PERNO = :PerNo"),
                      {{QStringLiteral("PerNo"), TestSite::PerNo}});
        // The arguments are the login name, the personnel number and a third number, which for
        // OTHER is seen again as "Call No: 202" in the being-edited refusal. The personnel number
        // 300 is what marks SUPER's work in SUPPERNO, CSSPERNO and UCRREVIEWPERNO.
        AddUser(QStringLiteral("SUPER"), QStringLiteral("300"), QStringLiteral("303"));
        // PLAIN exists so that a login can succeed and still lack the right. It gets no grant
        // here, which leads to the messages ending in "ACCESS SET FOR: PLAIN", as opposed to a
        // cancelled login with an empty name.
        AddUser(QStringLiteral("PLAIN"), QStringLiteral("400"), QStringLiteral("404"));
        // SUPER gets the report right too, not just the approval right, because the unapproval and
        // the review can leave SUPER as the logged-in user.
        for (const char* section : {"OFFENSE_APPROVE", "OFFENSE_REPORTS"})
            GrantTo(QStringLiteral("300"), QStringLiteral("OFFENSE"), QString::fromLatin1(section),
                    QStringLiteral("FA"));
        // The review right sits in the module UCR and is separate from the approval.
        // ReviewWithTheApproveRightOnly and ApproveWithTheReviewRightOnly show that neither right
        // replaces the other: both cases still ask for a second login.
        GrantTo(QStringLiteral("300"), QStringLiteral("UCR"), QStringLiteral("UCR_AED"),
                QStringLiteral("FA"));
        // The agency reports to a crime-statistics system other than the state's.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgUCRSystem (UniqueKey, Description) VALUES "
                                     "('federal', 'NIBRS')"));
        // The agency key is selected from the primary row of CFGAGNCY instead of being written
        // out, so the mapping follows whatever key the test site gave its agency. Tests of the
        // state submission add a second mapping, 'map2', beside this one.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, "
                                     "FK_UCRSystem) SELECT 'map1', UNIQUEKEY, 'federal' FROM "
                                     "CFGAGNCY WHERE [PRIMARY] = 1"));
        // Both hooks write into one list with a letter in front, F for finishing and A for
        // approving. A test can thus check in one comparison which hook ran, for which report key
        // and how often.
        FinishSRRNarratives.Install([this](const QString& key) { srrCalls_ << u'F' + key; });
        ApproveSRRNarratives.Install([this](const QString& key) { srrCalls_ << u'A' + key; });
        RegisterUploaderSoap();
        // The real decision is installed, so it is the mapping rows in CFG that determine whether
        // the agency takes part. ReviewTest::TakePart() replaces it where the answer should be
        // fixed.
        AgencyUsesUltraUcr.Install(&utUltraUcrSubmission::AgencyUsesUltraUcr);
        // The handler is needed even with an empty queue, because it also answers the program's
        // own login. A test that expects second logins calls the function again with its list.
        AnswerSecondLogins({});
    }
    // The hooks are global and two of them hold lambdas that capture this fixture. They are reset
    // here, before the base class is torn down, so that no later call reaches a destroyed object
    // and the next test starts without them.
    ~WorkflowFixture() override {
        FinishSRRNarratives.Reset();
        ApproveSRRNarratives.Reset();
        AgencyUsesUltraUcr.Reset();
    }

    // The bits are turned into grants for the editor's user. All & ~ReportFA, for example, gives
    // "LA" for the reports and "FA" for approval, review and solvability. Mni has no branch
    // because it is no grant: the table test applies it by changing the name held in the open
    // editor.
    void GrantRights(unsigned rights) {
        Grant(QStringLiteral("OFFENSE_REPORTS"),
              (rights & ReportFA) ? QStringLiteral("FA") : QStringLiteral("LA"));
        if (rights & Approve) Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
        if (rights & Review)
            Grant(QStringLiteral("UCR_AED"), QStringLiteral("FA"), QStringLiteral("UCR"));
        if (rights & Solvability)
            Grant(QStringLiteral("SOLVABILITY"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    }
    // The caller chooses the key because NarrativeStates() and the approval test sort by it, so N1
    // and N2 come back in a known order. The row is tied to the report through both the number and
    // the foreign key.
    void Narrative(const QString& key, bool finished, bool approved = false) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, NARRATIVE, FINISHED, Approved) "
                                     "VALUES (:Key, :No, :Report, 'Text', :Finished, :Approved)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), Key},
                       {QStringLiteral("Finished"), finished},
                       {QStringLiteral("Approved"), approved}});
    }

    // Second logins answer from the queue; the program's own login as the fixture's.
    void AnswerSecondLogins(const std::vector<const char*>& logins) {
        // A new call replaces what is left of the old queue. The captions already recorded stay,
        // so a test that calls this again after a login would still see the earlier captions.
        logins_.assign(logins.begin(), logins.end());
        // The handler runs in place of the dialog's modal loop and plays the user: it fills in the
        // fields, clicks a button and returns the dialog's result. The cast is valid because the
        // handler is registered under the class name of that dialog.
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            const QString title = form.windowTitle();
            const QString prefix = QStringLiteral("Orv Login: ");
            // Two conditions make a login a second one: the editor already exists and the title
            // has the prefix. Before the editor exists, the login is always taken as the program's
            // own and answered with the fixture's user, without touching the queue.
            const bool second = !editor_ ? false : title.startsWith(prefix);
            if (!second) {
                form.edtUserName->setText(TestSite::UserName);
                form.edtPassword->setText(Password);
                form.btnLogin->click();
                return form.result();
            }
            // The caption is recorded before the queue is looked at, so an unexpected login
            // appears both as a failed expectation and in the list of captions. "Orv Login: NIBRS
            // REVIEW" is stored as "NIBRS REVIEW".
            captions_ << title.mid(prefix.size());
            // This has to be an EXPECT, since the ASSERT macros return without a value and the
            // lambda returns a result. After a failure the code goes on with an empty user and
            // cancels, so the dialog still ends and the test does not hang.
            EXPECT_FALSE(logins_.empty()) << "an unexpected login " << title.toStdString();
            const QString user = logins_.empty() ? QString() : QString::fromLatin1(logins_.front());
            // Each answer serves one login. A step that asked twice would use up two entries, or
            // run into the empty queue.
            if (!logins_.empty()) logins_.pop_front();
            form.edtUserName->setText(user);
            // All users share the fixture's password, so the queue needs to name nobody but the
            // user. An empty name is clicked away with Cancel; a real one goes through the normal
            // login check of the form.
            form.edtPassword->setText(Password);
            (user.isEmpty() ? form.btnCancel : form.btnLogin)->click();
            return form.result();
        });
    }

    // A charge of the report, NIBRS-coded when the type is above 0.
    void Charge(int nibrsType) {
        // The key is generated, so a test can add several charges to the report. The code of the
        // charge is the same each time and NIBRSTYPE alone makes the difference: Charge(0) gives a
        // row without a code, Charge(13) a coded one.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, FSN, NIBRSTYPE) VALUES (:Key, :No, "
                                     ":Report, '784.03', :Type)"),
                      {{QStringLiteral("Key"), CreateUniqueKey()},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), Key},
                       {QStringLiteral("Type"), nibrsType}});
    }

    // The statement has no condition and joins the rows without a separator, which is right for
    // one report in the table. Fields are divided by "|", flags read "true" or "false" and a NULL
    // is empty, so a finished report approved by 900 gives "true|X|900||".
    QString Columns() {
        return site_
            .Rows(QStringLiteral("OFFENSE"),
                  QStringLiteral("SELECT OfficerCompleted, SUPAPPROVE, SUPPERNO, CSSPERNO, "
                                 "UCRREVIEWPERNO FROM Offense"))
            .join(QString());
    }
    // The rows come in the order of their stamps, so the lists compared also fix the sequence of
    // the steps. Events 1 and 19 are filtered out and need no mention in the expectations. Other
    // events logged under the report number do show up and must be expected.
    QStringList Events() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, USER_ID, NOTE3 FROM Off_Log WHERE KEY1 = "
                                         ":No AND EVENT NOT IN (1, 19) ORDER BY EVENT_STAMP"),
                          {{QStringLiteral("No"), Number}});
    }
    QStringList NarrativeStates() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT UNIQUEKEY, FINISHED, Approved FROM Off_Nar "
                                         "ORDER BY UNIQUEKEY"));
    }
    // The count covers the whole flag table, not just the rows of this report or this process. A
    // flag held by a second workstation is counted too, so 0 means that nobody is editing
    // anything.
    int FlagRows() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }
    // The list holds all boxes shown since the fixture started, not just those of the last step.
    // Tests that open the editor several times have to allow for the earlier ones.
    std::vector<QString> ShownTexts() {
        std::vector<QString> shown;
        for (const auto& request : dialogs_.Shown())
            shown.push_back(request.text);
        return shown;
    }
    // Runs one step in the open editor; an error of the step is returned.
    QString Run(TfrmOffenseReport& editor, const char* step) {
        // The trigger runs the whole step before it returns, including its dialogs, so the result
        // can be checked on the next line. An empty string means no exception left the action.
        // Errors that the action itself shows as a box also give an empty string and are checked
        // through the expected dialogs.
        try {
            editor.findChild<QAction*>(QString::fromLatin1(step))->trigger();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Second logins not yet answered, next one first. The pointers refer to string literals in the
    // tests and the table, so they remain valid while the handler lives.
    std::deque<const char*> logins_;
    // Captions of the second logins in the order they were asked, without the title prefix.
    QStringList captions_;
    // Calls of the two narrative hooks, as the letter F or A followed by the report key.
    QStringList srrCalls_;
};

// The parameter interface is added here and not to WorkflowFixture, so the plain TEST_F tests
// below can use the same setup without a parameter.
class WorkflowTableTest : public WorkflowFixture,
                          public ::testing::WithParamInterface<WorkflowCase> {};

// One case goes through four stages: set up the rights, report and narratives; run the step in the
// open editor; look at the flag and the edit state while the editor is still open; then compare
// messages, logins, row, audit and user after it has closed.
TEST_P(WorkflowTableTest, Decides) {
    const WorkflowCase& c = GetParam();
    GrantRights(c.rights);
    Report(Number, QString::fromLatin1(c.report));
    // The finished N0 is present in all cases, so a rule about unfinished narratives is tested
    // against a report that has narratives, not against an empty set. The loop then adds N1 and so
    // on, which keeps the keys distinct.
    Narrative(QStringLiteral("N0"), true);
    for (int i = 0; i < c.unfinishedNarratives; ++i)
        Narrative(QStringLiteral("N%1").arg(i + 1), false);
    Editor();
    AnswerSecondLogins(c.logins);
    // The row is read after all setup and before the step, so the later comparison shows changes
    // made by the opening or the step.
    const QString before = Columns();
    bool held = false, edit = false, forwardToEnabled = false;
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The name is changed in the editor alone. Permissions were granted to TESTUSER before and
        // dtmAccess keeps that user, which lets the table show which steps go by the editor's
        // name: finishing logs "13|MNI|", while screening, approval, unapproval and review are
        // refused.
        if (c.rights & Mni) editor.xsUserName = QStringLiteral("MNI");
        // The boxes open while the action runs, so their answers have to be queued before Run() is
        // called.
        for (const Prompt& p : c.prompts)
            dialogs_.Expect(p.type, p.text, p.answer);
        EXPECT_EQ(Run(editor, c.step), QString());
        // Flag and edit state have to be read inside the callback, because closing the editor
        // gives the flag up. Requiring exactly one row besides the active flag object shows that
        // the flag was really written and that there is no second one.
        held = editor.EditFlag().Active() && FlagRows() == 1;
        edit = editor.xbIsEdit;
        forwardToEnabled = editor.Panel(TReportSection::ForwardTo)->isEnabled();
        // A refused or completed step must not keep the report blocked for others, even while the
        // editor is still open.
        if (!c.held) {
            EXPECT_EQ(FlagRows(), 0);
        }
        // Refusals leave the row as it was.
        if (c.events.empty()) {
            EXPECT_EQ(Columns(), before);
        }
    });
    std::vector<QString> expected;
    for (const Prompt& p : c.prompts)
        expected.push_back(p.text);
    // Comparing the complete list catches what the single expectations would not show: a box that
    // never came, an extra one, or a different order. UnfinishApprovedLimitedBothMessages relies
    // on this, with the rights message before the approval message.
    EXPECT_EQ(ShownTexts(), expected);
    // The lambda is called on the spot to turn the C strings into a list of the type being
    // compared.
    EXPECT_EQ(captions_, [&] {
        QStringList captions;
        for (const char* caption : c.captions)
            captions << QString::fromLatin1(caption);
        return captions;
    }());
    EXPECT_TRUE(logins_.empty());
    // The three values are checked separately, so that a failure tells whether the flag, the edit
    // mode or the Forward To panel is wrong. A step must bring about all three or none.
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(edit, c.held);
    EXPECT_EQ(forwardToEnabled, c.held);
    EXPECT_EQ(Columns(), QString::fromLatin1(c.columns));
    QStringList events;
    for (const char* event : c.events)
        events << QString::fromLatin1(event);
    EXPECT_EQ(Events(), events);
    EXPECT_EQ(dtmAccess->UserName(), QString::fromLatin1(c.userAfter));
    // By now the editor is closed, so cases that held the flag must have released it too.
    EXPECT_EQ(FlagRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkflowTableTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WorkflowCase>& info) {
                             // GoogleTest makes the test name from this value. It accepts letters,
                             // digits and underscores and requires the names to be unique, which
                             // limits what may be written as the name of a case.
                             return std::string(info.param.name);
                         });

// ---- Finishing with unfinished narratives

TEST_F(WorkflowFixture, FinishingAnsweredNoLeavesNoTraceAndYesFinishesEveryNarrative) {
    GrantRights(ReportFA);
    Report(Number, QString::fromLatin1(Unfinished));
    Narrative(QStringLiteral("N1"), false);
    Narrative(QStringLiteral("N2"), false);
    // The state before the refused attempt is kept for comparison, since answering No to the
    // second question must undo nothing and change nothing: the narratives are not to be marked
    // before both questions are answered.
    const QStringList narratives = NarrativeStates();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The first Yes agrees to finish and the No then declines to do so with unfinished
        // narratives. The two questions come in this order, and the report stays as it was if
        // either one is declined.
        dialogs_.Expect(MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Confirmation, NarrativesQuestion, ModalResult::No);
        EXPECT_EQ(Run(editor, "actMarkFinishedUnfinished"), QString());
        // Visibility is asked relative to the editor, so the answer depends on the label's own
        // state and not on whether the window is on screen.
        EXPECT_TRUE(editor.lblUnfinished->isVisibleTo(&editor));
    });
    EXPECT_EQ(Events(), QStringList());
    EXPECT_EQ(srrCalls_, QStringList());
    EXPECT_EQ(NarrativeStates(), narratives);
    EXPECT_EQ(Columns(), QStringLiteral("false||||"));

    // The same report is opened again and now both questions are answered with Yes. That it asks
    // both again also shows that the first attempt left the report and the narratives unfinished.
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Confirmation, NarrativesQuestion, ModalResult::Yes);
        EXPECT_EQ(Run(editor, "actMarkFinishedUnfinished"), QString());
        EXPECT_TRUE(editor.lblFinished->isVisibleTo(&editor));
    });
    EXPECT_EQ(Events(), QStringList{QStringLiteral("13|TESTUSER|")});
    // There are two narratives but one call, as the hook is given the key of the report and not of
    // a narrative. The refused attempt before made no call.
    EXPECT_EQ(srrCalls_, QStringList{u'F' + Key});
    // Finishing the report marks its narratives finished but leaves their approval alone, hence
    // "true|false" for both.
    EXPECT_EQ(NarrativeStates(),
              (QStringList{QStringLiteral("N1|true|false"), QStringLiteral("N2|true|false")}));
    EXPECT_EQ(Columns(), QStringLiteral("true||||"));
}

// ---- The status labels

TEST_F(WorkflowFixture, DoubleClicksOnTheStatusLabelsRunTheirSteps) {
    GrantRights(ReportFA);
    Report(Number, QString::fromLatin1(Unfinished));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The answer No keeps the report unfinished, and the second double-click depends on that:
        // the approval then stops at the warning that the report is not finished. With a Yes here
        // the approval would go ahead.
        dialogs_.Expect(MsgDlgType::Confirmation, FinishQuestion, ModalResult::No);
        QTest::mouseDClick(editor.lblUnfinished, Qt::LeftButton);
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("Report Not Finished per Report Taker: "));
        QTest::mouseDClick(editor.lblUnapproved, Qt::LeftButton);
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    // Two boxes for two double-clicks show that each label started its step once.
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
}

// ---- Approval of the narratives

TEST_F(WorkflowFixture, ApprovalApprovesAndStampsTheNarrativesAndTheSubjectResistanceOnes) {
    GrantRights(All);
    Report(Number, QString::fromLatin1(Finished));
    Narrative(QStringLiteral("N1"), true);
    // N2 is approved beforehand without a supervisor's name. This is how the test tells a
    // narrative that the step approves from one it finds already approved.
    Narrative(QStringLiteral("N2"), true, true);
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(Run(editor, "actSupervisorApproval"), QString());
        EXPECT_TRUE(editor.lblApproved->isVisibleTo(&editor));
    });
    // N1 is approved and gets the name "TEST USER", while N2 keeps its empty name. An approval
    // must not put its own name over an earlier one.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY, Approved, SUPNAME FROM Off_Nar ORDER BY "
                                        "UNIQUEKEY")),
              (QStringList{QStringLiteral("N1|true|TEST USER"), QStringLiteral("N2|true|")}));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT SUPNAME, SUPPERNO, SUPAPPROVE FROM Offense")),
              QStringList{QStringLiteral("TEST USER|00100|X")});
    EXPECT_EQ(srrCalls_, QStringList{u'A' + Key});
}

// ---- The review and the state submission

class ReviewTest : public WorkflowFixture {
protected:
    // The tests of this class start where the review is allowed: approved, finished, not yet
    // reviewed, and with a user who holds all rights. What differs is the agency's system and the
    // charges.
    ReviewTest() {
        GrantRights(All);
        Report(Number, QString::fromLatin1(Approved));
    }
    // A test may install a submission hook that captures its local variables by reference. It must
    // be gone once the test body has ended.
    ~ReviewTest() override { SubmitUltraUcrReport.Reset(); }
    // The agency takes part in the state's submission.
    void TakePart() {
        // The participation is simply claimed here, without a mapping in CFG, so the test is about
        // the charges and the submission hook alone. The fixture's destructor removes the answer
        // again.
        AgencyUsesUltraUcr.Install([](const QString&) { return true; });
    }
};

TEST_F(ReviewTest, WithoutTheStateSystemTheRowIsStampedByItsStatement) {
    std::vector<db::LoggedStatement> log;
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Information, QStringLiteral("Review status updated. "));
        // The log is switched on directly before the step and off directly after it. It thus holds
        // the step's statements without those of opening and closing, and the pointer to the local
        // vector does not outlive the vector.
        db::SetStatementLogForTesting(&log);
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        db::SetStatementLogForTesting(nullptr);
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    // The statement has to match to the letter. The date comes from GetDate() in the database and
    // is not a parameter, so the test can check the other three values exactly and the date just
    // for being set.
    const QString update = QStringLiteral(
        "UPDATE Offense SET UCRREVIEWD = GetDate(), UCRREVIEWER = :UCRREVIEWER, UCRREVIEWPERNO = "
        ":UCRREVIEWPERNO WHERE UniqueKey = :UniqueKey");
    const auto found = std::find_if(log.begin(), log.end(),
                                    [&](const db::LoggedStatement& s) { return s.sql == update; });
    // The check has to stop the test, because the iterator is dereferenced next.
    ASSERT_NE(found, log.end());
    QStringList values;
    // Each parameter is written as name=value without its marker, in the order of the statement.
    // Both the names and their order are therefore part of the comparison.
    for (const db::Parameter& parameter : found->parameters.Items())
        values << db::BareParameterName(parameter.name).toString() + u'=' +
                      parameter.value.toString();
    EXPECT_EQ(values, (QStringList{QStringLiteral("UCRREVIEWER=TESTUSER"),
                                   QStringLiteral("UCRREVIEWPERNO=00100"),
                                   QStringLiteral("UniqueKey=") + Key}));
    // The date is reduced to 1 or 0 because its value changes with the clock.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UCRREVIEWER, CASE WHEN UCRREVIEWD IS NULL THEN 0 "
                                        "ELSE 1 END FROM Offense")),
              QStringList{QStringLiteral("TESTUSER|1")});
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EVENT, EVENT_TABLE, USER_ID, USER_KEY FROM Off_Log "
                                        "WHERE EVENT = 12")),
              QStringList{QStringLiteral("12|Offense|TESTUSER|00100")});
}

TEST_F(ReviewTest, AnAgencyMappedToTheStateSystemWithoutUseNIBRSIsRefusedWithNothingWritten) {
    // The agency is mapped to the state's system while its UseNIBRS switch is off. The test needs
    // both changes: the mapping brings the state's submission into play, and the switch is what
    // the refusal names.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("UPDATE CFGAGNCY SET UseNIBRS = 0 WHERE [PRIMARY] = 1"));
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, "
                                 "FK_UCRSystem) SELECT 'map2', UNIQUEKEY, "
                                 "'2os9XpV5X6RRaVdTnPpRRg' FROM CFGAGNCY WHERE [PRIMARY] = 1"));
    const QString before = Columns();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The refusal is an error box at the action.
        dialogs_.Expect(MsgDlgType::Error,
                        QStringLiteral("The system is not properly configurated for ULTRA "
                                       "reporting. The UseNIBRS setting is turned off.\n\rPlease "
                                       "notify the System Administrator."));
        // The action shows the error itself, so nothing is thrown to Run() and the text comes back
        // empty. The flag must have been released although the step ended in an error.
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_EQ(FlagRows(), 0);
    });
    EXPECT_EQ(Columns(), before);
    EXPECT_EQ(Events(), QStringList());
}

TEST_F(ReviewTest, WithoutCodedChargesTheLongQuestionDecides) {
    TakePart();
    // The charge exists but has type 0. The question therefore depends on whether a charge is
    // coded, not on whether there is one.
    Charge(0);
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, ReviewQuestion, ModalResult::No);
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    // Further checks index the first box, so the test stops here if the number is wrong.
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(dialogs_.Shown()[0].caption, QString());
    EXPECT_EQ(dialogs_.Shown()[0].text, ReviewQuestion);
    EXPECT_EQ(Events(), QStringList());
    EXPECT_EQ(Columns(), QStringLiteral("true|X|900||"));
    // The No before left the report unreviewed, so the same step can be run again. With Yes the
    // row is stamped and event 12 logged, although no submission hook is installed in this test.
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, ReviewQuestion, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Information, QStringLiteral("Review status updated. "));
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
    });
    EXPECT_EQ(Events(), QStringList{QStringLiteral("12|TESTUSER|")});
    EXPECT_EQ(Columns(), QStringLiteral("true|X|900||00100"));
}

TEST_F(ReviewTest, ACodedChargeIsSubmittedWithoutTheQuestion) {
    TakePart();
    Charge(0);
    // The report has one uncoded and one coded charge. A single coded charge is enough to submit
    // without the long question.
    Charge(13);
    std::vector<TUltraUcrSubmission> submitted;
    // The double keeps a copy of the submission for the checks below and reports success by
    // returning true. After that the step goes on to stamp the review.
    SubmitUltraUcrReport.Install([&](TUltraUcrSubmission& submission) {
        submitted.push_back(submission);
        return true;
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Information, QStringLiteral("Review status updated. "));
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
    });
    ASSERT_EQ(submitted.size(), 1u);
    // The submission must name the report by its key and by its number, as a first-time report of
    // the offense kind.
    EXPECT_EQ(submitted[0].ReportUniqueKey, Key);
    EXPECT_EQ(submitted[0].ReportOrvNumber, Number);
    EXPECT_EQ(submitted[0].SubmissionActionType, TSubmissionActionType::atAddReport);
    EXPECT_EQ(submitted[0].SubmissionReportType, TSubmissionReportType::rtOffenseReport);
    EXPECT_EQ(Columns(), QStringLiteral("true|X|900||00100"));
}

// ---- The case review, with a case module of the test's

TEST_F(WorkflowFixture, TheCaseReviewGoesThroughTheCaseModule) {
    test::RecordingCaseDataModule cases;
    GrantRights(All);
    Report(Number, QString::fromLatin1(Approved));
    Editor();
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    // The hook hands out a pointer to the local object above. Near the end of the test it is
    // replaced by one that returns null, so that nothing can reach the object after the test.
    VolkeryDataModule.Install([&]() -> ICaseDataModule* { return &cases; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.actSupervisorReview->isVisible());
        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("The Case Review Date has been updated"));
        EXPECT_EQ(Run(editor, "actSupervisorReview"), QString());
        // The module now answers that the date was not updated. The message changes, but the step
        // is audited all the same: both runs appear as event 9 with the note "Case Review Date".
        cases.reviewAnswer = false;
        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("The Case Review Date has not been updated \n\rsince the "
                                       "number of review days is not set."));
        EXPECT_EQ(Run(editor, "actSupervisorReview"), QString());
        // The case review works without keeping the edit flag, so nothing is held while the editor
        // is still open.
        EXPECT_EQ(FlagRows(), 0);
    });
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    EXPECT_EQ(cases.reviewed, (QStringList{Number, Number}));
    EXPECT_EQ(Events(), (QStringList{QStringLiteral("9|TESTUSER|Case Review Date"),
                                     QStringLiteral("9|TESTUSER|Case Review Date")}));
}

TEST_F(WorkflowFixture, TheCaseReviewWithoutTheRightsNamesTheCancelledReviewer) {
    test::RecordingCaseDataModule cases;
    // This user has the report right but neither the approval nor the solvability right, so the
    // step has to ask for a second login.
    GrantRights(ReportFA);
    Report(Number, QString::fromLatin1(Approved));
    Editor();
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    VolkeryDataModule.Install([&]() -> ICaseDataModule* { return &cases; });
    AnswerSecondLogins({""});
    Open(Number, [&](TfrmOffenseReport& editor) {
        // After the cancelled login there is no name to show, and the text ends after the colon.
        // The case module must not have been called and nothing is logged.
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("No SOLVABILITY or SUPERVISOR Access Rights set for: "));
        EXPECT_EQ(Run(editor, "actSupervisorReview"), QString());
    });
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    EXPECT_EQ(captions_, QStringList{QStringLiteral("SUPERVISOR REVIEW")});
    EXPECT_TRUE(cases.reviewed.isEmpty());
    EXPECT_EQ(Events(), QStringList());
}

TEST_F(WorkflowFixture, TheOffenseVariationHidesTheCaseReview) {
    GrantRights(All);
    Report(Number, QString::fromLatin1(Approved));
    // No application identity is configured here, unlike in the two tests before. The case review
    // is hidden although the user has all rights, so its visibility depends on the variation and
    // not on the permissions.
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(editor.actSupervisorReview->isVisible());
        EXPECT_TRUE(editor.actSupervisorApproval->isVisible());
        EXPECT_TRUE(editor.actAssignLeadInvestigator->isVisible());
    });
}

// ---- The closing checks

struct CloseCase {
    const char* name;
    const char* report;
    std::vector<Prompt> prompts;
    // The expected result of FormCloseQuery() while the report is in edit. An answer of OK means
    // that the user goes back to correct the entry, so the editor stays open; Ignore goes on to
    // the next check.
    bool canClose;
};

const QString ClearedNoDate =
    QStringLiteral("Offense is marked cleared, a Cleared date should be entered!");
const QString ClearedNoAge =
    QStringLiteral("Offense is marked cleared by arrest, an age classification should be entered!");
const QString ClearedNoType =
    QStringLiteral("Offense is marked cleared, a Clearence type should be selected!");
const QString InactiveWithDate =
    QStringLiteral("Offense is marked inactive, a Cleared date not should be entered!");

TEST_F(WorkflowFixture, ClosingChecksAsATable) {
    const auto ok = [](const QString& text) {
        return Prompt{MsgDlgType::Warning, text, ModalResult::OK};
    };
    const auto ignore = [](const QString& text) {
        return Prompt{MsgDlgType::Warning, text, ModalResult::Ignore};
    };
    // Cleared by arrest, with neither a date nor an age classification. This raises two questions
    // in a fixed order, and the three cases using it stop at the first, stop at the second, or
    // ignore both.
    const char* const byArrest = "LCLEARED = 1, ClearanceType = 9001, OffenseStatus = 8001";
    // The date is set and the type is left out, so the question about the type comes instead of
    // the one about the date. The inactive status 8002 then objects to the very date that is set.
    const char* const inactiveNoType =
        "LCLEARED = 1, OffenseStatus = 8002, CLEARDATE = '2026-01-05'";
    const CloseCase cases[] = {
        {"FirstOKKeepsOpenWithoutTheRest", byArrest, {ok(ClearedNoDate)}, false},
        {"IgnoreThenOK", byArrest, {ignore(ClearedNoDate), ok(ClearedNoAge)}, false},
        {"AllIgnored", byArrest, {ignore(ClearedNoDate), ignore(ClearedNoAge)}, true},
        {"NoTypeAndInactive",
         inactiveNoType,
         {ignore(ClearedNoType), ignore(InactiveWithDate)},
         true},
        {"InactiveOK",
         "OffenseStatus = 8008, CLEARDATE = '2026-01-05'",
         {ok(InactiveWithDate)},
         false},
        {"NothingToAsk", "LCLEARED = 1, ClearanceType = 9002, CLEARDATE = '2026-01-05'", {}, true},
    };
    GrantRights(ReportFA);
    Report(Number);
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same report row, so the columns they touch are first put back. Without
        // this the CLEARDATE of one case would carry over to the next and suppress or raise
        // questions there.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET LCLEARED = 0, ClearanceType = NULL, "
                                     "CLEARDATE = NULL, CLEAR_AJ = NULL, OffenseStatus = 8001"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET ") + QString::fromLatin1(c.report));
        // The list of shown boxes keeps growing over the loop. Remembering its length lets each
        // case compare its own boxes alone.
        const std::size_t shownBefore = dialogs_.Shown().size();
        bool canClose = false, outsideEdit = false;
        Open(Number, [&](TfrmOffenseReport& editor) {
            // The query is asked once outside edit, before any box is expected. It has to allow
            // closing even though the row would raise questions, as the checks belong to editing.
            outsideEdit = editor.FormCloseQuery();
            for (const Prompt& p : c.prompts)
                dialogs_.Expect(p.type, p.text, p.answer);
            // The edit mode is set directly, without taking a flag, since just the checks are of
            // interest. It is set back right after the query, or closing the editor at the end of
            // the callback would ask the questions again.
            editor.xbIsEdit = true;
            canClose = editor.FormCloseQuery();
            editor.xbIsEdit = false;
        });
        EXPECT_TRUE(outsideEdit);
        EXPECT_EQ(canClose, c.canClose);
        std::vector<QString> shown, expected;
        for (std::size_t i = shownBefore; i < dialogs_.Shown().size(); ++i)
            shown.push_back(dialogs_.Shown()[i].text);
        for (const Prompt& p : c.prompts)
            expected.push_back(p.text);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(WorkflowFixture, AnOKKeepsTheEditorOpen) {
    GrantRights(ReportFA);
    Report(Number, QStringLiteral("LCLEARED = 1, ClearanceType = 9002"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Here the edit is started through its real action and the window is closed through
        // close(), to show that the result of the checks decides whether the window stays.
        editor.EditAction(TReportSection::ForwardTo)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        // The type 9002 is not the arrest type, so the absent date is the only question. The first
        // close is stopped by OK and the second goes through with Ignore, from the same unchanged
        // data.
        dialogs_.Expect(MsgDlgType::Warning, ClearedNoDate, ModalResult::OK);
        editor.close();
        EXPECT_TRUE(editor.isVisible());
        dialogs_.Expect(MsgDlgType::Warning, ClearedNoDate, ModalResult::Ignore);
        editor.close();
        EXPECT_FALSE(editor.isVisible());
    });
}

// ---- Another workstation

// The report editor of a second process (its routine lives with the editor's
// process tests): a flag it holds refuses every exclusive step, and a lock
// on the report row makes the approval fail without a trace.
class WorkflowProcessTest : public WorkflowFixture {
protected:
    WorkflowProcessTest() {
        // OTHER is created in the shared test site before the child process starts, since the
        // child opens the same site and logs in as this user with the number 200.
        AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
        GrantTo(QStringLiteral("200"), QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
                QStringLiteral("FA"));
        GrantRights(All);
    }
    // The child is told the site's root folder, its user and the report number. Waiting for
    // "ready" keeps the two processes in step, so the caller can send commands at once. The caller
    // owns the process and ends it through Close().
    std::unique_ptr<test::ChildProcess> Other() {
        auto child = std::make_unique<test::ChildProcess>(
            QStringLiteral("ReportEditor"),
            QStringList{site_.Root(), QStringLiteral("OTHER"), QStringLiteral("200"), Number});
        EXPECT_EQ(child->ReadLine(), QStringLiteral("ready"));
        return child;
    }
    // The child must end by itself with exit code 0. A failure in the other process thus also
    // fails the test here.
    void Close(test::ChildProcess& child) {
        child.WriteLine(QStringLiteral("close"));
        EXPECT_EQ(child.Wait(), 0);
    }
};

TEST_F(WorkflowProcessTest, AnotherUsersFlagRefusesEveryExclusiveStepButTheAssignment) {
    Report(Number, QString::fromLatin1(Unfinished));
    Editor();
    auto other = Other();
    other->WriteLine(QStringLiteral("open actEditPersons"));
    // The answer confirms that the child holds its flag. Without waiting for it the steps below
    // might run before the flag is written and pass unhindered.
    ASSERT_EQ(other->ReadLine(), QStringLiteral("open 1"));
    const QString refusal = QStringLiteral(
        "Offense report SO26OFF000001 is being edited by the following user(s) and cannot be "
        "changed: \r\nOTHER USER (Call No: 202)");
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The report is unfinished and the user has all rights, so some of these steps would
        // normally give other messages: the review, for one, would say that the report is not
        // approved. Getting the refusal for all five shows that the other user's flag is checked
        // first.
        for (const char* step :
             {"actMarkFinishedUnfinished", "actCaseScreeningOfficerApproval",
              "actSupervisorApproval", "actUnapproveClosedReport", "actUCRReview"}) {
            SCOPED_TRACE(step);
            dialogs_.Expect(MsgDlgType::Warning, refusal);
            EXPECT_EQ(Run(editor, step), QString());
            EXPECT_FALSE(editor.EditFlag().Active());
            EXPECT_FALSE(editor.xbIsEdit);
        }
        // The assignment goes ahead in spite of the other user's flag and takes a flag of its own.
        // QuitEditing() then gives it up before the editor is closed.
        EXPECT_EQ(Run(editor, "actAssignLeadInvestigator"), QString());
        EXPECT_TRUE(editor.EditFlag().Active());
        EXPECT_TRUE(editor.xbIsEdit);
        editor.QuitEditing();
    });
    Close(*other);
    EXPECT_EQ(dialogs_.Shown().size(), 5u);
    EXPECT_EQ(Columns(), QStringLiteral("false||||"));
    EXPECT_EQ(Events(), QStringList{QStringLiteral("15|TESTUSER|")});
}

TEST_F(WorkflowProcessTest, ARecordLockOnTheReportRowFailsTheApprovalWithoutATrace) {
    Report(Number, QString::fromLatin1(Finished));
    Editor();
    auto other = Other();
    // The child starts typing into the report and so holds the lock on its row. The answer "typed"
    // makes sure the lock is in place before the approval is tried.
    other->WriteLine(QStringLiteral("type LOCKED"));
    ASSERT_EQ(other->ReadLine(), QStringLiteral("typed"));
    const QString before = Columns();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The lock error is an error box at the action.
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("The record is already being edited."));
        EXPECT_EQ(Run(editor, "actSupervisorApproval"), QString());
        // The step fails after the rights and state checks have passed, so it has to take back
        // what it began: no flag, no edit mode, no changed columns, no audit row and no call of
        // the narrative hook.
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_FALSE(editor.xbIsEdit);
    });
    Close(*other);
    EXPECT_EQ(Columns(), before);
    EXPECT_EQ(Events(), QStringList());
    EXPECT_TRUE(srrCalls_.isEmpty());
}

// ---- A laptop

// A laptop offers finishing only; its finish is audited, its unfinish not.
class MobileWorkflowTest : public test::OffenseFixture<test::MobileTestSite> {
protected:
    // The modal handler captures this object and is registered globally, so it goes first. The
    // editor is destroyed next, and the global pointer is cleared so that it does not refer to the
    // destroyed form.
    ~MobileWorkflowTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        editor_.reset();
        frmOffenseReport = nullptr;
        FinishSRRNarratives.Reset();
    }
    // Declared before the editor, so these doubles are created earlier and destroyed later than
    // the form that may call them.
    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

TEST_F(MobileWorkflowTest, TheDesktopStepsAreHiddenAndOnlyTheFinishIsAudited) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OfficerCompleted) "
                                 "VALUES (:Key, :No, 0)"),
                  {{QStringLiteral("Key"), Key}, {QStringLiteral("No"), Number}});
    Offense();
    QStringList finished;
    FinishSRRNarratives.Install([&](const QString& key) { finished << key; });
    editor_ = std::make_unique<TfrmOffenseReport>();
    frmOffenseReport = editor_.get();
    // DoOffense() shows the editor modally, and this handler takes the place of that loop. All
    // steps and checks on the open form therefore have to be in here, and DoOffense() returns when
    // the handler does.
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [this](QDialog& form) {
        auto& editor = static_cast<TfrmOffenseReport&>(form);
        editor.show();
        for (QAction* action : {editor.actSupervisorApproval, editor.actUnapproveClosedReport,
                                editor.actCaseScreeningOfficerApproval,
                                editor.actAssignLeadInvestigator, editor.actSupervisorReview}) {
            // Hidden alone would not be enough, as an action can still be started in other ways,
            // for example by a shortcut. The desktop steps must be disabled as well.
            EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        }
        EXPECT_TRUE(editor.actMarkFinishedUnfinished->isVisible());
        dialogs_.Expect(MsgDlgType::Confirmation, FinishQuestion, ModalResult::Yes);
        editor.actMarkFinishedUnfinished->trigger();
        // The state is read between the two steps, because at the end the report is unfinished
        // again and the final row alone would not show that the finish worked.
        EXPECT_TRUE(dtmOffense->isFinishedReport());
        dialogs_.Expect(MsgDlgType::Confirmation, UnfinishQuestion, ModalResult::Yes);
        editor.actMarkFinishedUnfinished->trigger();
        EXPECT_FALSE(dtmOffense->isFinishedReport());
        editor.close();
        return 0;
    });
    editor_->DoOffense(Number, QStringLiteral("JDOE"));
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
    // The hook ran once, for the finish. Unfinishing does not call it.
    EXPECT_EQ(finished, QStringList{Key});
    // Unlike Events(), this query filters no event numbers. A single row 13 for JDOE, the user
    // passed to DoOffense(), therefore proves that the unfinish wrote no row of its own.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EVENT, USER_ID FROM Off_Log WHERE KEY1 = :No"),
                         {{QStringLiteral("No"), Number}}),
              QStringList{QStringLiteral("13|JDOE")});
}

}  // namespace

// ---- The review's state submission through the loopback uploader

namespace {

// Here the real submission code runs against an uploader inside the test, with the agency mapped
// to the state's system. The base class adds the second workstation, which is used to prove that
// the flag is free afterwards.
class StateReviewTest : public WorkflowProcessTest {
protected:
    StateReviewTest() : loopback_(site_, QStringLiteral("demo-only")) {
        InstallEditRuleValidation();
        SubmitUltraUcrReport.Install(&utUltraUcrSubmission::SubmitUltraUcrReport);
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, "
                                     "FK_UCRSystem) SELECT 'map2', UNIQUEKEY, "
                                     "'2os9XpV5X6RRaVdTnPpRRg' FROM CFGAGNCY WHERE [PRIMARY] = 1"));
        // The occurrence date is appended to the approved state as one more assignment. The row is
        // created last, after the hooks and the mapping are in place.
        Report(Number, QString::fromLatin1(Approved) + QStringLiteral(", OCCUR_DATE = '2026-01-02'"));
    }
    // The hooks are reset in the destructor body, which runs before the members are destroyed, so
    // no submission can reach the loopback uploader after it has gone.
    ~StateReviewTest() override {
        SubmitUltraUcrReport.Reset();
        ValidateDataSetRules.Reset();
        MarkRuleControls.Reset();
    }
    // A NULL, an empty and an all-blank reviewer count as not reviewed, which is why the value is
    // both coalesced and trimmed.
    bool Reviewed() {
        return !site_.Value(QStringLiteral("OFFENSE"),
                            QStringLiteral("SELECT COALESCE(UCRREVIEWER, '') FROM Offense"))
                    .toString()
                    .trimmed()
                    .isEmpty();
    }
    // The table name is put into the statement as text, because a name cannot be passed as a
    // parameter. The callers pass literals.
    int Rows(const char* table) {
        return site_
            .Value(QStringLiteral("RMS"),
                   QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toInt();
    }
    // Another workstation can take the report's exclusive flag.
    void ExpectTheFlagFree() {
        const auto other = Other();
        other->WriteLine(QStringLiteral("exclusive"));
        EXPECT_EQ(other->ReadLine(), QStringLiteral("exclusive 1"));
        Close(*other);
    }

    // Constructed with the test site from the base class, so it is destroyed before that site.
    test::LoopbackUploader loopback_;
};

TEST_F(StateReviewTest, AnAcceptedSubmissionMarksTheReportReviewed) {
    Charge(13);
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Information, QStringLiteral("Review status updated. "));
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
    });
    // One upload, one audit row and one successful log entry belong together: the review is
    // recorded along with a submission that the uploader accepted.
    EXPECT_EQ(loopback_.uploader.Uploads().size(), 1u);
    EXPECT_EQ(Events(), QStringList{QStringLiteral("12|TESTUSER|")});
    EXPECT_TRUE(Reviewed());
    EXPECT_EQ(site_.Rows(QStringLiteral("RMS"),
                         QStringLiteral("SELECT ReportKey, Successful FROM NIBRS_SubmissionLog")),
              QStringList{Key + QStringLiteral("|true")});
    EXPECT_EQ(FlagRows(), 0);
}

TEST_F(StateReviewTest, ARefusalShowsTheSubmissionResultsAndLeavesTheReportUnreviewed) {
    Charge(13);
    // The scripted answer has three parts, and the third, "Bad segment", is what the results
    // window shows as the message. Without a script, as in the test before, the uploader's answer
    // counts as accepted.
    loopback_.uploader.Script({.answer = QStringLiteral("X1, ERROR, Bad segment")});
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        // The results appear in a window that is reached through a global pointer, not in a
        // message box, so no dialog is expected beforehand. The checks run while the editor is
        // open.
        auto* window = dynamic_cast<TfrmValidationRulesMsg*>(frmValidationRulesMsg);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("ULTRA Submission Results"));
        EXPECT_EQ(window->ErrorCount(), 1);
        ASSERT_EQ(window->grdMessages->rowCount(), 1);
        EXPECT_EQ(window->grdMessages->item(0, 2)->text(), QStringLiteral("Bad segment"));
        EXPECT_EQ(window->grdMessages->item(0, 3)->text(), QStringLiteral("ACJIC Ultra UCR"));
        // Refreshing and ignoring belong to the rule checks that share this window. For an answer
        // from the uploader both buttons have to be hidden.
        EXPECT_FALSE(window->btnRefresh->isVisibleTo(window));
        EXPECT_FALSE(window->btnIgnoreWarnings->isVisibleTo(window));
    });
    EXPECT_FALSE(Reviewed());
    EXPECT_EQ(Events(), QStringList());
    // The refused attempt still leaves a row in the submission log, although the report has no
    // review and no audit row.
    EXPECT_EQ(Rows("NIBRS_SubmissionLog"), 1);
    ExpectTheFlagFree();
}

TEST_F(StateReviewTest, WithoutCodedChargesYesReviewsWithoutACallAndNoChangesNothing) {
    Charge(0);
    // The order matters. No leaves the report unreviewed, so Yes can follow on the same row; the
    // other way round, the second run would end with "Report already reviewed."
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        Open(Number, [&](TfrmOffenseReport& editor) {
            dialogs_.Expect(MsgDlgType::Warning, ReviewQuestion, answer);
            if (answer == ModalResult::Yes)
                dialogs_.Expect(MsgDlgType::Information, QStringLiteral("Review status updated. "));
            EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        });
        EXPECT_EQ(Reviewed(), answer == ModalResult::Yes);
    }
    // Neither answer may contact the uploader or use up a submission identifier, as there is
    // nothing coded to submit.
    EXPECT_TRUE(loopback_.server.Requests().empty());
    EXPECT_EQ(Rows("NIBRS_SubmissionID"), 0);
}

TEST_F(StateReviewTest, AnUnreachableUploaderIsAnErrorWithTheIdentifierKeptAndNothingElse) {
    Charge(13);
    const QString address = test::RefusedAddress(QStringLiteral("/uploader.asmx"));
    // The address refuses connections, so the call itself fails. This differs from the refusal
    // above, where the uploader was reached and gave an answer.
    loopback_.SetSetting("WebServiceURL", address);
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("UploadXMLReport at ") + address);
        EXPECT_EQ(Run(editor, "actUCRReview"), QString());
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    EXPECT_FALSE(Reviewed());
    EXPECT_EQ(Events(), QStringList());
    EXPECT_EQ(Rows("NIBRS_SubmissionLog"), 0);
    // The identifier is stored before the call and is kept when the call fails, while the log
    // stays empty because no answer came. A rollback of the whole step would leave 0 here.
    EXPECT_EQ(Rows("NIBRS_SubmissionID"), 1);
    // The string is the one given to the loopback uploader in the constructor. It must not appear
    // in the error text shown to the user.
    EXPECT_FALSE(dialogs_.Shown().back().text.contains(QLatin1String("demo-only")));
    ExpectTheFlagFree();
}

}  // namespace
