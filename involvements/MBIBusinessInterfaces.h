#pragma once

#include "common/CommonInterfaces.h"

#include <QString>
#include <memory>

// The "Update From MBI" confirmation, as the MBI business presenter drives it.
class IMBIBusinessView {
public:
    virtual ~IMBIBusinessView() = default;
    // 100 for the first button ("update"); anything else is "do not update".
    virtual int ShowModal() = 0;
    virtual QString GetBusinessDetails() const = 0;
    virtual void SetBusinessDetails(const QString& Value) = 0;
};

// A master-index business shown before a report business is overwritten
// from it.
class IMBIBusinessPresenter {
public:
    virtual ~IMBIBusinessPresenter() = default;
    // Reads the business of MBINo afresh and asks whether to update the
    // report business from it: True only for "update". A missing business
    // is reported and answers False.
    virtual bool ShowUpdateDialog(const QString& MBINo) = 0;
    // The business of the last dialog; null before any.
    virtual std::shared_ptr<IBusiness> GetBusiness() = 0;
    virtual void SetBusiness(std::shared_ptr<IBusiness> Value) = 0;
};
