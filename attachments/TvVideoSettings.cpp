#include "attachments/TvVideoSettings.h"

#include "foundation/dmSharedINI.h"
#include "foundation/utAppInfo.h"

TTvVideoSettingsSharedIni::TTvVideoSettingsSharedIni()
    : IniSection(QStringLiteral("VideoCapture")),
      RotationAngleKey(QStringLiteral("RotationAngle")),
      RotationAngleDefault(90),
      VideoDeviceNameKey(QStringLiteral("VideoDeviceName")),
      VideoInputKey(QStringLiteral("VideoInput")),
      VideoSizeKey(QStringLiteral("VideoSize")),
      VideoSizeDefault(QStringLiteral("640x480")),
      VideoSubtypeKey(QStringLiteral("VideoSubtype")),
      ComputerName(GetComputerNameStr()) {}

QString TTvVideoSettingsSharedIni::Ident(const QString& Key) const {
    return QStringLiteral("%1 (%2)").arg(Key, ComputerName);
}

void TTvVideoSettingsSharedIni::Load() {
    TdtmSharedINI ini;
    FRotationAngle = ini.GetIntegerValue(IniSection, Ident(RotationAngleKey), RotationAngleDefault);
    FVideoDeviceName =
        ini.GetStringValue(IniSection, Ident(VideoDeviceNameKey), VideoDeviceNameDefault);
    FVideoInputName = ini.GetStringValue(IniSection, Ident(VideoInputKey), VideoInputDefault);
    FVideoSizeName = ini.GetStringValue(IniSection, Ident(VideoSizeKey), VideoSizeDefault);
    FVideoSubtypeName = ini.GetStringValue(IniSection, Ident(VideoSubtypeKey), VideoSubtypeDefault);
}

void TTvVideoSettingsSharedIni::Save() {
    // Each value is a setting of its own; a write that fails shows its error
    // and the others are still written.
    TdtmSharedINI ini;
    ini.WriteStringValue(IniSection, Ident(RotationAngleKey), QString::number(FRotationAngle));
    ini.WriteStringValue(IniSection, Ident(VideoDeviceNameKey), FVideoDeviceName);
    ini.WriteStringValue(IniSection, Ident(VideoInputKey), FVideoInputName);
    ini.WriteStringValue(IniSection, Ident(VideoSizeKey), FVideoSizeName);
    ini.WriteStringValue(IniSection, Ident(VideoSubtypeKey), FVideoSubtypeName);
}
