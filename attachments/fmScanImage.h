#pragma once

#include "foundation/utThemeSupport.h"
#include "platform/core/DialogService.h"
#include "platform/devices/Scanner.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace ui {
class PictureView;
}

// Scans one page from a scanner the user picks, shows it, copies, prints or
// clears it, and hands it back as a JPEG image when closed with OK. The
// scanner library starts with the form and shuts down with it; a scan runs
// while the form keeps answering, and Cancel stops it.
class TfrmScanImage : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmScanImage(QWidget* owner = nullptr,
                           std::unique_ptr<devices::IScanner> scanner = devices::MakeSaneScanner());
    ~TfrmScanImage() override;

    // The picture as JPEG bytes (quality 90); empty without a picture.
    QByteArray JPEGImage() const;
    const QImage& Picture() const;

    void reject() override;

    QToolBar* ToolBar1;
    QToolButton* btnOptions;
    ui::PictureView* imgScan;
    QMenu* pmOptions;
    QMenu* mnuPrintImage;
    QAction* actSelectScanner;
    QAction* actScan;
    QAction* actPrintPortrait;
    QAction* actPrintLandscape;
    QAction* actCenter;
    QAction* actBestFit;
    QAction* actCancel;
    QAction* actSave;
    QAction* actCopy;
    QAction* actClear;
    // In the menu, hidden and disabled.
    QAction* actPanZoom;
    QAction* actZoomIn;
    QAction* actZoomOut;
    QAction* actRestZoom;
    QAction* actCut;
    QAction* actPaste;
    QAction* actUndo;
    QAction* actRotate90;
    QAction* actRotate180;

private:
    void actSelectScannerExecute();
    void actScanExecute();
    void actPrintPortraitExecute();
    void actPrintLandscapeExecute();
    void actCenterExecute();
    void actBestFitExecute();
    void actCancelExecute();
    void actSaveExecute();
    void actCopyExecute();
    void actClearExecute();
    void TwainAcquire(const devices::ScanResult& result);
    void PrintImage(QPageLayout::Orientation orientation);
    void SetCaption();
    void UpdateActions();
    void SetPicture(const QImage& picture);

    std::unique_ptr<devices::IScanner> FTwain;
    QList<devices::ScannerSource> sources_;
    int FSelectedSource = -1;
    std::optional<core::HourglassGuard> scanning_;
};
