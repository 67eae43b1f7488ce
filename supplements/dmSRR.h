#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utTransLog.h"

#include <QObject>
#include <QPointer>

struct TNarrativeFlags;

// The subject-resistance data module: the open report, its narratives and
// the change log of subject-resistance rows (SRR_Log).
class TdtmSRR : public QObject {
    Q_OBJECT

public:
    explicit TdtmSRR(QObject* owner = nullptr);

    // One SRR_Log row by the logged-in user; a failure outside a transaction
    // is shown and the caller goes on.
    void LogTransaction(TtvTransEventType AEventType, const QString& AReportKey,
                        const QString& ADescription, const QString& ATableName);

    // The narratives of every subject-resistance report of the offense
    // report: finishing marks the unapproved ones finished, approving marks
    // every one finished and approved. Only rows that change are posted,
    // all in one transaction; qrySRR and qryNarratives stay on the last report.
    void FinishSRRNarratives(const QString& OffenseReportUniqueFKey);
    void ApproveSRRNarratives(const QString& OffenseReportUniqueFKey);
    // The report with every row that hangs from it, and its etDelete log row,
    // in one transaction (joining one already open); a failure leaves all.
    bool DeleteReport(const QString& AUniqueKey);

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbSRR;
    TTvMSQuery qrySRR;
    TTvMSQuery qryNarratives;
    TTvMSQuery tblOff_Log;

private:
    // A narrative's Finished and Approved as the routine leaves them.
    using TNarrativeChange = TNarrativeFlags (*)(TNarrativeFlags AFlags);
    void ChangeSRRNarratives(const QString& OffenseReportUniqueFKey, TNarrativeChange AChange);
    void qryNarrativesBeforePost(db::DataSet& DataSet);
    // The change log of the post, then the row's stamps.
    void LogPost(db::DataSet& DataSet);
};

extern QPointer<TdtmSRR> dtmSRR;

// Creates dtmSRR at start-up and lets the report editor reach its routines.
void InstallSRRDataModule();
