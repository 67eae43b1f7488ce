#include "offense/utCaseTeamRoles.h"
#include "offense/utReportEditor.h"
#include "tests/support/RecordingReportEditor.h"

#include <gtest/gtest.h>

TEST(ReportEditorHookTest, UnfilledHooksNameThemselves) {
    for (const auto& [call, name] : std::vector<std::pair<std::function<void()>, QString>>{
             {[] { ReportEditor().DoOffense("26OFF1", "ADMIN"); }, "ReportEditor"},
             {[] { CaseInvTeamRoles(); }, "CaseInvTeamRoles"}}) {
        try {
            call();
            ADD_FAILURE() << name.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
        }
    }
}

TEST(ReportEditorHookTest, TheDoubleRecordsCallsAndAnswersAdd) {
    test::RecordingReportEditor editor;
    QString number, key;
    EXPECT_FALSE(ReportEditor().Add("ADMIN", number, key));
    editor.CreateReport = [](const QString&) {
        return test::RecordingReportEditor::NewReport{"26OFF7", "K7"};
    };
    EXPECT_TRUE(ReportEditor().Add("ADMIN", number, key));
    EXPECT_EQ(number, "26OFF7");
    EXPECT_EQ(key, "K7");
    ReportEditor().DoOffense("26OFF7", "ADMIN");
    ReportEditor().Delete("26OFF7", "CLERK");
    using Call = test::RecordingReportEditor::Call;
    EXPECT_EQ(editor.Calls, (std::vector<Call>{{"Add", "", "ADMIN"},
                                               {"Add", "26OFF7", "ADMIN"},
                                               {"DoOffense", "26OFF7", "ADMIN"},
                                               {"Delete", "26OFF7", "CLERK"}}));
}
