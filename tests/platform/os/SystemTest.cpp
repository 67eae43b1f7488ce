#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

TEST(System, UserNameIgnoresTheEnvironment) {
    const QString real = os::UserName();
    ASSERT_FALSE(real.isEmpty());
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "someone-else");
    EXPECT_EQ(os::UserName(), real);
    qputenv("USER", saved);
}

TEST(System, StandInNamesTakeThePlaceOfTheRealOnes) {
    const QString user = os::UserName(), computer = os::ComputerName();
    os::SetStandInNames(QStringLiteral("jobrien"), QStringLiteral("WS-RECORDS07"));
    EXPECT_EQ(os::UserName(), QStringLiteral("jobrien"));
    EXPECT_EQ(os::ComputerName(), QStringLiteral("WS-RECORDS07"));
    // Null names end the replacement, so the checks below must get the real names read at the
    // start.
    os::SetStandInNames(QString(), QString());
    EXPECT_EQ(os::UserName(), user);
    EXPECT_EQ(os::ComputerName(), computer);
}

TEST(System, ComputerNameIsShortHostName) {
    const QString name = os::ComputerName();
    EXPECT_LE(name.size(), 15);
    EXPECT_FALSE(name.contains(u'.'));
}

TEST(System, ProgramFileKeepsTheNameItWasStartedBy) {
    test::TempTree tree;
    const QString real = tree.WriteFile(QStringLiteral("bin/offense"));
    ASSERT_TRUE(QFile::link(real, tree.Path() + QStringLiteral("/bin/VOLKERY")));
    // Both drives cover the program's path, C: through the root and E: through the tree, so the
    // Windows path shows which one was chosen.
    test::ScopedDriveTable drives(QStringLiteral("C: fixed /; E: fixed ") + tree.Path());
    test::ScopedCurrentDir cwd(tree.Path());
    test::ScopedProgramFile program(QStringLiteral("bin/VOLKERY"));
    EXPECT_EQ(os::ProgramFile(), tree.Path() + QStringLiteral("/bin/VOLKERY"));
    EXPECT_EQ(os::ProgramFileWinPath(),
              QStringLiteral("E:\\bin\\VOLKERY"));  // the longest prefix wins
}

TEST(System, TemporaryFiles) {
    const QString folder = os::TempFolder();
    EXPECT_TRUE(folder.endsWith(u'\\'));
    const QString a = os::CreateTempFile(QStringLiteral("tv"));
    const QString b = os::CreateTempFile(QStringLiteral("tv"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(os::FileExists(a));
    EXPECT_TRUE(a.endsWith(QLatin1String(".tmp")));
    // QFile works on the host's own paths, so each name is converted first.
    QFile::remove(os::NativePath(a));
    QFile::remove(os::NativePath(b));
}
