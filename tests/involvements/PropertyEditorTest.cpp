// The property editor inside the real report editor: showing, the closing
// checks, the code and recovery rules, adding, cancelling, saving in one
// transaction, the pawn checks after the commit, the masked names, and the
// refusals when another workstation holds the report or the item.
#include "involvements/fmOFF_PRP.h"

#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Modal.h"
#include "tests/involvements/InvolvementEditorSite.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A report of 5/1/2026 with two adults and a juvenile, and three items: I1
// a stolen laptop, I2 stolen and recovered jewelry, I3 stolen jewelry with a
// confirmed pawn hit. Two pawned items wait for serials the tests enter.
class PropertyEditorTest : public test::InvolvementEditorTest<TfrmOFF_PRP> {
protected:
    // The rows here are the starting state that later expectations count from: three items in
    // Off_Prp, and one Pawn_Hit row that belongs to I3.
    PropertyEditorTest() : InvolvementEditorTest("TfrmOFF_PRP", "Off_Prp") {
        // On the occurrence date P1 is 46, P2 is 50 and P3, born 2014-03-04, is 12, so P3 is the
        // one the mask tests look for.
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-05-01'"));
        // The names are untidy on purpose of the mask tests' expectations: ' doe ', 'jane', 'q'
        // must come out as "DOE JANE Q", so blanks are trimmed and letters raised, and P2's empty
        // middle name must leave no trailing blank in "ROE JR RICK".
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "TITLE, FNAME, MNAME, DOB) VALUES "
                "('P1', :No, :Report, 'V', ' doe ', NULL, 'jane', 'q', '1980-02-03'), "
                "('P2', :No, :Report, 'W', 'ROE', 'JR', 'RICK', '', '1975-06-07'), "
                "('P3', :No, :Report, 'S', 'KIDD', NULL, 'TIM', NULL, '2014-03-04')");
        // I2 already carries both a recovered date and a value, which the code rules must either
        // keep or empty. I1 has neither, so a date found there later was put in by the editor.
        Execute("OFFENSE",
                "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, FK_PropertyType, DESCRIPT, "
                "SERNO, RECOVERED, VALRECOVER, QUANTITY) VALUES "
                "('I1', :No, 'S', 'PT3', 'LAPTOP', 'SN-1', NULL, NULL, 1), "
                "('I2', :No, '*', 'PT2', 'RING', NULL, '2026-04-20', 50, 1), "
                "('I3', :No, 'S', 'PT2', 'NECKLACE', 'NK-9', NULL, NULL, 1)");
        Execute("CFG",
                "INSERT INTO CfgPropertyType (UniqueKey, Description, Include, Vehicle) VALUES "
                "('PT1', 'Truck', 1, 1), ('PT2', 'Jewelry', 1, 0), "
                "('PT3', 'Computer hardware', 1, 0), ('PT4', 'Retired', 0, 0)");
        Execute("CFG",
                "INSERT INTO NCICCODE (UNIQUEKEY, DESCRIPT, NCICCODE) VALUES "
                "('N1', 'Jewelry', 'JEWL'), ('N2', 'Computer', 'COMP')");
        // Numbers the keys CH1 to CH7 across all groups. The choice's id is bound twice in the
        // statement, as ChoiceID and as Priority, so the choices of a group rank in id order.
        int key = 0;
        for (const auto& [group, id, text] : std::initializer_list<std::tuple<int, int, const char*>>{
                 {34, 34001, "Cocaine"}, {35, 35001, "Grams"}, {50, 50001, "Possessing"},
                 {108, 108001, "NEW"}, {108, 108002, "UNDER REVIEW"},
                 {108, 108003, "CONFIRMED"}, {108, 108004, "CLEARED"}})
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                                         "LongDescr, Include, [Default], Priority) VALUES (:Key, "
                                         ":Group, :Id, :Text, 1, 0, :Id)"),
                          {{QStringLiteral("Key"), QStringLiteral("CH%1").arg(++key)},
                           {QStringLiteral("Group"), group},
                           {QStringLiteral("Id"), id},
                           {QStringLiteral("Text"), QLatin1String(text)}});
        // SortOrder decides the order in the location list, so HOME is expected at index 0 and the
        // list holds exactly these two.
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgLookupChoices (UniqueKey, LookupName, StoreValue, DisplayValue, "
                "SortOrder) VALUES ('L1', 'OffenseReportPropertyLocationCode', 'HOME', "
                "'Residence', 1), ('L2', 'OffenseReportPropertyLocationCode', 'CAR', 'Vehicle', 2)");
        Execute("RMS",
                "INSERT INTO CfgPropertyFirearmChoices (UniqueKey, ListName, StoreValue, "
                "DisplayValue, SortOrder) VALUES ('F1', 'TYPE', 'PI', 'Pistol', 1), "
                "('F2', 'FINISH', 'BL', 'Blued', 1)");
        // HitStatus 108003 is the id of the choice "CONFIRMED" entered above; the pawn group must
        // show that text and not the number.
        Execute("PAWN",
                "INSERT INTO Pawn_Hit ([DATE], [TIME], DESCRIPT, HITTEXT, UNIQUEKEY, OffPropKey, "
                "HitStatus, PawnRepNo) VALUES ('2026-05-02', '10:00', 'HIT', 'TEXT', 'H1', 'I3', "
                "108003, 'PR-77')");
        // The doubled quote is SQL escaping: PP2's stored serial is O'BRIEN-7 with one apostrophe.
        // Nothing matches these two rows until a test saves an item with one of their serials.
        Execute("PAWN",
                "INSERT INTO PAWN_PRP (UniqueKey, PAWNTICKNO, SERNO, FK_PropertyType, DESCRIPT, "
                "BRAND, MODELNO, OAN) VALUES ('PP1', 'T-100', 'SN-NEW', 'PT3', 'LAPTOP', 'ACER', "
                "'A5', NULL), ('PP2', 'T-101', 'O''BRIEN-7', 'PT2', 'RING', NULL, NULL, NULL)");
        fmOFF_PRP::InstallPropertyEditor();
    }
    // Undoes the installation made at the end of the constructor, so that the hook does not stay
    // set once this fixture is gone.
    ~PropertyEditorTest() override { EditProperty.Reset(); }

    // Opens the report and the editor on item Key (none: as the add does);
    // the steps run in the shown editor, which they may leave open.
    void OnProperty(TTvPropertyAction action, const QString& key,
                    const std::function<void(TfrmOFF_PRP&)>& steps) {
        // The first function opens the editor and the second drives it. Both run inside OnEditor,
        // so what a test captures by reference, such as a saved key, is filled by the time
        // OnProperty returns.
        OnEditor(
            [&] {
                if (!key.isEmpty()) {
                    // A failed ASSERT leaves only this lambda, so with an unknown key the editor
                    // is not opened on whatever item happens to be current.
                    ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UniqueKey"), key));
                }
                EditProperty(action, Number);
                // Read after EditProperty has returned, so it tells where the dataset stands once
                // the editor has closed, not where it stood at the Locate.
                current_ =
                    dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("UniqueKey")).AsString();
            },
            steps);
    }
    // Reads the database itself and not the open dataset. A result that is no number counts as 0,
    // as toInt gives that on failure.
    int Count(const char* database, const char* sql) const {
        return site_.Value(QLatin1String(database), QLatin1String(sql)).toInt();
    }
    // An item still in Insert state is not counted, which lets the tests tell a pending item from
    // a posted one.
    int Items() const { return Count("OFFENSE", "SELECT COUNT(*) FROM Off_Prp"); }
    // The item keys of the hits made during a test. The fixture's own H1 is left out, so an empty
    // list means that the save added no hit.
    QStringList Hits() const {
        return site_.Rows(QStringLiteral("PAWN"),
                          QStringLiteral("SELECT OffPropKey FROM Pawn_Hit WHERE UNIQUEKEY <> 'H1' "
                                         "ORDER BY OffPropKey"));
    }
    // Refers to the field of whichever record is current, so it follows the cursor. Writes change
    // the pending record only; callers therefore use it in Insert state or after Edit().
    static db::Field& Item(const char* name) {
        return dtmOffense->tblOFF_PRP.FieldByName(QLatin1String(name));
    }
    // A complete new item of that code: article, description and serial.
    static void Fill(const char* code, const char* serial) {
        // Setting the fields directly goes round the controls, so no combo or edit event runs. A
        // null serial leaves SERNO untouched, for tests that type it into the edit instead.
        Item("CODE").SetAsString(QLatin1String(code));
        Item("FK_PropertyType").SetAsString(QStringLiteral("PT3"));
        Item("DESCRIPT").SetAsString(QStringLiteral("TABLET"));
        if (serial) Item("SERNO").SetAsString(QString::fromUtf8(serial));
    }
    // Picks a code as a user would. The search is by the item's data, such as "S", not by its
    // shown text "S - STOLEN".
    static void ChooseCode(TfrmOFF_PRP& form, const QString& code) {
        form.cboCode->setFocus();
        const int index = form.cboCode->findData(code);
        ASSERT_GE(index, 0) << code.toStdString();
        form.cboCode->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // handler behind the code rules would not run without this.
        Q_EMIT form.cboCode->activated(index);
        // Moving the focus away makes the combo handle its exit, as it would when the user goes on
        // to the next control.
        form.edtDescription->setFocus();
    }
    // The keys go in at the edit's current cursor or over its selection. With an empty text the
    // call only moves the focus, which callers use before selectAll.
    static void Type(QWidget* control, const QString& text) {
        control->setFocus();
        QTest::keyClicks(control, text);
    }

    // The report's current item after the editor's re-read.
    QString current_;
};

}  // namespace

TEST_F(PropertyEditorTest, ViewingShowsTheItemDisabledAndClosesWithoutAsking) {
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        EXPECT_EQ(form.windowTitle(), u"Offense Report Property Add/View");
        EXPECT_FALSE(form.tsProperty->isEnabled());
        EXPECT_FALSE(form.gbRecovery->isEnabled());
        EXPECT_EQ(form.btnExit->text(), u"E&xit");
        EXPECT_EQ(form.edtDescription->text(), u"LAPTOP");
        EXPECT_EQ(form.cboCode->currentText(), u"S - STOLEN");
        EXPECT_EQ(form.cboCode->itemText(0), u"* - STOLEN & RECOVERED");
        EXPECT_EQ(form.dlcbArticle->currentText(), u"COMPUTER HARDWARE");
        EXPECT_EQ(form.cboTheftLocation->count(), 2);
        EXPECT_EQ(form.cboTheftLocation->itemData(0).toString(), u"HOME");
        // Edit mode alone is not a change: the button now reads as saving, yet leaving with
        // nothing typed must bring no question and no audit row.
        test::Click(form.btnEdit);
        EXPECT_TRUE(form.tsProperty->isEnabled());
        EXPECT_EQ(form.btnExit->text(), u"Save && E&xit");
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(dialogs_.Shown().empty());
    EXPECT_EQ(AuditRows(), 0);
    EXPECT_EQ(current_, u"I1");
}

TEST_F(PropertyEditorTest, TheClosingChecksWarnAndPostNothing) {
    // Each case leaves out one required value; a null means that the field is not set. The third
    // has code and article but no RECOVERED. Its star is written to the field, not picked in the
    // combo, so today's date is not filled in and the check has something to refuse.
    const struct {
        const char* code;
        const char* article;
        const char* warning;
    } cases[] = {
        {nullptr, "PT3", "A PROPERTY CODE MUST BE SELECTED!"},
        {"S", nullptr, "An ARTICLE TYPE MUST BE SELECTED!"},
        {"*", "PT3", "A RECOVERED DATE MUST BE SELECTED!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        dialogs_.Expect(core::MsgDlgType::Warning, QLatin1String(c.warning));
        // The expected warning is registered before the editor opens, because the click that
        // raises it happens inside this call.
        OnProperty(TTvPropertyAction::paAdd, QString(), [&](TfrmOFF_PRP& form) {
            EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Insert);
            if (c.code) Item("CODE").SetAsString(QLatin1String(c.code));
            if (c.article) Item("FK_PropertyType").SetAsString(QLatin1String(c.article));
            test::Click(form.btnExit);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Insert);
            // The refused exit has left the item pending in Insert state, so the form is closed by
            // cancelling. The counts below then show that neither click stored anything.
            test::Click(form.btnCancel);
            EXPECT_FALSE(form.isVisible());
        });
        EXPECT_EQ(Items(), 3);
        EXPECT_EQ(AuditRows(), 0);
    }
}

TEST_F(PropertyEditorTest, TheCodeRulesTheRecoveryDateValueAndGroup) {
    // Holds the clock still, so that "today" in the first case is 2026-05-06 whenever the test
    // runs.
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(10, 30, 0, 0));
    // The second and third cases start from I2's 2026-04-20 and 50 and must lose both. The fourth
    // picks the star again on an item already recovered: its date must stay 2026-04-20 and not
    // become 2026-05-06.
    const struct {
        const char* key;
        const char* code;
        const char* recovered;  // stored afterwards
        const char* value;
        bool group;
    } cases[] = {
        {"I1", "*", "2026-05-06", "", true},  // today
        {"I2", "S", "", "", false},           // both emptied
        {"I2", "M", "", "", false},
        {"I2", "*", "2026-04-20", "50", true},  // kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.code);
        const QString key = QLatin1String(c.key);
        OnProperty(TTvPropertyAction::paView, key, [&](TfrmOFF_PRP& form) {
            test::Click(form.btnEdit);
            ChooseCode(form, QLatin1String(c.code));
            EXPECT_EQ(form.gbRecovery->isEnabled(), c.group);
            test::Click(form.btnExit);
            EXPECT_FALSE(form.isVisible());
        });
        // The first ten characters are the date without its time; an emptied field compares as an
        // empty text.
        EXPECT_EQ(Stored(key, "RECOVERED").left(10), QLatin1String(c.recovered));
        // Drops the decimals, so 50 matches however many the database returns: "50.0000" gives
        // "50", and an empty value stays empty.
        EXPECT_EQ(Stored(key, "VALRECOVER").section(u'.', 0, 0), QLatin1String(c.value));
        EXPECT_EQ(Stored(key, "CODE"), QLatin1String(c.code));
        // Puts I2 back after each case. Without it the fourth case would start with no date and
        // value and could not show that they are kept.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Prp SET CODE = '*', RECOVERED = '2026-04-20', "
                                     "VALRECOVER = 50 WHERE UNIQUEKEY = 'I2'"));
    }
}

TEST_F(PropertyEditorTest, RecoveringOpensWithTheStarAndTodayAndNeedsNothingMore) {
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(10, 30, 0, 0));
    OnProperty(TTvPropertyAction::paRecover, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        // No click on btnEdit comes before this: opening with paRecover has itself started the
        // edit and filled in both fields.
        EXPECT_EQ(Item("CODE").AsString().trimmed(), u"*");
        // The clock stands at 10:30, but the expected value is the bare date, so the time of day
        // must not be stored with it.
        EXPECT_EQ(Item("RECOVERED").AsDateTime(), EncodeDate(2026, 5, 6));
        EXPECT_TRUE(form.gbRecovery->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), form.dtpRecovered);
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(dialogs_.Shown().empty());
    EXPECT_EQ(Stored(QStringLiteral("I1"), "CODE"), u"*");
    EXPECT_EQ(AuditRows(), 1);
}

TEST_F(PropertyEditorTest, AddAdditionalChecksThePendingItemFirst) {
    // One warning is expected for two clicks on btnAddAdditional: the first finds no article, the
    // second finds the item complete.
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("An ARTICLE TYPE MUST BE SELECTED!"));
    OnProperty(TTvPropertyAction::paAdd, QString(), [this](TfrmOFF_PRP& form) {
        EXPECT_EQ(Item("OFFENSENO").AsString().trimmed(), Number);
        // The test sets neither this field nor the report number; the editor fills both when it
        // starts an item, and they are checked again on the second one.
        EXPECT_EQ(Item("PropertyType").AsInteger(), 40001);
        Item("CODE").SetAsString(QStringLiteral("F"));
        test::Click(form.btnAddAdditional);
        // The failing item stays, nothing is added.
        EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Insert);
        EXPECT_EQ(Item("CODE").AsString().trimmed(), u"F");
        EXPECT_EQ(Items(), 3);
        // Supplies what the warning asked for on the same pending item. The next click posts it,
        // raising the stored count from 3 to 4, and starts an empty item.
        Fill("F", nullptr);
        test::Click(form.btnAddAdditional);
        EXPECT_EQ(Items(), 4);
        EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Insert);
        EXPECT_TRUE(Item("CODE").IsNull());
        EXPECT_EQ(Item("OFFENSENO").AsString().trimmed(), Number);
        EXPECT_EQ(Item("PropertyType").AsInteger(), 40001);
        // "&Cancel" discards this one only.
        test::Click(form.btnCancel);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Items(), 4);
    // Looks in the table for what the dataset showed, and also for the foreign key to the report,
    // which the test never sets. Finding exactly one row proves that the cancelled second item
    // left nothing behind.
    EXPECT_EQ(Count("OFFENSE",
                    "SELECT COUNT(*) FROM Off_Prp WHERE CODE = 'F' AND "
                    "PropertyType = 40001 AND OFFENSENO = 'SO26OFF000001' AND "
                    "OffenseReportUniqueFKey = 'KSO26OFF000001'"),
              1);
    // Two items were started but one was saved, so there is one audit row.
    EXPECT_EQ(AuditRows(), 1);
}

TEST_F(PropertyEditorTest, AStarInTheReleasedDateGivesNow) {
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(14, 5, 0, 0));
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        test::Click(form.btnEdit);
        // The star is taken as it is typed: the field already holds the current time before the
        // focus moves.
        Type(form.edtReleasedDateTime, QStringLiteral("*"));
        EXPECT_EQ(Item("PersonReleasedToDateTime").AsDateTime(),
                  EncodeDate(2026, 5, 6) + EncodeTime(14, 5, 0, 0));
        // Leaving the edit makes it show the field's value formatted, 14:05 as 02:05 PM, in place
        // of the typed star.
        form.edtDescription->setFocus();
        EXPECT_EQ(form.edtReleasedDateTime->text(), u"05/06/2026 02:05 PM");
    });
    // Sixteen characters reach to the minute, and a T between date and time is turned into a
    // blank, so the comparison does not hang on seconds or on that separator.
    EXPECT_EQ(Stored(QStringLiteral("I1"), "PersonReleasedToDateTime").left(16).replace(u'T', u' '),
              u"2026-05-06 14:05");
}

TEST_F(PropertyEditorTest, NumberFieldsRefuseTextNamingTheFieldAndTextEditsTakeTheirWidths) {
    // Pairs each field name with a pointer to the form's edit for it, so one loop can drive all
    // three. Access through such a pointer needs brackets before an arrow, as in the call to clear
    // below.
    const struct {
        const char* field;
        ui::DBEdit* TfrmOFF_PRP::*edit;
    } cases[] = {{"QUANTITY", &TfrmOFF_PRP::edtQuantity},
                 {"VALUE", &TfrmOFF_PRP::edtValue},
                 {"DrugQuantity1", &TfrmOFF_PRP::edtDrugQuantity}};
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [&](TfrmOFF_PRP& form) {
        EXPECT_EQ(form.edtSerialNo->maxLength(), 30);
        EXPECT_EQ(form.edtReceipt->maxLength(), 20);
        EXPECT_EQ(form.edtDescription->maxLength(), 50);
        test::Click(form.btnEdit);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            // The message must contain the field's name, so the user can tell which of the numbers
            // was refused.
            dialogs_.Expect(core::MsgDlgType::Error, QLatin1String(c.field));
            Type(form.*c.edit, QStringLiteral("ABC"));
            // The text is converted when the edit loses the focus. On failure the focus must come
            // back to the same edit, and it is cleared there before a number is tried.
            form.edtDescription->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), form.*c.edit);
            (form.*c.edit)->clear();
            Type(form.*c.edit, QStringLiteral("12"));
            form.edtDescription->setFocus();
            EXPECT_EQ(Item(c.field).AsInteger(), 12);
        }
    });
    // The steps never click btnExit, and the number is in the table all the same once OnProperty
    // returns.
    EXPECT_EQ(Stored(QStringLiteral("I1"), "QUANTITY"), u"12");
}

TEST_F(PropertyEditorTest, AFailedSaveKeepsTheFormAndTheValuesAndTheNextWritesOneAuditRow) {
    // The writes of one save: counted first, then each made to fail in turn.
    const auto edit = [](TfrmOFF_PRP& form, const QString& description) {
        // Replaces the description: the empty Type only sets the focus, and the selection makes
        // the new keys overwrite the old text instead of adding to it.
        test::Click(form.btnEdit);
        Type(form.edtDescription, QString());
        form.edtDescription->selectAll();
        QTest::keyClicks(form.edtDescription, description);
    };
    int writes = 0;
    // The second save counts: the first makes what a session makes once.
    for (const char* text : {"TRY A", "TRY B"})
        OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [&](TfrmOFF_PRP& form) {
            edit(form, QLatin1String(text));
            // Zero makes no write fail. The number read after the exit is then how many writes one
            // whole save takes, which sets the range of the loop below.
            db::FailSiteWriteForTesting(0);
            test::Click(form.btnExit);
            writes = db::SiteWritesForTesting();
        });
    // With a single write, no failure could follow a write that had succeeded, and the loop would
    // not show that the earlier ones are undone.
    ASSERT_GE(writes, 2);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        // Taken from the table anew in each round, as the round before ended with a successful
        // save: "TRY B" when k is 1, "TRY 1" when k is 2.
        const QString before = Stored(QStringLiteral("I1"), "DESCRIPT");
        const QString description = QStringLiteral("TRY %1").arg(k);
        const int audit = AuditRows();
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
        OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [&](TfrmOFF_PRP& form) {
            edit(form, description);
            // The k-th write of the coming save fails. With k at 2 the first write has gone
            // through by then, so the unchanged description and audit count below show that it was
            // rolled back.
            db::FailSiteWriteForTesting(k);
            test::Click(form.btnExit);
            // Switched off before the second exit, which must save the same values without their
            // being typed again.
            db::FailSiteWriteForTesting(0);
            // An ASSERT because the checks and the second click below need the form still open.
            ASSERT_TRUE(form.isVisible());
            EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Edit);
            EXPECT_EQ(Item("DESCRIPT").AsString(), description);
            EXPECT_EQ(Stored(QStringLiteral("I1"), "DESCRIPT"), before);
            EXPECT_EQ(AuditRows(), audit);
            test::Click(form.btnExit);
            EXPECT_FALSE(form.isVisible());
        });
        EXPECT_EQ(Stored(QStringLiteral("I1"), "DESCRIPT"), description);
        // The failed attempt and the repeated one together add exactly one audit row.
        EXPECT_EQ(AuditRows(), audit + 1);
    }
}

TEST_F(PropertyEditorTest, ThePawnGroupShowsAReviewedHitOnly) {
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        // I1 has no Pawn_Hit row, while I3 has H1 with a confirmed status.
        EXPECT_FALSE(form.gbPawn->isVisible());
    });
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I3"), [](TfrmOFF_PRP& form) {
        EXPECT_TRUE(form.gbPawn->isVisible());
        EXPECT_EQ(form.dbtPawnRepNo->text(), u"PR-77");
        EXPECT_EQ(form.dbtPawnStatus->text(), u"CONFIRMED");
        // Rules out an empty picture before the comparison, as two null images would count as
        // equal.
        EXPECT_FALSE(form.imgPawnStatus->pixmap().isNull());
        // Compared by pixels, since two pixmaps drawn separately from one icon have different
        // cache keys. The grid check further down compares the icons themselves and can use the
        // key.
        EXPECT_EQ(form.imgPawnStatus->pixmap().toImage(),
                  frmOffenseReport->imgCICGrid.value(4).pixmap(16, 16).toImage());
        test::SaveGrab(form, QStringLiteral("OFF_PRP"));
        // The property section's grid shows the same pictures.
        ui::DBGrid* grid = frmOffenseReport->Grid(TReportSection::Property);
        const int column = grid->Model().ColumnOf(QStringLiteral("STATUS_INDEX"));
        // Stops before a missing column's negative position is used as an index.
        ASSERT_GE(column, 0);
        EXPECT_TRUE(grid->Model().Columns()[column].images);
        EXPECT_EQ(grid->Model().Images().value(1).cacheKey(),
                  frmOffenseReport->imgCICGrid.value(1).cacheKey());
    });
}

TEST_F(PropertyEditorTest, ASaveThatEntersOrChangesASerialChecksThePawnedItems) {
    // In order: each case starts from the rows the one before left.
    const struct {
        const char* name;
        const char* key;  // empty: a new item
        const char* code;
        const char* serial;
        bool hit;  // a Pawn_Hit row for the item
    } cases[] = {
        {"a new stolen serial", "", "S", "SN-NEW", true},
        {"an apostrophe", "I1", "S", "O'BRIEN-7", true},
        {"unchanged", "I1", "S", "O'BRIEN-7", false},
        {"code U", "I3", "U", "SN-NEW", false},
    };
    // The first case matches PP1 and the second PP2, whose apostrophe must not break the query.
    // The third types I1's serial again as it stands: PP2 still matches, but an unchanged serial
    // is not checked. The fourth enters PP1's serial on I3, and code U keeps it from becoming a
    // hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the hits of the case before. Otherwise the second case's row for I1 would still
        // be there in the third, which expects none.
        site_.Execute(QStringLiteral("PAWN"),
                      QStringLiteral("DELETE FROM Pawn_Hit WHERE UNIQUEKEY <> 'H1'"));
        QString saved;
        const bool adding = QLatin1String(c.key).isEmpty();
        OnProperty(adding ? TTvPropertyAction::paAdd : TTvPropertyAction::paView,
                   QLatin1String(c.key), [&](TfrmOFF_PRP& form) {
                       // A new item gets everything but its serial here, so that in every case the
                       // serial comes through the edit.
                       if (adding)
                           Fill(c.code, nullptr);
                       else
                           test::Click(form.btnEdit);
                       // Needed in the last case, where I3 goes from S to U. The dataset is put in
                       // edit state first, as the field is written directly and no control does
                       // it.
                       if (!adding && Item("CODE").AsString().trimmed() != QLatin1String(c.code)) {
                           dtmOffense->tblOFF_PRP.Edit();
                           Item("CODE").SetAsString(QLatin1String(c.code));
                       }
                       Type(form.edtSerialNo, QString());
                       form.edtSerialNo->selectAll();
                       QTest::keyClicks(form.edtSerialNo, QString::fromUtf8(c.serial));
                       // Leaving the edit hands the typed serial to the field before the exit
                       // button saves it.
                       form.edtDescription->setFocus();
                       test::Click(form.btnExit);
                       EXPECT_FALSE(form.isVisible());
                       // A new item's key is not known beforehand, so it is read here, after the
                       // save, while the item is still the current one.
                       saved = Item("UniqueKey").AsString();
                   });
        // A hit must carry the key of the item just saved. It is recorded without any message, so
        // no dialog may have been shown.
        EXPECT_EQ(Hits(), c.hit ? QStringList{saved} : QStringList{});
        EXPECT_TRUE(dialogs_.Shown().empty());
    }
}

TEST_F(PropertyEditorTest, AFailingPawnQueryLeavesTheItemSavedAndSaysSo) {
    // Without this table the pawn query fails, while the item's own tables stay intact.
    site_.Execute(QStringLiteral("PAWN"), QStringLiteral("DROP TABLE PAWN_PRP"));
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("The property item was saved, but its pawn check failed:\n"));
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        test::Click(form.btnEdit);
        form.edtSerialNo->setFocus();
        form.edtSerialNo->selectAll();
        QTest::keyClicks(form.edtSerialNo, QStringLiteral("SN-2"));
        test::Click(form.btnExit);
        // The form closes in spite of the error: the check runs after the commit, so the new
        // serial and its audit row must stand.
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("I1"), "SERNO"), u"SN-2");
    EXPECT_EQ(AuditRows(), 1);
}

namespace {

class PropertyMaskTest : public PropertyEditorTest {
protected:
    // The related-person lists, and the seized-from list showing P3.
    void ExpectNames(const QStringList& names, const QString& juvenile) {
        // Reads the names twice, by walking the lookup query and through a combo resolving P3's
        // key, so that a name masked in the list cannot show in the combo.
        OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [&](TfrmOFF_PRP& form) {
            QStringList shown;
            for (form.qryPersonLookup.First(); !form.qryPersonLookup.Eof();
                 form.qryPersonLookup.Next())
                shown << form.qryPersonLookup.FieldByName(QStringLiteral("Name")).AsString();
            EXPECT_EQ(shown, names);
            test::Click(form.btnEdit);
            // The field is written directly and needs the edit state. Cancelling at the end
            // discards P3, so the stored item does not change.
            dtmOffense->tblOFF_PRP.Edit();
            Item("PersonSeizedFromFKey").SetAsString(QStringLiteral("P3"));
            EXPECT_EQ(form.dlcbSeizedFrom->currentText(), juvenile);
            test::Click(form.btnCancel);
        });
    }
};

}  // namespace

TEST_F(PropertyMaskTest, ADesktopUserWithoutTheRightSeesJuvenilesMasked) {
    // The masked entry comes first, not between DOE and ROE where KIDD would stand, so its
    // position does not hint at the hidden name.
    ExpectNames({QStringLiteral("[JUVENILE]"), QStringLiteral("DOE JANE Q"),
                 QStringLiteral("ROE JR RICK")},
                QStringLiteral("[JUVENILE]"));
}

TEST_F(PropertyMaskTest, ADesktopUserWithTheRightSeesJuvenilesNamed) {
    // Granted before the editor opens, as the lookup's names are read inside that call. The rows
    // are the same as in the masked case; the right alone makes the difference.
    Grant(QStringLiteral("VIEWJUV"), QStringLiteral("FA"), QStringLiteral("ALL_APPS"));
    ExpectNames({QStringLiteral("DOE JANE Q"), QStringLiteral("KIDD TIM"),
                 QStringLiteral("ROE JR RICK")},
                QStringLiteral("KIDD TIM"));
}

namespace {

// A laptop's user sees every name: the form alone over the laptop's report.
class MobilePropertyMaskTest : public test::MobileOffenseTest {};

}  // namespace

TEST_F(MobilePropertyMaskTest, ALaptopUserSeesJuvenilesNamed) {
    // Bare rows for one report. Its key KR1 and its number R1 differ, and each is used below: the
    // key opens the report, the number opens the editor. The juvenile is entered first, so the
    // expected order comes from the names.
    for (const char* sql :
         {"INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OCCUR_DATE) VALUES ('KR1', 'R1', "
          "'2026-05-01')",
          "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, FNAME, "
          "DOB) VALUES ('P1', 'R1', 'KR1', 'S', 'KIDD', 'TIM', '2014-03-04'), "
          "('P2', 'R1', 'KR1', 'V', 'DOE', 'JANE', '1980-02-03')",
          "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, DESCRIPT) VALUES ('I1', 'R1', 'S', "
          "'LAPTOP')"})
        site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql));
    TdtmOffense& m = Offense();
    // Everything below depends on the mobile setting; on a desktop the same rows would call for
    // the mask.
    ASSERT_TRUE(m.TvConfigInfo.IsMobile());
    m.SetParamsAndOpenOffense(QStringLiteral("KR1"));
    QStringList names;
    // Stands in for the modal loop, so that the call to EditProperty returns without a user. It is
    // registered under the form's class name, which makes the cast below right, and must be in
    // place before the editor opens.
    ui::SetModalHandler(QStringLiteral("TfrmOFF_PRP"), [&names](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_PRP&>(dialog);
        form.show();
        for (form.qryPersonLookup.First(); !form.qryPersonLookup.Eof(); form.qryPersonLookup.Next())
            names << form.qryPersonLookup.FieldByName(QStringLiteral("Name")).AsString();
        form.close();
        return form.result();
    });
    fmOFF_PRP::EditProperty(TTvPropertyAction::paView, QStringLiteral("R1"));
    // The handler holds a reference to the local list of names, so it must not outlive this test.
    ui::ClearModalHandler(QStringLiteral("TfrmOFF_PRP"));
    // KIDD is named although no right was granted here.
    EXPECT_EQ(names, (QStringList{QStringLiteral("DOE JANE"), QStringLiteral("KIDD TIM")}));
}

namespace {

class PropertyLockTest : public PropertyEditorTest {
protected:
    // A second user for the locks to belong to, whose name the refusals are expected to give.
    PropertyLockTest() {
        AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    }
};

}  // namespace

TEST_F(PropertyLockTest, AReportHeldElsewhereRefusesTheEditNamingItsHolder) {
    // A separate process plays the other workstation, so the report is held by someone other than
    // this test's own session.
    test::ChildProcess other(QStringLiteral("hold-report-flag"),
                             {site_.Root(), QStringLiteral("00300"), Number});
    // Waits until the child says that it holds the flag; clicking earlier could find the report
    // still free.
    ASSERT_EQ(other.ReadLine(), u"held");
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("OTHER USER"));
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        test::Click(form.btnEdit);
        // The refusal comes at the button: the form stays in viewing mode and the dataset is not
        // touched.
        EXPECT_FALSE(form.tsProperty->isEnabled());
        EXPECT_FALSE(form.xbEdit);
        EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Browse);
    });
    ASSERT_EQ(dialogs_.Shown().size(), 1u);
    // Lets the child finish by itself, so its exit code can show whether its own part went well.
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(PropertyLockTest, AnItemLockedElsewhereRefusesTypingNamingItsHolder) {
    test::ChildProcess other(QStringLiteral("hold-flag-or-lock"),
                             {site_.Root(), QStringLiteral("lock"), QStringLiteral("Off_Prp"),
                              QStringLiteral("I1")});
    ASSERT_EQ(other.ReadLine(), u"holding");
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("OTHER"));
    OnProperty(TTvPropertyAction::paView, QStringLiteral("I1"), [](TfrmOFF_PRP& form) {
        // Unlike the held report, a locked item does not stop this button. The refusal comes with
        // the first key, when the dataset tries to enter edit state.
        test::Click(form.btnEdit);
        Type(form.edtDescription, QStringLiteral("X"));
        EXPECT_EQ(dtmOffense->tblOFF_PRP.State(), db::DataSetState::Browse);
        // The typed X must not stay visible, or the form would show a value that the item does not
        // have.
        EXPECT_EQ(form.edtDescription->text(), u"LAPTOP");
        // With the edit refused nothing is pending, so leaving closes at once and adds no second
        // message to the one counted below.
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("I1"), "DESCRIPT"), u"LAPTOP");
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}
