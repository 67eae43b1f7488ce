#pragma once

#include "involvements/TRowDataGateway.h"

// A master-name record with its chosen address and latest occupation, read
// as a person. The index is never written through it.
class TMNIPersonGateway : public TRowDataGateway, public IPersonGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    // Null without a row or with an empty number. Report key and number stay empty.
    std::shared_ptr<IPerson> GetPerson() override;
    void SetPerson(std::shared_ptr<IPerson> Value) override;

    // Exception "Not Implemented".
    void Insert() override;
    void Update() override;
    void Delete() override;
    // Reads an open query again and forgets the person read.
    void Refresh() override;

private:
    std::shared_ptr<IPerson> FPerson;
};
