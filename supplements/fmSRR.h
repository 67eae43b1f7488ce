#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimeEdit;
class QToolButton;
class QWidget;
class TfraAttachments;
class TTvReportList;
namespace db {
class Query;
}
namespace ui {
class CheckListBox;
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBDateTimeEdit;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBRichEdit;
class PageControl;
class SpellChecker;
}  // namespace ui

// A code of a check list: the CfgSubjectResistanceChoices row and whether
// it is still offered.
struct TKey {
    QString RecordKey;
    bool Include = true;
};

// The editor of one subject-resistance report (dtmSRR's qrySRR): the
// incident and the subject, the officers with the resistance they met, the
// measures they used and their injuries, witnesses, narratives approved one
// by one, and attachments. The pages' work is in fmSRRIncident,
// fmSRROfficers, fmSRRNarratives and fmSRRCheckLists.
class TfrmSRR : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmSRR(QWidget* owner = nullptr);
    ~TfrmSRR() override;

    // Opens the report of that key, or makes one for a subject the user
    // picks when none has it; ReportUniqueKey receives the report shown.
    // False when nothing was shown.
    static bool ViewSubjectResistanceReport(QString& ReportUniqueKey, const QString& OffenseNo,
                                            const QString& OffenseReportUniqueFKey);
    // The person without a report the user picks; false on Cancel or none.
    static bool SelectResistiveSubject(const QString& OffenseReportUniqueFKey,
                                       const QString& OffenseNo, QString& PersonUniqueFKey);

    QString FOffenseNo;
    QString FReportUniqueKey;
    QString FOffenseReportUniqueFKey;
    bool AccessLevelViewOnly = false;
    bool AccessLevelSupervisor = false;
    bool FOffenseReportIsFinished = false;
    bool FReportingOfficerOnSRRChecked = false;
    bool UseGeoValidation = true;
    // Whether "Add Me" may add the offense report's reporting officer, as
    // last worked out.
    bool FAddMeAvailable = false;

    // ---- the shell
    ui::DataSource *dtsSRR, *dtsEmployees, *dtsControlMeasures, *dtsWitnesses, *dtsNarratives;
    ui::PageControl* pcPageControl;
    QWidget *tsIncident, *tsOfficers, *tsWitnesses, *tsNarratives, *tsAttachments;
    QLabel* lblSubjectName;
    QLabel *stbPanel1, *stbPanel2, *stbPanel3;
    QMenu* mnuPrint;
    QAction *actExit, *actIncident, *actOfficers, *actWitnesses, *actNarratives, *actAttachments,
        *actResistanceEncountered, *actControlMeasures, *actInjuriesSustained, *actHelp, *actAbout;
    TTvReportList* ReportList;
    TfraAttachments* fraAttachments;
    ui::SpellChecker* SpellChecker;
    // Expunge and seal: the subject, the measure's comments, the narrative.
    QToolButton *btnExpungeSealSubject, *btnExpungeSealComments, *btnExpungeSealNarrative;
    QAction *actExpungeSubject, *actSealSubject, *actExpungeComments, *actSealComments,
        *actExpungeNarrative, *actSealNarrative;

    // ---- Incident (F1)
    QWidget *pnlDates, *pnlIncident;
    QGroupBox *gbForwardTo, *gbReportingOfficer, *gbSubject;
    ui::DBEdit *edtOffenseNo, *edtOffenseDesc;
    ui::DBLookupCombo *dlcbLocationType, *dlcbResistanceOccurred, *dlcbReasonForForce,
        *dlcbExtentOfInjury;
    ui::DBEdit *edtStreetNum, *edtStreetDir, *edtStreet, *edtAptLot, *edtCity, *edtZip, *edtGEOArea,
        *edtGEOSub1, *edtGEOSub2, *edtGEOSub3, *edtLatitude, *edtLongitude;
    ui::DBComboBox *cboState, *cboForwardForApprovalUnit;
    QLabel *lblGEOArea, *lblGEOSub1, *lblGEOSub2, *lblGEOSub3;
    ui::DBCheckBox *chkPhotosTaken, *chkMedicalTreatment, *chkUnderInfluenceAlcohol,
        *chkUnderInfluenceDrugs;
    ui::DBDateTimeEdit *dtpReportDate, *dtpIncidentDate;
    QTimeEdit *tmeReportTime, *tmeIncidentTime;
    ui::DBEdit *edtApprovalName, *edtApprovalDateTime;
    ui::DBEdit *edtRptOfficerCallNo, *edtRptOfficerName, *edtRptOfficerUnit;
    QPushButton* btnRptOfficer;
    ui::DBEdit *edtSubjectLName, *edtSubjectFName, *edtSubjectMName, *edtSubjectTitle,
        *edtSubjectMNINo, *edtSubjectDOB, *edtSubjectAge, *edtSubjectRace,
        *edtSubjectEthnicityDesc, *edtSubjectSex, *edtSubjectHeight, *edtSubjectWeight,
        *edtSubjectHair, *edtSubjectEyes, *edtSubjectSSN, *edtSubjectBirthplace,
        *edtSubjectNation;
    ui::CheckListBox* clbSubjectInjuryLocations;
    QAction* actChangeSubject;

    // ---- Officer(s) Involved (F2)
    ui::DBGrid* grdEmployees;
    QLabel* lblOfficerTitle;
    ui::PageControl* pcOfficer;
    QWidget *tsResistanceEncountered, *tsControlMeasures, *tsInjuriesSustained;
    QLabel *lblResistanceEncountered, *lblControlMeasures, *lblInjuriesSustained;
    ui::CheckListBox *clbEmployeeResistanceEncountered, *clbEmployeeInjuryLocations;
    ui::DBGrid* grdControlMeasures;
    QGroupBox* gbControlMeasureDetails;
    ui::DBLookupCombo* dlcbControlType;
    ui::DBCheckBox *chkEffective, *chkHeavyClothing, *chkPenetration;
    ui::DBEdit *edtModelNo, *edtSerialNo, *edtDistance, *edtTimeApplied;
    ui::DBRichEdit* redNotes;
    QWidget* pnlEmployeeInjury;
    ui::DBLookupCombo* dlcbEmployeeExtentOfInjury;
    ui::DBCheckBox* chkEmployeeMedicalTreatment;
    QAction *actAddOfficer, *actDeleteOfficer, *actAddMe, *actAddMeasure, *actDeleteMeasure,
        *actSpellCheckMeasure;
    QWidget* pnlMeasureButtons;

    // ---- Witness(es) (F3) and Narrative(s) (F4)
    ui::DBGrid *grdWitnesses, *grdNarratives;
    QWidget* pnlNarrative;
    QLabel* lblNarrative;
    QLabel* pnlNarrativeStatus;
    ui::DBComboBox* cboNarrativeForward;
    QLabel *lblNarrativeApprovedBy, *edtNarrativeApprovalName, *edtNarrativeApprovalDateTime;
    ui::DBEdit *edtRptOffCallNo, *edtRptOffName, *edtRptOffUnit;
    QPushButton* btnNarrativeOfficer;
    ui::DBRichEdit* redNarrative;
    QAction *actAddWitness, *actDeleteWitness, *actAddNarrative, *actDeleteNarrative,
        *actSpellCheckNarrative, *actFinishNarrative, *actApproveNarrative;

    // ---- handlers (shell)
    void FormShow();
    void CheckEditRights();
    void ShowAccessLevel();
    void SetReadOnlyMode();
    void SaveBeforePrint();
    void UpdateActions();
    void ExpungeSealSubject(bool AExpunge);
    void ExpungeSealText(ui::DBRichEdit& AEdit, bool AExpunge);
    void ShowPage(QWidget* APage, QWidget* AFocus);
    void ShowOfficerPage(QWidget* APage);

    // ---- handlers (incident)
    void SetResistantSubject(const QString& PersonUniqueFKey);
    void actChangeSubjectExecute();
    void LookUpReportingOfficer(QChar AKey, int ASearchField);
    void SetSRRReportingOfficer(const QString& APerNo, const QString& AName,
                                const QString& ACallNo, const QString& AUnit);
    void edtStreetEnter();
    void ReportDateChange();
    void IncidentDateChange();
    void tmeReportTimeExit();
    void tmeIncidentTimeExit();
    // "*" in a date: now. ":" in a time: today's clock on the field's day.
    void SetDateToNow(const QString& AField);
    void SetTimeToNow(const QString& AField, QTimeEdit& ATime);

    // ---- handlers (officers)
    void OfficerChanged();
    void actAddOfficerExecute();
    void actAddMeExecute();
    void actDeleteOfficerExecute();
    void actAddMeasureExecute();
    void actDeleteMeasureExecute();
    void actSpellCheckMeasureExecute();
    void MeasureDetailExit();
    void dlcbControlTypeChoose();
    void EmployeeInjuryExit();
    bool ReportingOfficerCanBeAdded();

    // ---- handlers (witnesses and narratives)
    void NarrativeChanged();
    void actAddWitnessExecute();
    void actDeleteWitnessExecute();
    void actAddNarrativeExecute();
    void actDeleteNarrativeExecute();
    void actSpellCheckNarrativeExecute();
    void actFinishNarrativeExecute();
    void actApproveNarrativeExecute();
    void SelectNarrativeOfficer();
    void pnlNarrativeStatusDblClick();

    // ---- check lists
    void FillCodeList(ui::CheckListBox& AList, db::Query& ACodes);
    void CheckCodes(ui::CheckListBox& AList, db::Query& AStored, const QString& AField,
                    bool AReorder);
    void MoveCheckedItemsFirst(ui::CheckListBox& AList);
    void RemoveRetiredItems(ui::CheckListBox& AList);
    void SaveCodes(ui::CheckListBox& AList, db::Query& AStored, const QString& AField,
                   const QString& AOwnerKey, bool AReorder);
    void SaveSubjectInjuryLocations();
    void SaveEmployeeInjuryLocations();
    void SaveResistanceTypes();
    // The officer's two lists for the current officer row.
    void RefreshOfficerLists();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A code of the report's code tables: only included codes are offered
    // while it has the focus; Backspace or "." clears it.
    ui::DBLookupCombo* CodeLookup(QWidget* AParent, const char* AName, ui::DataSource& ASource,
                                  const char* AField, db::Query& ACodes);
    // Shows the person picker over a statement on the offense database;
    // with no rows, the message instead. AChosen gets the query on its row.
    bool PickFromOffense(const QString& ACaption, const QString& ASql, const QVariantMap& AParams,
                         const QStringList& AColumns, int ATitleLines,
                         const QString& ANoneMessage,
                         const std::function<void(db::Query&)>& AChosen);
    static const QStringList& OfficerColumns();
    void CreateMenus();
    void CreateIncidentPage();
    void CreateOfficersPage();
    void CreateWitnessesPage();
    void CreateNarrativesPage();
    void CreateAttachmentsPage();
    void ConnectIncidentPage();
    void ConnectOfficersPage();
    void ConnectNarrativesPage();
    void FormClose();
    // Runs a user's action; a failure is an error box.
    void Act(const std::function<void()>& AAction);
    void RunOnTrigger(QAction* AAction, void (TfrmSRR::*AHandler)());
    bool ExpungeSealRight() const;
    void UpdateIncidentActions();
    void UpdateOfficerActions();
    void UpdateNarrativeActions();
    void ShowNarrativeStatus();

    bool closed_ = false;
    bool shown_ = false;
};
