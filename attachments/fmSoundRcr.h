#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/devices/AudioDevice.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace devices {
class WaveFile;
}

// The "01:00" form of a time in milliseconds: minutes and seconds rounded
// to the nearest second, each as its last two digits.
QString RecorderTimeText(qint64 Milliseconds);

// Records a sound from the default input into a WAV file of its own working
// folder, plays it back, appends to it or clears it, and names it; when
// closed with OK, Filename is the recording under the name given and
// Comments the comments for it. The working folder, the recording in it and
// Filename go with the form. With UseDialogs, "Open" loads a recording and
// Save writes it where a save dialog says; that file stays.
class TfrmSoundRcr : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmSoundRcr(QWidget* owner = nullptr, std::unique_ptr<devices::IAudioDevice> device =
                                                        devices::MakeQtAudioDevice());
    ~TfrmSoundRcr() override;

    const QString& Filename() const { return fFilename; }
    const QString& Filepath() const { return fFilePath; }
    QString Comments() const;
    bool CommentsVisible() const { return fCommentsVisible; }
    void SetCommentsVisible(bool Value);
    // Open and save dialogs in place of the name box: not used here.
    bool UseDialogs() const { return fUseDialogs; }
    void SetUseDialogs(bool Value);
    // The working recording, the working folder as made + "AudioFile.wav".
    QString WorkingFile() const;

    QLabel* lblFileName;
    QLineEdit* edtFileName;
    QSlider* tbPosition;
    QLabel* lblPositionCaption;
    QLabel* lblPosition;
    QLabel* lblLengthCaption;
    QLabel* lblLength;
    QPushButton* btnRecord;
    QPushButton* btnAppend;
    QPushButton* btnPlay;
    QPushButton* btnPause;
    QPushButton* btnStop;
    QPushButton* btnClear;
    QPushButton* btnOpen;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QLabel* lblComments;
    QPlainTextEdit* memComments;
    QTimer* tmrPosition;

protected:
    // However the form closes, the player stops.
    void hideEvent(QHideEvent* event) override;

private:
    enum class TMode { Stopped, Recording, Playing, Paused };

    void btnRecordClick();
    void btnAppendClick();
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnClearClick();
    void btnOpenClick();
    void btnSaveClick();
    // Save's two ways; false when the form stays open.
    bool SaveInWorkingFolder();
    bool SaveThroughDialog();
    void tmrPositionTimer();
    void tbPositionChange();
    void edtFileNameChange();
    void PlayerRecorded(const QByteArray& Samples);
    void PlayerFailed(const QString& Message);

    void ResetToBlankRecording();
    // Shows the working file, now holding another recording, at its start.
    void LoadWorkingFile();
    // Starts recording at the end of the recording; false, after the error
    // box, when the device will not record.
    bool StartRecording();
    void ClosePlayer();
    qint64 PositionSamples() const;
    void ShowPosition(qint64 Milliseconds);
    void ShowLength();
    void StartTimer(bool StopAtNextTick);
    void Enable(std::initializer_list<QPushButton*> Buttons, bool Value);

    std::unique_ptr<devices::IAudioDevice> player_;
    std::unique_ptr<devices::WaveFile> wave_;
    TMode mode_ = TMode::Stopped;
    qint64 playStart_ = 0;  // samples
    qint64 position_ = 0;   // samples, while not playing
    QString fFilename;
    QString fFilePath;
    QString fTempFilePath;
    bool fUseDialogs = false;
    bool fCommentsVisible = true;
    // A recording exists, so the name may be saved; each form's own.
    bool recorded_ = false;
    bool stopTimer_ = false;
};
