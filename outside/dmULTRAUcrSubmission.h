#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "offense/utReportEditorHooks.h"
#include "platform/soap/Client.h"

#include <QObject>
#include <memory>

class TdtmSharedINI;

// One submission to the state crime-statistics uploader: the report's XML
// from the database, the post with the agency's credentials from the shared
// settings, and the log row of the answer. One module serves submissions in
// turn: each reads the settings afresh. No transaction spans the post: the
// identifier's row commits before it and the log row after it.
class TdtmULTRAUcrSubmission : public QObject {
    Q_OBJECT

public:
    explicit TdtmULTRAUcrSubmission(QObject* owner = nullptr);
    ~TdtmULTRAUcrSubmission() override;

    // The agency's map rows to the state system; one row also needs the
    // agency's UseNIBRS, else it raises the configuration text.
    bool AgencyUsesULTRAUcrSystem(const QString& AAgencyKey);
    // Whether the report has a submission identifier, which it then holds.
    bool ReportWasSubmittedBefore(const QString& AReportKey);
    // True when the service accepted; the answer's message, or the reason of
    // a refusal before the post, stands in ResponseMessageList. A failed or
    // empty call raises and writes no log row.
    bool Submit(TUltraUcrSubmission& ASubmission);
    // Whether a module made now would connect where this one does: the same
    // site file, drive table and ConnectLib rows of the databases it opened.
    bool ConnectsAsConfigured();

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbRMS;
    TTvSQLDatabase dbCFG;
    TTvMSQuery qryAgencyUseULTRAUcrSystem;
    TTvMSQuery qryVerifyIfReportWasSubmittedBefore;
    TTvMSQuery qryInsert_NIBRS_SubmissionID;
    TTvMSQuery qryGetULTRAReportXML;
    TTvMSQuery qryInsert_NIBRS_SubmissionLog;
    soap::Client HTTPRIOUcr;

private:
    void HTTPRIOUcrBeforePost(soap::Timeouts& ATimeouts);
    QString GenerateReportXML(const TUltraUcrSubmission& ASubmission);
    void LogAnswer(const TUltraUcrSubmission& ASubmission, const QString& AResponse,
                   bool ASuccessful);

    std::unique_ptr<TdtmSharedINI> settings_;
    quint64 drives_;  // the drive table's generation when made
    QString FSubmissionID;
    QString FGeneratedXML;
    QString FUserName;
    QString FPassword;
    QString FServiceURL;
};

// The group of the submission's shared settings.
inline const QString UltraUcrSettingsGroup = QStringLiteral("RMS_AlabamaUltraUcr");

// An answer is "identifier, status, text": a success when the status between
// the first two commas is OK in any letter case.
bool UltraUcrAnswerSucceeded(const QString& AAnswer);
// The text after the second comma without its leading blanks; the whole
// answer when it has fewer than two commas.
QString UltraUcrAnswerMessage(const QString& AAnswer);
