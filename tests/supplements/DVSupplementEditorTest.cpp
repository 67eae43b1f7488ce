// The domestic-violence supplement editor inside the real report editor:
// adding and discarding, the edit modes, the controls' stored values, the
// charges and a failing save.
#include "tests/supplements/DVSupplementSite.h"

#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/PageControl.h"
#include "tests/support/ChildProcess.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using test::DVSupplementTest;

// Runs the domestic violence supplement form inside the report editor, on a site database holding
// a supplement D1 that is linked to charge C1. OnEditor and OnSupplement open the form and run a
// callback while it is shown; the callback clicks and types as the user would, and the test then
// compares the database rows. Detail reads and sets fields of the dataset behind the form, so a
// value can be checked before it is saved. Failures are made by arming a counter that refuses a
// chosen site write, which must be disarmed again before later writes. Charge links are written at
// once, while the supplement's own fields wait for a save, and many of the checks turn on that
// difference.
db::Field& Detail(const char* name) {
    return dtmOffense->qryDVSupplementsDetail.FieldByName(QLatin1String(name));
}

// The ways of leaving a newly added supplement. Exit and Escape keep it; the two that cancel
// discard it, one of them after charge links have been written.
enum class Leave { CancelChanges, TwoChargesThenCancel, Exit, Escape };

// One way of adding a supplement and what must remain after it. When opens is false the form must
// not appear, so leave has no effect in that row.
struct AddCase {
    const char* name;
    const char* setting;  // DomesticViolence/StatementOfRights; none when null
    bool refused;         // the site refuses the supplement's insert
    Leave leave;
    bool opens;
    const char* message;  // the error shown, when one is
    QStringList supplements;
    QStringList links;
};

}  // namespace

// A new supplement is kept only when left with OK; a discarded one leaves
// no row and no charge link, and the answer is an empty key.
TEST_F(DVSupplementTest, AddKeepsTheSupplementOnlyWhenLeftWithOk) {
    // Without a setting the new row carries 63000; the row that sets 63002 must carry that number
    // instead.
    const QString kept = Number + QStringLiteral("|63000");
    const AddCase cases[] = {
        {"Cancel Changes", nullptr, false, Leave::CancelChanges, true, nullptr, {}, {}},
        {"two charges, then Cancel Changes", nullptr, false, Leave::TwoChargesThenCancel, true,
         nullptr, {}, {}},
        {"Exit", nullptr, false, Leave::Exit, true, nullptr, {kept}, {}},
        {"Esc", nullptr, false, Leave::Escape, true, nullptr, {kept}, {}},
        {"the setting's choice", "63002", false, Leave::Exit, true, nullptr,
         {Number + QStringLiteral("|63002")}, {}},
        {"a setting that is no number", "abc", false, Leave::Exit, false,
         "The shared setting DomesticViolence/StatementOfRights is not a number: 'abc'.", {}, {}},
        {"a refused insert", nullptr, true, Leave::Exit, false, "", {}, {}},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the setting the previous case stored, which would otherwise decide this one too.
        Execute("CFG", "DELETE FROM SharedINI WHERE VariableGroup = 'DomesticViolence'");
        if (c.setting) SetStatementOfRights(c.setting);
        if (c.message) dialogs_.Expect(core::MsgDlgType::Error, QLatin1String(c.message));
        bool opened = false;
        // Starts as a value no case expects, so an add that left the key untouched would fail the
        // comparison at the end.
        QString key = QStringLiteral("stale");
        QString shownKey;
        OnEditor(
            [&] {
                // Armed right before the add so that the write refused is the add's first one, not
                // one made while the editor was opening.
                if (c.refused) db::FailSiteWriteForTesting(1);
                SupplementEditors().AddDVSupplement(Number, key);
                db::FailSiteWriteForTesting(0);
            },
                 [&](TfrmDVSupplementDetail& form) {
                     opened = true;
                     // Taken while the form is open, because a discarded supplement has no row to
                     // read the key from afterwards.
                     shownKey = Detail("UniqueKey").AsString();
                     // A new supplement opens in edit mode.
                     EXPECT_TRUE(form.tsPersons->isEnabled());
                     EXPECT_EQ(form.btnExit->text(), u"Save and E&xit");
                     switch (c.leave) {
                         case Leave::TwoChargesThenCancel:
                             form.pcDVSupplement->SetActivePage(form.tsDisposition);
                             // Both links are in the database before Cancel Changes is clicked, so
                             // the discard has child rows to remove as well as the supplement.
                             for (const char* charge : {"C1", "C2"}) {
                                 ChooseCharge(QLatin1String(charge));
                                 test::Click(form.btnAddCharge);
                             }
                             EXPECT_EQ(ChargeLinks().size(), 2);
                             [[fallthrough]];
                         case Leave::CancelChanges:
                             test::Click(form.btnCancel);
                             break;
                         case Leave::Exit:
                             test::Click(form.btnExit);
                             break;
                         case Leave::Escape:
                             QTest::keyClick(&form, Qt::Key_Escape);
                             break;
                     }
                     // Each way of leaving must close the form, whether the supplement is kept or
                     // discarded.
                     EXPECT_FALSE(form.isVisible());
                 });
        EXPECT_EQ(opened, c.opens);
        // Supplements() leaves D1 out: the list is expected to be empty after a discard although
        // D1 is still stored.
        EXPECT_EQ(Supplements(), c.supplements);
        EXPECT_EQ(ChargeLinks(), c.links);
        // A kept supplement answers the key the form showed; a discarded or refused one answers an
        // empty key.
        EXPECT_EQ(key, c.supplements.isEmpty() ? QString() : shownKey);
        // Clears the kept row so that the next case starts with D1 alone.
        Execute("OFFENSE", "DELETE FROM Off_DVSupplement WHERE UniqueKey <> 'D1'");
    }
}

// A failure at any write of the discard rolls it back whole and says so;
// the answer is still that nothing was added.
TEST_F(DVSupplementTest, AFailedDiscardLeavesTheSupplementWholeAndSaysSo) {
    // Adds a supplement with two charges and cancels it, the k-th write from
    // the cancel on failing (none with k 0); the writes counted.
    const auto discard = [this](int k) {
        // A run whose discard failed leaves its supplement and two links behind; they go before
        // the next run counts its own.
        Execute("OFFENSE", "DELETE FROM Off_DVSupplement WHERE UniqueKey <> 'D1'");
        Execute("OFFENSE", "DELETE FROM Off_DVSuppCharge WHERE DVSupplementFKey <> 'D1'");
        QString key = QStringLiteral("stale");
        OnEditor([&] { SupplementEditors().AddDVSupplement(Number, key); },
                 [&](TfrmDVSupplementDetail& form) {
                     form.pcDVSupplement->SetActivePage(form.tsDisposition);
                     for (const char* charge : {"C1", "C2"}) {
                         ChooseCharge(QLatin1String(charge));
                         test::Click(form.btnAddCharge);
                     }
                     // Armed after the charges are added, so counting starts at the cancel. With k
                     // 0 the limit of 1000 lies far beyond the writes expected, so they are
                     // counted and none is refused.
                     db::FailSiteWriteForTesting(k ? k : 1000);
                     test::Click(form.btnCancel);
                 });
        // Read before the counter is disarmed on the next line.
        const int writes = db::SiteWritesForTesting();
        db::FailSiteWriteForTesting(0);
        EXPECT_EQ(key, QString());
        return writes;
    };
    // The first run succeeds and tells how many writes a discard takes. The loop then fails each
    // in turn: if it takes 3, the runs are k = 1, 2 and 3.
    const int writes = discard(0);
    EXPECT_EQ(Supplements(), QStringList());
    EXPECT_EQ(ChargeLinks(), QStringList());
    // With a single write there would be no half-done state for a rollback to undo, and the loop
    // would prove little.
    ASSERT_GE(writes, 2);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        // Queued once for each failing run, since each must report its own error.
        dialogs_.Expect(core::MsgDlgType::Error, QString());
        discard(k);
        // The row and both links must be back whichever write failed. A missing link would mean
        // that part of the discard had been committed.
        EXPECT_EQ(Supplements(), QStringList{Number + QStringLiteral("|63000")});
        EXPECT_EQ(ChargeLinks().size(), 2);
    }
}

// View mode keeps the pages disabled; "&Edit" asks the report editor and
// opens them, and each page's first control takes the focus.
TEST_F(DVSupplementTest, EditOpensThePagesAndFocusesEachPagesFirstControl) {
    OnSupplement([](TfrmDVSupplementDetail& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral(" Domestic Violence Supplement - Offense #: ") + Number);
        EXPECT_EQ(form.pcDVSupplement->ActivePage(), form.tsPersons);
        // Disabling the page disables the controls on it, so one check per page covers its fields.
        for (QWidget* page : {form.tsPersons, form.tsGeneralInformation, form.tsWeapon,
                              form.tsAbuseTypes, form.tsObservations, form.tsDisposition})
            EXPECT_FALSE(page->isEnabled()) << page->objectName().toStdString();
        EXPECT_FALSE(form.btnSpellCheck->isEnabled());
        EXPECT_EQ(form.btnExit->text(), u"E&xit");
        EXPECT_EQ(form.btnPrint->text(), u"Print &Report");
        // Cancel is enabled only while editing; the section tests below use this to tell the two
        // modes apart.
        EXPECT_FALSE(form.btnCancel->isEnabled());
        // The person's row shows beside the name.
        EXPECT_EQ(form.dlcbVictim->currentText(), u"DOE, JANE ANN");
        // These labels are filled from the chosen person's row, not typed, so they have to follow
        // the choice in the combo.
        EXPECT_EQ(form.lblVictimSex->text(), u"F");
        EXPECT_EQ(form.lblVictimRace->text(), u"WHITE");

        test::Click(form.btnEdit);
        for (QWidget* page : {form.tsPersons, form.tsGeneralInformation, form.tsWeapon,
                              form.tsAbuseTypes, form.tsObservations, form.tsDisposition})
            EXPECT_TRUE(page->isEnabled()) << page->objectName().toStdString();
        EXPECT_EQ(form.btnExit->text(), u"Save and E&xit");
        EXPECT_EQ(form.btnPrint->text(), u"Save and Print &Report");
        EXPECT_FALSE(form.btnEdit->isEnabled());
        EXPECT_TRUE(form.btnCancel->isEnabled());
        // For the radio groups the focus is expected on the first button, not on the group box
        // around it.
        const std::pair<QWidget*, QWidget*> firsts[] = {
            {form.tsPersons, form.dlcbVictim},
            {form.tsGeneralInformation, form.rgVictimOffenderLiveTogether->Item(0)},
            {form.tsWeapon, form.rgFirearm->Item(0)},
            {form.tsAbuseTypes, form.cboAbuseType01},
            {form.tsObservations, form.memVictimObservations},
            {form.tsDisposition, form.chkAdvised}};
        for (const auto& [page, first] : firsts) {
            // The page has to be the active one before the call, as FocusFirstControl is given no
            // page and a control on a hidden page cannot take the focus.
            form.pcDVSupplement->SetActivePage(page);
            form.FocusFirstControl();
            EXPECT_TRUE(first->hasFocus()) << page->objectName().toStdString();
        }
        test::Click(form.btnCancel);
    });
}

// The lists' empty first row stores no key; a weapon's "Clear" stores null;
// each radio group stores its items' texts.
TEST_F(DVSupplementTest, TheControlsStoreNullsAndTheirItemsTexts) {
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        form.dlcbVictim->showPopup();
        // Row 0 carries a placeholder key, which must reach the field as null and not as this
        // text.
        ASSERT_EQ(form.dlcbVictim->itemData(0).toString(), u"VIRTUAL_UK");
        // Emitted by hand because Qt sends activated() for a user's choice, not when code changes
        // the index.
        Q_EMIT form.dlcbVictim->activated(0);
        form.dlcbVictim->hidePopup();
        EXPECT_TRUE(Detail("VictimFKey").IsNull());
        // With no victim chosen, the details of the former one must not stay beside the empty
        // name.
        EXPECT_EQ(form.lblVictimSex->text(), QString());

        auto* knife = form.findChild<ui::DBRadioGroup*>(QStringLiteral("rgKnife"));
        ASSERT_TRUE(knife);
        EXPECT_EQ(knife->ItemIndex(), 1);
        // Asking for the menu records the group it was opened on, and "Clear" acts on that group,
        // so this has to come before the trigger.
        Q_EMIT knife->customContextMenuRequested(QPoint(1, 1));
        EXPECT_EQ(form.FCurrentDBRadioGroup, knife);
        form.pmWeapon->hide();
        form.mniClear->trigger();
        EXPECT_TRUE(Detail("Knife").IsNull());
        // Clearing takes the group from its second item, index 1, to no item at all, index -1.
        EXPECT_EQ(knife->ItemIndex(), -1);

        // The stored texts stand in the order of the buttons, which need not be sorted: the first
        // group stores 1, 0, 2.
        const struct {
            const char* group;
            QWidget* page;
            std::vector<const char*> stored;
        } groups[] = {
            {"rgVictimOffenderLiveTogether", form.tsGeneralInformation, {"1", "0", "2"}},
            {"rgPriorVictimOffenderComplaints", form.tsGeneralInformation, {"YES", "NO", "UNK"}},
            {"rgPriorRestrainingOrders", form.tsGeneralInformation, {"YES", "NO", "UNK"}},
            {"rgFirearm", form.tsWeapon, {"True", "False"}}};
        for (const auto& g : groups) {
            form.pcDVSupplement->SetActivePage(g.page);
            auto* group = form.findChild<ui::DBRadioGroup*>(QLatin1String(g.group));
            ASSERT_TRUE(group) << g.group;
            for (int i = 0; i < static_cast<int>(g.stored.size()); ++i) {
                test::Click(group->Item(i));
                // Skipping the two letters "rg" turns the group's name into its field's name, so
                // "rgFirearm" gives "Firearm". A group added to the table must follow that
                // pattern.
                EXPECT_EQ(Detail(g.group + 2).AsString(), QLatin1String(g.stored[i])) << g.group;
            }
        }
        test::Click(form.btnExit);
    });
    // Nulls come out as empty parts, so the row starts with two of them for the victim and the
    // knife. The rest are the items clicked last in each group: 2, UNK and False.
    EXPECT_EQ(Rows("SELECT VictimFKey, Knife, VictimOffenderLiveTogether, "
                   "PriorVictimOffenderComplaints, Firearm FROM Off_DVSupplement "
                   "WHERE UniqueKey = 'D1'"),
              QStringList{QStringLiteral("||2|UNK|False")});
}

// The memo is plain text: the alignment keys do nothing, and lines are
// stored with CR LF.
TEST_F(DVSupplementTest, TheObservationsMemoSwallowsAlignmentKeysAndStoresCrLf) {
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        form.pcDVSupplement->SetActivePage(form.tsObservations);
        form.FocusFirstControl();
        ui::DBMemo* memo = form.memVictimObservations;
        // Empties the memo first, so that the comparison below covers the typed text alone.
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, QStringLiteral("Line one"));
        // Pressed between the two typed lines, so a key that inserted or removed something would
        // show in the text compared below.
        for (const Qt::Key key : {Qt::Key_E, Qt::Key_J, Qt::Key_L, Qt::Key_R})
            QTest::keyClick(memo, key, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("Line two"));
        EXPECT_EQ(memo->toPlainText(), u"Line one\nLine two");
        test::Click(form.btnExit);
    });
    // The control itself holds a bare line feed, as checked above; the carriage return is added on
    // the way to the database.
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT VictimObservations FROM Off_DVSupplement "
                                         "WHERE UniqueKey = 'D1'"))
                  .toString(),
              u"Line one\r\nLine two");
}

// Charges are added until none is left to add; a removal asks first.
TEST_F(DVSupplementTest, ChargesAreAddedUntilNoneIsLeftAndRemovedOnYes) {
    // The answers are used in the order of the clicks below: Add with nothing left, Remove
    // answered No, then Remove answered Yes.
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("There are no charges to add to this supplemental report."))
        .Expect(core::MsgDlgType::Warning,
                QStringLiteral("Delete domestic violence supplement charge?"),
                core::ModalResult::No)
        .Expect(core::MsgDlgType::Warning,
                QStringLiteral("Delete domestic violence supplement charge?"),
                core::ModalResult::Yes);
    // Reads the database and not the form's dataset, so it shows what has really been written at
    // each point.
    const auto links = [this] {
        return Rows("SELECT ChargeFKey FROM Off_DVSuppCharge WHERE DVSupplementFKey = 'D1' "
                    "ORDER BY ChargeFKey");
    };
    OnSupplement([&](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        form.pcDVSupplement->SetActivePage(form.tsDisposition);
        // Charges are written at once, before the supplement is saved.
        for (const char* charge : {"C2", "C3"}) {
            ChooseCharge(QLatin1String(charge));
            test::Click(form.btnAddCharge);
        }
        // C1 was linked from the start, so adding C2 and C3 uses up the charges and the next Add
        // has to report that none is left.
        EXPECT_EQ(links(), (QStringList{"C1", "C2", "C3"}));
        EXPECT_EQ(dtmOffense->qryDVSuppCharges.RecordCount(), 3);
        test::Click(form.btnAddCharge);
        test::Click(form.btnRemoveCharge);
        EXPECT_EQ(links().size(), 3);
        // Remove works on the current row, so the charge is made current first. ASSAULT is C2, as
        // the links left afterwards show.
        ASSERT_TRUE(dtmOffense->qryDVSuppCharges.Locate(QStringLiteral("Charge"),
                                                          QStringLiteral("ASSAULT")));
        test::Click(form.btnRemoveCharge);
        EXPECT_EQ(links(), (QStringList{"C1", "C3"}));
        test::Click(form.btnCancel);
    });
    // Cancelling the supplement's edit leaves the charges as written.
    EXPECT_EQ(links(), (QStringList{"C1", "C3"}));
}

// Without charges there is nothing to remove, and nothing to add.
TEST_F(DVSupplementTest, AReportWithoutChargesHasNoneToAddOrRemove) {
    // Takes away the links and then the report's charges, so there is neither one to remove nor
    // one to offer.
    Execute("OFFENSE", "DELETE FROM Off_DVSuppCharge");
    Execute("OFFENSE", "DELETE FROM Off_Afss");
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("There are no charges to add to this supplemental report."));
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        form.pcDVSupplement->SetActivePage(form.tsDisposition);
        EXPECT_FALSE(form.btnRemoveCharge->isEnabled());
        test::Click(form.btnAddCharge);
        // The refused Add must not enable Remove, because the list is still empty.
        EXPECT_FALSE(form.btnRemoveCharge->isEnabled());
    });
}

// A save that fails keeps the form open in edit mode with what was typed.
TEST_F(DVSupplementTest, AFailedSaveKeepsTheFormAndTheTypedValues) {
    // One error is expected for two clicks on Exit: the first save fails and the second goes
    // through.
    dialogs_.Expect(core::MsgDlgType::Error, QString());
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        form.pcDVSupplement->SetActivePage(form.tsWeapon);
        auto* description = form.findChild<ui::DBEdit*>(QStringLiteral("edtFirearmDesc"));
        ASSERT_TRUE(description);
        EXPECT_EQ(description->maxLength(), 50);
        description->setFocus();
        // Selecting the old text makes the typing replace it. The ten characters typed are well
        // within the limit of 50.
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("TWO RIFLES"));
        // Armed after the typing and just before Exit, so the write refused is the first one of
        // the save.
        db::FailSiteWriteForTesting(1);
        test::Click(form.btnExit);
        // Disarmed inside the callback, as the second Exit has to be able to write.
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(form.isVisible());
        // The typed value is still in the dataset after the failure, so the user can try again
        // without entering it anew.
        EXPECT_EQ(Detail("FirearmDesc").AsString(), u"TWO RIFLES");
        EXPECT_EQ(form.btnExit->text(), u"Save and E&xit");
        test::Click(form.btnExit);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Rows("SELECT FirearmDesc FROM Off_DVSupplement WHERE UniqueKey = 'D1'"),
              QStringList{QStringLiteral("TWO RIFLES")});
}

// "Print &Report" while editing saves first, then previews.
TEST_F(DVSupplementTest, PrintWhileEditingSavesFirst) {
    int previews = 0;
    QString stored;
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog& dialog) {
        ++previews;
        // Queried while the preview is opening, which proves the order: had the save come after
        // it, the old value would be read here.
        stored = Rows("SELECT WeaponCausingMostInjury FROM Off_DVSupplement WHERE UniqueKey = "
                      "'D1'")
                     .value(0);
        EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
        // Closes the preview without printing.
        return int(QDialog::Rejected);
    });
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        Detail("WeaponCausingMostInjury").SetAsString(QStringLiteral("FISTS"));
        test::Click(form.btnPrint);
        // The button's text and the disabled pages show that the save also ended edit mode.
        EXPECT_EQ(form.btnPrint->text(), u"Print &Report");
        EXPECT_FALSE(form.tsPersons->isEnabled());
    });
    // The handler refers to this test's local variables, so it is removed before they go out of
    // scope.
    ui::ClearModalHandler(QStringLiteral("QPrintPreviewDialog"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(stored, u"FISTS");
}

namespace {

// Adds what the section tests need to the supplement fixture: the setting that turns the section
// on in the report editor, and a second user who can hold the report. Both are stored in the
// constructor, before a test opens an editor.
class DVSupplementSectionTest : public DVSupplementTest {
protected:
    DVSupplementSectionTest() {
        Execute("CFG",
                "INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, VariableValue) "
                "VALUES ('SW1', 'RMS_SectionCfg', 'Domestic Violence', 'TRUE')");
        // The child process in the guard test holds the report under this user's number, 00300.
        AddUser(QStringLiteral("OTHER"), QStringLiteral("00300"), QStringLiteral("301"));
    }
    // Opens the report, puts its supplements section into edit mode, runs the steps and quits
    // editing, so the steps need not end the edit themselves.
    void OnSection(const std::function<void(TfrmOffenseReport&)>& steps) {
        Open(Number, [&](TfrmOffenseReport& editor) {
            test::Trigger(editor.EditAction(TReportSection::DVSupplements));
            steps(editor);
            editor.QuitEditing();
        });
    }
};

}  // namespace

// With the section on, its Add, Edit/View and Print open the editor and the
// print; an Add cancelled leaves the list as it was.
TEST_F(DVSupplementSectionTest, TheSectionsButtonsOpenTheEditorAndThePrint) {
    int editors = 0, previews = 0;
    // One handler serves both ways in. Cancel is enabled for a new supplement, which is then
    // discarded, and disabled in view mode, which is left with Exit.
    test::OnForm<TfrmDVSupplementDetail>("TfrmDVSupplementDetail",
                                         [&](TfrmDVSupplementDetail& form) {
                                             ++editors;
                                             test::Click(form.btnCancel->isEnabled()
                                                             ? form.btnCancel
                                                             : form.btnExit);
                                         });
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog&) {
        ++previews;
        return int(QDialog::Rejected);
    });
    OnSection([&](TfrmOffenseReport& editor) {
        EXPECT_EQ(dtmOffense->qryDVSupplements.RecordCount(), 1);
        test::Click(editor, QStringLiteral("btnAddDV"));
        EXPECT_EQ(editors, 1);
        // The list shown in the section must agree with the table: the cancelled supplement is in
        // neither.
        EXPECT_EQ(dtmOffense->qryDVSupplements.RecordCount(), 1);
        EXPECT_EQ(Supplements(), QStringList());
        // The second opening is the existing supplement in view mode, so the handler leaves it
        // with Exit and nothing changes.
        test::Click(editor, QStringLiteral("btnViewDV"));
        EXPECT_EQ(editors, 2);
        test::Click(editor, QStringLiteral("btnPrintDV"));
        EXPECT_EQ(previews, 1);
    });
    ui::ClearModalHandler(QStringLiteral("QPrintPreviewDialog"));
    // Counts the whole table, so it also proves that the existing supplement is still there.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Off_DVSupplement"), QStringList{QStringLiteral("1")});
}

// "&Edit" while another workstation holds the report: the guard says who,
// and the supplement stays in view mode.
TEST_F(DVSupplementSectionTest, EditRefusedByTheReportsGuardStaysInViewMode) {
    // A separate process plays the other workstation, holding the report's flag as user 00300.
    test::ChildProcess other(QStringLiteral("hold-report-flag"),
                             {site_.Root(), QStringLiteral("00300"), Number});
    // Waits until the flag is held; clicking Edit earlier could win the report and make the
    // outcome depend on timing.
    ASSERT_EQ(other.ReadLine(), u"held");
    dialogs_.Expect(core::MsgDlgType::Warning, QStringLiteral("OTHER USER"));
    OnSupplement([](TfrmDVSupplementDetail& form) {
        test::Click(form.btnEdit);
        EXPECT_FALSE(form.tsPersons->isEnabled());
        EXPECT_TRUE(form.btnEdit->isEnabled());
        EXPECT_EQ(form.btnExit->text(), u"E&xit");
        // The dataset must still be browsing as well, since an edit begun behind disabled pages
        // would not show in the controls.
        EXPECT_EQ(dtmOffense->qryDVSupplementsDetail.State(), db::DataSetState::Browse);
    });
    // Tells the child to finish; its exit code of 0 confirms that it ended without an error.
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}
