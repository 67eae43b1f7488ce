#pragma once

#include "foundation/utThemeSupport.h"
#include "offense/utReportEditor.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utReportSections.h"
#include "offense/utReportValidation.h"
#include "offense/utSectionVisibility.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DataSource.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

enum TtvTransEventType : std::uint8_t;
struct TtvTransEvent;
class TOffenseTransEvents;
enum class TTvSearchField;

class QAbstractButton;
class QAction;
class QColor;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class TTvEditFlag;
class TTvGridSorter;
class TTvSectionPanel;
namespace db {
class Query;
}
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
}  // namespace ui

// The two officers of the Forward To section that the employee search sets.
enum class TForwardToOfficer { foReportingOfficer, foLeadInvestigator };

// The window in which one report (or, in the case-management variation, one
// case) is viewed and edited: its sections in one scrolling page or on the
// case-edit frame's tabs, one section at a time opened for editing behind
// the edit guard, and saved when editing ends. One instance serves the run.
class TfrmOffenseReport : public TOrvThemeForm, public IReportEditor {
    Q_OBJECT

public:
    explicit TfrmOffenseReport(QWidget* owner = nullptr);
    ~TfrmOffenseReport() override;

    // IReportEditor: the main window's entries.
    void DoOffense(const QString& sOffenseNumber, const QString& sUserName) override;
    bool Add(const QString& ALoginName, QString& ANewOffenseNumber, QString& AUniqueKey) override;
    void Delete(const QString& AOffenseNumber, const QString& ALoginName) override;

    // The editor as the editors it opens reach it.
    IReportEditorHost& Host() { return *FHost; }
    bool SetEditFlagActive(bool AActive, bool AExclusiveLock);

    // The edit guard: true when the caller may change the report now, holding
    // the edit flag. Editors outside pass false.
    bool CAN_EDIT(bool BypassUnapprove);
    bool CheckedOut(TShowCkedOutMsg ShowCkedOutMsg, core::MsgDlgType MsgType);
    bool IsCheckedOutServer();
    bool isExportedByMobile();
    bool allowUserReportAccess();
    bool onReportCleared();
    bool onReportApproved();
    bool onReportFinished();

    // Sections, edit mode and saving.
    QString xsOffNo() const { return GetxsOffNo(); }
    QString GetxsOffNo() const;
    void SetEditMode(const QString& AMode);
    void UpdateCrimeSceneExplanations();
    void QuitEditing();
    void PostAllChanges();
    void ShowSection(TTvSectionPanel* APanel);
    void SetPanelActive(TTvSectionPanel* APanel, bool AActive);
    bool UseTabbedView() const { return FUseTabbedView; }
    void SetUseTabbedView(bool Value);
    void SetEditLinkedReports(bool Value);
    void SetEditAssistingAgencies(bool Value);
    void SetEditCICHistory(bool Value);
    void SetEditSRR(bool Value);

    void UpdateStatusPanels();
    void UpdateOffenseStatusFlag();
    // The lookup combos' shared routines and the status combo's own, which a
    // status combo of another page runs too.
    void DBLookupComboBoxEnter(ui::DBLookupCombo* ACombo);
    void DBLookupComboBoxExit();
    void dlcbOffenseStatusCloseUp();
    void dlcbOffenseStatusKeyUp();

    // The header's fields.
    void UpdateClearanceControls();
    // Enter in the occurrence street: the address against the dispatch geography.
    void ValidateOccurrenceAddress();

    // Forward To.
    void chkLCLEAREDClick();
    bool LookUpOfficer(TTvSearchField ASearchField, TForwardToOfficer AOfficer,
                       const QString& APerNo, QChar AKey);
    void SetReportingOfficer(const QString& APerNo, const QString& AName, const QString& ACallNo,
                             const QString& AUnit);
    void SetLeadInvestigator(const QString& APerNo, const QString& AName, const QString& ACallNo,
                             const QString& AUnit);
    bool IsCaseRestrictedAccess(const QString& AOffenseNo);

    // Printing and check-out.
    void PrepareReportOutput(IReportOutput& AOutput);
    void PreviewReportOutput(IReportOutput& AOutput);
    void PrintReportOutput(IReportOutput& AOutput);
    void FinishReportOutput();
    void LogReportDissemination(const QString& ADescription, const QString& AReportNo);
    void actUndoCheckOutExecute();
    void actCheckOutStatusExecute();

    // The status workflow and the edit-rule validation call each other: the
    // finish and review steps validate first, and the errors window marks the
    // report when its warnings are ignored.
    enum class TValidationMode { vmValidateOnly, vmReview, vmFinish, vmSubmissionResults };
    bool ValidateAndMark(TValidationMode AMode, const QString& AUserName,
                         const QStringList& AResponseLines = {});
    void MarkReportFinished(const QString& AUser);
    void MarkReportReviewed(const QString& AReviewer);
    // The validation pass, the errors window's refresh and its enable step.
    void RunValidationRules(TRuleFieldMessages& AFieldMessages, TValidationMessages& AMessages);
    void RevalidateReport();
    void ValidationWindowClosed();
    void actValidateEditRulesExecute();
    void actErrorsAndWarningsExecute();
    void actErrorsAndWarningsUpdate();
    QAction* actErrorsAndWarnings = nullptr;

    // The Report Status menu's steps and the closing checks.
    void actMarkFinishedUnfinishedExecute();
    void actCaseScreeningOfficerApprovalExecute();
    void actAssignLeadInvestigatorExecute();
    void actSupervisorApprovalExecute();
    void actUnapproveClosedReportExecute();
    void actSupervisorReviewExecute();
    void actUCRReviewExecute();
    // Which status steps this installation offers.
    void UpdateStatusActions();
    // False when the user chose to keep the editor open.
    bool FormCloseQuery();

    // Handlers, by their component names.
    void FormShow();
    void actEditSectionExecute(TReportSection ASection);
    void actEditCICHistoryExecute();
    void actQuitEditingExecute() { QuitEditing(); }
    void actPageUpExecute();
    void actPageDownExecute();
    void actGoToTopExecute();
    void actGoToBottomExecute();
    void DBLkpCmbBxOFFDESCCloseUp();
    bool FormKeyPress(QKeyEvent* event);

    // Businesses, weapons, domestic-violence supplements and subject-resistance
    // reports: the buttons' handlers and the rules that keep them live.
    void btnAddBusinessClick();
    void btnViewBusinessClick();
    void btnDeleteBusinessClick();
    void btnLinkToMBIClick();
    void UpdateBusinessButtons();
    void btnAddWeaponClick();
    void btnViewWeaponClick();
    void btnDeleteWeaponClick();
    void btnAddDVClick();
    void btnViewDVClick();
    void btnDeleteDVClick();
    void btnPrintDVClick();
    void actEditDVSupplementsUpdate();
    void actEditSRRUpdate();
    bool UserHasSRRViewAccess();
    bool UserHasSRRFullAccess();
    void btnAddSRRClick();
    void btnViewSRRClick();
    void btnDeleteSRRClick();
    void UpdateSRRButtons();
    // What every section uses.
    // A view event's keys and notes. NOTE1 is the fields, one carriage return
    // and the captions as the section words them (the fields alone without
    // captions); NOTE2 is the values, each in double quotes, joined by ",".
    struct TViewEvent {
        QString key1, key2, key3;
        QString fields, captions;
        QStringList values;
    };
    // On a desktop, writes the view event through the section's reusable
    // event (nothing without the events' holder) or through an event of its
    // own, to Off_Log; the event is idle (255) afterwards, also on failure.
    void WriteViewEvent(TtvTransEvent TOffenseTransEvents::*AEvent, const TViewEvent& AView);
    void WriteViewEvent(TtvTransEvent& AEvent, const TViewEvent& AView);
    // The same row with another event's code (etPrint).
    void WriteViewEvent(TtvTransEvent TOffenseTransEvents::*AEvent, const TViewEvent& AView,
                        TtvTransEventType AEventType);
    // The texts each in double quotes, joined by ",".
    static QString QuotedList(const QStringList& ATexts);
    // The CIC buttons: ends editing, takes the edit flag (nothing more when
    // refused), shows the CIC history of the current item of that kind and
    // releases the flag on every path; an error of the view is shown.
    enum class TCICListKind { ckPerson, ckVehicle, ckVessel, ckProperty };
    void ShowCICList(TCICListKind AKind);
    // A section button runs its handler when clicked.
    void ConnectSectionButton(const char* AName, void (TfrmOffenseReport::*AHandler)());

    TTvSectionPanel* Panel(TReportSection ASection) const;
    QAction* EditAction(TReportSection ASection) const;
    ui::DBGrid* Grid(TReportSection ASection) const;
    // A section's button by its name.
    QAbstractButton* SectionButton(const char* AName) const;

    // What the section Parts read and write.
    QString xsUserName, xsAccessLevel, xsCallNo, xsOrigOffenseStatus, EvdSubmitterPerNo;
    // The pictures of the grids' CIC and pawn-hit columns by image index:
    // 1 the CIC mark, 2 to 5 the pawn-hit statuses (108001 to 108004).
    QList<QIcon> imgCICGrid;
    bool xbIsEdit = false;
    // The shared lookup combo that has the focus.
    ui::DBLookupCombo* comboBoxEntered = nullptr;
    bool FEditLinkedReports = false, FEditAssistingAgencies = false, FEditCICHistory = false,
         FEditSRR = false;

    QMenu *mnuFile, *mnuEdit, *mnuNavigate, *mnuReportStatus, *mnuHelp, *miSaveAs, *miPrintPreview,
        *miPrint, *miCustomReports;
    QAction *actSaveAsZipFile, *actSaveToFolder, *actSendAsEmail, *actExit, *actQuitEditing,
        *actPageUp, *actPageDown, *actGoToTop, *actGoToBottom, *actValidateEditRules,
        *actMarkFinishedUnfinished, *actSupervisorApproval, *actUnapproveClosedReport,
        *actUCRReview, *actSupervisorReview, *actCaseScreeningOfficerApproval,
        *actAssignLeadInvestigator, *actInvestigativeTimeLog, *actEnterInvestigativeTime,
        *actUndoCheckOut, *actCheckOutStatus, *actHelp, *actAbout;
    // The preview and print items of the four report outputs, in their order.
    std::array<QAction*, 4> miPreviewReports{}, miPrintReports{};

    QLabel *pnlIncompleteNarratives, *lblCICFlag, *lblUnfinished, *lblFinished, *lblUnapproved,
        *lblApproved, *pnlOffenseStatus, *lblUCRReviewed, *lblApprovedBy, *lblSupName;
    QToolButton* btnErrorsAndWarnings;
    QScrollArea* sbMain;
    QWidget* sbMainContents;
    ui::DBLookupCombo *DBLkpCmbBxOFFDESC, *DBLkupCmboBxIDNO, *DBLkupCboBxForward,
        *dlcbOffenseStatus, *dlcbCircumstances, *DBLkupCmbBxArrestNo;
    QLabel *lblArrestNo, *lblCircumstances;
    ui::DBEdit *edtIDOffName, *edtIDOff;
    std::array<QLabel*, 4> lblGeoAreas{};
    // The UCR fields' labels and controls, navy unless the agency reports NIBRS.
    QList<QWidget*> UcrMarked;

    // The narrative editor, made on first use and kept for the run.
    INarrativeEditor& NarrativeEditor() {
        if (!FNarrativeEditor) FNarrativeEditor = CreateNarrativeEditor(Host());
        return *FNarrativeEditor;
    }

    // Associated reports, assisting officers, CIC history and the other
    // actions of the action list.
    void btnAddLinkedReportClick();
    void btnViewLinkedReportClick();
    void btnDeleteLinkedReportClick();
    void dgrLinkedReportsDblClick();
    void btnAddAssistingOfficerClick();
    void btnViewAssistingOfficerClick();
    void btnDeleteAssistingOfficerClick();
    void dgrAssistingAgenciesDblClick();
    void btnViewCICHistoryClick();
    void actHelpExecute();
    void actAboutExecute();
    // Before any action of the action list runs: a focused lookup combo is
    // closed up with its choice accepted.
    void BeforeActionExecute();

    // Narratives section.
    enum class TInvestigativeAction { iaView, iaPrint, iaDelete };
    void ConnectNarrativeSection();
    void btnAddNarClick();
    void btnViewNarClick();
    void btnDeleteNarClick();
    void btnPrintNarClick();
    void btnMoveUpNarClick();
    void btnMoveDownNarClick();
    void pnlIncompleteNarrativesDblClick();
    // The refusal message of the current investigative narrative, empty
    // when the user may; other narratives are never refused.
    QString InvestigativeNarrativeRefusal(TInvestigativeAction AAction);

    TTvGridSorter* PropertyGridSorter = nullptr;
    ICaseEditFrame* CaseEditFrame() const { return fraCaseEdit.get(); }
    ICICOffenseHelper* CICHelper() const { return FCICHelper.get(); }
    TTvEditFlag& EditFlag() const { return *FEditFlag; }
    // The four report outputs, null where the library is not available.
    const std::array<std::unique_ptr<IReportOutput>, 4>& ReportOutputs() const {
        return FReportOutputs;
    }

    // Property section.
    void btnAddPropClick();
    void btnViewPropClick();
    void btnDeletePropClick();
    void btnRecoverPropClick();
    void btnCICPropClick();
    void btnPrintLabelPropClick();
    // Persons section.
    void btnAddPerClick();
    void btnAddUnknownPerClick();
    void btnViewPerClick();
    void btnLinkToMNIClick();
    void btnDeletePerClick();
    void btnMarkArrestedClick();
    void actExpungeSealExecute();
    void actExpungePersonExecute();
    void actSealPersonExecute();
    void btnCICPerClick();
    void btnCICCheckClick();
    void UpdatePersonButtons();
    void ExpungeOrSealPerson(const QString& AAction, const QString& AMarker);
    QAction *actExpungeSeal = nullptr, *actExpungePerson = nullptr, *actSealPerson = nullptr;
    QMenu* pmExpungeSeal = nullptr;

    // Charges, boating charges, vehicles and vessels sections.
    void btnAddChargeClick();
    void btnViewChargeClick();
    void btnDeleteChargeClick();
    void btnAddVesselChargeClick();
    void btnViewVesselChargeClick();
    void btnDeleteVesselChargeClick();
    void btnAddVehClick();
    void btnViewVehClick();
    void btnDeleteVehClick();
    void btnRecoveryVehClick();
    void btnCICVehClick();
    void btnAddVesselClick();
    void btnViewVesselClick();
    void btnDeleteVesselClick();
    void btnCICVesselClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc and the window's close road are one: the close event saves.
    void reject() override { close(); }
    bool FormKeyDown(QKeyEvent* event) override;

private:
    // The shared settings' section switches, read once.
    TSectionOptions sectionSwitches_;
    // A section's controls as the table made them.
    struct TSectionControls {
        TTvSectionPanel* panel = nullptr;
        QAction* action = nullptr;
        ui::DBGrid* grid = nullptr;  // null for the sections of fields
        QWidget* focus = nullptr;    // focused when the section opens
        std::vector<std::pair<QAbstractButton*, TSectionButtonDef>> buttons;
    };

    // A section button offers its action only once its handler is connected;
    // one that works on a row (Edit/View, Delete) only while its section's
    // grid shows a row.
    static void EnableSectionButton(QAbstractButton* button, bool enabled);
    // A section's own rule turns a button off whatever EnableSectionButton asks.
    static void SetSectionRuleAllows(QAbstractButton* button, bool allows);
    // The row buttons of a section again, after its grid's rows changed.
    void FollowSectionRows(TReportSection ASection);

    void CreateMenus();
    void CreateStatusBars();
    void CreateSections();
    void CreateGridSection(TReportSection ASection);
    QWidget* CreateOffenseHeader();
    QWidget* CreateModusOperandi();
    QWidget* CreateForwardTo();
    QWidget* MarkUcrField(QWidget* AControl);
    static void SetUcrTextColour(QWidget* AControl, const QColor& AColour);
    void RegisterPanelsWithFrame();
    void LoadReportOutputs();
    void LoadReportOutputDll(int AIndex, const QString& AFileName);
    void SetDefaultMenuShortCut(QMenu* AMenu, const std::array<QAction*, 4>& AItems,
                                const QKeySequence& AShortCut);
    void ShowPanel(TReportSection ASection, bool AShown);
    bool PanelShown(TReportSection ASection) const;
    void ShowCheckedOutLayout(bool ACheckedOut);
    void ShowNibrsLayout();
    void ShowMobileLayout();
    void FormClose();

    // Opening a section once the guard has passed, and again after a failed save.
    void EnterSection(TReportSection ASection);
    void WriteSectionAudit(const QString& ANote);
    // A view event's row with the event's code.
    void WriteEvent(TtvTransEvent& AEvent, const TViewEvent& AView, TtvTransEventType AEventType);
    // The user is the editor's unless another is named.
    void WriteReportEvent(TtvTransEventType AEvent, const QString& ANote = {},
                          const QString& AUser = {},
                          const QString& ATable = QStringLiteral("OFFENSE"));
    bool OfferWithExclusiveFlag(const std::function<bool()>& AOffer);
    bool RequestReviewAuthorityOverride(const QString& what);
    bool SectionInEditMode() const;
    void PostDataSet(db::DataSet& ADataSet);
    void SetListEditMode(bool& AFlag, TReportSection ASection, bool Value);
    QString FlagUserPerNo() const;
    void EnableForwardToControls();
    // The editor's content (never the window itself, which the errors window
    // hangs under) is off while the errors window decides. Turning it on is
    // the one way back for the errors window and the status steps alike.
    void SetContentEnabled(bool AEnabled);
    void FreeValidationWindow();
    // The values the changing rules gave, written to the report's rows.
    void WriteValidationChanges(const std::vector<TValidationChange>& AChanges);

    // Businesses, weapons, domestic-violence supplements and subject-resistance reports.
    void ConnectBusinessesSection();
    void ConnectWeaponsSection();
    void ConnectDVSupplementsSection();
    void ConnectSRRSection();
    void LinkBusinessToMasterBusinessIndex();
    QString SRRAccessLevel();

    // Creating and deleting reports.
    int AskReportCreationMethod(bool AFromCAD);
    QString SelectArrestReport();
    QString GetIncidentNumberForArrest(const QString& AArrestNumber);
    bool OpenReportToDelete(const QString& AOffenseNumber);
    bool DeleteRefused(const QString& AOffenseNumber);

    // The status workflow's own routines.
    void ConnectStatusWorkflow();
    bool OpenStatusStep(bool AShowForwardTo, bool ACheckMNI);
    QString SecondLogin(const QString& ACaption, bool APrimaryLogin,
                        const std::function<bool(const QString&)>& AHasRight);
    bool HasApproveRight(const QString& ALogin);
    void EnterForwardToEdit(QWidget* AFocus);
    void SetForwardToControlsEnabled(const std::vector<const char*>& ANames, bool AEnabled);
    bool AllNarrativesFinished();
    bool SubmitToStateRepository();
    bool HasNibrsCodedCharges(const QString& AUniqueKey);
    QString GetUserLongName(const QString& ALoginName);
    void ConnectHeaderFields();
    void ConnectForwardTo();
    void ConnectSharedLookup(ui::DBLookupCombo* ACombo);
    // Associated reports, assisting officers, CIC history and the other actions.
    void ConnectLinksSections();
    // The installation's dialog over the current link; true when it was posted.
    bool ShowLinkedReportDialog();
    void ShowAssistingOfficerDialog();
    // Persons section.
    void ConnectPersonsSection();
    bool HasCurrentPerson() const;
    void RefreshReportRow();
    void DeletePersonRows(const QString& APersonKey);
    bool ExpungeSealAllowed() const;

    // Charges, boating charges, vehicles and vessels sections.
    void ConnectChargesSection();
    void ConnectVehiclesSection();
    void ShowVehicleSections();
    void AddOtherVehicle(const QString& AReportKey, const QString& AInvolvement);

    std::array<std::unique_ptr<TSectionControls>, ReportSectionCount> FSections;
    QStackedLayout* FClientArea = nullptr;
    std::unique_ptr<TTvEditFlag> FEditFlag;
    std::unique_ptr<IReportEditorHost> FHost;
    static std::unique_ptr<IReportEditorHost> NewReportEditorHost(TfrmOffenseReport& AEditor);
    std::unique_ptr<ICaseEditFrame> fraCaseEdit;
    std::unique_ptr<ICICOffenseHelper> FCICHelper;
    std::array<std::unique_ptr<IReportOutput>, 4> FReportOutputs;
    std::unique_ptr<IReportList> TvReportList;
    std::unique_ptr<ICaseExport> FCaseExport;
    std::unique_ptr<INarrativeEditor> FNarrativeEditor;
    // The lists without a data source of the offense data module.
    ui::DataSource dtsDVSupplements, dtsLinkedReportsGrid, dtsCICHistory;
    bool FUseTabbedView = false;
    // The section open for editing; none in view mode.
    std::optional<TReportSection> FEditSection;
    TValidationMode validationMode_ = TValidationMode::vmValidateOnly;
    QList<QPointer<QObject>> disabledContent_;

    // Property section.
    void ConnectPropertySection();
    // The CIC button follows the user's CIC level for the report.
    void ShowPropertySection();
    // Steps 6.1 to 7 of a submission on the evidence connection; false when
    // the user cancelled. AEvpNo receives the new evidence number.
    bool SubmitPropertyToEvidence(TTvSQLDatabase& AEvidence, QString& AEvpNo);
};

// The global instance; null until start-up creates it.
extern QPointer<TfrmOffenseReport> frmOffenseReport;
