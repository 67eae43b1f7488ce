/*
 * Copies a reply's text fields out of the .NET object during construction, so the getters need no
 * further calls across; the tag set is kept as a facade whose tags are still read live.
 */
#include "outside/TCICMessage.h"

#include "outside/TClrProperty.h"
#include "outside/TEventParamConverter.h"

TCICMessage::TCICMessage(clr::Object AClrObject)
    : TFacade(std::move(AClrObject)),
      FRawMessageString(GetProp(QStringLiteral("RawMessageString"))->AsString()),
      FData(GetProp(QStringLiteral("Data"))->AsString()),
      FRequestID(GetProp(QStringLiteral("RequestID"))->AsString()),
      FResponseID(GetProp(QStringLiteral("ResponseID"))->AsString()),
      FTagSet(TEventParamConverter::CreateFacadeInterface<ICICTagSet>(
          FacadeClass<TCICTagSet>, GetProp(QStringLiteral("TagSet"))->Value())) {}
