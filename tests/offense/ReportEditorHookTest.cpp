/*
 * Checks the hooks through which other code reaches the report editor and the case team roles. An
 * unfilled hook throws an exception that carries its own name; while a RecordingReportEditor
 * exists, ReportEditor() hands calls to it and they are recorded in order. The first test needs
 * both hooks empty, so a double must not outlive the test that made it.
 */
#include "offense/utCaseTeamRoles.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditor.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/RecordingReportEditor.h"

#include <gtest/gtest.h>

TEST(ReportEditorHookTest, UnfilledHooksNameThemselves) {
    for (const auto& [call, name] : std::vector<std::pair<std::function<void()>, QString>>{
             {[] { ReportEditor().DoOffense("26OFF1", "ADMIN"); }, "ReportEditor"},
             {[] { CaseInvTeamRoles(); }, "CaseInvTeamRoles"}}) {
        try {
            call();
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << name.toStdString();
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
        }
    }
}

TEST(ReportEditorHookTest, TheDoubleRecordsCallsAndAnswersAdd) {
    test::RecordingReportEditor editor;
    QString number, key;
    // Without CreateReport the double declines, but the call is still recorded, with an empty
    // number.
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

namespace {

class ReportEditorDoubleTest : public test::OffenseTest {};

}  // namespace

TEST_F(ReportEditorDoubleTest, AddCanCreateAReportThroughTheModule) {
    TdtmOffense& module = Offense();
    // Declared in the test, so the module must let go of it before the test ends; the last line
    // does that.
    TOffenseTransEvents events(QStringLiteral("OFFICER"), QStringLiteral("00200"));
    module.SetUserName(QStringLiteral("OFFICER"));
    module.SetUserPerNo(QStringLiteral("00200"));
    module.SetTransEvents(&events);
    test::RecordingReportEditor editor;
    editor.AnswerAddWithNewReport(module, QStringLiteral("26OFF9"), QStringLiteral("26CAD9"));
    QString number, key;
    ASSERT_TRUE(ReportEditor().Add(QStringLiteral("OFFICER"), number, key));
    EXPECT_EQ(number, "26OFF9");
    EXPECT_FALSE(key.isEmpty());
    // The key handed back must be that of the stored row, not just any text.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT UNIQUEKEY FROM Offense WHERE OFFENSENO = '26OFF9'"))
                  .toString(),
              key);
    module.SetTransEvents(nullptr);
}
