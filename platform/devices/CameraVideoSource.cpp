/*
 * Offers the system's cameras for choice and turns the running one's frames into images. The
 * choice is kept as indexes into devices_, a copy of the system's list that InputsChanged renews
 * when a camera comes or goes. A device is chosen before its format, since SetDevice clears the
 * format. Start builds a QCamera from the choice and puts it into the capture session, whose sink
 * passes the frames on; Stop takes it out again.
 */
#include "platform/devices/VideoSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace devices {

namespace {

QStringList Names(const QList<QCameraDevice>& devices) {
    QStringList names;
    for (const QCameraDevice& device : devices)
        names << device.description();
    return names;
}

class CameraVideoSource final : public IVideoSource {
public:
    CameraVideoSource() {
        session_.setVideoSink(&sink_);
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // The sink outlives each camera, so it can report a change while none is running, and
            // camera_ must be tested before it is used.
            if (camera_ && camera_->isActive() && frame.isValid())
                Q_EMIT FrameArrived(frame.toImage());
        });
        connect(&mediaDevices_, &QMediaDevices::videoInputsChanged, this,
                &CameraVideoSource::InputsChanged);
        devices_ = QMediaDevices::videoInputs();
    }

    ~CameraVideoSource() override { Stop(); }

    QStringList DeviceNames() const override { return Names(devices_); }
    int Device() const override { return device_; }

    // Format indexes belong to one device's list, so the old one is dropped with the device. An
    // index out of range chooses none.
    void SetDevice(int index) override {
        Stop();
        device_ = index >= 0 && index < devices_.size() ? index : -1;
        format_ = -1;
    }

    QString DeviceId() const override {
        return device_ < 0 ? QString() : QString::fromUtf8(devices_[device_].id());
    }

    // Keeps the order of videoFormats(), because Start uses the same index there.
    QList<VideoFormat> Formats() const override {
        QList<VideoFormat> formats;
        if (device_ < 0) return formats;
        for (const QCameraFormat& format : devices_[device_].videoFormats())
            formats.append({format.resolution(),
                            QVideoFrameFormat::pixelFormatToString(format.pixelFormat()),
                            format.minFrameRate(), format.maxFrameRate()});
        return formats;
    }

    int Format() const override { return format_; }
    // Takes effect at the next Start; a running camera keeps its format. Without a device the list
    // is empty and any index becomes -1.
    void SetFormat(int index) override {
        format_ = index >= 0 && index < Formats().size() ? index : -1;
    }

    QStringList Inputs() const override { return {}; }

    void Start() override {
        Stop();
        if (device_ < 0) {
            Q_EMIT Failed(QStringLiteral("No camera is chosen."));
            return;
        }
        camera_ = std::make_unique<QCamera>(devices_[device_]);
        // With -1 the camera's own default format stays.
        if (format_ >= 0) camera_->setCameraFormat(devices_[device_].videoFormats()[format_]);
        // Connected before start() so that an error while starting is reported too.
        connect(camera_.get(), &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString& text) { Q_EMIT Failed(text); });
        session_.setCamera(camera_.get());
        camera_->start();
    }

    void Stop() override {
        if (!camera_) return;
        // Disconnected first, so that stopping reports no error, and taken out of the session
        // before it is destroyed.
        camera_->disconnect(this);
        camera_->stop();
        session_.setCamera(nullptr);
        camera_.reset();
    }

private:
    void InputsChanged() {
        // Names and id are taken before the list is replaced, because device_ indexes the old
        // list.
        const QStringList before = Names(devices_);
        const QByteArray chosen = device_ >= 0 ? devices_[device_].id() : QByteArray();
        devices_ = QMediaDevices::videoInputs();
        const QStringList after = Names(devices_);
        // The chosen device keeps being chosen while it is there.
        int index = -1;
        // Found again by id, as its place may move: with camera 0 unplugged, camera 1 becomes 0.
        // If it is gone, index stays -1 and SetDevice stops the camera.
        for (int i = 0; i < devices_.size(); ++i)
            if (!chosen.isEmpty() && devices_[i].id() == chosen) index = i;
        if (index != device_) SetDevice(index);
        QStringList arrived, removed;
        for (const QString& name : after)
            if (!before.contains(name)) arrived << name;
        for (const QString& name : before)
            if (!after.contains(name)) removed << name;
        // Sent last, so that receivers already see the new list and choice.
        Q_EMIT DevicesChanged(arrived, removed);
    }

    QMediaDevices mediaDevices_;
    QList<QCameraDevice> devices_;
    int device_ = -1;
    int format_ = -1;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    // Null while stopped.
    std::unique_ptr<QCamera> camera_;
};

}  // namespace

std::unique_ptr<IVideoSource> MakeCameraVideoSource() {
    return std::make_unique<CameraVideoSource>();
}

}  // namespace devices
