#include "platform/os/System.h"

#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <mutex>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace os {

namespace {
QString& ProgramFileSlot() {
    static QString file;
    return file;
}

struct StandInNames {
    QString userName;
    QString computerName;
};

StandInNames& StandIns() {
    static StandInNames names;
    return names;
}
}  // namespace

void SetProgramFile(const QString& argv0) {
    QString path = argv0;
    // A name without a slash was found by the shell through PATH, so it is looked up there again;
    // ./records, with a slash, is taken from the current folder. A name not found in PATH is
    // treated as relative too.
    if (!argv0.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(argv0);
        if (!found.isEmpty()) path = found;
    }
    ProgramFileSlot() = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path));
}

QString ProgramFile() {
    if (ProgramFileSlot().isEmpty()) {
        const QStringList args = QCoreApplication::arguments();
        SetProgramFile(args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first());
    }
    return ProgramFileSlot();
}

QString ProgramFileWinPath() {
    return DrivePath(ProgramFile());
}

void SetStandInNames(const QString& userName, const QString& computerName) {
    StandIns() = {userName, computerName};
}

QString UserName() {
    if (!StandIns().userName.isEmpty()) return StandIns().userName;
    // The account database is read once per effective user: every record lock
    // names its holder.
    static std::mutex mutex;
    // Keyed by the effective user, so a change of that user leads to a new lookup. An account
    // without an entry is kept as an empty name. The lock covers the cached pair and also
    // getpwuid, which returns a shared static record.
    static std::optional<uid_t> knownUser;
    static QString knownName;
    const uid_t user = geteuid();
    std::lock_guard lock(mutex);
    if (knownUser != user) {
        const passwd* entry = getpwuid(user);
        knownName = entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
        knownUser = user;
    }
    return knownName;
}

QString ComputerName() {
    if (!StandIns().computerName.isEmpty()) return StandIns().computerName;
    char buffer[256] = {};
    // One byte less than the buffer is offered, so a zero always ends the name even if it was cut.
    // For example, records-desk-0042.example.org loses its domain and then becomes
    // records-desk-00.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return QString::fromLocal8Bit(buffer).section(u'.', 0, 0).left(15);
}

QString TempFolder() {
    return IncludeTrailingPathDelimiter(DrivePath(QDir::tempPath()));
}

QString CreateTempFile(const QString& prefix) {
    const QString folder = QDir::tempPath();
    for (int attempt = 0; attempt < 65536; ++attempt) {
        const QString name = prefix +
                             QString::number(QRandomGenerator::global()->bounded(0x10000), 16)
                                 .rightJustified(4, u'0')
                                 .toUpper() +
                             QStringLiteral(".tmp");
        QFile file(folder + u'/' + name);
        // NewOnly makes the check for an existing file and its creation one step, so two processes
        // cannot both get the same name. A draw of 0x2f gives 002F; a name already taken leads to
        // another draw.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return DrivePath(file.fileName());
    }
    return {};
}

}  // namespace os
