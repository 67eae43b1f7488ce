/*
 * Checks WaveFile on real files in a temporary folder: the fixed 58-byte header, the size fields
 * that Append keeps up to date, and the refusal of files with another header. The bytes on disk
 * are read directly as well as through WaveFile, so an error made alike in writing and reading
 * would still show.
 */
#include "platform/devices/WaveFile.h"

#include "platform/core/Exceptions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QtEndian>

namespace {

// The blank recording: RIFF/WAVE, PCM mono 22050 Hz 8-bit, no samples.
const QByteArray Blank = QByteArray::fromHex(
    "52494646320000005741564566"
    "6d74201200000001000100225600002256000001000800000066616374040000000000"
    "000064617461"
    "00000000");

// The bytes must reach 4 past the offset; offset 54, the last one used, ends exactly with the
// header.
quint32 At(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

}  // namespace

TEST(WaveFile, TheBlankHeaderIsFiftyEightBytes) {
    EXPECT_EQ(Blank.size(), 58);
    EXPECT_EQ(devices::WaveFile::Header(0), Blank);
}

TEST(WaveFile, AppendingUpdatesTheSizesAndPadsAnOddCount) {
    const struct {
        QList<int> appends;  // sample counts in turn
        qint64 samples;
        // The header, the samples and a pad byte if their count is odd: 58 + 5 + 1 = 64.
        qint64 fileSize;
    } cases[] = {
        {{1}, 1, 60},  // one sample and the pad byte
        {{2}, 2, 60},
        {{3, 2}, 5, 64},  // the pad byte of 3 is overwritten
        {{1001}, 1001, 1060},
    };
    for (const auto& c : cases) {
        test::TempTree folder;
        const QString path = folder.WriteFile(QStringLiteral("AudioFile.wav"), Blank);
        devices::WaveFile wave(path);
        QByteArray all;
        // Runs on from one append to the next, so samples lost, repeated or out of order show up.
        // It starts at 1 to differ from the zero pad byte.
        char next = 1;
        for (int count : c.appends) {
            QByteArray samples(count, Qt::Uninitialized);
            for (char& s : samples)
                s = next++;
            wave.Append(samples);
            all += samples;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.size(), c.fileSize);
        // RIFF does not count its first 8 bytes, so a file of 60 says 52.
        EXPECT_EQ(At(bytes, 4), c.fileSize - 8) << "RIFF size";
        EXPECT_EQ(At(bytes, 46), c.samples) << "fact count";
        EXPECT_EQ(At(bytes, 54), c.samples) << "data size, pad not counted";
        if (c.samples % 2) {
            EXPECT_EQ(bytes.back(), '\0');
        }
        // A new object has to take everything from the file, and must leave out the pad byte.
        EXPECT_EQ(devices::WaveFile(path).ReadSamples(), all);
        EXPECT_EQ(devices::WaveFile(path).Samples(), c.samples);
    }
}

TEST(WaveFile, AnyOtherHeaderIsRefused) {
    QByteArray stereo = Blank;
    // Byte 22 is the low byte of the channel count.
    stereo[22] = 2;
    QByteArray shortData = devices::WaveFile::Header(4) + "ab";  // says 4, holds 2
    const QByteArray cases[] = {Blank.left(57), Blank.left(44), stereo, shortData, QByteArray()};
    for (const QByteArray& bytes : cases) {
        test::TempTree folder;
        const QString path = folder.WriteFile(QStringLiteral("a.wav"), bytes);
        EXPECT_THROW(devices::WaveFile{path}, Exception) << bytes.toHex().toStdString();
    }
}

TEST(WaveFile, LengthComesFromTheSampleCount) {
    // One byte is one sample, 22050 of them a second, so 11025 last 500 ms.
    EXPECT_EQ(devices::WaveFile::Milliseconds(22050), 1000);
    EXPECT_EQ(devices::WaveFile::Milliseconds(11025), 500);
}
