/*
 * Checks that the camera settings of several workstations live side by side in one shared store,
 * in rows that carry the computer's name. Values reach the store through Save and come back
 * through Load, so the test changes the name, makes a new object and loads it to see what that
 * computer would get.
 */
#include "attachments/TvVideoSettings.h"
#include "tests/attachments/CameraSite.h"

#include "platform/os/System.h"

#include <gtest/gtest.h>

// The camera dialog's choices, kept per workstation in the shared settings.

TEST(VideoSettings, AComputerWithoutSettingsGetsTheDefaultsAndSavesItsOwnRows) {
    test::CameraSite site;
    TTvVideoSettingsSharedIni settings;
    EXPECT_EQ(settings.ComputerName, QStringLiteral("WS01"));
    settings.Load();
    EXPECT_EQ(settings.VideoSizeName(), QStringLiteral("640x480"));
    EXPECT_EQ(settings.RotationAngle(), 90);
    EXPECT_EQ(settings.VideoDeviceName(), QString());
    EXPECT_EQ(settings.VideoInputName(), QString());
    EXPECT_EQ(settings.VideoSubtypeName(), QString());

    settings.SetVideoDeviceName(QStringLiteral("USB Camera"));
    settings.SetVideoSubtypeName(QStringLiteral("YUYV"));
    settings.SetRotationAngle(180);
    settings.Save();
    // A save writes all five rows, including an empty input and the size that was never set.
    EXPECT_EQ(site.VideoSettings(),
              (QStringList{"RotationAngle (WS01)=180", "VideoDeviceName (WS01)=USB Camera",
                           "VideoInput (WS01)=", "VideoSize (WS01)=640x480",
                           "VideoSubtype (WS01)=YUYV"}));

    // Another workstation keeps rows of its own and starts from the defaults.
    os::SetStandInNames({}, QStringLiteral("WS02"));
    // Made after the name was changed, because an object has its ComputerName even before Load.
    TTvVideoSettingsSharedIni other;
    other.Load();
    EXPECT_EQ(other.RotationAngle(), 90);
    EXPECT_EQ(other.VideoDeviceName(), QString());
    other.SetVideoSizeName(QStringLiteral("1280x720"));
    other.Save();
    // Five rows for each of the two computers; had the second save replaced the first's, only 5
    // would remain.
    EXPECT_EQ(site.VideoSettings().size(), 10);
    EXPECT_TRUE(site.VideoSettings().contains(QStringLiteral("VideoSize (WS02)=1280x720")));

    os::SetStandInNames({}, QStringLiteral("WS01"));
    TTvVideoSettingsSharedIni again;
    again.Load();
    EXPECT_EQ(again.VideoDeviceName(), QStringLiteral("USB Camera"));
    EXPECT_EQ(again.RotationAngle(), 180);
    EXPECT_EQ(again.VideoSizeName(), QStringLiteral("640x480"));
}
