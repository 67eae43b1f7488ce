/*
 * Plays a set of cameras as a list of names, with the chosen one kept as an index into it.
 * Choosing a device stops the stream and drops the format. Start queues its outcome, so the first
 * frame or the failure arrives after Start has returned.
 */
#include "tests/support/FakeVideoSource.h"

#include "tests/support/CameraFrames.h"

#include <QMetaObject>

namespace test {

FakeVideoSource::FakeVideoSource(const QStringList& names) : names_(names) {}

void FakeVideoSource::Plug(const QString& name) {
    names_ << name;
    Q_EMIT DevicesChanged({name}, {});
}

void FakeVideoSource::Unplug(const QString& name) {
    const qsizetype index = names_.indexOf(name);
    if (index < 0) return;
    // Removal shifts later indexes, so the choice is carried over by name: with a, b, c and c
    // chosen, unplugging a moves device_ from 2 to 1.
    const QString chosen = device_ >= 0 ? names_[device_] : QString();
    names_.removeAt(index);
    if (index == device_) {
        running_ = false;
        Q_EMIT Failed(QStringLiteral("The camera was pulled out."));
    }
    device_ = static_cast<int>(names_.indexOf(chosen));
    Q_EMIT DevicesChanged({}, {name});
}

void FakeVideoSource::SendFrame() {
    if (running_) Q_EMIT FrameArrived(MarkedFrame(frameSize));
}

void FakeVideoSource::SetDevice(int index) {
    running_ = false;
    device_ = index >= 0 && index < names_.size() ? index : -1;
    format_ = -1;
}

QString FakeVideoSource::DeviceId() const {
    return device_ >= 0 ? QStringLiteral("/dev/video%1").arg(device_) : QString();
}

QList<devices::VideoFormat> FakeVideoSource::Formats() const {
    return device_ >= 0 ? formats : QList<devices::VideoFormat>();
}

void FakeVideoSource::SetFormat(int index) {
    format_ = index >= 0 && index < Formats().size() ? index : -1;
}

void FakeVideoSource::Start() {
    running_ = false;
    // Decided now, so changing broken afterwards does not affect a start already queued.
    const bool works = device_ >= 0 && !broken.contains(names_[device_]);
    QMetaObject::invokeMethod(
        this,
        [this, works] {
            if (!works) {
                Q_EMIT Failed(QStringLiteral("The camera does not start."));
                return;
            }
            running_ = true;
            SendFrame();
        },
        Qt::QueuedConnection);
}

}  // namespace test
