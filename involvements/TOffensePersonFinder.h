#pragma once

#include "involvements/TSQLFinder.h"

// Report persons by their unique key, each over a query of its own.
class TOffensePersonFinder : public IPersonFinder {
public:
    // On the offense connection; not owned.
    explicit TOffensePersonFinder(db::Database& Connection);

    std::shared_ptr<IPersonGateway> Find(const QString& UniqueKey) override;

private:
    TSQLFinder FInternalFinder;
};
