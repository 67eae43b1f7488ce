/*
 * Drives the person and business vehicle selection forms against a test database, with scripted
 * handlers answering the modal dialogs. The fixture fills the report and index tables and replaces
 * the hook that shows a vehicle with a recorder. Each test installs a selection hook, calls it
 * with a report key and a code string, and lets the handlers press the buttons. What happened is
 * then read from three places: the captions and searches in seen_, the hook calls in shown_, and
 * the rows of Off_Veh. The hooks, handlers and configuration override outlive a test unless
 * TearDown undoes them.
 */
#include "involvements/fmOFF_VEH_PER.h"
#include "involvements/fmOff_Veh_Bus.h"
#include "involvements/frOFF_VEHShow.h"

#include "foundation/utDataRoutines.h"
#include "offense/utReportEditorHooks.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/involvements/ReportSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/ReportEditorDoubles.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QPushButton>

// A report person's or business's vehicle picked from the master vehicle
// index, by the index number's list or by the index's own search.

namespace {

// A listed master vehicle of the index: MVI000045, ABC1234.
class VehicleSelectionTest : public test::ReportTest {
protected:
    void SetUp() override {
        // Beside the victim P1 (M100): a victim without index vehicles, an
        // unlinked suspect and one without a number.
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, "
                      "ECSOID, LNAME, FNAME) VALUES "
                      "('P2', 'SO26OFF000001', 'K1', 'S', 'NOLINK26000001', 'ROE', 'RICK'), "
                      "('P3', 'SO26OFF000001', 'K1', 'S', NULL, 'POE', 'PAT'), "
                      "('P4', 'SO26OFF000001', 'K1', 'V', 'M101', 'LOE', 'LEE')"_qs);
        // One business for each outcome: B1's number leads to a linked vehicle, B2's is in the
        // index without links, and B3's NOLINK number has no index row at all.
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                      "MBINO, BUSINESS) VALUES ('B1', 'SO26OFF000001', 'K1', 'MBI000010', 'ACME'), "
                      "('B2', 'SO26OFF000001', 'K1', 'MBI000011', 'BOLT'), "
                      "('B3', 'SO26OFF000001', 'K1', 'NOLINK26000002', 'CORK')"_qs);
        ReportTest::SetUp();
        WithAudit();
        // M101 gets an index row but no link below, so P4 is known to the index and still has no
        // vehicles.
        site_.Execute(u"MNI"_qs,
                      u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME) VALUES "
                      "('MK1', 'M100', 'DOE', 'JANE'), ('MK4', 'M101', 'LOE', 'LEE')"_qs);
        site_.Execute(u"MBI"_qs,
                      u"INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS) VALUES "
                      "('BK1', 'MBI000010', 'ACME'), ('BK2', 'MBI000011', 'BOLT')"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], Doors, "
                      "RegistrationTag, RegistrationState, [Value]) VALUES ('VK1', 'MVI000045', "
                      "'1FTRX18W1XKA12345', 'FORD', 'F150', '2018', 2, 'ABC1234', 'FL', 0)"_qs);
        // The link holds the UniqueKey values, not the visible numbers: M100 leads to MK1, MK1
        // through L1 to VK1, and VK1 to MVI000045.
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehiclePerson (UniqueKey, VehicleKey, PersonKey, CreatedDate) "
                      "VALUES ('L1', 'VK1', 'MK1', '2026-01-01')"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehicleBusiness (UniqueKey, VehicleKey, BusinessKey, "
                      "CreatedDate) VALUES ('L2', 'VK1', 'BK1', '2026-01-01')"_qs);
        // Recording the call as text lets a test compare both the flag and the code at once, for
        // example "view SV" or "recover RT".
        ShowOffenseVehicle.Install([this](bool recover, const QString& code) {
            shown_ << (recover ? u"recover "_qs : u"view "_qs) + code;
        });
        // The list and the index's search, as a user answers them.
        ui::SetModalHandler(u"TfrmOFF_VEHShow"_qs, [this](QDialog& dialog) {
            // The cast is unchecked, so the class name the handler is registered under must match
            // the type used here.
            auto& list = static_cast<TfrmOFF_VEHShow&>(dialog);
            seen_ << list.windowTitle();
            // No row is picked first, because the only linked vehicle is the one the list can
            // offer.
            list.btnAddRecordClick();
            return list.result();
        });
        // The search types just the start of the tag: ABC has to find ABC1234, whose row is then
        // picked by its index number.
        ui::SetModalHandler(u"TfrmMVISearch"_qs, [this](QDialog& form) {
            seen_ << u"index search"_qs;
            test::Type(form, "edtTag", u"ABC"_qs);
            test::Click(form, "btnSearch");
            test::SelectRow(form, "grdVehicles", u"MVI000045"_qs);
            test::Click(form, "btnSelect");
            return form.result();
        });
    }
    void TearDown() override {
        // The last two names are set by the tests themselves, with lambdas that capture the test's
        // locals by reference. They must not stay registered once those locals are gone.
        for (const char* name :
             {"TfrmOFF_VEHShow", "TfrmMVISearch", "TfrmOFF_VEH_PER", "TfrmOFF_VEH_BUS"})
            ui::ClearModalHandler(QLatin1String(name));
        // The business form stays alive between uses, so it is destroyed here, before the base
        // fixture is torn down. Deleting a null pointer does nothing.
        delete fmOff_Veh_Bus::Instance();
        ShowOffenseVehicle.Reset();
        SelectVehiclePerson.Reset();
        ShowOffenseBusinessVehicles.Reset();
        // The override is switched off only if SetLaptop switched it on.
        if (laptop_) Module().TvConfigInfo.SetOverrideSettings(false);
        ReportTest::TearDown();
    }

    // The first column of the grid's rows, sorted.
    static QStringList FirstColumn(ui::DBGrid& grid) {
        // Sorting makes the comparison independent of the grid's order. A person without a number
        // yields an empty string, which sorts first and equals the QString() in the expected
        // lists.
        QStringList cells;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            cells << grid.model()->index(row, 0).data().toString().trimmed();
        cells.sort();
        return cells;
    }
    // The stored report vehicles: link, codes and index number.
    QStringList Vehicles() const {
        // A missing person or business key becomes an empty field, so a person's vehicle reads
        // "P1||V|SV|MVI000045" and a business's "|B1|B|IV|MVI000045".
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT COALESCE(PersonUniqueFKey, ''), COALESCE(BusinessUniqueFKey, "
                          "''), CODE1, CODE2, MVINo FROM Off_Veh"_qs);
    }

    // A laptop's configuration, or the site's again.
    void SetLaptop(bool laptop) {
        // Until a laptop case has run, asking for the site's configuration changes nothing.
        // Afterwards the override stays on and only the mobile flag goes back to false.
        if (!laptop && !laptop_) return;
        Module().TvConfigInfo.SetOverrideSettings(true);
        Module().TvConfigInfo.SetIsMobile(laptop);
        laptop_ = true;
    }

    // The pickers open from the report editor, here its stand-in.
    test::RecordingReportEditorHost editor_;
    // shown_ is filled by the vehicle hook and seen_ by the dialog handlers. Both are cleared
    // before each case, so that a case sees only its own entries.
    QStringList shown_, seen_;
    // Means that the override has been switched on during this test, not that the laptop setting
    // is in force now.
    bool laptop_ = false;
};

TEST_F(VehicleSelectionTest, APersonGivesItsListTheMessageOrTheIndexSearch) {
    test::PlaceStandIns();
    fmOFF_VEH_PER::InstallPersonVehicleSelection();
    struct Case {
        // The first letter chooses the persons to list and is stored as CODE1; the other two are
        // stored as CODE2. VSV thus lists the victims and stores V and SV.
        const char* codes;
        // Null means that the form is only looked at and left without a selection.
        const char* person;
        bool laptop;
        const char* caption;
        QStringList listed;   // the grid's MNI numbers
        const char* message;  // null: none, and the selection closes
        QStringList seen;     // the list's caption or the index search
        const char* added;    // the new report vehicle, or null
        QStringList shown;
    };
    const QString victims = u"VICTIM VEHICLE SELECTION FOR OFFENSE # SO26OFF000001"_qs;
    const QString suspects = u"SUSPECT VEHICLE SELECTION FOR OFFENSE # SO26OFF000001"_qs;
    // P1 has a linked vehicle and gets the list, while P4 has an index number without links and
    // gets the message. A NOLINK number (P2) or none (P3) leads to the search, and so does a
    // laptop, even for P1. The letter O matches no person in the report, so the grid is empty and
    // the caption has no prefix.
    const Case cases[] = {
        {"VSV",
         "P1",
         false,
         "VICTIM",
         {u"M100"_qs, u"M101"_qs},
         nullptr,
         {u"MNI VEHICLE RECORDS"_qs},
         "P1||V|SV|MVI000045",
         {u"view SV"_qs}},
        {"VRV",
         "P4",
         false,
         "VICTIM",
         {u"M100"_qs, u"M101"_qs},
         "There are no MNI vehicles for [ M101 ]",
         {},
         nullptr,
         {}},
        {"SST",
         "P2",
         false,
         "SUSPECT",
         {QString(), u"NOLINK26000001"_qs},
         nullptr,
         {u"index search"_qs},
         "P2||S|ST|MVI000045",
         {u"view ST"_qs}},
        {"SRT",
         "P3",
         false,
         "SUSPECT",
         {QString(), u"NOLINK26000001"_qs},
         nullptr,
         {u"index search"_qs},
         "P3||S|RT|MVI000045",
         {u"recover RT"_qs}},
        {"VUC",
         "P1",
         true,
         "VICTIM",
         {u"M100"_qs, u"M101"_qs},
         nullptr,
         {u"index search"_qs},
         "P1||V|UC|MVI000045",
         {u"view UC"_qs}},
        {"OAW", nullptr, false, "", {}, nullptr, {}, nullptr, {}},
    };
    db::Query& persons = Module().tblOFF_PER;
    // The form narrows this shared query while it is open, so its filter is kept here to compare
    // with afterwards.
    const QString where = GetQueryWhereLine(persons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        // The rows are deleted by direct SQL, so the open dataset must be refreshed or it could
        // still hold the previous case's vehicle.
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Veh"_qs);
        Module().tblOFF_VEH.Refresh();
        shown_.clear();
        seen_.clear();
        SetLaptop(c.laptop);
        ui::SetModalHandler(u"TfrmOFF_VEH_PER"_qs, [&](QDialog& dialog) {
            auto& form = static_cast<TfrmOFF_VEH_PER&>(dialog);
            // Starting from Rejected, an Accepted result further down can only come from the
            // select button.
            form.setResult(QDialog::Rejected);
            const QString caption = QLatin1String(c.caption);
            EXPECT_EQ(form.windowTitle(),
                      caption == u"VICTIM" ? victims
                      : caption == u"SUSPECT"
                          ? suspects
                          : u"VEHICLE SELECTION FOR OFFENSE # SO26OFF000001"_qs);
            EXPECT_EQ(FirstColumn(*form.dbgPersons), c.listed);
            EXPECT_TRUE(form.dbgPersons->ReadOnly());
            if (!c.person) return form.result();
            // Selection works on the current record of the shared person query, so moving its
            // cursor stands for the user choosing a row.
            EXPECT_TRUE(persons.Locate(u"UniqueKey"_qs, QLatin1String(c.person)));
            // The message has to be announced before the click, since the click is what raises it.
            if (c.message) dialogs_.Expect(core::MsgDlgType::Information, QLatin1String(c.message));
            form.btnSelectRecord->click();
            // A person without vehicles leaves the form open for another choice, so the result
            // must still be Rejected after the message. The form is then left by its exit button.
            EXPECT_EQ(form.result() == QDialog::Accepted, c.message == nullptr);
            if (c.message) form.btnExit->click();
            return form.result();
        });
        ::SelectVehiclePerson(ReportKey, QLatin1String(c.codes));
        EXPECT_EQ(seen_, c.seen);
        EXPECT_EQ(Vehicles(), c.added ? QStringList{QLatin1String(c.added)} : QStringList());
        EXPECT_EQ(shown_, c.shown);
        // The report's person list as it was.
        EXPECT_EQ(GetQueryWhereLine(persons), where);
        EXPECT_EQ(persons.RecordCount(), 4);
    }
}

// Dropping the link table makes the lookup for P1 fail halfway through a selection, when the
// person query is already narrowed. The exception must reach the caller, and the query must still
// get its old filter back.
TEST_F(VehicleSelectionTest, ThePersonListIsRestoredWhenTheIndexRaises) {
    // The index's person links are gone: reading the victim's vehicles raises.
    site_.Execute(u"RMS"_qs, u"DROP TABLE VehiclePerson"_qs);
    fmOFF_VEH_PER::InstallPersonVehicleSelection();
    db::Query& persons = Module().tblOFF_PER;
    const QString where = GetQueryWhereLine(persons);
    ui::SetModalHandler(u"TfrmOFF_VEH_PER"_qs, [&](QDialog& dialog) {
        auto& form = static_cast<TfrmOFF_VEH_PER&>(dialog);
        // Only the victims P1 and P4 are listed while the form is open; the count of 4 after the
        // call shows that the suspects are back.
        EXPECT_EQ(persons.RecordCount(), 2);
        EXPECT_TRUE(persons.Locate(u"UniqueKey"_qs, u"P1"_qs));
        // Calls the handler directly instead of clicking the button, because Qt does not support
        // exceptions passing through its signal and slot delivery.
        form.btnSelectRecordClick();
        return form.result();
    });
    EXPECT_ANY_THROW(::SelectVehiclePerson(ReportKey, u"VSV"_qs));
    EXPECT_EQ(GetQueryWhereLine(persons), where);
    EXPECT_EQ(persons.RecordCount(), 4);
    EXPECT_TRUE(Vehicles().isEmpty());
    // The failure must not be taken for an empty result that falls back to the index search.
    EXPECT_TRUE(seen_.isEmpty());
}

TEST_F(VehicleSelectionTest, ABusinessGivesItsListTheMessageOrTheIndexSearch) {
    test::PlaceStandIns();
    fmOff_Veh_Bus::InstallBusinessVehicleSelection();
    struct Case {
        const char* business;
        bool laptop;
        const char* message;
        QStringList seen;
        const char* added;
        QStringList shown;
    };
    // The code string is BIV throughout, stored as B and IV, so only the business and the laptop
    // setting decide the path. B1 comes twice: its linked vehicle gives the list, but on a laptop
    // the same business goes to the search.
    const Case cases[] = {
        {"B1", false, nullptr, {u"MBI VEHICLE RECORDS"_qs}, "|B1|B|IV|MVI000045", {u"view IV"_qs}},
        {"B2", false, "There are no MBI vehicles for [ MBI000011 ]", {}, nullptr, {}},
        {"B3", false, nullptr, {u"index search"_qs}, "|B3|B|IV|MVI000045", {u"view IV"_qs}},
        {"B1", true, nullptr, {u"index search"_qs}, "|B1|B|IV|MVI000045", {u"view IV"_qs}},
    };
    TfrmOFF_VEH_BUS* kept = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.business) + (c.laptop ? " laptop" : ""));
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Veh"_qs);
        Module().tblOFF_VEH.Refresh();
        shown_.clear();
        seen_.clear();
        SetLaptop(c.laptop);
        ui::SetModalHandler(u"TfrmOFF_VEH_BUS"_qs, [&](QDialog& dialog) {
            auto& form = static_cast<TfrmOFF_VEH_BUS&>(dialog);
            // The same form serves all the cases, so the Accepted left by B1 would otherwise still
            // be there when B2 expects Rejected.
            form.setResult(QDialog::Rejected);
            EXPECT_EQ(form.windowTitle(), u"OFFENSE BUSINESS VEHICLE SELECTION"_qs);
            // Unlike the person grid, this one is not narrowed by the code: the report's three
            // businesses are listed in each case.
            EXPECT_EQ(FirstColumn(*form.dbgBusinesses),
                      (QStringList{u"MBI000010"_qs, u"MBI000011"_qs, u"NOLINK26000002"_qs}));
            // The report's businesses are not edited here.
            EXPECT_TRUE(form.dbgBusinesses->ReadOnly());
            // Checks the model's own flags as well, on the second column of the first row, since
            // the grid's property alone does not show that a cell refuses editing.
            EXPECT_FALSE(
                form.dbgBusinesses->model()->flags(form.dbgBusinesses->model()->index(0, 1)) &
                Qt::ItemIsEditable);
            EXPECT_TRUE(
                Module().tblOff_Business.Locate(u"UniqueKey"_qs, QLatin1String(c.business)));
            if (c.message) dialogs_.Expect(core::MsgDlgType::Information, QLatin1String(c.message));
            form.btnSelectRecord->click();
            EXPECT_EQ(form.result() == QDialog::Accepted, c.message == nullptr);
            if (c.message) form.btnExit->click();
            return form.result();
        });
        ::ShowOffenseBusinessVehicles(ReportKey, u"BIV"_qs);
        // One instance for the run, hidden between uses.
        if (!kept) kept = fmOff_Veh_Bus::Instance();
        // In the first case this compares the pointer with itself; from the second on it proves
        // that the form was reused and not built again.
        EXPECT_EQ(fmOff_Veh_Bus::Instance(), kept);
        EXPECT_EQ(seen_, c.seen);
        EXPECT_EQ(Vehicles(), c.added ? QStringList{QLatin1String(c.added)} : QStringList());
        EXPECT_EQ(shown_, c.shown);
    }
}

}  // namespace
