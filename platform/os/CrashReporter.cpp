/*
 * Takes a caught exception, a detected freeze or a spooled fatal report along one path: the
 * installed handler sets the options, a report text is obtained, and Send zips it and hands it to
 * SendCrashArchive. The handlers, the errors already reported and the error count sit in one
 * Reporter behind its mutex. A failing handler or hook becomes a note inside the report, while a
 * failure of the reporter itself goes to standard error or a plain message box. FreezeWatchdog has
 * a thread of its own that calls ReportFreeze when the event loop stops answering.
 */
#include "platform/os/CrashReporter.h"

#include "platform/core/Exceptions.h"
#include "platform/os/CrashReporterArchive.h"
#include "platform/os/CrashReporterReport.h"
#include "platform/os/CrashReporterSend.h"
#include "platform/os/System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace os {

core::Hook<core::CrashDialogAnswer(const core::CrashDialogRequest&)> CrashDialogHook(
    "os::CrashDialogHook");
core::Hook<QByteArray()> CrashScreenshotHook("os::CrashScreenshotHook");
core::Hook<ActiveControlInfo()> CrashActiveControlHook("os::CrashActiveControlHook");

namespace {

// The mutex is recursive because ReportFreeze holds it while SendQuietly locks it again, and
// because an error raised on the same thread during a report, for instance while the dialog is
// open, can come back into Report.
struct Reporter {
    std::recursive_mutex mutex;
    ExceptionNotifyHandler notify;
    CustomDataHandler customData;
    QSet<QString> reported;
    // Counts distinct reported exceptions; repeats, declined errors and freezes leave it alone.
    int errorCount = 0;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
Reporter& TheReporter() {
    static Reporter reporter;
    return reporter;
}

void Complain(const QString& text) noexcept {
    std::fprintf(stderr, "Crash reporter: %s\n", text.toLocal8Bit().constData());
}

QString What(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
    return QString::fromLocal8Bit(e.what());
}

// Application.ShowException: the message alone, under the application title.
void ShowErrorBox(const QString& message) {
    // The dialog service can fail as well; the message then goes to standard error instead of
    // being lost.
    try {
        core::Dialogs().ShowMessage(
            {core::MsgDlgType::Error, core::ApplicationTitle(), message, core::MsgDlgButtons{core::MsgDlgBtn::OK}});
    } catch (const std::exception& e) {
        Complain(message + QStringLiteral(" (no message box: ") + What(e) + u')');
    }
}

// No value when the system's handler leaves the error to the ordinary handling.
std::optional<CrashReportOptions> Configure(const CrashInfo& info, QStringList& notes) {
    CrashReportOptions options;
    if (!TheReporter().notify) {
        notes << QStringLiteral("No exception notification handler is installed.");
        return options;
    }
    // The handler writes straight into options, so whatever it set before throwing stays in force
    // and the report goes on with it.
    try {
        if (!TheReporter().notify(info, options)) return std::nullopt;
    } catch (const std::exception& e) {
        notes << QStringLiteral("The exception notification handler failed: ") + What(e);
    }
    return options;
}

// Lines added before the handler failed are kept.
QStringList CustomData(QStringList& notes) {
    QStringList lines;
    if (!TheReporter().customData) return lines;
    try {
        TheReporter().customData(lines);
    } catch (const std::exception& e) {
        notes << QStringLiteral("The custom data handler failed: ") + What(e);
    }
    return lines;
}

// A hook that is not installed and one that throws both give no value; the note tells the two
// apart.
template <typename R, typename... Args>
std::optional<R> CallHook(const core::Hook<R(Args...)>& hook, QStringList& notes, Args... args) {
    if (!hook.IsInstalled()) {
        notes << QStringLiteral("%1 is not installed.").arg(QLatin1String(hook.Name()));
        return std::nullopt;
    }
    try {
        return hook(args...);
    } catch (const std::exception& e) {
        notes << QStringLiteral("%1 failed: %2").arg(QLatin1String(hook.Name()), What(e));
        return std::nullopt;
    }
}

// The widget hooks run only on the user-interface thread of a widget application.
bool OnWidgetThread() {
    // Console programs and worker threads fail this test. The class is checked by name, which
    // needs no widget header here.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->inherits("QApplication") && QThread::currentThread() == app->thread();
}

// Class, message and every return address make the key, so the same message raised from another
// place counts as a new error. Addresses are comparable within one run, which is as long as the
// set lives.
QString DuplicateKey(const CrashInfo& info) {
    QString key = info.className + u'\n' + info.message;
    for (void* frame : info.stack.Frames())
        key += u' ' + QString::number(reinterpret_cast<quintptr>(frame), 16);
    return key;
}

QString ProgramBaseName() {
    return QFileInfo(ProgramFile()).completeBaseName();
}

// Returns an empty text when sent, else what failed.
QString Send(const CrashReportOptions& options, const QString& report, const QByteArray& screenshot,
             const QDateTime& time) {
    // Anything thrown while zipping or sending comes back as text, so callers have one kind of
    // failure to handle.
    try {
        std::vector<ArchiveEntry> entries{
            {ProgramBaseName() + QStringLiteral(".txt"), report.toUtf8()}};
        // An empty screenshot means none was taken or the user left it out; the archive then holds
        // the text alone.
        if (!screenshot.isEmpty())
            entries.push_back({QStringLiteral("screenshot.png"), screenshot});
        const CrashArchive archive{
            ProgramBaseName() + u'_' + FileNameStamp(time) + QStringLiteral(".zip"),
            ZipInMemory(entries, options.archivePassword)};
        return SendCrashArchive(options.send, archive);
    } catch (const std::exception& e) {
        return What(e);
    }
}

core::CrashDialogRequest DialogRequest(const CrashInfo& info, const CrashReportOptions& options,
                                       const QString& report, int errorNumber) {
    core::CrashDialogRequest request;
    request.caption = core::ApplicationTitle();
    request.text = info.message;
    request.canSend = options.send.HasDestination();
    if (!request.canSend)
        request.text += QStringLiteral(
            "\n\nNo destination for error reports is set up at this site, so this report "
            "cannot be sent.");
    request.details = report;
    // With terminateAfterErrors at 2, the first error gives 1 >= 2 and no offer, the second gives
    // 2 >= 2 and the offer appears.
    request.offerTerminate = errorNumber >= options.terminateAfterErrors;
    request.autoCloseSeconds = options.dialogSeconds;
    return request;
}

// Runs under the mutex from the handler's decision to the end of sending, so reports from several
// threads follow one another and a second thread waits while the dialog is open.
void Report(const CrashInfo& info) {
    Reporter& reporter = TheReporter();
    std::lock_guard lock(reporter.mutex);
    // The time is taken once, so the text shown, the text sent and the archive name agree.
    CrashReportContent content{info, QDateTime::currentDateTime(), {}, std::nullopt, {}, {}};
    const std::optional<CrashReportOptions> options = Configure(info, content.notes);
    const QString key = DuplicateKey(info);
    if (!options || reporter.reported.contains(key)) {
        ShowErrorBox(info.message);
        return;
    }
    // Entered before the dialog opens: if the same error strikes again meanwhile, it gets the
    // plain box and not a second dialog.
    reporter.reported.insert(key);
    const int errorNumber = ++reporter.errorCount;

    content.customData = CustomData(content.notes);
    const bool interactive = OnWidgetThread();
    QByteArray screenshot;
    if (interactive) {
        content.activeControl = CallHook(CrashActiveControlHook, content.notes);
        screenshot = CallHook(CrashScreenshotHook, content.notes).value_or(QByteArray());
    } else {
        content.notes << QStringLiteral("Reported away from the user-interface thread.");
    }
    // The text is built here for the dialog's details and again before sending, because the user's
    // description and a note about a failed dialog hook exist only afterwards.
    const core::CrashDialogRequest request =
        DialogRequest(info, *options, BuildCrashReport(content), errorNumber);
    core::CrashDialogAnswer answer;
    // The template arguments are spelled out because deduction would find a const reference in the
    // hook's signature and a plain value in the argument, and fail on the conflict. Without an
    // answer the default one stands.
    if (interactive)
        answer = CallHook<core::CrashDialogAnswer, const core::CrashDialogRequest&>(
                     CrashDialogHook, content.notes, request)
                     .value_or(answer);
    content.reproduceText = answer.reproduceText;

    if (request.canSend && answer.send) {
        const QString failure =
            Send(*options, BuildCrashReport(content),
                 answer.attachScreenshot ? screenshot : QByteArray(), content.time);
        if (!failure.isEmpty())
            ShowErrorBox(QStringLiteral("The error report could not be sent: ") + failure);
    }
    // Ends the process at once, without destructors or exit handlers that might run into the
    // damaged state.
    if (answer.terminate) std::_Exit(EXIT_FAILURE);
}

// A report made where nobody can be asked: a freeze or a spooled fatal error.
// Returns an empty text when it was sent or the site sends nothing.
QString SendQuietly(const CrashInfo& info, const std::function<QString(QStringList& notes)>& report,
                    const QDateTime& time) {
    std::lock_guard lock(TheReporter().mutex);
    QStringList notes;
    const std::optional<CrashReportOptions> options = Configure(info, notes);
    // A declined report and a site without destination both count as done, so the caller sees no
    // failure.
    if (!options || !options->send.HasDestination()) return {};
    return Send(*options, report(notes), {}, time);
}

// Runs on the watchdog's thread. The lock taken here is kept through SendQuietly, so no exception
// report can start in between.
void ReportFreeze(std::chrono::milliseconds timeout) {
    // A thread busy reporting an error is not frozen.
    const std::unique_lock busy(TheReporter().mutex, std::try_to_lock);
    if (!busy.owns_lock()) return;
    CrashInfo info;
    info.className = QStringLiteral("Freeze");
    // The count is cut to whole seconds: 2500 ms reads as 2.
    info.message = QStringLiteral("The user interface has not responded for %1 seconds.")
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count());
    const QDateTime time = QDateTime::currentDateTime();
    const QString failure = SendQuietly(
        info,
        [&](QStringList& notes) {
            CrashReportContent content{info, time, {}, std::nullopt, notes, {}};
            content.customData = CustomData(content.notes);
            return BuildCrashReport(content);
        },
        time);
    if (!failure.isEmpty())
        Complain(QStringLiteral("The freeze report could not be sent: ") + failure);
}

}  // namespace

// Waits for a report in progress, so a handler is not replaced while it runs.
void SetExceptionNotifyHandler(ExceptionNotifyHandler handler) {
    std::lock_guard lock(TheReporter().mutex);
    TheReporter().notify = std::move(handler);
}

void SetCustomDataHandler(CustomDataHandler handler) {
    std::lock_guard lock(TheReporter().mutex);
    TheReporter().customData = std::move(handler);
}

void ReportException(std::exception_ptr error) noexcept {
    try {
        // The inner try serves to filter out EAbort; any other exception falls through to Report,
        // whose own failures the outer handlers catch.
        try {
            std::rethrow_exception(error);
        } catch (const EAbort&) {
            return;
        } catch (...) {
        }
        Report(CrashInfoOf(error));
    } catch (const std::exception& e) {
        Complain(QStringLiteral("Reporting failed: ") + What(e));
    } catch (...) {
        Complain(QStringLiteral("Reporting failed"));
    }
}

void SendSpooledReports() noexcept {
    try {
        const QDir spool(CrashSpoolFolder());
        // The file names begin with a time stamp, so sorting by name sends the oldest report
        // first.
        const QFileInfoList files =
            spool.entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            QFile input(file.filePath());
            // A file that cannot be opened stays in the folder and is tried again at the next
            // call.
            if (!input.open(QIODevice::ReadOnly)) continue;
            CrashInfo info;
            info.className = QStringLiteral("Fatal error");
            info.message = QStringLiteral("A fatal error ended an earlier run.");
            const QString spooled = QString::fromUtf8(input.readAll());
            // The file's modification time stands for the time of the error and goes into the
            // archive's name.
            const QString failure = SendQuietly(
                info,
                [&](const QStringList& notes) {
                    return notes.isEmpty() ? spooled
                                           : spooled + QStringLiteral("\n[Crash reporter]\n  ") +
                                                 notes.join(QStringLiteral("\n  "));
                },
                file.lastModified());
            // Removed once SendQuietly reports no failure, which includes a declined report and a
            // site without destination; after a failed sending the file stays for another try.
            if (failure.isEmpty()) {
                QFile::remove(file.filePath());
            } else {
                Complain(QStringLiteral("A spooled report could not be sent: ") + failure);
            }
        }
    } catch (const std::exception& e) {
        Complain(QStringLiteral("Spooled reports: ") + What(e));
    }
}

// Shared with the thread and, through weak pointers, with calls still queued in the event loop,
// which may run after the watchdog is gone.
struct FreezeWatchdog::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool reported = false;
    std::chrono::steady_clock::time_point lastAnswer = std::chrono::steady_clock::now();
    std::thread thread;
};

FreezeWatchdog::FreezeWatchdog(std::chrono::milliseconds timeout)
    : state_(std::make_shared<State>()) {
    // Ten checks per timeout, but at least one a second: 5 s gives a tick of 500 ms, 60 s gives 1
    // s instead of 6 s.
    const auto tick = std::min<std::chrono::milliseconds>(timeout / 10, std::chrono::seconds(1));
    state_->thread = std::thread([state = state_, timeout, tick] {
        std::unique_lock lock(state->mutex);
        while (!state->stop) {
            if (QCoreApplication* app = QCoreApplication::instance()) {
                // The call must be queued: run directly, it would lock the mutex this thread
                // already holds. It executes when the event loop gets to it, and that is the proof
                // of life.
                QMetaObject::invokeMethod(
                    app,
                    [weak = std::weak_ptr<State>(state)] {
                        if (const auto s = weak.lock()) {
                            std::lock_guard answered(s->mutex);
                            s->lastAnswer = std::chrono::steady_clock::now();
                            s->reported = false;
                        }
                    },
                    Qt::QueuedConnection);
            }
            // Releases the mutex while waiting, which lets the queued call record its answer.
            state->wake.wait_for(lock, tick, [&] { return state->stop; });
            if (state->stop || state->reported ||
                std::chrono::steady_clock::now() - state->lastAnswer < timeout)
                continue;
            // Stays set until the event loop answers again, so one freeze gives one report. The
            // mutex is released around ReportFreeze, since sending may take long and the user
            // interface needs it to answer.
            state->reported = true;
            lock.unlock();
            ReportFreeze(timeout);
            lock.lock();
        }
    });
}

FreezeWatchdog::~FreezeWatchdog() {
    {
        // Setting stop under the mutex keeps it from slipping in between the thread's check and
        // its wait. The join then also waits for a freeze report being sent.
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
}

}  // namespace os
