#pragma once

#include "platform/core/DialogService.h"
#include "platform/core/Hook.h"
#include "platform/core/StackTrace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>

// The crash reporter: it decides with the system's handler whether an error
// is reported, builds the report, asks the user and sends it. Nothing of it
// ever raises; a failure inside it is written to standard error.
namespace os {

// Numbered as sites give them in their settings.
enum class CrashSendMethod {
    None = 0,
    MailClient = 1,
    Sendmail = 2,
    Smtp = 3,
    Http = 4,
    Https = 5,
    Ftp = 6
};

// Where reports go. The compiled-in settings name no destination, so nothing
// leaves the machine until a site names one.
struct CrashSendSettings {
    CrashSendMethod method = CrashSendMethod::Http;
    QString emailDestAddress;
    QString subject;
    QString message;
    QString smtpFrom;
    QString smtpHost;
    int smtpPort = 25;
    QString smtpUserID;
    QString smtpPassword;
    QString url;
    QString webUser;
    QString webPassword;
    int webPort = 80;

    bool HasDestination() const;
};

// What the notification handler may set for one report; it starts from the
// compiled-in values.
struct CrashReportOptions {
    CrashSendSettings send;
    QString archivePassword;
    int dialogSeconds = 30;
    int terminateAfterErrors = 2;  // the dialog offers Terminate from this error on
};

// An error on its way to a report.
struct CrashInfo {
    const std::type_info* type = nullptr;  // null when no exception is involved
    QString className;
    QString message;
    core::StackTrace stack;
};

// The window and control that had the focus (a password-mode edit named by
// its class only) and the screen's display mode.
struct ActiveControlInfo {
    QString formClass;
    QString formText;
    QString controlClass;
    QString controlText;
    QString displayMode;
};

// Filled by the widget layer's install call. In the crash path an empty hook
// never raises: the report goes out without it and names it.
extern core::Hook<core::CrashDialogAnswer(const core::CrashDialogRequest&)> CrashDialogHook;
extern core::Hook<QByteArray()> CrashScreenshotHook;  // PNG of the active window
extern core::Hook<ActiveControlInfo()> CrashActiveControlHook;

// The system's handlers: the first decides per error whether it is reported
// and sets the options, the second fills the custom "name=value" lines.
using ExceptionNotifyHandler = std::function<bool(const CrashInfo&, CrashReportOptions&)>;
using CustomDataHandler = std::function<void(QStringList&)>;
void SetExceptionNotifyHandler(ExceptionNotifyHandler handler);
void SetCustomDataHandler(CustomDataHandler handler);

// Installs the handlers of std::terminate and of the fatal signals, and makes
// the private folder where their reports wait for the next start.
void InstallCrashReporter();
QString CrashSpoolFolder();
// The custom lines as a fatal-signal report carries them.
void SetFatalCustomData(const QStringList& lines);

// Hands an exception over: EAbort is silent, an error the handler declines
// gets the ordinary error box, any other is reported once per run.
void ReportException(std::exception_ptr error) noexcept;
// Sends the reports that fatal errors of earlier runs left, and deletes them.
void SendSpooledReports() noexcept;

// Reports a user-interface thread that has not taken a posted call for the
// given time, once per freeze; it kills nothing.
class FreezeWatchdog {
public:
    explicit FreezeWatchdog(std::chrono::milliseconds timeout);
    ~FreezeWatchdog();
    FreezeWatchdog(const FreezeWatchdog&) = delete;
    FreezeWatchdog& operator=(const FreezeWatchdog&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace os
