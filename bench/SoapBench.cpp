#include "bench/Ratios.h"
#include "platform/soap/Client.h"
#include "tests/support/HttpServer.h"

#include <benchmark/benchmark.h>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

// A query posted to a service on 127.0.0.1 through our client (envelope
// written, posted, answer read) and as the same bytes through a bare
// QNetworkAccessManager: the ratio measures what the client adds.

namespace {

const QString cicNamespace = QStringLiteral("urn:tervala-cic");

soap::Service CicService() {
    soap::Operation postQuery{QStringLiteral("PostQuery"), QStringLiteral("PostQuery"), {}};
    for (const char* name : {"QueryType", "Subject", "OverrideSSN", "Parameters"})
        postQuery.parameters.push_back({QLatin1String(name), QLatin1String(name), false});
    return {cicNamespace, {postQuery}, soap::Style::DocumentLiteral};
}

std::vector<soap::Element> PostQueryArguments() {
    soap::Element parameters;
    parameters.children = {
        soap::Element::Text(QStringLiteral("VIN"), QStringLiteral("1HGCM82633A004352")),
        soap::Element::Text(QStringLiteral("Make"), QStringLiteral("HOND"))};
    return {soap::Element::Text(QString(), QStringLiteral("34")),
            soap::Element::Text(QString(), QStringLiteral("SMITH")),
            soap::Element::Text(QString(), QString()), parameters};
}

// The service, answering every post with one request identifier; it goes
// before the application does.
test::HttpServer& Service() {
    static std::unique_ptr<test::HttpServer> server;
    if (!server) {
        server = std::make_unique<test::HttpServer>();
        soap::Element result =
            soap::Element::Text(QStringLiteral("PostQueryResult"), QStringLiteral("ST12345678"));
        soap::Element response;
        response.name = QStringLiteral("PostQueryResponse");
        response.children = {result};
        server->Answer("/cic", 200, "text/xml; charset=utf-8",
                       soap::WriteEnvelope(cicNamespace, response));
        bench::BeforeApplicationEnds([] { server.reset(); });
    }
    return *server;
}

}  // namespace

static void BM_SoapPostQuery(benchmark::State& state) {
    soap::Client client(CicService(), QUrl(Service().UrlOf(QStringLiteral("/cic"))));
    for (auto _ : state)
        benchmark::DoNotOptimize(client.Call(QStringLiteral("PostQuery"), PostQueryArguments()));
}
BENCHMARK(BM_SoapPostQuery);

static void BM_BareQtPost(benchmark::State& state) {
    soap::Element request;
    request.name = QStringLiteral("PostQuery");
    const std::vector<soap::Element> arguments = PostQueryArguments();
    const char* names[] = {"QueryType", "Subject", "OverrideSSN", "Parameters"};
    for (size_t i = 0; i < arguments.size(); ++i) {
        request.children.push_back(arguments[i]);
        request.children.back().name = QLatin1String(names[i]);
    }
    const QByteArray envelope = soap::WriteEnvelope(cicNamespace, request);
    QNetworkRequest post(QUrl(Service().UrlOf(QStringLiteral("/cic"))));
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QByteArrayLiteral("text/xml; charset=utf-8"));
    post.setRawHeader("SOAPAction", "\"urn:tervala-cic/PostQuery\"");
    QNetworkAccessManager manager;
    for (auto _ : state) {
        const std::unique_ptr<QNetworkReply> reply(manager.post(post, envelope));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        benchmark::DoNotOptimize(reply->readAll());
    }
}
BENCHMARK(BM_BareQtPost);

namespace {
const bench::RatioRegistrar SoapRoundTrip({"soap_roundtrip", "BM_SoapPostQuery", "BM_BareQtPost",
                                           1.3});
const bench::MedianRegistrar SoapRoundTripMedian({"soap_roundtrip", "BM_SoapPostQuery", 5});
}  // namespace
