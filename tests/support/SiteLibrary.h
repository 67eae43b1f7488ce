#pragma once

#include "foundation/utConfigInfo.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace test {

// Copies a built library into the site's library folder under its file name.
inline void PlaceLibrary(const QString& built, const QString& fileName) {
    const QString file = os::NativePath(GetLibFolder() + fileName);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    if (!QFile::copy(built, file))
        throw std::runtime_error("a library could not be copied into the site");
}

}  // namespace test
