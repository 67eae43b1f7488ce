// A user's action that fails on a database error, a record lock held by
// another workstation or a stand-in's refusal: an error box at the action,
// never the crash-report dialog, and the editor and the report as the action
// leaves them after a failure.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "offense/utStartup.h"
#include "platform/db/Connection.h"
#include "supplements/dmSRR.h"
#include "supplements/utSupplementEditors.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using core::ModalResult;
using core::MsgDlgType;
using S = TReportSection;

// The report's number and the UNIQUEKEY of its row. The seeded child rows carry both, and the lock
// holder finds the report by the key, so the key must agree with the one the fixture gives the
// report.
const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("KSO26OFF000001");
const QString Refusal =
    QStringLiteral("State crime-statistics submission is not available in this installation.");

// CaseName uses the value as an index into its list of failure names, so the order here and there
// must stay the same.
enum class TFailure { fDatabase, fLock, fRefusal };

// The roads by which a user saves, deletes or changes the report's state.
enum class TRoad {
    // The order is that of the list of names in CaseName, which turns the value into an index. A
    // new road goes into both at the same place, or the later cases get the wrong names.
    rQuitEditing,
    rEsc,
    rExit,
    rCloseBox,
    rSectionDelete,
    rStatusStep,
    rMainWindowDelete,
    // Each other section's Delete.
    rDeleteCharge,
    rDeletePerson,
    rDeleteProperty,
    rDeleteNarrative,
    rDeleteWeapon,
    rDeleteBusiness,
    rDeleteAssistingOfficer,
    rDeleteVessel,
    rDeleteVesselCharge,
    rDeleteDVSupplement,
    // Each other status step.
    rUnfinish,
    rApprove,
    rUnapprove,
    rCaseScreening,
    rUcrReview,
    // The associated reports' Delete, by statements on the RMS rows, and the
    // subject-resistance Delete through the supplement editors.
    rDeleteLinkedReport,
    rDeleteSRR,
};

// A section's Delete: its row, its button and the questions it asks first.
struct TSectionDelete {
    TRoad road;
    TReportSection section;
    // A name such as "RMS..SRR_SubjectResistance" leads from the OFFENSE connection into another
    // database on the same server, so one connection serves the whole table.
    const char* table;
    // The module does not exist yet when this table is built, so the list is kept as a pointer to
    // a member and applied to dtmOffense when the test runs.
    TTvMSQuery TdtmOffense::*list;
    const char* key;
    // Null where the fixture's constructor inserts the row anyway, as it does for the vehicle V1
    // and the charge C1.
    const char* insert;  // binds :No and :Key
    const char* button;
    // Kept in the order in which they appear. The test answers every one with Yes, so that the
    // delete gets as far as the failure.
    std::vector<std::pair<MsgDlgType, const char*>> questions;
    // The other workstation holds the report's row, which the delete stamps,
    // or else the row itself.
    bool stampsReport = true;
};

// One row drives one delete road through SectionDeleteRoad. Only the row of the road under test is
// inserted, so the key R1 can serve both the property item and the subject-resistance report. The
// rows that end in false are locked themselves; for the others the report's row is locked.
const TSectionDelete SectionDeletes[] = {
    {TRoad::rSectionDelete,
     S::Vehicles,
     "Off_Veh",
     &TdtmOffense::tblOFF_VEH,
     "V1",
     nullptr,
     "btnDeleteVeh",
     {{MsgDlgType::Warning, "DELETE VEHICLE FROM OFFENSE#"},
      {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteCharge,
     S::Charges,
     "Off_Afss",
     &TdtmOffense::tblOFF_AFSS,
     "C1",
     nullptr,
     "btnDeleteCharge",
     {{MsgDlgType::Warning, "DELETE CHARGE: ["}, {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeletePerson,
     S::Persons,
     "Off_Per",
     &TdtmOffense::tblOFF_PER,
     "P1",
     "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, FNAME) "
     "VALUES ('P1', :No, :Key, 'V', 'DOE', 'JANE')",
     "btnDeletePer",
     {{MsgDlgType::Warning, "DELETE PERSON: ["}, {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteProperty,
     S::Property,
     "Off_Prp",
     &TdtmOffense::tblOFF_PRP,
     "R1",
     "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, DESCRIPT) VALUES "
     "('R1', :No, :Key, 'LAPTOP')",
     "btnDeleteProp",
     {{MsgDlgType::Warning, "DELETE PROPERTY ITEM FROM OFFENSE#"},
      {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteNarrative,
     S::Narrative,
     "Off_Nar",
     &TdtmOffense::tblOFF_NAR,
     "N1",
     "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, NARRATIVE) VALUES "
     "('N1', :No, :Key, 'TEXT')",
     "btnDeleteNar",
     {{MsgDlgType::Confirmation, "Delete Selected Narrative record?"},
      {MsgDlgType::Warning, "Are you Sure?"}}},
    {TRoad::rDeleteWeapon,
     S::Weapons,
     "Off_Weapon",
     &TdtmOffense::tblOff_Weapon,
     "W1",
     "INSERT INTO Off_Weapon (UNIQUEKEY, OFFENSENO, Priority) VALUES ('W1', :No, 1)",
     "btnDeleteWeapon",
     {{MsgDlgType::Warning, "Deleting the weapon will remove it"}},
     false},
    {TRoad::rDeleteBusiness,
     S::Businesses,
     "Off_Business",
     &TdtmOffense::tblOff_Business,
     "B1",
     "INSERT INTO Off_Business (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, BUSINESS) VALUES "
     "('B1', :No, :Key, 'ACME')",
     "btnDeleteBusiness",
     {{MsgDlgType::Warning, "DELETE BUSINESS: ["},
      {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteAssistingOfficer,
     S::AssistingOfficers,
     "Off_Agencies",
     &TdtmOffense::tblOff_Agencies,
     "A1",
     "INSERT INTO Off_Agencies (UNIQUEKEY, OFFENSENO, ID, Name) VALUES ('A1', :No, 1, 'TYPED IN')",
     "btnDeleteAssistingOfficer",
     {{MsgDlgType::Warning, "Delete assisting officer from list. Are you really sure?"}}},
    {TRoad::rDeleteVessel,
     S::Vessels,
     "Off_Vessels",
     &TdtmOffense::tblOFF_Vessels,
     "S1",
     "INSERT INTO Off_Vessels (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, VesselMake) VALUES "
     "('S1', :No, :Key, 'BAYLINER')",
     "btnDeleteVessel",
     {{MsgDlgType::Warning, "DELETE VESSEL FROM OFFENSE#"},
      {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteVesselCharge,
     S::VesselCharges,
     "Off_BRSS",
     &TdtmOffense::tblOFF_BRSS,
     "S2",
     "INSERT INTO Off_BRSS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, Violation) VALUES "
     "('S2', :No, :Key, '327.30')",
     "btnDeleteVesselCharge",
     {{MsgDlgType::Warning, "DELETE CHARGE: ["}, {MsgDlgType::Warning, "ARE YOU REALLY SURE???"}}},
    {TRoad::rDeleteDVSupplement,
     S::DVSupplements,
     "Off_DVSupplement",
     &TdtmOffense::qryDVSupplements,
     "D1",
     "INSERT INTO Off_DVSupplement (UNIQUEKEY, OFFENSENO) VALUES "
     "('D1', :No)",
     "btnDeleteDV",
     {{MsgDlgType::Warning, "Delete domestic violence supplement from offense #"},
      {MsgDlgType::Warning, "Are you really sure???"}},
     false},
    {TRoad::rDeleteLinkedReport,
     S::AssociatedReports,
     "RMS..RMS_Linked_Reports",
     &TdtmOffense::tblRMSLinkedReportsGrid,
     "L1",
     "INSERT INTO RMS..RMS_Linked_Reports (UniqueKey, ReportNum, LinkToReportNum) VALUES "
     "('L1', :No, 'SO26OFF000002')",
     "btnDeleteLinkedReport",
     {{MsgDlgType::Warning, "Delete associated report from list. Are you really sure?"}},
     false},
    {TRoad::rDeleteSRR,
     S::SRR,
     "RMS..SRR_SubjectResistance",
     &TdtmOffense::qrySRR,
     "R1",
     "INSERT INTO RMS..SRR_SubjectResistance (UniqueKey, OffenseNo, OffenseReportUniqueFKey) "
     "VALUES ('R1', :No, :Key)",
     "btnDeleteSRR",
     {{MsgDlgType::Warning, "Delete this SUBJECT RESISTANCE REPORT. Are you really sure?"}},
     false},
};

// The null result matters: the test, the constructor and Inject use it to tell a section's delete
// from the other roads. A road belongs in one of the two tables at most, because this one is asked
// first.
const TSectionDelete* SectionDeleteOf(TRoad ARoad) {
    for (const TSectionDelete& row : SectionDeletes)
        if (row.road == ARoad) return &row;
    return nullptr;
}

// A status step: the report it starts from, its menu item and question, and
// the column it changes (as the database holds it before the step, and after
// a refusal that follows the commit where one can).
struct TStatusStep {
    TRoad road;
    // Assignments in SQL for the report's row, handed to Report() by the constructor before the
    // editor opens.
    const char* report;
    QAction* TfrmOffenseReport::*action;
    // Null for a step that asks nothing; then only the error box is expected.
    const char* question;
    // An expression and not just a column name. COALESCE turns a missing value into "0" or an
    // empty text, so a row never stepped before compares equal to the text in before.
    const char* column;
    const char* before;
    // Null means that the column still has its old value after a refusal, or that no refusal is
    // tried for the step.
    const char* afterRefusal;
};

// The first row has a second use: its report text is also the starting state for the roads that
// are no status step. It must stay a report that is not finished, since those roads edit or delete
// in it.
const TStatusStep StatusSteps[] = {
    {TRoad::rStatusStep, "OffenseStatus = 8001, OfficerCompleted = 0",
     &TfrmOffenseReport::actMarkFinishedUnfinished, "Mark This Offense Report FINISHED?",
     "COALESCE(OfficerCompleted, 0)", "0", "1"},
    {TRoad::rUnfinish, "OffenseStatus = 8001, OfficerCompleted = 1",
     &TfrmOffenseReport::actMarkFinishedUnfinished, "Mark This Offense Report UNFINISHED?",
     "COALESCE(OfficerCompleted, 0)", "1", nullptr},
    {TRoad::rApprove, "OffenseStatus = 8001, OfficerCompleted = 1",
     &TfrmOffenseReport::actSupervisorApproval, nullptr, "COALESCE(SUPAPPROVE, '')", "", "X"},
    {TRoad::rUnapprove, "OffenseStatus = 8003, OfficerCompleted = 1, SUPAPPROVE = 'X'",
     &TfrmOffenseReport::actUnapproveClosedReport, nullptr, "COALESCE(SUPAPPROVE, '')", "X",
     nullptr},
    {TRoad::rCaseScreening, "OffenseStatus = 8001, OfficerCompleted = 0",
     &TfrmOffenseReport::actCaseScreeningOfficerApproval, nullptr, "COALESCE(CSSNAME, '')", "",
     nullptr},
    {TRoad::rUcrReview, "OffenseStatus = 8001, OfficerCompleted = 1, SUPAPPROVE = 'X'",
     &TfrmOffenseReport::actUCRReview, nullptr, "CASE WHEN UCRREVIEWD IS NULL THEN 0 ELSE 1 END",
     "0", nullptr},
};

// Null for a road that is no status step. The constructor then falls back on the first row's
// report, and the test goes on to the save road.
const TStatusStep* StatusStepOf(TRoad ARoad) {
    for (const TStatusStep& step : StatusSteps)
        if (step.road == ARoad) return &step;
    return nullptr;
}

// The case module of a site whose case saving is refused.
class RefusingCaseModule : public test::RecordingCaseDataModule {
public:
    // The save roads reach this after the charge has been posted, which is why they find the new
    // text in the database in spite of the error box.
    void PostCaseChanges() override { throw Exception(Refusal); }
};

// The supplement editors of a site whose subject-resistance delete is refused.
class RefusingSupplementEditors : public TSupplementEditorsStandIn {
public:
    void DeleteSubjectResistanceReport(const QString&) override { throw Exception(Refusal); }
};

// Each case pairs a road with a failure. The constructor prepares the rights and rows that the
// road needs, Inject sets the failure just before the action, and Remove lifts it so that the
// editor can be left normally. The destructor puts back the hooks and the write counter even when
// an ASSERT ended the test early.
class ActionFailureTest : public test::ReportEditorTest,
                          public testing::WithParamInterface<std::tuple<TRoad, TFailure>> {
protected:
    // Googletest sets the parameter before it creates the fixture, so Road() and Failure() can be
    // used here. Rights, options and rows go in now because the editor is opened later, in the
    // test body.
    ActionFailureTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("OFFENSE_DELETE"), QStringLiteral("FA"));
        const TStatusStep* step = StatusStepOf(Road());
        Report(Number, QLatin1String(step ? step->report : StatusSteps[0].report));
        // Deleting a narrative and the approval steps take the approval right.
        if (Road() == TRoad::rDeleteNarrative || Road() == TRoad::rApprove ||
            Road() == TRoad::rUnapprove || Road() == TRoad::rCaseScreening)
            Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
        // The agency's options show the vessel sections.
        if (Road() == TRoad::rDeleteVessel || Road() == TRoad::rDeleteVesselCharge)
            site_.Execute(QStringLiteral("MobileFormsServer"),
                          QStringLiteral("INSERT INTO CfgRMSDefaults (UniqueKey, "
                                         "OffenseReportUseBoatCharges, OffenseReportShowVessel) "
                                         "VALUES ('D1', 1, 1)"));
        // The review is offered to an agency with a crime-statistics system.
        if (Road() == TRoad::rUcrReview) {
            Grant(QStringLiteral("UCR_AED"), QStringLiteral("FA"), QStringLiteral("UCR"));
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgUCRSystem (UniqueKey, Description) "
                                         "VALUES ('federal', 'NIBRS')"));
            MapAgencyTo(QStringLiteral("federal"));
            // The state's system, whose submission the stand-in refuses; the
            // editor reads the agency's systems when it opens.
            if (Failure() == TFailure::fRefusal)
                MapAgencyTo(QStringLiteral("2os9XpV5X6RRaVdTnPpRRg"));
        }
        // The charge is present for every road. The save roads change BEFORE to AFTER and then
        // read the database to see which of the two was kept.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, FSN, FSDESC) VALUES ('C1', :No, "
                                     ":Key, '812.014', 'BEFORE')"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), ReportKey}});
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, MAKE) VALUES ('V1', :No, :Key, "
                                     "'FORD')"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), ReportKey}});
        // Both values are passed even to a statement that names just :No, such as the one for the
        // weapon.
        if (const TSectionDelete* row = SectionDeleteOf(Road()); row && row->insert)
            site_.Execute(QStringLiteral("OFFENSE"), QString::fromLatin1(row->insert),
                          {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), ReportKey}});
        // The subject-resistance section shows for an agency that has it.
        if (Road() == TRoad::rDeleteSRR) {
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, "
                                         "VariableId, VariableValue) VALUES ('SRR', "
                                         "'RMS_SectionCfg', 'SRR', 'TRUE')"));
            Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
            // The order counts: the first call fills the hook, and the second goes through it to
            // create the module. The destructor resets the hook.
            InstallSRRDataModule();
            CreateSRRDataModule(&srrOwner_);
            InstallSupplementEditorsStandIn();
        }
        // The lambda reads the global each time it is called, so the hook can be installed before
        // the editor exists.
        ReportEditor.Install([]() -> IReportEditor& { return *frmOffenseReport; });
        WithdrawUltraUcrReport.Install(
            [](const QString&, const QString&, TSubmissionReportType) { return true; });
    }
    // The hooks and the write counter are global and outlive the fixture. Remove() has normally
    // cleared the counter already, but an ASSERT can leave a road before it gets there, and an
    // armed failure would then hit a later test.
    ~ActionFailureTest() override {
        db::FailSiteWriteForTesting(0);
        WithdrawUltraUcrReport.Reset();
        ReportEditor.Reset();
        SupplementEditors.Reset();
        CreateSRRDataModule.Reset();
    }

    TRoad Road() const { return std::get<0>(GetParam()); }
    TFailure Failure() const { return std::get<1>(GetParam()); }

    // The failure, set up just before the action.
    void Inject() {
        // Called as late as possible: the failing write is counted from here, and a lock taken
        // earlier could stop the test's own preparation instead of the action.
        switch (Failure()) {
            case TFailure::fDatabase:
                // The next write fails, so the action is stopped at its first one. The number
                // comes back in the text that ExpectBox looks for.
                db::FailSiteWriteForTesting(1);
                break;
            case TFailure::fLock: {
                const TSectionDelete* row = SectionDeleteOf(Road());
                // The lock goes on the row that the delete meets. For the weapon that is W1 in
                // Off_Weapon; for a charge it is the report's row in Offense, as it is for the
                // roads that are no section delete, where row is null.
                const bool ownRow = row && !row->stampsReport;
                // The lock is held by a second process with its own user and workstation names, so
                // the program meets it as it would another workstation's.
                holder_ = std::make_unique<test::ChildProcess>(
                    QStringLiteral("hold-row"),
                    QStringList{site_.Root(),
                                ownRow ? QString::fromLatin1(row->table) : u"Offense"_qs,
                                ownRow ? QString::fromLatin1(row->key) : ReportKey,
                                QStringLiteral("OTHERUSER"), QStringLiteral("WS-OTHER")});
                // The child reports once it holds the row. Without waiting for that line the
                // action could run first and succeed.
                ASSERT_EQ(holder_->ReadLine(), QStringLiteral("holding"));
                break;
            }
            case TFailure::fRefusal:
                // This road is also in SectionDeletes, so it has to be picked out before the
                // general test below, which would set the refusal on the wrong helper.
                if (Road() == TRoad::rDeleteSRR) {
                    SupplementEditors.Install(
                        [this]() -> ISupplementEditors& { return refusingEditors_; });
                    break;
                }
                if (SectionDeleteOf(Road())) {
                    // The vehicle, person and property deletes meet the refusal here; the other
                    // sections' deletes are not run with one.
                    hooks_.cicHelper->refusal = Refusal;
                    break;
                }
                switch (Road()) {
                    case TRoad::rStatusStep:
                        FinishSRRNarratives.Install(
                            [](const QString&) { throw Exception(Refusal); });
                        break;
                    case TRoad::rApprove:
                        ApproveSRRNarratives.Install(
                            [](const QString&) { throw Exception(Refusal); });
                        break;
                    case TRoad::rMainWindowDelete:
                        WithdrawUltraUcrReport.Install(
                            [](const QString&, const QString&, TSubmissionReportType) -> bool {
                                throw Exception(Refusal);
                            });
                        break;
                    // The save roads come here and meet the refusing case module. The UCR review
                    // arrives here too, but its refusal is prepared in the constructor, through
                    // the system the agency is mapped to.
                    default:
                        VolkeryDataModule.Install(
                            [this]() -> ICaseDataModule* { return &refusing_; });
                        break;
                }
                break;
        }
    }
    // Lifts the failure whichever kind it was; the parts that were not set are no trouble to
    // clear. It must run before the test saves again or leaves the editor.
    void Remove() {
        db::FailSiteWriteForTesting(0);
        if (holder_) {
            // The child is asked to stop and is waited for, so the row is free again before the
            // next write. An exit code other than 0 fails the test.
            holder_->WriteLine(QStringLiteral("stop"));
            EXPECT_EQ(holder_->Wait(), 0);
            holder_.reset();
        }
        if (hooks_.cicHelper) hooks_.cicHelper->refusal.clear();
        VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    }
    // The box the action shows: its kind and a part of its text.
    void ExpectBox(MsgDlgType type) {
        // Each failure has its own text, so an error box for some other reason does not satisfy
        // the test. The 1 in the first text is the number passed to FailSiteWriteForTesting.
        const QString text =
            Failure() == TFailure::fDatabase ? QStringLiteral("Site write 1 failed")
            : Failure() == TFailure::fLock   ? QStringLiteral("The record is already being edited.")
                                             : Refusal;
        dialogs_.Expect(type, text);
    }
    // Read through the site's own query and not through the editor's dataset, so it shows what the
    // database holds and not an edit still pending on the screen.
    QString Charge() {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT FSDESC FROM Off_Afss WHERE UNIQUEKEY = 'C1'"))
            .toString()
            .trimmed();
    }
    int Count(const char* table) {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
            .toInt();
    }
    // The system's key serves as the mapping row's key too, so two systems can be mapped side by
    // side, but mapping the same one twice would repeat the key. The agency's key is taken from
    // the primary agency; without one, nothing is inserted.
    void MapAgencyTo(const QString& system) {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, "
                                     "FK_UCRSystem) SELECT :System, UNIQUEKEY, :System FROM "
                                     "CFGAGNCY WHERE [PRIMARY] = 1"),
                      {{QStringLiteral("System"), system}});
    }
    // There is no WHERE clause, so this relies on the fixture's report being the only row in
    // Offense.
    QString Column(const TStatusStep& step) {
        return site_
            .Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT ") +
                                                  QLatin1String(step.column) +
                                                  QStringLiteral(" FROM Offense"))
            .toString()
            .trimmed();
    }

    void SaveRoad(TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        TdtmOffense& m = *dtmOffense;
        // The edit is left unposted, so the road under test has to post it and run into the
        // failure itself.
        m.tblOFF_AFSS.Edit();
        m.tblOFF_AFSS.FieldByName(QStringLiteral("FSDESC")).SetAsString(QStringLiteral("AFTER"));
        Inject();
        ExpectBox(MsgDlgType::Error);
        switch (Road()) {
            case TRoad::rQuitEditing:
                test::Trigger(editor.actQuitEditing);
                break;
            case TRoad::rEsc:
                QTest::keyClick(&editor, Qt::Key_Escape);
                break;
            case TRoad::rExit:
                test::Trigger(editor.actExit);
                break;
            default:
                // What is left is the close box. close() returns false when the window refuses to
                // go, which is what a failed save must lead to.
                EXPECT_FALSE(editor.close());
                break;
        }
        // The editor stays open on the section, its flag held; what the
        // database refused waits to be saved again.
        const bool refused = Failure() == TFailure::fRefusal;
        EXPECT_TRUE(editor.isVisible());
        // A database error or a lock stops the post, so the edit is still pending and the database
        // still says BEFORE. A refusal comes after the post, so AFTER is stored and nothing is
        // pending, yet the editor stays open and keeps its flag.
        EXPECT_EQ(editor.xbIsEdit, !refused) << "a refusal after the posts leaves none pending";
        EXPECT_TRUE(editor.EditFlag().Active());
        EXPECT_TRUE(editor.SectionButton("btnAddCharge")->isEnabled());
        EXPECT_EQ(Charge(), refused ? u"AFTER"_qs : u"BEFORE"_qs);
        EXPECT_EQ(m.tblOFF_AFSS.State() == db::DataSetState::Edit, !refused);
        Remove();
        // With the failure gone, leaving the section saves what was pending. AFTER in the database
        // proves that the user's text survived the failed attempt.
        editor.QuitEditing();
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_EQ(Charge(), u"AFTER"_qs);
    }

    int Rows(const TSectionDelete& row) {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(row.table) +
                       QStringLiteral(" WHERE UNIQUEKEY = :Key"),
                   {{QStringLiteral("Key"), QLatin1String(row.key)}})
            .toInt();
    }

    void SectionDeleteRoad(TfrmOffenseReport& editor, const TSectionDelete& row) {
        editor.EditAction(row.section)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        ASSERT_EQ(Rows(row), 1);
        TTvMSQuery& list = dtmOffense->*row.list;
        // The button deletes the list's current row, so the seeded row is made current first;
        // another row there would make the checks below look at the wrong one.
        ASSERT_TRUE(list.Locate(QStringLiteral("UNIQUEKEY"), QString::fromLatin1(row.key)));
        Inject();
        // The questions come first and the error box last, because the failure strikes only after
        // the user has agreed to the delete.
        for (const auto& [type, text] : row.questions)
            dialogs_.Expect(type, QString::fromLatin1(text), ModalResult::Yes);
        ExpectBox(MsgDlgType::Error);
        test::Click(editor.SectionButton(row.button));
        EXPECT_EQ(Rows(row), 1);
        // The row must survive on the screen as well as in the database: the list still stands on
        // it, and the section is still being edited under its flag.
        EXPECT_EQ(list.FieldByName(QStringLiteral("UNIQUEKEY")).AsString().trimmed(),
                  QString::fromLatin1(row.key));
        EXPECT_TRUE(editor.xbIsEdit);
        EXPECT_TRUE(editor.EditFlag().Active());
        Remove();
    }

    void StatusStepRoad(TfrmOffenseReport& editor, const TStatusStep& step) {
        // Checks the starting value first, so that an unchanged column after the failure really
        // means that the step was not done.
        ASSERT_EQ(Column(step), QLatin1String(step.before));
        Inject();
        if (step.question)
            dialogs_.Expect(MsgDlgType::Confirmation, QLatin1String(step.question),
                            ModalResult::Yes);
        ExpectBox(MsgDlgType::Error);
        // The member access binds more tightly than the pointer to member, so this triggers the
        // editor's action that step.action names.
        test::Trigger(editor.*step.action);
        // The step's flag is released and the editor usable; a refusal after
        // the commit leaves the step done.
        const bool committed = Failure() == TFailure::fRefusal;
        // The expected value is true in one case, an approval refused after its commit. For the
        // other steps and failures the flag must be gone.
        EXPECT_EQ(editor.EditFlag().Active(), committed && step.road == TRoad::rApprove)
            << "the approval keeps its flag for the supervisor's boxes";
        EXPECT_TRUE(editor.actQuitEditing->isEnabled());
        // Finishing starts at "0". After a database error or a lock it must still be "0", and
        // after a refusal "1", since the refusal follows the commit. The review has no separate
        // value, so its refusal also expects "0".
        EXPECT_EQ(Column(step),
                  QLatin1String(committed && step.afterRefusal ? step.afterRefusal : step.before));
        Remove();
        // The two narrative hooks may still hold the refusing versions, which Remove() does not
        // touch, so harmless ones replace them before the editor is left.
        FinishSRRNarratives.Install([](const QString&) {});
        ApproveSRRNarratives.Install([](const QString&) {});
        // Releases the flag that a refused approval keeps; a flag left over would fail the count
        // at the end of the test.
        editor.QuitEditing();
    }

    // Set only while a lock is injected; Remove() uses it to see whether there is a child process
    // to stop.
    std::unique_ptr<test::ChildProcess> holder_;
    // The installed hooks hand out the addresses of this object and the next, so both live in the
    // fixture and not inside Inject.
    RefusingCaseModule refusing_;
    RefusingSupplementEditors refusingEditors_;
    QObject srrOwner_;
};

TEST_P(ActionFailureTest, TheFailureIsAnErrorBoxAtTheAction) {
    if (Road() == TRoad::rMainWindowDelete) {
        TfrmOffenseReport& editor = Editor();
        TfrmOFF& window = *frmOFF;
        QApplication::setActiveWindow(&window);
        // The key fills the main window's list, and the check after it makes sure the report is
        // there to be deleted.
        QTest::keyClick(&window, Qt::Key_F8);
        ASSERT_EQ(dtmOffense->tblOffenseMain.RecordCount(), 1);
        Inject();
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("DELETE OFFENSE #: ["),
                        ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("ARE YOU REALLY SURE???"),
                        ModalResult::Yes);
        ExpectBox(MsgDlgType::Error);
        test::Trigger(window.actDelete);
        EXPECT_EQ(Count("Offense"), 1);
        EXPECT_FALSE(editor.EditFlag().Active());
        Remove();
    } else {
        Open(Number, [&](TfrmOffenseReport& editor) {
            // The order of the questions sorts the roads: a section's delete, then a status step,
            // and whatever is in neither table is a save road.
            if (const TSectionDelete* row = SectionDeleteOf(Road())) {
                SectionDeleteRoad(editor, *row);
                return;
            }
            if (const TStatusStep* step = StatusStepOf(Road()))
                StatusStepRoad(editor, *step);
            else
                SaveRoad(editor);
        });
    }
    EXPECT_TRUE(dialogs_.CrashDialogsShown().empty());
    // Counted after the road has run and the editor has been left: however the action failed, no
    // edit flag may remain to keep other users out of the report.
    EXPECT_EQ(
        site_.Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt(),
        0);
}

// "QuitEditingDatabaseError" and the like.
std::string CaseName(const testing::TestParamInfo<std::tuple<TRoad, TFailure>>& info) {
    // Indexed by the value of TRoad, so rDeleteSRR, value 23, takes the last entry. Googletest
    // needs names that differ within a suite and consist of letters, digits and underscores.
    static const char* const roads[] = {"QuitEditing",
                                        "Esc",
                                        "Exit",
                                        "CloseBox",
                                        "SectionDelete",
                                        "StatusStep",
                                        "MainWindowDelete",
                                        "DeleteCharge",
                                        "DeletePerson",
                                        "DeleteProperty",
                                        "DeleteNarrative",
                                        "DeleteWeapon",
                                        "DeleteBusiness",
                                        "DeleteAssistingOfficer",
                                        "DeleteVessel",
                                        "DeleteVesselCharge",
                                        "DeleteDVSupplement",
                                        "Unfinish",
                                        "Approve",
                                        "Unapprove",
                                        "CaseScreening",
                                        "UcrReview",
                                        "DeleteLinkedReport",
                                        "DeleteSRR"};
    static const char* const failures[] = {"DatabaseError", "LockError", "Refusal"};
    return std::string(roads[static_cast<int>(std::get<0>(info.param))]) +
           failures[static_cast<int>(std::get<1>(info.param))];
}

// Seven roads with three failures give 21 cases. The vehicle's delete and the finishing step are
// among them; the other sections and steps follow in the suites below with just the failures they
// can meet.
INSTANTIATE_TEST_SUITE_P(
    Roads, ActionFailureTest,
    testing::Combine(testing::Values(TRoad::rQuitEditing, TRoad::rEsc, TRoad::rExit,
                                     TRoad::rCloseBox, TRoad::rSectionDelete, TRoad::rStatusStep,
                                     TRoad::rMainWindowDelete),
                     testing::Values(TFailure::fDatabase, TFailure::fLock, TFailure::fRefusal)),
    CaseName);

// The sections whose delete asks no stand-in have no refusal to meet.
INSTANTIATE_TEST_SUITE_P(
    SectionDeletes, ActionFailureTest,
    testing::Combine(testing::Values(TRoad::rDeleteCharge, TRoad::rDeleteNarrative,
                                     TRoad::rDeleteWeapon, TRoad::rDeleteBusiness,
                                     TRoad::rDeleteAssistingOfficer, TRoad::rDeleteVessel,
                                     TRoad::rDeleteVesselCharge, TRoad::rDeleteDVSupplement,
                                     TRoad::rDeleteLinkedReport),
                     testing::Values(TFailure::fDatabase, TFailure::fLock)),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    CheckedDeletes, ActionFailureTest,
    testing::Combine(testing::Values(TRoad::rDeletePerson, TRoad::rDeleteProperty,
                                     TRoad::rDeleteSRR),
                     testing::Values(TFailure::fDatabase, TFailure::fLock, TFailure::fRefusal)),
    CaseName);

// The steps that ask no stand-in have no refusal to meet.
INSTANTIATE_TEST_SUITE_P(StatusSteps, ActionFailureTest,
                         testing::Combine(testing::Values(TRoad::rUnfinish, TRoad::rUnapprove),
                                          testing::Values(TFailure::fDatabase, TFailure::fLock)),
                         CaseName);

// An approval can be refused after its commit, so this step runs with all three failures and is
// the one that expects its flag to stay.
INSTANTIATE_TEST_SUITE_P(CheckedSteps, ActionFailureTest,
                         testing::Combine(testing::Values(TRoad::rApprove),
                                          testing::Values(TFailure::fDatabase, TFailure::fLock,
                                                          TFailure::fRefusal)),
                         CaseName);

// Case screening takes the report's row into the edit it opens, where the
// lock meets it; the review writes by one statement, where the database
// error and the stand-in's refusal do.
INSTANTIATE_TEST_SUITE_P(CaseScreening, ActionFailureTest,
                         testing::Combine(testing::Values(TRoad::rCaseScreening),
                                          testing::Values(TFailure::fLock)),
                         CaseName);

// The lock is left out and the other two failures are run, the reverse of the case screening
// above.
INSTANTIATE_TEST_SUITE_P(UcrReview, ActionFailureTest,
                         testing::Combine(testing::Values(TRoad::rUcrReview),
                                          testing::Values(TFailure::fDatabase, TFailure::fRefusal)),
                         CaseName);

}  // namespace
