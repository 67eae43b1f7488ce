// Deleting a report through the editor's Delete: its refusals in order, the
// associated reports, another workstation, and the two questions.
#include "foundation/utRMSEditFlags.h"
#include "offense/fmOff_ReverseLinkedReports.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "tests/offense/ReportCreateSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackUploader.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

using core::ModalResult;
using core::MsgDlgType;
using test::TestSite;

namespace {

// The SQL and messages in Refusals and the question texts in DeleteFixture spell this number out,
// so a change here has to be repeated there.
const QString Number = QStringLiteral("SO26OFF000001");
const QString Other = QStringLiteral("SO26OFF000002");

// Another workstation on the site: arguments site root and report number.
// Says "ready", then answers each command: "hold" takes an ordinary edit flag
// on the report as user 200, as an open editor section does; "approve"
// approves the report.
int OtherWorkstation(const QStringList& arguments) {
    // The routine runs in a process of its own and shares no memory with the test. It therefore
    // registers the server objects and sets the program file itself before it touches the site.
    const test::SitePaths site(arguments.at(0));
    server::RegisterServerObjects();
    os::SetProgramFile(site.Root() + QStringLiteral("/Tervala.App/offense"));
    // Declared outside the loop so that a flag taken by "hold" stays active while later commands
    // are awaited. It ends when the routine returns or the process is killed.
    TTvEditFlag flag;
    flag.SetConnectionString(test::SitePaths::ConnectionString(QStringLiteral("RMS")));
    flag.SetRecordType(QStringLiteral("Offense"));
    flag.SetRecordKey(arguments.at(1));
    flag.SetUserPerNo(QStringLiteral("200"));
    // Sent once the flag has its connection, record and user. The parent waits for this line, so a
    // command cannot overtake the setup.
    test::SendLine(QStringLiteral("ready"));
    for (;;) {
        const QString command = test::ReceiveLine();
        if (command == u"hold") {
            // The answer goes out after the flag is active, so a parent that has read "held" can
            // count on finding it.
            flag.SetActive(true);
            test::SendLine(QStringLiteral("held"));
        } else if (command == u"approve") {
            // The approval is written straight to the column without taking the edit flag, so it
            // can land while another workstation is in the middle of a deletion.
            site.Connect(QStringLiteral("OFFENSE"))
                ->Execute(QStringLiteral("UPDATE Offense SET SUPAPPROVE = 'X' WHERE OFFENSENO = "
                                         ":No"),
                          {{QStringLiteral("No"), arguments.at(1)}});
            test::SendLine(QStringLiteral("approved"));
        } else {
            // Any other line ends the routine with exit code 0. The approval test sends "close"
            // for this and checks the code.
            return 0;
        }
    }
}
// Registers the routine during static initialisation. The name has to match the one
// DeleteConcurrencyTest passes to ChildProcess.
const test::ChildRoutineRegistrar otherWorkstation("other-workstation", OtherWorkstation);

// Drives the editor's Delete against a temporary site and gives the tests ways to store a full
// report, queue the answers to the questions and count what is left.
class DeleteFixture : public test::ReportCreateFixture {
protected:
    DeleteFixture() : events_(TestSite::UserName, TestSite::PerNo) {
        // The global is read at each call and not here, so the editor may be created later, but it
        // has to exist by the time the hook is used.
        ReportEditor.Install([]() -> IReportEditor& { return *frmOffenseReport; });
        // User 200 is the one the other workstation and the CheckedOut case name. The messages
        // show this user as OTHER USER with call number 202.
        AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
    }
    // Takes back what the tests set outside the fixture, so that nothing carries over into the
    // next test. The data module is checked first because it may not exist at this point.
    ~DeleteFixture() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"));
        ReportEditor.Reset();
        // The data module holds a pointer to events_, which is destroyed right after this body, so
        // the pointer has to go first.
        if (dtmOffense) dtmOffense->SetTransEvents(nullptr);
        db::FailSiteWriteForTesting(0);
    }
    // Fetches the editor first and then attaches events_ to dtmOffense, so that the deletion runs
    // with the test user's name and number in its events.
    TfrmOffenseReport& Ready() {
        TfrmOffenseReport& editor = Editor();
        dtmOffense->SetTransEvents(&events_);
        return editor;
    }
    void Delete(const QString& number = Number) { Ready().Delete(number, TestSite::UserName); }
    // The report with a narrative and a person, which go with it.
    void FullReport(const QString& number, const QString& assignments = {}) {
        Report(number, assignments);
        // Keys are a letter followed by the number: K for the report, N for the narrative, P for
        // the person and V for the vessel. The SQL in Refusals relies on this, for example with
        // 'PSO26OFF000001'.
        const QString key = QStringLiteral("K") + number;
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Nar (UniqueKey, OffenseNo) VALUES (:Nar, "
                                     ":No)"),
                      {{QStringLiteral("Nar"), QStringLiteral("N") + number},
                       {QStringLiteral("No"), number}});
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UniqueKey, OffenseNo, "
                                     "OffenseReportUniqueFKey, LNAME, FNAME) VALUES (:Per, :No, "
                                     ":Key, 'ROE', 'RICK')"),
                      {{QStringLiteral("Per"), QStringLiteral("P") + number},
                       {QStringLiteral("No"), number},
                       {QStringLiteral("Key"), key}});
        // The vessel row carries the report's key but no offense number, so a deletion that went
        // by number alone would leave it behind.
        site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("INSERT INTO Off_Vessels (UniqueKey, "
                           "OffenseReportUniqueFKey) VALUES (:V, :Key)"),
            {{QStringLiteral("V"), QStringLiteral("V") + number}, {QStringLiteral("Key"), key}});
    }
    // Every row of the report, table by table, in one line.
    QString Parts(const QString& number) {
        // The counts come in the order report, narrative, person, vessel. A report from FullReport
        // gives "1 1 1 1" and a deleted one "0 0 0 0".
        QStringList counts;
        // A table name cannot be a bound parameter, so it is joined into the text from this fixed
        // list, while the number is bound.
        for (const char* table : {"Offense", "Off_Nar", "Off_Per"})
            counts << site_
                          .Value(QStringLiteral("OFFENSE"),
                                 QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table) +
                                     QStringLiteral(" WHERE OFFENSENO = :No"),
                                 {{QStringLiteral("No"), number}})
                          .toString();
        counts << site_
                      .Value(QStringLiteral("OFFENSE"),
                             QStringLiteral("SELECT Count(*) FROM Off_Vessels WHERE "
                                            "OffenseReportUniqueFKey = :Key"),
                             {{QStringLiteral("Key"), QStringLiteral("K") + number}})
                      .toString();
        return counts.join(u' ');
    }
    // The filter lets ExpectKept ask for zero rows even in a test that has removed links before
    // the deletion was refused.
    int LogRows() {
        // The report's own audit rows; removed links write theirs.
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Count(*) FROM Off_Log WHERE EVENT_TABLE = 'OFFENSE'"))
            .toInt();
    }
    // Counts the flags of the whole site, those of other processes included. A kept or deleted
    // report therefore means zero only when no other workstation holds one.
    int FlagRows() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }
    // The texts come in the order shown and add up over several deletions in one test.
    QStringList Shown() {
        QStringList texts;
        for (const core::MessageRequest& request : dialogs_.Shown())
            texts << request.text;
        return texts;
    }
    // Writes the link row alone. The report at the other end need not exist for the association to
    // be found.
    void Link(const QString& from, const QString& to, const QString& key) {
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                     "LinkToReportNum, UserName, UserPerNo) VALUES (:Key, :From, "
                                     ":To, 'TESTUSER', '00100')"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("From"), from},
                       {QStringLiteral("To"), to}});
    }
    // Scripts the modal list of linked reports. The steps run later, inside Delete, so whatever
    // they capture by reference has to live until Delete returns.
    void OnLinksDialog(std::function<void(TfrmOff_ReverseLinkedReports&)> steps) {
        ui::SetModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"),
                            [this, steps](QDialog& dialog) {
                                // The cast is unchecked. It holds because the handler is
                                // registered under the name of this very form.
                                auto& form = static_cast<TfrmOff_ReverseLinkedReports&>(dialog);
                                // Recorded before the steps run, so an empty list proves that the
                                // dialog never opened.
                                events_shown_ << form.windowTitle();
                                steps(form);
                                // The steps' clicks decide the outcome: whatever result they leave
                                // in the form is handed back as the dialog's.
                                return form.result();
                            });
    }
    // The second question is queued only when the first gets a Yes, because a No ends the deletion
    // there. With one argument of Yes both questions are answered Yes.
    void ExpectTheQuestions(ModalResult first, ModalResult second = ModalResult::Yes) {
        dialogs_.Expect(MsgDlgType::Warning, firstQuestion_, first);
        if (first == ModalResult::Yes)
            dialogs_.Expect(MsgDlgType::Warning, secondQuestion_, second);
    }
    // Kept: every part, no audit row, no flag.
    void ExpectKept(const QString& number = Number) {
        EXPECT_EQ(Parts(number), QStringLiteral("1 1 1 1"));
        EXPECT_EQ(LogRows(), 0);
        EXPECT_EQ(FlagRows(), 0);
        // The flag is checked in the editor as well as in the store, since either could be left
        // behind without the other.
        EXPECT_FALSE(Editor().EditFlag().Active());
        EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
    }

    // Lent to the data module by address in Ready and withdrawn in the destructor.
    TOffenseTransEvents events_;
    // Window titles of the linked-reports dialogs, in the order they opened.
    QStringList events_shown_;
    // Names the first report, so ExpectTheQuestions fits deletions of that report alone.
    const QString firstQuestion_ = QStringLiteral("DELETE OFFENSE #: [SO26OFF000001]?");
    const QString secondQuestion_ = QStringLiteral("DELETE OFFENSE... ARE YOU REALLY SURE???");
    const QString association_ = QStringLiteral(
        "Cannot delete offense report SO26OFF000001,\nbecause it is associated with other "
        "reports.\nOpen the other reports and remove this report\nfrom their associated reports "
        "lists.");
};

// ---------------------------------------------------------------------------
// The refusals, in the order they are tested.

struct RefusalCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    const char* report;  // column assignments
    // Runs after the report is stored and before Delete, so its rows can point at the report's
    // keys.
    std::function<void(test::TestSite&)> arrange;
    bool deleteRight;
    // The number handed to Delete, which in UnknownNumber differs from that of the stored report.
    const char* number;
    MsgDlgType type;
    const char* message;
};

// Lets a failed test print the case's name in place of the raw bytes of the structure.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) {
    return out << c.name;
}

// Shared by two cases that set one column each: FINISHED = 'X' with OfficerCompleted = 0, and
// OfficerCompleted = 1 alone. Either one is enough for the refusal.
const char* const Finished =
    "CANNOT DELETE OFFENSE #: [SO26OFF000001] !\nTHIS OFFENSE REPORT IS IN A FINISHED STATUS.";

const std::vector<RefusalCase>& Refusals() {
    const auto none = [](test::TestSite&) {};
    // Some cases set more than their own reason to fix the order of the tests. NoRight is approved
    // as well, yet the missing right answers first. Approved sets OfficerCompleted = 0 so that the
    // finished status does not answer before it.
    static const std::vector<RefusalCase> cases = {
        {"NoRight", "SUPAPPROVE = 'X'", none, false, "SO26OFF000001", MsgDlgType::Information,
         "USER: [TESTUSER] Has No Access Rights to Delete OFFENSE REPORT SO26OFF000001."},
        {"UnknownNumber", "", none, true, "SO26OFF000099", MsgDlgType::Warning,
         "Offense number 'SO26OFF000099' not found."},
        {"FinishedColumnOnly", "FINISHED = 'X', OfficerCompleted = 0", none, true, "SO26OFF000001",
         MsgDlgType::Warning, Finished},
        {"OfficerCompletedOnly", "OfficerCompleted = 1", none, true, "SO26OFF000001",
         MsgDlgType::Warning, Finished},
        {"Approved", "SUPAPPROVE = 'X', OfficerCompleted = 0", none, true, "SO26OFF000001",
         MsgDlgType::Warning,
         "CANNOT DELETE OFFENSE #: [SO26OFF000001] !\nTHIS OFFENSE REPORT HAS BEEN APPROVED."},
        {"SubjectResistance", "",
         [](test::TestSite& site) {
             site.Execute(QStringLiteral("RMS"),
                          QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey, "
                                         "OffenseReportUniqueFKey) VALUES ('S1', "
                                         "'KSO26OFF000001')"));
         },
         true, "SO26OFF000001", MsgDlgType::Warning,
         "CANNOT DELETE OFFENSE #: [SO26OFF000001] !\nTHIS OFFENSE HAS ASSOCIATED SUBJECT "
         "RESISTANCE REPORTS."},
        {"LinkedArrest", "",
         [](test::TestSite& site) {
             // The later arrest number is inserted first, under the earlier key. The message still
             // lists SO26ARR000001 before SO26ARR000002, so the list has to be ordered by number.
             site.Execute(QStringLiteral("ARREST"),
                          QStringLiteral("INSERT INTO Arrest (UniqueKey, ArrestNo, "
                                         "OffenseReportUniqueFKey) VALUES ('A1', "
                                         "'SO26ARR000002', 'KSO26OFF000001'), ('A2', "
                                         "'SO26ARR000001', 'KSO26OFF000001')"));
         },
         true, "SO26OFF000001", MsgDlgType::Warning,
         "Cannot delete offense report SO26OFF000001\r\nbecause it is linked to the following "
         "arrest report(s):\r\nSO26ARR000001\r\nSO26ARR000002"},
        {"PersonLinkedToArrest", "",
         [](test::TestSite& site) {
             // This arrest has no report key, so the check for directly linked arrests passes over
             // it and the person's link is what refuses.
             site.Execute(QStringLiteral("ARREST"),
                          QStringLiteral("INSERT INTO Arrest (UniqueKey, ArrestNo) VALUES ('A1', "
                                         "'SO26ARR000003')"));
             site.Execute(QStringLiteral("ARREST"),
                          QStringLiteral("INSERT INTO Arr_Per (UniqueKey, "
                                         "ArrestReportUniqueFKey, OffenseReportPersonUniqueFKey, "
                                         "ArrestNo) VALUES ('AP1', 'A1', 'PSO26OFF000001', "
                                         "'SO26ARR000003')"));
         },
         true, "SO26OFF000001", MsgDlgType::Warning,
         "Cannot delete offense report SO26OFF000001\r\nbecause persons on this report are "
         "linked to the following arrest report(s):\r\nSO26ARR000003 - ROE RICK"},
        {"CheckedOut", "CHECKEDOUT = 1, CHECKEDOUTUSER = '200', CHECKEDOUTON = '2026-01-05'", none,
         true, "SO26OFF000001", MsgDlgType::Warning,
         "Report SO26OFF000001 is checked out and cannot be modified.\n\n\rCurrently checked out "
         "by OTHER USER, SO, 202   since 1/5/2026."},
    };
    return cases;
}

class DeleteRefusalTest : public DeleteFixture,
                          public ::testing::WithParamInterface<RefusalCase> {};

// One refusal ends the deletion: exactly one message is shown, no question follows, and the stored
// report stays complete with no flag left.
TEST_P(DeleteRefusalTest, ShowsItsMessageAndDeletesNothing) {
    const RefusalCase& c = GetParam();
    if (c.deleteRight) Grant(QStringLiteral("OFFENSE_DELETE"), QStringLiteral("FA"));
    FullReport(Number, QString::fromLatin1(c.report));
    c.arrange(site_);
    dialogs_.Expect(c.type, QString::fromLatin1(c.message));
    Delete(QString::fromLatin1(c.number));
    EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(c.message)});
    // An assertion, because reading the front of an empty list in the next check would be
    // undefined.
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(dialogs_.Shown().front().type, c.type);
    // Looks at the stored report even for UnknownNumber, where a wrong number must not touch it.
    ExpectKept();
}

INSTANTIATE_TEST_SUITE_P(InOrder, DeleteRefusalTest, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Associated reports, the two questions and the withdrawal.

class DeleteTest : public DeleteFixture {
protected:
    // With the right granted and nothing set on the report, Delete goes straight to the two
    // questions unless a test adds an obstacle.
    DeleteTest() {
        Grant(QStringLiteral("OFFENSE_DELETE"), QStringLiteral("FA"));
        FullReport(Number);
    }
};

TEST_F(DeleteTest, CancelOnTheAssociationEndsSilently) {
    Link(Number, Other, QStringLiteral("L1"));
    dialogs_.Expect(MsgDlgType::Warning, association_, ModalResult::Cancel);
    Delete();
    EXPECT_EQ(Shown(), QStringList{association_});
    EXPECT_TRUE(events_shown_.isEmpty());
    ExpectKept();
}

// The expectations follow the user's path: OK to the association, the button in the list, Yes to
// removing the links, then the usual first question.
TEST_F(DeleteTest, RemovingEveryLinkGoesOnToTheQuestions) {
    Link(Number, Other, QStringLiteral("L1"));
    dialogs_.Expect(MsgDlgType::Warning, association_, ModalResult::OK);
    dialogs_.Expect(MsgDlgType::Confirmation,
                    QStringLiteral("Are you sure you want to delete all links to report "
                                   "SO26OFF000001?"),
                    ModalResult::Yes);
    OnLinksDialog([](TfrmOff_ReverseLinkedReports& form) { test::Click(form.btnRemoveAllLinks); });
    ExpectTheQuestions(ModalResult::No);
    Delete();
    EXPECT_EQ(events_shown_,
              QStringList{QStringLiteral("Reports Linked to Offense Report SO26OFF000001")});
    EXPECT_EQ(dialogs_.Shown().back().text, firstQuestion_);
    // Removing the links is not undone by the No, but the report itself stays.
    EXPECT_EQ(Parts(Number), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(FlagRows(), 0);
}

// Viewing the other report uses the same editor and datasets. Delete has to reopen the first
// report afterwards, or its questions and its deletion would work on the wrong one.
TEST_F(DeleteTest, AReportViewedFromTheLinksIsLeftAloneAndThisOneIsReopenedAndDeleted) {
    FullReport(Other);
    Link(Number, Other, QStringLiteral("L1"));
    dialogs_.Expect(MsgDlgType::Warning, association_, ModalResult::OK);
    QStringList shownInEditor;
    whileOpen_ = [&shownInEditor](TfrmOffenseReport& editor) { shownInEditor << editor.xsOffNo(); };
    // A fragment of the question that the previous test gives in full.
    dialogs_.Expect(MsgDlgType::Confirmation, QStringLiteral("delete all links"), ModalResult::Yes);
    OnLinksDialog([](TfrmOff_ReverseLinkedReports& form) {
        test::Click(form.btnViewReport);
        // The editor came and went on the other report's datasets.
        EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
        test::Click(form.btnRemoveAllLinks);
    });
    ExpectTheQuestions(ModalResult::Yes);
    Delete();
    EXPECT_EQ(shownInEditor, QStringList{Other});
    EXPECT_EQ(Parts(Number), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(Parts(Other), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(FlagRows(), 0);
}

// In the first pass second is Yes, so the first question gets a No and the other is never queued.
// In the second pass the answers are Yes and No. Together that makes three questions shown.
TEST_F(DeleteTest, NoToEitherQuestionKeepsTheReport) {
    for (const ModalResult second : {ModalResult::Yes, ModalResult::No}) {
        const bool atFirst = second == ModalResult::Yes;
        ExpectTheQuestions(atFirst ? ModalResult::No : ModalResult::Yes, second);
        Delete();
        ExpectKept();
    }
    EXPECT_EQ(Shown(), QStringList({firstQuestion_, firstQuestion_, secondQuestion_}));
}

TEST_F(DeleteTest, TwoYesAnswersDeleteEveryPartWithOneAuditRow) {
    ExpectTheQuestions(ModalResult::Yes);
    Delete();
    EXPECT_EQ(Parts(Number), QStringLiteral("0 0 0 0"));
    // The query has no filter, so a separate audit row for the narrative, the person or the vessel
    // would show up here.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EVENT_TABLE, KEY1, USER_ID FROM Off_Log")),
              QStringList{QStringLiteral("OFFENSE|SO26OFF000001|TESTUSER")});
    EXPECT_EQ(FlagRows(), 0);
    EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
}

TEST_F(DeleteTest, ASubmittedReportIsKeptWhenTheSiteHasNoServiceToWithdrawItFrom) {
    // The submission row is what makes the report count as submitted. It is found through the
    // report's key, not its number.
    site_.Execute(QStringLiteral("RMS"),
                  QStringLiteral("INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, "
                                 "SubmissionID) VALUES ('N1', 'KSO26OFF000001', 'S-1')"));
    // Both answers come before the error, so the withdrawal is tried only after the second Yes.
    ExpectTheQuestions(ModalResult::Yes);
    const QString failure = QStringLiteral(
        "Process aborted.  The crime reporting service was unable to process the request and "
        "returned the following error: \n\nNBIRS Web Service URL has not been configured, Pease "
        "Contact you IT Administrator");
    dialogs_.Expect(MsgDlgType::Error, failure);
    Delete();
    EXPECT_EQ(Shown().back(), failure);
    ExpectKept();
}

// The withdrawal through the loopback uploader.
class WithdrawalTest : public DeleteTest {
protected:
    WithdrawalTest() : loopback_(site_, QStringLiteral("demo-only")) {}
    // Stores the submission ID that the withdrawal has to quote to the service.
    void Submitted() {
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, "
                                     "SubmissionID) VALUES ('N1', 'KSO26OFF000001', 'ID-1')"));
    }
    test::LoopbackUploader loopback_;
};

// Without a submission row the configured service must not be contacted at all, so the server's
// request list stays empty.
TEST_F(WithdrawalTest, AReportNeverSubmittedIsDeletedWithoutAConnection) {
    ExpectTheQuestions(ModalResult::Yes);
    Delete();
    EXPECT_EQ(Parts(Number), QStringLiteral("0 0 0 0"));
    EXPECT_TRUE(loopback_.server.Requests().empty());
}

TEST_F(WithdrawalTest, AnAcceptedWithdrawalGoesBeforeTheDeletion) {
    Submitted();
    ExpectTheQuestions(ModalResult::Yes);
    Delete();
    ASSERT_EQ(loopback_.uploader.Uploads().size(), 1u);
    const QString xml = loopback_.uploader.Uploads()[0].xml;
    // The upload has to carry both the withdrawal's action and the ID stored by Submitted. The
    // whole XML is printed when either is absent.
    EXPECT_TRUE(xml.contains(QLatin1String("Action=\"0\"")) && xml.contains(QLatin1String("ID-1")))
        << qPrintable(xml);
    EXPECT_EQ(Parts(Number), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(FlagRows(), 0);
}

TEST_F(WithdrawalTest, ARefusedWithdrawalKeepsTheReportWithTheServiceLine) {
    Submitted();
    // Set before Delete, since the uploader answers during it. Of the line's three parts the user
    // is shown the last, "Unknown submission".
    loopback_.uploader.Script({.answer = QStringLiteral("ID-1, ERROR, Unknown submission")});
    ExpectTheQuestions(ModalResult::Yes);
    const QString failure = QStringLiteral(
        "Process aborted.  The crime reporting service was unable to process the request and "
        "returned the following error: \n\nUnknown submission");
    dialogs_.Expect(MsgDlgType::Error, failure);
    Delete();
    EXPECT_EQ(Shown().back(), failure);
    ExpectKept();
}

TEST_F(WithdrawalTest, AnUnreachableUploaderRaisesWithTheReportKept) {
    Submitted();
    const QString address = test::RefusedAddress(QStringLiteral("/uploader.asmx"));
    // Overrides the address the loopback was set up with, so the connection is refused before any
    // service can answer.
    loopback_.SetSetting("WebServiceURL", address);
    ExpectTheQuestions(ModalResult::Yes);
    // A plain try is used because the message has to be examined. Unlike a refusal by the service,
    // this failure reaches the caller as an exception and not as a dialog.
    try {
        Delete();
        ADD_FAILURE() << "the failed withdrawal passed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(address)) << qPrintable(e.Message());
    }
    ExpectKept();
}

TEST_F(DeleteTest, AFailedDeletionRaisesWithNothingDeletedAndTheFlagReleased) {
    ExpectTheQuestions(ModalResult::Yes);
    // The deletion's third write fails.
    WithdrawUltraUcrReport.Install([](const QString&, const QString&, TSubmissionReportType) {
        // Armed inside the withdrawal, which runs just before the deletion, so writes made earlier
        // are not counted and the third one falls within the deletion. The hook then reports
        // success to let the deletion start.
        db::FailSiteWriteForTesting(3);
        return true;
    });
    EXPECT_THROW(Delete(), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    ExpectKept();
    // The failed deletion has to roll back and may not leave its transaction open on the shared
    // connection.
    EXPECT_FALSE(dtmOffense->dbOffense.InTransaction());
}

// ---------------------------------------------------------------------------
// Another workstation.

class DeleteConcurrencyTest : public DeleteTest {
protected:
    // Starts the child and waits until it is ready, so the caller can send commands at once.
    std::unique_ptr<test::ChildProcess> OtherWorkstation() {
        auto child = std::make_unique<test::ChildProcess>(QStringLiteral("other-workstation"),
                                                          QStringList{site_.Root(), Number});
        EXPECT_EQ(child->ReadLine(), QStringLiteral("ready"));
        return child;
    }
    // Waits for the answer, so the command has taken effect by the time this returns.
    QString Ask(test::ChildProcess& child, const QString& command) {
        child.WriteLine(command);
        return child.ReadLine();
    }
};

TEST_F(DeleteConcurrencyTest, AnOpenSectionElsewhereRefusesUntilItsHolderIsGone) {
    const auto child = OtherWorkstation();
    ASSERT_EQ(Ask(*child, QStringLiteral("hold")), QStringLiteral("held"));
    const QString refusal = QStringLiteral(
        "Offense report SO26OFF000001 is being edited by the following user(s) and cannot be "
        "deleted: \r\nOTHER USER (Call No: 202)");
    dialogs_.Expect(MsgDlgType::Warning, refusal);
    Delete();
    EXPECT_EQ(Shown(), QStringList{refusal});
    EXPECT_EQ(Parts(Number), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(FlagRows(), 1);  // the other workstation's alone
    EXPECT_FALSE(Editor().EditFlag().Active());

    // The process is ended without a chance to release its flag. The next deletion must see that
    // the holder is gone and go on to the questions.
    child->Kill();
    ExpectTheQuestions(ModalResult::Yes);
    Delete();
    EXPECT_EQ(Parts(Number), QStringLiteral("0 0 0 0"));
}

TEST_F(DeleteConcurrencyTest, AnApprovalWhileTheLinksAreShownIsCaughtUnderTheFlag) {
    Link(Number, Other, QStringLiteral("L1"));
    const auto child = OtherWorkstation();
    dialogs_.Expect(MsgDlgType::Warning, association_, ModalResult::OK);
    dialogs_.Expect(MsgDlgType::Confirmation, QStringLiteral("delete all links"), ModalResult::Yes);
    OnLinksDialog([&](TfrmOff_ReverseLinkedReports& form) {
        // Sent from inside the dialog, after the first round of checks has passed. Delete has to
        // test the approval again once the links are gone, or it would delete an approved report.
        EXPECT_EQ(Ask(*child, QStringLiteral("approve")), QStringLiteral("approved"));
        test::Click(form.btnRemoveAllLinks);
    });
    const QString approved = QStringLiteral(
        "CANNOT DELETE OFFENSE #: [SO26OFF000001] !\nTHIS OFFENSE REPORT HAS BEEN APPROVED.");
    dialogs_.Expect(MsgDlgType::Warning, approved);
    // No answers to the two questions are queued, because the refusal must come before them.
    Delete();
    EXPECT_EQ(Shown().back(), approved);
    ExpectKept();
    child->WriteLine(QStringLiteral("close"));
    EXPECT_EQ(child->Wait(), 0);
}

}  // namespace
