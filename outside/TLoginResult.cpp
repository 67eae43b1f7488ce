/*
 * Reads a login outcome's subtype and extended data once, after the base class has read the common
 * properties.
 */
#include "outside/TLoginResult.h"

#include "outside/TClrProperty.h"

TLoginResult::TLoginResult(clr::Object AClrObject)
    : TResult(std::move(AClrObject)),
      FSubType(static_cast<TLoginResultType>(GetProp(QStringLiteral("SubType"))->AsInteger())) {
    LoadStringsFromDictionary(FExtendedData, GetProp(QStringLiteral("ExtendedData"))->Value());
}
