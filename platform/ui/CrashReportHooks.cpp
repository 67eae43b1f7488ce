/*
 * Supplies the crash reporter with what only the user interface knows: a dialog, a picture of a
 * window and a description of the form and control in use. InstallCrashReportHooks registers these
 * functions, and the reporter calls them through its hooks. The picture and the form description
 * choose their window by the same rule, so they agree as long as the active window does not change
 * in between.
 */
#include "platform/ui/CrashReportHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace ui {

namespace {

// Qt reports no active window while another program is in front, so the first visible top-level
// window stands in for it. The result is null when nothing is shown.
QWidget* ActiveOrFirstWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) return window;
    return nullptr;
}

QString ControlText(const QWidget* control) {
    // Any echo mode other than Normal yields an empty text, so hidden input does not reach the
    // report.
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    // Controls of other classes are described by their window title, which is empty unless someone
    // set it.
    return control->windowTitle();
}

QString DisplayMode() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    // A screen at 59.94 Hz is reported like "1920 x 1080, 32 bit, 60 Hz".
    return QStringLiteral("%1 x %2, %3 bit, %4 Hz")
        .arg(screen->size().width())
        .arg(screen->size().height())
        .arg(screen->depth())
        .arg(qRound(screen->refreshRate()));
}

}  // namespace

QByteArray ActiveWindowScreenshot() {
    QWidget* window = ActiveOrFirstWindow();
    if (!window) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // grab renders the widget itself, so other windows lying over it are not in the picture.
    window->grab().save(&buffer, "PNG");
    return png;
}

os::ActiveControlInfo ActiveControl() {
    os::ActiveControlInfo info;
    info.displayMode = DisplayMode();
    if (const QWidget* window = ActiveOrFirstWindow()) {
        info.formClass = QString::fromLatin1(window->metaObject()->className());
        info.formText = window->windowTitle();
    }
    // Without a focused control its two texts stay as the structure was created.
    if (const QWidget* control = QApplication::focusWidget()) {
        info.controlClass = QString::fromLatin1(control->metaObject()->className());
        info.controlText = ControlText(control);
    }
    return info;
}

void InstallCrashReportHooks() {
    os::CrashDialogHook.Install([](const core::CrashDialogRequest& request) {
        // The dialog service is looked up when the hook runs, not when it is installed.
        return core::Dialogs().ShowCrashDialog(request);
    });
    os::CrashScreenshotHook.Install(&ActiveWindowScreenshot);
    os::CrashActiveControlHook.Install(&ActiveControl);
}

}  // namespace ui
