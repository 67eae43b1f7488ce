#pragma once

#include "offense/utReportEditorHooks.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTimer;
class QToolButton;
class QTreeWidget;
class TCaseDaysSpinEdit;
class TfraAttachments;
class TOrvTreeViewTabHelper;
class TTvGridSorter;
class TTvLinkViewTabSheet;
class TTvMSLinkViewerList;

namespace ui {
class DBGrid;
class DBLookupCombo;
class DBText;
class PageControl;
}  // namespace ui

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
    void actViewCadCallExecute();

    // Solvability.
    void dckSolvabilityAnswerClick();
    // Space in the question grid: the current answer flipped and posted.
    void dcgSolvabilityQuestionsSpace();
    void btnAcceptRecommendationsClick();
    // The days typed into a spin edit: the date moves by the difference.
    void wdseDaysChange(TCaseDaysSpinEdit* ASpinEdit);
    // Before an arrow click: an empty date starts from today.
    void wdseDaysBeforeStep(TCaseDaysSpinEdit* ASpinEdit);
    // After an arrow click: the date moves one day.
    void wdseDaysAfterStep(TCaseDaysSpinEdit* ASpinEdit, int ASteps);

    // Assignments.
    void btnTeamAddClick();
    void btnTeamEditClick();
    void btnTeamDeleteClick();
    void btnTaskAddClick();
    void btnTaskEditClick();
    void btnTaskDeleteClick();
    void btnTaskCompleteClick();
    void wwDLAccessRestrictionEnter();
    // Leaving the restriction combo or closing its list writes the restriction.
    void wwDLAccessRestrictionExit();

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
    TfraAttachments* fraAttachments1;

    // The Solvability page.
    ui::DBGrid* dcgSolvabilityQuestions;
    ui::DBGrid* dgrActionRecommended;
    ui::DBText* dtxScore;
    QPushButton* btnAcceptRecommendations;
    ui::DBText *dtxRecommendedStatus, *dtxRecommendedSuspenseDays, *dtxRecommendedReviewDays;
    ui::DBLookupCombo* dlcbCaseStatus;
    TCaseDaysSpinEdit *wdseSuspenseDays, *wdseReviewDays;
    ui::DBText *dtxStatusModified, *dtxSuspenseDate, *dtxReviewDate;

    // The Assignments page.
    ui::DBText *dtxLeadInvestigator, *dtxLeadCallNo, *dtxUnit;
    QLabel* lblAgency;
    ui::DBLookupCombo* wwDLAccessRestriction;
    ui::DBGrid* wdgrOff_InvTeam;
    ui::DBGrid* wdgrOff_InvTasks;
    QPushButton *btnTeamAdd, *btnTeamEdit, *btnTeamDelete;
    QPushButton *btnTaskAdd, *btnTaskEdit, *btnTaskDelete, *btnTaskComplete;

    // The Evidence page.
    ui::DBGrid* grdEvidence;

    // The page of the link viewer titled "CAD Call", or null.
    TTvLinkViewTabSheet* CADCallTabSheet() const { return FCADCallTabSheet; }
    TTvMSLinkViewerList& LinkViewers() { return *FLinkViewers; }

private:
    void CreatePages();
    void CreateAssociatedReportsPage();
    void CreateCasePanels();
    void CreateActions();
    // The widget that holds a case panel's own controls, scrolled within it.
    static QWidget* PanelContents(TTvSectionPanel* APanel);
    void CreateSolvabilityPage();
    void CreateAssignmentsPage();
    void CreateEvidencePage();
    void LoadLinkViewerTabs();
    void UpdateLinkViewerParams();
    // The score of the answers, the recommendation it falls into, both shown.
    void UpdateSolvabilityScore();
    // Shows the stored restriction of the case in the combo.
    void ShowAccessRestriction();
    QWidget* CaseSheet(TCaseEditSheet ASheet) const;
    // Makes the page active and runs the page-change handler, changed or not.
    void ShowPage(QWidget* APage);
    void BindEditButton(QAction* AAction);
    void LoadAccessLevels(ICaseDataModule* AModule);
    // Opens a case panel for editing behind the report's edit flag.
    // True when the panel was opened.
    bool EditCasePanel(TTvSectionPanel* APanel, TTvAccessLevel AAccess, const QString& ADenied);

    IReportEditorHost& editor_;
    std::vector<TTvSectionInfo> olSectionInfo;
    std::unique_ptr<TTvMSLinkViewerList> FLinkViewers;
    TOrvTreeViewTabHelper* TreeViewTabHelper;
    TTvGridSorter* teamSorter_;
    TTvGridSorter* taskSorter_;
    TTvAccessLevel AccessAttachments;
    TTvAccessLevel AccessAttachmentsDelete;
    TTvAccessLevel AccessAssignments;
    TTvAccessLevel AccessSolvability;
    TTvAccessLevel AccessEvidence;
    TTvAccessLevel AccessCadCall;
    QString FCaseNumber;
    TTvLinkViewTabSheet* FCADCallTabSheet = nullptr;
    ICaseExport* FCaseExport = nullptr;
    std::function<void()> onQuitEditing_;
    QPointer<TTvSectionPanel> FActivePanel;
    QPointer<QAction> editButtonAction_;
    QMetaObject::Connection editButtonEnabled_;
};

// Fills CreateCaseEditFrame with the frame.
void InstallCaseEditFrame();
