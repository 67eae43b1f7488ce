/*
 * Exercises TfrmSoundRcr by clicking its buttons and then reading the wave files it leaves on
 * disk, so the checks rest on stored samples as well as on what the form displays. Where a
 * FakeAudioDevice stands in, the test feeds the samples, ends the playback and looks at the calls
 * the form made; the last test records and plays through a PulseAudio server. A RecorderFolder has
 * to exist before the form, as it maps the drives on which the form keeps its working folder, and
 * expected message boxes are announced before the click that raises them.
 */
#include "attachments/fmSoundRcr.h"

#include "attachments/utFileUtils.h"
#include "platform/core/DateTime.h"
#include "platform/devices/WaveFile.h"
#include "platform/os/Paths.h"
#include "platform/ui/Modal.h"
#include "tests/support/FakeAudioDevice.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

// The sound recorder with a stand-in device whose samples the test feeds,
// and with a PulseAudio daemon of the test's own.

namespace {

constexpr int WaitMs = 30000;

// The user's temporary folder on drive T: of the test's own, and the user's
// documents on drive D:.
class RecorderFolder {
public:
    // Both the desktop and the drive table need the folder's path, so tree_ has to be declared
    // first. T: leads to its tmp and D: to its docs folder, and drive paths from the form turn
    // into real ones through os::NativePath.
    RecorderFolder()
        : desktop_(tree_.Path()),
          drives_(QStringLiteral("T: fixed %1/tmp;D: fixed %1/docs").arg(tree_.Path())) {
        tree_.MakeFolder(QStringLiteral("docs"));
    }
    // A file of the documents' folder, made with those bytes.
    QString Document(const QString& name, const QByteArray& contents) {
        return tree_.WriteFile(QStringLiteral("docs/") + name, contents);
    }
    QString Documents() const { return tree_.Path() + QStringLiteral("/docs"); }

private:
    test::TempTree tree_;
    test::FakeDesktop desktop_;
    test::ScopedDriveTable drives_;
};

// A form on a stand-in device, and the device.
struct FakeRecorder {
    FakeRecorder() : FakeRecorder(std::make_unique<test::FakeAudioDevice>()) {}
    // The reference is bound before the pointer moves into the form; with form declared above
    // device, audio would already be empty.
    explicit FakeRecorder(std::unique_ptr<test::FakeAudioDevice> audio)
        : device(*audio), form(nullptr, std::move(audio)) {}

    // Opens the working file anew on each call, so it counts what has reached the disk, also in
    // the middle of a recording.
    qint64 Samples() const {
        return devices::WaveFile(os::NativePath(form.WorkingFile())).Samples();
    }
    // The buttons enabled, in the form's order.
    QStringList Enabled() const {
        QStringList enabled;
        for (QPushButton* button : {form.btnRecord, form.btnAppend, form.btnPlay, form.btnPause,
                                    form.btnStop, form.btnClear, form.btnSave, form.btnCancel})
            if (button->isEnabled()) enabled << button->text();
        return enabled;
    }
    // One byte is one sample here, and 0x80 is silence in unsigned 8-bit sound. Starts a new
    // recording and leaves the form stopped.
    void Record(int samples) {
        test::Click(form.btnRecord);
        device.Feed(QByteArray(samples, '\x80'));
        test::Click(form.btnStop);
    }

    test::FakeAudioDevice& device;
    TfrmSoundRcr form;
};

}  // namespace

TEST(SoundRecorder, TheBlankRecordingIsTheProgramsResource) {
    // The leading colon reads from the resources built into the program, so a missing one is
    // caught by the open, before the bytes are compared.
    QFile blank(QStringLiteral(":/attachments/BlankWave"));
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    EXPECT_EQ(blank.readAll().toHex(),
              "524946463200000057415645666d74201200000001000100225600002256000001000800000066616374"
              "04000000000000006461746100000000");
}

TEST(SoundRecorder, TheTimeReadsInRoundedMinutesAndSeconds) {
    // Rounding comes before the split into minutes and seconds: 59500 ms becomes 60 s and reads
    // 01:00, not 00:60, while 499 ms falls to 0 and 500 rises to 1.
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00"},      {499, "00:00"},     {500, "00:01"}, {59500, "01:00"},
        {125000, "02:05"}, {6000000, "00:00"},  // a hundred minutes: the last two digits
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(RecorderTimeText(ms), QLatin1String(text)) << ms;
}

TEST(SoundRecorder, TheButtonsFollowEachStep) {
    RecorderFolder folder;
    test::ScriptedDialogs dialogs;
    FakeRecorder recorder;
    TfrmSoundRcr& form = recorder.form;
    EXPECT_EQ(recorder.Enabled(), (QStringList{"Record", "Cancel"}));
    EXPECT_FALSE(form.btnOpen->isVisible() || form.UseDialogs());
    EXPECT_EQ(form.tmrPosition->interval(), 40);

    const QString AfterStop = QStringLiteral("Record Append Play Clear Save Cancel");
    // Steps run in order on one form and each starts from the state the previous one left, so they
    // cannot be reordered. calls lists what the device was asked during that step alone, and
    // samples what the working file holds after it.
    const struct {
        const char* step;
        std::function<void()> act;
        QString enabled;
        QStringList calls;
        qint64 samples;
    } steps[] = {
        {"record",
         [&] { test::Click(form.btnRecord); },
         QStringLiteral("Stop Save Cancel"),
         {"record"},
         0},
        {"samples come",
         [&] { recorder.device.Feed(QByteArray(44100, '\x90')); },
         QStringLiteral("Stop Save Cancel"),
         {},
         44100},
        {"stop", [&] { test::Click(form.btnStop); }, AfterStop, {"stop recording"}, 44100},
        {"play",
         [&] { test::Click(form.btnPlay); },
         QStringLiteral("Pause Stop Save Cancel"),
         {"play 44100"},
         44100},
        {"pause",
         [&] {
             // Half of the 44100 samples, one second at 22050 Hz. For the device a pause is a
             // plain stop; the form keeps the place.
             recorder.device.SetPlayed(22050);
             test::Click(form.btnPause);
         },
         QStringLiteral("Play Stop Save Cancel"),
         {"stop playing"},
         44100},
        {"play on from the pause",
         [&] {
             // The slider counts milliseconds, so it settles at 1000. Resuming then hands the
             // device only the rest, 44100 - 22050 = 22050 samples. A failed ASSERT_TRUE leaves
             // just this lambda, and the loop's checks still run.
             ASSERT_TRUE(test::WaitUntil([&] { return form.tbPosition->value() == 1000; }));
             test::Click(form.btnPlay);
         },
         QStringLiteral("Pause Stop Save Cancel"),
         {"play 22050"},
         44100},
        {"the end of the playback", [&] { recorder.device.EndPlayback(); }, AfterStop, {}, 44100},
        {"append",
         [&] {
             // Appending adds to the file instead of starting over: 44100 + 11025 = 55125.
             test::Click(form.btnAppend);
             recorder.device.Feed(QByteArray(11025, '\x70'));
         },
         QStringLiteral("Stop Save Cancel"),
         {"record"},
         55125},
        {"stop", [&] { test::Click(form.btnStop); }, AfterStop, {"stop recording"}, 55125},
        {"clear", [&] { test::Click(form.btnClear); }, QStringLiteral("Record Cancel"), {}, 0},
    };
    for (const auto& s : steps) {
        recorder.device.calls.clear();
        s.act();
        EXPECT_EQ(recorder.Enabled().join(u' '), s.enabled) << s.step;
        EXPECT_EQ(recorder.device.calls, s.calls) << s.step;
        EXPECT_EQ(recorder.Samples(), s.samples) << s.step;
    }
    // The length read-out follows the recording at the timer's next tick.
    recorder.Record(59500 * 22050 / 1000);
    // 59500 * 22050 / 1000 is 1311975 samples, or 59.5 seconds: the label rounds it up to a minute
    // while the slider below keeps the exact 59500 ms.
    ASSERT_TRUE(test::WaitUntil([&] { return form.lblLength->text() == QLatin1String("01:00"); }));
    EXPECT_EQ(form.lblPosition->text(), QStringLiteral("00:00"));
    EXPECT_EQ(form.tbPosition->maximum(), 59500);
}

TEST(SoundRecorder, SavingNamesTheRecordingInItsFolderOrStaysOpen) {
    RecorderFolder folder;
    using core::MsgDlgType;
    const struct {
        const char* name;
        const char* file;     // in the working folder; none: the form stays open
        const char* message;  // the box shown, if any
        MsgDlgType type;
    } cases[] = {
        {"AudioFile.wav", "AudioFile.wav", nullptr, MsgDlgType::Plain},
        {"memo", "memo.wav", nullptr, MsgDlgType::Plain},
        {"memo.mp3", "memo.wav", nullptr, MsgDlgType::Plain},
        {"a/b", nullptr, "A filename cannot contain any of the following characters",
         MsgDlgType::Error},
        {"taken", nullptr, "Unable to save the audio file. \n\rPlease check the filename.",
         MsgDlgType::Warning},
    };
    // Each name gets a new form and recording, since a successful save ends the dialog and can
    // move the working file.
    for (const auto& c : cases) {
        test::ScriptedDialogs dialogs;
        FakeRecorder recorder;
        TfrmSoundRcr& form = recorder.form;
        recorder.Record(100);
        // A folder in the way makes the move fail.
        QDir(os::NativePath(form.Filepath())).mkdir(QStringLiteral("taken.wav"));
        // The form makes the extension .wav itself: memo and memo.mp3 both end as memo.wav, and
        // taken meets the folder taken.wav made above.
        form.edtFileName->setText(QLatin1String(c.name));
        if (c.message) dialogs.Expect(c.type, QLatin1String(c.message));
        test::Click(form.btnSave);
        if (!c.file) {
            EXPECT_EQ(form.result(), 0) << c.name;
            // A refused save must not cost the user the recording, so the working file has to be
            // there still.
            EXPECT_TRUE(QFile::exists(os::NativePath(form.WorkingFile()))) << c.name;
            continue;
        }
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << c.name;
        EXPECT_EQ(form.Filename(), form.Filepath() + QLatin1String(c.file));
        const QString saved = os::NativePath(form.Filename());
        EXPECT_EQ(devices::WaveFile(saved).Samples(), 100) << c.name;
        // The working file is AudioFile.wav itself, so saving under that name leaves it in place;
        // under another name it is gone, since the save moves it.
        EXPECT_EQ(QFile::exists(os::NativePath(form.WorkingFile())),
                  QLatin1String(c.file) == QLatin1String("AudioFile.wav"))
            << "moved, not copied: " << c.name;
    }
}

TEST(SoundRecorder, EachFormHasItsOwnRecordingAndFolder) {
    RecorderFolder folder;
    test::ScriptedDialogs dialogs;
    const TDateTime now = EncodeDate(2026, 3, 14) + EncodeTime(9, 26, 53, 589);
    // The folder's number comes from the clock when the form is made, so the clock is set first.
    // The number counts millionths of a day, about 0.09 seconds each, so two forms can easily meet
    // on one.
    test::ScopedClock clock(now);
    const QString expected =
        GetTempFolder(true) +
        QStringLiteral("Audio%1\\").arg(static_cast<qint64>(std::trunc(now * 1000000)));
    QString first;
    {
        FakeRecorder recorder;
        first = recorder.form.Filepath();
        EXPECT_EQ(first, expected);
        recorder.Record(10);
        EXPECT_TRUE(recorder.form.btnSave->isEnabled());
        // The same moment: the next number.
        FakeRecorder second;
        EXPECT_EQ(
            second.form.Filepath(),
            GetTempFolder(true) + QStringLiteral("Audio%1\\")
                                      .arg(static_cast<qint64>(std::trunc(now * 1000000)) + 1));
        second.form.edtFileName->setText(QStringLiteral("memo"));
        EXPECT_FALSE(second.form.btnSave->isEnabled()) << "no recording of its own yet";
    }
    EXPECT_FALSE(QFileInfo::exists(os::NativePath(first))) << "the folder goes with the form";
}

namespace {

// Answers the open and save dialogs as the test says: the file chosen, or
// none for Cancel; and what each dialog offered.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs() {
        ui::SetModalHandler(QStringLiteral("QFileDialog"), [this](QDialog& form) {
            auto& dialog = static_cast<QFileDialog&>(form);
            // shown grows with each dialog until the test clears it; filters and offered describe
            // the latest one.
            shown << dialog.objectName();
            filters = dialog.nameFilters();
            offered = dialog.selectedFiles().value(0);
            if (answer.isEmpty()) return int(QDialog::Rejected);
            dialog.selectFile(answer);
            return int(QDialog::Accepted);
        });
    }
    ~ScriptedFileDialogs() { ui::ClearModalHandler(QStringLiteral("QFileDialog")); }

    QString answer;
    QStringList shown;
    QStringList filters;
    QString offered;
};

// Builds a whole wave file of equal samples. A RIFF chunk is padded to an even length, so 101
// samples are followed by a zero byte that the header's count leaves out.
QByteArray Recording(int samples, char value) {
    QByteArray bytes = devices::WaveFile::Header(samples) + QByteArray(samples, value);
    if (samples % 2) bytes += '\0';
    return bytes;
}

}  // namespace

TEST(SoundRecorder, WithDialogsOpenLoadsARecordingAndSaveWritesWhereTheDialogSays) {
    RecorderFolder folder;
    test::ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    const QByteArray mine = Recording(101, '\x90');
    const QString opened = folder.Document(QStringLiteral("interview.wav"), mine);
    // Has the RIFF and WAVE marks but nothing after them, so it has to be turned down for its
    // layout, not its extension.
    const QString foreign = folder.Document(QStringLiteral("song.wav"), QByteArray("RIFF....WAVE"));
    QString working;
    {
        FakeRecorder recorder;
        TfrmSoundRcr& form = recorder.form;
        working = form.Filepath();
        form.SetUseDialogs(true);
        EXPECT_TRUE(form.UseDialogs());
        EXPECT_FALSE(form.btnOpen->isHidden());
        EXPECT_TRUE(form.edtFileName->isHidden() && form.lblFileName->isHidden())
            << "the dialogs name the file";
        const auto enabled = [&] {
            QStringList list = recorder.Enabled();
            if (form.btnOpen->isEnabled()) list << form.btnOpen->text();
            return list.join(u' ');
        };
        EXPECT_EQ(enabled(), QStringLiteral("Record Cancel Open"));

        // Cancelled, and a file of another layout: the blank recording stays.
        test::Click(form.btnOpen);
        EXPECT_EQ(files.shown, QStringList{"OpenDialog"});
        EXPECT_EQ(files.filters, QStringList{"Wave Files (*.wav)"});
        files.answer = foreign;
        dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("song.wav"));
        test::Click(form.btnOpen);
        EXPECT_EQ(recorder.Samples(), 0);
        EXPECT_EQ(enabled(), QStringLiteral("Record Cancel Open"));

        files.answer = opened;
        test::Click(form.btnOpen);
        EXPECT_EQ(recorder.Samples(), 101);
        EXPECT_EQ(form.lblLength->text(), RecorderTimeText(devices::WaveFile::Milliseconds(101)));
        EXPECT_EQ(enabled(), QStringLiteral("Record Append Play Clear Save Cancel Open"));

        // Appending changes the working copy, not the file opened.
        test::Click(form.btnAppend);
        EXPECT_EQ(enabled(), QStringLiteral("Stop Save Cancel"));
        recorder.device.Feed(QByteArray(50, '\x70'));
        test::Click(form.btnStop);
        // 101 + 50: the pad byte that followed the odd count must not end up as a sample in
        // between.
        EXPECT_EQ(recorder.Samples(), 151);
        QFile original(opened);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), mine);

        // Save: Cancel and a name that cannot be written keep the form open.
        files.shown.clear();
        // Empty again, which makes the next dialog a Cancel; it still held the file opened
        // earlier.
        files.answer.clear();
        test::Click(form.btnSave);
        EXPECT_EQ(files.shown, QStringList{"SaveDialog"});
        EXPECT_EQ(files.offered, folder.Documents() + QStringLiteral("/interview.wav"))
            << "the folder and name of the file opened";
        EXPECT_EQ(form.result(), 0);
        QDir(folder.Documents()).mkdir(QStringLiteral("taken.wav"));
        files.answer = folder.Documents() + QStringLiteral("/taken.wav");
        dialogs.Expect(core::MsgDlgType::Warning,
                       QStringLiteral("Unable to save the audio file. \n\rPlease check the "
                                      "filename."));
        test::Click(form.btnSave);
        EXPECT_EQ(form.result(), 0);

        files.answer = folder.Documents() + QStringLiteral("/memo.mp3");
        test::Click(form.btnSave);
        EXPECT_EQ(form.result(), int(QDialog::Accepted));
        // The form reports a drive path, with D: standing for the documents folder, and has
        // replaced .mp3 by .wav.
        EXPECT_EQ(form.Filename(), QStringLiteral("D:\\memo.wav"));
        EXPECT_EQ(devices::WaveFile(os::NativePath(form.Filename())).Samples(), 151);
    }
    // Only the form's own working folder is removed with it; both the saved file and the one
    // opened lie outside.
    EXPECT_TRUE(QFile::exists(folder.Documents() + QStringLiteral("/memo.wav")))
        << "the file saved through the dialog is the user's";
    EXPECT_TRUE(QFile::exists(opened));
    EXPECT_FALSE(QFileInfo::exists(os::NativePath(working))) << "the working folder goes";
}

TEST(SoundRecorder, ADeviceThatRefusesTheFormatIsAnErrorNotAnEmptyRecording) {
    RecorderFolder folder;
    test::ScriptedDialogs dialogs;
    auto audio = std::make_unique<test::FakeAudioDevice>();
    audio->refusal = QStringLiteral(
        "The sound recording device \"Mic\" does not take 8-bit mono "
        "sound at 22050 Hz.");
    FakeRecorder recorder(std::move(audio));
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("does not take 8-bit mono"));
    test::Click(recorder.form.btnRecord);
    EXPECT_EQ(recorder.Enabled(), (QStringList{"Record", "Cancel"}));
    // With a name given, the missing recording is the only thing left to keep Save disabled.
    recorder.form.edtFileName->setText(QStringLiteral("memo"));
    EXPECT_FALSE(recorder.form.btnSave->isEnabled());
}

TEST(SoundRecorder, RecordsAppendsAndPlaysThroughPulseAudio) {
    test::PulseAudioServer server;
    ASSERT_TRUE(server.Started()) << server.Log().toStdString();
    RecorderFolder folder;
    test::ScriptedDialogs dialogs;
    TfrmSoundRcr form;
    const QString file = os::NativePath(form.WorkingFile());
    const auto samples = [&] { return devices::WaveFile(file).Samples(); };
    // A tenth of a second of 440 Hz is 44 whole waves, so the pieces join
    // without a seam; they go on until the recording holds enough, as the
    // pipe gives samples only as fast as they are written.
    const QByteArray tenth = test::Tone(440, devices::AudioSampleRate / 10);
    // Each try first looks at the file and writes another tenth only if it is still short. A
    // failed write counts as not yet, so it is tried again until WaitUntil gives up.
    const auto recordAtLeast = [&](qint64 count) {
        return test::WaitUntil([&] {
            if (samples() >= count) return true;
            return server.Write(tenth) && samples() >= count;
        });
    };

    test::Click(form.btnRecord);
    ASSERT_TRUE(recordAtLeast(devices::AudioSampleRate)) << samples();
    test::Click(form.btnStop);
    const QByteArray recorded = devices::WaveFile(file).ReadSamples();
    ASSERT_GE(recorded.size(), devices::AudioSampleRate);
    // Crossings per sample times samples per second. The result is held to 440, so ZeroCrossings
    // has to count once per wave: 440 in a recording of 22050 samples gives 440 * 22050 / 22050 =
    // 440.
    const double hertz =
        test::ZeroCrossings(recorded) * double(devices::AudioSampleRate) / double(recorded.size());
    EXPECT_NEAR(hertz, 440, 10);
    // sox reads the header independently of WaveFile, so a mistake shared by the program's own
    // writer and reader would show. simplified() squeezes the column padding, which lets "Channels
    // : 1" match.
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QStringLiteral("--i"), file});
    ASSERT_TRUE(sox.waitForFinished(WaitMs));
    const QString info = QString::fromUtf8(sox.readAllStandardOutput()).simplified();
    EXPECT_TRUE(info.contains(QStringLiteral("Channels : 1"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Sample Rate : 22050"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Precision : 8-bit"))) << info.toStdString();

    const qint64 before = samples();
    test::Click(form.btnAppend);
    ASSERT_TRUE(recordAtLeast(before + devices::AudioSampleRate / 2));
    test::Click(form.btnStop);
    // Appending must leave the first recording byte for byte, with the new samples after it.
    EXPECT_EQ(devices::WaveFile(file).ReadSamples().left(recorded.size()), recorded);
    test::SaveGrab(form, QStringLiteral("SoundRecorder"));

    test::Click(form.btnPlay);
    EXPECT_FALSE(form.btnPlay->isEnabled());
    // The playback runs through the server and ends by itself; Play coming back is the sign that
    // the form has noticed.
    ASSERT_TRUE(test::WaitUntil([&] { return form.btnPlay->isEnabled(); })) << "the playback ends";
    EXPECT_TRUE(form.btnRecord->isEnabled() && form.btnAppend->isEnabled() &&
                form.btnClear->isEnabled());
    EXPECT_FALSE(form.btnStop->isEnabled() || form.btnPause->isEnabled());
    EXPECT_EQ(form.lblPosition->text(), QStringLiteral("00:00"));
}
