#include "offense/utHtmlHelp.h"
#include "platform/os/FileViewer.h"
#include "platform/os/Paths.h"
#include "platform/ui/Help.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// A desktop whose viewer only writes down what it was asked to open, a
// temporary folder of the test's own on drive T:, a fixed drive C: and a
// network drive N:.
class HelpDesk {
public:
    // The argument fills all three places of %1. N:\Old.chm thus leads to \\srv\help\Old.chm and
    // from there to share/Old.chm in the temporary tree.
    HelpDesk()
        : drives_(QStringLiteral("C: fixed %1/c; T: fixed %1/tmp; N: network \\\\srv\\help; "
                                 "\\\\srv\\help %1/share")
                      .arg(tree_.Path())) {}

    QString Log() const { return desktop_.Log(); }
    QString Private() const { return desktop_.PrivateFolder(); }
    QString Write(const QString& relative, const QByteArray& text) {
        return tree_.WriteFile(relative, text);
    }
    QStringList Opened(int n) const { return desktop_.Opened(n); }

private:
    // Declared first because the other two are built from its path; it is also destroyed last.
    test::TempTree tree_;
    test::ScopedDriveTable drives_;
    test::FakeDesktop desktop_{tree_.Path()};
};

}  // namespace

TEST(HtmlHelp, NetworkFilesOpenFromPrivateCopies) {
    HelpDesk desk;
    const QString local = desk.Write(QStringLiteral("c/Help/Local.chm"), "local");
    const QString remote =
        desk.Write(QStringLiteral("share/TervalaRMS_Offense.chm"), "offense help");
    desk.Write(QStringLiteral("share/Old.chm"), "old");
    desk.Write(QStringLiteral("share/Older.chm"), "older");
    desk.Write(QStringLiteral("share/Linked.chm"), "linked");
    desk.Write(QStringLiteral("share/Unc.chm"), "unc");
    QDir().mkpath(desk.Private());
    // Access for the owner alone is needed here: the test of the foreign folder shows that one
    // open to everyone gets no copies.
    QFile::setPermissions(desk.Private(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These names are taken before the handler starts. Old.chm therefore becomes Old0.CHM, and
    // Older.chm, with Older0.CHM taken as well, becomes Older1.CHM.
    desk.Write(QStringLiteral("tmp/tervala-%1/Old.chm").arg(geteuid()), "stale");
    desk.Write(QStringLiteral("tmp/tervala-%1/Older.chm").arg(geteuid()), "stale");
    desk.Write(QStringLiteral("tmp/tervala-%1/Older0.CHM").arg(geteuid()), "stale");
    const QString victim = desk.Write(QStringLiteral("victim"), "untouched");
    // A copy written to this name would go through the link and overwrite victim. The handler has
    // to treat the link as a taken name and use Linked0.CHM.
    ASSERT_TRUE(QFile::link(victim, desk.Private() + QStringLiteral("/Linked.chm")));

    const struct {
        const char* helpFile;
        QString opened;  // what the viewer gets
    } rows[] = {
        {"C:\\Help\\Local.chm", local},
        {"N:\\TervalaRMS_Offense.chm", desk.Private() + QStringLiteral("/TervalaRMS_Offense.chm")},
        {"N:\\TervalaRMS_Offense.chm",
         desk.Private() + QStringLiteral("/TervalaRMS_Offense.chm")},  // reused
        {"N:\\Old.chm", desk.Private() + QStringLiteral("/Old0.CHM")},
        {"N:\\Older.chm", desk.Private() + QStringLiteral("/Older1.CHM")},
        {"N:\\Linked.chm", desk.Private() + QStringLiteral("/Linked0.CHM")},
        {"\\\\srv\\help\\Unc.chm", desk.Private() + QStringLiteral("/Unc.chm")},
    };
    {
        // The inner block ends the handler's life before the folder is listed, since its
        // destructor removes the copies.
        TTvHtmlHelp help;
        int n = 0;
        for (const auto& row : rows) {
            help.OpenHTMLHelpFile(QLatin1String(row.helpFile));
            // The viewer's list grows with each opening, so its size must equal n and its last
            // entry belongs to the current row.
            const QStringList opened = desk.Opened(++n);
            ASSERT_EQ(opened.size(), n) << row.helpFile;
            EXPECT_EQ(opened.last(), row.opened) << row.helpFile;
        }
        QFile copy(desk.Private() + QStringLiteral("/TervalaRMS_Offense.chm"));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("offense help"));
        // The copy carries the modification time of its source, not the time of copying.
        EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(remote).lastModified());
        QFile planted(victim);
        ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
        EXPECT_EQ(planted.readAll(), QByteArray("untouched"));
    }
    // The copies go with the handler; what others left stays.
    QStringList left =
        QDir(desk.Private())
            .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // The five copies are gone, while the link and the three stale files that were there before
    // remain.
    EXPECT_EQ(left, (QStringList{"Linked.chm", "Old.chm", "Older.chm", "Older0.CHM"}));
}

TEST(HtmlHelp, MissingFilesAndOldHelpFormatAreReported) {
    HelpDesk desk;
    test::ScriptedDialogs dialogs;
    // A missing file is an error, whereas a help file of the old format brings only an information
    // that names it.
    dialogs.Expect(core::MsgDlgType::Error,
                   QStringLiteral("Help file 'N:\\Missing.chm' not found."));
    dialogs.Expect(core::MsgDlgType::Information, QStringLiteral("VERUrazazi.hlp"));
    TTvHtmlHelp help;
    help.OpenHTMLHelpFile(QStringLiteral("N:\\Missing.chm"));
    ui::SetApplicationHelpFile(QStringLiteral("C:\\Apps\\VERUrazazi.hlp"));
    // True means that the request was dealt with, even though a message was all the user got.
    EXPECT_TRUE(help.ApplicationOnHelp(ui::HelpContentsCommand, 0));
    ui::SetApplicationHelpFile(QString());
    // The log is never created, so the viewer was not called for either file.
    EXPECT_FALSE(QFile::exists(desk.Log()));
}

TEST(HtmlHelp, ForeignPrivateFolderIsRefused) {
    HelpDesk desk;
    const QString remote = desk.Write(QStringLiteral("share/Help.chm"), "help");
    QDir().mkpath(desk.Private());
    // The four hex digits are Qt's permission groups for owner, user, group and others; 7 grants
    // reading, writing and running to each.
    QFile::setPermissions(desk.Private(), QFileDevice::Permissions(0x7777));  // open to everyone
    TTvHtmlHelp help;
    help.OpenHTMLHelpFile(QStringLiteral("N:\\Help.chm"));
    EXPECT_EQ(desk.Opened(1), QStringList{remote});  // opened in place, nothing copied
    EXPECT_TRUE(QDir(desk.Private()).isEmpty());
}

namespace {

// A viewer that answers as the test says and notes what it was asked to show.
class ScriptedViewer : public os::IFileViewer {
public:
    // Registers itself for the whole process and signs off in its destructor. A copy would sign
    // off the viewer still in use, so copying is deleted.
    explicit ScriptedViewer(bool answer) : answer_(answer) { os::SetFileViewer(this); }
    ~ScriptedViewer() override { os::SetFileViewer(nullptr); }
    ScriptedViewer(const ScriptedViewer&) = delete;
    ScriptedViewer& operator=(const ScriptedViewer&) = delete;
    bool Show(const QString& nativePath) override {
        // Noted before answering, so a refused file is listed too: the case without a viewer
        // expects the path in shown as well as the error.
        shown << nativePath;
        return answer_;
    }
    QStringList shown;

private:
    bool answer_;
};

}  // namespace

// F1 opens the help file with the desktop's viewer, or says why it cannot.
TEST(HtmlHelp, F1ShowsTheFileOrSaysWhyNot) {
    test::TempTree tree;
    const test::ScopedDriveTable drives(QStringLiteral("C: fixed %1/c").arg(tree.Path()));
    const QString present = tree.WriteFile(u"c/Help/TervalaRMS_Offense.chm"_qs, "help");
    const struct {
        const char* name;
        const char* helpFile;
        bool viewerFound;
        QString error;  // empty: none
        QStringList shown;
    } cases[] = {
        {"no file", "C:\\Help\\Missing.chm", true,
         u"Help file 'C:\\Help\\Missing.chm' not found."_qs, {}},
        {"a file and no viewer", "C:\\Help\\TervalaRMS_Offense.chm", false,
         u"Help file 'C:\\Help\\TervalaRMS_Offense.chm' cannot be shown: no program to show it "
         "was found."_qs,
         {present}},
        {"a file and a viewer", "C:\\Help\\TervalaRMS_Offense.chm", true, {}, {present}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDialogs dialogs;
        // Only a case with an error text queues a dialog; the case that succeeds expects none.
        if (!c.error.isEmpty()) dialogs.Expect(core::MsgDlgType::Error, c.error);
        ScriptedViewer viewer(c.viewerFound);
        TTvHtmlHelp help;
        ui::SetApplicationHelpFile(QLatin1String(c.helpFile));
        EXPECT_TRUE(help.ApplicationOnHelp(ui::HelpContentsCommand, 0));
        // The help file is an application-wide setting, so it is cleared before the next case or
        // test.
        ui::SetApplicationHelpFile(QString());
        EXPECT_EQ(viewer.shown, c.shown);
    }
}
