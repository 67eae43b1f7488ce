#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>

// The statutes (charges) and, for the statute under a master dataset's
// cursor, its UCR codes, NIBRS codes and categories.
class TdtmCharges : public QObject {
    Q_OBJECT

public:
    explicit TdtmCharges(QObject* owner = nullptr);
    ~TdtmCharges() override;

    // The details follow MasterDataSet's row by its field; the master linked
    // before gets its own after-scroll handler back.
    void SetChargesMasterDetail(db::DataSet* MasterDataSet, const QString& MasterChargeNumField);
    void SetChargesMasterDetail(ui::DataSource* MasterDataSource,
                                const QString& MasterChargeNumField);

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbCfg;
    TTvMSQuery tblFSS_AFIS, tblCfgUcrNibrsChoices, tblFssUcrXref, tblFssNibrsXref, tblFSS_Category,
        qryFssUcrXref, qryViolationTypes;
    ui::DataSource dtsFSS_AFIS, dsCfgUcrNibrsChoices, dsFssUcrXref, dsFssNibrsXref, dsFSS_Category,
        dsViolationTypes;

private:
    void DataModuleCreate();
    void MasterAfterScroll(db::DataSet& master);
    static void AllDataSetsAfterInsert(db::DataSet& dataSet);
    static void AfterPostDelete(db::DataSet& dataSet);

    QPointer<db::DataSet> FMasterDataSet;
    QString FMasterChargeNumField;
    db::DataSet::Event OrigMasterAfterScroll;
};

extern QPointer<TdtmCharges> dtmCharges;
