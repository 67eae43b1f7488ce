/*
 * Keeps the data sets of a report with its officers, witnesses, measures and narratives, and
 * writes a log line for what is changed or deleted. Posts, deletes and narrative changes run in
 * transactions on dbSRR; most helpers join a transaction that is already open and leave its commit
 * or rollback to whoever began it. The log lines take their report key from qrySRR, so it must
 * stand on the right report when a row is posted. Other units reach the module through hooks
 * installed at the end.
 */
#include "supplements/dmSRR.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

#include <cmath>

// Turns null by itself when the module is destroyed; the creation hook below sets it.
QPointer<TdtmSRR> dtmSRR;

// The two states of a narrative as one value, so that a change can be worked out first and
// compared with the row before anything is edited.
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
    // A draft {false, false} becomes {true, false}. Approved flags come back unchanged, which
    // makes ChangeSRRNarratives skip the row.
    return AFlags.Approved ? AFlags : TNarrativeFlags{true, false};
}

// The old flags do not matter: approving also finishes a draft.
TNarrativeFlags Approved(TNarrativeFlags) {
    return {true, true};
}

QString LoginName() {
    return dtmAccess ? dtmAccess->UserName() : QString();
}

QString LoginPerNo() {
    // The login is empty when there is no access module, so this test also guards the call through
    // dtmAccess.
    const QString login = LoginName();
    return login.isEmpty() ? QString() : dtmAccess->GetLoginPERNO(login);
}

}  // namespace

// The three connections share one configuration and differ in their program names. They are set up
// before the data sets are created.
TdtmSRR::TdtmSRR(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmSRR"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    const auto connection = [this](TTvSQLDatabase& db, const char* name, const char* program) {
        db.setObjectName(QString::fromLatin1(name));
        db.SetTvConfigInfo(&TvConfigInfo);
        db.SetProgramName(QString::fromLatin1(program));
    };
    connection(dbSRR, "dbSRR", "RMS");
    connection(dbCfg, "dbCfg", "CFG");
    connection(dbOffense, "dbOffense", "OFFENSE");
    CreateReportDataSets();
    CreateCodeDataSets();
}

// Writes one log row under the given report key, with the user's login and personnel number; both
// are empty when nobody is logged in.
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

// Removes the report and its rows in one transaction, the dependent rows before the report itself.
// A failure is thrown, not returned as false.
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
    // Inside a caller's transaction this neither commits nor rolls back; the exception lets the
    // caller decide.
    const bool own = !dbSRR.InTransaction();
    if (own) dbSRR.StartTransaction();
    try {
        for (const char* statement : statements)
            dbSRR.ExecSQL(QString::fromLatin1(statement), {AUniqueKey});
        // Under the report's record lock: a report another workstation is
        // editing stays, with its rows.
        DeleteRecords(dbSRR, {QStringLiteral("SRR_SubjectResistance")},
                      QStringLiteral("UniqueKey = :UniqueKey"), {AUniqueKey});
        // Written before the commit, so a failure to log also undoes the delete when the
        // transaction was begun here.
        LogTransaction(etDelete, AUniqueKey, QStringLiteral("Report deleted"),
                       QStringLiteral("SRR qrySRR"));
        if (own) dbSRR.Commit();
    } catch (...) {
        if (own) dbSRR.Rollback();
        throw;
    }
    return true;
}

// Applies AChange to the narratives of each report that belongs to the offense. It begins a
// transaction of its own without asking for an open one, so it must be called outside any other on
// dbSRR.
void TdtmSRR::ChangeSRRNarratives(const QString& OffenseReportUniqueFKey,
                                  TNarrativeChange AChange) {
    QStringList reports;
    {
        // The keys are copied to a list and the query goes at the end of this block, before the
        // transaction starts. NOLOCK keeps the read from waiting on a report being edited.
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
            // Moves qrySRR to the report as well, because ReportKey takes the key for the log
            // lines from it.
            ReopenDataSetWithParams(qrySRR, QStringLiteral("UniqueKey"), report);
            ReopenDataSetWithParams(qryNarratives, QStringLiteral("ReportKey"), report);
            for (qryNarratives.First(); !qryNarratives.Eof(); qryNarratives.Next()) {
                const TNarrativeFlags flags = AChange(FlagsOf(qryNarratives));
                // Posting would give the row a new DateAdded and report taker and add a log line,
                // so an unchanged narrative is not touched.
                if (flags == FlagsOf(qryNarratives)) continue;
                qryNarratives.Edit();
                qryNarratives.FieldByName(QStringLiteral("Finished")).SetAsBoolean(flags.Finished);
                qryNarratives.FieldByName(QStringLiteral("Approved")).SetAsBoolean(flags.Approved);
                qryNarratives.Post();
            }
        }
        dbSRR.Commit();
    } catch (...) {
        // Drops an edit left half done before the rollback.
        if (qryNarratives.Active()) qryNarratives.Cancel();
        dbSRR.Rollback();
        // Its rows would show what was rolled back.
        qryNarratives.Close();
        throw;
    }
    // The query may never have been opened, as when the offense has no reports; otherwise its rows
    // are read again at the same position.
    if (qryNarratives.Active()) RefreshDataSetKeepPosition(qryNarratives);
}

// The stamps are set before LogPost, so they appear among the logged changes.
void TdtmSRR::qryNarrativesBeforePost(db::DataSet& DataSet) {
    DataSet.FieldByName(QStringLiteral("DateAdded")).SetAsDateTime(Now());
    DataSet.FieldByName(QStringLiteral("RptTaker")).SetAsString(LoginName());
    DataSet.FieldByName(QStringLiteral("RptTakerPerNo")).SetAsString(LoginPerNo());
    LogPost(DataSet);
}

QString LogValueText(const db::Field& AField) {
    if (AField.DataType() == db::FieldType::Float && !AField.IsNull())
        return FloatToStr(AField.AsFloat());
    return AField.AsString();
}

// Logs the fields whose value differs from the old one. A street set to O'Neil in qrySRR gives
// "qrySRR: Street = 'O''Neil'" followed by three spaces; a null value is logged as an empty pair
// of quotes.
void TdtmSRR::LogPost(db::DataSet& DataSet) {
    QString changes;
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        const db::Field& field = DataSet.Fields(i);
        if (field.OldValue() == field.Value()) continue;
        const QString value =
            field.IsNull() ? QString() : LogValueText(field).replace(u'\'', QStringLiteral("''"));
        changes += field.FieldName() + QStringLiteral(" = '") + value + QStringLiteral("'   ");
    }
    if (!changes.trimmed().isEmpty()) changes.prepend(DataSet.objectName() + QStringLiteral(": "));
    // The line is written before DateTime and ModifiedBy are set, so this post's own stamps stay
    // out of the text. It is written even when no field changed.
    LogReport(etUpdate, changes, DataSet.objectName());
    DataSet.FieldByName(QStringLiteral("DateTime")).SetAsDateTime(Now());
    DataSet.FieldByName(QStringLiteral("ModifiedBy")).SetAsString(LoginName());
}

void TdtmSRR::qryBeforePost(db::DataSet& DataSet) {
    LogPost(DataSet);
}

void TdtmSRR::qryBeforeDelete(db::DataSet& DataSet) {
    LogReport(etDelete, QStringLiteral("Injury Location Deleted"), DataSet.objectName());
}

// Adds the "SRR " prefix, so qryEmployees is logged as "SRR qryEmployees", in the same form
// DeleteReport uses.
void TdtmSRR::LogReport(TtvTransEventType AEventType, const QString& ADescription,
                        const QString& ATable) {
    LogTransaction(AEventType, ReportKey(), ADescription, QStringLiteral("SRR ") + ATable);
}

// A closed or empty query gives an empty key instead of a field lookup without a row.
QString TdtmSRR::ReportKey() const {
    return qrySRR.Active() && !qrySRR.IsEmpty()
               ? qrySRR.FieldByName(QStringLiteral("UniqueKey")).AsString()
               : QString();
}

QString TdtmSRR::SubjectKey() const {
    return qrySRR.Active() && !qrySRR.IsEmpty()
               ? qrySRR.FieldByName(QStringLiteral("OffenseReportPersonUniqueFKey")).AsString()
               : QString();
}

// Runs AAction as one unit. ATouched names the data sets it may change, so that a failure can put
// them back in order.
void TdtmSRR::InTransaction(std::initializer_list<db::SqlDataSet*> ATouched,
                            const std::function<void()>& AAction) {
    const bool own = !dbSRR.InTransaction();
    if (own) dbSRR.StartTransaction();
    try {
        AAction();
        if (own) dbSRR.Commit();
    } catch (...) {
        // Pending edits are cancelled whoever began the transaction, since the action that made
        // them has failed.
        for (db::SqlDataSet* dataSet : ATouched)
            if (dataSet->State() == db::DataSetState::Edit ||
                dataSet->State() == db::DataSetState::Insert)
                dataSet->Cancel();
        // Nested calls stop here; the rollback and the refresh belong to the outermost one, whose
        // own list says what to reread.
        if (!own) throw;
        dbSRR.Rollback();
        // The lists show what the rollback left.
        for (db::SqlDataSet* dataSet : ATouched)
            if (auto* query = qobject_cast<db::Query*>(dataSet); query && query->Active())
                RefreshDataSetKeepPosition(*query);
        throw;
    }
}

// Posts a row that is being edited or inserted and does nothing in any other state. Unlike
// InTransaction it does not cancel on failure.
void TdtmSRR::PostPending(db::DataSet& ADataSet) {
    if (ADataSet.State() != db::DataSetState::Edit && ADataSet.State() != db::DataSetState::Insert)
        return;
    // The row stays pending on a failure, so the user's values are not lost.
    const bool own = !dbSRR.InTransaction();
    if (own) dbSRR.StartTransaction();
    try {
        ADataSet.Post();
        if (own) dbSRR.Commit();
    } catch (...) {
        if (own) dbSRR.Rollback();
        throw;
    }
}

// The report row goes first, ahead of the rows that refer to it. Each post has its own transaction
// unless the caller opened one, so after a failure the earlier ones stay saved and the later ones
// stay pending.
void TdtmSRR::PostTables() {
    for (TTvMSQuery* q : {&qrySRR, &qryEmployees, &qryWitnesses, &qryControlMeasures,
                          &qryNarratives})
        PostPending(*q);
}

namespace {

// A date column's whole day with the time of an "hh:mm" text (no valid
// time: midnight); no date: now.
TDateTime DateWithTime(const db::Field& ADate, const QString& ATime) {
    const TDateTime date = ADate.AsDateTime();
    // A stored 0 counts as no date, like a null.
    if (ADate.IsNull() || date == 0) return Now();
    TDateTime time = 0;
    if (!TryStrToTime(ATime.trimmed(), time)) time = 0;
    // Date and time are days and fractions of a day: a date of 45000.25 with "14:30" drops the .25
    // and gives 45000 + 0.604, half past two on that day.
    return std::trunc(date) + (time - std::trunc(time));
}

// Text that is not a number gives a null value, so the field is emptied instead of getting 0,
// which is a real coordinate.
QVariant Coordinate(const QString& AText) {
    double value = 0;
    return TryStrToFloat(AText.trimmed(), value) ? QVariant(value) : QVariant();
}

}  // namespace

// Fills the report from its offense: place, reporting officer, approval unit and times. The values
// stay pending in qrySRR until they are posted. An empty key or an unknown offense leaves the
// report as it was and also returns true.
bool TdtmSRR::CopyOffenseData(const QString& OffenseReportUniqueFKey) {
    const core::HourglassGuard hourglass;
    if (OffenseReportUniqueFKey.trimmed().isEmpty()) return true;
    db::Query offense;
    offense.SetConnection(&dbOffense);
    offense.SetSQL(QStringLiteral(
        "SELECT OFFDESC, OC_HOUSENU, OC_QUAD, OC_STREET, OC_HOUSESU, OC_CITY, OC_STATE, OC_ZIP,\n"
        "  OC_ZONE, OC_DISTGRD, OC_LAWSUB2, OC_LAWSUB3, OC_LATITUDE, OC_LONGITUDE, OFFREPPERNO,\n"
        "  OFFREPUNIT, OFFREPNAME, OFFREPNO, REP_DATE, REP_TIME, OCCUR_DATE, OCCUR_TIME, FORWARD\n"
        "FROM Offense WITH (NOLOCK) WHERE UniqueKey = :UniqueKey"));
    offense.ParamByName(QStringLiteral("UniqueKey")).SetValue(OffenseReportUniqueFKey);
    offense.Open();
    if (offense.IsEmpty()) return true;
    // A running edit or insert is continued, so values already entered in other fields are kept.
    // This comes after the offense is found, so a failed lookup does not leave the report in edit.
    if (qrySRR.State() != db::DataSetState::Edit && qrySRR.State() != db::DataSetState::Insert)
        qrySRR.Edit();
    const auto from = [&](const char* column) {
        return offense.FieldByName(QLatin1String(column)).AsString();
    };
    const auto set = [this](const char* field, const QVariant& value) {
        qrySRR.FieldByName(QLatin1String(field)).SetValue(value);
    };
    // Each offense column overwrites its report field, even with empty text.
    for (const auto& [column, field] :
         {std::pair{"OC_HOUSENU", "StreetNum"}, {"OC_QUAD", "StreetDir"}, {"OC_STREET", "Street"},
          {"OC_HOUSESU", "AptLot"}, {"OC_CITY", "City"}, {"OC_STATE", "State"},
          {"OC_ZIP", "Zip"}, {"OC_ZONE", "GEOArea"}, {"OC_DISTGRD", "GEOSub1"},
          {"OC_LAWSUB2", "GEOSub2"}, {"OC_LAWSUB3", "GEOSub3"}, {"OFFREPNAME", "RptOfficerName"},
          {"OFFREPPERNO", "RptOfficerPerNo"}, {"OFFREPNO", "RptOfficerCallNo"},
          {"OFFREPUNIT", "RptOfficerUnit"}})
        set(field, from(column));
    set("Longitude", Coordinate(from("OC_LONGITUDE")));
    set("Latitude", Coordinate(from("OC_LATITUDE")));
    // A blank FORWARD, spaces included, falls back to the reporting officer's unit.
    const QString forward = from("FORWARD").trimmed();
    set("ForwardForApprovalUnit", forward.isEmpty() ? from("OFFREPUNIT") : forward);
    // The offense keeps day and time in separate columns, the report in one. A missing report date
    // becomes the present moment.
    qrySRR.FieldByName(QStringLiteral("ReportDateTime"))
        .SetAsDateTime(DateWithTime(offense.FieldByName(QStringLiteral("REP_DATE")),
                                    from("REP_TIME")));
    qrySRR.FieldByName(QStringLiteral("IncidentDateTime"))
        .SetAsDateTime(DateWithTime(offense.FieldByName(QStringLiteral("OCCUR_DATE")),
                                    from("OCCUR_TIME")));
    return true;
}

// Registers the functions through which other code creates this module and finishes or approves
// narratives. Nothing is created yet.
void InstallSRRDataModule() {
    CreateSRRDataModule.Install([](QObject* owner) -> QObject* {
        dtmSRR = new TdtmSRR(owner);
        return dtmSRR;
    });
    // This hook and the next go straight through dtmSRR, so the module must have been created and
    // still exist when they run.
    FinishSRRNarratives.Install(
        [](const QString& AOffenseKey) { dtmSRR->FinishSRRNarratives(AOffenseKey); });
    ApproveSRRNarratives.Install(
        [](const QString& AOffenseKey) { dtmSRR->ApproveSRRNarratives(AOffenseKey); });
}
