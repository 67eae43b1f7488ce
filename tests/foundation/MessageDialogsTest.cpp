/*
 * Drives the message and task dialog helpers without a user and checks both directions of the
 * exchange. A scripted answer is queued with ExpectTask, the helper is called, and its return
 * value shows how the answer was translated. The request the helper built is then read back from
 * Tasks(), in the order the dialogs were shown, to check title, buttons, default, Esc result and
 * text. Each expectation must therefore be queued before the call that uses it.
 */
#include "foundation/utMessageDialogs.h"
#include "platform/ui/Help.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using core::ModalResult;
using core::MsgDlgBtn;

TEST(TaskMessageDlg, ButtonsAnswerTheirResults) {
    // The order matters for the last four: Ignore, All, NoToAll and YesToAll are custom buttons
    // and are numbered from 100 in the order they are shown, so YesToAll, the fourth, answers 103.
    const core::MsgDlgButtons everything{MsgDlgBtn::OK,      MsgDlgBtn::Yes,   MsgDlgBtn::No,
                                         MsgDlgBtn::Cancel,  MsgDlgBtn::Abort, MsgDlgBtn::Retry,
                                         MsgDlgBtn::Ignore,  MsgDlgBtn::All,   MsgDlgBtn::NoToAll,
                                         MsgDlgBtn::YesToAll};
    // Abort appears as the dialog's Close button, so a Close answer has to come back as Abort. 104
    // is one past the last custom button and 0 is no button at all; both must give None, not a
    // neighbouring result.
    const struct {
        int pressed;  // what the dialog answers
        ModalResult expected;
    } rows[] = {
        {int(ModalResult::OK), ModalResult::OK},
        {int(ModalResult::Cancel), ModalResult::Cancel},
        {int(ModalResult::Yes), ModalResult::Yes},
        {int(ModalResult::No), ModalResult::No},
        {int(ModalResult::Retry), ModalResult::Retry},
        {int(ModalResult::Close), ModalResult::Abort},
        {100, ModalResult::Ignore},
        {101, ModalResult::All},
        {102, ModalResult::NoToAll},
        {103, ModalResult::YesToAll},
        {104, ModalResult::None},
        {0, ModalResult::None},
    };
    // A new script for each row keeps the row's dialog at index 0 of Tasks().
    for (const auto& row : rows) {
        test::ScriptedDialogs dialogs;
        dialogs.ExpectTask(QStringLiteral("Overwrite?"), row.pressed);
        EXPECT_EQ(TaskMessageDlg(QStringLiteral("Overwrite?"), core::MsgDlgType::Confirmation,
                                 everything, 0),
                  row.expected)
            << row.pressed;
        const core::TaskDialogRequest& shown = dialogs.Tasks().at(0);
        EXPECT_EQ(shown.title, QStringLiteral("Confirm"));
        // The ten buttons split into six common ones and four custom ones.
        EXPECT_EQ(shown.commonButtons.size(), 6u);
        ASSERT_EQ(shown.customButtons.size(), 4u);
        EXPECT_EQ(shown.customButtons[3].caption, QStringLiteral("Yes to &All"));
        // Esc answers Cancel here because Cancel is among the buttons; the next test has none and
        // gets 0.
        EXPECT_EQ(shown.escapeResult, int(ModalResult::Cancel));
    }
}

TEST(TaskMessageDlg, DefaultButtonEscapeAndHelp) {
    test::ScriptedDialogs dialogs;
    dialogs.ExpectTask(QStringLiteral("Delete?"), int(ModalResult::No));
    EXPECT_EQ(TaskMessageDlgEx(QStringLiteral("Delete?"), core::MsgDlgType::Warning,
                               {MsgDlgBtn::Yes, MsgDlgBtn::No}, 0, MsgDlgBtn::No),
              ModalResult::No);
    EXPECT_EQ(dialogs.Tasks()[0].defaultResult, int(ModalResult::No));
    EXPECT_EQ(dialogs.Tasks()[0].escapeResult, 0);  // no Cancel: Esc does nothing

    // Records each help call, so that the test can tell a call with the right context from no
    // call.
    std::vector<std::pair<int, qintptr>> helpCalls;
    ui::ApplicationHelp.Install([&](int command, qintptr data) {
        helpCalls.emplace_back(command, data);
        return true;
    });
    dialogs.ExpectTask(QStringLiteral("Help?"), 101);  // Ignore is 100, Help 101
    EXPECT_EQ(TaskMessageDlgEx(QStringLiteral("Help?"), core::MsgDlgType::Information,
                               {MsgDlgBtn::OK, MsgDlgBtn::Ignore, MsgDlgBtn::Help}, 1234,
                               MsgDlgBtn::Ignore),
              ModalResult::None);
    // A custom button as default is passed on by its number, not by its ModalResult: Ignore is the
    // first custom button, so 100.
    EXPECT_EQ(dialogs.Tasks()[1].defaultResult, 100);
    ASSERT_EQ(helpCalls.size(), 1u);
    EXPECT_EQ(helpCalls[0], std::make_pair(ui::HelpContextCommand, qintptr(1234)));
    // Help is the only custom button now and so answers 100 instead of 101. With help context 0
    // the handler is not called and the count below stays at 1.
    dialogs.ExpectTask(QStringLiteral("No context"), 100);
    EXPECT_EQ(
        TaskMessageDlg(QStringLiteral("No context"), core::MsgDlgType::Plain, {MsgDlgBtn::Help}, 0),
        ModalResult::None);
    EXPECT_EQ(helpCalls.size(), 1u);
    EXPECT_TRUE(dialogs.Tasks()[2].title.isEmpty());
    // The installed handler refers to the local helpCalls, so it has to go before the test
    // returns.
    ui::ApplicationHelp.Reset();
}

// The texts are compared whole, so a change to a space, a line break or a word fails here.
TEST(TaskDialogs, ListAndLinkedArrestReportTextsByteForByte) {
    test::ScriptedDialogs dialogs;
    dialogs.ExpectTask(QStringLiteral("A person cannot be edited"), int(ModalResult::OK));
    ShowListTaskDialog(
        {QStringLiteral("AR1"), QStringLiteral("AR2")}, QStringLiteral("Locked Reports"),
        QStringLiteral(
            "A person cannot be edited if they are linked to reports which are being edited."),
        QStringLiteral("Reports:"));
    // The dialog text breaks lines with LF then CR, the reverse of the usual pair, and the last
    // report is followed by a break too.
    EXPECT_EQ(dialogs.Tasks()[0].content, QStringLiteral("Reports:\n\rAR1\n\rAR2\n\r"));
    EXPECT_EQ(dialogs.Tasks()[0].title, QStringLiteral("Locked Reports"));

    // 100 is the first command link, which goes on with the edit, so the function returns true.
    dialogs.ExpectTask(QStringLiteral("Editing information"), 100);
    EXPECT_TRUE(ConfirmLinkedArrestReportChanges({QStringLiteral("SO15ARR1")},
                                                 {QStringLiteral("SO15ARR2")}));
    const core::TaskDialogRequest& both = dialogs.Tasks()[1];
    EXPECT_EQ(
        both.content,
        QStringLiteral(
            "Changing this person's data will affect the following arrest reports:\n\r     "
            "SO15ARR1\n\r"
            "\n\rThe following arrest reports will also be marked as unfinished and unapproved:"
            "\n\r     SO15ARR2\n\rThese reports will need to be once again finished and "
            "approved."));
    EXPECT_EQ(
        both.customButtons[0].note,
        QStringLiteral(
            "The person information can be edited which may unapprove, unfinish or change linked "
            "arrest reports."));
    EXPECT_EQ(both.customButtons[1].caption,
              QStringLiteral("&Cancel editing without affecting any arrest reports"));
    EXPECT_TRUE(both.commandLinks);
    EXPECT_EQ(both.defaultResult, 100);

    // 101 is the second link, which cancels, so the result is false. The second list is empty this
    // time, and the note then speaks only of changing reports, not of unapproving or unfinishing
    // them.
    dialogs.ExpectTask(QStringLiteral("Editing information"), 101);
    EXPECT_FALSE(ConfirmLinkedArrestReportChanges({QStringLiteral("SO15ARR1")}, {}));
    EXPECT_EQ(dialogs.Tasks()[2].customButtons[0].note,
              QStringLiteral(
                  "The person information can be edited which may change linked arrest reports."));
    // The flag chooses between LF alone and CR LF; neither is the LF CR order used in the report
    // lists above.
    EXPECT_EQ(JoinWithDialogLineBreaks(QStringLiteral("a"), QStringLiteral("b"), false),
              QStringLiteral("a\nb"));
    EXPECT_EQ(JoinWithDialogLineBreaks(QStringLiteral("a"), QStringLiteral("b"), true),
              QStringLiteral("a\r\nb"));
}
