/*
 * Builds the crash dialog from a request and checks the answer it gives, then checks what the
 * crash report hooks read from the focused control and the active window. Request fills in the two
 * switches the dialog tests vary, and Child finds a widget by its object name so that a test can
 * operate it as a user would. The tests do not show the dialogs or run them modally: they read
 * Answer before and after driving the widgets.
 */
#include "platform/ui/CrashDialog.h"
#include "platform/ui/CrashReportHooks.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

core::CrashDialogRequest Request(bool canSend, bool offerTerminate) {
    core::CrashDialogRequest request;
    request.text = QStringLiteral("Access violation");
    request.details = QStringLiteral("[Exception]\n  Message: Access violation");
    request.canSend = canSend;
    request.offerTerminate = offerTerminate;
    return request;
}

template <typename T>
T* Child(const QWidget& parent, const char* name) {
    // The search goes through nested children and matches the object name exactly, so renaming a
    // widget in the dialog breaks these tests.
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace

TEST(CrashDialog, PresetsAndTheUsersChoices) {
    ui::CrashDialog dialog(Request(true, false));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // The dialog is not shown, so isVisible would be false for its children; isVisibleTo asks
    // whether the button would appear once the dialog does.
    EXPECT_FALSE(Child<QPushButton>(dialog, "btnTerminate")->isVisibleTo(&dialog));
    core::CrashDialogAnswer answer = dialog.Answer();
    EXPECT_TRUE(answer.send);
    EXPECT_TRUE(answer.attachScreenshot);
    EXPECT_FALSE(answer.terminate);

    test::Click(Child<QPushButton>(dialog, "btnDetails"));
    EXPECT_TRUE(Child<QPlainTextEdit>(dialog, "memDetails")->isVisibleTo(&dialog));
    Child<QPlainTextEdit>(dialog, "memReproduce")->setPlainText(QStringLiteral("Saving a report"));
    Child<QCheckBox>(dialog, "chkScreenshot")->setChecked(false);
    test::Click(Child<QPushButton>(dialog, "btnContinue"));
    answer = dialog.Answer();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(answer.send);
    EXPECT_FALSE(answer.attachScreenshot);
    EXPECT_EQ(answer.reproduceText, QStringLiteral("Saving a report"));
}

TEST(CrashDialog, NothingToSendAndTerminate) {
    ui::CrashDialog dialog(Request(false, true));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkSend")->isEnabled());
    EXPECT_FALSE(dialog.Answer().send);
    test::Click(Child<QPushButton>(dialog, "btnTerminate"));
    EXPECT_TRUE(dialog.Answer().terminate);
}

TEST(CrashDialog, ClosesItselfWithThePresetsUntilTheUserActs) {
    ui::CrashDialog idle(Request(true, false));
    QTimer* timer = Child<QTimer>(idle, "tmrAutoClose");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30000);
    // Fires the timer's signal at once instead of waiting the 30 seconds, and the untouched
    // presets become the answer.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(idle.result(), QDialog::Accepted);
    EXPECT_TRUE(idle.Answer().send);

    ui::CrashDialog busy(Request(true, false));
    Child<QCheckBox>(busy, "chkSend")->setChecked(false);
    EXPECT_FALSE(Child<QTimer>(busy, "tmrAutoClose")->isActive());
}

TEST(CrashReportHooks, PasswordEditIsNamedByClassOnly) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Login"));
    auto* user = new QLineEdit(QStringLiteral("jdoe"), &window);
    auto* password = new QLineEdit(QStringLiteral("Secret-Pa55"), &window);
    // This mode shows typed characters during editing, yet the text must still be left out, so a
    // check for the plain Password mode alone would fail here.
    password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(user);
    layout->addWidget(password);
    window.show();
    QApplication::setActiveWindow(&window);

    user->setFocus();
    EXPECT_EQ(ui::ActiveControl().controlText, QStringLiteral("jdoe"));
    password->setFocus();
    const os::ActiveControlInfo info = ui::ActiveControl();
    EXPECT_EQ(info.formText, QStringLiteral("Login"));
    EXPECT_EQ(info.controlClass, QStringLiteral("QLineEdit"));
    EXPECT_TRUE(info.controlText.isEmpty());
    // The hex escape ends before P, which is no hex digit, so this compares the start of the PNG
    // signature.
    EXPECT_TRUE(ui::ActiveWindowScreenshot().startsWith("\x89PNG"));
}
