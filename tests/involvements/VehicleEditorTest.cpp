// The vehicle editor inside the real report editor: showing, the edit
// buttons behind the guard, recovery, the checks and the save of "E&xit".
#include "involvements/fmOFF_VEH.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/involvements/InvolvementEditorSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A report with a victim P1 (master name M100), a second person P2, business
// B1 and three vehicles: V1 stolen, indexed and P1's, V2 the business's, V3
// without index number or link. Only V1 and V2 carry a vehicle type.
class VehicleEditorTest : public test::InvolvementEditorTest<TfrmOFF_VEH> {
protected:
    // The report comes first because the rows below refer to it through :No and :Report.
    VehicleEditorTest() : InvolvementEditorTest("TfrmOFF_VEH", "Off_Veh") {
        Report(Number);
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "FNAME, ECSOID) VALUES ('P1', :No, :Report, 'V', 'DOE', 'JANE', 'M100'), "
                "('P2', :No, :Report, 'W', 'ROE', 'RICHARD', 'M200')");
        // The trailing blanks in the business name are wanted: the caption expected for V2 has
        // none, so the editor must trim them.
        Execute("OFFENSE",
                "INSERT INTO Off_Business (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MBINO, "
                "BUSINESS) VALUES ('B1', :No, :Report, 'MBI000010', 'ACME HARDWARE  ')");
        Execute("OFFENSE",
                "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey, "
                "CODE1, CODE2, MVINo, MAKE, MODEL, [YEAR], PersonUniqueFKey, BusinessUniqueFKey, "
                "FK_PropertyType) VALUES "
                "('V1', :No, :No, :Report, 'V', 'SV', 'MVI000045', 'FORD', 'F150', '2018', 'P1', "
                "NULL, 'PT1'), "
                "('V2', :No, :No, :Report, 'B', 'RV', 'MVI000046', 'CHEVROLET', 'EXPRESS', "
                "'2020', NULL, 'B1', 'PT1'), "
                "('V3', :No, :No, :Report, 'O', 'UC', NULL, 'DODGE', 'RAM', '2015', NULL, NULL, "
                "NULL)");
        // PT1 is flagged as a vehicle type and PT2 is not. V1 and V2 refer to PT1, which lets them
        // pass the vehicle type check on exit; V3 has no type and fails it.
        Execute("CFG",
                "INSERT INTO CfgPropertyType (UniqueKey, Description, Include, Vehicle) VALUES "
                "('PT1', 'Truck', 1, 1), ('PT2', 'Jewelry', 1, 0)");
        fmOFF_VEH::InstallVehicleEditor();
    }
    // The form goes first, while the fixture's site and data module still exist. The hooks are
    // globals that outlive the fixture, so they are reset to keep one test's editor out of the
    // next.
    ~VehicleEditorTest() override {
        form_.reset();
        ShowOffenseVehicle.Reset();
        AddIndexVehicle.Reset();
        SelectVehicleCodes.Reset();
    }

    // Shows vehicle Key as the vehicles section would, the steps running in
    // the shown editor; a form they leave open is closed.
    void OnVehicle(const QString& key, bool recover, const QString& code,
                   const std::function<void(TfrmOFF_VEH&)>& steps) {
        // The first function opens the vehicle editor from within the report editor, and the steps
        // run while it is showing. Expected dialogs must therefore be queued before OnVehicle is
        // called, and stored values are best checked after it returns.
        OnEditor(
            [&] {
                // The form is created once per test and reused, so a second showing in the same
                // test also checks that nothing is left over from the first.
                if (!form_)
                    form_.reset(static_cast<TfrmOFF_VEH*>(fmOFF_VEH::CreateVehicleEditorForm()));
                // The hook receives no key: it shows the current row of tblOFF_VEH, so the row has
                // to be found first. A failed ASSERT leaves only this lambda, which skips the
                // showing.
                ASSERT_TRUE(dtmOffense->tblOFF_VEH.Locate(QStringLiteral("UniqueKey"), key));
                ShowOffenseVehicle(recover, code);
            },
            steps);
    }
    // Reads the dataset's current row, including changes not yet posted. Stored() reads the
    // database, and comparing the two is how the tests tell a pending change from a saved one.
    static db::Field& Field(const char* name) {
        return dtmOffense->tblOFF_VEH.FieldByName(QLatin1String(name));
    }
    // As the user does: the page first, then its button.
    static void EditAdditionalInfo(TfrmOFF_VEH& form) {
        form.pcVehicle->setCurrentWidget(form.tsAdditional);
        test::Click(form.btnEditAdditionalInfo);
    }
    // Sends the key to whichever widget has the focus, as a keyboard would, so callers set the
    // focus first. The ASSERT ends only this helper, not the test.
    static void Key(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }

    // Kept across showings and released in the destructor, before the hooks are reset.
    std::unique_ptr<TfrmOFF_VEH> form_;
};

}  // namespace

TEST_F(VehicleEditorTest, ShowingSetsTheCaptionTheButtonsAndThePages) {
    // The caption names the linked person or business with its index number, and stays bare for
    // V3, which has neither. The blank at the end of V1's caption is part of the expected text.
    // The indexed column follows MVINo: without a number, both index buttons are off.
    const struct {
        const char* key;
        const char* caption;
        bool indexed;
    } cases[] = {
        {"V1", "VEHICLE RECORD FOR: [M100] DOE,JANE ", true},
        {"V2", "VEHICLE RECORD FOR: [MBI000010] ACME HARDWARE", true},
        {"V3", "VEHICLE RECORD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        OnVehicle(QLatin1String(c.key), false, QString(), [&](TfrmOFF_VEH& form) {
            EXPECT_EQ(form.windowTitle(), QLatin1String(c.caption));
            EXPECT_EQ(form.btnUpdateFromMVI->isEnabled(), c.indexed);
            EXPECT_EQ(form.btnEditViewMVI->isEnabled(), c.indexed);
            EXPECT_EQ(form.pcVehicle->currentWidget(), form.tsDescription);
            // Opening for viewing leaves all three groups shut and xbIsEdit false until an edit
            // button is clicked.
            EXPECT_FALSE(form.pnlDescription->isEnabled());
            EXPECT_FALSE(form.gbPlateColors->isEnabled());
            EXPECT_FALSE(form.pnlAdditional->isEnabled());
            EXPECT_FALSE(form.xbIsEdit);
            test::SaveGrab(form, QStringLiteral("frmOFF_VEH_") + QLatin1String(c.key));
        });
    }
}

// The person list is on another row while the editor looks its names up.
TEST_F(VehicleEditorTest, TheCaptionLooksThePersonUpWithoutMovingTheList) {
    QString whereBefore;
    // The handler is set directly, without OnVehicle, because the person list must be moved
    // between opening the report and showing the vehicle. It holds whereBefore by reference, which
    // is filled in only later but still before the window opens.
    ui::SetModalHandler(QStringLiteral("TfrmOFF_VEH"), [&whereBefore](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_VEH&>(dialog);
        form.show();
        EXPECT_EQ(form.windowTitle(), u"VEHICLE RECORD FOR: [M100] DOE,JANE ");
        EXPECT_EQ(form.sCurrSQLWhere, whereBefore);
        form.close();
        return form.result();
    });
    Open(Number, [&](TfrmOffenseReport&) {
        form_.reset(static_cast<TfrmOFF_VEH*>(fmOFF_VEH::CreateVehicleEditorForm()));
        TTvMSQuery& persons = dtmOffense->tblOFF_PER;
        // P2 is made current although V1 belongs to P1, so a lookup that moved the list to the
        // vehicle's person would be noticed.
        ASSERT_TRUE(persons.Locate(QStringLiteral("UniqueKey"), QStringLiteral("P2")));
        whereBefore = GetQueryWhereLine(persons);
        // The whole statement is kept as well as its WHERE line, so a lookup that rewrote the
        // query and failed to restore it is caught even if the current row looks right.
        const QStringList statement = persons.SQL();
        ASSERT_TRUE(dtmOffense->tblOFF_VEH.Locate(QStringLiteral("UniqueKey"), u"V1"_qs));
        ShowOffenseVehicle(false, QStringLiteral("SV"));
        EXPECT_EQ(persons.FieldByName(QStringLiteral("UniqueKey")).AsString(), u"P2");
        EXPECT_EQ(persons.SQL(), statement);
        EXPECT_EQ(persons.State(), db::DataSetState::Browse);
    });
}

TEST_F(VehicleEditorTest, RecoverySetsTheCodeTheDateAndAsksForTheRecoveryCode) {
    // The clock is held at a fixed day and time, so the recovery date the editor fills in can be
    // compared exactly.
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(10, 30, 0, 0));
    // Saving the recovery turns V1's code from SV into V*, but only when a recovery code was
    // chosen; without one the exit is refused and SV stays stored. V2 is already RV, so it passes
    // without a recovery code and keeps RV.
    const struct {
        const char* name;
        const char* key;
        const char* code;
        const char* recoveryCode;  // chosen before E&xit; null: none
        bool refused;
        const char* codeAfter;
    } cases[] = {
        {"stolen, recovered with code 2", "V1", "SV", "2", false, "V*"},
        {"recovered vehicle needs no code", "V2", "RV", nullptr, false, "RV"},
        {"stolen without a code is refused", "V1", "SV", nullptr, true, "SV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case saved, since the first one leaves V1 dated and coded V*
        // while the third needs it stolen again. There is no WHERE, so V3 is reset too, which the
        // check after the loop builds on.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Veh SET RECOVERED = NULL, RECVRDCODE = NULL, "
                                     "CODE2 = CASE UNIQUEKEY WHEN 'V1' THEN 'SV' ELSE 'RV' END"));
        if (c.refused)
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Must select a Recovery Code!"));
        OnVehicle(QLatin1String(c.key), true, QLatin1String(c.code), [&](TfrmOFF_VEH& form) {
            EXPECT_TRUE(form.xbVEH_RECOVER);
            EditAdditionalInfo(form);
            ASSERT_TRUE(form.pnlAdditional->isEnabled());
            EXPECT_TRUE(form.cboRecoveryCode->isEnabled());
            EXPECT_TRUE(form.dtpRecovered->isEnabled());
            // The row is already being edited before the test changes a field, because the
            // recovery opening has filled in the date.
            EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Edit);
            test::SaveGrab(form, QStringLiteral("frmOFF_VEH_recovery"));
            if (c.recoveryCode)
                Field("RECVRDCODE").SetAsString(QLatin1String(c.recoveryCode));
            test::Click(form.btnExit);
            EXPECT_EQ(form.isVisible(), c.refused);
            // The refusal brings the page with the recovery code to the front. The pending edit is
            // cancelled before closing, so that close() has no change left to save.
            if (c.refused) {
                EXPECT_EQ(form.pcVehicle->currentWidget(), form.tsAdditional);
                dtmOffense->tblOFF_VEH.Cancel();
                form.close();
            }
        });
        EXPECT_EQ(Stored(QLatin1String(c.key), "CODE2"), QLatin1String(c.codeAfter));
        if (!c.refused) {
            // V2 is dated as well, although its code does not change: the date comes from the
            // recovery opening, not from the code.
            EXPECT_EQ(site_
                          .Value(QStringLiteral("OFFENSE"),
                                 QStringLiteral("SELECT RECOVERED FROM Off_Veh WHERE UNIQUEKEY = "
                                                ":Key"),
                                 {{QStringLiteral("Key"), QLatin1String(c.key)}})
                          .toDate(),
                      QDate(2026, 5, 6));
            EXPECT_EQ(Stored(QLatin1String(c.key), "RECVRDCODE"),
                      c.recoveryCode ? QLatin1String(c.recoveryCode) : QLatin1String(""));
        }
    }
    // Outside recovery mode the recovery fields stay shut and nothing is dated.
    OnVehicle(QStringLiteral("V3"), false, QStringLiteral("UC"), [](TfrmOFF_VEH& form) {
        // Editing the additional page does not by itself open the recovery fields; that takes a
        // recovery opening. The row also stays in Browse, so clicking the button alone changes
        // nothing.
        EditAdditionalInfo(form);
        EXPECT_TRUE(form.pnlAdditional->isEnabled());
        EXPECT_FALSE(form.cboRecoveryCode->isEnabled());
        EXPECT_FALSE(form.dtpRecovered->isEnabled());
        EXPECT_TRUE(Field("RECOVERED").IsNull());
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Browse);
    });
}

// A stolen vehicle opened to be recovered shows today's date with the value
// and the code ready; a date set earlier stays. Opened otherwise, the fields
// stay shut until "Edit &Additional Info".
TEST_F(VehicleEditorTest, ARecoveryOpeningShowsTodayWithTheRecoveryFieldsOpen) {
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(10, 30, 0, 0));
    // Today is 6 May, so the case dated 1 May shows that a date already stored wins over the
    // default. The expected values carry no time of day although the clock stands at 10:30. An
    // empty date reads as 0.
    const struct {
        const char* name;
        bool recover;
        const char* earlier;  // RECOVERED before; null: none
        bool open;
        TDateTime shown;  // 0: empty
    } cases[] = {
        {"recovery", true, nullptr, true, EncodeDate(2026, 5, 6)},
        {"recovery dated earlier", true, "2026-05-01", true, EncodeDate(2026, 5, 1)},
        {"view", false, nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Binding a null QVariant clears the date, so each case starts from a known value whatever
        // ran before it.
        site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("UPDATE Off_Veh SET RECOVERED = :Earlier WHERE UNIQUEKEY = 'V1'"),
            {{QStringLiteral("Earlier"),
              c.earlier ? QVariant(QLatin1String(c.earlier)) : QVariant()}});
        OnVehicle(QStringLiteral("V1"), c.recover, QStringLiteral("SV"), [&](TfrmOFF_VEH& form) {
            // The edit button is not clicked here, so the open fields are the work of the recovery
            // opening alone.
            for (QWidget* w : std::initializer_list<QWidget*>{
                     form.dtpRecovered, form.edtRecoveredValue, form.cboRecoveryCode})
                EXPECT_EQ(w->isEnabled(), c.open) << w->objectName().toStdString();
            EXPECT_EQ(Field("RECOVERED").AsDateTime(), c.shown);
            // Drops the date that the opening may have filled in, so that closing the form
            // afterwards does not save it.
            dtmOffense->tblOFF_VEH.Cancel();
        });
    }
}

TEST_F(VehicleEditorTest, ExitAsksForTheUcrOrNibrsVehicleType) {
    // V3 has no vehicle type, so the exit is refused both times; bUseNIBRS only changes the
    // wording of the message.
    for (const bool nibrs : {false, true}) {
        SCOPED_TRACE(nibrs);
        OnVehicle(QStringLiteral("V3"), false, QStringLiteral("UC"), [&](TfrmOFF_VEH& form) {
            dtmOffense->bUseNIBRS = nibrs;
            // The message is read with its field in view and focused.
            bool tabShown = false, focused = false;
            dialogs_
                .Expect(core::MsgDlgType::Information,
                        QStringLiteral("Must select a %1 Vehicle Type for the Vehicle!")
                            .arg(nibrs ? u"NIBRS"_qs : u"UCR"_qs))
                .WhenShown([&] {
                    // Read while the message is up, because checks made after the click could not
                    // tell whether the field was shown before or after the message. The captured
                    // locals outlive the dialog, since the click returns only once it is closed.
                    tabShown = form.pcVehicle->currentWidget() == form.tsAdditional;
                    focused = form.focusWidget() == form.dlcbVehicleType;
                });
            test::Click(form.btnExit);
            EXPECT_TRUE(tabShown);
            EXPECT_TRUE(focused);
            EXPECT_EQ(QApplication::focusWidget(), form.dlcbVehicleType);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.pcVehicle->currentWidget(), form.tsAdditional);
            // The refused exit has opened the additional page for editing by itself, so the user
            // can choose the type at once without clicking the edit button.
            EXPECT_TRUE(form.pnlAdditional->isEnabled());
            EXPECT_TRUE(form.xbIsEdit);
            // Closing without a change just closes.
            form.close();
            EXPECT_FALSE(form.isVisible());
        });
    }
    // The data module is shared, so the flag is put back for whatever runs next.
    dtmOffense->bUseNIBRS = false;
}

TEST_F(VehicleEditorTest, PageDownWrapsRoundTheSections) {
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        // The starting point is set explicitly, as each key press is judged by where the focus
        // was. While the plate colors are shut there are two stops, so Page Down twice returns to
        // Exit, and Page Up from Exit wraps to the other one.
        form.btnExit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form.btnExit);
        Key(Qt::Key_PageDown);
        EXPECT_EQ(QApplication::focusWidget(), form.btnEditPlateColors);
        Key(Qt::Key_PageDown);
        EXPECT_EQ(QApplication::focusWidget(), form.btnExit);
        Key(Qt::Key_PageUp);
        EXPECT_EQ(QApplication::focusWidget(), form.btnEditPlateColors);
        // An opened group becomes a section of its own.
        test::Click(form.btnEditPlateColors);
        // Clicking the button moves the focus into the group it opens, and the next Page Down goes
        // on from that group to Exit.
        EXPECT_EQ(QApplication::focusWidget(), form.dlcbTagBackground);
        Key(Qt::Key_PageDown);
        EXPECT_EQ(QApplication::focusWidget(), form.btnExit);
    });
}

TEST_F(VehicleEditorTest, EscapeWithAChangePendingActsAsExit) {
    // Escape saves a change of this showing.
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        EditAdditionalInfo(form);
        form.edtTowedBy->setFocus();
        // Typing alone puts the row into edit. The text is typed in lower case but stored as ACE
        // TOWING, so the field turns it into capitals.
        QTest::keyClicks(form.edtTowedBy, QStringLiteral("ace towing"));
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Edit);
        Key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Stored(QStringLiteral("V1"), "TOWEDBY"), u"ACE TOWING");

    // A change that "E&xit" refuses keeps the form open.
    dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Vehicle Type"));
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        EditAdditionalInfo(form);
        dtmOffense->tblOFF_VEH.Edit();
        // Clearing the type makes the exit check refuse, which shows that Escape runs the same
        // checks as E&xit instead of just closing.
        Field("FK_PropertyType").Clear();
        Key(Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        // Without this the refused change would still be pending when OnVehicle closes the form.
        dtmOffense->tblOFF_VEH.Cancel();
    });
    EXPECT_EQ(Stored(QStringLiteral("V1"), "FK_PropertyType"), u"PT1");

    // Without a change Escape only closes.
    OnVehicle(QStringLiteral("V3"), false, QStringLiteral("UC"), [](TfrmOFF_VEH& form) {
        form.btnExit->setFocus();
        Key(Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
}

TEST_F(VehicleEditorTest, AFailedExitKeepsTheValuesAndTheNextWritesOneAuditRow) {
    const int before = AuditRows();
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [this](TfrmOFF_VEH& form) {
        test::Click(form.btnEditPlateColors);
        // Setting fields from code does not start an edit as typing does, so the row is put into
        // edit first.
        dtmOffense->tblOFF_VEH.Edit();
        Field("TagColorBackgrnd").SetAsString(QStringLiteral("WHI"));
        Field("TagColorLetters").SetAsString(QStringLiteral("BLU"));
        // The first write of the save fails. The form must stay open with both colors still
        // pending and nothing stored, so that the user loses no work.
        db::FailSiteWriteForTesting(1);
        test::Click(form.btnExit);
        db::FailSiteWriteForTesting(0);
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Edit);
        EXPECT_EQ(Field("TagColorBackgrnd").AsString(), u"WHI");
        EXPECT_EQ(Field("TagColorLetters").AsString(), u"BLU");
        EXPECT_EQ(Stored(QStringLiteral("V1"), "TagColorBackgrnd"), QString());
        // With the failure switched off, the same click saves the values kept, without entering
        // them again.
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Stored(QStringLiteral("V1"), "TagColorBackgrnd"), u"WHI");
    EXPECT_EQ(Stored(QStringLiteral("V1"), "TagColorLetters"), u"BLU");
    // Two attempts but one audit row: the failed save leaves none behind.
    EXPECT_EQ(AuditRows(), before + 1);
}

TEST_F(VehicleEditorTest, AReportHeldElsewhereRefusesTheEditAndNamesItsHolder) {
    AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    // The flag is held by another process, so the refusal comes from a holder outside this
    // program. Waiting for "held" makes sure the flag is taken before the editor opens; otherwise
    // the outcome would depend on timing.
    test::ChildProcess other(QStringLiteral("hold-report-flag"),
                             {site_.Root(), QStringLiteral("00300"), Number});
    ASSERT_EQ(other.ReadLine(), u"held");
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("OTHER USER"));
    // The recovery opening is the edit the holder refuses.
    OnVehicle(QStringLiteral("V1"), true, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        // The vehicle still opens, but for viewing only: the group stays shut and no recovery date
        // is put into the row.
        EXPECT_FALSE(form.pnlAdditional->isEnabled());
        EXPECT_FALSE(form.xbIsEdit);
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Browse);
    });
    // back() on an empty list is undefined, so the test stops here if no message came.
    ASSERT_FALSE(dialogs_.Shown().empty());
    EXPECT_TRUE(dialogs_.Shown().back().text.contains(Number));
    // Lets the child finish and waits for it, so it does not outlive the test's site.
    other.WriteLine(QStringLiteral("done"));
    other.Wait();
}

TEST_F(VehicleEditorTest, TextEditsTakeTheirColumnsWidths) {
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        // A limit wider than the column would let the user type text the row cannot hold, and a
        // narrower one would cut off valid values.
        const std::pair<ui::DBEdit*, int> widths[] = {
            {form.edtVIN, 25},           {form.edtTag, 10},          {form.edtOther, 255},
            {form.edtTowedBy, 30},       {form.edtPolicyNo, 20},     {form.edtInsurerName, 40},
            {form.edtInsurerStreetDir, 2}, {form.edtOwnerVerOther, 30}};
        for (const auto& [edit, width] : widths)
            EXPECT_EQ(edit->maxLength(), width) << edit->objectName().toStdString();
    });
}

// Every character typed stays in the insurer's phone; leaving it keeps what
// fits one of the three forms and refuses the rest with the field's message,
// the text as it was typed.
TEST_F(VehicleEditorTest, TheInsurerPhoneTakesItsFormsAndRefusesTheRestAsTyped) {
    // The accepted forms are 555-1234, (813)555-1234 and 813-555-1234. One blank after the bracket
    // is enough for a refusal, and so are ten digits without dashes, a short or long group, or
    // letters.
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"555-1234", true},        {"(813)555-1234", true}, {"813-555-1234", true},
        {"85-555-1234", false},    {"8135551234", false},   {"555-12", false},
        {"(813) 555-1234", false}, {"ABC-1234", false},     {"813-555-12345", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QLatin1String(c.typed);
        if (!c.accepted)
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Phone: Invalid input value"));
        OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [&](TfrmOFF_VEH& form) {
            EditAdditionalInfo(form);
            form.edtInsurerPhone->setFocus();
            // Typing replaces the selection, so any text already in the field does not mix with
            // the case's own.
            form.edtInsurerPhone->selectAll();
            QTest::keyClicks(form.edtInsurerPhone, typed);
            EXPECT_EQ(form.edtInsurerPhone->text(), typed) << "nothing dropped";
            // Moving the focus away is what triggers the check. If it refuses, the focus comes
            // back and the field's value stays empty while the edit keeps the typed text.
            form.edtInsurerCity->setFocus();
            EXPECT_EQ(form.edtInsurerPhone->text(), typed);
            EXPECT_EQ(QApplication::focusWidget() == form.edtInsurerPhone, !c.accepted);
            EXPECT_EQ(Field("InsurerPhone").AsString(), c.accepted ? typed : QString());
            // Nothing is saved, so V1's phone is still empty for the next case, as the refused
            // cases expect.
            dtmOffense->tblOFF_VEH.Cancel();
        });
    }
}

TEST_F(VehicleEditorTest, AnUnfinishedInsurerPhoneIsRefusedOnLeavingTheField) {
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Phone: Invalid input value"));
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [](TfrmOFF_VEH& form) {
        EditAdditionalInfo(form);
        form.edtInsurerPhone->setFocus();
        QTest::keyClicks(form.edtInsurerPhone, QStringLiteral("555-12"));
        form.edtInsurerCity->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), form.edtInsurerPhone);
        EXPECT_TRUE(Field("InsurerPhone").IsNull());
        // Puts the caret at the end with nothing selected, so that "34" is added to "555-12" to
        // give 555-1234 rather than replacing it.
        form.edtInsurerPhone->end(false);
        QTest::keyClicks(form.edtInsurerPhone, QStringLiteral("34"));
        form.edtInsurerCity->setFocus();
        EXPECT_EQ(Field("InsurerPhone").AsString(), u"555-1234");
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Stored(QStringLiteral("V1"), "InsurerPhone"), u"555-1234");
}

// The index's values go in with the change pending, in one transaction; a
// failure leaves the user's change pending and the stored row as it was.
TEST_F(VehicleEditorTest, UpdateFromMVIPostsThePendingChangeWithTheIndexValuesOrNothing) {
    test::PlaceStandIns();
    // The index entry shares V1's number MVI000045 but has another model, F-150 XL against F150,
    // and a VIN that V1 lacks, so it is plain whether its values arrived.
    site_.Execute(QStringLiteral("RMS"),
                  QStringLiteral("INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], "
                                 "RegistrationTag, RegistrationState) VALUES ('VK1', 'MVI000045', "
                                 "'1FTRX18W1XKA12345', 'FORD', 'F-150 XL', '2018', 'ABC1234', "
                                 "'FL')"));
    const int before = AuditRows();
    // The question is expected twice, once for each click, with the write error between the two.
    dialogs_.ExpectTask(QStringLiteral("update this vehicle"), 100);
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
    dialogs_.ExpectTask(QStringLiteral("update this vehicle"), 100);
    OnVehicle(QStringLiteral("V1"), false, QStringLiteral("SV"), [this](TfrmOFF_VEH& form) {
        EditAdditionalInfo(form);
        dtmOffense->tblOFF_VEH.Edit();
        Field("TOWEDBY").SetAsString(QStringLiteral("ACE TOWING"));
        form.pcVehicle->setCurrentWidget(form.tsDescription);
        db::FailSiteWriteForTesting(1);
        test::Click(form.btnUpdateFromMVI);
        db::FailSiteWriteForTesting(0);
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Edit);
        EXPECT_EQ(Field("TOWEDBY").AsString(), u"ACE TOWING");
        // After the failure the index's values are taken out of the row again, so MODEL is back at
        // F150, while the user's own TOWEDBY stays pending.
        EXPECT_EQ(Field("MODEL").AsString(), u"F150");
        EXPECT_EQ(Stored(QStringLiteral("V1"), "MODEL"), u"F150");
        EXPECT_EQ(Stored(QStringLiteral("V1"), "TOWEDBY"), QString());
        test::Click(form.btnUpdateFromMVI);
        // Success posts the row, so the user's towing company is saved by this click and not by a
        // later exit.
        EXPECT_EQ(dtmOffense->tblOFF_VEH.State(), db::DataSetState::Browse);
        EXPECT_EQ(Field("MODEL").AsString(), u"F-150 XL");
    });
    EXPECT_EQ(Stored(QStringLiteral("V1"), "MODEL"), u"F-150 XL");
    EXPECT_EQ(Stored(QStringLiteral("V1"), "VIN"), u"1FTRX18W1XKA12345");
    EXPECT_EQ(Stored(QStringLiteral("V1"), "TOWEDBY"), u"ACE TOWING");
    // The pending change and the index's values share a single audit row, and the failed attempt
    // adds none.
    EXPECT_EQ(AuditRows(), before + 1);
}

// The officer is picked from the employees by name; the row takes the name
// and the personnel number, and the list goes back to call-number order.
TEST_F(VehicleEditorTest, TheRecoveryOfficerComesWithHisPersonnelNumber) {
    // Call numbers in the other order than the names.
    AddUser(QStringLiteral("BETTY"), QStringLiteral("00500"), QStringLiteral("401"));
    // By call number BETTY (401) comes before ALBERT (501); by name it is the other way round.
    // Only a list sorted by name can pass the order check below.
    AddUser(QStringLiteral("ALBERT"), QStringLiteral("00400"), QStringLiteral("501"));
    site_.Execute(QStringLiteral("EMPMAST"), QStringLiteral("UPDATE EmpMast SET ISAPPARATUS = 0"));
    QStringList shown;
    const test::ScopedModalHandler lookup(QStringLiteral("ui::LookupDialog"), [&shown](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        db::DataSet& employees = dtmMastCfg->qryEmpMast;
        // Walking the list to read its order leaves it at the end, so ALBERT has to be found again
        // before OK takes the current row.
        for (employees.First(); !employees.Eof(); employees.Next())
            shown << employees.FieldByName(QStringLiteral("NAME")).AsString().trimmed();
        EXPECT_TRUE(employees.Locate(QStringLiteral("PERNO"), QStringLiteral("00400")));
        test::Click(dialog.btnOK);
        return form.result();
    });
    OnVehicle(QStringLiteral("V2"), true, QStringLiteral("RV"), [](TfrmOFF_VEH& form) {
        EditAdditionalInfo(form);
        test::Click(form.btnRecoveryOfficer);
        EXPECT_EQ(Field("RECOFFICER").AsString(), u"ALBERT USER");
        EXPECT_EQ(Field("RECOFFPERNO").AsString(), u"00400");
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_LT(shown.indexOf(u"ALBERT USER"_qs), shown.indexOf(u"BETTY USER"_qs))
        << shown.join(u',').toStdString();
    // The employee query is shared, so the name order used for the lookup must not remain after
    // the choice.
    EXPECT_EQ(GetQueryOrderBy(dtmMastCfg->qryEmpMast).trimmed(), u"CALLNO");
    // Name and personnel number are checked together in the database, as a pair from two different
    // employees would name the wrong officer.
    EXPECT_EQ(Stored(QStringLiteral("V2"), "RECOFFICER"), u"ALBERT USER");
    EXPECT_EQ(Stored(QStringLiteral("V2"), "RECOFFPERNO"), u"00400");
}
