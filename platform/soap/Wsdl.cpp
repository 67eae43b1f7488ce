/*
 * Writes the WSDL description of a Service, and finds a service's address in a WSDL held in memory
 * or fetched by a blocking GET. For writing, WriteWsdl has Writer go through the sections in one
 * pass: types, messages, port type, binding, service. These refer to each other by name only, so a
 * name built in one method must match the one built in another. For reading, ReadServiceAddress
 * downloads the document, ServiceAddressInWsdl scans it, and a failure of either reaches the
 * caller as ECallError.
 */
#include "platform/soap/Wsdl.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

namespace soap {

namespace {

// This namespace and the next serve both the writer and the address search, so changing one
// changes what is written and what is recognised.
const QString wsdlNamespace = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
const QString bindingNamespace = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
const QString schemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Streams straight into the caller's array and keeps a reference to the service, so both must
// outlive it. An element opened by Start or writeStartElement needs its own writeEndElement; one
// written by Empty needs none.
class Writer {
public:
    Writer(QByteArray& out, const Service& service) : xml_(&out), service_(service) {
        xml_.setAutoFormatting(true);
    }

    void Definitions(const QString& serviceName, const QString& portName,
                     const QString& location) {
        xml_.writeStartDocument();
        // Declared before the first element, these land on definitions. The prefixes "tns" and "s"
        // are also written as plain text inside attribute values, by Tns, TypeName and the
        // restriction's base, which the stream writer does not adjust: renaming one here alone
        // would leave those values pointing nowhere.
        xml_.writeNamespace(wsdlNamespace, QStringLiteral("wsdl"));
        xml_.writeNamespace(bindingNamespace, QStringLiteral("soap"));
        xml_.writeNamespace(schemaNamespace, QStringLiteral("s"));
        xml_.writeNamespace(service_.targetNamespace, QStringLiteral("tns"));
        xml_.writeStartElement(wsdlNamespace, QStringLiteral("definitions"));
        xml_.writeAttribute(QStringLiteral("targetNamespace"), service_.targetNamespace);
        Types();
        Messages();
        Start("portType", {{"name", portName}});
        for (const Operation& operation : service_.operations) {
            Start("operation", {{"name", operation.externalName}});
            // For an operation Add this names tns:AddSoapIn, and the output tns:AddSoapOut;
            // Messages must write messages with exactly these names.
            Empty(wsdlNamespace, "input", {{"message", Tns(operation.externalName + "SoapIn")}});
            Empty(wsdlNamespace, "output", {{"message", Tns(operation.externalName + "SoapOut")}});
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        // The port type and the binding share portName, which WSDL allows as they are different
        // kinds of component. The type attribute refers to the port type above, and the port's
        // binding attribute further down to this element.
        Start("binding", {{"name", portName}, {"type", Tns(portName)}});
        Empty(bindingNamespace, "binding",
              {{"transport", QStringLiteral("http://schemas.xmlsoap.org/soap/http")}});
        // The operations are listed again under the same names, which is how a binding's operation
        // is matched with the port type's.
        for (const Operation& operation : service_.operations) {
            Start("operation", {{"name", operation.externalName}});
            // Uses the same SoapAction function that Client uses for its request header, so the
            // description and the posts agree.
            Empty(bindingNamespace, "operation",
                  {{"soapAction", SoapAction(service_, operation)},
                   {"style", QStringLiteral("document")}});
            for (const char* direction : {"input", "output"}) {
                Start(direction, {});
                Empty(bindingNamespace, "body", {{"use", QStringLiteral("literal")}});
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        Start("service", {{"name", serviceName}});
        Start("port", {{"name", portName}, {"binding", Tns(portName)}});
        Empty(bindingNamespace, "address", {{"location", location}});
        // Closes port, service and definitions, in that order.
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    using Attributes = std::initializer_list<std::pair<const char*, QString>>;

    static QString Tns(const QString& name) { return QStringLiteral("tns:") + name; }
    // "string" becomes "s:string", and a type the service declares becomes "tns:" plus its name. A
    // name found in neither place is not detected: it is written as a schema type.
    QString TypeName(const QString& type) const {
        return (service_.FindType(type) ? QStringLiteral("tns:") : QStringLiteral("s:")) + type;
    }

    void Start(const char* name, Attributes attributes) {
        xml_.writeStartElement(wsdlNamespace, QLatin1String(name));
        for (const auto& [attribute, value] : attributes)
            xml_.writeAttribute(QLatin1String(attribute), value);
    }
    // Attributes have to follow at once, since the stream writer closes the element when anything
    // else is written.
    void Empty(const QString& ns, const char* name, Attributes attributes) {
        xml_.writeEmptyElement(ns, QLatin1String(name));
        for (const auto& [attribute, value] : attributes)
            xml_.writeAttribute(QLatin1String(attribute), value);
    }
    // Writes a complexType without a name, so the caller must have an element open to hold it.
    // With minOccurs 0 each item may be absent from a message.
    void Sequence(const std::vector<std::pair<QString, QString>>& items, bool repeated) {
        xml_.writeStartElement(schemaNamespace, QStringLiteral("complexType"));
        xml_.writeStartElement(schemaNamespace, QStringLiteral("sequence"));
        for (const auto& [name, type] : items)
            Empty(schemaNamespace, "element",
                  {{"minOccurs", QStringLiteral("0")},
                   {"maxOccurs", repeated ? QStringLiteral("unbounded") : QStringLiteral("1")},
                   {"name", name},
                   {"type", TypeName(type)}});
        xml_.writeEndElement();
        xml_.writeEndElement();
    }

    void Types() {
        Start("types", {});
        xml_.writeStartElement(schemaNamespace, QStringLiteral("schema"));
        // Puts the child elements in the target namespace too, as WriteEnvelope does by letting
        // them inherit the default one. Without it the schema would describe parameters in no
        // namespace.
        xml_.writeAttribute(QStringLiteral("elementFormDefault"), QStringLiteral("qualified"));
        xml_.writeAttribute(QStringLiteral("targetNamespace"), service_.targetNamespace);
        // An operation Add with parameters a and b gives an element Add holding a and b, and an
        // element AddResponse holding AddResult.
        for (const Operation& operation : service_.operations) {
            std::vector<std::pair<QString, QString>> parameters;
            for (const Parameter& parameter : operation.parameters)
                parameters.emplace_back(parameter.externalName, parameter.type);
            Element(operation.externalName, parameters);
            Element(operation.externalName + QStringLiteral("Response"),
                    {{operation.externalName + QStringLiteral("Result"), operation.resultType}});
        }
        for (const TypeDeclaration& type : service_.types) {
            // The pattern decides the kind: without one the type is a sequence of items; with one
            // it is a restricted string, and itemName and itemType are not looked at.
            if (type.pattern.isEmpty()) {
                xml_.writeStartElement(schemaNamespace, QStringLiteral("complexType"));
                xml_.writeAttribute(QStringLiteral("name"), type.name);
                xml_.writeStartElement(schemaNamespace, QStringLiteral("sequence"));
                Empty(schemaNamespace, "element",
                      {{"minOccurs", QStringLiteral("0")},
                       {"maxOccurs", QStringLiteral("unbounded")},
                       {"name", type.itemName},
                       {"type", TypeName(type.itemType)}});
                xml_.writeEndElement();
                xml_.writeEndElement();
                continue;
            }
            xml_.writeStartElement(schemaNamespace, QStringLiteral("simpleType"));
            xml_.writeAttribute(QStringLiteral("name"), type.name);
            xml_.writeStartElement(schemaNamespace, QStringLiteral("restriction"));
            xml_.writeAttribute(QStringLiteral("base"), QStringLiteral("s:string"));
            Empty(schemaNamespace, "pattern", {{"value", type.pattern}});
            xml_.writeEndElement();
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
        xml_.writeEndElement();
    }
    // Inside Writer this name hides the struct soap::Element.
    void Element(const QString& name, const std::vector<std::pair<QString, QString>>& items) {
        xml_.writeStartElement(schemaNamespace, QStringLiteral("element"));
        xml_.writeAttribute(QStringLiteral("name"), name);
        Sequence(items, false);
        xml_.writeEndElement();
    }

    // Two messages per operation, each with a single part that names an element from Types. For
    // Add, AddSoapIn refers to tns:Add and AddSoapOut to tns:AddResponse.
    void Messages() {
        for (const Operation& operation : service_.operations) {
            const std::pair<const char*, QString> messages[] = {
                {"SoapIn", operation.externalName},
                {"SoapOut", operation.externalName + QStringLiteral("Response")}};
            for (const auto& [suffix, element] : messages) {
                Start("message", {{"name", operation.externalName + QLatin1String(suffix)}});
                Empty(wsdlNamespace, "part",
                      {{"name", QStringLiteral("parameters")}, {"element", Tns(element)}});
                xml_.writeEndElement();
            }
        }
    }

    QXmlStreamWriter xml_;
    const Service& service_;
};

}  // namespace

QByteArray WriteWsdl(const Service& service, const QString& serviceName, const QString& portName,
                     const QString& location) {
    QByteArray wsdl;
    // The writer is a temporary, gone at the end of this statement, before the array it points to
    // is returned.
    Writer(wsdl, service).Definitions(serviceName, portName, location);
    return wsdl;
}

QUrl ServiceAddressInWsdl(const QByteArray& wsdl, const QString& serviceName,
                          const QString& portName) {
    QXmlStreamReader reader(wsdl);
    // Set while the scan is inside the wanted service and the wanted port. A port of the same name
    // in another service does not count, because inPort also needs inService.
    bool inService = false, inPort = false;
    // A parse error also makes atEnd true, so a broken document leaves the loop and its error goes
    // into the exception. An address found before the broken place is returned all the same.
    while (!reader.atEnd()) {
        reader.readNext();
        // Both are views into the reader, valid only until the next readNext, and empty for tokens
        // that are not elements.
        const QStringView name = reader.name();
        const QStringView ns = reader.namespaceUri();
        if (reader.isStartElement() && ns == wsdlNamespace) {
            const QStringView attribute = reader.attributes().value(QLatin1String("name"));
            if (name == QLatin1String("service")) inService = attribute == serviceName;
            if (name == QLatin1String("port")) inPort = inService && attribute == portName;
        } else if (reader.isStartElement() && inPort && ns == bindingNamespace &&
                   name == QLatin1String("address")) {
            // The namespace test above passes over address elements of other bindings, such as
            // SOAP 1.2, that a port may hold.
            return QUrl(reader.attributes().value(QLatin1String("location")).toString());
        } else if (reader.isEndElement() && ns == wsdlNamespace) {
            if (name == QLatin1String("service")) inService = false;
            if (name == QLatin1String("port")) inPort = false;
        }
    }
    // The three texts are filled in by one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    throw Exception(QStringLiteral("The WSDL names no address of port %1 of service %2%3")
                        .arg(portName, serviceName,
                             reader.hasError() ? QStringLiteral(": ") + reader.errorString()
                                               : QString()));
}

QUrl ReadServiceAddress(const QUrl& wsdlAddress, const QString& serviceName,
                        const QString& portName, Timeouts timeouts) {
    // Declared before the reply, so destroyed after it: the reply is the manager's child and would
    // otherwise be deleted twice.
    QNetworkAccessManager manager;
    QNetworkRequest get(wsdlAddress);
    // One limit on the time without any transfer, covering connecting and waiting: 15000 + 60000 =
    // 75000 ms by default. sendMs plays no part, as a GET has no body.
    get.setTransferTimeout(timeouts.connectMs + timeouts.receiveMs);
    const std::unique_ptr<QNetworkReply> reply(manager.get(get));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Entered only while the reply is unfinished; a finished signal that had already gone out
    // would never end the loop.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // 0 when the reply carries no HTTP status, which passes the check below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    // Qt already reports statuses from 400 up as errors, so the second test is chiefly for a 3xx
    // that was not followed.
    if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status >= 300)
        failure = QStringLiteral("HTTP %1").arg(status);
    try {
        if (failure.isEmpty())
            return ServiceAddressInWsdl(reply->readAll(), serviceName, portName);
    } catch (const Exception& e) {
        // A document without the port, or not XML, is turned into a reason here, so it is reported
        // in the same form as a failed download.
        failure = e.Message();
    }
    // The address is shown without user name and password, and the bare reason is passed along for
    // Reason().
    throw ECallError(QStringLiteral("Reading the WSDL at %1 failed: %2")
                         .arg(wsdlAddress.toString(QUrl::RemoveUserInfo), failure),
                     failure);
}

}  // namespace soap
