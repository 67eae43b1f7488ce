#pragma once

namespace ui {

// Installs the Qt side of the platform: the dialog service, the hourglass and
// buttons that act on their keys at once.
// The program's entry calls it once the application object exists; tests call it too.
void InstallUi();

}  // namespace ui
