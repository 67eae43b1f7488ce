/*
 * Stores rows, opens them or saves them to folders, and then checks the paths the desktop was
 * given and the names, modes and bytes of the files on disk. The fixture owns one site and one
 * store made from it, and the store's lifetime decides how long opened copies exist. Openings are
 * counted, because the desktop's log is read by asking for a given number of entries.
 */
#include "attachments/dmAttachments.h"
#include "tests/attachments/AttachmentSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

// Opening attachments hands the desktop a copy or an address, never a program
// to run, and a stored name never leads outside the folder it is written to.

namespace {

using test::AttachmentSite;

// The site is declared before the store, so it is built first and destroyed last; the store is
// made from it and must not outlive it.
class OpeningTest : public ::testing::Test {
protected:
    // The file is added under a harmless name and renamed by SQL afterwards. The odd name thus
    // reaches the row unchanged, and the code that opens or saves has to deal with it.
    QString AddRow(const QString& storedName, const QByteArray& bytes) {
        const QString key = site_.AddFile(*store_, QStringLiteral("upload.bin"), bytes);
        site_.Offense().Execute(
            QStringLiteral("UPDATE CaseAttachments SET FileName = :Name WHERE UniqueKey = :K"),
            {{QStringLiteral("Name"), storedName}, {QStringLiteral("K"), key}});
        return key;
    }

    // What the desktop has been asked to open, once it has been asked n times.
    QStringList Opened(int n) { return site_.Desktop().Opened(n); }

    // Uses lstat, so a symbolic link is judged itself and not its target. The mask drops the file
    // type, and a missing file gives 0.
    static mode_t Mode(const QString& native) {
        struct stat info {};
        return lstat(QFile::encodeName(native).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // A file that cannot be opened gives the same empty result as an empty file, so comparisons
    // use content that is not empty.
    static QByteArray Contents(const QString& native) {
        QFile file(native);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    AttachmentSite site_;
    std::unique_ptr<TdtmAttachments> store_ = site_.MakeStore();
};

}  // namespace

TEST_F(OpeningTest, EachOpeningIsAReadOnlyCopyThatGoesWithTheStore) {
    const QString key = site_.AddFile(*store_, QStringLiteral("name.ext"), "contents");
    store_->OpenAttachment(key);
    store_->OpenAttachment(key);
    const QString folder = site_.Desktop().PrivateFolder();
    // Opening the same row twice must not overwrite the first copy, which may still be in use, so
    // the second gets a number before its extension.
    const QStringList copies{folder + QStringLiteral("/name.ext"),
                             folder + QStringLiteral("/name (2).ext")};
    EXPECT_EQ(Opened(2), copies);
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
    // The folder is open to its owner alone, so other users of the machine cannot reach the
    // copies, whatever the files' own modes.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    for (const QString& copy : copies) {
        EXPECT_EQ(Mode(copy), 0400u);
        EXPECT_EQ(Contents(copy), QByteArray("contents"));
    }
    // A copy removed from outside must not stop the store from deleting the rest when it is
    // destroyed.
    QFile::remove(copies[1]);  // one already gone
    store_.reset();
    for (const QString& copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy));

    // A row without bytes opens nothing.
    store_ = site_.MakeStore();
    store_->OpenAttachment(site_.AddFile(*store_, QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_THROW(store_->OpenAttachment(QStringLiteral("no such row")), Exception);
    store_->OpenAttachment(key);
    // Two openings came from the first store and one from this one. The row without bytes and the
    // unknown key added nothing to the log.
    EXPECT_EQ(Opened(3).size(), 3);
    // The plain name is free again because the earlier copies were deleted, so no number is added.
    EXPECT_EQ(Opened(3).last(), copies[0]);
}

TEST_F(OpeningTest, AWebAddressOpensOnlyWhenItCannotStartAProgram) {
    site_.WriteFile(QStringLiteral("docs/report.pdf"), "pdf");
    site_.WriteFile(QStringLiteral("docs/run.desktop"), "[Desktop Entry]\nExec=xterm\n");
    site_.WriteFile(QStringLiteral("bin/tool"), "#!/bin/sh\n");
    // The execute permission is what marks this file as a program; its name has no extension to
    // tell by.
    QFile::setPermissions(site_.Native(QStringLiteral("bin/tool")),
                          QFile::ReadOwner | QFile::ExeOwner);
    // The canonical path is used for the expected value because the store hands over resolved
    // paths, and a link in the test folder would otherwise make equal files look different.
    const QString share = QFileInfo(site_.Native(QStringLiteral("../share"))).canonicalFilePath();
    QFile shared(share + QStringLiteral("/doc.pdf"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();

    // Web and mail addresses pass unchanged. Drive and share paths are turned into native ones and
    // pass only if the file exists and is neither a program nor a launcher, so report.pdf opens
    // while missing.pdf is refused.
    const struct {
        const char* address;
        QString opened;  // what the desktop is given; empty: refused
    } rows[] = {
        {"http://srv/x/page.html", QStringLiteral("http://srv/x/page.html")},
        {"mailto:records@example.org", QStringLiteral("mailto:records@example.org")},
        {"file:///etc/passwd", {}},
        {"javascript:x", {}},
        {"/usr/bin/xterm", {}},
        {"smb://h/s", {}},
        {"C:\\bin\\tool", {}},          // a program
        {"C:\\docs\\run.desktop", {}},  // a launcher
        {"C:\\docs\\missing.pdf", {}},
        {"\\\\srv\\share\\doc.pdf", share + QStringLiteral("/doc.pdf")},
        {"file:///C:/docs/report.pdf",
         QFileInfo(site_.Native(QStringLiteral("docs/report.pdf"))).canonicalFilePath()},
    };
    int opened = 0;
    for (const auto& row : rows) {
        const QString address = QLatin1String(row.address);
        // Adding succeeds for refused addresses too; the check is made on opening.
        const QString key = store_->AddURLAttachment(address);
        if (row.opened.isEmpty()) {
            try {
                store_->OpenAttachment(key);
                ADD_FAILURE() << "opened " << row.address;
            } catch (const ETvURLOpenError& e) {
                EXPECT_TRUE(e.Message().startsWith(
                    QStringLiteral("Error opening URL \"%1\": ").arg(address)))
                    << e.Message().toStdString();
            }
            continue;
        }
        store_->OpenAttachment(key);
        // The counter grows with successful openings only, so a refused address that still reached
        // the desktop would make the log too long here.
        const QStringList log = Opened(++opened);
        ASSERT_EQ(log.size(), opened) << row.address;
        EXPECT_EQ(log.last(), row.opened) << row.address;
    }

    // A ".url" row without an address, or larger than a shortcut, is a file.
    const QString noAddress =
        AddRow(QStringLiteral("shortcut.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    // The padding of 70000 spaces makes this too large to be taken for a shortcut, although it
    // contains a valid address line. Its bytes are handed over as a file and the address is not
    // followed.
    const QString large =
        AddRow(QStringLiteral("large.URL"),
               "[InternetShortcut]\r\nURL=http://srv/\r\n" + QByteArray(70000, ' '));
    store_->OpenAttachment(noAddress);
    store_->OpenAttachment(large);
    const QStringList log = Opened(opened + 2);
    EXPECT_EQ(log.mid(opened),
              (QStringList{site_.Desktop().PrivateFolder() + QStringLiteral("/shortcut.url"),
                           site_.Desktop().PrivateFolder() + QStringLiteral("/large.URL")}));
}

TEST_F(OpeningTest, HostileNamesStayOneFileInsideTheFolder) {
    // The letter takes two bytes in UTF-8. Keeping 125 of them gives 250 bytes, and .txt makes
    // 254, within the usual limit of 255 bytes for a file name; one more letter would make 256.
    const QString longName = QString(296, QChar(0x00E9)) + QStringLiteral(".txt");
    // Separators, control characters and wildcards are dropped, so "x:y*?.txt" becomes xy.txt.
    // Names with nothing left but dots and spaces become Attachment.
    const struct {
        QString stored;
        QString written;
    } rows[] = {
        {QStringLiteral("../../.bashrc"), QStringLiteral(".....bashrc")},
        {QStringLiteral(".."), QStringLiteral("Attachment")},
        {QString(), QStringLiteral("Attachment")},
        {QStringLiteral(" . "), QStringLiteral("Attachment")},
        {QStringLiteral("a\nb.txt"), QStringLiteral("ab.txt")},
        {QStringLiteral("x:y*?.txt"), QStringLiteral("xy.txt")},
        {longName, QString(125, QChar(0x00E9)) + QStringLiteral(".txt")},
        {QStringLiteral("run.desktop"), QStringLiteral("run.desktop")},
    };
    const QString privateFolder = site_.Desktop().PrivateFolder();
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.toStdString());
        const QByteArray bytes = "row " + QByteArray::number(n);
        const QString key = AddRow(row.stored, bytes);
        EXPECT_EQ(TdtmAttachments::CleanFileName(row.stored), row.written);

        store_->OpenAttachment(key);
        ++n;
        const QString copy = Opened(n).value(n - 1);
        EXPECT_EQ(QFileInfo(copy).absolutePath(), privateFolder);
        // Just the part before the first dot is compared, because three rows share the name
        // Attachment and the later copies get a number.
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(row.written.section(u'.', 0, 0)));
        EXPECT_EQ(Mode(copy), 0400u);
        EXPECT_EQ(Contents(copy), bytes);

        // Each row is saved into a folder of its own, so the exact name can be checked without a
        // clash.
        const QString folder = QStringLiteral("out/%1").arg(n);
        QDir().mkpath(site_.Native(folder));
        EXPECT_TRUE(
            store_->SaveAttachmentsToFolder({key}, QStringLiteral("C:\\out\\%1").arg(n), false));
        // Hidden and system entries are listed as well, otherwise a name beginning with a dot
        // would be missed.
        const QStringList written =
            QDir(site_.Native(folder))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(written, QStringList{row.written});
        // A saved file belongs to the user and can be written, unlike the read-only copy made for
        // opening.
        EXPECT_EQ(Mode(site_.Native(folder + u'/' + row.written)), 0600u);
        EXPECT_EQ(Contents(site_.Native(folder + u'/' + row.written)), bytes);
    }
    // Nothing above the folders.
    EXPECT_EQ(
        QDir(site_.Native(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // A name that climbed one level would have left its file here, beside the private folder.
    EXPECT_EQ(QDir(site_.Desktop().TempFolder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(OpeningTest, RowsOfOneNameSavedToAFolder) {
    // The clock is fixed so that the two rows get different dates, a day apart, and their order
    // does not depend on how fast the test runs.
    test::ScopedClock clock(
        QDateTimeToDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)));
    const QString first = site_.AddFile(*store_, QStringLiteral("a.txt"), "first");
    clock.Set(QDateTimeToDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)));
    const QString second = site_.AddFile(*store_, QStringLiteral("a.txt"), "second");
    QDir().mkpath(site_.Native(QStringLiteral("unique")));
    QDir().mkpath(site_.Native(QStringLiteral("same")));

    // The keys are passed newest first, yet the older row gets the plain name and the newer one
    // the number, so naming does not follow the order of the keys.
    ASSERT_TRUE(
        store_->SaveAttachmentsToFolder({second, first}, QStringLiteral("C:\\unique"), true));
    EXPECT_EQ(QDir(site_.Native(QStringLiteral("unique"))).entryList(QDir::Files),
              (QStringList{"a (2).txt", "a.txt"}));
    EXPECT_EQ(Contents(site_.Native(QStringLiteral("unique/a.txt"))), QByteArray("first"));
    EXPECT_EQ(Contents(site_.Native(QStringLiteral("unique/a (2).txt"))), QByteArray("second"));

    // Without unique names the later row replaces the earlier file.
    ASSERT_TRUE(store_->SaveAttachmentsToFolder(store_->AttachmentList(),
                                                QStringLiteral("C:\\same"), false));
    EXPECT_EQ(QDir(site_.Native(QStringLiteral("same"))).entryList(QDir::Files),
              QStringList{"a.txt"});
    // The newer row is written last and its content remains.
    EXPECT_EQ(Contents(site_.Native(QStringLiteral("same/a.txt"))), QByteArray("second"));
    // With no keys there is nothing to save, and the result is false rather than an exception.
    EXPECT_FALSE(store_->SaveAttachmentsToFolder(QStringList(), QStringLiteral("C:\\same"), true));
}
