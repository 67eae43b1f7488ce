/*
 * Drives TtvReportOutput against built print libraries and judges them by what can be seen from
 * outside: the text and pages of the PDFs, the log of library calls, the error messages and
 * whether the library is still mapped. A typical test takes an output from the fixture, enables
 * it, which loads and binds the library, then saves, prints or previews and reads the result back.
 * Tests that alter the site, its rights or the placed library do so before the output is enabled.
 * The fixture's database and folders are shared by the steps of a test, so the order of those
 * steps matters.
 */
#include "documents/utReportOutput.h"
#include "tests/support/TestEnvironment.h"
#include "tests/documents/OutputSite.h"

#include <QApplication>
#include <QSet>
#include <QWidget>

// The print libraries through their bridge: loading and binding, what each
// layout prints, hostile report numbers and unloading.

namespace {

using test::OutputNumber;
using test::PdfText;

// Windows names on purpose: the bridge turns the .dll ending into the platform's suffix, so
// callers can keep the names they have. Tests that must hold for each layout loop over this list.
const char* const AllLayouts[] = {"OffenseReportPrint.dll", "OffPrintDetailed.dll",
                                  "OffPrintComprehensive.dll", "OffPrintDetailedLegacy.dll",
                                  "OffPrintComprehensiveLegacy.dll"};

// Adds to OutputFixture the steps these tests repeat: making an output, swapping in a library that
// lacks one export, catching an error's text and counting library calls.
class ReportOutputTest : public test::OutputFixture {
protected:
    // The output comes back configured but not enabled, so nothing is loaded yet. A test can still
    // change the report number or expect the load to fail. The caller owns it, and it goes away at
    // the end of the caller's block.
    std::unique_ptr<TtvReportOutput> Output(const QString& name) {
        auto output = std::make_unique<TtvReportOutput>();
        output->SetLibraryFileName(name);
        output->SetUserName(PrintingUser);
        output->SetReportNumber(OutputNumber);
        return output;
    }
    // A library variant of the tests in place of OffPrintDetailed.
    void PlaceVariant(const char* omitted) {
        // Puts the variant under the ordinary library name, where it stays for the blocks that
        // follow. In the bridge test the checks that need the full library therefore come before
        // the first call of this.
        test::PlaceLibrary(test::BuildPath(TEST_VARIANT_DIR "/without_") +
                               QLatin1String(omitted) + QStringLiteral("/OffPrintDetailed.so"),
                           QStringLiteral("OffPrintDetailed.so"));
    }
    // Runs the step and returns the message of the std::exception it throws, or an empty string if
    // it throws none. An expected empty result thus means the step succeeded, and an exact
    // comparison checks both the failure and its wording.
    QString ErrorOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        // A null QString compares equal to QString(), which the report number test relies on for
        // its one successful save.
        return {};
    }
    // Counts the log entries equal to the whole name, so PreviewReport2 does not count as
    // PreviewReport. The log runs on across outputs until it is cleared.
    int Calls(const char* name) { return static_cast<int>(LibraryCallLog().count(QLatin1String(name))); }
};

// Each block makes its own output, so a library loaded in one block is released before the next
// one starts. The blocks with a variant library come last because they replace the file.
TEST_F(ReportOutputTest, TheBridgeLoadsBindsAndAnswersAsTheContractSays) {
    // The library-folder fallback, with the platform's suffix.
    {
        // The ending is in capitals here and in small letters elsewhere, so the replacement of the
        // suffix must ignore case: OffPrintDetailed.DLL becomes OffPrintDetailed.so in the library
        // folder.
        const auto output = Output(QStringLiteral("OffPrintDetailed.DLL"));
        EXPECT_EQ(output->LibraryFileName(), Lib(QStringLiteral("OffPrintDetailed.so")));
    }
    // A missing file.
    {
        const auto output = Output(QStringLiteral("OffPrintMissing.dll"));
        // Giving a missing name is accepted without an error; the failure shows up when the output
        // is enabled, and the output then stays disabled.
        const QString error = ErrorOf([&] { output->SetEnabled(true); });
        EXPECT_TRUE(error.endsWith(QStringLiteral("OffPrintMissing.so could not be loaded.")))
            << error.toStdString();
        EXPECT_FALSE(output->Enabled());
    }
    // Enabling twice loads once; unloading unmaps.
    {
        const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
        output->SetEnabled(true);
        output->SetEnabled(true);
        // The second SetEnabled(true) must be a no-op. A second Initialize would leave the single
        // Uninitialize expected at the end of this block unbalanced.
        EXPECT_EQ(Calls("Initialize"), 1);
        EXPECT_TRUE(test::Mapped(output->LibraryFileName()));
        // At most 50 names; a value of 300 characters reads as 255.
        for (int i = 0; i < 60; ++i)
            output->SetParamValue(QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')), i);
        // This is set after sixty other names and still reads back below, so the limit of 50
        // applies to the list of names and not to what the library stores.
        output->SetParamValue(QStringLiteral("Long"), QString(300, u'x'));
        QStringList names;
        output->GetParamNames(names);
        EXPECT_EQ(names.size(), 50);
        EXPECT_TRUE(names.front().endsWith(u'='));
        EXPECT_EQ(output->GetParamValue(QStringLiteral("Long")).toString(), QString(255, u'x'));
        // Cut at a character's boundary: 127 two-byte characters fill 254 of the 255 bytes.
        output->SetParamValue(QStringLiteral("Wide"), QString(300, QChar(0x00E9)));
        // Each é takes two bytes in UTF-8, so 127 of them make 254 bytes and a 128th would need
        // 256. Cutting at byte 255 would leave half a character at the end.
        EXPECT_EQ(output->GetParamValue(QStringLiteral("Wide")).toString(),
                  QString(127, QChar(0x00E9)));
        // A PDF the library could not write is no success.
        const QString nowhere = Temp(QStringLiteral("missing/folder/x.pdf"));
        output->SetParamValue(QStringLiteral("Title"), QString());
        // The folder does not exist, so the library cannot create the file. The bridge must turn
        // that failure into an exception that names both the report and the path.
        EXPECT_EQ(ErrorOf([&] { output->SaveToPDF(nowhere); }),
                  QStringLiteral("Report ") + OutputNumber +
                      QStringLiteral(" could not be saved to file ") + nowhere);
        EXPECT_TRUE(output->ParamsEditable());
        // Neither SetLabels nor DesignReport is exported.
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("DLLSetLabels was not assigned."))
            .Expect(core::MsgDlgType::Information,
                    QStringLiteral("This report does not support designing."));
        // The two calls follow the order in which their messages were announced above. Both show a
        // message and return, so a missing optional export does not throw here.
        output->SetLabels();
        output->Design();
        output->SetEnabled(false);
        // Counted after disabling, since that is the step that calls Uninitialize. The mapping
        // check then shows that the library was really released and not merely marked as disabled.
        EXPECT_EQ(Calls("Uninitialize"), 1);
        EXPECT_FALSE(test::Mapped(output->LibraryFileName()));
    }
    // No Uninitialize: not loaded, Initialize never called, nothing mapped.
    {
        PlaceVariant("Uninitialize");
        // The first block left an Initialize in the log. Without clearing it, the check below for
        // zero calls would fail for the wrong reason.
        LibraryCallLog().clear();
        const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
        // Uninitialize is a required export, so the load is refused as a whole. The check that
        // Initialize was not called shows that the names are bound before the library is started,
        // which means a refused library has nothing to undo.
        const QString error = ErrorOf([&] { output->SetEnabled(true); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Procedure Uninitialize not found in ")))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("OffPrintDetailed.so."))) << error.toStdString();
        EXPECT_EQ(Calls("Initialize"), 0);
        EXPECT_FALSE(output->Enabled());
        EXPECT_FALSE(test::Mapped(output->LibraryFileName()));
    }
    // No SaveReportToPDF.
    {
        PlaceVariant("SaveReportToPDF");
        const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
        // Unlike Uninitialize, a missing SaveReportToPDF does not stop the library from loading.
        // The error comes when a PDF is first asked for, and no file may be left at the path.
        output->SetEnabled(true);
        const QString error = ErrorOf([&] { output->SaveToPDF(Temp(QStringLiteral("x.pdf"))); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Procedure SaveReportToPDF not found in ")))
            << error.toStdString();
        EXPECT_FALSE(QFile::exists(Temp(QStringLiteral("x.pdf"))));
    }
    // No PreviewReport2: PreviewReport previews.
    {
        PlaceVariant("PreviewReport2");
        // Starts the count afresh, so the single PreviewReport expected below can only come from
        // this block's fallback.
        LibraryCallLog().clear();
        const test::RenderPreviews previews;
        const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
        output->SetEnabled(true);
        // Without the embedded previewer the preview goes through the path that RenderPreviews
        // records, one entry per preview with its number of pages.
        output->SetUsePreviewer(false);
        output->Preview();
        EXPECT_EQ(Calls("PreviewReport"), 1);
        EXPECT_EQ(previews.pages.size(), 1u);
    }
}

// The text of each layout's PDF of the report.
QString Printed(TtvReportOutput& output, const QString& file) {
    // Callers enable the output first. An exception from saving is not caught here, so it fails
    // the calling test instead of leaving an old or empty file to be read.
    output.SaveToPDF(file);
    return PdfText(file);
}

// Checks each layout twice, as an original and as a copy. The expected texts are rows of the
// fixture's report, so a change to that data must be matched here.
TEST_F(ReportOutputTest, EachLayoutPrintsTheReportsSections) {
    // The date counts in days, so adding 0.5 means noon. That is where the expected "Printed
    // 05/06/2026 12:00" comes from; with the real clock the line would differ on each run.
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + 0.5);
    const struct {
        const char* library;
        bool comprehensive;
    } cases[] = {{"OffenseReportPrint.dll", false},
                 {"OffPrintDetailed.dll", false},
                 {"OffPrintComprehensive.dll", true},
                 {"OffPrintDetailedLegacy.dll", false},
                 {"OffPrintComprehensiveLegacy.dll", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const auto output = Output(QLatin1String(c.library));
        output->SetEnabled(true);
        // The same loaded output prints first as an original and then as a copy, so the flag has
        // to take effect without a reload.
        for (const bool copy : {false, true}) {
            output->SetIsCopy(copy);
            // The two files need different names: OffPrintDetailed.dll gives
            // OffPrintDetailed.dll.pdf for the original and OffPrintDetailed.dllc.pdf for the
            // copy.
            const QString file = Temp(QLatin1String(c.library) + (copy ? u"c.pdf"_qs : u".pdf"_qs));
            const QString text = Printed(*output, file);
            for (const char* expected :
                 {"OFFENSE REPORT", "2026OFF000777", "QUILLFEATHER", "BURGLARY OF DWELLING",
                  "ZEBRA42", "LAPTOP COMPUTER", "The suspect fled northbound.",
                  "Printed 05/06/2026 12:00 by OFFICER"})
                EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
            // Comparing with the flag checks both directions: the comprehensive layouts must show
            // the row, and the detailed ones must leave it out.
            EXPECT_EQ(text.contains(QStringLiteral("ACME PAWNBROKERS")), c.comprehensive);
            EXPECT_EQ(text.contains(QStringLiteral("CROWBAR OF IRON")), c.comprehensive);
            // The sections only the comprehensive layouts show, each with its row.
            for (const char* only : {"Domestic Violence Supplements", "OFC RESISTER",
                                     "BEHIND THE GARAGE", "LINKED000123", "CIC ENTRY TAG"})
                EXPECT_EQ(text.contains(QLatin1String(only)), c.comprehensive) << only;
            // The domestic-violence row names its victim.
            EXPECT_EQ(text.count(QStringLiteral("QUILLFEATHER")), c.comprehensive ? 2 : 1);
            // The search is for the bare word in capitals, so report data containing COPY would
            // make the check for the original fail.
            EXPECT_EQ(text.contains(QStringLiteral("COPY")), copy);
            EXPECT_GE(test::PdfPages(file), 3);
        }
    }
}

// The narrative and the description hold tags that a rich text engine would swallow, turn into
// bold type or try to load as an image. Finding them unchanged in the PDF shows that they were
// escaped before drawing.
TEST_F(ReportOutputTest, MarkupInTheReportPrintsAsTheCharactersItIs) {
    AddReport(QStringLiteral("2026OFF000778"), QStringLiteral("<b>x</b> & 'y'"),
              QStringLiteral("Seen: <img src=\"/dev/zero\"> and <b>x</b>\rnext\nlast"));
    for (const char* library : AllLayouts) {
        SCOPED_TRACE(library);
        const auto output = Output(QLatin1String(library));
        // Replaces the number that Output has set, so the report with the markup is the one that
        // prints.
        output->SetReportNumber(QStringLiteral("2026OFF000778"));
        output->SetEnabled(true);
        const QString text = Printed(*output, Temp(QLatin1String(library) + u".pdf"_qs));
        EXPECT_TRUE(text.contains(QStringLiteral("<b>x</b> & 'y'"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Seen: <img src=\"/dev/zero\"> and <b>x</b>")));
    }
}

// Takes the saved PDF as the reference and compares the printed text and the number of previewed
// pages with it.
TEST_F(ReportOutputTest, PrintingGoesThroughThePrintDialogAndPreviewsMatchThePdf) {
    const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
    output->SetEnabled(true);
    const QString pdf = Temp(QStringLiteral("saved.pdf"));
    output->SaveToPDF(pdf);
    {
        const test::PrintToFile accept(Temp(QStringLiteral("printed.pdf")));
        output->Print();
        EXPECT_EQ(PdfText(Temp(QStringLiteral("printed.pdf"))), PdfText(pdf));
    }
    {
        // With an empty path there is no file to compare. The check is that Print returns without
        // throwing.
        const test::PrintToFile reject{QString()};
        output->Print();
    }
    const test::RenderPreviews previews;
    output->SetUsePreviewer(false);
    output->Preview();
    ASSERT_EQ(previews.pages.size(), 1u);
    EXPECT_EQ(previews.pages[0], test::PdfPages(pdf));
    // Starts as true, so the false expected below must have been written by PreviewEx and is not
    // just the initial value.
    bool printed = true;
    output->PreviewEx(printed);
    EXPECT_FALSE(printed);
    // Printing from the preview accepts it: was-printed stays set.
    const test::ScopedModalHandler printing(u"QPrintPreviewDialog"_qs, [](QDialog&) {
        // Stands in for a user who prints from the preview window: the dialog ends as accepted,
        // which is what PreviewEx reports as printed.
        return static_cast<int>(QDialog::Accepted);
    });
    // The flag is false from the call before, so here too the expected value has to come from
    // PreviewEx.
    output->PreviewEx(printed);
    EXPECT_TRUE(printed);
}

TEST_F(ReportOutputTest, HostileReportNumbersFindNothingAndChangeNothing) {
    // Snapshot of the table before the odd numbers are tried. The fixed order lets the two lists
    // be compared row by row at the end.
    const QStringList before = site_.Rows(QStringLiteral("OFFENSE"),
                                          QStringLiteral("SELECT * FROM Offense ORDER BY 1"));
    const auto output = Output(QStringLiteral("OffPrintDetailed.dll"));
    output->SetEnabled(true);
    // Covers quotes that could end an SQL literal, the LIKE wildcards % and _, a second statement,
    // 300 digits, a line break and a letter outside ASCII. The last entry is the valid number with
    // three trailing blanks, and it is meant to be found.
    const QString numbers[] = {QString(),
                               QStringLiteral("'"),
                               QStringLiteral("O'BRIEN"),
                               QStringLiteral("1' OR '1'='1"),
                               QStringLiteral("%"),
                               QStringLiteral("_"),
                               QStringLiteral("x; DROP TABLE Offense"),
                               QString(300, u'9'),
                               QStringLiteral("2026OFF\r\n000777"),
                               QStringLiteral("2026ÖFF000777"),
                               OutputNumber + QStringLiteral("   ")};
    int i = 0;
    for (const QString& number : numbers) {
        SCOPED_TRACE(number.toStdString());
        const QString file = Temp(QStringLiteral("h%1.pdf").arg(i++));
        // One enabled output serves the whole list, so an error for one number must not spoil the
        // next. The valid number comes last and also shows that the output still works after ten
        // failures.
        output->SetReportNumber(number);
        const QString error = ErrorOf([&] { output->SaveToPDF(file); });
        // Just the padded entry begins with the real number. The one with a line break inside it
        // departs from it after 2026OFF and belongs to the failures.
        if (number.startsWith(OutputNumber)) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(PdfText(file).contains(OutputNumber));
        } else {
            // The message repeats the number exactly as given, with quotes and line breaks
            // unescaped and nothing cut off, even for the 300 digits.
            EXPECT_EQ(error, QStringLiteral("Offense report '") + number +
                                 QStringLiteral("' was not found."));
            EXPECT_FALSE(QFile::exists(file));
        }
    }
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT * FROM Offense ORDER BY 1")),
              before);
}

// Repeats loading, previewing, printing and unloading fifty times, and after each round compares
// the mapped library and the top-level windows with the state at the start.
TEST_F(ReportOutputTest, EachRoundLeavesNothingBehind) {
    const QString file = Lib(QStringLiteral("OffPrintComprehensive.so"));
    const QSet<QWidget*> windows = [] {
        // The list is kept in a variable because begin and end must come from the same container;
        // two calls of topLevelWidgets would give two unrelated lists.
        const QWidgetList list = QApplication::topLevelWidgets();
        return QSet<QWidget*>(list.begin(), list.end());
    }();
    const test::RenderPreviews previews;
    const test::PrintToFile accept(Temp(QStringLiteral("round.pdf")));
    for (int round = 0; round < 50; ++round) {
        const auto output = Output(QStringLiteral("OffPrintComprehensive.dll"));
        output->SetEnabled(true);
        output->SetUsePreviewer(false);
        output->Preview();
        output->Print();
        // The first round runs without a previewer window, so plain previewing and printing are
        // also tested on their own before the previewer comes into play.
        if (round > 0) {
            EXPECT_NE(output->CreatePreviewer(), 0u);
            output->SetUsePreviewer(true);
            output->Preview();
            // Even rounds free the previewer themselves, while odd rounds leave it to
            // SetEnabled(false). Both ways must end with the same windows.
            if (round % 2 == 0) output->FreePreviewer();
        }
        output->SetEnabled(false);
        // Stops at the first round that leaves the library mapped, since later rounds would then
        // start from a loaded library and prove nothing.
        ASSERT_FALSE(test::Mapped(file)) << round;
        // Widgets released with deleteLater still exist until their deletion event is delivered,
        // and processEvents alone may not deliver it. Without this step they would be counted as
        // left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const QWidgetList list = QApplication::topLevelWidgets();
        EXPECT_EQ(QSet<QWidget*>(list.begin(), list.end()), windows) << round;
    }
}

TEST_F(ReportOutputTest, EachLibraryExportsItsContractsNames) {
    // The comparison covers order and completeness, so an extra export fails as well as a missing
    // one. SetLabels and DesignReport are absent here, which fits the two messages expected in the
    // bridge test.
    const QStringList print = {"CreatePreviewer", "FreePreviewer",  "GetParamCount",
                               "GetParamNames",   "GetParamValue",  "Initialize",
                               "PreviewReport",   "PreviewReport2", "PreviewReport3",
                               "PrintReport",     "ResetPreview",   "SaveReportToPDF",
                               "SetParamValue",   "SetReportID",    "TvAttachHost",
                               "Uninitialize"};
    for (const char* name : {"OffenseReportPrint.so", "OffPrintDetailed.so",
                             "OffPrintComprehensive.so", "OffPrintDetailedLegacy.so",
                             "OffPrintComprehensiveLegacy.so"})
        EXPECT_EQ(test::Exports(test::BuildPath(TEST_OUTPUT_DIR "/") + QLatin1String(name)), print)
            << name;
    QStringList report = {"CancelReport",
                          "CancelViewer",
                          "DeleteReport",
                          "EditParameters",
                          "GetParametersAndShow",
                          "GetReportDescription",
                          "PassParametersAndExport",
                          "PassParametersAndPrint",
                          "PassParametersAndShow",
                          "RegisterReportCallback",
                          "ResizeViewer",
                          "SetConnectionString",
                          "SetConnectionStringAllowDBOverride",
                          "SetSelectPrinter",
                          "SetShowSummary",
                          "SetSubRptParams",
                          "ShowReport",
                          "TvAttachHost"};
    // Sorted so that the comparison does not depend on the order in which the names are written
    // above. The print list has no such step and must be kept in order by hand.
    report.sort();
    EXPECT_EQ(test::Exports(test::BuildPath(TEST_OUTPUT_DIR "/Crystal.so")), report);
}

}  // namespace

namespace {

// Both libraries export the same names. If the loader let one library's symbols stand in for the
// other's, one output would draw the wrong layout, and the pawnbroker row tells the two apart.
TEST_F(ReportOutputTest, TwoOutputsLoadedTogetherEachDrawTheirOwnLayout) {
    const auto detailed = Output(QStringLiteral("OffPrintDetailed.dll"));
    const auto comprehensive = Output(QStringLiteral("OffPrintComprehensive.dll"));
    detailed->SetEnabled(true);
    comprehensive->SetEnabled(true);
    // The second round prints the detailed layout again after the comprehensive one has run, which
    // would reveal state carried over between them.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(Printed(*detailed, Temp(u"d.pdf"_qs)).contains(u"ACME PAWNBROKERS"_qs));
        EXPECT_TRUE(Printed(*comprehensive, Temp(u"c.pdf"_qs)).contains(u"ACME PAWNBROKERS"_qs));
    }
}

}  // namespace

namespace {

TEST_F(ReportOutputTest, AJuvenilesIdentityPrintsOnlyForAUserWithTheRight) {
    // Fixes the age: someone born on 2016-02-03 is ten on this date. With the real clock the
    // victim would one day be an adult and the test would fail.
    const test::ScopedClock clock(EncodeDate(2026, 5, 6) + 0.5);
    // A juvenile victim, also the offender of a domestic-violence supplement.
    Run("OFFENSE",
        QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, "
                       "TYPE, LNAME, FNAME, MNAME, DOB, RACE) VALUES ('JUV1', :No, :Key, 'V', "
                       "'V', 'YOUNGBLOOD', 'TIMOTHEUS', 'ZEPHYR', '2016-02-03', 'W')"),
        {{QStringLiteral("No"), OutputNumber}, {QStringLiteral("Key"), OutputNumber + u'K'}});
    // Puts the juvenile into a second place in the report, so the name must be withheld there too
    // and not just in the list of persons.
    Run("OFFENSE",
        QStringLiteral("UPDATE Off_DVSupplement SET OffenderFKey = 'JUV1' WHERE OffenseNo = :No"),
        {{QStringLiteral("No"), OutputNumber}});
    // The pass without the right must come first, because the grant made for the second pass is
    // not taken back.
    for (const bool right : {false, true}) {
        if (right) Grant(QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV"));
        // Comes after the grant and before an output is enabled, so that the libraries work with
        // the rights as they now stand.
        ResetAccess();
        for (const char* library : AllLayouts) {
            SCOPED_TRACE(std::string(library) + (right ? " with the right" : " without it"));
            const auto output = Output(QLatin1String(library));
            output->SetEnabled(true);
            const QString text =
                Printed(*output, Temp(QLatin1String(library) + QString::number(right) + u".pdf"_qs));
            // Guards the checks below: an empty or wrong text would contain no identity either and
            // would pass as correctly withheld.
            ASSERT_TRUE(text.contains(OutputNumber));
            // The name parts and the birth date are looked for one by one, so a leak of a single
            // part is reported by itself. The stored 2016-02-03 prints month first, as 02/03/2016.
            for (const char* identity : {"YOUNGBLOOD", "TIMOTHEUS", "ZEPHYR", "02/03/2016"})
                EXPECT_EQ(text.contains(QLatin1String(identity)), right) << identity;
            EXPECT_EQ(text.contains(QStringLiteral("[JUVENILE]")), !right);
            // What does not identify the juvenile prints either way, and so
            // does the adult.
            EXPECT_TRUE(text.contains(QStringLiteral("QUILLFEATHER")));
        }
    }
}

// The comprehensive layouts leave out what the editor hides on the site.
TEST_F(ReportOutputTest, PrintedSectionsFollowTheEditorsSectionSettings) {
    // Gives the report a boating violation, and below it a vessel, so that their absence from a
    // PDF is due to the settings and not to missing rows.
    Run("OFFENSE",
        QStringLiteral("INSERT INTO Off_BRSS (UniqueKey, OffenseNo, OffenseReportUniqueFKey, "
                       "Violation, ViolationDescription) VALUES ('BRSS1', :No, :Key, 'BV-327', "
                       "'WAKE ZONE VIOLATION')"),
        {{QStringLiteral("No"), OutputNumber}, {QStringLiteral("Key"), OutputNumber + u'K'}});
    Run("OFFENSE",
        QStringLiteral("INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseReportUniqueFKey, "
                       "VesselHIN) VALUES ('VES1', :No, :Key, 'HIN-ABC12345')"),
        {{QStringLiteral("No"), OutputNumber}, {QStringLiteral("Key"), OutputNumber + u'K'}});
    // Switches one section off by storing False under its id. The id also serves as the row's key,
    // so the loop deletes these rows before each case.
    const auto setting = [this](const char* id) {
        Run("CFG",
            QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                           "VariableValue) VALUES (:Id, 'RMS_SectionCfg', :Id, 'False')"),
            {{QStringLiteral("Id"), QLatin1String(id)}});
    };
    // Sets both options in one row, which is why boating charges and vessels appear together in
    // the second case.
    const auto vesselOptions = [this] {
        Run("MobileFormsServer",
            QStringLiteral("INSERT INTO CfgRMSDefaults (UniqueKey, OffenseReportUseBoatCharges, "
                           "OffenseReportShowVessel) VALUES ('D1', 1, 1)"));
    };
    const QString dv = QStringLiteral("Domestic Violence Supplements");
    const QString srr = QStringLiteral("OFC RESISTER");
    const QString boating = QStringLiteral("WAKE ZONE VIOLATION");
    const QString vessels = QStringLiteral("HIN-ABC12345");
    // A case names the change to the site, the texts that must then print and those that must be
    // left out. A section in neither list is not checked for that case.
    const struct {
        const char* name;
        std::function<void()> site;
        QStringList printed, left;
    } cases[] = {
        {"as the site comes", [] {}, {dv, srr}, {boating, vessels}},
        {"the agency shows vessels", vesselOptions, {dv, srr, boating, vessels}, {}},
        {"subject resistance switched off", [&] { setting("SRR"); }, {dv}, {srr}},
        {"domestic violence switched off", [&] { setting("Domestic Violence"); }, {srr}, {dv}},
        {"no right to subject resistance",
         [this] { Revoke(QStringLiteral("SRR"), QStringLiteral("RUN")); }, {dv}, {srr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: no section settings, no defaults and the subject
        // resistance right granted. Otherwise a section switched off by one case would stay off in
        // the next.
        Run("CFG", QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'RMS_SectionCfg'"));
        Run("MobileFormsServer", QStringLiteral("DELETE FROM CfgRMSDefaults"));
        // Revoking before granting leaves one grant whether or not the previous state had it, so
        // the case that revokes it really removes the right.
        Revoke(QStringLiteral("SRR"), QStringLiteral("RUN"));
        Grant(QStringLiteral("SRR"), QStringLiteral("RUN"));
        c.site();
        // Must follow the case's own change, which may concern a right; resetting earlier could
        // leave the output working with the former rights.
        ResetAccess();
        for (const char* library : {"OffPrintComprehensive.dll", "OffPrintComprehensiveLegacy.dll"}) {
            SCOPED_TRACE(library);
            const auto output = Output(QLatin1String(library));
            output->SetEnabled(true);
            const QString text = Printed(*output, Temp(QLatin1String(library) + u".pdf"_qs));
            ASSERT_TRUE(text.contains(OutputNumber));
            for (const QString& shown : c.printed)
                EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
            for (const QString& hidden : c.left)
                EXPECT_FALSE(text.contains(hidden)) << hidden.toStdString();
        }
    }
}

}  // namespace
