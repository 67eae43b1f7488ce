#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "outside/Uploader.h"
#include "outside/utUltraUcrSubmission.h"
#include "platform/db/Connection.h"
#include "platform/soap/Envelope.h"
#include "server/Site.h"
#include "site/UltraUploader.h"
#include "tests/support/HttpServer.h"

#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QXmlStreamReader>
#include <memory>

// One state submission of the report that ReportOpenBench opens, which has
// its identifier already, to the loopback uploader. Timed: the whole
// SubmitUltraUcrReport (settings, identifier, XML, post, log row). Against
// the statements it ran, replayed on one connection of the site, and a bare
// QNetworkAccessManager post of the same envelope whose answer line is read.
// The log rows each run adds are removed untimed, on a connection of their
// own: each side reads anew what the removal changed, as a submission reads
// what other sessions wrote since the last.

namespace {

using bench::ReportSite;

const QString Password = QStringLiteral("bench-only");

struct Uploader {
    std::unique_ptr<test::HttpServer> server;
    std::unique_ptr<site::UltraUploader> uploader;
    std::unique_ptr<db::Connection> rms;
    std::unique_ptr<db::Connection> replay;  // the floor's

    Uploader() {
        RegisterUploaderSoap();
        server = std::make_unique<test::HttpServer>();
        uploader = std::make_unique<site::UltraUploader>(*server);
        uploader->Script({.answer = QStringLiteral("BENCH, OK, Report accepted")});
        const server::SiteFolder site(ReportSite::Instance().Root());
        rms = site.Connect(QStringLiteral("RMS"));
        replay = site.Connect(QStringLiteral("RMS"));
        const std::pair<const char*, QString> settings[] = {
            {"WebServiceURL", uploader->Address()},
            {"WebServiceUsername", QStringLiteral("agency1")},
            {"WebServicePassword", Password}};
        for (const auto& [id, value] : settings) {
            db::Parameters key{{QStringLiteral("Id"), QLatin1String(id)}};
            rms->Execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = "
                                        "'RMS_AlabamaUltraUcr' AND VariableId = :Id"),
                         key);
            db::Parameters row{{QStringLiteral("Key"), QStringLiteral("BENCHULTRA") + QLatin1String(id).left(12)},
                               {QStringLiteral("Id"), QLatin1String(id)},
                               {QStringLiteral("Value"), value}};
            rms->Execute(QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, "
                                        "VariableId, VariableValue) VALUES (:Key, "
                                        "'RMS_AlabamaUltraUcr', :Id, :Value)"),
                         row);
        }
        db::Parameters report{{QStringLiteral("Key"), bench::ReportKey}};
        rms->Execute(QStringLiteral("DELETE FROM NIBRS_SubmissionID WHERE ReportFKey = :Key"),
                     report);
        rms->Execute(QStringLiteral("INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, "
                                    "SubmissionID) VALUES ('BENCHSUBMISSIONID0001', :Key, "
                                    "'0B1D5C2E-4F60-4A7B-8C9D-0E1F2A3B4C5D')"),
                     report);
        bench::BeforeApplicationEnds([this] {
            uploader.reset();
            server.reset();
        });
    }

    bool Submit() {
        TUltraUcrSubmission submission;
        submission.ReportUniqueKey = bench::ReportKey;
        submission.ReportOrvNumber = bench::ReportNo;
        return utUltraUcrSubmission::SubmitUltraUcrReport(submission);
    }
    void RemoveLog() {
        db::Parameters report{{QStringLiteral("Key"), bench::ReportKey}};
        rms->Execute(QStringLiteral("DELETE FROM NIBRS_SubmissionLog WHERE ReportKey = :Key"),
                     report);
    }
};

Uploader& TheUploader() {
    static Uploader uploader;
    return uploader;
}

// One submission's statements, to run again on one RMS connection of the
// site (every database of the site is in its one file), and its envelope.
struct Recorded {
    std::vector<db::LoggedStatement> statements;
    QByteArray envelope;
    QString error;
};

const Recorded& Recording() {
    static const Recorded recorded = [] {
        Uploader& uploader = TheUploader();
        Recorded made;
        db::SetStatementLogForTesting(&made.statements);
        const bool submitted = uploader.Submit();
        db::SetStatementLogForTesting(nullptr);
        if (!submitted || uploader.server->Requests().empty()) {
            made.error = QStringLiteral("the uploader refused the report");
            return made;
        }
        for (db::LoggedStatement& statement : made.statements)
            statement.connection = uploader.replay.get();
        made.envelope = uploader.server->Requests().back().body;
        uploader.RemoveLog();
        return made;
    }();
    return recorded;
}

// The answer's first line, which the log row holds and the success test
// reads: a post alone leaves it unread.
QString FirstAnswerLine(const QByteArray& answer) {
    QXmlStreamReader reader(answer);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("string"))
            return reader.readElementText();
    return QString();
}

bool RecordingMade(benchmark::State& state) {
    const QString& error = Recording().error;
    if (error.isEmpty()) return true;
    state.SkipWithError(error.toUtf8().constData());
    return false;
}

void BM_UltraSubmit(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    if (!RecordingMade(state)) return;
    Uploader& uploader = TheUploader();
    for (auto _ : state) {
        if (!uploader.Submit()) state.SkipWithError("the uploader refused the report");
        state.PauseTiming();
        uploader.RemoveLog();
        state.ResumeTiming();
    }
}

void BM_DirectUltraSubmit(benchmark::State& state) {
    if (!bench::ReportSiteReady(state)) return;
    if (!RecordingMade(state)) return;
    const Recorded& recorded = Recording();
    Uploader& uploader = TheUploader();
    QNetworkRequest post{QUrl(uploader.uploader->Address())};
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("text/xml; charset=utf-8"));
    post.setRawHeader("SOAPAction",
                      '"' + (UploaderSoapNamespace + QStringLiteral("/UploadXMLReport")).toUtf8() +
                          '"');
    QNetworkAccessManager manager;
    for (auto _ : state) {
        bench::Replay(recorded.statements);
        const std::unique_ptr<QNetworkReply> reply(manager.post(post, recorded.envelope));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        benchmark::DoNotOptimize(FirstAnswerLine(reply->readAll()));
        state.PauseTiming();
        uploader.RemoveLog();
        state.ResumeTiming();
    }
}

const bench::RatioRegistrar UltraSubmit({"ultra_submit", "BM_UltraSubmit", "BM_DirectUltraSubmit",
                                         1.5},
                                        {BM_UltraSubmit, BM_DirectUltraSubmit, 9,
                                         bench::InMilliseconds});
const bench::MedianRegistrar UltraSubmitMedian({"ultra_submit", "BM_UltraSubmit", 40});

}  // namespace
