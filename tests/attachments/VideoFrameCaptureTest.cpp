/*
 * Drives a camera dialog from its first showing to its result, with pictures that come from a
 * local HTTP server or from simulated attached devices. A dialog test sets up a site, stores the
 * workstation's camera and angle where it needs them, and then shows a form, which reads them at
 * that moment, so whatever is stored or configured must come first. Frames arrive while events are
 * processed, so the tests wait for a preview before they freeze or compare a picture. The served
 * frames are marked in one corner, and the corner where the mark ends up proves the turn. Expected
 * messages are registered before the step that raises them.
 */
#include "attachments/fmVideoFrameCapture.h"

#include "attachments/TvIPCameraSettings.h"
#include "attachments/TvVideoSettings.h"
#include "attachments/fmVideoCaptureConfig.h"
#include "platform/devices/VideoCapture.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PictureView.h"
#include "tests/attachments/CameraSite.h"
#include "tests/support/CameraFrames.h"
#include "tests/support/FakeVideoSource.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QToolButton>

// The camera dialog with IP cameras served from 127.0.0.1 and attached
// cameras that the test plugs in.

namespace {

const QString MalfunctionText = QStringLiteral("Camera is malfunctioning or is not connected.");

// A camera dialog on stand-in attached devices, with this workstation's
// stored settings.
struct CaptureForm {
    // Delegates so that the source exists before any member does: the private constructor can then
    // keep a reference to it and still pass its ownership on to the form.
    explicit CaptureForm(const QStringList& devices = {})
        : CaptureForm(std::make_unique<test::FakeVideoSource>(devices)) {}

    // Shows the form, which loads the settings and starts the picture.
    void Show() {
        // The storage has to be in place before show(), because that is when the form loads its
        // settings from it.
        form.SetSettingsStorage(&settings);
        form.show();
    }
    // Returns false if no preview started in time, so callers assert on it wherever a later step
    // needs a frame.
    bool WaitForPicture() {
        return test::WaitUntil([&] { return form.Video().Previewing(); });
    }

    // Declared before the form and so destroyed after it: the form is given a bare pointer to
    // these settings, which must stay valid for as long as the form lives.
    TTvVideoSettingsSharedIni settings;
    // Refers to the source passed to the form, so that a test can plug, unplug and inspect
    // devices. It must not be used once the form is gone.
    test::FakeVideoSource& devices;
    TfrmVideoFrameCapture form;

private:
    // Members are initialised in the order of their declaration, so devices is bound while source
    // still holds the object. With form declared first, the pointer would already have been moved
    // from when it is dereferenced.
    explicit CaptureForm(std::unique_ptr<test::FakeVideoSource> source)
        : devices(*source), form(nullptr, std::move(source)) {}
};

// Stores the settings this workstation would have after a use.
void Store(const QString& device, int angle) {
    // A save writes all the rows of the workstation, so the settings are loaded first; otherwise
    // the values not set here, such as the video size, would not be carried over from the store.
    TTvVideoSettingsSharedIni settings;
    settings.Load();
    settings.SetVideoDeviceName(device);
    settings.SetRotationAngle(angle);
    settings.Save();
}

}  // namespace

TEST(VideoFrameCapture, TheFrontalRectangleAndItsCompliance) {
    // The rectangle is the largest centred one with a width of 0.8 times its height. For 640x480
    // the height limits it: 480 * 0.8 = 384 wide, with (640 - 384) / 2 = 128 left over at each
    // side. For 480x800 the width does: 480 / 0.8 = 600 high, starting at (800 - 600) / 2 = 100.
    // An empty frame gives an empty rectangle, which does not comply.
    const struct {
        QSize frame;
        QRect rect;
        bool compliant;
    } cases[] = {
        {{640, 480}, {128, 0, 384, 480}, false},
        {{480, 800}, {0, 100, 480, 600}, true},
        {{1920, 1080}, {528, 0, 864, 1080}, true},
        {{400, 500}, {0, 0, 400, 500}, false},  // the aspect, but too small
        {{481, 601}, {0, 0, 481, 601}, true},   // 0.8003
        {{0, 0}, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiNistFrontalRect(c.frame), c.rect)
            << c.frame.width() << "x" << c.frame.height();
        // Takes the expected rectangle and not the computed one, so an error in the first function
        // does not spread to the check of the second.
        EXPECT_EQ(AnsiNistCompliant(c.rect), c.compliant) << c.frame.width();
    }
}

// The parameter is the camera's own angle in degrees. It must be a multiple of 90, as the test
// works out corners and sizes by whole quarter turns.
class IpCameraCapture : public ::testing::TestWithParam<int> {};

TEST_P(IpCameraCapture, AFrozenFrameIsTheServedOneTurnedByTheCamerasAngle) {
    const int angle = GetParam();
    test::CameraSite site;
    test::HttpServer server;
    // Both addresses serve the same marked frame, one as a stream that asks for a password and one
    // as a single JPEG, so the loop below can demand the same results of both.
    server.StreamMjpeg("/video.mjpg", {test::MarkedJpeg({160, 120})}, 30);
    server.RequireBasic("/video.mjpg", "viewer", "s3cret");
    server.Answer("/snapshot.jpg", 200, "image/jpeg", test::MarkedJpeg({160, 120}));
    site.AddCamera(QStringLiteral("Lobby"), server.UrlOf(QStringLiteral("/video.mjpg")),
                   QStringLiteral("viewer"), QStringLiteral("s3cret"), angle);
    site.AddCamera(QStringLiteral("Dock"), server.UrlOf(QStringLiteral("/snapshot.jpg")), {}, {},
                   angle);
    // The corner where the top left one lands, turned clockwise.
    const int corner = angle / 90;
    // Only odd quarter turns swap the sides: 90 % 180 and 270 % 180 are both 90, so 160x120
    // becomes 120x160, while 0 and 180 leave the size alone. At 270 the corner is 270 / 90 = 3,
    // the bottom left.
    const QSize turned = angle % 180 ? QSize(120, 160) : QSize(160, 120);

    for (const QString& camera : {QStringLiteral("Lobby"), QStringLiteral("Dock")}) {
        // The workstation's own angle is stored as 0, so at 90, 180 and 270 the angle the form
        // reports can only have come from the camera's entry.
        Store(camera, 0);
        CaptureForm capture;
        TfrmVideoFrameCapture& form = capture.form;
        capture.Show();
        EXPECT_EQ(form.VideoDeviceName(), camera);
        EXPECT_EQ(form.RotationAngle(), angle);
        // Format and display belong to attached devices, so both actions must be off for an IP
        // camera; the condition fails if even one of them is on.
        EXPECT_FALSE(form.actVideoFormat->isEnabled() || form.actVideoDisplay->isEnabled());
        ASSERT_TRUE(capture.WaitForPicture()) << camera.toStdString();
        test::Click(form.btnFreeze);
        EXPECT_EQ(form.pgcVideo->currentWidget(), form.imgFrozen);
        EXPECT_TRUE(form.btnSave->isEnabled());
        // While a picture is frozen the camera can't be reconfigured; going back to the live
        // picture enables the menu again, as the frontal test checks.
        EXPECT_FALSE(form.mnuConfig->isEnabled());
        EXPECT_EQ(form.Picture().size(), turned);
        EXPECT_EQ(test::MarkedCorner(form.Picture()), corner) << camera.toStdString();
        // The JPEG is decoded again, so the turn is checked in the bytes handed out and not just
        // in the picture held in memory.
        EXPECT_EQ(QImage::fromData(form.JPEGImage(), "JPEG").size(), turned);
        if (angle == 90 && camera == QLatin1String("Lobby"))
            test::SaveGrab(form, QStringLiteral("VideoFrameCapture"));
        test::Click(form.btnSave);
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
    }
    // Basic authentication sends the name and password in a request header, so neither may turn up
    // in a path the server was asked for.
    for (const auto& request : server.Requests())
        EXPECT_FALSE(request.path.contains("s3cret") || request.path.contains("viewer"));
}

INSTANTIATE_TEST_SUITE_P(Angles, IpCameraCapture, ::testing::Values(0, 90, 180, 270));

TEST(VideoFrameCapture, ACameraThatGivesNoPictureIsMalfunctioning) {
    test::HttpServer server;
    server.StreamMjpeg("/video.mjpg", {test::MarkedJpeg({160, 120})}, 30);
    server.RequireBasic("/video.mjpg", "viewer", "s3cret");
    server.Silence("/silent");
    server.Answer("/page.html", 200, "text/html", "<html></html>");
    server.Answer("/missing.jpg", 404, "text/plain", "not found");
    server.StreamMjpeg("/huge.mjpg", {QByteArray(9 * 1024 * 1024, '\xff')}, 30);
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port is read before the server closes, since a closed QTcpServer reports 0. Listening
    // first makes the system pick a free port, and closing it leaves nothing there to accept the
    // connection.
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    test::TempTree folder;
    // The file holds a proper JPEG, so when this case fails to give a picture the cause is the
    // kind of address and not the content.
    const QString local = folder.WriteFile(QStringLiteral("local.jpg"), test::MarkedJpeg({8, 8}));
    const struct {
        const char* name;
        QString url;
        const char* password;
    } cases[] = {
        {"a wrong password", server.UrlOf(QStringLiteral("/video.mjpg")), "wrong"},
        {"a refused port", QStringLiteral("http://127.0.0.1:%1/video.mjpg").arg(refusedPort), ""},
        {"a silent server", server.UrlOf(QStringLiteral("/silent")), ""},
        {"not a picture", server.UrlOf(QStringLiteral("/page.html")), ""},
        {"an error status", server.UrlOf(QStringLiteral("/missing.jpg")), ""},
        {"a part of 9 MB", server.UrlOf(QStringLiteral("/huge.mjpg")), ""},
        {"a file address", QStringLiteral("file://") + local, ""},
    };
    for (const auto& c : cases) {
        // The wait below ends as soon as a message has been shown, so each case starts with a site
        // of its own, whose list does not yet hold the message of the case before.
        test::CameraSite site;
        site.AddCamera(QStringLiteral("Lobby"), c.url, QStringLiteral("viewer"),
                       QLatin1String(c.password), 0);
        Store(QStringLiteral("Lobby"), 0);
        CaptureForm capture;
        // Set before Show, which starts the picture, so that the limit already holds for the first
        // attempt. A server that stays silent gives the form nothing else to go by.
        capture.form.Video().Camera().SetConnectionTimeout(300);
        site.Dialogs().Expect(core::MsgDlgType::Error, MalfunctionText);
        capture.Show();
        ASSERT_TRUE(test::WaitUntil([&] { return !site.Dialogs().Shown().empty(); })) << c.name;
        EXPECT_FALSE(capture.form.btnFreeze->isEnabled()) << c.name;
        EXPECT_TRUE(capture.form.Picture().isNull()) << c.name;
        test::Click(capture.form.btnCancel);
        EXPECT_EQ(capture.form.result(), int(QDialog::Rejected)) << c.name;
        EXPECT_FALSE(capture.form.isVisible()) << c.name;
    }
}

TEST(VideoFrameCapture, TurningAnIpCamerasPictureWritesItsAngleAtOnce) {
    test::CameraSite site;
    test::HttpServer server;
    server.Answer("/snapshot.jpg", 200, "image/jpeg", test::MarkedJpeg({160, 120}));
    site.AddCamera(QStringLiteral("Lobby"), server.UrlOf(QStringLiteral("/snapshot.jpg")), {}, {},
                   90);
    // The stored 0 differs from the camera's 90, and the turns below count from the camera's: one
    // to the right gives 180, two to the left give 0.
    Store(QStringLiteral("Lobby"), 0);
    CaptureForm capture;
    capture.Show();
    ASSERT_TRUE(capture.WaitForPicture());
    test::Trigger(capture.form.actRotateRight);
    // Field 4, counted from 0, of the camera's entry is its angle. It is read while the dialog is
    // still open, which shows that the turn doesn't wait for a save.
    EXPECT_EQ(site.Cameras().first().section(u'|', 4, 4), QStringLiteral("180"));
    test::Trigger(capture.form.actRotateLeft);
    test::Trigger(capture.form.actRotateLeft);
    EXPECT_EQ(site.Cameras().first().section(u'|', 4, 4), QStringLiteral("0"));
    ASSERT_TRUE(capture.WaitForPicture());
    EXPECT_EQ(test::MarkedCorner(capture.form.Video().LastFrame()), 0);
    // Cancelling gives up the picture but does not undo the turns, which were written when they
    // were made.
    test::Click(capture.form.btnCancel);
    EXPECT_EQ(site.Cameras().first().section(u'|', 4, 4), QStringLiteral("0")) << "kept";

    site.Dialogs().Expect(core::MsgDlgType::Information, QStringLiteral("IP Camera: Lobby"));
    test::Trigger(capture.form.actVideoCardInfo);
}

TEST(VideoFrameCapture, AttachedCamerasAreChosenAgainByName) {
    test::CameraSite site;
    Store(QStringLiteral("Cam B"), 45);
    {
        CaptureForm capture({QStringLiteral("Cam A"), QStringLiteral("Cam B")});
        TfrmVideoFrameCapture& form = capture.form;
        capture.Show();
        // Cam B is second in the list and is found by its stored name, hence index 1.
        EXPECT_EQ(capture.devices.Device(), 1);
        EXPECT_EQ(form.VideoDeviceName(), QStringLiteral("Cam B"));
        EXPECT_EQ(form.RotationAngle(), 90) << "45 is applied as 90";
        EXPECT_TRUE(form.actVideoFormat->isEnabled() && form.actVideoDisplay->isEnabled());
        EXPECT_EQ(form.VideoSizeName(), QStringLiteral("640x480"));
        ASSERT_TRUE(capture.WaitForPicture());
        EXPECT_EQ(test::MarkedCorner(form.Video().LastFrame()), 1);

        // The size reported is that of the picture as turned: a 64x48 frame gives 48x64 after a
        // quarter turn.
        site.Dialogs().Expect(core::MsgDlgType::Information, QStringLiteral("48x64"));
        Q_EMIT form.imgLive->DoubleClicked();
        site.Dialogs().Expect(core::MsgDlgType::Information, QStringLiteral("Cam B"));
        test::Trigger(form.actVideoCardInfo);

        // The configuration chooses the other camera and a size.
        ui::SetModalHandler(QStringLiteral("TfrmVideoCaptureConfig"), [](QDialog& dialog) {
            // The cast relies on the handler being registered under this very class name. The
            // handler takes the place of the user, so it shows the dialog, operates it and returns
            // the result that OK has left.
            auto& config = static_cast<TfrmVideoCaptureConfig&>(dialog);
            config.show();
            const int index = config.cmbVideoDevice->findText(QStringLiteral("Cam A"));
            config.cmbVideoDevice->setCurrentIndex(index);
            // Changing the index from code does not make a QComboBox emit activated, which is
            // reserved for a user's choice, so the signal is sent by hand.
            Q_EMIT config.cmbVideoDevice->activated(index);
            // The size is chosen after the camera, because index 1 is meant in the list for Cam A.
            // It comes back below as format 1 and as the stored size 1280x720.
            config.VideoSizes()->setCurrentIndex(1);
            test::Click(config.btnOK);
            return config.result();
        });
        test::Trigger(form.actVideoConfiguration);
        ui::ClearModalHandler(QStringLiteral("TfrmVideoCaptureConfig"));
        EXPECT_EQ(capture.devices.Device(), 0);
        EXPECT_EQ(capture.devices.Format(), 1);
        EXPECT_EQ(form.VideoDeviceName(), QStringLiteral("Cam A"));
        test::Click(form.btnCancel);
    }
    // Read after the block has destroyed the form. Although the dialog was cancelled, the newly
    // configured camera and size are stored, and the 45 from the start has become 90.
    EXPECT_TRUE(site.VideoSettings().contains(QStringLiteral("RotationAngle (WS01)=90")));
    EXPECT_TRUE(site.VideoSettings().contains(QStringLiteral("VideoDeviceName (WS01)=Cam A")));
    EXPECT_TRUE(site.VideoSettings().contains(QStringLiteral("VideoSize (WS01)=1280x720")));
}

TEST(VideoFrameCapture, AnAttachedCamerasFormatIsPickedAndItsDisplayShownInDialogsOfOurOwn) {
    test::CameraSite site;
    Store(QStringLiteral("Cam A"), 0);
    CaptureForm capture({QStringLiteral("Cam A")});
    TfrmVideoFrameCapture& form = capture.form;
    capture.Show();
    ASSERT_TRUE(capture.WaitForPicture());
    QStringList offered;
    ui::SetModalHandler(QStringLiteral("ui::ChoiceDialog"), [&offered](QDialog& dialog) {
        auto& choice = static_cast<ui::ChoiceDialog&>(dialog);
        for (int row = 0; row < choice.lstEntries->count(); ++row)
            offered << choice.lstEntries->item(row)->text();
        // Picks the second entry; the accepted result then makes it the device's format 1.
        choice.lstEntries->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    test::Trigger(form.actVideoFormat);
    // The handler captures a local list by reference, so it is removed as soon as the dialog it
    // serves has closed.
    ui::ClearModalHandler(QStringLiteral("ui::ChoiceDialog"));
    EXPECT_EQ(offered, (QStringList{"640x480 YUYV (5 - 30 frames a second)",
                                    "1280x720 MJPEG (5 - 30 frames a second)"}));
    EXPECT_EQ(capture.devices.Format(), 1);
    EXPECT_EQ(form.VideoSizeName(), QStringLiteral("1280x720"));
    EXPECT_TRUE(capture.WaitForPicture()) << "the picture comes back in the new format";

    QStringList shown;
    ui::SetModalHandler(QStringLiteral("ui::PropertySheetDialog"), [&shown](QDialog& dialog) {
        for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            EXPECT_TRUE(edit->isReadOnly());
            shown << edit->objectName() + u'=' + edit->text();
        }
        return int(QDialog::Accepted);
    });
    test::Trigger(form.actVideoDisplay);
    ui::ClearModalHandler(QStringLiteral("ui::PropertySheetDialog"));
    // The list is compared in order, so the edits have to be created in this order within the
    // sheet. The format shown is the one picked above.
    EXPECT_EQ(shown, (QStringList{"edtName=Cam A", "edtId=/dev/video0", "edtFormat=1280x720 MJPEG",
                                  "edtFramerates=5 - 30"}));
    EXPECT_TRUE(capture.WaitForPicture());
    test::Click(form.btnCancel);
}

TEST(VideoFrameCapture, WithoutACameraItIsMalfunctioningAndStillCloses) {
    test::CameraSite site;
    // Neither a device nor an IP camera exists here, so the form has nothing to open and must
    // report the same message as for a camera that fails.
    CaptureForm capture;
    site.Dialogs().Expect(core::MsgDlgType::Error, MalfunctionText);
    capture.Show();
    ASSERT_TRUE(test::WaitUntil([&] { return !site.Dialogs().Shown().empty(); }));
    EXPECT_FALSE(capture.form.btnFreeze->isEnabled());
    EXPECT_FALSE(capture.form.actVideoFormat->isEnabled());
    test::Click(capture.form.btnCancel);
    EXPECT_EQ(capture.form.result(), int(QDialog::Rejected));
    EXPECT_TRUE(capture.form.JPEGImage().isEmpty());
}

TEST(VideoFrameCapture, ARemovedDeviceLetsTheClashingIpCameraBackInTheList) {
    test::CameraSite site;
    // Nothing has to answer at this address: Cam A is the stored choice, and the entry matters
    // only for its name, which an attached device also bears.
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://127.0.0.1:1/"));
    Store(QStringLiteral("Cam A"), 0);
    CaptureForm capture({QStringLiteral("Cam A"), QStringLiteral("Lobby")});
    site.Dialogs().Expect(core::MsgDlgType::Error, QStringLiteral("IP Camera named [Lobby]"));
    capture.Show();
    TTvIPCameraSettings& cameras = capture.form.VideoCaptureConfig().IPCameras();
    EXPECT_EQ(cameras.IgnoreCameras(), QStringList{"Lobby"});
    ASSERT_TRUE(capture.WaitForPicture());

    // There is no wait after unplugging, so the form has to drop the name from the ignored cameras
    // before this call returns.
    capture.devices.Unplug(QStringLiteral("Lobby"));
    EXPECT_TRUE(cameras.IgnoreCameras().isEmpty());
    // The cameras are fetched anew before the lookup, so that the index is taken from a list that
    // has Lobby in it again.
    cameras.GetCameras();
    EXPECT_EQ(cameras.GetIndexByName(QStringLiteral("Lobby")), 0);
    EXPECT_EQ(capture.devices.Device(), 0) << "Cam A stays chosen";
    ASSERT_TRUE(capture.WaitForPicture());

    // Plugged in again, it clashes again.
    site.Dialogs().Expect(core::MsgDlgType::Error, QStringLiteral("IP Camera named [Lobby]"));
    capture.devices.Plug(QStringLiteral("Lobby"));
    EXPECT_EQ(cameras.IgnoreCameras(), QStringList{"Lobby"});
    EXPECT_EQ(capture.form.VideoCaptureConfig().cmbVideoDevice->findText(QStringLiteral("Lobby")),
              1)
        << "listed once, as the device";
    test::Click(capture.form.btnCancel);
}

TEST(VideoFrameCapture, FrontalModeGuidesTheLivePictureAndCropsTheFrozenOne) {
    test::CameraSite site;
    Store(QStringLiteral("Cam A"), 0);
    CaptureForm capture({QStringLiteral("Cam A")});
    // Frame size and frontal mode are both set before Show, so the first frame already gives the
    // figures checked below: 384x480 has the aspect 0.80 but is too small to comply.
    capture.devices.frameSize = QSize(640, 480);
    TfrmVideoFrameCapture& form = capture.form;
    EXPECT_TRUE(form.lblResolution->text().isEmpty());
    form.SetAnsiNistFrontal(true);
    capture.Show();
    ASSERT_TRUE(capture.WaitForPicture());
    EXPECT_EQ(form.lblResolution->text(), QStringLiteral(" Resolution: 384x480"));
    EXPECT_EQ(form.lblAspectRatio->text(), QStringLiteral(" Aspect Ratio: 0.80"));
    EXPECT_EQ(form.lblCompliance->text(), QStringLiteral(" ANSI/NIST Compliant: No"));
    EXPECT_TRUE(form.lblCompliance->font().bold());
    EXPECT_EQ(form.lblCompliance->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The live picture is hatched outside the rectangle; the frame itself is not.
    const QImage shown = form.imgLive->Picture();
    // Both images need the same pixel format, since QImage may call two images with equal pixels
    // different when their formats differ.
    const QImage frame = form.Video().LastFrame().convertToFormat(shown.format());
    // The rectangle starts at x = 128, so these 128 columns lie wholly outside it. The next sample
    // starts at 130, 2 and lies inside.
    EXPECT_NE(shown.copy(0, 0, 128, 480), frame.copy(0, 0, 128, 480));
    EXPECT_EQ(shown.copy(130, 2, 60, 60), frame.copy(130, 2, 60, 60)) << "inside, no guides";
    test::Click(form.btnFreeze);
    EXPECT_EQ(form.Picture().size(), QSize(384, 480));
    // Going live reverses what freezing did: saving is off, the configuration menu is on and the
    // live page is back.
    test::Click(form.btnLive);
    EXPECT_FALSE(form.btnSave->isEnabled());
    EXPECT_TRUE(form.mnuConfig->isEnabled());
    EXPECT_EQ(form.pgcVideo->currentWidget(), form.imgLive);
    test::Click(form.btnCancel);
}
