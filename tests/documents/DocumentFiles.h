#pragma once

#include "documents/TvDocuments.h"
#include "platform/os/Paths.h"
#include "platform/os/ZipFile.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// Documents that write known bytes, small scripts for command documents,
// and the files a folder ends up holding.
namespace test {

class BytesDoc : public TTvDocument {
public:
    explicit BytesDoc(const QString& ADescription, QByteArray ABytes = "x",
                      QString AExtension = QStringLiteral(".pdf"))
        : bytes_(std::move(ABytes)), extension_(std::move(AExtension)) {
        SetDescription(ADescription);
    }
    QString GetDefaultExtension() const override { return extension_; }
    void WriteToFile(const QString& AFileName) override {
        QFile out(os::NativePath(AFileName));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes_) != bytes_.size())
            throw Exception(QStringLiteral("Cannot write ") + AFileName);
    }

private:
    QByteArray bytes_;
    QString extension_;
};

// Every file below a folder of this machine, relative, "/" between folders.
inline QStringList FilesIn(const QString& nativeFolder) {
    QStringList names;
    for (const os::ZipFileEntry& entry : os::FilesBelow(nativeFolder))
        names << entry.name;
    return names;
}

inline QByteArray ReadAll(const QString& nativeFile) {
    QFile file(nativeFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of the test's own with the desktop's fake opener and mailer and
// the temporary folder inside it; the temporary folders of documents go at
// the end.
class DocumentFolder {
public:
    DocumentFolder() = default;
    ~DocumentFolder() { DeleteTemporaryFolders(); }

    // A folder of this machine below the tree, made.
    QString Native(const QString& relative) const {
        QDir().mkpath(tree_.Path() + QStringLiteral("/out/") + relative);
        return tree_.Path() + QStringLiteral("/out/") + relative;
    }
    QString Win(const QString& relative) const { return os::DrivePath(Native(relative)); }
    // An executable shell script; its path of this machine.
    QString Script(const QString& name, const QByteArray& body) {
        const QString path = tree_.WriteFile(QStringLiteral("bin/") + name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString Root() const { return tree_.Path(); }
    const FakeDesktop& Desktop() const { return desktop_; }

private:
    TempTree tree_;
    FakeDesktop desktop_{tree_.Path() + QStringLiteral("/desktop")};
};

}  // namespace test
