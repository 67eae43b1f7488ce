#pragma once

#include "involvements/TRowDataGateway.h"

// A business of the master business index (table MBI), read as a business.
// The index is never written through it.
class TMBIBusinessGateway : public TRowDataGateway, public IBusinessGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    // The cached or assigned business, else the one of the current row; null
    // without a row or with an empty ECSOBID, and nothing is cached then.
    std::shared_ptr<IBusiness> GetBusiness() override;
    void SetBusiness(std::shared_ptr<IBusiness> Value) override;

    // Exception "not implemented".
    void Delete() override;
    void Insert() override;
    void Update() override;
    // Reads an open dataset again and forgets the business.
    void Refresh() override;

private:
    std::shared_ptr<IBusiness> FBusiness;
};
