// The report editor against another workstation: a second process runs the
// editor offscreen on the same site and holds flags and locks, or dies.
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utStartup.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/DBEdit.h"
#include "server/ServerObjects.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/offense/SaveScenario.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTest>

using core::MsgDlgType;
using test::SaveScenario;

namespace {

// Two editors work on one site in lockstep: a test writes a command line to the child process,
// Serve acts on it there, and the test reads the answer before it goes on. In the child,
// RunReportEditor builds the data modules and the editor, and a modal handler runs Serve in place
// of the modal dialog. The test's own editor runs in the callback given to Open, so the order of
// the lines fixes who takes a flag or lock first. Dialogs raised in the child travel back as extra
// lines on the same channel.
const QString Number = SaveScenario::Number;

// The other workstation's editor: arguments site root, login name, personnel
// number, report number. It says "ready" with the report open and then
// answers one line per command, until "close".
void Serve(TfrmOffenseReport& editor) {
    // Other() waits for this line, so a test sends no command before the report is open.
    test::SendLine(QStringLiteral("ready"));
    for (;;) {
        const QString line = test::ReceiveLine();
        // Only the first space separates: "nartext B later words" gives the command "nartext" and
        // the argument "B later words", with its inner spaces kept.
        const QString command = line.section(u' ', 0, 0);
        const QString argument = line.section(u' ', 1);
        // An exception becomes an "error" line, so the waiting test fails on a comparison instead
        // of hanging. A new command must send a closing answer of its own, because Ask waits for
        // one.
        try {
            if (command == u"close") {
                // No answer is sent here. Returning ends the modal handler and with it the
                // process, and Close() waits for that exit instead.
                editor.close();
                return;
            }
            if (command == u"open") {
                // The argument must be the object name of an existing action, as findChild gives
                // null for any other. The answer reports whether the editor really went into edit
                // mode, so a refusal reads "open 0".
                editor.findChild<QAction*>(argument)->trigger();
                test::SendLine(QStringLiteral("open %1").arg(editor.xbIsEdit ? 1 : 0));
            } else if (command == u"exclusive") {
                // The editor gives up its own flag first and then asks for an exclusive one. If
                // that is refused, the dialog's "message" line goes out before "exclusive 0".
                editor.SetEditFlagActive(false, false);
                test::SendLine(QStringLiteral("exclusive %1")
                                   .arg(editor.SetEditFlagActive(true, true) ? 1 : 0));
            } else if (command == u"type") {
                // The edit is left unposted, so this process keeps the row locked until it saves
                // or dies.
                dtmOffense->tblOFFENSE.Edit();
                dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).SetAsString(argument);
                test::SendLine(QStringLiteral("typed"));
            } else if (command == u"pending") {
                SaveScenario::MakeChangesPending(*dtmOffense);
                test::SendLine(QStringLiteral("pending"));
            } else if (command == u"nartext") {
                // "nartext <key> <text>": the narrative's text changed, not posted.
                TTvMSQuery& narratives = dtmOffense->tblOFF_NAR;
                narratives.Locate(QStringLiteral("UniqueKey"), argument.section(u' ', 0, 0));
                narratives.Edit();
                narratives.FieldByName(QStringLiteral("NARRATIVE"))
                    .SetAsString(argument.section(u' ', 1));
                test::SendLine(QStringLiteral("typed"));
            } else if (command == u"narpost") {
                PostInTransaction(dtmOffense->dbOffense, {dtmOffense->tblOFF_NAR});
                test::SendLine(QStringLiteral("posted"));
            } else if (command == u"killat") {
                // The kill is armed before QuitEditing starts the save. "survived" is sent only
                // when the save needs fewer writes than the given number; otherwise the process
                // ends without an answer.
                db::KillAtSiteWriteForTesting(argument.toInt());
                editor.QuitEditing();
                test::SendLine(QStringLiteral("survived"));
            }
        } catch (const Exception& e) {
            test::SendLine(QStringLiteral("error ") + e.Message());
        }
    }
}

// The other workstation's messages reach the test as lines "message <text>"
// (line ends written as \r and \n) and are answered OK.
class ForwardedDialogs : public core::DialogService {
public:
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        QString text = request.text;
        // A raw line end would split one message into several protocol lines and shift every later
        // answer.
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        test::SendLine(QStringLiteral("message ") + text);
        return core::ModalResult::OK;
    }
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest&) override {
        throw Exception(QStringLiteral("No task dialog is expected"));
    }
    QString InputBox(const core::InputBoxRequest&) override {
        throw Exception(QStringLiteral("No input box is expected"));
    }
    // Timed messages are dropped without a line, so they can't be mistaken for the answer to a
    // command.
    void ShowTimedMessage(const core::TimedMessageRequest&) override {}
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest&) override {
        return {};
    }
};

// The globals point at locals of this routine, so they are valid only while it runs. The
// declaration order matters: locals are destroyed in reverse, so the editor goes before the data
// modules, and those go before the hooks and the dialog service.
int RunReportEditor(int& argc, char** argv) {
    QApplication application(argc, argv);
    ForwardedDialogs dialogs;
    core::InstallDialogService(&dialogs);
    // Dropping the program name leaves the four arguments in the order in which Other() passes
    // them; all four must be present.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString root = arguments.at(0), user = arguments.at(1), perNo = arguments.at(2);
    server::RegisterServerObjects();
    os::SetProgramFile(root + QStringLiteral("/Tervala.App/offense"));
    ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    MastCfgLoggedInPerNo.Install([perNo] { return perNo; });
    MastCfgUserPrimaryAgency.Install([] { return QString(); });
    TdtmOffense::DesktopMailOn.Install([] { return false; });
    TdtmOffense::MNIFactory.Install([]() -> TdtmMNI* { return nullptr; });
    test::ReportEditorHookDoubles hooks;
    TdtmMastCfg mastCfg;
    dtmMastCfg = &mastCfg;
    TdtmOffense offense;
    dtmOffense = &offense;
    TdtmAccess access;
    dtmAccess = &access;
    offense.SetUserName(user);
    offense.SetUserPerNo(perNo);
    TOffenseTransEvents events(user, perNo);
    offense.SetTransEvents(&events);
    TfrmOffenseReport editor;
    frmOffenseReport = &editor;
    // This must be installed before DoOffense, which runs the editor modally. Serve then blocks
    // inside the handler, so DoOffense comes back only after "close".
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&editor](QDialog&) {
        editor.show();
        Serve(editor);
        return 0;
    });
    editor.DoOffense(arguments.at(3), user);
    return 0;
}
// The name must match the one Other() passes to ChildProcess.
const test::ChildRoutineRegistrar reportEditor("ReportEditor", RunReportEditor);

class ReportEditorProcessTest : public test::ReportEditorTest {
protected:
    ReportEditorProcessTest() {
        // 202 is the call number that refusal_ expects after the user's name.
        AddUser(QStringLiteral("OTHER"), QStringLiteral("200"), QStringLiteral("202"));
        // Both users get the same right, so a refusal in these tests comes from a flag or a lock
        // and not from a missing permission.
        GrantTo(QStringLiteral("200"), QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
                QStringLiteral("FA"));
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number);
        SaveScenario::Reset(site_);
    }
    // The other workstation with the report open.
    std::unique_ptr<test::ChildProcess> Other() {
        // The "ready" line is consumed here, so the next line read belongs to the caller's first
        // command.
        auto child = std::make_unique<test::ChildProcess>(
            QStringLiteral("ReportEditor"),
            QStringList{site_.Root(), QStringLiteral("OTHER"), QStringLiteral("200"), Number});
        EXPECT_EQ(child->ReadLine(), QStringLiteral("ready"));
        return child;
    }
    // Fits only commands that bring back exactly one line. Where the child will show a dialog,
    // write the command and read the lines separately, or the message is taken for the answer.
    QString Ask(test::ChildProcess& child, const QString& command) {
        child.WriteLine(command);
        return child.ReadLine();
    }
    // Once this returns the process has ended, so what the tests read from the site afterwards
    // includes everything it saved on closing.
    void Close(test::ChildProcess& child) {
        child.WriteLine(QStringLiteral("close"));
        EXPECT_EQ(child.Wait(), 0);
    }
    // Counts the rows of both workstations, so a test must allow for the flag the other one holds.
    int FlagRows() {
        return site_
            .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt();
    }

    // The placeholder takes either nothing or "exclusively " with its trailing space, giving "is
    // being edited" or "is being exclusively edited". The report number is written out and must
    // agree with Number.
    const QString refusal_ = QStringLiteral(
        "Offense report SO26OFF000001 is being %1edited by the following user(s) and cannot be "
        "changed: \r\nOTHER USER (Call No: 202)");
};

TEST_F(ReportEditorProcessTest, TheUnapproveOfferIsRefusedWhileAnotherUserEditsAnySection) {
    // With these values set, an ordinary flag in the property section is enough to refuse Persons.
    // TwoEditorsInTheHeaderMeetAtTheRowLock shows ordinary flags sharing a report without them.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET SUPAPPROVE = 'X', SUP_DATE = '2026-01-04'"));
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("open actEditProperty")), QStringLiteral("open 1"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, refusal_.arg(QString()));
        editor.EditAction(TReportSection::Persons)->trigger();
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
        // The one row is the other workstation's; the refused attempt left none of its own.
        EXPECT_EQ(FlagRows(), 1);
    });
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(dialogs_.Shown().front().text, refusal_.arg(QString()));
    Close(*other);
}

// The exclusive flag covers the whole report: the other workstation has opened no section, yet
// Persons is refused.
TEST_F(ReportEditorProcessTest, AnExclusiveHolderRefusesEverySection) {
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("exclusive")), QStringLiteral("exclusive 1"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, refusal_.arg(QStringLiteral("exclusively ")));
        editor.EditAction(TReportSection::Persons)->trigger();
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    EXPECT_EQ(dialogs_.Shown().front().text, refusal_.arg(QStringLiteral("exclusively ")));
    Close(*other);
}

// Ordinary flags let both editors into the same section, so the conflict shows only at the first
// keystroke, when the dataset tries to lock a row the child already holds.
TEST_F(ReportEditorProcessTest, TwoEditorsInTheHeaderMeetAtTheRowLock) {
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("open actEditOffense")), QStringLiteral("open 1"));
    EXPECT_EQ(Ask(*other, QStringLiteral("type CHILD")), QStringLiteral("typed"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit) << "ordinary flags share the report";
        auto* street = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"));
        street->setFocus();
        try {
            QTest::keyClicks(street, QStringLiteral("MAIN"));
            // Reached only if no exception was thrown, which would mean that both editors could
            // change the row.
            ADD_FAILURE() << "typing was not refused";
        } catch (const ETvDBLockError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("The record is already being edited.")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("User Name: ") + e.UserName()));
            // Checked separately because the line above would also pass with an empty name.
            EXPECT_FALSE(e.UserName().isEmpty());
        }
        // The failed lock must not leave our dataset in edit state, or closing the editor could
        // try to save a row it doesn't own.
        EXPECT_EQ(dtmOffense->tblOFFENSE.State(), db::DataSetState::Browse);
    });
    EXPECT_EQ(Ask(*other, QStringLiteral("open actEditPersons")), QStringLiteral("open 1"));
    Close(*other);
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OFFDESC FROM Offense"))
                  .toString(),
              QStringLiteral("CHILD"));
}

TEST_F(ReportEditorProcessTest, AKilledEditorLeavesNeitherFlagNorLock) {
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("exclusive")), QStringLiteral("exclusive 1"));
    EXPECT_EQ(Ask(*other, QStringLiteral("type CHILD")), QStringLiteral("typed"));
    // The child gets no chance to clean up, so its exclusive flag and its row lock have to vanish
    // with the process.
    other->Kill();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // An exclusive request is the strictest probe, since a single flag left by the dead
        // process would refuse it. It is given back before the ordinary edit starts.
        ASSERT_TRUE(editor.SetEditFlagActive(true, true));
        editor.SetEditFlagActive(false, false);
        editor.EditAction(TReportSection::Offense)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        auto* street = editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"));
        street->setFocus();
        // Typing takes the row lock, so a lock left behind would throw here.
        QTest::keyClicks(street, QStringLiteral("MAIN"));
        editor.QuitEditing();
    });
    EXPECT_EQ(
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OC_STREET FROM Offense"))
            .toString(),
        QStringLiteral("MAIN"));
    EXPECT_EQ(FlagRows(), 0);
    TTvMSQuery report;
    report.SetConnection(&dtmOffense->dbOffense);
    report.SetSQL(QStringLiteral("SELECT * FROM Offense"));
    report.Open();
    EXPECT_FALSE(report.IsLocked());
}

TEST_F(ReportEditorProcessTest, AKillAtAnyWriteLeavesNoStoredRowWithoutItsAuditRow) {
    int kills = 0;
    // Round k kills the child at write k of its save. The loop has no upper bound and ends with
    // the first save that survives, which is k = 9 after eight kills.
    for (int k = 1;; ++k) {
        // Each round starts from the same stored state, so changes saved in an earlier round can't
        // count for this one.
        SaveScenario::Reset(site_);
        const auto other = Other();
        EXPECT_EQ(Ask(*other, QStringLiteral("open actEditOffense")), QStringLiteral("open 1"));
        EXPECT_EQ(Ask(*other, QStringLiteral("pending")), QStringLiteral("pending"));
        other->WriteLine(QStringLiteral("killat %1").arg(k));
        QString reply;
        try {
            reply = other->ReadLine();
        } catch (const std::exception&) {
            // Reading from a child that has died throws, and the empty reply stands for that
            // death.
            reply.clear();
        }
        if (!reply.isEmpty()) {
            EXPECT_EQ(reply, QStringLiteral("survived"));
            Close(*other);
            EXPECT_EQ(SaveScenario::Stored(site_),
                      QStringList({"stored, audited 1", "stored, audited 1", "stored, audited 1",
                                   "stored, audited 1"}));
            break;
        }
        EXPECT_EQ(other->Wait(), -1);
        ++kills;
        // A kill may leave some changes stored and others not, but each one must be whole:
        // "stored, audited 0" or "not stored, audited 1" fails.
        for (const QString& change : SaveScenario::Stored(site_))
            EXPECT_TRUE(change == u"stored, audited 1" || change == u"not stored, audited 0")
                << "write " << k << ": " << change.toStdString();
    }
    // This is the number of writes in the scenario's save, so a save that gains or loses a write
    // changes it. It also proves that the kills really happened.
    EXPECT_EQ(kills, 8);
}

// The property section opens behind the same guard, as does its Add.
TEST_F(ReportEditorProcessTest, AnExclusiveHolderRefusesThePropertySection) {
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("exclusive")), QStringLiteral("exclusive 1"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, refusal_.arg(QStringLiteral("exclusively ")));
        editor.EditAction(TReportSection::Property)->trigger();
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
        // Each refused attempt shows its own warning, so a second one is expected. The click
        // handler is called directly and doesn't depend on the button being enabled.
        dialogs_.Expect(MsgDlgType::Warning, refusal_.arg(QStringLiteral("exclusively ")));
        editor.btnAddPropClick();
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
    Close(*other);
}

}  // namespace

// ---------------------------------------------------------------------------
// The narratives section against another workstation.

namespace {

TEST_F(ReportEditorProcessTest, AnExclusiveHolderRefusesTheNarratives) {
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("exclusive")), QStringLiteral("exclusive 1"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, refusal_.arg(QStringLiteral("exclusively ")));
        editor.EditAction(TReportSection::Narrative)->trigger();
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
        // The section never opened, so its Add button must stay disabled as well.
        EXPECT_FALSE(editor.SectionButton("btnAddNar")->isEnabled());
    });
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    Close(*other);
}

TEST_F(ReportEditorProcessTest, WhileOurNarrativesAreOpenAnExclusiveRequestIsRefusedNamingUs) {
    const auto other = Other();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Narrative)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        // Ask won't do here, because the refusal brings two lines: first the dialog's message,
        // then "exclusive 0".
        other->WriteLine(QStringLiteral("exclusive"));
        const QString message = other->ReadLine();
        EXPECT_TRUE(message.startsWith(QStringLiteral("message Offense report ") + Number +
                                       QStringLiteral(" is being edited by the following user(s)")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("TEST USER (Call No: 101)")))
            << message.toStdString();
        EXPECT_EQ(other->ReadLine(), QStringLiteral("exclusive 0"));
        // The refused request must not cost us the flag we already hold.
        EXPECT_TRUE(editor.EditFlag().Active());
    });
    Close(*other);
}

// The child holds an unposted text change on B, read while B still had order 2. We then move A
// below B, and the child's later post must write its text without putting the old order back.
TEST_F(ReportEditorProcessTest, AMoveGoesThroughAnotherUsersEditAndItsPostKeepsTheNewOrder) {
    for (const auto& [key, order] : {std::pair{"A", 1}, std::pair{"B", 2}})
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, TYPE, NARRATIVE, "
                                     "SORTORDER, FINISHED, Approved) VALUES (:Key, :No, 'I', "
                                     "'first words', :Order, 1, 1)"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Order"), order}});
    const auto other = Other();
    EXPECT_EQ(Ask(*other, QStringLiteral("open actEditNarratives")), QStringLiteral("open 1"));
    EXPECT_EQ(Ask(*other, QStringLiteral("nartext B later words")), QStringLiteral("typed"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Narrative)->trigger();
        ASSERT_TRUE(dtmOffense->tblOFF_NAR.Locate(QStringLiteral("UniqueKey"), u"A"_qs));
        test::Click(editor.SectionButton("btnMoveDownNar"));
        // The cursor stays on the moved narrative and doesn't jump to the one that took its place.
        EXPECT_EQ(dtmOffense->tblOFF_NAR.FieldByName(QStringLiteral("UniqueKey")).AsString(), u"A");
    });
    // The move changes B's order too, and it must go through without a warning although B is being
    // edited elsewhere.
    EXPECT_TRUE(dialogs_.Shown().empty());
    EXPECT_EQ(Ask(*other, QStringLiteral("narpost")), QStringLiteral("posted"));
    Close(*other);
    // A started at 1 and B at 2. The swap gives B 1 and A 2, and B carries the child's text, so
    // neither workstation's change is lost.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY, SORTORDER, NARRATIVE FROM Off_Nar ORDER "
                                        "BY SORTORDER")),
              (QStringList{u"B|1|later words"_qs, u"A|2|first words"_qs}));
    // The full-text search must find the new words too, and only in B.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY FROM Off_Nar WHERE CONTAINS(Narrative, "
                                        "'later')")),
              QStringList{u"B"_qs});
}

}  // namespace
