/*
 * Splits, joins and normalises Windows-form paths purely as text. Most of the splitting rests on
 * LastDelimiter: the path, folder and name functions cut at the index it returns, and the
 * extension functions work on the name cut that way. Its -1 for a path without a delimiter turns
 * into an empty folder part and a whole name, with no special case.
 */
#include "platform/core/WinPath.h"

#include <QStringList>

namespace {

qsizetype LastDelimiter(const QString& path, bool colonToo) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]) || (colonToo && path[i] == u':')) return i;
    return -1;
}

bool IsDriveLetterPath(const QString& path) {
    // Letters outside ASCII count as letters to QChar but cannot name a drive, hence the bound of
    // 128.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

bool IsUnc(const QString& path) {
    return path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]);
}

}  // namespace

bool IsPathDelimiter(QChar c) {
    return c == u'\\' || c == u'/';
}

QString ToBackslashes(const QString& path) {
    QString result = path;
    return result.replace(u'/', u'\\');
}

QString ExtractFileDrive(const QString& path) {
    if (IsDriveLetterPath(path)) return path.left(2);
    if (!IsUnc(path)) return {};
    // \\server\share: up to the delimiter after the share name.
    int delimiters = 0;
    // Starts past the two leading delimiters. \\srv\share\x is cut at its second further
    // delimiter, giving \\srv\share; \\srv\share has one and is returned whole; \\srv has none and
    // gives an empty drive.
    for (qsizetype i = 2; i < path.size(); ++i) {
        if (IsPathDelimiter(path[i]) && ++delimiters == 2) return path.left(i);
    }
    return delimiters == 1 ? path : QString();
}

QString ExtractFilePath(const QString& path) {
    return path.left(LastDelimiter(path, true) + 1);
}

QString ExtractFileDir(const QString& path) {
    const qsizetype i = LastDelimiter(path, true);
    if (i > 0 && IsPathDelimiter(path[i]) && path[i - 1] != u':' && !IsPathDelimiter(path[i - 1]))
        return path.left(i);
    return path.left(i + 1);
}

QString ExtractFileName(const QString& path) {
    return path.mid(LastDelimiter(path, true) + 1);
}

QString ExtractFileExt(const QString& path) {
    const QString name = ExtractFileName(path);
    // Searched in the name alone, so that a dot in a folder's name is not taken for an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString ChangeFileExt(const QString& path, const QString& ext) {
    const QString ext0 = ExtractFileExt(path);
    return path.left(path.size() - ext0.size()) + ext;
}

QString IncludeTrailingPathDelimiter(const QString& path) {
    if (!path.isEmpty() && IsPathDelimiter(path.back())) return path;
    return path + u'\\';
}

QString ExcludeTrailingPathDelimiter(const QString& path) {
    if (!path.isEmpty() && IsPathDelimiter(path.back())) return path.left(path.size() - 1);
    return path;
}

bool IsAbsoluteWinPath(const QString& path) {
    return IsUnc(path) || (IsDriveLetterPath(path) && path.size() >= 3 && IsPathDelimiter(path[2]));
}

QString CollapseWinPath(const QString& absolutePath) {
    const QString path = ToBackslashes(absolutePath);
    // Without a UNC start the first two characters are taken as the drive unchecked, so the path
    // has to be absolute.
    const QString root = IsUnc(path) ? ExtractFileDrive(path) : path.left(2);
    const bool trailing = path.endsWith(u'\\') && path.size() > root.size() + 1;
    QStringList parts;
    for (const QString& part : path.mid(root.size()).split(u'\\', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString result = root + u'\\' + parts.join(u'\\');
    if (trailing && !parts.isEmpty()) result += u'\\';
    return result;
}
