/*
 * Defines the hook for help requests and keeps the help file name in a function-local static,
 * empty until set.
 */
#include "platform/ui/Help.h"

namespace ui {

core::Hook<bool(int command, qintptr data)> ApplicationHelp("ApplicationHelp");

namespace {
QString& HelpFile() {
    static QString file;
    return file;
}
}  // namespace

QString ApplicationHelpFile() {
    return HelpFile();
}

void SetApplicationHelpFile(const QString& fileName) {
    HelpFile() = fileName;
}

}  // namespace ui
