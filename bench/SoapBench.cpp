#include "bench/Ratios.h"
#include "libs/CICServicesContract.h"
#include "platform/soap/Client.h"
#include "site/CicServices.h"

#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

// A stolen-vehicle query posted to the center's loopback services through our
// client (envelope written, posted, answer read) and as the same query through
// a bare QNetworkAccessManager, its envelope written with a plain
// QXmlStreamWriter and its answer read with a plain QXmlStreamReader, as any
// caller must write and read them: the ratio measures what the client adds.

namespace {

// The services, logged in once; they go before the application does.
struct LoggedIn {
    std::unique_ptr<site::CicServices> services;
    QString loginId;
};

LoggedIn& Services() {
    static LoggedIn loggedIn;
    if (!loggedIn.services) {
        loggedIn.services = std::make_unique<site::CicServices>();
        soap::Client switchClient(cic::SwitchService(), QUrl(loggedIn.services->SwitchAddress()));
        loggedIn.loginId = switchClient
                               .Call(QStringLiteral("LogIn"),
                                     {soap::Element::Text({}, QStringLiteral("ADMIN")),
                                      soap::Element::Text({}, QStringLiteral("ADMIN2026")),
                                      soap::Element::Text({}, QStringLiteral("FL"))})
                               .ChildText(cic::LoginIdParameter);
        bench::BeforeApplicationEnds([] { loggedIn.services.reset(); });
    }
    return loggedIn;
}

std::vector<soap::Element> PostQueryArguments() {
    soap::Element parameters;
    parameters.children = {
        soap::Element::Text(QStringLiteral("VIN"), QStringLiteral("1HGCM82633A004352")),
        soap::Element::Text(QStringLiteral("Make"), QStringLiteral("HOND"))};
    return {soap::Element::Text({}, Services().loginId),
            soap::Element::Text({}, QStringLiteral("34")),
            soap::Element::Text({}, QStringLiteral("SMITH")), soap::Element::Text({}, QString()),
            parameters};
}

// The answer's element names and texts.
QStringList AnswerTexts(const QByteArray& answer) {
    QStringList texts;
    QXmlStreamReader reader(answer);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            texts << reader.name().toString();
        else if (token == QXmlStreamReader::Characters && !reader.isWhitespace())
            texts << reader.text().toString();
    }
    return texts;
}

}  // namespace

static void BM_SoapPostQuery(benchmark::State& state) {
    soap::Client client(cic::CicService(), QUrl(Services().services->CicAddress()));
    for (auto _ : state)
        benchmark::DoNotOptimize(client.Call(QStringLiteral("PostQuery"), PostQueryArguments()));
}

// The envelope is written for every post, as any caller must: a query's
// values change from one post to the next.
static void BM_BareQtPost(benchmark::State& state) {
    const soap::Service service = cic::CicService();
    const soap::Operation& operation = service.Find(QStringLiteral("PostQuery"));
    QStringList names;
    for (const soap::Parameter& parameter : operation.parameters)
        names << parameter.externalName;
    const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    const QString loginId = Services().loginId;
    QNetworkRequest post(QUrl(Services().services->CicAddress()));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("text/xml; charset=utf-8"));
    post.setRawHeader("SOAPAction", '"' + soap::SoapAction(service, operation).toUtf8() + '"');
    QNetworkAccessManager manager;
    QStringList answer;
    for (auto _ : state) {
        QByteArray envelope;
        QXmlStreamWriter xml(&envelope);
        xml.writeStartDocument();
        xml.writeNamespace(envelopeNamespace, QStringLiteral("soap"));
        xml.writeStartElement(envelopeNamespace, QStringLiteral("Envelope"));
        xml.writeStartElement(envelopeNamespace, QStringLiteral("Body"));
        xml.writeDefaultNamespace(cic::ServiceNamespace);
        xml.writeStartElement(cic::ServiceNamespace, operation.externalName);
        xml.writeTextElement(cic::ServiceNamespace, names[0], loginId);
        xml.writeTextElement(cic::ServiceNamespace, names[1], QStringLiteral("34"));
        xml.writeTextElement(cic::ServiceNamespace, names[2], QStringLiteral("SMITH"));
        xml.writeTextElement(cic::ServiceNamespace, names[3], QString());
        xml.writeStartElement(cic::ServiceNamespace, names[4]);
        xml.writeTextElement(cic::ServiceNamespace, QStringLiteral("VIN"),
                             QStringLiteral("1HGCM82633A004352"));
        xml.writeTextElement(cic::ServiceNamespace, QStringLiteral("Make"), QStringLiteral("HOND"));
        xml.writeEndDocument();
        const std::unique_ptr<QNetworkReply> reply(manager.post(post, envelope));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        answer = AnswerTexts(reply->readAll());
        benchmark::DoNotOptimize(answer);
    }
    if (!answer.contains(QLatin1String("PostQueryResponse")))
        state.SkipWithError("the service did not answer the query");
}

namespace {
// A repetition's 500 posts take about 0.3 s, and the loopback server's pace
// varies from one to the next by up to a third: five a round.
const bench::RatioRegistrar SoapRoundTrip(
    {"soap_roundtrip", "BM_SoapPostQuery", "BM_BareQtPost", 1.3},
    {BM_SoapPostQuery, BM_BareQtPost, 15,
     [](benchmark::internal::Benchmark* b) { b->Iterations(500); }});
const bench::MedianRegistrar SoapRoundTripMedian({"soap_roundtrip", "BM_SoapPostQuery", 5});
}  // namespace
