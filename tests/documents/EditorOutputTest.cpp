/*
 * Opens the offense report editor on one stored report and checks its preview, print and custom
 * report menus, then what they draw and log. The fixture installs factories for the real output
 * and report list classes, which the editor uses to get its objects. Each test first places
 * library files and writes settings or catalogue rows, and only then calls Open, which runs a
 * callback with the live editor. Anything needed after the callback is copied into locals, and
 * drawn pages are checked through the text of the PDF files they go into.
 */
#include "documents/utReportList.h"
#include "tests/support/TestEnvironment.h"
#include "documents/utReportOutput.h"
#include "involvements/utLibraryHost.h"
#include "tests/involvements/StandInSite.h"
#include "offense/dmOffense.h"
#include "tests/documents/OutputSite.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QMenu>

// The report editor with the real print-library bridges and catalogue: which
// outputs it keeps, by the shared settings and the files in the library folder.

namespace {

const QString Number = QStringLiteral("SO26OFF000001");

class EditorOutputTest : public test::ReportEditorTest {
protected:
    // Runs before the test body, so the rights, the report row and both factories are in place by
    // the time a test opens the editor.
    EditorOutputTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OffenseStatus = 8001"));
        SetProgramLibraryHost(LibraryHost());
        CreateReportOutput.Install(
            []() -> std::unique_ptr<IReportOutput> { return std::make_unique<TtvReportOutput>(); });
        CreateReportList.Install(
            [](QObject*) -> std::unique_ptr<IReportList> { return std::make_unique<TTvReportList>(); });
    }
    // Copies the four built libraries to where the program looks for them. This is a separate step
    // so that a test can leave it out and open the editor with no library present.
    void PlaceOutputs() {
        for (const char* name : {"OffPrintDetailed.so", "OffPrintComprehensive.so",
                                 "OffPrintDetailedLegacy.so", "OffPrintComprehensiveLegacy.so"})
            test::PlaceLibrary(test::BuildPath(TEST_OUTPUT_DIR "/") + QLatin1String(name),
                               QLatin1String(name));
    }
    // The settings name a library with ".dll" although the files placed end in ".so".
    // Switch("OffPrintDetailedLegacy.dll", "False") therefore governs OffPrintDetailedLegacy.so.
    // Libraries without a row stay enabled.
    void Switch(const char* library, const char* value) {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO SharedINI (VariableGroup, VariableId, "
                                     "VariableValue) VALUES ('EnabledOffenseReportDLLs', :Id, "
                                     ":Value)"),
                      {{QStringLiteral("Id"), QLatin1String(library)},
                       {QStringLiteral("Value"), QLatin1String(value)}});
    }
    // Which of the four outputs the editor keeps, as "1100".
    QString Kept(bool& enabled) {
        // One digit is added per output in menu order. The two legacy outputs come last, so
        // switching them off gives "1100".
        QString kept;
        Open(Number, [&](TfrmOffenseReport& editor) {
            for (int i = 0; i < 4; ++i) {
                // Each output has an entry in both menus, and the two have to appear or vanish
                // together; the digit is then read from the preview entry alone.
                EXPECT_EQ(editor.miPreviewReports[i]->isVisible(),
                          editor.miPrintReports[i]->isVisible());
                kept += editor.miPreviewReports[i]->isVisible() ? u'1' : u'0';
            }
            enabled = editor.miPrintPreview->isEnabled() && editor.miPrint->isEnabled();
            // The shortcuts belong to the first output that is kept, whichever that is. Without
            // this test indexOf would give -1 for "0000" and the arrays would be read out of
            // range.
            if (kept.contains(u'1')) {
                const int first = static_cast<int>(kept.indexOf(u'1'));
                EXPECT_EQ(editor.miPreviewReports[first]->shortcut(),
                          QKeySequence(Qt::CTRL | Qt::Key_R));
                EXPECT_EQ(editor.miPrintReports[first]->shortcut(),
                          QKeySequence(Qt::CTRL | Qt::Key_P));
            }
        });
        return kept;
    }
};

TEST_F(EditorOutputTest, NoSettingsKeepAllFourOutputs) {
    PlaceOutputs();
    // The flag starts as the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool enabled = false;
    EXPECT_EQ(Kept(enabled), u"1111"_qs);
    EXPECT_TRUE(enabled);
}

TEST_F(EditorOutputTest, TheLegacyOutputsSwitchedOffLeaveTwo) {
    PlaceOutputs();
    // Only the legacy pair gets rows. The other two show that a missing row leaves a library
    // enabled even when the group has entries for others.
    Switch("OffPrintDetailedLegacy.dll", "False");
    Switch("OffPrintComprehensiveLegacy.dll", "False");
    bool enabled = false;
    EXPECT_EQ(Kept(enabled), u"1100"_qs);
    EXPECT_TRUE(enabled);
}

TEST_F(EditorOutputTest, AllSwitchedOffOrNoFilesLeaveTheMenusDisabled) {
    // No library is placed and no setting is written, so the missing files alone account for the
    // empty menus.
    bool enabled = true;
    EXPECT_EQ(Kept(enabled), u"0000"_qs);
    EXPECT_FALSE(enabled);
}

TEST_F(EditorOutputTest, AllSwitchedOffLeaveTheMenusDisabled) {
    // Here the files are present, so the settings alone have to hide the outputs.
    PlaceOutputs();
    for (const char* name : {"OffPrintDetailed.dll", "OffPrintComprehensive.dll",
                             "OffPrintDetailedLegacy.dll", "OffPrintComprehensiveLegacy.dll"})
        Switch(name, "False");
    bool enabled = true;
    EXPECT_EQ(Kept(enabled), u"0000"_qs);
    EXPECT_FALSE(enabled);
}

TEST_F(EditorOutputTest, TheCatalogueFillsCustomReports) {
    // A catalogue entry takes two rows: this one describes the report, and the next ties its key
    // R1 to the OFFENSE program group through FK_Report.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgReports (UniqueKey, Title, FileName, "
                                 "SingleRecordRpt, ReportNumParamName) VALUES ('R1', "
                                 "'Reports by Reporting Officer', 'Reports\\ByOfficer.xml', 1, "
                                 "'ReportNumber')"));
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, "
                                 "ProgramGroup, DefaultReport) VALUES ('A1', 'R1', 'OFFENSE', 1)"));
    // The menu entries belong to the editor, so their texts are copied out while it is still open.
    QStringList items;
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.miCustomReports->isEnabled());
        for (const QAction* item : editor.miCustomReports->actions())
            items << item->text();
    });
    EXPECT_EQ(items, QStringList{u"Reports by Reporting Officer"_qs});
}

// Editor previews and prints through the real libraries: what the library
// was handed shows in the drawn pages.
TEST_F(EditorOutputTest, PreviewAndPrintDrawTheOpenReportAsEdited) {
    PlaceOutputs();
    const QTemporaryDir temp;
    const QString previewed = temp.filePath(u"previewed.pdf"_qs);
    int previews = 0;
    // The preview is drawn into a PDF through the dialog's own paint request.
    const test::ScopedModalHandler preview(u"QPrintPreviewDialog"_qs, [&](QDialog& form) {
        // Counts the dialogs, since the file alone would not show whether the preview came up once
        // or twice.
        ++previews;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(previewed);
        // The signal makes the code connected to the dialog draw on the printer it is given. Here
        // that is the PDF, so no screen or real printer takes part.
        Q_EMIT static_cast<QPrintPreviewDialog&>(form).paintRequested(&pdf);
        return static_cast<int>(QDialog::Rejected);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        // With a previewer in place, only use_previewer 0 still shows the dialog.
        auto* output = dynamic_cast<TtvReportOutput*>(editor.ReportOutputs()[0].get());
        // A failed assertion leaves only this callback, not the whole test. It is still needed, as
        // the next line uses the pointer.
        ASSERT_NE(output, nullptr);
        output->SetEnabled(true);
        // The previewer has to exist while the preview is triggered, because the point is that the
        // dialog appears in spite of it. FreePreviewer ends it right after.
        ASSERT_NE(output->CreatePreviewer(), 0u);
        test::Trigger(editor.miPreviewReports[0]);
        output->FreePreviewer();
        EXPECT_EQ(previews, 1);
        const QString text = test::PdfText(previewed);
        EXPECT_TRUE(text.contains(Number)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"by "_qs + test::TestSite::UserName)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"BURGLARY"_qs));

        // A description changed in the open header is saved before drawing.
        const QString printed = temp.filePath(u"printed.pdf"_qs);
        // The section has to be in editing before its dataset is changed. The new text is
        // deliberately not posted here, so it can reach the printed page only if printing saves
        // first.
        editor.EditAction(TReportSection::Offense)->trigger();
        dtmOffense->tblOFFENSE.Edit();
        dtmOffense->tblOFFENSE.FieldByName(u"OFFDESC"_qs).SetAsString(u"ARSON OF A BARN"_qs);
        {
            // The inner block limits the print handler to this one print. Entry 1 is used so that
            // a second output is exercised besides the one previewed above.
            const test::PrintToFile accept(printed);
            test::Trigger(editor.miPrintReports[1]);
        }
        EXPECT_TRUE(test::PdfText(printed).contains(u"ARSON OF A BARN"_qs))
            << test::PdfText(printed).toStdString();
        // Ends the editing begun above, so that the editor is not closed with a section still
        // open.
        editor.QuitEditing();
    });
}

// A catalogue print from "Custom Reports" writes one dissemination entry.
TEST_F(EditorOutputTest, ACustomReportsPrintWritesOneDisseminationEntry) {
    // The program is made to appear in the application folder, and the report file is written to
    // Reports beside it. The catalogue's relative path "Reports\ByNumber.xml" leads there.
    const test::ScopedProgramFile program(site_.Root() + u"/Tervala.App/offense"_qs);
    test::PlaceLibrary(test::BuildPath(TEST_OUTPUT_DIR "/Crystal.so"), u"Crystal.so"_qs);
    const QString folder = site_.Root() + u"/Tervala.App/Reports"_qs;
    test::WriteReportByNumber(folder + u"/ByNumber.xml"_qs);
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO CfgReports (UniqueKey, Title, FileName, SingleRecordRpt, "
                  "ReportNumParamName) VALUES ('R1', 'Report by Number', "
                  "'Reports\\ByNumber.xml', 1, 'ReportNumber')"_qs);
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, ProgramGroup, "
                  "DefaultReport) VALUES ('A1', 'R1', 'OFFENSE', 1)"_qs);
    // Switches on the log for printing. The print purpose added next gives the log's form
    // something to offer.
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue) VALUES "
                  "('Printing', 'DisseminationLog', '1')"_qs);
    site_.Execute(u"RMS"_qs, u"INSERT INTO PrintPurpose (PurposeID, ShortDesc, Include) "
                             "VALUES (1, 'Court', 1)"_qs);
    const test::RenderPreviews previews;
    int asked = 0;
    // Accepts the form as it opens and passes on its real result. Had the form refused to close,
    // the result would not be an acceptance and no entry would follow.
    const test::ScopedModalHandler entry(u"TfrmDisseminationLog"_qs, [&](QDialog& form) {
        ++asked;
        form.accept();
        return form.result();
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        const QList<QAction*> items = editor.miCustomReports->actions();
        // Guards the access to items[0] and shows that the catalogue gave exactly one entry.
        ASSERT_EQ(items.size(), 1);
        test::Trigger(items[0]);
    });
    // One preview, one question and one row: together these show that a single print is neither
    // logged twice nor asked about twice.
    EXPECT_EQ(previews.pages.size(), 1u);
    EXPECT_EQ(asked, 1);
    // Rows() joins the columns with "|". The description is the catalogue title, not the file
    // name.
    EXPECT_EQ(site_.Rows(u"RMS"_qs, u"SELECT Module, ReportNo, Description FROM "
                                    "DisseminationLog"_qs),
              QStringList{u"Offense|"_qs + Number + u"|Report by Number"_qs});
}

}  // namespace
