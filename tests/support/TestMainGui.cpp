#include "platform/ui/Install.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;  // Qt wants a private runtime folder
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    if (int exitCode = 0; test::RunChildRoutine(argc, argv, exitCode)) return exitCode;
    QApplication::setFont(
        QFont(QStringLiteral("DejaVu Sans"), 9));  // same text metrics on every machine
    ui::InstallUi();
    return RUN_ALL_TESTS();
}
