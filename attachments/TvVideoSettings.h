#pragma once

#include <QString>

// What the camera dialog remembers between uses: the device, its input,
// size and subtype by name, and the rotation. Where it is kept is the
// storage's own.
class TTvVideoSettingsStorage {
public:
    virtual ~TTvVideoSettingsStorage() = default;

    virtual void Load() = 0;
    virtual void Save() = 0;

    int RotationAngle() const { return rotationAngle_; }
    void SetRotationAngle(int Value) { rotationAngle_ = Value; }
    const QString& VideoDeviceName() const { return videoDeviceName_; }
    void SetVideoDeviceName(const QString& Value) { videoDeviceName_ = Value; }
    const QString& VideoInputName() const { return videoInputName_; }
    void SetVideoInputName(const QString& Value) { videoInputName_ = Value; }
    const QString& VideoSizeName() const { return videoSizeName_; }
    void SetVideoSizeName(const QString& Value) { videoSizeName_ = Value; }
    const QString& VideoSubtypeName() const { return videoSubtypeName_; }
    void SetVideoSubtypeName(const QString& Value) { videoSubtypeName_ = Value; }

protected:
    int rotationAngle_ = 0;
    QString videoDeviceName_;
    QString videoInputName_;
    QString videoSizeName_;
    QString videoSubtypeName_;
};

// The settings of this computer in the shared settings table: group
// "VideoCapture", one row per value, identified as "<key> (<computer>)", so
// that every workstation keeps its own. Values are stored as text.
class TTvVideoSettingsSharedIni : public TTvVideoSettingsStorage {
public:
    TTvVideoSettingsSharedIni();

    // A value not stored yet reads as its default.
    void Load() override;
    void Save() override;

    QString IniSection;
    QString RotationAngleKey;
    int RotationAngleDefault;
    QString VideoDeviceNameKey;
    QString VideoDeviceNameDefault;
    QString VideoInputKey;
    QString VideoInputDefault;
    QString VideoSizeKey;
    QString VideoSizeDefault;
    QString VideoSubtypeKey;
    QString VideoSubtypeDefault;
    QString ComputerName;

private:
    QString Ident(const QString& Key) const;
};
