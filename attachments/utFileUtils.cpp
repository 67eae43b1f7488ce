/*
 * Finds icons for file types, picks or claims names that are still free, and removes folder trees.
 * Paths stay in Windows form until os::NativePath converts them for a system call. Both
 * unique-name functions test numbered candidates with Taken and limit names in UTF-8 bytes; the
 * file variant only returns a path, while the folder variant claims its path with mkdir.
 */
#include "attachments/utFileUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/FileTypeIcons.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <sys/stat.h>

namespace {

// Theme icons in place of the shell library's icons of well-known extensions.
const std::pair<const char*, const char*> WellKnownIcons[] = {
    {".DOC", "x-office-document"},        {".EXE", "application-x-executable"},
    {".COM", "application-x-executable"}, {".HLP", "help-contents"},
    {".INI", "text-x-generic"},           {".INF", "text-x-generic"},
    {".TXT", "text-x-generic"},           {".BAT", "text-x-script"},
    {".DLL", "application-x-sharedlib"},  {".SYS", "application-x-sharedlib"},
    {".VBX", "application-x-sharedlib"},  {".OCX", "application-x-sharedlib"},
    {".VXD", "application-x-sharedlib"},  {".FON", "font-x-generic"},
    {".TTF", "font-x-generic"},           {".FOT", "font-x-generic"},
};

QIcon TypeIcon(const QString& FileName) {
    const QString ext = ExtractFileExt(FileName).toUpper();
    if (ext == QLatin1String(".ICO") && os::FileExists(FileName)) {
        const QIcon own(os::NativePath(FileName));
        if (!own.pixmap(16).isNull()) return own;
    }
    if (QIcon icon = os::FileTypeIcon(ExtractFileName(FileName)); !icon.isNull()) return icon;
    for (const auto& [extension, themeName] : WellKnownIcons)
        if (ext == QLatin1String(extension)) return QIcon::fromTheme(QLatin1String(themeName));
    return {};
}

QIcon Sized(const QIcon& icon, int size) {
    // A non-null icon may still have nothing to draw; it becomes a null icon here, so that callers
    // can rely on isNull.
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(size);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// A file, a folder or a link of that path exists; links are not followed.
bool Taken(const QString& winPath) {
    const QString native = os::NativePath(winPath);
    struct stat info {};
    // lstat makes a dangling link count as taken. A path that maps nowhere counts as free, which
    // ends MakeUniqueFileName's loop and leaves the failure to whoever creates the file.
    return !native.isEmpty() && lstat(QFile::encodeName(native).constData(), &info) == 0;
}

// The text's first characters that take at most bytes of UTF-8.
QString CutToBytes(const QString& text, qsizetype bytes) {
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and kept as one step, or the cut could leave half a
        // character. With 5 bytes, "aé€" gives "aé": 1 and 2 bytes fit, and the 3 of "€" exceed
        // the 2 left.
        const qsizetype step = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = QStringView(text).mid(end, step).toUtf8().size();
        if (size > bytes) break;
        bytes -= size;
        end += step;
    }
    return text.left(end);
}

QString FirstCandidate(const QString& Name, bool InTempFolder) {
    return InTempFolder ? GetTempFolder(true) + Name : Name;
}

QString Numbered(int n) {
    return QStringLiteral(" (%1)").arg(n);
}

}  // namespace

void GetFileTypeIcon(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon) {
    const QIcon icon = TypeIcon(FileName);
    if (LargeIcon) *LargeIcon = Sized(icon, 32);
    if (SmallIcon) *SmallIcon = Sized(icon, 16);
}

QString GetTempFolder(bool WithDelimiter) {
    const QString folder = os::PrivateTempFolder();
    return WithDelimiter ? folder : ExcludeTrailingPathDelimiter(folder);
}

QString FitFileName(const QString& Name, const QString& Suffix) {
    QString ext = ExtractFileExt(Name);
    // An extension that cannot fit beside the suffix is treated as part of the base, so that it
    // can be cut too.
    if ((Suffix + ext).toUtf8().size() > MaxFileNameBytes) ext.clear();
    const QString base = Name.left(Name.size() - ext.size());
    // For 254 ASCII letters plus ".txt" and the suffix " (2)", 255 - 8 leaves 247 letters, and the
    // result takes exactly 255 bytes.
    return CutToBytes(base, MaxFileNameBytes - (Suffix + ext).toUtf8().size()) + Suffix + ext;
}

QString MakeUniqueFileName(const QString& Name, bool InTempFolder) {
    const QString first = FirstCandidate(Name, InTempFolder);
    const QString folder = ExtractFilePath(first);
    const QString name = ExtractFileName(first);
    QString candidate = folder + FitFileName(name);
    // Numbers start at 2 because the plain name was tried first; each candidate is built from the
    // original name, so suffixes do not pile up.
    for (int n = 2; Taken(candidate); ++n)
        candidate = folder + FitFileName(name, Numbered(n));
    return candidate;
}

QString MakeUniqueFolder(const QString& Name, bool InTempFolder) {
    const QString first =
        ExcludeTrailingPathDelimiter(os::ExpandFileName(FirstCandidate(Name, InTempFolder)));
    const QString parent = ExtractFilePath(first);
    const QString name = ExtractFileName(first);
    if (!os::ForceDirectories(parent))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(parent));
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : Numbered(n);
        const QString candidate =
            parent + CutToBytes(name, MaxFileNameBytes - suffix.toUtf8().size()) + suffix;
        if (Taken(candidate)) continue;
        // Another process may take the name between the look and the mkdir.
        if (mkdir(QFile::encodeName(os::NativePath(candidate)).constData(), 0777) == 0)
            return IncludeTrailingPathDelimiter(candidate);
        // Only a name taken meanwhile is worth the next number; an error such as a missing
        // permission would recur and keep the loop running.
        if (errno != EEXIST)
            throw Exception(QStringLiteral("Cannot create the folder %1: %2")
                                .arg(candidate, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

bool DeleteFolder(const QString& Path) {
    // With a trailing delimiter a link would be resolved to its folder, and the check below would
    // no longer refuse it.
    const QString native = os::NativePath(ExcludeTrailingPathDelimiter(Path));
    if (native.isEmpty()) return false;
    const std::filesystem::path path(QFile::encodeName(native).toStdString());
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return false;
    // remove_all returns the largest uintmax_t on failure, which is above zero, so the error code
    // has to be tested too.
    return std::filesystem::remove_all(path, error) > 0 && !error;
}
