/*
 * Returns from each dialog request at once, with a fixed answer where one is due; message, task
 * and crash dialogs also print their text to stderr.
 */
#pragma once

#include "platform/core/DialogService.h"

#include <cstdio>

namespace bench {

// Answers every question with No (or OK), so that nothing waits for a user;
// an unexpected one is printed.
class AnsweringDialogs : public core::DialogService {
public:
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        std::fprintf(stderr, "question: %s\n", qPrintable(request.text));
        // A box without a No button gets OK, even if it offers only Yes and Cancel.
        return request.buttons.Has(core::MsgDlgBtn::No) ? core::ModalResult::No
                                                        : core::ModalResult::OK;
    }
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest& request) override {
        std::fprintf(stderr, "task dialog: %s\n", qPrintable(request.instruction));
        return {static_cast<int>(core::ModalResult::Cancel), {}};
    }
    void ShowTimedMessage(const core::TimedMessageRequest&) override {}
    // The request's own value comes back unchanged, as if the user had accepted it.
    QString InputBox(const core::InputBoxRequest& request) override { return request.value; }
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(request.text));
        return {false, false, false, {}};
    }
};

}  // namespace bench
