#pragma once

#include "foundation/utNamedLibrary.h"
#include "outside/TFacade.h"
#include "platform/clr/Assembly.h"
#include "platform/clr/Runtime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLibrary>

inline const QString recordingAssembly = test::BuildPath(RECORDING_ASSEMBLY);

// The program sits in app/ of a temporary tree, with the recording assembly
// beside it as Recorder.so and as the center's assembly, and the current
// folder is elsewhere/.
class RecordingFixture : public ::testing::Test {
protected:
    RecordingFixture()
        : app_(tree_.MakeFolder(QStringLiteral("app"))),
          elsewhere_(tree_.MakeFolder(QStringLiteral("elsewhere"))),
          program_(app_ + QStringLiteral("/tervala")),
          previousFolder_(QDir::currentPath()) {
        clr::ProgramRuntime() = clr::Runtime();
        clr::AssemblyLoader.Install(&LoadLibraryExport);
        QFile::link(recordingAssembly, app_ + QStringLiteral("/Recorder.so"));
        QFile::link(recordingAssembly, app_ + QStringLiteral("/Tervala.CIC.Facade.so"));
        QDir::setCurrent(elsewhere_);
        TakeLog();
    }
    ~RecordingFixture() override {
        QDir::setCurrent(previousFolder_);
        clr::AssemblyLoader.Reset();
        clr::ProgramRuntime() = clr::Runtime();
    }

    // A recorder with properties given as name and value in turn.
    std::shared_ptr<TFacade> Recorder(const std::vector<clr::Variant>& presets = {}) {
        return std::make_shared<TFacade>(QStringLiteral("Recorder.dll"),
                                         QStringLiteral("Tests.Recorder"), presets);
    }
    static clr::Variant Text(const char* text) {
        return clr::Variant::FromString(QString::fromUtf8(text));
    }

    // What the assembly was asked since the last look.
    static QStringList TakeLog() {
        QLibrary library(recordingAssembly);
        const auto take = reinterpret_cast<void (*)(QStringList*)>(library.resolve("RecordingLog"));
        QStringList log;
        if (take) take(&log);
        return log;
    }

    test::TempTree tree_;
    QString app_;
    QString elsewhere_;
    test::ScopedProgramFile program_;
    QString previousFolder_;
    test::ScriptedDialogs dialogs_;
};
