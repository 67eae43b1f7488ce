// The person editor inside the real report editor: adding, showing, closing
// and saving, and the laptop's refusal to add without the name index.
#include "involvements/fmOff_Person.h"
#include "involvements/dmMNI.h"
#include "tests/involvements/MNISite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "foundation/TvMSQuery.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "offense/dmOffense.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellingDialog.h"
#include "tests/involvements/PersonEditorSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <string_view>

namespace {

// The report goes by two names that must not be mixed: Open takes the plain number, while
// AddOffensePerson and the OffenseReportUniqueFKey column take the key, here KSO26OFF000001.
const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("K") + Number;

// Base of the desktop fixtures below. Base constructors run first, so the hooks are installed and
// the report exists before a derived constructor adds persons to it. A test gives its steps to
// OnPersonEditor and then calls Open; inside the open report it calls a hook, the hook shows the
// editor modally, and the steps run within that call. Rows are read back through site_, so the
// checks see what was stored and not what the form still holds.
class PersonEditorTest : public test::PersonEditorFixture<test::TestSite> {
protected:
    PersonEditorTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10'"));
    }
    // Gives the stored persons as text: columns joined by a bar, rows by a line break, ordered by
    // ECSOID. An empty table gives an empty string, so comparing with QString() means no row. One
    // row holds no line break, and neither does an empty result, so a count of breaks alone does
    // not prove that a row exists.
    QString Persons() {
        QStringList rows;
        const auto result = site_.Query(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT ECSOID, ECSOID_BAK, LNAME, FNAME, MNAME, ISUNKNOWN, CODE, "
                           "OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey FROM Off_Per ORDER BY "
                           "ECSOID"));
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            QStringList row;
            // Trimming drops the blanks that padded character columns bring along, so that
            // expected values can be written without them.
            for (int c = 0; c < result->ColumnCount(); ++c)
                row << result->Value(r, c).toString().trimmed();
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }
    // Builds the number expected for a person without an index entry from today's two-digit year
    // and the running number: in 2026 the year text is "2026", mid(2, 2) gives "26", and sequence
    // 1 makes NOLINK261.
    static QString NoLink(int sequence) {
        return QStringLiteral("NOLINK") +
               FormatDateTime(QStringLiteral("yyyy"), Date()).mid(2, 2) +
               QString::number(sequence);
    }
};

}  // namespace

// The person is added with mode U, which asks for no index search. The first close finds no person
// type and is refused; once the type is W, the same close stores the row and ends the showing.
TEST_F(PersonEditorTest, AnUnknownPersonIsAddedThroughTheHookAndSavedOnExit) {
    OnPersonEditor([](TfrmOff_Person& form) {
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Insert);
        EXPECT_TRUE(form.lblUnknown->isVisible());
        EXPECT_FALSE(form.edtAge->isReadOnly());
        EXPECT_EQ(form.edtLName->DataField(), u"LName");
        EXPECT_EQ(form.edtLName->text(), u"UNKNOWN");
        EXPECT_EQ(form.btnExit->text(), u"Save && e&xit");
        EXPECT_TRUE(form.btnCancel->isEnabled());
        EXPECT_EQ(form.pcPerson->currentWidget(), form.tsPerson);
        EXPECT_FALSE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsLinkedReports)));
        EXPECT_EQ(form.windowTitle(), u"Person [UNKNOWN, UNKNOWN UNKNOWN]");
    });
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Choose a person type before saving."));
    OnPersonEditor([](TfrmOff_Person& form) {
        form.close();
        // The refusal must leave more than the window: the involvement mode has to stay on as
        // well, or the type set next could not be saved by closing again.
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.EditMode().count(emInvolvement));
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("W"));
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [this](TfrmOffenseReport&) {
        // The hook returns after the modal showing has ended, so the state read on the next line
        // is the one the closed editor left behind. Browse means that no insert is left pending in
        // the report's list.
        AddOffensePerson(ReportKey, QStringLiteral("U"));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
    // The values follow the column order of Persons(). The drawn number stands in both ECSOID and
    // ECSOID_BAK, and the report number in both OFFENSENO and OFFENSENOB. In 2026 the row starts
    // NOLINK261|NOLINK261|UNKNOWN and ends with the report number twice and the report key.
    EXPECT_EQ(Persons(), QStringList({NoLink(1), NoLink(1), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("true"), QStringLiteral("W"), Number, Number,
                                      ReportKey})
                             .join(u'|'));
}

// Alt+X saves and closes at the first press, also after a save the editor
// refused for want of a person type: the key is the exit action's alone.
TEST_F(PersonEditorTest, AltXSavesAtTheFirstPressAfterARefusedSave) {
    // Counts how often the error is shown, so that the steps can tell a refused key press from one
    // that did nothing: in both cases the form would still be visible.
    int refusals = 0;
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Choose a person type before saving."))
        .WhenShown([&] { ++refusals; });
    OnPersonEditor([&](TfrmOff_Person& form) {
        QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
        // A failed ASSERT inside the steps leaves the lambda and not the test. OnPersonEditor then
        // closes the form, and the checks after Open still run.
        ASSERT_EQ(refusals, 1);
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(form.btnExit->text(), u"Save && e&xit");
        // A window shortcut in Qt fires only while its window is active, so the form is made
        // active again before the key is sent a second time.
        QApplication::setActiveWindow(&form);
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("W"));
        QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [this](TfrmOffenseReport&) {
        AddOffensePerson(ReportKey, QStringLiteral("U"));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
    // Still one after both presses: the second Alt+X saved without asking for the type again.
    EXPECT_EQ(refusals, 1);
}

// Covers the two ways an add can end without a row, a cancel and a failing write. The second part
// then retries in the same showing, to prove that the failed attempt kept the entered data and did
// not store it half.
TEST_F(PersonEditorTest, CancelledAndFailedSavesLeaveNoRow) {
    // Cancel changes: no row, though the number was drawn.
    OnPersonEditor([](TfrmOff_Person& form) { form.actCancelChanges->trigger(); });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons(), QString());

    // A failing save keeps the form open with the row pending; the retry
    // writes it once.
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write 1 failed"));
    OnPersonEditor([this](TfrmOff_Person& form) {
        // The type is set before the failure is armed. Without it the close would be refused for
        // the missing type and would not get as far as a write.
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("V"));
        // The argument is the number of the write that fails, counted from 1, and 0 switches the
        // failure off. It is switched off straight after the close, so that the retry further down
        // can go through.
        db::FailSiteWriteForTesting(1);
        form.close();
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Insert);
        EXPECT_EQ(Persons(), QString());
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    // No line break means at most one row, and the next line proves that there is one. Together
    // they show that the failed attempt and the retry did not store the person twice.
    EXPECT_EQ(Persons().count(u'\n'), 0);
    EXPECT_TRUE(Persons().contains(u"|V|"));
}

// Links posted while a person is added carry its key: cancelling the person
// removes them, either side of a relationship, and leaves other persons' links.
TEST_F(PersonEditorTest, ACancelledNewPersonTakesItsLinksWithIt) {
    // Lists the link keys in a fixed order: relationships, charges, weapons, each sorted by key.
    // The expected lists below rely on this order of the tables and not on one sort over the whole
    // list.
    const auto links = [this] {
        QStringList rows;
        rows << site_.Rows(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT UNIQUEKEY FROM Off_PerXref ORDER BY 1"))
             << site_.Rows(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT UNIQUEKEY FROM Off_PerChargeXref ORDER BY 1"))
             << site_.Rows(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT UNIQUEKEY FROM Off_WeaponXref ORDER BY 1"));
        return rows;
    };
    OnPersonEditor([this, &links](TfrmOff_Person& form) {
        // The new person has a key before its row is stored; links posted during the add depend on
        // that. With an empty key the inserts below would not belong to this person and the test
        // would prove nothing.
        const QString key = form.GetPersonKey();
        ASSERT_FALSE(key.isEmpty());
        const auto add = [this, &key](const char* sql) {
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql),
                          {{QStringLiteral("Key"), key}});
        };
        // X1 names the new person on the first side, X2 on the second, and X3 not at all. A
        // removal that looked at one column would leave X1 or X2 behind.
        add("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID) VALUES "
            "('X1', :Key, 'OTHER'), ('X2', 'OTHER', :Key), ('X3', 'OTHER', 'THIRD')");
        add("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID) VALUES "
            "('C1', :Key, 'CH'), ('C2', 'OTHER', 'CH')");
        add("INSERT INTO Off_WeaponXref (UNIQUEKEY, WEAPONID, LINK, LINKTYPE) VALUES "
            "('W1', 'WP', :Key, 'P'), ('W2', 'WP', 'OTHER', 'P')");
        // Three relationships, two charge links and two weapon links make seven rows, stored
        // before the cancel. The removal is therefore of stored rows and not of pending ones.
        EXPECT_EQ(links().size(), 7);
        form.actCancelChanges->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons(), QString());
    // What is left is one row of each table, the one that names other persons: X3, C2 and W2.
    EXPECT_EQ(links(), QStringList({QStringLiteral("X3"), QStringLiteral("C2"),
                                    QStringLiteral("W2")}));
}

namespace {

// The laptop counterpart of PersonEditorFixture. It installs the same hooks over the mobile site
// and sets no modal handler for the person editor, as no showing is expected. The hooks are reset
// in the destructor because they are globals and would outlive the test.
class MobilePersonEditorTest : public test::MobileOffenseTest {
protected:
    MobilePersonEditorTest() { fmOff_Person::InstallPersonEditor(); }
    ~MobilePersonEditorTest() override {
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
    }
};

}  // namespace

// Uses the data module directly, without the report editor around it. An add that would go through
// the index has to stop with the message, leave the persons list in Browse and draw no number.
TEST_F(MobilePersonEditorTest, ALaptopThatWouldLinkSaysSoAndAddsNothing) {
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(ReportKey);
    // With umYes linking is settled and no question comes, which None stands for. With umAsk the
    // user is asked first and answers Yes. Both paths must end at the same message.
    const struct {
        TUseMNI use;
        core::ModalResult answer;  // to "Do you want to link to the MNI?"
    } cases[] = {{umYes, core::ModalResult::None}, {umAsk, core::ModalResult::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.use));
        m.UseMNI = c.use;
        if (c.answer != core::ModalResult::None)
            dialogs_.Expect(core::MsgDlgType::Confirmation,
                            QStringLiteral("Do you want to link to the MNI?"), c.answer);
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("The master name index cannot be searched on this laptop."));
        AddOffensePerson(ReportKey, QString());
        EXPECT_EQ(m.tblOFF_PER.State(), db::DataSetState::Browse);
        // Numbers for unlinked persons leave a row in Off_NoLinkNumbers when they are drawn. Zero
        // rows shows that the refusal came before a number was used up.
        EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT COUNT(*) FROM Off_NoLinkNumbers"))
                      .toInt(),
                  0);
    }
}

namespace {

// A victim P1 of the report, linked to arrest report A1 (another person is
// its arrestee).
class PersonGuardTest : public PersonEditorTest {
protected:
    // P1 is inserted by SQL and not through the editor, so the guard tests start from a known row:
    // a victim with an unlinked number. Tests that need another type or number update this row
    // before opening the report.
    PersonGuardTest() {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME, FNAME, ECSOID) VALUES "
                                     "('P1', :No, :Report, 'V', 'BROWN', 'ANN', 'NOLINK261')"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    }
    // Replaces the arrest report and its link, so it can be called again for each case of a table.
    // Finished and approved are passed as "X" for set and as an empty text for not set.
    void Arrest(const QString& finished, const QString& approved, const QString& status) {
        site_.Execute(QStringLiteral("ARREST"), QStringLiteral("DELETE FROM Arrest"));
        site_.Execute(QStringLiteral("ARREST"), QStringLiteral("DELETE FROM Arr_Per"));
        site_.Execute(QStringLiteral("ARREST"),
                      QStringLiteral("INSERT INTO Arrest (UniqueKey, ArrestNo, "
                                     "ArrestReportPersonFKey, Finished, ArrSupApp, WARSTATUS) "
                                     "VALUES ('KA1', 'A1', 'ARRESTEE', :Finished, :Approved, "
                                     ":Status)"),
                      {{QStringLiteral("Finished"), finished},
                       {QStringLiteral("Approved"), approved},
                       {QStringLiteral("Status"), status}});
        // This row ties P1 to the arrest report: it names the report by its key KA1 and the
        // offense person by P1. The report's own person is ARRESTEE, so P1 is linked to it without
        // being the one arrested.
        site_.Execute(QStringLiteral("ARREST"),
                      QStringLiteral("INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, "
                                     "OffenseReportPersonUniqueFKey, ArrestNo) VALUES ('A1-P1', "
                                     "'KA1', 'P1', 'A1')"));
    }
    // Runs the steps in the editor of P1, opened as the persons section would.
    void OnP1(const std::function<void(TfrmOff_Person&)>& steps) {
        // The steps are installed before the report opens, since the showing happens inside Open.
        OnPersonEditor(steps);
        Open(Number, [](TfrmOffenseReport&) {
            // ViewOffensePerson takes no key and works on the current row of the persons list, so
            // P1 has to be made current first. If it is not found, the ASSERT leaves the lambda
            // before another person could be shown.
            ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                      QStringLiteral("P1")));
            ViewOffensePerson();
        });
    }
    // P1's relationship X1 to S1 and its related charge C1 of CH1.
    void LinkP1() {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, "
                                     "Priority) VALUES ('X1', 'P1', 'S1', 1)"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, "
                                     "CHARGEID, Priority) VALUES ('C1', 'P1', 'CH1', 1)"));
    }
    // Gives number, finished and approved mark in one text: A1|X|X for a finished and approved
    // report, A1|| once both marks are gone.
    QStringList ArrestRows() {
        return site_.Rows(QStringLiteral("ARREST"),
                          QStringLiteral("SELECT ArrestNo, Finished, ArrSupApp FROM Arrest"));
    }
    QStringList ArrestLog() {
        return site_.Rows(QStringLiteral("ARREST"),
                          QStringLiteral("SELECT KEY1, EVENT FROM Arr_Log ORDER BY EVENT"));
    }
};

}  // namespace

namespace {

// The arrest rights the user has; the login reads them once.
enum Rights { NoArrestRights, EditOnly, EditAndApprove };

// One case of the linked-arrest check: the state of the report and the user's rights go in, the
// dialogs and the outcome come out. In confirmation, 0 means that the question must not come, and
// another value is the button that answers it. The field passes is the result of
// CheckLinkedArrestReports, and updateOnPost tells whether the save must then change the arrest
// report.
struct GuardCase {
    const char* name;
    Rights rights;
    const char* finished;
    const char* approved;
    const char* status;
    bool override_;
    int confirmation;     // 0: not asked
    const char* refusal;  // the task dialog that refuses, or none
    bool passes, updateOnPost;
};

// The buttons of the question are numbered from FirstCustomResult. Begin is the first one and goes
// on; Begin + 1, used in the declined case, is the second and stops the edit without a refusal
// dialog.
constexpr int Begin = core::TaskDialogRequest::FirstCustomResult;

// The rows show the order of the checks. A served report (status S) is refused before the
// question; missing rights are reported after it. Passing does not always mean an update: an
// unfinished report has no marks to take back, and with the override even a served report passes
// and stays untouched. A finished report without approval needs just the edit right, an approved
// one the approve right too.
const GuardCase GuardCases[] = {
    {"served", NoArrestRights, "X", "", "S", false, 0, "linked to a served report", false, false},
    {"no rights", NoArrestRights, "X", "", "", false, Begin, "A1 (Not authorized to edit)", false,
     false},
    {"approved, no approve right", EditOnly, "X", "X", "", false, Begin,
     "A1 (Not authorized to unapprove)", false, false},
    {"finished, edit right", EditOnly, "X", "", "", false, Begin, nullptr, true, true},
    {"declined", EditAndApprove, "X", "X", "", false, Begin + 1, nullptr, false, false},
    {"approved", EditAndApprove, "X", "X", "", false, Begin, nullptr, true, true},
    {"unfinished", EditAndApprove, "", "", "", false, Begin, nullptr, true, false},
    {"override", EditAndApprove, "X", "X", "S", true, Begin, nullptr, true, false},
};

}  // namespace

class PersonGuardTableTest : public PersonGuardTest {
protected:
    // Grants the rights of one group and runs the cases that ask for it: two without rights, two
    // with the edit right, four with both. The rights are built up in steps, so EditAndApprove
    // includes the edit right. Each group has its own test because the login reads the rights
    // once, and a later grant would not reach a user already logged in.
    void Run(Rights rights) {
        if (rights != NoArrestRights)
            Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
        if (rights == EditAndApprove)
            Grant(QStringLiteral("ARREST_APPROVE"), QStringLiteral("FA"), QStringLiteral("ARREST"));
        for (const GuardCase& c : GuardCases) {
            if (c.rights != rights) continue;
            SCOPED_TRACE(c.name);
            Arrest(QLatin1String(c.finished), QLatin1String(c.approved), QLatin1String(c.status));
            // Dialogs are scripted in the order they come, the question first and the refusal
            // after it. For the served case just the refusal is scripted, which proves that the
            // question is left out.
            if (c.confirmation)
                dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"),
                                    c.confirmation);
            if (c.refusal) dialogs_.ExpectTask(QLatin1String(c.refusal), 1);
            OnP1([&c](TfrmOff_Person& form) {
                // The override is set inside the showing, where the report's data module is open,
                // and before the check that reads it.
                dtmOffense->SetUcrOverride(c.override_);
                EXPECT_EQ(form.CheckLinkedArrestReports(), c.passes);
                EXPECT_EQ(form.UpdateLinkedArrestReportsOnPost, c.updateOnPost);
                // A passed check holds one edit flag for the one linked report, which keeps others
                // from changing it until the save. A refused or declined check must hold none, or
                // it would block the arrest report for nothing.
                EXPECT_EQ(form.ArrestEditFlagList.size(), c.passes ? 1u : 0u);
                // Once passed, it does not ask again in this showing.
                if (c.passes) {
                    EXPECT_TRUE(form.CheckLinkedArrestReports());
                }
            });
        }
    }
};

TEST_F(PersonGuardTableTest, WithoutArrestRights) {
    Run(NoArrestRights);
}

TEST_F(PersonGuardTableTest, WithTheEditRightOnly) {
    Run(EditOnly);
}

TEST_F(PersonGuardTableTest, WithTheEditAndApproveRights) {
    Run(EditAndApprove);
}

// The person and the arrest report lie in different databases but are saved as one unit. The test
// makes each write of the save fail in turn and compares both databases with their state before
// the edit; the last close runs without a failure and must store everything.
TEST_F(PersonGuardTest, TheSaveUnapprovesTheArrestReportWithThePersonOrNotAtAll) {
    Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    // A1 is finished and approved, so the approve right is needed in addition to the edit right.
    // Without it the edit would be refused at the start.
    Grant(QStringLiteral("ARREST_APPROVE"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Arrest(QStringLiteral("X"), QStringLiteral("X"), QString());
    const QStringList arrests = ArrestRows();
    const QString person = site_.Rows(QStringLiteral("OFFENSE"),
                                      QStringLiteral("SELECT * FROM Off_Per")).join(u'\n');
    // Counted outside the steps because a failed ASSERT in the loop leaves just the lambda. The
    // comparison with SaveWrites at the end shows that the loop ran through.
    int failures = 0;
    // The person row, the arrest report and its three audit rows.
    const int SaveWrites = 5;
    // Scripted once for six closes: the question comes when the edit begins, and the failed saves
    // do not ask it again.
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"),
                        core::TaskDialogRequest::FirstCustomResult);
    OnP1([&](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        ASSERT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("LNAME")).SetAsString(
            QStringLiteral("GREEN"));
        // Rounds 1 to 5 fail the first, second and so on up to the fifth write. After the loop the
        // form is still open, so OnPersonEditor closes it once more with no failure armed. That
        // sixth close is the one that stores GREEN and clears the marks.
        for (int k = 1; k <= SaveWrites; ++k) {
            SCOPED_TRACE(k);
            db::FailSiteWriteForTesting(k);
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
            form.close();
            // The failure is switched off before the tables are read and before the next round
            // arms its own write, so that each round is counted for itself.
            db::FailSiteWriteForTesting(0);
            ASSERT_TRUE(form.isVisible());
            ++failures;
            EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
            // The failing write may be the last one, after the others went through. The arrest
            // row, its log and the full person row must then be back as they were, so whole rows
            // are compared and not just the changed column.
            EXPECT_EQ(ArrestRows(), arrests);
            EXPECT_EQ(ArrestLog(), QStringList());
            EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Off_Per"))
                          .join(u'\n'),
                      person);
        }
    });
    // Every write of the save failed once, then all went through together.
    EXPECT_EQ(failures, SaveWrites);
    // Finished and approved are both empty now. The log holds three entries and not more, so the
    // five failed saves left none behind.
    EXPECT_EQ(ArrestRows(), QStringList{QStringLiteral("A1||")});
    EXPECT_EQ(ArrestLog(), (QStringList{QStringLiteral("A1|1"), QStringLiteral("A1|10"),
                                        QStringLiteral("A1|14")}));
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT LNAME FROM Off_Per WHERE UniqueKey = 'P1'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("GREEN"));
}

TEST_F(PersonGuardTest, AConfirmedTypeChangeRemovesTheLinksOnlyWithTheSave) {
    LinkP1();
    // Packs two counts into one number: tens for relationships, units for related charges. With
    // one of each it gives 11; with the relationship gone and the charge kept it gives 1.
    const auto links = [this] {
        return site_.Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT (SELECT COUNT(*) FROM Off_PerXref) * 10 + "
                                          "(SELECT COUNT(*) FROM Off_PerChargeXref)"))
            .toInt();
    };
    // The cases run on the same stored links, so their order matters. The first three leave both
    // links in place and end with 11. The last removes the relationship for good and nothing puts
    // it back, so it has to stay at the end.
    const struct {
        const char* name;
        const char* newCode;
        core::ModalResult answer;  // None: not asked
        const char* question;
        bool cancel;
        const char* codeAfter;
        int linksAfter;
    } cases[] = {
        {"suspect to respondent", "RE", core::ModalResult::None, nullptr, false, "RE", 11},
        {"No keeps the type", "W", core::ModalResult::No, " and related charges.", false, "V", 11},
        {"Yes, then cancel", "W", core::ModalResult::Yes, " and related charges.", true, "V", 11},
        {"victim to suspect", "S", core::ModalResult::Yes, "relationships.\r\r  Do you wish",
         false, "S", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The code RE is reached from suspect and the others from victim, so the stored type is
        // set back before each showing. A case does not depend on the type the previous one left.
        const bool fromSuspect = QLatin1String(c.newCode) == u"RE";
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Per SET CODE = :Code WHERE UniqueKey = 'P1'"),
                      {{QStringLiteral("Code"), fromSuspect ? QStringLiteral("S")
                                                            : QStringLiteral("V")}});
        if (c.question)
            dialogs_.Expect(core::MsgDlgType::Confirmation, QLatin1String(c.question), c.answer);
        OnP1([&](TfrmOff_Person& form) {
            form.actEditInvolvement->trigger();
            dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE"))
                .SetAsString(QLatin1String(c.newCode));
            // The type is set on the field and not picked in the box, so the layout is updated by
            // hand. When this call returns, the question has been answered and the lists on the
            // form follow the new type.
            form.UpdatePersonTypeLayout();
            // The rows are hidden at once but still stored.
            EXPECT_EQ(links(), 11);
            if (c.answer == core::ModalResult::Yes) {
                EXPECT_TRUE(dtmOffense->tblOffPerXref.IsEmpty());
            }
            // Without a cancel the form stays open and OnPersonEditor closes it, which is the save
            // that removes the links. With a cancel the form has nothing left to save, and the
            // confirmed removal is dropped together with the new type.
            if (c.cancel) form.actCancelChanges->trigger();
        });
        EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT CODE FROM Off_Per WHERE UniqueKey = 'P1'"))
                      .toString()
                      .trimmed(),
                  QLatin1String(c.codeAfter));
        EXPECT_EQ(links(), c.linksAfter);
    }
}

// Goes through persons that differ in birth date and index number, and reads what the form offers
// for each while nothing is being edited. The expected title is given for four of the five.
TEST_F(PersonGuardTest, ShowingAPersonSetsTypeBoxDetailsAndCaption) {
    const auto add = [this](const char* key, const char* dob, const char* number,
                            const char* last) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME, FNAME, DOB, ECSOID) "
                                     "VALUES (:Key, :No, :Report, 'W', :Last, 'AL', :Dob, :Number)"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), ReportKey},
                       {QStringLiteral("Last"), QLatin1String(last)},
                       {QStringLiteral("Dob"), QLatin1String(dob)},
                       {QStringLiteral("Number"), QLatin1String(number)}});
    };
    // J1 and J2 share the birth date and differ in their number, and so do the pairs J2 and A1 the
    // other way round. This separates what the date decides from what the number decides.
    add("J1", "2015-01-01", "NOLINK262", "YOUNG");
    add("J2", "2015-01-01", "MNI000123", "YOUNGER");
    add("A1", "1980-01-01", "MNI000124", "ADULT");
    add("S1", "1980-01-01", "SEALED", "[SEALED]");
    // A NOLINK number turns the button into "Edit &Details", another number into "Edit/view &MNI".
    // The persons born in 2015 have the type box off. For J2, born in 2015 with an index number,
    // and for the sealed S1 the button is off as well. The sealed name already carries its
    // brackets, so the title shows them once and leaves out the first name.
    const struct {
        const char* key;
        bool typeEnabled;
        const char* mniCaption;
        bool mniEnabled;
        const char* title;  // null: not compared
    } cases[] = {
        {"P1", true, "Edit &Details", true, "Person [BROWN, ANN]"},
        {"J1", false, "Edit &Details", true, nullptr},
        {"J2", false, "Edit/view &MNI", false, nullptr},
        {"A1", true, "Edit/view &MNI", true, "Person [ADULT, AL]"},
        {"S1", true, "Edit/view &MNI", false, "Person [SEALED]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        OnPersonEditor([&c](TfrmOff_Person& form) {
            // Its box waits for "Edit &involvement"; the box itself says the rest.
            EXPECT_EQ(form.dlcbPersonType->isEnabledTo(form.gbInvolvement), c.typeEnabled);
            EXPECT_EQ(form.btnEditMNI->text(), QLatin1String(c.mniCaption));
            EXPECT_EQ(form.btnEditMNI->isEnabled(), c.mniEnabled);
            EXPECT_FALSE(form.gbDetails->isEnabled());
            EXPECT_FALSE(form.btnUpdateFromMNI->isVisible());
            if (c.title) {
                EXPECT_EQ(form.windowTitle(), QLatin1String(c.title));
            }
        });
        Open(Number, [&c](TfrmOffenseReport&) {
            ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                      QLatin1String(c.key)));
            ViewOffensePerson();
        });
    }
}

TEST_F(PersonGuardTest, ARowLockedElsewhereShowsTheLockErrorAndEntersNoMode) {
    // The lock is a global temporary table, which SQL Server drops when the session that made it
    // ends. The connection must therefore stay alive through the whole test; a temporary object
    // would release the lock before the editor tries the row.
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    // The table's name is the lock: it names the database, the table and the key of the row, so it
    // blocks P1 and not the other persons.
    other->Execute(QStringLiteral(
        "CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Off_Per.P1] (DatabaseName VARCHAR(30))"));
    // No text is asked for here. The wording is checked at the end of the test, which accepts
    // either the key of the row or the word "lock".
    dialogs_.Expect(core::MsgDlgType::Error, QString());
    OnP1([](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        // A mode entered without the lock would open the box over a row that cannot be saved, so
        // state, mode and box are checked together.
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
        EXPECT_EQ(form.EditMode().count(emInvolvement), 0u);
        EXPECT_FALSE(form.gbInvolvement->isEnabled());
    });
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_TRUE(dialogs_.Shown().front().text.contains(u"P1") ||
                dialogs_.Shown().front().text.contains(u"lock", Qt::CaseInsensitive))
        << dialogs_.Shown().front().text.toStdString();
}

// A second holder has the arrest report exclusively. The check must name that holder, give up its
// own flag, and work again in the same showing once the other has let go.
TEST_F(PersonGuardTest, AnArrestReportHeldExclusivelyElsewhereRefusesAndKeepsNoFlag) {
    // The refusal names the holder by user and call number, so the personnel number 00300 used by
    // the flag below needs a user behind it. It is shown as OTHER USER (Call No: 301).
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Arrest(QStringLiteral("X"), QString(), QString());
    const int Begin = core::TaskDialogRequest::FirstCustomResult;
    // Three dialogs in order: the question, the refusal with the holder's name, and the question
    // again. The second question shows that a failed check is not remembered as passed, unlike a
    // passed one.
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    dialogs_.ExpectTask(QStringLiteral("OTHER USER (Call No: 301)"), 1);
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    OnP1([](TfrmOff_Person& form) {
        // Takes the flag the way another editor would: same connection, record type and record
        // key, but another personnel number. Setting Active comes last, as that is the step that
        // claims the flag with the values set before it.
        TTvEditFlag other;
        other.SetConnectionString(dtmOffense->dbRMS.ConnectionString());
        other.SetRecordType(QStringLiteral("Arrest"));
        other.SetUserPerNo(QStringLiteral("00300"));
        other.SetRecordKey(QStringLiteral("A1"));
        other.SetExclusiveLock(true);
        other.SetActive(true);
        ASSERT_TRUE(other.Active());
        EXPECT_FALSE(form.CheckLinkedArrestReports());
        EXPECT_TRUE(form.ArrestEditFlagList.empty());
        // Our refusal left nothing behind: the other holder sees no one.
        EXPECT_EQ(other.MatchingFlagCount(), 0);
        // The other flag is released within the same showing, and the same form then passes and
        // holds one flag.
        other.SetActive(false);
        EXPECT_TRUE(form.CheckLinkedArrestReports());
        EXPECT_EQ(form.ArrestEditFlagList.size(), 1u);
    });
}

// The statement is checked with the files of the editor's user, only while
// it is edited on its page: without the switch file the action says so; with
// it the scripted dialog's change goes into the saved statement and "Add"
// writes the user's word list.
TEST_F(PersonGuardTest, TheStatementIsSpellCheckedWithTheUsersFiles) {
    // Each showing presses one button, chosen by the word the dialog stopped at. The first word is
    // changed, the second added to the user's list. A third word would fail the comparison with
    // Zorbly.
    ui::SetModalHandler(QStringLiteral("ui::SpellingDialog"), [](QDialog& form) {
        auto& dialog = static_cast<ui::SpellingDialog&>(form);
        if (dialog.edtWord->text() == u"sceen") {
            dialog.edtChangeTo->setText(QStringLiteral("scene"));
            test::Click(dialog.btnChange);
        } else {
            EXPECT_EQ(dialog.edtWord->text(), u"Zorbly");
            test::Click(dialog.btnAdd);
        }
        return form.result();
    });
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Per SET Statement = 'the sceen of Zorbly'"));
    QFile switchFile(site_.Root() + QStringLiteral("/Tervala.Cfg/American.adm"));
    // The site may already hold a switch file, so it is removed first. Its absence is what the
    // first showing is about.
    switchFile.remove();
    QString user;
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("Spell checking is not available: no dictionary is installed."));
    OnP1([&user](TfrmOff_Person& form) {
        user = form.UserName();
        // The action needs both conditions: a statement in edit and its page in front. It is off
        // before the edit, on after it, off on the person page, and on again when the statement
        // page comes back.
        EXPECT_FALSE(form.actSpellCheck->isEnabled());
        form.actEditStatement->trigger();
        EXPECT_TRUE(form.actSpellCheck->isEnabled());
        form.pcPerson->setCurrentWidget(form.tsPerson);
        EXPECT_FALSE(form.actSpellCheck->isEnabled());
        form.pcPerson->setCurrentWidget(form.tsStatement);
        form.actSpellCheck->trigger();
        // Cancelled and not closed, so that the statement keeps its misspelled word for the second
        // showing and nothing is stored from the first.
        form.actCancelChanges->trigger();
    });

    // The file is written and closed between the two showings, so the second one finds a
    // dictionary name where the first found no file.
    ASSERT_TRUE(switchFile.open(QIODevice::WriteOnly));
    switchFile.write("[Dictionary]\nName=en_US\n");
    switchFile.close();
    OnP1([](TfrmOff_Person& form) {
        form.actEditStatement->trigger();
        // The check runs through both words within this call, and the memo holds the corrected
        // text when it returns. The text is stored when OnP1 closes the form after the steps, so
        // the table is read after that.
        form.actSpellCheck->trigger();
        EXPECT_EQ(form.memStatement->toPlainText(), u"the scene of Zorbly");
    });
    // The base fixture clears the handler of the person editor, but not this one, so the test
    // takes it away itself.
    ui::ClearModalHandler(QStringLiteral("ui::SpellingDialog"));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT Statement FROM Off_Per WHERE UNIQUEKEY = 'P1'")),
              QStringList({QStringLiteral("the scene of Zorbly")}));
    // The word list is named after the user of the editor, which the first showing stored in the
    // variable. The added word stands on a line of its own, and the changed word must not be in
    // the file.
    QFile words(site_.Root() + QStringLiteral("/Tervala.Cfg/") + user + QStringLiteral("_sp.adl"));
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    EXPECT_EQ(words.readAll(), QByteArray("Zorbly\n"));
}

// The weapons box links the person to the report's weapons once the
// additional information is edited: empty lists say so, a cancelled choice
// adds nothing, a choice is stored and changed, and a delete removes the
// link only.
TEST_F(PersonGuardTest, TheWeaponsBoxLinksThePersonToTheReportsWeapons) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPONDESCR, "
                                 "PRIORITY) VALUES ('WP1', :No, 'KNIFE', 1), "
                                 "('WP2', :No, 'BAT', 2)"),
                  {{QStringLiteral("No"), Number}});
    const auto links = [this] {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT WEAPONID, LINK, LINKTYPE, RTRIM(OFFENSENO) FROM "
                                         "Off_WeaponXref ORDER BY WEAPONID"));
    };
    // The handler holds a reference to this variable, so the steps choose what the next lookup
    // does by setting it before they press a button.
    QString choice;  // empty: the dialog is cancelled
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&choice](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        EXPECT_EQ(dialog.windowTitle(), u"Offense Weapons");
        EXPECT_EQ(dialog.btnExtra->text(), u"&Add New");
        EXPECT_TRUE(dialog.btnExtra->isEnabled());
        if (choice.isEmpty()) {
            test::Click(dialog.btnCancel);
        } else {
            // The lookup takes the row its list stands on. Moving the weapons list to the key and
            // pressing OK is the same as picking that row in the dialog.
            EXPECT_TRUE(dtmOffense->tblOff_Weapon.Locate(QStringLiteral("UNIQUEKEY"), choice));
            test::Click(dialog.btnOK);
        }
        return form.result();
    });
    dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("There are no weapons to view"));
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("THERE ARE NO RECORDS TO DELETE..."));
    OnP1([&](TfrmOff_Person& form) {
        EXPECT_FALSE(form.tsAdditionalInfo->isEnabled());
        form.actEditAdditionalInfo->trigger();
        EXPECT_TRUE(form.tsAdditionalInfo->isEnabled());
        EXPECT_EQ(form.pcPerson->currentWidget(), form.tsAdditionalInfo);
        // With no links yet, Edit answers that there is nothing to view and Delete warns that
        // there is nothing to delete. Add opens the lookup, which is cancelled while the choice is
        // empty. After these three presses the table must still be empty.
        test::Click(form.btnEditWeapon);
        test::Click(form.btnDeleteWeapon);
        test::Click(form.btnAddWeapon);
        EXPECT_EQ(links(), QStringList());
        choice = QStringLiteral("WP1");
        test::Click(form.btnAddWeapon);
        EXPECT_EQ(links(), QStringList({QStringLiteral("WP1|P1|P|") + Number}));
        choice = QStringLiteral("WP2");
        // Edit changes the weapon of the existing link: the row goes from WP1 to WP2 and does not
        // become two rows. The description read next must follow the new weapon, BAT instead of
        // KNIFE.
        test::Click(form.btnEditWeapon);
        EXPECT_EQ(links(), QStringList({QStringLiteral("WP2|P1|P|") + Number}));
        EXPECT_EQ(dtmOffense->tblOff_WeaponXref.FieldByName(QStringLiteral("WEAPONDESCR"))
                      .AsString(),
                  u"BAT");
    });
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Deleting the weapon will remove it from this person only."),
                    core::ModalResult::No);
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Are you sure you want to delete this record?"),
                    core::ModalResult::Yes);
    // A second showing, so the link found here comes from the table. The first press is answered
    // No and leaves it, the second is answered Yes and removes it.
    OnP1([&](TfrmOff_Person& form) {
        form.actEditAdditionalInfo->trigger();
        test::Click(form.btnDeleteWeapon);
        EXPECT_EQ(links().size(), 1);
        test::Click(form.btnDeleteWeapon);
        EXPECT_EQ(links(), QStringList());
    });
    ui::ClearModalHandler(QStringLiteral("ui::LookupDialog"));
    // The two weapons belong to the report and have to outlive the link to the person.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY FROM OFF_WEAPON ORDER BY 1")),
              QStringList({QStringLiteral("WP1"), QStringLiteral("WP2")}));
}

namespace {

// P1's report also holds suspects S1 to S3, a second victim V2 and two
// charges; a lookup dialog opened meanwhile picks the row of Pick, or
// cancels when Pick is empty.
class PersonListsTest : public PersonGuardTest {
protected:
    // With P1 the report now holds five persons: the victims P1 and V2 and, on the offenders'
    // side, S1, S2 and S3, the last with the code RE. Later checks of row counts and positions
    // rest on these five.
    PersonListsTest() {
        const auto add = [this](const char* sql) {
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql),
                          {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
        };
        add("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
            "FNAME, ECSOID) VALUES ('S1', :No, :Report, 'S', 'SMITH', 'SAM', 'NOLINK262'), "
            "('S2', :No, :Report, 'S', 'JONES', 'JO', 'NOLINK263'), "
            "('S3', :No, :Report, 'RE', 'KING', 'KIM', 'NOLINK264'), "
            "('V2', :No, :Report, 'V', 'WHITE', 'WIN', 'NOLINK265')");
        add("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CHARGENUM, FSN, "
            "FSDESC) VALUES ('CH1', :No, :Report, 1, '812.014', 'THEFT'), "
            "('CH2', :No, :Report, 2, '810.02', 'BURGLARY')");
        // One handler serves the lookups of offenders, victims and charges, since it finds the row
        // through the dialog's own data source. It reads Pick when the dialog opens, so a test
        // sets Pick first and then opens the lookup.
        ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [this](QDialog& form) {
            auto& dialog = static_cast<ui::LookupDialog&>(form);
            if (Pick.isEmpty()) {
                test::Click(dialog.btnCancel);
            } else {
                EXPECT_TRUE(dialog.DataSource()->DataSet()->Locate(QStringLiteral("UNIQUEKEY"),
                                                                   Pick));
                test::Click(dialog.btnOK);
            }
            return form.result();
        });
    }
    // The handler captured this fixture, so it must be gone before the fixture is.
    ~PersonListsTest() override { ui::ClearModalHandler(QStringLiteral("ui::LookupDialog")); }
    // Gives victim, offender and place, such as P1|S1|1. The sort by victim and place makes a
    // wrong or doubled place show up in the order as well as in the number.
    QStringList Relationships() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT PERSON1ID, PERSON2ID, Priority FROM Off_PerXref "
                                         "ORDER BY PERSON1ID, Priority, PERSON2ID"));
    }
    QStringList Charges() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT PERSONID, CHARGEID, Priority FROM "
                                         "Off_PerChargeXref ORDER BY PERSONID, Priority"));
    }
    // A new relationship of the open victim's list to the offender picked.
    void AddOffender(TfrmOff_Person& form, const char* offender) {
        // Leaves the row pending with the offender chosen. The caller decides what becomes of it:
        // save it, cancel it, or close the form to be asked about it.
        test::Click(form.btnAddRelatedPerson);
        Pick = QLatin1String(offender);
        EXPECT_TRUE(form.dlbOffender->OpenDialog());
    }

    // Empty at the start, so a lookup opened without a choice is cancelled and does not take some
    // row by chance.
    QString Pick;
};

}  // namespace

// Places run from 1 on; a move trades places and a delete closes the gap;
// the lookup changes only its side of a relationship.
TEST_F(PersonListsTest, RowsKeepTheirPlacesThroughAddMoveAndDelete) {
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("THERE ARE NO RECORDS TO DELETE..."));
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Are you sure you want to delete this record?"),
                    core::ModalResult::Yes);
    OnP1([this](TfrmOff_Person& form) {
        // The page is brought up before its controls are read. The texts checked next depend on
        // the person: for a victim the list is called Related Offenders and the name label reads
        // ANN BROWN is.
        form.EnsurePage(form.tsVictimInfo);
        EXPECT_FALSE(form.btnAddRelatedPerson->isEnabled());
        EXPECT_EQ(form.actEditRelatedPersons->text(), u"Edit &Related Offenders");
        EXPECT_EQ(form.gbRelatedPersons->title(), u"Related Offenders (F3)");
        EXPECT_EQ(form.lblVictimName->text(), u"ANN BROWN is");
        form.actEditRelatedPersons->trigger();
        EXPECT_TRUE(form.EditMode().count(emRelatedPersons));
        EXPECT_EQ(form.pcPerson->currentWidget(), form.tsVictimInfo);
        // Pressed on the empty list, which uses up the warning scripted first. The confirmation
        // scripted second is left for the real delete further down.
        test::Click(form.btnDeleteRelatedPerson);
        for (const char* offender : {"S1", "S2", "S3"}) {
            AddOffender(form, offender);
            // While a new row waits for its save, another one cannot be started; the button comes
            // back after the save. Two pending rows could otherwise claim the same place.
            EXPECT_FALSE(form.btnAddRelatedPerson->isEnabled());
            test::Click(form.btnSaveRelatedPerson);
            EXPECT_TRUE(form.btnAddRelatedPerson->isEnabled());
        }
        EXPECT_EQ(Relationships(), QStringList({QStringLiteral("P1|S1|1"),
                                                QStringLiteral("P1|S2|2"),
                                                QStringLiteral("P1|S3|3")}));
        db::Query& list = dtmOffense->tblOffPerXref;
        // S3 stands at place 3. One press of Up trades it with S2, giving S1, S3, S2 at 1, 2, 3.
        // S3 stays the current row, which the delete that follows relies on.
        ASSERT_TRUE(list.Locate(QStringLiteral("PERSON2ID"), QStringLiteral("S3")));
        test::Click(form.btnRelatedPersonUp);
        EXPECT_EQ(list.FieldByName(QStringLiteral("PERSON2ID")).AsString(), u"S3");
        EXPECT_EQ(Relationships(), QStringList({QStringLiteral("P1|S1|1"),
                                                QStringLiteral("P1|S3|2"),
                                                QStringLiteral("P1|S2|3")}));
        // Removes S3 from place 2, and S2 moves from 3 to 2. Without that step the next row added
        // could not take its place from the number of rows.
        test::Click(form.btnDeleteRelatedPerson);
        EXPECT_EQ(Relationships(),
                  QStringList({QStringLiteral("P1|S1|1"), QStringLiteral("P1|S2|2")}));
        // Another offender for the first row: the victim's side stays.
        ASSERT_TRUE(list.Locate(QStringLiteral("PERSON2ID"), QStringLiteral("S1")));
        test::Click(form.btnEditRelatedPerson);
        Pick = QStringLiteral("S3");
        EXPECT_TRUE(form.dlbOffender->OpenDialog());
        test::Click(form.btnSaveRelatedPerson);
        EXPECT_EQ(Relationships(),
                  QStringList({QStringLiteral("P1|S3|1"), QStringLiteral("P1|S2|2")}));
    });
    // The offender's side lists the victims, and offers victims only.
    OnPersonEditor([](TfrmOff_Person& form) {
        form.EnsurePage(form.tsVictimInfo);
        EXPECT_EQ(form.gbRelatedPersons->title(), u"Related Victims (F3)");
        EXPECT_EQ(form.lblOffenderName->text(), u"KIM KING");
        // Seen from S3, the list holds the one relationship left above, the one with P1. The
        // lookup offers two persons, the victims P1 and V2, out of the five in the report.
        EXPECT_EQ(dtmOffense->tblOffPerXref.RecordCount(), 1);
        EXPECT_EQ(dtmOffense->tblOff_PerLookup.RecordCount(), 2);
    });
    Open(Number, [](TfrmOffenseReport&) {
        ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                  QStringLiteral("S3")));
        ViewOffensePerson();
    });
}

// Opening one list asks about the other's pending row: No cancels it, Yes
// saves it; only the open list's buttons work.
TEST_F(PersonListsTest, OneListEditsAtATime) {
    dialogs_.Expect(core::MsgDlgType::Confirmation,
                    QStringLiteral("Save changes to Related Offenders (F3)?"),
                    core::ModalResult::No);
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Save changes to Related Charges?"),
                    core::ModalResult::Yes);
    OnP1([this](TfrmOff_Person& form) {
        form.actEditRelatedPersons->trigger();
        AddOffender(form, "S1");
        // Opens the charges while the new offender row is pending. The answer No drops that row
        // and its mode before the charges take over, so the table of relationships is still empty
        // at the end.
        form.actEditRelatedCharges->trigger();
        EXPECT_EQ(dtmOffense->tblOffPerXref.State(), db::DataSetState::Browse);
        EXPECT_FALSE(form.EditMode().count(emRelatedPersons));
        EXPECT_TRUE(form.EditMode().count(emRelatedCharges));
        EXPECT_FALSE(form.btnAddRelatedPerson->isEnabled());
        EXPECT_FALSE(form.dlbOffender->isEnabled());
        test::Click(form.btnAddRelatedCharge);
        Pick = QStringLiteral("CH2");
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        // The other way round with the answer Yes: the pending charge is stored first. Its lookup
        // column must then show the code of CH2, 810.02, so the row was also read again after the
        // save.
        form.actEditRelatedPersons->trigger();
        EXPECT_EQ(dtmOffense->tblOffPerChargeXref.State(), db::DataSetState::Browse);
        EXPECT_EQ(dtmOffense->tblOffPerChargeXref.FieldByName(QStringLiteral("ChargeCodeLookup"))
                      .AsString()
                      .trimmed(),
                  u"810.02");
        EXPECT_FALSE(form.btnAddRelatedCharge->isEnabled());
        EXPECT_TRUE(form.btnAddRelatedPerson->isEnabled());
    });
    EXPECT_EQ(Relationships(), QStringList());
    EXPECT_EQ(Charges(), QStringList({QStringLiteral("P1|CH2|1")}));
}

// A row left in edit is asked about when the editor closes.
TEST_F(PersonListsTest, ClosingAsksAboutAPendingRow) {
    const struct {
        core::ModalResult answer;
        bool staysOpen;
        int rows;
    } cases[] = {{core::ModalResult::Cancel, true, 0},
                 {core::ModalResult::No, false, 0},
                 {core::ModalResult::Yes, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Save changes to Related Offenders (F3)?"), c.answer);
        OnP1([&](TfrmOff_Person& form) {
            form.actEditRelatedPersons->trigger();
            AddOffender(form, "S1");
            form.close();
            EXPECT_EQ(form.isVisible(), c.staysOpen);
            if (c.staysOpen) {
                EXPECT_EQ(dtmOffense->tblOffPerXref.State(), db::DataSetState::Insert);
                // After Cancel the row is still pending. It is dropped here, since OnPersonEditor
                // closes the form again and would bring up the question a second time.
                test::Click(form.btnCancelRelatedPerson);
            }
        });
        EXPECT_EQ(Relationships().size(), c.rows);
    }
}

namespace {

// Answers every question Yes and keeps the errors shown, for a save whose
// failure depends on the write that fails.
class QuestionsAnsweredYes : public core::DialogService {
public:
    // Takes over the dialogs on construction and hands them back on destruction. Two such services
    // must therefore end in the reverse order of their start, which a local scope ensures.
    QuestionsAnsweredYes() : previous_(core::InstallDialogService(this)) {}
    ~QuestionsAnsweredYes() override { core::InstallDialogService(previous_); }
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        // Errors are kept and not answered specially, so the test can look at them after the
        // close; the message gets the same Yes as a question.
        if (request.type == core::MsgDlgType::Error) errors << request.text;
        return core::ModalResult::Yes;
    }
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest& request) override {
        // A task dialog has no simple Yes, and none belongs in the saves this class is used for,
        // so it is recorded as a test failure and gets an empty result.
        ADD_FAILURE() << "Unexpected task dialog: " << request.instruction.toStdString();
        return {};
    }
    void ShowTimedMessage(const core::TimedMessageRequest&) override {}
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest&) override {
        return {};
    }
    QString InputBox(const core::InputBoxRequest& request) override {
        ADD_FAILURE() << "Unexpected input box: " << request.prompt.toStdString();
        return {};
    }

    QStringList errors;

private:
    // The service to put back. It is not owned here and must live longer than this object.
    core::DialogService* previous_;
};

}  // namespace

// The closing save of a relationship kept at the question, a confirmed type
// change and an approved linked arrest report, each time failing at its k-th
// write: a failure leaves every table as it was and the form open with
// everything pending, and the retry writes each row once. (A failing stamp
// never fails a change: that save goes through.)
TEST_F(PersonListsTest, TheClosingSaveIsAllOrNothing) {
    Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Grant(QStringLiteral("ARREST_APPROVE"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    // Brings the tables back to one starting point, since each round ends with a completed save.
    // X2 joins V2 with S2 and is there to show that a relationship of other persons survives P1's
    // change of type.
    const auto reset = [this] {
        Arrest(QStringLiteral("X"), QStringLiteral("X"), QString());
        for (const char* sql :
             {"DELETE FROM Off_PerXref", "DELETE FROM Off_PerChargeXref", "DELETE FROM Off_Log",
              "UPDATE Off_Per SET CODE = 'V' WHERE UniqueKey = 'P1'",
              "INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, Priority) VALUES "
              "('X1', 'P1', 'S1', 1), ('X2', 'V2', 'S2', 1)",
              "INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, Priority) VALUES "
              "('C1', 'P1', 'CH1', 1)"})
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql));
        site_.Execute(QStringLiteral("ARREST"), QStringLiteral("DELETE FROM Arr_Log"));
    };
    // Reads the tables the save can touch in both databases, the logs included, each sorted by its
    // first column. Comparing two dumps finds a leftover row as well as a changed value.
    const auto dump = [this] {
        QStringList all;
        for (const char* table : {"Off_Per", "Off_PerXref", "Off_PerChargeXref", "Offense",
                                  "Off_Log"})
            all << site_.Rows(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        for (const char* table : {"Arrest", "Arr_Log"})
            all << site_.Rows(QStringLiteral("ARREST"),
                              QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        return all;
    };
    int failures = 0;
    // The loop has no fixed end, because the number of writes is left to the save. It goes on
    // until k is larger than that number, so a write added to the save later is tried as well.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        reset();
        const QStringList before = dump();
        bool reached = false;
        dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"),
                            core::TaskDialogRequest::FirstCustomResult);
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("relationships.\r\r  Do you"), core::ModalResult::Yes);
        OnP1([&](TfrmOff_Person& form) {
            form.actEditInvolvement->trigger();
            dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE"))
                .SetAsString(QStringLiteral("S"));
            // P1 becomes a suspect here and the removal of its relationships is confirmed. From
            // now on its list is the one of victims, which is why V2 is picked through the victim
            // lookup below.
            form.UpdatePersonTypeLayout();
            form.actEditRelatedPersons->trigger();
            test::Click(form.btnAddRelatedPerson);
            Pick = QStringLiteral("V2");
            EXPECT_TRUE(form.dlbVictim->OpenDialog());
            QStringList errors;
            {
                // The error shows only when the write fails the save.
                QuestionsAnsweredYes answers;
                db::FailSiteWriteForTesting(k);
                form.close();
                // Tells whether the k-th write took place at all. If the close makes nine writes,
                // it is true for k = 9 and false for k = 10, and the false value ends the loop
                // after that round's checks.
                reached = db::SiteWritesForTesting() >= k;
                db::FailSiteWriteForTesting(0);
                errors = answers.errors;
            }
            // The save went through, either because k lies beyond its last write or because the
            // write that failed was a stamp. The return leaves the steps alone; the checks after
            // OnP1 still run for this round.
            if (!form.isVisible()) {
                EXPECT_EQ(errors, QStringList());
                return;
            }
            ++failures;
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.front().contains(u"Site write")) << errors.front().toStdString();
            // After the failure the person is still in edit and the relationship still an insert.
            // Had either been posted on the form's side, the retry would skip it or write it
            // twice.
            EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
            EXPECT_EQ(dtmOffense->tblOffPerXref.State(), db::DataSetState::Insert);
            EXPECT_EQ(dump(), before);
            // The scripted dialogs are back in charge here, and the retry asks about the pending
            // row again. The question about the type change is not scripted a second time, as its
            // answer still holds.
            dialogs_.Expect(core::MsgDlgType::Confirmation,
                            QStringLiteral("Save changes to Related Victims (F3)?"),
                            core::ModalResult::Yes);
            form.close();
            EXPECT_FALSE(form.isVisible());
        });
        // P1's old relationship to S1 is gone and the new one names P1 as the offender of V2. Both
        // rows of V2 have place 1: the new row took the first place in P1's own, emptied list and
        // was not counted among V2's rows.
        EXPECT_EQ(Relationships(),
                  QStringList({QStringLiteral("V2|P1|1"), QStringLiteral("V2|S2|1")}));
        EXPECT_EQ(Charges(), QStringList({QStringLiteral("P1|CH1|1")}));
        EXPECT_EQ(ArrestRows(), QStringList{QStringLiteral("A1||")});
        EXPECT_EQ(ArrestLog().size(), 3);
        EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                             QStringLiteral("SELECT CODE FROM Off_Per WHERE UniqueKey = 'P1'")),
                  QStringList{QStringLiteral("S")});
        // Stops after the first round whose number was not reached. That round had no failure at
        // all, so the plain save has been checked too.
        if (!reached) break;
    }
    // The relationship, the removal of P1's old one, the arrest report and
    // its three audit rows, the person: each failed its save once.
    EXPECT_GE(failures, 7);
}

namespace {

// A desktop with the master-name-index data module, and ROE in the index.
class PersonEditorIndexTest : public PersonListsTest {
protected:
    PersonEditorIndexTest() {
        // The factory runs when the data module for the index is asked for. The fixture owns the
        // module through mni_, and the global pointer is set to the same object before it is
        // returned.
        TdtmOffense::MNIFactory.Install([this]() -> TdtmMNI* {
            mni_ = std::make_unique<TdtmMNI>();
            dtmMNI = mni_.get();
            return mni_.get();
        });
        site_.Execute(QStringLiteral("MNI"),
                      QStringLiteral("INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME, DOB, I_LEO) "
                                     "VALUES ('MK', 'M100', 'ROE', 'RITA', '1970-05-06', 0)"));
    }
    // Each showing of an editor, the nested ones too, runs the next steps.
    void OnEditors(std::deque<std::function<void(TfrmOff_Person&)>> editors) {
        editors_ = std::move(editors);
        // Replaces the single-step handler of OnPersonEditor. An editor opened from within another
        // one takes the next entry, so the entries stand in the order in which the editors open,
        // not in which they close.
        ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmOff_Person&>(dialog);
            form.show();
            if (editors_.empty()) {
                // An extra showing is reported as a failure and then closed, so the test does not
                // hang in a form without steps.
                ADD_FAILURE() << "an editor nobody expected";
            } else {
                // Copied and taken off the queue before it runs. The steps may open a nested
                // editor, which comes through this same handler: it must find its own entry at the
                // front, and removing entries must not destroy the function that is running.
                const auto steps = editors_.front();
                editors_.pop_front();
                steps(form);
            }
            if (form.isVisible()) form.close();
            return form.result();
        });
    }
    int NoLinkNumbers() {
        return site_.Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT COUNT(*) FROM Off_NoLinkNumbers"))
            .toInt();
    }

    std::unique_ptr<TdtmMNI> mni_;
    std::deque<std::function<void(TfrmOff_Person&)>> editors_;
};

}  // namespace

// "&Add Offender" saves what is pending, adds a suspect through a nested
// editor that offers the suspect type only, and comes back to the victim's
// row in edit with the new suspect chosen in the lookup.
TEST_F(PersonEditorIndexTest, AddOffenderLeavesTheNewSuspectChosen) {
    // The nested add goes through the index, and M100 is the answer it gets. That is ROE from the
    // fixture, whose name the new suspect must carry.
    test::MNILibStandIn library;
    library.SetAnswer(QStringLiteral("M100"));
    QString added;
    // Takes the place of the handler set by PersonListsTest, as both use the same dialog name. Its
    // press on the extra button runs the whole nested editor; when the press returns, the lookup's
    // list already stands on the new person, and OK takes that row.
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&added](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        EXPECT_EQ(dialog.btnExtra->text(), u"&Add Offender");
        test::Click(dialog.btnExtra);
        db::DataSet& persons = *dialog.DataSource()->DataSet();
        added = persons.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
        EXPECT_EQ(persons.FieldByName(QStringLiteral("LNAME")).AsString().trimmed(), u"ROE");
        test::Click(dialog.btnOK);
        return form.result();
    });
    OnEditors({[&](TfrmOff_Person& form) {
                   form.actEditInvolvement->trigger();
                   // A pending change of the victim's own row. It is there to show that the nested
                   // add does not lose it: the weight 150 is looked up in the table at the end.
                   dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("WEIGHT"))
                       .SetAsString(QStringLiteral("150"));
                   form.actEditRelatedPersons->trigger();
                   test::Click(form.btnAddRelatedPerson);
                   EXPECT_TRUE(form.dlbOffender->OpenDialog());
                   // Back from the nested editor the form must show P1 again and not the person
                   // just added. The relationship is in Edit and no longer in Insert, because the
                   // pending rows were stored before the nested editor took over the persons list.
                   EXPECT_EQ(form.GetPersonKey(), u"P1");
                   EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
                   EXPECT_EQ(dtmOffense->tblOffPerXref.State(), db::DataSetState::Edit);
                   EXPECT_EQ(dtmOffense->tblOffPerXref.FieldByName(QStringLiteral("PERSON2ID"))
                                 .AsString(),
                             added);
                   EXPECT_TRUE(form.btnSaveRelatedPerson->isEnabled());
                   test::Click(form.btnSaveRelatedPerson);
               },
               [](TfrmOff_Person& form) {
                   EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Insert);
                   // The macro narrows the query behind the type box, so the nested editor offers
                   // suspect and no other type. The victim page is hidden for the same person.
                   EXPECT_EQ(dtmOffense->qryCfgOffenseReportPersonType
                                 .MacroByName(QStringLiteral("CodeList"))
                                 .Value(),
                             u"AND Code = 'S'");
                   EXPECT_FALSE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsVictimInfo)));
                   // The limited list does not fill in the type, so it is set here. The form is
                   // closed after the steps, and that close is the save of the new suspect.
                   dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE"))
                       .SetAsString(QStringLiteral("S"));
               }});
    Open(Number, [](TfrmOffenseReport&) {
        ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                  QStringLiteral("P1")));
        ViewOffensePerson();
    });
    // The key is filled in by the lookup handler. An empty one means that the lookup did not get
    // that far, and the comparisons below would have nothing to stand on.
    ASSERT_FALSE(added.isEmpty());
    EXPECT_EQ(Relationships(), QStringList({QStringLiteral("P1|") + added + QStringLiteral("|1")}));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT CODE, LNAME, ECSOID FROM Off_Per WHERE UniqueKey = "
                                        ":Key"),
                         {{QStringLiteral("Key"), added}}),
              QStringList{QStringLiteral("S|ROE|M100")});
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT WEIGHT FROM Off_Per WHERE UniqueKey = 'P1'")),
              QStringList{QStringLiteral("150")});
}

// Adding through the index on a desktop: the library's search window
// answered, cancelled, or no library at all; the mode decides the type list
// and the weapons box.
TEST_F(PersonEditorIndexTest, AddingGoesThroughTheIndexWindow) {
    const struct {
        const char* name;
        const char* mode;
        bool library;
        bool choose;
        const char* codeList;  // null: no editor
        bool weapons;
    } cases[] = {
        {"no library", "", false, false, nullptr, false},
        {"cancelled", "", true, false, nullptr, false},
        {"chosen", "", true, true, "", true},
        {"from a victim's list", "V", true, true, "AND Code = 'S'", true},
        {"from the weapon editor", "W", true, true, "", false},
    };
    std::unique_ptr<test::ScopedModalHandler> window;
    int rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Done once, at the first case that needs it. The search window's handler is kept in a
        // variable outside the loop, so it also serves the cases after this one and goes away at
        // the end of the test.
        if (c.library && !window) {
            test::PlaceLibrary(test::BuildPath(TEST_STAND_IN_DIR "/MNILib.so"),
                               QStringLiteral("MNILib.so"));
            window = std::make_unique<test::ScopedModalHandler>(
                QStringLiteral("TfrmMNISearch"), [this](QDialog& form) {
                    if (Pick.isEmpty()) {
                        test::Click(form, "btnCancel");
                    } else {
                        // Searches for RO, the start of the name, and selects the row ROE from the
                        // names found.
                        test::Type(form, "edtLastName", QStringLiteral("RO"));
                        test::Click(form, "btnSearch");
                        test::SelectRow(form, "grdNames", QStringLiteral("ROE"));
                        test::Click(form, "btnSelect");
                    }
                    return form.result();
                });
        }
        // In this test Pick serves the search window: empty cancels it, another value makes it
        // search and select. The value itself is not looked up.
        Pick = c.choose ? QStringLiteral("M100") : QString();
        if (!c.library)
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("MNILib.so not found"));
        bool shown = false;
        OnEditors({[&](TfrmOff_Person& form) {
            shown = true;
            EXPECT_EQ(dtmOffense->qryCfgOffenseReportPersonType
                          .MacroByName(QStringLiteral("CodeList"))
                          .Value(),
                      QLatin1String(c.codeList));
            // Weapons are offered on this page except when the add was started from the weapon
            // editor. The visibility is asked relative to the page, so it does not depend on
            // whether the page is in front.
            form.EnsurePage(form.tsAdditionalInfo);
            EXPECT_EQ(form.gbWeapons->isVisibleTo(form.tsAdditionalInfo), c.weapons);
            EXPECT_EQ(form.edtLName->text(), u"ROE");
            form.actCancelChanges->trigger();
        }});
        Open(Number, [&c](TfrmOffenseReport&) {
            AddOffensePerson(ReportKey, QLatin1String(c.mode));
        });
        // Compared after the add, because steps that did not run cannot report anything
        // themselves. A case without a code list must end without an editor.
        EXPECT_EQ(shown, c.codeList != nullptr);
        EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Per"))
                      .toInt(),
                  5 + rows);
        EXPECT_EQ(NoLinkNumbers(), 0);
    }
}

namespace {

// Another workstation: arguments site root, then "row" (it holds P1's record
// lock as OTHERUSER on WS-OTHER) or "flag" and a personnel number (it holds
// the report's edit flag exclusively), until the parent's next line.
int HoldPersonOrReport(const QStringList& arguments) {
    const QString root = arguments.value(0);
    server::RegisterServerObjects();
    os::SetProgramFile(root + QStringLiteral("/Tervala.App/offense"));
    // Set before the first connection, since the parent expects the name OTHERUSER in the error
    // about the locked row.
    os::SetStandInNames(QStringLiteral("OTHERUSER"), QStringLiteral("WS-OTHER"));
    if (arguments.value(1) == u"row") {
        const auto connection = server::SiteFolder(root).Connect(QStringLiteral("OFFENSE"));
        db::Database database(*connection);
        TTvMSQuery person;
        person.setObjectName(QStringLiteral("tblOFF_PER"));
        person.SetConnection(&database);
        person.SetSQL(QStringLiteral("SELECT * FROM Off_Per WHERE UniqueKey = 'P1'"));
        person.Open();
        // Going into edit takes the lock on the row. The edit is cancelled after the parent's line
        // and not posted, so P1 keeps its values.
        person.Edit();
        test::SendLine(QStringLiteral("held"));
        test::ReceiveLine();
        person.Cancel();
        return 0;
    }
    TTvEditFlag flag;
    flag.SetConnectionString(server::ConnectionString(QStringLiteral("RMS")));
    flag.SetRecordType(QStringLiteral("Offense"));
    flag.SetUserPerNo(arguments.value(2));
    flag.SetRecordKey(Number);
    flag.SetExclusiveLock(true);
    flag.SetActive(true);
    // If the flag was not granted, the answer is "refused" and the parent's check of the first
    // line fails, so it does not go on to test against a flag nobody holds.
    test::SendLine(flag.Active() ? QStringLiteral("held") : QStringLiteral("refused"));
    test::ReceiveLine();
    return 0;
}
// Registered under the name the parent passes to ChildProcess; the two texts must stay the same.
const test::ChildRoutineRegistrar holdPersonOrReport("HoldPersonOrReport", HoldPersonOrReport);

}  // namespace

// A second process holds what an edit needs: the person row's lock (the
// error names its holder) or the report's flag exclusively (the report
// editor's guard refuses). Either way no mode is entered and the row stays.
TEST_F(PersonGuardTest, AnotherProcessHoldingTheRowOrTheReportKeepsTheEditorAsItIs) {
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    const QStringList row = site_.Rows(QStringLiteral("OFFENSE"),
                                       QStringLiteral("SELECT * FROM Off_Per"));
    const struct {
        const char* holds;
        core::MsgDlgType type;
        const char* message;
    } cases[] = {
        {"row", core::MsgDlgType::Error, "User Name: OTHERUSER"},
        {"flag", core::MsgDlgType::Warning, "is being exclusively edited"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        OnP1([&](TfrmOff_Person& form) {
            test::ChildProcess other(QStringLiteral("HoldPersonOrReport"),
                                     {site_.Root(), QLatin1String(c.holds), QStringLiteral("00300")});
            // The parent waits for this line before it starts the edit. Without it the edit could
            // win the race against the child and be granted.
            ASSERT_EQ(other.ReadLine(), u"held");
            dialogs_.Expect(c.type, QLatin1String(c.message));
            form.actEditInvolvement->trigger();
            EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
            EXPECT_EQ(form.EditMode().count(emInvolvement), 0u);
            EXPECT_FALSE(form.gbInvolvement->isEnabled());
            // Sent after the checks, so the row or flag was held during all of them. Waiting for
            // the exit makes sure that it is released before the next case starts.
            other.WriteLine(QStringLiteral("done"));
            EXPECT_EQ(other.Wait(), 0);
        });
        EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Off_Per")),
                  row);
    }
}

// A new victim cancelled with a relationship still being edited: nothing is
// asked and nothing stays, the relationship neither.
TEST_F(PersonListsTest, ACancelledNewPersonTakesItsPendingRowWithIt) {
    OnPersonEditor([this](TfrmOff_Person& form) {
        // The type is needed first: it decides which side of a relationship P1's report offers,
        // and a victim gets the offender lookup used here.
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("V"));
        form.UpdatePersonTypeLayout();
        form.actEditRelatedPersons->trigger();
        AddOffender(form, "S1");
        EXPECT_EQ(dtmOffense->tblOffPerXref.State(), db::DataSetState::Insert);
        // No dialog is scripted, so a question about the pending relationship would not be
        // answered. The person and the relationship go together.
        form.actCancelChanges->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Relationships(), QStringList());
    // Five are the persons of the fixture; the cancelled one must not be a sixth.
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Per"))
                  .toInt(),
              5);
}

// "Edit/view &MNI" of a linked person opens the index's own window; without
// its library the error shows and the report's row stays as it was.
TEST_F(PersonGuardTest, EditViewMNIWithoutTheIndexLibrarySaysSoAndChangesNothing) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Per SET ECSOID = 'MNI000124' WHERE UniqueKey = 'P1'"));
    // Read after the number was changed, so that the comparison at the end covers what the action
    // did and not the set-up.
    const QStringList row = site_.Rows(QStringLiteral("OFFENSE"),
                                       QStringLiteral("SELECT * FROM Off_Per"));
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("/MasterIndexLib.so"));
    OnP1([](TfrmOff_Person& form) {
        EXPECT_EQ(form.btnEditMNI->text(), u"Edit/view &MNI");
        form.actEditMNI->trigger();
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
        EXPECT_FALSE(form.gbDetails->isEnabled());
    });
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Off_Per")), row);
}

// Entering the box puts the row in edit, which the box hears while its list
// opens: the list still holds every type, the first time as every time.
TEST_F(PersonGuardTest, ThePersonTypeBoxListsEveryTypeAtItsFirstOpening) {
    // Four enabled types, so a list shortened to the current one would show as a count of 1 and
    // not 4.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgOffenseReportPersonType (UniqueKey, Code, "
                                 "Description, Enabled) VALUES ('T1', 'V', 'VICTIM', 1), "
                                 "('T2', 'S', 'SUSPECT', 1), ('T3', 'W', 'WITNESS', 1), "
                                 "('T4', 'RE', 'REPORTING PERSON', 1)"));
    OnP1([](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        ui::DBLookupCombo* box = form.dlcbPersonType;
        ASSERT_TRUE(box->isEnabled());
        const int types = 4;
        for (const char* opening : {"first", "second"}) {
            SCOPED_TRACE(opening);
            // A real mouse click is used, because the fault to rule out lies in the row going into
            // edit while the click opens the list. Calling a method to open the list could take
            // another path.
            QTest::mouseClick(box, Qt::LeftButton);
            ASSERT_TRUE(box->view()->isVisible());
            EXPECT_EQ(box->count(), types);
            EXPECT_EQ(box->itemData(box->currentIndex()).toString().trimmed(), u"V");
            // Closed again, so that the next click opens the list anew; the second opening finds
            // the row already in edit.
            box->hidePopup();
        }
    });
}

// After the closing save the list holds the saved person as a fresh read
// would, the server-made columns included, and it is the current row: read
// again alone while its place stays, the whole list when its type moves it.
TEST_F(PersonListsTest, TheSavedPersonIsCurrentAndReadAsTheListWouldReadIt) {
    for (const char* code : {"V", "W"}) {
        SCOPED_TRACE(code);
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Per SET CODE = 'V', LNAME = 'BROWN' WHERE "
                                     "UNIQUEKEY = 'P1'"));
        OnPersonEditor([&](TfrmOff_Person& form) {
            form.actEditInvolvement->trigger();
            db::DataSet& person = dtmOffense->tblOFF_PER;
            person.FieldByName(QStringLiteral("LNAME")).SetAsString(QStringLiteral("BROWNE"));
            person.FieldByName(QStringLiteral("CODE")).SetAsString(QLatin1String(code));
            form.close();
            EXPECT_FALSE(form.isVisible());
        });
        Open(Number, [&](TfrmOffenseReport&) {
            db::DataSet& person = dtmOffense->tblOFF_PER;
            ASSERT_TRUE(person.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P1")));
            // The place is taken before the editor opens, so it can be compared after the save.
            // RecNo counts from 1, so the last of the five persons stands at 5.
            const int place = person.RecNo();
            ViewOffensePerson();
            EXPECT_EQ(person.State(), db::DataSetState::Browse);
            EXPECT_EQ(person.FieldByName(QStringLiteral("UniqueKey")).AsString(), u"P1");
            // Sorted by type, the witness comes last.
            EXPECT_EQ(person.RecNo(), code == std::string_view("W") ? 5 : place);
            EXPECT_EQ(person.RecordCount(), 5);
            EXPECT_EQ(person.FieldByName(QStringLiteral("LNAME")).AsString(), u"BROWNE");
            // CalcLName and Name are made from the name and not typed in. They show the new name
            // only if the row was read again or calculated anew after the save.
            EXPECT_EQ(person.FieldByName(QStringLiteral("CalcLName")).AsString(), u"BROWNE");
            EXPECT_EQ(person.FieldByName(QStringLiteral("Name")).AsString().simplified(),
                      u"BROWNE ANN");
            EXPECT_EQ(person.FieldByName(QStringLiteral("CODE")).AsString().trimmed(),
                      QLatin1String(code));
        });
    }
}

// The closing save reads again the lists beside the person that it changed:
// a new name shows on the person's side of the relationship rows, a type
// change empties the lists of the side the person left, and an arrest report
// linked meanwhile elsewhere shows; a change that touches none keeps them.
TEST_F(PersonListsTest, TheListsBesideTheSavedPersonShowWhatTheSaveChanged) {
    LinkP1();
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, "
                                 "Priority) VALUES ('C2', 'S1', 'CH2', 1)"));
    site_.Execute(QStringLiteral("ARREST"),
                  QStringLiteral("INSERT INTO Arrest (UniqueKey, ArrestNo, ArrestReportPersonFKey) "
                                 "VALUES ('KA1', 'A1', 'ARRESTEE')"));
    // The cases build on one another. P1 is renamed in the second, so the fourth expects BROWNE.
    // The last one turns P1 into a suspect, which removes its relationship and keeps its charge,
    // hence 0 and 1; nothing after it in the table may need that relationship.
    const struct {
        const char* name;
        const char* person;
        const char* field;
        const char* value;
        const char* question;  // the type change's, answered Yes
        bool arrestLinked;
        const char* ownSide;  // the relationship column naming the person
        const char* shownName;
        int relationships, charges, arrests;
    } cases[] = {
        {"victim's height", "P1", "HEIGHT", "510", nullptr, false, "Victim", "BROWN, ANN ", 1, 1,
         0},
        {"victim's name", "P1", "LNAME", "BROWNE", nullptr, false, "Victim", "BROWNE, ANN ", 1, 1,
         0},
        {"suspect's name", "S1", "FNAME", "SAMUEL", nullptr, false, "Offender", "SMITH, SAMUEL ",
         1, 1, 0},
        {"arrest linked meanwhile", "P1", "WEIGHT", "170", nullptr, true, "Victim",
         "BROWNE, ANN ", 1, 1, 1},
        {"victim to suspect", "P1", "CODE", "S", "relationships.\r\r  Do you wish", false,
         nullptr, nullptr, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link to the arrest report before each case, so a count of 1 can come just
        // from the case that inserts it while the editor is open.
        site_.Execute(QStringLiteral("ARREST"), QStringLiteral("DELETE FROM Arr_Per"));
        if (c.question)
            dialogs_.Expect(core::MsgDlgType::Confirmation, QLatin1String(c.question),
                            core::ModalResult::Yes);
        OnPersonEditor([&](TfrmOff_Person& form) {
            form.actEditInvolvement->trigger();
            dtmOffense->tblOFF_PER.FieldByName(QLatin1String(c.field))
                .SetAsString(QLatin1String(c.value));
            if (c.question) form.UpdatePersonTypeLayout();
            // Inserted during the showing, after the form has opened. The list of linked reports
            // can contain it afterwards only by being read again.
            if (c.arrestLinked)
                site_.Execute(QStringLiteral("ARREST"),
                              QStringLiteral("INSERT INTO Arr_Per (UniqueKey, "
                                             "ArrestReportUniqueFKey, "
                                             "OffenseReportPersonUniqueFKey, ArrestNo) VALUES "
                                             "('A1-P1', 'KA1', 'P1', 'A1')"));
            form.close();
            EXPECT_FALSE(form.isVisible());
        });
        Open(Number, [&](TfrmOffenseReport&) {
            TdtmOffense& m = *dtmOffense;
            ASSERT_TRUE(m.tblOFF_PER.Locate(QStringLiteral("UniqueKey"), QLatin1String(c.person)));
            ViewOffensePerson();
            EXPECT_EQ(m.tblOFF_PER.FieldByName(QStringLiteral("UniqueKey")).AsString(),
                      QLatin1String(c.person));
            EXPECT_EQ(m.tblOffPerXref.RecordCount(), c.relationships);
            if (c.ownSide) {
                EXPECT_EQ(m.tblOffPerXref.FieldByName(QLatin1String(c.ownSide)).AsString(),
                          QLatin1String(c.shownName));
            }
            EXPECT_EQ(m.tblOffPerChargeXref.RecordCount(), c.charges);
            EXPECT_EQ(m.qryLinkedArrestReports.RecordCount(), c.arrests);
        });
    }
    // A row added while the name was being edited, current at the close,
    // names the person as the others must after the save.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Per SET CODE = 'V' WHERE UNIQUEKEY = 'P1'"));
    // The last case removed X1, so P1 gets a new relationship, X2. The next showing adds a second
    // one, and both must carry the new name at the end.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, "
                                 "Priority) VALUES ('X2', 'P1', 'S1', 1)"));
    OnPersonEditor([this](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("LNAME"))
            .SetAsString(QStringLiteral("BROWNER"));
        // The rename is still pending while this row is added and saved. The row may have been
        // read with either name, so after the closing save both rows are compared with BROWNER.
        form.actEditRelatedPersons->trigger();
        AddOffender(form, "S2");
        test::Click(form.btnSaveRelatedPerson);
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) {
        TdtmOffense& m = *dtmOffense;
        ASSERT_TRUE(m.tblOFF_PER.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P1")));
        ViewOffensePerson();
        db::Query& list = m.tblOffPerXref;
        EXPECT_EQ(list.RecordCount(), 2);
        for (list.First(); !list.Eof(); list.Next())
            EXPECT_EQ(list.FieldByName(QStringLiteral("Victim")).AsString(), u"BROWNER, ANN ");
    });
}

// A relationship row the list showed before the person's name changed shows
// the new name once the closing save is done, the editor's report still open;
// a save that leaves the name keeps what the rows show.
TEST_F(PersonListsTest, RelationshipRowsShownBeforeARenameShowTheNewNameAfterTheSave) {
    LinkP1();
    // The second case expects the name stored by the first and must follow it. It changes the
    // height alone, so the shown name has to stay as it is.
    const struct {
        const char* name;
        const char* field;
        const char* value;
        const char* shownName;
    } cases[] = {
        {"renamed", "LNAME", "BROWNE", "BROWNE, ANN "},
        {"name kept", "HEIGHT", "511", "BROWNE, ANN "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnPersonEditor([&c](TfrmOff_Person& form) {
            db::Query& list = dtmOffense->tblOffPerXref;
            ASSERT_EQ(list.RecordCount(), 1);
            // As the grid reads the row.
            const QString before = list.FieldByName(QStringLiteral("Victim")).AsString();
            form.actEditInvolvement->trigger();
            dtmOffense->tblOFF_PER.FieldByName(QLatin1String(c.field))
                .SetAsString(QLatin1String(c.value));
            form.close();
            ASSERT_FALSE(form.isVisible());
            EXPECT_FALSE(before.isEmpty());
            EXPECT_EQ(list.FieldByName(QStringLiteral("Victim")).AsString(),
                      QLatin1String(c.shownName));
        });
        Open(Number, [](TfrmOffenseReport&) {
            ASSERT_TRUE(
                dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P1")));
            ViewOffensePerson();
        });
    }
}

// Saved with their controls held, the rows still reach the grids: the related
// charges grid shows each saved charge with the charge's own columns, the
// report's persons grid the saved name.
TEST_F(PersonListsTest, TheGridsShowWhatEachSaveWrote) {
    OnPersonEditor([this](TfrmOff_Person& form) {
        form.actEditRelatedCharges->trigger();
        for (const char* charge : {"CH1", "CH2"}) {
            test::Click(form.btnAddRelatedCharge);
            Pick = QLatin1String(charge);
            EXPECT_TRUE(form.dlbCharge->OpenDialog());
            test::Click(form.btnSaveRelatedCharge);
        }
        // The model is read through the grid and not through the data set, so the test fails if a
        // save reaches the rows but not the view.
        const QAbstractItemModel& charges = *form.grdRelatedCharges->model();
        ASSERT_EQ(charges.rowCount(), 2);
        EXPECT_EQ(charges.index(0, 0).data().toString().trimmed(), u"812.014");
        EXPECT_EQ(charges.index(1, 0).data().toString().trimmed(), u"810.02");
        // Another charge for the first row: its place stays.
        ASSERT_TRUE(dtmOffense->tblOffPerChargeXref.Locate(QStringLiteral("CHARGEID"),
                                                           QStringLiteral("CH1")));
        // The first row changes from CH1 to CH2 and keeps place 1. Both rows then name CH2, which
        // is allowed, and the end of the test expects P1|CH2|1 and P1|CH2|2.
        test::Click(form.btnEditRelatedCharge);
        Pick = QStringLiteral("CH2");
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        test::Click(form.btnSaveRelatedCharge);
        ASSERT_EQ(charges.rowCount(), 2);
        EXPECT_EQ(charges.index(0, 0).data().toString().trimmed(), u"810.02");
        EXPECT_EQ(charges.index(0, 1).data().toString().trimmed(), u"BURGLARY");
        form.actEditInvolvement->trigger();
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("LNAME"))
            .SetAsString(QStringLiteral("BROWNE"));
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport& editor) {
        db::DataSet& persons = dtmOffense->tblOFF_PER;
        ASSERT_TRUE(persons.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P1")));
        ViewOffensePerson();
        ui::DBGrid& grid = *editor.Grid(TReportSection::Persons);
        EXPECT_EQ(grid.model()->rowCount(), persons.RecordCount());
        // RecNo counts from 1 and model rows from 0, hence the minus one: the first person in the
        // list is row 0 of the grid.
        const QModelIndex name = grid.model()->index(
            persons.RecNo() - 1, grid.Model().ColumnOf(QStringLiteral("CalcLNAME")));
        EXPECT_EQ(name.data().toString().trimmed(), u"BROWNE");
    });
    EXPECT_EQ(Charges(),
              QStringList({QStringLiteral("P1|CH2|1"), QStringLiteral("P1|CH2|2")}));
}
