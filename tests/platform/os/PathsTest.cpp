/*
 * Checks how Windows paths are led to folders of this machine and back, over a drive table that
 * maps drives and a share into a temporary tree. The fixture builds the tree and puts the table in
 * force for one test at a time. Further tests cover the table's own syntax, the private temporary
 * folder, and the listings and ini files kept between calls, which must follow each change on
 * disk.
 */
#include "platform/core/Exceptions.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <functional>

namespace {

class PathsTest : public ::testing::Test {
protected:
    // The tree's path replaces every %1. N: has no folder of its own but leads to the share, whose
    // folder is in the last entry. Data and DATA stand side by side, which needs a file system
    // that tells letter case apart.
    PathsTest()
        : drives_(QStringLiteral("C: fixed %1/c; D: removable %1/d; N: network \\\\srv\\data;"
                                 "\\\\srv\\data %1/share")
                      .arg(tree_.Path())) {
        tree_.WriteFile(QStringLiteral("c/Apps/Tervala.App/offense"));
        tree_.WriteFile(QStringLiteral("c/Data/lower.txt"));
        tree_.WriteFile(QStringLiteral("c/DATA/upper.txt"));
        tree_.WriteFile(QStringLiteral("share/TERVALA.CFG/Tervala.ini"));
    }
    QString In(const QString& relative) const { return tree_.Path() + u'/' + relative; }

    // Must stay before drives_: the table is made from this path, and it is taken down before the
    // tree is.
    test::TempTree tree_;
    test::ScopedDriveTable drives_;
};

}  // namespace

TEST_F(PathsTest, ResolvesDrivesAndSharesInAnyLetterCase) {
    // Names are found in any letter case, but an exact match comes first. A part that does not
    // exist keeps its spelling, as in New Folder, and ".." stops at the drive's root, so
    // C:\Apps\..\..\Data is C:\Data.
    struct Case {
        const char* winPath;
        const char* native;  // relative to the tree; "" when unmapped
    } cases[] = {
        {"C:\\Apps\\Tervala.App\\offense", "c/Apps/Tervala.App/offense"},
        {"c:/apps/TERVALA.APP/Offense", "c/Apps/Tervala.App/offense"},
        {"N:\\tervala.cfg\\tervala.INI", "share/TERVALA.CFG/Tervala.ini"},
        {"\\\\SRV\\Data\\Tervala.Cfg\\Tervala.ini", "share/TERVALA.CFG/Tervala.ini"},
        {"C:\\DATA\\upper.txt", "c/DATA/upper.txt"},  // exact spelling first
        {"C:\\Data\\lower.txt", "c/Data/lower.txt"},
        {"C:\\Apps\\New Folder\\file.txt", "c/Apps/New Folder/file.txt"},
        {"C:\\Apps\\..\\..\\Data\\lower.txt", "c/Data/lower.txt"},
        {"Q:\\anything", ""},
        {"\\\\other\\share\\x", ""},
    };
    for (const Case& c : cases) {
        // An empty native path stands for a drive or share that is not in the table, for which
        // NativePath gives an empty string.
        const QString expected = *c.native ? In(QLatin1String(c.native)) : QString();
        EXPECT_EQ(os::NativePath(QLatin1String(c.winPath)), expected) << c.winPath;
    }
    // A file and a folder are told apart: C:\Apps exists but is no file.
    EXPECT_TRUE(os::FileExists(QStringLiteral("C:\\APPS\\tervala.app\\OFFENSE")));
    EXPECT_FALSE(os::FileExists(QStringLiteral("C:\\Apps")));
    EXPECT_TRUE(os::DirectoryExists(QStringLiteral("n:\\Tervala.Cfg")));
    // The kind comes from the table, whatever the letter's case; the folder of D: was never made.
    EXPECT_EQ(os::GetDriveType(u'd'), os::DriveKind::Removable);
    EXPECT_EQ(os::GetDriveType(u'N'), os::DriveKind::Network);
    EXPECT_EQ(os::GetDriveType(u'Z'), os::DriveKind::None);
}

TEST_F(PathsTest, GivesPathsOfThisMachineInDriveForm) {
    EXPECT_EQ(os::DrivePath(In(QStringLiteral("c/Apps/Tervala.App/offense"))),
              QStringLiteral("C:\\Apps\\Tervala.App\\offense"));
    // A mapped network drive wins over its own share.
    EXPECT_EQ(os::DrivePath(In(QStringLiteral("share/Lib"))), QStringLiteral("N:\\Lib"));
    // The ".." is resolved and N: gives way to its share. C: has no share, so its path stays as it
    // is.
    EXPECT_EQ(os::ExpandUNCFileName(QStringLiteral("N:\\Tervala.Cfg\\..\\Lib")),
              QStringLiteral("\\\\srv\\data\\Lib"));
    EXPECT_EQ(os::ExpandUNCFileName(QStringLiteral("C:\\Lib")), QStringLiteral("C:\\Lib"));

    // Relative names now start from C:\Apps. A path that begins with a slash of either kind goes
    // to the root of the current drive, so /usr/lib/x is not taken as a path of this machine.
    test::ScopedCurrentDir cwd(In(QStringLiteral("c/Apps")));
    EXPECT_EQ(os::GetCurrentDir(), QStringLiteral("C:\\Apps"));
    EXPECT_EQ(os::ExpandFileName(QStringLiteral("x\\..\\y")), QStringLiteral("C:\\Apps\\y"));
    EXPECT_EQ(os::ExpandFileName(QStringLiteral("\\Root\\f")), QStringLiteral("C:\\Root\\f"));
    EXPECT_EQ(os::ExpandFileName(QStringLiteral("/usr/lib/x")), QStringLiteral("C:\\usr\\lib\\x"));
}

// In turn: an unknown kind, a letter without its colon, a network drive whose share has no entry,
// and a share name without its second part.
TEST(DriveTable, RejectsMalformedEntries) {
    for (const char* entries :
         {"C: sideways /x", "C /x", "N: network \\\\nowhere\\x", "\\\\srv /a /b"})
        EXPECT_THROW(os::DriveTable::Parse(QLatin1String(entries)), Exception) << entries;
    // Entries may be parted by line breaks as well as semicolons; the comment and the empty line
    // do not count, which leaves C and E.
    const os::DriveTable table =
        os::DriveTable::Parse(QStringLiteral("# comment\nC: fixed /\n\nE: fixed /mnt/e"));
    ASSERT_EQ(table.Drives().size(), 2u);
    EXPECT_EQ(table.FindDrive(u'e')->folder, QStringLiteral("/mnt/e"));
    // The folder is the rest of the entry, blanks and all.
    const os::DriveTable blanks = os::DriveTable::Parse(
        QStringLiteral("D:  fixed  /mnt/my disk ;\\\\srv\\data /srv/a share"));
    // The blanks before the folder and the one before the semicolon are dropped, but the one
    // inside "my disk" stays.
    EXPECT_EQ(blanks.FindDrive(u'D')->folder, QStringLiteral("/mnt/my disk"));
    ASSERT_TRUE(blanks.FindShare(QStringLiteral("\\\\srv\\data")));
    EXPECT_EQ(blanks.FindShare(QStringLiteral("\\\\srv\\data"))->folder,
              QStringLiteral("/srv/a share"));
}

// The program's copies of other users' files go to a folder of its own in
// the temporary folder, in drive form, which must lead back to that folder.
TEST_F(PathsTest, ThePrivateTemporaryFolderMustLieOnADrive) {
    // The variable belongs to the whole process, so the value saved here is put back in the last
    // line.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tree_.MakeFolder(QStringLiteral("c/Temp"))));
    // The user's number is part of the name, so users who share a temporary folder get different
    // ones.
    const QString folder = QStringLiteral("C:\\Temp\\tervala-%1\\").arg(geteuid());
    EXPECT_EQ(os::PrivateTempFolder(), folder);
    // Qt reports the rights of the owner and of the current user separately, here the same person.
    // Any right for the group or others would make the comparison fail.
    EXPECT_EQ(QFileInfo(In(QStringLiteral("c/Temp/tervala-%1").arg(geteuid()))).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                  QFile::WriteUser | QFile::ExeUser);
    // This folder is in the tree but below none of the mapped folders, so it has no drive form.
    qputenv("TMPDIR", QFile::encodeName(tree_.MakeFolder(QStringLiteral("elsewhere"))));
    EXPECT_THROW(os::PrivateTempFolder(), Exception);
    qputenv("TMPDIR", savedTmp);
}

// Listings and ini files are kept between calls; every change of a folder or
// file must show at the next call, also one that leaves its size and
// modification time as they were. Each case has a folder of its own, whose
// listing and ini file are kept before the change.
TEST_F(PathsTest, KeptListingsAndIniFilesFollowEveryChange) {
    // What to change in the case's folder, and what must be seen right after: whether
    // tervalamct.ini exists in any letter case, and the value of Key in site.ini.
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> change;
        bool mobileExists;
        const char* key;
    } cases[] = {
        {"nothing changed", [](const QString&) {}, false, "one"},
        {"an entry added in another letter case",
         [](const QString& folder) {
             // Opening for writing is enough to make the file; it stays empty, as only its name is
             // looked for.
             QFile(folder + QStringLiteral("/TervalaMCT.ini")).open(QIODevice::WriteOnly);
         },
         true, "one"},
        {"an entry renamed, the folder's time put back",
         [](const QString& folder) {
             QFile::rename(folder + QStringLiteral("/other.ini"),
                           folder + QStringLiteral("/tervalamct.ini"));
             // The setup gave the folder its old time in the same way, so the time alone does not
             // show the rename.
             test::SetOldModificationTime(folder);
         },
         true, "one"},
        {"the ini rewritten at its size, its time put back",
         [](const QString& folder) {
             QFile file(folder + QStringLiteral("/site.ini"));
             // A failed assertion leaves only this lambda; the checks after the change still run.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("[A]\nKey=two\n");
             // Closed first, because writing out the buffer later would renew the modification
             // time.
             file.close();
             test::SetOldModificationTime(file.fileName());
         },
         false, "two"},
        {"the ini replaced by another file",
         [](const QString& folder) {
             // QFile::rename does not replace an existing file, so the old one has to go first.
             QFile::remove(folder + QStringLiteral("/site.ini"));
             QFile::rename(folder + QStringLiteral("/other.ini"),
                           folder + QStringLiteral("/site.ini"));
         },
         false, "six"},
        {"the ini removed",
         [](const QString& folder) { QFile::remove(folder + QStringLiteral("/site.ini")); }, false,
         "none"},
    };
    const auto winFolder = [](size_t i) { return QStringLiteral("C:\\Case%1\\").arg(i); };
    const auto key = [&](size_t i) {
        // The name is in capitals while the file on disk is in small letters, so the lookup has to
        // match it without regard to case. "none" is the default when the file or the key is
        // missing.
        return os::ReadIniFile(winFolder(i) + QStringLiteral("SITE.INI"))
            .ReadString(QStringLiteral("A"), QStringLiteral("Key"), QStringLiteral("none"));
    };
    const auto mobileExists = [&](size_t i) {
        return os::FileExists(winFolder(i) + QStringLiteral("TERVALAMCT.INI"));
    };
    // Setup, first look and change are separate loops, so that one wait between them serves all
    // the cases.
    for (size_t i = 0; i < std::size(cases); ++i) {
        tree_.WriteFile(QStringLiteral("c/Case%1/site.ini").arg(i), "[A]\nKey=one\n");
        tree_.WriteFile(QStringLiteral("c/Case%1/other.ini").arg(i), "[A]\nKey=six\n");
        test::SetOldModificationTime(In(QStringLiteral("c/Case%1/site.ini").arg(i)));
        // Set after both files are written, since adding an entry renews the folder's own time.
        test::SetOldModificationTime(In(QStringLiteral("c/Case%1").arg(i)));
    }
    test::WaitUntilFilesSettle();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // This look is what gets the old state kept. Without it the later checks would read
        // everything fresh and prove nothing.
        ASSERT_FALSE(mobileExists(i));
        ASSERT_EQ(key(i), QStringLiteral("one"));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].change(In(QStringLiteral("c/Case%1").arg(i)));
        EXPECT_EQ(mobileExists(i), cases[i].mobileExists);
        EXPECT_EQ(key(i), QLatin1String(cases[i].key));
    }
}
