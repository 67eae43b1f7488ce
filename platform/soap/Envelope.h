#pragma once

#include "platform/core/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace soap {

// An element of a message: a text, or children, or nil (xsi:nil).
struct Element {
    QString name;
    QString text;
    bool nil = false;
    std::vector<Element> children;

    static Element Text(QString name, QString text);
    static Element Nil(QString name);
    // The first child of that name, or null.
    const Element* Child(QStringView childName) const;
    // The first child's text; "" when there is none.
    QString ChildText(QStringView childName) const;
};

// A soap:Fault the other side answered.
class EFault : public Exception {
public:
    EFault(QString faultCode, QString faultString);
    const QString& FaultCode() const { return faultCode_; }
    const QString& FaultString() const { return faultString_; }

private:
    QString faultCode_;
    QString faultString_;
};

// A SOAP 1.1 envelope in UTF-8 whose body holds the element, written in the
// namespace (its children inherit it).
QByteArray WriteEnvelope(const QString& targetNamespace, const Element& body);
// The envelope of a fault.
QByteArray WriteFault(const QString& faultCode, const QString& faultString);

// The element the body of an envelope holds, names without their prefixes;
// raises EFault for a fault and Exception for anything but an envelope.
Element ReadEnvelope(const QByteArray& envelope);

}  // namespace soap
