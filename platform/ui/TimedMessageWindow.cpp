#include "platform/ui/TimedMessageWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {
constexpr int WindowWidth = 450;
constexpr int Margin = 10;
}  // namespace

TimedMessageWindow::TimedMessageWindow(const QString& caption, const QString& text)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      icon_(new QLabel(this)),
      label_(new QLabel(text, this)) {
    setObjectName(QStringLiteral("TimedMessage"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The warning icon at the left, the text wrapped beside it: three lines
    // high, or as many more as the text's width needs.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setObjectName(QStringLiteral("imgIcon"));
    icon_->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon_->setGeometry(Margin, Margin, iconSize, iconSize);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int textLeft = 2 * Margin + iconSize;
    const int textWidth = WindowWidth - textLeft - Margin;
    const int width = metrics.horizontalAdvance(text);
    const int textHeight = width > textWidth ? (width / textWidth + 3) * h : 3 * h;
    label_->setObjectName(QStringLiteral("lblMessage"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setGeometry(textLeft, Margin, textWidth, textHeight);
    setFixedSize(WindowWidth, std::max(textHeight, iconSize) + 2 * Margin);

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
