#pragma once

#include "platform/devices/AudioDevice.h"

#include <QStringList>

namespace test {

// Sound input and output that the test plays: it feeds recorded samples,
// moves the playback on and ends it.
class FakeAudioDevice : public devices::IAudioDevice {
    Q_OBJECT

public:
    // When set, starting to record or play raises it, as a device that
    // refuses the format does.
    QString refusal;

    // What happened, in order: "record", "stop recording", "play 3", "stop playing".
    QStringList calls;
    QByteArray playing;  // the samples of the last playback

    void Feed(const QByteArray& samples);  // while recording
    void SetPlayed(qint64 samples) { played_ = samples; }
    void EndPlayback();  // the last sample has been played

    void StartRecording() override;
    void StopRecording() override;
    void StartPlayback(const QByteArray& samples) override;
    void StopPlayback() override;
    qint64 PlayedSamples() const override { return playing_ ? played_ : 0; }

private:
    bool recording_ = false;
    bool playing_ = false;
    qint64 played_ = 0;
};

}  // namespace test
