#pragma once

#include "platform/core/Hook.h"

#include <memory>
#include <vector>

class QObject;
class QString;
class QWidget;
class TfrmSplash;

// Objects of later subsystems that start-up creates. main.cpp installs the
// subsystem's creator, or an explicit empty one (returning null) until the
// subsystem exists. Data modules belong to the owner given; a form creator
// hands its form (or null) to start-up, which deletes it at the end.
extern core::Hook<QObject*(QObject* owner)> CreateVolkeryDataModule;  // dtmVolkery
extern core::Hook<QObject*(QObject* owner)> CreateSRRDataModule;      // dtmSRR
extern core::Hook<QWidget*()> CreateOffenseReportForm;                // frmOffenseReport
extern core::Hook<QWidget*()> CreateVehicleEditorForm;                // frmOFF_VEH
// frmCICList; it registers its own after-login callback.
extern core::Hook<QWidget*()> CreateCICListForm;

// The forms start-up created, deleted in reverse order when the run ends.
using TStartupForms = std::vector<std::unique_ptr<QWidget>>;

// The fourteen splash steps and the creations between them; the data modules
// belong to owner. An exception leaves the sequence at its step.
void CreateStartupObjects(TfrmSplash& splash, QObject* owner, TStartupForms& forms);

// The main window, or null before it is made and after it is gone.
QWidget* OffenseMainWindow();

// The program's own windows behind the hooks that reach them: the report
// editor's creator and entries, and the main window's desktop-mail switch and
// its bridge's desktop messages.
void InstallOffenseWindows();

// A desktop message through the main window's mail bridge, in the offense
// module's order: 1 when the bridge sent it, 0 when it did not or there is
// no bridge.
int SendDesktopThroughMainWindow(const QString& To, const QString& Subject, int Priority,
                                 const QString& Message);

// The main block after unit initialisation: identity, splash, creation and
// the message loop, under one handler that hands an escaping exception to
// the crash reporter. The exit status of the run.
int RunOffenseProgram();
