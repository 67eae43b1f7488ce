#pragma once

#include "offense/utReportEditorHooks.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QBoxLayout;
class QLabel;
class QSpacerItem;
class QTimer;
class QToolButton;
class QTreeWidget;
class TOrvTreeViewTabHelper;

namespace ui {
class PageControl;
}

// A registered section panel: its page, and where it stood in the editor's
// scroll column and how high it was there, for the way back.
struct TTvSectionInfo {
    TTvSectionInfo(TTvSectionPanel* APanel, QWidget* ATabSheet, TCaseEditPanelAlign ATabSheetAlign);

    TTvSectionPanel* Panel;
    QWidget* TabSheet;
    TCaseEditPanelAlign TabSheetAlign;
    QPointer<QBoxLayout> ScrollBox;  // the scroll column that held the panel, if any
    int ScrollBoxHeight;
    int ScrollBoxMinHeight;
    int ScrollBoxMaxHeight;
    // Keeps the panel's place in the scroll column while it is on its page.
    QSpacerItem* ScrollBoxPlace = nullptr;
};

// The report editor's tabbed view of the report and the case pages. The
// editor's section panels move onto the frame's pages and back into its
// scroll column; the case pages show only to users with a case level, which
// the case data module gives.
class TfraCaseEdit : public QWidget, public ICaseEditFrame {
    Q_OBJECT

public:
    explicit TfraCaseEdit(IReportEditorHost& AEditor);
    // Puts the editor's panels back in its scroll column, which owns them.
    ~TfraCaseEdit() override;

    QWidget* Widget() override { return this; }
    void AddPanel(TTvSectionPanel* APanel, TCaseEditSheet ASheet,
                  TCaseEditPanelAlign AAlign) override;
    void MovePanelsToTabs() override;
    void MovePanelsToScrollBox() override;
    void SetTabVisible(TCaseEditSheet ASheet, bool AVisible) override;
    void SetOnQuitEditing(std::function<void()> AHandler) override;
    void SetPanelsEnabled(bool AEnabled) override;
    void SetPanelActive(TTvSectionPanel* APanel, bool AActive) override;
    TTvSectionPanel* ActivePanel() const override;
    void DisplayPanelTab(TTvSectionPanel* APanel) override;
    void GoToFirstTab() override;
    void GoToLastTab() override;
    void GoToPriorTab() override;
    void GoToNextTab() override;
    void SetCaseExport(ICaseExport* AExport) override;
    void SetCaseNumber(const QString& AOffenseNumber) override;
    void FrameShow() override;
    void FrameClose() override {}

    // Ends case editing, then lets the editor quit its own.
    void QuitEditing();

    void pcVolkeryChange();
    void pcAssociatedReportsChange();
    // Shows on the linked-reports page whether the report has linked reports.
    void RefreshTimerTimer();

    ui::PageControl* pcVolkery;
    QWidget* tsAssociatedReports;
    QWidget* tsSolvability;
    QWidget* tsAssignments;
    QWidget* tsAttachments;
    QWidget* tsRelatedEvidence;
    QTreeWidget* tvAssociatedReportsPages;
    QLabel* pnlAssociatedReportsPageTitle;
    ui::PageControl* pcAssociatedReports;
    QWidget* tsLinkedOffenseReports;
    QToolButton* btnEditTabSheet;
    QAction* actEditAttachments;
    QAction* actEditAssignments;
    QAction* actEditSolvability;
    QAction* actViewRelatedEvidence;
    QAction* actViewCadCall;
    QTimer* RefreshTimer;
    TTvSectionPanel* pnlSolvability;
    TTvSectionPanel* pnlAssignments;
    TTvSectionPanel* pnlAttachments;
    TTvSectionPanel* pnlRelatedEvidence;

private:
    void CreatePages();
    void CreateAssociatedReportsPage();
    void CreateCasePanels();
    void CreateActions();
    QWidget* CaseSheet(TCaseEditSheet ASheet) const;
    // Makes the page active and runs the page-change handler, changed or not.
    void ShowPage(QWidget* APage);
    void BindEditButton(QAction* AAction);
    void LoadAccessLevels(ICaseDataModule* AModule);
    // Opens a case panel for editing behind the report's edit flag.
    void EditCasePanel(TTvSectionPanel* APanel, TTvAccessLevel AAccess, const QString& ADenied);

    IReportEditorHost& editor_;
    std::vector<TTvSectionInfo> olSectionInfo;
    TOrvTreeViewTabHelper* TreeViewTabHelper;
    TTvAccessLevel AccessAttachments;
    TTvAccessLevel AccessAssignments;
    TTvAccessLevel AccessSolvability;
    std::function<void()> onQuitEditing_;
    QPointer<TTvSectionPanel> FActivePanel;
    QPointer<QAction> editButtonAction_;
    QMetaObject::Connection editButtonEnabled_;
};

// Fills CreateCaseEditFrame with the frame.
void InstallCaseEditFrame();
