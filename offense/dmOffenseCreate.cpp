// Creating a report: blank, from a dispatch call or from an arrest report.

#include "offense/dmOffense.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// A creation the data does not allow; its text is the warning to show.
class ERefused : public Exception {
public:
    using Exception::Exception;
};

// Used both by the checks before a report is written and by the handler of a failed insert, so a
// taken number reads the same to the user whichever way it is found.
QString TakenText(const QString& offenseNo) {
    return QStringLiteral("Offense report number ") + offenseNo +
           QStringLiteral(" already exists.");
}

// SQL Server reports a breach of a unique constraint as 2627 and a duplicate key in a unique index
// as 2601. Either one means here that the number was taken, and any other database error is passed
// on to the caller.
bool IsUniqueViolation(const EDatabaseError& e) {
    return e.ErrorNumber() == 2627 || e.ErrorNumber() == 2601;
}

// The width of OFFREPNO, the call number's column.
constexpr int CallNumberWidth = 5;

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// A dataset of its own on the connection, open on the statement with its
// parameters bound.
std::unique_ptr<db::Query> OpenQuery(TTvSQLDatabase& database, const char* sql,
                                     Values params = {}) {
    // The caller owns the dataset, and it closes with the returned pointer. Being separate from
    // the module's own tables, it can be appended to or edited without moving their cursors or
    // touching their pending rows.
    auto query = database.CreateDataSet();
    query->SetSQL(QString::fromLatin1(sql));
    // Parameters are bound by name after the SQL is set and before Open, since the statement runs
    // at Open.
    for (const auto& [name, value] : params)
        query->ParamByName(QString::fromLatin1(name)).SetValue(value);
    query->Open();
    return query;
}

void Set(db::DataSet& row, const char* name, const QVariant& value) {
    row.FieldByName(QString::fromLatin1(name)).SetValue(value);
}

// Copies columns between rows, each pair naming the target, then the source.
void Copy(db::DataSet& to, const db::DataSet& from,
          std::initializer_list<std::pair<const char*, const char*>> names) {
    for (const auto& [target, source] : names)
        Set(to, target, from.FieldByName(QString::fromLatin1(source)).Value());
}

// For columns named alike in both rows. Copy takes pairs where the names differ.
void CopySame(db::DataSet& to, const db::DataSet& from, std::initializer_list<const char*> names) {
    for (const char* name : names)
        Set(to, name, from.FieldByName(QString::fromLatin1(name)).Value());
}

// In this format "nn" stands for minutes, because "mm" is the month. A value of 0.75 gives
// "18:00"; seconds are dropped, not rounded.
QString HoursMinutes(TDateTime value) {
    return FormatDateTime(QStringLiteral("hh:nn"), value);
}

// A TDateTime counts days, with the time as its fraction: 45000.75 gives 45000 here and 0.75,
// which is 18:00, from TimeOfDay. Callers treat day 0 as "no date".
TDateTime DayOf(TDateTime value) {
    return std::trunc(value);
}

TDateTime TimeOfDay(TDateTime value) {
    return value - std::trunc(value);
}

TDateTime DateTimeOf(const QVariant& value) {
    return QDateTimeToDateTime(value.toDateTime());
}

// The date column's day; null stays null.
QVariant DayValue(const QVariant& value) {
    return value.isNull() ? QVariant() : QVariant(DateTimeToQDateTime(DayOf(DateTimeOf(value))));
}

// The time column as "hh:nn"; null stays null.
QVariant HoursMinutesValue(const QVariant& value) {
    return value.isNull() ? QVariant() : QVariant(HoursMinutes(DateTimeOf(value)));
}

// Each code gets its own brackets, so "12" and "7" end in "[12] [7]", and an empty code still
// shows as "[]". An empty list, meaning no call was found, gives the blank form with two open
// slots to fill in.
QString DispositionNarrative(const QStringList& codes) {
    if (codes.isEmpty()) return QStringLiteral("CAD INCIDENT DISPOSITION CODE: [ ] [ ]");
    return QStringLiteral("CAD INCIDENT DISPOSITION CODE: [") + codes.join(QStringLiteral("] [")) +
           u']';
}

// The reporting officer of an arrest report: RepOffPerNo, RepOffName,
// RepOffUnit, RepOffNo; empty without an arrest report.
struct TArrestOfficer {
    QVariant perNo, name, unit, no;
};

// Without a matching arrest the four values are null variants, and callers write them to the row
// as they are. The officer columns then stay null and no caller needs a branch for a report
// without an arrest.
TArrestOfficer ArrestOfficer(TTvSQLDatabase& database, const QString& arrestNo) {
    const auto arrest = database.Connection().Query(
        QStringLiteral("SELECT RepOffPerNo, RepOffName, RepOffUnit, RepOffNo FROM Arrest..Arrest "
                       "WHERE ArrestNo = :ArrestNo"),
        {{QStringLiteral("ArrestNo"), arrestNo}});
    if (arrest->RowCount() == 0) return {};
    return {arrest->Value(0, 0), arrest->Value(0, 1), arrest->Value(0, 2), arrest->Value(0, 3)};
}

// The dispatch call of the numbers, read on the connection; the columns named.
std::unique_ptr<db::Result> CallHistory(TTvSQLDatabase& database, const QString& columns,
                                        const QString& incidentNo, const QString& offenseNo) {
    // The column list is joined into the SQL text because names cannot be bound as parameters, so
    // it has to come from literals in the code. The two numbers are bound.
    return database.Connection().Query(
        QStringLiteral("SELECT ") + columns +
            QStringLiteral(" FROM CAD.dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, "
                           ":IncidentNo, :OffenseNo)"),
        {{QStringLiteral("IncidentNo"), incidentNo}, {QStringLiteral("OffenseNo"), offenseNo}});
}

// What every new report row holds: its key and number, the logged-in
// user as the one who took it, and when.
void SetNewHeaderValues(const TdtmOffense& module, db::DataSet& header, const QString& key,
                        const QString& offenseNo) {
    // Both ways of creating a header call this right after Append, with a key from
    // CreateUniqueKey. The narrative, charge and person rows refer to the report by that same key.
    Set(header, "UniqueKey", key);
    Set(header, "OFFENSENO", offenseNo);
    Set(header, "PHYEVID", QStringLiteral("0"));
    Set(header, "REPTAKER", module.UserName());
    Set(header, "REPTAKERPERNO", module.UserPerNo());
    // The moment is stored twice: as a date plus "hh:nn" text in the two REPTAKER columns, and as
    // one full date and time in ReportDateTime.
    Set(header, "REPTAKERD", DateTimeToQDateTime(Date()));
    Set(header, "REPTAKERT", HoursMinutes(Now()));
    Set(header, "ReportDateTime", DateTimeToQDateTime(Now()));
}

// A desktop's report row from the call: its number, times, codes and
// charges, its address, and the officer found in the employee file (a row of
// Name and Unit, or none). The disposition narrative's text is the result.
QString SetCallValues(TdtmOffense& module, db::DataSet& header, const TtvCadIncident& call,
                      const QString& key, const db::Result& officer) {
    // The row has to be in insert state already. This function only fills fields and leaves
    // posting to the caller, which still needs the values for the narrative row.
    Set(header, "CAD_INCID", call.IncidentNumber());
    const TDateTime received = call.ReceivedDateTime();
    // A received value whose day is 0 counts as not set, and all eight date and time fields below
    // become null instead of showing a date at the start of the calendar.
    const bool hasReceived = DayOf(received) != 0;
    for (const char* time : {"OCCUR_TIME", "OCCUR_TIM2", "REP_TIME", "SUP_TIME"})
        Set(header, time, hasReceived ? QVariant(HoursMinutes(received)) : QVariant());
    for (const char* date : {"OCCUR_DATE", "OCCUR_DAT2", "REP_DATE", "SUP_DATE"})
        Set(header, date,
            hasReceived ? QVariant(DateTimeToQDateTime(DayOf(received))) : QVariant());
    // Date and time are judged apart. 45000.0 writes the date but a null time, as a zero fraction
    // is taken to mean that no time was recorded; 45000.5 writes the date and "12:00". The
    // received time above has no such rule, so a call received exactly at midnight is written as
    // "00:00".
    const auto setVisit = [&](TDateTime when, const char* date, const char* time) {
        Set(header, date,
            DayOf(when) != 0 ? QVariant(DateTimeToQDateTime(DayOf(when))) : QVariant());
        Set(header, time,
            DayOf(when) != 0 && TimeOfDay(when) > 0 ? QVariant(HoursMinutes(when)) : QVariant());
    };
    setVisit(call.ArrivedDateTime(), "ARR_DATE", "ARR_TIME");
    setVisit(call.CompletedDateTime(), "COMP_DATE", "COMP_TIME");
    Set(header, "DISP01", call.Code1());
    Set(header, "DISP02", call.Code2());
    Set(header, "DISP03", call.Code3());
    Set(header, "DISP04", call.Code4());
    // The call does two things: it adds the charges that go with the first disposition code to
    // this report, and it returns the description stored here. The report's charge list must
    // therefore be open before this function runs.
    Set(header, "OFFDESC", module.AddDispositionCharges(call.Code1(), call.OffenseNumber(), key));
    // The choice is made once for the whole address, by the street name alone. If the place of
    // occurrence has a blank street, every field comes from the dispatch address, so the two are
    // never mixed in one report.
    const IAddress& address = call.OccurAddress()->StreetName().trimmed().isEmpty()
                                  ? *call.DispatchAddress()
                                  : *call.OccurAddress();
    Set(header, "OC_HOUSENU", address.StreetNumber());
    Set(header, "OC_QUAD", address.StreetDirection());
    Set(header, "OC_HOUSESU", address.UnitNumber());
    Set(header, "OC_STREET", address.StreetName());
    Set(header, "OC_CITY", address.City());
    Set(header, "OC_STATE", address.State());
    Set(header, "OC_ZIP", address.ZipCode());
    Set(header, "OC_ZONE", address.GeoArea());
    Set(header, "OC_DISTGRD", address.GeoSub1());
    Set(header, "OC_LAWSUB2", address.GeoSub2());
    Set(header, "OC_LAWSUB3", address.GeoSub3());
    // Fifteen significant digits are asked for because the default of six would cut 28.5383355 to
    // 28.5383, moving the point by several metres. ClearIfZero keeps a coordinate of zero from
    // being stored as a real position.
    Set(header, "OC_LATITUDE", ClearIfZero(QString::number(address.Latitude(), 'g', 15)));
    Set(header, "OC_LONGITUDE", ClearIfZero(QString::number(address.Longitude(), 'g', 15)));
    Set(header, "OC_COUNTY", address.County());
    // The number and personnel number come from the call itself, so they are set even if the
    // employee file has no such officer. Only the name and unit below depend on the lookup.
    Set(header, "OFFREPNO", call.OfficerUnit());
    Set(header, "OFFREPPERNO", call.OfficerPerNo());
    if (officer.RowCount() > 0) {
        Set(header, "OFFREPNAME", officer.Value(0, 0));
        Set(header, "OFFREPUNIT", officer.Value(0, 1));
    }
    QStringList codes;
    // The codes are read back from the row just filled, so the narrative shows what the report
    // holds. All four are added, empty or not, which gives four pairs of brackets on this path.
    for (const char* code : {"DISP01", "DISP02", "DISP03", "DISP04"})
        codes << header.FieldByName(QLatin1String(code)).AsString();
    return DispositionNarrative(codes);
}

// A narrative row of the report written through a dataset of its own, by the
// arrest's reporting officer (none without an arrest) and the logged-in user.
void AddReportNarrative(TdtmOffense& module, const QString& key, const QString& arrestNo,
                        const QVariant& text, const char* type) {
    // The condition 0 = 1 matches no row. The query only brings the table's columns, so that
    // Append has fields to fill without loading existing narratives.
    const auto narrative =
        OpenQuery(module.dbOffense, "SELECT * FROM Offense..Off_Nar with (nolock) WHERE 0 = 1");
    narrative->Append();
    // Read through the connection and not through the module's tables, so it sees the same
    // transaction. An empty arrest number is allowed and leaves the officer fields null.
    const TArrestOfficer officer = ArrestOfficer(module.dbOffense, arrestNo);
    Set(*narrative, "OffRepPerNo", officer.perNo);
    Set(*narrative, "OffRepName", officer.name);
    Set(*narrative, "OffRepNo", officer.no);
    // The number is looked up from the key, so the report row must be posted before a narrative is
    // added. AddNewOffenseRecord keeps that order.
    const QString offenseNo = module.GetOffenseNoByUniqueKey(key);
    Set(*narrative, "OffenseNo", offenseNo);
    Set(*narrative, "OffenseNoB", offenseNo);
    Set(*narrative, "OffenseReportUniqueFKey", key);
    Set(*narrative, "Narrative", text);
    Set(*narrative, "Type", QString::fromLatin1(type));
    Set(*narrative, "RepTaker", module.UserName());
    Set(*narrative, "RepTakerPerNo", module.UserPerNo());
    Set(*narrative, "Date", DateTimeToQDateTime(Date()));
    Set(*narrative, "Time", DateTimeToQDateTime(Now()));
    Set(*narrative, "UniqueKey", CreateUniqueKey());
    narrative->Post();
}

}  // namespace

// ---- The transaction of a creation

bool TdtmOffense::CreateInTransaction(const std::function<void()>& ACreate,
                                      const QString& AOffenseNo) {
    // Runs the whole creation as one unit. It starts a transaction only if none is open; otherwise
    // it joins the caller's and leaves commit and rollback to it. True means the work succeeded
    // and, if the transaction was started here, was committed. False means the user has seen a
    // warning and nothing was kept.
    db::Connection& connection = dbOffense.Connection();
    const bool own = !connection.InTransaction();
    if (own) connection.StartTransaction();
    // Rollback is limited to a transaction started here, since undoing a joined one would discard
    // its owner's earlier work. The module's state is reset in both cases, as the rows it shows
    // can no longer be relied on.
    const auto undo = [&] {
        if (own) connection.Rollback();
        CancelCreation();
    };
    QString warning;
    try {
        ACreate();
        // The commit stands inside the try block, so an error it raises is undone and reported
        // like one from the creation itself.
        if (own) connection.Commit();
        return true;
    } catch (const ERefused& e) {
        warning = e.Message();
    } catch (const EDatabaseError& e) {
        // Only a duplicate number becomes a warning. Another database failure is undone and
        // rethrown unchanged, so that the caller sees the real error.
        if (!IsUniqueViolation(e)) {
            undo();
            throw;
        }
        warning = TakenText(AOffenseNo);
    } catch (...) {
        undo();
        throw;
    }
    // Reached only by the two refusals, ERefused and a taken number. The rollback comes before the
    // message box, so no locks are held while the dialog waits for the user.
    undo();
    // A joined transaction still holds the write lock: its owner shows it.
    if (!own) throw ERefused(warning);
    core::MessageDlg(warning, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
    return false;
}

// After a rollback nothing the module holds may stand for rows that are gone.
void TdtmOffense::CancelCreation() {
    // Closing drops the report's pending rows and their record locks.
    CloseOffenseQueries();
    // The log table stays open through a cancelled creation, so it is read again to drop entries
    // that were rolled back.
    if (tblOff_Log.Active()) tblOff_Log.Refresh();
    // Pending events are reset so that a later save does not log a change for a report that was
    // never kept. The list may not exist yet, hence the test.
    if (transEvents_)
        for (TtvTransEvent* event : transEvents_->All())
            event->tvEVENT = NoPendingTransEvent;
}

// ---- Blank report

void TdtmOffense::CreateOffenseReport(const QString& AOffenseNo, const QString& AIncidentNo) {
    // The key is needed only inside the creation, so it is local to the lambda. The empty arrest
    // number makes AddNewOffenseRecord fill the header from the dispatch call.
    const bool created = CreateInTransaction(
        [&] {
            QString key;
            AddNewOffenseRecord(AOffenseNo, AIncidentNo, key, QString());
        },
        AOffenseNo);
    // The user has already been told why. Abort ends the calling action here, as a plain return
    // would look like success.
    if (!created) Abort();
}

// Writes the header and its disposition narrative, and hands the new key back in AUniqueKey. It
// starts no transaction itself and is meant to run inside CreateInTransaction, as both callers
// here do; otherwise a failure on the narrative would leave a header without one.
void TdtmOffense::AddNewOffenseRecord(const QString& AOffenseNo, const QString& AIncidentNo,
                                      QString& AUniqueKey, const QString& AArrestNo) {
    const auto header =
        OpenQuery(dbOffense, "SELECT * FROM Offense..Offense WITH (nolock) WHERE 0 = 1");
    header->Append();
    const TArrestOfficer officer = ArrestOfficer(dbOffense, AArrestNo);
    Set(*header, "OFFREPPERNO", officer.perNo);
    Set(*header, "OFFREPNAME", officer.name);
    Set(*header, "OFFREPUNIT", officer.unit);
    Set(*header, "OFFREPNO", officer.no);
    AUniqueKey = CreateUniqueKey();
    SetNewHeaderValues(*this, *header, AUniqueKey, AOffenseNo);
    Set(*header, "ArrestNo", AArrestNo);
    Set(*header, "CAD_INCID", AIncidentNo);
    Set(*header, "OffenseStatus", 8001);
    Set(*header, "OffenseStatusModifiedDateTime", DateTimeToQDateTime(Now()));
    // Charges of the disposition code land in this report's charge list.
    ReopenDataSetWithParams(tblOFF_AFSS, QStringLiteral("OffenseNo"), AOffenseNo);
    // The two lists are tied to the report differently, one by offense number and the other by
    // key. Both must be reopened before AddDispositionCharges runs below, or the charges would go
    // into whichever report was open before.
    ReopenDataSetWithParams(tblOFF_BRSS, QStringLiteral("OffenseReportUniqueFKey"), AUniqueKey);

    // Stays empty if no call is found, and the narrative then gets the blank disposition form.
    QStringList codes;
    const auto call = CallHistory(dbOffense,
                                  QStringLiteral("ReceivedDate, ReceivedTime, ArrivedDate, "
                                                 "ArrivedTime, CompletedDate, CompletedTime, "
                                                 "Code1, Code2, Code3, Code4"),
                                  AIncidentNo, AOffenseNo);
    if (call->RowCount() > 0) {
        const auto value = [&](const char* name) { return call->Value(0, QLatin1String(name)); };
        // With an arrest number the call's dates, codes and charges are left out here:
        // ImportArrestHeader fills those fields afterwards, and the charges are copied from the
        // arrest. The codes are still collected below, because the narrative needs them in both
        // cases.
        if (AArrestNo.isEmpty()) {
            Set(*header, "Rep_Date", value("ReceivedDate"));
            Set(*header, "Sup_Date", value("ReceivedDate"));
            Set(*header, "Rep_Time", HoursMinutesValue(value("ReceivedTime")));
            Set(*header, "Sup_Time", HoursMinutesValue(value("ReceivedTime")));
            Set(*header, "Disp01", value("Code1"));
            Set(*header, "Disp02", value("Code2"));
            Set(*header, "Disp03", value("Code3"));
            Set(*header, "Disp04", value("Code4"));
            Set(*header, "Arr_Date", value("ArrivedDate"));
            Set(*header, "Arr_Time", HoursMinutesValue(value("ArrivedTime")));
            Set(*header, "Comp_Date", value("CompletedDate"));
            Set(*header, "Comp_Time", HoursMinutesValue(value("CompletedTime")));
            Set(*header, "OffDesc",
                AddDispositionCharges(value("Code1").toString(), AOffenseNo, AUniqueKey));
        }
        for (const char* code : {"Code1", "Code2", "Code3", "Code4"})
            codes << value(code).toString();
    }
    // The header is posted first because the narrative finds its offense number through this row's
    // key.
    header->Post();
    AddCadDispositionNarrative(AUniqueKey, AArrestNo, DispositionNarrative(codes));
}

void TdtmOffense::AddCadDispositionNarrative(const QString& AUniqueKey, const QString& AArrestNo,
                                             const QString& ANarrative) {
    // An empty text is replaced by the blank form, so the report still gets a disposition
    // narrative to fill in.
    AddReportNarrative(*this, AUniqueKey, AArrestNo,
                       ANarrative.isEmpty() ? DispositionNarrative({}) : ANarrative, "I");
}

// ---- Report from a dispatch call

bool TdtmOffense::Import_CAD(const TtvCadIncident& ACadIncident, QString& sUniqueKey) {
    // Cleared at the start and set only after the commit, so on a false return or an exception the
    // caller holds an empty key and not that of a report that does not exist.
    sUniqueKey.clear();
    const QString offenseNo = ACadIncident.OffenseNumber();
    const QString key = CreateUniqueKey();
    // A call without an offense number returns false with no message, unlike a taken number.
    if (offenseNo.isEmpty()) return false;
    // This check spares the user a failed insert in the common case. Another workstation can still
    // take the number between here and the post; CreateInTransaction then catches the unique
    // violation and shows the same text.
    if (CheckReportNumberExists(QStringLiteral("OFFENSENO"), offenseNo)) {
        core::MessageDlg(TakenText(offenseNo), core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return false;
    }
    const bool desktop = !TvConfigInfo.IsMobile();
    // Read before the first write: its message waits for the commit.
    std::unique_ptr<db::Result> officer;
    // On a mobile unit the pointer stays null, so each later use of officer is guarded by desktop.
    // On a desktop the result may have no rows, which does not stop the import.
    if (desktop)
        officer = MastCfg().dbEmpMast.Connection().Query(
            QStringLiteral("SELECT Name, Unit, PERNO, UNIQUEKEY FROM EMPMAST (readuncommitted) "
                           "WHERE PERNO = :PerNo"),
            {{QStringLiteral("PerNo"), ACadIncident.OfficerPerNo()}});

    const bool created = CreateInTransaction(
        [&] {
            // Opens the module's report tables on the new key. This must come before the Append
            // calls and before SetCallValues, which adds charges to them.
            SetParamsAndOpenOffense(key);
            db::DataSet& header = tblOFFENSE;
            header.Append();
            SetNewHeaderValues(*this, header, key, offenseNo);
            // A mobile unit keeps this blank form; on a desktop it is replaced by the text with
            // the call's codes.
            QString narrative = DispositionNarrative({});
            if (desktop) {
                narrative = SetCallValues(*this, header, ACadIncident, key, *officer);
            } else {
                // A mobile unit takes the officer from its own login and call number, padded on
                // the left to the column's five characters. The times, address and codes of the
                // call are not copied on this path.
                Set(header, "OFFREPNO", PadLeftToWidth(callNo_, CallNumberWidth));
                Set(header, "OFFREPPERNO", FUserPerNo);
            }
            tblOFF_NAR.Append();
            Set(tblOFF_NAR, "OffenseReportUniqueFKey", key);
            Set(tblOFF_NAR, "OFFENSENO", offenseNo);
            Set(tblOFF_NAR, "OFFENSENOB", offenseNo);
            Set(tblOFF_NAR, "TYPE", QStringLiteral("I"));
            Set(tblOFF_NAR, "NARRATIVE", narrative);
            // The officer is copied from the header, which must therefore be filled by now, though
            // it is posted only after the narrative.
            CopySame(tblOFF_NAR, header, {"OFFREPNO", "OFFREPPERNO", "OFFREPNAME"});
            if (desktop) CopySame(tblOFF_NAR, header, {"REPTAKER", "REPTAKERPERNO"});
            Set(tblOFF_NAR, "DATE", DateTimeToQDateTime(Date()));
            Set(tblOFF_NAR, "TIME", DateTimeToQDateTime(Now()));
            tblOFF_NAR.Post();
            header.Post();
        },
        offenseNo);
    if (!created) return false;
    sUniqueKey = key;
    // The report stands without the officer's name and unit, so this is a notice and not a
    // failure. Shown after the commit, it keeps no transaction open while the user reads it.
    if (desktop && officer->RowCount() == 0)
        core::ShowMessage(QStringLiteral("Reporting officer not located in Employee File!"));
    return true;
}

// ---- Report from an arrest report

QString TdtmOffense::ImportFromArrest(const QString& AArrestNo, const QString& AIncidentNo) {
    const core::HourglassGuard hourglass;
    QString key;
    QString offenseNo;
    // offenseNo is still empty when it is passed, but it goes by reference and ImportArrestHeader
    // fills it, so a warning about a taken number names the right one. The header step must run
    // first, as it also sets the key that the other three steps use.
    const bool created = CreateInTransaction(
        [&] {
            ImportArrestHeader(AArrestNo, AIncidentNo, key, offenseNo);
            ImportArrestProbableCause(AArrestNo, key);
            ImportArrestPersons(AArrestNo, key);
            ImportArrestCharges(AArrestNo, key);
        },
        offenseNo);
    if (!created) Abort();
    return GetOffenseNoByUniqueKey(key);
}

void TdtmOffense::ImportArrestHeader(const QString& AArrestNo, const QString& AIncidentNo,
                                     QString& AUniqueKey, QString& AOffenseNo) {
    // Opened as a dataset and not as a plain result, because the same row is edited at the end to
    // link it to the new report.
    const auto arrest = OpenQuery(
        dbOffense, "SELECT * FROM Arrest..Arrest with (nolock) WHERE ArrestNo = :ArrestNo",
        {{"ArrestNo", AArrestNo}});
    AOffenseNo = arrest->FieldByName(QStringLiteral("OffenseNo")).AsString().trimmed();
    // Both refusals come before the first write. Thrown as ERefused, they pass through
    // CreateInTransaction, which turns them into a warning.
    if (AOffenseNo.isEmpty())
        throw ERefused(QStringLiteral("Arrest report ") + AArrestNo +
                       QStringLiteral(" has no offense number."));
    if (CheckReportNumberExists(QStringLiteral("OFFENSENO"), AOffenseNo))
        throw ERefused(TakenText(AOffenseNo));
    AddNewOffenseRecord(AOffenseNo, AIncidentNo, AUniqueKey, AArrestNo);
    const auto call = CallHistory(dbOffense, QStringLiteral("*"), AIncidentNo, AOffenseNo);

    // AddNewOffenseRecord posted the row through a dataset that has since closed, so it is opened
    // again by key to add what the arrest knows.
    const auto header = OpenQuery(
        dbOffense, "SELECT * FROM Offense..Offense with (nolock) WHERE UniqueKey = :UniqueKey",
        {{"UniqueKey", AUniqueKey}});
    header->Edit();
    Copy(*header, *arrest, {{"Rep_Date", "ReportDate"}, {"Rep_Time", "ReportTime"}});
    // The report date comes from the arrest, while the Sup fields take the current date and time.
    Set(*header, "Sup_Date", DateTimeToQDateTime(Date()));
    Set(*header, "Sup_Time", HoursMinutes(Now()));
    CopySame(*header, *arrest,
             {"Occur_Date", "Occur_Time", "Occur_Dat2", "Occur_Tim2", "Oc_HouseNu", "Oc_Quad",
              "Oc_Street", "Oc_HouseSu", "Oc_City", "Oc_State", "Oc_Zip", "Oc_Zone", "Oc_DistGrd"});
    Copy(*header, *arrest, {{"Oc_LawSub2", "DGeo_Law_Sub2"}, {"Oc_LawSub3", "DGeo_Law_Sub3"}});
    CopySame(*header, *arrest,
             {"Oc_Latitude", "Oc_Longitude", "Oc_County", "Oc_CityNo", "Oc_CountyNo"});
    if (call->RowCount() > 0) {
        const auto value = [&](const char* name) { return call->Value(0, QLatin1String(name)); };
        // The date is always written, null if the call has none. The time is written only when it
        // is past midnight: 0.5 stores "12:00", while 0 leaves the field as AddNewOffenseRecord
        // left it, which is unset for a report from an arrest.
        const auto setVisit = [&](const char* date, const char* time, const char* dateColumn,
                                  const char* timeColumn) {
            Set(*header, date, DayValue(value(dateColumn)));
            if (TimeOfDay(DateTimeOf(value(timeColumn))) > 0)
                Set(*header, time, HoursMinutes(DateTimeOf(value(timeColumn))));
        };
        setVisit("Arr_Date", "Arr_Time", "ArrivedDate", "ArrivedTime");
        setVisit("Comp_Date", "Comp_Time", "CompletedDate", "CompletedTime");
        Set(*header, "DISP01", value("Code1"));
        Set(*header, "DISP02", value("Code2"));
        Set(*header, "DISP03", value("Code3"));
        Set(*header, "DISP04", value("Code4"));
        if (!tblDISPCOD1.Active()) tblDISPCOD1.Open();
        // Code "12" described as "BURGLARY" gives "12 BURGLARY". An unknown code leaves the
        // description unset. Only text is written here; no charges are added, since
        // ImportArrestCharges brings those of the arrest.
        if (tblDISPCOD1.Locate(QStringLiteral("CODE"), value("Code1")))
            Set(*header, "OFFDESC",
                tblDISPCOD1.FieldByName(QStringLiteral("CODE")).AsString() + u' ' +
                    tblDISPCOD1.FieldByName(QStringLiteral("DESCRIPT")).AsString());
    }
    header->Post();
    // The arrest report now belongs to the new offense report.
    arrest->Edit();
    Set(*arrest, "OffenseReportUniqueFKey", AUniqueKey);
    arrest->Post();
}

void TdtmOffense::ImportArrestProbableCause(const QString& AArrestNo, const QString& AUniqueKey) {
    const auto cause = dbOffense.Connection().Query(
        QStringLiteral("SELECT * FROM Arrest..Arr_PC with (nolock) WHERE ArrestNo = :ArrestNo"),
        {{QStringLiteral("ArrestNo"), AArrestNo}});
    // A missing row and a blank text are treated alike, so the report gets no empty narrative of
    // type "P".
    if (cause->RowCount() == 0 ||
        cause->Value(0, QStringLiteral("ProbCause")).toString().trimmed().isEmpty())
        return;
    AddReportNarrative(*this, AUniqueKey, AArrestNo, cause->Value(0, QStringLiteral("ProbCause")),
                       "P");
}

void TdtmOffense::ImportArrestPersons(const QString& AArrestNo, const QString& AUniqueKey) {
    // Opened for editing, since every arrest person is linked to its new copy and some are then
    // emptied. The second dataset starts without rows and only receives the copies.
    const auto arrestPersons = OpenQuery(
        dbOffense, "SELECT * FROM Arrest..Arr_Per with (nolock) WHERE ArrestNo = :ArrestNo",
        {{"ArrestNo", AArrestNo}});
    const auto persons =
        OpenQuery(dbOffense, "SELECT * FROM Offense..Off_Per with (nolock) WHERE 0 = 1");
    const QString offenseNo = GetOffenseNoByUniqueKey(AUniqueKey);
    // Moved to the report, and emptied on the arrest side unless the person
    // is the arrestee or a respondent.
    const std::initializer_list<const char*> same = {
        "LName",  "FName", "MName", "Title", "DOB", "Approx_Age", "Race",    "Sex",    "Height",
        "Weight", "Hair",  "Eyes",  "SSN",   "OCA", "IDNo",       "IDState", "IDType", "Ethnicity"};
    const std::initializer_list<const char*> sameAddress = {"City",     "State",     "Zip",
                                                            "GeoSub2",  "GeoSub3",   "County",
                                                            "Latitude", "Longitude", "Statement"};
    for (arrestPersons->First(); !arrestPersons->Eof(); arrestPersons->Next()) {
        const QString person = CreateUniqueKey();
        // Kept as a copy because the Code field may be cleared further down, while the decision to
        // clear depends on it.
        const QString code = arrestPersons->FieldByName(QStringLiteral("Code")).AsString();
        persons->Append();
        Copy(*persons, *arrestPersons, {{"ECSOID", "ECSOID"}, {"ECSOID_BAK", "ECSOIDBAK"}});
        // The arrest side's "SO" is stored as "S" on the report; all other codes pass unchanged.
        Set(*persons, "Code", code == u"SO" ? QStringLiteral("S") : code);
        CopySame(*persons, *arrestPersons, same);
        CopySame(*persons, *arrestPersons, {"IsUnknown"});
        Set(*persons, "StreetNum",
            arrestPersons->FieldByName(QStringLiteral("HouseNu")).AsString());
        // Each pair names the report's column first and the arrest's second, so HouseSu ends up in
        // AptLot.
        Copy(*persons, *arrestPersons,
             {{"StreetDir", "Quad"},
              {"Street", "Street"},
              {"AptLot", "HouseSu"},
              {"GeoArea", "DistGrid"},
              {"GeoSub1", "Zone"}});
        CopySame(*persons, *arrestPersons, sameAddress);
        Set(*persons, "OffenseNo", offenseNo);
        Set(*persons, "OffenseReportUniqueFKey", AUniqueKey);
        Set(*persons, "UniqueKey", person);
        // The report's copy is posted before the arrest row is touched, so the clearing below
        // cannot lose a value that has not been written yet.
        persons->Post();

        arrestPersons->Edit();
        Set(*arrestPersons, "OffenseReportPersonUniqueFKey", person);
        // The test uses the code as it stood on the arrest, not the converted one. "S" and "RE"
        // keep their details there; a person coded "SO" is stored as "S" on the report but is
        // emptied here. The link to the report's person is set in every case.
        if (code != u"S" && code != u"RE") {
            for (const char* name : {"ECSOID", "ECSOIDBAK", "Code", "HouseNu", "Quad", "Street",
                                     "HouseSu", "DistGrid", "Zone"})
                Set(*arrestPersons, name, QVariant());
            // The same two lists drive the copying and the clearing. A column added to either is
            // thus both moved to the report and emptied on the arrest.
            for (const auto& names : {same, sameAddress})
                for (const char* name : names)
                    Set(*arrestPersons, name, QVariant());
            // IsUnknown is a flag and is reset to false, where the other fields become null.
            Set(*arrestPersons, "IsUnknown", false);
        }
        arrestPersons->Post();
    }
}

void TdtmOffense::ImportArrestCharges(const QString& AArrestNo, const QString& AUniqueKey) {
    // A plain result is enough here: unlike the persons, the arrest's charges are only read and
    // stay as they are.
    const auto arrestCharges = dbOffense.Connection().Query(
        QStringLiteral("SELECT * FROM Arrest..Arr_Afss with (nolock) WHERE ArrestNo = :ArrestNo"),
        {{QStringLiteral("ArrestNo"), AArrestNo}});
    const auto charges =
        OpenQuery(dbOffense, "SELECT * FROM Offense..Off_Afss with (nolock) WHERE 0 = 1");
    const QString offenseNo = GetOffenseNoByUniqueKey(AUniqueKey);
    for (qsizetype row = 0; row < arrestCharges->RowCount(); ++row) {
        charges->Append();
        // These columns have the same name in both tables, so one list serves for reading and
        // writing. A new charge column reaches the report only if it is added here.
        for (const char* name : {"ChargeNum",
                                 "GOC",
                                 "ACL",
                                 "ACD",
                                 "AON",
                                 "FSN",
                                 "Counts",
                                 "FCICCodev",
                                 "FSDesc",
                                 "ADN",
                                 "DV",
                                 "HC",
                                 "CargoTheft",
                                 "MentalHealth",
                                 "UCR",
                                 "NCIC",
                                 "UCRType",
                                 "NIBRSType",
                                 "Priority",
                                 "CriminalGangActivity1",
                                 "CriminalGangActivity2",
                                 "CriminalGangActivity3",
                                 "LocationType",
                                 "FSS_RecNo"})
            Set(*charges, name, arrestCharges->Value(row, QLatin1String(name)));
        // The number and key of the report are the same for each charge, while every row gets a
        // unique key of its own. An arrest without charges adds no rows.
        Set(*charges, "OffenseNo", offenseNo);
        Set(*charges, "OffenseReportUniqueFKey", AUniqueKey);
        Set(*charges, "UniqueKey", CreateUniqueKey());
        charges->Post();
    }
}

bool TdtmOffense::FillCadIncident(const QString& AIncidentNumber, const QString& AOffenseNumber,
                                  TtvCadIncident& ACadIncident) {
    // The leading :: selects the free function of the same name. Without it the name would resolve
    // to this member, which takes different arguments.
    return ::FillCadIncident(dbCAD, AIncidentNumber, AOffenseNumber, ACadIncident);
}
