#include "platform/soap/Envelope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString instanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

void WriteElement(QXmlStreamWriter& writer, const Element& element) {
    writer.writeStartElement(element.name);
    if (element.nil)
        writer.writeAttribute(instanceNamespace, QStringLiteral("nil"), QStringLiteral("true"));
    for (const Element& child : element.children)
        WriteElement(writer, child);
    if (element.children.empty() && !element.nil) writer.writeCharacters(element.text);
    writer.writeEndElement();
}

QByteArray Write(const QString& targetNamespace, const Element& body) {
    QByteArray envelope;
    QXmlStreamWriter writer(&envelope);
    writer.writeStartDocument();
    writer.writeNamespace(envelopeNamespace, QStringLiteral("soap"));
    writer.writeNamespace(instanceNamespace, QStringLiteral("xsi"));
    writer.writeStartElement(envelopeNamespace, QStringLiteral("Envelope"));
    writer.writeStartElement(envelopeNamespace, QStringLiteral("Body"));
    if (!targetNamespace.isEmpty()) writer.writeDefaultNamespace(targetNamespace);
    WriteElement(writer, body);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return envelope;
}

// The reader stands on the element's start.
Element ReadElement(QXmlStreamReader& reader) {
    Element element;
    element.name = reader.name().toString();
    element.nil =
        reader.attributes().value(instanceNamespace, QLatin1String("nil")) == QLatin1String("true");
    while (reader.readNext() != QXmlStreamReader::Invalid) {
        if (reader.isCharacters())
            element.text += reader.text();
        else if (reader.isStartElement())
            element.children.push_back(ReadElement(reader));
        else if (reader.isEndElement())
            break;
    }
    // Between children there is only layout.
    if (!element.children.empty()) element.text.clear();
    return element;
}

[[noreturn]] void NotAnEnvelope(const QString& reason) {
    throw Exception(QStringLiteral("The answer is not a SOAP envelope: ") + reason);
}

}  // namespace

Element Element::Text(QString name, QString text) {
    Element element;
    element.name = std::move(name);
    element.text = std::move(text);
    return element;
}

Element Element::Nil(QString name) {
    Element element;
    element.name = std::move(name);
    element.nil = true;
    return element;
}

const Element* Element::Child(QStringView childName) const {
    for (const Element& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

QString Element::ChildText(QStringView childName) const {
    const Element* child = Child(childName);
    return child ? child->text : QString();
}

EFault::EFault(QString faultCode, QString faultString)
    : Exception(faultString),
      faultCode_(std::move(faultCode)),
      faultString_(std::move(faultString)) {}

QByteArray WriteEnvelope(const QString& targetNamespace, const Element& body) {
    return Write(targetNamespace, body);
}

QByteArray WriteFault(const QString& faultCode, const QString& faultString) {
    Element fault;
    fault.name = QStringLiteral("soap:Fault");
    fault.children = {Element::Text(QStringLiteral("faultcode"), faultCode),
                      Element::Text(QStringLiteral("faultstring"), faultString)};
    return Write(QString(), fault);
}

Element ReadEnvelope(const QByteArray& envelope) {
    QXmlStreamReader reader(envelope);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Envelope") ||
        reader.namespaceUri() != envelopeNamespace)
        NotAnEnvelope(reader.hasError() ? reader.errorString() : QStringLiteral("no Envelope"));
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Body")) {
            reader.skipCurrentElement();
            continue;
        }
        if (!reader.readNextStartElement()) break;
        const bool fault =
            reader.name() == QLatin1String("Fault") && reader.namespaceUri() == envelopeNamespace;
        Element element = ReadElement(reader);
        if (reader.hasError()) NotAnEnvelope(reader.errorString());
        if (fault) throw EFault(element.ChildText(u"faultcode"), element.ChildText(u"faultstring"));
        return element;
    }
    NotAnEnvelope(reader.hasError() ? reader.errorString() : QStringLiteral("an empty Body"));
}

}  // namespace soap
