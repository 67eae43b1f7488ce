/*
 * Drives a scanner through one form: the user picks a source and starts a scan, and the picture
 * that comes back can be copied, printed, cleared or handed to the caller. A scan is asynchronous:
 * actScanExecute opens the source and starts it, and TwainAcquire takes the result when the
 * scanner raises ScanEnded. FSelectedSource indexes sources_, a negative value meaning no scanner,
 * and a null image means no picture. UpdateActions derives the enabled actions from these and from
 * the scanner's state, so it has to run after a change to them.
 */
#include "attachments/fmScanImage.h"

#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/DocumentFolder.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PictureView.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

namespace {

void ErrorBox(const QString& text) {
    core::MessageDlg(text, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

QString NotInstalled() {
    return QStringLiteral("TWAIN is not installed.");
}

}  // namespace

TfrmScanImage::TfrmScanImage(QWidget* owner, std::unique_ptr<devices::IScanner> scanner)
    : TOrvThemeForm(owner), FTwain(std::move(scanner)) {
    setObjectName(QStringLiteral("frmScanImage"));
    // The member comes in by reference because the header gives the action pointers no initial
    // value; it is set here before it is used. A null execute leaves triggered unconnected, as for
    // the hidden actions.
    const auto action = [this](QAction*& member, const char* name, const QString& caption,
                               void (TfrmScanImage::*execute)()) {
        member = new QAction(caption, this);
        member->setObjectName(QLatin1String(name));
        if (execute) connect(member, &QAction::triggered, this, execute);
    };
    action(actSelectScanner, "actSelectScanner", QStringLiteral("Select Scanner"),
           &TfrmScanImage::actSelectScannerExecute);
    action(actScan, "actScan", QStringLiteral("Scan Image"), &TfrmScanImage::actScanExecute);
    action(actPrintPortrait, "actPrintPortrait", QStringLiteral("Portrait"),
           &TfrmScanImage::actPrintPortraitExecute);
    action(actPrintLandscape, "actPrintLandscape", QStringLiteral("Landscape"),
           &TfrmScanImage::actPrintLandscapeExecute);
    action(actCenter, "actCenter", QStringLiteral("Center"), &TfrmScanImage::actCenterExecute);
    action(actBestFit, "actBestFit", QStringLiteral("Best Fit"), &TfrmScanImage::actBestFitExecute);
    action(actCancel, "actCancel", QStringLiteral("Cancel"), &TfrmScanImage::actCancelExecute);
    action(actSave, "actSave", QStringLiteral("&Save Image"), &TfrmScanImage::actSaveExecute);
    action(actCopy, "actCopy", QStringLiteral("Copy Picture to Clipboard"),
           &TfrmScanImage::actCopyExecute);
    action(actClear, "actClear", QStringLiteral("Clear the Current Image"),
           &TfrmScanImage::actClearExecute);
    action(actPanZoom, "actPanZoom", QStringLiteral("Pan Zoom"), nullptr);
    action(actZoomIn, "actZoomIn", QStringLiteral("Zoom In"), nullptr);
    action(actZoomOut, "actZoomOut", QStringLiteral("Zoom Out"), nullptr);
    action(actRestZoom, "actRestZoom", QStringLiteral("Rest Zoom"), nullptr);
    action(actCut, "actCut", QStringLiteral("Cut"), nullptr);
    action(actPaste, "actPaste", QStringLiteral("Paste"), nullptr);
    action(actUndo, "actUndo", QStringLiteral("Undo"), nullptr);
    action(actRotate90, "actRotate90", QStringLiteral("Rotate 90"), nullptr);
    action(actRotate180, "actRotate180", QStringLiteral("Rotate 180"), nullptr);
    // setChecked emits toggled but not triggered, so the connected slots do not run here, where
    // imgScan has not been made yet.
    for (QAction* a : {actCenter, actBestFit}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    pmOptions = new QMenu(this);
    pmOptions->setObjectName(QStringLiteral("pmOptions"));
    pmOptions->addAction(actSelectScanner);
    pmOptions->addSeparator();
    pmOptions->addAction(actScan);
    mnuPrintImage = pmOptions->addMenu(QStringLiteral("Print Image"));
    mnuPrintImage->setObjectName(QStringLiteral("mnuPrintImage"));
    mnuPrintImage->addAction(actPrintPortrait);
    mnuPrintImage->addAction(actPrintLandscape);
    pmOptions->addSeparator();
    pmOptions->addAction(actCenter);
    pmOptions->addAction(actBestFit);
    for (QAction* a : {actPanZoom, actZoomIn, actZoomOut, actRestZoom, actCut, actPaste, actUndo,
                       actRotate90, actRotate180}) {
        pmOptions->addAction(a);
        a->setVisible(false);
        a->setEnabled(false);
    }

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnOptions = new QToolButton(this);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    btnOptions->setText(QStringLiteral("Scanning Options..."));
    btnOptions->setMenu(pmOptions);
    // A single click opens the menu, since the button has no action of its own to run.
    btnOptions->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(btnOptions);
    ToolBar1->addSeparator();
    // The tool bar shows the actions under shorter captions.
    actCopy->setIconText(QStringLiteral("Copy to Clipboard"));
    actClear->setIconText(QStringLiteral("Clear Image"));
    ToolBar1->addAction(actCopy);
    ToolBar1->addAction(actClear);
    ToolBar1->addSeparator();
    ToolBar1->addAction(actSave);
    ToolBar1->addAction(actCancel);

    imgScan = new ui::PictureView(this);
    imgScan->setObjectName(QStringLiteral("imgScan"));
    // Must agree with the initial check marks of actCenter and actBestFit, or the menu would
    // misreport the view until the first click.
    imgScan->SetCenter(true);
    imgScan->SetProportional(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(imgScan, 1);
    setFixedSize(800, 600);

    // The scanner is dereferenced from here on, so a null one must not be passed in.
    connect(FTwain.get(), &devices::IScanner::ScanEnded, this, &TfrmScanImage::TwainAcquire);
    // UpdateActions asks both FTwain and imgScan, so it can run only after they are in place. With
    // no source and no picture yet, Scan, Save, Copy, Clear and the print actions start disabled.
    SetCaption();
    UpdateActions();
}

// The scanner goes first: its library shuts down with the form.
TfrmScanImage::~TfrmScanImage() = default;

QByteArray TfrmScanImage::JPEGImage() const {
    return imgScan->JPEG();
}

const QImage& TfrmScanImage::Picture() const {
    return imgScan->Picture();
}

// Shows NONE twice unless the index falls inside sources_. Both values go into one arg call, so a
// "%2" inside a vendor name is not taken for a placeholder.
void TfrmScanImage::SetCaption() {
    const bool chosen = FSelectedSource >= 0 && FSelectedSource < sources_.size();
    const QString none = QStringLiteral("NONE");
    setWindowTitle(QStringLiteral("Scan Image - [ Selected Scanner: %1 - Model: %2 ]")
                       .arg(chosen ? sources_[FSelectedSource].vendor : none,
                            chosen ? sources_[FSelectedSource].model : none));
}

// Copying and printing need just a picture and stay available during a scan, because the last
// picture is kept until a new one replaces it. Selecting, scanning, saving and clearing wait until
// the scan has ended.
void TfrmScanImage::UpdateActions() {
    const bool scanning = FTwain->Scanning();
    const bool picture = !Picture().isNull();
    actSelectScanner->setEnabled(!scanning);
    actScan->setEnabled(FSelectedSource >= 0 && !scanning);
    actSave->setEnabled(picture && !scanning);
    actCopy->setEnabled(picture);
    actClear->setEnabled(picture && !scanning);
    mnuPrintImage->setEnabled(picture);
    actPrintPortrait->setEnabled(picture);
    actPrintLandscape->setEnabled(picture);
}

// Changes of the picture go through here, so that the actions that depend on one follow at once.
void TfrmScanImage::SetPicture(const QImage& picture) {
    imgScan->SetPicture(picture);
    UpdateActions();
}

void TfrmScanImage::actSelectScannerExecute() {
    if (!FTwain->Loaded()) {
        ErrorBox(NotInstalled());
        return;
    }
    // A library that fails while listing leaves no scanner chosen.
    try {
        sources_ = FTwain->Sources();
        QStringList entries;
        for (const devices::ScannerSource& source : sources_)
            entries << QStringLiteral("%1 %2 (%3)").arg(source.vendor, source.model, source.name);
        // With no scanner chosen, -1 becomes 0 and the first entry is preselected. The result is
        // an index into the sources_ just listed; a negative one counts as no scanner, giving NONE
        // in the caption and a disabled Scan.
        FSelectedSource =
            ui::ChooseFromList(QStringLiteral("Select Scanner"), QStringLiteral("Sources:"),
                               entries, qMax(FSelectedSource, 0), this);
    } catch (const std::exception&) {
        sources_.clear();
        FSelectedSource = -1;
    }
    SetCaption();
    UpdateActions();
}

void TfrmScanImage::actScanExecute() {
    if (!FTwain->Loaded()) {
        ErrorBox(NotInstalled());
        return;
    }
    // Relies on UpdateActions having enabled Scan only while FSelectedSource is not negative; a
    // new caller of this method must make sure of that itself.
    const devices::ScannerSource& source = sources_[FSelectedSource];
    if (!FTwain->Open(source.name)) {
        ErrorBox(QStringLiteral("The source \"%1\" could not be loaded").arg(source.model));
        return;
    }
    // Set before StartScan, so that a ScanEnded raised at once finds the guard to release; set
    // afterwards, it would outlast the scan.
    scanning_.emplace();
    FTwain->StartScan();
    UpdateActions();
}

// Releases the guard first, so that it is not held while the error box waits for the user. A
// cancelled or failed scan keeps the previous picture.
void TfrmScanImage::TwainAcquire(const devices::ScanResult& result) {
    scanning_.reset();
    switch (result.status) {
        case devices::ScanResult::Status::Done:
            SetPicture(result.image);  // one scan, one picture: it replaces the last
            break;
        case devices::ScanResult::Status::Cancelled:
            break;
        case devices::ScanResult::Status::Failed:
            ErrorBox(result.error);
            break;
    }
    UpdateActions();
}

void TfrmScanImage::actPrintPortraitExecute() {
    PrintImage(QPageLayout::Portrait);
}

void TfrmScanImage::actPrintLandscapeExecute() {
    PrintImage(QPageLayout::Landscape);
}

void TfrmScanImage::PrintImage(QPageLayout::Orientation orientation) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    ui::StartPrintToFileInDocumentFolder(dialog);
    if (ui::ShowModal(dialog) != QDialog::Accepted) return;
    // A file name is set only when printing to a file; its folder is then remembered for later
    // dialogs.
    if (!printer.outputFileName().isEmpty()) ui::KeepDocumentFolder(printer.outputFileName());
    // Comes after the dialog, so the menu's choice wins over the orientation picked there, and
    // before begin, because the viewport read below depends on it.
    printer.setPageOrientation(orientation);
    printer.setDocName(QStringLiteral("Scanned Image"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        ErrorBox(QStringLiteral("The printer could not start the job \"Scanned Image\"."));
        return;
    }
    // The printable area, the picture scaled into it with its proportions kept, centred.
    const QRect area = painter.viewport();
    // A picture of 1000 x 2000 in an area of 3000 x 4000 becomes 2000 x 4000, drawn 500 from the
    // left edge and 0 from the top.
    const QSize size = Picture().size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                   area.y() + (area.height() - size.height()) / 2),
                            size),
                      Picture());
    // Checked while the painter is still active, since end would complete the job that abort is to
    // drop.
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        ErrorBox(QStringLiteral("The printer failed while printing \"Scanned Image\"."));
        return;
    }
    painter.end();
}

void TfrmScanImage::actCenterExecute() {
    // The action has already flipped its check mark when triggered arrives, so this is the new
    // state.
    imgScan->SetCenter(actCenter->isChecked());
}

void TfrmScanImage::actBestFitExecute() {
    imgScan->SetProportional(actBestFit->isChecked());
}

void TfrmScanImage::actCancelExecute() {
    reject();
}

// QDialog also comes here for Esc and for closing the window, so both stop a scan just as the
// button does. TwainAcquire does not close the form afterwards; a second Cancel is needed for
// that.
void TfrmScanImage::reject() {
    // Cancel stops a running scan first; the form stays until it has ended.
    if (FTwain->Scanning()) {
        FTwain->Cancel();
        return;
    }
    TOrvThemeForm::reject();
}

void TfrmScanImage::actSaveExecute() {
    // Writes nothing: the caller reads JPEGImage or Picture after the form has closed with
    // Accepted.
    accept();
}

void TfrmScanImage::actCopyExecute() {
    QGuiApplication::clipboard()->setImage(Picture());
}

void TfrmScanImage::actClearExecute() {
    SetPicture(QImage());
}
