/*
 * Answers the core layer's dialog requests with Qt dialogs and hands the outcome back by value.
 * Message boxes are turned into task dialog requests first.
 */
#include "platform/ui/QtDialogService.h"

#include "platform/ui/CrashDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/TimedMessageWindow.h"

#include <QApplication>
#include <QInputDialog>

namespace ui {

core::ModalResult QtDialogService::ShowMessage(const core::MessageRequest& request) {
    // The cast relies on the task dialog's result numbers matching those of ModalResult.
    return static_cast<core::ModalResult>(ShowTaskDialog(ToTaskDialogRequest(request)));
}

core::TaskDialogResult QtDialogService::RunTaskDialog(const core::TaskDialogRequest& request) {
    TaskDialog dialog(request, QApplication::activeWindow());
    const int result = ShowModal(dialog);
    return {result, dialog.InputText()};
}

QString QtDialogService::InputBox(const core::InputBoxRequest& request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.value);
    // A cancelled box returns the value it started with, not an empty text.
    return ShowModal(dialog) == QDialog::Accepted ? dialog.textValue() : request.value;
}

void QtDialogService::ShowTimedMessage(const core::TimedMessageRequest& request) {
    TimedMessageWindow window(request.caption, request.text);
    window.ShowFor(request.seconds);
}

core::CrashDialogAnswer QtDialogService::ShowCrashDialog(const core::CrashDialogRequest& request) {
    // The ui:: picks the free function; the bare name would find this method again and recurse
    // without end.
    return ui::ShowCrashDialog(request);
}

}  // namespace ui
