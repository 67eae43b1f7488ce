/*
 * Turns a tree of Elements into the bytes of a SOAP 1.1 envelope and back. WriteEnvelope and
 * WriteFault both end in Write, which appends the markup to one byte array by way of WriteElement.
 * ReadEnvelope tries the plain reader first and parses again from the start with QXmlStreamReader
 * when that one declines. Both ways of reading end in FromNode and Answer, so a fault is raised as
 * EFault whichever of them read it.
 */
#include "platform/soap/Envelope.h"
#include "platform/soap/XmlNode.h"

#include <QStringEncoder>
#include <QXmlStreamReader>
#include <optional>

namespace soap {

namespace {

// Written into each envelope and demanded of each one read, so a SOAP 1.2 envelope, whose
// namespace differs, is refused.
const QString envelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// Written straight as UTF-8 into room reserved beforehand: a UTF-16 unit
// takes at most three bytes.
void AppendUtf8(QByteArray& xml, QStringView text) {
    // With 100 bytes present and 4 ASCII characters to add, the array grows to 112, the encoder
    // fills 4, and the last resize cuts it back to 104. A surrogate pair is two units but four
    // bytes, so it fits as well.
    const qsizetype at = xml.size();
    xml.resize(at + 3 * text.size());
    char* end = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(xml.data() + at, text);
    xml.resize(end - xml.constData());
}

// Escaped in runs: most of a message (a report's XML, say) is plain text.
// A carriage return is kept as a reference, which a reader does not turn into
// a line feed; the other control characters cannot be in XML and are left out.
void AppendEscaped(QByteArray& xml, QStringView text) {
    // Start of the text not written yet. For "a<b" the loop stops at i = 1, writes "a" and "&lt;"
    // and sets run to 2; the call after the loop writes "b".
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // From the space upward all but the four markup characters pass; below it only line feed
        // and tab do. The quote is among the four because Write also uses this function inside an
        // attribute value.
        if (c >= u' ' ? c != u'<' && c != u'>' && c != u'&' && c != u'"'
                      : c == u'\n' || c == u'\t')
            continue;
        AppendUtf8(xml, text.sliced(run, i - run));
        run = i + 1;
        switch (c) {
            case u'<': xml.append("&lt;"); break;
            case u'>': xml.append("&gt;"); break;
            case u'&': xml.append("&amp;"); break;
            case u'"': xml.append("&quot;"); break;
            case u'\r': xml.append("&#13;"); break;
            // Nothing is appended, and run is already past the character, which is how it gets
            // dropped.
            default: break;
        }
    }
    AppendUtf8(xml, text.sliced(run));
}

// Nil wins over content, and children win over text, which is then not written. Names go out
// unescaped, so they must be valid XML names already.
void WriteElement(QByteArray& xml, const Element& element) {
    xml += '<';
    AppendUtf8(xml, element.name);
    if (element.nil) {
        xml += " xsi:nil=\"true\"/>";
        return;
    }
    xml += '>';
    if (element.children.empty())
        AppendEscaped(xml, element.text);
    for (const Element& child : element.children)
        WriteElement(xml, child);
    xml += "</";
    AppendUtf8(xml, element.name);
    xml += '>';
}

qsizetype TextSize(const Element& element) {
    // The 5 counts the characters of "<", ">", "</" and ">": name "a" with text "hi" gives 2 + 2 +
    // 5 = 9, the length of "<a>hi</a>".
    qsizetype size = 2 * element.name.size() + element.text.size() + 5;
    for (const Element& child : element.children)
        size += TextSize(child);
    return size;
}

// Written as text, not through a stream writer, which costs several times as
// much per character of a long text.
QByteArray Write(const QString& targetNamespace, const Element& body) {
    QByteArray xml;
    // Three bytes per unit matches the room AppendUtf8 asks for before it trims, and 320 is for
    // the fixed markup. It is only an estimate: a quote becomes six bytes, and the array grows if
    // need be.
    xml.reserve(3 * (TextSize(body) + targetNamespace.size()) + 320);
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"";
    AppendUtf8(xml, envelopeNamespace);
    xml += "\" xmlns:xsi=\"";
    AppendUtf8(xml, instanceNamespace);
    xml += "\"><soap:Body";
    // A fault comes with no namespace: its faultcode and faultstring must stay unqualified, and a
    // default namespace declared here would take them in.
    if (!targetNamespace.isEmpty()) {
        xml += " xmlns=\"";
        AppendEscaped(xml, targetNamespace);
        xml += '"';
    }
    xml += '>';
    WriteElement(xml, body);
    xml += "</soap:Body></soap:Envelope>";
    return xml;
}

[[noreturn]] void NotAnEnvelope(const QString& reason) {
    throw Exception(QStringLiteral("The answer is not a SOAP envelope: ") + reason);
}

// The body's element, or the fault it holds raised.
Element Answer(Element element, bool fault) {
    // Must follow FromNode, as the children are looked up by name without prefix. A missing
    // faultcode or faultstring becomes an empty string.
    if (fault) throw EFault(element.ChildText(u"faultcode"), element.ChildText(u"faultstring"));
    return element;
}

// Empties the node as it goes and drops the namespace, so whatever depends on that has to be
// decided before the call.
Element FromNode(XmlNode&& node) {
    Element element;
    element.name = std::move(node.name);
    element.text = std::move(node.text);
    element.nil = node.nil;
    element.children.reserve(node.children.size());
    for (XmlNode& child : node.children)
        element.children.push_back(FromNode(std::move(child)));
    return element;
}

// Most answers are plain documents, read by hand; null leaves the envelope to
// the general reader, which also words what is wrong with it.
std::optional<Element> ReadPlainEnvelope(const QByteArray& envelope) {
    std::optional<XmlNode> root = ReadPlainXml(envelope);
    if (!root || root->name != QLatin1String("Envelope") ||
        root->namespaceUri != envelopeNamespace)
        return std::nullopt;
    for (XmlNode& part : root->children) {
        if (part.name != QLatin1String("Body")) continue;
        // Left to the general reader, which reports the empty Body.
        if (part.children.empty()) return std::nullopt;
        XmlNode& body = part.children.front();
        // Decided before the body is moved from in the return below.
        const bool fault =
            body.name == QLatin1String("Fault") && body.namespaceUri == envelopeNamespace;
        // An EFault raised here passes straight through ReadEnvelope; the general reader is not
        // tried after it.
        return Answer(FromNode(std::move(body)), fault);
    }
    return std::nullopt;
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

// The base is initialised first and gets a copy; moving the string there would leave faultString_
// empty.
EFault::EFault(QString faultCode, QString faultString)
    : Exception(faultString),
      faultCode_(std::move(faultCode)),
      faultString_(std::move(faultString)) {}

QByteArray WriteEnvelope(const QString& targetNamespace, const Element& body) {
    return Write(targetNamespace, body);
}

QByteArray WriteFault(const QString& faultCode, const QString& faultString) {
    Element fault;
    // The prefix is part of the name and relies on Write declaring soap on the Envelope.
    fault.name = QStringLiteral("soap:Fault");
    fault.children = {Element::Text(QStringLiteral("faultcode"), faultCode),
                      Element::Text(QStringLiteral("faultstring"), faultString)};
    return Write(QString(), fault);
}

Element ReadEnvelope(const QByteArray& envelope) {
    if (std::optional<Element> element = ReadPlainEnvelope(envelope)) return std::move(*element);
    QXmlStreamReader reader(envelope);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Envelope") ||
        reader.namespaceUri() != envelopeNamespace)
        NotAnEnvelope(reader.hasError() ? reader.errorString() : QStringLiteral("no Envelope"));
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("Body")) {
            // Moves to the end of a Header, say, so that the next step finds its sibling and not
            // its first child.
            reader.skipCurrentElement();
            continue;
        }
        if (!reader.readNextStartElement()) break;
        // Has to be read now: ReadXmlElement moves the reader on, and its name and namespace
        // change with it.
        const bool fault =
            reader.name() == QLatin1String("Fault") && reader.namespaceUri() == envelopeNamespace;
        XmlNode element = ReadXmlElement(reader);
        // A document cut off inside the element leaves a partial one, which must not pass for an
        // answer.
        if (reader.hasError()) NotAnEnvelope(reader.errorString());
        return Answer(FromNode(std::move(element)), fault);
    }
    NotAnEnvelope(reader.hasError() ? reader.errorString() : QStringLiteral("an empty Body"));
}

}  // namespace soap
