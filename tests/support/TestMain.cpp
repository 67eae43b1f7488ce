/*
 * Runs the tests of a program without windows, or a single child routine when the arguments select
 * one.
 */
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Comes first, so a child returns its own exit code without starting the tests.
    if (const std::optional<int> child = test::RunChildRoutineIfSelected(argc, argv)) return *child;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
