/*
 * Gives tests control over process-wide state: environment variables, drive table, format
 * settings, program file and current folder, as well as file times and pending exit requests. The
 * scoped types save the old value while they are constructed and put it back when destroyed, so
 * nested ones must end in reverse order. Since the state belongs to the whole process, they do not
 * isolate threads from each other.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/os/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace test {

// Not named after the application, which a test may rename to a name with blanks.
TempTree::TempTree() : dir_(QDir::tempPath() + QStringLiteral("/tervala-test-XXXXXX")) {
    dir_.setAutoRemove(true);
}

// Replaces a file that already exists. The QFile closes on return, so the contents are written out
// by the time the caller has the path.
QString TempTree::WriteFile(const QString& relativePath, const QByteArray& contents) {
    const QString path = dir_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
    file.write(contents);
    return path;
}

QString TempTree::MakeFolder(const QString& relativePath) {
    const QString path = dir_.filePath(relativePath);
    QDir().mkpath(path);
    return path;
}

ScopedHome::ScopedHome() : savedHome_(qgetenv("HOME")), savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(home_.Path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.Path() + QStringLiteral("/.config")));
    // Asked only after the variables are set, since Qt derives the location from them; earlier it
    // would name the user's real folder.
    documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents_);
}

ScopedHome::~ScopedHome() {
    qputenv("HOME", savedHome_);
    qputenv("XDG_CONFIG_HOME", savedConfig_);
}

ScopedDriveTable::ScopedDriveTable(const QString& entries) : previous_(os::DriveTable::Current()) {
    os::DriveTable::Install(os::DriveTable::Parse(entries));
}

ScopedDriveTable::~ScopedDriveTable() {
    os::DriveTable::Install(previous_);
}

ScopedFormatSettings::ScopedFormatSettings(const TFormatSettings& settings)
    : previous_(FormatSettings()) {
    SetFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings() {
    SetFormatSettings(previous_);
}

ScopedProgramFile::ScopedProgramFile(const QString& nativePath) : previous_(os::ProgramFile()) {
    os::SetProgramFile(nativePath);
}

ScopedProgramFile::~ScopedProgramFile() {
    os::SetProgramFile(previous_);
}

ScopedCurrentDir::ScopedCurrentDir(const QString& nativePath) : previous_(QDir::currentPath()) {
    QDir::setCurrent(nativePath);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    QDir::setCurrent(previous_);
}

void SetOldModificationTime(const QString& nativePath) {
    // Access and modification time, both the same fixed second with no fraction.
    const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    if (utimensat(AT_FDCWD, QFile::encodeName(nativePath).constData(), times, 0) != 0)
        qFatal("cannot set the time of %s", qPrintable(nativePath));
}

void WaitUntilFilesSettle() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The fraction of the current second is dropped: at 100.7 the sleep ends at 105.0, so the wait
    // lasts between four and five seconds.
    std::this_thread::sleep_until(
        std::chrono::system_clock::time_point(std::chrono::seconds(now.tv_sec + 5)));
}

// The folder is found once, at the first call, and kept. cleanPath resolves ".." and drops a
// closing slash: "../data/" below /b/tests becomes "/b/data", and the return adds the slash again.
QString BuildPath(const char* relativeToTestProgram) {
    // Read from the kernel rather than the application object, which namespace-scope
    // constants run before.
    static const QString programFolder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString relative = QString::fromUtf8(relativeToTestProgram);
    const QString path = QDir::cleanPath(programFolder + QLatin1Char('/') + relative);
    // A folder named with its slash keeps it, for the file name that follows.
    return relative.endsWith(QLatin1Char('/')) ? path + QLatin1Char('/') : path;
}

void SaveGrab(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TERVALA_GRAB_DIR");
    // Without the variable nothing is rendered, so calls can stay in ordinary tests.
    if (!folder.isEmpty()) widget.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The application's own loop starts and ends with no close requested.
void SpendRequestedExit() {
    // Queued before exec, which would otherwise have nothing to end it. An application object must
    // exist.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace test
