/*
 * Draws a white picture with a red top left quarter of its width and height, encodes it as JPEG,
 * and finds the red corner again by sampling one pixel near each corner.
 */
#include "tests/support/CameraFrames.h"

#include <QBuffer>
#include <QPainter>

namespace test {

QImage MarkedFrame(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 4, size.height() / 4, Qt::red);
    return image;
}

QByteArray MarkedJpeg(QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    MarkedFrame(size).save(&buffer, "JPEG", 90);
    return bytes;
}

int MarkedCorner(const QImage& image) {
    // This mirrors the 2 on the other side: at width 40 the columns are 2 and 37.
    const int right = image.width() - 3;
    const int bottom = image.height() - 3;
    const QPoint corners[] = {{2, 2}, {right, 2}, {right, bottom}, {2, bottom}};
    int found = -1;
    for (int corner = 0; corner < 4; ++corner) {
        const QColor c = image.pixelColor(corners[corner]);
        // The limits leave room for JPEG's colour loss.
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
            if (found >= 0) return -1;  // more than one: not a turned mark
            found = corner;
        }
    }
    return found;
}

}  // namespace test
