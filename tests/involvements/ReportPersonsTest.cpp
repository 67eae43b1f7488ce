// The report editor's persons section over a site: deleting a person with
// its links, expunging and sealing, the buttons' states, marking arrested,
// linking to the master name index, the person query and another
// workstation holding the report or the person.
#include "foundation/TvMSQuery.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utRMSEditFlags.h"
#include "involvements/utOffensePersonLink.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/TTervalaCICEx.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSetModel.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/involvements/StandInSite.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

using core::ModalResult;
using core::MsgDlgType;

namespace {

// The seeded rows carry both values: the number in OFFENSENO and the key, here "KSO26OFF000001",
// in OffenseReportUniqueFKey. The table in ExpungeAndSeal spells the number out in its message
// texts, so a change here has to be made there too.
const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("K") + Number;

// Another workstation: arguments site root, then "row" and a person's key
// (it holds the row's record lock as OTHERUSER on WS-OTHER), or "flag" and a
// personnel number (it asks for the report's flag exclusively and says
// whether it got it). It holds until the parent's next line.
int OtherWorkstation(const QStringList& arguments) {
    const QString root = arguments.value(0);
    server::RegisterServerObjects();
    os::SetProgramFile(root + QStringLiteral("/Tervala.App/offense"));
    // Set before the row is locked, because the parent's test expects the name OTHERUSER in the
    // error that the refused delete shows.
    os::SetStandInNames(QStringLiteral("OTHERUSER"), QStringLiteral("WS-OTHER"));
    if (arguments.value(1) == u"row") {
        // The connection is declared before the database that refers to it, and the database
        // before the query that points at it, so that they are destroyed in the reverse order.
        const auto connection = server::SiteFolder(root).Connect(QStringLiteral("OFFENSE"));
        db::Database database(*connection);
        TTvMSQuery person;
        person.setObjectName(QStringLiteral("tblOFF_PER"));
        person.SetConnection(&database);
        person.SetSQL(QStringLiteral("SELECT * FROM Off_Per WHERE UniqueKey = :Key"));
        person.ParamByName(QStringLiteral("Key")).SetValue(arguments.value(2));
        person.Open();
        // Edit takes the record lock. "held" is sent after it, so when the parent's ReadLine
        // returns the lock is already in place and the parent need not wait or poll.
        person.Edit();
        test::SendLine(QStringLiteral("held"));
        test::ReceiveLine();
        // Cancel drops the edit without posting. The parent compares the tables with an earlier
        // dump once this process has ended, so nothing may be written here.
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
    // An active flag alone is not enough: if another flag on the same report is counted, the
    // answer is "refused". With the editor's flag on the report the parent reads "refused", and
    // after the editor has quit it reads "held".
    const bool alone = flag.Active() && flag.MatchingFlagCount() == 0;
    test::SendLine(alone ? QStringLiteral("held") : QStringLiteral("refused"));
    test::ReceiveLine();
    return 0;
}
// The tests start this routine by the same text, "persons-other-workstation", through
// test::ChildProcess, so the two strings must stay equal.
const test::ChildRoutineRegistrar otherWorkstation("persons-other-workstation", OtherWorkstation);

// A query client that answers as the test says and records the queries.
class TestCICClient : public ITervalaCIC {
public:
    QString QNF1(const QString& ALastName, const QString& AFirstName, const QString& AMiddleName,
                 const QString& ASex, const QString& ARace, const QString& ADOB) override {
        // Empty arguments keep their place in the joined text. A person with no sex, race or birth
        // date gives "HARLAN|TREVOR|Q|||", which is six fields with the last three empty.
        queries << QStringList{ALastName, AFirstName, AMiddleName, ASex, ARace, ADOB}.join(u'|');
        return answer;
    }
    // The text and the code are fixed, and the editor joins them in its warning as "no connection
    // to the switch (errConfigError)". Changing either one breaks the text expected in
    // ThePersonQueryReportsTheClientsAnswer.
    TTvDLLErrorCode GetLastError(QString& AErrorMessage) override {
        AErrorMessage = QStringLiteral("no connection to the switch");
        return TTvDLLErrorCode::errConfigError;
    }
    // The test decides the outcome through this: "Q1" leads to the message of success, while an
    // empty answer makes the editor ask GetLastError and warn.
    QString answer;
    QStringList queries;
};

// Each test starts with one report, three persons and a set of rows pointing at them, all written
// by the constructor. A test then queues the dialogs it expects, opens the editor, and inside
// Open's callback selects a person and clicks. What was stored is mostly read back by SQL
// afterwards, so the checks do not depend on what the editor still holds in memory.
class ReportPersonsTest : public test::ReportEditorTest {
protected:
    ReportPersonsTest() {
        // The hook takes a factory rather than an object, so each call makes a fresh helper that
        // belongs to the caller.
        CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
            return std::make_unique<TCICOffenseHelper>();
        });
        // Both rights must be in place before a test opens the editor.
        // TheRightToChangeReportsGovernsMarkArrested later changes the first one to 'LA' by SQL
        // and expects Mark Arrested to be disabled.
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("Expunge_Seal"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10'"));
        Seed();
    }
    // The report's persons and the rows that point at them.
    void Seed() {
        // One value is bound to both ECSOID and ECSOID_BAK, so the two start equal. The middle
        // name, SSN and statement are the same for all, which is why messages read "HARLAN, TREVOR
        // Q" and why even the sealed person has an SSN and a statement to lose. Sex, race and
        // birth date are not set, and the person query therefore sends them empty.
        const auto person = [this](const char* key, const char* code, const char* last,
                                   const char* first, const char* number, int unknown, int arrest) {
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral(
                              "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                              "CODE, LNAME, FNAME, MNAME, SSN, ECSOID, ECSOID_BAK, IsUnknown, "
                              "arrest, Statement) VALUES (:Key, :No, :Report, :Code, :Last, "
                              ":First, 'Q', '123456789', :Ecsoid, :Ecsoid, :Unknown, :Arrest, "
                              "'I saw it')"),
                          {{QStringLiteral("Key"), QLatin1String(key)},
                           {QStringLiteral("No"), Number},
                           {QStringLiteral("Report"), ReportKey},
                           {QStringLiteral("Code"), QLatin1String(code)},
                           {QStringLiteral("Last"), QLatin1String(last)},
                           {QStringLiteral("First"), QLatin1String(first)},
                           {QStringLiteral("Ecsoid"), QLatin1String(number)},
                           {QStringLiteral("Unknown"), unknown},
                           {QStringLiteral("Arrest"), arrest}});
        };
        // The three persons stand for the states the rules tell apart: S1 is a suspect with a
        // master index number, V1 is a victim whose NOLINK number marks it as unlinked, and X1 has
        // already been sealed. Other kinds, such as an unknown or an arrested suspect, are added
        // by the tests that need them.
        person("S1", "S", "HARLAN", "TREVOR", "MNI000300", 0, 0);
        person("V1", "V", "BROWN", "ANN", "NOLINK261", 0, 0);
        person("X1", "W", "[SEALED]", "", "SEALED", 0, 0);
        const auto row = [this](const QString& sql) {
            site_.Execute(QStringLiteral("OFFENSE"), sql);
        };
        // VH1 belongs to S1 and carries its number as well as its key, so deleting shows in the
        // key and sealing shows in the number. VH2 below belongs to X1 and proves that work on S1
        // leaves another person's vehicle alone.
        row(QStringLiteral("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "PersonUniqueFKey, ECSOID, TAG) VALUES ('VH1', '") +
            Number + QStringLiteral("', '") + ReportKey +
            QStringLiteral("', 'S1', 'MNI000300', 'ABC123')"));
        row(QStringLiteral("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "PersonUniqueFKey, ECSOID, TAG) VALUES ('VH2', '") +
            Number + QStringLiteral("', '") + ReportKey +
            QStringLiteral("', 'X1', 'SEALED', 'XYZ789')"));
        // S1 fills two of the three person links and V1 the third. After S1 is deleted the row
        // must read "||V1": a delete that cleared the whole row, or missed one column, would show.
        row(QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                           "PersonOwnerFKey, PersonSeizedFromFKey, PersonReleasedToFKey) VALUES "
                           "('PR1', '") +
            Number + QStringLiteral("', '") + ReportKey + QStringLiteral("', 'S1', 'S1', 'V1')"));
        // The same person is owner and operator, so both columns have to be cleared by one delete.
        row(QStringLiteral(
                "INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseReportUniqueFKey, "
                "OwnerUniqueFKey, OperatorUniqueFKey) VALUES ('VS1', '") +
            Number + QStringLiteral("', '") + ReportKey + QStringLiteral("', 'S1', 'S1')"));
        // This table has no foreign key to the report in the insert. The person is found through
        // LINK, with LINKTYPE 'P' beside it.
        row(QStringLiteral("INSERT INTO Off_WeaponXref (UNIQUEKEY, OFFENSENO, WEAPONID, LINK, "
                           "LINKTYPE) VALUES ('WX1', '") +
            Number + QStringLiteral("', 'W1', 'S1', 'P')"));
        // S1 stands in the second column and V1 in the first, so a delete that looked for the
        // person in PERSON1ID alone would leave this row behind.
        row(
            QStringLiteral("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID) VALUES "
                           "('PX1', 'V1', 'S1')"));
        row(
            QStringLiteral("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID) VALUES "
                           "('PC1', 'S1', 'C1')"));
        // This entry lives in another database, RMS, and names S1 in ItemFKey. It is the reason
        // the delete of S1 begins with the question about CIC, and it has to be gone once the
        // delete is through.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ItemFKey, "
                                     "EventCategory) VALUES ('CE1', :Report, 'S1', 105001)"),
                      {{QStringLiteral("Report"), ReportKey}});
    }
    // Seed inserts fixed keys such as 'VH1', so each table it fills must be emptied first; a table
    // added to Seed belongs in this list too. Off_Log is emptied as well, so that audit rows from
    // an earlier round are not counted. Rows a test added to these tables itself are lost.
    void Reseed() {
        for (const char* table : {"Off_Per", "Off_Veh", "Off_Prp", "Off_Vessels", "Off_WeaponXref",
                                  "Off_PerXref", "Off_PerChargeXref", "Off_Log"})
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("DELETE FROM ") + QLatin1String(table));
        site_.Execute(QStringLiteral("RMS"), QStringLiteral("DELETE FROM CIC_Entry"));
        Seed();
    }
    ~ReportPersonsTest() override {
        // A failed ASSERT leaves a callback at once and skips the reset written further down in
        // it. Switching the failing write off here as well keeps it from reaching the next test.
        db::FailSiteWriteForTesting(0);
        LinkPersonToMasterNameIndex.Reset();
    }

    // Every row the person section may touch, to see that nothing changed.
    QStringList Dump() {
        QStringList rows;
        // Rows are sorted by their first column so that two dumps can be compared as lists.
        // Off_Log and the Offense row are left out, so equal dumps say nothing about audit rows or
        // the report's own stamp.
        for (const char* table : {"Off_Per", "Off_Veh", "Off_Prp", "Off_Vessels", "Off_WeaponXref",
                                  "Off_PerXref", "Off_PerChargeXref"})
            rows << site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM ") +
                                                              QLatin1String(table) +
                                                              QStringLiteral(" ORDER BY 1"));
        rows << site_.Rows(QStringLiteral("RMS"), QStringLiteral("SELECT * FROM CIC_Entry"));
        return rows;
    }
    QString Value(const QString& sql) {
        // A null column and an empty one both come back as an empty text, so a check against ""
        // accepts either. A bit column such as arrest comes back as "true" or "false", not as 1 or
        // 0.
        return site_.Value(QStringLiteral("OFFENSE"), sql).toString().trimmed();
    }
    // Moves the current row of the shared data module, which the buttons, actions and grid work
    // on. It therefore has to be called inside Open's callback, before the click. It returns false
    // when the person is missing, so callers wrap it in ASSERT_TRUE.
    static bool Select(const char* key) {
        return dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"), QLatin1String(key));
    }
    static QAbstractButton* Button(TfrmOffenseReport& editor, const char* name) {
        return editor.SectionButton(name);
    }
    // The persons section open for editing.
    static void EditPersons(TfrmOffenseReport& editor) {
        // The ASSERT below needs a function returning void, and when it fails it ends this helper
        // but not the test that called it.
        editor.EditAction(TReportSection::Persons)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
    }
    // S1 was entered into the crime information center; the others were not.
    void ExpectDeleteQuestions(const QString& name, bool entered = true) {
        // The questions are listed in the order the delete is to ask them, and each is answered
        // with yes so that the delete goes on to its writes. The name is in the form "HARLAN,
        // TREVOR Q", last name first, unlike the Mark Arrested question, which puts it last. Pass
        // false for a person without a CIC entry, whose delete starts with the second question.
        if (entered)
            dialogs_.Expect(MsgDlgType::Warning,
                            QStringLiteral("This record has been submitted to CIC. Would you like "
                                           "to delete anyway?"),
                            ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("DELETE PERSON: [") + name +
                            QStringLiteral("]  FROM OFFENSE#: [") + Number + QStringLiteral("] ?"),
                        ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("DELETE PERSON... ARE YOU REALLY SURE???"),
                        ModalResult::Yes);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Deleting a person.

TEST_F(ReportPersonsTest, DeletingAPersonClearsEveryLinkToItAndRemovesItsCrossReferences) {
    Open(Number, [this](TfrmOffenseReport& editor) {
        EditPersons(editor);
        ASSERT_TRUE(Select("S1"));
        ExpectDeleteQuestions(QStringLiteral("HARLAN, TREVOR Q"));
        test::Click(Button(editor, "btnDeletePer"));
    });
    // Read after Open has returned, from the database and not from the editor's dataset. S1 is
    // gone, and V1 and X1 make up the two that remain.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'S1'")), u"0");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Per")), u"2");
    EXPECT_EQ(
        site_.Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT UNIQUEKEY, PersonUniqueFKey FROM Off_Veh ORDER BY 1")),
        (QStringList{u"VH1|"_qs, u"VH2|X1"_qs}))
        << "the person's vehicle stays, unlinked";
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT PersonOwnerFKey, PersonSeizedFromFKey, "
                                        "PersonReleasedToFKey FROM Off_Prp")),
              QStringList{u"||V1"_qs});
    EXPECT_EQ(
        site_.Rows(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OwnerUniqueFKey, OperatorUniqueFKey FROM Off_Vessels")),
        QStringList{u"|"_qs});
    // A cross-reference row has no meaning without its person, so these rows are removed as a
    // whole, while vehicles, property and vessels stay with their links cleared.
    for (const char* table : {"Off_WeaponXref", "Off_PerXref", "Off_PerChargeXref"})
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), u"0")
            << table;
    EXPECT_EQ(site_.Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM CIC_Entry")),
              QVariant(0));
    // The third key of an audit row is the person's ECSOID, a comma and the code: MNI000300 and S
    // give 'MNI000300,S'.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE KEY3 = 'MNI000300,S'")),
              u"1")
        << "the delete's audit row";
}

// Each write of the delete fails in turn: the rows stay as they were and the
// failure is shown. The report's stamp alone is written on a best-effort
// basis, so its failure lets the delete through.
TEST_F(ReportPersonsTest, ADeleteFailingAtAnyWriteLeavesEveryRowAndSaysSo) {
    const QStringList before = Dump();
    int failed = 0, through = 0;
    // k says which write after arming is to fail. The loop goes on until two rounds have let the
    // delete through: one where the best-effort stamp was the write that failed, and one where k
    // lies beyond the delete's last write. The bound of 40 merely stops the loop if that never
    // happens.
    for (int k = 1; k < 40 && through < 2; ++k) {
        SCOPED_TRACE(k);
        Open(Number, [&](TfrmOffenseReport& editor) {
            EditPersons(editor);
            ASSERT_TRUE(Select("S1"));
            ExpectDeleteQuestions(QStringLiteral("HARLAN, TREVOR Q"));
            // The error is queued in each round, although a round that goes through will not show
            // it. What is left in the queue afterwards tells the two outcomes apart.
            dialogs_.Expect(MsgDlgType::Error, QStringLiteral("failed"));
            // Armed after the section is open and the person selected, so that the count starts
            // with the delete's own writes. It is switched off right after the click, so that
            // closing the editor can write normally.
            db::FailSiteWriteForTesting(k);
            test::Click(Button(editor, "btnDeletePer"));
            db::FailSiteWriteForTesting(0);
        });
        // Withdraw takes back the dialogs that were not shown and returns their number. Zero means
        // the error did appear, so the delete failed and the tables must equal the first dump. One
        // left over means the delete went through without an error.
        if (dialogs_.Withdraw() == 0) {
            ++failed;
            EXPECT_EQ(Dump(), before);
            continue;
        }
        // Through: a best-effort write, or the writes after the delete's own.
        ++through;
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'S1'")),
                  u"0");
        // This round really removed S1 and its links. They are put back so that the next round
        // deletes the same person and the dump taken at the start still holds.
        Reseed();
    }
    // Guards against a loop that proves nothing: if the failing write were never reached, two
    // rounds would go through at once and every check above would still pass.
    EXPECT_GE(failed, 10) << "the statements, the history and the row each fail";
}

TEST_F(ReportPersonsTest, APersonLockedByAnotherWorkstationIsNotDeletedAndTheHolderIsNamed) {
    const QStringList before = Dump();
    // The other process is started and its "held" awaited before the editor opens, so the row is
    // locked for the whole time the delete is tried.
    test::ChildProcess other(QStringLiteral("persons-other-workstation"),
                             {site_.Root(), QStringLiteral("row"), QStringLiteral("S1")});
    ASSERT_EQ(other.ReadLine(), u"held");
    Open(Number, [&](TfrmOffenseReport& editor) {
        EditPersons(editor);
        ASSERT_TRUE(Select("S1"));
        // The lock is met after the questions, so all three are still asked and answered before
        // the error comes.
        ExpectDeleteQuestions(QStringLiteral("HARLAN, TREVOR Q"));
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("OTHERUSER"));
        test::Click(Button(editor, "btnDeletePer"));
        EXPECT_TRUE(Select("S1"));
    });
    // Any line ends the child's wait. Its exit is awaited before the dump, so its cancelled edit
    // is over when the rows are compared.
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Dump(), before);
}

TEST_F(ReportPersonsTest, APersonLinkedToArrestReportsIsKeptAndTheReportsAreListedInOrder) {
    // The higher number is inserted first. The message must list 26ARR0002 before 26ARR0009, so a
    // list in order of insertion would fail.
    for (const char* arrest : {"26ARR0009", "26ARR0002"}) {
        const QString key = QStringLiteral("KA") + QLatin1String(arrest);
        site_.Execute(
            QStringLiteral("ARREST"),
            QStringLiteral("INSERT INTO Arrest (UniqueKey, ArrestNo) VALUES (:Key, :No)"),
            {{QStringLiteral("Key"), key}, {QStringLiteral("No"), QLatin1String(arrest)}});
        // The link that keeps the person is OffenseReportPersonUniqueFKey = 'S1'. The keys are
        // built from the arrest number: "KA26ARR0009" for the report and "KA26ARR0009P" for its
        // person.
        site_.Execute(QStringLiteral("ARREST"),
                      QStringLiteral("INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, "
                                     "OffenseReportPersonUniqueFKey, ArrestNo) VALUES (:P, :Key, "
                                     "'S1', :No)"),
                      {{QStringLiteral("P"), key + QStringLiteral("P")},
                       {QStringLiteral("Key"), key},
                       {QStringLiteral("No"), QLatin1String(arrest)}});
    }
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        EditPersons(editor);
        ASSERT_TRUE(Select("S1"));
        // The question about CIC comes before the check for arrest reports. The two delete
        // questions are not queued, because the refusal has to end the delete before them.
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("submitted to CIC"), ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("HARLAN, TREVOR Q"));
        test::Click(Button(editor, "btnDeletePer"));
    });
    // Expect matches on a part of the text, as "submitted to CIC" above shows. The whole text is
    // compared here because the order of the numbers and the line breaks matter.
    EXPECT_EQ(dialogs_.Shown().back().text,
              QStringLiteral("HARLAN, TREVOR Q is linked to the following arrest report(s) and "
                             "cannot be deleted::\r\n26ARR0002\r\n26ARR0009"));
    EXPECT_EQ(Dump(), before);
}

// ---------------------------------------------------------------------------
// Expunging and sealing.

TEST_F(ReportPersonsTest, ExpungeAndSeal) {
    // A fourth person with an empty ECSOID, needed by the first case. Its Statement is not set,
    // and the null reads back as the empty text that the case expects.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, CODE, LNAME, ECSOID) VALUES ('N1', :No, "
                                 ":Report, 'W', 'NONUMBER', '')"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    // The two ways a user reaches the actions: through the button's drop-down menu, or by the
    // action's shortcut sent to the editor window.
    enum Road { Menu, Shortcut };
    const struct Case {
        const char* name;
        const char* person;
        const char* action;  // actExpungePerson or actSealPerson
        Road road;
        bool checkedOut;
        // Counted from just before the action is triggered. In "failing vehicle" the fourth write
        // fails, and the person's own row must then still read MNI000300 and HARLAN, so an action
        // that fails part way may leave nothing changed.
        int failAt;  // the write that fails, 0 for none
        std::vector<std::pair<MsgDlgType, const char*>> messages;
        const char* number;     // the person's ECSOID afterwards
        const char* lastName;   // and LNAME
        // Both vehicles are joined with a blank, VH1 first, so the seeded rows read "MNI000300
        // SEALED". Sealing S1 changes VH1 and gives "SEALED SEALED".
        const char* vehicles;   // the vehicles' ECSOIDs, in key order
        const char* statement;  // the person's statement
        // A zero also skips the checks that first name and SSN were blanked, since the action is
        // then expected to have changed nothing.
        int logRows;            // Off_Log rows of the event code
    } cases[] = {
        {"no number",
         "N1",
         "actSealPerson",
         Menu,
         false,
         0,
         {{MsgDlgType::Information, "No MNI number on selected record."}},
         "",
         "NONUMBER",
         "MNI000300 SEALED",
         "",
         0},
        {"sealed",
         "S1",
         "actSealPerson",
         Menu,
         false,
         0,
         {{MsgDlgType::Confirmation, "SEAL PERSON: [MNI000300] FROM OFFENSE#: [SO26OFF000001] ?"}},
         "SEALED",
         "[SEALED]",
         "SEALED SEALED",
         "",
         1},
        {"sealed twice",
         "X1",
         "actSealPerson",
         Shortcut,
         false,
         0,
         {{MsgDlgType::Error, "Person has already been sealed from this report."}},
         "SEALED",
         "[SEALED]",
         "MNI000300 SEALED",
         "I saw it",
         0},
        {"sealed then expunged",
         "X1",
         "actExpungePerson",
         Shortcut,
         false,
         0,
         {{MsgDlgType::Confirmation, "EXPUNGE PERSON: [SEALED] FROM OFFENSE#: [SO26OFF000001] ?"}},
         "EXPUNGED",
         "[EXPUNGED]",
         "MNI000300 SEALED",
         "",
         1},
        {"checked out",
         "S1",
         "actExpungePerson",
         Shortcut,
         true,
         0,
         {{MsgDlgType::Warning, "checked out"}},
         "MNI000300",
         "HARLAN",
         "MNI000300 SEALED",
         "I saw it",
         0},
        {"failing vehicle",
         "S1",
         "actExpungePerson",
         Menu,
         false,
         4,
         {{MsgDlgType::Confirmation, "EXPUNGE PERSON: [MNI000300]"}, {MsgDlgType::Error, "failed"}},
         "MNI000300",
         "HARLAN",
         "MNI000300 SEALED",
         "I saw it",
         0},
    };
    const QStringList before = Dump();
    // The two cases on X1 show that the marks are not equal: sealing a sealed person is refused
    // with an error, but expunging one is allowed and turns "[SEALED]" into "[EXPUNGED]". In that
    // case VH2 keeps the number SEALED.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written in each case, also with 0, so that the case after "checked out" finds the report
        // free again.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET CHECKEDOUT = :Out"),
                      {{QStringLiteral("Out"), c.checkedOut ? 1 : 0}});
        if (c.checkedOut)
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("UPDATE Offense SET CheckedOutOn = GETDATE(), "
                                         "CheckedOutUser = 'OFFICER'"));
        // Confirmations are answered with yes so that the action goes on, and the other messages
        // are closed with OK. All are queued before the editor opens, in the order of the table.
        for (const auto& [type, text] : c.messages)
            dialogs_.Expect(type, QLatin1String(text),
                            type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK);
        Open(Number, [&](TfrmOffenseReport& editor) {
            ASSERT_TRUE(Select(c.person));
            QAction* action = editor.findChild<QAction*>(QLatin1String(c.action));
            ASSERT_NE(action, nullptr);
            db::FailSiteWriteForTesting(c.failAt);
            if (c.road == Shortcut) {
                QTest::keySequence(&editor, action->shortcut());
            } else {
                // The drop-down's menu picks the action.
                QTimer::singleShot(0, [&editor, action] {
                    action->trigger();
                    editor.pmExpungeSeal->close();
                });
                test::Click(Button(editor, "btnExpungeSeal"));
            }
            db::FailSiteWriteForTesting(0);
            EXPECT_FALSE(editor.EditFlag().Active()) << "the flag is given back";
            // Whatever the outcome, refused and failed cases included, no audit event may stay
            // pending on the person. TransEvents can return null, so it is tested before use.
            if (TOffenseTransEvents* events = dtmOffense->TransEvents()) {
                EXPECT_EQ(events->evTransOffPer.tvEVENT, NoPendingTransEvent);
            }
        });
        const QString key = QLatin1String(c.person);
        EXPECT_EQ(
            Value(QStringLiteral("SELECT ECSOID FROM Off_Per WHERE UniqueKey = '") + key + u'\''),
            QLatin1String(c.number));
        EXPECT_EQ(
            Value(QStringLiteral("SELECT LNAME FROM Off_Per WHERE UniqueKey = '") + key + u'\''),
            QLatin1String(c.lastName));
        EXPECT_EQ(Value(QStringLiteral("SELECT Statement FROM Off_Per WHERE UniqueKey = '") + key +
                        u'\''),
                  QLatin1String(c.statement));
        EXPECT_EQ(site_
                      .Rows(QStringLiteral("OFFENSE"),
                            QStringLiteral("SELECT ECSOID FROM Off_Veh ORDER BY UNIQUEKEY"))
                      .join(u' '),
                  QLatin1String(c.vehicles));
        if (c.logRows) {
            EXPECT_EQ(Value(QStringLiteral("SELECT FNAME FROM Off_Per WHERE UniqueKey = '") + key +
                            u'\''),
                      QString());
            EXPECT_EQ(
                Value(QStringLiteral("SELECT SSN FROM Off_Per WHERE UniqueKey = '") + key + u'\''),
                QString());
            // The audit event is 20 for sealing and 21 for expunging. Off_Log is emptied after
            // each case, so the count belongs to this case alone.
            const int code = QLatin1String(c.action) == u"actSealPerson" ? 20 : 21;
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT = %1 AND "
                                           "EVENT_TABLE = 'OFF_PER'")
                                .arg(code)),
                      QString::number(c.logRows));
        }
        EXPECT_TRUE(dialogs_.Shown().size() >= c.messages.size());
        // Each case starts from the same rows.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Log"));
        // The columns checked above are set back by hand for the persons and vehicles the cases
        // can change. N1 is missing here because its one case is refused. A new case that changes
        // other columns or rows needs them added to this list.
        for (const char* sql :
             {"UPDATE Off_Per SET ECSOID = 'MNI000300', ECSOID_BAK = 'MNI000300', LNAME = "
              "'HARLAN', FNAME = 'TREVOR', SSN = '123456789', Statement = 'I saw it' WHERE "
              "UniqueKey = 'S1'",
              "UPDATE Off_Per SET ECSOID = 'SEALED', ECSOID_BAK = 'SEALED', LNAME = '[SEALED]', "
              "FNAME = '', SSN = '123456789', Statement = 'I saw it' WHERE UniqueKey = 'X1'",
              "UPDATE Off_Veh SET ECSOID = 'MNI000300' WHERE UNIQUEKEY = 'VH1'",
              "UPDATE Off_Veh SET ECSOID = 'SEALED' WHERE UNIQUEKEY = 'VH2'"})
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql));
    }
    (void)before;
}

// ---------------------------------------------------------------------------
// The buttons.

TEST_F(ReportPersonsTest, ThePersonButtonsFollowTheReportTheUserAndThePerson) {
    // U1 is a suspect flagged as unknown, and A1 is an arrested suspect with an empty number.
    // Together with the seeded persons they separate the code, the unknown flag, the arrest and
    // the number as reasons for a button's state.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, CODE, LNAME, ECSOID, IsUnknown, arrest) "
                                 "VALUES ('U1', :No, :Report, 'S', 'UNKNOWN', 'NOLINK262', 1, 0), "
                                 "('A1', :No, :Report, 'S', 'ARRESTED', '', 0, 1)"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    const struct {
        const char* person;
        bool edit;  // the section open
        bool checkedOut;
        // Mark Arrested enabled and its caption, Link to MNI, CIC, Expunge/Seal.
        bool mark;
        // Null where Mark Arrested is disabled; the caption is then not checked.
        const char* caption;
        bool link, cic, expungeSeal;
    } cases[] = {
        {"S1", false, false, true, "Mark Arrested", false, true, true},
        {"S1", true, false, true, "Mark Arrested", false, true, true},
        {"A1", true, false, true, "Clear Arrest", true, true, true},
        {"V1", true, false, false, nullptr, true, true, true},
        {"V1", false, false, false, nullptr, false, true, true},
        {"U1", true, false, false, nullptr, true, false, false},
        {"X1", true, false, false, nullptr, false, true, true},
        {"S1", false, true, false, nullptr, false, true, true},
    };
    // Marking needs a known suspect and a report that is not checked out, but not an open section:
    // S1 can be marked in view mode, U1 not at all. Linking needs the section open and a person
    // without a real number, so A1 (empty), V1 and U1 (NOLINK) qualify, while S1 and the sealed X1
    // do not. V1 loses the button in view mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.person) + (c.edit ? " edit" : " view") +
                     (c.checkedOut ? " checked out" : ""));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET CHECKEDOUT = :Out"),
                      {{QStringLiteral("Out"), c.checkedOut ? 1 : 0}});
        Open(Number, [&](TfrmOffenseReport& editor) {
            if (c.edit) EditPersons(editor);
            ASSERT_TRUE(Select(c.person));
            EXPECT_EQ(Button(editor, "btnMarkArrested")->isEnabled(), c.mark);
            if (c.caption) {
                EXPECT_EQ(Button(editor, "btnMarkArrested")->text(), QLatin1String(c.caption));
            }
            EXPECT_EQ(Button(editor, "btnLinkToMNI")->isEnabled(), c.link);
            if (!c.checkedOut) {
                EXPECT_EQ(Button(editor, "btnCICPer")->isEnabled(), c.cic);
            }
            // It stays enabled on a checked-out report; there the action itself refuses, as the
            // "checked out" case of ExpungeAndSeal shows. For the unknown person U1 the button is
            // disabled.
            EXPECT_EQ(Button(editor, "btnExpungeSeal")->isEnabled(), c.expungeSeal);
            // The ampersand marks p as the button's Alt key, which the caption carries only while
            // the section is being edited.
            EXPECT_EQ(Button(editor, "btnExpungeSeal")->text(),
                      c.edit ? u"Ex&punge/Seal"_qs : u"Expunge/Seal"_qs);
            EXPECT_FALSE(Button(editor, "btnCICCheck")->isVisible());
            editor.QuitEditing();
        });
    }
}

// The report's only person is current from the start: no row change runs
// the rules, yet the buttons follow them when the editor shows and when the
// section opens.
TEST_F(ReportPersonsTest, ThePersonButtonsFollowTheRulesBeforeAnyRowChange) {
    const struct {
        const char* person;
        bool edit;
        bool mark, link;
    } cases[] = {
        {"S1", false, true, false},
        {"S1", true, true, false},
        {"V1", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.person) + (c.edit ? " edit" : " view"));
        // One person is left, which makes it the current row as soon as the report opens. Select
        // is deliberately not called in this test, because moving the row is what it wants to do
        // without.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("DELETE FROM Off_Per WHERE UNIQUEKEY <> :Key"),
                      {{QStringLiteral("Key"), QLatin1String(c.person)}});
        Open(Number, [&](TfrmOffenseReport& editor) {
            ASSERT_EQ(dtmOffense->tblOFF_PER.RecordCount(), 1);
            if (c.edit) EditPersons(editor);
            EXPECT_EQ(Button(editor, "btnMarkArrested")->isEnabled(), c.mark);
            EXPECT_EQ(Button(editor, "btnLinkToMNI")->isEnabled(), c.link);
            editor.QuitEditing();
        });
        // The other two persons were deleted for this case; the next one may need one of them.
        Reseed();
    }
}

TEST_F(ReportPersonsTest, TheRightToChangeReportsGovernsMarkArrested) {
    site_.Execute(
        QStringLiteral("UserAccess"),
        QStringLiteral("UPDATE AccessV4 SET LEVEL = 'LA' WHERE SECTION = 'OFFENSE_REPORTS'"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        EXPECT_FALSE(Button(editor, "btnMarkArrested")->isEnabled());
        dialogs_.Expect(MsgDlgType::Information,
                        QStringLiteral("USER: [TESTUSER] Has No Access Rights to Change OFFENSE "
                                       "REPORTS..."));
        // The handler is called directly, since a click on a disabled button does nothing. This
        // shows that the handler checks the right by itself and does not rely on the button's
        // state.
        editor.btnMarkArrestedClick();
    });
}

TEST_F(ReportPersonsTest, MarkArrestedAsksPostsWithItsAuditRowAndSwitchesItsCaption) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // V1 has code V, so the button is disabled and the handler has to be called directly to
        // reach its own check for a suspect.
        ASSERT_TRUE(Select("V1"));
        dialogs_.Expect(MsgDlgType::Error,
                        QStringLiteral("Person has to be a SUSPECT to mark arrested."));
        editor.btnMarkArrestedClick();

        ASSERT_TRUE(Select("S1"));
        // The first round answers no. The caption must stay as it was, but the flag taken for the
        // change is kept.
        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("Mark suspect [TREVOR Q HARLAN] as ARRESTED?"),
                        ModalResult::No);
        test::Click(Button(editor, "btnMarkArrested"));
        EXPECT_EQ(Button(editor, "btnMarkArrested")->text(), u"Mark Arrested");
        EXPECT_TRUE(editor.EditFlag().Active()) << "kept until the next quit";

        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("Mark suspect [TREVOR Q HARLAN] as ARRESTED?"),
                        ModalResult::Yes);
        test::Click(Button(editor, "btnMarkArrested"));
        EXPECT_EQ(Button(editor, "btnMarkArrested")->text(), u"Clear Arrest");
        EXPECT_EQ(Value(QStringLiteral("SELECT arrest FROM Off_Per WHERE UniqueKey = 'S1'")),
                  u"true");
        // One row after a no and a yes: the refused question wrote no audit row, and the confirmed
        // one wrote exactly one.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE KEY3 = 'MNI000300,S'")),
                  u"1");

        // The same button now works in the other direction, so its question and its caption follow
        // the person's stored state and not the number of clicks.
        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("Mark suspect [TREVOR Q HARLAN] as NOT ARRESTED?"),
                        ModalResult::Yes);
        test::Click(Button(editor, "btnMarkArrested"));
        EXPECT_EQ(Button(editor, "btnMarkArrested")->text(), u"Mark Arrested");
        EXPECT_EQ(Value(QStringLiteral("SELECT arrest FROM Off_Per WHERE UniqueKey = 'S1'")),
                  u"false");
        editor.QuitEditing();
        EXPECT_FALSE(editor.EditFlag().Active());
    });
}

// ---------------------------------------------------------------------------
// The person query.

TEST_F(ReportPersonsTest, ThePersonQueryReportsTheClientsAnswer) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        auto client = std::make_unique<TestCICClient>();
        // The reference is taken before the pointer is moved into the main window. The object
        // stays where it is, so the test can still set the answer and read the queries.
        TestCICClient& queries = *client;
        frmOFF->SetTervalaCIC(std::move(client));
        ASSERT_TRUE(Select("S1"));
        queries.answer = QStringLiteral("Q1");
        dialogs_.Expect(MsgDlgType::Information,
                        QStringLiteral("CIC Person Query has been successfully submitted."));
        editor.btnCICCheckClick();
        queries.answer.clear();
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("CIC Query submission error: \"no connection to the switch "
                                       "(errConfigError)\""));
        editor.btnCICCheckClick();
        // The failed submission was sent as well, with the same fields as the first one, so the
        // client must have been asked twice.
        EXPECT_EQ(queries.queries,
                  (QStringList{u"HARLAN|TREVOR|Q|||"_qs, u"HARLAN|TREVOR|Q|||"_qs}));
        // This gives up the client, and the reference above must not be used after it. The
        // recorded queries are therefore compared first.
        frmOFF->SetTervalaCIC(nullptr);
    });
}

// The query library's stand-in, from the site's library folder, in the main
// window's slot, with the switch on.
TEST_F(ReportPersonsTest, TheCICCheckSubmitsThroughTheQueryLibraryOnceItsUserLoggedIn) {
    // The library has to lie in the site's folder before the login and the queries below. Its path
    // is given with the ending .dll while the file placed is TervalaCIC.so, so the test also
    // relies on the name being mapped to the platform's.
    test::PlaceLibrary(test::BuildPath(TEST_STAND_IN_DIR "/TervalaCIC.so"),
                       QStringLiteral("TervalaCIC.so"));
    auto library =
        std::make_unique<TTervalaCICEx>(GetLibFolder() + QStringLiteral("TervalaCIC.dll"));
    TTervalaCICEx& queries = *library;
    Editor();  // the main window comes with it
    frmOFF->SetTervalaCIC(std::move(library));
    frmOFF->SetTervalaCICEnabled(true);
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        // The first click comes before the login on purpose: the library refuses it, and its
        // message and code must reach the user. The same click after Login succeeds, so the login
        // is the one thing that changed between them.
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("CIC Query submission error: \"No user is logged in. "
                                       "(errNoUserLoggedIn)\""));
        test::Click(Button(editor, "btnCICCheck"));
        ASSERT_TRUE(queries.Login());
        dialogs_.Expect(MsgDlgType::Information,
                        QStringLiteral("CIC Person Query has been successfully submitted."));
        test::Click(Button(editor, "btnCICCheck"));
    });
    // The main window keeps the switch and the client beyond the editor, so both are put back
    // here.
    frmOFF->SetTervalaCICEnabled(false);
    frmOFF->SetTervalaCIC(nullptr);
}

// ---------------------------------------------------------------------------
// Another workstation holds the report's flag.

TEST_F(ReportPersonsTest, AnExclusiveHolderRefusesThePersonActionsAndNothingIsWritten) {
    // The second user is added before the child starts, because the child asks for the flag under
    // personnel number 00300.
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    test::ChildProcess other(QStringLiteral("persons-other-workstation"),
                             {site_.Root(), QStringLiteral("flag"), QStringLiteral("00300")});
    ASSERT_EQ(other.ReadLine(), u"held");
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        // Each way into a change is called through its handler or action, not by a click, so that
        // a disabled button cannot hide a missing refusal. For Expunge/Seal the refusal has to
        // come before the menu opens, as nothing here would close one.
        const std::pair<const char*, std::function<void()>> actions[] = {
            {"opening", [&] { editor.EditAction(TReportSection::Persons)->trigger(); }},
            {"Mark Arrested", [&] { editor.btnMarkArrestedClick(); }},
            {"Expunge/Seal", [&] { editor.actExpungeSeal->trigger(); }},
            {"Expunge Person", [&] { editor.actExpungePerson->trigger(); }},
            {"CIC", [&] { editor.btnCICPerClick(); }},
        };
        for (const auto& [name, run] : actions) {
            SCOPED_TRACE(name);
            dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("is being exclusively edited"));
            run();
            // A refused flag must not stay active, or the next action in the list would start from
            // a different state than a user's first try.
            EXPECT_FALSE(editor.EditFlag().Active());
            EXPECT_FALSE(editor.xbIsEdit);
        }
    });
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Dump(), before);
}

TEST_F(ReportPersonsTest, MarkArrestedInViewModeKeepsTheFlagUntilTheNextQuit) {
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    // Each call runs a whole child process and waits for its end, so a flag it was granted is not
    // still held when the test goes on. The answer is "refused" while the editor has its flag and
    // "held" when the report is free.
    const auto ask = [this] {
        test::ChildProcess other(QStringLiteral("persons-other-workstation"),
                                 {site_.Root(), QStringLiteral("flag"), QStringLiteral("00300")});
        const QString answer = other.ReadLine();
        other.WriteLine(QStringLiteral("done"));
        EXPECT_EQ(other.Wait(), 0);
        return answer;
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        dialogs_.Expect(MsgDlgType::Confirmation, QStringLiteral("as ARRESTED?"), ModalResult::Yes);
        editor.btnMarkArrestedClick();
        // Marking ended with its post, yet the flag is still there without any section open.
        // QuitEditing below gives it back, and the same request then succeeds.
        EXPECT_EQ(ask(), u"refused");
        editor.QuitEditing();
        EXPECT_EQ(ask(), u"held");
    });
}

// A CIC view that raises (its forms do not exist yet) still gives the flag
// back, and its error is shown.
TEST_F(ReportPersonsTest, ARaisingCICViewStillReleasesTheFlag) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        // The text matched is the name of the routine that raises, which is part of the error
        // shown.
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("ShowCICList"));
        test::Click(Button(editor, "btnCICPer"));
        EXPECT_FALSE(editor.EditFlag().Active());
    });
}

// Edit/View writes the person's view event before the person editor shows.
TEST_F(ReportPersonsTest, ViewingAPersonWritesItsViewEventFirst) {
    QStringList logAtView;
    // The hook stands in for the person editor and reads the log at the moment it would show. If
    // the event were written later, the list would stay empty and the comparison below would fail.
    ViewOffensePerson.Install([&] {
        logAtView = site_.Rows(QStringLiteral("OFFENSE"),
                               QStringLiteral("SELECT KEY1, KEY2, KEY3, NOTE1, NOTE2, EVENT, "
                                              "EVENT_TABLE FROM Off_Log WHERE EVENT = 19"));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(Select("S1"));
        test::Click(Button(editor, "btnViewPer"));
        EXPECT_EQ(dtmOffense->TransEvents()->evTransOffPer.tvEVENT, NoPendingTransEvent);
    });
    // The installed function refers to a local variable of this test, so it has to be removed
    // before the test ends.
    ViewOffensePerson.Reset();
    // The second key is empty. The first note holds the field names, a carriage return and the
    // quoted captions, and the second note the quoted values in the same order: Lname, "Last
    // Name", "HARLAN".
    EXPECT_EQ(
        logAtView,
        QStringList{Number + QStringLiteral("||MNI000300,S|Lname,Fname,Mname\r\"Last "
                                            "Name\",\"First Name\",\"Middle "
                                            "Name\"|\"HARLAN\",\"TREVOR\",\"Q\"|19|OFF_PER")});
}

// ---------------------------------------------------------------------------
// The grid's colours.

TEST_F(ReportPersonsTest, TheCellsMarkJuvenilesUnlinkedAndArrestedPersons) {
    // A2 is linked and arrested with no birth date, so its red comes from the arrest alone. J1 was
    // born on 2014-01-01 and the report's date is 2026-03-10, which makes the person 12 at the
    // time. Both have real numbers, so the colour for unlinked persons cannot interfere.
    site_.Execute(
        QStringLiteral("OFFENSE"),
        QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                       "OffenseReportUniqueFKey, CODE, LNAME, ECSOID, DOB, arrest) VALUES "
                       "('A2', :No, :Report, 'S', 'CAUGHT', 'MNI000301', NULL, 1), "
                       "('J1', :No, :Report, 'S', 'YOUNG', 'MNI000302', '2014-01-01', 1)"),
        {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    // An invalid colour. A role for which the grid gives no colour converts to the same value, so
    // "none" in the table means that the cell keeps its default look.
    const QColor none;
    // The juvenile mark touches the age column alone: J1's age is yellow on red, while its name
    // shows the plain red of an arrest. In the age cell the juvenile colours therefore win over
    // the arrest's. Magenta for the unlinked V1 applies to both columns.
    const struct {
        const char* person;
        const char* column;
        QColor background, foreground;
    } cases[] = {
        {"S1", "CalcLNAME", none, none},        {"V1", "CalcLNAME", none, Qt::magenta},
        {"V1", "AGEONDATE", none, Qt::magenta}, {"A2", "CalcLNAME", none, Qt::red},
        {"A2", "AGEONDATE", none, Qt::red},     {"J1", "AGEONDATE", Qt::red, Qt::yellow},
        {"J1", "CalcLNAME", none, Qt::red},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        ui::DBGrid& grid = *editor.Grid(TReportSection::Persons);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.person) + " " + c.column);
            ASSERT_TRUE(Select(c.person));
            // RecNo counts from 1 and the model's rows from 0, hence the subtraction. The column
            // is looked up by field name, so the test does not depend on the order of the grid's
            // columns.
            const QModelIndex cell = grid.model()->index(
                dtmOffense->tblOFF_PER.RecNo() - 1, grid.Model().ColumnOf(QLatin1String(c.column)));
            EXPECT_EQ(grid.model()->data(cell, Qt::BackgroundRole).value<QColor>(), c.background);
            EXPECT_EQ(grid.model()->data(cell, Qt::ForegroundRole).value<QColor>(), c.foreground);
        }
        EXPECT_FALSE(grid.model()->data(grid.model()->index(0, 0), Qt::DisplayRole).isNull());
    });
}

// ---------------------------------------------------------------------------
// Keys.

TEST_F(ReportPersonsTest, AltDInPersonsReachesThePersonsDeleteOnly) {
    // Gives another section a row that could be deleted. If Alt+D reached that section's delete
    // button, this row would be at risk, and the count at the end checks that it is still there.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, FSN) VALUES ('C1', :No, :Report, "
                                 "'812.014')"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        EditPersons(editor);
        ASSERT_TRUE(Select("V1"));
        // V1 has no CIC entry, so this is the first question asked. The answer no ends the delete,
        // which is why all three persons are counted at the end.
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("DELETE PERSON: [BROWN, ANN Q]"),
                        ModalResult::No);
        // Taken before the key press, so that the wait below looks for a dialog beyond those
        // already shown.
        const std::size_t shown = dialogs_.Shown().size();
        QTest::keyClick(editor.Grid(TReportSection::Persons), Qt::Key_D, Qt::AltModifier);
        // A mnemonic clicks its button a moment later, as the button shows it pressed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs_.Shown().size() > shown; }, 5000));
    });
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Afss")), u"1");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM Off_Per")), u"3");
}

// ---------------------------------------------------------------------------
// Linking to the master name index, with the build's stand-in libraries.

namespace {

// Runs on the demo site with its own reports, not on the rows seeded above. The constructor
// installs the real link routine; the destructor removes it and the handler for the search form,
// so that neither reaches a later test.
class DemoPersonLinkTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    DemoPersonLinkTest() { InstallOffensePersonLink(); }
    ~DemoPersonLinkTest() override {
        LinkPersonToMasterNameIndex.Reset();
        ui::ClearModalHandler(QStringLiteral("TfrmMNISearch"));
    }
    // Inside this class the name hides the constant at the top. The number is looked up by the
    // report's description, so the test does not depend on how the demo data is numbered.
    QString Number() {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen "
                                  "vehicle'"))
            .toString()
            .trimmed();
    }
};

}  // namespace

TEST_F(DemoPersonLinkTest, AnUnlinkedPersonIsLinkedAndALinkedOneIsRefused) {
    const QString number = Number();
    // The link button is enabled only for a person without a real number, so the demo's HARLAN is
    // given a NOLINK one first.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Per SET ECSOID = 'NOLINK2617' WHERE LNAME = 'HARLAN' "
                                 "AND OFFENSENO = :No"),
                  {{QStringLiteral("No"), number}});
    const QString rows =
        QStringLiteral("SELECT ECSOID, LNAME, FNAME FROM Off_Per ORDER BY UNIQUEKEY");
    const QStringList before = site_.Rows(QStringLiteral("OFFENSE"), rows);
    // Plays the user in the search form: the start of a last name and no first name, then the row
    // HARPER and Select. "HARP" does not match HARLAN, so the person picked has another name than
    // the one in the report, and the change can be seen.
    ui::SetModalHandler(QStringLiteral("TfrmMNISearch"), [](QDialog& form) {
        test::Type(form, "edtLastName", u"HARP"_qs);
        test::Type(form, "edtFirstName", {});
        test::Click(form, "btnSearch");
        test::SelectRow(form, "grdNames", u"HARPER"_qs);
        test::Click(form, "btnSelect");
        return form.result();
    });
    // Linking replaces the last name as well, so afterwards the row can no longer be found as
    // HARLAN. Its key is kept for the last check.
    const QString harlan =
        site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT UniqueKey FROM Off_Per WHERE LNAME = 'HARLAN' AND "
                                  "OFFENSENO = :No"),
                   {{QStringLiteral("No"), number}})
            .toString();
    // The finished report is offered back first.
    dialogs_.Expect(MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    ModalResult::Yes);
    Open(number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Persons)->trigger();
        ASSERT_TRUE(
            dtmOffense->tblOFF_PER.Locate(QStringLiteral("LNAME"), QStringLiteral("HARLAN")));
        QAbstractButton* link = editor.SectionButton("btnLinkToMNI");
        ASSERT_TRUE(link->isEnabled());
        // Without the library: its error, and the row as it was.
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("MasterIndexLib.so"));
        test::Click(link);
        EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), rows), before);
        EXPECT_TRUE(link->isEnabled()) << "the person is still unlinked";

        // The libraries are placed while the editor stays open, and the same button then works. A
        // failed load must therefore not be remembered; the next click has to try again.
        test::PlaceStandIns();
        test::Click(link);
        EXPECT_EQ(dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("ECSOID")).AsString(),
                  u"MNI000124");
        EXPECT_FALSE(link->isEnabled());

        dialogs_.Expect(MsgDlgType::Information,
                        QStringLiteral("Person is already linked to a MNI record."));
        // The button is now disabled, so the handler is called directly to reach its own refusal.
        editor.btnLinkToMNIClick();
    });
    // Looked up by the key kept from before, with the editor closed: the same row must now hold
    // both the new number and the name from the index.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT LNAME FROM Off_Per WHERE ECSOID = 'MNI000124' AND "
                                        "UniqueKey = :Key"),
                         {{QStringLiteral("Key"), harlan}})
                  .toString()
                  .trimmed(),
              u"HARPER");
}
