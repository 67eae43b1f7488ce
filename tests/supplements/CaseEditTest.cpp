#include "attachments/faAttachments.h"
#include "foundation/dmAccess.h"
#include "platform/ui/PageControl.h"
#include "supplements/OrvTreeViewTabHelper.h"
#include "supplements/faCaseEdit.h"
#include "tests/offense/OffenseSite.h"
#include "tests/supplements/CaseEditHost.h"
#include "tests/support/ReportEditorDoubles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMap>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using L = TTvAccessLevel;
using FlagCalls = std::vector<std::pair<bool, bool>>;

// The frame in its stand-in editor, made through the installed creation hook.
class CaseEditTest : public ::testing::Test {
protected:
    // host_ is already constructed when the hooks go in, which works because the host makes its
    // frame in CreateFrame and not in its constructor. The lambda reads module_ when it is called,
    // so a test may still set it, as long as it does so before CreateFrame.
    CaseEditTest() {
        InstallCaseEditFrame();
        VolkeryDataModule.Install([this]() -> ICaseDataModule* { return module_; });
    }
    // The destructor body runs before the members are destroyed, so both hooks are reset by the
    // time host_ takes the frame down. A test's module is a local that ends with the test body, so
    // the hook that hands out module_ must not last into that teardown.
    ~CaseEditTest() override {
        CreateCaseEditFrame.Reset();
        VolkeryDataModule.Reset();
    }
    // The cast relies on the installed hook making a TfraCaseEdit, and on CreateFrame having run,
    // since host_.frame is null until then.
    TfraCaseEdit& Frame() { return static_cast<TfraCaseEdit&>(*host_.frame); }
    // Searches all descendants by object name, so it also finds nested pages such as
    // tsLinkedOffenseReports, which are not pages of pcVolkery. The result is null for a name that
    // does not exist.
    QWidget* Page(const char* name) {
        return Frame().findChild<QWidget*>(QString::fromLatin1(name));
    }
    QString ActivePage() { return Frame().pcVolkery->ActivePage()->objectName(); }
    // The editor's or the frame's action the page's edit button runs; empty
    // when the button is off. Clicking it is the only way to tell.
    QString EditButtonAction() {
        QToolButton* button = Frame().btnEditTabSheet;
        auto* tabs = Frame().pcVolkery->findChild<QTabBar*>();
        // The frame has one edit button that travels between tabs. Unless it sits on the right
        // side of the active page's tab there is nothing to click for this page.
        if (tabs->tabButton(Frame().pcVolkery->ActivePageIndex(), QTabBar::RightSide) != button)
            return {};
        QString triggered;
        std::vector<QMetaObject::Connection> spies;
        // Listens to every action below the host, the frame's own included because the frame is a
        // child of the host. The action pointer is captured by value since the loop variable is
        // gone by the time of the click, while the name is written back through a reference.
        for (QAction* action : host_.findChildren<QAction*>())
            spies.push_back(QObject::connect(action, &QAction::triggered,
                                             [&, action] { triggered = action->objectName(); }));
        test::Click(button);
        // The lambdas refer to a local of this call and the actions live on, so the connections
        // must be cut before returning.
        for (const auto& spy : spies)
            QObject::disconnect(spy);
        return triggered;
    }
    // Reads the tab bar and skips hidden tabs, so an index into the result is a position among the
    // visible tabs and not a page index.
    QStringList VisibleTabs() {
        auto* tabs = Frame().pcVolkery->findChild<QTabBar*>();
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) captions << tabs->tabText(i);
        return captions;
    }

    // Declared before host_ and so destroyed after it: the scripted dialogs are still there while
    // the frame is taken down.
    test::ScriptedDialogs dialogs_;
    test::RecordingCaseDataModule* module_ = nullptr;
    test::CaseEditHost host_;
};

const QStringList CasePages{"tsSolvability", "tsAssignments", "tsAttachments", "tsRelatedEvidence"};
// These actions belong to the frame; the host's constructor creates none of them. The last one has
// no counterpart in CasePages.
const QStringList CaseActions{"actEditSolvability", "actEditAssignments", "actEditAttachments",
                              "actViewRelatedEvidence", "actViewCadCall"};

// module_ stays null here, so the hook returns no case data module and the frame has no access
// levels to go by.
TEST_F(CaseEditTest, TwentyPagesInOrderAndTheCasePagesHiddenWithoutACaseDataModule) {
    host_.CreateFrame();
    // The frame is a child widget of the host but is owned by the host's unique_ptr. Members are
    // destroyed before the QWidget base deletes its remaining children, so it is deleted just
    // once.
    EXPECT_EQ(Frame().parentWidget(), &host_);
    ui::PageControl& pages = *Frame().pcVolkery;
    QStringList names, captions;
    for (int i = 0; i < pages.PageCount(); ++i) {
        names << pages.Pages(i)->objectName();
        captions << pages.Caption(pages.Pages(i));
    }
    EXPECT_EQ(names, (QStringList{"tsDetail",
                                  "tsBusinesses",
                                  "tsPersons",
                                  "tsCharges",
                                  "tsVesselOffenses",
                                  "tsDVSupplements",
                                  "tsSRR",
                                  "tsWeapons",
                                  "tsVehicles",
                                  "tsVessels",
                                  "tsModusOperandi",
                                  "tsProperty",
                                  "tsNarrative",
                                  "tsAssociatedReports",
                                  "tsAssistingAgencies",
                                  "tsSolvability",
                                  "tsAssignments",
                                  "tsAttachments",
                                  "tsRelatedEvidence",
                                  "tsCICHistory"}));
    EXPECT_EQ(captions, (QStringList{"Detail (F1) / Status (F9)",
                                     "Businesses (F2)",
                                     "Persons (F3)",
                                     "Charges/Offenses (F4)",
                                     "Boating/Resource Charges/Offenses (Alt+F6)",
                                     "Domestic Violence Supplements (Alt+F3)",
                                     "Subject Resistance (Ctrl+F8)",
                                     "Weapons (Alt+F4)",
                                     "Vehicles (F5)",
                                     "Vessels (Alt+F5)",
                                     "Modus Operandi (F6)",
                                     "Property (F7)",
                                     "Narrative (F8)",
                                     "Associated Reports (F10)",
                                     "Assisting Officers (F11)",
                                     "Solvability (F12)",
                                     "Assignments (Ctrl+F3)",
                                     "Attachments (Ctrl+F4)",
                                     "Evidence (Ctrl+F5)",
                                     "CIC History (Ctrl + F7)"}));

    // Gathers four pages and five actions in one list, so an empty list clears all nine and a
    // failure prints the names at fault. An action counts as shown if it is visible or enabled, so
    // it has to be both hidden and disabled to stay out.
    auto caseTabsShown = [&] {
        QStringList shown;
        for (const QString& name : CasePages)
            if (pages.TabVisible(Frame().findChild<QWidget*>(name))) shown << name;
        for (const QString& name : CaseActions)
            if (host_.Action(name)->isVisible() || host_.Action(name)->isEnabled()) shown << name;
        return shown;
    };
    EXPECT_EQ(caseTabsShown(), QStringList());  // from creation on
    host_.frame->SetCaseNumber(QStringLiteral("26OFF1"));
    host_.frame->FrameShow();
    EXPECT_EQ(caseTabsShown(), QStringList());
    EXPECT_EQ(ActivePage(), "tsDetail");

    // A hidden tab does not count among the visible ones.
    host_.frame->SetTabVisible(TCaseEditSheet::tsVesselOffenses, false);
    // Index 4 is the fifth visible tab. Boating held that place until it was hidden, and the sixth
    // page has moved up into it.
    EXPECT_EQ(VisibleTabs().value(4), "Domestic Violence Supplements (Alt+F3)");
    // Twenty pages less the four case pages less the one just hidden leaves 15.
    EXPECT_EQ(VisibleTabs().size(), 15);
}

// Walks the four case sections through the three access levels. Full and limited both show the
// page and its action; no access hides both and disables the action.
TEST_F(CaseEditTest, ACaseLevelShowsItsPageAndActionAndNoCADCallPageMeansNoCADCallAction) {
    test::RecordingCaseDataModule module;
    module_ = &module;
    host_.CreateFrame();
    test::RecordingCaseExport exporter;
    host_.frame->SetCaseExport(&exporter);
    // Setting the exporter hands it the CAD call page once, and that page is null here. This is
    // what keeps actViewCadCall off further down.
    EXPECT_EQ(exporter.cadPages, std::vector<QWidget*>{nullptr});

    const std::vector<std::tuple<const char*, const char*, const char*>> sections{
        {"SOLVABILITY", "tsSolvability", "actEditSolvability"},
        {"ASSIGNMENTS", "tsAssignments", "actEditAssignments"},
        {"ATTACHMENTS", "tsAttachments", "actEditAttachments"},
        {"EVIDENCE", "tsRelatedEvidence", "actViewRelatedEvidence"}};
    // The levels go downwards on one frame, so the last round must hide what the earlier rounds
    // have shown, not merely leave it hidden.
    for (const L level : {L::salFull, L::salLimited, L::salNone}) {
        for (const auto& [section, page, action] : sections)
            module.levels[QString::fromLatin1(section)] = level;
        module.levels[QStringLiteral("CADCALL")] = L::salFull;
        module.levels[QStringLiteral("ATTACHMENTS_DEL")] = level;
        module.levels[QStringLiteral("TIME_ENTRY_ADD")] = level;
        // Edit and delete keep fixed levels while add follows the loop. The expected rights are
        // therefore true, true, false in the full round and false, true, false in the other two:
        // limited access is not enough for a time-log right.
        module.levels[QStringLiteral("TIME_ENTRY_EDIT")] = L::salFull;
        module.levels[QStringLiteral("TIME_ENTRY_DELETE")] = L::salLimited;
        host_.frame->SetCaseNumber(QStringLiteral("26OFF2"));
        EXPECT_EQ(module.caseNumber, "26OFF2");
        // The time-log rights reach the module at full access only.
        EXPECT_EQ(module.timeLogRights, (std::array<bool, 3>{level == L::salFull, true, false}));
        for (const auto& [section, page, action] : sections) {
            const bool shown = level != L::salNone;
            EXPECT_EQ(Frame().pcVolkery->TabVisible(Page(page)), shown) << section;
            EXPECT_EQ(host_.Action(QString::fromLatin1(action))->isVisible(), shown) << section;
            EXPECT_EQ(host_.Action(QString::fromLatin1(action))->isEnabled(), shown) << section;
        }
        // CADCALL is set to full in every round, so the access level cannot be the reason the
        // action is off; the null page is.
        EXPECT_FALSE(Frame().actViewCadCall->isVisible());
        EXPECT_FALSE(Frame().actViewCadCall->isEnabled());
        // The delete level reaches the attachments frame unchanged, limited included, and is not
        // narrowed to yes or no like the time-log rights.
        EXPECT_EQ(Frame().fraAttachments1->AccessDelete(), level);
    }
}

// Two panels are hidden by the host before registration, and they must come back hidden. The host
// gives each panel a height of its own, from 110 for the first to 270 for the last, so a height
// restored to the wrong panel shows up.
TEST_F(CaseEditTest, PanelsGoOntoTheirPagesAndBackToTheirPlacesWithTheirHeights) {
    host_.CreateFrame({"pnlSRR", "pnlDVSupplements"});
    std::map<QString, int> heights;
    for (const QString& name : test::ScrollOrder())
        heights[name] = host_.Panel(name)->height();
    ASSERT_EQ(host_.ColumnPanels(), test::ScrollOrder());

    // The second round starts from panels that have already been moved out and back, so places or
    // heights that drift on the way would show there.
    for (int round = 0; round < 2; ++round) {
        host_.frame->MovePanelsToTabs();
        host_.frame->MovePanelsToTabs();  // again: nothing moves
        EXPECT_EQ(host_.ColumnPanels(), QStringList());
        for (const test::CaseEditSection& section : test::RegisteredSections()) {
            TTvSectionPanel* panel = host_.Panel(QString::fromLatin1(section.panel));
            ASSERT_NE(panel->parentWidget(), nullptr);
            // The parent must be a page inside the frame, found by its name; a panel left in the
            // scroll column would have a parent too.
            EXPECT_NE(Frame().findChild<QWidget*>(panel->parentWidget()->objectName()), nullptr)
                << section.panel;
            EXPECT_EQ(panel->Style(), TTvSectionPanelStyle::splWindows);
        }
        TTvSectionPanel* header = host_.Panel(QStringLiteral("PanelOFF_HDR"));
        TTvSectionPanel* forwardTo = host_.Panel(QStringLiteral("PanelOFF_FTR"));
        EXPECT_EQ(header->parentWidget(), Page("tsDetail"));
        EXPECT_EQ(forwardTo->parentWidget(), Page("tsDetail"));
        EXPECT_EQ(Page("tsDetail")->layout()->indexOf(header), 0);  // on top of Forward To
        // On its page the header is shorter by its caption: 110 less CaptionHeight(). The full
        // height must return with the move back.
        EXPECT_EQ(header->height(), heights["PanelOFF_HDR"] - header->CaptionHeight());
        // This page lies in the inner page control pcAssociatedReports, so the panel ends up one
        // level deeper than the others.
        EXPECT_EQ(host_.Panel(QStringLiteral("pnlLinkedReports"))->parentWidget(),
                  Page("tsLinkedOffenseReports"));
        // isVisibleTo asks whether the panel would show if the page did, so the answer does not
        // depend on the window being on screen.
        EXPECT_FALSE(host_.Panel(QStringLiteral("pnlSRR"))->isVisibleTo(Page("tsSRR")));
        EXPECT_TRUE(host_.Panel(QStringLiteral("pnlWeapons"))->isVisibleTo(Page("tsWeapons")));

        host_.frame->MovePanelsToScrollBox();
        host_.frame->MovePanelsToScrollBox();
        // Registration order differs from column order: PanelOFF_FTR is registered second but
        // stands last, and pnlSRR is registered last but stands seventh. Putting panels back in
        // the order they were registered would fail here.
        EXPECT_EQ(host_.ColumnPanels(), test::ScrollOrder());
        QWidget* contents = host_.scroll->widget();
        for (const QString& name : test::ScrollOrder()) {
            TTvSectionPanel* panel = host_.Panel(name);
            EXPECT_EQ(panel->parentWidget(), contents) << name.toStdString();
            EXPECT_EQ(panel->height(), heights[name]) << name.toStdString();
            // The host fixed each height, so minimum and maximum must both come back; the current
            // height alone would let the layout stretch the panel later.
            EXPECT_EQ(panel->minimumHeight(), heights[name]) << name.toStdString();
            EXPECT_EQ(panel->maximumHeight(), heights[name]) << name.toStdString();
            EXPECT_EQ(panel->Style(), TTvSectionPanelStyle::splPaper);
            EXPECT_EQ(panel->isVisibleTo(contents), name != "pnlSRR" && name != "pnlDVSupplements")
                << name.toStdString();
        }
    }
}

// On a tab, a panel is a child of the frame's page and would be deleted along with it. The frame
// therefore has to hand the panels back before its own widgets go.
TEST_F(CaseEditTest, TheFrameGivesThePanelsOnItsPagesBackToTheEditorWhenItGoes) {
    host_.CreateFrame();
    host_.frame->MovePanelsToTabs();
    // A QPointer turns null when its object is deleted, so the assertion after the reset can tell
    // a surviving panel from a dangling address.
    QPointer<TTvSectionPanel> persons = host_.Panel(QStringLiteral("PanelOFF_PER"));
    host_.frame.reset();
    ASSERT_TRUE(persons);
    EXPECT_EQ(persons->parentWidget(), host_.scroll->widget());
    EXPECT_EQ(host_.ColumnPanels(), test::ScrollOrder());
}

// Follows one active panel through both layouts. Activating a panel highlights it, and once it
// sits on a tab its page is highlighted as well.
TEST_F(CaseEditTest, TheActivePanelAndItsPageAreHighlighted) {
    host_.CreateFrame();
    TTvSectionPanel* persons = host_.Panel(QStringLiteral("PanelOFF_PER"));
    TTvSectionPanel* weapons = host_.Panel(QStringLiteral("pnlWeapons"));
    TTvSectionPanel* linked = host_.Panel(QStringLiteral("pnlLinkedReports"));
    ICaseEditFrame& frame = *host_.frame;

    frame.SetPanelActive(persons, true);  // in the scroll column: no page to highlight
    EXPECT_TRUE(persons->Highlighted());
    EXPECT_EQ(frame.ActivePanel(), persons);
    frame.SetPanelActive(persons, false);
    EXPECT_EQ(frame.ActivePanel(), nullptr);

    frame.MovePanelsToTabs();
    frame.SetPanelActive(persons, true);
    EXPECT_TRUE(Frame().pcVolkery->PageHighlighted(Page("tsPersons")));
    frame.SetPanelActive(weapons, false);  // another panel leaves the active one alone
    EXPECT_EQ(frame.ActivePanel(), persons);
    frame.SetPanelActive(persons, false);
    EXPECT_FALSE(persons->Highlighted());
    EXPECT_FALSE(Frame().pcVolkery->PageHighlighted(Page("tsPersons")));
    EXPECT_EQ(frame.ActivePanel(), nullptr);

    // The highlight is looked for on the inner page control, because the linked-reports page is
    // one of its pages.
    frame.SetPanelActive(linked, true);
    EXPECT_TRUE(Frame().pcAssociatedReports->PageHighlighted(Page("tsLinkedOffenseReports")));

    // Switches the frame's four own case panels together. All four are highlighted, but the
    // enabled state is checked for solvability and assignments alone; the attachments panel stays
    // enabled even when it is not being edited.
    frame.SetPanelsEnabled(true);
    for (TTvSectionPanel* panel : {Frame().pnlSolvability, Frame().pnlAssignments,
                                   Frame().pnlAttachments, Frame().pnlRelatedEvidence})
        EXPECT_TRUE(panel->Highlighted());
    EXPECT_TRUE(Frame().pnlSolvability->isEnabled());
    EXPECT_TRUE(Frame().pnlAssignments->isEnabled());
    frame.SetPanelsEnabled(false);
    EXPECT_FALSE(Frame().pnlRelatedEvidence->Highlighted());
    EXPECT_FALSE(Frame().pnlSolvability->isEnabled());
    EXPECT_FALSE(Frame().pnlAssignments->isEnabled());
    // The linked-reports panel was made active above and not released since, so this shows that
    // switching the panels off also clears the active panel.
    EXPECT_EQ(frame.ActivePanel(), nullptr);
}

// Goes through all twenty pages and clicks the button to see what it runs. Page and action names
// do not always correspond: tsDetail runs actEditOffense and tsModusOperandi runs actEditDetails.
TEST_F(CaseEditTest, EachPageBindsItsEditActionToTheButtonOnItsTab) {
    test::RecordingCaseDataModule module;  // the frame's own actions run only when granted
    for (const char* section : {"SOLVABILITY", "ASSIGNMENTS", "ATTACHMENTS", "EVIDENCE"})
        module.levels[QString::fromLatin1(section)] = L::salLimited;
    module_ = &module;
    host_.CreateFrame();
    host_.frame->SetCaseNumber(QStringLiteral("26OFF1"));
    host_.frame->FrameShow();
    // The frame's own edit actions refuse a user without full access.
    const std::vector<std::tuple<const char*, const char*, bool>> table{
        {"tsDetail", "actEditOffense", false},
        {"tsBusinesses", "actEditBusiness", false},
        {"tsPersons", "actEditPersons", false},
        {"tsCharges", "actEditCharges", false},
        {"tsVesselOffenses", "actEditVesselCharges", false},
        {"tsDVSupplements", "actEditDVSupplements", false},
        {"tsSRR", "actEditSRR", false},
        {"tsWeapons", "actEditWeapons", false},
        {"tsVehicles", "actEditVehicles", false},
        {"tsVessels", "actEditVessel", false},
        {"tsModusOperandi", "actEditDetails", false},
        {"tsProperty", "actEditProperty", false},
        {"tsNarrative", "actEditNarratives", false},
        {"tsAssociatedReports", "actEditAssociatedReports", false},
        {"tsAssistingAgencies", "actEditAssistingAgencies", false},
        {"tsSolvability", "actEditSolvability", true},
        {"tsAssignments", "actEditAssignments", true},
        {"tsAttachments", "actEditAttachments", true},
        {"tsRelatedEvidence", "", false},
        {"tsCICHistory", "actEditCICHistory", false},
    };
    for (const auto& [page, action, refused] : table) {
        Frame().pcVolkery->SetActivePage(Page(page));  // as a click on the tab does
        // The expectation must be in place before the click, which brings up the refusal at once.
        // The text is the beginning shared by the three messages that the access test below spells
        // out. The action still fires, so its name is reported even though editing is refused.
        if (refused)
            dialogs_.Expect(core::MsgDlgType::Information, "You do not have access to edit");
        EXPECT_EQ(EditButtonAction(), action) << page;
        EXPECT_EQ(Frame().btnEditTabSheet->isVisibleTo(&Frame()), *action != '\0') << page;
        EXPECT_TRUE(Frame().btnEditTabSheet->text().isEmpty());
        // The refresh timer runs on the associated-reports page alone. Wrapping the name compares
        // its text and not two pointers.
        EXPECT_EQ(Frame().RefreshTimer->isActive(), QLatin1String(page) == "tsAssociatedReports")
            << page;
    }
}

// Without a case data module the four case pages are hidden, and one more is hidden here, so the
// steps have gaps to cross in two places.
TEST_F(CaseEditTest, GoingToTheLastPageKeepsTheButtonBoundAndTheOtherMovesRebindIt) {
    host_.CreateFrame();
    ICaseEditFrame& frame = *host_.frame;
    frame.SetCaseNumber(QStringLiteral("26OFF1"));
    frame.SetTabVisible(TCaseEditSheet::tsVesselOffenses, false);
    frame.MovePanelsToTabs();
    frame.DisplayPanelTab(host_.Panel(QStringLiteral("PanelOFF_PER")));
    EXPECT_EQ(ActivePage(), "tsPersons");

    frame.GoToLastTab();
    EXPECT_EQ(ActivePage(), "tsCICHistory");
    // The button now sits on the last tab but still runs the action of the page shown before,
    // tsPersons. The move to the first tab then binds it anew.
    EXPECT_EQ(EditButtonAction(), "actEditPersons");
    frame.GoToFirstTab();
    EXPECT_EQ(ActivePage(), "tsDetail");
    EXPECT_EQ(EditButtonAction(), "actEditOffense");

    // Prior and next step over hidden tabs and wrap round the ends.
    const std::vector<std::tuple<bool, const char*, const char*>> steps{
        {false, "tsCICHistory", "actEditCICHistory"},
        {false, "tsAssistingAgencies", "actEditAssistingAgencies"},
        {true, "tsCICHistory", "actEditCICHistory"},
        {true, "tsDetail", "actEditOffense"},
        {true, "tsBusinesses", "actEditBusiness"},
        {true, "tsPersons", "actEditPersons"},
        {true, "tsCharges", "actEditCharges"},
        {true, "tsDVSupplements", "actEditDVSupplements"},
    };
    // Starting from tsDetail, a step back wraps to tsCICHistory, and the next one crosses the four
    // hidden case pages to tsAssistingAgencies. Forward, the same gap is crossed again, the end
    // wraps to tsDetail, and tsCharges leads straight to tsDVSupplements because tsVesselOffenses
    // is hidden.
    for (const auto& [forward, page, action] : steps) {
        forward ? frame.GoToNextTab() : frame.GoToPriorTab();
        EXPECT_EQ(ActivePage(), page);
        EXPECT_EQ(EditButtonAction(), action);
    }
}

TEST_F(CaseEditTest, CaseActionsTakeTheEditFlagOnlyWithFullAccess) {
    test::RecordingCaseDataModule module;
    module_ = &module;
    host_.CreateFrame();
    host_.frame->MovePanelsToTabs();
    // Two gates in turn: the user's access level, then the editor's answer to the request for the
    // edit flag. A refusal text goes with limited access; a null one means the request is made,
    // and granted then tells how the editor answers.
    struct Case {
        const char* action;
        const char* section;
        L level;
        bool granted;
        const char* refusal;  // shown instead of taking the flag
        const char* page;
    };
    const std::vector<Case> cases{
        {"actEditAttachments", "ATTACHMENTS", L::salLimited, true,
         "You do not have access to edit attachments.", "tsAttachments"},
        {"actEditAssignments", "ASSIGNMENTS", L::salLimited, true,
         "You do not have access to edit assignments.", "tsAssignments"},
        {"actEditSolvability", "SOLVABILITY", L::salLimited, true,
         "You do not have access to edit solvability.", "tsSolvability"},
        {"actEditAttachments", "ATTACHMENTS", L::salFull, true, nullptr, "tsAttachments"},
        {"actEditAssignments", "ASSIGNMENTS", L::salFull, true, nullptr, "tsAssignments"},
        {"actEditSolvability", "SOLVABILITY", L::salFull, true, nullptr, "tsSolvability"},
        {"actEditSolvability", "SOLVABILITY", L::salFull, false, nullptr, "tsSolvability"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.granted ? " granted" : " refused"));
        module.levels[QString::fromLatin1(c.section)] = c.level;
        host_.frame->SetCaseNumber(QStringLiteral("26OFF1"));
        // Each case starts from the first page with empty records, so the page change, the quit
        // count and the flag calls checked below stem from this one trigger.
        host_.frame->GoToFirstTab();
        host_.flagCalls.clear();
        host_.quits = 0;
        host_.grantFlag = c.granted;
        if (c.refusal) dialogs_.Expect(core::MsgDlgType::Information, c.refusal);
        test::Trigger(host_.Action(QString::fromLatin1(c.action)));
        EXPECT_EQ(ActivePage(), c.page);
        auto* panel = Page(c.page)->findChild<TTvSectionPanel*>();
        // Limited access gives no quit, no flag call and no highlight. Full access with the flag
        // granted gives one quit, one call and a highlighted, active panel. Full access with the
        // flag refused still gives the quit and the call, but the panel stays inactive. The page
        // is brought up in all three.
        const bool editing = !c.refusal && c.granted;
        EXPECT_EQ(host_.quits, c.refusal ? 0 : 1);
        const FlagCalls ordinaryFlag{{true, false}};
        EXPECT_EQ(host_.flagCalls, c.refusal ? FlagCalls() : ordinaryFlag);
        EXPECT_EQ(panel->Highlighted(), editing);
        EXPECT_EQ(host_.frame->ActivePanel(), editing ? panel : nullptr);
        // The attachments panel stays enabled: its attachments govern their editing.
        EXPECT_EQ(panel->isEnabled(), editing || panel == Frame().pnlAttachments);
        // Ends the editing of this case, so the next one does not find a panel already highlighted
        // or active.
        host_.frame->SetPanelsEnabled(false);
    }

    // Viewing evidence is not editing: limited access is enough, no refusal is expected, and
    // editing elsewhere is still quit once.
    module.levels[QStringLiteral("EVIDENCE")] = L::salLimited;
    host_.frame->SetCaseNumber(QStringLiteral("26OFF1"));
    host_.quits = 0;
    test::Trigger(Frame().actViewRelatedEvidence);
    EXPECT_EQ(ActivePage(), "tsRelatedEvidence");
    EXPECT_EQ(host_.quits, 1);
}

// The linked-reports page, with the editor's linked-reports dataset of the
// offense data module.
class CaseEditLinkedReportsTest : public test::OffenseTest {
protected:
    // Stores a single link from 26OFF1 to 26OFF2. The first number thus has links and the second
    // has none of its own, although it appears as the target.
    CaseEditLinkedReportsTest() {
        InstallCaseEditFrame();
        VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                     "LinkToReportNum, UserName, UserPerNo) VALUES "
                                     "('L1', '26OFF1', '26OFF2', 'ADMIN', '00100')"));
    }
    ~CaseEditLinkedReportsTest() override {
        CreateCaseEditFrame.Reset();
        VolkeryDataModule.Reset();
    }
    // Closes the dataset before changing the number and opens it afterwards, so that the rows
    // belong to the new report and not to the previous one.
    void OpenLinks(const QString& number) {
        db::DataSet& links = Offense().tblRMSLinkedReports;
        links.Close();
        Offense().tblRMSLinkedReports.ParamByName(QStringLiteral("OffenseNo")).SetValue(number);
        links.Open();
    }

    // A member of the derived fixture is destroyed before the base class, so the frame is gone
    // before the offense data it reads.
    test::CaseEditHost host_;
};

// Image 1 marks a report with links and image 0 one without. The dataset is switched underneath
// the frame, and the timer's handler is called directly instead of waiting for a tick.
TEST_F(CaseEditLinkedReportsTest, TheLinkedReportsImageShowsWhetherTheReportHasLinks) {
    host_.CreateFrame();
    auto& frame = static_cast<TfraCaseEdit&>(*host_.frame);
    host_.frame->SetCaseNumber(QStringLiteral("26OFF1"));
    host_.frame->MovePanelsToTabs();
    QTreeWidget* tree = frame.tvAssociatedReportsPages;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Linked Offense Reports");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Involvement");
    EXPECT_EQ(frame.pnlAssociatedReportsPageTitle->text(), " Linked Offense Reports");

    OpenLinks(QStringLiteral("26OFF1"));
    // Showing a nested panel has to select two pages, the outer associated-reports page and the
    // inner linked-reports page.
    host_.frame->DisplayPanelTab(host_.Panel(QStringLiteral("pnlLinkedReports")));
    EXPECT_EQ(frame.pcVolkery->ActivePage(), frame.tsAssociatedReports);
    EXPECT_EQ(frame.pcAssociatedReports->ActivePage(), frame.tsLinkedOffenseReports);
    EXPECT_TRUE(frame.RefreshTimer->isActive());
    // The interval is in milliseconds, so the image is brought up to date once a second.
    EXPECT_EQ(frame.RefreshTimer->interval(), 1000);
    auto image = [&] {
        return tree->topLevelItem(0)->data(0, TOrvTreeViewTabHelper::ImageIndexRole).toInt();
    };
    EXPECT_EQ(image(), 1);  // set on entering the page

    // Reopening the dataset does not count as entering the page, so the handler is called to bring
    // the image up to date.
    OpenLinks(QStringLiteral("26OFF2"));
    frame.RefreshTimerTimer();
    EXPECT_EQ(image(), 0);
    OpenLinks(QStringLiteral("26OFF1"));
    frame.RefreshTimerTimer();
    EXPECT_EQ(image(), 1);
    EXPECT_EQ(frame.pcAssociatedReports->ImageIndex(frame.tsLinkedOffenseReports), 1);
    // A closed dataset must read as no links and not as an error, since the timer may fire while
    // the editor has it closed.
    Offense().tblRMSLinkedReports.Close();
    frame.RefreshTimerTimer();
    EXPECT_EQ(image(), 0);

    // Leaving the page stops the timer, so the dataset is not polled while the image is out of
    // sight.
    host_.frame->GoToNextTab();
    EXPECT_FALSE(frame.RefreshTimer->isActive());
}

}  // namespace
