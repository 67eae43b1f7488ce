/*
 * Checks VideoCapture with a fake video source in place of real devices: how the rotation changes
 * the frames, and how a preview ends or stays silent. Capture ties the two together, so that a
 * test can steer the fake while the object under test owns it.
 */
#include "platform/devices/VideoCapture.h"

#include "tests/support/CameraFrames.h"
#include "tests/support/FakeVideoSource.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

constexpr int WaitMs = 20000;

// The raw pointer stays usable after the source is handed over, for as long as capture keeps it.
struct Capture {
    test::FakeVideoSource* devices;
    devices::VideoCapture capture;

    explicit Capture(const QStringList& names)
        : Capture(std::make_unique<test::FakeVideoSource>(names)) {}

private:
    // Members are set in the order of their declaration, so devices must stay before capture:
    // after the move, source.get() would be null.
    explicit Capture(std::unique_ptr<test::FakeVideoSource> source)
        : devices(source.get()), capture(std::move(source)) {}
};

}  // namespace

TEST(VideoCapture, FramesAreTurnedByTheRotation) {
    const struct {
        int degrees;
        // What Rotation() gives back: both 45 and -90 end up as 90. Quarter turns swap the sides,
        // 64 x 48 to 48 x 64.
        int applied;
        int corner;  // where the top-left mark lands
        QSize size;
    } cases[] = {
        {0, 0, 0, {64, 48}},     {90, 90, 1, {48, 64}}, {180, 180, 2, {64, 48}},
        {270, 270, 3, {48, 64}}, {45, 90, 1, {48, 64}}, {-90, 90, 1, {48, 64}},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that LastFrame cannot still hold the picture of the case
        // before.
        Capture camera({QStringLiteral("Webcam")});
        camera.devices->SetDevice(0);
        camera.capture.SetRotation(c.degrees);
        EXPECT_EQ(camera.capture.Rotation(), c.applied);
        QSignalSpy frames(&camera.capture, &devices::VideoCapture::FrameArrived);
        camera.capture.StartPreview();
        ASSERT_TRUE(frames.wait(WaitMs));
        EXPECT_TRUE(camera.capture.Previewing());
        EXPECT_EQ(camera.capture.LastFrame().size(), c.size) << c.degrees;
        EXPECT_EQ(test::MarkedCorner(camera.capture.LastFrame()), c.corner) << c.degrees;
    }
}

TEST(VideoCapture, AFailingSourceEndsThePreviewAndTheOtherSourceIsNotHeard) {
    Capture camera({QStringLiteral("Webcam")});
    camera.devices->broken << QStringLiteral("Webcam");
    camera.devices->SetDevice(0);
    QSignalSpy failures(&camera.capture, &devices::VideoCapture::PreviewFailed);
    camera.capture.StartPreview();
    ASSERT_TRUE(failures.wait(WaitMs));
    EXPECT_FALSE(camera.capture.Previewing());

    // While the network camera is the source, the attached one is not heard.
    camera.devices->broken.clear();
    // The fake works again by now, so if its frame is ignored, that is due to the chosen source.
    // No earlier frame came either, which is why LastFrame must still be null.
    camera.capture.SetVideoSource(devices::VideoCapture::Source::IpCamera);
    Q_EMIT camera.devices->FrameArrived(test::MarkedFrame({8, 8}));
    EXPECT_FALSE(camera.capture.Previewing());
    EXPECT_TRUE(camera.capture.LastFrame().isNull());
}
