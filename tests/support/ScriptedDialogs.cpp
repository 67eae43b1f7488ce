#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace test {

ScriptedDialogs::ScriptedDialogs() : previous_(core::InstallDialogService(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    core::InstallDialogService(previous_);
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected prompt never shown: " << e.textContains.toStdString();
    if (!crashAnswers_.empty()) ADD_FAILURE() << "Expected crash dialog never shown";
}

ScriptedDialogs& ScriptedDialogs::Expect(core::MsgDlgType type, const QString& textContains,
                                         core::ModalResult answer) {
    expected_.push_back({type, textContains, answer});
    return *this;
}

core::ModalResult ScriptedDialogs::ShowMessage(const core::MessageRequest& request) {
    shown_.push_back(request);
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected prompt: " << request.text.toStdString();
        return core::ModalResult::None;
    }
    const Expectation e = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(static_cast<int>(e.type), static_cast<int>(request.type))
        << "Prompt of another kind: " << request.text.toStdString();
    EXPECT_TRUE(request.text.contains(e.textContains))
        << "Prompt \"" << request.text.toStdString() << "\" lacks \""
        << e.textContains.toStdString() << "\"";
    return e.answer;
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
