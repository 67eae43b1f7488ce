/*
 * Puts an attached camera and a network camera behind one preview. Both stay connected for the
 * object's life, and their signals pass only when they come from the chosen source and a preview
 * is running. A frame is turned, kept and then announced; a failure ends the preview before it is
 * reported.
 */
#include "platform/devices/VideoCapture.h"

#include <QTransform>

namespace devices {

VideoCapture::VideoCapture(std::unique_ptr<IVideoSource> devices, QObject* parent)
    : QObject(parent), devices_(std::move(devices)) {
    connect(devices_.get(), &IVideoSource::FrameArrived, this, [this](const QImage& frame) {
        if (source_ == Source::CaptureDevice) Arrived(frame);
    });
    connect(devices_.get(), &IVideoSource::Failed, this, [this](const QString& message) {
        if (source_ == Source::CaptureDevice) SourceFailed(message);
    });
    connect(&camera_, &IpCamera::FrameArrived, this, [this](const QImage& frame) {
        if (source_ == Source::IpCamera) Arrived(frame);
    });
    connect(&camera_, &IpCamera::Failed, this, [this](const QString& message) {
        if (source_ == Source::IpCamera) SourceFailed(message);
    });
}

VideoCapture::~VideoCapture() {
    StopPreview();
}

void VideoCapture::SetVideoSource(Source source) {
    if (source == source_) return;
    // The new source does not start by itself; StartPreview has to follow.
    StopPreview();
    source_ = source;
}

void VideoCapture::SetRotation(int degrees) {
    rotation_ = degrees == 0 || degrees == 180 || degrees == 270 ? degrees : 90;
}

void VideoCapture::StartPreview() {
    StopPreview();
    // Set before the start, so a frame or failure that comes during it is not dropped.
    running_ = true;
    if (source_ == Source::IpCamera)
        camera_.Start();
    else
        devices_->Start();
}

void VideoCapture::StopPreview() {
    // Cleared first, so signals sent while stopping are ignored. The last frame is kept.
    running_ = false;
    previewing_ = false;
    camera_.Stop();
    devices_->Stop();
}

void VideoCapture::Arrived(const QImage& frame) {
    if (!running_) return;
    // A quarter turn swaps the sides: 640x480 becomes 480x640.
    lastFrame_ = rotation_ == 0 ? frame : frame.transformed(QTransform().rotate(rotation_));
    previewing_ = true;
    Q_EMIT FrameArrived();
}

void VideoCapture::SourceFailed(const QString& message) {
    if (!running_) return;
    StopPreview();
    Q_EMIT PreviewFailed(message);
}

}  // namespace devices
