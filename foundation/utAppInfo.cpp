/*
 * Creates the application-information object on first use and looks up the computer's name and
 * module files; a null address goes straight to the program's own path, while any other is
 * resolved through dladdr.
 */
#include "foundation/utAppInfo.h"

#include "platform/os/Paths.h"
#include "platform/os/System.h"

#include <dlfcn.h>

TTvApplicationInfo& TvApplicationInfo() {
    static TTvApplicationInfo info;
    return info;
}

QString GetComputerNameStr() {
    const QString name = os::ComputerName();
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QString GetModuleFileNameStr(const void* addressInModule) {
    if (!addressInModule) return os::ProgramFileWinPath();
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    return os::DrivePath(QString::fromLocal8Bit(info.dli_fname));
}

QString GetThisModuleFileName() {
    return GetModuleFileNameStr(nullptr);
}
