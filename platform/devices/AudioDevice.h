#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace devices {

// The sound of recordings: unsigned 8-bit samples, one channel.
inline constexpr int AudioSampleRate = 22050;  // samples a second

// The default sound input and output at the recordings' format. Recording
// and playback run on the event loop of the device's thread.
class IAudioDevice : public QObject {
    Q_OBJECT

public:
    ~IAudioDevice() override = default;

    // Starts recording from the default input; samples come through Recorded.
    // Exception when there is no input, it refuses the format or it cannot start.
    virtual void StartRecording() = 0;
    // Ends recording; the samples taken so far have come through Recorded.
    virtual void StopRecording() = 0;
    // Plays the samples on the default output; PlaybackEnded follows once
    // the last has been played. Exception as for recording.
    virtual void StartPlayback(const QByteArray& samples) = 0;
    virtual void StopPlayback() = 0;
    // The samples of the current playback played so far.
    virtual qint64 PlayedSamples() const = 0;

Q_SIGNALS:
    void Recorded(const QByteArray& samples);
    void PlaybackEnded();
    // Recording or playback stopped with an error.
    void Failed(const QString& message);
};

// Qt Multimedia's default input and output.
std::unique_ptr<IAudioDevice> MakeQtAudioDevice();

}  // namespace devices
