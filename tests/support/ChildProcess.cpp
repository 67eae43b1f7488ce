/*
 * Runs named routines in a second copy of the running executable. Registrars fill one map by name;
 * in the child, the first argument picks the routine from it. The parent either exchanges lines
 * with the child through ChildProcess or runs it to its end with RunChild, and both build their
 * command line from the same flag that the child parses.
 */
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace test {

namespace {

constexpr char Flag[] = "--child=";
// Generous: a child that says nothing for this long has hung.
constexpr int LineWaitMs = 60000;
// Only a child that hangs is stopped (and fails its test); no test waits for this.
constexpr int HungChildMs = 180000;

// The map is made on first use, because registrars in other source files may run during static
// initialisation in any order. A name registered twice keeps the later routine.
std::map<std::string, std::variant<ChildRoutine, ChildMainRoutine>>& Routines() {
    static std::map<std::string, std::variant<ChildRoutine, ChildMainRoutine>> routines;
    return routines;
}

QStringList ChildCommandLine(const QString& routine, const QStringList& arguments) {
    return QStringList{QLatin1String(Flag) + routine} + arguments;
}

}  // namespace

ChildRoutineRegistrar::ChildRoutineRegistrar(const char* name, ChildRoutine routine) {
    Routines()[name] = routine;
}

ChildRoutineRegistrar::ChildRoutineRegistrar(const char* name, ChildMainRoutine routine) {
    Routines()[name] = routine;
}

std::optional<int> RunChildRoutineIfSelected(int& argc, char** argv) {
    // sizeof Flag counts the closing null, so the prefix is 8 characters long and "--child=crash"
    // selects "crash".
    if (argc < 2 || std::strncmp(argv[1], Flag, sizeof Flag - 1) != 0) return std::nullopt;
    const auto found = Routines().find(argv[1] + sizeof Flag - 1);
    if (found == Routines().end()) {
        std::fprintf(stderr, "no child routine %s\n", argv[1] + sizeof Flag - 1);
        return 2;
    }
    // argv[argc] is null, so the last pass moves the terminator down too: program, flag, a, null
    // with argc 3 becomes program, a, null with argc 2.
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];  // the flag goes
    --argc;
    if (const auto* main = std::get_if<ChildMainRoutine>(&found->second))
        return (*main)(argc, argv);
    QCoreApplication app(argc, argv);
    return std::get<ChildRoutine>(found->second)(QCoreApplication::arguments().mid(1));
}

void SendLine(const QString& line) {
    // Standard output to a pipe is buffered in blocks; without the flush the parent would wait for
    // a line still held in the child.
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString ReceiveLine() {
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line);
}

ChildProcess::ChildProcess(const QString& routine, const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), ChildCommandLine(routine, arguments));
    if (!process_.waitForStarted()) throw std::runtime_error("cannot start the child process");
}

ChildProcess::~ChildProcess() {
    if (process_.state() != QProcess::NotRunning) Kill();
}

QString ChildProcess::ReadLine() {
    // Buffered lines come first, so what a child wrote before it ended can still be read. The
    // check after a failed wait catches a line that came with the end.
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning || !process_.waitForReadyRead(LineWaitMs)) {
            if (process_.canReadLine()) break;
            throw std::runtime_error("the child process ended without the expected line");
        }
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

void ChildProcess::WriteLine(const QString& line) {
    process_.write((line + u'\n').toUtf8());
    process_.waitForBytesWritten();
}

int ChildProcess::Wait() {
    if (!process_.waitForFinished(HungChildMs)) Kill();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ChildProcess::Kill() {
    process_.kill();
    // Waits without a limit, so the exit status is settled when Wait reads it.
    process_.waitForFinished(-1);
}

ChildResult RunChild(const QString& routine, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(HungChildMs, &process, &QProcess::kill);
    process.start(QCoreApplication::applicationFilePath(), ChildCommandLine(routine, arguments));
    // A start that fails may already have called quit, which does nothing before exec; entering
    // the loop then could wait forever.
    if (process.state() != QProcess::NotRunning) loop.exec();
    ChildResult result;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

}  // namespace test
