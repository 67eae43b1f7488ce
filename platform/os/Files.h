#pragma once

#include <QString>

// File operations that need more care than Qt's defaults give.
namespace os {

// The file-system type of a path of this machine as the kernel names it
// ("ext4", "nfs", "cifs", "smb2", "fuse", ...); empty when it cannot be told.
QString FileSystemType(const QString& nativePath);
bool IsNetworkFileSystem(const QString& fileSystemType);
// A Windows-form path on a share, a network drive or a network file system.
bool IsRemotePath(const QString& winPath);

// A folder of this user's own inside the temporary folder (mode 0700), made
// on first use. Raises Exception when a folder of that name exists and is not
// ours or is open to others, or when no drive of the drive table holds it.
// Drive form, with a trailing delimiter.
QString PrivateTempFolder();

// Copies source to a new file target, which must not exist yet and is never
// reached through a link; keeps the source's modification time and mode. On
// failure no partial copy is left behind. Paths of this machine.
bool CopyToNewFile(const QString& sourceNative, const QString& targetNative);

// Opens a file or address with the desktop's associated program.
bool ShellOpen(const QString& nativePathOrUrl);

}  // namespace os
