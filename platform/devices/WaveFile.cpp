/*
 * Keeps a recording as a WAVE file of one fixed layout: a 58-byte header, the samples, and a pad
 * byte when their count is odd. Opening accepts a file only if its header is exactly the one this
 * code would write for its sample count and the length fits. Appending relies on that count to
 * find the end of the sound.
 */
#include "platform/devices/WaveFile.h"

#include "platform/devices/AudioDevice.h"

#include "platform/core/Exceptions.h"

#include <QFile>
#include <QtEndian>

namespace devices {

namespace {

// Where the header's three sizes sit.
constexpr qint64 RiffSizeAt = 4;
constexpr qint64 FactCountAt = 46;
constexpr qint64 DataSizeAt = 54;

void PutLE32(QByteArray& bytes, qint64 at, quint32 value) {
    // Writes four bytes without a bounds check; the bytes come out in the same order on any
    // machine.
    qToLittleEndian(value, bytes.data() + at);
}

quint32 LE32(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint64 Padded(qint64 samples) {
    // RIFF chunks fill an even number of bytes: 5 becomes 6, and 6 stays.
    return samples + (samples & 1);
}

QString CannotRead(const QString& path) {
    return QStringLiteral("\"%1\" is not a recording of this program.").arg(path);
}

}  // namespace

QByteArray WaveFile::Header(qint64 samples) {
    QByteArray header(
        "RIFF\0\0\0\0WAVE"
        "fmt \x12\0\0\0"
        "\x01\0\x01\0\0\0\0\0\0\0\0\0\x01\0\x08\0\0\0"
        "fact\x04\0\0\0\0\0\0\0"
        "data\0\0\0\0",
        HeaderSize);
    PutLE32(header, 24, AudioSampleRate);
    PutLE32(header, 28, AudioSampleRate);  // bytes a second: one byte a sample
    // Counts what follows the first 8 bytes, pad included: 5 samples give 58 - 8 + 6 = 56. The
    // data size below leaves the pad out.
    PutLE32(header, RiffSizeAt, static_cast<quint32>(HeaderSize - 8 + Padded(samples)));
    PutLE32(header, FactCountAt, static_cast<quint32>(samples));
    PutLE32(header, DataSizeAt, static_cast<quint32>(samples));
    return header;
}

WaveFile::WaveFile(const QString& nativePath) : path_(nativePath) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(file.errorString());
    const QByteArray header = file.read(HeaderSize);
    if (header.size() != HeaderSize) throw Exception(CannotRead(path_));
    samples_ = LE32(header, DataSizeAt);
    // Rebuilding the header from the count checks its other fields in one comparison.
    if (header != Header(samples_) || file.size() != HeaderSize + Padded(samples_))
        throw Exception(CannotRead(path_));
}

QByteArray WaveFile::ReadSamples() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(HeaderSize))
        throw Exception(file.errorString());
    // Stops before the pad byte, which is not sound.
    return file.read(samples_);
}

void WaveFile::Append(const QByteArray& samples) {
    if (samples.isEmpty()) return;
    const qint64 total = samples_ + samples.size();
    QFile file(path_);
    // ReadWrite keeps the contents. The steps run in order and end at the first failure, with the
    // header written after the samples. Adding 3 samples to 5 writes at 58 + 5 = 63, needs no pad
    // and leaves 66 bytes.
    const bool written = file.open(QIODevice::ReadWrite) &&
                         file.seek(HeaderSize + samples_) &&  // over the old pad byte
                         file.write(samples) == samples.size() &&
                         (total % 2 == 0 || file.write("\0", 1) == 1) &&
                         file.resize(HeaderSize + Padded(total)) && file.seek(0) &&
                         file.write(Header(total)) == HeaderSize && file.flush();
    if (!written) throw Exception(file.errorString());
    // Changed only after success, so a failed append leaves the count as it was.
    samples_ = total;
}

qint64 WaveFile::Milliseconds(qint64 samples) {
    // Multiplied first to keep the fraction, then rounded down: 11025 samples are 500 ms.
    return samples * 1000 / AudioSampleRate;
}

}  // namespace devices
