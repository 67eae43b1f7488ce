#pragma once

#include <QString>

class QIcon;

// File-type icons, the temporary folder, names not yet taken and the removal
// of folder trees, for the attachments, the documents and the link-view
// commands. Paths are Windows-form; files are touched through os::NativePath.

// The icon of a file type: an existing ".ICO" file is its own icon; other
// names take the desktop's icon for the type their extension gives, else a
// theme icon for a few well-known extensions. 32 pixels large, 16 small; an
// output stays null when there is no icon (no icon theme, as when headless).
void GetFileTypeIcon(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon);

// The user's own temporary folder: mode 0700, refused when it is not ours or
// open to others.
QString GetTempFolder(bool WithDelimiter);

// A path that no file or folder takes yet: the name (in the temporary folder
// with the flag), else the name with " (2)", " (3)", ... before its
// extension. The name only picks the path: whoever creates the file creates
// it exclusively and takes the next number when another came first.
QString MakeUniqueFileName(const QString& Name, bool InTempFolder);
// The same for a folder, numbers after the name; the folder is created with
// its missing parents. Exception when it cannot be. With a trailing delimiter.
QString MakeUniqueFolder(const QString& Name, bool InTempFolder);

// Deletes the folder and everything in it; links are removed, never
// followed. False on any error, or when there is no such folder.
bool DeleteFolder(const QString& Path);

// The longest file name the file systems take, in bytes of UTF-8.
inline constexpr int MaxFileNameBytes = 255;
// The file name (no folder) with Suffix put before its extension, the part
// before the extension cut at a character boundary so that the whole takes
// at most MaxFileNameBytes.
QString FitFileName(const QString& Name, const QString& Suffix = QString());
