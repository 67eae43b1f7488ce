/*
 * Supplies version details for the program and for the libraries loaded with it. The program's
 * record is fixed at compile time, while a library's version is read from its file name, never
 * from its contents. LoadedModules gives paths that FileVersionOf accepts.
 */
#include "platform/os/VersionInfo.h"

#include "platform/os/System.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <link.h>

namespace os {

const VersionInfo& ProgramVersion() {
    static const VersionInfo info{QStringLiteral("Tervala Records"),
                                  QStringLiteral("Offense Reports"),
                                  QStringLiteral(TERVALA_VERSION), QStringLiteral("SQLite")};
    return info;
}

QString FileVersionOf(const QString& nativePath) {
    if (QFileInfo(nativePath).canonicalFilePath() == QFileInfo(ProgramFile()).canonicalFilePath())
        return ProgramVersion().fileVersion;
    // The real file behind a link names the full version: libQt6Core.so.6 -> libQt6Core.so.6.4.2
    static const QRegularExpression suffix(QStringLiteral("\\.so\\.(\\d+(?:\\.\\d+)*)$"));
    // A file that does not exist has an empty canonical path, and a plain libfoo.so has no digits
    // after the suffix; both give an empty version.
    const QRegularExpressionMatch match = suffix.match(QFileInfo(nativePath).canonicalFilePath());
    return match.hasMatch() ? match.captured(1) : QString();
}

std::vector<LoadedModule> LoadedModules() {
    // The program is put in by hand, as the loader reports it with an empty name. The test for a
    // leading slash below drops that entry, and also the kernel's vDSO, which has no file.
    std::vector<LoadedModule> modules{{QFileInfo(ProgramFile()).fileName(), ProgramFile()}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const QString path = QString::fromLocal8Bit(info->dlpi_name);
            if (path.startsWith(u'/'))
                static_cast<std::vector<LoadedModule>*>(data)->push_back(
                    {QFileInfo(path).fileName(), path});
            // Zero lets the iteration go on; another value would end it at this module.
            return 0;
        },
        &modules);
    return modules;
}

}  // namespace os
