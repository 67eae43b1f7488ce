/*
 * Declares a read-only business value and the builder that fills it. Builder() gives an empty
 * builder, chained With calls set the fields, and Build hands out a copy typed as the plain
 * interface.
 */
#pragma once

#include "common/CommonInterfaces.h"

class TBusiness : public virtual IBusiness {
public:
    TBusiness() = default;
    // Copies every getter; the address object is shared.
    explicit TBusiness(const IBusiness& source);

    static std::shared_ptr<IBusinessBuilder> Builder();

    QString GetMBINo() const override { return FMBINo; }
    std::shared_ptr<IAddress> GetAddress() const override;
    QString GetBusinessType() const override { return FBusinessType; }
    QString GetName() const override { return FName; }
    QString GetComment() const override { return FComment; }
    QString GetContact() const override { return FContact; }
    QString GetPhone() const override { return FPhone; }
    QString GetUniqueKey() const override { return FUniqueKey; }

protected:
    // Made empty on first read when none was given, then always the same.
    mutable std::shared_ptr<IAddress> FAddress;
    QString FBusinessType;
    QString FComment;
    QString FContact;
    QString FMBINo;
    QString FName;
    QString FPhone;
    QString FUniqueKey;
};

// IBusiness is a virtual base, so the getters of TBusiness also answer for IBusinessBuilder;
// without that the class would stay abstract.
class TBusinessBuilder : public TBusiness, public IBusinessBuilder {
public:
    IBusinessBuilder& WithMBINo(const QString& value) override;
    IBusinessBuilder& WithName(const QString& value) override;
    IBusinessBuilder& WithBusinessType(const QString& value) override;
    IBusinessBuilder& WithComment(const QString& value) override;
    IBusinessBuilder& WithContact(const QString& value) override;
    IBusinessBuilder& WithPhone(const QString& value) override;
    // Give it a built address: an address builder is an IAddress too, and later changes to it
    // would show in the business.
    IBusinessBuilder& WithAddress(std::shared_ptr<IAddress> value) override;
    IBusinessBuilder& WithUniqueKey(const QString& value) override;
    std::shared_ptr<IBusiness> Build() const override;
};
