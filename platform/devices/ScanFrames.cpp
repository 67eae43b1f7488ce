/*
 * Turns raw scanner frames into one QImage. The frames are checked first, because the later steps
 * divide by the line length and index into the lines without checks of their own. A gray frame is
 * converted directly; colour is first mapped to three planes, so that one interleaved frame and
 * three separate ones go through the same loop. Samples pass through a common 16-bit scale and are
 * cut back to 8 bits unless the scan was 16 bits deep.
 */
#include "platform/devices/ScanFrames.h"

#include <cstring>

namespace devices {

namespace {

using Kind = ScanFrame::Kind;

int Channels(const ScanFrame& frame) {
    return frame.kind == Kind::Rgb ? 3 : 1;
}

// A sample scaled to 16 bits.
quint16 Sample(const ScanFrame& frame, const uchar* line, int index) {
    switch (frame.depth) {
        case 1: {
            // The leftmost pixel is the highest bit: index 10 is in byte 1 under the mask 0x80 >>
            // 2 = 0x20.
            const bool bit = (line[index / 8] & (0x80 >> (index % 8))) != 0;
            // Line art: 1 is black; a colour channel's 1 is full intensity.
            return (frame.kind == Kind::Gray) != bit ? 0xFFFF : 0;
        }
        case 8:
            // Times 257 repeats the byte in both halves, so 255 becomes 65535 and 0x80 becomes
            // 0x8080.
            return static_cast<quint16>(line[index] * 257);
        default: {
            quint16 value = 0;
            // Copied rather than read through a pointer, since the line may not be aligned for
            // 16-bit values.
            std::memcpy(&value, line + 2 * static_cast<qsizetype>(index), sizeof value);
            return value;
        }
    }
}

bool Readable(const ScanFrame& frame) {
    // Bits are rounded up to whole bytes: 10 gray pixels at depth 1 need 2 bytes. Counted in 64
    // bits so a wide line cannot overflow. Passing also means bytesPerLine is at least 1, which
    // Lines relies on.
    const qint64 bits = qint64(frame.pixelsPerLine) * Channels(frame) * frame.depth;
    return (frame.depth == 1 || frame.depth == 8 || frame.depth == 16) && frame.pixelsPerLine > 0 &&
           frame.bytesPerLine >= (bits + 7) / 8 && frame.data.size() >= frame.bytesPerLine;
}

int Lines(const ScanFrame& frame) {
    // An unfinished last line is dropped: 1050 bytes at 100 a line make 10 lines.
    return static_cast<int>(frame.data.size() / frame.bytesPerLine);
}

const uchar* Line(const ScanFrame& frame, int y) {
    return reinterpret_cast<const uchar*>(frame.data.constData()) +
           qsizetype(y) * frame.bytesPerLine;
}

// The three channels of a colour scan: one RGB frame, or three separate ones.
struct Planes {
    // Points into the caller's frames, which must outlive this.
    const ScanFrame* frame[3] = {};  // red, green, blue
    int channel[3] = {};             // within its frame
};

bool ColourPlanes(const std::vector<ScanFrame>& frames, Planes& planes) {
    if (frames.size() == 1 && frames[0].kind == Kind::Rgb) {
        for (int c = 0; c < 3; ++c) {
            planes.frame[c] = &frames[0];
            planes.channel[c] = c;
        }
        return true;
    }
    if (frames.size() != 3) return false;
    for (const ScanFrame& frame : frames) {
        const int c = frame.kind == Kind::Red     ? 0
                      : frame.kind == Kind::Green ? 1
                      : frame.kind == Kind::Blue  ? 2
                                                  : -1;
        // Refuses a gray or RGB frame among the three, and a colour that comes twice. Three frames
        // that pass therefore fill all three places.
        if (c < 0 || planes.frame[c]) return false;
        planes.frame[c] = &frame;
    }
    const ScanFrame& first = *planes.frame[0];
    // The bytes per line may differ, as each frame is read with its own.
    for (const ScanFrame* frame : planes.frame)
        if (frame->depth != first.depth || frame->pixelsPerLine != first.pixelsPerLine ||
            Lines(*frame) != Lines(first))
            return false;
    return true;
}

QImage GrayImage(const ScanFrame& frame) {
    const bool deep = frame.depth == 16;
    QImage image(frame.pixelsPerLine, Lines(frame),
                 deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = Line(frame, y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const quint16 value = Sample(frame, line, x);
            if (deep)
                reinterpret_cast<quint16*>(out)[x] = value;
            else
                out[x] = static_cast<uchar>(value >> 8);
        }
    }
    return image;
}

QImage ColourImage(const Planes& planes) {
    const ScanFrame& first = *planes.frame[0];
    const bool deep = first.depth == 16;
    QImage image(first.pixelsPerLine, Lines(first),
                 deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* out = image.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const ScanFrame& frame = *planes.frame[c];
            const int channels = Channels(frame);
            const uchar* line = Line(frame, y);
            for (int x = 0; x < image.width(); ++x) {
                // In an RGB frame, green of pixel 2 is sample 2 * 3 + 1 = 7; in a separate green
                // frame it is sample 2.
                const quint16 value = Sample(frame, line, x * channels + planes.channel[c]);
                if (deep)
                    reinterpret_cast<quint16*>(out)[4 * x + c] = value;
                else
                    out[3 * x + c] = static_cast<uchar>(value >> 8);
            }
        }
        // The fourth value of an RGBX64 pixel is unused, but Qt expects it to be opaque.
        if (deep)
            for (int x = 0; x < image.width(); ++x)
                reinterpret_cast<quint16*>(out)[4 * x + 3] = 0xFFFF;
    }
    return image;
}

}  // namespace

QImage ScanImage(const std::vector<ScanFrame>& frames) {
    if (frames.empty()) return {};
    for (const ScanFrame& frame : frames)
        if (!Readable(frame)) return {};
    if (frames.size() == 1 && frames[0].kind == Kind::Gray) return GrayImage(frames[0]);
    Planes planes;
    return ColourPlanes(frames, planes) ? ColourImage(planes) : QImage();
}

}  // namespace devices
