#include "platform/db/SessionFile.h"

#include "platform/core/Exceptions.h"
#include "platform/os/Files.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace db {

namespace {

const QString kSuffix = QStringLiteral(".session");
const QString kTemporarySuffix = QStringLiteral(".tmp");

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString RandomId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

[[noreturn]] void Refuse(const QString& what, const QString& path) {
    throw EDatabaseError(QStringLiteral("Cannot %1 the session file %2: %3")
                             .arg(what, QDir::toNativeSeparators(path),
                                  QString::fromLocal8Bit(std::strerror(errno))));
}

// Whether another open file description holds a lock on the file; errors count
// as held.
bool IsLocked(const QString& path) {
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;
    struct flock probe {};
    probe.l_type = F_RDLCK;  // conflicts with the holder's write lock
    probe.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// The names of the folder's files that end in the suffix, unsorted. Every
// session's start visits the folder: a name filter would compile a pattern
// each time.
QStringList NamesEndingIn(const QString& folder, const QString& suffix) {
    QStringList names;
    for (QDirIterator files(folder, QDir::Files); files.hasNext();) {
        files.next();
        if (files.fileName().endsWith(suffix)) names << files.fileName();
    }
    return names;
}

bool SyncFolder(const QString& folder) {
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

QString SessionFile::PathOf(const QString& folder, const QString& id) {
    return folder + u'/' + id + kSuffix;
}

SessionFile::SessionFile(const QString& folder) {
    for (;;) {
        const QString id = RandomId();
        const QString temporary = folder + u'/' + id + kTemporarySuffix;
        const QString visible = PathOf(folder, id);
        // Readable by every user of the site, so that their liveness tests can
        // open it, and by nobody else.
        const int fd = os::CreateGroupOnlyFile(temporary, O_RDWR | O_NOCTTY);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Refuse(QStringLiteral("create"), temporary);
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(Native(temporary).constData());
            errno = error;
            Refuse(QStringLiteral("lock"), temporary);
        }
        // Visible only now, already locked; never over another session's file.
        if (::renameat2(AT_FDCWD, Native(temporary).constData(), AT_FDCWD,
                        Native(visible).constData(), RENAME_NOREPLACE) == 0) {
            // Durable before any row can name the session: after a power loss,
            // a row that survived always finds its (unlocked) file.
            if (!SyncFolder(folder)) {
                const int error = errno;
                ::unlink(Native(visible).constData());
                ::close(fd);
                errno = error;
                Refuse(QStringLiteral("sync the folder of"), visible);
            }
            folder_ = folder;
            id_ = id;
            fd_ = fd;
            return;
        }
        const int error = errno;
        ::close(fd);
        if (error == ENOENT || error == EEXIST) {
            // A sweep took our temporary file before we locked it, or the id
            // exists: start again under a new id.
            ::unlink(Native(temporary).constData());
            continue;
        }
        ::unlink(Native(temporary).constData());
        errno = error;
        Refuse(QStringLiteral("publish"), visible);
    }
}

SessionFile::~SessionFile() {
    if (!keep_) ::unlink(Native(PathOf(folder_, id_)).constData());
    ::close(fd_);
}

bool SessionFile::IsAlive(const QString& folder, const QString& id) {
    return IsAlive(PathOf(folder, id));
}

bool SessionFile::IsAlive(const QString& path) {
    return IsLocked(path);
}

QStringList SessionFile::Ids(const QString& folder) {
    QStringList ids;
    for (const QString& name : NamesEndingIn(folder, kSuffix)) ids << name.chopped(kSuffix.size());
    return ids;
}

void SessionFile::RemoveAbandoned(const QString& folder) {
    for (const QString& name : NamesEndingIn(folder, kTemporarySuffix)) {
        const QString path = folder + u'/' + name;
        if (!IsLocked(path)) ::unlink(Native(path).constData());
    }
}

void SessionFile::Remove(const QString& folder, const QString& id) {
    ::unlink(Native(PathOf(folder, id)).constData());
}

void SessionFile::MakeFolder(const QString& folder) {
    if (!os::MakeGroupOnlyFolder(folder)) Refuse(QStringLiteral("make the folder of"), folder);
}

}  // namespace db
