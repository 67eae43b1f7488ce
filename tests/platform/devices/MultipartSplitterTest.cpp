/*
 * Feeds multipart streams to MultipartSplitter in pieces of chosen sizes and compares the parts
 * that come out. Part writes one part of a stream, with or without a Content-Length, and Split
 * plays the network that delivers it. The limit on a part's size and the reading of the boundary
 * from a content type are checked as well.
 */
#include "platform/devices/MultipartSplitter.h"

#include <gtest/gtest.h>

using devices::MultipartSplitter;

namespace {

// The line break after the body belongs to the next delimiter, so the expected parts do not
// contain it.
QByteArray Part(const QByteArray& body, bool withLength) {
    return "--frame\r\nContent-Type: image/jpeg\r\n" +
           (withLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                       : QByteArray()) +
           "\r\n" + body + "\r\n";
}

// The parts the stream gives when it comes in pieces of that size.
QList<QByteArray> Split(const QByteArray& stream, qsizetype piece, qint64 limit = 100) {
    MultipartSplitter splitter("frame", limit);
    QList<QByteArray> parts;
    for (qsizetype at = 0; at < stream.size(); at += piece)
        parts += splitter.Add(stream.mid(at, piece));
    // A failure replaces the parts already given, so a test sees either all parts or the single
    // word "failed".
    return splitter.Failed() ? QList<QByteArray>{"failed"} : parts;
}

}  // namespace

TEST(MultipartSplitter, PartsComeWholeHoweverTheBytesArrive) {
    // A body that holds the boundary's text, which only a length can carry.
    const QByteArray tricky = "ab\r\n--frame\r\ncd";
    const struct {
        const char* name;
        QByteArray stream;
        QList<QByteArray> parts;
    } cases[] = {
        {"with lengths",
         Part("one", true) + Part(tricky, true) + Part("", true),
         {"one", tricky, ""}},
        {"without lengths, each ends at the next boundary",
         Part("one", false) + Part("two", false) + "--frame\r\n",
         {"one", "two"}},
        {"a preamble first", "junk\r\n" + Part("one", true), {"one"}},
    };
    // Pieces of 1 cut every delimiter and header apart, while 1000 is longer than each stream and
    // delivers it at once.
    for (const auto& c : cases)
        for (qsizetype piece : {1, 3, 7, 1000})
            EXPECT_EQ(Split(c.stream, piece), c.parts) << c.name << ", pieces of " << piece;
}

TEST(MultipartSplitter, APartOverTheLimitFails) {
    // One byte over the default limit of 100 in Split.
    const QByteArray big(101, 'x');
    EXPECT_EQ(Split(Part(big, true), 1000), QList<QByteArray>{"failed"}) << "by its length";
    EXPECT_EQ(Split(Part(big, false) + Part("next", false), 7), QList<QByteArray>{"failed"})
        << "without a length";
    // Without a boundary nothing could ever be given out, so the splitter has to fail rather than
    // keep collecting.
    EXPECT_EQ(Split(QByteArray(300, 'x'), 50), QList<QByteArray>{"failed"}) << "no boundary";
    EXPECT_EQ(Split(Part(QByteArray(100, 'x'), true), 9).size(), 1) << "at the limit";
}

TEST(MultipartSplitter, TheBoundaryComesFromTheContentType) {
    EXPECT_EQ(MultipartSplitter::Boundary("multipart/x-mixed-replace; boundary=frame"), "frame");
    // The parameter's name counts in any letter case; the quotes go, and the blank inside them
    // stays.
    EXPECT_EQ(MultipartSplitter::Boundary("multipart/x-mixed-replace;Boundary=\"a b\""), "a b");
    EXPECT_EQ(MultipartSplitter::Boundary("multipart/x-mixed-replace"), "");
}
