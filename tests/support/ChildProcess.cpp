#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cstring>
#include <map>
#include <string>

namespace test {

namespace {

constexpr char Flag[] = "--child=";
// Only a child that hangs is stopped; no test waits for this.
constexpr int HungChildMilliseconds = 180000;

std::map<std::string, ChildRoutine>& Routines() {
    static std::map<std::string, ChildRoutine> routines;
    return routines;
}

}  // namespace

bool RegisterChildRoutine(const char* name, ChildRoutine routine) {
    Routines()[name] = routine;
    return true;
}

std::optional<int> RunChildRoutineIfSelected(int& argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], Flag, sizeof Flag - 1) != 0) return std::nullopt;
    const auto found = Routines().find(argv[1] + sizeof Flag - 1);
    if (found == Routines().end()) return 2;
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
    return found->second(argc, argv);
}

ChildResult RunChild(const QString& name, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(HungChildMilliseconds, &process, &QProcess::kill);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QLatin1String(Flag) + name} + arguments);
    if (process.state() != QProcess::NotRunning) loop.exec();
    ChildResult result;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

}  // namespace test
