#pragma once

#include <QString>
#include <vector>

namespace os {

// What a Windows version block said about a module. Linux executables carry
// none: our own program's record is compiled in; a shared library's version
// is the one its file name carries (libQt6Core.so.6.4.2 gives 6.4.2).
struct VersionInfo {
    QString productName;
    QString fileDescription;
    QString fileVersion;
    QString dataAccessMethod;
};

// The program's own record, which the About form, the splash and the login read.
const VersionInfo& ProgramVersion();
// The version of a module file (a path of this machine); empty when unknown.
QString FileVersionOf(const QString& nativePath);

struct LoadedModule {
    QString name;  // file name
    QString path;  // full path of this machine
};
// The program and every shared library loaded in the process.
std::vector<LoadedModule> LoadedModules();

}  // namespace os
