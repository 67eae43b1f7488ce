/*
 * Stands in for a sound device with two flags, recording and playing, and a log of calls. The test
 * supplies the input and the end of playback; both are ignored while the matching flag is unset.
 */
#include "tests/support/FakeAudioDevice.h"

#include "platform/core/Exceptions.h"

namespace test {

void FakeAudioDevice::Feed(const QByteArray& samples) {
    if (recording_) Q_EMIT Recorded(samples);
}

void FakeAudioDevice::EndPlayback() {
    if (!playing_) return;
    played_ = playing.size();
    playing_ = false;
    Q_EMIT PlaybackEnded();
}

void FakeAudioDevice::StartRecording() {
    calls << QStringLiteral("record");
    // Thrown after logging but before the flag is set, so a refused start still shows in calls.
    if (!refusal.isEmpty()) throw Exception(refusal);
    recording_ = true;
}

void FakeAudioDevice::StopRecording() {
    if (!recording_) return;
    calls << QStringLiteral("stop recording");
    recording_ = false;
}

void FakeAudioDevice::StartPlayback(const QByteArray& samples) {
    calls << QStringLiteral("play %1").arg(samples.size());
    if (!refusal.isEmpty()) throw Exception(refusal);
    playing = samples;
    playing_ = true;
    played_ = 0;
}

void FakeAudioDevice::StopPlayback() {
    if (!playing_) return;
    calls << QStringLiteral("stop playing");
    playing_ = false;
}

}  // namespace test
