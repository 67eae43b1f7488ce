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

    int RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(int Value) { FRotationAngle = Value; }
    const QString& VideoDeviceName() const { return FVideoDeviceName; }
    void SetVideoDeviceName(const QString& Value) { FVideoDeviceName = Value; }
    const QString& VideoInputName() const { return FVideoInputName; }
    void SetVideoInputName(const QString& Value) { FVideoInputName = Value; }
    const QString& VideoSizeName() const { return FVideoSizeName; }
    void SetVideoSizeName(const QString& Value) { FVideoSizeName = Value; }
    const QString& VideoSubtypeName() const { return FVideoSubtypeName; }
    void SetVideoSubtypeName(const QString& Value) { FVideoSubtypeName = Value; }

protected:
    int FRotationAngle = 0;
    QString FVideoDeviceName;
    QString FVideoInputName;
    QString FVideoSizeName;
    QString FVideoSubtypeName;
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
