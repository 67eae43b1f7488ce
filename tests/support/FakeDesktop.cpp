/*
 * Puts shell scripts in place of the desktop's helper programs and points PATH and TMPDIR into a
 * test folder. The opener and mail scripts append to one log, which Opened polls. The environment
 * belongs to the whole process, so the object must live as long as the code that starts those
 * programs.
 */
#include "tests/support/FakeDesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <utility>

#include <unistd.h>

namespace test {

FakeDesktop::FakeDesktop(const QString& folder)
    : folder_(folder), savedPath_(qgetenv("PATH")), savedTmp_(qgetenv("TMPDIR")) {
    QDir().mkpath(folder_ + QStringLiteral("/bin"));
    QDir().mkpath(TempFolder());
    // The opener logs its argument, the mail composer "email" and its arguments.
    for (const auto& [program, prefix] : {std::pair{"xdg-open", ""}, std::pair{"xdg-email", "email "}}) {
        QFile script(folder_ + QStringLiteral("/bin/") + QLatin1String(program));
        if (!script.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write a script");
        // "$*" joins the arguments with spaces, so one call gives one line: xdg-email with a and b
        // logs "email a b".
        script.write(QByteArray("#!/bin/sh\nprintf '%s\\n' \"") + prefix + "$*\" >> " +
                     QFile::encodeName(Log()) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The desktop has a program for every kind of file.
    QFile types(folder_ + QStringLiteral("/bin/xdg-mime"));
    if (!types.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write xdg-mime");
    types.write("#!/bin/sh\ncase \"$2\" in filetype) echo application/octet-stream ;; "
                "default) echo viewer.desktop ;; esac\n");
    types.close();
    types.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The saved PATH follows the scripts' folder, so other programs are still found.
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

// On timeout the list is shorter than n, so callers must check its size. The log does not exist
// until a script first runs, hence a failed open only means trying again.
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
