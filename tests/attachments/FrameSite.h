#pragma once

#include "attachments/faAttachments.h"
#include "foundation/dmAccess.h"
#include "tests/attachments/AttachmentSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace test {

class FakeAudioDevice;
class FakeScanner;
class FakeVideoSource;

// The frame with its capture dialogs on the stand-ins of the test devices: a
// scanner "Acme" whose scan gives ScanPicture, a sound device, and an
// attached camera "Cam A". What reaches ShowError is kept, and shown too.
class TestFrame : public TfraAttachments {
    Q_OBJECT

public:
    using TfraAttachments::TfraAttachments;

    QImage ScanPicture;
    FakeScanner* scanner = nullptr;  // of the last dialog made
    FakeAudioDevice* audio = nullptr;
    FakeVideoSource* camera = nullptr;
    QStringList errors;

protected:
    void ShowError(const QString& Message) override;
    std::unique_ptr<TfrmScanImage> CreateScanImage() override;
    std::unique_ptr<TfrmSoundRcr> CreateSoundRcr() override;
    std::unique_ptr<TfrmVideoFrameCapture> CreateVideoFrameCapture() override;
};

// The scripted dialogs, with what runs while a message box is up.
class HookedDialogs : public ScriptedDialogs {
public:
    std::function<void(const core::MessageRequest&)> whileShown;
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        if (whileShown) whileShown(request);
        return ScriptedDialogs::ShowMessage(request);
    }
};

// An attachment site where the test user is logged in at "WS01", the
// scripted dialogs, and a frame shown on the case's attachments as the case
// page shows it, with editing on.
class FrameSite : public AttachmentSite {
public:
    FrameSite();
    ~FrameSite();

    // Reads the list again, as the frame's Refresh does.
    QStringList ListedNames();

    HookedDialogs dialogs;
    std::unique_ptr<TestFrame> frame;

private:
    ScopedDriveTable drives_;  // the attachment site's drives, and the site's as D:
    ScopedProgramFile program_;
    std::unique_ptr<TdtmAccess> access_;
};

// Answers the frame's file dialogs: the files chosen (none: Cancel), and
// what each dialog offered.
class FileDialogs {
public:
    FileDialogs();
    ~FileDialogs();

    QStringList answer;  // native paths, in one folder
    QStringList titles;
    QString offered;  // the file the dialog proposed, native
    int shown = 0;
    std::function<void()> whileOpen;  // after the choice, before the dialog closes
};

// Answers a capture dialog of the class: OK after a picture is taken or a
// recording made (with these comments), or Cancel; records what the dialog
// handed over.
class CaptureAnswers {
public:
    CaptureAnswers(const QString& className, bool ok, TestFrame& frame);
    ~CaptureAnswers();

    QSize pictureSize;     // of the picture handed over
    QByteArray handedOver;  // the JPEG image or the recording
    int shown = 0;
    static inline const QString RecordingName = QStringLiteral("memo");
    static inline const QString RecordingComments = QStringLiteral("Heard at the door");

private:
    QString className_;
};

}  // namespace test
