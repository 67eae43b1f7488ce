/*
 * Shows live video from an attached device or an IP camera, freezes one frame and keeps it for the
 * caller to fetch as an image or JPEG. On opening, the saved settings choose device, format and
 * rotation and the preview starts; each frame then comes by signal to VideoFrameArrived, Freeze
 * moves one to the second page, and Save accepts the dialog. The chosen names live in
 * FVideoCaptureConfig even while that dialog is closed, whereas video_ holds the device actually
 * running, so a change to one has to be carried to the other. Hiding the form stops the video and
 * writes the settings back.
 */
#include "attachments/fmVideoFrameCapture.h"

#include "attachments/TvIPCameraSettings.h"
#include "attachments/TvVideoSettings.h"
#include "attachments/fmVideoCaptureConfig.h"

#include "platform/core/DialogService.h"
#include "platform/devices/VideoCapture.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PictureView.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace {

// Width divided by height, so 480 by 600 fits exactly.
constexpr double FrontalAspect = 0.8;

QString Malfunction() {
    return QStringLiteral("Camera is malfunctioning or is not connected.");
}

void ErrorBox(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// The entries of a list, each once, in the order they first come.
void FillList(QComboBox& list, const QStringList& entries) {
    // Read before clear(), which empties the current text.
    const QString chosen = list.currentText();
    QStringList unique;
    for (const QString& entry : entries)
        if (!unique.contains(entry)) unique << entry;
    list.clear();
    list.addItems(unique);
    // The choice made before stays where the new list has it.
    list.setCurrentIndex(unique.isEmpty() ? -1 : qMax(0, unique.indexOf(chosen)));
}

// An empty or unknown name selects the first entry; a list without entries is left alone.
void SelectByName(QComboBox& list, const QString& name) {
    if (list.count() > 0) list.setCurrentIndex(name.isEmpty() ? 0 : qMax(0, list.findText(name)));
}

// The frame as shown live in frontal mode: outside the rectangle hatched in
// white, guides for the eyes, the ears and the nose.
QImage WithFrontalGuides(const QImage& frame, const QRect& rect) {
    // Works on a copy, so the frame itself stays free of guides and can be frozen without them.
    // RGB32 is a format QPainter can draw on, whatever the frame came in.
    QImage shown = frame.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&shown);
    // The clip leaves out the rectangle, so the hatching covers just what freezing will cut off;
    // it is lifted again for the guides, which lie inside.
    painter.setClipRegion(QRegion(shown.rect()).subtracted(rect));
    painter.fillRect(shown.rect(), QBrush(Qt::white, Qt::BDiagPattern));
    painter.setClipping(false);
    const auto guide = [&](QLine line, const QString& label, QPoint at) {
        painter.setPen(QPen(Qt::green, 1, Qt::DotLine));
        painter.drawLine(line);
        painter.setPen(Qt::yellow);
        painter.drawText(at, label);
    };
    // For a 640 by 480 frame the rectangle is 384 by 480 from x = 128: the eye line falls at 216,
    // the upright lines at 224, 320 and 416.
    const int eyes = rect.top() + qRound(rect.height() * 0.45);
    guide(QLine(rect.left(), eyes, rect.right(), eyes), QStringLiteral("Eyes"),
          QPoint(rect.left() + 4, eyes - 4));
    // The person faces the camera, so the right ear is on the left of the picture.
    const std::pair<double, const char*> verticals[] = {
        {0.25, "Right Ear"}, {0.5, "Nose"}, {0.75, "Left Ear"}};
    for (const auto& [part, label] : verticals) {
        const int x = rect.left() + qRound(rect.width() * part);
        guide(QLine(x, rect.top(), x, rect.bottom()), QLatin1String(label),
              QPoint(x + 4, rect.bottom() - 4));
    }
    return shown;
}

}  // namespace

// The largest centred rectangle of the frontal aspect that fits the frame. 640 by 480 is too wide,
// so the height stays and the width becomes 384, at (128, 0); 600 by 1000 is too narrow, so the
// width stays and the height becomes 750, at (0, 125). An empty frame gives an empty rectangle.
QRect AnsiNistFrontalRect(const QSize& Frame) {
    const int w = Frame.width();
    const int h = Frame.height();
    if (w <= 0 || h <= 0) return {};
    const QSize size = double(w) / h < FrontalAspect
                           ? QSize(w, static_cast<int>(std::lround(w / FrontalAspect)))
                           : QSize(static_cast<int>(std::lround(h * FrontalAspect)), h);
    return {QPoint((w - size.width()) / 2, (h - size.height()) / 2), size};
}

// The height is tested first, which keeps the division from zero. The tolerance takes in rounding
// to whole pixels: 481 by 601 is about 0.8003 and passes, while 384 by 480 has the right shape but
// is too small.
bool AnsiNistCompliant(const QRect& Rect) {
    return Rect.height() > 0 &&
           std::abs(double(Rect.width()) / Rect.height() - FrontalAspect) < 0.01 &&
           Rect.width() >= 480 && Rect.height() >= 600;
}

// Takes ownership of the video source and hands it to video_. No device is chosen and no preview
// started here; that waits for FormShow, when the caller has had the chance to set the form up.
TfrmVideoFrameCapture::TfrmVideoFrameCapture(QWidget* owner,
                                             std::unique_ptr<devices::IVideoSource> devices)
    : TOrvThemeForm(owner),
      mnuMain(new QMenuBar(this)),
      ToolBar1(new QToolBar(this)),
      btnFreeze(new QToolButton(this)),
      btnLive(new QToolButton(this)),
      btnSave(new QToolButton(this)),
      btnCancel(new QToolButton(this)),
      pgcVideo(new QStackedWidget(this)),
      imgLive(new ui::PictureView(pgcVideo)),
      imgFrozen(new ui::PictureView(pgcVideo)),
      StatusBar1(new QStatusBar(this)),
      lblResolution(new QLabel(StatusBar1)),
      lblAspectRatio(new QLabel(StatusBar1)),
      lblCompliance(new QLabel(StatusBar1)),
      video_(std::make_unique<devices::VideoCapture>(std::move(devices))),
      FVideoCaptureConfig(new TfrmVideoCaptureConfig(this)) {
    setObjectName(QStringLiteral("frmVideoFrameCapture"));
    setWindowTitle(QStringLiteral("Capture Picture From Video"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    mnuConfig = mnuMain->addMenu(QStringLiteral("Config"));
    // Creates one menu action, stores it in the given member and connects it to its method; an
    // empty key sequence means no shortcut.
    const auto action = [this](QAction*& member, const char* name, const QString& caption,
                               QKeySequence shortcut, void (TfrmVideoFrameCapture::*execute)()) {
        member = mnuConfig->addAction(caption);
        member->setObjectName(QLatin1String(name));
        member->setShortcut(shortcut);
        addAction(member);  // the shortcut works while the menu is closed
        connect(member, &QAction::triggered, this, execute);
    };
    action(actVideoConfiguration, "actVideoConfiguration",
           QStringLiteral("&Video Configuration..."), QKeySequence(Qt::CTRL | Qt::Key_V),
           &TfrmVideoFrameCapture::actVideoConfigurationExecute);
    action(actVideoFormat, "actVideoFormat", QStringLiteral("Video Format..."), {},
           &TfrmVideoFrameCapture::actVideoFormatExecute);
    action(actVideoDisplay, "actVideoDisplay", QStringLiteral("Video Display..."), {},
           &TfrmVideoFrameCapture::actVideoDisplayExecute);
    mnuConfig->addSeparator();
    action(actRotateRight, "actRotateRight", QStringLiteral("Rotate &Right"),
           QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmVideoFrameCapture::actRotateRightExecute);
    action(actRotateLeft, "actRotateLeft", QStringLiteral("Rotate &Left"),
           QKeySequence(Qt::CTRL | Qt::Key_L), &TfrmVideoFrameCapture::actRotateLeftExecute);
    mnuConfig->addSeparator();
    action(actVideoCardInfo, "actVideoCardInfo",
           QStringLiteral("Display Video Card Information..."), {},
           &TfrmVideoFrameCapture::actVideoCardInfoExecute);

    const std::pair<QObject*, const char*> names[] = {{mnuMain, "mnuMain"},
                                                      {mnuConfig, "mnuConfig"},
                                                      {ToolBar1, "ToolBar1"},
                                                      {btnFreeze, "btnFreeze"},
                                                      {btnLive, "btnLive"},
                                                      {btnSave, "btnSave"},
                                                      {btnCancel, "btnCancel"},
                                                      {pgcVideo, "pgcVideo"},
                                                      {imgLive, "imgLive"},
                                                      {imgFrozen, "imgFrozen"},
                                                      {StatusBar1, "StatusBar1"},
                                                      {lblResolution, "lblResolution"},
                                                      {lblAspectRatio, "lblAspectRatio"},
                                                      {lblCompliance, "lblCompliance"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
    const std::pair<QToolButton*, const char*> buttons[] = {{btnFreeze, "&Freeze Video Image"},
                                                            {btnLive, "&Live Video Image"},
                                                            {btnSave, "&Save Video Image"},
                                                            {btnCancel, "&Cancel Video Image"}};
    for (const auto& [button, caption] : buttons) {
        button->setText(QLatin1String(caption));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ToolBar1->addWidget(button);
    }
    // Freeze and Live are a pair: one of them is down.
    for (QToolButton* button : {btnFreeze, btnLive}) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
    }
    // Matches the page shown at first: imgLive is added first below, and a stacked widget shows
    // its first page. Save waits for a frozen frame.
    btnLive->setChecked(true);
    btnSave->setEnabled(false);

    QPalette black = imgLive->palette();
    black.setColor(QPalette::Window, Qt::black);
    imgLive->setPalette(black);
    for (ui::PictureView* view : {imgLive, imgFrozen}) {
        view->SetCenter(true);
        view->SetProportional(true);
        pgcVideo->addWidget(view);
    }
    // The three panes share the width equally; they are filled in frontal mode only, by
    // ShowFrontalStatus.
    for (QLabel* pane : {lblResolution, lblAspectRatio, lblCompliance})
        StatusBar1->addWidget(pane, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuMain);
    layout->addWidget(ToolBar1);
    layout->addWidget(pgcVideo, 1);
    layout->addWidget(StatusBar1);
    resize(680, 560);

    connect(btnFreeze, &QToolButton::clicked, this, &TfrmVideoFrameCapture::btnFreezeClick);
    connect(btnLive, &QToolButton::clicked, this, &TfrmVideoFrameCapture::btnLiveClick);
    connect(btnSave, &QToolButton::clicked, this, &TfrmVideoFrameCapture::btnSaveClick);
    // Cancelling hides the form too, so FormHide still saves the device and rotation.
    connect(btnCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(imgLive, &ui::PictureView::DoubleClicked, this,
            &TfrmVideoFrameCapture::imgLiveDblClick);
    connect(video_.get(), &devices::VideoCapture::FrameArrived, this,
            &TfrmVideoFrameCapture::VideoFrameArrived);
    connect(video_.get(), &devices::VideoCapture::PreviewFailed, this,
            &TfrmVideoFrameCapture::VideoPreviewFailed);
    connect(&video_->Devices(), &devices::IVideoSource::DevicesChanged, this,
            &TfrmVideoFrameCapture::VideoDevicesChanged);
    // Sent while the configuration dialog is open, so its lists can follow the device before OK is
    // pressed.
    connect(FVideoCaptureConfig, &TfrmVideoCaptureConfig::OnVideoDeviceChanged, this,
            &TfrmVideoFrameCapture::VideoDeviceChanged);
}

// Defined here, where devices::VideoCapture is a complete type, as destroying video_ needs.
TfrmVideoFrameCapture::~TfrmVideoFrameCapture() = default;

// The name kept by the configuration, which may be an IP camera's; it need not be the device
// selected in video_->Devices().
QString TfrmVideoFrameCapture::VideoDeviceName() const {
    return FVideoCaptureConfig->DeviceName();
}

QString TfrmVideoFrameCapture::VideoInputName() const {
    return FVideoCaptureConfig->VideoInputs()->currentText();
}

QString TfrmVideoFrameCapture::VideoSizeName() const {
    return FVideoCaptureConfig->VideoSizes()->currentText();
}

QString TfrmVideoFrameCapture::VideoSubtypeName() const {
    return FVideoCaptureConfig->VideoSubtypes()->currentText();
}

// Comes from the frozen page, not the live one, and in frontal mode is already cut to the
// rectangle. Going back to live video does not clear it.
QByteArray TfrmVideoFrameCapture::JPEGImage() const {
    return imgFrozen->JPEG();
}

const QImage& TfrmVideoFrameCapture::Picture() const {
    return imgFrozen->Picture();
}

void TfrmVideoFrameCapture::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Show events also come when a minimised window is restored; shown_ lets FormShow run once for
    // each opening.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TfrmVideoFrameCapture::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, as on minimising, and leaves the video
    // running. The form's own closing clears shown_, so the next opening loads the settings again.
    if (shown_ && !event->spontaneous()) {
        shown_ = false;
        FormHide();
    }
    TOrvThemeForm::hideEvent(event);
}

// The settings come first because RefreshDeviceList looks for the device name they restore, and
// takes the first entry if it is empty. The preview starts only once device, format and rotation
// are set.
void TfrmVideoFrameCapture::FormShow() {
    LoadSettings();
    RefreshDeviceList();
    if (FVideoCaptureConfig->IsIpCamera()) SetupIPCamera();
    // Hands video_ the angle that LoadSettings or SetupIPCamera left in FRotationAngle.
    SetRotation(FRotationAngle);
    RestartPreview();
    EnableDeviceDialogs();
}

// Stops the video whether or not there is a storage; without one nothing else is kept.
void TfrmVideoFrameCapture::FormHide() {
    video_->StopPreview();
    FRotationAngle = video_->Rotation();
    if (!FSettingsStorage) return;
    // Each IP camera has its own angle, while the attached devices share the one in the storage;
    // saving a camera's angle there would turn them too.
    if (FVideoCaptureConfig->IsIpCamera())
        FVideoCaptureConfig->IPCameras().UpdateRotationAngle(VideoDeviceName(), FRotationAngle);
    else
        FSettingsStorage->SetRotationAngle(FRotationAngle);
    FSettingsStorage->SetVideoDeviceName(VideoDeviceName());
    FSettingsStorage->SetVideoInputName(VideoInputName());
    FSettingsStorage->SetVideoSizeName(VideoSizeName());
    FSettingsStorage->SetVideoSubtypeName(VideoSubtypeName());
    FSettingsStorage->Save();
}

void TfrmVideoFrameCapture::LoadSettings() {
    if (!FSettingsStorage) {
        RestoreDeviceByName(QString());
        return;
    }
    // The device is restored before the names are selected, because choosing it fills the three
    // lists with its own entries. ApplyFormat follows, since it reads the size and subtype just
    // selected.
    FSettingsStorage->Load();
    RestoreDeviceByName(FSettingsStorage->VideoDeviceName());
    SelectByName(*FVideoCaptureConfig->VideoInputs(), FSettingsStorage->VideoInputName());
    SelectByName(*FVideoCaptureConfig->VideoSizes(), FSettingsStorage->VideoSizeName());
    SelectByName(*FVideoCaptureConfig->VideoSubtypes(), FSettingsStorage->VideoSubtypeName());
    ApplyFormat();
    TTvIPCameraSettings& cameras = FVideoCaptureConfig->IPCameras();
    // Negative when the saved device is no IP camera; the index is used below only if IsIpCamera
    // holds.
    const int camera = cameras.GetIndexByName(FSettingsStorage->VideoDeviceName());
    FRotationAngle = FVideoCaptureConfig->IsIpCamera() ? cameras.GetRotationAngle(camera)
                                                       : FSettingsStorage->RotationAngle();
}

void TfrmVideoFrameCapture::RestoreDeviceByName(const QString& Name) {
    // An IP camera, or a device that is gone, leaves the first device chosen.
    SelectDevice(qMax(0, video_->Devices().DeviceNames().indexOf(Name)));
    // The name asked for is kept even where the first device stands in, which is how IsIpCamera
    // can still recognise an IP camera.
    FVideoCaptureConfig->SetDeviceName(Name);
}

// The inputs, sizes and subtypes belong to the device, so the lists are filled again each time it
// is set.
void TfrmVideoFrameCapture::SelectDevice(int Index) {
    video_->Devices().SetDevice(Index);
    FillDeviceLists();
}

// Formats give one size and one subtype each, and FillList drops the repeats, so a row in these
// lists is not a format index. ApplyFormat therefore searches by name.
void TfrmVideoFrameCapture::FillDeviceLists() {
    QStringList sizes, subtypes;
    for (const devices::VideoFormat& format : video_->Devices().Formats()) {
        sizes << format.SizeName();
        subtypes << format.subtype;
    }
    FillList(*FVideoCaptureConfig->VideoInputs(), video_->Devices().Inputs());
    FillList(*FVideoCaptureConfig->VideoSizes(), sizes);
    FillList(*FVideoCaptureConfig->VideoSubtypes(), subtypes);
}

// Passes the names one a line, as SetVideoDevicesText expects; that call may also report name
// conflicts and choose a device if none is named.
void TfrmVideoFrameCapture::RefreshDeviceList() {
    FVideoCaptureConfig->SetVideoDevicesText(video_->Devices().DeviceNames().join(u'\n'));
    FillDeviceLists();
}

void TfrmVideoFrameCapture::ApplyFormat() {
    // The format of the chosen size and subtype, else of the size, else the device's own.
    const QList<devices::VideoFormat> formats = video_->Devices().Formats();
    // Stays -1, the device's own format, if no format has the chosen size.
    int chosen = -1;
    // Goes from the last to the first, so the lowest full match wins and the last format of the
    // size is the fallback. Take 0: 640 by 480 YUY2, 1: 640 by 480 MJPG, 2: 320 by 240 YUY2.
    // Choosing 640 by 480 with YUY2 takes 1 and then 0; with a subtype not listed it stays at 1.
    for (int i = formats.size() - 1; i >= 0; --i) {
        if (formats[i].SizeName() != VideoSizeName()) continue;
        if (chosen < 0 || formats[i].subtype == VideoSubtypeName()) chosen = i;
    }
    video_->Devices().SetFormat(chosen);
}

void TfrmVideoFrameCapture::SetupIPCamera() {
    video_->SetVideoSource(devices::VideoCapture::Source::IpCamera);
    // Clears the previous camera's address and credentials first, so none of them remain in use if
    // the name is not found below.
    video_->Camera().SetCamera({}, {}, {});
    const TTvIPCameraSettings& cameras = FVideoCaptureConfig->IPCameras();
    const int index = cameras.GetIndexByName(VideoDeviceName());
    if (index < 0) return;
    // The camera's own angle is set before its address is given.
    SetRotation(cameras.GetRotationAngle(index));
    video_->Camera().SetCamera(cameras.GetURL(index), cameras.GetUserName(index),
                               cameras.GetPassword(index));
}

// Carries the configuration's choice over to video_ after OK. A name that is not among the
// attached devices is taken for an IP camera.
void TfrmVideoFrameCapture::UseChosenDevice() {
    EnableDeviceDialogs();
    const int index = video_->Devices().DeviceNames().indexOf(VideoDeviceName());
    if (index < 0) {
        SetupIPCamera();
        return;
    }
    video_->SetVideoSource(devices::VideoCapture::Source::CaptureDevice);
    // VideoDeviceChanged may have set this device already while the dialog was open. The format is
    // applied afterwards, because its index counts in this device's formats.
    if (video_->Devices().Device() != index) SelectDevice(index);
    ApplyFormat();
    if (FSettingsStorage) SetRotation(FSettingsStorage->RotationAngle());
}

// Reads the angle back, so FRotationAngle, from which Rotate reckons and which gets saved, agrees
// with what video_ uses.
void TfrmVideoFrameCapture::SetRotation(int Degrees) {
    video_->SetRotation(Degrees);
    FRotationAngle = video_->Rotation();
}

void TfrmVideoFrameCapture::RestartPreview() {
    video_->StartPreview();  // stops the picture before
    raise();
}

// Video Format and Video Display ask the attached device, so they are off for an IP camera and
// when no device is selected, which is a negative index.
void TfrmVideoFrameCapture::EnableDeviceDialogs() {
    const bool attached = !FVideoCaptureConfig->IsIpCamera() && video_->Devices().Device() >= 0;
    actVideoFormat->setEnabled(attached);
    actVideoDisplay->setEnabled(attached);
}

void TfrmVideoFrameCapture::VideoFrameArrived() {
    const QImage& frame = video_->LastFrame();
    // An arriving frame shows that the camera works, which undoes the disabling in
    // VideoPreviewFailed.
    btnFreeze->setEnabled(true);
    if (!FAnsiNistFrontal) {
        imgLive->SetPicture(frame);
        return;
    }
    // The same rectangle is computed in btnFreezeClick, so the part left unhatched here is the
    // part that gets frozen.
    const QRect rect = AnsiNistFrontalRect(frame.size());
    imgLive->SetPicture(WithFrontalGuides(frame, rect));
    ShowFrontalStatus(rect);
}

// Describes the rectangle, not the whole frame: a 640 by 480 frame shows 384x480, aspect 0.80 and
// No, as it is too small. The panes are bold red until the rectangle complies.
void TfrmVideoFrameCapture::ShowFrontalStatus(const QRect& Rect) {
    const bool compliant = AnsiNistCompliant(Rect);
    lblResolution->setText(
        QStringLiteral(" Resolution: %1x%2").arg(Rect.width()).arg(Rect.height()));
    lblAspectRatio->setText(
        QStringLiteral(" Aspect Ratio: %1").arg(double(Rect.width()) / Rect.height(), 3, 'f', 2));
    lblCompliance->setText(QStringLiteral(" ANSI/NIST Compliant: %1")
                               .arg(compliant ? QStringLiteral("Yes") : QStringLiteral("No")));
    for (QLabel* pane : {lblResolution, lblAspectRatio, lblCompliance}) {
        QFont font = pane->font();
        font.setBold(!compliant);
        pane->setFont(font);
        QPalette palette = pane->palette();
        palette.setColor(QPalette::WindowText, compliant ? Qt::black : Qt::red);
        pane->setPalette(palette);
    }
}

// Also called by btnFreezeClick. Freeze stays off until VideoFrameArrived sees a frame again.
void TfrmVideoFrameCapture::VideoPreviewFailed() {
    btnFreeze->setEnabled(false);
    ErrorBox(Malfunction());
}

void TfrmVideoFrameCapture::btnFreezeClick() {
    // Without a running preview the last frame could be an old one, so nothing is frozen and the
    // pressed button goes back to Live.
    if (!video_->Previewing()) {
        btnLive->setChecked(true);
        VideoPreviewFailed();
        return;
    }
    btnFreeze->setChecked(true);
    // The menu's commands work on the running video and would start it again behind the frozen
    // picture; btnLiveClick enables it again.
    mnuConfig->setEnabled(false);
    // Taken as its own QImage before the preview stops, so it does not depend on what video_ holds
    // later.
    QImage frame = video_->LastFrame();
    // LastFrame carries no guides or hatching, so the cut picture is plain video.
    if (FAnsiNistFrontal) frame = frame.copy(AnsiNistFrontalRect(frame.size()));
    imgFrozen->SetPicture(frame);
    btnSave->setEnabled(true);
    video_->StopPreview();
    pgcVideo->setCurrentWidget(imgFrozen);
}

// Undoes btnFreezeClick. Rotate calls it too, without a click on the button, so the checked state
// is set here.
void TfrmVideoFrameCapture::btnLiveClick() {
    btnLive->setChecked(true);
    btnSave->setEnabled(false);
    mnuConfig->setEnabled(true);
    video_->StartPreview();
    pgcVideo->setCurrentWidget(imgLive);
}

void TfrmVideoFrameCapture::btnSaveClick() {
    // Closing with reject keeps the caller from seeing an accepted dialog that has no picture.
    if (Picture().isNull()) {
        ErrorBox(QStringLiteral("There is no video image to save."));
        reject();
        return;
    }
    accept();
}

void TfrmVideoFrameCapture::Rotate(int Degrees) {
    // In C++ the remainder of a negative number is negative, so 360 is added first: 0 - 90 + 360
    // gives 270, and 270 + 90 + 360 = 720 gives 0.
    SetRotation((FRotationAngle + Degrees + 360) % 360);
    btnLiveClick();  // the picture starts again, turned
    raise();
    // An IP camera's angle is noted at once; an attached device's goes to the storage when the
    // form is hidden.
    if (FVideoCaptureConfig->IsIpCamera())
        FVideoCaptureConfig->IPCameras().UpdateRotationAngle(VideoDeviceName(), FRotationAngle);
}

void TfrmVideoFrameCapture::actRotateRightExecute() {
    Rotate(90);
}

void TfrmVideoFrameCapture::actRotateLeftExecute() {
    Rotate(-90);
}

void TfrmVideoFrameCapture::actVideoConfigurationExecute() {
    // Brings the list up to date before the dialog opens. The video is stopped meanwhile, since
    // choosing an entry there can already switch the device, and starts again after OK and Cancel
    // alike.
    RefreshDeviceList();
    video_->StopPreview();
    if (ui::ShowModal(*FVideoCaptureConfig) == QDialog::Accepted) UseChosenDevice();
    RestartPreview();
}

void TfrmVideoFrameCapture::VideoDeviceChanged(int Index) {
    // A device chosen in the configuration's list is the component's at once,
    // so that its lists show its inputs, sizes and subtypes.
    const QString name = FVideoCaptureConfig->VideoDevices()->itemText(Index);
    // An IP camera or the add entry is not among the attached devices and gives -1, so the current
    // device stays. The name is read from the row because the signal comes before the
    // configuration changes its DeviceName.
    const int device = video_->Devices().DeviceNames().indexOf(name);
    if (device >= 0 && device != video_->Devices().Device()) SelectDevice(device);
}

void TfrmVideoFrameCapture::VideoDevicesChanged(const QStringList&, const QStringList& Removed) {
    TTvIPCameraSettings& cameras = FVideoCaptureConfig->IPCameras();
    for (const QString& name : Removed)
        cameras.RemoveIgnoredCamera(name);
    // The source's list is current already; the device chosen before stays
    // chosen while it is there, and the configuration checks the names again.
    const devices::VideoCapture::Source source = video_->VideoSource();
    const QStringList names = video_->Devices().DeviceNames();
    // For an IP camera the empty name is not found, so the first attached device is selected to
    // fill the lists.
    const QString device = FVideoCaptureConfig->IsIpCamera() ? QString() : VideoDeviceName();
    SelectDevice(qMax(0, names.indexOf(device)));
    RefreshDeviceList();
    // Sets the source noted above again, so that an IP camera remains the one previewed although
    // an attached device was selected.
    video_->SetVideoSource(source);
    RestartPreview();
}

// Lists every format in the device's order without dropping repeats, so the row chosen is the
// format index itself.
void TfrmVideoFrameCapture::actVideoFormatExecute() {
    QStringList entries;
    const QList<devices::VideoFormat> formats = video_->Devices().Formats();
    for (const devices::VideoFormat& format : formats)
        entries << QStringLiteral("%1 %2 (%3 - %4 frames a second)")
                       .arg(format.SizeName(), format.subtype)
                       .arg(format.minFrameRate)
                       .arg(format.maxFrameRate);
    int chosen = -1;
    {
        // The inner block ends the guard's life before the preview starts again.
        core::HourglassGuard busy;
        chosen = ui::ChooseFromList(QStringLiteral("Video Format"), QStringLiteral("Formats:"),
                                    entries, qMax(0, video_->Devices().Format()), this);
    }
    // A negative result means no choice, and the format stays as it was.
    if (chosen >= 0) {
        video_->Devices().SetFormat(chosen);
        // The configuration's lists follow, because ApplyFormat and FormHide read the size and
        // subtype from there.
        SelectByName(*FVideoCaptureConfig->VideoSizes(), formats[chosen].SizeName());
        SelectByName(*FVideoCaptureConfig->VideoSubtypes(), formats[chosen].subtype);
    }
    RestartPreview();
}

void TfrmVideoFrameCapture::actVideoDisplayExecute() {
    devices::IVideoSource& source = video_->Devices();
    const QList<devices::VideoFormat> formats = source.Formats();
    const int format = source.Format();
    // The format index is -1 when the device runs in its own format; the range test keeps it from
    // indexing the list.
    const bool known = format >= 0 && format < formats.size();
    {
        core::HourglassGuard busy;
        // value() gives an empty name instead of failing when no device is selected.
        ui::ShowPropertySheet(
            QStringLiteral("Video Display"),
            {{QStringLiteral("Name"), source.DeviceNames().value(source.Device())},
             {QStringLiteral("Id"), source.DeviceId()},
             {QStringLiteral("Format"),
              known ? formats[format].SizeName() + u' ' + formats[format].subtype
                    : QStringLiteral("the device's own")},
             {QStringLiteral("Frame rates"), known ? QStringLiteral("%1 - %2")
                                                         .arg(formats[format].minFrameRate)
                                                         .arg(formats[format].maxFrameRate)
                                                   : QString()}},
            this);
    }
    RestartPreview();
}

void TfrmVideoFrameCapture::actVideoCardInfoExecute() {
    const QString text = FVideoCaptureConfig->IsIpCamera()
                             ? QStringLiteral("IP Camera: ") + VideoDeviceName()
                             : video_->Devices().DeviceNames().value(video_->Devices().Device());
    core::MessageDlg(text, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

// Reports the size of the last frame as received, not that of the scaled view or of the frontal
// rectangle.
void TfrmVideoFrameCapture::imgLiveDblClick() {
    const QImage& frame = video_->LastFrame();
    core::MessageDlg(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height()),
                     core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}
