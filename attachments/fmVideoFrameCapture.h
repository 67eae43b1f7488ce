#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/devices/VideoSource.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class TTvVideoSettingsStorage;
class TfrmVideoCaptureConfig;

namespace devices {
class VideoCapture;
}
namespace ui {
class PictureView;
}

// The frontal rectangle of a frame: the aspect 0.8 (width to height), as
// wide or as high as the frame, centred.
QRect AnsiNistFrontalRect(const QSize& Frame);
// The rectangle's aspect is 0.8 within 0.01 and it is at least 480 x 600.
bool AnsiNistCompliant(const QRect& Rect);

// Shows the live picture of an attached camera or an IP camera, freezes a
// frame, turns the picture and hands the frozen frame back as a JPEG image
// when closed with OK. The camera and its settings come from the caller's
// storage (none: nothing is remembered) and go back to it when the form
// hides; an IP camera's rotation is written to its row as soon as it changes.
class TfrmVideoFrameCapture : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmVideoFrameCapture(
        QWidget* owner = nullptr,
        std::unique_ptr<devices::IVideoSource> devices = devices::MakeCameraVideoSource());
    ~TfrmVideoFrameCapture() override;

    TTvVideoSettingsStorage* SettingsStorage() const { return FSettingsStorage; }
    void SetSettingsStorage(TTvVideoSettingsStorage* Value) { FSettingsStorage = Value; }
    bool AnsiNistFrontal() const { return FAnsiNistFrontal; }
    void SetAnsiNistFrontal(bool Value) { FAnsiNistFrontal = Value; }
    int RotationAngle() const { return FRotationAngle; }
    QString VideoDeviceName() const;
    QString VideoInputName() const;
    QString VideoSizeName() const;
    QString VideoSubtypeName() const;
    // The frozen frame as JPEG bytes (quality 90); empty without one.
    QByteArray JPEGImage() const;
    const QImage& Picture() const;

    TfrmVideoCaptureConfig& VideoCaptureConfig() const { return *FVideoCaptureConfig; }
    devices::VideoCapture& Video() const { return *video_; }

    QMenuBar* mnuMain;
    QMenu* mnuConfig;
    QToolBar* ToolBar1;
    QToolButton* btnFreeze;
    QToolButton* btnLive;
    QToolButton* btnSave;
    QToolButton* btnCancel;
    QStackedWidget* pgcVideo;
    ui::PictureView* imgLive;
    ui::PictureView* imgFrozen;
    QStatusBar* StatusBar1;
    QLabel* lblResolution;
    QLabel* lblAspectRatio;
    QLabel* lblCompliance;
    QAction* actVideoConfiguration;
    QAction* actVideoFormat;
    QAction* actVideoDisplay;
    QAction* actRotateRight;
    QAction* actRotateLeft;
    QAction* actVideoCardInfo;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormShow();
    void FormHide();
    void btnFreezeClick();
    void btnLiveClick();
    void btnSaveClick();
    void actVideoConfigurationExecute();
    void actVideoFormatExecute();
    void actVideoDisplayExecute();
    void actRotateRightExecute();
    void actRotateLeftExecute();
    void actVideoCardInfoExecute();
    void imgLiveDblClick();
    void VideoFrameArrived();
    void VideoPreviewFailed();
    void VideoDeviceChanged(int Index);
    void VideoDevicesChanged(const QStringList& Arrived, const QStringList& Removed);

    void LoadSettings();
    void RestoreDeviceByName(const QString& Name);
    void SelectDevice(int Index);
    void RefreshDeviceList();
    void FillDeviceLists();
    void ApplyFormat();
    void SetupIPCamera();
    void UseChosenDevice();
    void SetRotation(int Degrees);
    void Rotate(int Degrees);
    void RestartPreview();
    void EnableDeviceDialogs();
    void ShowFrontalStatus(const QRect& Rect);

    std::unique_ptr<devices::VideoCapture> video_;
    TfrmVideoCaptureConfig* FVideoCaptureConfig;
    TTvVideoSettingsStorage* FSettingsStorage = nullptr;
    bool FAnsiNistFrontal = false;
    int FRotationAngle = 0;
    bool shown_ = false;
};
