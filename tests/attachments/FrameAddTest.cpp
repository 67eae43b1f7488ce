/*
 * Runs the attachment frame's add actions on a test site and compares the site's dump, rows and
 * stored bytes before and after. Trigger returns when the add is over, so dialog answers and
 * failure points have to be in place before it, and checks in the middle of an add run from
 * callbacks. The batch tests count site writes or make one fail by its number, and one of them
 * exchanges lines with a child process that writes as a second workstation. The image test walks a
 * table of sources and user answers on one site, where rows pile up from case to case.
 */
#include "attachments/dmAttachments.h"
#include "attachments/faAttachments.h"
#include "platform/db/Connection.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "tests/attachments/FrameSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QProgressBar>
#include <optional>

// What the frame adds arrives whole or not at all, and no other user waits
// behind a box on this user's screen.

namespace {

// Another workstation's writes: arguments the site. "try" writes without
// waiting ("written" or "busy"), "wait" writes waiting for the site's write
// lock ("written"), "end" ends.
int WriteElsewhere(const QStringList& arguments) {
    server::RegisterServerObjects();
    const auto rms = server::SiteFolder(arguments.value(0)).Connect(QStringLiteral("RMS"));
    // The number goes up with each order, refused ones too, so no key comes twice. In the batch
    // test the first "try" writes elsewhere0, the second is refused with elsewhere1, and "wait"
    // writes elsewhere2.
    for (int n = 0;; ++n) {
        const QString order = test::ReceiveLine();
        if (order != QLatin1String("try") && order != QLatin1String("wait")) return 0;
        // One connection serves all orders, so the timeout is set anew each time: 0 gives up at
        // once on a held lock, -1 waits without limit.
        rms->SetLockTimeout(order == QLatin1String("try") ? 0 : -1);
        try {
            // The row goes to another database and table than the frame's CaseAttachments, so it
            // is the lock on the whole site that holds it back, and the names the tests list are
            // not changed by it.
            rms->Execute(QStringLiteral("INSERT INTO SRR_Attachments (UniqueKey) VALUES (:K)"),
                         {{QStringLiteral("K"), QStringLiteral("elsewhere%1").arg(n)}});
            test::SendLine(QStringLiteral("written"));
        } catch (const EDatabaseError&) {
            test::SendLine(QStringLiteral("busy"));
        }
    }
}
// The name picks the routine to run in the child, so it has to match the one given to ChildProcess
// below.
const test::ChildRoutineRegistrar writeElsewhere("write-elsewhere", WriteElsewhere);

const QString TooLarge = QStringLiteral("is too large to be added as an attachment.");

// Sorted by name, so that comparisons don't depend on the order in which the files were stored.
QStringList StoredNames(test::AttachmentSite& site) {
    return site.Site().Rows(QStringLiteral("OFFENSE"),
                            QStringLiteral("SELECT FileName FROM CaseAttachments ORDER BY "
                                           "FileName"));
}

// Finds the row by its name alone, which is enough while each name is stored once; the batch test
// checks the list of names first.
QString KeyOf(test::AttachmentSite& site, const QString& name) {
    return site.Site()
        .Value(QStringLiteral("OFFENSE"),
               QStringLiteral("SELECT UniqueKey FROM CaseAttachments WHERE FileName = :N"),
               {{QStringLiteral("N"), name}})
        .toString();
}

}  // namespace

TEST(AttachmentsFrameBatch, ATooLargeFileIsRefusedBeforeAnyWriteAndTheOthersAreStoredWhole) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    constexpr qint64 Maximum = 600000;  // more than one block
    db::SetMaxBlobSizeForTesting(Maximum);
    // The sizes lie around the limit: 1000 bytes pass, 600001 are refused for one byte too many,
    // and 600000 pass because the limit itself is still allowed.
    const QByteArray first = test::RandomBytes(1000, 1);
    const QByteArray third = test::RandomBytes(Maximum, 3);  // exactly the maximum
    site.WriteFile(QStringLiteral("in/first.bin"), first);
    const QString second = site.WriteFile(QStringLiteral("in/second.bin"),
                                          test::RandomBytes(Maximum + 1, 2));
    site.WriteFile(QStringLiteral("in/third.bin"), third);
    test::FileDialogs files;
    for (const char* name : {"first.bin", "second.bin", "third.bin"})
        files.answer << site.Native(QStringLiteral("in/") + QLatin1String(name));

    test::ChildProcess elsewhere(QStringLiteral("write-elsewhere"), {site.Site().Root()});
    // Zero makes no write fail and starts the count again, so the number read below covers this
    // batch and not the setup of the site.
    db::FailSiteWriteForTesting(0);
    // Stays -1 if the box is never shown, which the check for 0 at the end would then catch.
    int writesBeforeTheBox = -1;
    site.dialogs.whileShown = [&](const core::MessageRequest&) {
        // Read before the child is told to write. The child's "try" doesn't wait, so "written"
        // proves that this process holds no lock at that moment.
        writesBeforeTheBox = db::SiteWritesForTesting();
        elsewhere.WriteLine(QStringLiteral("try"));
        EXPECT_EQ(elsewhere.ReadLine(), QStringLiteral("written")) << "no lock while the box is up";
    };
    site.dialogs.Expect(core::MsgDlgType::Plain, u'[' + second + QStringLiteral("] ") + TooLarge);
    // While the batch writes, another workstation's write waits for it.
    int added = 0;
    frame.SetOnAttachmentAdded([&](QObject*) {
        // The dialog is gone, and its folder's model with it, while the files move.
        EXPECT_TRUE(frame.findChildren<QFileDialog*>().isEmpty());
        // The second file added is third.bin, since second.bin was refused. By then the batch has
        // begun to write and isn't finished, so the child must find the lock taken.
        if (++added != 2) return;
        elsewhere.WriteLine(QStringLiteral("try"));
        EXPECT_EQ(elsewhere.ReadLine(), QStringLiteral("busy"));
        // The reply can't be read here: it comes when the batch lets go of the lock, and the batch
        // can't go on until this callback returns. Reading it now would hang both processes.
        elsewhere.WriteLine(QStringLiteral("wait"));
    });
    const int progressMoves = [&] {
        int moves = 0;
        // Connected before the action is triggered, because the whole batch, with all its
        // progress, runs inside Trigger.
        QObject::connect(frame.pbProgress, &QProgressBar::valueChanged, [&](int) { ++moves; });
        test::Trigger(frame.miAddFromFile);
        return moves;
    }();
    // The reply to "wait", held back until the batch was over. It shows that the other workstation
    // was delayed and not refused.
    EXPECT_EQ(elsewhere.ReadLine(), QStringLiteral("written"));
    elsewhere.WriteLine(QStringLiteral("end"));
    // An exit code of 0 means that the child left its loop on the order to end.
    EXPECT_EQ(elsewhere.Wait(), 0);

    EXPECT_EQ(writesBeforeTheBox, 0);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(StoredNames(site), (QStringList{"first.bin", "third.bin"}));
    // Whole contents are compared, so a missing or misplaced block of the larger file would show.
    EXPECT_EQ(site.Stored(KeyOf(site, QStringLiteral("first.bin"))), first);
    EXPECT_EQ(site.Stored(KeyOf(site, QStringLiteral("third.bin"))), third);
    EXPECT_EQ(site.ListedNames(), (QStringList{"first.bin", "third.bin"}));
    EXPECT_GT(progressMoves, 0);
    EXPECT_FALSE(frame.pnlProgress->isVisible());
    EXPECT_EQ(files.titles, QStringList{QStringLiteral("File to attach")});
}

TEST(AttachmentsFrameBatch, AFailureAtAnyWriteLeavesNoFileOfTheBatchAndNoProgressBox) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    site.AddFile(frame.dtmAttachments(), QStringLiteral("earlier.txt"), "kept");
    site.WriteFile(QStringLiteral("in/a.bin"), test::RandomBytes(520000, 4));
    site.WriteFile(QStringLiteral("in/b.bin"), test::RandomBytes(10, 5));
    test::FileDialogs files;
    files.answer = {site.Native(QStringLiteral("in/a.bin")), site.Native(QStringLiteral("in/b.bin"))};

    // A first batch counts its writes.
    db::FailSiteWriteForTesting(0);
    test::Trigger(frame.miAddFromFile);
    const int writes = db::SiteWritesForTesting();
    // The loop below fails each of these writes in turn. With a count of zero it would not run at
    // all and the test would prove nothing.
    ASSERT_GT(writes, 3);
    // The file stored at the start plus the two of the first batch.
    ASSERT_EQ(frame.RecordCount(), 3);
    // Taken after the first batch, so the loop adds the same two files again on top of their
    // stored copies. The same files need the same number of writes, and so each k up to that
    // number is reached.
    const QStringList before = site.Dump();
    for (int k = 1; k <= writes; ++k) {
        // Set again in each pass, so that k counts from the start of this batch: 1 fails its first
        // write and the last k its final one, when all the others have already been made.
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(test::Trigger(frame.miAddFromFile), EDatabaseError) << k;
        EXPECT_EQ(site.Dump(), before) << k;
        EXPECT_EQ(frame.RecordCount(), 3) << "the list shows no row of the batch, " << k;
        EXPECT_FALSE(frame.pnlProgress->isVisible()) << k;
        // Qt keeps override cursors on a stack, so a null pointer means that a busy cursor set for
        // the batch was taken off again in spite of the exception.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << k;
    }
    // From here a write would succeed, so an unchanged dump proves that Cancel made none.
    db::FailSiteWriteForTesting(0);

    files.answer.clear();  // Cancel
    test::Trigger(frame.miAddFromFile);
    EXPECT_EQ(site.Dump(), before);
}

TEST(AttachmentsFrameBatch, AFileWhoseSizeCannotBeReadFailsTheWholeBatch) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    site.WriteFile(QStringLiteral("in/a.bin"), "a");
    site.WriteFile(QStringLiteral("in/gone.bin"), "gone");
    test::FileDialogs files;
    files.answer = {site.Native(QStringLiteral("in/a.bin")),
                    site.Native(QStringLiteral("in/gone.bin"))};
    // The file has to exist while it is being chosen, so it is removed after the choice and before
    // the dialog returns.
    files.whileOpen = [&] { QFile::remove(site.Native(QStringLiteral("in/gone.bin"))); };
    EXPECT_THROW(test::Trigger(frame.miAddFromFile), Exception);
    // The readable a.bin comes first in the choice, and still no row of it may remain.
    EXPECT_TRUE(site.Dump().isEmpty());
    EXPECT_EQ(frame.RecordCount(), 0);
}

namespace {

enum class Source { Clipboard, Scanner, Camera, Recorder };

// One reply to the filename prompt: the button as the number of a ModalResult, and the text typed.
struct NameAnswer {
    int result;
    QString text;
};

// Builds the bytes expected for a clipboard picture. They can be compared one by one because the
// same picture, encoder and quality give the same output.
QByteArray JPEG(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

}  // namespace

TEST(AttachmentsFrameImages, EachSourceStoresWhatTheUserKeepsUnderAJpgName) {
    test::FrameSite site;
    test::TestFrame& frame = *site.frame;
    QImage clipboardPicture(40, 30, QImage::Format_RGB32);
    clipboardPicture.fill(Qt::darkGreen);
    // Has to be set before the scan dialog opens, as the picture is copied into the fake scanner
    // when that dialog is made.
    frame.ScanPicture = QImage(50, 20, QImage::Format_RGB32);
    frame.ScanPicture.fill(Qt::darkCyan);
    const int OK = int(core::ModalResult::OK);
    const int Cancel = int(core::ModalResult::Cancel);
    const QString slash = QStringLiteral("a/b");
    // A name with a slash brings an error and a second prompt, so those cases hold two answers.
    // There "a/b" is refused, then "photo.png" is taken and stored as "photo.jpg", its extension
    // changed to fit the JPEG data.
    const struct {
        const char* name;
        Source source;
        bool dialogOK;
        std::vector<NameAnswer> answers;
        QString stored;  // empty: nothing
    } cases[] = {
        {"clipboard, named", Source::Clipboard, true, {{OK, "photo.jpg"}}, "photo.jpg"},
        {"clipboard, cancelled", Source::Clipboard, true, {{Cancel, ""}}, ""},
        {"clipboard, a slash then png", Source::Clipboard, true, {{OK, slash}, {OK, "photo.png"}},
         "photo.jpg"},
        {"scanner, cancelled dialog", Source::Scanner, false, {}, ""},
        {"scanner, named", Source::Scanner, true, {{OK, "photo.jpg"}}, "photo.jpg"},
        {"scanner, name cancelled", Source::Scanner, true, {{Cancel, ""}}, ""},
        {"scanner, a slash then png", Source::Scanner, true, {{OK, slash}, {OK, "photo.png"}},
         "photo.jpg"},
        {"camera, cancelled dialog", Source::Camera, false, {}, ""},
        {"camera, named", Source::Camera, true, {{OK, "photo.jpg"}}, "photo.jpg"},
        {"camera, name cancelled", Source::Camera, true, {{Cancel, ""}}, ""},
        {"camera, a slash then png", Source::Camera, true, {{OK, slash}, {OK, "photo.png"}},
         "photo.jpg"},
        {"recorder, cancelled", Source::Recorder, false, {}, ""},
        {"recorder, kept", Source::Recorder, true, {}, "memo.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since rows of earlier cases stay. Several cases store a
        // photo.jpg, so equal names have to live side by side.
        const QStringList before = site.Dump();
        // The clipboard opens no capture dialog and falls through to the last name; the count of
        // dialogs shown must then be 0.
        const char* className = c.source == Source::Scanner  ? "TfrmScanImage"
                                : c.source == Source::Camera ? "TfrmVideoFrameCapture"
                                                             : "TfrmSoundRcr";
        test::CaptureAnswers capture(QLatin1String(className), c.dialogOK, frame);
        const QString prompt =
            c.source == Source::Clipboard ? QStringLiteral("the clipboard image attachment.")
            : c.source == Source::Scanner ? QStringLiteral("the scanned image attachment.")
                                          : QStringLiteral("the captured image attachment.");
        // Queued in the order in which the user meets them: the prompt, then the error its answer
        // causes, then the next prompt.
        for (const NameAnswer& answer : c.answers) {
            site.dialogs.ExpectInput(prompt, answer.result, answer.text);
            if (answer.text.contains(u'/'))
                site.dialogs.Expect(core::MsgDlgType::Error,
                                    QStringLiteral("A filename cannot contain"));
        }
        // The list of tasks grows over all cases, so this is the index of the first prompt of this
        // one.
        const std::size_t asked = site.dialogs.Tasks().size();
        switch (c.source) {
            case Source::Clipboard:
                QGuiApplication::clipboard()->setImage(clipboardPicture);
                test::Trigger(frame.miAddFromClipboard);
                break;
            case Source::Scanner:
                test::Trigger(frame.miAddFromScanner);
                break;
            case Source::Camera:
                test::Trigger(frame.miAddFromCamera);
                break;
            case Source::Recorder:
                test::Trigger(frame.miAddAudio);
                break;
        }
        EXPECT_EQ(site.dialogs.Withdraw(), 0u);
        EXPECT_EQ(capture.shown, c.source == Source::Clipboard ? 0 : 1);
        // Without a prompt there is no task at that index, so cases with no answers must skip
        // this.
        if (!c.answers.empty()) {
            const QString offered = site.dialogs.Tasks().at(asked).input->text;
            EXPECT_EQ(offered, c.source == Source::Clipboard ? QStringLiteral("ClipboardImage.jpg")
                               : c.source == Source::Scanner ? QStringLiteral("ScannedImage.jpg")
                                                             : QStringLiteral("CameraImage.jpg"));
            EXPECT_EQ(site.dialogs.Tasks().at(asked).title, QStringLiteral("Filename"));
        }
        if (c.stored.isEmpty()) {
            EXPECT_EQ(site.Dump(), before);
            continue;
        }
        ASSERT_EQ(site.Dump().size(), before.size() + 1);
        const TTvAttachmentInfo& row = frame.dtmAttachments().CurrentAttachment();
        EXPECT_EQ(row.FileName, c.stored) << "the list is on the new row";
        EXPECT_EQ(row.AddedByFKey, test::AttachmentSite::UserKey);
        const QByteArray bytes = site.Stored(row.UniqueKey);
        switch (c.source) {
            case Source::Clipboard:
                // The frame encodes the clipboard picture itself, at quality 60. Pictures from the
                // scanner and the camera arrive as JPEG and must be stored byte for byte, not
                // encoded again.
                EXPECT_EQ(bytes, JPEG(clipboardPicture, 60));
                EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), clipboardPicture.size());
                break;
            case Source::Scanner:
            case Source::Camera:
                EXPECT_EQ(bytes, capture.handedOver);
                EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), capture.pictureSize);
                // A null picture and a failed decode both have the size 0 by 0, so the comparison
                // above would hold for them too.
                EXPECT_FALSE(capture.pictureSize.isEmpty());
                break;
            case Source::Recorder:
                EXPECT_EQ(bytes, capture.handedOver);
                EXPECT_EQ(row.Comments, test::CaptureAnswers::RecordingComments);
                break;
        }
        site.dialogs.Withdraw();
    }

    // The picture of the clipboard cases is still there and would otherwise be added once more.
    QGuiApplication::clipboard()->clear();
    const QStringList before = site.Dump();
    site.dialogs.Expect(core::MsgDlgType::Information,
                        QStringLiteral("No bitmap images are in the clipboard."));
    test::Trigger(frame.miAddFromClipboard);
    EXPECT_EQ(site.Dump(), before);
}
