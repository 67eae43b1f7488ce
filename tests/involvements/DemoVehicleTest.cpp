#include "involvements/TOffenseVehiclePresenter.h"
#include "involvements/fmOFF_VEH_PER.h"
#include "involvements/frOFF_VEHShow.h"

#include "offense/utReportEditorHooks.h"
#include "offense/utReportValidation.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/ui/Modal.h"
#include "tests/involvements/StandInSite.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/DemoSite.h"
#include "validation/utValidationInstall.h"

#include <gtest/gtest.h>
#include <QPushButton>

// The demo's stolen pickup and its suspect's second vehicle, as an officer
// brings them into the report from the master vehicle index.

namespace {

class DemoVehicleTest : public test::OffenseFixture<test::DemoSite>, public IOffenseVehicleView {
protected:
    void SetUp() override {
        test::PlaceStandIns();
        report_ = site_
                      .Value(u"OFFENSE"_qs,
                             u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Stolen vehicle'"_qs)
                      .toString();
        Offense().SetUserName(test::DemoSite::UserName);
        Offense().SetParamsAndOpenOffense(report_);
    }
    void TearDown() override {
        ui::ClearModalHandler(u"TfrmOFF_VEH_PER"_qs);
        ui::ClearModalHandler(u"TfrmOFF_VEHShow"_qs);
        ShowOffenseVehicle.Reset();
        SelectVehiclePerson.Reset();
    }

    std::shared_ptr<IOffenseVehiclePresenter> GetPresenter() const override { return presenter_; }
    void SetPresenter(std::shared_ptr<IOffenseVehiclePresenter> Presenter) override {
        presenter_ = std::move(Presenter);
    }

    // The report's validation: its errors' texts and its number of warnings.
    std::pair<QStringList, int> Validate() {
        TReportValidation run;
        ValidateReportTables(Offense(), run);
        QStringList errors;
        int warnings = 0;
        for (const TValidationMessage& message : run.Messages)
            if (message.MessageType == atError)
                errors << message.Message;
            else
                ++warnings;
        return {errors, warnings};
    }
    QStringList Vehicles() const {
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT MVINo, CODE1, CODE2, COALESCE(VIN, ''), COALESCE(TAG, ''), "
                          "COALESCE(COLORSOLID, ''), COALESCE(COLORTOP, ''), IS_STICKER, IS_TINT "
                          "FROM Off_Veh WHERE OffenseReportUniqueFKey = :Key ORDER BY MVINo"_qs,
                          {{u"Key"_qs, report_}});
    }

    QString report_;
    std::shared_ptr<IOffenseVehiclePresenter> presenter_;
};

TEST_F(DemoVehicleTest, TheStolenPickupTakesItsIndexRecordAndItsErrorGoes) {
    InstallEditRuleValidation();
    const QString vinRule = u"A vehicle needs its VIN or its tag number."_qs;
    const auto [errors, warnings] = Validate();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.contains(vinRule)) << errors.join(u'\n').toStdString();

    dialogs_.ExpectTask(u"Do you want to update this vehicle from MVI?"_qs, 100);
    TOffenseVehiclePresenter::Create(*this);
    presenter_->UpdateFromMVI();
    // The witness's car, which carries his master name number, stays as it was.
    EXPECT_EQ(Vehicles(), (QStringList{u"|O|AW|4T1BF1FK5CU123456|QRT482||||"_qs,
                                       u"MVI000045|V|SV|1FTRX18W1XKA12345|ABC1234|GRN|GRN|true|true"_qs}));

    const auto [after, warningsAfter] = Validate();
    EXPECT_EQ(after.size(), 1);
    EXPECT_FALSE(after.contains(vinRule));
    EXPECT_EQ(warningsAfter, warnings);
    ValidateDataSetRules.Reset();
    MarkRuleControls.Reset();
    EditRuleValidation.Reset();
}

TEST_F(DemoVehicleTest, TheSuspectsSecondVehicleJoinsThroughTheSelections) {
    fmOFF_VEH_PER::InstallPersonVehicleSelection();
    QStringList shown, listed;
    ShowOffenseVehicle.Install([&](bool recover, const QString& code) {
        shown << (recover ? u"recover "_qs : u"view "_qs) + code;
    });
    TdtmOffense& m = Offense();
    const QString number = m.GetOffenseNoByUniqueKey(report_).trimmed();
    const QString harlan = site_
                               .Value(u"OFFENSE"_qs,
                                      u"SELECT UniqueKey FROM Off_Per WHERE LNAME = 'HARLAN' AND "
                                      "OffenseReportUniqueFKey = :Key"_qs,
                                      {{u"Key"_qs, report_}})
                               .toString();
    ui::SetModalHandler(u"TfrmOFF_VEH_PER"_qs, [&](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_VEH_PER&>(dialog);
        EXPECT_EQ(form.windowTitle(), u"SUSPECT VEHICLE SELECTION FOR OFFENSE # "_qs + number);
        EXPECT_EQ(m.tblOFF_PER.RecordCount(), 2) << "the suspects only: HARLAN and the unknown one";
        EXPECT_TRUE(m.tblOFF_PER.Locate(u"UniqueKey"_qs, harlan));
        form.btnSelectRecord->click();
        return form.result();
    });
    ui::SetModalHandler(u"TfrmOFF_VEHShow"_qs, [&](QDialog& dialog) {
        auto& list = static_cast<TfrmOFF_VEHShow&>(dialog);
        db::DataSet& vehicles = m.qryPersonVehicles;
        for (vehicles.First(); !vehicles.Eof(); vehicles.Next())
            listed << vehicles.FieldByName(u"RegistrationTag"_qs).AsString().trimmed();
        EXPECT_TRUE(vehicles.Locate(u"RegistrationTag"_qs, u"ABD2210"_qs));
        list.btnAddRecord->click();
        return list.result();
    });
    ::SelectVehiclePerson(report_, u"SUC"_qs);
    EXPECT_EQ(listed, (QStringList{u"ABD2210"_qs, u"ABC1234"_qs})) << "the newest link first";
    EXPECT_EQ(shown, QStringList{u"view UC"_qs});
    EXPECT_EQ(Vehicles(),
              (QStringList{u"|O|AW|4T1BF1FK5CU123456|QRT482||||"_qs, u"MVI000045|V|SV|||GRN|||"_qs,
                           u"MVI000046|S|UC|1HGCM82633A004352|ABD2210|SIL||false|false"_qs}));
    EXPECT_EQ(site_
                  .Value(u"OFFENSE"_qs,
                         u"SELECT PersonUniqueFKey FROM Off_Veh WHERE MVINo = 'MVI000046'"_qs)
                  .toString(),
              harlan);
}

}  // namespace
