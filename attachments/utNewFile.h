#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The message of errno, as the system gives it.
QString SystemErrorText();
// A Windows-form path as the file system's bytes; empty when it maps nowhere.
QByteArray NativeFileName(const QString& winPath);

// A file written anew: created exclusively with mode 0600, never through a
// link and never over another file, and removed again unless it is put in
// its place.
class NewFile {
public:
    // At MakeUniqueFileName(name, inTempFolder), taking the next number when
    // another process took the name meanwhile.
    static NewFile Unique(const QString& name, bool inTempFolder);
    // A file of a passing name in the target's folder, to replace the target.
    static NewFile Beside(const QString& target);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile();

    void Write(const char* data, qint64 size);
    // Leaves the file where it is with the mode; its name.
    QString Keep(mode_t mode);
    // Puts the file in the target's place.
    void Replace(const QString& target);

private:
    NewFile(QString path, QByteArray native, int fd);
    [[noreturn]] static void CannotCreate(const QString& path);

    QString path_;
    QByteArray native_;
    int fd_ = -1;
    bool placed_ = false;
};
