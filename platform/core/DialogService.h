#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <vector>

namespace core {

// Plain is the runtime library's custom type: no icon, the application title as caption.
enum class MsgDlgType { Warning, Error, Information, Confirmation, Plain };

enum class MsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };

// A set of buttons. A type of its own, so that a call that swaps it with a
// help context or a default button does not compile.
class MsgDlgButtons {
public:
    constexpr MsgDlgButtons() = default;
    constexpr MsgDlgButtons(std::initializer_list<MsgDlgBtn> buttons) {
        for (MsgDlgBtn b : buttons) bits_ |= Bit(b);
    }
    constexpr bool Has(MsgDlgBtn b) const { return (bits_ & Bit(b)) != 0; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    friend constexpr bool operator==(MsgDlgButtons, MsgDlgButtons) = default;

private:
    static constexpr unsigned Bit(MsgDlgBtn b) { return 1u << static_cast<unsigned>(b); }
    unsigned bits_ = 0;
};

// Numbered as the classic modal results, which some callers store.
enum class ModalResult {
    None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7,
    All = 8, NoToAll = 9, YesToAll = 10, Close = 11
};

struct MessageRequest {
    MsgDlgType type = MsgDlgType::Information;
    QString caption;
    QString text;
    MsgDlgButtons buttons{MsgDlgBtn::OK};
};

// A task dialog: a title, a main instruction, optional content, an icon, common
// buttons (which return their modal results) and custom buttons (custom button
// n returns 100 + n). Texts keep the bytes their callers build; only the view
// turns CR LF, LF CR and LF into one line break each.
struct TaskDialogRequest {
    struct CustomButton {
        QString caption;
        QString note;  // shown under the caption of a command link
    };
    static constexpr int FirstCustomResult = 100;

    QString title;
    QString instruction;
    QString content;
    MsgDlgType icon = MsgDlgType::Plain;  // Plain: no icon
    std::vector<MsgDlgBtn> commonButtons;  // OK, Yes, No, Cancel, Retry, Close
    std::vector<CustomButton> customButtons;
    int defaultResult = 0;  // the result of the default button; 0 leaves the dialog's default
    bool commandLinks = false;
    int escapeResult = 0;  // what Esc and the close box answer; 0: they do nothing
    int helpContext = 0;
    // A one-line edit under the content; what it holds when the dialog closes
    // comes back with the result.
    struct InputLine {
        QString text;
        int maxLength = 0;  // characters; 0: no limit
    };
    std::optional<InputLine> input;
};

struct TaskDialogResult {
    int result = 0;  // a modal result code, 100 + n for custom button n
    QString input;   // the input line's text; empty without one
};

// A one-line question with a caption and a prompt, the line filled with value.
struct InputBoxRequest {
    QString caption;
    QString prompt;
    QString value;
};

struct TimedMessageRequest {
    QString caption;
    QString text;
    int seconds = 0;
};

// The crash reporter's question after an error: what to do with the report.
struct CrashDialogRequest {
    QString caption;
    QString text;     // the error and, when nothing can be sent, why not
    QString details;  // the report as it would be sent
    bool canSend = true;
    bool sendPreset = true;
    bool screenshotPreset = true;
    bool offerTerminate = false;
    int autoCloseSeconds = 30;  // then the preset choices apply
};

struct CrashDialogAnswer {
    bool send = true;
    bool attachScreenshot = true;
    bool terminate = false;
    QString reproduceText;  // what the user says they were doing
};

// Every question to the user goes through this service, so that data code can
// ask without widgets. The program installs the Qt implementation at start and
// tests install a scripted one.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual ModalResult ShowMessage(const MessageRequest& request) = 0;
    virtual TaskDialogResult RunTaskDialog(const TaskDialogRequest& request) = 0;
    // The result code alone: a modal result code, 100 + n for custom button n.
    int ShowTaskDialog(const TaskDialogRequest& request) { return RunTaskDialog(request).result; }
    // The text typed, or the request's value when the user cancels.
    virtual QString InputBox(const InputBoxRequest& request) = 0;
    // Shows a window for the given seconds; nothing else runs on the thread meanwhile.
    virtual void ShowTimedMessage(const TimedMessageRequest& request) = 0;
    virtual CrashDialogAnswer ShowCrashDialog(const CrashDialogRequest& request) = 0;
};

// The installed service; raises when none is installed. Installing does not
// take ownership; it returns the service that was installed before.
DialogService& Dialogs();
DialogService* InstallDialogService(DialogService* service);

// The application title, the caption of plain messages.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The standard caption of a message type ("Warning", "Error", "Information",
// "Confirm"; the application title for a plain message).
QString MessageCaption(MsgDlgType type);
ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons);
// A plain message: no icon, the application title as caption, an OK button.
void ShowMessage(const QString& text);

// The hourglass while long data work runs: the previous cursor comes back when
// the guard ends, also on an exception. Without a user interface it does nothing.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};
BusyIndicator* InstallBusyIndicator(BusyIndicator* indicator);

class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    BusyIndicator* indicator_;
};

}  // namespace core
