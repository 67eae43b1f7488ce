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
#include <QMenu>
#include <QTest>
#include <tuple>

namespace {

using S = TReportSection;

const QString Number = QStringLiteral("SO26OFF000001");

// Opens one report in an editor whose case-edit frame is the real one. The frame's installer runs
// in the constructor, so it is in place before a test calls Open.
class ReportEditorFrameTest : public test::ReportEditorTest {
protected:
    ReportEditorFrameTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0"));
        InstallCaseEditFrame();
    }
    // Lists the object names of the panels in layout order. Layout items without a widget, such as
    // spacers, are skipped, so an empty list means that no panel is left in the column.
    static QStringList Column(TfrmOffenseReport& editor) {
        QStringList column;
        QLayout* layout = editor.sbMainContents->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* panel = layout->itemAt(i)->widget()) column << panel->objectName();
        return column;
    }
};

TEST_F(ReportEditorFrameTest, TheCaseVariationPutsTheSectionsOnPagesAndTheColumnTakesThemBack) {
    // The identity with its switch has to be set before the report is opened, because the editor
    // is expected to come up with the sections already on the frame's pages.
    ConfigureApplicationIdentity(QStringLiteral("offense"), {QStringLiteral("/VOLKERY")});
    Open(Number, [&](TfrmOffenseReport& editor) {
        auto* frame = dynamic_cast<TfraCaseEdit*>(editor.CaseEditFrame());
        // A failed ASSERT returns from this lambda only, which is enough to keep the null frame
        // from being used below.
        ASSERT_NE(frame, nullptr);
        auto* pages = frame->findChild<ui::PageControl*>(QStringLiteral("pcVolkery"));
        // Offense and ForwardTo, the first and last sections of the column, share the first page.
        EXPECT_EQ(editor.Panel(S::Offense)->parentWidget(), pages->Pages(0));
        EXPECT_EQ(editor.Panel(S::ForwardTo)->parentWidget(), pages->Pages(0));
        EXPECT_TRUE(Column(editor).isEmpty());

        editor.EditAction(S::Persons)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        // A panel's parent widget is its page, so this shows that starting to edit a section also
        // brings its page to the front.
        EXPECT_EQ(pages->ActivePage(), editor.Panel(S::Persons)->parentWidget());
        EXPECT_EQ(frame->ActivePanel(), editor.Panel(S::Persons));
        // Leaving edit mode must clear the frame's active panel, or the frame would still point at
        // a section that is no longer edited.
        editor.QuitEditing();
        EXPECT_EQ(frame->ActivePanel(), nullptr);

        // Leaving the tabbed view must move the panels from the pages back into the column. All 17
        // are expected in the column's own order, whatever page they came from.
        editor.SetUseTabbedView(false);
        EXPECT_EQ(Column(editor),
                  QStringList({"PanelOFF_HDR", "pnlBusiness", "PanelOFF_PER", "PanelOFF_FSS",
                               "PanelVesselOffenses", "pnlDVSupplements", "pnlSRR", "pnlWeapons",
                               "PanelOFF_VEH", "PanelVessels", "PanelOFF_CHK", "PanelOFF_PRP",
                               "PanelOFF_NAR", "pnlLinkedReports", "pnlAssistingAgencies",
                               "pnlCICHistory", "PanelOFF_FTR"}));
        // Each panel keeps the height it had in the column.
        EXPECT_EQ(editor.Panel(S::Persons)->minimumHeight(), 210);
        // Minimum and maximum are equal, so the height is fixed at 210 and time spent on a page
        // has not stretched the panel.
        EXPECT_EQ(editor.Panel(S::Persons)->maximumHeight(), 210);
    });
}

}  // namespace

namespace {

// A user's right to subject resistance (RMS/SRR/RUN; null: none, "XX") and
// the agency's two section switches, with what the rule then shows.
struct TSupplementTabsCase {
    // Null makes no grant at all, while "XX" does grant a level, but one that does not show the
    // section.
    const char* srrLevel;
    bool srrSwitch, dvSwitch;
    bool srrShown, dvShown;
};

// Runs the same test once for each case, on the report, grants and frame of the base fixture. The
// right and switches of the case are added in the test body, before the report is opened.
class SupplementTabsTest : public ReportEditorFrameTest,
                           public testing::WithParamInterface<TSupplementTabsCase> {};

// The tabbed view keeps a supplement's tab and Edit action exactly where the
// section's rule shows it, not where the single page would.
TEST_P(SupplementTabsTest, TheTabsKeepTheSupplementsTheRuleShows) {
    const TSupplementTabsCase& c = GetParam();
    ConfigureApplicationIdentity(QStringLiteral("offense"), {QStringLiteral("/VOLKERY")});
    if (c.srrLevel)
        Grant(QStringLiteral("RUN"), QString::fromLatin1(c.srrLevel), QStringLiteral("SRR"));
    // Both switches get a row, so off is stored as an explicit False and not as a missing entry.
    // The id also serves as the unique key, which keeps the two rows apart.
    for (const auto& [id, on] :
         {std::pair{"SRR", c.srrSwitch}, std::pair{"Domestic Violence", c.dvSwitch}})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, "
                                     "VariableId, VariableValue) VALUES (:Id, "
                                     "'RMS_SectionCfg', :Id, :Value)"),
                      {{QStringLiteral("Id"), QLatin1String(id)},
                       {QStringLiteral("Value"), on ? u"True"_qs : u"False"_qs}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        auto* frame = dynamic_cast<TfraCaseEdit*>(editor.CaseEditFrame());
        ASSERT_NE(frame, nullptr);
        auto* pages = frame->findChild<ui::PageControl*>(QStringLiteral("pcVolkery"));
        ASSERT_TRUE(editor.UseTabbedView());
        // Both sections are checked in the same open editor, so a case can expect one to be shown
        // and the other hidden.
        for (const auto& [section, sheet, shown] :
             {std::tuple{S::SRR, "tsSRR", c.srrShown},
              std::tuple{S::DVSupplements, "tsDVSupplements", c.dvShown}}) {
            SCOPED_TRACE(sheet);
            EXPECT_EQ(pages->TabVisible(frame->findChild<QWidget*>(QString::fromLatin1(sheet))),
                      shown);
            QAction* action = editor.EditAction(section);
            EXPECT_EQ(action->isVisible(), shown);
            EXPECT_EQ(action->isEnabled(), shown);
            // A hidden section's action stays in the Edit menu. It is made invisible and disabled,
            // not removed.
            EXPECT_TRUE(editor.mnuEdit->actions().contains(action));
            // There is no tab to open for a hidden section, so the shortcut is tried just for the
            // shown ones.
            if (!shown) continue;
            // Its shortcut opens it on its tab.
            QTest::keySequence(&editor, action->shortcut());
            EXPECT_EQ(pages->ActivePage(), editor.Panel(section)->parentWidget());
            // Ends the edit so that the next section's shortcut starts from an editor that is not
            // editing.
            editor.QuitEditing();
        }
    });
}

// The resistance section needs its switch on and the level FA or LA. The domestic violence section
// follows its switch alone: with no right and both switches on, the first is hidden and the second
// shown.
INSTANTIATE_TEST_SUITE_P(RightsAndSwitches, SupplementTabsTest,
                         testing::Values(TSupplementTabsCase{"FA", true, true, true, true},
                                         TSupplementTabsCase{"LA", true, true, true, true},
                                         TSupplementTabsCase{nullptr, true, true, false, true},
                                         TSupplementTabsCase{"XX", true, false, false, false},
                                         TSupplementTabsCase{"FA", false, true, false, true},
                                         TSupplementTabsCase{"FA", true, false, true, false}),
                         [](const auto& info) {
                             const TSupplementTabsCase& c = info.param;
                             // Builds names such as FA_SRROn_DVOn or None_SRROn_DVOn. Test names
                             // must be unique and free of blanks and punctuation, and they stay
                             // unique as long as no two cases share the same level and switches.
                             return std::string(c.srrLevel ? c.srrLevel : "None") +
                                    (c.srrSwitch ? "_SRROn" : "_SRROff") +
                                    (c.dvSwitch ? "_DVOn" : "_DVOff");
                         });

}  // namespace
