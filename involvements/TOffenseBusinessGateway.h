#pragma once

#include "involvements/TRowDataGateway.h"

// A report business: the current row of OFF_BUSINESS, read as a business and
// written from one. Name, contact, phone, MBI number and the address are
// mapped; type, comment, victim data and the keys stay the row's own.
class TOffenseBusinessGateway : public TRowDataGateway, public IBusinessGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    // The cached or assigned business, else the one of the current row (MBI
    // number, name and address; contact and phone are not read); null for an
    // empty dataset, and nothing is cached then.
    std::shared_ptr<IBusiness> GetBusiness() override;
    void SetBusiness(std::shared_ptr<IBusiness> Value) override;

    // Exception "not implemented".
    void Delete() override;
    void Insert() override;
    // Edits the current row (or writes into the insert in progress), writes
    // the business's 18 columns, empty ones too, and posts. Exception "No
    // business to write." with the row untouched when none was set or read;
    // lock and post errors pass to the caller.
    void Update() override;
    // Reads the open dataset again and forgets the business.
    void Refresh() override;

protected:
    // The business set or read; Exception when there is none.
    const IBusiness& BusinessToWrite();
    // Writes the 18 columns into the row, which must be in edit or insert.
    void WriteBusiness(const IBusiness& Business);
    // Edit on the current row; Exception when the dataset has none.
    void EditRow();

private:
    std::shared_ptr<IBusiness> FBusiness;
};
