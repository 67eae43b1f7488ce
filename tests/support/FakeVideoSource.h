#pragma once

#include "platform/devices/VideoSource.h"

namespace test {

// Attached cameras that the test plugs in and pulls out. A started device
// sends one pattern frame from the event loop (SendFrame sends more); a
// device that is pulled out, or marked broken, fails instead.
class FakeVideoSource : public devices::IVideoSource {
    Q_OBJECT

public:
    explicit FakeVideoSource(const QStringList& names = {});

    // Every device offers these formats.
    QList<devices::VideoFormat> formats{{QSize(640, 480), QStringLiteral("YUYV"), 5, 30},
                                        {QSize(1280, 720), QStringLiteral("MJPEG"), 5, 30}};
    QStringList broken;  // names of devices that fail when started
    QSize frameSize{64, 48};

    void Plug(const QString& name);
    void Unplug(const QString& name);
    void SendFrame();

    QStringList DeviceNames() const override { return names_; }
    int Device() const override { return device_; }
    void SetDevice(int index) override;
    QString DeviceId() const override;
    QList<devices::VideoFormat> Formats() const override;
    int Format() const override { return format_; }
    void SetFormat(int index) override;
    QStringList Inputs() const override { return {}; }
    void Start() override;
    void Stop() override { running_ = false; }

private:
    QStringList names_;
    int device_ = -1;
    int format_ = -1;
    bool running_ = false;
};

}  // namespace test
