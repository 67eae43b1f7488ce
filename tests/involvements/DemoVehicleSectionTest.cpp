// The demo's stolen-vehicle report in the report editor's vehicles section:
// F5 adds HARLAN's second vehicle through the suspect's picker and deletes
// it again.
#include "involvements/fmOFF_VEH.h"
#include "involvements/fmOFF_VEH_PER.h"
#include "involvements/frOFF_VEHShow.h"
#include "offense/dmOffense.h"
#include "tests/involvements/StandInSite.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QPushButton>

namespace {

// Runs the real person and vehicle pickers but replaces the code selection and the vehicle editor
// with small lambdas, so the test covers the path from the section's button to the stored row
// without opening those two forms.
class DemoVehicleSectionTest : public test::ReportEditorFixture<test::DemoSite> {
protected:
    DemoVehicleSectionTest() {
        test::PlaceStandIns();
        fmOFF_VEH_PER::InstallPersonVehicleSelection();
        AddIndexVehicle.Install(&fmOFF_VEH::AddIndexVehicle);
        // Answers the code question with a fixed string. The added row shows how it is split:
        // "SUC" becomes S in CODE1 and UC in CODE2.
        SelectVehicleCodes.Install([](const QString&) { return u"SUC"_qs; });
        // Records the call instead of opening an editor. A false ARecover with code UC is noted as
        // "0 UC".
        ShowOffenseVehicle.Install([this](bool ARecover, const QString& ACode) {
            shown_ << u"%1 %2"_qs.arg(ARecover).arg(ACode);
        });
    }
    // The ShowOffenseVehicle lambda holds this, so it must be removed before the object goes away
    // or a later call would use a dead fixture.
    ~DemoVehicleSectionTest() override {
        ui::ClearModalHandler(u"TfrmOFF_VEH_PER"_qs);
        ui::ClearModalHandler(u"TfrmOFF_VEHShow"_qs);
        SelectVehiclePerson.Reset();
        AddIndexVehicle.Reset();
        SelectVehicleCodes.Reset();
        ShowOffenseVehicle.Reset();
    }
    // Reads the stored rows, not the open data set. A missing tag becomes an empty string, and the
    // fixed order lets two snapshots be compared directly.
    QStringList Tags(const QString& report) const {
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT CODE1, CODE2, COALESCE(TAG, '') FROM Off_Veh WHERE "
                          "OffenseReportUniqueFKey = :Key ORDER BY MVINo"_qs,
                          {{u"Key"_qs, report}});
    }
    QStringList shown_;
};

TEST_F(DemoVehicleSectionTest, F5AddsHarlansSecondVehicleAndDeletesItAgain) {
    const QString report =
        site_.Value(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Stolen vehicle'"_qs)
            .toString();
    const QString number =
        site_.Value(u"OFFENSE"_qs, u"SELECT OFFENSENO FROM Offense WHERE UniqueKey = :Key"_qs,
                    {{u"Key"_qs, report}})
            .toString()
            .trimmed();
    // Taken before the report is opened; the state after the addition and after the deletion are
    // both measured against it.
    const QStringList before = Tags(report);
    // The stolen vehicle and the witness's car.
    ASSERT_EQ(before.size(), 2);
    ASSERT_TRUE(before.contains(u"V|SV|"_qs));
    // The two pickers follow one another within a single click: this one chooses the person, and
    // the next lists that person's vehicles. Both handlers therefore have to be in place before
    // the button is pressed.
    ui::SetModalHandler(u"TfrmOFF_VEH_PER"_qs, [](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_VEH_PER&>(dialog);
        EXPECT_TRUE(dtmOffense->tblOFF_PER.Locate(u"LNAME"_qs, u"HARLAN"_qs));
        form.btnSelectRecord->click();
        return form.result();
    });
    ui::SetModalHandler(u"TfrmOFF_VEHShow"_qs, [](QDialog& dialog) {
        auto& list = static_cast<TfrmOFF_VEHShow&>(dialog);
        EXPECT_TRUE(dtmOffense->qryPersonVehicles.Locate(u"RegistrationTag"_qs, u"ABD2210"_qs));
        list.btnAddRecord->click();
        return list.result();
    });
    Open(number, [&](TfrmOffenseReport& editor) {
        // Registered before the edit action is triggered, because the question is asked during
        // that call.
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Mark this report Unfinished?"_qs,
                        core::ModalResult::Yes);
        editor.EditAction(TReportSection::Vehicles)->trigger();
        // Fatal, because adding and deleting only make sense once the section is in edit mode.
        ASSERT_TRUE(editor.xbIsEdit);
        editor.SectionButton("btnAddVeh")->click();
        QStringList added = Tags(report);
        // Taking the new row out must succeed and leave exactly the earlier rows, which proves
        // that one vehicle was added and no other was altered.
        EXPECT_TRUE(added.removeOne(u"S|UC|ABD2210"_qs));
        EXPECT_EQ(added, before);
        // The delete button works on the current row, so the new vehicle is located first;
        // otherwise one of the original two could be removed.
        ASSERT_TRUE(dtmOffense->tblOFF_VEH.Locate(u"TAG"_qs, u"ABD2210"_qs));
        // Deleting asks twice, and both answers are registered in the order the questions appear.
        dialogs_.Expect(core::MsgDlgType::Warning, u"DELETE VEHICLE FROM OFFENSE#: ["_qs + number,
                        core::ModalResult::Yes);
        dialogs_.Expect(core::MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs,
                        core::ModalResult::Yes);
        editor.SectionButton("btnDeleteVeh")->click();
        EXPECT_EQ(dtmOffense->tblOFF_VEH.RecordCount(), before.size());
    });
    // One entry means the vehicle editor was requested once, for the addition, and not again by
    // the deletion.
    EXPECT_EQ(shown_, QStringList({u"0 UC"_qs}));
    // Checked in the database after the editor has closed, to show that the deletion was stored
    // and not just applied to the open data set.
    EXPECT_EQ(Tags(report), before);
}

}  // namespace
