#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace devices {

// One way a camera can deliver its picture.
struct VideoFormat {
    QSize size;
    QString subtype;  // the pixel format's name
    float minFrameRate = 0;
    float maxFrameRate = 0;

    QString SizeName() const {  // "640x480"
        return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
};

// The cameras attached to the computer: the list of devices, the formats and
// inputs of the chosen one, and its live picture. Frames and device changes
// come on the thread the source lives on.
class IVideoSource : public QObject {
    Q_OBJECT

public:
    ~IVideoSource() override = default;

    // The connected devices' names, in the order their indexes follow.
    virtual QStringList DeviceNames() const = 0;
    // The chosen device's index; -1 without one.
    virtual int Device() const = 0;
    // Chooses a device by index (stopping a running picture); -1 for none.
    virtual void SetDevice(int index) = 0;
    // A text that tells the chosen device from others of the same name.
    virtual QString DeviceId() const = 0;

    // The chosen device's formats, and the one in use (-1: the device's own).
    virtual QList<VideoFormat> Formats() const = 0;
    virtual int Format() const = 0;
    virtual void SetFormat(int index) = 0;
    // The chosen device's video inputs; none where the platform has no such thing.
    virtual QStringList Inputs() const = 0;

    // Starts or stops the chosen device's picture. Starting reports through
    // FrameArrived or Failed; a device that is gone fails.
    virtual void Start() = 0;
    virtual void Stop() = 0;

Q_SIGNALS:
    void FrameArrived(const QImage& frame);
    void Failed(const QString& message);
    // Devices came or went; DeviceNames has the new list.
    void DevicesChanged(const QStringList& arrived, const QStringList& removed);
};

// Qt Multimedia's cameras.
std::unique_ptr<IVideoSource> MakeCameraVideoSource();

}  // namespace devices
