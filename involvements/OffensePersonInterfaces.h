#pragma once

#include <QString>
#include <memory>

class IOffensePersonPresenter;

// The person editor as its presenter sees it. The view holds the presenter;
// the presenter refers to the view without owning it.
class IOffensePersonView {
public:
    virtual ~IOffensePersonView() = default;
    virtual std::shared_ptr<IOffensePersonPresenter> GetPresenter() const = 0;
    virtual void SetPresenter(std::shared_ptr<IOffensePersonPresenter> Presenter) = 0;
    virtual bool GetUpdateFromMNIVisible() const = 0;
    // The current report person's number as shown (CalcMNINo: "JUVENILE"
    // for a juvenile the user may not see).
    virtual QString GetMNINo() const = 0;
    virtual QString GetPersonKey() const = 0;
    virtual QString UserName() const = 0;
    // The "&Update From MNI" button shows when Value is True and the person
    // row is not being inserted.
    virtual void SetUpdateFromMNIVisible(bool Value) = 0;
};

// The master-name steps of the person editor.
class IOffensePersonPresenter {
public:
    virtual ~IOffensePersonPresenter() = default;
    // Starts a report-person row from a record the user chooses in the
    // master name index: True when a row was started (left in insert state).
    virtual bool AddFromMNI(const QString& OffenseKey) = 0;
    // Shows or hides the view's "&Update From MNI" button.
    virtual void RefreshUpdateFromMNI() = 0;
    // Overwrites the current report person from its master-name record when
    // the user agrees.
    virtual void UpdateFromMNI() = 0;
};
