// The charges and boating-charges sections of the report editor, and what
// the four item sections share: deletes that take the rows pointing at the
// deleted one and are whole or nothing, view events, the switches of the
// boating and vessel panels and the liveness of their buttons.
#include "tests/offense/ChargesVehiclesSite.h"

#include "foundation/utTransLog.h"
#include "offense/utOffenseTransEvents.h"

#include <gtest/gtest.h>
#include <QAbstractButton>

using core::ModalResult;
using core::MsgDlgType;
using S = TReportSection;

namespace {

// Adds to the shared report a way to compare the charge tables before and after a delete, and the
// pair of answers a delete asks for.
class ChargesSectionTest : public test::ChargesVehiclesTest {
protected:
    // The rows a charge delete touches, table by table.
    QStringList Dump() const {
        // Gives one line per table, such as "Off_Afss: CHG1,CHG2", and a last line with the number
        // of audit rows. Two equal dumps mean that no row was lost or added in these tables and
        // that nothing more was logged. Only keys are listed, so a changed column would not show.
        QStringList dump;
        for (const char* table : {"Off_Afss", "Off_WeaponXref", "Off_PerChargeXref",
                                  "Off_BusChargeXref", "Off_DVSuppCharge", "Off_BRSS"})
            dump << QLatin1String(table) + u": "_qs +
                        Rows(u"SELECT UniqueKey FROM %1 ORDER BY UniqueKey"_qs.arg(
                                 QLatin1String(table)))
                            .join(u',');
        dump << u"Off_Log: %1"_qs.arg(Count(u"SELECT COUNT(*) FROM Off_Log"_qs));
        return dump;
    }
    // Queues the two confirmations of one delete, both answered Yes, in the order they appear.
    // Call it once before each click on a Delete button. The text may be just the beginning of the
    // question.
    void ExpectQuestions(const QString& what) {
        dialogs_.Expect(MsgDlgType::Warning, what, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs, ModalResult::Yes);
    }
};

TEST_F(ChargesSectionTest, AChargeGoesWithEveryRowThatNamesIt) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        // Delete works on the row the list stands on, so the cursor is placed before the click.
        Select(dtmOffense->tblOFF_AFSS, u"CHG1"_qs);
        ExpectQuestions(u"DELETE CHARGE: [CHG1 : THEFT]  FROM OFFENSE#: [SO26OFF000001] ?"_qs);
        Click(editor, "btnDeleteCharge");
        EXPECT_EQ(dtmOffense->tblOFF_AFSS.RecordCount(), 1);
    });
    // Each link table held one row per charge. Those of CHG1 are gone and those of CHG2 remain, as
    // does the boating charge, which has no tie to either. One audit row covers the whole delete,
    // not one per table.
    EXPECT_EQ(Dump(), QStringList({u"Off_Afss: CHG2"_qs, u"Off_WeaponXref: WCHG2"_qs,
                                   u"Off_PerChargeXref: PCHG2"_qs, u"Off_BusChargeXref: BCHG2"_qs,
                                   u"Off_DVSuppCharge: DCHG2"_qs, u"Off_BRSS: BRS1"_qs,
                                   u"Off_Log: 1"_qs}));
    // The note keeps the charge's description as stored, 'Theft', while the question shows THEFT.
    EXPECT_EQ(Rows(u"SELECT EVENT, NOTE2 FROM Off_Log"_qs),
              QStringList({u"%1|\"CHG1\",\"Theft\""_qs.arg(int(etDelete))}));
}

// Works in two passes. The first deletes CHG2 without a failure, just to learn how many writes a
// delete makes. The second tries to delete CHG1 that many times, failing write 1, then write 2 and
// so on up to 6, and after each try everything must be as before. If a delete gains another table,
// the expected count of writes has to be raised with it.
TEST_F(ChargesSectionTest, AFailureAtAnyWriteOfAChargeDeleteLeavesEverything) {
    int writes = 0;
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        // The writes of one delete, counted on the other charge.
        LeaveOutTheStamp();
        Select(dtmOffense->tblOFF_AFSS, u"CHG2"_qs);
        ExpectQuestions(u"DELETE CHARGE: [CHG2"_qs);
        // Zero means no write fails; the call also starts the count that SiteWritesForTesting
        // returns after the click.
        db::FailSiteWriteForTesting(0);
        Click(editor, "btnDeleteCharge");
        writes = db::SiteWritesForTesting();
    });
    // Four links, the audit row and the charge.
    ASSERT_EQ(writes, 6);
    // Taken after CHG2 was deleted, so it holds the rows of CHG1 and the one audit row of that
    // first delete.
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        // Needed again for the second opening of the editor, so that write k here is the same
        // write k that was counted above.
        LeaveOutTheStamp();
        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE(k);
            Select(dtmOffense->tblOFF_AFSS, u"CHG1"_qs);
            ExpectQuestions(u"DELETE CHARGE: [CHG1"_qs);
            // Queued after the two questions, because the failure is reported only once both have
            // been answered.
            dialogs_.Expect(MsgDlgType::Error, u"Site write"_qs);
            db::FailSiteWriteForTesting(k);
            Click(editor, "btnDeleteCharge");
            // Disarmed before the state is read, so that the check itself and the next round start
            // without a pending failure.
            db::FailSiteWriteForTesting(0);
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(dtmOffense->tblOFF_AFSS.RecordCount(), 1);
            // The row must still be current after the failed delete, so the user can try again
            // without looking for it.
            EXPECT_EQ(dtmOffense->tblOFF_AFSS.FieldByName(u"UniqueKey"_qs).AsString(), u"CHG1"_qs)
                << "the list stays on the charge";
        }
    });
}

TEST_F(ChargesSectionTest, ANoOrAnotherReportsChargeDeletesNothing) {
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        dialogs_.Expect(MsgDlgType::Warning, u"DELETE CHARGE: [CHG1"_qs, ModalResult::Yes);
        // The first question gets Yes and the second No: one agreement alone must not delete.
        dialogs_.Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs, ModalResult::No);
        Select(dtmOffense->tblOFF_AFSS, u"CHG1"_qs);
        Click(editor, "btnDeleteCharge");
        // Another report's charge leaves the list without a row: Delete goes off.
        site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Afss SET OFFENSENO = 'SO26OFF000099'"_qs);
        // The charges were moved to another report behind the editor's back, and the list learns
        // of it only when it is read again. With no row left for this report, Delete must go off.
        dtmOffense->tblOFF_AFSS.Refresh();
        EXPECT_FALSE(editor.findChild<QAbstractButton*>(u"btnDeleteCharge"_qs)->isEnabled());
    });
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Afss SET OFFENSENO = :No"_qs,
                  {{u"No"_qs, Number}});
    EXPECT_EQ(Dump(), before);
}

// A boating charge has no link rows, so its delete is two writes: the audit row and the charge.
// Each is failed in turn, then the same delete is run with no failure to show that the failed
// tries left it possible.
TEST_F(ChargesSectionTest, ABoatingChargeDeleteIsWholeOrNothing) {
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The report has a single boating charge, so the list already stands on it and no Select
        // is needed.
        editor.EditAction(S::VesselCharges)->trigger();
        LeaveOutTheStamp();
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(k);
            ExpectQuestions(
                u"DELETE CHARGE: [327.35 : BOATING UNDER INFLUENCE]  FROM OFFENSE#: "
                "[SO26OFF000001] ?"_qs);
            dialogs_.Expect(MsgDlgType::Error, u"Site write"_qs);
            db::FailSiteWriteForTesting(k);
            Click(editor, "btnDeleteVesselCharge");
            db::FailSiteWriteForTesting(0);
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(dtmOffense->tblOFF_BRSS.RecordCount(), 1);
        }
        // The loop left the failure disarmed, so this third try goes through.
        ExpectQuestions(u"DELETE CHARGE: [327.35"_qs);
        Click(editor, "btnDeleteVesselCharge");
        EXPECT_TRUE(dtmOffense->tblOFF_BRSS.IsEmpty());
    });
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM Off_BRSS"_qs), 0);
    // Counts delete events over the whole log: exactly one, so neither failed try left an audit
    // row behind.
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM Off_Log WHERE EVENT = %1"_qs.arg(int(etDelete))), 1);
}

// ---------------------------------------------------------------------------
// View events.

struct ViewCase {
    // Section to open for editing before the button is pressed.
    S section;
    const char* button;
    const char* table;  // the log's event table
    // Expected KEY3, empty where the log has none.
    const char* key3;
    // Field names, a carriage return, then the captions for them.
    const char* note1;
    // The values in the order of the names in note1, each in quotes and separated by commas.
    const char* note2;
    // The one editor call expected, in the form the recording doubles write it.
    const char* call;
};

// Lets GoogleTest print the button's name for a failing case instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const ViewCase& c) {
    return out << c.button;
}

class SectionViewEventTest : public ChargesSectionTest,
                             public ::testing::WithParamInterface<ViewCase> {};

// Presses the view button of one section and checks three things: that the pending event is idle
// again, that the log has one complete row, and that the right editor was called once.
TEST_P(SectionViewEventTest, AViewIsLoggedWithItsKeysAndNotesAndTheEventIsIdleAgain) {
    const ViewCase& c = GetParam();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(c.section)->trigger();
        Click(editor, c.button);
        TOffenseTransEvents& events = *dtmOffense->TransEvents();
        // All four events are checked, not just the one for the section, so an event set on the
        // wrong object would show.
        for (const TtvTransEvent* event : {&events.evTransOffAfss, &events.evTransOffBrss,
                                           &events.evTransOffVeh, &events.evTransOffVessel})
            EXPECT_EQ(event->tvEVENT, NoPendingTransEvent);
    });
    // Rows joins the columns with a bar. KEY2 is empty in every case, hence the two bars after the
    // report number: "19|OFF_AFSS|SO26OFF000001||1|" and then the notes. COALESCE makes NULL and
    // empty keys look alike. Comparing the full list also proves that no second row was written.
    EXPECT_EQ(Rows(u"SELECT EVENT, EVENT_TABLE, KEY1, COALESCE(KEY2, ''), COALESCE(KEY3, ''), "
                   "NOTE1, NOTE2 FROM Off_Log"_qs),
              QStringList({u"19|%1|SO26OFF000001||%2|%3|%4"_qs.arg(
                  QLatin1String(c.table), QLatin1String(c.key3), QLatin1String(c.note1),
                  QLatin1String(c.note2))}));
    // Charges and vehicles are recorded by hooks, the boating charge and vessel by the supplement
    // editors. Joining both lists shows that one call was made in total.
    QStringList calls = calls_ + editors_.calls;
    EXPECT_EQ(calls, QStringList({QLatin1String(c.call)}));
}

// The charge and vehicle cases expect the first row of each list, CHG1 and the UC vehicle VEH1,
// since the test moves no cursor.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionViewEventTest,
    ::testing::Values(
        ViewCase{S::Charges, "btnViewCharge", "OFF_AFSS", "1", "FSN\rFSN", "\"CHG1\"",
                 "ShowChargeDetail UPDATE SO26OFF000001 0"},
        ViewCase{S::VesselCharges, "btnViewVesselCharge", "Off_BRSS", "",
                 "Violation\rVessel Charge", "\"327.35\"", "ViewVesselCharge 0"},
        ViewCase{S::Vehicles, "btnViewVeh", "OFF_VEH", "", "YEAR,MAKE,MODEL\rYear,Make,Model",
                 "\"2018\",\"FORD\",\"F150\"", "ShowOffenseVehicle 0 UC"},
        ViewCase{S::Vessels, "btnViewVessel", "Off_Vessels", "",
                 "VesselYear,VesselMake,VesselType,VesselHIN,VesselRegNo\rVessel Year, Vessel "
                 "Make,Vessel Type,Vessel HIN, Vessel RegNo",
                 "\"2015\",\"BAYLINER\",\"RUNABOUT\",\"HIN123\",\"FL1234AB\"", "ViewVessel 0"}));

// An empty list is a message, never a view.
// Every section's Edit/View and Delete are live only while its list shows a
// row, in the sections opened for editing; Add stays live either way.
TEST_F(ChargesSectionTest, RowButtonsAreLiveOnlyOnARow) {
    const struct {
        S section;
        const char* table;  // in OFFENSE, keyed by the report's number or key
        const char* add;
        // Buttons that act on the current row and so need one.
        std::vector<const char*> rowButtons;
    } cases[] = {
        {S::Charges, "Off_Afss", "btnAddCharge", {"btnViewCharge", "btnDeleteCharge"}},
        {S::VesselCharges, "Off_BRSS", "btnAddVesselCharge",
         {"btnViewVesselCharge", "btnDeleteVesselCharge"}},
        {S::Vehicles, "Off_Veh", "btnAddVeh", {"btnViewVeh", "btnDeleteVeh"}},
        {S::Vessels, "Off_Vessels", "btnAddVessel", {"btnViewVessel", "btnDeleteVessel"}},
        {S::Persons, "Off_Per", "btnAddPer", {"btnViewPer", "btnDeletePer"}},
        {S::Weapons, "Off_Weapon", "btnAddWeapon", {"btnViewWeapon", "btnDeleteWeapon"}},
        {S::Businesses, "Off_Business", "btnAddBusiness",
         {"btnViewBusiness", "btnDeleteBusiness"}},
        {S::Property, "Off_Prp", "btnAddProp", {"btnViewProp", "btnDeleteProp"}},
        {S::Narrative, "Off_Nar", "btnAddNar", {"btnViewNar", "btnDeleteNar"}},
    };
    // A misspelt or missing button fails the test by name and counts as disabled, so the null
    // pointer is never followed.
    const auto button = [](TfrmOffenseReport& editor, const char* name) {
        auto* b = editor.findChild<QAbstractButton*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b && b->isEnabled();
    };
    // The pass with rows must come first, because the pass without them empties the tables and
    // nothing fills them again.
    for (const bool rows : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.table);
            if (rows && !Count(u"SELECT COUNT(*) FROM %1"_qs.arg(QLatin1String(c.table))))
                continue;  // the site has none of these
            // Emptied before the editor opens, so the section loads an empty list and does not
            // have to notice the change.
            if (!rows) site_.Execute(u"OFFENSE"_qs, u"DELETE FROM %1"_qs.arg(QLatin1String(c.table)));
            Open(Number, [&](TfrmOffenseReport& editor) {
                editor.EditAction(c.section)->trigger();
                EXPECT_TRUE(button(editor, c.add));
                // The row buttons must equal the pass: live with rows, off without. Add was
                // checked just above and is live in both.
                for (const char* name : c.rowButtons)
                    EXPECT_EQ(button(editor, name), rows) << name << (rows ? " with rows" : "");
            });
        }
    }
}

// ---------------------------------------------------------------------------
// Liveness and the adds.

TEST_F(ChargesSectionTest, TheButtonsLiveInTheirOpenSectionOnlyButCIC) {
    // Splits each section's buttons by when they work: editOnly while that section is open for
    // editing, viewAlso even when the report is only being viewed.
    const struct {
        S section;
        std::vector<const char*> editOnly;
        std::vector<const char*> viewAlso;
    } sections[] = {
        {S::Charges, {"btnAddCharge", "btnViewCharge", "btnDeleteCharge"}, {}},
        {S::VesselCharges,
         {"btnAddVesselCharge", "btnViewVesselCharge", "btnDeleteVesselCharge"},
         {}},
        {S::Vehicles, {"btnAddVeh", "btnViewVeh", "btnDeleteVeh", "btnRecoveryVeh"}, {"btnCICVeh"}},
        {S::Vessels, {"btnAddVessel", "btnViewVessel", "btnDeleteVessel"}, {"btnCICVessel"}},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const auto& s : sections) {
            // No section has been opened for editing yet, so this is the state of a report being
            // viewed.
            for (const char* name : s.editOnly)
                EXPECT_FALSE(editor.SectionButton(name)->isEnabled()) << name;
            for (const char* name : s.viewAlso)
                EXPECT_TRUE(editor.SectionButton(name)->isEnabled()) << name;
        }
        for (const auto& s : sections) {
            // Opening a section takes the editing away from the one before it; the editor is not
            // told to leave the earlier one.
            editor.EditAction(s.section)->trigger();
            // The addresses tell whether both loops are on the same element, so both must go by
            // reference. A copy in either loop would never compare equal.
            for (const auto& other : sections)
                for (const char* name : other.editOnly)
                    EXPECT_EQ(editor.SectionButton(name)->isEnabled(), &other == &s) << name;
        }
        // Back to viewing: the CIC button is still live although nothing is being edited.
        editor.QuitEditing();
        EXPECT_FALSE(editor.SectionButton("btnAddVeh")->isEnabled());
        EXPECT_TRUE(editor.SectionButton("btnCICVeh")->isEnabled());
    });
}

// The charge editor is given the report's number, while the boating-charge and vessel editors get
// its key, the same text with a K in front. The two recorders keep separate lists, so the order is
// checked only within each of them.
TEST_F(ChargesSectionTest, TheAddsCallTheirEditorsWithTheReport) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        Click(editor, "btnAddCharge");
        editor.EditAction(S::VesselCharges)->trigger();
        Click(editor, "btnAddVesselCharge");
        editor.EditAction(S::Vessels)->trigger();
        Click(editor, "btnAddVessel");
    });
    EXPECT_EQ(calls_, QStringList({u"ShowChargeDetail NEW SO26OFF000001 0"_qs}));
    EXPECT_EQ(editors_.calls, QStringList({u"AddVesselCharge KSO26OFF000001"_qs,
                                           u"AddVessel KSO26OFF000001"_qs}));
}

// ---------------------------------------------------------------------------
// The boating and vessel switches.

struct SwitchCase {
    S section;
    // The editor tab that must disappear with the section.
    TCaseEditSheet sheet;
    const char* add;
    const char* remove;
    // Beginning of the first delete question, or all of it.
    const char* question;
    // Table whose rows are counted at the end; the report starts with one row in it.
    const char* table;
};

class BoatingSwitchTest : public ChargesSectionTest,
                          public ::testing::WithParamInterface<std::tuple<SwitchCase, bool>> {};

// With the switch off, the section's panel, edit action and tab must all be gone. With it on, all
// three are there and the section is used once for an add and a delete.
TEST_P(BoatingSwitchTest, OffHidesThePanelTabAndKeyAndOnListsAddsAndDeletes) {
    const auto& [c, on] = GetParam();
    // The base fixture stores one settings row with both switches at 1. Removing it before the
    // report opens turns them off, so a missing row counts as off.
    if (!on) site_.Execute(u"MobileFormsServer"_qs, u"DELETE FROM CfgRMSDefaults"_qs);
    Open(Number, [&](TfrmOffenseReport& editor) {
        QAction* action = editor.EditAction(c.section);
        // Asks whether the panel would show if sbMainContents did, so the result does not depend
        // on the window being on screen.
        EXPECT_EQ(editor.Panel(c.section)->isVisibleTo(editor.sbMainContents), on);
        EXPECT_EQ(action->isVisible(), on);
        EXPECT_EQ(action->isEnabled(), on);
        // The double records only tabs whose visibility was set, so a tab with no entry counts as
        // shown.
        EXPECT_EQ(hooks_.frame->tabVisible.count(c.sheet) == 0 ||
                      hooks_.frame->tabVisible.at(c.sheet),
                  on)
            << "a shown section keeps its tab";
        // With the switch off there is no section to work in, so the counts below check that
        // nothing happened.
        if (!on) return;
        action->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        // The recording editor answers false and stores nothing, so the table still has its one
        // original row for the delete.
        Click(editor, c.add);
        dialogs_.Expect(MsgDlgType::Warning, QLatin1String(c.question), ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs, ModalResult::Yes);
        Click(editor, c.remove);
    });
    EXPECT_EQ(editors_.calls.size(), on ? 1 : 0);
    // When on, the delete takes the only row and leaves 0; when off, the row stays in the table
    // and is merely not shown.
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM %1"_qs.arg(QLatin1String(c.table))), on ? 0 : 1);
}

// Two sections times on and off makes four tests.
INSTANTIATE_TEST_SUITE_P(
    Switches, BoatingSwitchTest,
    ::testing::Combine(
        ::testing::Values(SwitchCase{S::VesselCharges, TCaseEditSheet::tsVesselOffenses,
                                     "btnAddVesselCharge", "btnDeleteVesselCharge",
                                     "DELETE CHARGE: [327.35", "Off_BRSS"},
                          SwitchCase{S::Vessels, TCaseEditSheet::tsVessels, "btnAddVessel",
                                     "btnDeleteVessel",
                                     "DELETE VESSEL FROM OFFENSE#: [SO26OFF000001] ?",
                                     "Off_Vessels"}),
        ::testing::Bool()));

}  // namespace

namespace {

// A laptop logs no views.
class MobileSectionViewTest : public test::OffenseFixture<test::MobileTestSite> {
protected:
    // The editor is destroyed first, and then the global pointer that only borrowed it is cleared.
    // The hooks are reset because their lambdas hold a reference to a local list of the test,
    // which is gone by now.
    ~MobileSectionViewTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        editor_.reset();
        frmOffenseReport = nullptr;
        ShowChargeDetail.Reset();
        ShowOffenseVehicle.Reset();
    }
    // Declared before editor_, so the hook doubles are destroyed after the editor that uses them.
    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

// The editors must open just as on the desktop site, but Off_Log stays empty. The report is built
// by hand, as this fixture does not have the rows of the charges fixture.
TEST_F(MobileSectionViewTest, AViewOnALaptopWritesNoEvent) {
    const QString number = u"SO26OFF000001"_qs;
    for (const char* sql :
         {"INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OffenseStatus, OfficerCompleted) VALUES "
          "('K1', :No, 8001, 0)",
          "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CHARGENUM, FSN) "
          "VALUES ('CHG1', :No, 'K1', 1, '812.014')",
          "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE1, CODE2) "
          "VALUES ('VEH1', :No, 'K1', 'V', 'RV')"})
        site_.Execute(u"OFFENSE"_qs, QLatin1String(sql), {{u"No"_qs, number}});
    QStringList calls;
    ShowChargeDetail.Install([&calls](const QString& AMode, const QString&, bool) {
        calls << u"ShowChargeDetail "_qs + AMode;
    });
    ShowOffenseVehicle.Install([&calls](bool ARecover, const QString& ACode) {
        calls << u"ShowOffenseVehicle %1 %2"_qs.arg(ARecover).arg(ACode);
    });
    Offense();
    editor_ = std::make_unique<TfrmOffenseReport>();
    frmOffenseReport = editor_.get();
    // Plays the user inside the modal run that DoOffense starts: it opens each section for
    // editing, presses its view button and closes the editor.
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [](QDialog& form) {
        auto& editor = static_cast<TfrmOffenseReport&>(form);
        editor.show();
        for (const auto& [section, button] :
             {std::pair{S::Charges, "btnViewCharge"}, std::pair{S::Vehicles, "btnViewVeh"}}) {
            editor.EditAction(section)->trigger();
            EXPECT_TRUE(editor.xbIsEdit);
            editor.SectionButton(button)->click();
        }
        editor.close();
        return 0;
    });
    editor_->DoOffense(number, QStringLiteral("JDOE"));
    // The vehicle has code RV and its editor gets 1 for ARecover, whereas the UC vehicle of the
    // view tests gets 0.
    EXPECT_EQ(calls, QStringList({u"ShowChargeDetail UPDATE"_qs, u"ShowOffenseVehicle 1 RV"_qs}));
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt(), 0);
}

}  // namespace

namespace {

// A user without CIC access has no CIC buttons.
TEST_F(ChargesSectionTest, TheCICButtonsNeedCICAccess) {
    Editor();
    // Set before the report opens. No section is opened for editing, a state in which these two
    // buttons are otherwise live, so the access level alone turns them off.
    hooks_.cicHelper->accessLevel = u"XX"_qs;
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const char* button : {"btnCICVeh", "btnCICVessel"})
            EXPECT_FALSE(editor.SectionButton(button)->isEnabled()) << button;
    });
}

}  // namespace
