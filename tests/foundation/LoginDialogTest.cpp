// The login and change-password dialogs, offscreen.
#include "foundation/dmAccess.h"
#include "foundation/fmChangePasswordDlg.h"
#include "foundation/fmLoginDialog.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the login and change-password forms with synthetic key presses on a shown window, then
// checks focus, field text, visibility and the dialog result. The login dialog tests use the form
// alone. The change-password tests run on a site holding the user below, and ask the access module
// which password is stored, so a form that merely closes does not pass.
const test::SiteUser Clerk{QStringLiteral("CLERK"),
                           QStringLiteral("600"),
                           QStringLiteral("CLERK123"),
                           QStringLiteral("Cleo"),
                           QString(),
                           QStringLiteral("Cole"),
                           QStringLiteral("SO"),
                           QString(),
                           false};

// Returns void because ASSERT_TRUE leaves the function with a bare return.
// QApplication::focusWidget() reports the focus of the active window, so the focus checks that
// follow need the wait for activation.
void ShowAndFocus(QDialog& form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Types lower-case text and expects capitals in both fields. Return in the user name only moves on
// to the password; the key pressed there decides the outcome.
TEST(LoginDialog, EnterAndEscapeAndTypedCapitals) {
    struct Case {
        const char* name;
        bool pressEnterInPassword;  // else Esc
        int result;
        bool xbModalResult;
    };
    // Both keys hide the form, so visibility cannot tell the cases apart; result() and
    // xbModalResult do.
    const Case cases[] = {{"Enter logs in", true, QDialog::Accepted, true},
                          {"Esc cancels", false, QDialog::Rejected, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmLoginDialog form;
        form.SetAllowChangePassword(true);
        ShowAndFocus(form);
        EXPECT_EQ(QApplication::focusWidget(), form.edtUserName);
        QTest::keyClicks(form.edtUserName, QStringLiteral("clerk"));
        QTest::keyClick(form.edtUserName, Qt::Key_Return);
        // The form must survive Return here, or a user would submit a name without a password.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.edtPassword);
        QTest::keyClicks(form.edtPassword, QStringLiteral("clerk123"));
        QTest::keyClick(form.edtPassword, c.pressEnterInPassword ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(form.xbModalResult, c.xbModalResult);
        EXPECT_EQ(form.edtUserName->text(), QStringLiteral("CLERK"));
        EXPECT_EQ(form.edtPassword->text(), QStringLiteral("CLERK123"));
        // text() returns the real characters even in Password mode, which is why the capitals can
        // be compared above while the display stays masked.
        EXPECT_EQ(form.edtPassword->echoMode(), QLineEdit::Password);
        // QDialog lets Enter press an auto-default button, which would compete with Return moving
        // the focus from the name to the password.
        EXPECT_FALSE(form.btnLogin->autoDefault());
    }
}

TEST(LoginDialog, WithoutPasswordChangeTheCheckBoxPanelIsHiddenAndThePanelShrinks) {
    TfrmLoginDialog form;
    form.SetAllowChangePassword(true);
    // Measured while the check-box panel still counts, as the base for the difference below.
    const int allowed = form.pnlLogin->height();
    form.SetAllowChangePassword(false);
    // isHidden() is used because this form is never shown, so isVisible() would be false for its
    // children in either setting.
    EXPECT_TRUE(form.pnlRequestChangePassword->isHidden());
    EXPECT_EQ(allowed - form.pnlLogin->height(),
              form.pnlRequestChangePassword->sizeHint().height());
}

// The constructor adds the user before it asks for the module and drops the returned reference;
// the tests reach the module through the global dtmAccess.
class ChangePasswordTest : public ::testing::Test {
protected:
    ChangePasswordTest() {
        site_.AddUser(Clerk);
        site_.Access();
    }
    // Asks the module rather than the form, so it proves a change was stored, or that a refused
    // one was not.
    bool PasswordIs(const QString& password) {
        return dtmAccess->CheckUserPassWord(Clerk.userName, password);
    }
    // Moves the focus as a user would. After the last field is typed the focus rests there, so a
    // later focus check on another field shows that the dialog moved it.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
};

// Covers the form as set up without the old password: its panel is hidden, typing starts in the
// new password, and Return leads to the confirmation and then accepts.
TEST_F(ChangePasswordTest, TheDialogOfTheLoginStartsInTheNewPassword) {
    TfrmChangePasswordDlg form;
    form.SetPasswordMessage(QStringLiteral("Your password has expired and must be changed."));
    form.SetRequireOldPassword(false);
    form.SetUserName(QStringLiteral("clerk"));
    ShowAndFocus(form);
    EXPECT_TRUE(form.pnlOldPassword->isHidden());
    EXPECT_FALSE(form.pnlMessage->isHidden());
    EXPECT_EQ(form.edtUserName->text(), QStringLiteral("CLERK"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtNewPassword);
    for (QLineEdit* edit : {form.edtOldPassword, form.edtNewPassword, form.edtConfirmNewPassword})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(form.edtNewPassword, QStringLiteral("newpass77"));
    QTest::keyClick(form.edtNewPassword, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edtConfirmNewPassword);
    QTest::keyClicks(form.edtConfirmNewPassword, QStringLiteral("newpass77"));
    QTest::keyClick(form.edtConfirmNewPassword, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The keys typed were lower case, so newpass77 is stored as NEWPASS77.
    EXPECT_TRUE(PasswordIs(QStringLiteral("NEWPASS77")));
}

TEST_F(ChangePasswordTest, RefusedPasswordsKeepTheDialogOpen) {
    struct Case {
        const char* name;
        QString oldPassword;
        QString newPassword;
        QString confirmation;
        QString message;
        bool oldCleared;
        // A pointer to member, because every case builds its own form and the widget to compare
        // does not exist when the table is filled.
        QLineEdit* TfrmChangePasswordDlg::*focus;
    };
    // The lengths sit outside the limits named in the messages: SHORT1 has 6 characters against a
    // minimum of 8, and ABCDEFGHIJKLMN16 has 16 against a maximum of 15.
    const Case cases[] = {
        {"a wrong old password", "WRONG", "NEWPASS77", "NEWPASS77",
         "The old password is incorrect.", true, &TfrmChangePasswordDlg::edtOldPassword},
        {"a mismatch", Clerk.password, "NEWPASS77", "NEWPASS78",
         "The passwords you typed do not match. Type the same \r\npassword in both text boxes.",
         false, &TfrmChangePasswordDlg::edtNewPassword},
        {"too weak", Clerk.password, "SHORT1", "SHORT1", "at least 8 characters", false,
         &TfrmChangePasswordDlg::edtNewPassword},
        {"longer than a login takes", Clerk.password, "ABCDEFGHIJKLMN16", "ABCDEFGHIJKLMN16",
         "may not be longer than 15 characters", false, &TfrmChangePasswordDlg::edtNewPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmChangePasswordDlg form;
        form.SetUserName(Clerk.userName);
        ShowAndFocus(form);
        EXPECT_EQ(QApplication::focusWidget(), form.edtOldPassword);
        Type(form.edtOldPassword, c.oldPassword);
        Type(form.edtNewPassword, c.newPassword);
        Type(form.edtConfirmNewPassword, c.confirmation);
        // Announced before the click, since the warning comes up while the click is still being
        // handled.
        dialogs_.Expect(core::MsgDlgType::Warning, c.message);
        test::Click(form.btnOK);
        EXPECT_TRUE(form.isVisible());
        // Only a wrong old password is cleared; a correct one stays, so the user need not retype
        // it. Both new fields are emptied in every case.
        EXPECT_EQ(form.edtOldPassword->text().isEmpty(), c.oldCleared);
        EXPECT_TRUE(form.edtNewPassword->text().isEmpty());
        EXPECT_TRUE(form.edtConfirmNewPassword->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), form.*c.focus);
        // Later cases type this same password on the same site, so they also depend on each
        // refusal leaving it in place.
        EXPECT_TRUE(PasswordIs(Clerk.password));
        form.close();
    }
}

// The error comes from SetUserName itself, before the form is shown, and names the user in
// capitals.
TEST_F(ChangePasswordTest, AnUnknownUserIsRefusedBeforeTheDialog) {
    TfrmChangePasswordDlg form;
    try {
        form.SetUserName(QStringLiteral("nobody"));
        // FAIL records the failure and returns; it throws nothing the catch below could take for
        // the expected error.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("User 'NOBODY' does not exist."));
    }
}

}  // namespace
