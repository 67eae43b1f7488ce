#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace test {

// A routine that a second process runs: the test executable started again
// with "--child=<name>" and the routine's arguments, for crashes, locks and
// whatever else must happen outside the test runner. Its result is the exit code.
// A routine of arguments runs under a core application the child makes; a
// routine of argc and argv makes its own application (a crash test needs the
// program's own).
using ChildRoutine = int (*)(const QStringList& arguments);
using ChildMainRoutine = int (*)(int& argc, char** argv);

// Test files register their routines with a static registrar; a test
// executable links its test files whole, so none is dropped.
struct ChildRoutineRegistrar {
    ChildRoutineRegistrar(const char* name, ChildRoutine routine);
    ChildRoutineRegistrar(const char* name, ChildMainRoutine routine);
};

// The test main calls this first, before it makes any application: the
// selected routine's exit code, or no value when not started as a child.
std::optional<int> RunChildRoutineIfSelected(int& argc, char** argv);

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
    // Waits for the end; the exit code, -1 after a crash or a kill. A child
    // that hangs is killed.
    int Wait();
    void Kill();  // SIGKILL, then waits
    qint64 ProcessId() const { return process_.processId(); }

private:
    QProcess process_;
};

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;  // ended by a signal
    QString output;        // standard output and error
};

// Runs a child routine to its end, waiting with an event loop so that servers
// of the test keep answering meanwhile.
ChildResult RunChild(
    const QString& routine, const QStringList& arguments = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace test
