#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/os/DriveTable.h"

#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace test {

// A temporary folder tree that goes away with the test.
class TempTree {
public:
    TempTree();
    QString Path() const { return dir_.path(); }
    // Creates the file (and its folders) below the tree; returns its full path.
    QString WriteFile(const QString& relativePath, const QByteArray& contents = {});
    QString MakeFolder(const QString& relativePath);

private:
    QTemporaryDir dir_;
};

// A home folder of the test's own, its documents folder made, for the length
// of a test; HOME and XDG_CONFIG_HOME come back after it.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString Path() const { return home_.Path(); }
    // The desktop's documents folder, as the program finds it.
    const QString& Documents() const { return documents_; }

private:
    TempTree home_;
    QByteArray savedHome_, savedConfig_;
    QString documents_;
};

// Installs a drive table for the length of a test and restores the old one.
class ScopedDriveTable {
public:
    explicit ScopedDriveTable(const QString& entries);
    ~ScopedDriveTable();

private:
    os::DriveTable previous_;
};

// Replaces the format settings for the length of a test.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const TFormatSettings& settings);
    ~ScopedFormatSettings();

private:
    TFormatSettings previous_;
};

// Pretends the program was started from another file, and restores it.
class ScopedProgramFile {
public:
    explicit ScopedProgramFile(const QString& nativePath);
    ~ScopedProgramFile();

private:
    QString previous_;
};

// Stops the program's clock at a fixed moment for the length of a test; Set
// moves it.
class ScopedClock {
public:
    explicit ScopedClock(TDateTime now) { Set(now); }
    ~ScopedClock() { SetClock({}); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    void Set(TDateTime now) {
        SetClock([now] { return now; });
    }
};

// Changes the current folder for the length of a test.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& nativePath);
    ~ScopedCurrentDir();

private:
    QString previous_;
};

// What the program reads from a file or folder is kept only once its status
// is some seconds old. Gives a file or folder one fixed modification time
// long past (its status still changes), and waits until everything made so
// far has settled.
void SetOldModificationTime(const QString& nativePath);
void WaitUntilFilesSettle();

// A program asked to close outside its event loop (as the main window does at a
// refused login before the loop runs) leaves every later local loop ending at
// once; the program would end there, a test goes on: the request is spent.
void SpendRequestedExit();

// A file or folder of the build or the sources, from its path relative to the
// test program's folder (as tervala_build_paths in tests/CMakeLists.txt names
// it): relative paths keep a unit the same in every clone, so that the compiler
// cache answers it in a fresh one.
QString BuildPath(const char* relativeToTestProgram);

// Saves a picture of the widget as <name>.png into $TERVALA_GRAB_DIR when it is
// set (tools/grab-forms), so that a person can look at a form as users see it.
void SaveGrab(QWidget& widget, const QString& name);

}  // namespace test
