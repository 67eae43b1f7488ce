#pragma once

#include <QString>
#include <memory>

class IOffenseBusinessPresenter;

// The business editor as its presenter sees it. The view holds the
// presenter; the presenter refers to the view without owning it.
class IOffenseBusinessView {
public:
    virtual ~IOffenseBusinessView() = default;
    virtual std::shared_ptr<IOffenseBusinessPresenter> GetPresenter() const = 0;
    // MBINO and UniqueKey of the business shown (tblOff_Business's current row).
    virtual QString GetMBINo() const = 0;
    virtual QString GetUniqueKey() const = 0;
    virtual void SetPresenter(std::shared_ptr<IOffenseBusinessPresenter> Presenter) = 0;
};

class IOffenseBusinessPresenter {
public:
    virtual ~IOffenseBusinessPresenter() = default;
    // Overwrites the report's current business from its MBI record when the
    // user agrees.
    virtual void UpdateFromMBI() = 0;
};
