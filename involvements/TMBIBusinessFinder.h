#pragma once

#include "involvements/TSQLFinder.h"

// Businesses of the master business index by MBI number.
class TMBIBusinessFinder : public IBusinessFinder {
public:
    // On a connection to the MBI database (the offense data module's
    // dbMBI); not owned.
    explicit TMBIBusinessFinder(db::Database& Connection);

    std::shared_ptr<IBusinessGateway> Find(const QString& MBINo) override;

    static const QString Statement;

private:
    TSQLFinder FInternalFinder;
};
