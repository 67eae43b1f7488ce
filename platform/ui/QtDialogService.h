#pragma once

#include "platform/core/DialogService.h"

namespace ui {

// The dialog service of the running program. Dialogs are owned by the
// active window, so they stay above it.
class QtDialogService : public core::DialogService {
public:
    core::ModalResult ShowMessage(const core::MessageRequest& request) override;
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest& request) override;
    QString InputBox(const core::InputBoxRequest& request) override;
    void ShowTimedMessage(const core::TimedMessageRequest& request) override;
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) override;
};

}  // namespace ui
