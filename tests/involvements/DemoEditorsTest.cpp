// The demo's stolen vehicle in the charge and weapon editors: its charge's
// general offense code, and the handgun with its firearm values and its
// links to HARLAN and to the charge.
#include "tests/involvements/ChargeWeaponSite.h"
#include "tests/support/DemoSite.h"

#include "platform/ui/DBGrid.h"

#include <QGroupBox>
#include <QLabel>

namespace {

class DemoEditorsTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    // Installs just the two editors this test opens, through ShowChargeDetail and
    // ViewOffenseWeapon.
    DemoEditorsTest() {
        fmOff_Weapon::InstallWeaponEditor();
        fmOFF_ChargeDetail::InstallChargeEditor();
    }
    // Clears the handlers and hooks this fixture or its test has set, so that the next test in the
    // process does not inherit them.
    ~DemoEditorsTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_ChargeDetail"));
        ui::ClearModalHandler(QStringLiteral("TfrmOff_Weapon"));
        AddOffenseWeapon.Reset();
        ViewOffenseWeapon.Reset();
        ShowChargeDetail.Reset();
    }
};

// Walks the data set from its first row and leaves it at the end, so a caller that relies on the
// current row must locate it again. Values are trimmed to compare without padding.
QStringList Column(db::DataSet& rows, const char* field) {
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(QLatin1String(field)).AsString().trimmed();
    return values;
}

}  // namespace

TEST_F(DemoEditorsTest, TheStolenVehiclesChargeAndWeaponShowInTheirEditors) {
    // The number is looked up by description and trimmed, so that it can be passed to Open without
    // padding.
    const QString number =
        site_.Value(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
            .toString()
            .trimmed();
    // The steps for both editors are registered before the report is opened. They run later, while
    // each form is up, when the calls inside Open reach them.
    test::OnForm<TfrmOff_ChargeDetail>("TfrmOff_ChargeDetail", [](TfrmOff_ChargeDetail& form) {
        EXPECT_EQ(form.dlbFSN->Text(), u"812.014");
        EXPECT_EQ(form.dlcbGOC->currentText(), u"Not Applicable");
        EXPECT_EQ(form.lblACL->text(), u"MISDEMEANOR");
        EXPECT_EQ(form.edtCOUNTS->text(), u"1");
        test::SaveGrab(form, QStringLiteral("ChargeDetail"));
    });
    test::OnForm<TfrmOff_Weapon>("TfrmOff_Weapon", [](TfrmOff_Weapon& form) {
        EXPECT_EQ(form.dlcbWeapon->currentText(), u"Handgun");
        EXPECT_EQ(form.dlcbWeaponFeature->currentText(), u"Semi-Automatic");
        // Asks whether the group would be enabled if gbWeapon were. A plain isEnabled would also
        // be false whenever gbWeapon itself is disabled, as it is when the form is not in edit
        // mode.
        EXPECT_TRUE(form.gbAdditionalFeatures->isEnabledTo(form.gbWeapon));
        EXPECT_EQ(form.dlcbAdditionalFeatures[0]->currentText(), u"Loaded");
        EXPECT_EQ(form.edtFirearmMake->text(), u"SMITH & WESSON");
        EXPECT_EQ(form.dlcbFirearmType->currentText(), u"Pistol");
        EXPECT_EQ(form.dlcbFirearmFinish->currentText(), u"Blued");
        EXPECT_EQ(form.edtFirearmBarrelLength->text(), u"4.5\"");
        // Read from the link table while the form is open. Comparing the whole list also proves
        // that no other person is linked to the weapon shown.
        EXPECT_EQ(Column(dtmOffense->tblOffPerWeaponXref, "CalcName"),
                  QStringList({QStringLiteral("HARLAN, TREVOR")}));
        EXPECT_EQ(Column(dtmOffense->tblOffPerWeaponXref, "CalcType"),
                  QStringList({QStringLiteral("SUSPECT")}));
        // The same check from the other side: the weapon is linked to exactly one charge, the one
        // the charge editor showed.
        EXPECT_EQ(Column(dtmOffense->tblOffChargeWeaponXref, "CalcChargeCode"),
                  QStringList({QStringLiteral("812.014")}));
        test::SaveGrab(form, QStringLiteral("Weapon"));
    });
    Open(number, [](TfrmOffenseReport&) {
        // With exactly one charge in the report there is no row to choose, so no Locate is needed
        // before the editor opens.
        ASSERT_EQ(dtmOffense->tblOFF_AFSS.RecordCount(), 1);
        ShowChargeDetail(QStringLiteral("UPDATE"), QString(), false);
        // The linked weapon comes first; the second is linked to nothing.
        ASSERT_EQ(dtmOffense->tblOff_Weapon.RecordCount(), 2);
        // Nothing is located first, so this relies on the linked weapon being the current row.
        ViewOffenseWeapon();
    });
}
