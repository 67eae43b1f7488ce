#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "server/Site.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// The folders the program reads from a site's configuration, as paths of this machine.
QStringList FoldersRead() {
    TTvConfigInfo config;
    QStringList folders;
    for (const QString& path : {config.HelpFilePath(), config.LogFilePath(), config.LibPath(),
                                ExtractFileDir(config.GetHelpPath(QStringLiteral("OFFENSE"))),
                                ExtractFileDir(config.GetLogPath(QStringLiteral("OFFENSE")))}) {
        EXPECT_TRUE(os::DirectoryExists(path)) << path.toStdString();
        folders << os::NativePath(path);
    }
    return folders;
}

QStringList SiteFolders(const QString& root) {
    return {root + QStringLiteral("/Help"), root + QStringLiteral("/Log"),
            root + QStringLiteral("/Lib"), root + QStringLiteral("/Help"),
            root + QStringLiteral("/Log")};
}

}  // namespace

// Help, log and library paths read back to the site's own folders: on a
// machine whose drive C: is the root, and in a site moved elsewhere whose
// drive C: is the site's folder.
TEST(SitePaths, EachPathReadsBackToAFolderOfTheSite) {
    test::TempTree tree;
    {
        const test::ScopedDriveTable drives(QStringLiteral("C: fixed /"));
        const QString root = tree.Path() + QStringLiteral("/rooted");
        server::CreateSite(root, QString());
        const test::ScopedProgramFile program(root + QStringLiteral("/Tervala.App/offense"));
        EXPECT_EQ(FoldersRead(), SiteFolders(root));
    }
    const QString made = tree.Path() + QStringLiteral("/made");
    {
        const test::ScopedDriveTable drives(QStringLiteral("C: fixed ") + made);
        server::CreateSite(made, QString());
        EXPECT_THROW(server::WriteSiteConfiguration(server::SiteFolder(made), QString(),
                                                    tree.Path() + QStringLiteral("/elsewhere")),
                     Exception)
            << "a folder no drive holds";
    }
    const QString moved = tree.Path() + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().rename(made, moved));
    const test::ScopedDriveTable drives(QStringLiteral("C: fixed ") + moved);
    const test::ScopedProgramFile program(moved + QStringLiteral("/Tervala.App/offense"));
    EXPECT_EQ(FoldersRead(), SiteFolders(moved));
}
