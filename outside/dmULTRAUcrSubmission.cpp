/*
 * Sends crime reports to the state service and records what it answers. Submit reads the address
 * and credentials from the shared settings, finds or makes the report's submission id, has the
 * database generate the XML, posts it through HTTPRIOUcr and logs the answer. The id and the XML
 * travel between these steps in FSubmissionID and FGeneratedXML, so the order of the steps
 * matters. ConnectsAsConfigured tells whether the module still matches the current configuration.
 */
#include "outside/dmULTRAUcrSubmission.h"

#include "foundation/dmSharedINI.h"
#include "foundation/utDataRoutines.h"
#include "outside/Uploader.h"
#include "platform/core/DateTime.h"
#include "platform/os/DriveTable.h"

#include <QScopeGuard>
#include <QUuid>

namespace {

// The state system's fixed key in CfgUCRSystem.
const QString StateSystemKey = QStringLiteral("2os9XpV5X6RRaVdTnPpRRg");

}  // namespace

// Raises when RegisterUploaderSoap has not run, since the client takes the registered interface.
// The drive table's generation is kept as the mark that ConnectsAsConfigured compares.
TdtmULTRAUcrSubmission::TdtmULTRAUcrSubmission(QObject* owner)
    : QObject(owner),
      HTTPRIOUcr(UploaderSoapInterface(), QUrl()),
      settings_(std::make_unique<TdtmSharedINI>()),
      drives_(os::DriveTable::Generation()) {
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    const struct {
        TTvSQLDatabase& database;
        const char* name;
        const char* program;
    } databases[] = {{dbRMS, "dbRMS", "RMS"}, {dbCFG, "dbCFG", "CFG"}};
    for (const auto& d : databases) {
        d.database.setObjectName(QString::fromLatin1(d.name));
        d.database.SetTvConfigInfo(&TvConfigInfo);
        d.database.SetProgramName(QString::fromLatin1(d.program));
    }
    // The agency query runs on dbCFG and the other four on dbRMS. The methods set parameters by
    // the names written in this SQL, so change both together.
    const struct {
        TTvMSQuery& query;
        const char* name;
        TTvSQLDatabase& database;
        const char* sql;
    } queries[] = {
        {qryAgencyUseULTRAUcrSystem, "qryAgencyUseULTRAUcrSystem", dbCFG,
         "SELECT Count(FK_UCRSystem) as 'Count'\n"
         "from CFG..CfgAgencyUCRSystemMap\n"
         "where FK_Agency = :AgencyUniqueKey and FK_UCRSystem = :UltraUCRUniqueKey"},
        {qryVerifyIfReportWasSubmittedBefore, "qryVerifyIfReportWasSubmittedBefore", dbRMS,
         "select ReportFkey, SubmissionID from NIBRS_SubmissionID where ReportFkey = "
         ":ReportFkey"},
        {qryInsert_NIBRS_SubmissionID, "qryInsert_NIBRS_SubmissionID", dbRMS,
         "insert into NIBRS_SubmissionID (UniqueKey, ReportFKey, SubmissionID) values "
         "(tvadmin.dbo.fntv_GetUniqueID(NEWID()), :ReportFKey, :SubmissionID)"},
        {qryGetULTRAReportXML, "qryGetULTRAReportXML", dbRMS,
         "select dbo.fntv_ULTRA_XML_GenerateReport  (:Action, :ReportType, :SubmissionID) as "
         "'UltraUCRXML'"},
        {qryInsert_NIBRS_SubmissionLog, "qryInsert_NIBRS_SubmissionLog", dbRMS,
         "insert into NIBRS_SubmissionLog (UniqueKey, ReportKey, SubmissionID, ReportOrvNumber, "
         "Message, Response, Successful, EntryDateTime) values "
         "(tvadmin.dbo.fntv_GetUniqueID(NEWID()), :ReportKey, :SubmissionID, :ReportOrvNumber, "
         ":Message, :Response, :Successful, :EntryDateTime)"},
    };
    for (const auto& q : queries) {
        q.query.setObjectName(QString::fromLatin1(q.name));
        q.query.SetConnection(&q.database);
        q.query.SetSQL(QString::fromLatin1(q.sql));
        q.query.Loaded();
    }
    HTTPRIOUcr.SetBeforePost([this](soap::Timeouts& timeouts) { HTTPRIOUcrBeforePost(timeouts); });
}

TdtmULTRAUcrSubmission::~TdtmULTRAUcrSubmission() = default;

bool TdtmULTRAUcrSubmission::ConnectsAsConfigured() {
    if (os::DriveTable::Generation() != drives_) return false;
    try {
        const TTvConfigInfo now;
        if (now.TervalaIni() != TvConfigInfo.TervalaIni() ||
            now.ConnectionString() != TvConfigInfo.ConnectionString())
            return false;
        // A database not yet connected has no connection string in use that could be out of date,
        // so it is passed over. The settings module's database counts too, as Submit depends on
        // settings_.
        for (TTvSQLDatabase* database : {&dbRMS, &dbCFG, &settings_->dbCFG})
            if (database->Connected() && TvConfigInfo.GetConnectString(database->ProgramName()) !=
                                             database->ConnectionString())
                return false;
    } catch (const std::exception&) {
        return false;  // a module made now says why
    }
    return true;
}

bool TdtmULTRAUcrSubmission::AgencyUsesULTRAUcrSystem(const QString& AAgencyKey) {
    TTvMSQuery& count = qryAgencyUseULTRAUcrSystem;
    count.Close();
    count.ParamByName(QStringLiteral("AgencyUniqueKey")).SetValue(AAgencyKey);
    count.ParamByName(QStringLiteral("UltraUCRUniqueKey")).SetValue(StateSystemKey);
    count.Open();
    const int mappings = count.FieldByName(QStringLiteral("Count")).AsInteger();
    count.Close();
    // No mapping answers false, and two or more answer true at once; exactly one goes on to the
    // UseNIBRS check below.
    if (mappings != 1) return mappings > 0;
    // IsNull makes an unset UseNIBRS count as off, and an agency without a row also counts 0, so
    // both cases raise.
    const int enabled =
        DBSelectValue(dbCFG,
                      QStringLiteral("SELECT Count(UniqueKey) FROM CFG..CFGAGNCY Agency WHERE "
                                     "IsNull(Agency.UseNIBRS, 0) = 1 AND  UniqueKey = :UniqueKey "),
                      {AAgencyKey})
            .toInt();
    if (enabled == 0)
        throw Exception(QStringLiteral("The system is not properly configurated for ULTRA "
                                       "reporting. The UseNIBRS setting is turned off.\n\rPlease "
                                       "notify the System Administrator."));
    return true;
}

bool TdtmULTRAUcrSubmission::ReportWasSubmittedBefore(const QString& AReportKey) {
    TTvMSQuery& query = qryVerifyIfReportWasSubmittedBefore;
    query.Close();
    query.ParamByName(QStringLiteral("ReportFkey")).SetValue(AReportKey);
    query.Open();
    const bool submitted = !query.IsEmpty();
    // Besides the answer, the stored id is left in FSubmissionID, or the member is emptied, so
    // that an id from an earlier report cannot carry over into this one.
    FSubmissionID =
        submitted ? query.FieldByName(QStringLiteral("SubmissionID")).AsString() : QString();
    query.Close();
    return submitted;
}

bool TdtmULTRAUcrSubmission::Submit(TUltraUcrSubmission& ASubmission) {
    FServiceURL = settings_->GetStringValue(UltraUcrSettingsGroup, QStringLiteral("WebServiceURL"),
                                            QString());
    FUserName = settings_->GetStringValue(UltraUcrSettingsGroup,
                                          QStringLiteral("WebServiceUsername"), QString());
    FPassword = settings_->GetStringValue(UltraUcrSettingsGroup,
                                          QStringLiteral("WebServicePassword"), QString());
    // A blank URL stops here because GetUploaderSoap would take an empty one to mean its default
    // address.
    if (FServiceURL.trimmed().isEmpty()) {
        ASubmission.ResponseMessageList
            << QStringLiteral("NBIRS Web Service URL has not been configured, Pease Contact you "
                              "IT Administrator");
        return false;
    }

    FGeneratedXML.clear();
    // Runs on every way out from here on, exceptions included: it hands the XML to the caller and
    // closes the query that GenerateReportXML leaves open. FGeneratedXML is cleared first so that
    // an early failure does not return the previous report's XML.
    const auto finished = qScopeGuard([&] {
        ASubmission.GeneratedUltraXML = FGeneratedXML;
        qryGetULTRAReportXML.Close();
    });
    const bool submittedBefore = ReportWasSubmittedBefore(ASubmission.ReportUniqueKey);
    // A new id is stored before anything is posted. If the post then fails, the next try finds the
    // row and reuses the id instead of making a second one.
    if (ASubmission.SubmissionActionType == TSubmissionActionType::atAddReport &&
        !submittedBefore) {
        FSubmissionID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        qryInsert_NIBRS_SubmissionID.ParamByName(QStringLiteral("ReportFKey"))
            .SetValue(ASubmission.ReportUniqueKey);
        qryInsert_NIBRS_SubmissionID.ParamByName(QStringLiteral("SubmissionID"))
            .SetValue(FSubmissionID);
        qryInsert_NIBRS_SubmissionID.ExecSQL();
    }
    FGeneratedXML = GenerateReportXML(ASubmission);
    // Nothing has been posted yet, so this exit writes no log row.
    if (FGeneratedXML.trimmed().isEmpty()) {
        ASubmission.ResponseMessageList
            << QStringLiteral("Unable to Generate Report XML for submisssion");
        return false;
    }

    // The module's own client is passed in, so the 50000 ms time-outs of GetUploaderSoap do not
    // apply. False means the configured URL is posted to directly rather than read as a WSDL.
    const QStringList answers =
        GetUploaderSoap(false, FServiceURL, &HTTPRIOUcr)
            ->UploadXMLReport(FGeneratedXML, FUserName, FPassword);
    if (answers.isEmpty())
        throw Exception(QStringLiteral("UploadXMLReport at %1 failed: the answer holds no lines")
                            .arg(HTTPRIOUcr.Address().toString(QUrl::RemoveUserInfo)));
    const QString answer = answers.first();
    const bool successful = UltraUcrAnswerSucceeded(answer);
    // Refused answers are logged as well as accepted ones. The insert follows the post, so an
    // exception from it does not mean that the service received nothing.
    LogAnswer(ASubmission, answer, successful);
    ASubmission.ResponseMessageList << UltraUcrAnswerMessage(answer);
    return successful;
}

// Reads FSubmissionID, so the id must be settled first. A delete is sent as 0 and any other action
// as 1; an offense report as 0 and any other type as 1.
QString TdtmULTRAUcrSubmission::GenerateReportXML(const TUltraUcrSubmission& ASubmission) {
    TTvMSQuery& query = qryGetULTRAReportXML;
    query.Close();
    query.ParamByName(QStringLiteral("Action"))
        .SetValue(ASubmission.SubmissionActionType == TSubmissionActionType::atDeleteReport ? 0
                                                                                           : 1);
    query.ParamByName(QStringLiteral("ReportType"))
        .SetValue(ASubmission.SubmissionReportType == TSubmissionReportType::rtOffenseReport ? 0
                                                                                            : 1);
    query.ParamByName(QStringLiteral("SubmissionID")).SetValue(FSubmissionID);
    query.Open();
    return query.FieldByName(QStringLiteral("UltraUCRXML")).AsString();
}

// Takes the id and the XML from the members, so it has to follow GenerateReportXML within the same
// submission.
void TdtmULTRAUcrSubmission::LogAnswer(const TUltraUcrSubmission& ASubmission,
                                       const QString& AResponse, bool ASuccessful) {
    TTvMSQuery& log = qryInsert_NIBRS_SubmissionLog;
    const std::pair<const char*, QVariant> values[] = {
        {"ReportKey", ASubmission.ReportUniqueKey},
        {"SubmissionID", FSubmissionID},
        {"ReportOrvNumber", ASubmission.ReportOrvNumber},
        {"Message", FGeneratedXML},
        {"Response", AResponse},
        {"Successful", ASuccessful},
        {"EntryDateTime", DateTimeToQDateTime(Now())}};
    for (const auto& [name, value] : values)
        log.ParamByName(QLatin1String(name)).SetValue(value);
    log.ExecSQL();
}

// The post event: the time-outs as the shared settings hold them now.
void TdtmULTRAUcrSubmission::HTTPRIOUcrBeforePost(soap::Timeouts& ATimeouts) {
    const std::pair<const char*, int*> timeouts[] = {
        {"WebServiceConnectTimeout", &ATimeouts.connectMs},
        {"WebServiceSendTimeout", &ATimeouts.sendMs},
        {"WebServiceReceiveTimeout", &ATimeouts.receiveMs}};
    // Matched to the table above by index: 30 seconds to connect, 240 to send and 240 to receive
    // are the fallbacks.
    const int defaults[] = {30000, 240000, 240000};
    for (size_t i = 0; i < std::size(timeouts); ++i) {
        const QString name = QLatin1String(timeouts[i].first);
        const int value = settings_->GetIntegerValue(UltraUcrSettingsGroup, name, defaults[i]);
        // Zero is let through, while -1 raises with the setting's name and value.
        if (value < 0)
            throw Exception(
                QStringLiteral("The shared setting %1/%2 is not a valid time-out: '%3'.")
                    .arg(UltraUcrSettingsGroup, name, QString::number(value)));
        *timeouts[i].second = value;
    }
}

// The second of at least three comma-separated fields decides: "12, ok ,Stored" succeeds, while
// "12,OK" has two fields and does not.
bool UltraUcrAnswerSucceeded(const QString& AAnswer) {
    const QStringList parts = AAnswer.split(u',');
    return parts.size() >= 3 &&
           parts[1].trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

// Keeps all that follows the second comma, later commas included, without its leading spaces:
// "12,OK,  Stored, 2 warnings" gives "Stored, 2 warnings". An answer with fewer than two commas
// comes back whole.
QString UltraUcrAnswerMessage(const QString& AAnswer) {
    const qsizetype first = AAnswer.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : AAnswer.indexOf(u',', first + 1);
    if (second < 0) return AAnswer;
    QStringView rest = QStringView(AAnswer).mid(second + 1);
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.mid(1);
    return rest.toString();
}
