/*
 * Builds the frame on a test site with fake devices and plays the user in its modal dialogs. The
 * frame makes each capture dialog through an overridden factory, which puts a fake device in it. A
 * handler registered under the dialog's class name then works its controls and returns the result
 * to the frame. The handlers, the access module pointer and the workstation name are shared by the
 * whole process, so the destructors here take them back.
 */
#include "tests/attachments/FrameSite.h"

#include "attachments/TvVideoSettings.h"
#include "attachments/dmAttachments.h"
#include "attachments/fmScanImage.h"
#include "attachments/fmSoundRcr.h"
#include "attachments/fmVideoFrameCapture.h"
#include "platform/devices/VideoCapture.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Modal.h"
#include "tests/support/FakeAudioDevice.h"
#include "tests/support/FakeScanner.h"
#include "tests/support/FakeVideoSource.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace test {

void TestFrame::ShowError(const QString& Message) {
    // Kept before it is shown, so the text is recorded even if showing it throws.
    errors << Message;
    TfraAttachments::ShowError(Message);
}

std::unique_ptr<TfrmScanImage> TestFrame::CreateScanImage() {
    auto library = std::make_unique<FakeScanner>();
    library->sources = {{QStringLiteral("fake:0"), QStringLiteral("Acme"), QStringLiteral("Flat")}};
    library->next = {devices::ScanResult::Status::Done, ScanPicture, {}};
    // Taken before the move, which leaves the local pointer empty. The dialog owns the scanner
    // from then on, so this pointer is good while that dialog lives.
    scanner = library.get();
    return std::make_unique<TfrmScanImage>(this, std::move(library));
}

std::unique_ptr<TfrmSoundRcr> TestFrame::CreateSoundRcr() {
    auto device = std::make_unique<FakeAudioDevice>();
    audio = device.get();
    return std::make_unique<TfrmSoundRcr>(this, std::move(device));
}

std::unique_ptr<TfrmVideoFrameCapture> TestFrame::CreateVideoFrameCapture() {
    auto source = std::make_unique<FakeVideoSource>(QStringList{QStringLiteral("Cam A")});
    camera = source.get();
    return std::make_unique<TfrmVideoFrameCapture>(this, std::move(source));
}

// The base class is built first, so both roots are known here. The drive table is in place before
// the body runs, and so the settings and the frame already find their paths through it.
FrameSite::FrameSite()
    : drives_(QStringLiteral("C: fixed %1/c; T: fixed %1/tmp; \\\\srv\\share %1/share; D: fixed %2")
                  .arg(Root(), Site().Root())),
      program_(Site().Root() + QStringLiteral("/Tervala.App/offense")),
      access_(std::make_unique<TdtmAccess>()) {
    os::SetStandInNames({}, QStringLiteral("WS01"));
    dtmAccess = access_.get();
    access_->SetUserName(TestSite::UserName, true);
    // This workstation's camera, upright.
    TTvVideoSettingsSharedIni settings;
    // Loaded first, so that Save writes the other settings back as they were.
    settings.Load();
    // Has to be the name that the fake video source lists, or the dialog would look for a camera
    // that isn't there.
    settings.SetVideoDeviceName(QStringLiteral("Cam A"));
    settings.SetRotationAngle(0);
    settings.Save();

    frame = std::make_unique<TestFrame>();
    frame->SetConnection(&Database());
    frame->SetTableName(QStringLiteral("CaseAttachments"));
    frame->SetUserFKey(UserKey);
    frame->SetAttachedToFKey(CaseNumber);
    frame->resize(760, 420);
    frame->show();
}

FrameSite::~FrameSite() {
    // The frame goes first, while the access module, drives and database it was set up with still
    // exist. Left to the order of the members, it would be destroyed after access_ and drives_.
    frame.reset();
    // Cleared before access_ frees the object, so the global pointer is at no time left dangling.
    dtmAccess = nullptr;
    os::SetStandInNames({}, {});
}

QStringList FrameSite::ListedNames() {
    TdtmAttachments& store = frame->dtmAttachments();
    store.RefreshDataSet();
    const TTvAttachmentInfoList& list = store.AttachmentList();
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->FileName;
    return names;
}

// The handler keeps a pointer to this object, so the object must stay alive while a file dialog
// can open.
FileDialogs::FileDialogs() {
    ui::SetModalHandler(QStringLiteral("QFileDialog"), [this](QDialog& form) {
        auto& dialog = static_cast<QFileDialog&>(form);
        ++shown;
        titles << dialog.windowTitle();
        // Read before the answer changes the selection; empty when the dialog proposes nothing.
        offered = dialog.selectedFiles().value(0);
        // The title and the count are already noted, so a cancelled dialog is recorded too.
        if (answer.isEmpty()) return int(QDialog::Rejected);
        dialog.setDirectory(QFileInfo(answer.constFirst()).absolutePath());
        QStringList quoted;
        // Several files are given as the user would type them, as quoted names with spaces
        // between, such as "a.bin" "b.bin". Bare names are looked up in the dialog's folder, which
        // is why it is set first and why all files must share it.
        for (const QString& file : answer)
            quoted << u'"' + QFileInfo(file).fileName() + u'"';
        dialog.selectFile(answer.size() == 1 ? answer.constFirst() : quoted.join(u' '));
        if (whileOpen) whileOpen();
        return int(QDialog::Accepted);
    });
}

FileDialogs::~FileDialogs() {
    ui::ClearModalHandler(QStringLiteral("QFileDialog"));
}

namespace {

int AnswerScan(TfrmScanImage& form, bool ok, QSize& size, QByteArray& handedOver) {
    form.show();
    // Choosing a scanner opens a second modal dialog from within this one, so its handler must be
    // there before the action. Row 0 is the one source the fake scanner offers.
    ui::SetModalHandler(QStringLiteral("ui::ChoiceDialog"), [](QDialog& dialog) {
        static_cast<ui::ChoiceDialog&>(dialog).lstEntries->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    Trigger(form.actSelectScanner);
    ui::ClearModalHandler(QStringLiteral("ui::ChoiceDialog"));
    Trigger(form.actScan);
    // The picture may arrive after the action returns, and saving before that would hand over
    // nothing.
    EXPECT_TRUE(WaitUntil([&] { return !form.Picture().isNull(); }));
    size = form.Picture().size();
    handedOver = form.JPEGImage();
    Trigger(ok ? form.actSave : form.actCancel);
    return form.result();
}

int AnswerRecorder(TfrmSoundRcr& form, FakeAudioDevice& device, bool ok,
                   QByteArray& handedOver) {
    form.show();
    Click(form.btnRecord);
    // The sound has to come between Record and Stop to be part of the recording.
    device.Feed(QByteArray(4000, '\x80'));
    Click(form.btnStop);
    form.edtFileName->setText(CaptureAnswers::RecordingName);
    form.memComments->setPlainText(CaptureAnswers::RecordingComments);
    Click(ok ? form.btnSave : form.btnCancel);
    // The form gives a path on the test's drives, which is turned into a real one to open it. The
    // file is read here because the frame takes over once this returns.
    QFile recording(os::NativePath(form.Filename()));
    if (ok && recording.open(QIODevice::ReadOnly)) handedOver = recording.readAll();
    return form.result();
}

int AnswerCamera(TfrmVideoFrameCapture& form, bool ok, QSize& size, QByteArray& handedOver) {
    form.show();
    // Freeze needs a running preview to take its picture from.
    EXPECT_TRUE(WaitUntil([&] { return form.Video().Previewing(); }));
    Click(form.btnFreeze);
    size = form.Picture().size();
    handedOver = form.JPEGImage();
    Click(ok ? form.btnSave : form.btnCancel);
    return form.result();
}

}  // namespace

CaptureAnswers::CaptureAnswers(const QString& className, bool ok, TestFrame& frame)
    : className_(className) {
    ui::SetModalHandler(className, [this, ok, &frame](QDialog& form) {
        ++shown;
        if (auto* scan = qobject_cast<TfrmScanImage*>(&form))
            return AnswerScan(*scan, ok, pictureSize, handedOver);
        // The frame's audio pointer is null until it makes a recorder dialog, so it is read when
        // the dialog runs and not when this object is built.
        if (auto* recorder = qobject_cast<TfrmSoundRcr*>(&form))
            return AnswerRecorder(*recorder, *frame.audio, ok, handedOver);
        // What is neither of the two above is taken for the camera dialog without a check, so the
        // class name must be one of these three.
        return AnswerCamera(static_cast<TfrmVideoFrameCapture&>(form), ok, pictureSize,
                            handedOver);
    });
}

CaptureAnswers::~CaptureAnswers() {
    ui::ClearModalHandler(className_);
}

}  // namespace test
