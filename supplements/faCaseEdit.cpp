/*
 * Builds the tabbed pages of a case inside a report editor. The editor's section panels are
 * registered with AddPanel, moved from their scroll column onto pages by MovePanelsToTabs and
 * returned by MovePanelsToScrollBox, which the destructor also runs. SetCaseNumber hands the
 * report to the case data module and then loads the section access levels, which decide whether
 * the case pages and their actions are shown. The edit actions for attachments, assignments and
 * solvability go through EditCasePanel, which checks the level, asks the editor for edit mode and
 * highlights the panel. A page change runs pcVolkeryChange, which binds one shared edit button to
 * the page's action and starts or stops the refresh timer.
 */
#include "supplements/faCaseEdit.h"

#include "attachments/faAttachments.h"
#include "documents/utLinkViewers.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UserAction.h"
#include "supplements/OrvTreeViewTabHelper.h"
#include "supplements/dmVolkery.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <tuple>

namespace {

// One row of the page table. CreatePages adds the pages in table order and pcVolkeryChange uses
// the active page's index to pick the row, so a page's position in pcVolkery and its row here must
// stay equal.
struct TPageDef {
    // Becomes the page's object name, by which CreatePages and CaseSheet find it again; a renamed
    // page must be renamed in SheetNames too.
    const char* name;
    const char* caption;
    // Null for a page without an edit action, such as the evidence page; the button is then taken
    // off the tab.
    const char* editAction;  // the action the page's edit button runs, found by name
};

// The pages in their order.
constexpr std::array<TPageDef, 20> PageDefs{{
    {"tsDetail", "Detail (F1) / Status (F9)", "actEditOffense"},
    {"tsBusinesses", "Businesses (F2)", "actEditBusiness"},
    {"tsPersons", "Persons (F3)", "actEditPersons"},
    {"tsCharges", "Charges/Offenses (F4)", "actEditCharges"},
    {"tsVesselOffenses", "Boating/Resource Charges/Offenses (Alt+F6)", "actEditVesselCharges"},
    {"tsDVSupplements", "Domestic Violence Supplements (Alt+F3)", "actEditDVSupplements"},
    {"tsSRR", "Subject Resistance (Ctrl+F8)", "actEditSRR"},
    {"tsWeapons", "Weapons (Alt+F4)", "actEditWeapons"},
    {"tsVehicles", "Vehicles (F5)", "actEditVehicles"},
    {"tsVessels", "Vessels (Alt+F5)", "actEditVessel"},
    {"tsModusOperandi", "Modus Operandi (F6)", "actEditDetails"},
    {"tsProperty", "Property (F7)", "actEditProperty"},
    {"tsNarrative", "Narrative (F8)", "actEditNarratives"},
    {"tsAssociatedReports", "Associated Reports (F10)", "actEditAssociatedReports"},
    {"tsAssistingAgencies", "Assisting Officers (F11)", "actEditAssistingAgencies"},
    {"tsSolvability", "Solvability (F12)", "actEditSolvability"},
    {"tsAssignments", "Assignments (Ctrl+F3)", "actEditAssignments"},
    {"tsAttachments", "Attachments (Ctrl+F4)", "actEditAttachments"},
    {"tsRelatedEvidence", "Evidence (Ctrl+F5)", nullptr},
    {"tsCICHistory", "CIC History (Ctrl + F7)", "actEditCICHistory"},
}};

// The page of each sheet the editor names, in the order of TCaseEditSheet.
// clang-format off
constexpr std::array<const char*, 16> SheetNames{
    "tsDetail", "tsBusinesses", "tsPersons", "tsCharges",
    "tsVesselOffenses", "tsDVSupplements", "tsWeapons", "tsVehicles",
    "tsVessels", "tsModusOperandi", "tsProperty", "tsNarrative",
    "tsLinkedOffenseReports", "tsAssistingAgencies", "tsCICHistory", "tsSRR"};
// clang-format on

// The edit button's glyph: a pencil.
QIcon EditGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre of the 16 by 16 pixmap, so the shapes are given around (0,
    // 0): the body runs from y -7 to 3 and the tip from 3 to 7. The rotation turns the downward
    // tip to the lower left, near pixel (3, 13).
    painter.translate(8, 8);
    painter.rotate(45);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(240, 200, 80));
    painter.drawRect(QRectF(-2.5, -7, 5, 10));
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF{{-2.5, 3}, {2.5, 3}, {0, 7}});
    return QIcon(pixmap);
}

// Holds back the painting of a widget while its children move.
class TUpdatesLock {
public:
    // Remembers whether updates were on, so a lock taken inside another one, or on a widget
    // already held back, does not switch painting on too early. A null widget is accepted and
    // makes the lock do nothing.
    explicit TUpdatesLock(QWidget* AWidget)
        : widget_(AWidget), wasEnabled_(AWidget && AWidget->updatesEnabled()) {
        if (widget_) widget_->setUpdatesEnabled(false);
    }
    ~TUpdatesLock() {
        if (widget_) widget_->setUpdatesEnabled(wasEnabled_);
    }
    // A copy would restore the flag a second time, at the end of its own scope.
    TUpdatesLock(const TUpdatesLock&) = delete;
    TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
    // Becomes null if the widget is destroyed while the lock is held, and the destructor then
    // leaves it alone.
    QPointer<QWidget> widget_;
    bool wasEnabled_;
};

// A page holds its panels in a column.
void AddPageColumn(QWidget* APage) {
    // Passing the page as parent installs the layout on it; that is the layout BoxLayout later
    // returns when panels are added to the page.
    auto* column = new QVBoxLayout(APage);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
}

// Null when there is no widget, no layout, or a layout that is not a box. The callers that use the
// result unchecked pass pages already prepared by AddPageColumn.
QBoxLayout* BoxLayout(QWidget* AWidget) {
    return AWidget ? qobject_cast<QBoxLayout*>(AWidget->layout()) : nullptr;
}

// A panel keeps being shown, or hidden, wherever it moves.
bool ShownInParent(const QWidget* AWidget) {
    // Asks only whether the panel would show if its parent did. isVisible() would answer false for
    // a panel on a page that is not in front, and the panel would then stay hidden after its move.
    return AWidget->isVisibleTo(AWidget->parentWidget());
}

// Lifts a fixed height as well, since setFixedHeight sets the minimum and the maximum together.
void ClearHeightLimits(QWidget* AWidget) {
    AWidget->setMinimumHeight(0);
    AWidget->setMaximumHeight(QWIDGETSIZE_MAX);
}

}  // namespace

// Records the panel's home: the layout it sits in, its height and its height limits. It must
// therefore be built while the panel is still in the scroll column, before a move changes these
// values.
TTvSectionInfo::TTvSectionInfo(TTvSectionPanel* APanel, QWidget* ATabSheet,
                               TCaseEditPanelAlign ATabSheetAlign)
    : Panel(APanel),
      TabSheet(ATabSheet),
      TabSheetAlign(ATabSheetAlign),
      ScrollBox(BoxLayout(APanel->parentWidget())),
      ScrollBoxHeight(APanel->height()),
      ScrollBoxMinHeight(APanel->minimumHeight()),
      ScrollBoxMaxHeight(APanel->maximumHeight()) {
    // A panel that is not a direct item of its parent's box layout has no place to return to. With
    // a null ScrollBox, MovePanelsToTabs leaves no placeholder and MovePanelsToScrollBox skips the
    // panel.
    if (ScrollBox && ScrollBox->indexOf(APanel) < 0) ScrollBox = nullptr;
}

// ---------------------------------------------------------------------------
// Creation.

TfraCaseEdit::TfraCaseEdit(IReportEditorHost& AEditor)
    : QWidget(AEditor.Form()),
      editor_(AEditor),
      FLinkViewers(std::make_unique<TTvMSLinkViewerList>()),
      AccessAttachments(TTvAccessLevel::salNone),
      AccessAttachmentsDelete(TTvAccessLevel::salNone),
      AccessAssignments(TTvAccessLevel::salNone),
      AccessSolvability(TTvAccessLevel::salNone),
      AccessEvidence(TTvAccessLevel::salNone),
      AccessCadCall(TTvAccessLevel::salNone) {
    setObjectName(QStringLiteral("fraCaseEdit"));
    // Comes first, because the steps that follow put their contents on pages that CreatePages
    // looks up and stores.
    CreatePages();
    CreateAssociatedReportsPage();
    CreateCasePanels();
    CreateSolvabilityPage();
    CreateAssignmentsPage();
    CreateEvidencePage();
    CreateActions();

    btnEditTabSheet = new QToolButton(this);
    btnEditTabSheet->setObjectName(QStringLiteral("btnEditTabSheet"));
    btnEditTabSheet->setIcon(EditGlyph());
    btnEditTabSheet->setAutoRaise(true);
    btnEditTabSheet->hide();
    // The one button serves all pages: a click triggers whichever action BindEditButton stored
    // last, and nothing when the page has none.
    connect(btnEditTabSheet, &QToolButton::clicked, this, [this] {
        if (editButtonAction_) editButtonAction_->trigger();
    });

    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    // One second between ticks. The timer is not started here but in pcVolkeryChange, when the
    // associated reports page comes to the front.
    RefreshTimer->setInterval(1000);
    connect(RefreshTimer, &QTimer::timeout, this, &TfraCaseEdit::RefreshTimerTimer);
    // Connected after RefreshTimer exists, because pcVolkeryChange stops the timer before anything
    // else.
    connect(pcVolkery, &ui::PageControl::Change, this, &TfraCaseEdit::pcVolkeryChange);
    LoadLinkViewerTabs();
    TreeViewTabHelper->LoadTabsIntoTreeView();
    // Starts with no access, so the case pages stay hidden until SetCaseNumber loads the real
    // levels. It uses the pages, actions and attachments frame, so it has to follow their
    // creation.
    LoadAccessLevels(nullptr);
}

TfraCaseEdit::~TfraCaseEdit() {
    if (dtmVolkery && dtmVolkery->qryRestrictedAccess.Active())
        dtmVolkery->qryRestrictedAccess.Close();
    // While on the pages, the panels are children of this frame and would be deleted along with
    // it. Moving them back makes them children of the editor's column again.
    MovePanelsToScrollBox();
}

// One page per VOLKERY link viewer after the designed ones; the viewers are
// the frame's children.
void TfraCaseEdit::LoadLinkViewerTabs() {
    // The viewers are read over the module's connection; without the module no viewer page is made
    // and FCADCallTabSheet is not set.
    if (!dtmVolkery) return;
    FLinkViewers->AddLinkViewers(this, dtmVolkery->dbOffense, QStringLiteral("VOLKERY"));
    std::vector<TTvLinkViewTabSheet*> sheets;
    CreateLinkViewTabSheets(*pcAssociatedReports, *FLinkViewers, nullptr,
                            TTvLinkViewNoRecordsAction::lvrNone, &sheets,
                            TTvLinkViewNoAccessAction::lvnDisablePage, 2, 1, 0);
    for (TTvLinkViewTabSheet* sheet : sheets) {
        pcAssociatedReports->SetPageTag(sheet, 1);
        // The viewer with this title, in any letter case, is remembered for actViewCadCall, which
        // LoadAccessLevels offers only when such a page exists. If several match, the last one is
        // kept.
        if (sheet->LinkViewer().Title().compare(QStringLiteral("CAD Call"), Qt::CaseInsensitive) ==
            0)
            FCADCallTabSheet = sheet;
    }
}

void TfraCaseEdit::CreatePages() {
    pcVolkery = new ui::PageControl(this);
    pcVolkery->setObjectName(QStringLiteral("pcVolkery"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcVolkery);
    for (const TPageDef& def : PageDefs) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(def.name));
        AddPageColumn(page);
        pcVolkery->AddPage(page, QString::fromLatin1(def.caption));
    }
    // Searches the frame's descendants by object name, so it finds a page only after AddPage has
    // taken it into the page control.
    auto page = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    tsAssociatedReports = page("tsAssociatedReports");
    tsSolvability = page("tsSolvability");
    tsAssignments = page("tsAssignments");
    tsAttachments = page("tsAttachments");
    tsRelatedEvidence = page("tsRelatedEvidence");
}

// The tree of associated-report pages beside a title over the pages.
void TfraCaseEdit::CreateAssociatedReportsPage() {
    tvAssociatedReportsPages = new QTreeWidget;
    tvAssociatedReportsPages->setObjectName(QStringLiteral("tvAssociatedReportsPages"));
    tvAssociatedReportsPages->setFixedWidth(170);
    tvAssociatedReportsPages->setHeaderHidden(true);
    tvAssociatedReportsPages->setRootIsDecorated(false);
    tvAssociatedReportsPages->setItemsExpandable(false);  // the tree never collapses
    tvAssociatedReportsPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAssociatedReportsPages->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvAssociatedReportsPages->addTopLevelItem(
        new QTreeWidgetItem(QStringList{QStringLiteral("Involvement")}));

    pnlAssociatedReportsPageTitle = new QLabel;
    pnlAssociatedReportsPageTitle->setObjectName(QStringLiteral("pnlAssociatedReportsPageTitle"));
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(13);
    title.setBold(true);
    pnlAssociatedReportsPageTitle->setFont(title);
    pnlAssociatedReportsPageTitle->setMinimumHeight(23);
    pnlAssociatedReportsPageTitle->setAutoFillBackground(true);
    pnlAssociatedReportsPageTitle->setBackgroundRole(QPalette::Highlight);
    pnlAssociatedReportsPageTitle->setForegroundRole(QPalette::HighlightedText);

    pcAssociatedReports = new ui::PageControl;
    pcAssociatedReports->setObjectName(QStringLiteral("pcAssociatedReports"));
    tsLinkedOffenseReports = new QWidget;
    tsLinkedOffenseReports->setObjectName(QStringLiteral("tsLinkedOffenseReports"));
    AddPageColumn(tsLinkedOffenseReports);
    pcAssociatedReports->AddPage(tsLinkedOffenseReports, QStringLiteral("Linked Offense Reports"));
    // Before the "Involvement" group; the link viewers' pages come after it.
    pcAssociatedReports->SetPageTag(tsLinkedOffenseReports, -1);
    pcAssociatedReports->SetImageIndex(tsLinkedOffenseReports, 0);
    connect(pcAssociatedReports, &ui::PageControl::Change, this,
            &TfraCaseEdit::pcAssociatedReportsChange);
    // Called directly because the page was added before the handler was connected, so that the
    // title starts with its caption.
    pcAssociatedReportsChange();

    auto* pages = new QVBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(pnlAssociatedReportsPageTitle);
    pages->addWidget(pcAssociatedReports, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(tvAssociatedReportsPages);
    row->addLayout(pages, 1);
    BoxLayout(tsAssociatedReports)->addLayout(row, 1);

    TreeViewTabHelper =
        new TOrvTreeViewTabHelper(this, tvAssociatedReportsPages, pcAssociatedReports);
    // The tree and the tabs show the link viewers' record images alike.
    pcAssociatedReports->SetImages(LinkViewRecordImages());
    TreeViewTabHelper->SetImages(LinkViewRecordImages());
}

void TfraCaseEdit::CreateCasePanels() {
    auto panel = [](QWidget* APage, const char* AName) {
        auto* result = new TTvSectionPanel;
        result->setObjectName(QString::fromLatin1(AName));
        result->SetStyle(TTvSectionPanelStyle::splWindows);
        // The stretch of 1 lets the panel fill its page.
        BoxLayout(APage)->addWidget(result, 1);
        return result;
    };
    pnlSolvability = panel(tsSolvability, "pnlSolvability");
    pnlAssignments = panel(tsAssignments, "pnlAssignments");
    pnlAttachments = panel(tsAttachments, "pnlAttachments");
    pnlRelatedEvidence = panel(tsRelatedEvidence, "pnlRelatedEvidence");
    // Read-only until an edit action opens them.
    pnlSolvability->setEnabled(false);
    pnlAssignments->setEnabled(false);

    QWidget* attachments = PanelContents(pnlAttachments);
    fraAttachments1 = new TfraAttachments(attachments);
    fraAttachments1->setObjectName(QStringLiteral("fraAttachments1"));
    auto* column = new QVBoxLayout(attachments);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(fraAttachments1);
    // Only the case-management variation gets a connection and a table here. SetCaseNumber tests
    // Connection() before it passes the report number on.
    if (IsVolkeryVariation() && dtmVolkery) {
        fraAttachments1->SetConnection(&dtmVolkery->dbOffense);
        fraAttachments1->SetTableName(QStringLiteral("CaseAttachments"));
    }
    // The attachments panel itself is left enabled; just the editing flag of its frame is off, and
    // actEditAttachments turns it on.
    fraAttachments1->SetEditingEnabled(false);
}

// Puts a scroll area into the panel as its grid and returns the empty widget inside it, which the
// area owns. The caller gives that widget a layout, and the widget follows the area's size.
QWidget* TfraCaseEdit::PanelContents(TTvSectionPanel* APanel) {
    auto* area = new QScrollArea(APanel);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* contents = new QWidget;
    area->setWidget(contents);
    APanel->SetGrid(area);
    return contents;
}

void TfraCaseEdit::CreateActions() {
    // The actions belong to the frame, which is a child of the editor's form. That lets
    // pcVolkeryChange find them by object name from the form, together with the editor's own
    // actions.
    auto action = [this](const char* AName, const char* ACaption, const QKeySequence& AKey) {
        auto* result = new QAction(QString::fromLatin1(ACaption), this);
        result->setObjectName(QString::fromLatin1(AName));
        result->setToolTip(result->text());
        result->setShortcut(AKey);
        return result;
    };
    actEditAttachments = action("actEditAttachments", "Edit Attachments", Qt::CTRL | Qt::Key_F4);
    actEditAssignments = action("actEditAssignments", "Edit Assignments", Qt::CTRL | Qt::Key_F3);
    actEditSolvability = action("actEditSolvability", "Edit Solvability", Qt::Key_F12);
    actViewRelatedEvidence =
        action("actViewRelatedEvidence", "View Related Evidence", Qt::CTRL | Qt::Key_F5);
    actViewCadCall = action("actViewCadCall", "View CAD Call", Qt::CTRL | Qt::Key_F6);

    ui::ConnectUserAction(actEditAttachments, &QAction::triggered, this, [this] {
        if (!EditCasePanel(pnlAttachments, AccessAttachments,
                           QStringLiteral("You do not have access to edit attachments.")))
            return;
        // Has to follow EditCasePanel, whose call to QuitEditing switches attachment editing off.
        fraAttachments1->SetEditingEnabled(true);
        fraAttachments1->SetFocus();
    });
    ui::ConnectUserAction(actEditAssignments, &QAction::triggered, this, [this] {
        if (!EditCasePanel(pnlAssignments, AccessAssignments,
                           QStringLiteral("You do not have access to edit assignments.")))
            return;
        if (!dtmVolkery) return;
        TdtmVolkery& m = *dtmVolkery;
        // The roles are opened at the first edit; later edits refresh them and keep the current
        // row.
        if (m.qryInvTeamRoles.Active())
            RefreshDataSetKeepPosition(m.qryInvTeamRoles);
        else
            m.qryInvTeamRoles.Open();
        RefreshDataSetKeepPosition(m.qryCaseInvTeamLookup);
        RefreshDataSetKeepPosition(m.qryRestrictedAccess);
    });
    ui::ConnectUserAction(actEditSolvability, &QAction::triggered, this, [this] {
        EditCasePanel(pnlSolvability, AccessSolvability,
                      QStringLiteral("You do not have access to edit solvability."));
    });
    ui::ConnectUserAction(actViewCadCall, &QAction::triggered, this,
                          &TfraCaseEdit::actViewCadCallExecute);
    // Viewing needs no level check here, because LoadAccessLevels disables this action when the
    // evidence level is none.
    ui::ConnectUserAction(actViewRelatedEvidence, &QAction::triggered, this, [this] {
        DisplayPanelTab(pnlRelatedEvidence);
        QuitEditing();
    });
}

// The enum value is the index into SheetNames, so the two must keep the same order, which differs
// from the order of the pages: tsSRR is 15 here but 6 in PageDefs. The search also reaches into
// the nested page control, where value 12, tsLinkedOffenseReports, lives.
QWidget* TfraCaseEdit::CaseSheet(TCaseEditSheet ASheet) const {
    return findChild<QWidget*>(QString::fromLatin1(SheetNames[static_cast<std::size_t>(ASheet)]));
}

// ---------------------------------------------------------------------------
// The editor's panels on the pages and back.

void TfraCaseEdit::AddPanel(TTvSectionPanel* APanel, TCaseEditSheet ASheet,
                            TCaseEditPanelAlign AAlign) {
    // Nothing moves yet; the panel's present place is recorded. The order of registration becomes
    // the order within a page, since MovePanelsToTabs appends the panels one by one.
    olSectionInfo.emplace_back(APanel, CaseSheet(ASheet), AAlign);
}

void TfraCaseEdit::MovePanelsToTabs() {
    const TUpdatesLock lock(parentWidget());
    for (TTvSectionInfo& info : olSectionInfo) {
        TTvSectionPanel* panel = info.Panel;
        // Already on its page, so a repeated call adds no second placeholder.
        if (panel->parentWidget() == info.TabSheet) continue;
        // Read before the move, because a change of parent can alter the shown state; it is set
        // again at the end.
        const bool shown = ShownInParent(panel);
        const int place = info.ScrollBox ? info.ScrollBox->indexOf(panel) : -1;
        if (place >= 0) {
            // takeAt hands over the layout item, which must be deleted here; the panel itself
            // lives on. An empty spacer takes its index, so the positions of the others do not
            // shift: with three panels, removing the one at 1 leaves the third at 2, and each can
            // return in any order.
            delete info.ScrollBox->takeAt(place);
            info.ScrollBoxPlace = new QSpacerItem(0, 0);
            info.ScrollBox->insertItem(place, info.ScrollBoxPlace);
        }
        // The limits of the scroll column would otherwise keep a panel from filling its page.
        ClearHeightLimits(panel);
        panel->SetStyle(TTvSectionPanelStyle::splWindows);
        if (info.TabSheetAlign == TCaseEditPanelAlign::alTop) {
            // A top-aligned panel keeps its current height, while the others share the remaining
            // space through their stretch of 1. This must follow ClearHeightLimits, which would
            // undo the fixed height.
            panel->setFixedHeight(panel->height());
            BoxLayout(info.TabSheet)->addWidget(panel);
        } else {
            BoxLayout(info.TabSheet)->addWidget(panel, 1);
        }
        panel->setVisible(shown);
    }
}

void TfraCaseEdit::MovePanelsToScrollBox() {
    const TUpdatesLock lock(parentWidget());
    for (TTvSectionInfo& info : olSectionInfo) {
        TTvSectionPanel* panel = info.Panel;
        // A null ScrollBoxPlace means that the panel is not away from its column, so a second
        // call, such as the one from the destructor, changes nothing.
        if (!info.ScrollBox || !info.ScrollBoxPlace) continue;
        const bool shown = ShownInParent(panel);
        BoxLayout(info.TabSheet)->removeWidget(panel);
        // Drops the fixed height that a top-aligned panel got on its page, before the recorded
        // limits are put back below.
        ClearHeightLimits(panel);
        panel->SetStyle(TTvSectionPanelStyle::splPaper);
        // The index must be read while the placeholder is still in the layout. removeItem does not
        // delete the spacer, so that is done here, and the null marks the panel as returned.
        const int place = info.ScrollBox->indexOf(info.ScrollBoxPlace);
        info.ScrollBox->removeItem(info.ScrollBoxPlace);
        delete info.ScrollBoxPlace;
        info.ScrollBoxPlace = nullptr;
        info.ScrollBox->insertWidget(place, panel);
        panel->setMinimumHeight(info.ScrollBoxMinHeight);
        panel->setMaximumHeight(info.ScrollBoxMaxHeight);
        // Brings back the height recorded at registration, once the original limits apply again.
        panel->resize(panel->width(), info.ScrollBoxHeight);
        panel->setVisible(shown);
    }
}

// The linked-reports page has no tab of its own: the tree lists it.
void TfraCaseEdit::SetTabVisible(TCaseEditSheet ASheet, bool AVisible) {
    pcVolkery->SetTabVisible(CaseSheet(ASheet), AVisible);
}

// ---------------------------------------------------------------------------
// Highlighting and case editing.

void TfraCaseEdit::SetOnQuitEditing(std::function<void()> AHandler) {
    onQuitEditing_ = std::move(AHandler);
}

// Switches the four case panels together. With false, FActivePanel is cleared only if it is one of
// these four; an active panel of the editor stays recorded.
void TfraCaseEdit::SetPanelsEnabled(bool AEnabled) {
    for (TTvSectionPanel* panel :
         {pnlSolvability, pnlAssignments, pnlAttachments, pnlRelatedEvidence})
        SetPanelActive(panel, AEnabled);
    pnlSolvability->setEnabled(AEnabled);
    pnlAssignments->setEnabled(AEnabled);
    fraAttachments1->SetEditingEnabled(AEnabled);
}

void TfraCaseEdit::SetPanelActive(TTvSectionPanel* APanel, bool AActive) {
    // Only a page of either page control is highlighted: not the scroll column.
    for (ui::PageControl* pages : {pcVolkery, pcAssociatedReports})
        pages->SetPageHighlighted(APanel->parentWidget(), AActive);
    APanel->SetHighlighted(AActive);
    // Switching off a panel that is not the active one leaves FActivePanel untouched, so panels
    // can be cleared in any order.
    if (AActive)
        FActivePanel = APanel;
    else if (FActivePanel == APanel)
        FActivePanel = nullptr;
}

TTvSectionPanel* TfraCaseEdit::ActivePanel() const {
    return FActivePanel;
}

// Closes the case panels first and then lets the editor's handler end its own editing; the handler
// is optional.
void TfraCaseEdit::QuitEditing() {
    SetPanelsEnabled(false);
    if (onQuitEditing_) onQuitEditing_();
}

// Opens one case panel for editing and returns true only if it is open. The page is shown before
// the level is checked, so a user with less than full access still gets to see it along with the
// message.
bool TfraCaseEdit::EditCasePanel(TTvSectionPanel* APanel, TTvAccessLevel AAccess,
                                 const QString& ADenied) {
    DisplayPanelTab(APanel);
    if (AAccess != TTvAccessLevel::salFull) {
        core::MessageDlg(ADenied, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    // Must come before the panel is activated, since it removes the highlight from the case panels
    // and disables them. If the editor then refuses edit mode, they all stay closed.
    QuitEditing();
    if (!editor_.SetEditFlagActive(true, false)) return false;
    SetPanelActive(APanel, true);
    APanel->setEnabled(true);
    return true;
}

void TfraCaseEdit::actViewCadCallExecute() {
    QuitEditing();
    // Without a CAD call page the action still ends editing, then stops.
    if (!FCADCallTabSheet) return;
    TreeViewTabHelper->SetActivePage(FCADCallTabSheet);
    ShowPage(tsAssociatedReports);
    FCADCallTabSheet->setFocus();
}

// ---------------------------------------------------------------------------
// Pages and navigation.

void TfraCaseEdit::ShowPage(QWidget* APage) {
    {
        // With the signals blocked, pcVolkeryChange runs exactly once through the direct call
        // below, even when the page was already in front and no change would be reported.
        const QSignalBlocker blocker(pcVolkery);
        pcVolkery->SetActivePage(APage);
    }
    pcVolkeryChange();
}

// A panel's parent is its page, which may be in either page control; for a linked-reports panel
// the outer page is shown first and then the inner one. A panel still in the scroll column matches
// neither, and nothing happens.
void TfraCaseEdit::DisplayPanelTab(TTvSectionPanel* APanel) {
    QWidget* sheet = APanel->parentWidget();
    if (!sheet) return;
    if (pcVolkery->IndexOf(sheet) >= 0) {
        ShowPage(sheet);
    } else if (pcAssociatedReports->IndexOf(sheet) >= 0) {
        ShowPage(tsAssociatedReports);
        TreeViewTabHelper->SetActivePage(sheet);
    }
}

void TfraCaseEdit::GoToFirstTab() {
    ShowPage(pcVolkery->Pages(0));
}

// The edit button stays bound to the page it was bound on.
void TfraCaseEdit::GoToLastTab() {
    // pcVolkeryChange does not run here, so the refresh timer also stays as it was.
    const QSignalBlocker blocker(pcVolkery);
    pcVolkery->SetActivePageIndex(pcVolkery->PageCount() - 1);
}

void TfraCaseEdit::GoToPriorTab() {
    pcVolkery->SelectNextPage(false);
}

void TfraCaseEdit::GoToNextTab() {
    pcVolkery->SelectNextPage(true);
}

void TfraCaseEdit::pcVolkeryChange() {
    // Stopped at each change and started again only for the associated reports page, so the timer
    // does not tick behind other pages.
    RefreshTimer->stop();
    const char* name = PageDefs[static_cast<std::size_t>(pcVolkery->ActivePageIndex())].editAction;
    // Null both for a page without an action name and when the form holds no action of that name;
    // BindEditButton then removes the button.
    BindEditButton(name ? editor_.Form()->findChild<QAction*>(QString::fromLatin1(name)) : nullptr);
    if (pcVolkery->ActivePage() == tsAssociatedReports) {
        // Updates the images at once, as the first tick comes only after a full second.
        RefreshTimerTimer();
        RefreshTimer->start();
    } else if (pcVolkery->ActivePage() == tsAttachments) {
        fraAttachments1->SetFocus();
    }
}

void TfraCaseEdit::BindEditButton(QAction* AAction) {
    // Cuts the link to the previous action, whose enabled state would otherwise keep driving the
    // button.
    disconnect(editButtonEnabled_);
    editButtonAction_ = AAction;
    if (!AAction) {
        pcVolkery->SetActiveTabButton(nullptr);
        return;
    }
    btnEditTabSheet->setToolTip(AAction->toolTip());
    // Copied now because enabledChanged reports later changes only.
    btnEditTabSheet->setEnabled(AAction->isEnabled());
    editButtonEnabled_ =
        connect(AAction, &QAction::enabledChanged, btnEditTabSheet, &QWidget::setEnabled);
    pcVolkery->SetActiveTabButton(btnEditTabSheet);
}

void TfraCaseEdit::pcAssociatedReportsChange() {
    pnlAssociatedReportsPageTitle->setText(
        QLatin1Char(' ') + pcAssociatedReports->Caption(pcAssociatedReports->ActivePage()));
}

void TfraCaseEdit::RefreshTimerTimer() {
    const db::DataSet* links = dtmOffense ? &dtmOffense->tblRMSLinkedReports : nullptr;
    // Image 1 means that the linked reports table is open and has rows; a missing module, a closed
    // table and an empty one all give image 0.
    const bool linked = links && links->Active() && !links->IsEmpty();
    pcAssociatedReports->SetImageIndex(tsLinkedOffenseReports, linked ? 1 : 0);
    TreeViewTabHelper->UpdateTabImages();
}

// ---------------------------------------------------------------------------
// The report being shown.

void TfraCaseEdit::SetCaseExport(ICaseExport* AExport) {
    FCaseExport = AExport;
    if (FCaseExport) FCaseExport->SetCADCallPage(FCADCallTabSheet);
}

void TfraCaseEdit::SetCaseNumber(const QString& AOffenseNumber) {
    FCaseNumber = AOffenseNumber;
    ICaseDataModule* module = VolkeryDataModule();
    // The module must have the number first: the recommendation state and the access levels read
    // below are asked of it for this report.
    if (module) module->SetCaseNumber(AOffenseNumber);
    if (fraAttachments1->Connection()) fraAttachments1->SetAttachedToFKey(AOffenseNumber);
    btnAcceptRecommendations->setEnabled(dtmVolkery &&
                                         dtmVolkery->SolvabilityRecommendationFound());
    LoadAccessLevels(module);
}

// Without a case data module every level is none: the case pages and their
// actions stay hidden.
void TfraCaseEdit::LoadAccessLevels(ICaseDataModule* AModule) {
    auto level = [AModule](const char* ASection) {
        return AModule ? AModule->VolkeryAccessLevel(QString::fromLatin1(ASection))
                       : TTvAccessLevel::salNone;
    };
    AccessAttachments = level("ATTACHMENTS");
    AccessAttachmentsDelete = level("ATTACHMENTS_DEL");
    AccessAssignments = level("ASSIGNMENTS");
    AccessSolvability = level("SOLVABILITY");
    AccessEvidence = level("EVIDENCE");
    AccessCadCall = level("CADCALL");
    // Any level other than none shows the page and enables its action. Editing asks for more:
    // EditCasePanel accepts only full access, so a user with a lesser level can look but not
    // change.
    for (auto [page, action, access] :
         {std::tuple{tsAttachments, actEditAttachments, AccessAttachments},
          std::tuple{tsAssignments, actEditAssignments, AccessAssignments},
          std::tuple{tsSolvability, actEditSolvability, AccessSolvability},
          std::tuple{tsRelatedEvidence, actViewRelatedEvidence, AccessEvidence}}) {
        const bool granted = access != TTvAccessLevel::salNone;
        pcVolkery->SetTabVisible(page, granted);
        action->setVisible(granted);
        action->setEnabled(granted);
    }
    fraAttachments1->SetAccessDelete(AccessAttachmentsDelete);
    // Needs both the page found by LoadLinkViewerTabs and a level other than none.
    const bool cadCall = FCADCallTabSheet && AccessCadCall != TTvAccessLevel::salNone;
    actViewCadCall->setVisible(cadCall);
    actViewCadCall->setEnabled(cadCall);
    // The time-log rights are the module's, full access only.
    if (AModule) {
        const auto full = [&level](const char* ASection) {
            return level(ASection) == TTvAccessLevel::salFull;
        };
        AModule->SetTimeLogRights(full("TIME_ENTRY_ADD"), full("TIME_ENTRY_EDIT"),
                                  full("TIME_ENTRY_DELETE"));
    }
    if (dtmAccess && !dtmAccess->TvConfigInfo.IsMobile())
        fraAttachments1->SetUserFKey(dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
    UpdateLinkViewerParams();
    TreeViewTabHelper->LoadTabsIntoTreeView();
}

// Every viewer must take the report and the user; a viewer without either
// parameter is a configuration error that names it.
void TfraCaseEdit::UpdateLinkViewerParams() {
    if (FLinkViewers->Count() == 0) return;
    const QString userName = dtmAccess ? dtmAccess->UserName() : QString();
    // The number of the open offense record is preferred; FCaseNumber stands in when the offense
    // module is missing or its table is closed or empty.
    const QString offenseNo =
        dtmOffense && dtmOffense->tblOFFENSE.Active() && !dtmOffense->tblOFFENSE.IsEmpty()
            ? dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OffenseNo")).AsString()
            : FCaseNumber;
    FLinkViewers->SetParamValue(QStringLiteral("OffenseNo"), offenseNo, true);
    // An empty user name gives an empty PerNo without a lookup. This also covers a missing
    // dtmAccess, since the name is empty then and the pointer is not used.
    FLinkViewers->SetParamValue(QStringLiteral("PerNo"),
                                userName.isEmpty() ? QString() : dtmAccess->GetLoginPERNO(userName),
                                true);
    (*FLinkViewers->SharedProperties())[QStringLiteral("UserName")] = userName;
    // Runs after the parameters are set, so the status is worked out for the current report and
    // user.
    FLinkViewers->UpdateStatus();
}

// Uses FCaseNumber throughout, so SetCaseNumber has to come first. The access restriction is
// loaded only in the case-management variation and not on a mobile installation; the agency label
// and the jump to the first page apply to both variations.
void TfraCaseEdit::FrameShow() {
    if (dtmVolkery && IsVolkeryVariation() && !dtmVolkery->TvConfigInfo.IsMobile()) {
        TdtmVolkery& m = *dtmVolkery;
        // Closed before opening so that the rows are read anew each time the frame is shown.
        m.qryAccessLevels.Close();
        m.qryAccessLevels.Open();
        ReopenDataSetWithParams(m.qryRestrictedAccess, QStringLiteral("CaseNumber"), FCaseNumber);
        ShowAccessRestriction();
    }
    lblAgency->setText(GetReportNumberAgency(FCaseNumber));
    GoToFirstTab();
    pcVolkery->ActivePage()->setFocus();
}

void InstallCaseEditFrame() {
    // The hook's caller owns the new frame through the unique_ptr, although the editor's form is
    // also its Qt parent. The frame must therefore be destroyed before the form deletes its
    // children.
    CreateCaseEditFrame.Install([](IReportEditorHost& AEditor) -> std::unique_ptr<ICaseEditFrame> {
        return std::make_unique<TfraCaseEdit>(AEditor);
    });
}
