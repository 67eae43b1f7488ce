#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class TTvIPCameraSettings;

// Picks the camera of the camera dialog: the attached devices and the
// agency's IP cameras in one sorted list, the input, size and subtype of an
// attached device, the address and credentials of an IP camera; adds and
// removes IP cameras, which are written on OK.
class TfrmVideoCaptureConfig : public TOrvThemeForm {
    Q_OBJECT

public:
    // The IP cameras are read at once: database errors propagate.
    explicit TfrmVideoCaptureConfig(QWidget* owner = nullptr);

    static inline const QString AddIPCameraEntry = QStringLiteral("<Add IP Camera>");

    QComboBox* VideoDevices() const { return cmbVideoDevice; }
    // The attached devices, one a line: name conflicts are shown, the list
    // is built again and a device chosen.
    void SetVideoDevicesText(const QString& Value);
    int VideoDevice() const;
    void SetVideoDevice(int Index);
    const QString& DeviceName() const { return deviceName_; }
    // Lays out for the device: an IP camera's boxes show its values, so that
    // what they hold is always the chosen camera's.
    void SetDeviceName(const QString& Value);
    QComboBox* VideoInputs() const { return cmbVideoInput; }
    int VideoInput() const;
    void SetVideoInput(int Index);
    QComboBox* VideoSizes() const { return cmbVideoSize; }
    int VideoSize() const;
    void SetVideoSize(int Index);
    QComboBox* VideoSubtypes() const { return cmbVideoSubtype; }
    int VideoSubtype() const;
    void SetVideoSubtype(int Index);
    TTvIPCameraSettings& IPCameras() const { return *ipCameras_; }
    // The chosen device is an IP camera (not marked deleted).
    bool IsIpCamera() const;

    // The 50 ms timer's tick: lays the dialog out once.
    void tmrLayoutTimer();

    void accept() override;
    void reject() override;

    QLabel* lblVideoDevice;
    QComboBox* cmbVideoDevice;
    QWidget* pnlVideo;
    QLabel* lblVideoInput;
    QComboBox* cmbVideoInput;
    QLabel* lblVideoSize;
    QComboBox* cmbVideoSize;
    QLabel* lblVideoSubtype;
    QComboBox* cmbVideoSubtype;
    QWidget* pnlIPCamera;
    QLabel* lblURL;
    QLineEdit* edtURL;
    QLabel* lblUserName;
    QLineEdit* edtUserName;
    QLabel* lblPassword;
    QLineEdit* edtPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnDeleteIPCamera;
    QTimer* tmrLayout;

Q_SIGNALS:
    // The user chose the entry of this index in the device list.
    void OnVideoDeviceChanged(int Index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cmbVideoDeviceChange(int Index);
    void btnDeleteIPCameraClick();
    void BuildDeviceList();
    // Selects the entry without it counting as the user's choice; starts the
    // layout timer.
    void SelectDevice(int Index);
    void SelectDeviceByName(const QString& Name);
    void AskNewCameraName();
    void KeepCameraInfo();
    void LayoutControls();

    TTvIPCameraSettings* ipCameras_;
    QString videoDevicesText_;
    QString deviceName_;
    QString openingDeviceName_;
};
