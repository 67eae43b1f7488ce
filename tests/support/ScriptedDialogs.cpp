/*
 * Stands in for the user in tests: prompts the program raises are answered from a script queued
 * beforehand, and mismatches become test failures. Message boxes, task dialogs and input boxes
 * share one queue, so their order among each other is checked too; crash dialogs have a queue of
 * their own, and timed messages need no expectation. Requests are recorded before they are
 * matched, so a test can inspect even an unexpected one. The object is the installed dialog
 * service from its construction until its destructor puts the previous one back.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace test {

// previous_ is the last member declared, so the queues already exist when prompts can start to
// arrive.
ScriptedDialogs::ScriptedDialogs() : previous_(core::InstallDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    core::InstallDialogService(previous_);
    // ADD_FAILURE does not stop the test, so each leftover prompt is reported by its text.
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected prompt never shown: " << e.textContains.toStdString();
    if (!crashAnswers_.empty()) ADD_FAILURE() << "Expected crash dialog never shown";
}

ScriptedDialogs& ScriptedDialogs::Expect(core::MsgDlgType type, const QString& textContains,
                                         core::ModalResult answer) {
    expected_.push_back({false, type, textContains, static_cast<int>(answer), {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectTask(const QString& textContains, int result) {
    // Plain only fills the field: Answer compares types for message boxes alone.
    expected_.push_back({true, core::MsgDlgType::Plain, textContains, result, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectInput(const QString& textContains, int result,
                                              const QString& input) {
    // Even an empty input counts as present, so RunTaskDialog then demands a dialog with an input
    // line.
    expected_.push_back({true, core::MsgDlgType::Plain, textContains, result, input});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectInputBox(const QString& promptContains,
                                                 std::optional<QString> answer) {
    expected_.push_back({false, core::MsgDlgType::Plain, promptContains,
                         static_cast<int>(answer ? core::ModalResult::OK : core::ModalResult::Cancel),
                         std::move(answer), true});
    return *this;
}

QString ScriptedDialogs::InputBox(const core::InputBoxRequest& request) {
    inputBoxes_.push_back(request);
    if (expected_.empty() || !expected_.front().inputBox) {
        ADD_FAILURE() << "Unexpected input box: " << request.prompt.toStdString();
        // A prompt of another kind is used up as well, so one mismatch does not shift the answers
        // of those that follow.
        if (!expected_.empty()) expected_.pop_front();
        return request.value;
    }
    const Expectation e = expected_.front();
    expected_.pop_front();
    EXPECT_TRUE(request.prompt.contains(e.textContains))
        << "Input box \"" << request.prompt.toStdString() << "\" lacks \""
        << e.textContains.toStdString() << "\"";
    // An expectation without an answer returns the request's own value, as a cancelled box does.
    return e.input.value_or(request.value);
}

ScriptedDialogs::Expectation ScriptedDialogs::Answer(bool task, core::MsgDlgType type,
                                                     const QString& text) {
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected prompt: " << text.toStdString();
        // Answer 0 and no input, so the program under test can go on after the failure.
        return {};
    }
    // Copied, since pop_front destroys the queued element.
    const Expectation e = expected_.front();
    expected_.pop_front();
    EXPECT_FALSE(e.inputBox) << "A prompt where an input box was expected: " << text.toStdString();
    EXPECT_EQ(e.task, task) << "A prompt of another kind: " << text.toStdString();
    if (!task) {
        EXPECT_EQ(static_cast<int>(e.type), static_cast<int>(type))
            << "A message of another type: " << text.toStdString();
    }
    EXPECT_TRUE(text.contains(e.textContains)) << "Prompt \"" << text.toStdString() << "\" lacks \""
                                               << e.textContains.toStdString() << "\"";
    // The expectation has left the queue by now, so a prompt raised from within the callback meets
    // the next one.
    if (e.whenShown) e.whenShown();
    return e;
}

// Attaches to the newest expectation, so it must directly follow the Expect call it belongs to; a
// second call replaces the first callback.
ScriptedDialogs& ScriptedDialogs::WhenShown(std::function<void()> look) {
    if (expected_.empty())
        ADD_FAILURE() << "WhenShown without an expected prompt";
    else
        expected_.back().whenShown = std::move(look);
    return *this;
}

core::ModalResult ScriptedDialogs::ShowMessage(const core::MessageRequest& request) {
    shown_.push_back(request);
    return static_cast<core::ModalResult>(Answer(false, request.type, request.text).answer);
}

core::TaskDialogResult ScriptedDialogs::RunTaskDialog(const core::TaskDialogRequest& request) {
    tasks_.push_back(request);
    // Joined so that the expected text may stand in either part.
    const QString text = request.instruction + u'\n' + request.content;
    const Expectation e = Answer(true, request.icon, text);
    EXPECT_EQ(e.input.has_value(), request.input.has_value())
        << "An input line where none was expected, or none where one was: " << text.toStdString();
    if (!request.input) return {e.answer, {}};
    const QString typed = e.input.value_or(request.input->text);
    const int limit = request.input->maxLength;
    // With a limit of 3, "abcd" comes back as "abc"; a limit of 0 or less cuts nothing.
    return {e.answer, limit > 0 ? typed.left(limit) : typed};
}

void ScriptedDialogs::ShowTimedMessage(const core::TimedMessageRequest& request) {
    timed_.push_back(request);
}

ScriptedDialogs& ScriptedDialogs::ExpectCrashDialog(const core::CrashDialogAnswer& answer) {
    crashAnswers_.push_back(answer);
    return *this;
}

core::CrashDialogAnswer ScriptedDialogs::ShowCrashDialog(const core::CrashDialogRequest& request) {
    crashDialogsShown_.push_back(request);
    if (crashAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected crash dialog: " << request.text.toStdString();
        return {false, false, false, {}};
    }
    const core::CrashDialogAnswer answer = crashAnswers_.front();
    crashAnswers_.pop_front();
    return answer;
}

}  // namespace test
