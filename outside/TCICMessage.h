#pragma once

#include "outside/TFacade.h"

class ICICTagSet : public virtual IFacade {
public:
    virtual std::shared_ptr<IClrProperty> GetTag(const QString& AName) const = 0;
};

// The tags of a reply ("NCICNumber", "FCICProcessControlNumber"), each read
// when asked for.
class TCICTagSet : public TFacade, public ICICTagSet {
public:
    using TFacade::TFacade;
    std::shared_ptr<IClrProperty> GetTag(const QString& AName) const override {
        return GetProp(AName);
    }
};

class ICICMessage : public virtual IFacade {
public:
    virtual QString RequestID() const = 0;
    virtual QString ResponseID() const = 0;
    virtual QString Data() const = 0;
    virtual std::shared_ptr<ICICTagSet> TagSet() const = 0;
    virtual QString RawMessageString() const = 0;
};

// A reply of the center, read once when made: "RawMessageString", "Data",
// "RequestID", "ResponseID", then "TagSet".
class TCICMessage : public TFacade, public ICICMessage {
public:
    explicit TCICMessage(clr::Object AClrObject);

    QString RequestID() const override { return FRequestID; }
    QString ResponseID() const override { return FResponseID; }
    QString Data() const override { return FData; }
    // Unassigned when the reply has none.
    std::shared_ptr<ICICTagSet> TagSet() const override { return FTagSet; }
    QString RawMessageString() const override { return FRawMessageString; }

private:
    QString FRawMessageString;
    QString FData;
    QString FRequestID;
    QString FResponseID;
    std::shared_ptr<ICICTagSet> FTagSet;
};
