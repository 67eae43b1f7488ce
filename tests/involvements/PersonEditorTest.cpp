// The person editor inside the real report editor: adding, showing, closing
// and saving, and the laptop's refusal to add without the name index.
#include "involvements/fmOff_Person.h"
#include "offense/dmOffense.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpellingDialog.h"
#include "tests/involvements/PersonEditorSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("K") + Number;

class PersonEditorTest : public test::PersonEditorFixture<test::TestSite> {
protected:
    PersonEditorTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10'"));
    }
    QString Persons() {
        QStringList rows;
        const auto result = site_.Query(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT ECSOID, ECSOID_BAK, LNAME, FNAME, MNAME, ISUNKNOWN, CODE, "
                           "OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey FROM Off_Per ORDER BY "
                           "ECSOID"));
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < result->ColumnCount(); ++c)
                row << result->Value(r, c).toString().trimmed();
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }
    static QString NoLink(int sequence) {
        return QStringLiteral("NOLINK") +
               FormatDateTime(QStringLiteral("yyyy"), Date()).mid(2, 2) +
               QString::number(sequence);
    }
};

}  // namespace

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
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.EditMode().count(emInvolvement));
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("W"));
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [this](TfrmOffenseReport&) {
        AddOffensePerson(ReportKey, QStringLiteral("U"));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
    EXPECT_EQ(Persons(), QStringList({NoLink(1), NoLink(1), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("true"), QStringLiteral("W"), Number, Number,
                                      ReportKey})
                             .join(u'|'));
}

TEST_F(PersonEditorTest, CancelledAndFailedSavesLeaveNoRow) {
    // Cancel changes: no row, though the number was drawn.
    OnPersonEditor([](TfrmOff_Person& form) { form.actCancelChanges->trigger(); });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons(), QString());

    // A failing save keeps the form open with the row pending; the retry
    // writes it once.
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write 1 failed"));
    OnPersonEditor([this](TfrmOff_Person& form) {
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("V"));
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
    EXPECT_EQ(Persons().count(u'\n'), 0);
    EXPECT_TRUE(Persons().contains(u"|V|"));
}

// Links posted while a person is added carry its key: cancelling the person
// removes them, either side of a relationship, and leaves other persons' links.
TEST_F(PersonEditorTest, ACancelledNewPersonTakesItsLinksWithIt) {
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
        const QString key = form.GetPersonKey();
        ASSERT_FALSE(key.isEmpty());
        const auto add = [this, &key](const char* sql) {
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql),
                          {{QStringLiteral("Key"), key}});
        };
        add("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID) VALUES "
            "('X1', :Key, 'OTHER'), ('X2', 'OTHER', :Key), ('X3', 'OTHER', 'THIRD')");
        add("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID) VALUES "
            "('C1', :Key, 'CH'), ('C2', 'OTHER', 'CH')");
        add("INSERT INTO Off_WeaponXref (UNIQUEKEY, WEAPONID, LINK, LINKTYPE) VALUES "
            "('W1', 'WP', :Key, 'P'), ('W2', 'WP', 'OTHER', 'P')");
        EXPECT_EQ(links().size(), 7);
        form.actCancelChanges->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons(), QString());
    EXPECT_EQ(links(), QStringList({QStringLiteral("X3"), QStringLiteral("C2"),
                                    QStringLiteral("W2")}));
}

namespace {

class MobilePersonEditorTest : public test::MobileOffenseTest {
protected:
    MobilePersonEditorTest() { fmOff_Person::InstallPersonEditor(); }
    ~MobilePersonEditorTest() override {
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
    }
};

}  // namespace

TEST_F(MobilePersonEditorTest, ALaptopThatWouldLinkSaysSoAndAddsNothing) {
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(ReportKey);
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
    PersonGuardTest() {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME, FNAME, ECSOID) VALUES "
                                     "('P1', :No, :Report, 'V', 'BROWN', 'ANN', 'NOLINK261')"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    }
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
        site_.Execute(QStringLiteral("ARREST"),
                      QStringLiteral("INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, "
                                     "OffenseReportPersonUniqueFKey, ArrestNo) VALUES ('A1-P1', "
                                     "'KA1', 'P1', 'A1')"));
    }
    // Runs the steps in the editor of P1, opened as the persons section would.
    void OnP1(const std::function<void(TfrmOff_Person&)>& steps) {
        OnPersonEditor(steps);
        Open(Number, [](TfrmOffenseReport&) {
            ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                      QStringLiteral("P1")));
            ViewOffensePerson();
        });
    }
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

constexpr int Begin = core::TaskDialogRequest::FirstCustomResult;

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
    void Run(Rights rights) {
        if (rights != NoArrestRights)
            Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
        if (rights == EditAndApprove)
            Grant(QStringLiteral("ARREST_APPROVE"), QStringLiteral("FA"), QStringLiteral("ARREST"));
        for (const GuardCase& c : GuardCases) {
            if (c.rights != rights) continue;
            SCOPED_TRACE(c.name);
            Arrest(QLatin1String(c.finished), QLatin1String(c.approved), QLatin1String(c.status));
            if (c.confirmation)
                dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"),
                                    c.confirmation);
            if (c.refusal) dialogs_.ExpectTask(QLatin1String(c.refusal), 1);
            OnP1([&c](TfrmOff_Person& form) {
                dtmOffense->SetUcrOverride(c.override_);
                EXPECT_EQ(form.CheckLinkedArrestReports(), c.passes);
                EXPECT_EQ(form.UpdateLinkedArrestReportsOnPost, c.updateOnPost);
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

TEST_F(PersonGuardTest, TheSaveUnapprovesTheArrestReportWithThePersonOrNotAtAll) {
    Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Grant(QStringLiteral("ARREST_APPROVE"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Arrest(QStringLiteral("X"), QStringLiteral("X"), QString());
    const QStringList arrests = ArrestRows();
    const QString person = site_.Rows(QStringLiteral("OFFENSE"),
                                      QStringLiteral("SELECT * FROM Off_Per")).join(u'\n');
    int failures = 0;
    // The person row, the arrest report and its three audit rows.
    const int SaveWrites = 5;
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"),
                        core::TaskDialogRequest::FirstCustomResult);
    OnP1([&](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        ASSERT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("LNAME")).SetAsString(
            QStringLiteral("GREEN"));
        for (int k = 1; k <= SaveWrites; ++k) {
            SCOPED_TRACE(k);
            db::FailSiteWriteForTesting(k);
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
            form.close();
            db::FailSiteWriteForTesting(0);
            ASSERT_TRUE(form.isVisible());
            ++failures;
            EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Edit);
            EXPECT_EQ(ArrestRows(), arrests);
            EXPECT_EQ(ArrestLog(), QStringList());
            EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Off_Per"))
                          .join(u'\n'),
                      person);
        }
    });
    // Every write of the save failed once, then all went through together.
    EXPECT_EQ(failures, SaveWrites);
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
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, "
                                 "Priority) VALUES ('X1', 'P1', 'S1', 1)"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, "
                                 "Priority) VALUES ('C1', 'P1', 'CH1', 1)"));
    const auto links = [this] {
        return site_.Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT (SELECT COUNT(*) FROM Off_PerXref) * 10 + "
                                          "(SELECT COUNT(*) FROM Off_PerChargeXref)"))
            .toInt();
    };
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
            form.UpdatePersonTypeLayout();
            // The rows are hidden at once but still stored.
            EXPECT_EQ(links(), 11);
            if (c.answer == core::ModalResult::Yes) {
                EXPECT_TRUE(dtmOffense->tblOffPerXref.IsEmpty());
            }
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
    add("J1", "2015-01-01", "NOLINK262", "YOUNG");
    add("J2", "2015-01-01", "MNI000123", "YOUNGER");
    add("A1", "1980-01-01", "MNI000124", "ADULT");
    add("S1", "1980-01-01", "SEALED", "[SEALED]");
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
    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    other->Execute(QStringLiteral(
        "CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.Off_Per.P1] (DatabaseName VARCHAR(30))"));
    dialogs_.Expect(core::MsgDlgType::Error, QString());
    OnP1([](TfrmOff_Person& form) {
        form.actEditInvolvement->trigger();
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
        EXPECT_EQ(form.EditMode().count(emInvolvement), 0u);
        EXPECT_FALSE(form.gbInvolvement->isEnabled());
    });
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_TRUE(dialogs_.Shown().front().text.contains(u"P1") ||
                dialogs_.Shown().front().text.contains(u"lock", Qt::CaseInsensitive))
        << dialogs_.Shown().front().text.toStdString();
}

TEST_F(PersonGuardTest, AnArrestReportHeldExclusivelyElsewhereRefusesAndKeepsNoFlag) {
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    Grant(QStringLiteral("ARREST_REPORTS"), QStringLiteral("FA"), QStringLiteral("ARREST"));
    Arrest(QStringLiteral("X"), QString(), QString());
    const int Begin = core::TaskDialogRequest::FirstCustomResult;
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    dialogs_.ExpectTask(QStringLiteral("OTHER USER (Call No: 301)"), 1);
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    OnP1([](TfrmOff_Person& form) {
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
    switchFile.remove();
    QString user;
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("Spell checking is not available: no dictionary is installed."));
    OnP1([&user](TfrmOff_Person& form) {
        user = form.UserName();
        EXPECT_FALSE(form.actSpellCheck->isEnabled());
        form.actEditStatement->trigger();
        EXPECT_TRUE(form.actSpellCheck->isEnabled());
        form.pcPerson->setCurrentWidget(form.tsPerson);
        EXPECT_FALSE(form.actSpellCheck->isEnabled());
        form.pcPerson->setCurrentWidget(form.tsStatement);
        form.actSpellCheck->trigger();
        form.actCancelChanges->trigger();
    });

    ASSERT_TRUE(switchFile.open(QIODevice::WriteOnly));
    switchFile.write("[Dictionary]\nName=en_US\n");
    switchFile.close();
    OnP1([](TfrmOff_Person& form) {
        form.actEditStatement->trigger();
        form.actSpellCheck->trigger();
        EXPECT_EQ(form.memStatement->toPlainText(), u"the scene of Zorbly");
    });
    ui::ClearModalHandler(QStringLiteral("ui::SpellingDialog"));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT Statement FROM Off_Per WHERE UNIQUEKEY = 'P1'")),
              QStringList({QStringLiteral("the scene of Zorbly")}));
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
    QString choice;  // empty: the dialog is cancelled
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&choice](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        EXPECT_EQ(dialog.windowTitle(), u"Offense Weapons");
        EXPECT_FALSE(dialog.btnExtra->isEnabled());
        if (choice.isEmpty()) {
            test::Click(dialog.btnCancel);
        } else {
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
        test::Click(form.btnEditWeapon);
        test::Click(form.btnDeleteWeapon);
        test::Click(form.btnAddWeapon);
        EXPECT_EQ(links(), QStringList());
        choice = QStringLiteral("WP1");
        test::Click(form.btnAddWeapon);
        EXPECT_EQ(links(), QStringList({QStringLiteral("WP1|P1|P|") + Number}));
        choice = QStringLiteral("WP2");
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
    OnP1([&](TfrmOff_Person& form) {
        form.actEditAdditionalInfo->trigger();
        test::Click(form.btnDeleteWeapon);
        EXPECT_EQ(links().size(), 1);
        test::Click(form.btnDeleteWeapon);
        EXPECT_EQ(links(), QStringList());
    });
    ui::ClearModalHandler(QStringLiteral("ui::LookupDialog"));
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY FROM OFF_WEAPON ORDER BY 1")),
              QStringList({QStringLiteral("WP1"), QStringLiteral("WP2")}));
}
