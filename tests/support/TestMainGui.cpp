#include "platform/ui/Install.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include <optional>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; child processes inherit the parent's, so
    // one killed by its test leaves none behind.
    std::optional<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir.emplace();
        qputenv("XDG_RUNTIME_DIR", runtimeDir->path().toLocal8Bit());
    }
    if (const std::optional<int> child = test::RunChildRoutineIfSelected(argc, argv)) return *child;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication::setFont(
        QFont(QStringLiteral("DejaVu Sans"), 9));  // same text metrics on every machine
    ui::InstallUi();
    return RUN_ALL_TESTS();
}
