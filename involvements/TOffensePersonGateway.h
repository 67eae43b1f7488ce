#pragma once

#include "involvements/TRowDataGateway.h"

// A report person: one row of OFF_PER, the offense data module's tblOFF_PER
// or a finder's query, read as a person and written from one. A protected
// person's identifying columns are written empty.
class TOffensePersonGateway : public TRowDataGateway, public IPersonGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    // Unique key, report key and number, birth place, nation, the phones,
    // the address dates and the workplace's county are not read.
    std::shared_ptr<IPerson> GetPerson() override;
    void SetPerson(std::shared_ptr<IPerson> Value) override;

    // A new row with a new key, the person's report number and key, and the
    // person's columns, left in insert state for the caller to post or cancel.
    void Insert() override;
    // Edits the current row, writes the person's columns and posts; the keys
    // and report columns stay. Lock and post errors pass to the caller (after
    // a failed post the row stays in edit).
    void Update() override;
    // Reads the open dataset again and forgets the person read.
    void Refresh() override;
    void Delete() override;

private:
    // The person set or read; Exception when there is none.
    const IPerson& PersonToWrite() const;
    void WritePersonFields(const IPerson& Person);

    std::shared_ptr<IPerson> FPerson;
};
