#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace soap {

// What a client knows of a service: its namespace and its operations, each
// with its parameters in order. Names are ours; external names are the
// element names on the wire. Messages are document/literal: the body holds
// one element named after the operation, one child per parameter, and the
// answer one element named after the operation followed by "Response".
// Types are XML Schema's own ("string", "base64Binary") or a type the service
// declares.
struct Parameter {
    Parameter(QString name_, QString externalName_, bool secret_ = false,
              QString type_ = QStringLiteral("string"))
        : name(std::move(name_)),
          externalName(std::move(externalName_)),
          secret(secret_),
          type(std::move(type_)) {}

    QString name;
    QString externalName;
    // Its value never appears in an error text.
    bool secret;
    QString type;
};

struct Operation {
    Operation(QString name_, QString externalName_, std::vector<Parameter> parameters_ = {},
              QString resultType_ = QStringLiteral("string"))
        : name(std::move(name_)),
          externalName(std::move(externalName_)),
          parameters(std::move(parameters_)),
          resultType(std::move(resultType_)) {}

    QString name;
    QString externalName;
    std::vector<Parameter> parameters;
    QString resultType;
};

// A type a service declares: a sequence of repeated items of one type, or a
// string that matches a pattern.
struct TypeDeclaration {
    QString name;
    QString itemName;
    QString itemType;
    QString pattern;
};

enum class Style { DocumentLiteral };

struct Service {
    Service(QString targetNamespace_ = {}, std::vector<Operation> operations_ = {},
            Style style_ = Style::DocumentLiteral, std::vector<TypeDeclaration> types_ = {})
        : targetNamespace(std::move(targetNamespace_)),
          operations(std::move(operations_)),
          style(style_),
          types(std::move(types_)) {}

    QString targetNamespace;
    std::vector<Operation> operations;
    Style style;
    std::vector<TypeDeclaration> types;

    // Raises Exception for a name the service does not have.
    const Operation& Find(const QString& name) const;
    // The declaration of a type, or null for one of XML Schema's.
    const TypeDeclaration* FindType(const QString& name) const;
};

// The SOAPAction of an operation: the namespace, a '/' when it has none at
// its end, and the operation's external name.
QString SoapAction(const Service& service, const Operation& operation);

}  // namespace soap
