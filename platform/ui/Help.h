#pragma once

#include "platform/core/Hook.h"

#include <QtGlobal>

namespace ui {

// The application's help: a command and its data (HelpContextCommand with a
// context number). Task dialogs' Help buttons and the menus call it; the
// program's help handler fills it at start.
inline constexpr int HelpContextCommand = 1;
extern core::Hook<bool(int command, qintptr data)> ApplicationHelp;

}  // namespace ui
