#include "platform/ui/Help.h"

namespace ui {

core::Hook<bool(int command, qintptr data)> ApplicationHelp("ApplicationHelp");

}  // namespace ui
