#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    if (const std::optional<int> child = test::RunChildRoutineIfSelected(argc, argv)) return *child;
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
