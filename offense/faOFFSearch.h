#pragma once

#include "foundation/faRMSSearch.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QSpinBox;
class TfraRelativeDateRangeFilterControl;
namespace db {
class VirtualTable;
}
namespace ui {
class DBLookupCombo;
}

// The offense search: criterion pages above the main report list. Its
// criteria exist from the first login on; the Subject Resistance page is
// shown or hidden at that moment, and a criterion's group is its page's
// index among the tabs then visible.
class TfraOFFSearch : public TfraRMSSearch {
    Q_OBJECT

public:
    explicit TfraOFFSearch(QWidget* AOwner = nullptr);
    ~TfraOFFSearch() override;

    void dtmAccessAfterLogin(QObject* Sender);
    // The first-login set-up; only its first call does anything. A mobile
    // installation runs no after-login events and calls it itself.
    void InitializeAfterLogin();
    void CreateFilters(TFilterList& AFilterList) override;
    void InitializeDataset(db::Query*) override {}
    // Shows the reports with that number, whatever the criteria were.
    bool SearchForOffNumber(const QString& AOffNo);

    // Handlers, by their component names.
    void edtOffenseNoEnter();
    void edtIncidentNoEnter();
    void edtOffenseNoExit();
    void edtIncidentNoExit();
    void ChoicesComboEnter(ui::DBLookupCombo& combo);
    void ChoicesComboExit();
    void wdlcArticleEnter();
    void wdlcOffenseDescriptionCloseUp();
    void ExclusivePairClick(QCheckBox& clicked, QCheckBox& partner);
    void SubjectResistanceBoxClick(QCheckBox& clicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateLookups();
    void ApplyVariation();

    QWidget *tsOffense, *tsDate, *tsUnitOfficer, *tsLocation, *tsStatus, *tsProperty, *tsVolkery,
        *tsSubjectResistance, *tsVehicle;
    QLineEdit *edtOffenseNo, *edtIncidentNo, *edtNICNo, *edNarrativeText, *edtDistrict,
        *edtStreetNumber, *edtStreetDir, *edtStreet, *edtDescription, *edtSerialNumber, *edtOAN,
        *edtModel, *edtBrand, *edtVehicleTagNumber, *edtVehicleVIN, *edtVehicleMake,
        *edtVehicleModel;
    QCheckBox* cbDisableFormatting;
    QGroupBox* rgFullTextSearch;
    QButtonGroup* fullTextSearchType_;
    ui::DBLookupCombo *wdlcOffenseDescription, *wdlcReportingName, *wdlcReportingUnit,
        *wdlcApprovingSupervisorName, *wdlcForwardTo, *wdlcInvestigatorAssigned, *wdlcTeamMembers,
        *wdlcInvTeamRoleID, *wdlcOffenseStatus, *wdlcClearanceType, *wdlcExceptionalClearanceType,
        *wdlcArticle, *wdlcSRRReportingName, *wdlcSRRForwardTo, *wdlcVehicleState,
        *cbVehicleInvolvement, *wdlcVehicleColor;
    QLabel *lblTeamMembers, *lblInvTeamRoleID, *lblUCRReviewDate;
    TfraRelativeDateRangeFilterControl *DateReportedControl, *DateModifiedControl,
        *DateOccurredControl, *UCRReviewDateControl, *SuspenseDateControl, *ReviewDateControl,
        *TaskDueDateControl, *StatusModifiedDateControl, *StatuteOfLimitationsDateControl,
        *RecoveredDateControl, *SRRDateReportedControl, *SRRDateOccurredControl;
    QSpinBox *seScoreFrom, *seScoreTo;
    QCheckBox *cbTasksCompleted, *cbTasksNotCompleted, *cbCleared, *cbNotCleared, *cbApproved,
        *cbUnapproved, *cbRequiresUCRReview, *cbEnteredInCIC, *cbAccessRestricted, *cbSRRFinished,
        *cbSRRUnfinished, *cbSRRApproved, *cbSRRUnapproved, *cbVehicleEnteredInCIC,
        *cbVehicleNotEnteredInCIC;

    // The vehicle involvement codes behind their descriptions.
    std::unique_ptr<db::VirtualTable> vehicleInvolvements_;
    TStringFilter* FOffNumberFilter = nullptr;
    bool FInitalized = false;
};
