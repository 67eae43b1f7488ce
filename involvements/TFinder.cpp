/*
 * Keeps shared gateways in a hash by key and refuses a second one under a key already taken.
 */
#include "involvements/TFinder.h"

#include "platform/core/Exceptions.h"

std::shared_ptr<IGateway> TFinder::AddGateway(const QString& Key,
                                              std::shared_ptr<IGateway> Gateway) {
    if (FGateways.contains(Key)) throw Exception(QStringLiteral("Duplicates not allowed"));
    FGateways.insert(Key, Gateway);
    return Gateway;
}

std::shared_ptr<IGateway> TFinder::TryGetGateway(const QString& Key) const {
    // An absent key gives a default-constructed, hence null, pointer, and the lookup adds no
    // entry.
    return FGateways.value(Key);
}
