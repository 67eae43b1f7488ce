/*
 * Drives the camera configuration dialog as a user would and checks its list, its panels and the
 * camera rows stored by the site. Devices arrive as lines of text and are merged with the stored
 * cameras into one sorted list that ends with the add entry. Additions and deletions stay in the
 * form until OK writes them, and Cancel drops them. Message boxes and name prompts are answered by
 * expectations, which have to be queued before the action that opens them.
 */
#include "attachments/fmVideoCaptureConfig.h"

#include "attachments/TvIPCameraSettings.h"
#include "platform/db/Connection.h"
#include "tests/attachments/CameraSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The camera configuration dialog over the agency's IP cameras.

namespace {

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

// Chooses an entry of the device list as the user does.
void Choose(TfrmVideoCaptureConfig& form, const QString& entry) {
    // findText matches the whole text and its letter case by default, so the entry must be given
    // as it is listed.
    const int index = form.cmbVideoDevice->findText(entry);
    // A failed ASSERT leaves only this helper. The calling test goes on with the earlier choice,
    // so its later checks may fail as well.
    ASSERT_GE(index, 0) << entry.toStdString();
    form.cmbVideoDevice->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // raised by hand. For the add entry the whole name dialog runs inside this line.
    Q_EMIT form.cmbVideoDevice->activated(index);
}

const QString Add = TfrmVideoCaptureConfig::AddIPCameraEntry;

}  // namespace

// Sorting ignores letter case: acme cam comes before USB Camera, although a capital U has the
// lower character code. A device and a camera whose names differ only in case count as the same
// name; then LOBBY, the device, is listed and the camera Lobby is left out with an error.
TEST(VideoCaptureConfig, TheDeviceListHoldsDevicesAndCamerasSortedThenTheAddEntry) {
    const struct {
        const char* devices;
        QStringList cameras;
        QStringList entries;
        const char* conflict;  // the camera named in the conflict message, if any
    } cases[] = {
        {"", {}, {"", Add}, nullptr},
        {"USB Camera\nacme cam", {}, {"acme cam", "USB Camera", Add}, nullptr},
        {"", {"Lobby", "Dock"}, {"Dock", "Lobby", Add}, nullptr},
        {"USB Camera\nacme cam",
         {"Lobby", "Dock"},
         {"acme cam", "Dock", "Lobby", "USB Camera", Add},
         nullptr},
        {"LOBBY\nUSB Camera", {"Lobby", "Dock"}, {"Dock", "LOBBY", "USB Camera", Add}, "Lobby"},
    };
    for (const auto& c : cases) {
        test::CameraSite site;
        for (const QString& camera : c.cameras)
            site.AddCamera(camera, QStringLiteral("http://") + camera + u'/');
        TfrmVideoCaptureConfig form;
        // The conflict message appears while the devices are being set, so it is expected
        // beforehand.
        if (c.conflict)
            site.Dialogs().Expect(core::MsgDlgType::Error,
                                  QStringLiteral("an IP Camera named [%1]. Please rename")
                                      .arg(QLatin1String(c.conflict)));
        form.SetVideoDevicesText(QLatin1String(c.devices));
        EXPECT_EQ(Entries(*form.cmbVideoDevice), c.entries) << c.devices;
        // No device chosen: the first entry is.
        EXPECT_EQ(form.DeviceName(), c.entries.size() > 2 ? c.entries.first() : QString());
        EXPECT_EQ(form.VideoDevice(), 0);
    }
}

TEST(VideoCaptureConfig, NewDevicesKeepTheChosenOneOrTakeANeighbour) {
    test::CameraSite site;
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("Cam A\nCam B\nCam C"));
    form.SetDeviceName(QStringLiteral("Cam C"));
    // The new list sorts to Cam A, Cam C, Cam D and the add entry, so Cam C moves from index 2 to
    // 1 and is still chosen.
    form.SetVideoDevicesText(QStringLiteral("Cam C\nCam D\nCam A"));
    EXPECT_EQ(form.cmbVideoDevice->currentText(), QStringLiteral("Cam C")) << "by its name";
    EXPECT_TRUE(form.tmrLayout->isActive());

    form.SetDeviceName(QStringLiteral("Cam D"));
    form.SetVideoDevice(3);  // the add entry, at the end
    // The old choice was index 3, but the new list of Cam A, Cam C and the add entry ends at 2.
    // The choice lands there, on the add entry.
    form.SetVideoDevicesText(QStringLiteral("Cam A\nCam C"));
    EXPECT_EQ(form.cmbVideoDevice->currentIndex(), 2) << "the one before, past the end";
    form.SetVideoDevice(1);
    // Index 1 was Cam C, which is gone. In the new list that index is the add entry, yet Cam A at
    // 0 is chosen.
    form.SetVideoDevicesText(QStringLiteral("Cam A"));
    EXPECT_EQ(form.cmbVideoDevice->currentIndex(), 0) << "else the first";
}

TEST(VideoCaptureConfig, APanelForTheChosenKindOfDevice) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/video"),
                   QStringLiteral("viewer"), QStringLiteral("pw"));
    TfrmVideoCaptureConfig form;
    // isVisible is true only when the parents are shown too, so the panel checks need a visible
    // form.
    form.show();
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    // The sizes are filled in before the device is chosen. Only the list with entries gets an
    // enabled label; inputs and subtypes stay empty and theirs are disabled.
    form.VideoSizes()->addItems({QStringLiteral("640x480"), QStringLiteral("1280x720")});
    Choose(form, QStringLiteral("USB Camera"));
    EXPECT_TRUE(form.pnlVideo->isVisible());
    EXPECT_FALSE(form.pnlIPCamera->isVisible() || form.btnDeleteIPCamera->isVisible());
    EXPECT_FALSE(form.lblVideoInput->isEnabled()) << "no inputs";
    EXPECT_TRUE(form.lblVideoSize->isEnabled());
    EXPECT_FALSE(form.lblVideoSubtype->isEnabled());

    Choose(form, QStringLiteral("Lobby"));
    EXPECT_TRUE(form.IsIpCamera());
    EXPECT_TRUE(form.pnlIPCamera->isVisible() && form.btnDeleteIPCamera->isVisible());
    EXPECT_FALSE(form.pnlVideo->isVisible());
    EXPECT_EQ(form.edtURL->text(), QStringLiteral("http://lobby/video"));
    EXPECT_EQ(form.edtUserName->text(), QStringLiteral("viewer"));
    EXPECT_EQ(form.edtPassword->text(), QStringLiteral("pw"));
    EXPECT_EQ(form.edtURL->maxLength(), 100);
    EXPECT_EQ(form.edtUserName->maxLength(), 25);
    EXPECT_EQ(form.edtPassword->maxLength(), 15);
    EXPECT_EQ(form.edtPassword->echoMode(), QLineEdit::Password);
    test::SaveGrab(form, QStringLiteral("VideoCaptureConfig"));
    // The timer's handler is called directly, so the test need not wait. It must stop the timer
    // and leave the chosen panel as it is.
    form.tmrLayoutTimer();
    EXPECT_FALSE(form.tmrLayout->isActive());
    EXPECT_TRUE(form.pnlIPCamera->isVisible());
}

TEST(VideoCaptureConfig, ANewCameraNeedsANameNoEntryHasInAnyLetterCase) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"));
    TfrmVideoCaptureConfig form;
    form.show();
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    Choose(form, QStringLiteral("Lobby"));

    // Cancel: the camera chosen before is chosen again.
    site.Dialogs().ExpectInput(QStringLiteral("Enter a name for the new IP camera"),
                               int(core::ModalResult::Cancel), QStringLiteral("Gate"));
    Choose(form, Add);
    EXPECT_EQ(form.cmbVideoDevice->currentText(), QStringLiteral("Lobby"));
    EXPECT_EQ(form.DeviceName(), QStringLiteral("Lobby"));

    // One choice of the add entry uses up all three answers: usb CAMERA clashes with USB Camera
    // despite the letter case, the error is shown, and the name is asked for again.
    site.Dialogs()
        .ExpectInput(QStringLiteral("Enter a name for the new IP camera"),
                     int(core::ModalResult::OK), QStringLiteral("usb CAMERA"))
        .Expect(core::MsgDlgType::Error,
                QStringLiteral("A camera with that name already exists. Please enter a "
                               "different name."))
        .ExpectInput(QStringLiteral("Enter a name for the new IP camera"),
                     int(core::ModalResult::OK), QStringLiteral("Gate"));
    Choose(form, Add);
    const core::TaskDialogRequest& asked = site.Dialogs().Tasks().back();
    EXPECT_EQ(asked.title, QStringLiteral("Enter Camera Name"));
    EXPECT_EQ(asked.instruction, QStringLiteral("Enter Camera Name"));
    EXPECT_EQ(asked.icon, core::MsgDlgType::Confirmation);
    EXPECT_EQ(asked.input->maxLength, 25);
    EXPECT_EQ(Entries(*form.cmbVideoDevice), (QStringList{"Gate", "Lobby", "USB Camera", Add}));
    EXPECT_EQ(form.cmbVideoDevice->currentText(), QStringLiteral("Gate"));
    EXPECT_EQ(form.DeviceName(), QStringLiteral("Gate"));
    EXPECT_TRUE(form.IsIpCamera());
    EXPECT_TRUE(form.edtURL->text().isEmpty() && form.edtUserName->text().isEmpty() &&
                form.edtPassword->text().isEmpty());
}

TEST(VideoCaptureConfig, DeletingAsksFirstAndTakesTheNeighbour) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Dock"), QStringLiteral("http://dock/"));
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"));
    TfrmVideoCaptureConfig form;
    form.show();
    form.SetVideoDevicesText(QString());
    Choose(form, QStringLiteral("Lobby"));

    // Answering No must leave the list unchanged. The same click is then answered with Yes, and
    // Lobby at index 1 gives way to Dock at index 0.
    site.Dialogs().Expect(core::MsgDlgType::Confirmation,
                          QStringLiteral("Are you sure you want to remove this camera from the "
                                         "list?"),
                          core::ModalResult::No);
    test::Click(form.btnDeleteIPCamera);
    EXPECT_EQ(Entries(*form.cmbVideoDevice), (QStringList{"Dock", "Lobby", Add}));

    site.Dialogs().Expect(core::MsgDlgType::Confirmation, QStringLiteral("Are you sure"),
                          core::ModalResult::Yes);
    test::Click(form.btnDeleteIPCamera);
    EXPECT_EQ(Entries(*form.cmbVideoDevice), (QStringList{"Dock", Add}));
    EXPECT_EQ(form.cmbVideoDevice->currentText(), QStringLiteral("Dock")) << "the one before";
    EXPECT_EQ(form.DeviceName(), QStringLiteral("Dock"));
    EXPECT_EQ(site.Cameras().size(), 2) << "nothing written before OK";
    test::Click(form.btnOK);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(site.Cameras(), QStringList{"Dock|http://dock/|||0|" + site.AgencyKey()});
}

TEST(VideoCaptureConfig, OKWritesTheChangesTogetherAndCancelDropsThem) {
    test::CameraSite site;
    site.AddCamera(QStringLiteral("Lobby"), QStringLiteral("http://lobby/"));
    TfrmVideoCaptureConfig form;
    form.SetVideoDevicesText(QStringLiteral("USB Camera"));
    form.SetDeviceName(QStringLiteral("USB Camera"));
    // Opens the form and adds a camera without pressing OK or Cancel, so each use can end
    // differently. The name prompt is queued before Choose, which opens it.
    const auto addGate = [&] {
        form.show();
        site.Dialogs().ExpectInput(QStringLiteral("Enter a name"), int(core::ModalResult::OK),
                                   QStringLiteral("Gate"));
        Choose(form, Add);
        form.edtURL->setText(QStringLiteral("https://gate/mjpg"));
        form.edtUserName->setText(QStringLiteral("guard"));
        form.edtPassword->setText(QStringLiteral("s3cret"));
    };

    addGate();
    test::Click(form.btnCancel);
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    EXPECT_EQ(site.Cameras().size(), 1);
    // Adding Gate had made it the chosen device, so Cancel must restore the device name as well as
    // the list.
    EXPECT_EQ(form.DeviceName(), QStringLiteral("USB Camera")) << "the device at opening";
    EXPECT_EQ(Entries(*form.cmbVideoDevice), (QStringList{"Lobby", "USB Camera", Add}));

    addGate();
    // The first write fails, so OK reports an error and stores nothing. The form stays open and
    // keeps the new camera, which is why the second click on OK succeeds without any of it being
    // entered again.
    db::FailSiteWriteForTesting(1);
    site.Dialogs().Expect(core::MsgDlgType::Error, QString());
    test::Click(form.btnOK);
    db::FailSiteWriteForTesting(0);
    EXPECT_TRUE(form.isVisible()) << "open, with its changes";
    EXPECT_EQ(site.Cameras().size(), 1);

    test::Click(form.btnOK);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.DeviceName(), QStringLiteral("Gate"));
    // The fifth field is empty in the row the form wrote and 0 in the one made by AddCamera.
    // Saving Gate leaves the Lobby row as it was.
    EXPECT_EQ(site.Cameras(),
              (QStringList{"Gate|https://gate/mjpg|guard|s3cret||" + site.AgencyKey(),
                           "Lobby|http://lobby/|||0|" + site.AgencyKey()}));
}
