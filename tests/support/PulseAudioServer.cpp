/*
 * Runs a private pulseaudio process, feeds its pipe source, and makes and measures test tones. The
 * constructor writes the daemon's script, starts it, waits for its socket and pipe, opens the pipe
 * and only then redirects this process; a failure on the way leaves started_ false. Write needs
 * the opened pipe, and the destructor undoes whatever part of the start was reached.
 */
#include "tests/support/PulseAudioServer.h"

#include "platform/devices/AudioDevice.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <cmath>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test {

namespace {

constexpr int StartSeconds = 20;

}  // namespace

PulseAudioServer::PulseAudioServer() : previousServer_(qgetenv("PULSE_SERVER")) {
    const QString root = folder_.Path();
    const QString socket = root + QStringLiteral("/native");
    const QString fifo = root + QStringLiteral("/source.fifo");  // the module makes it
    const QString script = folder_.WriteFile(
        QStringLiteral("test.pa"),
        QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                       "load-module module-pipe-source source_name=testsource file=%2 "
                       "format=u8 rate=%3 channels=1\n"
                       "load-module module-null-sink sink_name=testsink\n"
                       "set-default-source testsource\n"
                       "set-default-sink testsink\n")
            .arg(socket, fifo)
            .arg(devices::AudioSampleRate)
            .toUtf8());
    // HOME and the runtime folders lie in the test's folder, which keeps the daemon's files apart
    // from those of the user's own PulseAudio.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder_.MakeFolder(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       folder_.MakeFolder(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"),
                       folder_.MakeFolder(QStringLiteral("runtime/pulse")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    daemon_.setProcessEnvironment(environment);
    // The daemon logs to stderr; merged channels let Log get it through readAll.
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    // A test process that dies takes its daemon with it.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--log-target=stderr"), QStringLiteral("-F"), script});
    if (!daemon_.waitForStarted(StartSeconds * 1000)) return;
    const QDeadlineTimer deadline(StartSeconds * 1000);
    // The daemon's modules create both files, so their presence shows that the modules loaded. A
    // daemon that exits early ends the wait before the deadline does.
    while (!(QFileInfo::exists(socket) && QFileInfo::exists(fifo))) {
        if (deadline.hasExpired() || daemon_.state() != QProcess::Running) return;
        daemon_.waitForReadyRead(50);
    }
    // A non-blocking open for writing fails at once when nobody holds the pipe open for reading,
    // where a blocking one would hang.
    fifo_ = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (fifo_ < 0) return;
    ::fcntl(fifo_, F_SETFL, 0);  // blocking writes from here on
    // Set last, so that a failed start leaves the variable untouched; the destructor restores it
    // only when started_ is true.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    started_ = true;
}

PulseAudioServer::~PulseAudioServer() {
    if (fifo_ >= 0) ::close(fifo_);
    if (started_) {
        if (previousServer_.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", previousServer_);
    }
    // SIGTERM lets the daemon shut down by itself; after five seconds it is killed. The last wait
    // collects the process and returns at once if it has already ended.
    if (daemon_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(daemon_.processId()), SIGTERM);
        if (!daemon_.waitForFinished(5000)) daemon_.kill();
        daemon_.waitForFinished();
    }
}

// Reading empties the buffer, so a second call returns only newer output.
QString PulseAudioServer::Log() {
    return QString::fromLocal8Bit(daemon_.readAll());
}

// One write may take only part of the samples, so the loop continues from done. Empty samples give
// true while the pipe is open; without a pipe the answer is false.
bool PulseAudioServer::Write(const QByteArray& samples) {
    qsizetype done = 0;
    while (fifo_ >= 0 && done < samples.size()) {
        const ssize_t n =
            ::write(fifo_, samples.constData() + done, static_cast<size_t>(samples.size() - done));
        if (n <= 0) return false;
        done += n;
    }
    return fifo_ >= 0;
}

// The sine swings 100 around 128, so the values stay within 28 to 228 and fit a byte. At 22050
// samples a second, 441 Hz repeats every 50 samples.
QByteArray Tone(int frequency, int samples) {
    QByteArray tone(samples, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        tone[i] = static_cast<char>(
            128 + std::lround(100 * std::sin(2 * M_PI * frequency * i / devices::AudioSampleRate)));
    return tone;
}

// Counts about one crossing per period: 120, 128, 140, 120, 130 gives 2. A tone that starts at 128
// does not count its start, as there is no lower sample before it.
int ZeroCrossings(const QByteArray& samples) {
    int crossings = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        if (static_cast<uchar>(samples[i - 1]) < 128 && static_cast<uchar>(samples[i]) >= 128)
            ++crossings;
    return crossings;
}

}  // namespace test
