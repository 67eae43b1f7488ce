/*
 * Paints one image on a widget and encodes it as JPEG on request. The setters store their value
 * and schedule a repaint; paintEvent then asks PictureRect, which works from the widget's current
 * size.
 */
#include "platform/ui/PictureView.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace ui {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

QByteArray PictureView::JPEG() const {
    if (picture_.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // A failed write gives an empty result, not whatever bytes reached the buffer.
    return writer.write(picture_) ? bytes : QByteArray();
}

void PictureView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureView::SetCenter(bool value) {
    center_ = value;
    update();
}

void PictureView::SetProportional(bool value) {
    proportional_ = value;
    update();
}

QRect PictureView::PictureRect() const {
    if (picture_.isNull()) return {};
    // A 400x200 picture in a 100x100 control is scaled to 100x50, and centring then places it at
    // (0, 25).
    const QSize size =
        proportional_ ? picture_.size().scaled(this->size(), Qt::KeepAspectRatio) : picture_.size();
    if (!center_) return {QPoint(0, 0), size};
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void PictureView::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), picture_);
}

void PictureView::mouseDoubleClickEvent(QMouseEvent*) {
    Q_EMIT DoubleClicked();
}

}  // namespace ui
