#include "platform/os/Paths.h"

#include "platform/core/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sys/stat.h>
#include <algorithm>
#include <ctime>
#include <optional>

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

// What was read from files, by path, kept while each file's stamp stays and
// given again without reading it. Small: cleared whole when full.
template <typename Contents>
class StampedCache {
public:
    template <typename Read>
    Contents Get(const QString& nativePath, Read read) {
        const std::optional<FileStamp> before = StampOf(nativePath);
        if (before) {
            const QMutexLocker lock(&mutex_);
            const auto kept = entries_.constFind(nativePath);
            if (kept != entries_.constEnd() && kept->stamp == *before) return kept->contents;
        }
        timespec readAt{};
        clock_gettime(CLOCK_REALTIME, &readAt);
        Contents contents = read();
        if (before && SettledBefore(*before, readAt) && StampOf(nativePath) == before) {
            const QMutexLocker lock(&mutex_);
            if (entries_.size() >= MaxEntries) entries_.clear();
            entries_.insert(nativePath, {*before, contents});
        }
        return contents;
    }

private:
    static constexpr qsizetype MaxEntries = 256;
    struct Entry {
        FileStamp stamp;
        Contents contents;
    };
    QMutex mutex_;
    QHash<QString, Entry> entries_;
};

// Finding an entry in any letter case lists its folder; the listing is
// kept while the folder stays as it was.
QStringList FolderEntries(const QString& folder) {
    static StampedCache<QStringList> listings;
    return listings.Get(folder, [&] {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    });
}

// Exact spelling first, then any letter case; entries sorted so the choice is stable.
QString MatchEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + u'/' + name)) return name;
    for (const QString& entry : FolderEntries(folder))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// A Windows-form path split into the folder of its drive or share and the
// parts below it, and the path of this machine it names when every part is
// spelled as it exists.
struct Spelling {
    QString folder;
    QStringList parts;
    QString exact;
};

std::optional<Spelling> SpellingOf(const QString& winPath) {
    QString folder, rest;
    if (!SplitRoot(ExpandFileName(winPath), folder, rest)) return std::nullopt;
    Spelling spelling{folder, rest.split(u'\\', Qt::SkipEmptyParts), {}};
    spelling.exact =
        folder +
        (folder.endsWith(u'/') || spelling.parts.isEmpty() ? QString() : QStringLiteral("/")) +
        spelling.parts.join(u'/');
    return spelling;
}

// The spelling of an absolute path depends on nothing but the drive table,
// so it is worked out once per path and table.
std::optional<Spelling> KeptSpellingOf(const QString& winPath) {
    if (!IsAbsoluteWinPath(winPath)) return SpellingOf(winPath);
    static QMutex mutex;
    static quint64 generation = 0;
    static QHash<QString, std::optional<Spelling>> kept;
    const quint64 current = DriveTable::Generation();
    const QMutexLocker lock(&mutex);
    if (generation != current || kept.size() >= 1024) {
        kept.clear();
        generation = current;
    }
    auto found = kept.constFind(winPath);
    if (found == kept.constEnd()) found = kept.insert(winPath, SpellingOf(winPath));
    return *found;
}

bool IsUnder(const QString& path, const QString& folder) {
    if (folder == QLatin1String("/")) return path.startsWith(u'/');
    return path == folder || path.startsWith(folder + u'/');
}

}  // namespace

QString NativePath(const QString& winPath) {
    if (winPath.isEmpty()) return {};
    const std::optional<Spelling> spelling = KeptSpellingOf(winPath);
    if (!spelling) return {};
    if (!spelling->parts.isEmpty() && QFileInfo::exists(spelling->exact)) return spelling->exact;
    QString path = spelling->folder;
    bool matching = true;
    for (const QString& part : spelling->parts) {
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

std::optional<FileStamp> StampOf(const QString& nativePath) {
    struct stat st {};
    if (::stat(QFile::encodeName(nativePath).constData(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The file system's clock ticks in up to two seconds (FAT).
bool SettledBefore(const FileStamp& stamp, const timespec& readAt) {
    constexpr time_t SettleSeconds = 3;
    return std::max(stamp.modified.tv_sec, stamp.changed.tv_sec) + SettleSeconds < readAt.tv_sec;
}

bool FileStamp::operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

core::IniFile ReadIniFile(const QString& winPath) {
    const QString native = NativePath(winPath);
    if (native.isEmpty()) return {};
    static StampedCache<core::IniFile> files;
    return files.Get(native, [&] { return core::IniFile::Load(native); });
}

}  // namespace os
