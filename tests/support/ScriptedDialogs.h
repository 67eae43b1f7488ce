#pragma once

#include "platform/core/DialogService.h"

#include <deque>
#include <vector>

namespace test {

// The dialog service of the tests: answers from a queue of expected prompts
// and fails the test on a prompt nobody expected or on expectations left over.
class ScriptedDialogs : public core::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next prompt must be of this kind and contain this text.
    ScriptedDialogs& Expect(core::MsgDlgType type, const QString& textContains,
                            core::ModalResult answer = core::ModalResult::OK);

    core::ModalResult ShowMessage(const core::MessageRequest& request) override;
    const std::vector<core::MessageRequest>& Shown() const { return shown_; }

    // The next crash dialog is answered so.
    ScriptedDialogs& ExpectCrashDialog(const core::CrashDialogAnswer& answer);
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) override;
    const std::vector<core::CrashDialogRequest>& CrashDialogsShown() const {
        return crashDialogsShown_;
    }

private:
    struct Expectation {
        core::MsgDlgType type;
        QString textContains;
        core::ModalResult answer;
    };
    std::deque<Expectation> expected_;
    std::vector<core::MessageRequest> shown_;
    std::deque<core::CrashDialogAnswer> crashAnswers_;
    std::vector<core::CrashDialogRequest> crashDialogsShown_;
    core::DialogService* previous_;
};

}  // namespace test
