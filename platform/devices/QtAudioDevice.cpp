/*
 * Records and plays 8-bit mono sound through the system's default devices. Recorded bytes are
 * drained from the source's stream whenever it has some and handed on by signal; playback feeds a
 * sink from a buffer that the object keeps itself. Starting either one first stops its own earlier
 * run, and a device that cannot be used throws. Errors that come later are reported by signal
 * instead.
 */
#include "platform/devices/AudioDevice.h"

#include "platform/core/Exceptions.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>

namespace devices {

namespace {

// One byte is one sample here, so byte counts and sample counts are the same.
QAudioFormat RecordingFormat() {
    QAudioFormat format;
    format.setSampleRate(AudioSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    return format;
}

// The device, refused when it is missing or will not take the format.
QAudioDevice Usable(const QAudioDevice& device, const QString& what) {
    if (device.isNull()) throw Exception(QStringLiteral("No %1 device is available.").arg(what));
    if (!device.isFormatSupported(RecordingFormat()))
        throw Exception(QStringLiteral("The %1 device \"%2\" does not take 8-bit mono sound at "
                                       "22050 Hz.")
                            .arg(what, device.description()));
    return device;
}

// Empty for no error and for an underrun, which are not treated as failures of the device.
QString ErrorText(QAudio::Error error) {
    switch (error) {
        case QAudio::OpenError:
            return QStringLiteral("The sound device could not be opened.");
        case QAudio::IOError:
            return QStringLiteral("The sound device stopped with an input or output error.");
        case QAudio::UnderrunError:
        case QAudio::NoError:
            break;
        case QAudio::FatalError:
            return QStringLiteral("The sound device is no longer available.");
    }
    return {};
}

class QtAudioDevice final : public IAudioDevice {
public:
    // Members are freed in reverse order, so without this the buffer would go while the sink still
    // reads from it.
    ~QtAudioDevice() override {
        StopRecording();
        StopPlayback();
    }

    void StartRecording() override {
        StopRecording();
        source_ = std::make_unique<QAudioSource>(
            Usable(QMediaDevices::defaultAudioInput(), QStringLiteral("sound recording")),
            RecordingFormat());
        input_ = source_->start();
        if (!input_) {
            // Read before the reset, since the error lives in the source. When the source names no
            // error, the text for a failed opening stands in, so the exception is not left without
            // a message.
            const QString error = ErrorText(source_->error());
            source_.reset();
            throw Exception(error.isEmpty() ? ErrorText(QAudio::OpenError) : error);
        }
        connect(input_, &QIODevice::readyRead, this, &QtAudioDevice::TakeInput);
        connect(source_.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError)
                Q_EMIT Failed(ErrorText(source_->error()));
        });
    }

    void StopRecording() override {
        if (!source_) return;
        // Hands on what is still waiting in the stream, or the end of the recording would be lost.
        TakeInput();
        // Disconnected before the stop, so that the state change it causes is not heard here.
        source_->disconnect(this);
        input_->disconnect(this);
        source_->stop();
        // Later: this may run inside a signal of the source or its input.
        source_.release()->deleteLater();
        input_ = nullptr;
    }

    void StartPlayback(const QByteArray& samples) override {
        StopPlayback();
        sink_ = std::make_unique<QAudioSink>(
            Usable(QMediaDevices::defaultAudioOutput(), QStringLiteral("sound output")),
            RecordingFormat());
        // QBuffer ignores setData while it is open.
        buffer_.close();
        buffer_.setData(samples);
        buffer_.open(QIODevice::ReadOnly);
        connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioDevice::SinkStateChanged);
        sink_->start(&buffer_);
        if (sink_->error() != QAudio::NoError) {
            const QString error = ErrorText(sink_->error());
            sink_.reset();
            throw Exception(error);
        }
    }

    void StopPlayback() override {
        if (!sink_) return;
        sink_->disconnect(this);
        sink_->stop();
        // Later: this may run inside the sink's own signal.
        sink_.release()->deleteLater();
        buffer_.close();
    }

    qint64 PlayedSamples() const override {
        // Two seconds played give 2000000 * 22050 / 1000000 = 44100 samples. Zero once the
        // playback has stopped, as the sink is gone.
        return sink_ ? sink_->processedUSecs() * AudioSampleRate / 1000000 : 0;
    }

private:
    void TakeInput() {
        if (!input_) return;
        const QByteArray samples = input_->readAll();
        if (!samples.isEmpty()) Q_EMIT Recorded(samples);
    }

    void SinkStateChanged(QAudio::State state) {
        // Idle after the buffer's end is the end of the playback; idle
        // before it is only an underrun.
        if (state == QAudio::IdleState && buffer_.atEnd()) {
            // Stopped before the signal, so a listener may start the next playback at once without
            // having it stopped here.
            StopPlayback();
            Q_EMIT PlaybackEnded();
        } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError &&
                   sink_->error() != QAudio::UnderrunError) {
            // Taken first, because StopPlayback gives the sink away.
            const QString error = ErrorText(sink_->error());
            StopPlayback();
            Q_EMIT Failed(error);
        }
    }

    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;  // the source's
    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
};

}  // namespace

std::unique_ptr<IAudioDevice> MakeQtAudioDevice() {
    return std::make_unique<QtAudioDevice>();
}

}  // namespace devices
