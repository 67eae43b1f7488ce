#pragma once

#include <QByteArray>
#include <QString>

namespace devices {

// A recording in the one WAV layout the recorder writes: RIFF/WAVE, an
// 18-byte "fmt " chunk (PCM, one channel, 22050 samples a second, 8 bits),
// a "fact" chunk with the sample count and the "data" chunk, 58 bytes before
// the samples; an odd number of samples is followed by RIFF's pad byte.
class WaveFile {
public:
    static constexpr qint64 HeaderSize = 58;

    // The header of a recording of that many samples.
    static QByteArray Header(qint64 samples);
    // Opens a recording of a native path; exception when the file cannot be
    // read or holds another header.
    explicit WaveFile(const QString& nativePath);

    qint64 Samples() const { return samples_; }
    QByteArray ReadSamples() const;
    // Appends the samples and updates the RIFF size, the sample count and
    // the data size; exception when the file cannot be written.
    void Append(const QByteArray& samples);

    // The playing time of that many samples.
    static qint64 Milliseconds(qint64 samples);

private:
    QString path_;
    qint64 samples_ = 0;
};

}  // namespace devices
