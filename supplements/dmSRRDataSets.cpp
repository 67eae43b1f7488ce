// The subject-resistance data module's datasets: their statements, the
// events that keep the children on the current report and officer, and the
// opening and closing of them all.
#include "foundation/utDataRoutines.h"
#include "supplements/dmSRR.h"

namespace {

// Parts of a name trimmed and joined by single blanks, the whole trimmed
// after each join, so missing parts leave no doubled or outer blanks.
QString FullNameSql(const char* alias, std::initializer_list<const char*> parts) {
    // Builds the expression from the inside out, one trim around each join. With FNAME ' Ann ',
    // MNAME null and LNAME 'Lee' the steps give 'Ann', then 'Ann ' trimmed back to 'Ann', then
    // 'Ann Lee', and UPPER makes it 'ANN LEE'.
    QString joined;
    for (const char* part : parts) {
        // ISNULL is needed because joining a null with + makes the whole expression null, so one
        // missing part would wipe out the name.
        const QString trimmed =
            QStringLiteral("LTRIM(RTRIM(ISNULL(%1.%2, '')))").arg(QLatin1String(alias),
                                                                 QLatin1String(part));
        joined = joined.isEmpty()
                     ? trimmed
                     : QStringLiteral("LTRIM(RTRIM(%1 + ' ' + %2))").arg(joined, trimmed);
    }
    return QStringLiteral("UPPER(%1)").arg(joined);
}

// A sealed or expunged subject shows the marker as last name and full name
// and none of the eight identifying fields.
const QString Sealed = QStringLiteral("ISNULL(SRR.SubjectSealMarker, '') <> ''");

// Hidden("SSN", "SubjectSSN") gives CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL
// ELSE P.SSN END AS SubjectSSN. A null or blank marker counts as not sealed, and the column keeps
// its name either way.
QString Hidden(const char* column, const char* name) {
    return QStringLiteral("CASE WHEN %1 THEN NULL ELSE P.%2 END AS %3")
        .arg(Sealed, QLatin1String(column), QLatin1String(name));
}

// The places are filled in one call: %1 is the seal test, used twice, %2 to %9 are the hidden
// columns in the order of the arguments, %10 is the full name. A column added in the middle shifts
// the numbers of those after it. The outer joins keep the report's row when its offense, person or
// ethnicity code is not found.
QString ReportSql() {
    return QStringLiteral(
               "SELECT SRR.*, O.OFFDESC AS OffenseDesc,\n"
               "  CASE WHEN %1 THEN SRR.SubjectSealMarker ELSE P.LNAME END AS SubjectLName,\n"
               "  %2, %3, %4,\n"
               "  P.ECSOID AS SubjectMNINo, %5, P.RACE AS SubjectRace,\n"
               "  P.ETHNICITY AS SubjectEthnicity, P.SEX AS SubjectSex, %6, %7,\n"
               "  P.HEIGHT AS SubjectHeight, P.WEIGHT AS SubjectWeight, P.EYES AS SubjectEyes,\n"
               "  P.HAIR AS SubjectHair, %8, %9,\n"
               "  CASE WHEN %1 THEN SRR.SubjectSealMarker ELSE %10 END AS SubjectFullName,\n"
               "  E.LongDescr AS SubjectEthnicityDesc\n"
               "FROM SRR_SubjectResistance SRR WITH (NOLOCK)\n"
               "  LEFT OUTER JOIN Offense..Offense O ON O.UniqueKey = SRR.OffenseReportUniqueFKey\n"
               "  LEFT OUTER JOIN Offense..Off_Per P ON P.UniqueKey = "
               "SRR.OffenseReportPersonUniqueFKey\n"
               "  LEFT OUTER JOIN CFG..CfgChoices E ON E.ChoiceID = P.ETHNICITY\n"
               "WHERE SRR.UniqueKey = :UniqueKey")
        .arg(Sealed, Hidden("FNAME", "SubjectFName"), Hidden("MNAME", "SubjectMName"),
             Hidden("TITLE", "SubjectTitle"), Hidden("SSN", "SubjectSSN"),
             Hidden("DOB", "SubjectDOB"), Hidden("APPROX_AGE", "SubjectAge"),
             Hidden("BIRTHPLACE", "SubjectBirthplace"), Hidden("NATION", "SubjectNation"),
             FullNameSql("P", {"FNAME", "MNAME", "LNAME", "TITLE"}));
}

void Define(TTvMSQuery& q, const char* name, TTvSQLDatabase& connection, const QString& sql) {
    q.setObjectName(QString::fromLatin1(name));
    q.SetConnection(&connection);
    q.SetSQL(sql);
    q.Loaded();
}

}  // namespace

// Statements first, events after. ReportKey, EmployeeKey and PersonKey are the names by which the
// scroll handlers below bind their values, so a parameter renamed here must be renamed there too.
void TdtmSRR::CreateReportDataSets() {
    const auto define = [this](TTvMSQuery& q, const char* name, const char* sql) {
        Define(q, name, dbSRR, QString::fromLatin1(sql));
    };
    Define(qrySRR, "qrySRR", dbSRR, ReportSql());
    // UniqueKey settles the order of officers with the same name, so a re-read lists them the same
    // way.
    define(qryEmployees, "qryEmployees",
           "SELECT E.*, C.Description AS ExtentOfInjuryText\n"
           "FROM SRR_Employees E WITH (NOLOCK)\n"
           "  LEFT OUTER JOIN CFG..CfgSubjectResistanceChoices C ON C.UniqueKey = "
           "E.ExtentOfInjury\n"
           "WHERE E.FKReport = :ReportKey\n"
           "ORDER BY E.Name, E.UniqueKey");
    // A null Effective fails the = 1 test and so reads 'No'.
    define(qryControlMeasures, "qryControlMeasures",
           "SELECT M.*, C.Description,\n"
           "  CASE WHEN M.Effective = 1 THEN 'Yes' ELSE 'No' END AS EffectiveText\n"
           "FROM SRR_ControlMeasures M WITH (NOLOCK)\n"
           "  LEFT OUTER JOIN CFG..CfgSubjectResistanceChoices C ON C.UniqueKey = M.ControlType\n"
           "WHERE M.FKEmployee = :EmployeeKey\n"
           "ORDER BY C.Description, M.UniqueKey");
    // Subject and officer injuries share SRR_Injuries and are told apart by FKPerson alone:
    // qrySRRAfterScroll passes the report's key for the subject's rows, while qryEmployeeInjuries
    // gets the officer's key.
    define(qrySubjectInjuries, "qrySubjectInjuries",
           "SELECT * FROM SRR_Injuries WITH (NOLOCK) WHERE FKPerson = :PersonKey");
    define(qryEmployeeInjuries, "qryEmployeeInjuries",
           "SELECT * FROM SRR_Injuries WITH (NOLOCK) WHERE FKPerson = :EmployeeKey");
    define(qryResistanceEncountered, "qryResistanceEncountered",
           "SELECT * FROM SRR_Resistance WITH (NOLOCK) WHERE FKPerson = :EmployeeKey");
    define(qryWitnesses, "qryWitnesses",
           "SELECT W.*, R.DESCRIPT AS RaceDescript, G.DESCRIPT AS SexDescript,\n"
           "  Cfg.dbo.JustTheDate(W.DateTime) AS DateOnly\n"
           "FROM SRR_Witness W WITH (NOLOCK)\n"
           "  LEFT OUTER JOIN CFG..CFGRACE R ON R.CODE = W.Race\n"
           "  LEFT OUTER JOIN CFG..CFGGEND G ON G.CODE = W.Sex\n"
           "WHERE W.FKReport = :ReportKey\n"
           "ORDER BY W.Name, W.UniqueKey");
    define(qryNarratives, "qryNarratives",
           "SELECT N.*, Cfg.dbo.JustTheDate(N.DateAdded) AS DateAddedText\n"
           "FROM SRR_Narrative N WITH (NOLOCK)\n"
           "WHERE N.FKReport = :ReportKey\n"
           "ORDER BY N.DateAdded, N.RptOffName");
    // TOP 0 brings the columns of SRR_Log without its rows, so opening this dataset does not read
    // the log.
    define(tblOff_Log, "tblOff_Log", "SELECT TOP 0 * FROM SRR_Log");
    // Offers the persons of the offense report who have no resistance report on it yet: with
    // persons A, B and C and a report on B, the list holds A and C. It runs on dbOffense, so the
    // resistance table is named with its database, RMS.
    Define(qryOffenseSubjects, "qryOffenseSubjects", dbOffense,
           QStringLiteral(
               "SELECT P.ECSOID, P.LNAME, P.FNAME, P.MNAME, P.TITLE, T.Description AS CODE,\n"
               "  P.DOB, P.APPROX_AGE, P.RACE, P.SEX, P.HEIGHT, P.WEIGHT, P.HAIR, P.EYES, P.SSN,\n"
               "  P.ETHNICITY, P.BIRTHPLACE, P.NATION, %1 AS FULLNAME, P.UniqueKey\n"
               "FROM Off_Per P WITH (NOLOCK)\n"
               "  LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType T ON T.Code = P.CODE\n"
               "WHERE P.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
               "  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_SubjectResistance S WITH (NOLOCK)\n"
               "    WHERE S.OffenseReportUniqueFKey = P.OffenseReportUniqueFKey\n"
               "      AND S.OffenseReportPersonUniqueFKey = P.UniqueKey)\n"
               "ORDER BY P.LNAME, ISNULL(P.FNAME, ''), P.ECSOID")
               .arg(FullNameSql("P", {"FNAME", "MNAME", "LNAME", "TITLE"})));
    qryOffenseSubjects.SetReadOnly(true);

    // A scroll of the report reopens the report's children, and a scroll of the officers reopens
    // the lists of the current officer.
    qrySRR.AfterScroll = [this](db::DataSet& d) { qrySRRAfterScroll(d); };
    qryEmployees.AfterScroll = [this](db::DataSet& d) { qryEmployeesAfterScroll(d); };
    // No officer left: the officer's lists show nothing.
    qryEmployees.AfterOpen = [this](db::DataSet& d) {
        if (d.IsEmpty()) qryEmployeesAfterScroll(d);
    };
    qryEmployees.AfterPost = [this](db::DataSet& d) { qryEmployeesAfterPost(d); };
    // qryNarratives is not in this list because it gets a handler of its own below; a second
    // assignment to BeforePost replaces the first.
    for (TTvMSQuery* q : {&qrySRR, &qryEmployees, &qryControlMeasures, &qryWitnesses,
                          &qrySubjectInjuries, &qryEmployeeInjuries, &qryResistanceEncountered})
        q->BeforePost = [this](db::DataSet& d) { qryBeforePost(d); };
    qryNarratives.BeforePost = [this](db::DataSet& d) { qryNarrativesBeforePost(d); };
    for (TTvMSQuery* q : {&qrySubjectInjuries, &qryEmployeeInjuries, &qryResistanceEncountered})
        q->BeforeDelete = [this](db::DataSet& d) { qryBeforeDelete(d); };
}

void TdtmSRR::CreateCodeDataSets() {
    // The seven lists made with this come from one table, told apart by Category. The call for
    // qryMeasure, with 2 and true, selects UniqueKey, Description, Include and SupplementalData
    // where Category = 2. Include is read as a column and not tested, so a reader of the list has
    // to look at it.
    const auto code = [this](TTvMSQuery& q, const char* name, int category, bool supplemental) {
        Define(q, name, dbCfg,
               QStringLiteral("SELECT UniqueKey, Description, Include%1\n"
                              "FROM CfgSubjectResistanceChoices WITH (NOLOCK)\n"
                              "WHERE Category = %2\n"
                              "ORDER BY Description, UniqueKey")
                   .arg(supplemental ? QStringLiteral(", SupplementalData") : QString())
                   .arg(category));
        q.SetReadOnly(true);
    };
    code(qryResistanceType, "qryResistanceType", 1, false);
    code(qryMeasure, "qryMeasure", 2, true);
    code(qryResistanceLocation, "qryResistanceLocation", 3, false);
    code(qryInjuryLocation, "qryInjuryLocation", 4, false);
    code(qryLocationType, "qryLocationType", 5, false);
    code(qryInjuryType, "qryInjuryType", 6, true);
    code(qryActionReason, "qryActionReason", 7, false);
    // Unlike the lists above, this one tests Include in the statement itself, so rows without it
    // never arrive.
    Define(qryEthnicity, "qryEthnicity", dbCfg,
           QStringLiteral("SELECT UniqueKey, LongDescr FROM CfgChoices WITH (NOLOCK)\n"
                          "WHERE GroupID = 39 AND Include = 1\n"
                          "ORDER BY LongDescr, UniqueKey"));
    qryEthnicity.SetReadOnly(true);
}

void TdtmSRR::OpenCfgTables() {
    for (TTvMSQuery* q : {&qryResistanceLocation, &qryResistanceType, &qryMeasure,
                          &qryInjuryLocation, &qryLocationType, &qryInjuryType, &qryActionReason,
                          &qryEthnicity}) {
        q->SetFiltered(false);
        if (q->Active())
            RefreshDataSetKeepPosition(*q);
        else
            q->Open();
    }
}

void TdtmSRR::CloseTables() {
    for (TTvMSQuery* q :
         {&qrySRR, &qryEmployees, &qryControlMeasures, &qrySubjectInjuries, &qryEmployeeInjuries,
          &qryResistanceEncountered, &qryWitnesses, &qryNarratives, &qryResistanceType,
          &qryMeasure, &qryResistanceLocation, &qryInjuryLocation, &qryLocationType,
          &qryInjuryType, &qryActionReason, &qryEthnicity, &qryOffenseSubjects})
        q->Close();
}

// The officers are reopened first because the officer's key is read from their current row
// afterwards. qryControlMeasures is not reopened here; that is left to the officers' own events.
void TdtmSRR::qrySRRAfterScroll(db::DataSet&) {
    const QString report = ReportKey();
    ReopenDataSetsWithParams({&qryEmployees, &qryWitnesses, &qryNarratives}, QStringLiteral("ReportKey"),
                             report);
    ReopenDataSetWithParams(qrySubjectInjuries, QStringLiteral("PersonKey"), report);
    // A report without officers gives an empty key, and the lists are still reopened with it, so
    // the rows of the previous report's officer do not stay.
    const QString officer =
        qryEmployees.IsEmpty() ? QString()
                               : qryEmployees.FieldByName(QStringLiteral("UniqueKey")).AsString();
    ReopenDataSetsWithParams({&qryEmployeeInjuries, &qryResistanceEncountered},
                             QStringLiteral("EmployeeKey"), officer);
}

// Also called by the officers' AfterOpen when there is no row, hence the test before the key is
// read.
void TdtmSRR::qryEmployeesAfterScroll(db::DataSet& DataSet) {
    const QString officer =
        DataSet.IsEmpty() ? QString() : DataSet.FieldByName(QStringLiteral("UniqueKey")).AsString();
    ReopenDataSetsWithParams({&qryControlMeasures, &qryEmployeeInjuries, &qryResistanceEncountered},
                             QStringLiteral("EmployeeKey"), officer);
}

void TdtmSRR::qryEmployeesAfterPost(db::DataSet&) {
    // The extent-of-injury text follows a changed code; the re-read posts
    // nothing, so it cannot come back here.
    if (refreshingEmployees_) return;
    // Raised only around the re-read and lowered on both ways out: left up after a failure, it
    // would stop later posts from refreshing the officers.
    refreshingEmployees_ = true;
    try {
        RefreshDataSetKeepPosition(qryEmployees);
    } catch (...) {
        refreshingEmployees_ = false;
        throw;
    }
    refreshingEmployees_ = false;
}
