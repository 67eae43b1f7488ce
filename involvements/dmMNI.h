#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>

// The master name index, the master business index and the arrest persons
// linked to a master name. A desktop has one, made by the offense data
// module at start; a laptop has none.
class TdtmMNI : public QObject {
    Q_OBJECT

public:
    // Registers the after-login hook with the access data module, when there
    // is one, and sets the datasets' orders.
    explicit TdtmMNI(QObject* owner = nullptr);

    // The person's record and its details, for the MNI number.
    void OpenAllDetailDataSets(const QString& AMniNo);
    void CloseAllDetailDataSets();
    // Sets the person's flags Arrest, WarAct and WarOth from the arrest
    // persons of show code A, S and O, together in one transaction. False
    // without a record, or after a database error, which bShowError shows;
    // the flags are then as they were.
    bool UpdateMNIWantedFlags(const QString& sMniNo, bool bLocate, bool bShowError);
    // Appends a change-log row of tblMNI's person; nothing without one.
    void WriteLogRecord(const QString& sLogAction);
    // A protected person (law-enforcement official or state attorney or
    // judge) and why; sReason empty otherwise.
    static bool CheckLeoStatus(const db::DataSet& dDataSet, QString& sReason);
    // The person's record as printed text; iType 1 adds aliases and street
    // names; a static address replaces the record's addresses.
    QString GetMniPrintInfo(const QString& sMNINO, int iType, const QString& sStaticAddress);
    // The new phone row's key, or empty text for a phone of blanks. Dates of
    // 0 are none.
    QString AddPhone(const QString& sMNINo, const QString& sPhoneNumber, int iType,
                     TDateTime dtFromDate, TDateTime dtToDate);

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbMNI, dbArrest, dbMBI;
    TTvMSQuery tblMNI, tblMNI_AKA, tblMNI_SNAM, tblMNI_ADD, tblMNI_OCCU, tblMBI, tblMni_Log,
        tblArrPerLookup, dsMbiLookup;
    ui::DataSource dtsMNI, dtsMNI_AKA, dtsMNI_SNAM, dtsMNI_ADD, dtsMNI_OCCU, dtsMBI, dtsMni_Log,
        dtsArrPerLookup, dtsMbiLookup;

private:
    void DataModuleCreate();
    void AfterLogin();
    static void AllDataSetsAfterInsert(db::DataSet& DataSet);
    static void tblMNICalcFields(db::DataSet& DataSet);
    // The datasets of a person's record and its details.
    std::vector<db::SqlDataSet*> DetailDataSets();
};

extern QPointer<TdtmMNI> dtmMNI;

// The offense data module's factory of the master-name-index data module:
// one owned by the application, kept in dtmMNI. The start-up installs it.
void InstallMNIDataModule();
