/*
 * Records, extends, plays and saves one wave recording, kept in a working file inside a temporary
 * folder made for this form. The buttons start and stop the device and set mode_; PlayerRecorded
 * appends incoming samples to wave_, while the timer carries position and length back to the
 * slider and labels. Which buttons are enabled keeps the modes apart, so a handler that enters a
 * new state must also set them. Methods that read the length need wave_, which the constructor
 * loads through ResetToBlankRecording. Saving renames the working file or copies it to a place
 * chosen in a dialog.
 */
#include "attachments/fmSoundRcr.h"

#include "attachments/utFileUtils.h"
#include "foundation/utTvUtils.h"

#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/devices/WaveFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QTimer>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr int PositionTimerMs = 40;  // often enough for the eye
const char* const WorkingFileName = "AudioFile.wav";
const char* const SaveFailedText = "Unable to save the audio file. \n\rPlease check the filename.";

qint64 SamplesToMs(qint64 samples) {
    return devices::WaveFile::Milliseconds(samples);
}

// Multiplies before dividing, so the fraction is lost only at the end: at a rate of 11025, 500 ms
// would give 5512 samples, the half sample being dropped.
qint64 MsToSamples(qint64 ms) {
    return ms * devices::AudioSampleRate / 1000;
}

// A dialog over ".wav" files, opened in a folder of this machine.
void PrepareWaveDialog(QFileDialog& dialog, const char* name, QFileDialog::AcceptMode mode,
                       const QString& folder) {
    dialog.setObjectName(QLatin1String(name));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Added to a name typed without an extension.
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.setNameFilters({QStringLiteral("Wave Files (*.wav)")});
    if (!folder.isEmpty()) dialog.setDirectory(folder);
}

// The file the dialog chose; empty when it was cancelled.
QString RunFileDialog(QFileDialog& dialog) {
    if (ui::ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Writes a copy of one file over another whole or not at all, so that a
// failure keeps what the target held.
bool CopyOver(const QString& source, const QString& target) {
    QFile in(source);
    // QSaveFile writes to a temporary file and puts it in the target's place at commit, so leaving
    // early at any point below keeps the old content.
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        // Reads 65536 bytes at a time: a file of 100000 bytes takes two rounds, of 65536 and
        // 34464. An empty block before the end means the read failed.
        const QByteArray block = in.read(1 << 16);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

// The temporary folder + "Audio" + now in the day-number form times 1000000,
// made here and nowhere else: a number taken already gives the next one.
QString MakeWorkingFolder() {
    const QString temp = GetTempFolder(true);
    // One step of n is a millionth of a day, about 86 ms, so two forms opened within that time can
    // ask for the same number; the later one moves on to the next.
    for (auto n = static_cast<qint64>(std::trunc(Now() * 1000000));; ++n) {
        const QString folder = temp + QStringLiteral("Audio%1").arg(n);
        // mkdir tests and creates in one step, so two processes cannot both get the same folder.
        // Mode 0700 keeps it to the current user. An error other than EEXIST would not go away
        // with another number, so it ends the loop with an exception.
        if (mkdir(QFile::encodeName(os::NativePath(folder)).constData(), 0700) == 0)
            return IncludeTrailingPathDelimiter(folder);
        if (errno != EEXIST)
            throw Exception(QStringLiteral("Cannot create the folder %1: %2")
                                .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

}  // namespace

// Adding 500 rounds to the nearest second before the split: 59600 ms becomes 60100 and reads
// "01:00", while 59400 becomes 59900 and reads "00:59". The minutes show their last two digits.
QString RecorderTimeText(qint64 Milliseconds) {
    const qint64 rounded = Milliseconds + 500;
    const auto twoDigits = [](qint64 n) {
        return QStringLiteral("%1").arg(n % 100, 2, 10, QChar(u'0'));
    };
    return twoDigits(rounded / 60000) + u':' + twoDigits((rounded / 1000) % 60);
}

TfrmSoundRcr::TfrmSoundRcr(QWidget* owner, std::unique_ptr<devices::IAudioDevice> device)
    : TOrvThemeForm(owner),
      lblFileName(new QLabel(QStringLiteral("File name:"), this)),
      edtFileName(new QLineEdit(QLatin1String(WorkingFileName), this)),
      tbPosition(new QSlider(Qt::Horizontal, this)),
      lblPositionCaption(new QLabel(QStringLiteral("Position: "), this)),
      lblPosition(new QLabel(this)),
      lblLengthCaption(new QLabel(QStringLiteral("Length:"), this)),
      lblLength(new QLabel(this)),
      btnRecord(new QPushButton(QStringLiteral("Record"), this)),
      btnAppend(new QPushButton(QStringLiteral("Append"), this)),
      btnPlay(new QPushButton(QStringLiteral("Play"), this)),
      btnPause(new QPushButton(QStringLiteral("Pause"), this)),
      btnStop(new QPushButton(QStringLiteral("Stop"), this)),
      btnClear(new QPushButton(QStringLiteral("Clear"), this)),
      btnOpen(new QPushButton(QStringLiteral("Open"), this)),
      btnSave(new QPushButton(QStringLiteral("Save"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      lblComments(new QLabel(QStringLiteral("Comments:"), this)),
      memComments(new QPlainTextEdit(this)),
      tmrPosition(new QTimer(this)),
      player_(std::move(device)) {
    setObjectName(QStringLiteral("frmSoundRcr"));
    setWindowTitle(QStringLiteral("Audio Recorder"));
    const std::pair<QObject*, const char*> names[] = {
        {lblFileName, "lblFileName"}, {edtFileName, "edtFileName"},
        {tbPosition, "tbPosition"},   {lblPositionCaption, "lblPositionCaption"},
        {lblPosition, "lblPosition"}, {lblLengthCaption, "lblLengthCaption"},
        {lblLength, "lblLength"},     {btnRecord, "btnRecord"},
        {btnAppend, "btnAppend"},     {btnPlay, "btnPlay"},
        {btnPause, "btnPause"},       {btnStop, "btnStop"},
        {btnClear, "btnClear"},       {btnOpen, "btnOpen"},
        {btnSave, "btnSave"},         {btnCancel, "btnCancel"},
        {lblComments, "lblComments"}, {memComments, "memComments"},
        {tmrPosition, "tmrPosition"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblFileName, 0, 0);
    layout->addWidget(edtFileName, 0, 1, 1, 4);
    layout->addWidget(tbPosition, 1, 0, 1, 5);
    layout->addWidget(lblPositionCaption, 2, 0);
    layout->addWidget(lblPosition, 2, 1);
    layout->addWidget(lblLengthCaption, 2, 3);
    layout->addWidget(lblLength, 2, 4);
    int column = 0;
    for (QPushButton* button : {btnRecord, btnAppend, btnPlay, btnPause, btnStop})
        layout->addWidget(button, 3, column++);
    column = 0;
    for (QPushButton* button : {btnClear, btnOpen, btnSave, btnCancel})
        layout->addWidget(button, 4, column++);
    layout->addWidget(lblComments, 5, 0, 1, 5);
    layout->addWidget(memComments, 6, 0, 1, 5);
    // Ties the form to the size its layout asks for, so it shrinks or grows when
    // SetCommentsVisible or SetUseDialogs hides or shows widgets, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    btnOpen->setVisible(fUseDialogs);
    // Keeps Open from becoming the default button when it gets the focus, so Enter there does not
    // open a file.
    btnOpen->setAutoDefault(false);
    btnSave->setDefault(true);

    tmrPosition->setInterval(PositionTimerMs);
    connect(tmrPosition, &QTimer::timeout, this, &TfrmSoundRcr::tmrPositionTimer);
    // Fires for setValue as well as for dragging, but not when the value stays the same; that is
    // why code that resets the slider also calls ShowPosition itself.
    connect(tbPosition, &QSlider::valueChanged, this, &TfrmSoundRcr::tbPositionChange);
    connect(edtFileName, &QLineEdit::textChanged, this, &TfrmSoundRcr::edtFileNameChange);
    connect(btnRecord, &QPushButton::clicked, this, &TfrmSoundRcr::btnRecordClick);
    connect(btnAppend, &QPushButton::clicked, this, &TfrmSoundRcr::btnAppendClick);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmSoundRcr::btnPlayClick);
    connect(btnPause, &QPushButton::clicked, this, &TfrmSoundRcr::btnPauseClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmSoundRcr::btnStopClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmSoundRcr::btnClearClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmSoundRcr::btnOpenClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmSoundRcr::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(player_.get(), &devices::IAudioDevice::Recorded, this, &TfrmSoundRcr::PlayerRecorded);
    // An end reported outside Playing is ignored, so one that arrives after a pause does not
    // rewind the recording.
    connect(player_.get(), &devices::IAudioDevice::PlaybackEnded, this, [this] {
        // The end of the playback: as if Stop had been pressed.
        if (mode_ == TMode::Playing) btnStopClick();
    });
    connect(player_.get(), &devices::IAudioDevice::Failed, this, &TfrmSoundRcr::PlayerFailed);

    // The order matters: WorkingFile is built from fTempFilePath, and ResetToBlankRecording writes
    // that file and loads wave_ from it.
    fTempFilePath = MakeWorkingFolder();
    fFilePath = fTempFilePath;
    ResetToBlankRecording();
    // Leaves Record and Cancel, and Open where it is shown, as the ways on from an empty
    // recording.
    Enable({btnAppend, btnPlay, btnPause, btnStop, btnClear, btnSave}, false);
}

// Without dialogs the saved file is deleted here too, so the caller must have taken it over before
// destroying the form.
TfrmSoundRcr::~TfrmSoundRcr() {
    ClosePlayer();
    // A file saved through the dialog is the user's; the working folder never is.
    if (!fUseDialogs && !fFilename.isEmpty()) QFile::remove(os::NativePath(fFilename));
    QFile::remove(os::NativePath(WorkingFile()));
    DeleteFolder(fTempFilePath);
}

QString TfrmSoundRcr::Comments() const {
    return memComments->toPlainText();
}

void TfrmSoundRcr::SetCommentsVisible(bool Value) {
    fCommentsVisible = Value;
    lblComments->setVisible(Value);
    memComments->setVisible(Value);
}

void TfrmSoundRcr::SetUseDialogs(bool Value) {
    fUseDialogs = Value;
    btnOpen->setVisible(Value);
    // Open follows Record, the same pairing that Enable keeps.
    btnOpen->setEnabled(btnRecord->isEnabled());
    lblFileName->setVisible(!Value);
    edtFileName->setVisible(!Value);
}

// No separator is added, because MakeWorkingFolder returns the folder with a trailing one.
QString TfrmSoundRcr::WorkingFile() const {
    return fTempFilePath + QLatin1String(WorkingFileName);
}

void TfrmSoundRcr::Enable(std::initializer_list<QPushButton*> Buttons, bool Value) {
    for (QPushButton* button : Buttons) {
        button->setEnabled(Value);
        // Another recording may be opened whenever a new one may be started.
        if (button == btnRecord) btnOpen->setEnabled(Value);
    }
}

// Stops both directions whatever the mode, so callers need not know which one is running. mode_
// changes last: samples handed over while StopRecording runs still meet Recording in
// PlayerRecorded and are kept.
void TfrmSoundRcr::ClosePlayer() {
    player_->StopRecording();
    player_->StopPlayback();
    mode_ = TMode::Stopped;
}

// Overwrites the working file with the blank resource, which must be exactly a wave header with no
// samples; any other count of bytes written is an error. The player is closed first, so that no
// late samples reach the new file.
void TfrmSoundRcr::ResetToBlankRecording() {
    ClosePlayer();
    QFile blank(QStringLiteral(":/attachments/BlankWave"));
    QFile working(os::NativePath(WorkingFile()));
    if (!blank.open(QIODevice::ReadOnly) ||
        !working.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        working.write(blank.readAll()) != devices::WaveFile::HeaderSize)
        throw Exception(QStringLiteral("Cannot write the recording %1: %2")
                            .arg(WorkingFile(), working.errorString()));
    // Flushes the buffered header to disk, since WaveFile opens the file by its path next.
    working.close();
    LoadWorkingFile();
}

void TfrmSoundRcr::LoadWorkingFile() {
    wave_ = std::make_unique<devices::WaveFile>(os::NativePath(WorkingFile()));
    position_ = 0;
    tbPosition->setValue(0);
    tbPosition->setMaximum(static_cast<int>(SamplesToMs(wave_->Samples())));
    ShowLength();
    // Needed even after setValue(0), which emits nothing when the slider already stands at 0, as
    // on the first load.
    ShowPosition(0);
}

// mode_ changes only once the device has started. On failure the user has seen the message, the
// mode is as it was, and the caller returns without touching timer or buttons.
bool TfrmSoundRcr::StartRecording() {
    try {
        player_->StartRecording();
    } catch (const std::exception& e) {
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    mode_ = TMode::Recording;
    return true;
}

// While recording, the position is the end of the file. While playing, it is the start plus what
// the device has played, held to the length: a start of 8000 and 3000 played in a recording of
// 10000 samples give 10000. Stopped or paused, it is the stored position_.
qint64 TfrmSoundRcr::PositionSamples() const {
    switch (mode_) {
        case TMode::Recording:
            return wave_->Samples();
        case TMode::Playing:
            return qMin(playStart_ + player_->PlayedSamples(), wave_->Samples());
        case TMode::Stopped:
        case TMode::Paused:
            break;
    }
    return position_;
}

void TfrmSoundRcr::ShowPosition(qint64 Milliseconds) {
    lblPosition->setText(RecorderTimeText(Milliseconds));
}

void TfrmSoundRcr::ShowLength() {
    lblLength->setText(RecorderTimeText(SamplesToMs(wave_->Samples())));
}

// With StopAtNextTick the timer runs for one more tick, which brings slider and length up to date
// after a stop or pause, and then ends.
void TfrmSoundRcr::StartTimer(bool StopAtNextTick) {
    stopTimer_ = StopAtNextTick;
    tmrPosition->start();
}

void TfrmSoundRcr::btnRecordClick() {
    // Throws away the previous recording; Append is the way to keep it and go on.
    ResetToBlankRecording();
    if (!StartRecording()) return;
    recorded_ = true;
    ShowLength();
    StartTimer(false);
    // Save is available during a recording, because both ways of saving stop it first.
    Enable({btnSave, btnStop}, true);
    Enable({btnPlay, btnPause, btnClear, btnAppend, btnRecord}, false);
}

void TfrmSoundRcr::btnAppendClick() {
    // New samples go to the end wherever the slider stands, so the display jumps there first.
    position_ = wave_->Samples();
    ShowPosition(SamplesToMs(position_));
    if (!StartRecording()) return;
    ShowLength();
    StartTimer(false);
    Enable({btnStop}, true);
    Enable({btnPlay, btnPause, btnClear, btnAppend, btnRecord}, false);
}

void TfrmSoundRcr::btnPlayClick() {
    // Starts at the slider, which is also how Play resumes after a pause, and the user may have
    // moved it in between. The slider counts whole milliseconds, so the result is held to the
    // length in samples.
    playStart_ = qMin(MsToSamples(tbPosition->value()), wave_->Samples());
    ShowPosition(SamplesToMs(playStart_));
    try {
        // The device gets only the part from playStart_ on and counts from zero, hence the
        // addition in PositionSamples.
        player_->StartPlayback(wave_->ReadSamples().mid(playStart_));
    } catch (const std::exception& e) {
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return;
    }
    mode_ = TMode::Playing;
    StartTimer(false);
    Enable({btnPause, btnStop}, true);
    Enable({btnRecord, btnAppend, btnClear, btnPlay}, false);
}

void TfrmSoundRcr::btnPauseClick() {
    // Read before the playback stops and the mode changes, since PositionSamples uses the device's
    // count only in Playing. The last timer tick then puts the slider at this position.
    position_ = PositionSamples();
    player_->StopPlayback();
    mode_ = TMode::Paused;
    StartTimer(true);
    Enable({btnPlay}, true);
    // Stop stays enabled, while Record and Append remain off until it is pressed.
    Enable({btnPause, btnClear}, false);
}

// Also serves the end of playback, device failures and saving, so it must work from any mode. It
// goes back to the start and leaves Save as it was.
void TfrmSoundRcr::btnStopClick() {
    ClosePlayer();
    position_ = 0;
    tbPosition->setValue(0);
    ShowPosition(0);
    StartTimer(true);
    Enable({btnRecord, btnAppend, btnClear, btnPlay}, true);
    Enable({btnStop, btnPause}, false);
}

void TfrmSoundRcr::btnClearClick() {
    // Otherwise a change to the file name would enable Save again for a blank recording.
    recorded_ = false;
    ResetToBlankRecording();
    Enable({btnClear, btnAppend, btnPlay, btnSave}, false);
}

void TfrmSoundRcr::tmrPositionTimer() {
    const qint64 length = SamplesToMs(wave_->Samples());
    // The maximum has to grow before the value: with a maximum of 1000, setting 1040 first would
    // leave the slider at 1000.
    tbPosition->setMaximum(static_cast<int>(length));
    tbPosition->setValue(static_cast<int>(SamplesToMs(PositionSamples())));
    lblLength->setText(RecorderTimeText(length));
    if (stopTimer_) {
        stopTimer_ = false;
        tmrPosition->stop();
    }
}

void TfrmSoundRcr::tbPositionChange() {
    ShowPosition(tbPosition->value());
}

// Save needs both a name and a recording; typing a name alone does not enable it.
void TfrmSoundRcr::edtFileNameChange() {
    if (edtFileName->text().isEmpty())
        btnSave->setEnabled(false);
    else if (recorded_)
        btnSave->setEnabled(true);
}

void TfrmSoundRcr::PlayerRecorded(const QByteArray& Samples) {
    // Samples that arrive after the recording was stopped are dropped.
    if (mode_ != TMode::Recording) return;
    try {
        wave_->Append(Samples);
    } catch (const std::exception& e) {
        // Stops before showing the message, so that further samples do not run into the same error
        // while the box is open.
        btnStopClick();
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
    }
}

void TfrmSoundRcr::PlayerFailed(const QString& Message) {
    btnStopClick();
    core::MessageDlg(Message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

void TfrmSoundRcr::btnOpenClick() {
    QFileDialog dialog(this, QStringLiteral("Open"));
    PrepareWaveDialog(dialog, "OpenDialog", QFileDialog::AcceptOpen, os::NativePath(fFilePath));
    const QString chosen = RunFileDialog(dialog);
    if (chosen.isEmpty()) return;
    ClosePlayer();
    try {
        // Only a recording the recorder can append to; the chosen file stays as it is.
        devices::WaveFile check(chosen);
        if (!CopyOver(chosen, os::NativePath(WorkingFile())))
            throw Exception(QStringLiteral("Cannot read the recording %1.").arg(chosen));
    } catch (const std::exception& e) {
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        return;
    }
    // wave_ was built on the file that the copy has just replaced, so it must be made anew.
    LoadWorkingFile();
    recorded_ = true;
    const QFileInfo info(chosen);
    // Members hold paths in drive form and are converted for Qt on use. The trailing delimiter is
    // required, as SaveInWorkingFolder appends the name directly.
    fFilePath = IncludeTrailingPathDelimiter(os::DrivePath(info.absolutePath()));
    edtFileName->setText(info.fileName());
    Enable({btnRecord, btnAppend, btnPlay, btnClear, btnSave}, true);
    Enable({btnStop, btnPause}, false);
}

void TfrmSoundRcr::btnSaveClick() {
    // The recording ends here; the form may stay open after a failed save.
    if (fUseDialogs ? SaveThroughDialog() : SaveInWorkingFolder()) accept();
}

bool TfrmSoundRcr::SaveInWorkingFolder() {
    if (FileNameHasInvalidChars(edtFileName->text())) return false;
    // Ends the recording first, so that the file is complete before it gets its new name.
    if (mode_ != TMode::Stopped) btnStopClick();
    // The extension is replaced: "note.mp3" becomes "note.wav". With the untouched default name in
    // the working folder this equals WorkingFile, and no rename is needed.
    fFilename = fFilePath + ChangeFileExt(edtFileName->text(), QStringLiteral(".wav"));
    if (fFilename != WorkingFile() &&
        !QFile::rename(os::NativePath(WorkingFile()), os::NativePath(fFilename))) {
        // QFile::rename refuses an existing target, so the name may belong to another file;
        // cleared, it is not deleted by the destructor.
        fFilename.clear();
        core::MessageDlg(QLatin1String(SaveFailedText), core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    return true;
}

bool TfrmSoundRcr::SaveThroughDialog() {
    QFileDialog dialog(this, QStringLiteral("Save As"));
    PrepareWaveDialog(dialog, "SaveDialog", QFileDialog::AcceptSave, os::NativePath(fFilePath));
    dialog.selectFile(edtFileName->text());
    const QString chosen = RunFileDialog(dialog);
    // Cancelling returns before the stop below, so a running recording goes on.
    if (chosen.isEmpty()) return false;
    if (mode_ != TMode::Stopped) btnStopClick();
    const QFileInfo info(chosen);
    // Here too the extension is forced, so a chosen "note.mp3" is written as "note.wav". If the
    // target is the working file itself, the copy is skipped and counts as saved.
    const QString target =
        info.absolutePath() + u'/' + ChangeFileExt(info.fileName(), QStringLiteral(".wav"));
    // A copy: the working file goes with the form, the saved one is the user's.
    if (target != QFileInfo(os::NativePath(WorkingFile())).absoluteFilePath() &&
        !CopyOver(os::NativePath(WorkingFile()), target)) {
        core::MessageDlg(QLatin1String(SaveFailedText), core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::OK});
        return false;
    }
    fFilename = os::DrivePath(target);
    fFilePath = IncludeTrailingPathDelimiter(os::DrivePath(info.absolutePath()));
    return true;
}

// Reached however the form is closed, so the device does not go on recording or playing behind a
// hidden form until the destructor runs.
void TfrmSoundRcr::hideEvent(QHideEvent* event) {
    ClosePlayer();
    TOrvThemeForm::hideEvent(event);
}
