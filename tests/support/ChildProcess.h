#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace test {

// A routine the test executable runs in place of its tests when started with
// --child=<name>: a second process for crashes, locks and whatever else must
// not happen inside the test runner. argv holds the child's arguments after
// the program name (the flag removed). Returns the exit code.
using ChildRoutine = int (*)(int& argc, char** argv);

// Registers a routine by name; call it from a test file's static initialiser.
bool RegisterChildRoutine(const char* name, ChildRoutine routine);

// The test main calls this first: the selected routine's exit code, or no
// value when the executable was not started as a child.
std::optional<int> RunChildRoutineIfSelected(int& argc, char** argv);

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;  // ended by a signal
    QString output;        // standard output and error
};

// Runs this executable again as the named child and waits for it with an
// event loop, so that servers of the test keep answering meanwhile.
ChildResult RunChild(
    const QString& name, const QStringList& arguments = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace test
