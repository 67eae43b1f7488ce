// The demo's stolen-vehicle property in the property editor: the laptop with
// its confirmed pawn hit, HARLAN's handgun with its firearm details, the
// laptop's recovery, and the bicycle whose save finds it pawned.
#include "involvements/fmOFF_PRP.h"

#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "tests/involvements/ChargeWeaponSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace {

// Opens the property editor on single items of the demo report. OnItem drives the form, while
// KeyOf and Hits read the databases directly, so a test can compare what was shown with what was
// stored.
class DemoPropertyTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    DemoPropertyTest() {
        fmOFF_PRP::InstallPropertyEditor();
        // Kept in a member because both Open and the EditProperty hook need the report's number.
        number_ = site_
                      .Value(QStringLiteral("OFFENSE"),
                             QStringLiteral(
                                 "SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
                      .toString()
                      .trimmed();
    }
    // The handler and the hook outlive this object, so both are removed here.
    ~DemoPropertyTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOFF_PRP"));
        EditProperty.Reset();
    }

    // Runs the editor on the item of that serial, in the report already open.
    void OnItem(const char* serial, TTvPropertyAction action,
                const std::function<void(TfrmOFF_PRP&)>& steps) {
        // The steps must be registered before EditProperty brings the form up, and each call
        // replaces those of the item before. If the serial is missing, the fatal assertion leaves
        // this method and the editor is not opened.
        test::OnForm<TfrmOFF_PRP>("TfrmOFF_PRP", steps);
        ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("SERNO"), QLatin1String(serial)))
            << serial;
        EditProperty(action, number_);
    }
    // Looks the key up by serial number in the database, so it does not depend on the row the data
    // set is on.
    QString KeyOf(const char* serial) const {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT UNIQUEKEY FROM Off_Prp WHERE SERNO = :Serial"),
                   {{QStringLiteral("Serial"), QLatin1String(serial)}})
            .toString();
    }
    // Hits are stored in the PAWN database and refer to the property by its key in OFFENSE, so the
    // serial is first turned into that key. An item without hits gives an empty list.
    QStringList Hits(const char* serial) const {
        return site_.Rows(QStringLiteral("PAWN"),
                          QStringLiteral("SELECT DESCRIPT, HitStatus, PawnRepNo FROM Pawn_Hit "
                                         "WHERE OffPropKey = :Key"),
                          {{QStringLiteral("Key"), KeyOf(serial)}});
    }

    QString number_;
};

}  // namespace

TEST_F(DemoPropertyTest, TheLaptopShowsItsPawnHitAndTheHandgunItsFirearmAndSuspect) {
    Open(number_, [this](TfrmOffenseReport&) {
        OnItem("SN-4471", TTvPropertyAction::paView, [](TfrmOFF_PRP& form) {
            EXPECT_EQ(form.dlcbArticle->currentText(), u"COMPUTER HARDWARE/SOFTWARE");
            EXPECT_EQ(form.edtQuantity->text(), QString());
            // Fatal, unlike the checks around it, because the status and ticket number read next
            // belong to this group.
            ASSERT_TRUE(form.gbPawn->isVisible());
            EXPECT_EQ(form.dbtPawnStatus->text(), u"CONFIRMED");
            EXPECT_EQ(form.dbtPawnRepNo->text(), u"PT-1001");
            EXPECT_FALSE(form.imgPawnStatus->pixmap().isNull());
            test::SaveGrab(form, QStringLiteral("DemoPropertyLaptop"));
        });
        OnItem("HXK2291", TTvPropertyAction::paView, [](TfrmOFF_PRP& form) {
            EXPECT_EQ(form.cboCode->currentText(), u"Z - SEIZED");
            EXPECT_EQ(form.dlcbArticle->currentText(), u"FIREARMS");
            // The handgun has no hit, so the pawn group that the laptop showed must be hidden
            // again for this item.
            EXPECT_FALSE(form.gbPawn->isVisible());
            EXPECT_EQ(form.edtFirearmCaliber->text(), u"9MM");
            EXPECT_EQ(form.edtFirearmBarrelLength->text(), u"4.5");
            EXPECT_EQ(form.dlcbFirearmType->currentText(), u"Pistol");
            EXPECT_EQ(form.dlcbFirearmFinish->currentText(), u"Blued");
            // ADMIN may see juveniles' names.
            EXPECT_EQ(form.dlcbSeizedFrom->currentText(), u"HARLAN TREVOR");
            test::SaveGrab(form, QStringLiteral("DemoPropertyHandgun"));
        });
    });
    // Viewing both items must raise no question at all, not even the one about marking the report
    // unfinished.
    EXPECT_TRUE(dialogs_.Shown().empty());
}

// The finished report is unfinished first; the laptop's recovery writes no
// hit, and the bicycle's new owner-applied number runs the checks, whose
// serial check finds the pawned bicycle. A new hit has no status yet.
TEST_F(DemoPropertyTest, TheLaptopIsRecoveredAndTheBicycleSavedWithItsPawnHit) {
    // Expected once although two items are changed, since the report is already unfinished when
    // the second one is edited.
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    core::ModalResult::Yes);
    Open(number_, [this](TfrmOffenseReport&) {
        OnItem("SN-4471", TTvPropertyAction::paRecover, [](TfrmOFF_PRP& form) {
            // The recover action has filled in today's date by the time the form is shown, before
            // any step of the test runs.
            EXPECT_EQ(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("RECOVERED")).AsDateTime(),
                      Date());
            EXPECT_TRUE(form.gbRecovery->isEnabled());
            // Leaving the form is what saves here. The query at the end finds the recovery date in
            // the database.
            test::Click(form.btnExit);
            EXPECT_FALSE(form.isVisible());
        });
        OnItem("WTU123C4567", TTvPropertyAction::paView, [](TfrmOFF_PRP& form) {
            EXPECT_FALSE(form.gbPawn->isVisible());
            // The item is opened for viewing, so editing has to be switched on before the number
            // can be typed.
            test::Click(form.btnEdit);
            form.edtOAN->setFocus();
            QTest::keyClicks(form.edtOAN, QStringLiteral("JD-0415"));
            // Moving the focus away ends the input in the number field before the form is left.
            form.edtDescription->setFocus();
            test::Click(form.btnExit);
            EXPECT_FALSE(form.isVisible());
        });
    });
    // Each row reads serial, code, owner-applied number and 1 if recovered. The laptop's is
    // SN-4471|*||1 and the bicycle's WTU123C4567|S|JD-0415|0. The two items without a serial sort
    // first, and the other three rows show no number and no recovery.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT SERNO, CODE, COALESCE(OAN, ''), "
                                        "CASE WHEN RECOVERED IS NULL THEN 0 ELSE 1 END FROM "
                                        "Off_Prp WHERE OFFENSENO = :No ORDER BY SERNO"),
                         {{QStringLiteral("No"), number_}}),
              (QStringList{u"|Z||0"_qs, u"|F||0"_qs, u"HXK2291|Z||0"_qs, u"SN-4471|*||1"_qs,
                           u"WTU123C4567|S|JD-0415|0"_qs}));
    // Still the single hit with its status and ticket number, which shows that the recovery
    // neither added a hit nor changed this one.
    EXPECT_EQ(Hits("SN-4471"),
              QStringList{u"OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY|108003|PT-1001"_qs});
    // The two empty fields at the end are the status and the ticket number, neither of which is
    // set on a new hit.
    EXPECT_EQ(Hits("WTU123C4567"),
              QStringList{u"OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY||"_qs});
    // The ticket column of the new hit is empty, so the pawn number is looked for in the hit's
    // text instead.
    EXPECT_TRUE(site_
                    .Value(QStringLiteral("PAWN"),
                           QStringLiteral("SELECT HITTEXT FROM Pawn_Hit WHERE OffPropKey = :Key"),
                           {{QStringLiteral("Key"), KeyOf("WTU123C4567")}})
                    .toString()
                    .contains(u"  PAWNNO: PT-1002"_qs));
    // Counts the property entries in the whole log, not only this report's. Two matches the two
    // items saved, the laptop and the bicycle.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT_TABLE = "
                                        "'OFF_PRP'"))
                  .toInt(),
              2);
}
