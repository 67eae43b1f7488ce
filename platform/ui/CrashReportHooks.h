#pragma once

#include "platform/os/CrashReporter.h"

#include <QByteArray>

namespace ui {

// Fills the crash reporter's hooks: the dialog (through the dialog service),
// the screenshot of the active window and the active form and control.
void InstallCrashReportHooks();

// The active window as PNG; empty when no window is shown.
QByteArray ActiveWindowScreenshot();
// The active window and focused control; a password-mode edit by class only.
os::ActiveControlInfo ActiveControl();

}  // namespace ui
