#include "tests/support/FakeDesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace test {

FakeDesktop::FakeDesktop(const QString& folder)
    : folder_(folder), savedPath_(qgetenv("PATH")), savedTmp_(qgetenv("TMPDIR")) {
    QDir().mkpath(folder_ + QStringLiteral("/bin"));
    QDir().mkpath(TempFolder());
    QFile opener(folder_ + QStringLiteral("/bin/xdg-open"));
    if (!opener.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write xdg-open");
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + QFile::encodeName(Log()) + "\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The desktop has a program for every kind of file.
    QFile types(folder_ + QStringLiteral("/bin/xdg-mime"));
    if (!types.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write xdg-mime");
    types.write("#!/bin/sh\ncase \"$2\" in filetype) echo application/octet-stream ;; "
                "default) echo viewer.desktop ;; esac\n");
    types.close();
    types.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder_ + QStringLiteral("/bin:")) + savedPath_);
    qputenv("TMPDIR", QFile::encodeName(TempFolder()));
}

FakeDesktop::~FakeDesktop() {
    qputenv("PATH", savedPath_);
    qputenv("TMPDIR", savedTmp_);
}

QString FakeDesktop::PrivateFolder() const {
    return TempFolder() + QStringLiteral("/tervala-%1").arg(geteuid());
}

QStringList FakeDesktop::Opened(int n) const {
    QDeadlineTimer deadline(10000);
    QStringList lines;
    while (!deadline.hasExpired()) {
        QFile log(Log());
        if (log.open(QIODevice::ReadOnly)) {
            lines = QString::fromLocal8Bit(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= n) break;
        }
        QThread::msleep(20);
    }
    return lines;
}

}  // namespace test
