/*
 * Checks the modes and the group of the folders and files of a site, both those CreateSite makes
 * and those that come into being while a connection is in use. One test lets CreateSite make the
 * root folder, the other gives it an existing folder with another group. Both end in
 * ExpectPrivateWhileInUse, which needs a site that is already made.
 */
#include "platform/core/IniFile.h"
#include "server/Site.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <string>

namespace {

using test::ExpectGroupOnly;
using test::Octal;
using test::StatOf;
constexpr mode_t FolderMode = test::SiteFolderMode;
constexpr mode_t FileMode = test::SiteFileMode;

// A group other than the process's own where the process may give one, so
// that taking the site folder's group shows.
gid_t OtherGroup() {
    // Root may give a folder to any group number, so one that merely differs from its own will do.
    if (geteuid() == 0) return getegid() + 4242;
    // If getgroups fails it returns -1, the loop doesn't run and the process's own group is used.
    gid_t groups[64];
    const int count = getgroups(64, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != getegid()) return groups[i];
    return getegid();
}

// The files the engine makes while a connection writes and holds a lock.
void ExpectPrivateWhileInUse(const QString& root) {
    // The connection must stay open until the modes are read, since SQLite removes the -wal and
    // -shm files when the last connection closes.
    const server::SiteFolder site(root);
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    // Changes no value, but is a write all the same and so brings the write-ahead log into being.
    cfg->Execute(QStringLiteral("UPDATE CfgServer SET UniqueKey = UniqueKey"));
    cfg->Execute(QStringLiteral("CREATE TABLE [tempdb].[dbo].[##LOCK-Modes] (Id VARCHAR(22))"));
    const QStringList sessions =
        QDir(root + QStringLiteral("/Data/Tervala.db-sessions")).entryList({u"*.session"_qs});
    // One connection means one session file, whose name is known only from this listing.
    ASSERT_EQ(sessions.size(), 1);
    ExpectGroupOnly(root, {{u"Data/Tervala.db-wal"_qs, FileMode},
                           {u"Data/Tervala.db-shm"_qs, FileMode},
                           {u"Data/Tervala.db-sessions"_qs, FolderMode},
                           {u"Data/Tervala.db-sessions/"_qs + sessions.front(), FileMode},
                           {u"Data/Tervala.db-sessions.db"_qs, FileMode},
                           {u"Data/Tervala.db-sessions.db-wal"_qs, FileMode},
                           {u"Data/Tervala.db-sessions.db-shm"_qs, FileMode}});
}

}  // namespace

TEST(SiteFolder, ANewSiteIsItsUsersAloneAndSoIsWhatTheEngineMakesInIt) {
    test::TempTree tree;
    const QString root = tree.Path() + QStringLiteral("/Site");
    server::CreateSite(root, QString());
    EXPECT_EQ(Octal(StatOf(root).st_mode), Octal(FolderMode));
    ExpectGroupOnly(root, {{u"Tervala.Cfg"_qs, FolderMode},
                           {u"Data"_qs, FolderMode},
                           {u"Help"_qs, FolderMode},
                           {u"Log"_qs, FolderMode},
                           {u"Tervala.Cfg/Tervala.ini"_qs, FileMode},
                           {u"Tervala.Cfg/American.adm"_qs, FileMode},
                           {u"Data/Tervala.db"_qs, FileMode}});
    // The spell checker's switch names the Hunspell dictionary.
    EXPECT_EQ(core::IniFile::Load(root + u"/Tervala.Cfg/American.adm"_qs)
                  .ReadString(u"Dictionary"_qs, u"Name"_qs, QString()),
              u"en_US"_qs);
    ExpectPrivateWhileInUse(root);
}

TEST(SiteFolder, ASiteFolderThatExistsGivesItsGroupToTheSite) {
    test::TempTree tree;
    const QString root = tree.MakeFolder(QStringLiteral("Laptop"));
    // A user id of -1 leaves the owner as it is and changes the group alone.
    ASSERT_EQ(chown(QFile::encodeName(root).constData(), static_cast<uid_t>(-1), OtherGroup()), 0);
    server::CreateSite(root, QString(), server::SiteKind::Mobile);
    // The empty folder given to the site takes a site folder's mode.
    EXPECT_EQ(Octal(StatOf(root).st_mode), Octal(FolderMode));
    ExpectGroupOnly(root, {{u"Tervala.Cfg"_qs, FolderMode},
                           {u"Data"_qs, FolderMode},
                           {u"Tervala.Cfg/Tervala.ini"_qs, FileMode},
                           {u"Data/Tervala.db"_qs, FileMode},
                           {u"Data/Mobile.db"_qs, FileMode}});
    ExpectPrivateWhileInUse(root);
}
