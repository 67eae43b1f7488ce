/*
 * Builds the report that the tests of charges, boating charges, vehicles and vessels share, and
 * replaces the editors those sections open by doubles that write down each call. The fixture's
 * constructor stores the rows and installs the hooks, and its destructor takes the hooks out
 * again, since they point back into the fixture. A test opens the editor, places a list with
 * Select, presses buttons with Click, and then compares calls_, editors_.calls and the tables with
 * what it expects. Rows and Count read the OFFENSE database directly, not through the editor's own
 * lists.
 */
#pragma once

#include "common/Vehicles.h"
#include "foundation/TvSectionPanel.h"
#include "involvements/fmOFF_VEH.h"
#include "offense/dmOffense.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "tests/offense/ReportEditorSite.h"

#include <QAbstractButton>
#include <QAction>

namespace test {

// The boating-charge and vessel editors as the sections call them: each call
// is recorded and answered as the test says.
class RecordingSupplementEditors : public ISupplementEditors {
public:
    // A call is recorded as the method's name and its argument, separated by a space, such as
    // "AddVessel KSO26OFF000001".
    bool AddVessel(const QString& AKey) override { return Record(u"AddVessel "_qs + AKey); }
    // A bool is written as a digit, so false gives "ViewVessel 0".
    bool ViewVessel(bool AIsNew) override { return Record(u"ViewVessel %1"_qs.arg(AIsNew)); }
    bool AddVesselCharge(const QString& AKey) override {
        return Record(u"AddVesselCharge "_qs + AKey);
    }
    bool ViewVesselCharge(bool AIsNew) override {
        return Record(u"ViewVesselCharge %1"_qs.arg(AIsNew));
    }
    // Only the number is recorded; the string passed by reference is left as it was, and the
    // answer has nowhere to go.
    void AddDVSupplement(const QString& ANo, QString&) override { Record(u"AddDV "_qs + ANo); }
    bool ViewDVSupplement(const QString& AKey, bool) override { return Record(u"ViewDV "_qs + AKey); }
    void PrintDVSupplement(const QString& AKey, TTvSQLDatabase&, bool) override {
        Record(u"PrintDV "_qs + AKey);
    }
    // Of the three strings only ANo is recorded, and the first is not changed.
    bool ViewSubjectResistanceReport(QString&, const QString& ANo, const QString&) override {
        return Record(u"ViewSRR "_qs + ANo);
    }
    void DeleteSubjectResistanceReport(const QString& AKey) override {
        Record(u"DeleteSRR "_qs + AKey);
    }

    QStringList calls;
    // What the methods that return bool give back. It is false unless a test sets it, and the
    // double never stores a row in either case.
    bool answer = false;

private:
    bool Record(const QString& ACall) {
        calls << ACall;
        return answer;
    }
};

// The report editor over a report with two charges and their links, a
// boating charge, a vessel and three vehicles. The editors the sections call
// are recording doubles, but for the real road by which an index vehicle
// joins the report.
class ChargesVehiclesTest : public ReportEditorTest {
protected:
    // Every row Insert stores is tied to these two: OFFENSENO holds the number, and
    // OffenseReportUniqueFKey holds the key, which is the number with a K in front.
    static inline const QString Number = QStringLiteral("SO26OFF000001");
    static inline const QString ReportKey = QStringLiteral("KSO26OFF000001");

    ChargesVehiclesTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0"));
        // Turns on the boating-charge and vessel sections; a test that wants them off deletes this
        // row before opening the report.
        site_.Execute(QStringLiteral("MobileFormsServer"),
                      QStringLiteral("INSERT INTO CfgRMSDefaults (UniqueKey, "
                                     "OffenseReportUseBoatCharges, OffenseReportShowVessel) VALUES "
                                     "('D1', 1, 1)"));
        // Each charge gets one row in each of the four link tables. The two sets are alike except
        // for their keys, so deleting one charge shows whether the rows of the other are spared.
        for (const char* charge : {"CHG1", "CHG2"}) {
            const QString key = QLatin1String(charge);
            // The last character of the key is the charge number, 1 for CHG1. The same :Key fills
            // both UNIQUEKEY and FSN, so the key also shows up in questions and log notes.
            Insert(u"INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CHARGENUM, "
                   "FSN, FCICCODEV, FSDESC, COUNTS) VALUES (:Key, :No, :Report, %1, :Key, 'THEFT', "
                   "'Theft', 1)"_qs.arg(key.right(1)),
                   key);
            // arg fills the lowest marker present, so %2 works alone and takes the key: link WCHG1
            // for charge CHG1. The three inserts below do the same with P, B and D.
            Insert(u"INSERT INTO Off_WeaponXref (UNIQUEKEY, OFFENSENO, WEAPONID, LINK, LINKTYPE) "
                   "VALUES ('W%2', :No, 'WPN1', :Key, 'C')"_qs.arg(key),
                   key);
            Insert(u"INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, Priority, "
                   "OffenseNo) VALUES ('P%2', 'PER1', :Key, 1, :No)"_qs.arg(key),
                   key);
            Insert(u"INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, Priority, "
                   "OffenseNo) VALUES ('B%2', 'BUS1', :Key, 1, :No)"_qs.arg(key),
                   key);
            Insert(u"INSERT INTO Off_DVSuppCharge (UniqueKey, DVSupplementFKey, ChargeFKey, "
                   "OffenseNo) VALUES ('D%2', 'DV1', :Key, :No)"_qs.arg(key),
                   key);
        }
        Insert(u"INSERT INTO Off_BRSS (UniqueKey, OffenseNo, OffenseReportUniqueFKey, Violation, "
               "ViolationDescription) VALUES (:Key, :No, :Report, '327.35', 'BOATING UNDER "
               "INFLUENCE')"_qs,
               u"BRS1"_qs);
        Insert(u"INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseReportUniqueFKey, "
               "VesselYear, VesselMake, VesselType, VesselHIN, VesselRegNo) VALUES (:Key, :No, "
               ":Report, '2015', 'BAYLINER', 'RUNABOUT', 'HIN123', 'FL1234AB')"_qs,
               u"VSL1"_qs);
        // Three vehicles that differ only in key and CODE2, so a recorded code tells which one was
        // used.
        for (const auto& [key, code] :
             {std::pair{"VEH1", "UC"}, std::pair{"VEH2", "SV"}, std::pair{"VEH3", "RV"}})
            Insert(u"INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE1, "
                   "CODE2, YEAR, MAKE, MODEL) VALUES (:Key, :No, :Report, 'V', '%1', '2018', "
                   "'FORD', 'F150')"_qs.arg(QLatin1String(code)),
                   QLatin1String(key));

        // The hooks capture this and write to calls_, which makes the reset in the destructor
        // necessary.
        ShowChargeDetail.Install([this](const QString& AMode, const QString& ANo, bool AWeapons) {
            calls_ << u"ShowChargeDetail %1 %2 %3"_qs.arg(AMode, ANo).arg(AWeapons);
        });
        // vehicleCode_ is read when the hook is called, so a test can set it after the fixture has
        // been built.
        SelectVehicleCodes.Install([this](const QString& AMode) {
            calls_ << u"SelectVehicleCodes "_qs + AMode;
            return vehicleCode_;
        });
        SelectVehiclePerson.Install([this](const QString& AKey, const QString& ACode) {
            calls_ << u"SelectVehiclePerson %1 %2"_qs.arg(AKey, ACode);
        });
        ShowOffenseBusinessVehicles.Install([this](const QString& AKey, const QString& ACode) {
            calls_ << u"ShowOffenseBusinessVehicles %1 %2"_qs.arg(AKey, ACode);
        });
        // Returns a null pointer unless the test has put a vehicle into indexVehicle_.
        SelectIndexVehicle.Install([this](const QString& ALogin) {
            calls_ << u"SelectIndexVehicle "_qs + ALogin;
            return indexVehicle_;
        });
        ShowOffenseVehicle.Install([this](bool ARecover, const QString& ACode) {
            calls_ << u"ShowOffenseVehicle %1 %2"_qs.arg(ARecover).arg(ACode);
        });
        // The one real function among the hooks, so an index vehicle is truly added to the
        // report's tables.
        AddIndexVehicle.Install(&fmOFF_VEH::AddIndexVehicle);
        SupplementEditors.Install([this]() -> ISupplementEditors& { return editors_; });
    }
    // The write failure is disarmed first, because it is a global setting and would otherwise
    // strike a later write or the next test.
    ~ChargesVehiclesTest() override {
        db::FailSiteWriteForTesting(0);
        // These two hooks have the same type and can share a loop; the others differ in signature
        // and are reset one by one.
        for (auto* hook : {&SelectVehiclePerson, &ShowOffenseBusinessVehicles})
            hook->Reset();
        ShowChargeDetail.Reset();
        SelectVehicleCodes.Reset();
        SelectIndexVehicle.Reset();
        ShowOffenseVehicle.Reset();
        AddIndexVehicle.Reset();
        SupplementEditors.Reset();
    }

    // Binds all three names for every statement, although the link inserts do not use :Report.
    void Insert(const QString& sql, const QString& key) const {
        site_.Execute(QStringLiteral("OFFENSE"), sql,
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), ReportKey}});
    }
    // One string per row, its columns joined by a bar.
    QStringList Rows(const QString& sql) const { return site_.Rows(QStringLiteral("OFFENSE"), sql); }
    int Count(const QString& sql) const {
        return site_.Value(QStringLiteral("OFFENSE"), sql).toInt();
    }

    // The report's last-modified stamp never fails a change, so a failure
    // injected there proves nothing; without it every write counted is one
    // the change needs.
    static void LeaveOutTheStamp() { dtmOffense->SetUcrOverride(true); }
    // A click on a disabled button does nothing in Qt, so the button is checked first; otherwise a
    // dead button would pass unnoticed until some later check.
    static void Click(TfrmOffenseReport& editor, const char* button) {
        QAbstractButton* b = editor.SectionButton(button);
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }
    // Puts a section's list on the row of that key.
    static void Select(db::DataSet& list, const QString& key) {
        // A failed ASSERT leaves only this helper, and the test goes on with the list wherever it
        // stands.
        ASSERT_TRUE(list.Locate(QStringLiteral("UniqueKey"), key)) << key.toStdString();
    }

    QStringList calls_;
    QString vehicleCode_;
    std::shared_ptr<IVehicle> indexVehicle_;
    RecordingSupplementEditors editors_;
};

}  // namespace test
