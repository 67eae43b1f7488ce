// The vehicles and vessels sections of the report editor: adding a vehicle
// by its owner type, recovery, the whole-or-nothing delete, the CIC buttons,
// and the openings against another workstation's exclusive flag.
#include "tests/offense/ChargesVehiclesSite.h"

#include "common/VehicleColor.h"
#include "foundation/utRMSEditFlags.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/core/DateTime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using core::ModalResult;
using core::MsgDlgType;
using S = TReportSection;

namespace {

// The vehicle the index search hands back when a case asks for one. Its MVINo and make come back
// as "|MVI000077|TOYOTA|" in the row the add test expects, so the two have to change together.
std::shared_ptr<IVehicle> IndexVehicle() {
    return TVehicle::Builder()
        ->WithMVINo(u"MVI000077"_qs)
        .WithMake(u"TOYOTA"_qs)
        .WithModel(u"CAMRY"_qs)
        .WithYear(u"2020"_qs)
        .WithRegistrationTag(u"XYZ123"_qs)
        .Build();
}

class VehiclesSectionTest : public test::ChargesVehiclesTest {
protected:
    // The code is spliced into the statement text, so it must not hold a quote; the key goes in as
    // the :Key parameter.
    void AddPerson(const char* key, const char* code) {
        Insert(u"INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME) "
               "VALUES (:Key, :No, :Report, '%1', 'DOE')"_qs.arg(QLatin1String(code)),
               QLatin1String(key));
    }
    // Reads the keys with a query of its own, not from the editor's data set, and orders them so
    // that a literal list can be compared directly.
    QStringList Vehicles() const {
        return Rows(u"SELECT UNIQUEKEY FROM Off_Veh ORDER BY UNIQUEKEY"_qs);
    }
};

// ---------------------------------------------------------------------------
// Add by owner type.

struct AddCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    // Empty when the selection is left without a code; then nothing may follow the first call.
    const char* code;         // the code selection's answer
    // Each character becomes one person row: "VSW" gives PER1 with V, PER2 with S and PER3 with W.
    const char* persons;      // codes of the report's persons, e.g. "WS"
    bool business;            // the report has a business
    // Set in some cases where the index must not be asked, such as SuspectNone, so that a wrong
    // turn there would show as an extra call or an extra row.
    bool indexAnswers;        // the master vehicle index gives a vehicle
    // The complete list in order; a call too many fails the case just as a missing one does.
    std::vector<const char*> calls;
    const char* message;      // information shown, or null
    // Null also demands that the three seeded vehicles are still the only rows.
    const char* added;        // CODE1|CODE2 of a vehicle added, or null
};

// GoogleTest prints the parameter through this operator when a case fails, so the report gives the
// case's name.
std::ostream& operator<<(std::ostream& out, const AddCase& c) {
    return out << c.name;
}

class VehicleAddTest : public VehiclesSectionTest,
                       public ::testing::WithParamInterface<AddCase> {};

// Seeds the persons and the business, sets the answers of the code selection and the index search,
// clicks Add once, and then compares the recorded calls, the message and the vehicle table with
// the case.
TEST_P(VehicleAddTest, TheOwnerTypeLeadsToAPickerAMessageOrAnIndexVehicle) {
    const AddCase& c = GetParam();
    int i = 0;
    // The temporary byte arrays live until the end of the full call expression, so the pointers
    // passed to AddPerson stay valid while it runs.
    for (const char* code = c.persons; *code; ++code)
        AddPerson(QStringLiteral("PER%1").arg(++i).toLatin1().constData(),
                  QString(QLatin1Char(*code)).toLatin1().constData());
    if (c.business)
        Insert(u"INSERT INTO Off_Business (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
               "BUSINESS) VALUES (:Key, :No, :Report, 'ACME')"_qs,
               u"BUS1"_qs);
    vehicleCode_ = QLatin1String(c.code);
    if (c.indexAnswers) indexVehicle_ = IndexVehicle();
    // A fixed clock makes the new row's date predictable: 14 March 2026 at 9:30 here has to come
    // out as that same day below.
    test::ScopedClock clock(EncodeDate(2026, 3, 14) + EncodeTime(9, 30, 0, 0));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        db::DataSet& persons = dtmOffense->tblOFF_PER;
        // Standing on the last person makes a moved cursor visible. With "VSW" the current row is
        // PER3 while the suspect is PER2, so a search for the suspect that stayed on its find
        // would fail the check after the click.
        if (!persons.IsEmpty()) persons.Last();
        const QString current =
            persons.IsEmpty() ? QString() : persons.FieldByName(u"UNIQUEKEY"_qs).AsString();
        // The dialog is answered while the click is still running, so its answer has to be queued
        // first.
        if (c.message) dialogs_.Expect(MsgDlgType::Information, QLatin1String(c.message));
        Click(editor, "btnAddVeh");
        if (!current.isEmpty()) {
            EXPECT_EQ(persons.FieldByName(u"UNIQUEKEY"_qs).AsString(), current)
                << "the persons grid keeps its row";
        }
    });
    QStringList calls;
    for (const char* call : c.calls)
        calls << QLatin1String(call);
    EXPECT_EQ(calls_, calls);
    if (c.added) {
        // The new vehicle's key is not known in advance, so the row is found as the one that lacks
        // the seeded VEH prefix. For OtherStolen it reads O|SV|MVI000077|TOYOTA|SO26OFF000001.
        EXPECT_EQ(Rows(u"SELECT CODE1, CODE2, MVINo, MAKE, OFFENSENO FROM Off_Veh WHERE UNIQUEKEY "
                       "NOT LIKE 'VEH%'"_qs),
                  QStringList({QLatin1String(c.added) +
                               u"|MVI000077|TOYOTA|SO26OFF000001"_qs}));
        EXPECT_EQ(site_.Value(u"OFFENSE"_qs,
                              u"SELECT [DATE] FROM Off_Veh WHERE UNIQUEKEY NOT LIKE 'VEH%'"_qs)
                      .toDate(),
                  QDate(2026, 3, 14));
    } else {
        EXPECT_EQ(Vehicles(), QStringList({u"VEH1"_qs, u"VEH2"_qs, u"VEH3"_qs}));
    }
}

// The first letter of the code picks the path: S looks for suspects, V for victims, B for
// businesses and O goes to the index. An index vehicle stores the code in two parts, so "OSV"
// becomes CODE1 O and CODE2 SV. The number in ShowOffenseVehicle is 0 for SV and 1 for RV and T*,
// the recovery codes.
INSTANTIATE_TEST_SUITE_P(
    Owners, VehicleAddTest,
    ::testing::Values(
        AddCase{"Left", "", "SV", true, true, {"SelectVehicleCodes NEW"}, nullptr, nullptr},
        AddCase{"SuspectNone",
                "SSV",
                "VW",
                true,
                true,
                {"SelectVehicleCodes NEW"},
                "There are no Suspects on OFFENSE NUMBER [ SO26OFF000001 ]",
                nullptr},
        AddCase{"Suspect",
                "SSV",
                "VSW",
                false,
                false,
                {"SelectVehicleCodes NEW", "SelectVehiclePerson KSO26OFF000001 SSV"},
                nullptr,
                nullptr},
        AddCase{"VictimNone",
                "VUC",
                "S",
                false,
                true,
                {"SelectVehicleCodes NEW"},
                "There are no Victims on OFFENSE NUMBER [ SO26OFF000001 ]",
                nullptr},
        AddCase{"Victim",
                "VUC",
                "SV",
                false,
                false,
                {"SelectVehicleCodes NEW", "SelectVehiclePerson KSO26OFF000001 VUC"},
                nullptr,
                nullptr},
        AddCase{"BusinessNone",
                "BIV",
                "SV",
                false,
                true,
                {"SelectVehicleCodes NEW"},
                "There are no Businesses on OFFENSE NUMBER [ SO26OFF000001 ]",
                nullptr},
        AddCase{"Business",
                "BIV",
                "",
                true,
                false,
                {"SelectVehicleCodes NEW", "ShowOffenseBusinessVehicles KSO26OFF000001 BIV"},
                nullptr,
                nullptr},
        AddCase{"OtherNone",
                "OSV",
                "SV",
                true,
                false,
                {"SelectVehicleCodes NEW", "SelectIndexVehicle TESTUSER"},
                nullptr,
                nullptr},
        AddCase{"OtherStolen",
                "OSV",
                "SV",
                false,
                true,
                {"SelectVehicleCodes NEW", "SelectIndexVehicle TESTUSER",
                 "ShowOffenseVehicle 0 SV"},
                nullptr,
                "O|SV"},
        AddCase{"OtherRecovered",
                "ORV",
                "",
                false,
                true,
                {"SelectVehicleCodes NEW", "SelectIndexVehicle TESTUSER",
                 "ShowOffenseVehicle 1 RV"},
                nullptr,
                "O|RV"},
        AddCase{"OtherRecoveredTag",
                "OT*",
                "",
                false,
                true,
                {"SelectVehicleCodes NEW", "SelectIndexVehicle TESTUSER",
                 "ShowOffenseVehicle 1 T*"},
                nullptr,
                "O|T*"}),
    [](const auto& info) { return std::string(info.param.name); });

// The row has to be stored before the editor opens on it. When that write fails, the calls must
// stop after SelectIndexVehicle and the table must keep its three vehicles.
TEST_F(VehiclesSectionTest, AFailedIndexAddLeavesNoRowAndOpensNoEditor) {
    vehicleCode_ = u"OSV"_qs;
    indexVehicle_ = IndexVehicle();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        dialogs_.Expect(MsgDlgType::Error, u"Site write"_qs);
        // Set only after the section is in edit, so that the failure falls on the add and not on
        // the writes that open the report.
        db::FailSiteWriteForTesting(1);
        Click(editor, "btnAddVeh");
        // Switched off inside the callback, so that closing the editor can write again.
        db::FailSiteWriteForTesting(0);
    });
    EXPECT_EQ(calls_, QStringList({u"SelectVehicleCodes NEW"_qs, u"SelectIndexVehicle TESTUSER"_qs}));
    EXPECT_EQ(Vehicles(), QStringList({u"VEH1"_qs, u"VEH2"_qs, u"VEH3"_qs}));
}

// ---------------------------------------------------------------------------
// Recovery.

TEST_F(VehiclesSectionTest, OnlyAStolenVehicleIsRecoveredAndRecoveryCodesViewInRecoveryMode) {
    // VEH1 carries UC, VEH2 SV and VEH3 RV. The number in the expected call is 1 for recovery
    // mode, which is reached either by the recovery button on the stolen VEH2 or by merely viewing
    // VEH3, whose code is already a recovery code.
    const struct {
        const char* vehicle;
        const char* button;
        const char* warning;
        const char* call;
    } cases[] = {
        {"VEH1", "btnRecoveryVeh", "YOU CANNOT RECOVER SOMETHING THAT IS NOT MARKED STOLEN.",
         nullptr},
        {"VEH2", "btnRecoveryVeh", nullptr, "ShowOffenseVehicle 1 SV"},
        {"VEH3", "btnViewVeh", nullptr, "ShowOffenseVehicle 1 RV"},
        {"VEH1", "btnViewVeh", nullptr, "ShowOffenseVehicle 0 UC"},
        {"VEH2", "btnViewVeh", nullptr, "ShowOffenseVehicle 0 SV"},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.vehicle);
            // All cases share one open editor, so the record is emptied for each click to be
            // judged alone.
            calls_.clear();
            // The buttons act on the data set's current row, so the cursor has to be placed before
            // the click.
            Select(dtmOffense->tblOFF_VEH, QLatin1String(c.vehicle));
            if (c.warning) dialogs_.Expect(MsgDlgType::Warning, QLatin1String(c.warning));
            Click(editor, c.button);
            // A null call expects an empty list: the warning must be the end of it, with no
            // vehicle editor after it.
            EXPECT_EQ(calls_, c.call ? QStringList({QLatin1String(c.call)}) : QStringList());
        }
    });
}

// ---------------------------------------------------------------------------
// Delete.

TEST_F(VehiclesSectionTest, AVehicleDeleteIsWholeOrNothing) {
    // The number of Off_Log rows is part of the picture, so an audit row left behind by a failed
    // delete shows up even when the vehicles are all there.
    const auto dump = [this] {
        return Vehicles() << QString::number(Count(u"SELECT COUNT(*) FROM Off_Log"_qs));
    };
    const QStringList before = dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        LeaveOutTheStamp();
        // Fails the first write in one pass and the second in the next, so each of the two has to
        // be undone. If the delete gains a write, this bound has to grow with it, or the new
        // write's failure goes untested.
        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(k);
            Select(dtmOffense->tblOFF_VEH, u"VEH2"_qs);
            dialogs_.Expect(MsgDlgType::Warning, u"DELETE VEHICLE FROM OFFENSE#: [SO26OFF000001] ?"_qs,
                            ModalResult::Yes);
            dialogs_.Expect(MsgDlgType::Warning, u"DELETE VEHICLE... ARE YOU REALLY SURE???"_qs,
                            ModalResult::Yes);
            // Comes last because both questions are answered Yes before anything is written.
            dialogs_.Expect(MsgDlgType::Error, u"Site write"_qs);
            db::FailSiteWriteForTesting(k);
            Click(editor, "btnDeleteVeh");
            db::FailSiteWriteForTesting(0);
            EXPECT_EQ(dump(), before);
            // The open data set must agree with the table: a vehicle whose delete failed may not
            // vanish from the grid.
            EXPECT_EQ(dtmOffense->tblOFF_VEH.RecordCount(), 3);
        }
        // The same vehicle once more, now with no failure set, which shows that the failed
        // attempts left it in a state that can still be deleted.
        Select(dtmOffense->tblOFF_VEH, u"VEH2"_qs);
        dialogs_.Expect(MsgDlgType::Warning, u"DELETE VEHICLE FROM"_qs, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs, ModalResult::Yes);
        Click(editor, "btnDeleteVeh");
        EXPECT_EQ(dtmOffense->tblOFF_VEH.RecordCount(), 2);
    });
    EXPECT_EQ(Vehicles(), QStringList({u"VEH1"_qs, u"VEH3"_qs}));
}

// The real CIC link: a vehicle entered there asks once more and leaves with
// its history rows, all in the delete's transaction.
TEST_F(VehiclesSectionTest, AnEnteredVehicleLeavesWithItsHistoryOrNotAtAll) {
    // Puts the real helper behind the factory, so that the CIC_Entry rows inserted next decide
    // whether the extra question is asked.
    CreateCICOffenseHelper.Install(
        []() -> std::unique_ptr<ICICOffenseHelper> { return std::make_unique<TCICOffenseHelper>(); });
    // VEH2 gets two entries, so the delete has to remove several rows. C3 belongs to VEH1 on the
    // same report and must survive, which catches a delete that goes by report instead of by item.
    for (const auto& [entry, item] : {std::pair{"C1", "VEH2"}, std::pair{"C2", "VEH2"},
                                      std::pair{"C3", "VEH1"}})
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, ItemFKey, "
                      "ReportType, EventCategory) VALUES (:Entry, :Report, :No, :Item, 'O', 105001)"_qs,
                      {{u"Entry"_qs, QLatin1String(entry)},
                       {u"Report"_qs, ReportKey},
                       {u"No"_qs, Number},
                       {u"Item"_qs, QLatin1String(item)}});
    // Vehicle keys, entry keys and the audit count in one list, so a single comparison covers
    // everything the transaction touches.
    const auto dump = [this] {
        return Vehicles() << site_.Rows(u"RMS"_qs,
                                        u"SELECT UniqueKey FROM CIC_Entry ORDER BY UniqueKey"_qs)
                          << QString::number(Count(u"SELECT COUNT(*) FROM Off_Log"_qs));
    };
    const QStringList before = dump();
    // Queues the questions in the order they are asked. After a No to the CIC question the two
    // ordinary ones are not queued, because the delete has to stop there.
    const auto expectQuestions = [this](ModalResult cic) {
        dialogs_.Expect(MsgDlgType::Warning, u"This record has been submitted to CIC."_qs, cic);
        if (cic != ModalResult::Yes) return;
        dialogs_.Expect(MsgDlgType::Warning, u"DELETE VEHICLE FROM"_qs, ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE???"_qs, ModalResult::Yes);
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        LeaveOutTheStamp();
        Select(dtmOffense->tblOFF_VEH, u"VEH2"_qs);
        expectQuestions(ModalResult::No);
        Click(editor, "btnDeleteVeh");
        EXPECT_EQ(dump(), before);
        // The history rows, the audit row, the vehicle and the report's flag.
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(k);
            Select(dtmOffense->tblOFF_VEH, u"VEH2"_qs);
            expectQuestions(ModalResult::Yes);
            dialogs_.Expect(MsgDlgType::Error, u"Site write"_qs);
            // The later k is, the more work has to be undone: at 4 the history rows, the audit row
            // and the vehicle itself have been written when the report's flag fails, and all of
            // them must come back.
            db::FailSiteWriteForTesting(k);
            Click(editor, "btnDeleteVeh");
            db::FailSiteWriteForTesting(0);
            EXPECT_EQ(dump(), before);
        }
        Select(dtmOffense->tblOFF_VEH, u"VEH2"_qs);
        expectQuestions(ModalResult::Yes);
        Click(editor, "btnDeleteVeh");
    });
    // VEH2 is gone with C1 and C2, while VEH1 keeps C3. The final 1 is the audit row of the one
    // delete that went through; the four failed ones left none.
    EXPECT_EQ(dump(), QStringList({u"VEH1"_qs, u"VEH3"_qs, u"C3"_qs, u"1"_qs}));
}

// ---------------------------------------------------------------------------
// CIC buttons.

// A CIC helper whose vehicle list raises.
class RaisingCICHelper : public test::RecordingCICHelper {
public:
    // Counts before it throws, so that the raising call is included in the total checked at the
    // end.
    void ViewCICListVehicle() override {
        ++views;
        throw Exception(u"Hook ShowCICList was called before it was installed"_qs);
    }
    void ViewCICListVessel() override { ++views; }
    int views = 0;
};

TEST_F(VehiclesSectionTest, ACICListHoldsTheFlagOnlyWhileItShowsEvenWhenItRaises) {
    // A non-owning view of the helper the factory hands out. It is read after Open has returned,
    // so the helper's owner must still be alive then.
    RaisingCICHelper* helper = nullptr;
    CreateCICOffenseHelper.Install([&helper] {
        auto made = std::make_unique<RaisingCICHelper>();
        helper = made.get();
        return std::unique_ptr<ICICOffenseHelper>(std::move(made));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        // Without an active flag at the start, the checks after the click would pass without
        // proving anything.
        ASSERT_TRUE(editor.EditFlag().Active());
        dialogs_.Expect(MsgDlgType::Error,
                        u"Hook ShowCICList was called before it was installed"_qs);
        Click(editor, "btnCICVeh");
        // Opening the list gives up the section's edit, and the exception must not leave the flag
        // behind.
        EXPECT_FALSE(editor.xbIsEdit) << "the list ended the edit";
        EXPECT_FALSE(editor.EditFlag().Active());
        // The second list starts with no edit under way and returns normally, the plain
        // counterpart of the raising one.
        Click(editor, "btnCICVessel");
        EXPECT_FALSE(editor.EditFlag().Active());
    });
    // Stops here if the factory was never called, since the next line reads through the pointer.
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->views, 2);
}

// ---------------------------------------------------------------------------
// Another workstation holds the flag exclusively.

TEST_F(VehiclesSectionTest, AnExclusiveHolderRefusesEveryOpeningAndCICList) {
    // A separate process takes the report's flag and keeps it until it is told to finish, so the
    // refusals come from a real second holder.
    test::ChildProcess other(u"hold-report-flag"_qs, {site_.Root(), u"200"_qs, Number});
    // Waits for the child to report that it has the flag; opening the editor earlier would be a
    // race.
    ASSERT_EQ(other.ReadLine(), u"held"_qs);
    const QString refusal = u"is being exclusively edited by the following user(s)"_qs;
    // Counted once the flag is held, so that anything the holder logged while taking it is not
    // blamed on the refused openings.
    const int logRows = Count(u"SELECT COUNT(*) FROM Off_Log"_qs);
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Each section must be refused by itself, with its own warning, and leave the editor in
        // view mode with Add Vehicle disabled.
        for (S section : {S::Charges, S::VesselCharges, S::Vehicles, S::Vessels}) {
            dialogs_.Expect(MsgDlgType::Warning, refusal);
            editor.EditAction(section)->trigger();
            EXPECT_FALSE(editor.xbIsEdit);
            EXPECT_FALSE(editor.SectionButton("btnAddVeh")->isEnabled());
        }
        // The lists need the flag too, so each click has to bring the same refusal and leave no
        // flag held.
        for (const char* button : {"btnCICVeh", "btnCICVessel"}) {
            dialogs_.Expect(MsgDlgType::Warning, refusal);
            Click(editor, button);
            EXPECT_FALSE(editor.EditFlag().Active());
        }
    });
    // Sent only after the editor has closed, so the flag is held during every attempt above. The
    // exit code then shows that the child ended normally.
    other.WriteLine(u"done"_qs);
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(Count(u"SELECT COUNT(*) FROM Off_Log"_qs), logRows);
    EXPECT_EQ(Vehicles(), QStringList({u"VEH1"_qs, u"VEH2"_qs, u"VEH3"_qs}));
}

}  // namespace

namespace {

// The vehicles grid shows its codes as texts.
TEST_F(VehiclesSectionTest, TheGridShowsOwnerInvolvementAndRecoveryAsTexts) {
    // Gives VEH3 a value in all three columns, and does so before the editor opens and loads the
    // grid.
    site_.Execute(u"OFFENSE"_qs,
                  u"UPDATE Off_Veh SET CODE1 = 'S', RECVRDCODE = '2' WHERE UNIQUEKEY = 'VEH3'"_qs);
    Open(Number, [&](TfrmOffenseReport& editor) {
        ui::DBGrid* grid = editor.Grid(S::Vehicles);
        QAbstractItemModel& model = grid->Model();
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            // Columns are looked up by field name, so rearranging the grid does not break the
            // test.
            for (const char* column : {"CODE1", "CODE2", "RECVRDCODE"})
                cells << model.index(row, grid->Model().ColumnOf(QLatin1String(column)))
                             .data()
                             .toString();
            shown << cells.join(u'|');
        }
        // Row order is not under test, so the texts are sorted before they are compared.
        shown.sort();
        // The first line is VEH3: S, RV and 2 each turned into a text. The other two end in a bare
        // separator because an empty recovery code has to show as an empty cell.
        EXPECT_EQ(shown, QStringList({u"SUSPECT|RECOVERED VEH|STOLEN LOCAL REC OTHER"_qs,
                                      u"VIC (PER)|STOLEN VEH|"_qs,
                                      u"VIC (PER)|USED IN CRIME|"_qs}));
    });
}

}  // namespace
