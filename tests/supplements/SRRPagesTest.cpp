// The subject-resistance editor's pages offscreen: view-only rules, the
// check lists, officers, the dates' keys, the reporting officer, witnesses,
// narratives and their approval, and expunging the subject.
#include "tests/supplements/SRRSite.h"

#include "attachments/faAttachments.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utDataRoutines.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/PageControl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

using test::SRRTest;

// Renders the rows in shown order as "[x] Back" or "[ ] Arm", so one comparison covers order, text
// and check mark.
QStringList Items(const ui::CheckListBox& list) {
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << (list.Checked(i) ? u"[x] "_qs : u"[ ] "_qs) + list.Text(i);
    return items;
}

// Seeds report R1 with one officer, E1, who has one measure, one injury and one resistance type,
// and with an unfinished, a finished and an approved narrative; the tests' counts and lists start
// from these rows.
class SRRPagesTest : public SRRTest {
protected:
    SRRPagesTest() {
        Execute("RMS",
                "INSERT INTO SRR_Employees (UniqueKey, FKReport, OffenseReportUniqueFKey, Name, "
                "PerNo, AssistingOfficerUniqueFKey) VALUES ('E1', 'R1', 'O1', 'JORGE RIVERA', "
                "'00400', 'A2')");
        Execute("RMS",
                "INSERT INTO SRR_ControlMeasures (UniqueKey, FKEmployee, ControlType) VALUES "
                "('M1', 'E1', 'MEA1')");
        // FKPerson takes either a report key or an officer key: I1 is the subject's injury on R1,
        // I2 that of officer E1.
        Execute("RMS",
                "INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                "('I1', 'R1', 'INJ3'), ('I2', 'E1', 'INJ1')");
        Execute("RMS",
                "INSERT INTO SRR_Resistance (UniqueKey, FKPerson, ResistanceType) VALUES "
                "('X1', 'E1', 'RES2')");
        // N1 has no officer name, which is what makes finishing it fail; N2 is finished but
        // unapproved, N3 approved.
        Execute("RMS",
                "INSERT INTO SRR_Narrative (UniqueKey, FKReport, Narrative, RptOffName, Finished, "
                "Approved, DateAdded) VALUES ('N1', 'R1', 'Open text', NULL, 0, 0, '2026-12-01'), "
                "('N2', 'R1', 'Done text', 'JORGE RIVERA', 1, 0, '2026-12-02'), "
                "('N3', 'R1', 'Signed', 'JORGE RIVERA', 1, 1, '2026-12-03')");
    }
    // Pending events are run before returning, so that work the page change has queued is done
    // when the test looks.
    static void GoTo(TfrmSRR&, QAction* page) {
        page->trigger();
        QCoreApplication::processEvents();
    }
    // The assertion leaves only this helper, not the calling test; a missed key is reported as a
    // failure but the test goes on.
    static void OnNarrative(const QString& key) {
        ASSERT_TRUE(dtmSRR->qryNarratives.Locate(QStringLiteral("UniqueKey"), key));
    }
};

// Each case sets at most one cause of view-only, so a failure points to the rule that broke.
struct ViewCase {
    const char* name;
    const char* run;
    bool finished;       // the offense report's OfficerCompleted
    bool checkedOut;     // the offense report checked out to a laptop
    bool heldElsewhere;  // another workstation holds its flag exclusively
    bool viewOnly;
};

// View-only follows RUN "LA", the offense report finished or checked out, or
// the report editor's edit check refusing (its guard's text first); it
// disables the panels, the lists, attachment editing and every action that
// writes, while a supervisor still approves without a second login.
TEST_F(SRRPagesTest, ViewOnlyDisablesWhatWrites) {
    // Full access to the offense reports themselves, so that only a row's own cause can turn the
    // editor view-only.
    GrantTo(test::TestSite::PerNo, u"OFFENSE"_qs, u"OFFENSE_REPORTS"_qs, u"FA"_qs);
    const ViewCase cases[] = {
        {"full", "FA", false, false, false, false},
        {"RUN LA", "LA", false, false, false, true},
        {"checked out", "FA", false, true, false, true},
        {"the flag held elsewhere", "FA", false, false, true, true},
        // Last: its supervisor approves the narrative the other rows offer.
        {"the offense report finished", "FA", true, false, false, true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetRun(QLatin1String(c.run));
        // Both flags are written for each case, which also undoes those of the case before.
        site_.Execute(u"OFFENSE"_qs,
                      u"UPDATE Offense SET OfficerCompleted = :Finished, CHECKEDOUT = :Out"_qs,
                      {{u"Finished"_qs, c.finished}, {u"Out"_qs, c.checkedOut}});
        std::unique_ptr<test::ChildProcess> holder;
        if (c.heldElsewhere) {
            // The child says held once it has the flag; opening the editor before that line
            // arrives would race with it.
            holder = std::make_unique<test::ChildProcess>(
                u"hold-report-flag"_qs, QStringList{site_.Root(), u"00300"_qs, OffenseNo});
            ASSERT_EQ(holder->ReadLine(), u"held"_qs);
            dialogs_.Expect(core::MsgDlgType::Warning, u"is being exclusively edited"_qs);
        }
        // Dialogs shown by earlier cases stay in the list, so only the growth counts: one warning
        // with the flag held elsewhere, none otherwise.
        const std::size_t shownBefore = dialogs_.Shown().size();
        Open(OffenseNo, [&](TfrmOffenseReport&) {
            OnReport([&](TfrmSRR& form) {
                EXPECT_EQ(dialogs_.Shown().size() - shownBefore, c.heldElsewhere ? 1u : 0u);
                EXPECT_EQ(form.stbPanel2->text(), c.viewOnly ? u"Access Level: View Only"_qs
                                                             : u"Access Level: Full Access"_qs);
                EXPECT_EQ(form.pnlIncident->isEnabled(), !c.viewOnly);
                EXPECT_EQ(form.gbSubject->isEnabled(), !c.viewOnly);
                EXPECT_EQ(form.clbSubjectInjuryLocations->ReadOnly(), c.viewOnly);
                EXPECT_EQ(form.fraAttachments->EditingEnabled(), !c.viewOnly);
                GoTo(form, form.actOfficers);
                EXPECT_EQ(form.actAddOfficer->isEnabled(), !c.viewOnly);
                EXPECT_EQ(form.actDeleteOfficer->isEnabled(), !c.viewOnly);
                GoTo(form, form.actNarratives);
                EXPECT_EQ(form.actAddNarrative->isEnabled(), !c.viewOnly);
                OnNarrative(u"N2"_qs);
                // TESTUSER approves by his own right, view-only or not.
                EXPECT_TRUE(form.actApproveNarrative->isEnabled());
                if (c.finished) {
                    dialogs_.Expect(core::MsgDlgType::Confirmation, u"Approve This Narrative?"_qs,
                                    core::ModalResult::Yes);
                    form.actApproveNarrative->trigger();
                    EXPECT_EQ(form.pnlNarrativeStatus->text(), u"APPROVED"_qs);
                }
            });
        });
        // The child gives up the flag on done; waiting for its exit keeps the next case from
        // meeting the flag still held.
        if (holder) {
            holder->WriteLine(u"done"_qs);
            EXPECT_EQ(holder->Wait(), 0);
        }
    }
    // 00100 is the number of the logged-in user, so the approval went through in his own name,
    // without a second login.
    EXPECT_EQ(Rows("RMS", "SELECT Approved, ApprovalPerNo FROM SRR_Narrative WHERE UniqueKey = "
                          "'N2'"),
              QStringList{u"true|00100"_qs});
}

// Checked codes first, each group alphabetical; a retired code stays where
// checked and goes where not.
TEST_F(SRRPagesTest, TheCheckListsShowCheckedCodesFirstAndRetiredOnlyWhereChecked) {
    OnReport([&](TfrmSRR& form) {
        EXPECT_EQ(Items(*form.clbSubjectInjuryLocations),
                  (QStringList{u"[x] Back"_qs, u"[ ] Arm"_qs, u"[ ] Head"_qs}));
        // Back is retired: the subject's list above still shows it because I1 has it checked,
        // while the officer's list, where it is unchecked, leaves it out.
        EXPECT_EQ(Items(*form.clbEmployeeInjuryLocations),
                  (QStringList{u"[ ] Arm"_qs, u"[x] Head"_qs}));
        EXPECT_EQ(Items(*form.clbEmployeeResistanceEncountered),
                  (QStringList{u"[x] Fled"_qs, u"[ ] Pulled away"_qs}));
    });
}

// Leaving a list deletes the unchecked rows and adds the checked ones, each
// with its log row; a failure at any write leaves rows and log as before.
TEST_F(SRRPagesTest, LeavingACheckListSavesItWholeOrNotAtAll) {
    // Reads the stored codes past the form, so the result does not depend on what the list shows.
    const auto injuries = [this] {
        return Rows("RMS", "SELECT InjuryLocation FROM SRR_Injuries WHERE FKPerson = 'R1' "
                           "ORDER BY InjuryLocation");
    };
    // Unchecks Back, checks Head and leaves the list; k fails the k-th write.
    const auto save = [&](int k) {
        int writes = 0;
        OnReport([&](TfrmSRR& form) {
            // Cleared once the editor is open, so its opening event is not taken for a row of the
            // save.
            ClearLog();
            ui::CheckListBox& list = *form.clbSubjectInjuryLocations;
            // Looked up by text, since a row's place depends on what is checked.
            list.SetChecked(list.Texts().indexOf(u"Back"_qs), false);
            list.SetChecked(list.Texts().indexOf(u"Head"_qs), true);
            if (k) dialogs_.Expect(core::MsgDlgType::Error, QString());
            // Armed just before the save and read before being disarmed, so the count covers only
            // the writes of this one exit.
            db::FailSiteWriteForTesting(k);
            Q_EMIT list.Exited();
            writes = db::SiteWritesForTesting();
            db::FailSiteWriteForTesting(0);
            if (k) {
                EXPECT_EQ(injuries(), QStringList{u"INJ3"_qs});
                EXPECT_TRUE(Log().isEmpty()) << Log().join(u'\n').toStdString();
                // Closing saves the list again; the test looks before.
                list.SetChecked(list.Texts().indexOf(u"Back"_qs), true);
                // The boxes are back to the stored INJ3, so the save on closing has nothing to
                // change.
                list.SetChecked(list.Texts().indexOf(u"Head"_qs), false);
            }
        });
        return writes;
    };
    // The clean run comes first to learn how many writes there are; it must end with Head, INJ1,
    // in place of Back, INJ3.
    const int writes = save(0);
    EXPECT_EQ(injuries(), QStringList{u"INJ1"_qs});
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(Event(etDelete, "Injury Location Deleted")));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& row) {
        return row.contains(u"InjuryLocation = 'INJ1'"_qs);
    }));
    // Without this, a save that wrote nothing would leave the loop below empty and its checks
    // unrun.
    ASSERT_GE(writes, 3);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        // Puts the subject back on Back alone, since the clean run left Head there and each
        // failure must start from the same rows.
        Execute("RMS", "DELETE FROM SRR_Injuries WHERE FKPerson = 'R1'");
        Execute("RMS", "INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                       "('I1', 'R1', 'INJ3')");
        save(k);
    }
}

// setup breaks one condition for the button in the named database; with a null setup, database is
// not read.
struct AddMeCase {
    const char* name;
    const char* setup;  // a statement on RMS or OFFENSE, none when null
    const char* database;
    bool available;
};

// "Add Me" adds the offense report's own reporting officer while he is on
// no subject-resistance report of it and the offense names one.
TEST_F(SRRPagesTest, AddMeIsOfferedWhileTheReportingOfficerIsOnNoReport) {
    // E9 is on report R9 of the same offense, O1, so the check covers the offense's reports and
    // not just the open one. A number of two blanks counts as none.
    const AddMeCase cases[] = {
        {"available", nullptr, nullptr, true},
        {"Bell on another report of the offense",
         "INSERT INTO SRR_Employees (UniqueKey, FKReport, OffenseReportUniqueFKey, PerNo) VALUES "
         "('E9', 'R9', 'O1', '00200')",
         "RMS", false},
        {"no reporting officer", "UPDATE Offense SET OFFREPPERNO = '  '", "OFFENSE", false},
    };
    for (const AddMeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setup) site_.Execute(QLatin1String(c.database), QLatin1String(c.setup));
        OnReport([&](TfrmSRR& form) {
            GoTo(form, form.actOfficers);
            EXPECT_EQ(form.actAddMe->isEnabled(), c.available);
            // Leaves the callback only; the clean-up after it still runs.
            if (!c.available) return;
            form.actAddMe->trigger();
            EXPECT_FALSE(form.actAddMe->isEnabled());
            EXPECT_FALSE(form.findChild<QPushButton*>(u"btnAddMe"_qs)->isEnabled());
            // Deleting him offers him again.
            ASSERT_TRUE(dtmSRR->qryEmployees.Locate(QStringLiteral("PerNo"), u"00200"_qs));
            dialogs_.Expect(core::MsgDlgType::Confirmation, u"Delete the selected Officer?"_qs,
                            core::ModalResult::Yes);
            form.actDeleteOfficer->trigger();
            EXPECT_TRUE(form.actAddMe->isEnabled());
        });
        // Removes Bell's rows and restores his number, so the next case starts with the button
        // available.
        Execute("RMS", "DELETE FROM SRR_Employees WHERE UniqueKey <> 'E1'");
        Execute("OFFENSE", "UPDATE Offense SET OFFREPPERNO = '00200'");
    }
}

// The officer goes with his measures, injuries and resistance types, all
// or nothing; the picker offers only the officers not yet on the report.
TEST_F(SRRPagesTest, DeletingAnOfficerTakesHisRowsWithHimWholeOrNotAtAll) {
    // Packs four counts into one number, a digit each: 1111 is the officer with one measure, one
    // injury and one resistance type, 0 is nothing left. Injuries are limited to E1, since the
    // subject's I1 stays.
    const auto rows = [this] {
        return Value("RMS", "SELECT (SELECT COUNT(*) FROM SRR_Employees) * 1000 + "
                            "(SELECT COUNT(*) FROM SRR_ControlMeasures) * 100 + "
                            "(SELECT COUNT(*) FROM SRR_Injuries WHERE FKPerson = 'E1') * 10 + "
                            "(SELECT COUNT(*) FROM SRR_Resistance)")
            .toInt();
    };
    // Fails the first five writes in turn; the error expected each time shows that the delete
    // makes at least that many.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        OnReport([&](TfrmSRR& form) {
            GoTo(form, form.actOfficers);
            ClearLog();
            // Confirmation comes first, since the error arises only from the delete it allows.
            dialogs_.Expect(core::MsgDlgType::Confirmation, u"Delete the selected Officer?"_qs,
                            core::ModalResult::Yes);
            dialogs_.Expect(core::MsgDlgType::Error, QString());
            db::FailSiteWriteForTesting(k);
            form.actDeleteOfficer->trigger();
            db::FailSiteWriteForTesting(0);
            EXPECT_EQ(rows(), 1111);
            EXPECT_TRUE(Log().isEmpty());
        });
    }
    QStringList offered;
    OnReport([&](TfrmSRR& form) {
        GoTo(form, form.actOfficers);
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Delete the selected Officer?"_qs,
                        core::ModalResult::Yes);
        form.actDeleteOfficer->trigger();
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(Log().contains(Event(etDelete, "Employee deleted 'E1'")));
        // With E1 gone both officers are offered again and A2 is taken; the second picker then has
        // only A1.
        AnswerPerson(u"A2"_qs, &offered);
        form.actAddOfficer->trigger();
        EXPECT_EQ(offered, (QStringList{u"A2"_qs, u"A1"_qs}));
        // AnswerPerson appends, so the first picker's keys have to go before the second one is
        // read.
        offered.clear();
        AnswerPerson(QString(), &offered);
        form.actAddOfficer->trigger();
    });
    EXPECT_EQ(offered, QStringList{u"A1"_qs});
}

// "*" in a date sets now; ":" in a time the clock's time on the field's
// day, or on today's when the field has none.
TEST_F(SRRPagesTest, TheDateAndTimeKeysSetTheClocksNow) {
    // Date values count in days, so 7.75 / 24 is 07:45 on December 9.
    const test::ScopedClock clock(EncodeDate(2026, 12, 9) + 7.75 / 24);
    const auto field = [](const char* name) {
        return FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn"),
                              dtmSRR->qrySRR.FieldByName(QLatin1String(name)).AsDateTime());
    };
    OnReport([&](TfrmSRR& form) {
        // The day stays as it was: December 1 for the report, November 30 for the incident, with
        // only the time becoming 07:45.
        QTest::keyClicks(form.tmeReportTime, u":"_qs);
        EXPECT_EQ(field("ReportDateTime"), u"12/01/2026 07:45"_qs);
        QTest::keyClicks(form.tmeIncidentTime, u":"_qs);
        EXPECT_EQ(field("IncidentDateTime"), u"11/30/2026 07:45"_qs);
        // The star moves the day from November 30 to December 9; the time was already 07:45.
        QTest::keyClicks(form.dtpIncidentDate, u"*"_qs);
        EXPECT_EQ(field("IncidentDateTime"), u"12/09/2026 07:45"_qs);
        // Stores an empty report date first, so the colon has no day to keep and must take the
        // clock's.
        dtmSRR->qrySRR.Edit();
        dtmSRR->qrySRR.FieldByName(QStringLiteral("ReportDateTime")).Clear();
        dtmSRR->PostPending(dtmSRR->qrySRR);
        QTest::keyClicks(form.tmeReportTime, u":"_qs);
        EXPECT_EQ(field("ReportDateTime"), u"12/09/2026 07:45"_qs);
    });
    // Read after the editor has closed: 07:45 on the 9th lies past that day's midnight, so the row
    // counts only if the last key was stored.
    EXPECT_EQ(Value("RMS", "SELECT COUNT(*) FROM SRR_SubjectResistance WHERE ReportDateTime > "
                           "'2026-12-09'")
                  .toInt(),
              1);
}

TEST_F(SRRPagesTest, ChoosingAReportingOfficerSetsTheForwardToUnit) {
    // The user added here has Rivera's number; the name expected below is RIVERA, not the JORGE
    // RIVERA of officer row E1.
    AddUser(u"RIVERA"_qs, u"00400"_qs);
    // The search dialog is answered without a button: the row is found by number and the form
    // accepted, then Accepted is returned for the caller.
    ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
        form.show();
        EXPECT_TRUE(form.qryEmpMast.Locate(QStringLiteral("PerNo"), u"00400"_qs));
        form.accept();
        return int(QDialog::Accepted);
    });
    OnReport([&](TfrmSRR& form) { test::Click(form.btnRptOfficer); });
    // Handlers are kept by class name, so this one is removed before it can answer another test's
    // search.
    ui::ClearModalHandler(QStringLiteral("TfrmSearchEmpMast"));
    EXPECT_EQ(Rows("RMS", "SELECT RptOfficerPerNo, RptOfficerName, ForwardForApprovalUnit FROM "
                          "SRR_SubjectResistance"),
              QStringList{u"00400|RIVERA|CID"_qs});
    EXPECT_TRUE(Log().contains(Event(etUpdate, "Reporting Officer set")));
}

// A witness is a person of the offense report other than the subject and
// those listed; the stored name is 40 characters.
TEST_F(SRRPagesTest, AWitnessIsAnotherPersonOfTheOffenseNamedInForty) {
    QStringList offered;
    OnReport([&](TfrmSRR& form) {
        GoTo(form, form.actWitnesses);
        AnswerPerson(u"P3"_qs, &offered);
        form.actAddWitness->trigger();
        // P1 is the subject and so not offered; once P3 is a witness, only P2 remains for the
        // second picker.
        EXPECT_EQ(offered, (QStringList{u"P2"_qs, u"P3"_qs}));
        offered.clear();
        AnswerPerson(QString(), &offered);
        form.actAddWitness->trigger();
    });
    EXPECT_EQ(offered, QStringList{u"P2"_qs});
    const QString name = Value("RMS", "SELECT Name FROM SRR_Witness").toString();
    // The stored name ends in the lone letter C, its 40th character, which is where the limit
    // falls.
    EXPECT_EQ(name.size(), 40);
    EXPECT_EQ(name, u"WILLOUGHBY-HARTINGTON III, MAXIMILIANA C"_qs);
}

// Finishing wants a reporting officer; approval comes by the user's right or
// a second login with it; the approver's name is stored and logged.
TEST_F(SRRPagesTest, NarrativesAreFinishedAndApprovedByTheRightUser) {
    Grant(u"00100"_qs, u"RUN"_qs, u"FA"_qs);
    // Without his own APPROVE right the user has to bring a second login, which the handler below
    // supplies.
    site_.Execute(QStringLiteral("UserAccess"),
                  QStringLiteral("DELETE FROM AccessV4 WHERE PERNO = '00100' AND SECTION = "
                                 "'APPROVE'"));
    LogIn();
    // Shared with the login handler by reference: the test changes it between attempts, and while
    // it is empty the login counts as cancelled.
    QString login;
    TdtmAccess::LoginDialog.Install(
        [&login](const QString& caption, bool, QString& user, QString& password, bool&) {
            EXPECT_EQ(caption, u"Approval"_qs);
            if (login.isEmpty()) return false;
            user = login;
            password = login + u"2026"_qs;
            return true;
        });
    OnReport([&](TfrmSRR& form) {
        GoTo(form, form.actNarratives);
        OnNarrative(u"N1"_qs);
        EXPECT_EQ(form.pnlNarrativeStatus->text(), u"UNFINISHED"_qs);
        EXPECT_TRUE(form.redNarrative->isEnabled() && !form.redNarrative->isReadOnly());
        // N1 has no officer, so the action stops at the warning and asks nothing about finishing.
        dialogs_.Expect(core::MsgDlgType::Warning,
                        u"No Reporting Officer is assigned to this Narrative."_qs);
        form.actFinishNarrative->trigger();
        // One action works both ways: N2 goes from finished to unfinished and back, with a
        // question each time.
        OnNarrative(u"N2"_qs);
        EXPECT_EQ(form.pnlNarrativeStatus->text(), u"UNAPPROVED"_qs);
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Mark This Narrative UNFINISHED?"_qs,
                        core::ModalResult::Yes);
        form.actFinishNarrative->trigger();
        EXPECT_EQ(form.pnlNarrativeStatus->text(), u"UNFINISHED"_qs);
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Mark This Narrative FINISHED?"_qs,
                        core::ModalResult::Yes);
        form.actFinishNarrative->trigger();
        // Approval locks the finished mark, so N3 has the action off.
        OnNarrative(u"N3"_qs);
        EXPECT_EQ(form.pnlNarrativeStatus->text(), u"APPROVED"_qs);
        EXPECT_FALSE(form.actFinishNarrative->isEnabled());
        OnNarrative(u"N2"_qs);
        // Cancelled, then a user without the right, then one with it.
        form.actApproveNarrative->trigger();
        login = u"CLERK"_qs;
        dialogs_.Expect(core::MsgDlgType::Error,
                        u"USER: [CLERK] Has No Approval Rights for SUBJECT RESISTANCE REPORTS..."_qs);
        form.actApproveNarrative->trigger();
        login = u"SUPER"_qs;
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Approve This Narrative?"_qs,
                        core::ModalResult::Yes);
        form.actApproveNarrative->trigger();
        EXPECT_EQ(form.pnlNarrativeStatus->text(), u"APPROVED"_qs);
        // The second login vouches for the approval only; the session still belongs to the first
        // user.
        EXPECT_EQ(dtmAccess->UserName(), test::TestSite::UserName);
    });
    // The stored number is 00900, the second login's, not the session user's 00100.
    EXPECT_EQ(Rows("RMS", "SELECT Finished, Approved, ApprovalPerNo FROM SRR_Narrative WHERE "
                          "UniqueKey = 'N2'"),
              QStringList{u"true|true|00900"_qs});
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(Event(etUnfinish, "Narrative marked unfinished")));
    EXPECT_TRUE(log.contains(Event(etFinish, "Narrative marked finished")));
    EXPECT_TRUE(log.contains(Event(etApprove, "Narrative approved 'N2' by SUPER")));
}

// The marker is stored with the report: a re-read, the section's list and a
// new subject show what they should.
TEST_F(SRRPagesTest, AnExpungedSubjectStaysExpungedUntilTheSubjectChanges) {
    // A user of his own, whom no earlier answer of the right is kept for.
    AddUser(u"SEALER"_qs, u"00700"_qs);
    Grant(u"00700"_qs, u"RUN"_qs, u"FA"_qs);
    Execute("UserAccess", "INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY) "
                          "VALUES ('RMS', 'OFFENSE', 'EXPUNGE_SEAL', 'FA', '00700', 'XS1')");
    LogIn();
    // Takes over the session after LogIn, so the rights just given to 00700 are the ones asked
    // about.
    access_->SetUserName(u"SEALER"_qs, true);
    OnReport([&](TfrmSRR& form) {
        ASSERT_TRUE(form.actExpungeSubject->isEnabled());
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"EXPUNGE the Subject from this report ?"_qs,
                        core::ModalResult::Yes);
        form.actExpungeSubject->trigger();
        const db::Query& report = dtmSRR->qrySRR;
        EXPECT_EQ(report.FieldByName(QStringLiteral("SubjectLName")).AsString(), u"[EXPUNGED]"_qs);
        // The last name carries the marker; the other identifying fields must be null, not merely
        // hidden on the form.
        for (const char* field : {"SubjectFName", "SubjectMName", "SubjectTitle", "SubjectSSN",
                                  "SubjectDOB", "SubjectAge", "SubjectBirthplace", "SubjectNation"})
            EXPECT_TRUE(report.FieldByName(QLatin1String(field)).IsNull()) << field;
        EXPECT_EQ(form.lblSubjectName->text(), u"[EXPUNGED]"_qs);
    });
    // A different query, that of the offense report, is opened afresh; it can show the marker only
    // if the report row holds it.
    TdtmOffense& offense = Offense();
    ReopenDataSetWithParams(offense.qrySRR, QStringLiteral("OffenseReportUniqueFKey"), u"O1"_qs);
    EXPECT_EQ(offense.qrySRR.FieldByName(QStringLiteral("SubjectLName")).AsString(),
              u"[EXPUNGED]"_qs);
    EXPECT_TRUE(offense.qrySRR.FieldByName(QStringLiteral("SubjectFName")).IsNull());
    EXPECT_TRUE(Log().contains(Event(etUpdate, "Resistant Subject EXPUNGE")));
    AnswerSubject(u"P2"_qs);
    OnReport([&](TfrmSRR& form) {
        form.actChangeSubject->trigger();
        EXPECT_EQ(form.lblSubjectName->text(), u"SAM STONE"_qs);
    });
    // Null and empty markers both read as empty here; either way the new subject no longer carries
    // the expunged mark.
    EXPECT_EQ(Rows("RMS", "SELECT OffenseReportPersonUniqueFKey, ISNULL(SubjectSealMarker, '') "
                          "FROM SRR_SubjectResistance"),
              QStringList{u"P2|"_qs});
    // Expunging changes the report's copy of the subject; the person on the offense report keeps
    // the name.
    EXPECT_EQ(Value("OFFENSE", "SELECT LNAME FROM Off_Per WHERE UNIQUEKEY = 'P1'").toString(),
              u"ROE"_qs);
}

}  // namespace

namespace {

// The Print menu lists the SRR group's single-record definitions for the
// report; a print saves the check lists first.
TEST_F(SRRPagesTest, ThePrintMenuListsTheGroupsDefinitionsAndSavesFirst) {
    AddSRRReportCatalogue();
    // C3 is tied to the SRR group by A3 below, so it is the SingleRecordRpt of 0 that keeps it off
    // the menu.
    Execute("CFG",
            "INSERT INTO CfgReports (UniqueKey, Title, FileName, SingleRecordRpt, "
            "ReportNumParamName) VALUES ('C3', 'Offense list', 'Reports\\ByStatus.xml', 0, "
            "'Status')");
    Execute("CFG",
            "INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, ProgramGroup, "
            "DefaultReport) VALUES ('A3', 'C3', 'SRR', 0)");
    OnReport([&](TfrmSRR& form) {
        // Titles are compared without the ampersands of the menu's shortcut letters.
        QStringList titles;
        for (QAction* item : form.mnuPrint->actions())
            titles << item->text().remove(u'&');
        EXPECT_EQ(titles, (QStringList{u"Subject Resistance Officers and Measures"_qs,
                                       u"Subject Resistance Report"_qs}));
        // The list is not left, so nothing has saved Arm yet; INJ2 has to reach the table through
        // SaveBeforePrint.
        ui::CheckListBox& list = *form.clbSubjectInjuryLocations;
        list.SetChecked(list.Texts().indexOf(u"Arm"_qs), true);
        form.SaveBeforePrint();
        EXPECT_EQ(Rows("RMS", "SELECT InjuryLocation FROM SRR_Injuries WHERE FKPerson = 'R1' "
                              "ORDER BY InjuryLocation"),
                  (QStringList{u"INJ2"_qs, u"INJ3"_qs}));
    });
}

}  // namespace

namespace {

// assigned separates null, written as a database null, from an empty key; both must leave all
// three officers on offer.
struct PickerCase {
    const char* name;
    const char* assigned;  // the narrative's officer key; null for none
    QStringList offered;
};

// Each picker leaves out only the officers the report or the narrative has
// already; an officer written without a key (rows from elsewhere) is never
// taken for one of them.
TEST_F(SRRPagesTest, ThePickersOmitOfficersAlreadyAdded) {
    Execute("OFFENSE",
            "INSERT INTO Off_Agencies (UniqueKey, OffenseNo, OffenseReportUniqueFKey, PerNo, "
            "Name, CallNo, Unit, Agency) VALUES ('', :No, 'O1', '00500', 'ANN KEYLESS', '  515', "
            "'PATROL', 'SHERIFF')");
    QStringList offered;
    // The officers page comes first, where E1 already has Rivera's A2; the officer without a key
    // stays on offer.
    OnReport([&](TfrmSRR& form) {
        GoTo(form, form.actOfficers);
        AnswerPerson(QString(), &offered);
        form.actAddOfficer->trigger();
    });
    // Rivera is on the report.
    EXPECT_EQ(offered, (QStringList{QString(), u"A1"_qs}));
    const PickerCase cases[] = {
        {"no officer", nullptr, {QString(), u"A2"_qs, u"A1"_qs}},
        {"an empty officer key", "", {QString(), u"A2"_qs, u"A1"_qs}},
        {"Rivera", "A2", {QString(), u"A1"_qs}},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written past the form and followed by a fresh opening, so the picker works from the
        // stored key.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("UPDATE SRR_Narrative SET AssistingOfficerUniqueFKey = :Key "
                                     "WHERE UniqueKey = 'N1'"),
                      {{QStringLiteral("Key"), c.assigned ? QVariant(QLatin1String(c.assigned))
                                                          : QVariant()}});
        offered.clear();
        OnReport([&](TfrmSRR& form) {
            GoTo(form, form.actNarratives);
            OnNarrative(u"N1"_qs);
            AnswerPerson(QString(), &offered);
            test::Click(form.btnNarrativeOfficer);
        });
        EXPECT_EQ(offered, c.offered);
    }
}

}  // namespace
