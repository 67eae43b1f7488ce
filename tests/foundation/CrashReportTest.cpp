// The crash reporter end to end: each case runs in a child process that
// installs it as the program does, and sends to a server of the test.
#include "foundation/utCrashReport.h"
#include "platform/core/Exceptions.h"
#include "platform/os/System.h"
#include "platform/ui/Application.h"
#include "platform/ui/CrashReportHooks.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ZipReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

// A site: the program in Tervala.App, the configuration beside it, and the
// crash spool in a state folder of its own.
class CrashSite {
public:
    // A null text: the site has no ErrorReporting.ini.
    explicit CrashSite(const QByteArray& errorReportingIni) {
        // Tervala.ini exists in both kinds of site, so they differ by ErrorReporting.ini alone.
        // The check is for null, not for empty: an empty text that is not null still writes the
        // file.
        tree_.WriteFile(QStringLiteral("Tervala.Cfg/Tervala.ini"), "[DataProvider]\nConnStr=x\n");
        if (!errorReportingIni.isNull())
            tree_.WriteFile(QStringLiteral("Tervala.Cfg/ErrorReporting.ini"), errorReportingIni);
    }
    QString Path() const { return tree_.Path(); }
    // Has to match the XDG_STATE_HOME that Run gives the child, or the tests would look for
    // spooled reports in the wrong place.
    QString SpoolFolder() const {
        return tree_.Path() + QStringLiteral("/state/tervala/crash-reports");
    }
    // Also empty when the folder was not created at all.
    QStringList SpoolFiles() const {
        return QDir(SpoolFolder()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    }
    // The site's path goes first, so a routine finds it in argv[1] and its own arguments from
    // argv[2] on. Runs on the same site share one state folder, which lets a second child send
    // what the first one left in the spool.
    test::ChildResult Run(const char* routine, QStringList arguments = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"),
                           tree_.Path() + QStringLiteral("/state"));
        return test::RunChild(QLatin1String(routine), QStringList{Path()} + arguments, environment);
    }

private:
    test::TempTree tree_;
};

// The extra text is appended as it is, so each added line must bring its own line end. Method 4 is
// HTTP and 5 is HTTPS.
QByteArray WebSettings(int method, const QString& url, const QByteArray& extra = {}) {
    return "[ErrorReporting]\nMethod=" + QByteArray::number(method) + "\nURL=" + url.toUtf8() +
           "\n" + extra;
}

// The report text inside an uploaded archive.
QString UploadedReport(const test::HttpServer::Request& request) {
    // Gives a null string when the entry cannot be read with the archive password. Checks that
    // look for a text then fail, but checks that a text is absent would pass, so those need a
    // positive check beside them.
    const QByteArray archive = request.UploadedFile();
    const std::optional<QByteArray> text =
        test::ReadZipEntry(archive, QStringLiteral("offense.txt"), CrashReportArchivePassword);
    return text ? QString::fromUtf8(*text) : QString();
}

// A line that starts with a bracket ends the current section and opens the wanted one if the title
// matches exactly. Blank lines are dropped and the others trimmed. A missing section and an empty
// one both give an empty list.
QStringList SectionLines(const QString& report, const QString& title) {
    QStringList lines;
    bool inside = false;
    for (const QString& line : report.split(u'\n')) {
        if (line.startsWith(u'[')) {
            inside = line == u'[' + title + u']';
        } else if (inside && !line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

// ---- the child side ----

// The program's start, as its entry runs it: crash reporting first, then the
// application object and the widget layer's hooks.
class ChildProgram {
public:
    enum class Hooks { Installed, Missing };
    // The default of a minute lies far above what the handlers here take, so that a slow machine
    // is not reported as frozen. Only the Freeze routine passes a shorter time.
    ChildProgram(int& argc, char** argv, Hooks hooks = Hooks::Installed,
                 std::chrono::milliseconds freezeTimeout = std::chrono::seconds(60)) {
        // The site's configuration is found from the program's path, so the path is set before
        // anything can read it.
        os::SetProgramFile(QString::fromLocal8Bit(argv[1]) +
                           QStringLiteral("/Tervala.App/offense"));
        InstallCrashReporting();
        app_ = std::make_unique<ui::Application>(argc, argv, freezeTimeout);
        if (hooks == Hooks::Installed) ui::InstallCrashReportHooks();
    }
    // Runs the calls one after another through the event loop, then ends it.
    static void RunEvents(const std::vector<std::function<void()>>& calls) {
        // Each call becomes an event of its own, so an exception ends that event only and the
        // later ones still get their turn. The quit is queued last and therefore runs after all of
        // them. A ChildProgram must be alive, since the event loop needs its application object.
        for (const auto& call : calls)
            QTimer::singleShot(0, call);
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }

private:
    // Held by pointer because the application may be built only after crash reporting is
    // installed; a plain member would be built before the constructor's body runs.
    std::unique_ptr<ui::Application> app_;
};

// A failed test expectation in the child would not reach the parent's test, so a routine boils its
// checks down to an exit code, which the parent compares with 0.
int Verdict(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "child failed: %s\n", what);
    return ok ? 0 : 1;
}

// As the cases below use it: send, with the screenshot, without terminating, and with no words
// from the user.
const core::CrashDialogAnswer SendAnswer{true, true, false, {}};

int ThrowFromEventHandler(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    test::ScriptedDialogs dialogs;
    dialogs.ExpectCrashDialog({true, true, false, QStringLiteral("Saving the narrative")});
    QWidget window;
    window.show();
    bool laterEventHandled = false;
    ChildProgram::RunEvents({[] { throw Exception(QStringLiteral("Event handler failed")); },
                             [&] { laterEventHandled = true; }});
    return Verdict(laterEventHandled && dialogs.CrashDialogsShown().size() == 1,
                   "later event or dialog");
}
// As a constant at namespace level it is set up before main, so the child can look the routine up
// by name. The text must match the one given to Run.
const test::ChildRoutineRegistrar throwRegistered("ThrowFromEventHandler", &ThrowFromEventHandler);

TEST(CrashReporter, ExceptionInAnEventHandlerIsReportedAndTheLoopGoesOn) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url()));
    const test::ChildResult child = site.Run("ThrowFromEventHandler");
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    // Stops the test when no request came, because the lines below index the first one.
    ASSERT_EQ(server.Requests().size(), 1u);
    const QString report = UploadedReport(server.Requests()[0]);
    // Nobody logged in in this child, so the section holds these two placeholders instead of being
    // empty.
    EXPECT_EQ(SectionLines(report, QStringLiteral("Custom data")),
              QStringList(
                  {QStringLiteral("TVUserName=UNKNOWN"), QStringLiteral("TVAgencyName=UNKNOWN")}));
    EXPECT_TRUE(SectionLines(report, QStringLiteral("Exception"))
                    .contains(QStringLiteral("Message: Event handler failed")))
        << report.toStdString();
    EXPECT_FALSE(SectionLines(report, QStringLiteral("Call stack")).isEmpty());
    EXPECT_EQ(SectionLines(report, QStringLiteral("Reproduce")),
              QStringList{QStringLiteral("Saving the narrative")});
    EXPECT_TRUE(test::ZipEntryNames(server.Requests()[0].UploadedFile())
                    .contains(QStringLiteral("screenshot.png")));
    // The archive's name carries the date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("filename=\"offense_\\d{8}_\\d{6}\\.zip\""))
                    .match(QString::fromLatin1(server.Requests()[0].body))
                    .hasMatch());
}

// Stands in for the access unit's record-lock error, which its install puts
// on the list the same way.
class LockErrorStandIn : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};
// The subclasses add nothing of their own. Only their type differs, which is enough to take them
// out of an exact match.
class LockErrorSubclass : public LockErrorStandIn {
public:
    using LockErrorStandIn::LockErrorStandIn;
};
class EditErrorSubclass : public EDBEditError {
public:
    using EDBEditError::EDBEditError;
};
class AbortSubclass : public EAbort {
public:
    using EAbort::EAbort;
};

// The parent passes only the index of a case, and the child looks up the same table. Both flags
// false means that the exception is dropped silently.
struct ClassCase {
    const char* name;
    void (*raise)();
    bool errorBox;
    bool reported;
};

// An exact match with a listed class gets the error box and no report, while a class derived from
// it is reported like any other error. EAbort differs: its subclass stays silent too.
const ClassCase ClassCases[] = {
    {"EDBEditError", [] { throw EDBEditError(QStringLiteral("Invalid value")); }, true, false},
    {"record-lock error", [] { throw LockErrorStandIn(QStringLiteral("Invalid value")); }, true,
     false},
    {"subclass of EDBEditError", [] { throw EditErrorSubclass(QStringLiteral("Invalid value")); },
     false, true},
    {"subclass of the lock error", [] { throw LockErrorSubclass(QStringLiteral("Invalid value")); },
     false, true},
    {"EAbort", [] { throw EAbort(); }, false, false},
    {"subclass of EAbort", [] { throw AbortSubclass(); }, false, false},
};

int ThrowClass(int& argc, char** argv) {
    // The index is the first argument after the site's path. A text that is no number would read
    // as 0 and run the first case.
    const ClassCase& c = ClassCases[QByteArray(argv[2]).toInt()];
    ChildProgram program(argc, argv);
    AddUnreportedExceptionClass(typeid(LockErrorStandIn));
    test::ScriptedDialogs dialogs;
    if (c.errorBox) dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Invalid value"));
    if (c.reported) dialogs.ExpectCrashDialog(SendAnswer);
    ChildProgram::RunEvents({c.raise});
    // Both counts are compared even where none is expected, so a surplus dialog fails the case
    // just as a missing one does.
    return Verdict(dialogs.Shown().size() == (c.errorBox ? 1u : 0u) &&
                       dialogs.CrashDialogsShown().size() == (c.reported ? 1u : 0u),
                   "dialogs shown");
}
const test::ChildRoutineRegistrar classRegistered("ThrowClass", &ThrowClass);

TEST(CrashReporter, UnreportedClassesGetTheErrorBoxOnlyWhenExact) {
    for (size_t i = 0; i < std::size(ClassCases); ++i) {
        const ClassCase& c = ClassCases[i];
        SCOPED_TRACE(c.name);
        // A new server and site for each case, so that the request count starts at zero.
        test::HttpServer server;
        const CrashSite site(WebSettings(4, server.Url()));
        const test::ChildResult child = site.Run("ThrowClass", {QString::number(i)});
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        EXPECT_EQ(server.Requests().size(), c.reported ? 1u : 0u);
    }
}

struct FatalCase {
    const char* name;
    void (*die)();
    std::vector<const char*> expected;
};

const FatalCase FatalCases[] = {
    {"segmentation fault",
     [] {
         // The first volatile keeps the write from being dropped, the second makes the pointer be
         // loaded at run time. Without them the compiler could see the null pointer and remove or
         // change the faulting write.
         volatile int* volatile nowhere = nullptr;
         *nowhere = 1;
     },
     {"Signal: 11 (SIGSEGV)", "Address: 0x0"}},
    {"abort", [] { std::abort(); }, {"Signal: 6 (SIGABRT)"}},
    {"exception nobody catches",
     [] { throw Exception(QStringLiteral("Nobody catches this")); },
     {"Type: Exception", "Message: Nobody catches this"}},
};

// Logs in as the access module does, then dies.
int Die(int& argc, char** argv) {
    const FatalCase& c = FatalCases[QByteArray(argv[2]).toInt()];
    ChildProgram program(argc, argv);
    // The crash is deliberate, so no core file is wanted. The limit applies to this child alone.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Names and values are paired by position, so both lists must keep the same order.
    CrashReportFieldNames() = {QStringLiteral("TVPerNo"),        QStringLiteral("TVUserName"),
                               QStringLiteral("TVFullName"),     QStringLiteral("TVAgencyName"),
                               QStringLiteral("TVAgencyAbbrev"), QStringLiteral("TVState")};
    CrashReportFieldValues() = {QStringLiteral("4711"),     QStringLiteral("jdoe"),
                                QStringLiteral("Jane Doe"), QStringLiteral("Springfield Police"),
                                QStringLiteral("SPD"),      QStringLiteral("IL")};
    // Has to come after both lists are filled and before the crash, because the report is expected
    // to carry these values although the process dies right after.
    PublishCrashReportCustomData();
    c.die();
    // Reached only if the routine survived. The parent then finds that the child did not crash and
    // fails the case.
    return 0;
}
const test::ChildRoutineRegistrar dieRegistered("Die", &Die);

int StartAgain(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    // No event loop is run here, so the spooled reports must go out without one.
    os::SendSpooledReports();
    return 0;
}
const test::ChildRoutineRegistrar startRegistered("StartAgain", &StartAgain);

TEST(CrashReporter, FatalErrorIsSpooledAndSentAtTheNextStart) {
    for (size_t i = 0; i < std::size(FatalCases); ++i) {
        const FatalCase& c = FatalCases[i];
        SCOPED_TRACE(c.name);
        test::HttpServer server;
        const CrashSite site(WebSettings(4, server.Url()));
        const test::ChildResult crash = site.Run("Die", {QString::number(i)});
        EXPECT_TRUE(crash.crashed) << crash.output.toStdString();
        // One file for each death, also for the uncaught exception, which can go through the
        // terminate handler and then end in an abort signal.
        ASSERT_EQ(site.SpoolFiles().size(), 1);
        struct stat folder {};
        ASSERT_EQ(stat(QFile::encodeName(site.SpoolFolder()).constData(), &folder), 0);
        // The mask drops the file type bits. The rest must be 0700, access for the owner only,
        // because spooled reports hold the user's data.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        // The dying process only writes its report to disk; sending is left to the next start.
        EXPECT_TRUE(server.Requests().empty());

        // Runs on the same site, hence with the same spool folder, but as a new process.
        const test::ChildResult start = site.Run("StartAgain");
        EXPECT_EQ(start.exitCode, 0) << start.output.toStdString();
        ASSERT_EQ(server.Requests().size(), 1u);
        const QString report = UploadedReport(server.Requests()[0]);
        for (const char* text : c.expected)
            EXPECT_TRUE(report.contains(QLatin1String(text))) << text << "\n"
                                                              << report.toStdString();
        // The second child filled in no fields, so these values can only come from what the first
        // one spooled.
        EXPECT_EQ(
            SectionLines(report, QStringLiteral("Custom data")),
            QStringList({QStringLiteral("TVPerNo=4711"), QStringLiteral("TVUserName=jdoe"),
                         QStringLiteral("TVFullName=Jane Doe"),
                         QStringLiteral("TVAgencyName=Springfield Police"),
                         QStringLiteral("TVAgencyAbbrev=SPD"), QStringLiteral("TVState=IL")}));
        // A report that was sent leaves the spool, or each further start would send it again.
        EXPECT_TRUE(site.SpoolFiles().isEmpty());
    }
}

int ThrowAndExpectSendFailure(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    test::ScriptedDialogs dialogs;
    dialogs.ExpectCrashDialog(SendAnswer);
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("The error report could not be sent"));
    ChildProgram::RunEvents({[] { throw Exception(QStringLiteral("Failure")); }});
    // Shown counts the ordinary boxes and not the crash dialog, so the one expected here is the
    // message about the failed sending.
    return Verdict(dialogs.Shown().size() == 1, "send failure shown");
}
const test::ChildRoutineRegistrar sendFailureRegistered("ThrowAndExpectSendFailure", &ThrowAndExpectSendFailure);

TEST(CrashReporter, UntrustedCertificateDeliversNothingOverEitherProtocol) {
    test::TempTree keys;
    QSslCertificate certificate;
    QSslKey key;
    ASSERT_TRUE(test::MakeUntrustedCertificate(keys.Path(), certificate, key));
    // TLS is asked for by the method, by the address or by both: HTTPS with an http address and
    // HTTP with an https address must each check the certificate. HTTP with an http address is not
    // listed, since no certificate is involved there.
    struct Case {
        int method;
        const char* scheme;
    } cases[] = {{5, "https"}, {5, "http"}, {4, "https"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + " " + c.scheme);
        test::HttpServer server(certificate, key);
        const CrashSite site(WebSettings(c.method, server.Url(QLatin1String(c.scheme))));
        const test::ChildResult child = site.Run("ThrowAndExpectSendFailure");
        EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
        // Shows that the child got as far as TLS. Without this check, a child that did not connect
        // at all would pass the next line too. The number of attempts is left open.
        EXPECT_GE(server.TlsConnections(), 1);
        EXPECT_TRUE(server.Requests().empty());
    }
}

int ThrowWithPasswordFocused(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    test::ScriptedDialogs dialogs;
    dialogs.ExpectCrashDialog(SendAnswer);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Login"));
    auto* password = new QLineEdit(QStringLiteral("Secret-Pa55"), &window);
    password->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(&window))->addWidget(password);
    window.show();
    // A control has the keyboard focus only while its window is active, so the window is activated
    // first. The report describes the control that has the focus, here the password field.
    QApplication::setActiveWindow(&window);
    password->setFocus();
    ChildProgram::RunEvents({[] { throw Exception(QStringLiteral("Login failed")); }});
    // The dialog's details exist only in this process, so they are checked here; the parent checks
    // the uploaded report.
    return Verdict(
        dialogs.CrashDialogsShown().size() == 1 &&
            !dialogs.CrashDialogsShown()[0].details.contains(QStringLiteral("Secret-Pa55")),
        "password in the dialog's details");
}
const test::ChildRoutineRegistrar passwordRegistered("ThrowWithPasswordFocused", &ThrowWithPasswordFocused);

TEST(CrashReporter, NoPasswordEntersAReport) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url(),
                                     "WebUser=reporter\nWebPassword=Web-Secret\n"
                                     "SMTPPassword=Smtp-Secret\n"));
    const test::ChildResult child = site.Run("ThrowWithPasswordFocused");
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    ASSERT_EQ(server.Requests().size(), 1u);
    // The web password is really used for this upload, so its absence from the report below does
    // not come from settings that were ignored.
    EXPECT_EQ(server.Requests()[0].Header("Authorization"),
              "Basic " + QByteArray("reporter:Web-Secret").toBase64());
    const QString report = UploadedReport(server.Requests()[0]);
    // Also guards the loop below: an archive that could not be read gives an empty report, in
    // which no secret would be found either.
    EXPECT_TRUE(SectionLines(report, QStringLiteral("Active form and control"))
                    .contains(QStringLiteral("Control class: QLineEdit")))
        << report.toStdString();
    for (const char* secret : {"Secret-Pa55", "Web-Secret", "Smtp-Secret"})
        EXPECT_FALSE(report.contains(QLatin1String(secret))) << secret;
}

int ThrowWithoutHooks(int& argc, char** argv) {
    ChildProgram program(argc, argv, ChildProgram::Hooks::Missing);
    test::ScriptedDialogs dialogs;  // no dialog may be asked for
    ChildProgram::RunEvents({[] { throw Exception(QStringLiteral("Early failure")); }});
    // Returns 0 without a verdict; the parent judges by the uploaded report.
    return 0;
}
const test::ChildRoutineRegistrar withoutHooksRegistered("ThrowWithoutHooks", &ThrowWithoutHooks);

TEST(CrashReporter, WithoutTheWidgetHooksTheReportGoesOutAndNamesThem) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url()));
    const test::ChildResult child = site.Run("ThrowWithoutHooks");
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    ASSERT_EQ(server.Requests().size(), 1u);
    const QStringList notes =
        SectionLines(UploadedReport(server.Requests()[0]), QStringLiteral("Crash reporter"));
    for (const char* hook :
         {"os::CrashDialogHook", "os::CrashScreenshotHook", "os::CrashActiveControlHook"})
        EXPECT_TRUE(notes.contains(QLatin1String(hook) + QStringLiteral(" is not installed.")))
            << hook;
}

// Prints each crash dialog's Terminate offer as it is asked, since the
// process may end inside the dialog's answer.
class PrintingDialogs : public test::ScriptedDialogs {
public:
    // Prints first and only then asks the script for the answer, so the line is out even when that
    // answer ends the process.
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) override {
        std::printf("crash dialog: %s, terminate %s\n", request.text.toUtf8().constData(),
                    request.offerTerminate ? "offered" : "not offered");
        // Output to a pipe is buffered, and what is still in the buffer is lost if the process
        // ends without its normal clean-up.
        std::fflush(stdout);
        return ScriptedDialogs::ShowCrashDialog(request);
    }
};

// Both throws come from this one function, so that class, message and place agree. Two lambdas
// with the same text would throw from different places.
void FailSameWay() {
    throw Exception(QStringLiteral("Same failure"));
}

int RepeatAndTerminate(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    PrintingDialogs dialogs;
    // The script follows the three events: the first failure gets the crash dialog, its repeat
    // only an error box, and the different failure a crash dialog again. There the user sends
    // without a screenshot and terminates.
    dialogs.ExpectCrashDialog(SendAnswer);
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Same failure"));
    dialogs.ExpectCrashDialog({true, false, true, {}});
    ChildProgram::RunEvents(
        {&FailSameWay, &FailSameWay, [] { throw Exception(QStringLiteral("Other failure")); }});
    return 0;  // not reached: the user terminated
}
const test::ChildRoutineRegistrar repeatRegistered("RepeatAndTerminate", &RepeatAndTerminate);

TEST(CrashReporter, AnErrorIsReportedOnceAndTerminateIsOfferedFromTheSecond) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url()));
    const test::ChildResult child = site.Run("RepeatAndTerminate");
    // Tells termination apart from a routine that ran to its end and returned 0.
    EXPECT_EQ(child.exitCode, EXIT_FAILURE) << child.output.toStdString();
    // The two lines must stand directly one after the other, so no crash dialog came up for the
    // repeat between them.
    EXPECT_TRUE(
        child.output.contains(QStringLiteral("crash dialog: Same failure, terminate not offered\n"
                                             "crash dialog: Other failure, terminate offered\n")))
        << child.output.toStdString();
    // The first and the third failure. The third report arrives although the user chose to
    // terminate, so it is sent before the process ends.
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(test::ZipEntryNames(server.Requests()[1].UploadedFile())
                     .contains(QStringLiteral("screenshot.png")));
}

int Freeze(int& argc, char** argv) {
    ChildProgram program(argc, argv, ChildProgram::Hooks::Installed,
                         std::chrono::milliseconds(500));
    // A freeze report gathers the custom data before it sends; the frozen
    // handler waits for that, and the watchdog finishes sending before exit.
    auto gathered = std::make_shared<std::promise<void>>();
    // A second freeze report would call the handler again, and setting a promise twice throws.
    // Both objects are shared so that they live as long as the handler that holds them.
    auto once = std::make_shared<std::once_flag>();
    // Takes the place of the handler in use, so it calls AddCrashReportCustomData itself to keep
    // the usual fields in the report.
    os::SetCustomDataHandler([gathered, once](QStringList& data) {
        AddCrashReportCustomData(data);
        std::call_once(*once, [&] { gathered->set_value(); });
    });
    bool unfrozen = false;
    // Blocks the user-interface thread past the 500 ms limit until the custom data has been
    // gathered. The two minutes are only a ceiling: if no freeze report comes by then, unfrozen
    // stays false and the verdict fails.
    ChildProgram::RunEvents({[&] {
        unfrozen =
            gathered->get_future().wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    }});
    return Verdict(unfrozen, "no freeze report");
}
const test::ChildRoutineRegistrar freezeRegistered("Freeze", &Freeze);

TEST(CrashReporter, FrozenUserInterfaceIsReportedAndNotKilled) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url()));
    const test::ChildResult child = site.Run("Freeze");
    // The routine gets to return its verdict only if the process outlives the freeze report.
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // A slow start before the event loop runs may count as a freeze as well.
    ASSERT_GE(server.Requests().size(), 1u);
    for (const test::HttpServer::Request& request : server.Requests())
        EXPECT_TRUE(SectionLines(UploadedReport(request), QStringLiteral("Exception"))
                        .contains(QStringLiteral("Type: Freeze")));
}

int ThrowWithNowhereToSend(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    test::ScriptedDialogs dialogs;
    // The script answers with send even though the dialog is expected to say that it cannot. No
    // box about a failed sending is scripted after it.
    dialogs.ExpectCrashDialog(SendAnswer);
    ChildProgram::RunEvents({[] { throw Exception(QStringLiteral("Failure")); }});
    const std::vector<core::CrashDialogRequest>& shown = dialogs.CrashDialogsShown();
    return Verdict(shown.size() == 1 && !shown[0].canSend &&
                       shown[0].text.contains(QStringLiteral("No destination for error reports")),
                   "the dialog does not say that nothing can be sent");
}
const test::ChildRoutineRegistrar nowhereRegistered("ThrowWithNowhereToSend", &ThrowWithNowhereToSend);

TEST(CrashReporter, UntilASiteNamesADestinationNothingLeavesTheMachine) {
    // A default QByteArray is null, so no ErrorReporting.ini is written. The braces matter: with
    // round brackets the line would declare a function.
    const CrashSite site{QByteArray()};  // the compiled-in settings: HTTP to no address
    const test::ChildResult child = site.Run("ThrowWithNowhereToSend");
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
}

int HandOverFromAWorkerThread(int& argc, char** argv) {
    ChildProgram program(argc, argv);
    test::ScriptedDialogs dialogs;  // nobody is asked from another thread
    std::thread worker([] {
        // An exception that leaves a thread's function ends the whole process, so the worker
        // catches it. ReportException takes no argument and has to be called inside the handler,
        // where the exception is still the current one.
        try {
            throw Exception(QStringLiteral("Worker failed"));
        } catch (...) {
            ReportException();
        }
    });
    // A thread that is still joinable when destroyed ends the process, and returning early could
    // cut off the sending. No event loop runs here, so the report must go out without help from
    // the main thread.
    worker.join();
    return 0;
}
const test::ChildRoutineRegistrar workerRegistered("HandOverFromAWorkerThread", &HandOverFromAWorkerThread);

TEST(CrashReporter, ErrorHandedOverFromAWorkerThreadIsSentWithoutAsking) {
    test::HttpServer server;
    const CrashSite site(WebSettings(4, server.Url()));
    const test::ChildResult child = site.Run("HandOverFromAWorkerThread");
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    ASSERT_EQ(server.Requests().size(), 1u);
    const QString report = UploadedReport(server.Requests()[0]);
    EXPECT_TRUE(SectionLines(report, QStringLiteral("Exception"))
                    .contains(QStringLiteral("Message: Worker failed")));
    // The report itself notes that it came from another thread, which explains why nobody was
    // asked.
    EXPECT_TRUE(SectionLines(report, QStringLiteral("Crash reporter"))
                    .contains(QStringLiteral("Reported away from the user-interface thread.")));
}

}  // namespace
