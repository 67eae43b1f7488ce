#pragma once

#include "platform/core/IniFile.h"
#include "platform/os/DriveTable.h"

#include <QString>

// Windows-form paths on this machine. The system's code works with drive
// letters and UNC shares; a path is converted only when a file is touched.
// Each component matches an existing entry in any letter case, the exact
// spelling first.
namespace os {

// The folder of this machine that a Windows-form path names; empty when its
// drive or share is not in the drive table. Components that do not exist yet
// keep their spelling.
QString NativePath(const QString& winPath);
// The Windows-form path of a path of this machine: the drive whose folder is the
// longest prefix gives the letter, else a share; otherwise the path with backslashes.
QString DrivePath(const QString& nativePath);

bool FileExists(const QString& winPath);
bool DirectoryExists(const QString& winPath);
bool ForceDirectories(const QString& winPath);
DriveKind GetDriveType(QChar letter);

// The current folder in drive form, without a trailing delimiter.
QString GetCurrentDir();
// Absolute against the current folder, "." and ".." resolved, backslashes.
QString ExpandFileName(const QString& winPath);
// ExpandFileName, with a mapped network drive turned into its share.
QString ExpandUNCFileName(const QString& winPath);

// The ini file at a Windows-form path; a missing file reads as an empty one.
core::IniFile ReadIniFile(const QString& winPath);

}  // namespace os
