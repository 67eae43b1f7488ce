/*
 * Follows a vehicle of the master index into an offense report, from the choice of its two codes
 * to the stored row. The first tests call AddIndexVehicle directly and make its writes fail one
 * after another, so that the row and its audit row are shown to stand or fall together. The next
 * ones drive the code dialog, and the last ones the list of a person's vehicles, which adds the
 * chosen one and opens the editor. Modal forms are answered by handlers that have to be set before
 * the call that shows the form.
 */
#include "involvements/fmOFF_VEH.h"
#include "involvements/fmOFF_VehClass.h"
#include "involvements/frOFF_VEHShow.h"

#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"
#include "foundation/TvMSQuery.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/ui/Modal.h"
#include "tests/involvements/ReportSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

// An index vehicle joins a report whole or not at all.

namespace {

class AddVehicleTest : public test::ReportTest {
protected:
    // The base class sets up the site first; the audit is added on top of it.
    void SetUp() override {
        ReportTest::SetUp();
        WithAudit();
    }
    void TearDown() override {
        // The failure switch is global to the process. It is cleared even when an ASSERT has left
        // the test early, before the base class cleans up.
        db::FailSiteWriteForTesting(0);
        ReportTest::TearDown();
    }
    static std::shared_ptr<IVehicle> IndexVehicle() {
        return TVehicle::Builder()
            ->WithMVINo(u"MVI000045"_qs)
            .WithMake(u"FORD"_qs)
            .WithModel(u"F150"_qs)
            .WithYear(u"2018"_qs)
            .WithRegistrationTag(u"ABC1234"_qs)
            .WithColors(
                {{1, TVehicleColor::Builder()->WithBodyLocation(1).WithColor(u"GRN"_qs).Build()}})
            .WithFeatures({{2, TVehicleFeature::Builder()->WithFeature(2).Build()}})
            .Build();
    }
    // Called without an argument it adds the standard vehicle to the report under person P1 with
    // codes V and SV; a test passes nullptr to have no vehicle at all.
    bool Add(std::shared_ptr<IVehicle> vehicle = IndexVehicle()) {
        return fmOFF_VEH::AddIndexVehicle(ReportKey, u"P1"_qs, QString(), u'V', u"SV"_qs,
                                          std::move(vehicle));
    }
    int Count(const QString& table) const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM %1"_qs.arg(table)).toInt();
    }
    // Date and time of the report's last change joined into one text, so that a before and an
    // after can be compared in one step.
    QString Stamp() const {
        return site_
            .Rows(u"OFFENSE"_qs,
                  u"SELECT SUP_DATE, SUP_TIME FROM Offense WHERE UniqueKey = 'K1'"_qs)
            .join(u'|');
    }
    // There is no WHERE, so this makes sense only while Off_Veh holds a single row. Trimming keeps
    // blanks that fill up a column out of the comparison.
    QString Stored(const char* column) const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT [%1] FROM Off_Veh"_qs.arg(QLatin1String(column)))
            .toString()
            .trimmed();
    }
};

TEST_F(AddVehicleTest, TheRowCarriesTheReportTheLinkTheCodesTodayAndTheIndexVehicle) {
    ASSERT_TRUE(Add());
    db::DataSet& rows = Module().tblOFF_VEH;
    // The dataset is back in Browse and stands on the new row, where the caller can read it
    // without a search.
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows.FieldByName(u"MVINo"_qs).AsString(), u"MVI000045"_qs);
    // The single colour GRN arrives in COLORSOLID. Feature 2 is the only one the vehicle has, and
    // it sets IS_CLOCK while IS_RADIO stays 0. The report number goes into two columns.
    const std::vector<std::pair<const char*, QString>> expected = {
        {"OFFENSENO", ReportNo},
        {"OFFENSENOB", ReportNo},
        {"OffenseReportUniqueFKey", ReportKey},
        {"PersonUniqueFKey", u"P1"_qs},
        {"CODE1", u"V"_qs},
        {"CODE2", u"SV"_qs},
        {"MVINo", u"MVI000045"_qs},
        {"MAKE", u"FORD"_qs},
        {"TAG", u"ABC1234"_qs},
        {"COLORSOLID", u"GRN"_qs},
        {"IS_CLOCK", u"1"_qs},
        {"IS_RADIO", u"0"_qs},
    };
    for (const auto& [column, value] : expected) {
        SCOPED_TRACE(column);
        QString stored = Stored(column);
        // Bit columns can come back as the words true and false; they are turned into 1 and 0 to
        // match the table.
        if (stored == u"true") stored = u"1"_qs;
        if (stored == u"false") stored = u"0"_qs;
        EXPECT_EQ(stored, value);
    }
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT [DATE] FROM Off_Veh"_qs).toDate(),
              DateTimeToQDateTime(Date()).date());
    EXPECT_EQ(Count(u"Off_Log"_qs), 1);
    // The event that belongs to the row is used up by the write, so that it cannot be taken for
    // the next change.
    EXPECT_EQ(Module().TransEvents()->evTransOffVeh.tvEVENT, NoPendingTransEvent);
}

TEST_F(AddVehicleTest, NoVehicleAddsNothingAndSaysNothing) {
    EXPECT_FALSE(Add(nullptr));
    EXPECT_EQ(Count(u"Off_Veh"_qs), 0);
    // Browse shows that no append was begun and left open.
    EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse);
}

TEST_F(AddVehicleTest, AFailedWriteLeavesNoRowNoAuditAndTheStampAsItWas) {
    // Taken before the first attempt, so both rounds are measured against the untouched report.
    const QString stamp = Stamp();
    // The row and its audit row; the stamp's own failure never fails a change.
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // With 1 the vehicle row itself fails. With 2 the row has been written and the audit row
        // fails, so the empty Off_Veh below shows that the first write was taken back.
        db::FailSiteWriteForTesting(k);
        dialogs_.Expect(core::MsgDlgType::Error, u"Site write"_qs);
        EXPECT_FALSE(Add());
        db::FailSiteWriteForTesting(0);
        EXPECT_EQ(Count(u"Off_Veh"_qs), 0);
        EXPECT_EQ(Count(u"Off_Log"_qs), 0);
        EXPECT_EQ(Stamp(), stamp);
        EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse);
        // The dataset in memory must be empty as well, or the form would show a vehicle that the
        // database does not have.
        EXPECT_TRUE(Module().tblOFF_VEH.IsEmpty());
        EXPECT_EQ(Module().TransEvents()->evTransOffVeh.tvEVENT, NoPendingTransEvent);
    }
    // After both failures the same call succeeds and leaves one row of each kind: nothing of the
    // failed attempts is in its way.
    ASSERT_TRUE(Add());
    EXPECT_EQ(Count(u"Off_Veh"_qs), 1);
    EXPECT_EQ(Count(u"Off_Log"_qs), 1);
}

TEST_F(AddVehicleTest, TheReportEditorReachesTheRoadThroughItsHook) {
    // Fills the global hooks through which the report editor reaches this code; the leading :: in
    // the calls picks those hooks. They outlive the test, so both are reset at its end.
    fmOFF_VEH::InstallVehicleEditor();
    EXPECT_TRUE(::AddIndexVehicle(ReportKey, QString(), QString(), u'O', u"UC"_qs, IndexVehicle()));
    EXPECT_EQ(Stored("CODE1"), u"O"_qs);
    // An empty person key is stored so that it reads back empty: the vehicle belongs to the report
    // alone.
    EXPECT_EQ(Stored("PersonUniqueFKey"), QString());
    ::AddIndexVehicle.Reset();
    ::SelectVehicleCodes.Reset();
}

TEST(VehicleRecoveryCodes, ExactlyTheRecoveredCodesOpenInRecovery) {
    for (const char* code : {"RV", "RT", "V*", "T*"})
        EXPECT_TRUE(fmOFF_VEH::IsRecoveryCode(QLatin1String(code))) << code;
    // Stolen codes and a bare R are not enough; the whole code has to match.
    for (const char* code : {"SV", "ST", "UC", "AW", "", "R"})
        EXPECT_FALSE(fmOFF_VEH::IsRecoveryCode(QLatin1String(code))) << code;
}

}  // namespace

namespace {

// The code selection answers its two choices joined, or names the one missing.
class VehicleCodesTest : public ::testing::Test {
protected:
    // The form's instance lives on between calls and keeps its choices, so it is deleted here, or
    // the next test would start with buttons already chosen.
    ~VehicleCodesTest() override {
        ui::ClearModalHandler(u"TfrmVehClass"_qs);
        delete fmOFF_VehClass::Instance();
    }
    test::ScriptedDialogs dialogs_;
};

TEST_F(VehicleCodesTest, OwnerAndCodeGiveTheResultOrTheMessage) {
    struct Case {
        int owner, involvement;  // -1: none chosen
        // One letter for the owner followed by the two characters of the involvement: owner 2
        // gives S and involvement 8 gives ST, together SST.
        const char* result;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {2, 8, "SST", nullptr},
        {1, 1, "VSV", nullptr},
        {0, 13, "BBU", nullptr},
        {3, 2, "OV*", nullptr},
        {-1, 3, "", "Must select a Code # 1 for the Vehicle!"},
        {1, -1, "", "Must select a Code # 2 for the Vehicle!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Stands in for the user while the dialog is open. It refers to the case of this round, so
        // it is set anew in each round and used before the round ends.
        ui::SetModalHandler(u"TfrmVehClass"_qs, [&](QDialog& dialog) {
            auto& form = static_cast<TfrmVehClass&>(dialog);
            // The same form serves all rounds, so an Accepted left from the round before would
            // pass for an answer in this one.
            form.setResult(QDialog::Rejected);
            EXPECT_EQ(form.windowTitle(), u"VEHICLE CODE SELECTION"_qs);
            EXPECT_EQ(form.btnContinue->text(), u"&Continue"_qs);
            for (QButtonGroup* group : {form.FOwnerTypes, form.FInvolvements}) {
                // Qt does not let the checked button of an exclusive group be unchecked, so the
                // rule is lifted while the old choice is cleared.
                group->setExclusive(false);
                for (QAbstractButton* button : group->buttons())
                    button->setChecked(false);
                group->setExclusive(true);
            }
            if (c.owner >= 0) form.FOwnerTypes->button(c.owner)->setChecked(true);
            if (c.involvement >= 0) form.FInvolvements->button(c.involvement)->setChecked(true);
            // Has to be announced before the click, because the message appears while the click is
            // being handled.
            if (c.message) dialogs_.Expect(core::MsgDlgType::Information, QLatin1String(c.message));
            form.btnContinue->click();
            // A refusal keeps the dialog open; leaving it then answers nothing.
            EXPECT_EQ(form.result() == QDialog::Accepted, c.message == nullptr);
            if (c.message) form.btnExit->click();
            return form.result();
        });
        EXPECT_EQ(fmOFF_VehClass::SelectVehicleCodes(u"NEW"_qs), QLatin1String(c.result));
    }
}

// The first visit picks owner 1 and involvement 5 and leaves by Exit, which returns nothing. The
// second touches no choice and presses Continue, and the answer VRV comes from the choices of the
// first.
TEST_F(VehicleCodesTest, ExitAnswersNothingAndTheChoicesStay) {
    ui::SetModalHandler(u"TfrmVehClass"_qs, [](QDialog& dialog) {
        auto& form = static_cast<TfrmVehClass&>(dialog);
        form.FOwnerTypes->button(1)->setChecked(true);
        form.FInvolvements->button(5)->setChecked(true);
        form.btnExit->click();
        return form.result();
    });
    EXPECT_EQ(fmOFF_VehClass::SelectVehicleCodes(u"NEW"_qs), QString());
    ui::SetModalHandler(u"TfrmVehClass"_qs, [](QDialog& dialog) {
        auto& form = static_cast<TfrmVehClass&>(dialog);
        form.btnContinue->click();
        return form.result();
    });
    EXPECT_EQ(fmOFF_VehClass::SelectVehicleCodes(u"NEW"_qs), u"VRV"_qs);
}

}  // namespace

namespace {

// The person's master-index vehicles, one added to the report.
class VehicleListTest : public test::ReportTest {
protected:
    // The rows form a chain: person MK1 with number M100, vehicle VK1, and a link row that joins
    // the two. The list needs all three to show the vehicle for the report's person.
    void SetUp() override {
        ReportTest::SetUp();
        test::PlaceStandIns();
        site_.Execute(u"MNI"_qs,
                      u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME) VALUES "
                      "('MK1', 'M100', 'DOE', 'JANE')"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], Doors, "
                      "RegistrationTag, RegistrationState, [Value]) VALUES ('VK1', 'MVI000045', "
                      "'1FTRX18W1XKA12345', 'FORD', 'F150', '2018', 2, 'ABC1234', 'FL', 0)"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehiclePerson (UniqueKey, VehicleKey, PersonKey, "
                      "CreatedDate) VALUES ('L1', 'VK1', 'MK1', '2026-01-01')"_qs);
        // Replaces the real editor by one that notes how it was called. The plus binds before the
        // <<, so each call adds one entry such as "view SV".
        ShowOffenseVehicle.Install([this](bool recover, const QString& code) {
            shown_ << (recover ? u"recover "_qs : u"view "_qs) + code;
        });
    }
    void TearDown() override {
        ui::ClearModalHandler(u"TfrmOFF_VEHShow"_qs);
        // The installed function holds a pointer to this test object, so it must be gone before
        // the object is.
        ShowOffenseVehicle.Reset();
        ReportTest::TearDown();
    }
    int Vehicles() const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Veh"_qs).toInt();
    }
    QStringList shown_;
};

TEST_F(VehicleListTest, AddingOpensTheEditorInRecoveryExactlyForRecoveredCodes) {
    // The first letter goes to CODE1 and the other two characters are the code that decides: SRT
    // is S and RT, which opens in recovery.
    const std::pair<const char*, const char*> cases[] = {
        {"VSV", "view SV"},    {"VRV", "recover RV"}, {"SRT", "recover RT"},
        {"VV*", "recover V*"}, {"ST*", "recover T*"}, {"VUC", "view UC"}};
    // All rounds add to the same report, so the count must grow by exactly one each time; adding
    // the same index vehicle again is allowed.
    int added = 0;
    for (const auto& [codes, shown] : cases) {
        SCOPED_TRACE(codes);
        shown_.clear();
        ui::SetModalHandler(u"TfrmOFF_VEHShow"_qs, [](QDialog& dialog) {
            auto& form = static_cast<TfrmOFF_VEHShow&>(dialog);
            EXPECT_EQ(form.windowTitle(), u"MNI VEHICLE RECORDS"_qs);
            form.btnAddRecordClick();
            EXPECT_EQ(form.result(), QDialog::Accepted);
            return form.result();
        });
        // The handler above runs inside ShowVehicles, which means that the vehicle has been added
        // and the editor called by the time it returns.
        TfrmOFF_VEHShow list;
        list.ShowVehicles(ReportKey, QLatin1String(codes), u"P1"_qs);
        EXPECT_EQ(shown_, QStringList{QLatin1String(shown)});
        EXPECT_EQ(Vehicles(), ++added);
        db::DataSet& rows = Module().tblOFF_VEH;
        // Read from the current record without a search: the dataset must still stand on the
        // vehicle just added.
        EXPECT_EQ(rows.FieldByName(u"MVINo"_qs).AsString(), u"MVI000045"_qs);
        EXPECT_EQ(rows.FieldByName(u"PersonUniqueFKey"_qs).AsString(), u"P1"_qs);
        EXPECT_EQ(rows.FieldByName(u"CODE1"_qs).AsString(), QString(QLatin1Char(codes[0])));
        EXPECT_FALSE(rows.FieldByName(u"DATE"_qs).IsNull());
    }
}

TEST_F(VehicleListTest, AVanishedIndexRecordAddsNothing) {
    ui::SetModalHandler(u"TfrmOFF_VEHShow"_qs, [this](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_VEHShow&>(dialog);
        // The list already shows the vehicle when its index row is deleted, so adding has to look
        // it up again and cannot rely on what is on screen.
        site_.Execute(u"RMS"_qs, u"DELETE FROM Vehicle"_qs);
        dialogs_.Expect(core::MsgDlgType::Error,
                        u"Vehicle cannot be located in the Master Vehicle Index.\r\nProbable "
                        "cause: Another user has deleted the MVI record."_qs);
        form.btnAddRecordClick();
        return form.result();
    });
    TfrmOFF_VEHShow list;
    list.ShowVehicles(ReportKey, u"VSV"_qs, u"P1"_qs);
    EXPECT_EQ(Vehicles(), 0);
    EXPECT_EQ(Module().tblOFF_VEH.State(), db::DataSetState::Browse);
    // Without a new row the editor must not open either.
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(VehicleListTest, APersonWithoutIndexVehiclesShowsNoList) {
    // Only the link is removed; person and vehicle stay in their tables. No handler is set for the
    // form, since the message has to come in its place.
    site_.Execute(u"RMS"_qs, u"DELETE FROM VehiclePerson"_qs);
    dialogs_.Expect(core::MsgDlgType::Information,
                    u"No vehicles are associated with the selected person [M100]."_qs);
    TfrmOFF_VEHShow list;
    list.ShowVehicles(ReportKey, u"VSV"_qs, u"P1"_qs);
    EXPECT_EQ(Vehicles(), 0);
}

}  // namespace
