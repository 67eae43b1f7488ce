#include "platform/core/DialogService.h"

#include "platform/core/Exceptions.h"

namespace core {

namespace {
DialogService* installed = nullptr;
QString& Title() {
    static QString title;
    return title;
}

QString CaptionOf(MsgDlgType type) {
    switch (type) {
        case MsgDlgType::Information:
            return QStringLiteral("Information");
        case MsgDlgType::Warning:
            return QStringLiteral("Warning");
        case MsgDlgType::Error:
            return QStringLiteral("Error");
        case MsgDlgType::Confirmation:
            return QStringLiteral("Confirm");
        case MsgDlgType::Plain:
            break;
    }
    return ApplicationTitle();
}
}  // namespace

DialogService& Dialogs() {
    if (!installed) throw Exception(QStringLiteral("No dialog service is installed"));
    return *installed;
}

DialogService* InstallDialogService(DialogService* service) {
    return std::exchange(installed, service);
}

QString ApplicationTitle() {
    return Title();
}

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgButtons buttons) {
    return Dialogs().ShowMessage({type, CaptionOf(type), text, buttons});
}

void ShowMessage(const QString& text) {
    Dialogs().ShowMessage({MsgDlgType::Plain, ApplicationTitle(), text, MsgButtons::OK});
}

}  // namespace core
