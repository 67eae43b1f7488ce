/*
 * Answers where a path lives and creates files and folders with controlled access. Windows-form
 * paths are translated to native ones before the file system is asked. The creating functions
 * start with owner-only permissions, set group or times on the new object, and widen the mode
 * last; most failures remove what was begun. The group-only functions report through errno, which
 * they preserve across their cleanup.
 */
#include "platform/os/Files.h"

#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace os {

QString FileSystemType(const QString& nativePath) {
    QString existing = nativePath;
    // Climbs to the nearest existing ancestor, so a file yet to be created gets the type of the
    // place it would go to: "/mnt/new/a" is judged by "/mnt" when "new" is missing.
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    return storage.isValid() ? QString::fromLatin1(storage.fileSystemType()) : QString();
}

bool IsNetworkFileSystem(const QString& type) {
    const QString t = type.toLower();
    // The prefixes take in variants such as nfs4, smb3 and fuse.sshfs; every type beginning with
    // fuse counts as network.
    return t.startsWith(QLatin1String("nfs")) || t == QLatin1String("cifs") ||
           t.startsWith(QLatin1String("smb")) || t.startsWith(QLatin1String("fuse")) ||
           t == QLatin1String("9p") || t == QLatin1String("afs") || t == QLatin1String("ceph") ||
           t == QLatin1String("glusterfs");
}

bool IsRemotePath(const QString& winPath) {
    const QString expanded = ExpandFileName(winPath);
    // UNC paths and network drives are settled by form and table; a fixed drive can still lie on a
    // network mount, which the last test finds.
    if (expanded.startsWith(QLatin1String("\\\\"))) return true;
    if (GetDriveType(expanded[0]) == DriveKind::Network) return true;
    const QString native = NativePath(expanded);
    return !native.isEmpty() && IsNetworkFileSystem(FileSystemType(native));
}

QString PrivateTempFolder() {
    const QString folder = QDir::tempPath() + QStringLiteral("/tervala-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is accepted here because the checks below decide whether it may be used.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(folder));
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test. The mask 0077 rejects permission bits for group or others.
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 0077) != 0)
        throw Exception(QStringLiteral("The folder %1 belongs to someone else or is open to others")
                            .arg(folder));
    // A folder outside every drive has no drive form that leads back to it.
    const QString drivePath = DrivePath(folder);
    if (NativePath(drivePath) != folder)
        throw Exception(
            QStringLiteral("The temporary folder %1 lies on no drive of the drive table")
                .arg(folder));
    return IncludeTrailingPathDelimiter(drivePath);
}

// Copies content, times and permission bits to a file that must not exist yet. An existing target
// makes the open fail, and since out is then -1 it is not deleted.
bool CopyToNewFile(const QString& sourceNative, const QString& targetNative) {
    const QByteArray target = QFile::encodeName(targetNative);
    const int in = open(QFile::encodeName(sourceNative).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    const int out =
        fstat(in, &info) == 0
            ? open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
            : -1;
    bool ok = out >= 0;
    char buffer[4096];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n <= 0) {
            // 0 is the end of the source, a negative value a read error.
            ok = n == 0;
            break;
        }
        ok = write(out, buffer, static_cast<size_t>(n)) == n;
    }
    if (ok) {
        // Set after the last write, which would otherwise change the modification time again. The
        // mask 0777 leaves out set-user-ID, set-group-ID and sticky bits.
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ok = futimens(out, times) == 0 && fchmod(out, info.st_mode & 0777) == 0;
    }
    close(in);
    if (out >= 0) {
        // close stands first so that it runs even after a failure, and its own error counts
        // because some file systems report failed writes there.
        ok = close(out) == 0 && ok;
        if (!ok) unlink(target.constData());
    }
    return ok;
}

namespace {

// The set-group-ID bit makes new entries in the folder inherit its group.
constexpr mode_t GroupOnlyFolderMode = S_ISGID | 0770;
constexpr mode_t GroupOnlyFileMode = 0660;

// The group of the folder that holds a path; false with errno set.
bool FolderGroup(const QString& nativePath, gid_t& group) {
    struct stat folder {};
    if (stat(QFile::encodeName(QFileInfo(nativePath).absolutePath()).constData(), &folder) != 0)
        return false;
    group = folder.st_gid;
    return true;
}

}  // namespace

bool SetGroupOnlyFolder(const QString& nativePath) {
    return chmod(QFile::encodeName(nativePath).constData(), GroupOnlyFolderMode) == 0;
}

bool MakeGroupOnlyFolder(const QString& nativePath) {
    const QByteArray path = QFile::encodeName(nativePath);
    if (mkdir(path.constData(), 0700) != 0) {
        if (errno != EEXIST) return false;
        // An existing folder counts as success and keeps its group and mode.
        if (QFileInfo(nativePath).isDir()) return true;
        errno = ENOTDIR;
        return false;
    }
    gid_t group = 0;
    // The group first: changing it clears the set-group-ID bit.
    if (FolderGroup(nativePath, group) &&
        chown(path.constData(), static_cast<uid_t>(-1), group) == 0 &&
        SetGroupOnlyFolder(nativePath))
        return true;
    const int error = errno;
    rmdir(path.constData());
    errno = error;
    return false;
}

// The caller's flags supply the access mode. Returns an open descriptor that the caller must
// close, or -1 with errno set.
int CreateGroupOnlyFile(const QString& nativePath, int flags) {
    const QByteArray path = QFile::encodeName(nativePath);
    gid_t group = 0;
    if (!FolderGroup(nativePath, group)) return -1;
    const int fd = open(path.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat file {};
    // The group is settled before the mode opens the file to it, so the group that came with
    // creation never gains access by mistake.
    if (fstat(fd, &file) == 0 &&
        (file.st_gid == group || fchown(fd, static_cast<uid_t>(-1), group) == 0) &&
        fchmod(fd, GroupOnlyFileMode) == 0)
        return fd;
    const int error = errno;
    close(fd);
    unlink(path.constData());
    errno = error;
    return -1;
}

bool MakeGroupOnlyFile(const QString& nativePath) {
    const int fd = CreateGroupOnlyFile(nativePath, O_WRONLY);
    // A file that already exists is accepted unchanged.
    if (fd < 0) return errno == EEXIST;
    return close(fd) == 0;
}

// True means that xdg-open was started, not that it found a program for the target.
bool ShellOpen(const QString& nativePathOrUrl) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {nativePathOrUrl});
}

}  // namespace os
