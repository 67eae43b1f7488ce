/*
 * Keeps the installed dialog service, the busy indicator and the application title, and routes
 * message calls through them. ShowMessage calls MessageDlg, which picks the caption and passes the
 * request to the service from Dialogs(). A missing service raises, while a missing indicator only
 * leaves the hourglass guard idle.
 */
#include "platform/core/DialogService.h"

#include "platform/core/Exceptions.h"

#include <utility>

namespace core {

namespace {
DialogService* installedDialogs = nullptr;
BusyIndicator* installedBusyIndicator = nullptr;

QString& Title() {
    static QString title;
    return title;
}
}  // namespace

DialogService& Dialogs() {
    if (!installedDialogs) throw Exception(QStringLiteral("No dialog service is installed"));
    return *installedDialogs;
}

DialogService* InstallDialogService(DialogService* service) {
    // The previous service is returned so that a caller can put it back later; null uninstalls.
    return std::exchange(installedDialogs, service);
}

QString ApplicationTitle() { return Title(); }

void SetApplicationTitle(const QString& title) { Title() = title; }

QString MessageCaption(MsgDlgType type) {
    switch (type) {
        case MsgDlgType::Warning: return QStringLiteral("Warning");
        case MsgDlgType::Error: return QStringLiteral("Error");
        case MsgDlgType::Information: return QStringLiteral("Information");
        case MsgDlgType::Confirmation: return QStringLiteral("Confirm");
        case MsgDlgType::Plain: break;
    }
    return ApplicationTitle();
}

ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons) {
    return Dialogs().ShowMessage({type, MessageCaption(type), text, buttons});
}

void ShowMessage(const QString& text) { MessageDlg(text, MsgDlgType::Plain, {MsgDlgBtn::OK}); }

BusyIndicator* InstallBusyIndicator(BusyIndicator* indicator) {
    return std::exchange(installedBusyIndicator, indicator);
}

// The pointer is kept so that End goes to the indicator that got Begin, even if another is
// installed meanwhile; it must outlive the guard.
HourglassGuard::HourglassGuard() : indicator_(installedBusyIndicator) {
    if (indicator_) indicator_->Begin();
}

HourglassGuard::~HourglassGuard() {
    if (indicator_) indicator_->End();
}

}  // namespace core
