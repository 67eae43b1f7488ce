#pragma once

#include "platform/devices/IpCamera.h"
#include "platform/devices/VideoSource.h"

#include <QImage>
#include <QObject>
#include <memory>

namespace devices {

// The live picture of either an attached camera or a network camera, turned
// by the rotation; the last frame is kept for freezing.
class VideoCapture : public QObject {
    Q_OBJECT

public:
    enum class Source { CaptureDevice, IpCamera };

    explicit VideoCapture(std::unique_ptr<IVideoSource> devices, QObject* parent = nullptr);
    ~VideoCapture() override;

    IVideoSource& Devices() { return *devices_; }
    IpCamera& Camera() { return camera_; }

    Source VideoSource() const { return source_; }
    // Stops the picture of the source before.
    void SetVideoSource(Source source);

    // Degrees clockwise: 0, 90, 180 or 270; any other angle turns by 90.
    int Rotation() const { return rotation_; }
    void SetRotation(int degrees);

    // Starts the source's picture; Previewing once a frame came, PreviewFailed
    // when none will.
    void StartPreview();
    void StopPreview();
    bool Previewing() const { return previewing_; }
    // The last frame, turned; null before the first.
    const QImage& LastFrame() const { return lastFrame_; }

Q_SIGNALS:
    void FrameArrived();
    void PreviewFailed(const QString& message);

private:
    void Arrived(const QImage& frame);
    void SourceFailed(const QString& message);

    std::unique_ptr<IVideoSource> devices_;
    IpCamera camera_;
    Source source_ = Source::CaptureDevice;
    int rotation_ = 0;
    bool running_ = false;
    bool previewing_ = false;
    QImage lastFrame_;
};

}  // namespace devices
