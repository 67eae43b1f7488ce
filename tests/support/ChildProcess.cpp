#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

namespace test {

namespace {

std::map<QString, ChildRoutine>& Routines() {
    static std::map<QString, ChildRoutine> routines;
    return routines;
}

// Generous: a child that says nothing for this long has hung.
constexpr int LineWaitMs = 60000;

}  // namespace

ChildRoutineRegistrar::ChildRoutineRegistrar(const char* name, ChildRoutine routine) {
    Routines()[QString::fromLatin1(name)] = routine;
}

bool RunChildRoutine(int argc, char** argv, int& exitCode) {
    if (argc < 3 || std::string(argv[1]) != "--child") return false;
    const auto it = Routines().find(QString::fromLocal8Bit(argv[2]));
    if (it == Routines().end()) {
        std::fprintf(stderr, "no child routine %s\n", argv[2]);
        exitCode = 2;
        return true;
    }
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    exitCode = it->second(arguments);
    return true;
}

void SendLine(const QString& line) {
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
    process_.start(QCoreApplication::applicationFilePath(),
                   QStringList{QStringLiteral("--child"), routine} + arguments);
    if (!process_.waitForStarted()) throw std::runtime_error("cannot start the child process");
}

ChildProcess::~ChildProcess() {
    if (process_.state() != QProcess::NotRunning) Kill();
}

QString ChildProcess::ReadLine() {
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
    process_.waitForFinished(-1);
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ChildProcess::Kill() {
    process_.kill();
    process_.waitForFinished(-1);
}

}  // namespace test
