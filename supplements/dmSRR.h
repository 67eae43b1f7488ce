#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utTransLog.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

struct TNarrativeFlags;

// The subject-resistance data module: the open report with its officers,
// measures, injuries, witnesses and narratives, the code tables, and the
// change log of subject-resistance rows (SRR_Log).
class TdtmSRR : public QObject {
    Q_OBJECT

public:
    explicit TdtmSRR(QObject* owner = nullptr);

    // One SRR_Log row by the logged-in user; a failure outside a transaction
    // is shown and the caller goes on.
    void LogTransaction(TtvTransEventType AEventType, const QString& AReportKey,
                        const QString& ADescription, const QString& ATableName);
    // LogTransaction keyed by the open report, on table "SRR " + ATable.
    void LogReport(TtvTransEventType AEventType, const QString& ADescription,
                   const QString& ATable);

    // The narratives of every subject-resistance report of the offense
    // report: finishing marks the unapproved ones finished, approving marks
    // every one finished and approved. Only rows that change are posted,
    // all in one transaction; qrySRR and qryNarratives stay on the last report.
    void FinishSRRNarratives(const QString& OffenseReportUniqueFKey);
    void ApproveSRRNarratives(const QString& OffenseReportUniqueFKey);
    // The report with every row that hangs from it, and its etDelete log row,
    // in one transaction (joining one already open); a failure leaves all.
    bool DeleteReport(const QString& AUniqueKey);

    // The eight code datasets, each unfiltered, re-read keeping its row.
    void OpenCfgTables();
    // Posts the pending rows of the report, officers, witnesses, measures and
    // narratives, in that order, in one transaction.
    void PostTables();
    void CloseTables();
    // Fills the report row being made from its offense report; always true.
    bool CopyOffenseData(const QString& OffenseReportUniqueFKey);

    // Runs an action's writes and log rows in one transaction on dbSRR. On a
    // failure the pending rows of ATouched are cancelled, the transaction is
    // rolled back, the open ones of ATouched are read again keeping their
    // rows, and the error is passed on.
    void InTransaction(std::initializer_list<db::SqlDataSet*> ATouched,
                       const std::function<void()>& AAction);
    // Posts the dataset when it is being edited or inserted, with its log row,
    // in one transaction.
    void PostPending(db::DataSet& ADataSet);

    // The open report's key, and the offense person it is about.
    QString ReportKey() const;
    QString SubjectKey() const;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbSRR;
    TTvSQLDatabase dbCfg;
    TTvSQLDatabase dbOffense;

    TTvMSQuery qrySRR;
    TTvMSQuery qryEmployees;
    TTvMSQuery qryControlMeasures;
    TTvMSQuery qrySubjectInjuries;
    TTvMSQuery qryEmployeeInjuries;
    TTvMSQuery qryResistanceEncountered;
    TTvMSQuery qryWitnesses;
    TTvMSQuery qryNarratives;
    TTvMSQuery tblOff_Log;

    TTvMSQuery qryResistanceType;
    TTvMSQuery qryMeasure;
    TTvMSQuery qryResistanceLocation;
    TTvMSQuery qryInjuryLocation;
    TTvMSQuery qryLocationType;
    TTvMSQuery qryInjuryType;
    TTvMSQuery qryActionReason;
    TTvMSQuery qryEthnicity;

    TTvMSQuery qryOffenseSubjects;

private:
    // A narrative's Finished and Approved as the routine leaves them.
    using TNarrativeChange = TNarrativeFlags (*)(TNarrativeFlags AFlags);
    void ChangeSRRNarratives(const QString& OffenseReportUniqueFKey, TNarrativeChange AChange);
    void CreateReportDataSets();
    void CreateCodeDataSets();
    void qrySRRAfterScroll(db::DataSet& DataSet);
    void qryEmployeesAfterScroll(db::DataSet& DataSet);
    void qryEmployeesAfterPost(db::DataSet& DataSet);
    void qryBeforePost(db::DataSet& DataSet);
    void qryNarrativesBeforePost(db::DataSet& DataSet);
    void qryBeforeDelete(db::DataSet& DataSet);
    // The change log of the post, then the row's stamps.
    void LogPost(db::DataSet& DataSet);

    bool refreshingEmployees_ = false;
};

extern QPointer<TdtmSRR> dtmSRR;

// A value of the change log as the runtime library writes it: "True" and
// "False", date-times in the short form, floats in the general form.
QString LogValueText(const db::Field& AField);

// Creates dtmSRR at start-up and lets the report editor reach its routines.
void InstallSRRDataModule();
