#pragma once

#include "platform/core/DialogService.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace test {

// The dialog service of the tests: answers message boxes and task dialogs
// from a queue of expected prompts, and fails the test on a prompt nobody
// expected or on expectations left over. Timed messages are recorded and
// return at once.
class ScriptedDialogs : public core::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next prompt must be a message box of this kind holding this text.
    ScriptedDialogs& Expect(core::MsgDlgType type, const QString& textContains,
                            core::ModalResult answer = core::ModalResult::OK);
    // The next prompt must be a task dialog whose instruction or content holds this text.
    ScriptedDialogs& ExpectTask(const QString& textContains, int result);
    // The same for a task dialog with an input line, which the answer fills
    // with the text (cut to the line's maximum length, as typing would).
    ScriptedDialogs& ExpectInput(const QString& textContains, int result, const QString& input);

    // The next prompt must be an input box whose prompt holds this text; it
    // answers the text, or cancels without one.
    ScriptedDialogs& ExpectInputBox(const QString& promptContains,
                                    std::optional<QString> answer);

    core::ModalResult ShowMessage(const core::MessageRequest& request) override;
    QString InputBox(const core::InputBoxRequest& request) override;
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest& request) override;
    void ShowTimedMessage(const core::TimedMessageRequest& request) override;

    // Runs while the prompt last expected is shown, to look at the window behind it.
    ScriptedDialogs& WhenShown(std::function<void()> look);

    // Forgets the prompts expected and not shown, for a step whose prompt
    // may not come; answers how many there were.
    std::size_t Withdraw() {
        const std::size_t pending = expected_.size();
        expected_.clear();
        return pending;
    }

    const std::vector<core::MessageRequest>& Shown() const { return shown_; }
    const std::vector<core::TaskDialogRequest>& Tasks() const { return tasks_; }
    const std::vector<core::TimedMessageRequest>& Timed() const { return timed_; }

    // The next crash dialog is answered so.
    ScriptedDialogs& ExpectCrashDialog(const core::CrashDialogAnswer& answer);
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest& request) override;
    const std::vector<core::CrashDialogRequest>& CrashDialogsShown() const {
        return crashDialogsShown_;
    }

private:
    struct Expectation {
        bool task;
        core::MsgDlgType type;
        QString textContains;
        int answer;
        std::optional<QString> input;
        bool inputBox = false;
        std::function<void()> whenShown = {};
    };
    Expectation Answer(bool task, core::MsgDlgType type, const QString& text);

    std::deque<Expectation> expected_;
    std::vector<core::MessageRequest> shown_;
    std::vector<core::TaskDialogRequest> tasks_;
    std::vector<core::TimedMessageRequest> timed_;
    std::vector<core::InputBoxRequest> inputBoxes_;
    std::deque<core::CrashDialogAnswer> crashAnswers_;
    std::vector<core::CrashDialogRequest> crashDialogsShown_;
    core::DialogService* previous_;
};

}  // namespace test
