/*
 * Tests unique file and folder names, folder deletion and file type icons against a temporary
 * folder posing as drives C: and T:. The fixture maps the drives, so a test writes with Linux
 * paths and calls the utilities with Windows paths. ScopedIconTheme swaps Qt's global icon theme
 * for one made on the spot, which keeps the icon results independent of the machine. The last test
 * carries the icon lookup into an attachment store and counts its images.
 */
#include "attachments/utFileUtils.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "tests/attachments/AttachmentSite.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <unistd.h>

// The file utilities the attachments, documents and link-view commands share.

namespace {

// An icon theme the test writes, in force for the length of a test.
class ScopedIconTheme {
public:
    // The old search paths and theme name are saved in the initializer list, before the body
    // replaces them, so the destructor can restore them for later tests.
    explicit ScopedIconTheme(const QStringList& icons)
        : searchPaths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
        const QString root = tree_.MakeFolder(QStringLiteral("Test"));
        // Qt finds icons through this index: it names the folders 16 and 32 and the size of the
        // images in each.
        tree_.WriteFile(
            QStringLiteral("Test/index.theme"),
            "[Icon Theme]\nName=Test\nDirectories=16,32\n[16]\nSize=16\n[32]\nSize=32\n");
        for (const QString& icon : icons)
            for (const int size : {16, 32}) {
                QImage image(size, size, QImage::Format_ARGB32);
                image.fill(Qt::darkBlue);
                // The size folder has to exist before the save, because QImage::save makes no
                // folders.
                QDir().mkpath(root + QStringLiteral("/%1").arg(size));
                image.save(root + QStringLiteral("/%1/%2.png").arg(size).arg(icon));
            }
        QIcon::setThemeSearchPaths({tree_.Path()});
        QIcon::setThemeName(QStringLiteral("Test"));
    }
    ~ScopedIconTheme() {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(name_);
    }

private:
    test::TempTree tree_;
    QStringList searchPaths_;
    QString name_;
};

// An extension whose icon is not among these names finds nothing in the test theme, which the
// tests use to provoke a missing icon.
const QStringList ThemeIcons{QStringLiteral("text-plain"), QStringLiteral("x-office-document"),
                             QStringLiteral("text-x-generic"),
                             QStringLiteral("application-x-executable"),
                             QStringLiteral("image-x-generic")};

class FileUtilsTest : public ::testing::Test {
protected:
    QString Write(const QString& relative, const QByteArray& contents = "x") {
        return tree_.WriteFile(QStringLiteral("c/") + relative, contents);
    }
    QString Native(const QString& relative) const {
        return tree_.Path() + QStringLiteral("/c/") + relative;
    }

    // Declared first because the drive table and the desktop below take its path when they are
    // built.
    test::TempTree tree_;
    test::ScopedDriveTable drives_{
        QStringLiteral("C: fixed %1/c; T: fixed %1/tmp").arg(tree_.Path())};
    test::FakeDesktop desktop_{tree_.Path()};
};

// Returns the size of the small icon, or an invalid QSize when there is none. On the way it checks
// that the large and small icons are found or missing together.
QSize SmallSize(const QString& fileName) {
    QIcon large, small;
    GetFileTypeIcon(fileName, &large, &small);
    EXPECT_EQ(large.isNull(), small.isNull()) << fileName.toStdString();
    if (!large.isNull()) {
        EXPECT_FALSE(large.pixmap(32).isNull());
    }
    return small.isNull() ? QSize() : small.pixmap(16).size();
}

}  // namespace

TEST_F(FileUtilsTest, UniqueNamesTakeTheNextNumber) {
    Write(QStringLiteral("scans/scan.jpg"));
    Write(QStringLiteral("scans/scan (2).jpg"));
    Write(QStringLiteral("scans/report"));
    // The link's target does not exist, so a plain existence check, which follows links, would
    // call the name free.
    ASSERT_TRUE(QFile::link(tree_.Path() + QStringLiteral("/nowhere"),
                            Native(QStringLiteral("scans/linked.txt"))));
    // Numbering starts at 2 and skips names in use: scan.jpg and scan (2).jpg exist, so the next
    // is scan (3).jpg. A free name stays as it is, and a number goes before the extension.
    const struct {
        const char* name;
        bool inTempFolder;
        QString unique;
    } rows[] = {
        {"C:\\scans\\scan.jpg", false, QStringLiteral("C:\\scans\\scan (3).jpg")},
        {"C:\\scans\\report", false, QStringLiteral("C:\\scans\\report (2)")},
        {"C:\\scans\\new.jpg", false, QStringLiteral("C:\\scans\\new.jpg")},
        {"C:\\scans\\linked.txt", false, QStringLiteral("C:\\scans\\linked (2).txt")},  // a link
        {"view.pdf", true, QStringLiteral("T:\\tervala-%1\\view.pdf").arg(geteuid())},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MakeUniqueFileName(QLatin1String(row.name), row.inTempFolder), row.unique)
            << row.name;
    // The temporary folder carries the effective user id, so users sharing a machine get separate
    // folders.
    EXPECT_EQ(GetTempFolder(false), QStringLiteral("T:\\tervala-%1").arg(geteuid()));

    // A long name keeps its extension, and its number, within 255 bytes.
    const QString name = FitFileName(QString(300, QChar(0x00E9)) + QStringLiteral(".txt"));
    // Four bytes go to ".txt", leaving 251; 125 characters of two bytes fill 250 of them, which
    // makes 254 in all.
    EXPECT_EQ(name.toUtf8().size(), 255 - 1);  // two-byte characters: one byte short
    EXPECT_TRUE(name.endsWith(QStringLiteral(".txt")));
    Write(QStringLiteral("scans/") + name);
    // The name is already at 254 bytes, so " (2)" fits only if more of its characters are cut.
    const QString second = MakeUniqueFileName(QStringLiteral("C:\\scans\\") + name, false);
    EXPECT_TRUE(second.endsWith(QStringLiteral(" (2).txt")));
    EXPECT_LE(ExtractFileName(second).toUtf8().size(), 255);
    // Opening the file for writing proves that the file system accepts the name, not just that its
    // length adds up.
    EXPECT_TRUE(QFile(os::NativePath(second)).open(QIODevice::WriteOnly));
}

TEST_F(FileUtilsTest, UniqueFoldersAreMadeWithTheirParents) {
    // Neither exports nor 2026 exists yet, so the call has to make the whole path. The result ends
    // in a backslash, ready for a file name to be added.
    const QString first = MakeUniqueFolder(QStringLiteral("C:\\exports\\2026\\Case 1"), false);
    EXPECT_EQ(first, QStringLiteral("C:\\exports\\2026\\Case 1\\"));
    EXPECT_TRUE(QFileInfo(Native(QStringLiteral("exports/2026/Case 1"))).isDir());
    // The same request again finds the folder made above and moves on to number 2.
    EXPECT_EQ(MakeUniqueFolder(QStringLiteral("C:\\exports\\2026\\Case 1"), false),
              QStringLiteral("C:\\exports\\2026\\Case 1 (2)\\"));
    EXPECT_EQ(MakeUniqueFolder(QStringLiteral("Mail"), true),
              QStringLiteral("T:\\tervala-%1\\Mail\\").arg(geteuid()));
    // The drive table has no Q:, so the folder cannot be made and the call throws instead of
    // returning a path.
    EXPECT_THROW(MakeUniqueFolder(QStringLiteral("Q:\\nowhere"), false), Exception);
}

TEST_F(FileUtilsTest, DeletingAFolderNeverFollowsALink) {
    const QString outside = Write(QStringLiteral("outside/keep.txt"), "kept");
    Write(QStringLiteral("doomed/read-only.txt"));
    Write(QStringLiteral("doomed/deeper/read-only.txt"));
    // Files without write permission, at both depths, must not stop the deletion.
    for (const char* file : {"doomed/read-only.txt", "doomed/deeper/read-only.txt"})
        QFile::setPermissions(Native(QLatin1String(file)), QFile::ReadOwner);
    // One link lies inside the folder to be deleted and the other is itself passed to DeleteFolder
    // below; both lead to the folder with keep.txt.
    ASSERT_TRUE(
        QFile::link(Native(QStringLiteral("outside")), Native(QStringLiteral("doomed/link"))));
    ASSERT_TRUE(QFile::link(Native(QStringLiteral("outside")), Native(QStringLiteral("link"))));

    // The inner link has to be removed as a link: following it would delete keep.txt, which the
    // check further down would catch.
    EXPECT_TRUE(DeleteFolder(QStringLiteral("C:\\doomed\\")));
    EXPECT_FALSE(QFileInfo::exists(Native(QStringLiteral("doomed"))));
    EXPECT_FALSE(DeleteFolder(QStringLiteral("C:\\doomed")));  // gone already
    EXPECT_FALSE(DeleteFolder(QStringLiteral("C:\\link")));    // a link, not a folder
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(Native(QStringLiteral("link"))));
}

TEST_F(FileUtilsTest, FileTypesTakeTheirIconsFromTheIconTheme) {
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::red);
    // MakeFolder comes first since nothing has been written to drive C: in this test yet.
    ASSERT_TRUE(
        own.save(tree_.MakeFolder(QStringLiteral("c")) + QStringLiteral("/app.ico"), "ICO"));
    {
        // The theme lasts for this block only, so the checks after it run with the earlier theme
        // settings restored.
        ScopedIconTheme theme(ThemeIcons);
        // The mixed case shows that extensions are matched without regard to it. C:\x.ico was
        // never written, yet it still gets an icon while the theme is there.
        for (const char* name : {"notes.txt", "REPORT.DOC", "setup.ini", "tool.EXE", "C:\\x.ico"})
            EXPECT_EQ(SmallSize(QLatin1String(name)), QSize(16, 16)) << name;
        EXPECT_EQ(SmallSize(QStringLiteral("data.qqzz")), QSize());
    }
    // Without a theme only an icon file is its own icon.
    EXPECT_EQ(SmallSize(QStringLiteral("notes.txt")), QSize());
    // app.ico exists and is read for its own picture; missing.ico has neither a file nor a theme
    // icon to fall back on.
    EXPECT_EQ(SmallSize(QStringLiteral("C:\\app.ico")), QSize(16, 16));
    EXPECT_EQ(SmallSize(QStringLiteral("C:\\missing.ico")), QSize());
}

TEST(StoreIcons, EachExtensionIsLookedUpOnceExceptProgramsAndIcons) {
    test::AttachmentSite site;
    ScopedIconTheme theme(ThemeIcons);
    const auto writer = site.MakeStore();
    // Ten rows: four texts in mixed case, one of them with folders in its name, two programs, two
    // icon files and two of an unknown type.
    for (const char* name : {"a.txt", "b.TXT", "c.txt", "x.exe", "y.EXE", "i.ico", "j.ico",
                             "z.qqzz", "w.qqzz", "../../notes.txt"})
        writer->AddImageAttachment(QByteArray("bytes"), QLatin1String(name));

    // A second store starts with no icons of its own, so its count comes only from reading the ten
    // rows.
    const auto store = site.MakeStore();
    // The default icon, one for the texts, one for each program and icon file.
    EXPECT_EQ(store->ilAttachmentIcons.size(), 1 + 1 + 2 + 2);
    QStringList withoutIcon;
    const TTvAttachmentInfoList& list = store->AttachmentList();
    for (auto items = list.GetEnumerator(); items.MoveNext();) {
        const TTvAttachmentInfo* info = items.Current();
        const int index =
            store->qryAttachmentList
                .Lookup(QStringLiteral("UniqueKey"), info->UniqueKey, QStringLiteral("IconIndex"))
                .toInt();
        // Index 0 is the default icon, so only the two files of unknown type should be listed;
        // they still have an icon to show.
        if (index == 0) withoutIcon << info->FileName;
        EXPECT_FALSE(info->Icon.isNull());
    }
    EXPECT_EQ(withoutIcon, (QStringList{"w.qqzz", "z.qqzz"}));
    store->RefreshDataSet();
    // A refresh looks up the two programs and two icon files again and adds four images, while the
    // icon for the texts is reused: 6 + 4 = 10.
    EXPECT_EQ(store->ilAttachmentIcons.size(), 6 + 4);
}
