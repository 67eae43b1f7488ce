/*
 * Compares two ways of reading XML into soap::XmlNode: ReadPlainXml, written by hand for a plain
 * form of XML, and ReadXmlElement driven by Qt's stream reader. For plain documents both trees
 * must be the same; for others the hand reader must return nothing, whether or not the document is
 * well formed. ReadEnvelope is then checked on a document that the hand reader refuses, so the
 * hand-over to Qt is covered as well.
 */
#include "platform/soap/Envelope.h"
#include "platform/soap/XmlNode.h"
#include "tests/platform/soap/Messages.h"

#include <gtest/gtest.h>
#include <QStringEncoder>
#include <QXmlStreamReader>

namespace {

const QString soapNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The whole document through Qt's reader; null when Qt finds it not well formed.
std::optional<soap::XmlNode> ReadGeneral(const QByteArray& document) {
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement()) return std::nullopt;
    soap::XmlNode root = soap::ReadXmlElement(reader);
    // Reads on past the root, because some errors show only there: in <a/><b/> the first element
    // is complete before the second root makes the document wrong.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) return std::nullopt;
    return root;
}

// Turns a tree into one string, so that a single comparison covers names, namespaces, nil, texts
// and the order of children, and a failure prints both trees. For <a><b/></a> it gives {}a""({}b""
// ).
QString Show(const soap::XmlNode& node) {
    QString shown = u'{' + node.namespaceUri + u'}' + node.name +
                    (node.nil ? QStringLiteral("[nil]") : QString()) + u'"' + node.text + u'"';
    if (!node.children.empty()) {
        shown += u'(';
        for (const soap::XmlNode& child : node.children)
            shown += Show(child) + u' ';
        shown += u')';
    }
    return shown;
}

}  // namespace

// Each plain document reads by hand into what Qt's own reader makes of it:
// names, namespaces, texts with references and sections, and nil.
TEST(XmlNodeTest, PlainDocumentsReadAsQtsReaderReadsThem) {
    // Besides the two written by soap itself, one document mixes a byte order mark, comments,
    // references, a section, default namespaces that are set and cleared, and nil attributes
    // inside and outside the schema namespace. The last is about line ends: a carriage return,
    // alone or before a line feed, reads as one line feed, in sections too, while one written as
    // &#13; stays.
    const QByteArray documents[] = {
        soap::WriteEnvelope(QStringLiteral("urn:tervala-test"), test::AwkwardQuery()),
        soap::WriteFault(QStringLiteral("soap:Server"), QStringLiteral("No <such> user")),
        QByteArrayLiteral(
            "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
            "<!-- answered -->\n"
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"\n"
            "            xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
            "  <s:Header><Trace xml:lang=\"en\" >x</Trace ></s:Header>\n"
            "  <s:Body>\n"
            "    <LogInResponse xmlns=\"urn:tervala-test\">\n"
            "      <LogInResult><Type>1</Type><!-- why --><Message>a &lt;&amp;&gt;&quot;&apos; "
            "&#77;&#xDC;LLER &#x1F600;<![CDATA[ <raw> & ]]>b</Message>\n"
            "        <Empty/><Blank>  \t </Blank><Nil i:nil=\"true\"/><NotNil nil=\"true\"/>"
            "<False i:nil='false'>f</False>\n"
            "        <Plain xmlns=\"\"><Inner>in</Inner></Plain>\n"
            "      </LogInResult>\n"
            "    </LogInResponse>\n"
            "  </s:Body>\n"
            "</s:Envelope>\n"
            "<!-- done -->\n"),
        QByteArrayLiteral(
            "<?xml version=\"1.0\"?>\r\n<Lines kept=\"a&#13;b\">one\r\ntwo\rthree&#13;"
            "<![CDATA[four\r\nfive]]><!-- six\r\n --></Lines>\r\n"),
    };
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.constData());
        const std::optional<soap::XmlNode> plain = soap::ReadPlainXml(document);
        const std::optional<soap::XmlNode> general = ReadGeneral(document);
        // The hand reader must take these documents itself; an empty result would hide a silent
        // hand-over to Qt. Both results are also dereferenced below, so the test stops here if
        // either is missing.
        ASSERT_TRUE(plain.has_value());
        ASSERT_TRUE(general.has_value());
        EXPECT_EQ(Show(*plain), Show(*general));
    }
}

// What the hand reader does not take goes to Qt's reader: documents that are
// not well formed, which Qt refuses too, and well-formed ones outside the
// plain form, whose envelopes still read.
TEST(XmlNodeTest, OtherDocumentsAreLeftToQtsReader) {
    // wellFormed tells whether Qt's reader accepts the document. The hand reader is expected to
    // refuse every case, so the flag separates documents it merely leaves to Qt from those that
    // nobody may read.
    struct Case {
        const char* name;
        QByteArray document;
        bool wellFormed;
    } cases[] = {
        {"another encoding",
         QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xDCLLER</a>"),
         true},
        {"UTF-16",
         QStringEncoder(QStringEncoder::Utf16LE,
                        QStringEncoder::Flag::WriteBom)(QStringLiteral("<a>M\u00dcLLER</a>")),
         true},
        {"a document type", QByteArrayLiteral("<!DOCTYPE a><a/>"), true},
        {"a processing instruction", QByteArrayLiteral("<?style x?><a/>"), true},
        {"a tab in an attribute", QByteArrayLiteral("<a b=\"x\ty\"/>"), true},
        {"a name beyond ASCII", QByteArrayLiteral("<\xC3\xA9t\xC3\xA9/>"), true},
        {"crossed tags", QByteArrayLiteral("<a><b></a></b>"), false},
        {"an unclosed element", QByteArrayLiteral("<a><b/>"), false},
        {"two roots", QByteArrayLiteral("<a/><b/>"), false},
        {"text after the root", QByteArrayLiteral("<a/>more"), false},
        {"an unknown entity", QByteArrayLiteral("<a>&nbsp;</a>"), false},
        {"an undeclared prefix", QByteArrayLiteral("<p:a/>"), false},
        {"a prefix for the XML namespace",
         QByteArrayLiteral("<a xmlns:p=\"http://www.w3.org/XML/1998/namespace\"/>"), false},
        {"a repeated attribute", QByteArrayLiteral("<a b=\"1\" b=\"2\"/>"), false},
        {"one attribute under two prefixes",
         QByteArrayLiteral("<a xmlns:x=\"urn:u\" xmlns:y=\"urn:u\" x:b=\"1\" y:b=\"2\"/>"), false},
        {"a reference to no character", QByteArrayLiteral("<a>&#0;</a>"), false},
        {"a control character", QByteArrayLiteral("<a>\x01</a>"), false},
        {"a section end in text", QByteArrayLiteral("<a>]]></a>"), false},
        {"an unclosed section", QByteArrayLiteral("<a><![CDATA[x</a>"), false},
        {"a double hyphen in a comment", QByteArrayLiteral("<!-- a -- b --><a/>"), false},
        {"broken UTF-8", QByteArrayLiteral("<a>\xC3\x28</a>"), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal is an empty result for both kinds, so the caller learns nothing about whether
        // the document is broken; that is left to Qt's reader.
        EXPECT_FALSE(soap::ReadPlainXml(c.document).has_value());
        EXPECT_EQ(ReadGeneral(c.document).has_value(), c.wellFormed);
    }

    const QByteArray latin1 = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<LogInResponse><Message>M\xDCLLER\r\n</Message></LogInResponse>"
        "</soap:Body></soap:Envelope>");
    // The declared encoding keeps this document from the hand reader, so the answer comes through
    // Qt: the byte DC becomes the letter it stands for in ISO-8859-1, and the line end becomes a
    // single line feed.
    EXPECT_EQ(soap::ReadEnvelope(latin1).ChildText(u"Message"), QStringLiteral("M\u00dcLLER\n"));
    // Well formed, but the body holds no element to return, so reading it throws.
    EXPECT_THROW(soap::ReadEnvelope(QByteArrayLiteral("<soap:Envelope xmlns:soap=\"") +
                                    soapNamespace.toUtf8() + "\"><soap:Body/></soap:Envelope>"),
                 Exception);
}
