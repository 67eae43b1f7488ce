/*
 * Loads and saves the video capture choices through the shared settings module, with the
 * computer's name built into each identifier. Load and Save both form identifiers with Ident, so
 * what one writes the other finds; a change to the key format or the computer name leads to
 * different rows. Values stay in the base class's fields between the two calls.
 */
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
    // Both arguments are filled in one pass, so a percent sign in the computer name is not taken
    // for a placeholder.
    return QStringLiteral("%1 (%2)").arg(Key, ComputerName);
}

void TTvVideoSettingsSharedIni::Load() {
    TdtmSharedINI ini;
    // With nothing stored, the angle becomes 90, not the base class's initial 0.
    rotationAngle_ = ini.GetIntegerValue(IniSection, Ident(RotationAngleKey), RotationAngleDefault);
    videoDeviceName_ =
        ini.GetStringValue(IniSection, Ident(VideoDeviceNameKey), VideoDeviceNameDefault);
    videoInputName_ = ini.GetStringValue(IniSection, Ident(VideoInputKey), VideoInputDefault);
    videoSizeName_ = ini.GetStringValue(IniSection, Ident(VideoSizeKey), VideoSizeDefault);
    videoSubtypeName_ = ini.GetStringValue(IniSection, Ident(VideoSubtypeKey), VideoSubtypeDefault);
}

void TTvVideoSettingsSharedIni::Save() {
    // Each value is a setting of its own; a write that fails shows its error
    // and the others are still written.
    TdtmSharedINI ini;
    // Written as decimal text, which GetIntegerValue reads back as a number.
    ini.WriteStringValue(IniSection, Ident(RotationAngleKey), QString::number(rotationAngle_));
    ini.WriteStringValue(IniSection, Ident(VideoDeviceNameKey), videoDeviceName_);
    ini.WriteStringValue(IniSection, Ident(VideoInputKey), videoInputName_);
    ini.WriteStringValue(IniSection, Ident(VideoSizeKey), videoSizeName_);
    ini.WriteStringValue(IniSection, Ident(VideoSubtypeKey), videoSubtypeName_);
}
