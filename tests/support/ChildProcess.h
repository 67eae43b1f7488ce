#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace test {

// A routine that a second process runs: the test executable started again
// with "--child <name> <arguments>". Its exit code is the process's.
using ChildRoutine = int (*)(const QStringList& arguments);

// Test files register their routines with a static ChildRoutineRegistrar;
// a test executable links its test files whole, so none is dropped.
struct ChildRoutineRegistrar {
    ChildRoutineRegistrar(const char* name, ChildRoutine routine);
};
// Runs the routine that argv names; false when argv names none.
bool RunChildRoutine(int argc, char** argv, int& exitCode);

// Inside a child: a line to the parent, and the parent's next line.
void SendLine(const QString& line);
QString ReceiveLine();

// A second process running a child routine, talking by lines on its
// standard input and output.
class ChildProcess {
public:
    ChildProcess(const QString& routine, const QStringList& arguments = {});
    ~ChildProcess();  // kills a child that still runs

    // The child's next line; throws when the child ends first.
    QString ReadLine();
    void WriteLine(const QString& line);
    // Waits for the end; the exit code, -1 after a crash or a kill.
    int Wait();
    void Kill();  // SIGKILL, then waits
    qint64 ProcessId() const { return process_.processId(); }

private:
    QProcess process_;
};

}  // namespace test
