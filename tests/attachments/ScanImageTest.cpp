/*
 * Drives TfrmScanImage the way a user does: a modal handler answers the scanner list, actions are
 * triggered, and the scanner's ScanEnded signal tells when a scan is over; then the caption, the
 * enabled actions and the picture are checked. Some tests scan through SANE with the options given
 * to SaneTestBackend, others through a FakeScanner whose next result the test sets beforehand.
 * Backend, dialogs and library are set up before the form is made, and a scanner must be chosen
 * before a scan, because actScan stays disabled until then.
 */
#include "attachments/fmScanImage.h"

#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PictureView.h"
#include "tests/support/FakeScanner.h"
#include "tests/support/SaneTestBackend.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

// The scan dialog over SANE's test backend, and over a stand-in where the
// library is missing or a scan must end a given way.

namespace {

constexpr int WaitMs = 30000;

// Answers the scanner list by choosing the entry that names the scanner
// (or cancels when none does), and keeps the entries it showed.
class ScannerChoice {
public:
    // The handler captures this object and stays registered for the dialog class until the
    // destructor runs, so the object has to live through each trigger that may open the list.
    explicit ScannerChoice(const QString& name) {
        ui::SetModalHandler(QStringLiteral("ui::ChoiceDialog"), [this, name](QDialog& dialog) {
            auto& choice = static_cast<ui::ChoiceDialog&>(dialog);
            shown.clear();
            for (int row = 0; row < choice.lstEntries->count(); ++row)
                shown << choice.lstEntries->item(row)->text();
            // An entry reads like "Noname frontend-tester (test:0)". Matching the name with its
            // brackets keeps test:1 from also matching an entry for test:10.
            for (int row = 0; row < shown.size(); ++row)
                if (shown[row].contains(u'(' + name + u')')) {
                    choice.lstEntries->setCurrentRow(row);
                    return int(QDialog::Accepted);
                }
            return int(QDialog::Rejected);
        });
    }
    // Takes the handler away with the object it points to; a later dialog would otherwise write
    // into a destroyed list.
    ~ScannerChoice() { ui::ClearModalHandler(QStringLiteral("ui::ChoiceDialog")); }
    QStringList shown;
};

// A form on the real library with its scans heard.
struct SaneForm {
    SaneForm() : SaneForm(devices::MakeSaneScanner()) {}
    // The raw pointer and the spy are taken from library before it is moved into the form. That
    // works because members are initialised in the order they are declared, scanner, ended, form;
    // moving form up would leave the other two with a null pointer.
    explicit SaneForm(std::unique_ptr<devices::IScanner> library)
        : scanner(library.get()),
          ended(scanner, &devices::IScanner::ScanEnded),
          form(nullptr, std::move(library)) {
        form.show();  // as users see it: its tool bar lays out the options button
    }

    // Scans with the chosen scanner and waits for the end.
    bool Scan() {
        // The count is taken before the trigger because a scanner may report the end while the
        // action is still running. QSignalSpy::wait only notices signals sent during the wait, so
        // such an end is found by the count and the loop is skipped.
        const qsizetype before = ended.size();
        test::Trigger(form.actScan);
        while (ended.size() == before)
            if (!ended.wait(WaitMs)) return false;
        // True means that the scan ended, not that it gave a picture: a failed scan returns true
        // as well.
        return true;
    }

    devices::IScanner* scanner;
    QSignalSpy ended;
    TfrmScanImage form;
};

}  // namespace

// The first test of the file to start the library: a process reads the
// configuration of its first start only (see ScanPictures), and
// tools/grab-forms runs the executable whole.
TEST(ScanImage, SelectingTheTestScannerNamesItInTheCaptionAndEnablesScanning) {
    test::SaneTestBackend backend({"mode Color", "test-picture \"Color pattern\""});
    test::ScriptedDialogs dialogs;
    SaneForm sane;
    TfrmScanImage& form = sane.form;
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Scan Image - [ Selected Scanner: NONE - Model: NONE ]"));
    EXPECT_FALSE(form.actScan->isEnabled());
    EXPECT_FALSE(form.actSave->isEnabled());
    EXPECT_TRUE(form.actCenter->isChecked());
    EXPECT_TRUE(form.actBestFit->isChecked());
    for (const char* hidden : {"actPanZoom", "actZoomIn", "actZoomOut", "actRestZoom", "actCut",
                               "actPaste", "actUndo", "actRotate90", "actRotate180"}) {
        auto* action = form.findChild<QAction*>(QLatin1String(hidden));
        ASSERT_TRUE(action) << hidden;
        EXPECT_FALSE(action->isVisible() || action->isEnabled()) << hidden;
    }

    ScannerChoice choice(QStringLiteral("test:0"));
    test::Trigger(form.actSelectScanner);
    EXPECT_EQ(choice.shown,
              (QStringList{"Noname frontend-tester (test:0)", "Noname frontend-tester (test:1)"}));
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Scan Image - [ Selected Scanner: Noname - Model: frontend-tester ]"));
    EXPECT_TRUE(form.actScan->isEnabled());
    ASSERT_TRUE(sane.Scan());
    EXPECT_TRUE(form.actSave->isEnabled());
    test::SaveGrab(form, QStringLiteral("ScanImage"));
}

// Each case in a process of its own, as ctest runs them: the library finds its
// configuration folder at its first start in a process and keeps it.
struct ScanCase {
    // Becomes the last part of the test's name, as in
    // Modes/ScanPictures.TheBackendsFramesBecomeThePicture/Gray16, so it must be unique and made
    // of letters, digits or underscores.
    const char* name;
    QStringList options;
    bool colours;  // the picture is not of one colour
    QRgb topLeft;  // 0: not checked
    QSize size;    // as the backend reports it; height 0: a hand scanner's own length
};
// The test backend's page: 80 x 100 mm at 50 dots an inch.
const QSize TestPage(157, 196);

class ScanPictures : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanPictures, TheBackendsFramesBecomeThePicture) {
    const ScanCase& c = GetParam();
    test::SaneTestBackend backend(c.options);
    test::ScriptedDialogs dialogs;
    SaneForm sane;
    ScannerChoice choice(QStringLiteral("test:0"));
    test::Trigger(sane.form.actSelectScanner);
    ASSERT_TRUE(sane.Scan());
    const QImage& picture = sane.form.Picture();
    ASSERT_FALSE(picture.isNull());
    // For TestPage, 80 mm at 50 dots an inch is 80 / 25.4 * 50 = 157.48 and 100 mm is 196.85; the
    // fractions are dropped, which gives 157 x 196.
    EXPECT_EQ(picture.width(), c.size.width());
    if (c.size.height()) {
        EXPECT_EQ(picture.height(), c.size.height());
    } else {
        EXPECT_GT(picture.height(), 0);
    }
    QSet<QRgb> colours;
    // Every seventh pixel in both directions is enough to tell one colour from several: a 157 x
    // 196 page gives 23 x 28 = 644 samples.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    EXPECT_EQ(colours.size() > 1, c.colours) << colours.size();
    // Zero can stand for "not checked" because an opaque pixel is never 0: qRgb(0, 0, 0) carries
    // alpha 255 and is 0xff000000, so Lineart's black corner is compared.
    if (c.topLeft) {
        EXPECT_EQ(picture.pixel(0, 0), c.topLeft);
    }
    EXPECT_TRUE(sane.form.actSave->isEnabled());
    // The picture as the form hands it back.
    EXPECT_EQ(QImage::fromData(sane.form.JPEGImage(), "JPEG").size(), picture.size());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScanPictures,
    ::testing::Values(
        ScanCase{"Color8",
                 {"mode Color", "depth 8", "test-picture \"Color pattern\""},
                 true,
                 0,
                 TestPage},
        ScanCase{
            "Gray8", {"mode Gray", "depth 8", "test-picture \"Color pattern\""}, true, 0, TestPage},
        ScanCase{"Gray16", {"mode Gray", "depth 16", "test-picture \"Grid\""}, true, 0, TestPage},
        ScanCase{"Lineart",
                 {"mode Lineart", "test-picture \"Solid black\""},
                 false,
                 qRgb(0, 0, 0),
                 TestPage},
        ScanCase{"ThreePass",
                 {"mode Color", "three-pass true", "test-picture \"Color pattern\""},
                 true,
                 0,
                 TestPage},
        // A hand scanner's fixed width, and as many lines as it gives.
        ScanCase{"HandScanner",
                 {"mode Gray", "hand-scanner true", "test-picture \"Color pattern\""},
                 true,
                 0,
                 QSize(216, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScanImage, ACancelledScanKeepsThePreviousPicture) {
    // Each read waits a fifth of a second, so the second scan is still
    // reading when it is cancelled.
    test::SaneTestBackend backend({"mode Gray", "test-picture \"Grid\"", "read-delay true",
                                   "read-delay-duration 200000", "read-limit true",
                                   "read-limit-size 16384"});
    test::ScriptedDialogs dialogs;
    SaneForm sane;
    ScannerChoice choice(QStringLiteral("test:0"));
    test::Trigger(sane.form.actSelectScanner);
    ASSERT_TRUE(sane.Scan());
    const QImage first = sane.form.Picture();
    ASSERT_FALSE(first.isNull());

    // Triggered directly, as Scan() would wait for the end and leave nothing to cancel.
    test::Trigger(sane.form.actScan);
    EXPECT_FALSE(sane.form.actScan->isEnabled()) << "one scan at a time";
    test::Trigger(sane.form.actCancel);  // stops the scan, not the form
    // The wait counts only signals that arrive from here on, so the cancelled scan has to report
    // its end from the event loop, after the trigger has returned.
    ASSERT_TRUE(sane.ended.wait(WaitMs));
    EXPECT_EQ(sane.ended.last().first().value<devices::ScanResult>().status,
              devices::ScanResult::Status::Cancelled);
    EXPECT_EQ(sane.form.Picture(), first);
    EXPECT_EQ(sane.form.result(), 0) << "still open";
    EXPECT_TRUE(sane.form.actScan->isEnabled());
}

TEST(ScanImage, WithoutScannersScanningStaysDisabled) {
    test::SaneTestBackend backend({}, false);
    test::ScriptedDialogs dialogs;
    SaneForm sane;
    ScannerChoice choice(QStringLiteral("test:0"));
    test::Trigger(sane.form.actSelectScanner);
    EXPECT_TRUE(choice.shown.isEmpty());
    EXPECT_EQ(sane.form.windowTitle(),
              QStringLiteral("Scan Image - [ Selected Scanner: NONE - Model: NONE ]"));
    EXPECT_FALSE(sane.form.actScan->isEnabled());
}

TEST(ScanImage, WithoutTheLibraryEverythingSaysItIsNotInstalled) {
    test::ScriptedDialogs dialogs;
    auto library = std::make_unique<test::FakeScanner>();
    library->loaded = false;
    TfrmScanImage form(nullptr, std::move(library));
    form.show();
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Scan Image - [ Selected Scanner: NONE - Model: NONE ]"));
    EXPECT_FALSE(form.actScan->isEnabled());
    // A message box opens while the trigger runs, so its type and text are announced before it;
    // the same order holds for the later boxes.
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("TWAIN is not installed."));
    test::Trigger(form.actSelectScanner);
    EXPECT_FALSE(form.actScan->isEnabled());
    test::Trigger(form.actCancel);
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    EXPECT_TRUE(form.JPEGImage().isEmpty());
}

TEST(ScanImage, EachScanReplacesThePictureAndAFailedOneKeepsIt) {
    test::ScriptedDialogs dialogs;
    auto library = std::make_unique<test::FakeScanner>();
    // Taken before the move below, so the test can go on setting results on the scanner the form
    // now holds.
    test::FakeScanner& scanner = *library;
    scanner.sources = {{QStringLiteral("fake:0"), QStringLiteral("Acme"), QStringLiteral("Flat")}};
    SaneForm fake(std::move(library));
    TfrmScanImage& form = fake.form;
    ScannerChoice choice(QStringLiteral("fake:0"));
    test::Trigger(form.actSelectScanner);
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Scan Image - [ Selected Scanner: Acme - Model: Flat ]"));

    // Three pixel layouts, 8 bits a channel, 16-bit grey and 16 bits a channel, each smaller than
    // the last, so rows left from an earlier scan would show as a wrong size.
    const QImage formats[] = {QImage(300, 200, QImage::Format_RGB888),
                              QImage(120, 90, QImage::Format_Grayscale16),
                              QImage(64, 48, QImage::Format_RGBX64)};
    for (QImage image : formats) {
        image.fill(Qt::darkCyan);
        scanner.next = {devices::ScanResult::Status::Done, image, {}};
        ASSERT_TRUE(fake.Scan());
        // QImage equality covers the format as well as the pixels, so the form must hold the
        // 16-bit pictures without converting them.
        EXPECT_EQ(form.Picture(), image);
        EXPECT_EQ(QImage::fromData(form.JPEGImage(), "JPEG").size(), image.size());
        EXPECT_TRUE(form.actSave->isEnabled());
    }
    const QImage last = form.Picture();

    // The error text travels in the result and comes up in the message box; the scan still signals
    // its end, which is why Scan() returns true.
    scanner.next = {devices::ScanResult::Status::Failed, {}, QStringLiteral("Device busy")};
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Device busy"));
    ASSERT_TRUE(fake.Scan());
    EXPECT_EQ(form.Picture(), last);

    scanner.opens = false;
    dialogs.Expect(core::MsgDlgType::Error,
                   QStringLiteral("The source \"Flat\" could not be loaded"));
    // Trigger, not Scan(): the test does not count on a ScanEnded from a source that could not be
    // opened.
    test::Trigger(form.actScan);
    EXPECT_EQ(form.Picture(), last);

    test::Trigger(form.actClear);
    EXPECT_TRUE(form.Picture().isNull());
    EXPECT_FALSE(form.actSave->isEnabled());
    EXPECT_FALSE(form.actCopy->isEnabled());
    EXPECT_FALSE(form.actClear->isEnabled());
}

TEST(ScanImage, PrintingFitsThePictureOnAPageOfTheChosenOrientation) {
    test::ScriptedDialogs dialogs;
    test::TempTree folder;
    auto library = std::make_unique<test::FakeScanner>();
    test::FakeScanner& scanner = *library;
    scanner.sources = {{QStringLiteral("fake:0"), QStringLiteral("Acme"), QStringLiteral("Flat")}};
    SaneForm fake(std::move(library));
    // Without a picture there is nothing to print.
    EXPECT_FALSE(fake.form.mnuPrintImage->isEnabled());
    EXPECT_FALSE(fake.form.actPrintPortrait->isEnabled());
    EXPECT_FALSE(fake.form.actPrintLandscape->isEnabled());

    ScannerChoice choice(QStringLiteral("fake:0"));
    test::Trigger(fake.form.actSelectScanner);
    // Wider than high for both printouts, so the page's orientation cannot come from the shape of
    // the picture.
    QImage page(400, 300, QImage::Format_RGB888);
    page.fill(Qt::black);
    scanner.next = {devices::ScanResult::Status::Done, page, {}};
    ASSERT_TRUE(fake.Scan());

    for (const auto& [action, landscape] :
         {std::pair{fake.form.actPrintPortrait, false}, {fake.form.actPrintLandscape, true}}) {
        const QString pdf =
            folder.Path() + (landscape ? u"/landscape.pdf"_qs : u"/portrait.pdf"_qs);
        // Stands in for the user picking a file: naming an output file that ends in .pdf makes
        // QPrinter write a PDF instead of using a printer. The path is captured by value, since
        // the handler is stored.
        ui::SetModalHandler(QStringLiteral("QPrintDialog"), [pdf](QDialog& dialog) {
            static_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        test::Trigger(action);
        ui::ClearModalHandler(QStringLiteral("QPrintDialog"));
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(pdfinfo.waitForFinished(WaitMs));
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        EXPECT_TRUE(info.contains(QStringLiteral("Title:           Scanned Image")))
            << info.toStdString();
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        // An upright A4 page reads 595 x 842, and 595 > 842 is false, as landscape is for the
        // first action; turned, 842 > 595 is true.
        EXPECT_EQ(size.captured(1).toDouble() > size.captured(2).toDouble(), landscape)
            << info.toStdString();
    }
}
