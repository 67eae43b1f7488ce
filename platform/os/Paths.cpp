#include "platform/os/Paths.h"

#include "platform/core/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace os {

namespace {

// The folder for the root of a drive or share, and the rest of the path.
bool SplitRoot(const QString& absolute, QString& folder, QString& rest) {
    const DriveTable& table = DriveTable::Current();
    const QString root = ExtractFileDrive(absolute);
    if (root.isEmpty()) return false;
    rest = absolute.mid(root.size());
    if (root.startsWith(QLatin1String("\\\\"))) {
        const auto share = table.FindShare(root);
        if (!share) return false;
        folder = share->folder;
        return true;
    }
    const auto drive = table.FindDrive(root[0]);
    if (!drive || drive->kind == DriveKind::None) return false;
    if (drive->kind != DriveKind::Network) {
        folder = drive->folder;
        return true;
    }
    // A network drive stands for its share, possibly a folder within it.
    QString shareRest;
    if (!SplitRoot(drive->share, folder, shareRest)) return false;
    rest = shareRest + u'\\' + rest;
    return true;
}

// Exact spelling first, then any letter case; entries sorted so the choice is stable.
QString MatchEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + u'/' + name)) return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

bool IsUnder(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/")) return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

}  // namespace

QString NativePath(const QString& winPath) {
    if (winPath.isEmpty()) return {};
    QString folder, rest;
    if (!SplitRoot(ExpandFileName(winPath), folder, rest)) return {};
    QString path = folder;
    bool matching = true;
    for (const QString& part : rest.split(u'\\', Qt::SkipEmptyParts)) {
        QString entry;
        if (matching) {
            entry = MatchEntry(path, part);
            matching = !entry.isEmpty();
        }
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + (matching ? entry : part);
    }
    return path;
}

QString DrivePath(const QString& nativePath) {
    const QString path = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(nativePath));
    const DriveTable& table = DriveTable::Current();
    QString bestRoot;
    QString bestFolder;
    auto consider = [&](const QString& root, const QString& folder) {
        if (IsUnder(path, folder) && (bestRoot.isEmpty() || folder.size() > bestFolder.size())) {
            bestRoot = root;
            bestFolder = folder;
        }
    };
    // Letters before shares, so that a mapped drive wins over its own share.
    for (const Drive& d : table.Drives()) {
        const QString root = QString(d.letter) + u':';
        if (d.kind != DriveKind::Network)
            consider(root, d.folder);
        else if (const QString folder = NativePath(root + u'\\'); !folder.isEmpty())
            consider(root, QDir::cleanPath(folder));
    }
    for (const Share& s : table.Shares())
        consider(s.unc, s.folder);
    if (bestRoot.isEmpty()) return ToBackslashes(path);
    QString rest = path.mid(bestFolder == QLatin1String("/") ? 1 : bestFolder.size());
    if (rest.startsWith(u'/')) rest.remove(0, 1);
    return bestRoot + u'\\' + ToBackslashes(rest);
}

bool FileExists(const QString& winPath) {
    const QFileInfo info(NativePath(winPath));
    return !winPath.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& winPath) {
    const QFileInfo info(NativePath(winPath));
    return !winPath.isEmpty() && info.isDir();
}

bool ForceDirectories(const QString& winPath) {
    const QString native = NativePath(winPath);
    return !native.isEmpty() && QDir().mkpath(native);
}

DriveKind GetDriveType(QChar letter) {
    const auto drive = DriveTable::Current().FindDrive(letter);
    return drive ? drive->kind : DriveKind::None;
}

QString GetCurrentDir() {
    return ExcludeTrailingPathDelimiter(DrivePath(QDir::currentPath()));
}

QString ExpandFileName(const QString& winPath) {
    const QString path = ToBackslashes(winPath);
    if (IsAbsoluteWinPath(path)) return CollapseWinPath(path);
    const QString current = GetCurrentDir();
    if (path.startsWith(u'\\')) return CollapseWinPath(ExtractFileDrive(current) + path);
    if (path.size() >= 2 && path[1] == u':')  // drive-relative: taken from its root
        return CollapseWinPath(path.left(2) + u'\\' + path.mid(2));
    return CollapseWinPath(current + u'\\' + path);
}

QString ExpandUNCFileName(const QString& winPath) {
    const QString expanded = ExpandFileName(winPath);
    if (expanded.size() < 2 || expanded[1] != u':') return expanded;
    const auto drive = DriveTable::Current().FindDrive(expanded[0]);
    if (!drive || drive->kind != DriveKind::Network) return expanded;
    return CollapseWinPath(drive->share + u'\\' + expanded.mid(2));
}

core::IniFile ReadIniFile(const QString& winPath) {
    const QString native = NativePath(winPath);
    return native.isEmpty() ? core::IniFile() : core::IniFile::Load(native);
}

}  // namespace os
