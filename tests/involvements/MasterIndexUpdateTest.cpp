/*
 * Runs the overwrite of a report's vehicle row from its master-vehicle record against test
 * databases and checks the result by SQL. The fixture seeds both sides and is itself the view:
 * creating the presenter hands it back through SetPresenter, and UpdateFromMVI then asks its
 * question through the scripted dialogs. An answer has to be queued before the update is called.
 * The cases cover accepting, declining, a master record that is gone and a row locked by another
 * process, each judged by the stored columns, and where it matters by the dataset state and the
 * audit count.
 */
#include "involvements/TMasterIndexUpdatePresenter.h"
#include "involvements/TMasterIndexUpdateView.h"
#include "involvements/TOffenseVehicleGateway.h"
#include "involvements/TOffenseVehiclePresenter.h"

#include "foundation/TvMSQuery.h"
#include "platform/db/datasets/DataSet.h"
#include "tests/involvements/ReportSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

// A report vehicle overwritten from its master-vehicle record once the user agrees.

namespace {

class MasterIndexUpdateTest : public test::ReportTest, public IOffenseVehicleView {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        test::PlaceStandIns();
        // The master record spells the model F150 and the report row below spells it F-150, so the
        // stored MODEL alone tells whether an update took place.
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], Doors, "
                      "RegistrationTag, RegistrationState, [Value]) VALUES ('VK1', 'MVI000045', "
                      "'1FTRX18W1XKA12345', 'FORD', 'F150', '2018', 2, 'ABC1234', 'FL', 0)"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehicleColor (UniqueKey, VehicleKey, BodyLocation, Color) "
                      "VALUES ('C1', 'VK1', 1, 'GRN')"_qs);
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                      "OffenseReportUniqueFKey, CODE1, CODE2, MVINo, MAKE, MODEL, [YEAR], "
                      "IS_CONV) VALUES ('V1', 'SO26OFF000001', 'SO26OFF000001', 'K1', 'P', 'SV', "
                      "'MVI000045', 'FORD', 'F-150', '2018', 1)"_qs);
        // The row above was inserted by SQL, past the dataset, so the dataset has to read again
        // before the presenter can work on it.
        Module().tblOFF_VEH.Refresh();
    }

    std::shared_ptr<IOffenseVehiclePresenter> GetPresenter() const override { return presenter_; }
    void SetPresenter(std::shared_ptr<IOffenseVehiclePresenter> Presenter) override {
        presenter_ = std::move(Presenter);
    }

    QString Stored(const char* column) const {
        return site_
            .Value(u"OFFENSE"_qs,
                   u"SELECT [%1] FROM Off_Veh WHERE UNIQUEKEY = 'V1'"_qs.arg(QLatin1String(column)))
            .toString()
            .trimmed();
    }
    int AuditRows() const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt();
    }
    // presenter_ is assigned nowhere but in SetPresenter, so a non-null pointer here proves that
    // Create registered itself with the view. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    void UpdateFromMVI() {
        TOffenseVehiclePresenter::Create(*this);
        ASSERT_NE(presenter_, nullptr);
        presenter_->UpdateFromMVI();
    }

    std::shared_ptr<IOffenseVehiclePresenter> presenter_;
};

TEST_F(MasterIndexUpdateTest, TheQuestionNamesTheIndexVehicle) {
    dialogs_.ExpectTask(u"Do you want to update this vehicle from MVI?"_qs, 101);
    UpdateFromMVI();
    ASSERT_EQ(dialogs_.Tasks().size(), 1u);
    const core::TaskDialogRequest& shown = dialogs_.Tasks()[0];
    EXPECT_EQ(shown.title, u"Update From MVI"_qs);
    EXPECT_EQ(shown.instruction, u"Do you want to update this vehicle from MVI?"_qs);
    EXPECT_EQ(shown.content, u"VIN: 1FTRX18W1XKA12345\nMake: FORD\nModel: F150"_qs);
    ASSERT_EQ(shown.customButtons.size(), 2u);
    EXPECT_EQ(shown.customButtons[0].caption, u"Update vehicle From MVI"_qs);
    EXPECT_EQ(shown.customButtons[0].note,
              u"Updating this vehicle will overwrite the description and registration of this "
              "vehicle in the report you are viewing."_qs);
    EXPECT_EQ(shown.customButtons[1].caption, u"Do not update vehicle from MVI"_qs);
    EXPECT_TRUE(shown.commandLinks);
    // Closing the dialog must give a real answer, and never 100, the one that accepts the update.
    EXPECT_NE(shown.escapeResult, 0);
    EXPECT_NE(shown.escapeResult, 100);
}

TEST_F(MasterIndexUpdateTest, DecliningOrClosingLeavesTheRowUntouched) {
    WithAudit();
    // Both passes use the same row, so a write made after the first answer would also show in the
    // second.
    for (const int answer : {101, 102}) {
        dialogs_.ExpectTask(u"update this vehicle"_qs, answer);
        UpdateFromMVI();
        EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse) << answer;
        EXPECT_EQ(Stored("MODEL"), u"F-150"_qs) << answer;
        EXPECT_EQ(AuditRows(), 0) << answer;
    }
}

TEST_F(MasterIndexUpdateTest, AcceptingWritesTheIndexVehicleAndOneAuditRow) {
    WithAudit();
    dialogs_.ExpectTask(u"update this vehicle"_qs, 100);
    UpdateFromMVI();
    EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored("MODEL"), u"F150"_qs);
    EXPECT_EQ(Stored("VIN"), u"1FTRX18W1XKA12345"_qs);
    EXPECT_EQ(Stored("TAG"), u"ABC1234"_qs);
    EXPECT_EQ(Stored("COLORSOLID"), u"GRN"_qs);
    EXPECT_EQ(Stored("DOORS"), u"2"_qs);
    EXPECT_EQ(Stored("CODE2"), u"SV"_qs) << "the codes stay";
    EXPECT_EQ(Stored("IS_CONV"), u"true"_qs);
    EXPECT_EQ(site_.Rows(u"OFFENSE"_qs, u"SELECT EVENT, EVENT_TABLE FROM Off_Log"_qs),
              QStringList{u"1|OFF_VEH"_qs});
}

TEST_F(MasterIndexUpdateTest, AVehicleTheIndexNoLongerHoldsEndsSilently) {
    // The report row still carries MVI000045, which now finds nothing in Vehicle.
    site_.Execute(u"RMS"_qs, u"DELETE FROM Vehicle"_qs);
    UpdateFromMVI();  // no dialog is expected
    EXPECT_TRUE(dialogs_.Tasks().empty());
    EXPECT_EQ(Stored("MODEL"), u"F-150"_qs);
}

TEST_F(MasterIndexUpdateTest, ARowHeldElsewhereIsRefusedUntilItsHolderIsGone) {
    WithAudit();
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"V1"_qs, u"Off_Veh"_qs});
    // Waiting for this line makes sure that the other process has the row before the update tries
    // to take it.
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);
    dialogs_.ExpectTask(u"update this vehicle"_qs, 100);
    try {
        UpdateFromMVI();
        // Reached when no exception came. The question is still answered with 100 first, so the
        // lock error arises after consent.
        ADD_FAILURE() << "updated a row held elsewhere";
    } catch (const ETvDBLockError& e) {
        EXPECT_TRUE(e.Message().contains(u"The record is already being edited."_qs)) << e.what();
        EXPECT_TRUE(e.Message().contains(u"Table Name: Off_Veh"_qs)) << e.what();
        EXPECT_EQ(e.UniqueKey(), u"V1"_qs);
    }
    EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored("MODEL"), u"F-150"_qs);
    EXPECT_EQ(AuditRows(), 0);

    // Killing the process gives it no chance to let go of the row itself; the update must pass all
    // the same. The single audit row at the end also shows that the refused attempt left none.
    other.Kill();
    dialogs_.ExpectTask(u"update this vehicle"_qs, 100);
    UpdateFromMVI();
    EXPECT_EQ(Stored("MODEL"), u"F150"_qs);
    EXPECT_EQ(AuditRows(), 1);
}

}  // namespace
