/*
 * Creates files that vanish unless completed. Unique or Beside opens the file, Write fills it, and
 * Keep or Replace closes it and sets placed_; until then the destructor unlinks it, also when an
 * exception ends the work. Nothing can be written after Keep or Replace.
 */
#include "attachments/utNewFile.h"

#include "attachments/utFileUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray NativeFileName(const QString& winPath) {
    return QFile::encodeName(os::NativePath(winPath));
}

NewFile NewFile::Unique(const QString& name, bool inTempFolder) {
    for (;;) {
        const QString path = MakeUniqueFileName(name, inTempFolder);
        const QByteArray native = NativeFileName(path);
        const int fd = native.isEmpty()
                           ? -1
                           : open(native.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return NewFile(path, native, fd);
        // On EEXIST the next round finds the name taken and moves on to another number; other
        // errors would only repeat.
        if (native.isEmpty() || errno != EEXIST) CannotCreate(path);
    }
}

NewFile NewFile::Beside(const QString& target) {
    const QByteArray folder = NativeFileName(ExtractFilePath(target));
    QByteArray native = folder + "/.tervala-XXXXXX";
    // mkostemp writes the chosen name over the X's in native, which Replace and the destructor
    // need later.
    const int fd = folder.isEmpty() ? -1 : mkostemp(native.data(), O_CLOEXEC);
    if (fd < 0) CannotCreate(target);
    return NewFile(target, native, fd);
}

NewFile::NewFile(QString path, QByteArray native, int fd)
    : path_(std::move(path)), native_(std::move(native)), fd_(fd) {}

// The source is left with no descriptor and marked as placed, so its destructor touches nothing.
NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)),
      native_(std::move(other.native_)),
      fd_(std::exchange(other.fd_, -1)),
      placed_(std::exchange(other.placed_, true)) {}

NewFile::~NewFile() {
    if (fd_ >= 0) close(fd_);
    if (!placed_) unlink(native_.constData());
}

void NewFile::Write(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = write(fd_, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw Exception(
                QStringLiteral("Error writing file \"%1\": %2").arg(path_, SystemErrorText()));
        // write may take less than asked: 600 of 1000 bytes leave 400 for the next round.
        data += n;
        size -= n;
    }
}

QString NewFile::Keep(mode_t mode) {
    // fchmod needs the open descriptor. fd_ is already -1 when close runs, so the destructor does
    // not repeat a failed close.
    if (fchmod(fd_, mode) != 0 || close(std::exchange(fd_, -1)) != 0) CannotCreate(path_);
    placed_ = true;
    return path_;
}

void NewFile::Replace(const QString& target) {
    // A failed close skips the rename, so an existing target keeps its old content.
    if (close(std::exchange(fd_, -1)) != 0 ||
        rename(native_.constData(), NativeFileName(target).constData()) != 0)
        CannotCreate(target);
    placed_ = true;
}

void NewFile::CannotCreate(const QString& path) {
    throw Exception(QStringLiteral("Error creating file \"%1\": %2").arg(path, SystemErrorText()));
}
