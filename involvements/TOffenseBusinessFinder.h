#pragma once

#include "involvements/TSQLFinder.h"

// Report businesses by their unique key, each over a query of its own. The
// query selects no key column, so its gateways read; the business editor's
// presenter writes through the offense data module's row instead.
class TOffenseBusinessFinder : public IBusinessFinder {
public:
    // On the offense connection; not owned.
    explicit TOffenseBusinessFinder(db::Database& Connection);

    std::shared_ptr<IBusinessGateway> Find(const QString& UniqueKey) override;

    static const QString Statement;

private:
    TSQLFinder FInternalFinder;
};
