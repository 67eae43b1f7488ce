#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace devices {

// One frame as a scanner delivered it, bytes as read.
struct ScanFrame {
    enum class Kind { Gray, Rgb, Red, Green, Blue };
    Kind kind = Kind::Gray;
    int depth = 8;  // bits per sample: 1, 8 or 16 (machine byte order)
    int pixelsPerLine = 0;
    int bytesPerLine = 0;  // may hold padding after the pixels
    QByteArray data;       // whole lines; a hand scanner's count is only known at the end
};

// The picture of one scan: a gray or RGB frame, or the red, green and blue
// frames of a three-pass scanner in any order. Depth 1 gray is line art,
// where 1 is black; depth 16 gives a 16-bit image. Null when the frames do
// not make a picture.
QImage ScanImage(const std::vector<ScanFrame>& frames);

}  // namespace devices
