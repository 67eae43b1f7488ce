#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class QXmlStreamReader;

namespace soap {

inline const QString instanceNamespace =
    QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// An element as a namespace-aware reader gives it: the name without its
// prefix, the namespace it resolves to, the text between its tags (cleared
// when it has children), and xsi:nil="true".
struct XmlNode {
    QString name;
    QString namespaceUri;
    QString text;
    bool nil = false;
    std::vector<XmlNode> children;
};

// The root element of a plain document, read by hand at a fraction of a
// general reader's cost: UTF-8 without a document type or processing
// instructions, entities only the five of XML and character references. Null for any other document
// and for one that is not well formed, which the general reader is left to read or refuse.
std::optional<XmlNode> ReadPlainXml(const QByteArray& document);

// The element whose start Qt's reader stands on, read to its end.
XmlNode ReadXmlElement(QXmlStreamReader& reader);

}  // namespace soap
