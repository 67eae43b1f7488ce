#pragma once

#include <QString>
#include <vector>

namespace soap {

// What a client knows of a service: its namespace and its operations, each
// with its parameters in order. Names are ours; external names are the
// element names on the wire. Messages are document/literal: the body holds
// one element named after the operation, one child per parameter, and the
// answer one element named after the operation followed by "Response".
struct Parameter {
    QString name;
    QString externalName;
    // Its value never appears in an error text.
    bool secret = false;
};

struct Operation {
    QString name;
    QString externalName;
    std::vector<Parameter> parameters;
};

enum class Style { DocumentLiteral };

struct Service {
    QString targetNamespace;
    std::vector<Operation> operations;
    Style style = Style::DocumentLiteral;

    // Raises Exception for a name the service does not have.
    const Operation& Find(const QString& name) const;
};

// The SOAPAction of an operation: the namespace, a '/' when it has none at
// its end, and the operation's external name.
QString SoapAction(const Service& service, const Operation& operation);

}  // namespace soap
