/*
 * Turns what the user picks into attachments in the frame's store. An action gets its input from a
 * dialog, a capture form or the clipboard, and writes to the store only once the user has accepted
 * it. Files and recordings run inside MoveFile around InOneTransaction, so the progress display
 * encloses the database work. Pictures share AddNamedImage, which asks for a name before it
 * fetches the JPEG bytes, while a web address goes straight to the store.
 */
#include "attachments/faAttachments.h"

#include "attachments/TvVideoSettings.h"
#include "attachments/dmAttachments.h"
#include "attachments/fmScanImage.h"
#include "attachments/fmSoundRcr.h"
#include "attachments/fmVideoFrameCapture.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DialogService.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

// The frame's additions: files, a web address, the clipboard's picture, a
// scan, a recording and a camera picture.

namespace {

// The clipboard's picture is stored at this JPEG quality.
constexpr int ClipboardJPEGQuality = 60;

// The buffer writes into the returned array. A failed write throws, so a partly encoded image
// never reaches the store.
QByteArray EncodedJPEG(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw Exception(QStringLiteral("The image cannot be stored as JPEG: %1")
                            .arg(writer.errorString()));
    return bytes;
}

}  // namespace

std::unique_ptr<TfrmScanImage> TfraAttachments::CreateScanImage() {
    return std::make_unique<TfrmScanImage>(this);
}

std::unique_ptr<TfrmSoundRcr> TfraAttachments::CreateSoundRcr() {
    return std::make_unique<TfrmSoundRcr>(this);
}

std::unique_ptr<TfrmVideoFrameCapture> TfraAttachments::CreateVideoFrameCapture() {
    return std::make_unique<TfrmVideoFrameCapture>(this);
}

// Starting stays outside the try block: if it fails, there is nothing to undo.
void TfraAttachments::InOneTransaction(const std::function<void()>& Work) {
    db::Connection& engine = FdtmAttachments->Connection()->Connection();
    engine.StartTransaction();
    try {
        Work();
        engine.Commit();
    } catch (...) {
        // A failure may already have ended the transaction, so the rollback runs only while one is
        // open.
        if (engine.InTransaction()) engine.Rollback();
        // The list was read inside the transaction and may show its rows.
        try {
            FdtmAttachments->RefreshDataSet();
        } catch (const std::exception&) {
            // If the list cannot be read again, it is closed rather than left showing rows that
            // were undone. This second error is swallowed so that the rethrow below reports the
            // original one.
            FdtmAttachments->qryAttachmentList.Close();
        }
        throw;
    }
}

void TfraAttachments::actAddFromFileExecute() {
    if (!Showing()) return;
    const QStringList files = ChosenFiles(QStringLiteral("File to attach"), "OpenDialog", false);
    if (files.isEmpty()) return;
    AddFiles(AcceptedFiles(files));
    FocusGrid();
}

// Every refusal is shown before the batch takes the site's write lock, so
// that no other user waits while a box is on this user's screen.
QStringList TfraAttachments::AcceptedFiles(const QStringList& FileNames) {
    // Keeps the chosen order and drops only the refused names: of three files with the second too
    // large, the first and third are returned.
    QStringList accepted;
    for (const QString& name : FileNames) {
        const QFileInfo info(os::NativePath(name));
        // A size that cannot be read passes here and fails in the load.
        const qint64 size = info.exists() ? info.size() : -1;
        if (CheckFileSize(name, size))
            accepted << name;
        else
            core::ShowMessage(
                QStringLiteral("[%1] is too large to be added as an attachment.").arg(name));
    }
    return accepted;
}

void TfraAttachments::AddFiles(const QStringList& FileNames) {
    // When every file was refused, no transaction is started.
    if (FileNames.isEmpty()) return;
    TdtmAttachments& store = *FdtmAttachments;
    MoveFile([&] {
        InOneTransaction([&] {
            // One transaction spans the whole batch, so if the third load throws, the first two
            // rows go as well.
            for (const QString& name : FileNames)
                store.LoadAttachmentFromFile(store.CreateAttachmentRecord(), name,
                                             ProgressEvent());
        });
    });
}

void TfraAttachments::actAddURLExecute() {
    if (!Showing()) return;
    QString url;
    if (QueryURL(QStringLiteral("URL"), QStringLiteral("Enter URL"), url))
        FdtmAttachments->AddURLAttachment(url);
    FocusGrid();
}

void TfraAttachments::actAddFromClipboardExecute() {
    if (!Showing()) return;
    // The picture is taken before the name is asked for, so a later change of the clipboard does
    // not affect it.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        ShowInformation(QStringLiteral("No bitmap images are in the clipboard."));
    } else {
        AddNamedImage(QStringLiteral("ClipboardImage.jpg"),
                      QStringLiteral("Enter a filename for the clipboard image attachment."),
                      [&] { return EncodedJPEG(image, ClipboardJPEGQuality); });
    }
    FocusGrid();
}

void TfraAttachments::actAddFromScannerExecute() {
    // The form must live until AddNamedImage returns, because the image is read from it only after
    // the name is accepted.
    const std::unique_ptr<TfrmScanImage> form = CreateScanImage();
    if (ui::ShowModal(*form) != QDialog::Accepted) return;
    AddNamedImage(QStringLiteral("ScannedImage.jpg"),
                  QStringLiteral("Enter a filename for the scanned image attachment."),
                  [&] { return form->JPEGImage(); });
}

void TfraAttachments::actAddFromCameraExecute() {
    // The form hands its settings back as it hides, so they outlive it.
    TTvVideoSettingsSharedIni settings;
    // Locals are destroyed in reverse order, so the form must stay declared after the settings.
    const std::unique_ptr<TfrmVideoFrameCapture> form = CreateVideoFrameCapture();
    form->SetSettingsStorage(&settings);
    if (ui::ShowModal(*form) != QDialog::Accepted) return;
    AddNamedImage(QStringLiteral("CameraImage.jpg"),
                  QStringLiteral("Enter a filename for the captured image attachment."),
                  [&] { return form->JPEGImage(); });
}

void TfraAttachments::actAddAudioExecute() {
    const std::unique_ptr<TfrmSoundRcr> form = CreateSoundRcr();
    if (ui::ShowModal(*form) != QDialog::Accepted) return;
    TdtmAttachments& store = *FdtmAttachments;
    QString key;
    MoveFile([&] {
        InOneTransaction([&] {
            // The key is kept outside the lambdas to find the row afterwards. Row, sound and
            // comments share one transaction, so an exception while posting the comments also
            // takes back the recording.
            key = store.CreateAttachmentRecord();
            if (!store.LoadAttachmentFromFile(key, form->Filename(), ProgressEvent())) return;
            // The load leaves the one-row query on the new row.
            store.qryOneAttachment.Edit();
            store.qryOneAttachment.FieldByName(QStringLiteral("Comments"))
                .SetAsString(form->Comments());
            store.qryOneAttachment.Post();
        });
    });
    // The list is read again first, so that the search for the key runs on current rows.
    store.RefreshDataSet();
    store.LocateAttachment(key);
}

void TfraAttachments::AddNamedImage(const QString& DefaultName, const QString& Prompt,
                                    const std::function<QByteArray()>& JPEGImage) {
    QString name = DefaultName;
    if (AskImageFileName(Prompt, name)) FdtmAttachments->AddImageAttachment(JPEGImage(), name);
}

bool TfraAttachments::AskImageFileName(const QString& Prompt, QString& FileName) {
    // Works on a copy, so cancelling leaves the caller's name unchanged, and a rejected answer is
    // offered again for correction.
    QString name = FileName;
    do {
        if (!QueryFileName(QStringLiteral("Filename"), Prompt, name)) return false;
    } while (FileNameHasInvalidChars(name));
    // The extension is replaced, not appended, to match the JPEG content: "plan.png" and "plan"
    // both become "plan.jpg".
    FileName = ChangeFileExt(name, QStringLiteral(".jpg"));
    return true;
}
