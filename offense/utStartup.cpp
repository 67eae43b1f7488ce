/*
 * Creates the data modules and windows in a fixed order behind a splash screen, then runs the Qt
 * message loop and deletes the windows. RunOffenseProgram owns the list of forms, and
 * CreateStartupObjects fills it. Parts that belong to other units are reached through the hooks
 * defined here, so their creators have to be installed before the run begins. The modules and the
 * main window are also published through globals such as dtmOffense and frmOFF, which later steps
 * and the installed hooks read.
 */
#include "offense/utStartup.h"

#include "foundation/dmAccess.h"
#include "foundation/dmCharges.h"
#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utCrashReport.h"
#include "offense/dmOffense.h"
#include "offense/fmOFF.h"
#include "offense/fmOffenseReport.h"
#include "offense/fmSplash.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/DialogService.h"
#include "platform/os/System.h"

#include <QApplication>

core::Hook<QObject*(QObject*)> CreateVolkeryDataModule("CreateVolkeryDataModule");
core::Hook<QObject*(QObject*)> CreateSRRDataModule("CreateSRRDataModule");
core::Hook<QWidget*()> CreateOffenseReportForm("CreateOffenseReportForm");
core::Hook<QWidget*()> CreateVehicleEditorForm("CreateVehicleEditorForm");
core::Hook<QWidget*()> CreateCICListForm("CreateCICListForm");

void CreateStartupObjects(TfrmSplash& splash, QObject* owner, TStartupForms& forms) {
    const QString configuration = QStringLiteral("Configuration");
    const QString userInterface = QStringLiteral("User Interface");
    // The 14 matches the calls below, nine captioned Configuration and five User Interface, so
    // adding or removing a step means changing it too.
    const auto step = [&splash](const QString& caption) { splash.PrimaryStepIt(14, caption); };
    // Takes ownership of the form. A creator that returns null adds no entry to the list.
    const auto keep = [&forms](QWidget* form) {
        if (form) forms.emplace_back(form);
    };

    step(configuration);
    dtmMastCfg = new TdtmMastCfg(owner);
    step(configuration);
    dtmCounties = new TdtmCounties(owner);
    step(configuration);
    dtmCharges = new TdtmCharges(owner);
    step(configuration);
    dtmOffense = new TdtmOffense(owner);
    step(configuration);
    CreateVolkeryDataModule(owner);
    step(configuration);
    CreateSRRDataModule(owner);
    step(configuration);
    dtmAccess = new TdtmAccess(owner);
    step(configuration);
    // The data sets are opened after the last data module has been created, those made by the
    // hooks included.
    dtmOffense->InitializeAndActivateDataSets();
    step(configuration);
    dtmOffense->InitializeAndActivateDataSets2();
    step(userInterface);
    auto* main = new TfrmOFF();
    keep(main);
    frmOFF = main;
    step(userInterface);
    keep(CreateOffenseReportForm());
    step(userInterface);
    keep(CreateVehicleEditorForm());
    step(userInterface);
    keep(CreateCICListForm());
    step(userInterface);
}

int RunOffenseProgram() {
    // Declared outside the try, so forms already created are still alive while the handler below
    // reports an exception.
    TStartupForms forms;
    try {
        ConfigureApplicationIdentity(os::ProgramFile(), ProgramParameters());
        frmSplash = new TfrmSplash();
        {
            core::HourglassGuard hourglass;
            frmSplash->ShowProgress();
            CreateStartupObjects(*frmSplash, QCoreApplication::instance(), forms);
        }
        // Shown from inside the loop, so that a refusal at login can end it.
        QMetaObject::invokeMethod(frmOFF, &QWidget::show, Qt::QueuedConnection);
        // The forms are popped one by one after the loop because a vector's own destruction
        // promises no order. The main window was stored first and so goes last.
        const int status = QApplication::exec();
        while (!forms.empty())
            forms.pop_back();
        return status;
    } catch (...) {
        ReportException(std::current_exception());
        return 1;
    }
}

QWidget* OffenseMainWindow() {
    return frmOFF;
}

void InstallOffenseWindows() {
    CreateOffenseReportForm.Install([]() -> QWidget* {
        frmOffenseReport = new TfrmOffenseReport();
        return frmOffenseReport;
    });
    // Dereferences the global when called, so the report form must exist by then; installing the
    // hook earlier is fine.
    ReportEditor.Install([]() -> IReportEditor& { return *frmOffenseReport; });
    // Reads frmOFF at each call instead of capturing it, so the answer is simply false while there
    // is no main window.
    TdtmOffense::DesktopMailOn.Install([] { return frmOFF && frmOFF->TervalaMailEnabled(); });
    TdtmOffense::SendDesktop.Install(SendDesktopThroughMainWindow);
}

int SendDesktopThroughMainWindow(const QString& To, const QString& Subject, int Priority,
                                 const QString& Message) {
    // The bridge takes the message before the priority, so the last two arguments change places in
    // the call below.
    ITervalaMail* mail = frmOFF ? frmOFF->TervalaMail() : nullptr;
    return mail && mail->SendDesktop(To, Subject, Message, Priority) ? 1 : 0;
}
