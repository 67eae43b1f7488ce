#pragma once

#include "common/CommonInterfaces.h"

#include <QHash>
#include <QString>
#include <memory>

// One gateway per key, for the finder's whole life: keys compare exactly
// (letter case and blanks count), and nothing is ever refreshed, replaced or
// evicted. The finder holds its gateways, so they live at least as long as
// it does; a caller that needs current data refreshes the gateway.
class TFinder {
public:
    TFinder() = default;
    virtual ~TFinder() = default;
    TFinder(const TFinder&) = delete;
    TFinder& operator=(const TFinder&) = delete;

    // Adds the pair and returns the gateway; Exception when the key is there.
    std::shared_ptr<IGateway> AddGateway(const QString& Key, std::shared_ptr<IGateway> Gateway);
    // The key's gateway, or null.
    std::shared_ptr<IGateway> TryGetGateway(const QString& Key) const;

private:
    QHash<QString, std::shared_ptr<IGateway>> FGateways;
};
