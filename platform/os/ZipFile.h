#pragma once

#include <QString>
#include <vector>

namespace os {

struct ZipFileEntry {
    QString name;        // relative, "/" between folders
    QString nativePath;  // the file it is read from
};

// Writes a zip file of the files, each streamed from disk and deflated, its
// name marked UTF-8, zip64 where sizes need it, every entry AES-256-encrypted
// with the password (none when it is empty). The archive is written beside
// the target and moved into place when whole: on failure, a file missing or
// changed included, there is no new archive and an earlier one stays as it
// was. Raises Exception saying what failed.
void ZipFiles(const std::vector<ZipFileEntry>& entries, const QString& nativeTarget,
              const QString& password);

// Every file below the folder, recursively, in name order, entries named by
// their path relative to it.
std::vector<ZipFileEntry> FilesBelow(const QString& nativeFolder);

}  // namespace os
