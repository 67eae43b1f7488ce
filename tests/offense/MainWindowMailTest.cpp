// The main window's mail switch over the mail library's stand-in: the bridge
// made when it goes on, its login after the user's, the offense module's
// desktop messages through it, and the library gone when it goes off.
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "offense/dmOffense.h"
#include "offense/utStartup.h"
#include "outside/TervalaMAILEx.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/MailboxFolder.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/SiteLibrary.h"

#include <gtest/gtest.h>
#include <QFile>

#include <dlfcn.h>

namespace {

// The stand-in's calls without their arguments; empty when it is not loaded.
QStringList Calls(const QString& path) {
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return {};
    const auto log = reinterpret_cast<const char* (*)()>(dlsym(library, "TvMailCallLog"));
    QStringList calls;
    for (const QString& line : QString::fromUtf8(log()).split(u'\n', Qt::SkipEmptyParts))
        calls << line.section(u'(', 0, 0);
    dlclose(library);
    return calls;
}

class MainWindowMailTest : public test::MainWindowTest {
protected:
    MainWindowMailTest() {
        test::PlaceLibrary(test::BuildPath(MAIL_LIBRARY), QStringLiteral("TervalaMAIL.so"));
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        CreateMailBridge.Install(&TTervalaMAILEx::CreateBridge);
        TdtmOffense::SendDesktop.Install(SendDesktopThroughMainWindow);
        SetProgramLibraryHost(LibraryHost());
    }
    ~MainWindowMailTest() override {
        SetProgramLibraryHost(nullptr);
        CreateMailBridge.Reset();
    }

    const QString library_ = os::NativePath(GetLibFolder() + QStringLiteral("TervalaMAIL.so"));
    test::MailboxFolder mailbox_{site_.Root() + QStringLiteral("/mailbox")};
};

}  // namespace

TEST_F(MainWindowMailTest, TheSwitchMakesTheBridgeWhichLogsInAfterTheUserAndIsFreedWhenOff) {
    TfrmOFF& window = Window();
    frmOFF = &window;
    EXPECT_EQ(TdtmOffense::SendDesktop(QStringLiteral("00400"), QStringLiteral("S"), 1,
                                       QStringLiteral("M")),
              0);
    window.SetTervalaMailEnabled(true);
    ASSERT_NE(window.TervalaMail(), nullptr);
    EXPECT_EQ(Calls(library_), QStringList{QStringLiteral("InitializeTervalaMail")});

    Show();
    EXPECT_EQ(Calls(library_), (QStringList{QStringLiteral("InitializeTervalaMail"),
                                    QStringLiteral("Login")}));
    // The module's order (recipient, subject, priority, message) reaches the
    // library in its own.
    EXPECT_EQ(TdtmOffense::SendDesktop(QStringLiteral("00400"), QStringLiteral("Case 1 assigned"),
                                       1, QStringLiteral("Assigned to you.")),
              1);
    const auto messages = mailbox_.Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].to, QLatin1String("00400"));
    EXPECT_EQ(messages[0].subject, QLatin1String("Case 1 assigned"));
    EXPECT_EQ(messages[0].message, QLatin1String("Assigned to you."));
    EXPECT_EQ(messages[0].priority, 1);

    window.SetTervalaMailEnabled(false);
    EXPECT_EQ(window.TervalaMail(), nullptr);
    EXPECT_TRUE(Calls(library_).isEmpty());
    EXPECT_EQ(TdtmOffense::SendDesktop(QStringLiteral("00400"), QStringLiteral("S"), 1,
                                       QStringLiteral("M")),
              0);
}
