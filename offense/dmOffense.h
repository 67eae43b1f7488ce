#pragma once

#include "common/CommonInterfaces.h"
#include "foundation/TvMSQuery.h"
#include "foundation/TvMSSearchQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "offense/utCadServices.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Hook.h"
#include "platform/db/datasets/Command.h"
#include "platform/db/datasets/VirtualTable.h"
#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TOffenseTransEvents;
struct TtvTransEvent;
class TdtmMNI;

// A reported property item, set beside the pawned items it matches.
struct TTvOffensePropertyItem {
    QString FOffenseNumber, FSerialNumber, FArticle, FDescription, FBrand, FModelNumber, FOAN;
    QString FOffPropKey;  // the reported row's UniqueKey, which the property list joins hits on
};

// A report's check-out as a laptop left it; GetCheckOutStatus answers it.
class TTvOffenseCheckoutStatus {
public:
    QString OffenseNo() const { return fOffenseNo; }
    // Checked out, or a check-out begun less than the time window ago.
    bool CheckedOut() const { return fCheckedOut; }
    TDateTime CheckOutPending() const { return fCheckOutPending; }
    // The end of the pending check-out's window; 0 when the row says checked out.
    TDateTime TimeOutEnd() const { return fTimeOutEnd; }
    TDateTime CheckedOutDate() const { return fCheckedOutDate; }
    QString CheckedOutUser() const { return fCheckedOutUser; }
    int TimeWindowMinutes() const { return fTimeWindowMinutes; }

private:
    friend class TdtmOffense;
    QString fOffenseNo;
    bool fCheckedOut = false;
    TDateTime fCheckOutPending = 0;
    TDateTime fTimeOutEnd = 0;
    TDateTime fCheckedOutDate = 0;
    QString fCheckedOutUser;
    int fTimeWindowMinutes = 10;
};

// The moves of a row in a list ordered by priority.
enum TRecordPriorityAction { rpaNone, rpaMoveUp, rpaMoveDown, rpaDelete };

// Which of the lists beside a person to read again.
struct PersonListReads {
    bool relationships = true;
    bool charges = true;
};

// The offense data module: the connections of the offense program and the
// datasets every report editor binds to by name.
class TdtmOffense : public QObject {
    Q_OBJECT

public:
    // Reads the site's module switches and the primary agency's reporting
    // system; opens the audit table on a desktop.
    explicit TdtmOffense(QObject* owner = nullptr);

    // After a desktop login: the two vessel switches of the site's defaults.
    // The agency is not used.
    void SetMobileFormsValuesAfterLogin(const QString& AgencyName);

    // The login values the main window sets after login.
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& value) { FUserName = value; }
    QString AccessLevel() const { return FAccessLevel; }
    void SetAccessLevel(const QString& value) { FAccessLevel = value; }
    QString UserPerNo() const { return FUserPerNo; }
    void SetUserPerNo(const QString& value) { FUserPerNo = value; }
    QString CallNo() const { return callNo_; }
    void SetCallNo(const QString& value) { callNo_ = value; }

    bool Initialized() const { return FInitialized; }
    bool UcrOverride() const { return FUcrOverride; }
    void SetUcrOverride(bool value) { FUcrOverride = value; }
    bool UseCad() const { return FUseCad; }
    bool UseGeoValidation() const { return FUseGeoValidation; }
    bool AutoOffenseNo() const { return FAutoOffenseNo; }
    bool ShowVesselOffenses() const { return FShowVesselOffenses; }
    bool ShowVessels() const { return FShowVessels; }

    bool bUseNIBRS = false;
    TUseMNI UseMNI = umYes;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbOffense, dbOffenseReadOnly, dbCfg, dbArrest, dbRMS, dbPawn, dbCAD, dbMBI,
        dbMobile, dbMobileForms;

    TTvMSQuery tblOFFENSE, tblOffenseMain, tblOff_Log;
    TTvMSQuery qryOffNoCheck, tblOFF_NAR, tblOff_Per_Vic, tblOff_Per_Sus, tblOff_Per_Statement,
        tblOffPerSearch, tblOffPerXref, tblOff_Agencies, tblOFF_USER;
    TTvMSTable tblOFF_NARI, tblOff_BoolToText;
    TTvMSQuery tblRMSLinkedReports, qryCadCall_RepNo, tblArrest_Log, tblCfgChoices, tblCFG_GOC,
        tblHair, tblEyes, tblRace, tblSex;
    TTvMSTable tblStateChoices;
    TTvMSQuery tblOFF_AFSS, tblOff_Weapon, tblOff_Business, tblOFF_BRSS, tblRMSLinkedReportsGrid,
        tblRMSLinkedReportsBackward, qryCfgOffenseReportPersonType, qryInjuries, qryMedicalStatuses,
        qryRelations, qryStatementofRights, qryPropertyTypes;
    TTvMSTable tblDISPCOD1;
    TTvMSQuery tblOFF_VEH, tblOFF_Vessels, tblOffBusChargeXref, tblOffPerChargeXref,
        tblOff_WeaponXref, tblOffPerWeaponXref, tblOffChargeWeaponXref, qryDVSupplementsDetail;
    TTvMSQuery tblOFF_PRP, qryPawnProp, qryDVSuppCharges, qryDVSuppAddableCharges, qryCICFlag;
    TTvMSStoredProc tblPropertyFirearmFinish, tblPropertyFirearmType, spGetMFCfgLookupChoicesList,
        spGetDrugTaskForceRelated;

    // The data sources forms bind to by these names.
    ui::DataSource dtsOFFENSE, dtsDVSuppCharges, dtsDVSuppAddableCharges, dtsOFF_AFSS,
        dtsOff_Weapon, dtsOff_Business, dtsOFF_BRSS, dtsCfgOffenseReportPersonType, dtsOFF_VEH,
        dtsOFF_Vessels, dtsOffBusChargeXref, dsOffPerChargeXref, dtsOff_WeaponXref,
        dtsDVSupplementsDetail, dtsOFF_PRP, dtsPropertyFirearmFinish, dtsPropertyFirearmType,
        dsDrugTaskForceRelated, dtsOFF_NAR, dtsOFF_NARI, dsOffPerXref, dtsOff_Agencies,
        dtsCfgChoices;

    // Datasets, data sources and seams of the report's data, the audit trail
    // and the opening of a report.
    TTvMSSearchQuery tblOffenseLookup, tblArrest, tblCfgAgncy, tblFSS_AFIS, qryAgencyUCRSystem;
    TTvMSQuery tblOFF_PER, tblOff_PerLookup, qryVictim, qryOffender, qryOffenseSubjects,
        qryDVSupplements, qryLinkedArrestReports, qryCICHistory, qrySRR, qryCallHist,
        qryEvpAnalysisStatus, qryEvpAnalysisType;
    db::Query qryPersonVehicles, qryBusinessVehicles;
    // A person's name by key, kept between lookups: lists look one up per row.
    db::Query qryPersonName;
    // The edit-rule pass's copies of the report tables (utReportValidation),
    // kept between passes: a copy opened again over the same columns keeps
    // its fields.
    std::vector<std::unique_ptr<db::Query>> validationCopies;
    db::Command sqlAddPawnHit;
    TTvMSTable tblCfgOff;
    db::VirtualTable vtEvidencePersons, vtEvidenceTasks;
    ui::DataSource dtsOFF_PER, dsOffenseSubjects, dsLinkedArrestReports, dsSRR, dtsPersonVehicles,
        dtsBusinessVehicles, dsEvidencePersons, dsEvidenceTasks, dtsFSS_AFIS, dtsVictim,
        dtsOffender, dtsInjuries, dtsMedicalStatuses, dtsRelations, dtsStatementofRights;

    // The audit events of the logged-in desktop user, owned by the main
    // window; null (mobile, or before login) writes no audit row.
    TOffenseTransEvents* TransEvents() const { return transEvents_; }
    void SetTransEvents(TOffenseTransEvents* value) { transEvents_ = value; }
    // The master-name-index module made by the first start-up step on a
    // desktop; null on mobile, or while the factory makes none.
    TdtmMNI* MNI() const { return FMNI; }

    // The two start-up steps, in this order, once every data module exists.
    void InitializeAndActivateDataSets();
    void InitializeAndActivateDataSets2();
    // Opens every per-report dataset on the report of that key; an unknown
    // key opens them empty.
    void SetParamsAndOpenOffense(const QString& OffenseReportUniqueFKey);
    // The same for the report of that number, whose key comes from its own
    // row; an unknown number opens them empty.
    void SetParamsAndOpenOffenseByNo(const QString& AOffenseNo);
    // The report's row read again as the database holds it after a save
    // (defaults, triggers, other users' writes).
    void ReadReportRowAgain();
    void CloseOffenseQueries();

    // Lookups: empty (or the default) when nothing matches.
    QString GetOffenseNoByUniqueKey(const QString& UniqueKey);
    QString GetUniqueKeyByOffenseNo(const QString& OffenseNo);
    QString GetOffenseAccessLevel(const QString& ALoginName, const QString& ASuite,
                                  const QString& AModule, const QString& ASection,
                                  const QString& AReportNumber);
    QString LookupPersonNameByUniqueKey(const QString& AUniqueKey);
    QString LookupCfgChoiceDescr(int ChoiceID);
    QString GetCfgLookupChoicesDisplayValue(const QString& ALookupName, const QString& AStoreValue,
                                            const QString& ADefaultValue);
    void LoadDBLookupComboBoxWithMFCfgLookupChoices(QStringList& oDBComboBoxStringList,
                                                    const QString& LookUpName);
    void SetDefaultLocationType(int iNewGroupID, db::Field& AField);
    void OpenTblOff_PerLookup(const QString& AOffenseNumber, const QString& APersonCodeList,
                              const QString& APersonKey);
    static int GetCICImageIndex(bool flag) { return flag ? 1 : -1; }

    // The audit row of a whole report's deletion, inside the caller's
    // transaction on Database.
    void LogOffenseDelete(TTvSQLDatabase& Database, const QString& OffenseNo);
    // Appends a charge per statute of the disposition code; answers CODE and
    // DESCRIPT, empty for an unknown code.
    QString AddDispositionCharges(const QString& DispCode, const QString& OffenseNo,
                                  const QString& OffenseReportUniqueFKey);
    // Stamps the open report's last change, as part of that change: a
    // failure raises and leaves the report row browsing. DataSet is the
    // changed one: a row of another report leaves the open one alone, and a
    // row of another connection stamps through that connection.
    void UpdateLastModifiedDateTime(db::DataSet& DataSet);
    // Whether the stored stamp already holds today and this minute.
    bool StoredStampIsCurrent();
    // Today (and the current "hh:mm") into the fields when they differ,
    // posting when it began the edit.
    void SetCurrentDateTime(db::DataSet& ADataSet, const QString& ADateFieldName,
                            const QString& ATimeFieldName);
    // The audit row that a post of an audited dataset writes when its event
    // is marked, and the one its delete writes; nothing without events.
    void WritePostAudit(db::DataSet& DataSet);
    void WriteDeleteAudit(db::DataSet& DataSet);
    void WriteAudit(db::DataSet& DataSet, const TtvTransEvent& Event);

    // Three name fields, and a full name when given, under the juvenile rule.
    void CalcJuvenileNameFields(bool AIsJuvenile, db::Field& ALastNameField,
                                db::Field& AFirstNameField, db::Field& AMiddleNameField,
                                db::Field& ACalcLastNameField, db::Field& ACalcFirstNameField,
                                db::Field& ACalcMiddleNameField,
                                db::Field* ACalcFullNameField = nullptr);

    // The first start-up step calls it on a desktop; the module it answers is
    // owned by the application object.
    static core::Hook<TdtmMNI*()> MNIFactory;
    // The main window's desktop-mail switch.
    static core::Hook<bool()> DesktopMailOn;
    // Sends a desktop message to a personnel number; answers the mail
    // library's result.
    static core::Hook<int(const QString& To, const QString& Subject, int Priority,
                          const QString& Message)>
        SendDesktop;

    // Links to other reports. Deletes the report's links (one link when a
    // key is given) with an etDelete audit row each, each row under its
    // record lock, in one transaction on dbOffense (the caller's when open);
    // a failure rolls back and propagates.
    void DeleteReportLinks(const QString& AReportNum, const QString& AUniqueKey = QString());

    // Pawn hits of the current property row: every pawned item whose serial
    // or owner-applied number matches is written to the pawn database once.
    void _SERNOCheck();
    void _OANCheck();
    void CheckForOffPropPawnHits(const QString& AFieldName);
    void CheckForPawnHits(const QString& AFieldName, const QString& AValue,
                          const TTvOffensePropertyItem& AOffensePropertyItem);
    void AddPawnHit(const QString& ADescript, const QString& AHitText, const QString& AOffPropKey);

    // Priorities in the ordered child lists, and the link lists that follow
    // the current person, suspect, business and weapon.
    void ResetRecordPriority(TRecordPriorityAction Action, db::Query& DataSet,
                             const QString& FieldName, int PriorityFirst, int CurrentPriority);

    // Runs a section's delete (statements, dataset deletes with their locks
    // and audit rows, priorities) as one change on dbOffense, joining a
    // transaction already open. A failure rolls back what it began, brings
    // the lists back keeping their rows, shows the error (a lock error names
    // its holder) and answers false; in a joined transaction it reaches the
    // caller instead. EAbort rolls back without a message.
    bool DeleteInTransaction(const std::function<void()>& ADelete,
                             std::initializer_list<db::Query*> ARefresh);
    // A domestic-violence supplement with its charge links, as one such
    // delete; false after the message.
    bool DeleteDVSupplement(const QString& ASupplementKey);
    void tblOFF_PERAfterScroll();
    // The lists beside the current person, read again: all of them as a
    // person becomes current, after its save those the save changed. The
    // linked arrest reports are always read: one statement, and reports
    // linked meanwhile elsewhere show.
    void ReadPersonLists(PersonListReads Lists);
    // Whether every relationship row names the current person as its row
    // now does; true when they name no one. A name given to a row since the
    // list opened counts, also when that row was worked out again since.
    bool RelationshipsNameCurrentPerson();
    void tblOff_Per_SusAfterScroll();
    // While a report's rows open: the persons open after the suspects.
    bool openingRows = false;
    void tblOff_BusinessAfterScroll();
    void tblOff_WeaponAfterScroll();
    void tblOffPerXrefAfterEdit();
    // The report's links to other reports: stamped, audited, and a second
    // link to the same report only when the user confirms it.
    void tblRMSLinkedReportsAfterInsert();
    void tblRMSLinkedReportsAfterEdit();
    void tblRMSLinkedReportsBeforePost();
    void tblRMSLinkedReportsAfterPost();
    void tblRMSLinkedReportsBeforeDelete();
    // A relationship row is being inserted or edited.
    bool OffPerXrefSave = false;
    bool OffPerChargesXrefSave = false;

    // The open report's state (tblOFFENSE must hold its row), its check-out,
    // and the arrest reports linked to it or to its persons.
    bool isFinishedReport() const;
    bool isApprovedReport() const;
    bool isClosedAndApprovedReport() const;
    TTvOffenseCheckoutStatus GetCheckOutStatus(const QString& sOffenseNo);
    // Whether GetCheckOutStatus would answer checked out, without the
    // status's user and, when no check-out is pending, its time window.
    bool IsCheckedOut(const QString& sOffenseNo);
    void CheckOutStatusMessage(const TTvOffenseCheckoutStatus& Status, core::MsgDlgType MsgType);
    // "FName LName, Agency, CallNo" of the employee; the number itself when unknown.
    QString GetUserInfo(db::Database& AConnection, const QString& sPerNo);
    bool UndoCheckOut(const QString& AOffenseNo);
    // Each adds the arrest numbers it finds to the list, when one is given,
    // and sorts it.
    bool HasLinkedArrestReports(const QString& sOffenseReport, QStringList* lstReports = nullptr);
    bool PersonsLinkedToArrestReports(const QString& sOffenseNumber, QStringList& lstReports);
    bool PersonLinkedToArrestReports(const QString& sPersonKey, const QString& sName,
                                     QStringList* lstReports = nullptr);
    // Sends back for rework the arrest reports that share the changed person,
    // with their audit rows, all or nothing, on AConnection (any connection
    // of the site): in its open transaction, else in one of its own.
    void UpdateAndLogLinkedArrestReports(TTvSQLDatabase& AConnection, const QString& sUser, const QString& sUniqueKey,
                                         const QString& sOffenseNo, const QString& sPersonInfo);

    // Creating a report: blank, from a dispatch call or from an arrest report,
    // each in one transaction on dbOffense (joining one already open). A taken
    // offense number or a refused arrest report shows its warning after the
    // rollback; the blank report and the arrest import then end silently
    // (EAbort), the call import answers false.
    void CreateOffenseReport(const QString& AOffenseNo, const QString& AIncidentNo);
    bool Import_CAD(const TtvCadIncident& ACadIncident, QString& sUniqueKey);
    QString ImportFromArrest(const QString& AArrestNo, const QString& AIncidentNo);
    bool FillCadIncident(const QString& AIncidentNumber, const QString& AOffenseNumber,
                         TtvCadIncident& ACadIncident);

    // Numbers of a new report. AFieldName is OFFENSENO or CAD_INCID.
    bool InputNewReportNumber(const QString& ANumberDescription, const QString& AFieldName,
                              const QString& AReportType, bool AForceUnique,
                              QString& AReportNumber);
    bool InputNewOffenseNumber(QString& AOffenseNumber);
    bool InputNewIncidentNumber(QString& AIncidentNumber);
    bool CheckReportNumberExists(const QString& AFieldName, const QString& AReportNumber);
    // The report-number input box that InputNewReportNumber shows, filled by
    // main.cpp with the form unit's routine; an empty number is a cancel.
    static core::Hook<void(QString& ReportNumber, const QString& Caption, const QString& Message,
                           const QString& Suffix, const QString& ExtraLine)>
        ReportNumberInputBox;
    QString GetNextOffenseNumber();
    // Gives a report a new offense number: the report, its charges,
    // narratives and persons, and every other row that carries the number as
    // the report's own, in one transaction under record locks. Audit history
    // and rows of other systems that only refer to the number keep it. False
    // when a report has the new number already; raises, with nothing
    // changed, when a row is locked or a write fails.
    bool RenumberReport(const QString& AOldNumber, const QString& ANewNumber);
    // Deletes the report with the number and every row that belongs to it
    // (vessels, boating charges and investigation time included; links from
    // other reports stay), in one transaction on dbOffense, joining one
    // already open; all or nothing.
    void DeleteOffenseRecords(const QString& AOffenseNo);

    // Placeholder master numbers of persons and businesses not linked to an
    // index, drawn from a counter per year ("NOLINK" + yy + sequence).
    QString CalcNoLinkEcsoid();
    QString CalcNoLinkMBINo();

    // Narratives. The current row of the list trades its sort order with the
    // prior row (AMoveUp) or the next one; when its order is null every row is
    // first numbered 1, 2, 3 ... by DATE and TIME. The numbering and the two
    // updates run in one transaction on dbOffense with bound values (the
    // full-text index follows in it); equal orders swap nothing. The list is
    // read again with the same row current, also when a write fails, and the
    // failure goes to the caller.
    void MoveRecordInSortOrder(TTvMSQuery& ADataSet, const QString& ATableName,
                               const QString& AFieldName, bool AMoveUp);

private:
    void DeclareDataSets();
    void DataModuleCreate();
    // Opens the per-report datasets on the report of that key and number,
    // the report's own row only when asked.
    void OpenOffenseRows(const QString& AUniqueKey, const QString& AOffenseNo, bool AReportRow);
    // The complete status names the user and always reads the time window.
    TTvOffenseCheckoutStatus CheckOutStatus(const QString& sOffenseNo, bool AComplete);

    // The report rows' rules, calculated fields and opening.
    void DeclareRules();
    void DeclareCalcFields();
    // Juveniles are shown in full on a laptop and to users with the right.
    bool CanViewJuvenileInfo() const;

    // Creating a report.
    bool CreateInTransaction(const std::function<void()>& ACreate, const QString& AOffenseNo);
    void CancelCreation();
    void AddNewOffenseRecord(const QString& AOffenseNo, const QString& AIncidentNo,
                             QString& AUniqueKey, const QString& AArrestNo);
    void AddCadDispositionNarrative(const QString& AUniqueKey, const QString& AArrestNo,
                                    const QString& ANarrative);
    void ImportArrestHeader(const QString& AArrestNo, const QString& AIncidentNo,
                            QString& AUniqueKey, QString& AOffenseNo);
    void ImportArrestProbableCause(const QString& AArrestNo, const QString& AUniqueKey);
    void ImportArrestPersons(const QString& AArrestNo, const QString& AUniqueKey);
    void ImportArrestCharges(const QString& AArrestNo, const QString& AUniqueKey);

    // The report rows' audit trail and opening.
    TOffenseTransEvents* transEvents_ = nullptr;
    TdtmMNI* FMNI = nullptr;
    // The lead investigator as the report row went into edit.
    QString sOldInvestigatorPerNo;
    // NOTE3 of the report row's post under way: a change of its stored status.
    QString statusChangeNote_;

    // Priorities, cross-references and report state.
    void ConnectCrossReferenceEvents();

    QString FUserName;
    QString FAccessLevel;
    QString FUserPerNo;
    QString callNo_;
    bool FInitialized = false;
    bool FUcrOverride = false;
    bool FUseCad = false;
    bool FUseGeoValidation = false;
    bool FAutoOffenseNo = true;
    bool FShowVesselOffenses = false;
    bool FShowVessels = false;
    // The current person's names the relationship rows were given since the
    // list opened; a row not worked out yet will take the name as it then
    // stands.
    QStringList relationshipNamesGiven_;
};

// The sort order of a narrative appended after rows with these orders (in
// the list's order; null where a row has none): the last one + 1, at least
// the number of rows + 1.
int NextNarrativeSortOrder(const std::vector<std::optional<int>>& ASortOrders);

// The global instance; null until start-up creates it.
extern QPointer<TdtmOffense> dtmOffense;
