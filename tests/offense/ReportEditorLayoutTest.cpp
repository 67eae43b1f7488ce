// The report editor's layouts and keys: the scrolling column and its order,
// the panels given to the case-edit frame, paging, Esc and the section keys.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utStartup.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using S = TReportSection;

// The report that the constructor creates and that the tests hand to Open.
const QString Number = QStringLiteral("SO26OFF000001");

// Seeds the rights, one report and the configuration row that decides which sections the editor
// offers. googletest builds a new fixture for each test, so a row written by one test body is not
// carried in the fixture object to the next.
class ReportEditorLayoutTest : public test::ReportEditorTest {
protected:
    // Runs before the test body, so the rights, the report and the defaults are in place before an
    // editor is opened.
    ReportEditorLayoutTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
        Report(Number, QStringLiteral("OffenseStatus = 8001, OfficerCompleted = 0"));
        // Both boat settings are 1 because the column test expects the Boating/Resource
        // Charges/Offenses and Vessels captions among the visible panels.
        site_.Execute(QStringLiteral("MobileFormsServer"),
                      QStringLiteral("INSERT INTO CfgRMSDefaults (UniqueKey, "
                                     "OffenseReportUseBoatCharges, OffenseReportShowVessel) VALUES "
                                     "('D1', 1, 1)"));
    }
};

// Reads the order from the layout itself rather than from the panels' positions, and keeps the
// panels that would be visible inside the column.
TEST_F(ReportEditorLayoutTest, TheSectionsStandInOneColumnWithForwardToLast) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        QStringList column;
        QLayout* layout = editor.sbMainContents->layout();
        // An item without a widget, such as a stretch, yields null here, and the cast passes null
        // on, so such items drop out of the list. Widgets that are not section panels drop out the
        // same way.
        for (int i = 0; i < layout->count(); ++i)
            if (auto* panel = qobject_cast<TTvSectionPanel*>(layout->itemAt(i)->widget()))
                if (panel->isVisibleTo(editor.sbMainContents)) column << panel->Caption();
        // The order is not that of the keys: Forward To has F9 yet stands after F11 and Ctrl+F7.
        // The captions are compared exactly, including the space after "Weapons (ALT+F4)".
        EXPECT_EQ(
            column,
            QStringList({"Offense (F1)", "Businesses (F2)", "Persons (F3)", "Charges/Offenses (F4)",
                         "Boating/Resource Charges/Offenses (Alt+F6)",
                         "Domestic Violence Supplements (ALT+F3)",
                         "Subject Resistance Reports (Ctrl+F8)", "Weapons (ALT+F4) ",
                         "Vehicles (F5)", "Vessels (Alt+F5)", "Modus Operandi (F6)",
                         "Property Items (F7)", "Narrative (F8)", "Associated Reports (F10)",
                         "Assisting Officers (F11)", "CIC History (Ctrl+F7)", "Forward To (F9)"}));
    });
}

// Flattens each registration into "name page alignment", so one list comparison checks the panels,
// their order and their pages. Page 0 takes two panels, the header at the top and the footer
// filling the rest; the later pages take one each.
TEST_F(ReportEditorLayoutTest, ThePanelsAreGivenToTheFrameWithTheirPages) {
    Editor();
    QStringList registered;
    for (const auto& r : hooks_.frame->registered)
        registered << QStringLiteral("%1 %2 %3")
                          .arg(r.panel->objectName())
                          .arg(static_cast<int>(r.sheet))
                          .arg(r.align == TCaseEditPanelAlign::alTop ? u"top"_qs : u"client"_qs);
    EXPECT_EQ(
        registered,
        QStringList({"PanelOFF_HDR 0 top", "PanelOFF_FTR 0 client", "pnlBusiness 1 client",
                     "PanelOFF_PER 2 client", "PanelOFF_FSS 3 client",
                     "PanelVesselOffenses 4 client", "pnlDVSupplements 5 client",
                     "pnlWeapons 6 client", "PanelOFF_VEH 7 client", "PanelVessels 8 client",
                     "PanelOFF_CHK 9 client", "PanelOFF_PRP 10 client", "PanelOFF_NAR 11 client",
                     "pnlLinkedReports 12 client", "pnlAssistingAgencies 13 client",
                     "pnlCICHistory 14 client", "pnlSRR 15 client"}));
    // The frame's actions stand in the Edit menu before the CIC history.
    const QList<QAction*> edit = Editor().mnuEdit->actions();
    // The position is -1 when the action is not in the menu, so the assertion below must stop the
    // test before the index is used.
    const qsizetype solvability =
        edit.indexOf(hooks_.frame->findChild<QAction*>(QStringLiteral("actEditSolvability")));
    ASSERT_GE(solvability, 0);
    // Five places further on means that four other entries stand between the solvability action
    // and the CIC history.
    EXPECT_EQ(edit[solvability + 5], Editor().EditAction(S::CICHistory));
    EXPECT_EQ(edit.last(), Editor().actQuitEditing);
    EXPECT_EQ(edit.first(), Editor().EditAction(S::Offense));
}

// Steps through the column by 528 at a time and checks both ends, where a full step is no longer
// possible.
TEST_F(ReportEditorLayoutTest, PagingStaysWithinThePage) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        QScrollBar* bar = editor.sbMain->verticalScrollBar();
        // The column must be longer than two steps, or the first Page Down would be cut short at
        // the end and the value 528 would prove nothing.
        ASSERT_GT(bar->maximum(), 2 * 528);
        editor.actPageDown->trigger();
        EXPECT_EQ(bar->value(), 528);
        // A full step back from 528 would give 0, but 1 is expected; Go To Top does reach 0, as
        // the end of the test shows.
        editor.actPageUp->trigger();
        EXPECT_EQ(bar->value(), 1) << "Page Up never goes above 1";
        editor.actPageUp->trigger();
        EXPECT_EQ(bar->value(), 1);
        editor.actGoToBottom->trigger();
        EXPECT_EQ(bar->value(), bar->maximum());
        // At the bottom there is nothing further down, so the value stays. The next Page Up then
        // counts its 528 from the maximum.
        editor.actPageDown->trigger();
        EXPECT_EQ(bar->value(), bar->maximum());
        editor.actPageUp->trigger();
        EXPECT_EQ(bar->value(), bar->maximum() - 528);
        editor.actGoToTop->trigger();
        EXPECT_EQ(bar->value(), 0);
    });
}

TEST_F(ReportEditorLayoutTest, PagingInAFocusedLookupMovesTheLookup) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Opening Forward To puts the focus in the status lookup. The two assertions guard that,
        // since without the focus Page Down would move the column as in the paging test.
        editor.EditAction(S::ForwardTo)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        ASSERT_EQ(QApplication::focusWidget(), editor.dlcbOffenseStatus);
        QScrollBar* bar = editor.sbMain->verticalScrollBar();
        // Taken after the section was opened, because opening a section scrolls the column by
        // itself.
        const int before = bar->value();
        editor.actPageDown->trigger();
        EXPECT_EQ(bar->value(), before);
    });
}

TEST_F(ReportEditorLayoutTest, ASectionComesIntoViewAtTheTop) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Narrative)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        // The scroll value equals the panel's own y, so the panel's upper edge lies at the upper
        // edge of the view.
        EXPECT_EQ(editor.sbMain->verticalScrollBar()->value(), editor.Panel(S::Narrative)->y());
        EXPECT_EQ(hooks_.frame->activePanel, editor.Panel(S::Narrative));
        EXPECT_TRUE(editor.Panel(S::Narrative)->Highlighted());
    });
}

// Presses Esc in three states of one window: a section open for editing, a list section open, and
// nothing open. The first two presses end the editing and leave the window up; the third closes
// it.
TEST_F(ReportEditorLayoutTest, EscClosesInViewModeAndQuitsEditingOtherwise) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Persons' own buttons are not live yet; the highlighted panel says it is open.
        editor.EditAction(S::Persons)->trigger();
        ASSERT_TRUE(editor.EditFlag().Active());
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_EQ(hooks_.frame->activePanel, nullptr);
        // Associated Reports is tracked by its own member, so Esc is tried again for that kind of
        // section.
        editor.EditAction(S::AssociatedReports)->trigger();
        ASSERT_TRUE(editor.FEditLinkedReports);
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_FALSE(editor.FEditLinkedReports);
        // A menu left open goes with the window.
        editor.mnuEdit->popup(editor.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(editor.mnuEdit->isVisible());
        QTest::keyClick(&editor, Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_FALSE(editor.mnuEdit->isVisible());
    });
    // Closing the window also closes the report's dataset, which is checked once Open has
    // returned.
    EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
}

TEST_F(ReportEditorLayoutTest, TheSectionKeysOpenTheirSections) {
    // Each key is pressed while the section before it is still open, so the table also covers
    // moving from one section straight to another.
    const struct {
        QKeyCombination key;
        S section;
    } keys[] = {
        {Qt::Key_F1, S::Offense},
        {Qt::ALT | Qt::Key_F4, S::Weapons},
        {Qt::ALT | Qt::Key_F6, S::VesselCharges},
        {Qt::CTRL | Qt::Key_F8, S::SRR},
        {Qt::Key_F9, S::ForwardTo},
        {Qt::Key_F11, S::AssistingOfficers},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const auto& k : keys) {
            // The combination is split into key and modifiers: Alt+F4, for instance, becomes F4
            // with the Alt modifier.
            QTest::keyClick(&editor, k.key.key(), k.key.keyboardModifiers());
            EXPECT_EQ(hooks_.frame->activePanel, editor.Panel(k.section))
                << editor.Panel(k.section)->objectName().toStdString();
        }
        // The CIC history holds the edit flag and sets its own member, yet leaves xbIsEdit false,
        // unlike Narrative or Forward To.
        editor.EditAction(S::CICHistory)->trigger();
        EXPECT_TRUE(editor.FEditCICHistory);
        EXPECT_TRUE(editor.EditFlag().Active());
        EXPECT_FALSE(editor.xbIsEdit) << "the CIC history passes no guard rule";
    });
}

TEST_F(ReportEditorLayoutTest, TheCaseVariationShowsTheSectionsOnTheFramesTabs) {
    Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    // Set before Open, so that the editor already starts in the tabbed view.
    ConfigureApplicationIdentity(QStringLiteral("offense"), {QStringLiteral("/VOLKERY")});
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.UseTabbedView());
        // Compares the first two calls, so calls recorded after them do not matter here.
        EXPECT_EQ(hooks_.frame->calls.mid(0, 2), QStringList({"MovePanelsToTabs", "GoToFirstTab"}));
        // Emptied so that the next comparison holds just the calls of the five actions below, one
        // call for each.
        hooks_.frame->calls.clear();
        editor.EditAction(S::Persons)->trigger();
        editor.actPageDown->trigger();
        editor.actPageUp->trigger();
        editor.actGoToBottom->trigger();
        editor.actGoToTop->trigger();
        EXPECT_EQ(hooks_.frame->calls,
                  QStringList({"DisplayPanelTab", "GoToNextTab", "GoToPriorTab", "GoToLastTab",
                               "GoToFirstTab"}));
        // Persons is still open for editing at this point, so the last expectation has something
        // to end.
        editor.SetUseTabbedView(false);
        EXPECT_EQ(hooks_.frame->calls.last(), QStringLiteral("MovePanelsToScrollBox"));
        EXPECT_FALSE(editor.EditFlag().Active()) << "switching the view quits editing";
    });
}

TEST_F(ReportEditorLayoutTest, ChoosingADescriptionWritesItWithItsCode) {
    site_.Execute(QStringLiteral("CAD"),
                  QStringLiteral("INSERT INTO CFGDISPO (UNIQUEKEY, Code, DESCRIPT, Offense) VALUES "
                                 "('D1', 'BURG', 'BURGLARY', 1)"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        ui::DBLookupCombo* description = editor.DBLkpCmbBxOFFDESC;
        description->showPopup();
        // Searches by the item's data, which needs only to begin with the code, so characters
        // after BURG would not spoil the match.
        const int item =
            description->findData(QStringLiteral("BURG"), Qt::UserRole, Qt::MatchStartsWith);
        ASSERT_GE(item, 0);
        description->hidePopup();
        // Qt sends activated for a user's choice, not for a change made in code, so the signal is
        // raised by hand.
        Q_EMIT description->activated(item);
        EXPECT_EQ(dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).AsString(),
                  QStringLiteral("BURG BURGLARY"));
        // Ends the editing before the window closes; the stored row is then read back with the
        // description "BURG BURGLARY" and the code BURG in DISP01.
        editor.QuitEditing();
    });
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT OFFDESC, DISP01 FROM Offense")),
              QStringList{QStringLiteral("BURG BURGLARY|BURG")});
}

}  // namespace
