// The program's entry: unit initialisation in its order, the hooks filled by
// explicit install calls, then the main block.
#include "documents/TvCaseExport.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utReportList.h"
#include "documents/utReportOutput.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/faRMSSearch.h"
#include "foundation/fmChangePasswordDlg.h"
#include "foundation/fmInputBoxReportNumber.h"
#include "foundation/fmLoginDialog.h"
#include "foundation/utAppInfo.h"
#include "foundation/utCrashReport.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/dmMNI.h"
#include "involvements/fmOFF_ChargeDetail.h"
#include "involvements/fmOFF_PRP.h"
#include "involvements/fmOFF_VEH.h"
#include "involvements/fmOFF_VEH_PER.h"
#include "involvements/fmOff_Business.h"
#include "involvements/fmOff_Person.h"
#include "involvements/fmOff_Veh_Bus.h"
#include "involvements/fmOff_Weapon.h"
#include "involvements/fmOffNarrative.h"
#include "involvements/utLibraryHost.h"
// Persons section.
#include "involvements/utOffensePersonLink.h"
#include "offense/dmOffense.h"
#include "offense/utHtmlHelp.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "outside/TervalaMAILEx.h"
#include "outside/fmCICList.h"
#include "outside/utCICOffenseHelper.h"
#include "outside/Uploader.h"
#include "outside/utUltraUcrSubmission.h"
#include "platform/clr/Assembly.h"
#include "platform/os/System.h"
#include "platform/ui/Application.h"
#include "platform/ui/CrashReportHooks.h"
#include "platform/ui/Install.h"
#include "server/ServerObjects.h"
#include "supplements/dmSRR.h"
#include "supplements/dmVolkery.h"
#include "supplements/faCaseEdit.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"
#include "supplements/fmAssistingOfficer.h"
#include "supplements/fmCaseTimeLog.h"
#include "supplements/fmGenericRecordSelect.h"
#include "supplements/utEvidenceServices.h"
#include "supplements/utSupplementEditors.h"
#include "validation/fmGeoValidation.h"
#include "validation/utValidationInstall.h"

namespace {

// The creators of the later subsystems' modules and forms; one whose
// subsystem does not exist yet is an explicit empty one.
void InstallCreationHooks() {
    InstallMNIDataModule();
    fmOff_Person::InstallPersonEditor();
    fmOff_Weapon::InstallWeaponEditor();
    fmOff_Business::InstallBusinessEditor();
    fmOFF_ChargeDetail::InstallChargeEditor();
    fmOffNarrative::InstallNarrativeEditor();
    fmOFF_VEH::InstallVehicleEditor();
    fmOFF_PRP::InstallPropertyEditor();
    // Persons section.
    InstallOffensePersonLink();
    fmOFF_VEH_PER::InstallPersonVehicleSelection();
    fmOff_Veh_Bus::InstallBusinessVehicleSelection();
    // The vehicles section's "Other" road into the master vehicle index.
    SelectIndexVehicle.Install(&fmOFF_VEH::SelectIndexVehicle);
    InstallOffenseWindows();
    CreateVehicleEditorForm.Install(&fmOFF_VEH::CreateVehicleEditorForm);
    InstallCICHistoryForms();
    SetProgramLibraryHost(LibraryHost());
    CreateReportOutput.Install(
        []() -> std::unique_ptr<IReportOutput> { return std::make_unique<TtvReportOutput>(); });
    // The editor owns the catalogue through its pointer alone.
    CreateReportList.Install(
        [](QObject*) -> std::unique_ptr<IReportList> { return std::make_unique<TTvReportList>(); });
    CreateCaseExport.Install(
        [](TTvSQLDatabase& AConnection, QWidget* ADialogParent) -> std::unique_ptr<ICaseExport> {
            return std::make_unique<TTvCaseExport>(AConnection, ADialogParent);
        });
    CreateDVSupplementReport.Install(&TfrmOffenseReportDVSupplementPrint::CreateReport);
    GeoValidateAddress.Install(&validation::GeoValidateAddress);
}

// The outside-system links.
void InstallOutsideSystemHooks() {
    CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
        return std::make_unique<TCICOffenseHelper>();
    });
    utUltraUcrSubmission::InstallUltraUcrSubmission();
    // Assemblies load as every library does, the host table handed over.
    clr::AssemblyLoader.Install(&LoadLibraryExport);
    // The mail bridge, made only when the main window's mail switch goes on.
    CreateMailBridge.Install(&TTervalaMAILEx::CreateBridge);
}

// Nobody is logged in before the login and on a laptop, which has no
// user-access database to ask.
bool LoggedIn() {
    return dtmAccess && !dtmAccess->UserName().isEmpty();
}

void InstallFoundationHooks() {
    MastCfgLoggedInPerNo.Install(
        [] { return LoggedIn() ? dtmAccess->GetLoginPERNO(dtmAccess->UserName()) : QString(); });
    MastCfgUserPrimaryAgency.Install([] {
        return LoggedIn() ? dtmAccess->GetUserPrimaryAgency(dtmAccess->UserName()) : QString();
    });
    TdtmAccess::LoginDialog.Install(ShowLoginDialog);
    TdtmAccess::ChangePasswordDialog.Install(ShowChangePasswordDialog);
    TfraRMSSearch::NormalizeReportNumberEdit.Install(
        [](QLineEdit& edit) { NormalizeReportNumberEdit(edit); });
    TdtmOffense::ReportNumberInputBox.Install(InputBoxReportNumber);
}

}  // namespace

int main(int argc, char** argv) {
    os::SetProgramFile(QString::fromLocal8Bit(argv[0]));
    // The engine answers the server's procedures and functions with our own.
    server::RegisterServerObjects();

    // Unit initialisation; crash reporting comes first, before anything can fail.
    InstallCrashReporting();
    InstallAccess();
    RegisterLinkViewCommands();
    TvApplicationInfo();
    RegisterUploaderSoap();
    // The help handler belongs to the application object, made here.
    ui::Application application(argc, argv);
    ui::InstallUi();
    ui::InstallCrashReportHooks();
    InstallHelpHandler();
    // The report engine's store that stores nothing needs no registration.
    DisableWindowsGhosting();

    InstallCreationHooks();
    InstallCaseEditFrame();
    InstallSRRDataModule();
    InstallVolkeryDataModule();
    InstallCaseTimeLogForm();
    InstallSupplementEditors();
    InstallGenericRecordSelect();
    fmAssistingOfficer::InstallAssistingOfficerDialog();
    InstallEvidenceServices();
    InstallEditRuleValidation();
    InstallOutsideSystemHooks();
    InstallFoundationHooks();
    const int exitCode = RunOffenseProgram();
    // After a crash they stay in the user's private folder.
    DeleteTemporaryFolders();
    return exitCode;
}
