/*
 * Finds a service's operations and types by name, the first match winning, and builds the
 * SOAPAction text.
 */
#include "platform/soap/Service.h"

#include "platform/core/Exceptions.h"

namespace soap {

const Operation& Service::Find(const QString& name) const {
    // The reference points into operations, so it holds only while that vector is unchanged.
    for (const Operation& operation : operations)
        if (operation.name == name) return operation;
    throw Exception(
        QStringLiteral("The service %1 has no operation %2").arg(targetNamespace, name));
}

const TypeDeclaration* Service::FindType(const QString& name) const {
    for (const TypeDeclaration& type : types)
        if (type.name == name) return &type;
    return nullptr;
}

QString SoapAction(const Service& service, const Operation& operation) {
    // "urn:x" and "urn:x/" both give "urn:x/Go" for Go.
    const QString separator =
        service.targetNamespace.endsWith(u'/') ? QString() : QStringLiteral("/");
    return service.targetNamespace + separator + operation.externalName;
}

}  // namespace soap
