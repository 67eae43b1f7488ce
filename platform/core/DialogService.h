#pragma once

#include <QString>

namespace core {

enum class MsgDlgType { Information, Warning, Error, Confirmation, Plain };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, OKIgnore };
// Numbered as the classic modal results, which some callers store.
enum class ModalResult {
    None = 0,
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

struct MessageRequest {
    MsgDlgType type = MsgDlgType::Information;
    QString caption;
    QString text;
    MsgButtons buttons = MsgButtons::OK;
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
    virtual CrashDialogAnswer ShowCrashDialog(const CrashDialogRequest& request) = 0;
};

// The installed service; raises when none is installed. Installing does not
// take ownership; it returns the service that was installed before.
DialogService& Dialogs();
DialogService* InstallDialogService(DialogService* service);

// The application title, the caption of plain messages.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// A message box of the given kind with its standard caption ("Information",
// "Warning", "Error", "Confirm").
ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgButtons buttons);
// A plain message: no icon, the application title as caption, an OK button.
void ShowMessage(const QString& text);

}  // namespace core
