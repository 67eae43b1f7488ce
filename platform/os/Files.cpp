#include "platform/os/Files.h"

#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QDir>
#include <QProcess>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace os {

QString FileSystemType(const QString& nativePath) {
    QString existing = nativePath;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path();
    const QStorageInfo storage(existing);
    return storage.isValid() ? QString::fromLatin1(storage.fileSystemType()) : QString();
}

bool IsNetworkFileSystem(const QString& type) {
    const QString t = type.toLower();
    return t.startsWith(QLatin1String("nfs")) || t == QLatin1String("cifs") ||
           t.startsWith(QLatin1String("smb")) || t.startsWith(QLatin1String("fuse")) ||
           t == QLatin1String("9p") || t == QLatin1String("afs") || t == QLatin1String("ceph") ||
           t == QLatin1String("glusterfs");
}

bool IsRemotePath(const QString& winPath) {
    const QString expanded = ExpandFileName(winPath);
    if (expanded.startsWith(QLatin1String("\\\\"))) return true;
    if (GetDriveType(expanded[0]) == DriveKind::Network) return true;
    const QString native = NativePath(expanded);
    return !native.isEmpty() && IsNetworkFileSystem(FileSystemType(native));
}

QString PrivateTempFolder() {
    const QString folder = QDir::tempPath() + QStringLiteral("/tervala-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(folder));
    struct stat info {};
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
            ok = n == 0;
            break;
        }
        ok = write(out, buffer, static_cast<size_t>(n)) == n;
    }
    if (ok) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ok = futimens(out, times) == 0 && fchmod(out, info.st_mode & 0777) == 0;
    }
    close(in);
    if (out >= 0) {
        ok = close(out) == 0 && ok;
        if (!ok) unlink(target.constData());
    }
    return ok;
}

bool ShellOpen(const QString& nativePathOrUrl) {
    return QProcess::startDetached(QStringLiteral("xdg-open"), {nativePathOrUrl});
}

}  // namespace os
