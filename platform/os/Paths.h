#pragma once

#include "platform/core/IniFile.h"
#include "platform/os/DriveTable.h"

#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

// Windows-form paths on this machine. The system's code works with drive
// letters and UNC shares; a path is converted only when a file is touched.
// Each component matches an existing entry in any letter case, the exact
// spelling first; a folder listed to match a name is listed again only when
// it changes.
namespace os {

// The folder of this machine that a Windows-form path names; empty when its
// drive or share is not in the drive table. The path is expanded first, as
// ExpandFileName does. Components that do not exist yet keep their spelling.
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

// What a file's or folder's status says of its contents: a write, rename,
// replacement or change of entries changes it, unless it falls within one
// tick of the file system's clock.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const;
};
// nullopt when nothing is at the path of this machine.
std::optional<FileStamp> StampOf(const QString& nativePath);
// Whether the stamp is old enough at readAt (CLOCK_REALTIME) that any later
// change shows in it; what was read from a file or folder changed more
// recently is not to be kept.
bool SettledBefore(const FileStamp& stamp, const timespec& readAt);

// The ini file at a Windows-form path; a missing file reads as an empty one.
// Read once per process and again whenever the file changes.
core::IniFile ReadIniFile(const QString& winPath);

}  // namespace os
