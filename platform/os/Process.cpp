/*
 * Launches a program that is to outlive this one and tells the caller whether it started. Three
 * processes take part: the caller, a short-lived middle one and the program itself. They share a
 * pipe on which only a failure is written.
 */
#include "platform/os/Process.h"

#include <QFile>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace os {

// A fork, setsid and a second fork, so that init adopts the program; the
// exec's errno comes back through a pipe that closes on a successful exec.
int StartDetached(const QString& nativeProgram, const QStringList& arguments) {
    // Everything is allocated before the fork, since the child of a threaded process may call only
    // async-signal-safe functions. The items own the bytes that argv points to.
    std::vector<QByteArray> items{QFile::encodeName(nativeProgram)};
    for (const QString& argument : arguments)
        items.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& item : items)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t middle = fork();
    if (middle < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (middle == 0) {
        close(report[0]);
        setsid();
        const pid_t program = fork();
        if (program == 0) {
            execv(argv.front(), argv.data());
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            // _exit skips the exit handlers and the flushing of buffers copied from the caller.
            _exit(127);
        }
        if (program < 0) {
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
        }
        _exit(0);
    }
    // With its own write end open, the caller's read below would never meet the end of the pipe.
    close(report[1]);
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // No bytes mean that the exec closed the pipe; a whole int is an errno, such as ENOENT for a
    // missing file.
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace os
