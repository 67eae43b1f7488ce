// The report editor with the real case-edit frame: its sections onto the
// frame's pages in the case-management variation and back into the column.
#include "foundation/TvSectionPanel.h"
#include "offense/utApplicationIdentity.h"
#include "platform/ui/PageControl.h"
#include "supplements/faCaseEdit.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLayout>

namespace {

using S = TReportSection;

const QString Number = QStringLiteral("SO26OFF000001");

class ReportEditorFrameTest : public test::ReportEditorTest {
protected:
    ReportEditorFrameTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0"));
        InstallCaseEditFrame();
    }
    static QStringList Column(TfrmOffenseReport& editor) {
        QStringList column;
        QLayout* layout = editor.sbMainContents->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* panel = layout->itemAt(i)->widget()) column << panel->objectName();
        return column;
    }
};

TEST_F(ReportEditorFrameTest, TheCaseVariationPutsTheSectionsOnPagesAndTheColumnTakesThemBack) {
    ConfigureApplicationIdentity(QStringLiteral("offense"), {QStringLiteral("/VOLKERY")});
    Open(Number, [&](TfrmOffenseReport& editor) {
        auto* frame = dynamic_cast<TfraCaseEdit*>(editor.CaseEditFrame());
        ASSERT_NE(frame, nullptr);
        auto* pages = frame->findChild<ui::PageControl*>(QStringLiteral("pcVolkery"));
        EXPECT_EQ(editor.Panel(S::Offense)->parentWidget(), pages->Pages(0));
        EXPECT_EQ(editor.Panel(S::ForwardTo)->parentWidget(), pages->Pages(0));
        EXPECT_TRUE(Column(editor).isEmpty());

        editor.EditAction(S::Persons)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        EXPECT_EQ(pages->ActivePage(), editor.Panel(S::Persons)->parentWidget());
        EXPECT_EQ(frame->ActivePanel(), editor.Panel(S::Persons));
        editor.QuitEditing();
        EXPECT_EQ(frame->ActivePanel(), nullptr);

        editor.SetUseTabbedView(false);
        EXPECT_EQ(Column(editor),
                  QStringList({"PanelOFF_HDR", "pnlBusiness", "PanelOFF_PER", "PanelOFF_FSS",
                               "PanelVesselOffenses", "pnlDVSupplements", "pnlSRR", "pnlWeapons",
                               "PanelOFF_VEH", "PanelVessels", "PanelOFF_CHK", "PanelOFF_PRP",
                               "PanelOFF_NAR", "pnlLinkedReports", "pnlAssistingAgencies",
                               "pnlCICHistory", "PanelOFF_FTR"}));
        // Each panel keeps the height it had in the column.
        EXPECT_EQ(editor.Panel(S::Persons)->minimumHeight(), 210);
        EXPECT_EQ(editor.Panel(S::Persons)->maximumHeight(), 210);
    });
}

}  // namespace
