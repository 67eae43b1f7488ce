// The rules on the report's dataset events: new keys, audit rows and the
// report's last-modified stamp.

#include "offense/dmOffense.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using EventOf = TtvTransEvent TOffenseTransEvents::*;

// Keys and notes of an audit row. {COLUMN} stands for the column read as
// text, {#COLUMN} for its integer in decimal; a null NOTE2 quotes the values
// of NOTE1's column line, joined by commas.
struct TAuditFormat {
    const char* key1 = nullptr;  // null: no row
    const char* key2 = "";
    const char* key3 = "";
    const char* note1 = "";
    const char* note2 = nullptr;
};

enum TRowRule : unsigned {
    rrReportKey = 1,       // a new row takes the report key from the parameter
    rrMarkEdits = 2,       // an edit marks the event as an update
    rrKeyBeforePost = 4,   // a row posted without a key gets one
    rrStampAfterPost = 8,  // every post stamps the report
    rrStampOnDelete = 16,  // a delete stamps the report after its audit row
    rrRefreshHeader = 32,  // a delete re-reads the report row
};

struct TRowRules {
    TTvMSQuery TdtmOffense::*dataSet;
    EventOf event = nullptr;  // marks and writes its rows' audit rows
    unsigned rules = 0;
    TAuditFormat post;
    TAuditFormat del;
};

constexpr unsigned ChildRules = rrMarkEdits | rrStampAfterPost | rrStampOnDelete | rrRefreshHeader;
constexpr unsigned LinkRules = rrStampAfterPost | rrRefreshHeader;

const TAuditFormat PersonPost{"{OFFENSENO}", "", "{ECSOID},{CODE}",
                              "Lname,Fname,Mname\r\"Last Name\",\"First Name\",\"Middle Name\""};
const TAuditFormat PersonDelete{
    "{OFFENSENO}", "", "{ECSOID},{CODE}",
    "Lname,Fname,Mname,SSN,DOB,STREETNUM,STREETDIR,STREET,APTLOT,CITY,STATE,ZIP\r\"Last "
    "Name\",\"First Name\",\"Middle Name\",SSN,DOB,\"St. #\",Dir,Street,\"Apt/Lot\",City,State,"
    "Zip"};
const TAuditFormat AgencyRow{"{OFFENSENO}", "{ID}", "",
                             "AgencyAbbrev,AgencyReportNo\rAgency,\"Agency Rpt. #\""};
const TAuditFormat NarrativeRow{
    "{OFFENSENO}", "", "",
    "TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Reporting Officer\",\"Call #\",\"Per. #\""};

// Every dataset of the report with rules of its own, in one place; made once,
// as every post and delete looks its dataset up.
const std::vector<TRowRules>& RowRules() {
    static const std::vector<TRowRules> rules{
        {&TdtmOffense::tblOFFENSE,
         &TOffenseTransEvents::evTransOffense,
         0,
         {"{OFFENSENO}"},
         {"{OFFENSENO}", "", "",
          "OFFDESC,OCCUR_DATE,OFFREPNAME,OFFREPNO,OFFREPPERNO\r\"Offense Desc\",\"Date of "
          "Occurrence\",\"Reporting Officer\",\"Call #\",\"Per. #\"",
          "\"{OFFDESC}\",{OCCUR_DATE},\"{OFFREPNAME}\",\"{OFFREPNO}\",{OFFREPPERNO}"}},
        {&TdtmOffense::tblOFF_PER, &TOffenseTransEvents::evTransOffPer, ChildRules | rrReportKey,
         PersonPost, PersonDelete},
        // The victim and suspect lists stamp on post only.
        {&TdtmOffense::tblOff_Per_Vic, &TOffenseTransEvents::evTransOffPer,
         rrMarkEdits | rrStampAfterPost | rrRefreshHeader, PersonPost, PersonDelete},
        {&TdtmOffense::tblOff_Per_Sus, &TOffenseTransEvents::evTransOffPer,
         rrMarkEdits | rrStampAfterPost | rrRefreshHeader, PersonPost, PersonDelete},
        {&TdtmOffense::tblOFF_AFSS,
         &TOffenseTransEvents::evTransOffAfss,
         ChildRules | rrKeyBeforePost,
         {"{OFFENSENO}", "", "{CHARGENUM}", "FSN\rFSN"},
         {"{OFFENSENO}", "", "", "FSN,FSDESC\rCharge,\"Charge Description\""}},
        {&TdtmOffense::tblOff_Agencies, &TOffenseTransEvents::evTransOffAgencies,
         rrMarkEdits | rrStampAfterPost | rrStampOnDelete, AgencyRow, AgencyRow},
        {&TdtmOffense::tblOFF_NAR, &TOffenseTransEvents::evTransOffNar,
         rrStampAfterPost | rrStampOnDelete, NarrativeRow, NarrativeRow},
        {&TdtmOffense::tblOFF_PRP,
         &TOffenseTransEvents::evTransOffPrp,
         ChildRules,
         {"{OFFENSENO}", "", "", "SERNO,DESCRIPT\r\"Serial #\",Description"},
         {"{OFFENSENO}", "", "", "SERNO,DESCRIPT,QUANTITY\r\"Serial #\",Description,Quantity",
          "\"{SERNO}\",\"{DESCRIPT}\",{QUANTITY}"}},
        {&TdtmOffense::tblOFF_VEH,
         &TOffenseTransEvents::evTransOffVeh,
         ChildRules | rrReportKey,
         {"{OFFENSENO}", "", "", "YEAR,MAKE,MODEL\rYear,Make,Model"},
         {"{OFFENSENO}", "", "", "YEAR,MAKE,MODEL,VIN,TAG\rYear,Make,Model,VIN,Tag"}},
        {&TdtmOffense::tblOff_Business,
         &TOffenseTransEvents::evTransOffBusiness,
         ChildRules | rrReportKey,
         {"{OFFENSENO}", "", "{MBINO},{#BUSINESSTYPE}", "BUSINESS\rBusiness"},
         {"{OFFENSENO}", "", "{MBINO},{#BUSINESSTYPE}",
          "BUSINESS,STREETNUM,STREETDIR,STREET,APTLOT\rBusiness,Num,Dir,Street,Apt/Lot"}},
        {&TdtmOffense::tblOFF_BRSS,
         &TOffenseTransEvents::evTransOffBrss,
         ChildRules | rrKeyBeforePost,
         {"{OFFENSENO}", "", "", "Violation\rVessel Charge"},
         {"{OFFENSENO}", "", "",
          "Violation,ViolationDescription\rVessel Charge,\"Vessel Charge Description\""}},
        {&TdtmOffense::tblOFF_Vessels,
         &TOffenseTransEvents::evTransOffVessel,
         ChildRules | rrReportKey,
         {"{OFFENSENO}", "", "",
          "VesselYear,VesselMake,VesselType\rVessel Year, Vessel Make,Vessel Type,"},
         {"{OFFENSENO}", "", "",
          "VesselYear,VesselMake,VesselType,VesselHIN,VesselRegNo\rVessel Year, Vessel "
          "Make,Vessel Type,Vessel HIN, Vessel RegNo"}},
        // The report links' own handlers write these rows.
        {&TdtmOffense::tblRMSLinkedReports,
         &TOffenseTransEvents::evTransRmsLinkedRpts,
         0,
         {"{ReportNum}", "{UniqueKey}", "{LinkToReportNum}"},
         {"{ReportNum}", "{UniqueKey}", "{LinkToReportNum}",
          "UserName,UserPerNo\rUser,\"User Per. #\"", "\"{UserName}\",{UserPerNo}"}},
        // Links and weapons: a key and the stamp; no rule marks their events.
        {&TdtmOffense::tblOffPerXref, nullptr, LinkRules, {}, {}},
        {&TdtmOffense::tblOffPerChargeXref, nullptr, LinkRules, {}, {}},
        {&TdtmOffense::tblOff_Weapon, nullptr, LinkRules, {}, {}},
        {&TdtmOffense::tblOff_WeaponXref, nullptr, LinkRules, {}, {}},
        {&TdtmOffense::tblOffPerWeaponXref, nullptr, rrRefreshHeader, {}, {}},
        {&TdtmOffense::tblOffChargeWeaponXref, nullptr, rrRefreshHeader, {}, {}},
        {&TdtmOffense::tblOffBusChargeXref,
         &TOffenseTransEvents::evTransOffBusChargeXref,
         LinkRules | rrStampOnDelete,
         {},
         {"{UNIQUEKEY}", "", "", "BUSINESSID,CHARGEID\rBusiness,Charge"}},
    };
    return rules;
}

const TRowRules* RulesOf(TdtmOffense& m, const db::DataSet& dataSet) {
    for (const TRowRules& r : RowRules())
        if (&(m.*r.dataSet) == &dataSet) return &r;
    return nullptr;
}

// A value as the log shows it: dates as M/d/yyyy, with the time unless it is
// midnight; Booleans as True/False; NULL empty; fixed-width text without its
// padding.
QString ReadAsText(const db::Field& field) {
    if (field.IsNull()) return {};
    switch (field.DataType()) {
        case db::FieldType::DateTime:
            return DateTimeToStr(field.AsDateTime());
        case db::FieldType::Boolean:
            return field.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        default: {
            QString text = field.AsString();
            while (text.endsWith(u' '))
                text.chop(1);
            return text;
        }
    }
}

// Patterns and column lists are spelled in the code: their fields are found
// by the names as spelled, once per field set.
QString Expand(const char* pattern, const db::DataSet& row) {
    QString result;
    for (const char* at = pattern; *at;) {
        const char* open = std::strchr(at, '{');
        const char* close = open ? std::strchr(open, '}') : nullptr;
        if (!close) {
            result += QLatin1StringView(at);
            break;
        }
        result += QLatin1StringView(at, open);
        const bool integer = open[1] == '#';
        const db::Field& field = row.FieldByName(QLatin1StringView(open + 1 + integer, close));
        result += integer ? QString::number(field.AsInteger()) : ReadAsText(field);
        at = close + 1;
    }
    return result;
}

QString RegularValues(const char* note1, const db::DataSet& row) {
    const char* end = std::strchr(note1, '\r');
    if (!end) end = note1 + std::strlen(note1);
    if (end == note1) return {};
    QString values;
    for (const char* column = note1; column <= end;) {
        const char* comma = std::find(column, end, ',');
        if (!values.isEmpty()) values += u',';
        values += u'"' + ReadAsText(row.FieldByName(QLatin1StringView(column, comma))) + u'"';
        column = comma + 1;
    }
    return values;
}

void FillRow(TtvTransEvent& event, const TAuditFormat& format, const db::DataSet& row,
             bool withNotes) {
    event.sKEY1 = Expand(format.key1, row);
    event.sKEY2 = Expand(format.key2, row);
    event.sKEY3 = Expand(format.key3, row);
    event.sNOTE1 = withNotes ? QString::fromLatin1(format.note1) : QString();
    event.sNOTE2 = !withNotes     ? QString()
                   : format.note2 ? Expand(format.note2, row)
                                  : RegularValues(format.note1, row);
    event.sNOTE3.clear();
}

// The shared event of a desktop with a logged-in user; none otherwise.
TtvTransEvent* EventFor(TdtmOffense& m, EventOf event) {
    if (!event || !m.TransEvents() || m.TvConfigInfo.IsMobile()) return nullptr;
    return &(m.TransEvents()->*event);
}

void Mark(TdtmOffense& m, EventOf event, TtvTransEventType code) {
    if (TtvTransEvent* e = EventFor(m, event)) e->tvEVENT = code;
}

bool Pending(const TtvTransEvent& event) {
    return event.tvEVENT != NoPendingTransEvent;
}

void NewKey(db::DataSet& dataSet) {
    dataSet.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
}

bool Editing(const db::DataSet& dataSet) {
    return dataSet.State() == db::DataSetState::Edit || dataSet.State() == db::DataSetState::Insert;
}

QString Trimmed(const db::Field& field) {
    return field.AsString().trimmed();
}

}  // namespace

void TdtmOffense::DeclareRules() {
    for (db::DataSet* keyed :
         {static_cast<db::DataSet*>(&tblOFF_NARI), static_cast<db::DataSet*>(&tblOFF_USER),
          static_cast<db::DataSet*>(&tblCfgOff), static_cast<db::DataSet*>(&tblOff_Log),
          static_cast<db::DataSet*>(&tblArrest_Log)})
        keyed->AfterInsert = NewKey;

    for (const TRowRules& r : RowRules()) {
        // The report row and the links have handlers of their own.
        TTvMSQuery& dataSet = this->*r.dataSet;
        if (&dataSet == &tblOFFENSE || &dataSet == &tblRMSLinkedReports) continue;
        const EventOf event = r.event;
        const unsigned rules = r.rules;
        dataSet.AfterInsert = [this, event, rules](db::DataSet& d) {
            NewKey(d);
            if (rules & rrReportKey)
                d.FieldByName(QStringLiteral("OffenseReportUniqueFKey"))
                    .SetValue(static_cast<db::SqlDataSet&>(d)
                                  .ParamByName(QStringLiteral("OffenseReportUniqueFKey"))
                                  .Value());
            if (&d == &tblOff_Agencies) {
                d.FieldByName(QStringLiteral("Username")).SetAsString(FUserName);
                d.FieldByName(QStringLiteral("UserPerNo")).SetAsString(FUserPerNo);
                db::Field& offenseNo = d.FieldByName(QStringLiteral("OffenseNo"));
                if (offenseNo.IsNull() && tblOFFENSE.Active())
                    offenseNo.SetValue(tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).Value());
            }
            Mark(*this, event, etAdd);
        };
        if (rules & rrMarkEdits)
            dataSet.AfterEdit = [this, event](db::DataSet&) {
                // A seal or an expunge set by the editor stays the pending event.
                TtvTransEvent* e = EventFor(*this, event);
                if (e && e->tvEVENT != etSeal && e->tvEVENT != etExpunge) e->tvEVENT = etUpdate;
            };
        if (rules & rrKeyBeforePost)
            dataSet.BeforePost = [](db::DataSet& d) {
                if (d.FieldByName(QStringLiteral("UniqueKey")).AsString().isEmpty()) NewKey(d);
            };
        if (rules & rrStampAfterPost)
            // The stamp and the audit row commit with the row, or fail its
            // post; the stamp first, so that its failure leaves the row's
            // event pending for the retry.
            dataSet.OnRowWritten = [this](db::DataSet& d) {
                UpdateLastModifiedDateTime(d);
                WritePostAudit(d);
            };
        if (r.del.key1 || (rules & rrStampOnDelete))
            dataSet.BeforeDelete = [this, rules](db::DataSet& d) {
                WriteDeleteAudit(d);
                if (rules & rrStampOnDelete) UpdateLastModifiedDateTime(d);
            };
        if (rules & rrRefreshHeader)
            dataSet.AfterDelete = [this](db::DataSet&) {
                if (tblOFFENSE.State() == db::DataSetState::Browse) tblOFFENSE.Refresh();
            };
    }

    // An assisting officer's ID names it in the audit trail, and the column
    // has no default: a new row takes the next one inside its post.
    tblOff_Agencies.BeforePost = [this](db::DataSet& d) {
        db::Field& id = d.FieldByName(QStringLiteral("ID"));
        if (id.IsNull())
            id.SetAsInteger(
                DBSelectValue(dbOffense,
                              QStringLiteral("SELECT ISNULL(MAX(ID), 0) + 1 FROM Off_Agencies"), {})
                    .toInt());
    };

    tblOFFENSE.AfterInsert = [this](db::DataSet& d) {
        sOldInvestigatorPerNo.clear();
        NewKey(d);
        Mark(*this, &TOffenseTransEvents::evTransOffense, etAdd);
    };
    tblOFFENSE.AfterEdit = [this](db::DataSet& d) {
        sOldInvestigatorPerNo = Trimmed(d.FieldByName(QStringLiteral("InvAssPerNo"))).toUpper();
    };
    tblOFFENSE.BeforePost = [this](db::DataSet& d) {
        const QString offenseNo = Trimmed(d.FieldByName(QStringLiteral("OffenseNo")));
        if (!TvConfigInfo.IsMobile() && DesktopMailOn()) {
            const QString investigator =
                Trimmed(d.FieldByName(QStringLiteral("InvAssPerNo"))).toUpper();
            if (investigator != sOldInvestigatorPerNo) {
                if (!sOldInvestigatorPerNo.isEmpty())
                    SendDesktop(sOldInvestigatorPerNo, u"Case "_qs + offenseNo + u" reassigned"_qs,
                                0,
                                u"Case "_qs + offenseNo +
                                    u" has been assigned to another investigator."_qs);
                if (!investigator.isEmpty())
                    SendDesktop(investigator, u"Case "_qs + offenseNo + u" assigned to you"_qs, 1,
                                u"You have been assigned as lead investigator of case "_qs +
                                    offenseNo + u"."_qs);
            }
        }
        if (TvConfigInfo.IsMobile()) {
            db::Field& business = d.FieldByName(QStringLiteral("B_BUSINESS"));
            db::Field& link = d.FieldByName(QStringLiteral("B_ECSOBID"));
            if (!business.AsString().isEmpty() && link.AsString().isEmpty())
                link.SetAsString(QStringLiteral("NOLINK"));
            else if (business.AsString().isEmpty() && !link.AsString().isEmpty())
                link.Clear();
        }
        UpdateLastModifiedDateTime(d);
        // The status as stored, not as an editor remembered it.
        db::Field& status = d.FieldByName(QStringLiteral("OffenseStatus"));
        const QString before = status.OldValue().toString();
        const QString after = status.Value().toString();
        statusChangeNote_.clear();
        if (before != after) {
            d.FieldByName(QStringLiteral("OffenseStatusModifiedDateTime")).SetAsDateTime(Now());
            if (d.State() == db::DataSetState::Edit) {
                statusChangeNote_ =
                    u"Offense status changed from "_qs + before + u" to "_qs + after;
                if (TtvTransEvent* e = EventFor(*this, &TOffenseTransEvents::evTransOffense);
                    e && !Pending(*e))
                    e->tvEVENT = etUpdate;
            }
        }
    };
    tblOFFENSE.OnRowWritten = [this](db::DataSet& d) {
        WritePostAudit(d);
        statusChangeNote_.clear();
    };
    tblOFFENSE.BeforeDelete = [this](db::DataSet& d) { WriteDeleteAudit(d); };
    tblOFFENSE.AfterDelete = [this](db::DataSet&) {
        RefreshDataSetKeepPosition(tblOFFENSE);
        if (tblOffenseMain.Active()) RefreshDataSetKeepPosition(tblOffenseMain);
    };
}

void TdtmOffense::WritePostAudit(db::DataSet& DataSet) {
    const TRowRules* rules = RulesOf(*this, DataSet);
    if (!rules || !rules->post.key1) return;
    TtvTransEvent* event = EventFor(*this, rules->event);
    if (!event || !Pending(*event)) return;
    // A person's seal or expunge names no values; a narrative's names the
    // narrative, as its other rows do.
    const bool hidden = event->tvEVENT == etSeal || event->tvEVENT == etExpunge;
    FillRow(*event, rules->post, DataSet,
            !hidden || rules->event != &TOffenseTransEvents::evTransOffPer);
    if (&DataSet == &tblOFFENSE) event->sNOTE3 = statusChangeNote_;
    WriteAudit(DataSet, *event);
    event->tvEVENT = NoPendingTransEvent;
}

// The audit row goes through the audited row's own connection, so that both
// belong to the transaction the row's change is in. One INSERT writes the
// row that appending it to tblOff_Log would, without building the statement
// anew for every row.
void TdtmOffense::WriteAudit(db::DataSet& DataSet, const TtvTransEvent& Event) {
    auto* database =
        dynamic_cast<TTvSQLDatabase*>(static_cast<db::SqlDataSet&>(DataSet).Connection());
    if (!database || database == &dbOffense)
        WriteTransLogByInsert(dbOffense, QStringLiteral("Off_Log"), Event);
    else
        WriteTransLogByInsert(*database, QStringLiteral("Offense..Off_Log"), Event);
}

void TdtmOffense::WriteDeleteAudit(db::DataSet& DataSet) {
    const TRowRules* rules = RulesOf(*this, DataSet);
    if (!rules || !rules->del.key1) return;
    TtvTransEvent* event = EventFor(*this, rules->event);
    if (!event) return;
    event->tvEVENT = etDelete;
    FillRow(*event, rules->del, DataSet, true);
    WriteAudit(DataSet, *event);
    event->tvEVENT = NoPendingTransEvent;
}

void TdtmOffense::LogOffenseDelete(TTvSQLDatabase& Database, const QString& OffenseNo) {
    TtvTransEvent event;
    db::Query report;
    report.SetConnection(&Database);
    report.SetSQL(
        QStringLiteral("SELECT OFFDESC, OCCUR_DATE, OFFREPNAME, OFFREPNO, OFFREPPERNO "
                       "FROM Offense (readuncommitted) WHERE OffenseNo = :OffenseNo"));
    report.ParamByName(QStringLiteral("OffenseNo")).SetValue(OffenseNo);
    report.Open();
    if (!report.IsEmpty()) {
        // One line, and a trailing comma, as the report's delete row always had.
        event.sNOTE1 = QStringLiteral(
            "OFFDESC,OCCUR_DATE,OFFREPNAME,OFFREPNO,OFFREPPERNO \"Offense Desc\",\"Date of "
            "Occurrence\",\"Reporting Officer\",\"Call #\",\"Per. #\"");
        event.sNOTE2 = Expand(
            "\"{OFFDESC}\",\"{OCCUR_DATE}\",\"{OFFREPNAME}\",\"{OFFREPNO}\",\"{OFFREPPERNO}\",",
            report);
    }
    event.sKEY1 = OffenseNo;
    event.sUSER_ID = FUserName;
    event.sUSER_KEY = FUserPerNo;
    event.tvEVENT = etDelete;
    event.sEVENT_TABLE = QStringLiteral("OFFENSE");
    WriteTransLogByInsert(Database, QStringLiteral("Off_Log"), event);
}

QString TdtmOffense::AddDispositionCharges(const QString& DispCode, const QString& OffenseNo,
                                           const QString& OffenseReportUniqueFKey) {
    if (!tblDISPCOD1.Active()) tblDISPCOD1.Open();
    // Codes are fixed-width; the call's may come without the padding.
    if (!tblDISPCOD1.Locate(QStringLiteral("CodeTrim"), DispCode.trimmed())) return {};
    const QString description = Expand("{CODE} {DESCRIPT}", tblDISPCOD1);
    QStringList statutes;
    for (const char* column : {"StatuteNumber1", "StatuteNumber2", "StatuteNumber3"}) {
        const QString statute = tblDISPCOD1.FieldByName(QString::fromLatin1(column)).AsString();
        if (statute.trimmed().isEmpty()) break;
        statutes << statute;
    }
    for (const QString& statute : statutes) {
        tblOFF_AFSS.Append();
        const auto set = [this](const char* name, const QVariant& value) {
            tblOFF_AFSS.FieldByName(QString::fromLatin1(name)).SetValue(value);
        };
        set("OffenseReportUniqueFKey", OffenseReportUniqueFKey);
        set("OFFENSENO", OffenseNo);
        set("OFFENSENOB", OffenseNo);
        set("FSN", statute);
        set("COUNTS", 1);
        for (const char* flag : {"DV", "HC", "GangRelated", "GamblingRelated"})
            set(flag, false);
        tblOFF_AFSS.Post();
    }
    return description;
}

void TdtmOffense::UpdateLastModifiedDateTime(db::DataSet& DataSet) {
    if (FUcrOverride || !tblOFFENSE.Active() || tblOFFENSE.IsEmpty()) return;
    // An edit of the report row takes the stamp with its own post: a row
    // written before it would only stamp the edit, which that post stamps again.
    if (Editing(tblOFFENSE)) {
        if (&DataSet == &tblOFFENSE)
            SetCurrentDateTime(tblOFFENSE, QStringLiteral("SUP_DATE"), QStringLiteral("SUP_TIME"));
        return;
    }
    // A row of another report (an import writing through the module) leaves
    // the open one alone; a row that names no report belongs to it.
    const auto sameReport = [&](const QString& own,
                                QLatin1StringView header) -> std::optional<bool> {
        const db::Field* field = DataSet.FindField(own);
        if (!field) return std::nullopt;
        const QString value = Trimmed(*field);
        if (value.isEmpty()) return std::nullopt;
        return value.compare(Trimmed(tblOFFENSE.FieldByName(header)), Qt::CaseInsensitive) == 0;
    };
    if (&DataSet != &tblOFFENSE) {
        std::optional<bool> same =
            sameReport(QStringLiteral("OffenseReportUniqueFKey"), QLatin1StringView("UNIQUEKEY"));
        if (!same) same = sameReport(QStringLiteral("OFFENSENO"), QLatin1StringView("OFFENSENO"));
        if (same == false) return;
    }
    const QString date = QStringLiteral("SUP_DATE"), time = QStringLiteral("SUP_TIME");
    // The stored stamp decides, not the row read here: a save rolled back
    // after stamping leaves this row holding a stamp the database has not.
    if (StoredStampIsCurrent()) return;
    // A change on another connection holds the site's write lock in its
    // transaction, where the report's own connection could not write: the
    // stamp goes through the change's connection, under the report row's
    // record lock, and commits or fails with the change.
    const auto* changed = dynamic_cast<const db::SqlDataSet*>(&DataSet);
    if (changed && changed->Connection() && changed->Connection() != tblOFFENSE.Connection()) {
        TTvMSQuery report;
        report.SetConnection(changed->Connection());
        report.SetSQL(QStringLiteral(
            "SELECT UNIQUEKEY, SUP_DATE, SUP_TIME FROM Offense..Offense WHERE UNIQUEKEY = :Key"));
        report.ParamByName(QStringLiteral("Key"))
            .SetValue(tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).Value());
        report.Open();
        if (report.IsEmpty()) return;
        report.Edit();
        SetCurrentDateTime(report, date, time);
        if (Editing(report)) report.Post();
        return;
    }
    try {
        tblOFFENSE.Edit();  // reads the stored row again
        SetCurrentDateTime(tblOFFENSE, date, time);
        tblOFFENSE.Post();
    } catch (...) {
        // The change fails with its stamp; the edit must not stay open
        // holding the header's lock.
        if (Editing(tblOFFENSE)) {
            try {
                tblOFFENSE.Cancel();
            } catch (const std::exception&) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

bool TdtmOffense::StoredStampIsCurrent() {
    // Read on the connection, not through a dataset: every post of a report
    // row asks.
    const auto stored = tblOFFENSE.Connection()->Connection().Query(
        QStringLiteral("SELECT SUP_DATE, SUP_TIME FROM Offense WHERE UniqueKey = :Key"),
        {{QStringLiteral("Key"), tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).Value()}});
    if (stored->RowCount() == 0) return false;
    const QVariant date = stored->Value(0, 0);
    const TDateTime now = Now();
    return !date.isNull() && QDateTimeToDateTime(date.toDateTime()) == std::floor(now) &&
           stored->Value(0, 1).toString().trimmed() ==
               FormatDateTime(QStringLiteral("hh:nn"), now);
}

void TdtmOffense::SetCurrentDateTime(db::DataSet& ADataSet, const QString& ADateFieldName,
                                     const QString& ATimeFieldName) {
    const bool editing = Editing(ADataSet);
    // One reading of the clock: a date and a time read apart can straddle midnight.
    const TDateTime now = Now();
    const TDateTime today = std::floor(now);
    const QString time = FormatDateTime(QStringLiteral("hh:nn"), now);
    if (FUcrOverride) return;
    db::Field& date = ADataSet.FieldByName(ADateFieldName);
    const bool dateDiffers = date.IsNull() || date.AsDateTime() != today;
    if (!dateDiffers &&
        (ATimeFieldName.isEmpty() || ADataSet.FieldByName(ATimeFieldName).AsString() == time))
        return;
    if (!editing) ADataSet.Edit();
    date.SetAsDateTime(today);
    if (!ATimeFieldName.isEmpty()) ADataSet.FieldByName(ATimeFieldName).SetAsString(time);
    if (!editing) ADataSet.Post();
}
