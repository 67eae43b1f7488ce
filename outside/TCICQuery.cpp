/*
 * Takes a snapshot of a posted query. RequestValues is loaded in the constructor body because the
 * loader fills a dictionary that must already exist.
 */
#include "outside/TCICQuery.h"

#include "outside/TClrProperty.h"

TCICQuery::TCICQuery(clr::Object AClrObject)
    : TFacade(std::move(AClrObject)),
      FMessageType(GetProp(QStringLiteral("MessageType"))->AsString()),
      FRequestID(GetProp(QStringLiteral("RequestId"))->AsString()) {
    LoadStringsFromDictionary(FRequestValues, GetProp(QStringLiteral("RequestValues"))->Value());
    FSubject = GetProp(QStringLiteral("Subject"))->AsString();
    FTime = GetProp(QStringLiteral("Time"))->AsDateTime();
}
