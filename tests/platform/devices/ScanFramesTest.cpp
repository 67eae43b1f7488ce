/*
 * Builds raw scanner frames by hand and checks the picture that ScanImage makes of them. A frame
 * gives its kind, bits per sample, pixels per line, bytes per line and data; the number of lines
 * follows from the data's size. Colour comes either in one frame or in three, one for each colour,
 * and frames that do not fit together must give a null image.
 */
#include "platform/devices/ScanFrames.h"

#include <gtest/gtest.h>

using devices::ScanFrame;
using Kind = ScanFrame::Kind;

namespace {

// Takes ints so that values above 127 can be listed without a narrowing error where char is
// signed.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// For 16-bit samples: each value adds two bytes, just as it lies in memory.
QByteArray Words(std::initializer_list<quint16> values) {
    QByteArray bytes;
    for (quint16 v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);  // machine byte order
    return bytes;
}

}  // namespace

TEST(ScanFrames, LineArtIsBlackWhereTheScannerSentOneAndPaddingIsSkipped) {
    // Two lines of 3 pixels in one byte each, padded to 2 bytes a line: 101, 010.
    const ScanFrame frame{Kind::Gray, 1, 3, 2, Bytes({0b1010'0000, 0xFF, 0b0100'0000, 0xFF})};
    const QImage image = devices::ScanImage({frame});
    ASSERT_EQ(image.size(), QSize(3, 2));
    // A set bit is black: 1010'0000 starts with 101 and gives 0, 255, 0. The 0xFF after it is
    // padding and must not show.
    const int expected[2][3] = {{0, 255, 0}, {255, 0, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(qGray(image.pixel(x, y)), expected[y][x]) << x << "," << y;
}

// Each case holds two lines of data, such as 4 bytes at 2 a line, hence the common height of 2.
// The 16-bit samples are compared in 8 bits: 0xC8C8 is 200 * 257 and gives 200, and 0x1000 is
// 4096, which divided by 257 rounds to 16.
TEST(ScanFrames, DepthsAndFramesMakeOnePicture) {
    const struct {
        const char* name;
        std::vector<ScanFrame> frames;
        QImage::Format format;
        QRgb first;
    } cases[] = {
        {"gray 8",
         {{Kind::Gray, 8, 2, 2, Bytes({10, 20, 30, 40})}},
         QImage::Format_Grayscale8,
         qRgb(10, 10, 10)},
        {"gray 16",
         {{Kind::Gray, 16, 2, 4, Words({0x1000, 0x2000, 0x3000, 0x4000})}},
         QImage::Format_Grayscale16,
         qRgb(16, 16, 16)},
        {"RGB 8",
         {{Kind::Rgb, 8, 1, 3, Bytes({200, 100, 50, 1, 2, 3})}},
         QImage::Format_RGB888,
         qRgb(200, 100, 50)},
        {"RGB 16",
         {{Kind::Rgb, 16, 1, 6, Words({0xC8C8, 0x6464, 0x3232, 0, 0, 0})}},
         QImage::Format_RGBX64,
         qRgb(200, 100, 50)},
        {"three passes in any order",
         {{Kind::Blue, 8, 1, 1, Bytes({50, 0})},
          {Kind::Red, 8, 1, 1, Bytes({200, 0})},
          {Kind::Green, 8, 1, 1, Bytes({100, 0})}},
         QImage::Format_RGB888,
         qRgb(200, 100, 50)},
    };
    for (const auto& c : cases) {
        const QImage image = devices::ScanImage(c.frames);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.format(), c.format) << c.name;
        EXPECT_EQ(image.height(), 2) << c.name;
        EXPECT_EQ(image.pixel(0, 0), c.first) << c.name;
    }
}

TEST(ScanFrames, FramesThatMakeNoPictureGiveNone) {
    // The first case has no frames at all. The last has the right number of passes, so counting
    // them is not enough.
    const std::vector<ScanFrame> cases[] = {
        {},
        {{Kind::Gray, 8, 4, 2, Bytes({1, 2})}},   // lines shorter than their pixels
        {{Kind::Gray, 12, 1, 2, Bytes({1, 2})}},  // a depth SANE does not send
        {{Kind::Red, 8, 1, 1, Bytes({1})},
         {Kind::Red, 8, 1, 1, Bytes({1})},
         {Kind::Blue, 8, 1, 1, Bytes({1})}},  // no green
    };
    for (const auto& frames : cases)
        EXPECT_TRUE(devices::ScanImage(frames).isNull());
}
