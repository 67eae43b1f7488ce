// A document an outside program writes.
#include "documents/TvDocuments.h"
#include "documents/utCommandLine.h"
#include "foundation/utConfigInfo.h"
#include "platform/os/Paths.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Every occurrence of the reference, in any letter case, in one pass.
QString Substitute(QString AText, const QString& AReference, const QString& AValue) {
    for (qsizetype at = AText.indexOf(AReference, 0, Qt::CaseInsensitive); at >= 0;
         at = AText.indexOf(AReference, at + AValue.size(), Qt::CaseInsensitive))
        AText.replace(at, AReference.size(), AValue);
    return AText;
}

[[noreturn]] void NotCreated(const QString& AFileName) {
    throw Exception(QStringLiteral("Error creating file \"%1\"").arg(AFileName));
}

}  // namespace

void TTvCmdExecuteDoc::WriteToFile(const QString& AFileName) {
    const QString program = ResolveLibraryFile(FApplicationName);
    const QString native = os::NativePath(program);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        throw Exception(QStringLiteral("File not found: \"%1\"").arg(program));
    const QString target = os::NativePath(AFileName);
    // Split first, so that a value with blanks or quotes stays one argument.
    QStringList arguments;
    for (QString argument : SplitCommandLine(FCommandLine)) {
        for (const auto& [reference, value] : FSubstitutions)
            argument = Substitute(argument, reference, value);
        arguments << Substitute(argument, QStringLiteral("[FileName]"), target);
    }
    // Whether the program wrote the file is told by its being there.
    QFile::remove(target);

    QProcess process;
    process.setProgram(native);
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, which Cancel ends with everything it started.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted(-1)) {
        const int error = ::access(QFile::encodeName(native).constData(), X_OK) != 0 ? errno : ENOEXEC;
        throw Exception(QStringLiteral("Error executing command line \"%1\": %2")
                            .arg(arguments.join(u' '), QString::fromLocal8Bit(std::strerror(error))));
    }
    bool cancelled = false;
    const qint64 group = process.processId();
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    struct ProgramRunning {
        const TTvDocProgramEvent& event;
        ~ProgramRunning() {
            if (event) event({});
        }
    } running{FOnProgramRunning};
    if (FOnProgramRunning)
        FOnProgramRunning([&cancelled, group] {
            cancelled = true;
            ::kill(-static_cast<pid_t>(group), SIGKILL);
        });
    if (process.state() != QProcess::NotRunning) loop.exec();
    if (cancelled || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !QFileInfo::exists(target)) {
        // What a failed or stopped program left is no document.
        QFile::remove(target);
        NotCreated(AFileName);
    }
}
