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

// A site's data is its users' alone: its owner and the group of the site
// folder read and write it, nobody else, whatever the umask. Its folders are
// 0770 and set-group-ID, so that what anyone makes in them later (SQLite's
// write-ahead log) takes their group; its files are 0660. Paths of this
// machine; false or -1 with errno set on failure.
//
// Gives a folder the mode of a site's folders.
bool SetGroupOnlyFolder(const QString& nativePath);
// Makes a folder in the group of the folder that holds it, with the mode of a
// site's folders. A folder that exists is left as it is.
bool MakeGroupOnlyFolder(const QString& nativePath);
// Creates a file that does not exist yet, 0660 in the group of its folder,
// and returns its descriptor (close-on-exec, opened with flags); on failure
// no file is left behind.
int CreateGroupOnlyFile(const QString& nativePath, int flags);
// Makes an empty file so, unless there is one.
bool MakeGroupOnlyFile(const QString& nativePath);

// Opens a file or address with the desktop's associated program.
bool ShellOpen(const QString& nativePathOrUrl);

}  // namespace os
