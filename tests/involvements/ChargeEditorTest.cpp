// The charge detail editor inside the real report editor: its bindings, the
// statute choice, the location and flag rules, the GOC rule, saving and
// cancelling.
#include "tests/involvements/ChargeWeaponSite.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

using test::ChargeWeaponTest;

// Looks the field up in the row the shared charge dataset is on, so it sees values that are not
// saved yet, unlike the SQL queries in these tests.
db::Field& Charge(const char* name) {
    return dtmOffense->tblOFF_AFSS.FieldByName(QLatin1String(name));
}

// Runs a test's steps inside the open charge editor. The steps are handed to OnCharge before Open,
// because ShowChargeDetail brings up the editor they run in. Checks of the stored result come
// after OnNew or OnC1 returns, when the editor has been left.
class ChargeEditorTest : public ChargeWeaponTest {
protected:
    // Runs the steps in the editor of a new charge, or of C1.
    void OnNew(const std::function<void(TfrmOff_ChargeDetail&)>& steps) {
        OnCharge(steps);
        Open(Number, [](TfrmOffenseReport&) {
            ShowChargeDetail(QStringLiteral("NEW"), Number, false);
        });
    }
    void OnC1(const std::function<void(TfrmOff_ChargeDetail&)>& steps) {
        OnCharge(steps);
        Open(Number, [](TfrmOffenseReport&) {
            // The editor in UPDATE mode is given no charge key, so the dataset has to be on C1
            // first. A failed ASSERT leaves only this lambda: the editor then doesn't open, but
            // the test goes on.
            ASSERT_TRUE(dtmOffense->tblOFF_AFSS.Locate(QStringLiteral("UniqueKey"),
                                                       QStringLiteral("C1")));
            ShowChargeDetail(QStringLiteral("UPDATE"), Number, false);
        });
    }
    // Counts stored charges, C1 included, so 1 means that no new charge was written and 2 that one
    // was.
    int ChargeRows() {
        return site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Afss"))
            .toInt();
    }
};

}  // namespace

TEST_F(ChargeEditorTest, EveryBoundControlFindsItsField) {
    for (const bool nibrs : {false, true}) {
        SCOPED_TRACE(nibrs);
        Editor();
        // Set before the form opens, since the classification box is bound to UCRType or NIBRSType
        // by this flag. Both settings are run so that each binding is checked.
        dtmOffense->bUseNIBRS = nibrs;
        OnC1([](TfrmOff_ChargeDetail& form) {
            EXPECT_EQ(ChargeWeaponTest::Unbound(form), QStringList());
            // Built but not shown, as only its bindings are examined. It is local to the steps and
            // so goes before the form that is its parent.
            TfrmChargeCriminalGangActivity gang(&form);
            EXPECT_EQ(ChargeWeaponTest::Unbound(gang), QStringList());
        });
    }
}

// A statute chosen in the lookup fills the charge; the classification
// follows the agency's system and is cleared; only a new charge gets a count.
TEST_F(ChargeEditorTest, ChoosingAStatuteFillsTheChargeAndClearsItsClassification) {
    // The two flags are crossed: the system decides label and field, while only isNew decides the
    // count. A new charge gets 1, and C1 keeps its stored 3.
    const struct {
        bool isNew;
        bool nibrs;
        const char* label;
        const char* bound;
        int counts;
    } cases[] = {{true, false, "UCR:", "UCRType", 1},
                 {true, true, "NIBRS:", "NIBRSType", 1},
                 {false, false, "UCR:", "UCRType", 3},
                 {false, true, "NIBRS:", "NIBRSType", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.isNew ? " new" : " existing"));
        ChooseInLookups(QStringLiteral("FSN"), QStringLiteral("812.014"));
        // Capturing c by reference works because the steps run within the same pass of the loop,
        // before c moves to the next case.
        const auto steps = [&c](TfrmOff_ChargeDetail& form) {
            EXPECT_EQ(form.lblClassification->text(), QLatin1String(c.label));
            EXPECT_EQ(form.dlcbClassification->DataField(), QLatin1String(c.bound));
            // An existing charge opens read-only and needs the edit button first; a new one is
            // editable at once.
            if (!c.isNew) test::Click(form.btnEdit);
            ASSERT_TRUE(form.PanelEditable());
            // In a Qt caption a doubled ampersand shows as one, and a single one marks the
            // shortcut letter, so the user reads "Save & Exit".
            EXPECT_EQ(form.btnSaveExit->text(), u"Save && E&xit");
            // Gives the classification a value first, so that finding it null after the lookup
            // proves it was cleared and not merely never set.
            dtmOffense->tblOFF_AFSS.FieldByName(QLatin1String(c.bound)).SetAsInteger(1);
            EXPECT_TRUE(form.dlbFSN->OpenDialog());
            EXPECT_EQ(Charge("FSN").AsString(), u"812.014");
            EXPECT_EQ(Charge("ChargeNum").AsInteger(), 2);
            EXPECT_EQ(Charge("FSS_RecNo").AsInteger(), 12);
            EXPECT_EQ(Charge("FCICCODEV").AsString(), u"THEFT");
            EXPECT_EQ(Charge("FSDESC").AsString(), u"Theft");
            EXPECT_EQ(Charge("AON").AsString(), u"2300");
            EXPECT_TRUE(dtmOffense->tblOFF_AFSS.FieldByName(QLatin1String(c.bound)).IsNull());
            EXPECT_EQ(Charge("COUNTS").AsInteger(), c.counts);
            EXPECT_EQ(form.lblACL->text(), u"FELONY");
            EXPECT_EQ(form.lblACD->text(), u"THIRD DEGREE");
            // The classification list holds the statute's codes.
            db::DataSet* codes = form.dlcbClassification->ListDataSet();
            // Tests the pointer before using it, and stops these steps if the list is missing or
            // closed.
            ASSERT_TRUE(codes && codes->Active());
            EXPECT_EQ(codes->RecordCount(), 1);
            // Cancelling keeps the passes independent. The query after the loop confirms it: C1
            // alone remains, still with statute 784.03 and count 3.
            test::Click(form.btnCancel);
        };
        Editor();
        dtmOffense->bUseNIBRS = c.nibrs;
        if (c.isNew)
            OnNew(steps);
        else
            OnC1(steps);
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY, FSN, COUNTS FROM Off_Afss")),
              QStringList({QStringLiteral("C1|784.03|3")}));
}

// Opened on a statute that no longer is active, the lookup starts at the next one.
TEST_F(ChargeEditorTest, TheStatuteLookupStartsAtTheNearestStatute) {
    // 800.00 is not in the lookup. 784.03 sorts before it and 812.014 after it, so the lookup has
    // to open on 812.014.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_Afss SET FSN = '800.00' WHERE UNIQUEKEY = 'C1'"));
    QString positioned;
    // The handler runs in place of the user: it notes the row the dialog opened on before closing
    // it, because that row can't be seen from the editor afterwards.
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&positioned](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        positioned = dialog.DataSource()->DataSet()->FieldByName(QStringLiteral("FSN")).AsString();
        test::Click(dialog.btnCancel);
        return form.result();
    });
    OnC1([](TfrmOff_ChargeDetail& form) {
        test::Click(form.btnEdit);
        // A cancelled lookup answers false and leaves the old statute in the charge, even though
        // the dialog stood on another one.
        EXPECT_FALSE(form.dlbFSN->OpenDialog());
        EXPECT_EQ(Charge("FSN").AsString(), u"800.00");
    });
    // Also fails if the lookup never opened, as positioned would then still be empty.
    EXPECT_EQ(positioned, u"812.014");
}

TEST_F(ChargeEditorTest, LevelAndDegreeTexts) {
    // Codes outside the known set, and the empty one, give an empty text instead of an error.
    const std::pair<const char*, const char*> levels[] = {
        {"F", "FELONY"}, {"M", "MISDEMEANOR"}, {"I", "INFRACTION"}, {"X", ""}, {"", ""}};
    for (const auto& [code, text] : levels)
        EXPECT_EQ(TfrmOff_ChargeDetail::ChargeLevelText(QLatin1String(code)), QLatin1String(text))
            << code;
    // The same letter means different things in the two lists: F is FELONY as a level but FIRST
    // DEGREE as a degree, and M is a level but no degree.
    const std::pair<const char*, const char*> degrees[] = {
        {"F", "FIRST DEGREE"}, {"S", "SECOND DEGREE"}, {"T", "THIRD DEGREE"},
        {"C", "CAPITAL"},      {"L", "LIFE"},          {"M", ""}};
    for (const auto& [code, text] : degrees)
        EXPECT_EQ(TfrmOff_ChargeDetail::ChargeDegreeText(QLatin1String(code)), QLatin1String(text))
            << code;
    // An existing charge shows its texts, read-only until "&Edit".
    OnC1([](TfrmOff_ChargeDetail& form) {
        EXPECT_EQ(form.lblACL->text(), u"MISDEMEANOR");
        EXPECT_EQ(form.lblACD->text(), u"LIFE");
        EXPECT_FALSE(form.PanelEditable());
        EXPECT_FALSE(form.pnlCharge->isEnabled());
        EXPECT_EQ(form.btnSaveExit->text(), u"E&xit");
        EXPECT_TRUE(form.btnEdit->isEnabled());
        EXPECT_FALSE(form.btnWeapons->isVisible());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    });
}

// "Rape" and "Hate Crime" open their detail boxes; unchecking clears them.
TEST_F(ChargeEditorTest, RapeAndHateCrimeBoxesOpenAndClearTheirDetails) {
    OnNew([](TfrmOff_ChargeDetail& form) {
        // Both flags follow one rule, so a single loop runs them with the box, its detail list,
        // the field behind the list and a value to be cleared.
        const struct {
            ui::DBCheckBox* box;
            ui::DBLookupCombo* detail;
            const char* field;
            int value;
        } flags[] = {{form.chkRAPE, form.dlcbRapeLocation, "RAPELOCATION", 61001},
                     {form.chkHC, form.dlcbBiasMotivation, "BiasMotivation", 36001}};
        for (const auto& f : flags) {
            SCOPED_TRACE(f.field);
            EXPECT_FALSE(f.detail->isEnabled());
            test::Click(f.box);
            EXPECT_TRUE(f.detail->isEnabled());
            // Written straight to the field. Disabling the list alone would leave this value in
            // the charge to be saved, so after the second click the field itself is checked for
            // null.
            Charge(f.field).SetAsInteger(f.value);
            test::Click(f.box);
            EXPECT_FALSE(f.detail->isEnabled());
            EXPECT_TRUE(Charge(f.field).IsNull());
        }
    });
}

// A new charge takes the report's location; another category resets a type
// of another group to the category's default, on its choice and when the
// type's box is entered.
TEST_F(ChargeEditorTest, TheLocationFollowsTheReportAndTheCategory) {
    OnNew([](TfrmOff_ChargeDetail& form) {
        EXPECT_EQ(Charge("LocationCategory").AsInteger(), 3001);
        EXPECT_EQ(Charge("LocationType").AsInteger(), 301002);
        EXPECT_EQ(Charge("LocationStatus").AsInteger(), 7001);
        EXPECT_EQ(form.dlcbLocationType->Tag(), 4);
        // Setting the field doesn't count as a choice by the user; the CloseUp signal sent next
        // does. Type 301002 belongs to category 3001, so under 3002 it is replaced by that
        // category's default, 302002.
        Charge("LocationCategory").SetAsInteger(3002);
        Q_EMIT form.dlcbLocationCategory->CloseUp();
        EXPECT_EQ(Charge("LocationType").AsInteger(), 302002);
        // The same category again keeps the type.
        Charge("LocationType").SetAsInteger(302001);
        Q_EMIT form.dlcbLocationCategory->CloseUp();
        EXPECT_EQ(Charge("LocationType").AsInteger(), 302001);
        Charge("LocationCategory").SetAsInteger(3001);
        // No CloseUp is sent this time, so entering the type box has to catch the mismatch itself:
        // 302001 doesn't fit 3001 and becomes 301001. While the box is entered its tag is 301
        // instead of 4.
        Q_EMIT form.dlcbLocationType->Enter();
        EXPECT_EQ(form.dlcbLocationType->Tag(), 301);
        EXPECT_EQ(Charge("LocationType").AsInteger(), 301001);
        // Leaving the box must lift the filter on the choices table, or other readers of that
        // table would still see just the filtered rows.
        Q_EMIT form.dlcbLocationType->Exit();
        EXPECT_FALSE(dtmOffense->tblCfgChoices.Filtered());
    });
}

// The GOC box keeps the focus while empty, but cancelling is never held up.
TEST_F(ChargeEditorTest, TheGocRuleReturnsTheFocusButCancelStillCancels) {
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("General Offense Code Cannot be Blank!"));
    OnNew([](TfrmOff_ChargeDetail& form) {
        form.dlcbGOC->setFocus();
        // Without the focus really being in the box, moving on would not be a departure from it
        // and the rule would not be tested.
        ASSERT_EQ(QApplication::focusWidget(), form.dlcbGOC);
        form.edtNCIC->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), form.dlcbGOC);
        // Leaving for "&Cancel" says nothing, and the charge goes.
        form.btnCancel->setFocus();
        test::Click(form.btnCancel);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.bChangesCancelled);
    });
    EXPECT_EQ(ChargeRows(), 1);
    // Esc cancels too, with a GOC given or not.
    OnNew([](TfrmOff_ChargeDetail& form) {
        form.dlcbGOC->setFocus();
        // QDialog calls reject for Esc, so this takes the same path as the key.
        form.reject();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(ChargeRows(), 1);
}

TEST_F(ChargeEditorTest, ACancelledNewChargeLeavesNoRowAndASavedOneItsRowAuditAndStamp) {
    // Counts audit rows of the charge table alone and is compared with the count at the start, so
    // entries for other tables don't matter.
    const auto log = [this] {
        return site_.Value(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT_TABLE = "
                                          "'OFF_AFSS'"))
            .toInt();
    };
    const int logBefore = log();
    ChooseInLookups(QStringLiteral("FSN"), QStringLiteral("812.014"));
    OnNew([](TfrmOff_ChargeDetail& form) {
        EXPECT_TRUE(form.dlbFSN->OpenDialog());
        test::Click(form.btnCancel);
    });
    EXPECT_EQ(ChargeRows(), 1);
    EXPECT_EQ(log(), logBefore);

    // Fixes the clock until the end of the test, so the report's stamp can be compared exactly.
    test::ScopedClock clock(EncodeDate(2026, 5, 4) + EncodeTime(13, 45, 0, 0));
    OnNew([](TfrmOff_ChargeDetail& form) {
        EXPECT_TRUE(form.dlbFSN->OpenDialog());
        Charge("GOC").SetAsString(QStringLiteral("N"));
        test::Click(form.btnSaveExit);
        EXPECT_FALSE(form.isVisible());
        // The report's list is on the new charge.
        EXPECT_EQ(Charge("FSN").AsString(), u"812.014");
    });
    // C1 is left out, so exactly one new row must match. It carries the report number in both
    // number columns, the count of 1 from the statute choice, the GOC set above and the report's
    // location codes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RTRIM(OFFENSENO), RTRIM(OFFENSENOB), FSN, COUNTS, GOC, "
                                  "LocationCategory, LocationType, LocationStatus FROM Off_Afss "
                                  "WHERE UNIQUEKEY <> 'C1'")),
              QStringList({Number + u'|' + Number +
                           QStringLiteral("|812.014|1|N|3001|301002|7001")}));
    EXPECT_EQ(log(), logBefore + 1);
    // The stamp is split: the date column holds midnight of the fixed day and the time column the
    // text 13:45.
    EXPECT_EQ(Rows(QStringLiteral("SELECT SUP_DATE, SUP_TIME FROM Offense")),
              QStringList({QStringLiteral("2026-05-04T00:00:00.000Z|13:45")}));
}

// A failed save keeps the charge pending in the open editor; the retry
// writes it once.
TEST_F(ChargeEditorTest, AFailedSaveKeepsTheChargePending) {
    ChooseInLookups(QStringLiteral("FSN"), QStringLiteral("784.03"));
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write 1 failed"));
    OnNew([this](TfrmOff_ChargeDetail& form) {
        EXPECT_TRUE(form.dlbFSN->OpenDialog());
        // Armed just before the click so that the save meets the failure, and switched off before
        // the second click so that the retry can succeed.
        db::FailSiteWriteForTesting(1);
        test::Click(form.btnSaveExit);
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(form.isVisible());
        // The row is still being inserted in the dataset while the database holds only C1, which
        // is why a second click can save it without retyping.
        EXPECT_EQ(dtmOffense->tblOFF_AFSS.State(), db::DataSetState::Insert);
        EXPECT_EQ(ChargeRows(), 1);
        test::Click(form.btnSaveExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(ChargeRows(), 2);
}

// The criminal/gang codes are bound to the charge and change only while it does.
TEST_F(ChargeEditorTest, TheCriminalGangDialogEditsTheChargesCodes) {
    // Shared by reference between the dialog handler and the editor's steps. The dialog opens
    // twice, and the flag tells the handler which state to expect: locked before the edit button,
    // open after it.
    bool editable = false;
    ui::SetModalHandler(QStringLiteral("TfrmChargeCriminalGangActivity"),
                        [&editable](QDialog& form) {
                            auto& dialog = static_cast<TfrmChargeCriminalGangActivity&>(form);
                            EXPECT_EQ(dialog.windowTitle(),
                                      u"Criminal Activity/Gang Information");
                            EXPECT_EQ(dialog.dlcbCriminalGangActivity1->Tag(), 47);
                            EXPECT_EQ(dialog.dlcbCriminalGangActivity1->isEnabled(), editable);
                            if (editable) dialog.dlcbCriminalGangActivity2->SetLookupValue(47001);
                            test::Click(dialog.btnOK);
                            return form.result();
                        });
    OnC1([&editable](TfrmOff_ChargeDetail& form) {
        test::Click(form.btnCriminalGangActivity);
        test::Click(form.btnEdit);
        editable = true;
        test::Click(form.btnCriminalGangActivity);
        // The dialog's OK leaves the code in the charge's pending edit; this save is what brings
        // 47001 into the table.
        test::Click(form.btnSaveExit);
    });
    EXPECT_EQ(Rows(QStringLiteral("SELECT CRIMINALGANGACTIVITY2 FROM Off_Afss")),
              QStringList({QStringLiteral("47001")}));
}
