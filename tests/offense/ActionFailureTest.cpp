// A user's action that fails on a database error, a record lock held by
// another workstation or a stand-in's refusal: an error box at the action,
// never the crash-report dialog, and the editor and the report as the action
// leaves them after a failure.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "platform/db/Connection.h"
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

namespace {

using core::ModalResult;
using core::MsgDlgType;
using S = TReportSection;

const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("KSO26OFF000001");
const QString Refusal =
    QStringLiteral("State crime-statistics submission is not available in this installation.");

enum class TFailure { fDatabase, fLock, fRefusal };

// The roads by which a user saves, deletes or changes the report's state.
enum class TRoad {
    rQuitEditing,
    rEsc,
    rExit,
    rCloseBox,
    rSectionDelete,
    rStatusStep,
    rMainWindowDelete
};

// The case module of a site whose case saving is refused.
class RefusingCaseModule : public test::RecordingCaseDataModule {
public:
    void PostCaseChanges() override { throw Exception(Refusal); }
};

class ActionFailureTest : public test::ReportEditorTest,
                          public testing::WithParamInterface<std::tuple<TRoad, TFailure>> {
protected:
    ActionFailureTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("OFFENSE_DELETE"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0"));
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
        ReportEditor.Install([]() -> IReportEditor& { return *frmOffenseReport; });
        WithdrawUltraUcrReport.Install(
            [](const QString&, const QString&, TSubmissionReportType) { return true; });
    }
    ~ActionFailureTest() override {
        db::FailSiteWriteForTesting(0);
        WithdrawUltraUcrReport.Reset();
        ReportEditor.Reset();
    }

    TRoad Road() const { return std::get<0>(GetParam()); }
    TFailure Failure() const { return std::get<1>(GetParam()); }

    // The failure, set up just before the action.
    void Inject() {
        switch (Failure()) {
            case TFailure::fDatabase:
                db::FailSiteWriteForTesting(1);
                break;
            case TFailure::fLock:
                holder_ = std::make_unique<test::ChildProcess>(
                    QStringLiteral("hold-row"),
                    QStringList{site_.Root(), QStringLiteral("Offense"), ReportKey,
                                QStringLiteral("OTHERUSER"), QStringLiteral("WS-OTHER")});
                ASSERT_EQ(holder_->ReadLine(), QStringLiteral("holding"));
                break;
            case TFailure::fRefusal:
                switch (Road()) {
                    case TRoad::rSectionDelete:
                        hooks_.cicHelper->refusal = Refusal;
                        break;
                    case TRoad::rStatusStep:
                        FinishSRRNarratives.Install(
                            [](const QString&) { throw Exception(Refusal); });
                        break;
                    case TRoad::rMainWindowDelete:
                        WithdrawUltraUcrReport.Install(
                            [](const QString&, const QString&, TSubmissionReportType) -> bool {
                                throw Exception(Refusal);
                            });
                        break;
                    default:
                        VolkeryDataModule.Install(
                            [this]() -> ICaseDataModule* { return &refusing_; });
                        break;
                }
                break;
        }
    }
    void Remove() {
        db::FailSiteWriteForTesting(0);
        if (holder_) {
            holder_->WriteLine(QStringLiteral("stop"));
            EXPECT_EQ(holder_->Wait(), 0);
            holder_.reset();
        }
        if (hooks_.cicHelper) hooks_.cicHelper->refusal.clear();
        VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    }
    // The box the action shows: its kind and a part of its text.
    void ExpectBox(MsgDlgType type) {
        const QString text =
            Failure() == TFailure::fDatabase ? QStringLiteral("Site write 1 failed")
            : Failure() == TFailure::fLock   ? QStringLiteral("The record is already being edited.")
                                             : Refusal;
        dialogs_.Expect(type, text);
    }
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
    bool Finished() {
        return site_
                   .Value(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT COALESCE(OfficerCompleted, 0) FROM Offense"))
                   .toInt() == 1;
    }

    void SaveRoad(TfrmOffenseReport& editor) {
        editor.EditAction(S::Charges)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        TdtmOffense& m = *dtmOffense;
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
                EXPECT_FALSE(editor.close());
                break;
        }
        // The editor stays open on the section, its flag held; what the
        // database refused waits to be saved again.
        const bool refused = Failure() == TFailure::fRefusal;
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.xbIsEdit, !refused) << "a refusal after the posts leaves none pending";
        EXPECT_TRUE(editor.EditFlag().Active());
        EXPECT_TRUE(editor.SectionButton("btnAddCharge")->isEnabled());
        EXPECT_EQ(Charge(), refused ? u"AFTER"_qs : u"BEFORE"_qs);
        EXPECT_EQ(m.tblOFF_AFSS.State() == db::DataSetState::Edit, !refused);
        Remove();
        editor.QuitEditing();
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_EQ(Charge(), u"AFTER"_qs);
    }

    void SectionDeleteRoad(TfrmOffenseReport& editor) {
        editor.EditAction(S::Vehicles)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        ASSERT_TRUE(dtmOffense->tblOFF_VEH.Locate(QStringLiteral("UNIQUEKEY"), u"V1"_qs));
        Inject();
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("DELETE VEHICLE FROM OFFENSE#"),
                        ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("ARE YOU REALLY SURE???"),
                        ModalResult::Yes);
        // The sections' delete routine words its failure as a warning.
        ExpectBox(MsgDlgType::Warning);
        test::Click(editor.SectionButton("btnDeleteVeh"));
        EXPECT_EQ(Count("Off_Veh"), 1);
        EXPECT_EQ(dtmOffense->tblOFF_VEH.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
                  u"V1"_qs);
        EXPECT_TRUE(editor.EditFlag().Active());
        Remove();
    }

    void StatusStepRoad(TfrmOffenseReport& editor) {
        Inject();
        dialogs_.Expect(MsgDlgType::Confirmation,
                        QStringLiteral("Mark This Offense Report FINISHED?"), ModalResult::Yes);
        ExpectBox(MsgDlgType::Error);
        test::Trigger(editor.actMarkFinishedUnfinished);
        // The step's flag is released and the editor usable; a refusal after
        // the commit leaves the report finished.
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_TRUE(editor.actQuitEditing->isEnabled());
        EXPECT_EQ(Finished(), Failure() == TFailure::fRefusal);
        Remove();
        FinishSRRNarratives.Install([](const QString&) {});
    }

    std::unique_ptr<test::ChildProcess> holder_;
    RefusingCaseModule refusing_;
};

TEST_P(ActionFailureTest, TheFailureIsAnErrorBoxAtTheAction) {
    if (Road() == TRoad::rMainWindowDelete) {
        TfrmOffenseReport& editor = Editor();
        TfrmOFF& window = *frmOFF;
        QApplication::setActiveWindow(&window);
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
            switch (Road()) {
                case TRoad::rSectionDelete:
                    SectionDeleteRoad(editor);
                    break;
                case TRoad::rStatusStep:
                    StatusStepRoad(editor);
                    break;
                default:
                    SaveRoad(editor);
                    break;
            }
        });
    }
    EXPECT_TRUE(dialogs_.CrashDialogsShown().empty());
    EXPECT_EQ(
        site_.Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
            .toInt(),
        0);
}

// "QuitEditingDatabaseError" and the like.
std::string CaseName(const testing::TestParamInfo<std::tuple<TRoad, TFailure>>& info) {
    static const char* const roads[] = {"QuitEditing",     "Esc",           "Exit",
                                        "CloseBox",        "SectionDelete", "StatusStep",
                                        "MainWindowDelete"};
    static const char* const failures[] = {"DatabaseError", "LockError", "Refusal"};
    return std::string(roads[static_cast<int>(std::get<0>(info.param))]) +
           failures[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ActionFailureTest,
    testing::Combine(testing::Values(TRoad::rQuitEditing, TRoad::rEsc, TRoad::rExit,
                                     TRoad::rCloseBox, TRoad::rSectionDelete, TRoad::rStatusStep,
                                     TRoad::rMainWindowDelete),
                     testing::Values(TFailure::fDatabase, TFailure::fLock, TFailure::fRefusal)),
    CaseName);

}  // namespace
