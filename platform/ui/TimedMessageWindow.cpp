#include "platform/ui/TimedMessageWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace ui {

namespace {
constexpr int WindowWidth = 450;
}

TimedMessageWindow::TimedMessageWindow(const QString& caption, const QString& text)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      label_(new QLabel(text, this)) {
    setObjectName(QStringLiteral("TimedMessage"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int clientWidth = WindowWidth;
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = textWidth > clientWidth ? (textWidth / clientWidth + 3) * h : 3 * h;

    setFixedSize(WindowWidth, textHeight + 4 * h + 22);
    label_->setObjectName(QStringLiteral("lblMessage"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setGeometry(10, 10, clientWidth - 20, textHeight);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TimedMessageWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    painted_ = true;
}

void TimedMessageWindow::ShowFor(int seconds) {
    show();
    // A window that is shown and then slept on may never be mapped: let the
    // window system expose and paint it first, without taking user input.
    const QDeadlineTimer deadline(2000);
    while (!(painted_ && windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (seconds > 0) QThread::sleep(static_cast<unsigned long>(seconds));
    close();
}

}  // namespace ui
