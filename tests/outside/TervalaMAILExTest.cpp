/*
 * Drives a TTervalaMAILEx bridge and checks what came out on the far side of it. Before a test
 * body runs, the fixture makes a temporary program folder with the library linked in, a mailbox
 * folder and scripted dialogs, and installs the library host, which it removes afterwards. The
 * tests then look for evidence outside the bridge: whether the library is mapped in the process,
 * the library's own call log, the files in the mailbox, the callbacks' records and the windows Qt
 * has open. The bridge has to be alive while the call log is read.
 */
#include "outside/TervalaMAILEx.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/MailboxFolder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPointer>

#include <dlfcn.h>

// The mail bridge over the stand-in library and its variants, which the
// program's folder (a temporary one) holds by link.

namespace {

const QString mailLibrary = test::BuildPath(MAIL_LIBRARY);
const QString withoutInitialize = test::BuildPath(MAIL_LIBRARY_WITHOUT_INITIALIZE);
const QString withoutSendDesktop = test::BuildPath(MAIL_LIBRARY_WITHOUT_SEND_DESKTOP);

// RTLD_NOLOAD makes dlopen give a handle only for a library already in the process, so asking does
// not load it. A handle raises the reference count and dlclose takes that one back; without it the
// library would stay mapped after the bridge had gone, and the check at destruction would fail.
bool Mapped(const QString& path) {
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// The stand-in's calls, one a line, export and arguments in order.
QStringList CallLog(const QString& path) {
    // Once no bridge holds the library it is not mapped, and the list comes back empty, the same
    // as for a library that exports no log.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) return {};
    const auto log = reinterpret_cast<const char* (*)()>(dlsym(library, "TvMailCallLog"));
    // The text is copied into Qt strings before dlclose, since the pointer comes from the library.
    const QStringList calls = QString::fromUtf8(log ? log() : "").split(u'\n', Qt::SkipEmptyParts);
    dlclose(library);
    return calls;
}

class TervalaMAILExTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so tree_ has to stay the first of them: the folders
    // of app_ and mailbox_ are made in it, and it is the last to go.
    TervalaMAILExTest()
        : app_(tree_.MakeFolder(QStringLiteral("app"))),
          program_(app_ + QStringLiteral("/tervala")),
          mailbox_(tree_.MakeFolder(QStringLiteral("mailbox"))) {
        QFile::link(mailLibrary, app_ + QStringLiteral("/TervalaMAIL.so"));
        SetProgramLibraryHost(LibraryHost());
    }
    ~TervalaMAILExTest() override { SetProgramLibraryHost(nullptr); }

    test::TempTree tree_;
    QString app_;
    test::ScopedProgramFile program_;
    test::MailboxFolder mailbox_;
    test::ScriptedDialogs dialogs_;
};

struct Heard {
    int calls = 0;
    bool newMail = false;
    void* context = nullptr;
};
// Global because a plain callback is given no context to record into. It outlives a test, so a
// test that uses it resets it first.
Heard plainHeard;

void HearPlain(uint8_t newMail) {
    ++plainHeard.calls;
    plainHeard.newMail = newMail != 0;
}

void HearWithContext(void* context, uint8_t newMail) {
    auto* heard = static_cast<Heard*>(context);
    ++heard->calls;
    heard->newMail = newMail != 0;
    heard->context = context;
}

}  // namespace

TEST_F(TervalaMAILExTest, CreationLoadsTheLibraryOrTellsWhyAndDestructionNeverRaises) {
    const QString missing = os::DrivePath(app_ + QStringLiteral("/Missing.dll"));
    const QString noInit = os::DrivePath(withoutInitialize);
    // The second row asks for a .DLL name and expects the .so of the same base name. The last row
    // shows that a missing InitializeTervalaMail is told in a box yet leaves the library loaded,
    // while a missing file gives a box and no library.
    struct Case {
        QString fileName;
        QString path;  // the library the bridge maps, empty when none
        QString box;   // the information box's text, empty when none
        bool loaded;
    } cases[] = {
        {QString(), app_ + QStringLiteral("/TervalaMAIL.so"), QString(), true},
        {os::DrivePath(app_ + QStringLiteral("/TervalaMAIL.DLL")),
         app_ + QStringLiteral("/TervalaMAIL.so"), QString(), true},
        {missing, QString(), QStringLiteral("Error loading TervalaMAIL library"), false},
        {noInit, withoutInitialize,
         QStringLiteral("Procedure 'InitializeTervalaMail' not found in %1.").arg(noInit), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.fileName));
        // The box appears inside the constructor, so the expectation has to stand before the
        // bridge is made.
        if (!c.box.isEmpty()) dialogs_.Expect(core::MsgDlgType::Information, c.box);
        {
            TTervalaMAILEx mail(c.fileName);
            EXPECT_EQ(mail.DLLLoaded(), c.loaded);
            if (!c.path.isEmpty()) {
                EXPECT_TRUE(Mapped(c.path));
            }
        }
        // Gone at destruction, whatever happened at creation.
        if (!c.path.isEmpty()) {
            EXPECT_FALSE(Mapped(c.path));
        }
        EXPECT_EQ(dialogs_.Withdraw(), 0u);
    }
}

TEST_F(TervalaMAILExTest, AMissingExportIsRaisedAtItsCallWithTheLibrarysPath) {
    const QString path = os::DrivePath(withoutSendDesktop);
    TTervalaMAILEx mail(path);
    // The load succeeds although SendDesktop is absent, and SendMCT still works; the failure
    // surfaces at the call that needs the export.
    ASSERT_TRUE(mail.DLLLoaded());
    EXPECT_TRUE(mail.SendMCT(QStringLiteral("00400"), QStringLiteral("Hello")));
    try {
        mail.SendDesktop(QStringLiteral("00400"), QStringLiteral("S"), QStringLiteral("M"), 1);
        // Without this line a call that raised nothing would skip the catch and the test would
        // pass.
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Procedure 'SendDesktop' not found in %1.").arg(path));
    }
}

TEST_F(TervalaMAILExTest, EachOperationHandsItsArgumentsInOrder) {
    const QString path = app_ + QStringLiteral("/TervalaMAIL.so");
    TTervalaMAILEx mail;
    // The dash and the numero sign lie outside Latin-1, so a narrower encoding on the way to the
    // log or the mailbox would show.
    const QString subject = QStringLiteral("Überfall – Fall №12");
    EXPECT_TRUE(mail.LoginSansAgent(QStringLiteral("ADMIN")));
    EXPECT_TRUE(mail.SendDesktop(QStringLiteral("00400"), subject, QStringLiteral("M1"), 1));
    EXPECT_TRUE(mail.SendDesktopByCallNo(QStringLiteral("C7"), QStringLiteral("SO"),
                                         QStringLiteral("S2"), QStringLiteral("M2"), 0));
    EXPECT_TRUE(mail.SendDesktopToGroup(QStringLiteral("CID"), QStringLiteral("S3"),
                                        QStringLiteral("M3"), 1));
    EXPECT_TRUE(mail.SendINET(QStringLiteral("a@b"), QStringLiteral("S4"), QStringLiteral("M4")));
    EXPECT_TRUE(
        mail.SendINETByAddr(QStringLiteral("c@d"), QStringLiteral("S5"), QStringLiteral("M5")));
    EXPECT_TRUE(mail.SendINETByCallNo(QStringLiteral("C8"), QStringLiteral("PD"),
                                      QStringLiteral("S6"), QStringLiteral("M6")));
    EXPECT_TRUE(
        mail.SendINETToGroup(QStringLiteral("ALL"), QStringLiteral("S7"), QStringLiteral("M7")));
    EXPECT_TRUE(mail.SendMCT(QStringLiteral("U1"), QStringLiteral("M8")));
    EXPECT_TRUE(mail.SendMCTByCallNo(QStringLiteral("C9"), QStringLiteral("SO"),
                                     QStringLiteral("M9")));
    EXPECT_TRUE(mail.SendMCTToGroup(QStringLiteral("G1"), QStringLiteral("M10")));
    EXPECT_TRUE(mail.SendPage(QStringLiteral("B1"), QStringLiteral("T1"), QStringLiteral("M11"),
                              QStringLiteral("N1"), true));
    EXPECT_TRUE(mail.SendPageByPerno(QStringLiteral("00100"), QStringLiteral("00400"),
                                     QStringLiteral("M12"), false));
    EXPECT_TRUE(mail.SendPageToGroup(QStringLiteral("B2"), QStringLiteral("G2"),
                                     QStringLiteral("M13"), QStringLiteral("N2"), false));
    // The whole list is compared, so an extra, missing or reordered call fails as well as a
    // swapped argument. The first line comes from the constructor; true and false are logged as 1
    // and 0.
    EXPECT_EQ(CallLog(path),
              (QStringList{
                  QStringLiteral("InitializeTervalaMail(0)"),
                  QStringLiteral("LoginSansAgent(ADMIN)"),
                  QStringLiteral("SendDesktop(00400|") + subject + QStringLiteral("|M1|1)"),
                  QStringLiteral("SendDesktopByCallNo(C7|SO|S2|M2|0)"),
                  QStringLiteral("SendDesktopToGroup(CID|S3|M3|1)"),
                  QStringLiteral("SendINET(a@b|S4|M4)"),
                  QStringLiteral("SendINETByAddr(c@d|S5|M5)"),
                  QStringLiteral("SendINETByCallNo(C8|PD|S6|M6)"),
                  QStringLiteral("SendINETToGroup(ALL|S7|M7)"),
                  QStringLiteral("SendMCT(U1|M8)"),
                  QStringLiteral("SendMCTByCallNo(C9|SO|M9)"),
                  QStringLiteral("SendMCTToGroup(G1|M10)"),
                  QStringLiteral("SendPage(B1|T1|M11|N1|1)"),
                  QStringLiteral("SendPageByPerno(00100|00400|M12|0)"),
                  QStringLiteral("SendPageToGroup(B2|G2|M13|N2|0)"),
              }));
    // Every message is in the mailbox, the first with its subject intact,
    // each file the user's alone.
    const QList<test::MailboxFolder::Message> messages = mailbox_.Messages();
    // Fifteen calls were logged; the initialization and the login leave no message, which makes
    // 13. The assertion stops the test before messages[0] is read from an empty list.
    ASSERT_EQ(messages.size(), 13);
    EXPECT_EQ(messages[0].kind, QLatin1String("SendDesktop"));
    EXPECT_EQ(messages[0].to, QLatin1String("00400"));
    EXPECT_EQ(messages[0].subject, subject);
    EXPECT_EQ(messages[0].message, QLatin1String("M1"));
    EXPECT_EQ(messages[0].priority, 1);
    // Qt reports the owner's and the current user's rights apart, and both are set when the user
    // owns the file. Mode 0600 thus gives these four flags, and a group or other right would make
    // the values differ.
    for (const auto& message : messages)
        EXPECT_EQ(message.permissions,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser) << qPrintable(message.file);
}

TEST_F(TervalaMAILExTest, CheckMailTellsBothCallbacksOfTheUsersUnreadMail) {
    TTervalaMAILEx mail;
    plainHeard = {};
    Heard withContext;
    mail.RegisterCallback(&HearPlain);
    mail.RegisterCallbackObj(&HearWithContext, &withContext);
    ASSERT_TRUE(mail.LoginSansAgent(QStringLiteral("ADMIN")));
    EXPECT_FALSE(mail.CheckMail());
    EXPECT_EQ(plainHeard.calls + withContext.calls, 0);

    mail.SendDesktop(QStringLiteral("DEPUTY"), QStringLiteral("Not yours"), QStringLiteral("M"), 0);
    EXPECT_FALSE(mail.UnreadMail());
    // The login was ADMIN, so recipients are matched without regard to case.
    mail.SendDesktop(QStringLiteral("admin"), QStringLiteral("Yours"), QStringLiteral("M"), 1);
    EXPECT_TRUE(mail.CheckMail());
    EXPECT_EQ(plainHeard.calls, 1);
    EXPECT_TRUE(plainHeard.newMail);
    EXPECT_EQ(withContext.calls, 1);
    EXPECT_TRUE(withContext.newMail);
    EXPECT_EQ(withContext.context, &withContext);
    // UnreadMail tells the callbacks too, which takes the count from 1 to 2. It is still true
    // after CheckMail, so checking does not mark the mail as read.
    EXPECT_TRUE(mail.UnreadMail());
    EXPECT_EQ(withContext.calls, 2);
}

TEST_F(TervalaMAILExTest, ComposingOpensTheDesktopsMailProgramWithTheLoadedMessage) {
    test::FakeDesktop desktop(tree_.MakeFolder(QStringLiteral("desktop")));
    TTervalaMAILEx mail;
    mail.Compose();
    ASSERT_EQ(desktop.Opened(1).size(), 1);
    mail.Compose(QStringLiteral("U1"), QStringLiteral("00400"), QStringLiteral("a@b;c@d"),
                 QStringLiteral("Fall №12"), QStringLiteral("Bitte prüfen"));
    // The empty form passes no arguments. In the loaded one "a@b;c@d" is split at the semicolon
    // into two addresses, while U1 and 00400 do not reach the mail program and show only in the
    // library's log below.
    EXPECT_EQ(desktop.Opened(2),
              (QStringList{QStringLiteral("email "),
                           QStringLiteral("email --subject Fall №12 --body Bitte prüfen a@b c@d")}));
    EXPECT_EQ(CallLog(app_ + QStringLiteral("/TervalaMAIL.so")).mid(1),
              (QStringList{QStringLiteral("ComposeEmpty()"),
                           QStringLiteral("ComposeLoaded(U1|00400|a@b;c@d|Fall №12|Bitte prüfen)")}));
}

TEST_F(TervalaMAILExTest, TheMailWindowListsTheUsersUnreadMailAndGoesAtShutdown) {
    auto mail = std::make_unique<TTervalaMAILEx>();
    ASSERT_TRUE(mail->LoginSansAgent(QStringLiteral("ADMIN")));
    mail->SendDesktop(QStringLiteral("ADMIN"), QStringLiteral("First"), QStringLiteral("M"), 1);
    QStringList listed;
    // The handler reads the list in the user's place while the modal dialog is up. If lstMessages
    // is not found, nothing is listed and the comparison below fails, instead of a null pointer
    // being followed.
    ui::SetModalHandler(QStringLiteral("QDialog"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstMessages"));
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text();
        return 1;
    });
    mail->ShowMain(true);
    // The handler refers to local variables of this test, so it must not outlast them.
    ui::ClearModalHandler(QStringLiteral("QDialog"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("ADMIN: First - M")});
    // Listed mail is read.
    EXPECT_FALSE(mail->UnreadMail());

    mail->SendDesktop(QStringLiteral("ADMIN"), QStringLiteral("Second"), QStringLiteral("M"), 1);
    mail->ShowMain(false);
    // QPointer turns null when its widget is deleted, so the last check proves that the window was
    // destroyed with the bridge and not just hidden.
    QPointer<QWidget> window;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmTervalaMail")) window = widget;
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    mail.reset();
    EXPECT_FALSE(window);
}
