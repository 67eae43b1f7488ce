/*
 * Runs TTvCmdExecuteDoc on small shell scripts written for each case, and judges a write by the
 * error it raises and the file it leaves. Command() builds the document, Target() names its output
 * and ErrorOf() turns an exception into text, so success and failure are compared alike. A script
 * learns its target through a bracketed placeholder in the command line. The cancel test connects
 * the document to TTvProgressPanel and presses the button while the write is waiting.
 */
#include "documents/TvDocuments.h"
#include "documents/TvProgressPanel.h"
#include "tests/documents/DocumentFiles.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QThread>

#include <csignal>

// Documents an outside program writes: the program gets its arguments whole,
// fails the document when it writes nothing or fails, and can be stopped.

namespace {

class CmdExecuteDocTest : public ::testing::Test {
protected:
    // A command document running the script with the command line.
    std::unique_ptr<TTvCmdExecuteDoc> Command(const QString& script, const QString& commandLine) {
        auto command = std::make_unique<TTvCmdExecuteDoc>();
        command->SetDescription(QStringLiteral("CAD Call 42"));
        command->SetExtension(QStringLiteral(".pdf"));
        command->SetApplicationName(os::DrivePath(script));
        command->SetCommandLine(commandLine);
        return command;
    }
    // The error a write raises; empty when none.
    static QString ErrorOf(TTvCmdExecuteDoc& command, const QString& target) {
        try {
            command.WriteToFile(target);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // The same path on each call within a test, in drive form; file checks convert it with
    // NativePath().
    QString Target() { return folder_.Win(QStringLiteral("out")) + QStringLiteral("\\call.pdf"); }

    test::DocumentFolder folder_;
};

// Signal 0 delivers nothing and only asks whether the process exists. An ended process can linger
// for a moment, so this asks every 20 ms for up to ten seconds.
bool ProcessGone(qint64 pid) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

TEST_F(CmdExecuteDocTest, TheProgramsOutcomeDecidesTheDocument) {
    // The cases share one target, so the file left by "writes" must not pass for output of
    // "silent". The half-written file of "fails" has to go as well, because its exit code is 1.
    const struct {
        const char* name;
        QByteArray body;
        bool written;
    } cases[] = {
        {"writes", "printf call > \"$1\"\nexit 0\n", true},
        {"silent", "exit 0\n", false},
        {"fails", "printf half > \"$1\"\nexit 1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto command =
            Command(folder_.Script(QLatin1String(c.name), c.body), QStringLiteral("\"[filename]\""));
        const QString target = Target();
        const QString error = ErrorOf(*command, target);
        if (c.written) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(test::ReadAll(os::NativePath(target)), "call");
        } else {
            EXPECT_EQ(error, QStringLiteral("Error creating file \"%1\"").arg(target));
            EXPECT_FALSE(QFileInfo::exists(os::NativePath(target)));
        }
    }
    const auto missing = Command(folder_.Root() + QStringLiteral("/bin/none"), QString());
    EXPECT_EQ(ErrorOf(*missing, Target()),
              QStringLiteral("File not found: \"%1\"").arg(os::DrivePath(folder_.Root() +
                                                                         QStringLiteral("/bin/none"))));
    // A file that is no program fails to start with the system's reason.
    const QString plain = folder_.Script(QStringLiteral("plain"), "exit 0\n");
    // Without the execute permission the file exists but cannot be started. The error then shows
    // the command line as filled in: the quotes are gone and the target is in native form.
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ErrorOf(*Command(plain, QStringLiteral("a \"[FileName]\"")), Target()),
              QStringLiteral("Error executing command line \"a %1\": Permission denied")
                  .arg(os::NativePath(Target())));
}

TEST_F(CmdExecuteDocTest, AValueWithBlanksAndQuotesArrivesAsOneArgument) {
    const auto command = Command(
        folder_.Script(QStringLiteral("echo"),
                       "[ $# -eq 3 ] || exit 2\nprintf '%s|%s' \"$1\" \"$2\" > \"$3\"\n"),
        QStringLiteral("\"[Incident Number]\" [USERNAME] \"[FileName]\""));
    command->AddSubstitution(QStringLiteral("[Incident Number]"), QStringLiteral("15 \"A\" B; rm x"));
    command->AddSubstitution(QStringLiteral("[UserName]"), QStringLiteral("O'BRIEN J"));
    const QString target = Target();
    EXPECT_EQ(ErrorOf(*command, target), QString());
    EXPECT_EQ(test::ReadAll(os::NativePath(target)), "15 \"A\" B; rm x|O'BRIEN J");
}

TEST_F(CmdExecuteDocTest, CancelEndsTheProgramAndItsChildAndFailsTheDocument) {
    const QString pids = folder_.Root() + QStringLiteral("/pids");
    const auto command = Command(
        folder_.Script(QStringLiteral("hang"),
                       "sleep 300 &\necho $$ $! > '" + QFile::encodeName(pids) + ".part'\nmv '" +
                           QFile::encodeName(pids) + ".part' '" + QFile::encodeName(pids) +
                           "'\nwait\nprintf late > \"$1\"\n"),
        QStringLiteral("\"[FileName]\""));
    TTvProgressPanel panel;
    command->SetOnProgramRunning(
        [&panel](std::function<void()> ACancel) { panel.SetCancel(std::move(ACancel)); });
    EXPECT_TRUE(panel.btnCancel->isHidden());
    QStringList started;
    bool cancelShown = false;
    // Pressed from inside the wait, once the program has started its child.
    QMetaObject::invokeMethod(
        &panel,
        [&] {
            for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && !QFileInfo::exists(pids);)
                QThread::msleep(20);
            started = QString::fromLatin1(test::ReadAll(pids)).split(u' ', Qt::SkipEmptyParts);
            // isHidden() is used because the panel itself is not shown, and isVisible() would be
            // false in any case.
            cancelShown = !panel.btnCancel->isHidden();
            panel.btnCancel->click();
        },
        Qt::QueuedConnection);
    const QString target = Target();
    EXPECT_EQ(ErrorOf(*command, target), QStringLiteral("Error creating file \"%1\"").arg(target));
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(panel.btnCancel->isHidden());
    // Also fails when the queued press never ran, before the two numbers are read.
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(ProcessGone(started[0].trimmed().toLongLong()));
    EXPECT_TRUE(ProcessGone(started[1].trimmed().toLongLong()));
    EXPECT_FALSE(QFileInfo::exists(os::NativePath(target)));
}
