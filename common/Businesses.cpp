/*
 * Builds business values. The With setters write straight into the fields the builder inherits
 * from the value class, and Build reads them back through the getters into a separate object.
 */
#include "common/Businesses.h"

#include "common/BuilderWith.h"

TBusiness::TBusiness(const IBusiness& source)
    : FAddress(source.GetAddress()),
      FBusinessType(source.GetBusinessType()),
      FComment(source.GetComment()),
      FContact(source.GetContact()),
      FMBINo(source.GetMBINo()),
      FName(source.GetName()),
      FPhone(source.GetPhone()),
      FUniqueKey(source.GetUniqueKey()) {}

std::shared_ptr<IBusinessBuilder> TBusiness::Builder() {
    return std::make_shared<TBusinessBuilder>();
}

std::shared_ptr<IAddress> TBusiness::GetAddress() const {
    if (!FAddress) FAddress = TAddress::Builder()->Build();
    return FAddress;
}

std::shared_ptr<IBusiness> TBusinessBuilder::Build() const {
    // The cast picks the constructor that reads the getters; the plain copy constructor would
    // carry over a null address, and builder and value would then each make their own.
    return std::make_shared<TBusiness>(static_cast<const IBusiness&>(*this));
}

#define TV_WITH(Name, Type, Field) \
    TV_SETTER(TBusinessBuilder, IBusinessBuilder, With##Name, Type, Field)
TV_WITH(MBINo, const QString&, FMBINo)
TV_WITH(Name, const QString&, FName)
TV_WITH(BusinessType, const QString&, FBusinessType)
TV_WITH(Comment, const QString&, FComment)
TV_WITH(Contact, const QString&, FContact)
TV_WITH(Phone, const QString&, FPhone)
TV_WITH(Address, std::shared_ptr<IAddress>, FAddress)
TV_WITH(UniqueKey, const QString&, FUniqueKey)
#undef TV_WITH
#undef TV_SETTER
