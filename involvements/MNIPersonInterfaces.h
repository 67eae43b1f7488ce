#pragma once

#include "common/CommonInterfaces.h"

#include <QString>
#include <memory>

// The "Update From MNI" confirmation, as the MNI person presenter drives it.
class IMNIPersonView {
public:
    virtual ~IMNIPersonView() = default;
    virtual void SetPersonDetails(const QString& Value) = 0;
    virtual QString GetPersonDetails() const = 0;
    // 100 for the first button ("update"); anything else is "do not update".
    virtual int ShowModal() = 0;
};

// A master-name record chosen for a report person.
class IMNIPersonPresenter {
public:
    virtual ~IMNIPersonPresenter() = default;
    // The chosen record read again; null when none was chosen or it is gone.
    virtual std::shared_ptr<IPerson> GetPerson() = 0;
    // Shows the record of MNINo and asks whether to update the report person
    // from it: True only for "update". A missing record is reported.
    virtual bool ConfirmUpdate(const QString& MNINo) = 0;
    // Lets the user choose a record through the link library: True when one
    // was chosen.
    virtual bool LinkPerson(const QString& UserName, const QString& ProgramName) = 0;
    virtual void SetPerson(std::shared_ptr<IPerson> Person) = 0;
};
