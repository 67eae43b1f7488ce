#pragma once

#include "platform/clr/Object.h"

#include <QString>
#include <memory>

// The accessor of one property of one object. Nothing is cached: every read
// and every write is one call across.
class TClrProperty {
public:
    TClrProperty(clr::Object AParent, QString AName);

    const QString& Name() const { return FName; }
    const clr::Object& Parent() const { return FParent; }
    // True for a null value and for an empty one.
    bool IsNull() const;

    bool AsBoolean() const;
    void SetAsBoolean(bool AValue) const;
    clr::Object AsClrObject() const;
    void SetAsClrObject(const clr::Object& AValue) const;
    double AsDateTime() const;
    void SetAsDateTime(double AValue) const;
    double AsFloat() const;
    void SetAsFloat(double AValue) const;
    int32_t AsInteger() const;
    void SetAsInteger(int32_t AValue) const;
    std::shared_ptr<tvclr::Unknown> AsInterface() const;
    void SetAsInterface(std::shared_ptr<tvclr::Unknown> AValue) const;
    // A null value reads as "".
    QString AsString() const;
    void SetAsString(const QString& AValue) const;
    clr::Variant Value() const;
    void SetValue(const clr::Variant& AValue) const;

private:
    clr::Object FParent;
    QString FName;
};
