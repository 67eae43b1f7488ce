// The involvement editors' buttons act on their Alt+letters while the key is
// handled, with no timer between the key and the action, on the demo's
// stolen-vehicle report.
#include "involvements/fmOFF_ChargeDetail.h"
#include "involvements/fmOFF_PRP.h"
#include "involvements/fmOFF_VEH.h"
#include "involvements/fmOff_Person.h"
#include "involvements/fmOff_Weapon.h"
#include "offense/fmOffenseReport.h"
#include "offense/utReportEditorHooks.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QDialog>

namespace {

struct EditorCase {
    TReportSection section;
    const char* viewButton;
    QString form;
};

const EditorCase Editors[] = {
    {TReportSection::Persons, "btnViewPer", QStringLiteral("TfrmOff_Person")},
    {TReportSection::Charges, "btnViewCharge", QStringLiteral("TfrmOff_ChargeDetail")},
    {TReportSection::Weapons, "btnViewWeapon", QStringLiteral("TfrmOff_Weapon")},
    {TReportSection::Vehicles, "btnViewVeh", QStringLiteral("TfrmOFF_VEH")},
    {TReportSection::Property, "btnViewProp", QStringLiteral("TfrmOFF_PRP")},
};

class EditorKeysTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    EditorKeysTest() {
        fmOff_Person::InstallPersonEditor();
        fmOFF_ChargeDetail::InstallChargeEditor();
        fmOff_Weapon::InstallWeaponEditor();
        fmOFF_VEH::InstallVehicleEditor();
        fmOFF_PRP::InstallPropertyEditor();
    }
    ~EditorKeysTest() override {
        for (const EditorCase& editor : Editors)
            ui::ClearModalHandler(editor.form);
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
        ShowChargeDetail.Reset();
        AddOffenseWeapon.Reset();
        ViewOffenseWeapon.Reset();
        ShowOffenseVehicle.Reset();
        AddIndexVehicle.Reset();
        SelectVehicleCodes.Reset();
    }
    // The vehicle editor, which start-up makes.
    std::unique_ptr<QWidget> vehicleEditor_;
};

}  // namespace

TEST_F(EditorKeysTest, TheEditorsButtonsActOnTheirLettersAtOnce) {
    const QString number =
        site_.Value(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
            .toString()
            .trimmed();
    QStringList shown;
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    core::ModalResult::Yes);
    Open(number, [&](TfrmOffenseReport& report) {
        vehicleEditor_.reset(fmOFF_VEH::CreateVehicleEditorForm());
        for (const EditorCase& editor : Editors) {
            SCOPED_TRACE(editor.form.toStdString());
            ui::SetModalHandler(editor.form, [&](QDialog& form) {
                form.show();
                QApplication::setActiveWindow(&form);
                const test::LetterPresses presses = test::PressEveryButtonLetter(form);
                EXPECT_EQ(presses.acted, presses.tried);
                EXPECT_FALSE(presses.tried.isEmpty());
                shown << editor.form;
                form.reject();
                return static_cast<int>(QDialog::Rejected);
            });
            report.actEditSectionExecute(editor.section);
            test::Click(report.SectionButton(editor.viewButton));
            report.QuitEditing();
        }
    });
    EXPECT_EQ(shown.size(), 5) << shown.join(u' ').toStdString();
}
