// Report access, approval status, narratives and the domestic-violence
// supplement (OFFENSE).

#include "server/ObjectKit.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/StrUtils.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// A report without a CaseRestrictedAccess row is open to everyone; a
// restricted one only to its lead investigator, its reporting officer and the
// persons of its team.
bool PersonHasOffenseAccess(db::Connection& connection, const QVariant& offenseNo,
                            const QVariant& perNo) {
    // Kept as a named set and copied for the call, as is the pair further down, which two queries
    // need.
    const db::Parameters report = {{QStringLiteral("OffenseNo"), offenseNo}};
    const auto restricted = connection.Query(
        QStringLiteral("SELECT UniqueKey FROM CaseRestrictedAccess "
                       "WHERE OffenseNumber = :OffenseNo OR CaseNumber = :OffenseNo"),
        db::Parameters(report));
    // This comes before the check of the person, so an unrestricted report is open even when no
    // person number is given.
    if (restricted->RowCount() == 0) return true;
    const QString person = perNo.toString().trimmed();
    // Without a person number nobody can be matched, and a restricted report stays closed.
    if (person.isEmpty()) return false;
    const db::Parameters both = {{QStringLiteral("OffenseNo"), offenseNo},
                                 {QStringLiteral("PerNo"), person}};
    // One match is enough, and the team is queried only when the person is neither the
    // investigator nor the officer on the report itself. PerNo is compared in its trimmed form in
    // both queries.
    return !SelectValue(
                connection,
                QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFENSENO = :OffenseNo AND "
                               "(INVASSPERNO = :PerNo OR OFFREPPERNO = :PerNo)"),
                db::Parameters(both))
                .isNull() ||
           !SelectValue(
                connection,
                QStringLiteral("SELECT PerNo FROM CaseInvTeam WHERE CaseNumber = :OffenseNo "
                               "AND PerNo = :PerNo"),
                db::Parameters(both))
                .isNull();
}

// 2 approved (SUPAPPROVE "X"), 1 finished by its officer, else 0.
int ReportApprovalStatus(db::Connection& connection, const QVariant& offenseNo) {
    // An unknown report gets the same 0 as an unfinished one.
    const auto report = connection.Query(
        QStringLiteral(
            "SELECT SUPAPPROVE, OfficerCompleted FROM Offense WHERE OFFENSENO = :OffenseNo"),
        {{QStringLiteral("OffenseNo"), offenseNo}});
    if (report->RowCount() == 0) return 0;
    // Approval is tested first and wins over the officer's mark, so a report with "X" is 2 even if
    // OfficerCompleted is not set. Padding and letter case of the stored mark do not matter.
    if (report->Value(0, 0).toString().trimmed().compare(u"X", Qt::CaseInsensitive) == 0) return 2;
    return report->Value(0, 1).toBool() ? 1 : 0;
}

// Marks one narrative as approved and stamps it with the approver's name, date and time. The name
// is looked up from the person number within the same transaction as the update. A narrative
// approved earlier is stamped anew.
std::unique_ptr<db::Result> ApproveNarrative(db::Connection& connection, db::Parameters& p) {
    const qint64 approved = WithinTransaction(connection, [&] {
        // The narrative report prints who approved the text and when.
        const QVariant name = SelectValue(
            connection,
            QStringLiteral("SELECT LTRIM(RTRIM(ISNULL(FNAME, '') + ' ' + ISNULL(LNAME, ''))) "
                           "FROM EMPMAST.dbo.EmpMast WHERE PERNO = :PerNo"),
            {{QStringLiteral("PerNo"), p.Value(QStringLiteral("@PerNo"))}});
        // An approver who is not found leaves an empty name and does not stop the approval. The
        // number of rows changed is the only sign of whether the narrative exists.
        return connection.Execute(
            QStringLiteral("UPDATE Off_Nar SET Approved = 1, SUPNAME = :SupName, "
                           "SUPDATE = :SupDate, SUPTIME = :SupTime WHERE UNIQUEKEY = "
                           ":NarrativeKey"),
            {{QStringLiteral("SupName"), name.isNull() ? QVariant(QString()) : name},
             {QStringLiteral("SupDate"), DateTimeToQDateTime(::Date())},
             {QStringLiteral("SupTime"), FormatDateTime(QStringLiteral("hh:nn"), ::Now())},
             {QStringLiteral("NarrativeKey"), p.Value(QStringLiteral("@NarrativeKey"))}});
    });
    // No changed row means that the key matched no narrative; the caller then gets a message and
    // return value 1 instead of an exception.
    const bool found = approved > 0;
    p.Set(QStringLiteral("@ErrorMsg"),
          found ? QString() : QStringLiteral("The narrative to approve no longer exists."),
          db::ParameterDirection::InputOutput);
    SetReturn(p, found ? 0 : 1);
    return nullptr;
}

// The supplement with what its print shows of the report, the agency, both
// persons and the texts of its choices and codes. The columns prefixed "_"
// feed the values derived here and are not handed out.
const QString DVSupplementSql = QStringLiteral(
    "SELECT S.*, O.OFFENSENO AS OffenseNoOfReport, O.OFFDESC, O.OFFREPNAME, O.SUPNAME,\n"
    "  O.CSSNAME, O.REP_DATE AS _RepDate, O.REP_TIME AS _RepTime, O.COMP_DATE AS _CompDate,\n"
    "  O.COMP_TIME AS _CompTime, O.OCCUR_DATE AS _OccurDate,\n"
    "  A.ORG AS _ReportAgency, PA.ORG AS _PrimaryAgency,\n"
    "  %1, %2,\n"
    "  OP.arrest AS Arrest,\n"
    "  CI1.LongDescr AS VictimInjuryText, CM1.LongDescr AS VictimMedicalText,\n"
    "  CI2.LongDescr AS OffenderInjuryText, CM2.LongDescr AS OffenderMedicalText,\n"
    "  CR.LongDescr AS VictimOffenderRelText, CS.LongDescr AS StatementOfRightsText,\n"
    "  %3\n"
    "FROM Off_DVSupplement S\n"
    "  LEFT OUTER JOIN Offense O ON O.OFFENSENO = S.OffenseNo\n"
    "  LEFT OUTER JOIN CFG.dbo.CFGAGNCY A ON A.ORG_ABBREV = :Agency\n"
    "  LEFT OUTER JOIN CFG.dbo.CFGAGNCY PA ON PA.[PRIMARY] = 1\n"
    "  LEFT OUTER JOIN Off_Per VP ON VP.UNIQUEKEY = S.VictimFKey\n"
    "  LEFT OUTER JOIN Off_Per OP ON OP.UNIQUEKEY = S.OffenderFKey\n"
    "  LEFT OUTER JOIN CFG.dbo.CFGRACE VR ON VR.RACE = VP.RACE\n"
    "  LEFT OUTER JOIN CFG.dbo.CFGRACE ORC ON ORC.RACE = OP.RACE\n"
    "  LEFT OUTER JOIN MNI.dbo.MNI VM ON VM.ECSOID = VP.ECSOID\n"
    "  LEFT OUTER JOIN MNI.dbo.MNI OM ON OM.ECSOID = OP.ECSOID\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CI1 ON CI1.ChoiceID = S.VictimInjury\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CM1 ON CM1.ChoiceID = S.VictimMedical\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CI2 ON CI2.ChoiceID = S.OffenderInjury\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CM2 ON CM2.ChoiceID = S.OffenderMedical\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CR ON CR.ChoiceID = S.VictimOffenderRel\n"
    "  LEFT OUTER JOIN CFG.dbo.CfgChoices CS ON CS.ChoiceID = S.StatementOfRights\n"
    "WHERE S.UniqueKey = :SupplementKey");

// A person's columns under its prefix, from the person P and its master name M.
QString PersonColumns(const char* prefix, const char* person, const char* race,
                      const char* master) {
    // Called once per person with different aliases. For "Victim" and "VP" it yields VP.LNAME AS
    // _VictimLName, which GetDVSupplement later reads under that name. DOB, sex, race text and the
    // juvenile flag have no underscore and so reach the caller. Renaming a column here means
    // changing the names put together there as well.
    return QStringLiteral(
               "%2.UNIQUEKEY AS _%1Key, %2.LNAME AS _%1LName, %2.TITLE AS _%1Title,\n"
               "  %2.FNAME AS _%1FName, %2.MNAME AS _%1MName, %2.DOB AS %1DOB,\n"
               "  %2.APPROX_AGE AS _%1ApproxAge, %2.SEX AS %1Sex, %3.DESCRIPT AS %1RaceText,\n"
               "  %4.B_CITY AS _%1BCity, %4.B_STATE AS _%1BState, %4.B_NATION AS _%1BNation,\n"
               "  CFG.dbo.fntv_IsJuvenile2(%2.DOB, O.OCCUR_DATE, GetDate(), %2.CODE) AS "
               "%1IsJuvenile")
        .arg(QLatin1String(prefix), QLatin1String(person), QLatin1String(race),
             QLatin1String(master));
}

// The codes' display texts in their lookup lists.
const struct {
    // A column of Off_DVSupplement holding a stored code; its text is returned under the same name
    // with "Text" added.
    const char* column;
    // The LookupName of the list that explains the code. Numbered columns of one kind share a
    // list.
    const char* list;
} DVSupplementCodes[] = {
    {"HowWasAggressorIdentified01", "OffenseReportHowWasAggressorIdentified"},
    {"AbuseType01", "OffenseReportAbuseType"},
    {"AbuseType02", "OffenseReportAbuseType"},
    {"AbuseType03", "OffenseReportAbuseType"},
    {"PoliceActionAtScene01", "OffenseReportPoliceActionAtScene"},
    {"PoliceActionAtScene02", "OffenseReportPoliceActionAtScene"},
    {"PoliceActionAtScene03", "OffenseReportPoliceActionAtScene"},
    {"ReasonNoArrest01", "OffenseReportReasonNoArrest"},
};

// Builds one subquery for each entry of the table above, such as AbuseType02Text for AbuseType02.
// MIN makes each of them yield exactly one value: a code listed twice cannot break the query or
// double the supplement's row, and an unknown code gives null. The names are placed directly in
// the SQL, which works because they are constants of this code.
QString CodeTextColumns() {
    QStringList columns;
    for (const auto& code : DVSupplementCodes)
        columns << QStringLiteral(
                       "(SELECT MIN(L.DisplayValue) FROM MobileFormsServer.dbo.CfgLookupChoices L "
                       "WHERE L.LookupName = '%2' AND L.StoreValue = S.%1) AS %1Text")
                       .arg(QLatin1String(code.column), QLatin1String(code.list));
    return columns.join(QStringLiteral(",\n  "));
}

// A report's date with its "hh:mm" time; null without the date.
QVariant DateWithTime(const QVariant& date, const QVariant& time) {
    // Only the day is used from this value; a time of day stored with the date is dropped in
    // favour of the separate time column.
    const QDateTime day = DateTimeArgument(date);
    if (!day.isValid()) return {};
    // A missing or unreadable time becomes midnight, so the date is still returned. Callers that
    // need a real time must check the text themselves, as GetDVSupplement does before it computes
    // a duration.
    const QTime at = QTime::fromString(time.toString().trimmed(), QStringLiteral("H:mm"));
    return QDateTime(day.date(), at.isValid() ? at : QTime(0, 0), day.timeSpec());
}

QString Trimmed(const QVariant& value) {
    return value.toString().trimmed();
}

// Reads the supplement with its joined data, then builds a second result that leaves out the
// helper columns and appends the derived ones. An unknown key gives that result with its columns
// but no row, and the return value is still 0.
std::unique_ptr<db::Result> GetDVSupplement(db::Connection& connection, db::Parameters& p) {
    const QVariant key = p.Value(QStringLiteral("@SupplementKey"));
    // The report number is needed before the main query, because the agency to join is derived
    // from it.
    const QString offenseNo = Trimmed(SelectValue(
        connection, QStringLiteral("SELECT OffenseNo FROM Off_DVSupplement WHERE UniqueKey = :Key"),
        {{QStringLiteral("Key"), key}}));
    // The three SQL pieces go in with a single arg call, in the order victim, offender, code
    // texts. The aliases passed here have to be those that the FROM clause defines.
    auto rows = connection.Query(
        DVSupplementSql.arg(PersonColumns("Victim", "VP", "VR", "VM"),
                            PersonColumns("Offender", "OP", "ORC", "OM"), CodeTextColumns()),
        {{QStringLiteral("SupplementKey"), key},
         {QStringLiteral("Agency"), GetReportNumberAgency(offenseNo)}});
    SetReturn(p, 0);
    // The columns to hand out and, in kept, their positions in the query's result. Both lists grow
    // together, so entry n of one belongs to entry n of the other.
    std::vector<db::Column> columns;
    std::vector<int> kept;
    for (int c = 0; c < rows->ColumnCount(); ++c) {
        const db::Column& column = rows->Columns()[c];
        // OffenseNoOfReport would only repeat the OffenseNo that the supplement's own columns
        // already supply.
        if (column.name.startsWith(u'_') || column.name == u"OffenseNoOfReport") continue;
        columns.push_back(column);
        kept.push_back(c);
    }
    // Appends a derived column. The values are later added to each row by position, so the order
    // of these calls must be the order in which the loop below fills the row.
    const auto add = [&](const char* name, db::ValueType type) {
        columns.push_back({QLatin1String(name), type});
    };
    using T = db::ValueType;
    add("AgencyName", T::Text);
    add("ReportedToAgencyDateTime", T::DateTime);
    add("AgencyClearedSceneDateTime", T::DateTime);
    add("CompletedTimeHours", T::Text);
    add("CompletedTimeMinutes", T::Text);
    // Six columns, VictimFullName to OffenderPlaceOfBirth, in the same nesting that the person
    // loop uses for the values.
    for (const char* person : {"Victim", "Offender"}) {
        for (const char* stem : {"FullName", "Age", "PlaceOfBirth"})
            columns.push_back({QLatin1String(person) + QLatin1String(stem), T::Text});
    }
    add("PriorVictimOffenderComplaintsText", T::Text);
    add("PriorRestrainingOrdersText", T::Text);
    auto result = std::make_unique<db::Result>(columns);
    for (qsizetype r = 0; r < rows->RowCount(); ++r) {
        // Reads by name from the original result, where the columns left out above are still
        // available.
        const auto v = [&](const QString& name) { return rows->Value(r, name); };
        std::vector<QVariant> row;
        // The kept columns come first, just as in the column list.
        for (const int c : kept)
            row.push_back(rows->Value(r, c));
        const QString reportAgency = Trimmed(v(QStringLiteral("_ReportAgency")));
        // The agency found by the report number is preferred; the primary agency's name steps in
        // when that one is missing or blank.
        row.emplace_back(reportAgency.isEmpty() ? Trimmed(v(QStringLiteral("_PrimaryAgency")))
                                                : reportAgency);
        const QVariant reported =
            DateWithTime(v(QStringLiteral("_RepDate")), v(QStringLiteral("_RepTime")));
        const QVariant cleared =
            DateWithTime(v(QStringLiteral("_CompDate")), v(QStringLiteral("_CompTime")));
        // Either of these may be null, and its place in the row must be filled all the same.
        row.push_back(reported);
        row.push_back(cleared);
        // The time taken needs both ends, and a time that runs backwards is none.
        const bool timed = !reported.isNull() && !cleared.isNull() &&
                           !Trimmed(v(QStringLiteral("_RepTime"))).isEmpty() &&
                           !Trimmed(v(QStringLiteral("_CompTime"))).isEmpty();
        // -1 stands for "no duration" and leaves both fields below empty. From 9:10 to 11:15 are
        // 125 minutes, given as 2 hours and 5 minutes. The check for blank time texts above
        // matters because DateWithTime would otherwise supply midnight and produce a false
        // duration.
        const qint64 minutes =
            timed ? reported.toDateTime().secsTo(cleared.toDateTime()) / 60 : -1;
        row.emplace_back(minutes >= 0 ? QString::number(minutes / 60) : QString());
        row.emplace_back(minutes >= 0 ? QString::number(minutes % 60) : QString());
        // Ages are those on the day of the occurrence, or on the day of the report when no
        // occurrence date is known, and not those of today.
        const QDateTime occurred = DateTimeArgument(v(QStringLiteral("_OccurDate")));
        const QDate onDate = occurred.isValid() ? occurred.date()
                                                : DateTimeArgument(v(QStringLiteral("_RepDate"))).date();
        // The names must equal the prefixes given to PersonColumns, since the column names are put
        // together from them.
        for (const QString& person : {QStringLiteral("Victim"), QStringLiteral("Offender")}) {
            const auto part = [&](const char* stem) {
                return Trimmed(v(u'_' + person + QLatin1String(stem)));
            };
            // Without a matching person each of the three columns gets an empty text. Skipping
            // them would shift all later values into the wrong columns.
            if (v(u'_' + person + QStringLiteral("Key")).isNull()) {
                row.insert(row.end(), {QString(), QString(), QString()});
                continue;
            }
            // The separators stay even when a part is empty, so a person without a title appears
            // as "Doe, , Jane Ann". The place of birth below is built the same way.
            row.emplace_back(part("LName") + QStringLiteral(", ") + part("Title") +
                             QStringLiteral(", ") + part("FName") + u' ' + part("MName"));
            const QDateTime birth = DateTimeArgument(v(person + QStringLiteral("DOB")));
            // A missing birth date, a missing reference date or a birth after that date gives -1,
            // and then the approximate age recorded for the person is used.
            const int age = AgeOn(birth.date(), onDate);
            row.emplace_back(age >= 0 ? QString::number(age) : part("ApproxAge"));
            row.emplace_back(part("BCity") + QStringLiteral(", ") + part("BState") +
                             QStringLiteral(", ") + part("BNation"));
        }
        // The codes are compared trimmed and in upper case, so " yes" gives "Yes". A missing or
        // other code gives an empty text. The order of the two names must follow that of the last
        // two added columns.
        for (const char* answer : {"PriorVictimOffenderComplaints", "PriorRestrainingOrders"}) {
            const QString code = Trimmed(v(QLatin1String(answer))).toUpper();
            row.emplace_back(code == u"YES"   ? QStringLiteral("Yes")
                             : code == u"NO"  ? QStringLiteral("No")
                             : code == u"UNK" ? QStringLiteral("Unknown")
                                              : QString());
        }
        // By now the row has as many values as there are columns: the kept ones, five for agency
        // and times, six for the persons and two answers.
        result->AddRow(std::move(row));
    }
    return result;
}

// Lists the charges linked to a supplement in the order of FSN. The inner join leaves out a link
// whose charge no longer exists in Off_Afss, and a supplement without charges gives an empty
// result with return value 0.
std::unique_ptr<db::Result> GetDVSuppCharges(db::Connection& connection, db::Parameters& p) {
    auto rows = connection.Query(
        QStringLiteral("SELECT A.FSN, A.FCICCODEV, A.FSDESC FROM Off_DVSuppCharge C\n"
                       "  INNER JOIN Off_Afss A ON A.UNIQUEKEY = C.ChargeFKey\n"
                       "WHERE C.DVSupplementFKey = :SupplementKey ORDER BY A.FSN"),
        {{QStringLiteral("SupplementKey"), p.Value(QStringLiteral("@SupplementKey"))}});
    SetReturn(p, 0);
    return rows;
}

}  // namespace

// Makes the report routines callable by name. The functions are wrapped in small lambdas that
// unpack the parameters, while the procedures already have the signature that Register expects.
void RegisterOffenseObjects() {
    const auto offenseNo = In(QStringLiteral("@OffenseNo"), ValueType::Text, 15);
    // The answer is false only for a restricted report; one that does not exist at all has no
    // restriction row and gives true.
    Register(
        ObjectKind::ScalarFunction, QStringLiteral("fntv_PersonHasOffenseAccess"),
        {Returns(ValueType::Boolean), offenseNo, In(QStringLiteral("@PerNo"), ValueType::Text, 15)},
        [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
            SetReturn(p, PersonHasOffenseAccess(connection, p.Value(QStringLiteral("@OffenseNo")),
                                                p.Value(QStringLiteral("@PerNo"))));
            return nullptr;
        });
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetReportApprovalStatus"),
             {Returns(ValueType::Int32), offenseNo},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 SetReturn(p,
                           ReportApprovalStatus(connection, p.Value(QStringLiteral("@OffenseNo"))));
                 return nullptr;
             });
    // The vehicle's key is passed on as an item key, since ItemEnteredInCIC decides from the
    // entries in CIC_Entry alone.
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_VehicleEnteredInCIC"),
             {Returns(ValueType::Boolean), In(QStringLiteral("@VehicleKey"), ValueType::Text, 22)},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 SetReturn(p, ItemEnteredInCIC(connection, p.Value(QStringLiteral("@VehicleKey"))));
                 return nullptr;
             });
    Register(ObjectKind::Procedure, QStringLiteral("sptv_ApproveNarrative"),
             {Returns(ValueType::Int32), In(QStringLiteral("@PerNo"), ValueType::Text, 15),
              In(QStringLiteral("@NarrativeKey"), ValueType::Text, 22),
              InOut(QStringLiteral("@ErrorMsg"), ValueType::Text, 255)},
             ApproveNarrative);
    // Both supplement procedures take the same key, so a caller can fetch the supplement and its
    // charges with one value.
    const auto supplementKey = In(QStringLiteral("@SupplementKey"), ValueType::Text, 22);
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetOffenseReportDVSupplement"),
             {Returns(ValueType::Int32), supplementKey}, GetDVSupplement);
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetOffenseReportDVSuppCharges"),
             {Returns(ValueType::Int32), supplementKey}, GetDVSuppCharges);
}

}  // namespace server
