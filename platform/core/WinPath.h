#pragma once

#include <QString>

// The runtime library's file-name routines over Windows-form paths (drive
// letter or UNC share, backslashes). The system's code keeps seeing such paths;
// '/' is read as '\'. Nothing here touches the disk (see platform/os).

bool IsPathDelimiter(QChar c);                  // '\' or '/'
QString ToBackslashes(const QString& path);     // every '/' as '\'
QString ExtractFileDrive(const QString& path);  // "C:" or "\\server\share", else empty
QString ExtractFilePath(const QString& path);   // up to and including the last '\' or ':'
QString ExtractFileDir(const QString& path);    // the same without a trailing '\' (not at a root)
QString ExtractFileName(const QString& path);
QString ExtractFileExt(const QString& path);  // with the dot
QString ChangeFileExt(const QString& path, const QString& ext);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);
// An absolute Windows-form path: a drive letter and ":\", or a UNC share.
bool IsAbsoluteWinPath(const QString& path);
// Backslashes throughout, "." and ".." resolved, doubled delimiters removed;
// ".." never climbs above the drive or share.
QString CollapseWinPath(const QString& absolutePath);
