#pragma once

#include "involvements/TSQLFinder.h"

// Master-name records by MNI number, each with its current (else newest)
// address and its newest occupation, and the phone of each.
class TMniPersonFinder : public IPersonFinder {
public:
    // On a connection to the MNI database (the master-name-index data
    // module's dbMNI); not owned.
    explicit TMniPersonFinder(db::Database& Connection);

    std::shared_ptr<IPersonGateway> Find(const QString& MNINo) override;

private:
    TSQLFinder FInternalFinder;
};
