/*
 * Runs a demo SOAP upload service on an HTTP server. The constructor registers a handler for one
 * path; State::Serve answers GET with the service description and other requests as SOAP calls,
 * records each upload and replies as Script has set, or with DemoAnswer's verdict.
 * PublishUltraUploader writes the service's address into a site's configuration.
 */
#include "site/UltraUploader.h"

#include "outside/Uploader.h"
#include "platform/db/Connection.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/Wsdl.h"
#include "server/ObjectKit.h"
#include "server/Site.h"
#include "site/RowWriter.h"
#include "tests/support/HttpServer.h"

#include <QXmlStreamReader>

namespace site {

namespace {

using soap::Element;

const QByteArray XmlType("text/xml; charset=utf-8");

// The demo's verdict on a report XML: every report added needs its incident date.
QString DemoAnswer(const QString& xml) {
    // The walk enters Submission and looks only at its direct children. One report without a date
    // turns down the whole submission, but only when Action is 1: SubmissionID 17 then gets "17,
    // ERROR, ...", otherwise "17, OK, Report accepted". XML that cannot be read ends the walk, and
    // the answer rests on what was read until then.
    QXmlStreamReader reader(xml);
    QString submission;
    bool adding = false, dateMissing = false;
    while (reader.readNextStartElement()) {
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("Submission")) {
            submission = attributes.value(QLatin1String("SubmissionID")).toString();
            adding = attributes.value(QLatin1String("Action")) == QLatin1String("1");
            continue;
        }
        // A missing attribute reads as empty, so it counts the same as an empty date.
        if (reader.name() == QLatin1String("Report") &&
            attributes.value(QLatin1String("IncidentDate")).isEmpty())
            dateMissing = true;
        // Moves on to the next sibling. Without it the walk would enter the report's children and
        // stop at its end tag, before the next report.
        reader.skipCurrentElement();
    }
    return adding && dateMissing
               ? submission +
                     QStringLiteral(", ERROR, Administrative segment: the incident date is missing.")
               : submission + QStringLiteral(", OK, Report accepted");
}

}  // namespace

struct UltraUploader::State {
    test::HttpServer& server;
    Behaviour behaviour;
    std::vector<Upload> uploads;

    test::HttpServer::Reply Serve(const test::HttpServer::Request& request);
};

UltraUploader::UltraUploader(test::HttpServer& server)
    : state_(std::make_unique<State>(State{server, {}, {}})) {
    // The handler holds a plain pointer to the state, so this object has to live as long as the
    // server may serve the path.
    server.Handle(UploaderPath.toLatin1(), [state = state_.get()](
                                               const test::HttpServer::Request& request) {
        return state->Serve(request);
    });
}

// Defined here because unique_ptr needs the complete State to delete it.
UltraUploader::~UltraUploader() = default;

QString UltraUploader::Address() const {
    return state_->server.UrlOf(UploaderPath);
}

// Replaces the whole behaviour, not single settings, and holds until the next call.
void UltraUploader::Script(Behaviour behaviour) {
    state_->behaviour = std::move(behaviour);
}

// Refers to the live list: a later upload can move its elements, so references to them should not
// be kept.
const std::vector<UltraUploader::Upload>& UltraUploader::Uploads() const {
    return state_->uploads;
}

test::HttpServer::Reply UltraUploader::State::Serve(const test::HttpServer::Request& request) {
    if (request.method == "GET")
        return {200, XmlType,
                soap::WriteWsdl(UploaderSoapDescription(), UploaderServiceName, UploaderPortName,
                                server.UrlOf(UploaderPath))};
    Element call;
    try {
        // Bodies that are no envelope and unknown operations get a client fault and are not
        // recorded; the scripted behaviour does not apply to them.
        call = soap::ReadEnvelope(request.body);
    } catch (const Exception& e) {
        return {500, XmlType, soap::WriteFault(QStringLiteral("soap:Client"), e.Message())};
    }
    if (call.name != QLatin1String("UploadXMLReport"))
        return {500, XmlType,
                soap::WriteFault(QStringLiteral("soap:Client"),
                                 QStringLiteral("There is no operation %1.").arg(call.name))};
    const Upload upload{call.ChildText(u"xml"), call.ChildText(u"UID"), call.ChildText(u"PWD")};
    // Recorded before the behaviour is looked at, so uploads that end in a hangup or a fault are
    // listed too. UID and PWD are kept but do not affect the reply.
    uploads.push_back(upload);
    // A hangup takes precedence over a fault, and a fault over an answer.
    if (behaviour.hangup) return {200, XmlType, {}, behaviour.delayMs, true};
    if (!behaviour.fault.isEmpty())
        return {500, XmlType, soap::WriteFault(QStringLiteral("soap:Server"), behaviour.fault),
                behaviour.delayMs};
    Element result;
    result.name = QStringLiteral("UploadXMLReportResult");
    // With emptyArray the result element has no string at all; otherwise it has one, where a
    // scripted answer replaces the demo's verdict.
    if (!behaviour.emptyArray)
        result.children.push_back(Element::Text(
            QStringLiteral("string"),
            behaviour.answer.isEmpty() ? DemoAnswer(upload.xml) : behaviour.answer));
    Element response;
    response.name = QStringLiteral("UploadXMLReportResponse");
    response.children.push_back(std::move(result));
    return {behaviour.status, XmlType, soap::WriteEnvelope(UploaderSoapNamespace, response),
            behaviour.delayMs};
}

void PublishUltraUploader(const server::SiteFolder& site, const UltraUploader& uploader) {
    const auto connection = site.Connect(QStringLiteral("CFG"));
    server::WithinTransaction(*connection, [&] {
        db::Parameters key{{QStringLiteral("Group"), QStringLiteral("RMS_AlabamaUltraUcr")},
                                 {QStringLiteral("Id"), QStringLiteral("WebServiceURL")}};
        // Deleting first leaves one row for this setting however often the service is published,
        // and the transaction keeps the old address if the insert fails.
        connection->Execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = :Group "
                                           "AND VariableId = :Id"),
                            key);
        RowWriter(*connection)
            .Insert("SharedINI", {{"VariableGroup", QStringLiteral("RMS_AlabamaUltraUcr")},
                                  {"VariableId", QStringLiteral("WebServiceURL")},
                                  {"VariableValue", uploader.Address()}});
        return 0;
    });
}

}  // namespace site
