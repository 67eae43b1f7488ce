// The program's identity and its start-up sequence: the splash steps and the
// creations between them, and a failing step on its way to the crash reporter.
#include "foundation/dmAccess.h"
#include "foundation/dmCharges.h"
#include "foundation/dmCounties.h"
#include "foundation/utAppInfo.h"
#include "foundation/utCrashReport.h"
#include "offense/fmOFF.h"
#include "offense/fmSplash.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utStartup.h"
#include "platform/core/DialogService.h"
#include "platform/os/System.h"
#include "platform/os/VersionInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/CrashReportHooks.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>

namespace {

// One command line and whether it selects case management; the arguments leave out the program's
// own name.
struct IdentityCase {
    const char* programFile;
    QStringList arguments;
    bool volkery;
};

// The file name counts by its beginning and without regard to case: VolkeryX.exe matches, while
// Volk.exe is too short. As an argument the word needs a leading / or -, and it may stand behind
// others, as in "12 -volkery".
const IdentityCase IdentityCases[] = {
    {"/opt/tervala/volkery.exe", {}, true},
    {"/opt/tervala/VOLKERY.EXE", {}, true},
    {"/opt/tervala/VolkeryX.exe", {}, true},
    {"/opt/tervala/volkery", {}, true},
    {"/opt/tervala/Volk.exe", {}, false},
    {"/opt/tervala/offense", {QStringLiteral("/VOLKERY")}, true},
    {"/opt/tervala/offense", {QStringLiteral("12"), QStringLiteral("-volkery")}, true},
    {"/opt/tervala/offense", {QStringLiteral("/Volkery")}, true},
    {"/opt/tervala/offense", {QStringLiteral("VOLKERY")}, false},
    {"/opt/tervala/offense", {}, false},
};

// Each step as the splash showed it.
struct Step {
    QString caption;
    int bar;
    bool namesShown;
    // Lets the whole vector of steps be compared with the expected one in a single check.
    bool operator==(const Step&) const = default;
};

// Records every step of a splash.
void Record(TfrmSplash& splash, std::vector<Step>& steps) {
    // The caption is read at the moment the bar moves, so a step has to set its caption before its
    // value. valueChanged is sent only for a changed value, so a step that left the bar where it
    // was would not be recorded. Both references must stay valid while the splash can still
    // signal.
    QObject::connect(splash.pbarPrimary, &QProgressBar::valueChanged, [&splash, &steps](int value) {
        steps.push_back({splash.lblPrimaryCaption->text(), value,
                         !splash.lblPROGRAM_GROUP->isHidden() &&
                             !splash.lblMODULE_NAME->isHidden() &&
                             !splash.lblVERSION_NO->isHidden()});
    });
}

// Prepares a start-up in which five creations are replaced by empty ones and the rest are real.
// The hooks note their calls against steps_, which fills only after a test has called Record on
// its splash.
class StartupTest : public test::OffenseTest {
protected:
    StartupTest() {
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
        CreateVolkeryDataModule.Install([this](QObject*) { return Created("dtmVolkery"); });
        CreateSRRDataModule.Install([this](QObject*) { return Created("dtmSRR"); });
        // The comma drops the QObject pointer that Created returns and yields a plain null, which
        // converts to the pointer type this hook returns.
        CreateOffenseReportForm.Install([this] { return Created("frmOffenseReport"), nullptr; });
        CreateVehicleEditorForm.Install([this] { return Created("frmOFF_VEH"), nullptr; });
        CreateCICListForm.Install([this] { return Created("frmCICList"), nullptr; });
    }
    // The forms go first, while the modules under owner_ still exist. dtmAccess is then cleared,
    // because AFailingCreationLeavesTheSequenceAtItsStep relies on finding it null.
    ~StartupTest() override {
        forms_.clear();
        delete owner_;
        dtmAccess = nullptr;
        for (auto* hook : {&CreateVolkeryDataModule, &CreateSRRDataModule})
            hook->Reset();
        // A second loop is needed because these hooks take no owner and so have another type than
        // the two above.
        for (auto* hook : {&CreateOffenseReportForm, &CreateVehicleEditorForm, &CreateCICListForm})
            hook->Reset();
    }
    // An empty creator that notes its call and the step the splash is at.
    QObject* Created(const char* name) {
        // A call made after five recorded steps is noted as "dtmVolkery@5", which ties each
        // creation to its place in the sequence.
        created_.push_back(QString::fromLatin1(name) + u'@' + QString::number(steps_.size()));
        return nullptr;
    }

    // A raw pointer, so that the destructor can choose the moment at which the modules go.
    QObject* owner_ = new QObject;
    TStartupForms forms_;
    std::vector<Step> steps_;
    QStringList created_;
};

}  // namespace

TEST(ApplicationIdentity, TheProgramsNameOrTheSwitchSelectsTheVariation) {
    for (const IdentityCase& c : IdentityCases) {
        SCOPED_TRACE((c.programFile + QStringLiteral(" ") + c.arguments.join(u' ')).toStdString());
        ConfigureApplicationIdentity(QString::fromLatin1(c.programFile), c.arguments);
        const TTvApplicationInfo& info = TvApplicationInfo();
        EXPECT_EQ(IsVolkeryVariation(), c.volkery);
        EXPECT_EQ(info.Variation(), c.volkery ? 2 : 0);
        EXPECT_EQ(core::ApplicationTitle(), c.volkery ? QStringLiteral("Case Management")
                                                      : QStringLiteral("Offense Reports"));
        EXPECT_EQ(info.ShortName(), core::ApplicationTitle());
        EXPECT_EQ(info.LongName(), core::ApplicationTitle() + QStringLiteral(" System"));
        EXPECT_EQ(info.ReportTypeName(),
                  c.volkery ? QStringLiteral("Case") : QStringLiteral("Offense Report"));
        EXPECT_EQ(info.HelpFileName(), c.volkery ? QStringLiteral("TervalaRMS_Volkery.chm")
                                                 : QStringLiteral("TervalaRMS_Offense.chm"));
        EXPECT_EQ(info.ReportNumberPrefix(), QStringLiteral("OFF"));
        EXPECT_EQ(info.ShortGroupName(), QStringLiteral("TervalaRMS"));
        EXPECT_EQ(info.LongGroupName(), ProductGroupLongName);
    }
    // The identity is shared by the whole process, so it is put back for the tests that follow.
    ConfigureApplicationIdentity(QStringLiteral("offense"), {});
}

TEST_F(StartupTest, FourteenStepsCreateTheModulesAndFormsInTheirOrder) {
    TfrmSplash splash;
    EXPECT_TRUE(splash.lblPROGRAM_GROUP->isHidden());
    EXPECT_EQ(splash.lblMODULE_NAME->text(), ProductGroupLongName);
    EXPECT_EQ(splash.lblPROGRAM_GROUP->text(), QStringLiteral("Offense Reports System"));
    EXPECT_TRUE(splash.lblVERSION_NO->text().startsWith(QStringLiteral("Version ")));
    // Connected after the splash is built and before the sequence starts, so only the sequence's
    // own steps are recorded.
    Record(splash, steps_);
    CreateStartupObjects(splash, owner_, forms_);

    const QString configuration = QStringLiteral("Initializing [Configuration]...");
    const QString userInterface = QStringLiteral("Initializing [User Interface]...");
    // The bar shows the whole part of step * 100 / 14: step 4 gives 28.57 and shows 28, step 7
    // shows 50 and step 14 shows 100. Adding a step therefore changes nearly all of these values.
    const std::vector<Step> expected{
        {configuration, 7, true},  {configuration, 14, true}, {configuration, 21, true},
        {configuration, 28, true}, {configuration, 35, true}, {configuration, 42, true},
        {configuration, 50, true}, {configuration, 57, true}, {configuration, 64, true},
        {userInterface, 71, true}, {userInterface, 78, true}, {userInterface, 85, true},
        {userInterface, 92, true}, {userInterface, 100, true}};
    EXPECT_EQ(steps_, expected);
    // The empty creators ran right after their steps.
    EXPECT_EQ(created_,
              QStringList({QStringLiteral("dtmVolkery@5"), QStringLiteral("dtmSRR@6"),
                           QStringLiteral("frmOffenseReport@11"), QStringLiteral("frmOFF_VEH@12"),
                           QStringLiteral("frmCICList@13")}));
    EXPECT_TRUE(dtmMastCfg && dtmCounties && dtmCharges && dtmOffense && dtmAccess && frmOFF);
    EXPECT_EQ(dtmOffense->parent(), owner_);
    // The three replaced form creators returned null, and a null is not kept in the list, so the
    // main window is its only entry.
    ASSERT_EQ(forms_.size(), 1u);
    EXPECT_EQ(forms_.front().get(), frmOFF.data());
}

// The names are emptied before the splash is built because its constructor reads them.
TEST_F(StartupTest, WithoutTheNamesTheSplashShowsTheVersionRecords) {
    TvApplicationInfo().SetLongName(QString());
    TvApplicationInfo().SetLongGroupName(QString());
    const TfrmSplash splash;
    EXPECT_EQ(splash.lblMODULE_NAME->text(), os::ProgramVersion().productName);
    EXPECT_EQ(splash.lblPROGRAM_GROUP->text(), os::ProgramVersion().fileDescription);
}

// The sixth step is shown before its creation runs, so six steps are recorded although the sixth
// creation throws. Nothing later is made: the access module is still null and no form is in the
// list.
TEST_F(StartupTest, AFailingCreationLeavesTheSequenceAtItsStep) {
    CreateSRRDataModule.Install(
        [](QObject*) -> QObject* { throw Exception(QStringLiteral("No subject resistance")); });
    TfrmSplash splash;
    Record(splash, steps_);
    EXPECT_THROW(CreateStartupObjects(splash, owner_, forms_), Exception);
    EXPECT_EQ(steps_.size(), 6u);
    EXPECT_EQ(dtmAccess, nullptr);
    EXPECT_TRUE(forms_.empty());
}

namespace {

// The program's main block in a second process over the test's site, with a
// creation that fails at step 6; the crash dialog is answered, nothing sent.
int StartWithFailingStep(int& argc, char** argv) {
    os::SetProgramFile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Tervala.App/offense"));
    InstallCrashReporting();
    ui::Application application(argc, argv);
    ui::InstallCrashReportHooks();
    test::ScriptedDialogs dialogs;
    dialogs.ExpectCrashDialog({false, false, false, {}});
    MastCfgLoggedInPerNo.Install([] { return QString(); });
    MastCfgUserPrimaryAgency.Install([] { return QString(); });
    // Returns null without failing, so that the sequence gets past step 5 to the creation that
    // throws. The form hooks are left alone because step 11 is never reached.
    CreateVolkeryDataModule.Install([](QObject*) -> QObject* { return nullptr; });
    CreateSRRDataModule.Install(
        [](QObject*) -> QObject* { throw Exception(QStringLiteral("No subject resistance")); });
    const int status = RunOffenseProgram();
    // The size is tested first, so element 0 is read only when a crash dialog was shown.
    const bool reported =
        dialogs.CrashDialogsShown().size() == 1 &&
        dialogs.CrashDialogsShown()[0].text.contains(QStringLiteral("No subject resistance"));
    const bool stopped = dtmAccess == nullptr && !frmOFF && frmSplash && frmSplash->isVisible();
    // Prints the three findings, so that a failure in the parent test shows which of them was
    // wrong.
    std::printf("%d %d %d\n", status, reported, stopped);
    // The program has to end with a nonzero status here, while this routine answers 0 when
    // everything went as expected.
    return status != 0 && reported && stopped ? 0 : 1;
}
// Registered during static initialisation, before main runs, under the name that RunChild passes
// below.
const test::ChildRoutineRegistrar failingStepRegistered("StartWithFailingStep",
                                                        &StartWithFailingStep);

}  // namespace

TEST_F(StartupTest, AnErrorAtStartReachesTheCrashReporterWithTheSplashUp) {
    const test::ChildResult child =
        test::RunChild(QStringLiteral("StartWithFailingStep"), {site_.Root()});
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}
