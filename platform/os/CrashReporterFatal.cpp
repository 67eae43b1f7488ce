// Fatal errors: a signal or std::terminate ends the process, so their report
// goes to a spool file that the next start sends. The signal handler makes
// only async-signal-safe calls.
#include "platform/os/CrashReporter.h"

#include "platform/os/CrashReporterReport.h"
#include "platform/os/CrashReporterSend.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

namespace os {

namespace {

// SIGABRT is included so that a plain abort() leaves a report too; OnTerminate resets it before
// its own abort.
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t CustomDataSize = 2048;

// The full path is prepared at installation, because a signal handler may not allocate memory to
// build one.
char spoolFile[PATH_MAX];  // empty while spooling is off
// The custom lines twice: the handler reads one while the other is rewritten.
char customData[2][CustomDataSize];
size_t customDataLength[2];
// Index of the copy to read. It is switched after the other copy and its length are complete, so
// the handler can read without a lock.
std::atomic<int> customDataCurrent{0};
// Keeps writers apart. The signal handler never takes it, as the interrupted thread might be
// holding it.
std::mutex customDataWriter;
// Lets the handler run when the signal came from an exhausted stack.
alignas(16) char alternateStack[64 * 1024];

// write may take part of the text or be interrupted, so it loops until all is out; any other error
// ends the attempt silently, as there is nowhere to report it.
void Put(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, text, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

void Put(int fd, const char* text) {
    Put(fd, text, std::strlen(text));
}

// Fills the buffer from its end: 255 in base 16 stores f, then f before it. The do loop makes 0
// come out as one digit. The 32 places suffice for a 64-bit value in base 10 (20 digits) or 16.
void PutNumber(int fd, unsigned long long value, unsigned base) {
    char digits[32];
    size_t at = sizeof digits;
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    Put(fd, digits + at, sizeof digits - at);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
    }
    return "signal";
}

// O_EXCL makes the first fatal error of a run win: once the file exists, a later attempt gets -1
// and leaves it untouched.
int OpenSpoolFile() {
    if (spoolFile[0] == '\0') return -1;
    return open(spoolFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void PutCustomData(int fd) {
    const int current = customDataCurrent.load();
    Put(fd, "\n[Custom data]\n");
    Put(fd, customData[current], customDataLength[current]);
}

// Each part is written as soon as it is known, so a second fault in here still leaves the earlier
// lines. The signal is blocked while its handler runs, so the one raised at the end takes effect
// on return.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
    const int fd = OpenSpoolFile();
    if (fd >= 0) {
        Put(fd, "[Fatal signal]\n  Signal: ");
        PutNumber(fd, static_cast<unsigned>(signal), 10);
        Put(fd, " (");
        Put(fd, SignalName(signal));
        Put(fd, ")\n  Address: 0x");
        // For a memory fault this is the address accessed, for SIGILL and SIGFPE the instruction;
        // SIGABRT has no such address.
        PutNumber(fd, reinterpret_cast<uintptr_t>(info->si_addr), 16);
        Put(fd, "\n\n[Call stack]\n");
        void* frames[64];
        // The variant that writes to a descriptor is used because backtrace_symbols would call
        // malloc.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        PutCustomData(fd);
        close(fd);
    }
    // The handler was reset on entry: the default action ends the process.
    raise(signal);
}

// Runs outside a signal handler, so Qt strings and allocation are allowed. The file is opened
// after the whole text is ready; a crash while symbolizing therefore leaves its name free for
// OnFatalSignal.
void OnTerminate() {
    QString text = QStringLiteral("[Uncaught exception]\n");
    if (const std::exception_ptr error = std::current_exception()) {
        const CrashInfo info = CrashInfoOf(error);
        text += QStringLiteral("  Type: ") + info.className + QStringLiteral("\n  Message: ") +
                info.message + QStringLiteral("\n\n[Call stack where it was raised]\n");
        for (const QString& line : SymbolizeStack(info.stack))
            text += QStringLiteral("  ") + line + u'\n';
    } else {
        text += QStringLiteral("  std::terminate was called without an exception\n");
    }
    text += QStringLiteral("\n[Call stack]\n");
    for (const QString& line : SymbolizeStack(core::StackTrace::Capture()))
        text += QStringLiteral("  ") + line + u'\n';
    const int fd = OpenSpoolFile();
    if (fd >= 0) {
        const QByteArray bytes = text.toUtf8();
        Put(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
        PutCustomData(fd);
        close(fd);
    }
    signal(SIGABRT, SIG_DFL);  // reported already
    std::abort();
}

// The spool folder is private: ours, a real folder, mode 0700.
bool MakePrivateFolder(const QString& folder) {
    // Creates the parents with ordinary permissions; the last folder alone is made private.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat does not follow links, so a symbolic link in place of the folder is refused even when
    // it leads to a folder of ours.
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 0777) == 0700 || chmod(path.constData(), 0700) == 0;
}

void PrepareSpool() {
    const QString folder = CrashSpoolFolder();
    spoolFile[0] = '\0';
    if (!MakePrivateFolder(folder)) {
        std::fprintf(stderr, "Crash reporter: the private folder %s cannot be used\n",
                     QFile::encodeName(folder).constData());
        return;
    }
    // Start time and process id keep runs apart. The crash- prefix and .txt ending are what
    // SendSpooledReports looks for.
    const QByteArray file =
        QFile::encodeName(folder + QStringLiteral("/crash-%1-%2.txt")
                                       .arg(FileNameStamp(QDateTime::currentDateTime()))
                                       .arg(getpid()));
    // The strict comparison leaves room for the terminating zero, which the copy includes. A
    // longer path leaves spoolFile empty and spooling off.
    if (static_cast<size_t>(file.size()) < sizeof spoolFile)
        std::memcpy(spoolFile, file.constData(), static_cast<size_t>(file.size()) + 1);
}

}  // namespace

QString CrashSpoolFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A value that is not an absolute path is ignored, as the XDG rules ask, and the default under
    // the home folder applies.
    const QString base = state.startsWith(u'/')
                             ? state
                             : qEnvironmentVariable("HOME") + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tervala/crash-reports");
}

// Writes the copy not in use and then makes it current: with 0 current it fills 1, the next call
// fills 0 again. Text beyond the first 2048 bytes is dropped.
void SetFatalCustomData(const QStringList& lines) {
    std::lock_guard lock(customDataWriter);
    QByteArray text;
    for (const QString& line : lines)
        text += "  " + line.toUtf8() + '\n';
    text.truncate(static_cast<qsizetype>(CustomDataSize));
    const int next = 1 - customDataCurrent.load();
    std::memcpy(customData[next], text.constData(), static_cast<size_t>(text.size()));
    customDataLength[next] = static_cast<size_t>(text.size());
    customDataCurrent.store(next);
}

// The spool path and the alternate stack must be ready before the handlers are installed, since a
// signal can arrive right after sigaction. SA_RESETHAND restores the default action on entry,
// which is what ends the process when OnFatalSignal raises the signal again.
void InstallCrashReporter() {
    NoteStartTime();
    InitializeSending();
    void* frame[1];
    backtrace(frame, 1);  // loads the unwinder now, never inside a signal handler
    PrepareSpool();

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : FatalSignals)
        sigaction(signal, &action, nullptr);
    std::set_terminate(&OnTerminate);
}

}  // namespace os
