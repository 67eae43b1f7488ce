/*
 * Checks that a fresh application info object has variation 0 and empty texts, that the shared one
 * is a single object, and that the system calls give the computer's name and the program's file
 * name.
 */
#include "foundation/utAppInfo.h"
#include "platform/os/System.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(ApplicationInfo, StartsEmptyAsOffenseReports) {
    const TTvApplicationInfo fresh;
    EXPECT_EQ(fresh.Variation(), 0);
    for (const QString& text :
         {fresh.LongName(), fresh.ShortName(), fresh.LongGroupName(), fresh.ShortGroupName(),
          fresh.ReportNumberPrefix(), fresh.ReportTypeName(), fresh.HelpFileName()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(&TvApplicationInfo(), &TvApplicationInfo());
}

TEST(ApplicationInfo, ComputerAndModuleNames) {
    const QString computer = GetComputerNameStr();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_FALSE(computer.contains(QChar(0)));

    test::TempTree tree;
    const QString program = tree.WriteFile(QStringLiteral("Tervala.App/offense"));
    test::ScopedDriveTable drives(QStringLiteral("C: fixed /; T: fixed ") + tree.Path());
    test::ScopedProgramFile scoped(program);
    // Drive T: is the root of the tree, so the program's native path below it comes back in drive
    // form, with backslashes.
    EXPECT_EQ(GetThisModuleFileName(), QStringLiteral("T:\\Tervala.App\\offense"));
}
