/*
 * Copies three properties of the wrapped object into fields at construction, so their getters
 * never query it again.
 */
#include "outside/TResult.h"

#include "outside/TClrProperty.h"

TResult::TResult(clr::Object AClrObject)
    : TFacade(std::move(AClrObject)),
      FFullError(GetProp(QStringLiteral("FullError"))->AsString()),
      FMessage(GetProp(QStringLiteral("Message"))->AsString()),
      FResultType(static_cast<TResultType>(GetProp(QStringLiteral("Type"))->AsInteger())) {}
