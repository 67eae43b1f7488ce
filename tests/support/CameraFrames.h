#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace test {

// A camera's picture that shows where it was turned: white, with a red
// mark in the top left corner.
QImage MarkedFrame(QSize size);
QByteArray MarkedJpeg(QSize size);

// The corner of a picture where the mark is: 0 top left, 1 top right,
// 2 bottom right, 3 bottom left (clockwise, as a turn by 90 moves it);
// -1 when no corner is red.
int MarkedCorner(const QImage& image);

}  // namespace test
