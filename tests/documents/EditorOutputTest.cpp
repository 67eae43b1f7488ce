#include "documents/utReportList.h"
#include "documents/utReportOutput.h"
#include "involvements/utLibraryHost.h"
#include "tests/involvements/StandInSite.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>

// The report editor with the real print-library bridges and catalogue: which
// outputs it keeps, by the shared settings and the files in the library folder.

namespace {

const QString Number = QStringLiteral("SO26OFF000001");

class EditorOutputTest : public test::ReportEditorTest {
protected:
    EditorOutputTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OffenseStatus = 8001"));
        SetProgramLibraryHost(LibraryHost());
        CreateReportOutput.Install(
            []() -> std::unique_ptr<IReportOutput> { return std::make_unique<TtvReportOutput>(); });
        CreateReportList.Install(
            [](QObject*) -> std::unique_ptr<IReportList> { return std::make_unique<TTvReportList>(); });
    }
    void PlaceOutputs() {
        for (const char* name : {"OffPrintDetailed.so", "OffPrintComprehensive.so",
                                 "OffPrintDetailedLegacy.so", "OffPrintComprehensiveLegacy.so"})
            test::PlaceLibrary(QStringLiteral(TEST_OUTPUT_DIR "/") + QLatin1String(name),
                               QLatin1String(name));
    }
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
        QString kept;
        Open(Number, [&](TfrmOffenseReport& editor) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(editor.miPreviewReports[i]->isVisible(),
                          editor.miPrintReports[i]->isVisible());
                kept += editor.miPreviewReports[i]->isVisible() ? u'1' : u'0';
            }
            enabled = editor.miPrintPreview->isEnabled() && editor.miPrint->isEnabled();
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
    bool enabled = false;
    EXPECT_EQ(Kept(enabled), u"1111"_qs);
    EXPECT_TRUE(enabled);
}

TEST_F(EditorOutputTest, TheLegacyOutputsSwitchedOffLeaveTwo) {
    PlaceOutputs();
    Switch("OffPrintDetailedLegacy.dll", "False");
    Switch("OffPrintComprehensiveLegacy.dll", "False");
    bool enabled = false;
    EXPECT_EQ(Kept(enabled), u"1100"_qs);
    EXPECT_TRUE(enabled);
}

TEST_F(EditorOutputTest, AllSwitchedOffOrNoFilesLeaveTheMenusDisabled) {
    bool enabled = true;
    EXPECT_EQ(Kept(enabled), u"0000"_qs);
    EXPECT_FALSE(enabled);
}

TEST_F(EditorOutputTest, AllSwitchedOffLeaveTheMenusDisabled) {
    PlaceOutputs();
    for (const char* name : {"OffPrintDetailed.dll", "OffPrintComprehensive.dll",
                             "OffPrintDetailedLegacy.dll", "OffPrintComprehensiveLegacy.dll"})
        Switch(name, "False");
    bool enabled = true;
    EXPECT_EQ(Kept(enabled), u"0000"_qs);
    EXPECT_FALSE(enabled);
}

TEST_F(EditorOutputTest, TheCatalogueFillsCustomReports) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgReports (UniqueKey, Title, FileName, "
                                 "SingleRecordRpt, ReportNumParamName) VALUES ('R1', "
                                 "'Reports by Reporting Officer', 'Reports\\ByOfficer.xml', 1, "
                                 "'ReportNumber')"));
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, "
                                 "ProgramGroup, DefaultReport) VALUES ('A1', 'R1', 'OFFENSE', 1)"));
    QStringList items;
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.miCustomReports->isEnabled());
        for (const QAction* item : editor.miCustomReports->actions())
            items << item->text();
    });
    EXPECT_EQ(items, QStringList{u"Reports by Reporting Officer"_qs});
}

}  // namespace
