// The weapon editor and the charge-weapons dialog inside the real report
// editor: bindings, panels, the barrel length, saving, cancelling a new
// weapon with its links, and the editors opening one another.
#include "tests/involvements/ChargeWeaponSite.h"

#include "involvements/fmOff_ChargeWeapons.h"
#include "platform/ui/DBGrid.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

using test::ChargeWeaponTest;

// The field comes from the shared offense module, not from the form, so a test reads and writes
// the same current row that the form's controls are bound to. It needs a report to be open,
// because the module is reached through the global pointer.
db::Field& Weapon(const char* name) {
    return dtmOffense->tblOff_Weapon.FieldByName(QLatin1String(name));
}

class WeaponEditorTest : public ChargeWeaponTest {
protected:
    // The steps are registered before the report opens, because AddOffenseWeapon shows the weapon
    // editor from inside the Open callback and the steps run while it is up. They finish before
    // OnNew returns, which is why callers may capture their own locals by reference.
    void OnNew(const QString& mode, const std::function<void(TfrmOff_Weapon&)>& steps) {
        OnWeapon(steps);
        Open(Number, [mode](TfrmOffenseReport&) { AddOffenseWeapon(Number, mode); });
    }
    // Each row comes back as "LINK|LINKTYPE", for example "P1|P" for a person and "C1|C" for a
    // charge. The query has no filter on the weapon, so a link left behind by another weapon would
    // show up as well.
    QStringList Links() {
        return Rows(QStringLiteral("SELECT LINK, LINKTYPE FROM Off_WeaponXref ORDER BY LINK"));
    }
};

}  // namespace

TEST_F(WeaponEditorTest, EveryBoundControlFindsItsField) {
    OnNew(QString(), [](TfrmOff_Weapon& form) {
        EXPECT_EQ(ChargeWeaponTest::Unbound(form), QStringList());
        EXPECT_EQ(form.windowTitle(), u"Weapons");
        // Nothing has been linked yet, so no question is expected before the form closes. The test
        // that cancels with links in place expects a confirmation first.
        form.actCancelWeapon->trigger();
    });
}

// "P" from a person editor hides the persons panel, "C" from a charge the
// charges panel; the report editor shows both.
TEST_F(WeaponEditorTest, TheModesHideThePanelOfTheirCaller) {
    const struct {
        const char* mode;
        bool persons, charges;
    } cases[] = {{"", true, true}, {"P", false, true}, {"C", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Qt's isVisible() is true only when the widget's parents are shown too, so the true cases
        // also prove that the form itself is up while the steps run. The checks could not be moved
        // to after OnNew.
        OnNew(QLatin1String(c.mode), [&c](TfrmOff_Weapon& form) {
            EXPECT_EQ(form.gbPersons->isVisible(), c.persons);
            EXPECT_EQ(form.btnEditPersons->isVisible(), c.persons);
            EXPECT_EQ(form.actEditPersons->isVisible(), c.persons);
            EXPECT_EQ(form.gbCharges->isVisible(), c.charges);
            EXPECT_EQ(form.btnEditCharges->isVisible(), c.charges);
            EXPECT_EQ(form.actEditCharges->isVisible(), c.charges);
            // A new weapon starts on its own panel.
            EXPECT_TRUE(form.gbWeapon->isEnabled());
            // Visible and enabled are separate states here: the persons panel is disabled even in
            // the modes that show it.
            EXPECT_FALSE(form.gbPersons->isEnabled());
            // Qt shows a doubled ampersand as one and takes a single one as the mark of the
            // shortcut letter, so the user reads "Save & exit" with the x underlined.
            EXPECT_EQ(form.btnExit->text(), u"Save && e&xit");
            EXPECT_TRUE(form.btnCancelWeapon->isEnabled());
            form.actCancelWeapon->trigger();
        });
    }
    // Three editors were opened and cancelled on the same report, and none of them may have left a
    // weapon row behind.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY FROM OFF_WEAPON")), QStringList());
}

// A number gets one inch mark; other text stays as typed. The settings
// are the program's US ones whatever the machine's locale.
TEST_F(WeaponEditorTest, TheBarrelLengthGetsItsInchMark) {
    // Each pair is the typed text and the stored text. The third has two marks and must end with
    // one, so the mark is not simply appended; the last is empty and must stay empty, not become a
    // lone inch mark.
    const std::pair<const char*, const char*> cases[] = {
        {"4.5", "4.5\""}, {"4.5\"", "4.5\""}, {"4.5\"\"", "4.5\""}, {"abc", "abc"}, {"", ""}};
    OnNew(QString(), [&cases](TfrmOff_Weapon& form) {
        for (const auto& [typed, stored] : cases) {
            SCOPED_TRACE(typed);
            // Selecting everything and pressing Delete clears what the case before left in the
            // control. Without it "4.5" typed after the first case would be added to the old text.
            // In the empty case this Delete is the only key sent.
            form.edtFirearmBarrelLength->setFocus();
            form.edtFirearmBarrelLength->selectAll();
            QTest::keyClick(form.edtFirearmBarrelLength, Qt::Key_Delete);
            QTest::keyClicks(form.edtFirearmBarrelLength, QLatin1String(typed));
            // Moving the focus to another control makes the edit finish its text and hand it to
            // the field. Both the field and the control are then read, since the mark has to reach
            // the row and also be shown to the user.
            form.edtFirearmCaliber->setFocus();
            EXPECT_EQ(Weapon("FirearmBarrelLength").AsString(), QLatin1String(stored));
            EXPECT_EQ(form.edtFirearmBarrelLength->text(), QLatin1String(stored));
        }
        form.actCancelWeapon->trigger();
    });
}

// The additional features wait for the first feature.
TEST_F(WeaponEditorTest, TheAdditionalFeaturesWaitForTheFirstFeature) {
    OnNew(QString(), [](TfrmOff_Weapon& form) {
        EXPECT_FALSE(form.gbAdditionalFeatures->isEnabled());
        form.dlcbWeaponFeature->SetLookupValue(45001);
        // Setting the value in code moves no focus, so the signal that follows a user's leaving
        // the control is emitted by hand before the group is looked at again.
        Q_EMIT form.dlcbWeaponFeature->Exit();
        EXPECT_TRUE(form.gbAdditionalFeatures->isEnabled());
        // The array counts from zero and the first feature has a control of its own, so index 15
        // stands for feature 17, an offset of two. A control added or moved in the array would
        // break this pairing.
        EXPECT_EQ(form.dlcbAdditionalFeatures[15]->DataField(), u"WEAPONFEATURE17");
        EXPECT_EQ(form.dlcbAdditionalFeatures[15]->Tag(), 45);
        form.actCancelWeapon->trigger();
    });
}

// Closing asks for a weapon, then saves the row after the report's last.
TEST_F(WeaponEditorTest, ClosingSavesTheWeaponOnceOneIsChosen) {
    // The existing weapon has priority 4 although it is the report's only one. The new weapon must
    // therefore get 5; numbering by the count of rows would give 2 and fail the check at the end.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPON, PRIORITY) "
                                 "VALUES ('WP1', :No, 44001, 4)"),
                  {{QStringLiteral("No"), Number}});
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("Please choose a weapon before saving."));
    OnNew(QString(), [](TfrmOff_Weapon& form) {
        // The first close is turned down because no weapon is chosen, which uses up the expected
        // error box. The form must still be there with its new row, so that the second close can
        // save it once the weapon is set.
        form.close();
        EXPECT_TRUE(form.isVisible());
        form.dlcbWeapon->SetLookupValue(44002);
        Weapon("FirearmMake").SetAsString(QStringLiteral("Smith"));
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    // The blanks that pad the report number are trimmed so that it compares equal to Number. The
    // first row ends in a bare "|" because the seeded weapon has no make.
    EXPECT_EQ(Rows(QStringLiteral("SELECT RTRIM(OFFENSENO), WEAPON, PRIORITY, FirearmMake FROM "
                                  "OFF_WEAPON ORDER BY PRIORITY")),
              QStringList({Number + QStringLiteral("|44001|4|"),
                           Number + QStringLiteral("|44002|5|Smith")}));
}

// Cancelling a new weapon takes the links posted meanwhile with it, all or
// none: a failure at any of its writes leaves all three and the form open.
TEST_F(WeaponEditorTest, CancellingANewWeaponRemovesItsLinksWhole) {
    // Cancelling makes one write for each link: P1, P2 and C1. The number must follow the links
    // added below; if it were larger than the writes made, the last round would meet no failure
    // and the form would close.
    const int DeleteWrites = 3;
    OnNew(QString(), [&](TfrmOff_Weapon& form) {
        form.dlcbWeapon->SetLookupValue(44001);
        test::Trigger(form.actEditPersons);
        for (const char* person : {"P1", "P2"}) {
            // The answer has to be in place before the click, because the click opens the lookup
            // and does not return until the lookup is done. Each person therefore gets its own
            // answer and its own click.
            ChooseInLookups(QStringLiteral("UniqueKey"), QLatin1String(person));
            test::Click(form.btnAddPerson);
        }
        test::Trigger(form.actEditCharges);
        ChooseInLookups(QStringLiteral("UniqueKey"), QStringLiteral("C1"));
        test::Click(form.btnAddCharge);
        const QStringList linked = {QStringLiteral("C1|C"), QStringLiteral("P1|P"),
                                    QStringLiteral("P2|P")};
        // The links are in the database already, although the weapon they belong to is still an
        // unposted insert. An ASSERT here leaves only the lambda, so the checks after OnNew run in
        // either case.
        ASSERT_EQ(Links(), linked);
        EXPECT_EQ(form.grdPersons->model()->rowCount(), 2);
        // No keeps everything.
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("All related Persons and/or charges will be removed.  "
                                       "Continue to cancel changes?"),
                        core::ModalResult::No);
        test::Click(form.btnCancelWeapon);
        EXPECT_TRUE(form.isVisible());
        for (int k = 1; k <= DeleteWrites; ++k) {
            SCOPED_TRACE(k);
            // The boxes are queued in the order in which they appear: the question answered Yes,
            // then the error from the write that fails.
            dialogs_.Expect(core::MsgDlgType::Confirmation,
                            QStringLiteral("All related Persons"), core::ModalResult::Yes);
            dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write"));
            // The failure is armed right before the click so that counting starts with the
            // cancel's own writes. With k = 2 the first link's delete succeeds and the second
            // fails, so the first link must come back. Zero disarms it before the links are read.
            db::FailSiteWriteForTesting(k);
            test::Click(form.btnCancelWeapon);
            db::FailSiteWriteForTesting(0);
            // A closed form would make the later rounds meaningless, so this check stops the
            // steps, while the two after it let them go on.
            ASSERT_TRUE(form.isVisible());
            EXPECT_EQ(Links(), linked);
            // The new weapon has to remain a pending insert after the failure; otherwise the next
            // round, or a user trying again, would have no weapon left to cancel.
            EXPECT_EQ(dtmOffense->tblOff_Weapon.State(), db::DataSetState::Insert);
        }
        dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("All related Persons"),
                        core::ModalResult::Yes);
        test::Click(form.btnCancelWeapon);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(Links(), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY FROM OFF_WEAPON")), QStringList());
}

// On an existing weapon "&Cancel Weapon" drops its pending edits and closes.
TEST_F(WeaponEditorTest, CancellingAnExistingWeaponDropsItsEdits) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPON, "
                                 "WEAPONDESCR, PRIORITY) VALUES ('WP1', :No, 44001, 'OLD', 1)"),
                  {{QStringLiteral("No"), Number}});
    OnWeapon([](TfrmOff_Weapon& form) {
        // An existing weapon opens for viewing, with its panel and the cancel button disabled. The
        // edit action must come first, or the later click on the cancel button would do nothing.
        EXPECT_FALSE(form.btnCancelWeapon->isEnabled());
        EXPECT_FALSE(form.gbWeapon->isEnabled());
        test::Trigger(form.actEditWeapon);
        EXPECT_TRUE(form.gbWeapon->isEnabled());
        Weapon("WEAPONDESCR").SetAsString(QStringLiteral("NEW"));
        test::Click(form.btnCancelWeapon);
        EXPECT_FALSE(form.isVisible());
    });
    // The report has this one weapon, so no row needs to be located before the editor opens on it.
    Open(Number, [](TfrmOffenseReport&) { ViewOffenseWeapon(); });
    EXPECT_EQ(Rows(QStringLiteral("SELECT WEAPONDESCR FROM OFF_WEAPON")),
              QStringList({QStringLiteral("OLD")}));
}

// The charge's weapons, opened directly (no caller shows its button): empty
// lists say so, a choice links the weapon, and a delete removes the link only.
TEST_F(WeaponEditorTest, TheChargeWeaponsDialogLinksWeaponsToTheCharge) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPON, "
                                 "WEAPONDESCR, PRIORITY) VALUES ('WP1', :No, 44001, 'KNIFE', 1)"),
                  {{QStringLiteral("No"), Number}});
    // The handler runs in place of a user when the dialog of that name is shown modally. The cast
    // relies on the name matching the class, and the returned result is what the caller of
    // ShowModal gets.
    ui::SetModalHandler(QStringLiteral("TfrmOff_ChargeWeapons"), [this](QDialog& form) {
        auto& dialog = static_cast<TfrmOff_ChargeWeapons&>(form);
        dialog.show();
        // Both boxes are queued before the clicks, in the order of the clicks: editing an empty
        // list gives the first, deleting from it the second.
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("There are no weapons to view."));
        dialogs_.Expect(core::MsgDlgType::Warning,
                        QStringLiteral("THERE ARE NO RECORDS TO DELETE..."));
        test::Click(dialog.btnEdit);
        test::Click(dialog.btnDelete);
        // The first lookup ends without a choice and must leave the link table empty; the second
        // chooses the seeded weapon.
        ChooseInLookups(QStringLiteral("UNIQUEKEY"), QString());
        test::Click(dialog.btnAdd);
        EXPECT_EQ(Links(), QStringList());
        ChooseInLookups(QStringLiteral("UNIQUEKEY"), QStringLiteral("WP1"));
        test::Click(dialog.btnAdd);
        // The row reads weapon, linked key, link type and report number. C1 is the charge made
        // current before the dialog was opened, so the link follows the charge table's position.
        EXPECT_EQ(Rows(QStringLiteral("SELECT WEAPONID, LINK, LINKTYPE, RTRIM(OFFENSENO) FROM "
                                      "Off_WeaponXref")),
                  QStringList({QStringLiteral("WP1|C1|C|") + Number}));
        // The seeded description is KNIFE, so reading "Handgun" shows that this field does not
        // take its text from WEAPONDESCR.
        EXPECT_EQ(dtmOffense->tblOff_WeaponXref.FieldByName(QStringLiteral("WEAPONLOOKUP"))
                      .AsString(),
                  u"Handgun");
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Deleting the weapon will remove it from this charge "
                                       "only.\r\nAre you sure"),
                        core::ModalResult::No);
        test::Click(dialog.btnDelete);
        EXPECT_EQ(Links().size(), 1);
        dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("remove it from this charge"),
                        core::ModalResult::Yes);
        test::Click(dialog.btnDelete);
        EXPECT_EQ(Links(), QStringList());
        test::Click(dialog.btnExit);
        return form.result();
    });
    Open(Number, [](TfrmOffenseReport&) {
        // The dialog works on the current charge, so it must not open if C1 cannot be found; the
        // ASSERT leaves the callback before that.
        ASSERT_TRUE(dtmOffense->tblOFF_AFSS.Locate(QStringLiteral("UniqueKey"),
                                                   QStringLiteral("C1")));
        TfrmOff_ChargeWeapons dialog;
        ui::ShowModal(dialog);
    });
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY FROM OFF_WEAPON")),
              QStringList({QStringLiteral("WP1")}));
}

// The person editor's "&Add New" adds a weapon without a persons panel and
// links it to that person; the weapon editor's "&Add Charge" adds a charge
// and links it.
TEST_F(WeaponEditorTest, ThePersonAndChargeEditorsAddWhatTheWeaponLinksTo) {
    // These steps are registered with OnWeapon and not OnNew, because here the person editor opens
    // the weapon editor. The hidden persons panel shows that it was opened in the "P" mode.
    OnWeapon([](TfrmOff_Weapon& form) {
        EXPECT_FALSE(form.gbPersons->isVisible());
        form.dlcbWeapon->SetLookupValue(44002);
        form.close();
    });
    // No weapon exists yet, so the answer "+" stands for no row of the lookup; it takes the lookup
    // on to adding one, which runs the weapon steps above.
    ChooseInLookups(QString(), QStringLiteral("+"));
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Person&>(dialog);
        form.show();
        form.actEditAdditionalInfo->trigger();
        test::Click(form.btnAddWeapon);
        form.close();
        return form.result();
    });
    Open(Number, [](TfrmOffenseReport&) {
        ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                  QStringLiteral("P1")));
        ViewOffensePerson();
    });
    // The inner join drops a link whose weapon was not saved, so one row proves that both were
    // written and that their keys agree.
    EXPECT_EQ(Rows(QStringLiteral("SELECT W.WEAPON, X.LINK, X.LINKTYPE FROM Off_WeaponXref X "
                                  "JOIN OFF_WEAPON W ON W.UNIQUEKEY = X.WEAPONID")),
              QStringList({QStringLiteral("44002|P1|P")}));

    // From the weapon editor: a new charge through "&Add Charge", its
    // statute chosen in the charge editor's own lookup.
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        // The charge lookup and the statute lookup share one dialog class and so one handler. The
        // title tells them apart: the first is answered with its extra button, the second by
        // locating the statute and pressing OK.
        if (dialog.windowTitle() == u"Offense Charges") {
            test::Click(dialog.btnExtra);
        } else {
            EXPECT_TRUE(dialog.DataSource()->DataSet()->Locate(QStringLiteral("FSN"),
                                                                QStringLiteral("812.014")));
            test::Click(dialog.btnOK);
        }
        return form.result();
    });
    OnCharge([](TfrmOff_ChargeDetail& form) {
        EXPECT_TRUE(form.dlbFSN->OpenDialog());
        dtmOffense->tblOFF_AFSS.FieldByName(QStringLiteral("GOC")).SetAsString(QStringLiteral("A"));
        test::Click(form.btnSaveExit);
    });
    OnNew(QString(), [](TfrmOff_Weapon& form) {
        form.dlcbWeapon->SetLookupValue(44001);
        test::Trigger(form.actEditCharges);
        // This one click runs the lookup, the charge editor and the linking, nested in one
        // another. When it returns the new charge must already be in the grid.
        test::Click(form.btnAddCharge);
        EXPECT_EQ(form.grdCharges->model()->rowCount(), 1);
        form.close();
    });
    EXPECT_EQ(Rows(QStringLiteral("SELECT C.FSN FROM Off_WeaponXref X JOIN Off_Afss C ON "
                                  "C.UNIQUEKEY = X.LINK WHERE X.LINKTYPE = 'C'")),
              QStringList({QStringLiteral("812.014")}));

    // From the person editor's related charges: "&Add Charge" adds a charge,
    // which becomes the related charge.
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        // This handler replaces the one before it and tells the lookups apart by their dataset.
        // The charge editor's steps registered earlier are still in place and fill in the charge
        // added here.
        if (dialog.DataSource()->DataSet() == &dtmOffense->tblOFF_AFSS) {
            EXPECT_EQ(dialog.btnExtra->text(), u"&Add Charge");
            test::Click(dialog.btnExtra);
        } else {
            EXPECT_TRUE(dialog.DataSource()->DataSet()->Locate(QStringLiteral("FSN"),
                                                                QStringLiteral("812.014")));
            test::Click(dialog.btnOK);
        }
        return form.result();
    });
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Person&>(dialog);
        form.show();
        form.actEditRelatedCharges->trigger();
        test::Click(form.btnAddRelatedCharge);
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        test::Click(form.btnSaveRelatedCharge);
        form.close();
        return form.result();
    });
    Open(Number, [](TfrmOffenseReport&) {
        ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("UniqueKey"),
                                                  QStringLiteral("P1")));
        ViewOffensePerson();
    });
    EXPECT_EQ(Rows(QStringLiteral("SELECT C.FSN FROM Off_PerChargeXref X JOIN Off_Afss C ON "
                                  "C.UNIQUEKEY = X.ChargeID WHERE X.PersonID = 'P1'")),
              QStringList({QStringLiteral("812.014")}));
}

namespace {

// On a laptop the person editor adds without the name index, so the weapon
// editor's "&Add Person" is followed through to the person it adds.
class MobileWeaponEditorTest : public test::MobileOffenseTest {
protected:
    MobileWeaponEditorTest() {
        // The editors are reached through global hooks, which these two calls fill. The destructor
        // has to empty them again, together with the modal handlers, or they would still be in
        // force for the next test.
        fmOff_Person::InstallPersonEditor();
        fmOff_Weapon::InstallWeaponEditor();
    }
    ~MobileWeaponEditorTest() override {
        for (const char* form : {"TfrmOff_Weapon", "TfrmOff_Person", "ui::LookupDialog"})
            ui::ClearModalHandler(QLatin1String(form));
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
        AddOffenseWeapon.Reset();
        ViewOffenseWeapon.Reset();
    }
};

}  // namespace

TEST_F(MobileWeaponEditorTest, AddPersonAddsAPersonWithoutAWeaponsBoxAndLinksIt) {
    const QString number = QStringLiteral("SO26OFF000002");
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES ('K2', :No)"),
                  {{QStringLiteral("No"), number}});
    TdtmOffense& m = Offense();
    // The name index is switched off before the report opens and before an editor is shown, so
    // that the person is added directly.
    m.UseMNI = umNo;
    m.SetParamsAndOpenOffense(QStringLiteral("K2"));
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        EXPECT_EQ(dialog.windowTitle(), u"Offense Persons");
        test::Click(dialog.btnExtra);
        return form.result();
    });
    ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Person&>(dialog);
        form.show();
        // Unlike isVisible(), isVisibleTo() does not depend on the form itself being shown, so
        // false means that the box, or a parent between it and the form, has been hidden.
        EXPECT_FALSE(form.gbWeapons->isVisibleTo(&form));
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("W"));
        form.close();
        return form.result();
    });
    ui::SetModalHandler(QStringLiteral("TfrmOff_Weapon"), [](QDialog& dialog) {
        auto& form = static_cast<TfrmOff_Weapon&>(dialog);
        form.show();
        form.dlcbWeapon->SetLookupValue(44001);
        // The handler is called directly, so whether the panel or the button is enabled plays no
        // part. The lookup and the person editor run inside this call, and the link exists when it
        // returns.
        form.btnAddPersonClick();
        form.close();
        return form.result();
    });
    AddOffenseWeapon(number, QString());
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT P.CODE, X.LINKTYPE, RTRIM(X.OFFENSENO) FROM "
                                        "Off_WeaponXref X JOIN Off_Per P ON P.UNIQUEKEY = X.LINK")),
              QStringList({QStringLiteral("W|P|") + number}));
}
