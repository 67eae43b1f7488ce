/*
 * Checks that calling an empty hook raises an Exception whose message carries the name given at
 * construction, that an installed function gets the call's arguments, and that Reset makes the
 * hook raise again.
 */
#include "platform/core/Hook.h"

#include <gtest/gtest.h>

TEST(Hook, EmptyHookNamesItselfAndFilledHookForwards) {
    core::Hook<int(int, const QString&)> hook("OpenReportEditor");
    try {
        hook(1, QStringLiteral("x"));
        FAIL() << "an empty hook must raise";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("OpenReportEditor")));
    }
    hook.Install([](int n, const QString& s) { return n + static_cast<int>(s.size()); });
    EXPECT_TRUE(hook.IsInstalled());
    EXPECT_EQ(hook(2, QStringLiteral("abc")), 5);
    hook.Reset();
    EXPECT_THROW(hook(0, QString()), Exception);
}
