#pragma once

// The objects of later subsystems that the report editor owns or uses, as
// small interfaces with their creation hooks. main.cpp installs each creator;
// until a subsystem lands its creator makes nothing (null) and the editor
// shows that object's absence. The interfaces name no form, so the libraries
// that implement them build without the editor.

#include "common/CommonInterfaces.h"
#include "common/utValidationMessage.h"
#include "platform/core/Hook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

namespace db {
class Query;
}

class QAction;
class QIcon;
class QMenu;
class QObject;
class QToolButton;
class QWidget;
class TTvMSQuery;
class TTvSQLDatabase;
class TTvSectionPanel;
enum class TTvAccessLevel;
namespace core {
enum class MsgDlgType;
}
namespace ui {
class DBLookupCombo;
}

// ---------------------------------------------------------------------------
// The editor as the objects it owns reach back into it.

// Whether a check-out message is shown.
enum TShowCkedOutMsg { skmNoShowMsg, skmShowMsg };

class IReportEditorHost {
public:
    virtual ~IReportEditorHost() = default;
    // The editor's window: owner and parent of what it hosts; its edit
    // actions carry their names (actEditOffense ...) as object names.
    virtual QWidget* Form() = 0;
    // Takes or releases the open report's edit flag; false after the refusal
    // message when another user holds it.
    virtual bool SetEditFlagActive(bool AActive, bool AExclusiveLock) = 0;
    // The edit guard: true when the caller may change the report now, holding
    // the edit flag. Editors outside pass false.
    virtual bool CAN_EDIT(bool BypassUnapprove) = 0;
    virtual bool CheckedOut(TShowCkedOutMsg ShowCkedOutMsg, core::MsgDlgType MsgType) = 0;
    // The login name the report was opened for, and that user's level for it.
    virtual QString xsUserName() const = 0;
    virtual QString xsAccessLevel() const = 0;
    // A section is open for editing and its datasets are not yet posted.
    virtual void SetxbIsEdit(bool AValue) = 0;
    virtual QString xsOffNo() const = 0;
    // The picture of the grids' CIC and pawn-hit columns of that image index
    // (1 the CIC mark, 2 to 5 the pawn-hit statuses); none for another.
    virtual QIcon imgCICGrid(int AIndex) const = 0;
    virtual void UpdateStatusPanels() = 0;
    // The status combo's routines, for a status combo on another page: on
    // entering (remembers the combo and the status), on leaving (marks a
    // changed status for the report row's audit while the row is edited),
    // on closing its list and on a key released (status display and
    // clearance controls).
    virtual void DBLookupComboBoxEnter(ui::DBLookupCombo* ACombo) = 0;
    virtual void DBLookupComboBoxExit(ui::DBLookupCombo* ACombo) = 0;
    virtual void dlcbOffenseStatusCloseUp() = 0;
    virtual void dlcbOffenseStatusKeyUp() = 0;
};

// The report editor that the involvement editors are opened from, or null
// while there is none. The editor sets itself when it is made and clears
// itself when it is freed; a test may set a host of its own.
IReportEditorHost* ReportEditorHost();
void SetReportEditorHost(IReportEditorHost* AHost);
// The editor's window, owner of the windows the editors open; null without one.
QWidget* ReportEditorForm();

// ---------------------------------------------------------------------------
// The case-edit frame: the tabbed view of the report and the case pages.

// The pages the editor puts its section panels on.
enum class TCaseEditSheet {
    tsDetail,
    tsBusinesses,
    tsPersons,
    tsCharges,
    tsVesselOffenses,
    tsDVSupplements,
    tsWeapons,
    tsVehicles,
    tsVessels,
    tsModusOperandi,
    tsProperty,
    tsNarrative,
    tsLinkedOffenseReports,
    tsAssistingAgencies,
    tsCICHistory,
    tsSRR,
};

// How a panel stands on its page: at the top, or filling what is left.
enum class TCaseEditPanelAlign { alTop, alClient };

class ICaseExport;

class ICaseEditFrame {
public:
    virtual ~ICaseEditFrame() = default;
    // The frame's widget, a child of the editor's window. Its five actions
    // carry their object names: actEditSolvability, actEditAssignments,
    // actEditAttachments, actViewRelatedEvidence and actViewCadCall.
    virtual QWidget* Widget() = 0;

    // Registers a section panel with its page. The panel stands in the
    // editor's scroll column (a QVBoxLayout of its scroll box's contents);
    // its place there and its height are recorded now.
    virtual void AddPanel(TTvSectionPanel* APanel, TCaseEditSheet ASheet,
                          TCaseEditPanelAlign AAlign) = 0;
    // Tabbed view: each panel onto its page, in registration order.
    virtual void MovePanelsToTabs() = 0;
    // Scrolling view: each panel back to its recorded place and height in
    // the scroll column, in registration order.
    virtual void MovePanelsToScrollBox() = 0;
    // A page's tab; the editor hides the tabs of the sections it hides.
    virtual void SetTabVisible(TCaseEditSheet ASheet, bool AVisible) = 0;

    // Called when the frame quits case editing (the editor's QuitEditing).
    virtual void SetOnQuitEditing(std::function<void()> AHandler) = 0;
    // Highlights and enables the frame's own case panels.
    virtual void SetPanelsEnabled(bool AEnabled) = 0;
    // Highlights a panel and its tab; the highlighted panel is the active one.
    virtual void SetPanelActive(TTvSectionPanel* APanel, bool AActive) = 0;
    // The panel being edited, or null: any active panel means editing.
    virtual TTvSectionPanel* ActivePanel() const = 0;
    // Brings the page that holds the panel to the front.
    virtual void DisplayPanelTab(TTvSectionPanel* APanel) = 0;
    virtual void GoToFirstTab() = 0;
    virtual void GoToLastTab() = 0;
    virtual void GoToPriorTab() = 0;
    virtual void GoToNextTab() = 0;

    // The editor's case exporter (not owned), or null when there is none.
    virtual void SetCaseExport(ICaseExport* AExport) = 0;
    // Opens the case of that report number.
    virtual void SetCaseNumber(const QString& AOffenseNumber) = 0;
    // Prepares the frame for the report being shown, after SetCaseNumber.
    virtual void FrameShow() = 0;
    virtual void FrameClose() = 0;
};

// Makes the frame for the editor, which owns it.
extern core::Hook<std::unique_ptr<ICaseEditFrame>(IReportEditorHost& AEditor)>
    CreateCaseEditFrame;

// ---------------------------------------------------------------------------
// The crime-information-center link of the open report.

class ICICOffenseHelper {
public:
    virtual ~ICICOffenseHelper() = default;
    // The editor's "CIC" flag panel, coloured by UpdateCICFlags.
    virtual void SetCICFlagPanel(QWidget* APanel) = 0;
    // Stores the report number and reads the user's CIC access level for it.
    virtual void SetReportNumber(const QString& AValue) = 0;
    virtual QString ReportNumber() const = 0;
    // "FA", "LA" or "XX".
    virtual QString CICAccessLevel() const = 0;
    // Colours the flag panel by the report row's EnteredInCIC.
    virtual void UpdateCICFlags() = 0;
    // Recomputes the report's EnteredInCIC from its items.
    virtual void UpdateCICStatus() = 0;
    // Whether to go on deleting an item (asks when the item is entered).
    virtual bool CheckCIC(const QString& AReportKey, const QString& AItemKey) = 0;
    // Deletes an item's history rows inside the caller's transaction.
    virtual void DeleteCIC(const QString& AReportKey, const QString& AItemKey) = 0;
    // The history of the current person, vehicle, vessel or property item.
    virtual void ViewCICListPerson() = 0;
    virtual void ViewCICListVehicle() = 0;
    virtual void ViewCICListVessel() = 0;
    virtual void ViewCICListProperty() = 0;
    // One history entry; read-only when asked.
    virtual bool ViewCICHistoryEntry(const QString& AUniqueKey, bool AReadOnly) = 0;
};

extern core::Hook<std::unique_ptr<ICICOffenseHelper>()> CreateCICOffenseHelper;

// ---------------------------------------------------------------------------
// Report outputs: one print library each.

class IReportOutput {
public:
    virtual ~IReportOutput() = default;
    // A bare name that does not exist is looked up in the library folder;
    // the getter answers the resolved path.
    virtual QString LibraryFileName() const = 0;
    virtual void SetLibraryFileName(const QString& AValue) = 0;
    // True loads the library and binds its exports; false unloads it.
    virtual void SetEnabled(bool AValue) = 0;
    virtual void SetUserName(const QString& AValue) = 0;
    virtual void SetIsCopy(bool AValue) = 0;
    virtual void SetReportNumber(const QString& AValue) = 0;
    virtual void SetUsePreviewer(bool AValue) = 0;
    virtual void Preview() = 0;
    virtual void Print() = 0;
    // Writes the report as a PDF file; raises when no file was written.
    virtual void SaveToPDF(const QString& AFileName) = 0;
};

// Null while no print library bridge exists: every output is absent.
extern core::Hook<std::unique_ptr<IReportOutput>()> CreateReportOutput;

// ---------------------------------------------------------------------------
// The report catalogue behind "Custom Reports".

enum class TTvReportKind { rkSingleRecord, rkMultiRecord, rkAll };

class IReportList {
public:
    virtual ~IReportList() = default;
    // After a catalogue report is printed: its description and report number.
    virtual void SetAfterPrint(
        std::function<void(const QString& ADescription, const QString& AReportNo)> AHandler) = 0;
    virtual void SetReportNum(const QString& AValue) = 0;
    virtual void SetUniqueKey(const QString& AValue) = 0;
    // Fills the menu with the applicable reports; leaves it empty when none.
    virtual void BuildReportsMenu(TTvSQLDatabase& AConnection, const QString& AReportGroup,
                                  TTvReportKind AKind, QMenu* AParentMenu,
                                  const QString& AReportTypeFilter) = 0;
};

// Null while no report catalogue exists: "Custom Reports" stays empty.
extern core::Hook<std::unique_ptr<IReportList>(QObject* AOwner)> CreateReportList;

// ---------------------------------------------------------------------------
// The case document exporter behind "Save As" and the e-mail item.

class ICaseExport {
public:
    virtual ~ICaseExport() = default;
    // The offense report document, or null; not owned.
    virtual void SetOffenseReport(IReportOutput* AValue) = 0;
    // The frame's "CAD Call" page, or null.
    virtual void SetCADCallPage(QWidget* AValue) = 0;
    virtual void SetOffenseNumber(const QString& AValue) = 0;
    virtual void SetIncludeCADCall(bool AValue) = 0;
    virtual void SetIncludeDomesticViolenceReports(bool AValue) = 0;
    virtual void SetIncludeSubjectResistanceReports(bool AValue) = 0;
    virtual void SetIncludeCaseAttachments(bool AValue) = 0;
    virtual void SaveToZipFile() = 0;
    virtual void SaveToFolder() = 0;
    virtual void SendAsMailAttachment() = 0;
};

// Null while case export does not exist: Save As and e-mail are disabled.
extern core::Hook<std::unique_ptr<ICaseExport>(TTvSQLDatabase& AConnection,
                                               QWidget* ADialogParent)>
    CreateCaseExport;

// ---------------------------------------------------------------------------
// The case data module (dtmVolkery) as the editor and the frame use it.

class ICaseDataModule {
public:
    virtual ~ICaseDataModule() = default;
    virtual void SetCaseNumber(const QString& AValue) = 0;
    virtual void PostCaseChanges() = 0;
    virtual void CloseQueries() = 0;
    // The current user's level for a case section ("ATTACHMENTS" ...).
    virtual TTvAccessLevel VolkeryAccessLevel(const QString& ASection) = 0;
    virtual bool CanAddTimeLog() const = 0;
    // The user's time-log rights in the case shown, as the case frame reads them.
    virtual void SetTimeLogRights(bool ACanAdd, bool ACanEdit, bool ACanDelete) = 0;
    // Stamps the case's supervisor review; false when the agency sets no
    // number of review days.
    virtual bool UpdateReviewDate(const QString& AOffenseNumber) = 0;
    // The case's investigative team again, after the editor wrote a member.
    virtual void RefreshInvestigativeTeam() = 0;
    // The module's general query on its OFFENSE connection, through which
    // the editor writes the case's team rows.
    virtual TTvMSQuery& GeneralQuery() = 0;
    // Moves the case's suspense date on after a narrative was saved; false
    // when the agency sets no number of suspense days.
    virtual bool UpdateSuspenseDate(const QString& AOffenseNumber) = 0;

    // The investigative time log of the case of that report number: a new
    // entry, or the log to view; the form is owned by AOwner for its showing.
    virtual void AddCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) = 0;
    virtual void ViewCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) = 0;
    // The case's evidence list (qryEvidence) read again, keeping its row,
    // after an item of the report went into evidence.
    virtual void RefreshEvidence() = 0;
};

// Null while no case data module exists: nothing to post or close, every
// case level salNone, no time-log items.
extern core::Hook<ICaseDataModule*()> VolkeryDataModule;

// ---------------------------------------------------------------------------
// Edit-rule validation and its errors-and-warnings window.

// The errors-and-warnings window as the editors use it. EditRuleValidation
// makes it (unowned until SetOriginalPopupParent); there is one at a time,
// held by frmValidationRulesMsg.
class IEditRuleValidation {
public:
    virtual ~IEditRuleValidation() = default;
    using EnableCallback = std::function<void()>;
    using RecheckCallback = std::function<void()>;
    using ProcessCallback = std::function<void(const QString& AUserName)>;

    virtual QWidget* Form() = 0;
    // The report editor: the window becomes its child window (so it goes with
    // it) and returns to it on ResetPopupParent.
    virtual void SetOriginalPopupParent(QWidget* AEditor) = 0;
    virtual void ResetPopupParent() = 0;
    // Hangs the window under an editor shown over the report editor, so that
    // the editor's modality does not block it; the window stays as shown.
    virtual void SetPopupParent(QWidget* AEditor) = 0;

    // A validation run's entry; an empty list leaves the window as it was.
    virtual void DisplayErrorsAndWarnings(TValidationMessages AMessages,
                                          EnableCallback AEnableFormCallback,
                                          bool AExecuteEnableCallback,
                                          RecheckCallback ARecheckProcessCallback,
                                          ProcessCallback AExecuteProcessCallback,
                                          const QString& AUserName, bool AShowIgnoreOption) = 0;
    // Takes the messages over and shows them.
    virtual void LoadErrorsAndWarnings(TValidationMessages AMessages, bool AShowButtons) = 0;
    // Closes a visible window; otherwise shows it and, unless bypassed,
    // validates again through the refresh button.
    virtual void ShowForm(bool AByPassValidation) = 0;
    // The ignore button's caption for the step being validated.
    virtual void SetIgnoreWarningsCaption(const QString& ACaption) = 0;

    // Indicator controls that reopen the window and carry its summary.
    virtual void AddControl(QWidget* AControl) = 0;
    virtual void RemoveControl(QWidget* AControl) = 0;

    virtual int ErrorCount() const = 0;
    virtual int WarningCount() const = 0;
    virtual QString ErrorsAndWarningsMessage() const = 0;
};

// The single window, or null; cleared when the window is freed.
extern IEditRuleValidation* frmValidationRulesMsg;

// An involvement or supplement editor's part in the window: when it shows
// (its indicator registered, the window moved over it and shown again when it
// was visible) and when it closes (the window back to the report editor).
void ValidationEditorShown(QWidget* AEditor, QWidget* AIndicator);
void ValidationEditorClosed(QWidget* AIndicator);
// An editor's indicator button "sbErrorsAndWarnings", hidden until the window
// has messages.
QToolButton* NewValidationIndicator(QWidget* AParent);

namespace db {
class Database;
class DataSet;
}  // namespace db

// Checks a dataset's current row (AMode 0) or every row (1) against its
// table's edit rules, read on ARulesConnection (null: the dataset's own).
// ATableName empty: the first table of the dataset's statement. ADataSet is
// asked for the rows only when they are needed: not for a table without rules.
extern core::Hook<void(const std::function<db::DataSet&()>& ADataSet, int AMode, TRuleFieldMessages& AFieldMessages,
                       TValidationMessages& AMessages, db::Database* ARulesConnection,
                       const QString& ATableName, bool AReportUnnamedSQLRules)>
    ValidateDataSetRules;

// Marks the form's data-aware controls whose field a rule names.
extern core::Hook<void(QWidget* AForm, const TRuleFieldMessages& AFieldMessages)>
    MarkRuleControls;

// Null while edit-rule validation does not exist: "Validate Edit Rules" stays
// hidden.
extern core::Hook<IEditRuleValidation*()> EditRuleValidation;

// ---------------------------------------------------------------------------
// The subject-resistance narratives of the report (its UniqueKey): finished
// when the report is marked finished, approved with its approval.
extern core::Hook<void(const QString& AOffenseKey)> FinishSRRNarratives;
extern core::Hook<void(const QString& AOffenseKey)> ApproveSRRNarratives;

// ---------------------------------------------------------------------------
// The person editor. AddOffensePerson appends a person to the report of that
// key and edits it: AddMode "" searches the master name index, "U" adds an
// unknown person, "V" an offender from a victim's relationship list, "W" a
// person from the weapon editor. ViewOffensePerson edits the current row of
// the report's persons. Until installed both raise.
extern core::Hook<void(const QString& OffenseKey, const QString& AddMode)> AddOffensePerson;
extern core::Hook<void()> ViewOffensePerson;

// ---------------------------------------------------------------------------
// The business editor. AddOffenseBusiness adds a business from the master
// business index (unlinked on a laptop) to the report of that key and edits
// it; ViewOffenseBusiness edits the current row of the report's businesses.
// Until installed both raise.
extern core::Hook<void(const QString& AOffenseReportFKey)> AddOffenseBusiness;
extern core::Hook<void()> ViewOffenseBusiness;

// The businesses section's link of an unlinked business. LinkBusinessToMBI
// hands the business row to the master business index library with the
// login name, the source and the note, and answers the linked MBI number,
// "ERROR" or empty text. ReopenMBI reads that index row again in the master
// index's business query. Until installed both raise.
extern core::Hook<QString(const QString& AUserName, const QString& ASource,
                          const QString& AInfoText, const db::DataSet& ABusiness)>
    LinkOffenseBusinessToMBI;
extern core::Hook<void(const QString& AMbiNo)> ReopenMBI;

// ---------------------------------------------------------------------------
// The weapon and charge editors. AddOffenseWeapon appends a weapon to the
// report of that number and edits it: Mode "P" from a person editor (no
// persons panel), "C" from a charge (no charges panel), anything else both.
// ViewOffenseWeapon edits the current row of the report's weapons.
// ShowChargeDetail edits a new charge of the report of that number
// (AddUpdate "NEW") or the current one ("UPDATE"), with its "Weapons" button
// only when ShowWeapons. Until installed all raise.
extern core::Hook<void(const QString& OffenseNo, const QString& Mode)> AddOffenseWeapon;
extern core::Hook<void()> ViewOffenseWeapon;
extern core::Hook<void(const QString& AddUpdate, const QString& OffenseNo, bool ShowWeapons)>
    ShowChargeDetail;

// ---------------------------------------------------------------------------
// The vehicle editor and its pickers. ShowOffenseVehicle edits the current
// row of the report's vehicles, in recovery mode when ARecover.
// SelectVehicleCodes answers the owner letter and the involvement code
// joined, empty when the user leaves. SelectVehiclePerson and
// ShowOffenseBusinessVehicles pick a vehicle of a report person or business
// of that owner type and add it. AddIndexVehicle appends an index vehicle to
// the report of that key with its link and codes, all in one transaction;
// false, after showing the error, when nothing was added. Until installed
// all raise.
extern core::Hook<void(bool ARecover, const QString& AVehicleCode)> ShowOffenseVehicle;
extern core::Hook<QString(const QString& AMode)> SelectVehicleCodes;
extern core::Hook<void(const QString& AOffenseReportFKey, const QString& APersonCode)>
    SelectVehiclePerson;
extern core::Hook<void(const QString& OffenseReportFKey, const QString& ABusinessCode)>
    ShowOffenseBusinessVehicles;
extern core::Hook<bool(const QString& OffenseReportFKey, const QString& PersonKey,
                       const QString& BusinessKey, QChar OwnerType, const QString& VehicleCode,
                       std::shared_ptr<IVehicle> Vehicle)>
    AddIndexVehicle;

// ---------------------------------------------------------------------------
// The master vehicle index's selection for a report's "Other" vehicle: the
// index's window for that login, with the source "Offense Report"; the
// vehicle chosen or added there, null when none. Until installed it raises.
extern core::Hook<std::shared_ptr<IVehicle>(const QString& ALoginName)> SelectIndexVehicle;

// A vehicle opens in recovery mode when its involvement is a recovery code:
// "RV", "RT", "V*" or "T*".
bool IsRecoveryVehicleCode(const QString& AVehicleCode);

// ---------------------------------------------------------------------------
// The property editor: what the report editor's property section opens it
// for. EditProperty makes the editor owned by the report editor, shows it for
// the report of that number and frees it; the report's property items are
// read again afterwards, keeping the current one. Until installed it raises.
enum class TTvPropertyAction { paAdd, paRecover, paView };

extern core::Hook<void(TTvPropertyAction AAction, const QString& AOffenseNo)> EditProperty;

// ---------------------------------------------------------------------------
// The supplement editors the report's sections open: vessels, boating
// charges, domestic-violence supplements and subject-resistance reports. The
// add and view routines answer true when the editor saved; a cancelled editor
// answers false and leaves nothing.

class ISupplementEditors {
public:
    virtual ~ISupplementEditors() = default;
    // Appends a vessel (boating charge) to the report of that key and edits it.
    virtual bool AddVessel(const QString& AOffenseReportKey) = 0;
    // Edits the current row of the report's vessels (boating charges).
    virtual bool ViewVessel(bool AIsNew) = 0;
    virtual bool AddVesselCharge(const QString& AOffenseReportKey) = 0;
    virtual bool ViewVesselCharge(bool AIsNew) = 0;
    // Creates a supplement for the report of that number; ANewKey receives
    // its key, empty when none was made.
    virtual void AddDVSupplement(const QString& AOffenseNo, QString& ANewKey) = 0;
    virtual bool ViewDVSupplement(const QString& ASupplementKey, bool AIsNew) = 0;
    virtual void PrintDVSupplement(const QString& ASupplementKey, TTvSQLDatabase& AConnection,
                                   bool AShowJuvenileInfo) = 0;
    // AReportKey empty creates a report and receives its key.
    virtual bool ViewSubjectResistanceReport(QString& AReportKey, const QString& AOffenseNo,
                                             const QString& AOffenseReportKey) = 0;
    // Deletes a subject-resistance report with its rows, in one transaction.
    virtual void DeleteSubjectResistanceReport(const QString& AReportKey) = 0;
};

// The run's editors, owned by whoever installs the hook.
extern core::Hook<ISupplementEditors&()> SupplementEditors;

// ---------------------------------------------------------------------------
// The record picker: the rows of the caller's query in a grid, one to pick.

class IGenericRecordSelect {
public:
    virtual ~IGenericRecordSelect() = default;
    // The rows to pick from (not owned). Its statement is kept as it stands;
    // a search appends AND lines to it, so it must end in a WHERE clause.
    virtual void SetDataSet(db::Query* AValue) = 0;
    // One line per column: field, tab, width, tab, title, tab, "F", and
    // optionally tab and a group title shown above adjacent columns.
    virtual void SetSelected(const QStringList& AValue) = 0;
    virtual void SetTitleLines(int AValue) = 0;
    virtual void SetFormCaption(const QString& AValue) = 0;
    // Offers "&Find" and starts with a search by offense or arrest number.
    virtual void SetSearchEnabled(bool AValue) = 0;
    // True when the user picked a row: the query's current row.
    virtual bool Execute() = 0;
};

extern core::Hook<std::unique_ptr<IGenericRecordSelect>(QWidget* AOwner)>
    CreateGenericRecordSelect;

// ---------------------------------------------------------------------------
// The state crime-statistics service, asked before a report is deleted.

enum class TSubmissionReportType { rtOffenseReport, rtArrestReport };

enum class TSubmissionActionType { atDeleteReport, atAddReport };

// One submission request to the state service and its result.
struct TUltraUcrSubmission {
    QString ReportUniqueKey;
    QString ReportOrvNumber;
    TSubmissionActionType SubmissionActionType = TSubmissionActionType::atAddReport;
    TSubmissionReportType SubmissionReportType = TSubmissionReportType::rtOffenseReport;
    QStringList ResponseMessageList;
    QString GeneratedUltraXML;
};

// Whether the agency (its UniqueKey) submits to the state service; raises
// when its configuration is inconsistent.
extern core::Hook<bool(const QString& AAgencyKey)> AgencyUsesUltraUcr;
// Runs the submission; false with the service's response lines in it.
extern core::Hook<bool(TUltraUcrSubmission& ASubmission)> SubmitUltraUcrReport;

// Whether the report may be deleted: true when it was never submitted or its
// withdrawal went through; false after the service's failure message.
extern core::Hook<bool(const QString& AReportKey, const QString& AReportNumber,
                       TSubmissionReportType AReportType)>
    WithdrawUltraUcrReport;

// ---------------------------------------------------------------------------
// Address validation against the dispatch geography: Enter in the report
// header's street field while the site validates addresses.

// The values in and out, each blank-padded to its width going in.
struct TGeoAddressValues {
    QString StreetNumber, StreetDirection, Street, CrossStreets, Apartment, City, State, Zip,
        PlaceName, PrimaryArea;
    std::array<QString, 3> LawSubAreas, FireSubAreas, EmsSubAreas;
    std::array<QString, 5> Directions;
    QString MapY, MapX;
};

// True when the values hold the location to write back; false when the user
// chose none.
extern core::Hook<bool(TGeoAddressValues& AValues)> GeoValidateAddress;

// The title over a list's primary-area column: the label the main window
// shows over its zone column since the login (the site's area names, or a
// laptop's configuration row); the main window's unit answers it.
QString GeoAreaLabel();
// The labels of the primary area and the three law sub-areas held for the
// logged-in user, as the main window has them.
std::array<QString, 4> GeoAreaLabels();

// ---------------------------------------------------------------------------
// The narrative editor: one form for the run, made by the report editor on
// its first add or edit of a narrative and kept. It edits the current row of
// the offense data module's tblOFF_NAR.
class INarrativeEditor {
public:
    virtual ~INarrativeEditor() = default;
    virtual QWidget* Form() = 0;
    // True for a narrative the caller has just appended, false for an
    // existing one; set before each showing.
    virtual bool xbNewNar() const = 0;
    virtual void SetxbNewNar(bool AValue) = 0;
    // May the current narrative be edited now; asks the user and writes what
    // the answers change.
    virtual bool IsNarrativeEditable() = 0;
    // Shows the form modally; answers its modal result.
    virtual int ShowModal() = 0;
};

// Until installed it raises.
extern core::Hook<std::unique_ptr<INarrativeEditor>(IReportEditorHost& AEditor)>
    CreateNarrativeEditor;

// ---------------------------------------------------------------------------
// The assisting-officer dialog: edits the current row of the offense data
// module's tblOff_Agencies (appended by the caller for an add), posting it
// on "Save & Exit" and cancelling it otherwise. Made per use with the editor
// as owner and freed after.
class IAssistingOfficerDialog {
public:
    virtual ~IAssistingOfficerDialog() = default;
    // Shows the dialog modally; answers its modal result.
    virtual int ShowModal() = 0;
};

// Until installed it raises.
extern core::Hook<std::unique_ptr<IAssistingOfficerDialog>(QWidget* AOwner)>
    CreateAssistingOfficerDialog;

// ---------------------------------------------------------------------------
// Evidence submission: the evidence system's services behind the property
// section's "Print Label". The eight operations write on the evidence
// connection they are given, inside the caller's transaction; a failing one
// raises EDatabaseError.

enum class TTvEvidenceLocationFilter { lfNone, lfShowOnlyDropOffPoints };

class IEvidenceServices {
public:
    virtual ~IEvidenceServices() = default;
    // The location dialog ("Evidence Property Submission"). True on OK, and
    // only then are the submitter, the analysis flag and the location set; it
    // fills the offense data module's vtEvidencePersons.
    virtual bool SelectLocation(TTvSQLDatabase& AConnection, TTvEvidenceLocationFilter AFilter,
                                const QString& AOffenseNo, QString& ASubmitterPerNo,
                                bool& AAnalysis, qint64& ALocNo) = 0;
    // The analysis-tasks list ("Evidence Analysis Tasks") over vtEvidenceTasks.
    virtual void EvidenceTasks() = 0;

    // A new evidence record; AEvpNo receives its number.
    virtual void AddNewEvidenceRecord(TTvSQLDatabase& AConnection, const QString& AUserName,
                                      const QString& AAgency, QString& AEvpNo,
                                      const QString& AServerKey) = 0;
    // Copies the report's property item into the record.
    virtual void ImportOffenseProperty(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                       const QString& AOffPrpUniqueKey) = 0;
    virtual int GetNextExhibitNo(TTvSQLDatabase& AConnection, const QString& AOffenseNo) = 0;
    virtual void SetEvidenceExhibitNo(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                      const QString& AExhibitNo) = 0;
    virtual void SetEvidenceLocation(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                     const QString& ALocNo) = 0;
    virtual void SetDefaultAnalysisStatus(TTvSQLDatabase& AConnection, const QString& AEvpNo) = 0;
    virtual void AddEvidencePerson(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                                   const QString& AEvpNo, const QString& APersonType,
                                   const QString& AMNINo, const QString& AName) = 0;
    // AEffective: the task's date, null when it has none.
    virtual void AddEvidenceAnalysis(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                                     const QString& AEvpNo, const QVariant& AEffective,
                                     const QString& AStatus, const QString& AType,
                                     const QString& ACreatedBy, const QString& AModifiedBy,
                                     const QString& APerformerUnit,
                                     const QString& APerformerName, const QString& APerformer,
                                     const QString& ADescription) = 0;

    // Previews the label of that evidence number.
    virtual void PrintPreview(const QString& AEvpNo) = 0;
};

// The run's services, owned by whoever installs the hook.
extern core::Hook<IEvidenceServices&()> EvidenceServices;
// Persons section: links the current row of the report's persons to the
// master name index as the user of that login name chooses; the row takes
// the index's number and data, or stays as it was when the user gives up.
// Raises when the index library cannot be had. Until installed it raises.
extern core::Hook<void(const QString& AUserName)> LinkPersonToMasterNameIndex;
