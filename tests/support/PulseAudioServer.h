#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace test {

// A PulseAudio daemon of the test's own, with its own runtime folder and
// HOME: a pipe source (unsigned 8-bit, 22050 Hz, one channel) that the test
// writes samples into and a null sink, both the defaults, on a socket in the
// test's folder. PULSE_SERVER points this process at it, so it must start
// before Qt Multimedia first asks for a device. The pipe delivers samples as
// fast as they are written: count samples, not seconds.
class PulseAudioServer {
public:
    PulseAudioServer();
    ~PulseAudioServer();  // ends the daemon by its process id
    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    bool Started() const { return started_; }
    // What the daemon said, for a failure message.
    QString Log();
    // Writes samples into the pipe source; false when they could not be written.
    bool Write(const QByteArray& samples);

private:
    TempTree folder_;
    QProcess daemon_;
    bool started_ = false;
    int fifo_ = -1;
    QByteArray previousServer_;
};

// A tone of that many samples at the recordings' format: unsigned 8-bit
// around 128.
QByteArray Tone(int frequency, int samples);
// The times the samples cross their middle, 128, going up.
int ZeroCrossings(const QByteArray& samples);

}  // namespace test
