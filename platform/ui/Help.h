#pragma once

#include "platform/core/Hook.h"

#include <QString>

namespace ui {

// The application's help: a command and its data (HelpContextCommand with a
// context number). Task dialogs' Help buttons and the menus call it; the
// program's help handler fills it at start.
inline constexpr int HelpContextCommand = 1;
inline constexpr int HelpContentsCommand = 3;
extern core::Hook<bool(int command, qintptr data)> ApplicationHelp;

// The application's help file, set once the program knows its installation.
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& fileName);

}  // namespace ui
