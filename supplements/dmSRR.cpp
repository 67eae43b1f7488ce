#include "supplements/dmSRR.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "platform/core/DateTime.h"

QPointer<TdtmSRR> dtmSRR;

struct TNarrativeFlags {
    bool Finished;
    bool Approved;
    bool operator==(const TNarrativeFlags&) const = default;
};

namespace {

TNarrativeFlags FlagsOf(db::DataSet& ANarrative) {
    return {ANarrative.FieldByName(QStringLiteral("Finished")).AsBoolean(),
            ANarrative.FieldByName(QStringLiteral("Approved")).AsBoolean()};
}

// Approved text stays as its author left it.
TNarrativeFlags Finished(TNarrativeFlags AFlags) {
    return AFlags.Approved ? AFlags : TNarrativeFlags{true, false};
}

TNarrativeFlags Approved(TNarrativeFlags) {
    return {true, true};
}

QString LoginName() {
    return dtmAccess ? dtmAccess->UserName() : QString();
}

QString LoginPerNo() {
    const QString login = LoginName();
    return login.isEmpty() ? QString() : dtmAccess->GetLoginPERNO(login);
}

}  // namespace

TdtmSRR::TdtmSRR(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmSRR"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    dbSRR.setObjectName(QStringLiteral("dbSRR"));
    dbSRR.SetTvConfigInfo(&TvConfigInfo);
    dbSRR.SetProgramName(QStringLiteral("RMS"));
    const auto query = [this](TTvMSQuery& q, const char* name, const char* sql) {
        q.setObjectName(QString::fromLatin1(name));
        q.SetConnection(&dbSRR);
        q.SetSQL(QString::fromLatin1(sql));
        q.Loaded();
    };
    query(qrySRR, "qrySRR",
          "SELECT * FROM SRR_SubjectResistance WITH (NOLOCK) WHERE UniqueKey = :UniqueKey");
    query(qryNarratives, "qryNarratives",
          "SELECT * FROM SRR_Narrative WITH (NOLOCK) WHERE FKReport = :ReportKey "
          "ORDER BY DateAdded, RptOffName");
    query(tblOff_Log, "tblOff_Log", "SELECT TOP 0 * FROM SRR_Log");
    qryNarratives.BeforePost = [this](db::DataSet& d) { qryNarrativesBeforePost(d); };
}

void TdtmSRR::LogTransaction(TtvTransEventType AEventType, const QString& AReportKey,
                             const QString& ADescription, const QString& ATableName) {
    TtvTransEvent event;
    event.tvEVENT = AEventType;
    event.sKEY1 = AReportKey;
    event.sEVENT_TABLE = ATableName;
    event.sNOTE1 = ADescription;
    event.sUSER_ID = LoginName();
    event.sUSER_KEY = LoginPerNo();
    WriteTransLog(tblOff_Log, event);
}

void TdtmSRR::FinishSRRNarratives(const QString& OffenseReportUniqueFKey) {
    ChangeSRRNarratives(OffenseReportUniqueFKey, Finished);
}

void TdtmSRR::ApproveSRRNarratives(const QString& OffenseReportUniqueFKey) {
    ChangeSRRNarratives(OffenseReportUniqueFKey, Approved);
}

bool TdtmSRR::DeleteReport(const QString& AUniqueKey) {
    // The officers' rows go first, while their officer rows still name them.
    static const char* const statements[] = {
        "DELETE FROM SRR_ControlMeasures WHERE FKEmployee IN "
        "(SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)",
        "DELETE FROM SRR_Injuries WHERE FKPerson IN "
        "(SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)",
        "DELETE FROM SRR_Resistance WHERE FKPerson IN "
        "(SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)",
        "DELETE FROM SRR_Injuries WHERE FKPerson = :UniqueKey",
        "DELETE FROM SRR_Employees WHERE FKReport = :UniqueKey",
        "DELETE FROM SRR_Witness WHERE FKReport = :UniqueKey",
        "DELETE FROM SRR_Narrative WHERE FKReport = :UniqueKey",
        "DELETE FROM SRR_Attachments WHERE AttachedToFKey = :UniqueKey",
    };
    const bool own = !dbSRR.InTransaction();
    if (own) dbSRR.StartTransaction();
    try {
        for (const char* statement : statements)
            dbSRR.ExecSQL(QString::fromLatin1(statement), {AUniqueKey});
        // Under the report's record lock: a report another workstation is
        // editing stays, with its rows.
        DeleteRecords(dbSRR, {QStringLiteral("SRR_SubjectResistance")},
                      QStringLiteral("UniqueKey = :UniqueKey"), {AUniqueKey});
        LogTransaction(etDelete, AUniqueKey, QStringLiteral("Report deleted"),
                       QStringLiteral("SRR qrySRR"));
        if (own) dbSRR.Commit();
    } catch (...) {
        if (own) dbSRR.Rollback();
        throw;
    }
    return true;
}

void TdtmSRR::ChangeSRRNarratives(const QString& OffenseReportUniqueFKey,
                                  TNarrativeChange AChange) {
    QStringList reports;
    {
        db::Query keys;
        keys.SetConnection(&dbSRR);
        keys.SetSQL(QStringLiteral(
            "SELECT UniqueKey FROM SRR_SubjectResistance WITH (NOLOCK) "
            "WHERE OffenseReportUniqueFKey = :OffenseReportUniqueFKey"));
        keys.ParamByName(QStringLiteral("OffenseReportUniqueFKey"))
            .SetValue(OffenseReportUniqueFKey);
        keys.Open();
        for (; !keys.Eof(); keys.Next())
            reports << keys.FieldByName(QStringLiteral("UniqueKey")).AsString();
    }
    // The narratives and their log rows change together or not at all.
    dbSRR.StartTransaction();
    try {
        for (const QString& report : reports) {
            ReopenDataSetWithParams(qrySRR, QStringLiteral("UniqueKey"), report);
            ReopenDataSetWithParams(qryNarratives, QStringLiteral("ReportKey"), report);
            for (qryNarratives.First(); !qryNarratives.Eof(); qryNarratives.Next()) {
                const TNarrativeFlags flags = AChange(FlagsOf(qryNarratives));
                if (flags == FlagsOf(qryNarratives)) continue;
                qryNarratives.Edit();
                qryNarratives.FieldByName(QStringLiteral("Finished")).SetAsBoolean(flags.Finished);
                qryNarratives.FieldByName(QStringLiteral("Approved")).SetAsBoolean(flags.Approved);
                qryNarratives.Post();
            }
        }
        dbSRR.Commit();
    } catch (...) {
        if (qryNarratives.Active()) qryNarratives.Cancel();
        dbSRR.Rollback();
        // Its rows would show what was rolled back.
        qryNarratives.Close();
        throw;
    }
    if (qryNarratives.Active()) RefreshDataSetKeepPosition(qryNarratives);
}

void TdtmSRR::qryNarrativesBeforePost(db::DataSet& DataSet) {
    DataSet.FieldByName(QStringLiteral("DateAdded")).SetAsDateTime(Now());
    DataSet.FieldByName(QStringLiteral("RptTaker")).SetAsString(LoginName());
    DataSet.FieldByName(QStringLiteral("RptTakerPerNo")).SetAsString(LoginPerNo());
    LogPost(DataSet);
}

void TdtmSRR::LogPost(db::DataSet& DataSet) {
    QString changes;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const db::Field& field = DataSet.Fields(i);
        if (field.OldValue() == field.Value()) continue;
        const QString value =
            field.IsNull() ? QString() : field.AsString().replace(u'\'', QStringLiteral("''"));
        changes += field.FieldName() + QStringLiteral(" = '") + value + QStringLiteral("'   ");
    }
    if (!changes.trimmed().isEmpty()) changes.prepend(DataSet.objectName() + QStringLiteral(": "));
    LogTransaction(etUpdate, qrySRR.FieldByName(QStringLiteral("UniqueKey")).AsString(), changes,
                   QStringLiteral("SRR ") + DataSet.objectName());
    DataSet.FieldByName(QStringLiteral("DateTime")).SetAsDateTime(Now());
    DataSet.FieldByName(QStringLiteral("ModifiedBy")).SetAsString(LoginName());
}

void InstallSRRDataModule() {
    CreateSRRDataModule.Install([](QObject* owner) -> QObject* {
        dtmSRR = new TdtmSRR(owner);
        return dtmSRR;
    });
    FinishSRRNarratives.Install(
        [](const QString& AOffenseKey) { dtmSRR->FinishSRRNarratives(AOffenseKey); });
    ApproveSRRNarratives.Install(
        [](const QString& AOffenseKey) { dtmSRR->ApproveSRRNarratives(AOffenseKey); });
}
