#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/Hook.h"
#include "platform/db/datasets/Command.h"
#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>

class QWidget;

// The case data module of the case-management variation: a report's case
// with its team, tasks, solvability, restricted access, time log and
// evidence. In the offense-reports variation it only stores the number and
// answers no access.
class TdtmVolkery : public QObject, public ICaseDataModule {
    Q_OBJECT

public:
    explicit TdtmVolkery(QObject* owner = nullptr);
    ~TdtmVolkery() override;

    const QString& CaseNumber() const { return FCaseNumber; }
    void SetCaseNumber(const QString& AValue) override;
    void PostCaseChanges() override;
    void CloseQueries() override;
    TTvAccessLevel VolkeryAccessLevel(const QString& ASection) override;
    bool CanAddTimeLog() const override { return FCanAddTimeLog; }
    bool CanEditTimeLog() const { return FCanEditTimeLog; }
    bool CanDeleteTimeLog() const { return FCanDeleteTimeLog; }
    void SetTimeLogRights(bool ACanAdd, bool ACanEdit, bool ACanDelete) override;
    bool UpdateReviewDate(const QString& AOffenseNumber) override;
    bool UpdateSuspenseDate(const QString& AOffenseNumber) override;
    void RefreshInvestigativeTeam() override;
    TTvMSQuery& GeneralQuery() override { return qryMisc; }
    void AddCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) override;
    void ViewCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) override;
    void RefreshEvidence() override;

    // Ends a details dialog's row: posted when APost and changed, else
    // cancelled; then closed.
    static void CloseDetails(TTvMSQuery& ADetails, bool APost);

    int GetSolvabilityScore();
    bool GoToSolvabilityRecommendation(int AScore);
    // What GoToSolvabilityRecommendation last answered: whether the
    // recommendations' current row holds the score.
    bool SolvabilityRecommendationFound() const { return recommendationFound_; }
    void AcceptSolvabilityRecommendations();

    // The time-log form's two class operations, filled by its unit (a data
    // module includes no form): the log of a case, straight into a new entry
    // when AIsNew; true when it closed with OK.
    static core::Hook<bool(QWidget* AOwner, const QString& AOffenseNumber, bool AIsNew)>
        ViewCaseTimeLogForm;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbOffense, dbCfg, dbEmpMast, dbEvidence;
    TTvMSQuery qryCaseInvTeam, qryCaseInvTeamLookup, qryEmpMastInvTeamLookup, qryInvTeamRoles,
        qryCaseTeamDetails, qryCaseInvTasks, qryCaseTaskDetails, qryCaseSolvability,
        qryCaseSolvabilityResponses, qryCfgSolvabilityRecommendations, qryRestrictedAccess,
        qryAccessLevels, qryEvidence, qryCfgCaseActivity, qryCaseInvTimeLog,
        qryUpdateSuspenseDate, qryUpdateReviewDate, qryMisc;
    db::Command sqlAddCaseSolvabilityResponses;
    ui::DataSource dtsCaseInvTeam, dtsCaseInvTeamLookup, dtsEmpMastInvTeamLookup,
        dtsInvTeamRoles, dtsCaseTeamDetails, dtsCaseInvTasks, dtsCaseTaskDetails,
        dtsCaseSolvability, dtsCaseSolvabilityResponses, dtsCfgSolvabilityRecommendations,
        dsRestrictedAccess, dsAccessLevels, dtsEvidence, dtsCfgCaseActivity, dtsCaseInvTimeLog;

private:
    void DataModuleCreate();
    void SetupDataSets();
    void SetupEvents();
    void AddCaseSolvability();
    bool UpdateDate(TTvMSQuery& AUpdate, const char* ADaysField, const QString& AOffenseNumber);
    void NewRowDefaults(db::DataSet& DataSet);
    void qryCaseInvTimeLogAfterInsert(db::DataSet& DataSet);
    static void qryCaseInvTimeLogBeforePost(db::DataSet& DataSet);
    void qryCaseTaskDetailsAssignedToPerNoChange(db::Field& Sender);
    void qryCaseTaskDetailsCompletedChange(db::Field& Sender);
    void qryCaseTeamDetailsBeforePost(db::DataSet& DataSet);
    void qryCaseInvTeamBeforeDelete(db::DataSet& DataSet);
    QString RoleDescription(const QVariant& ARoleID);

    QString FCaseNumber;
    bool FCanAddTimeLog = false;
    bool FCanEditTimeLog = false;
    bool FCanDeleteTimeLog = false;
    bool recommendationFound_ = false;
};

extern QPointer<TdtmVolkery> dtmVolkery;

// Start-up's creator of dtmVolkery, the editor's VolkeryDataModule and the
// search's team roles, answered by it.
void InstallVolkeryDataModule();
