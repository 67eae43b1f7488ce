/*
 * Lets the user pick a video device, attached or IP, and edits the IP cameras on the way.
 * deviceName_ is the shared state: through IsIpCamera it decides which panel shows and under which
 * camera the boxes are kept, while the combo box's selection is moved separately by SelectDevice.
 * BuildDeviceList makes the list anew after every change to the devices or cameras, and its
 * callers then choose an entry again. Edits, additions and deletions gather in ipCameras_ until
 * accept commits them; reject reads the cameras again instead. KeepCameraInfo has to run before
 * deviceName_ changes, or the boxes would be stored under the wrong camera.
 */
#include "attachments/fmVideoCaptureConfig.h"

#include "attachments/TvIPCameraSettings.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

// SelectDevice restarts the single-shot timer, so several selections within this time end in one
// layout.
constexpr int LayoutDelayMs = 50;

void ErrorBox(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Trims each line and drops the blank ones, so an empty text gives no entries: " Cam A \n\nCam B"
// becomes "Cam A" and "Cam B".
QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

}  // namespace

// The panels are declared in the header before the widgets they parent, and members are
// initialised in that order; moving a child's declaration above its panel would hand it an unset
// parent pointer.
TfrmVideoCaptureConfig::TfrmVideoCaptureConfig(QWidget* owner)
    : TOrvThemeForm(owner),
      lblVideoDevice(new QLabel(QStringLiteral("Video &Device"), this)),
      cmbVideoDevice(new QComboBox(this)),
      pnlVideo(new QWidget(this)),
      lblVideoInput(new QLabel(QStringLiteral("Video &Input"), pnlVideo)),
      cmbVideoInput(new QComboBox(pnlVideo)),
      lblVideoSize(new QLabel(QStringLiteral("Video &Size"), pnlVideo)),
      cmbVideoSize(new QComboBox(pnlVideo)),
      lblVideoSubtype(new QLabel(QStringLiteral("Video Sub&type"), pnlVideo)),
      cmbVideoSubtype(new QComboBox(pnlVideo)),
      pnlIPCamera(new QWidget(this)),
      lblURL(new QLabel(QStringLiteral("IP Camera URL:"), pnlIPCamera)),
      edtURL(new QLineEdit(pnlIPCamera)),
      lblUserName(new QLabel(QStringLiteral("User Name (optional):"), pnlIPCamera)),
      edtUserName(new QLineEdit(pnlIPCamera)),
      lblPassword(new QLabel(QStringLiteral("Password (optional):"), pnlIPCamera)),
      edtPassword(new QLineEdit(pnlIPCamera)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      btnDeleteIPCamera(new QPushButton(QStringLiteral("Delete IP Camera"), this)),
      tmrLayout(new QTimer(this)),
      ipCameras_(new TTvIPCameraSettings(this)) {
    setObjectName(QStringLiteral("frmVideoCaptureConfig"));
    setWindowTitle(QStringLiteral("Video Capture Configuration"));
    const std::pair<QObject*, const char*> names[] = {{lblVideoDevice, "lblVideoDevice"},
                                                      {cmbVideoDevice, "cmbVideoDevice"},
                                                      {pnlVideo, "pnlVideo"},
                                                      {lblVideoInput, "lblVideoInput"},
                                                      {cmbVideoInput, "cmbVideoInput"},
                                                      {lblVideoSize, "lblVideoSize"},
                                                      {cmbVideoSize, "cmbVideoSize"},
                                                      {lblVideoSubtype, "lblVideoSubtype"},
                                                      {cmbVideoSubtype, "cmbVideoSubtype"},
                                                      {pnlIPCamera, "pnlIPCamera"},
                                                      {lblURL, "lblURL"},
                                                      {edtURL, "edtURL"},
                                                      {lblUserName, "lblUserName"},
                                                      {edtUserName, "edtUserName"},
                                                      {lblPassword, "lblPassword"},
                                                      {edtPassword, "edtPassword"},
                                                      {btnOK, "btnOK"},
                                                      {btnCancel, "btnCancel"},
                                                      {btnDeleteIPCamera, "btnDeleteIPCamera"},
                                                      {tmrLayout, "tmrLayout"},
                                                      {ipCameras_, "IPCameras"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
    // A buddy gives the label's & key its effect: Alt and the letter move the focus to the combo
    // box.
    lblVideoDevice->setBuddy(cmbVideoDevice);
    lblVideoInput->setBuddy(cmbVideoInput);
    lblVideoSize->setBuddy(cmbVideoSize);
    lblVideoSubtype->setBuddy(cmbVideoSubtype);
    // QLineEdit applies these limits to setText as well as to typing, so what LayoutControls loads
    // is held to them too.
    edtURL->setMaxLength(100);
    edtUserName->setMaxLength(25);
    edtPassword->setMaxLength(15);
    // Hides the characters on screen only; text() still returns the password itself, which
    // KeepCameraInfo stores.
    edtPassword->setEchoMode(QLineEdit::Password);

    auto* video = new QFormLayout(pnlVideo);
    video->setContentsMargins(0, 0, 0, 0);
    video->addRow(lblVideoInput, cmbVideoInput);
    video->addRow(lblVideoSize, cmbVideoSize);
    video->addRow(lblVideoSubtype, cmbVideoSubtype);
    auto* camera = new QFormLayout(pnlIPCamera);
    camera->setContentsMargins(0, 0, 0, 0);
    camera->addRow(lblURL, edtURL);
    camera->addRow(lblUserName, edtUserName);
    camera->addRow(lblPassword, edtPassword);
    auto* device = new QFormLayout;
    device->addRow(lblVideoDevice, cmbVideoDevice);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDeleteIPCamera);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(device);
    layout->addWidget(pnlVideo);
    layout->addWidget(pnlIPCamera);
    layout->addLayout(buttons);
    // The dialog ends at its buttons, whichever panel shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);
    btnOK->setDefault(true);

    tmrLayout->setSingleShot(true);
    tmrLayout->setInterval(LayoutDelayMs);
    connect(tmrLayout, &QTimer::timeout, this, &TfrmVideoCaptureConfig::tmrLayoutTimer);
    // activated comes only from the user's own choice, not from setCurrentIndex, so the form can
    // move the selection without running cmbVideoDeviceChange.
    connect(cmbVideoDevice, &QComboBox::activated, this,
            &TfrmVideoCaptureConfig::cmbVideoDeviceChange);
    connect(btnDeleteIPCamera, &QPushButton::clicked, this,
            &TfrmVideoCaptureConfig::btnDeleteIPCameraClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The list and the layout come last, since they use ipCameras_ and the finished widgets;
    // LayoutControls also needs the form's layout to exist.
    BuildDeviceList();
    LayoutControls();
}

// Counts rows of the sorted list, where IP cameras and the add entry have rows as well, so it is
// no index into the attached devices; -1 when nothing is selected.
int TfrmVideoCaptureConfig::VideoDevice() const {
    return cmbVideoDevice->currentIndex();
}

// Moves the selection and leaves deviceName_ alone; a caller who means to change the device calls
// SetDeviceName too.
void TfrmVideoCaptureConfig::SetVideoDevice(int Index) {
    SelectDevice(Index);
}

// Lays out at once instead of through the timer: KeepCameraInfo stores the boxes under
// deviceName_, so name and boxes must change together.
void TfrmVideoCaptureConfig::SetDeviceName(const QString& Value) {
    deviceName_ = Value;
    LayoutControls();
}

int TfrmVideoCaptureConfig::VideoInput() const {
    return cmbVideoInput->currentIndex();
}

void TfrmVideoCaptureConfig::SetVideoInput(int Index) {
    cmbVideoInput->setCurrentIndex(Index);
}

int TfrmVideoCaptureConfig::VideoSize() const {
    return cmbVideoSize->currentIndex();
}

void TfrmVideoCaptureConfig::SetVideoSize(int Index) {
    cmbVideoSize->setCurrentIndex(Index);
}

int TfrmVideoCaptureConfig::VideoSubtype() const {
    return cmbVideoSubtype->currentIndex();
}

void TfrmVideoCaptureConfig::SetVideoSubtype(int Index) {
    cmbVideoSubtype->setCurrentIndex(Index);
}

// A camera marked deleted can still be found by name, hence the second test. The index is tested
// first because a name that is no camera gives a negative one.
bool TfrmVideoCaptureConfig::IsIpCamera() const {
    const int index = ipCameras_->GetIndexByName(deviceName_);
    return index >= 0 && !ipCameras_->CameraSettings()[index].IsDeleted;
}

// Sorts without regard to case, then appends the add entry so that it stays last. With no devices
// or cameras a blank entry goes in first, so the list has at least two rows and row 0 is never the
// add entry.
void TfrmVideoCaptureConfig::BuildDeviceList() {
    QStringList entries = Lines(videoDevicesText_) + Lines(ipCameras_->CameraString());
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (entries.isEmpty()) entries << QString();
    entries << AddIPCameraEntry;
    // Clearing and filling would signal index changes nobody made. Filling leaves the first row
    // current, so callers that had another device chosen must select it again.
    const QSignalBlocker quiet(cmbVideoDevice);
    cmbVideoDevice->clear();
    cmbVideoDevice->addItems(entries);
}

void TfrmVideoCaptureConfig::SelectDevice(int Index) {
    {
        const QSignalBlocker quiet(cmbVideoDevice);
        // An index of -1, which findText gives for a name not in the list, leaves no entry
        // selected.
        cmbVideoDevice->setCurrentIndex(Index);
    }
    tmrLayout->start();
}

// The match respects case, unlike the sorting and the test for names already taken.
void TfrmVideoCaptureConfig::SelectDeviceByName(const QString& Name) {
    SelectDevice(cmbVideoDevice->findText(Name, Qt::MatchExactly));
}

void TfrmVideoCaptureConfig::SetVideoDevicesText(const QString& Value) {
    // Read before BuildDeviceList, which resets the current row.
    const int previous = cmbVideoDevice->currentIndex();
    videoDevicesText_ = Value;
    // A name conflict is reported but does not stop the update: the list is still built from the
    // new text.
    try {
        ipCameras_->CheckCameraConflict(Value);
    } catch (const Exception& e) {
        ErrorBox(e.Message());
    }
    BuildDeviceList();
    const int count = cmbVideoDevice->count();
    // With no device chosen yet the first row becomes the device. If that is the blank row, the
    // name stays empty and the search below finds row 0.
    if (deviceName_.isEmpty() && count > 1) SetDeviceName(cmbVideoDevice->itemText(0));
    const int index = cmbVideoDevice->findText(deviceName_, Qt::MatchExactly);
    // A name still in the list keeps its selection. Otherwise only the row moves and deviceName_
    // stays: with 4 rows, a previous row 4 gives clamp(3, 0, 3) = 3, and a previous row 2 gives 0.
    if (index >= 0)
        SelectDevice(index);
    else
        SelectDevice(previous >= count ? std::clamp(previous - 1, 0, count - 1) : 0);
}

// Public, so it can also be called directly; stopping the timer then drops the layout still
// pending.
void TfrmVideoCaptureConfig::tmrLayoutTimer() {
    tmrLayout->stop();
    LayoutControls();
}

// Overwrites the boxes with the stored values, so edits worth keeping must have gone through
// KeepCameraInfo before. For an attached device the hidden boxes keep their old text, which
// KeepCameraInfo ignores.
void TfrmVideoCaptureConfig::LayoutControls() {
    const bool camera = IsIpCamera();
    if (camera) {
        const int index = ipCameras_->GetIndexByName(deviceName_);
        edtURL->setText(ipCameras_->GetURL(index));
        edtUserName->setText(ipCameras_->GetUserName(index));
        edtPassword->setText(ipCameras_->GetPassword(index));
    }
    pnlIPCamera->setVisible(camera);
    btnDeleteIPCamera->setVisible(camera);
    pnlVideo->setVisible(!camera);
    // A list without entries offers no choice, so its label is greyed.
    lblVideoInput->setEnabled(cmbVideoInput->count() > 0);
    lblVideoSize->setEnabled(cmbVideoSize->count() > 0);
    lblVideoSubtype->setEnabled(cmbVideoSubtype->count() > 0);
    layout()->activate();  // the height ends at the buttons
}

// Stores the boxes under the current deviceName_; for an attached device it does nothing. The
// database is written later, by CommitChanges in accept.
void TfrmVideoCaptureConfig::KeepCameraInfo() {
    if (IsIpCamera())
        ipCameras_->UpdateCameraInfo(deviceName_, edtURL->text(), edtUserName->text(),
                                     edtPassword->text());
}

void TfrmVideoCaptureConfig::cmbVideoDeviceChange(int Index) {
    // The signal goes first: the capture form answers it by refilling the input, size and subtype
    // lists, whose counts the layout below then uses.
    Q_EMIT OnVideoDeviceChanged(Index);
    // deviceName_ still names the camera left behind, whose values the boxes hold.
    KeepCameraInfo();
    // The add entry is a command, not a device, so deviceName_ stays as it is until a new name is
    // accepted.
    if (cmbVideoDevice->itemText(Index) == AddIPCameraEntry) {
        AskNewCameraName();
        return;
    }
    SetDeviceName(cmbVideoDevice->itemText(Index));
}

void TfrmVideoCaptureConfig::AskNewCameraName() {
    core::TaskDialogRequest request;
    request.title = QStringLiteral("Enter Camera Name");
    request.instruction = QStringLiteral("Enter Camera Name");
    request.content = QStringLiteral("Enter a name for the new IP camera");
    request.icon = core::MsgDlgType::Confirmation;
    request.commonButtons = {core::MsgDlgBtn::OK, core::MsgDlgBtn::Cancel};
    request.escapeResult = static_cast<int>(core::ModalResult::Cancel);
    request.input = core::TaskDialogRequest::InputLine{QString(), 25};
    // Asks again until the name is free or the user cancels; cancelling puts the selection back
    // from the add entry to the device chosen before.
    for (;;) {
        const core::TaskDialogResult answer = core::Dialogs().RunTaskDialog(request);
        if (answer.result != static_cast<int>(core::ModalResult::OK)) {
            SelectDeviceByName(deviceName_);
            return;
        }
        bool taken = false;
        // Compares with every row, attached devices and the add entry included, and ignores case:
        // "front desk" is taken if "Front Desk" is listed.
        for (int i = 0; i < cmbVideoDevice->count(); ++i)
            taken = taken ||
                    cmbVideoDevice->itemText(i).compare(answer.input, Qt::CaseInsensitive) == 0;
        if (!taken) {
            // The camera must be in the settings before the list is built, or there would be no
            // row to select and no camera for SetDeviceName to find.
            ipCameras_->AddCameraAndMark(answer.input);
            BuildDeviceList();
            SelectDeviceByName(answer.input);
            SetDeviceName(answer.input);  // a new camera: empty boxes
            return;
        }
        ErrorBox(QStringLiteral(
            "A camera with that name already exists. Please enter a different name."));
        // The refused name is offered again for editing.
        request.input->text = answer.input;
    }
}

void TfrmVideoCaptureConfig::btnDeleteIPCameraClick() {
    if (!IsIpCamera()) return;
    if (core::MessageDlg(QStringLiteral("Are you sure you want to remove this camera from the "
                                        "list?"),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // Read before BuildDeviceList moves the selection to the first row.
    const int position = cmbVideoDevice->currentIndex();
    ipCameras_->DeleteCameraAndMark(deviceName_);
    BuildDeviceList();
    const int count = cmbVideoDevice->count();
    // The last row is the add entry. From A, B, C, add: deleting B (row 1) leaves count 3, and 1 <
    // 2 keeps row 1, now C; deleting C (row 2) gives 2 >= 2, so row 1, B.
    const int index = position >= count - 1 ? std::max(position - 1, 0) : position;
    SelectDevice(index);
    // The entry now at that place is the chosen one; the end of the list chooses none.
    const QString entry = cmbVideoDevice->itemText(index);
    SetDeviceName(entry == AddIPCameraEntry ? QString() : entry);
}

void TfrmVideoCaptureConfig::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

void TfrmVideoCaptureConfig::FormShow() {
    // The dialog object can be shown many times, so the device to return to on reject is noted at
    // each showing.
    openingDeviceName_ = deviceName_;
    LayoutControls();
    cmbVideoDevice->setFocus();
}

void TfrmVideoCaptureConfig::accept() {
    // Comes before deviceName_ is taken from the list, so the boxes go to the camera they were
    // filled for.
    KeepCameraInfo();
    const QString entry = cmbVideoDevice->currentText();
    // With the add entry selected, the device named before stays chosen.
    if (entry != AddIPCameraEntry) deviceName_ = entry;
    // The changes go together or not at all; the dialog stays open with
    // its marks after an error.
    try {
        ipCameras_->CommitChanges();
    } catch (const std::exception& e) {
        ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    // The cameras are read back as stored, and as the new list starts at its first row the device
    // is selected again by name.
    ipCameras_->GetCameras();
    BuildDeviceList();
    SelectDeviceByName(deviceName_);
    TOrvThemeForm::accept();
}

// Escape and the window's close button end here as well. The cameras are read again before
// SetDeviceName, whose layout fills the boxes from them; the other way round the boxes would show
// the abandoned edits.
void TfrmVideoCaptureConfig::reject() {
    ipCameras_->GetCameras();
    BuildDeviceList();
    SetDeviceName(openingDeviceName_);
    SelectDeviceByName(deviceName_);
    TOrvThemeForm::reject();
}
