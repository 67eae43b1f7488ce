/*
 * Forwards calls by name to an object in a .NET assembly: properties go through GetProp, methods
 * through ClrObject().Invoke, with arguments packed as Variants. Create builds the instance and
 * then connects a broker to each of six events, through which callers receive results later.
 * Objects that come back as answers are wrapped by TEventParamConverter, which yields null for a
 * null or empty answer. Property and method names are plain strings, so the compiler can't catch a
 * misspelled one.
 */
#include "outside/TCICFacade.h"

#include "outside/TClrProperty.h"

using clr::Variant;

namespace {

const QString assemblyFile = QStringLiteral("Tervala.CIC.Facade.dll");
const QString facadeType = QStringLiteral("Tervala.CIC.Facade.CICFacade");

// Sends the enum's number as an unsigned byte, matching its underlying type; qtQueryGunBySerial,
// for example, crosses as 2.
Variant QueryType(TCICQueryType AQueryType) {
    return Variant::FromUInt8(static_cast<uint8_t>(AQueryType));
}

// A broker reporting ASelf as the sender, written into the event's property.
template <typename TArgs, typename TArgsFacade>
std::shared_ptr<IEventBroker<ICICFacade, TArgs>> Connect(const TFacade& AFacade,
                                                         const QString& AEvent,
                                                         const std::shared_ptr<ICICFacade>& ASelf) {
    // TArgsFacade is the class that wraps the raw event arguments. It has to implement TArgs,
    // otherwise the converter's cast fails and the handler receives null arguments.
    auto broker =
        std::make_shared<TEventBroker<ICICFacade, TArgs>>(ASelf, FacadeClass<TArgsFacade>);
    // The object raises the event through the broker stored here. The same broker is returned so
    // that a handler can be set on it later; until then the event does nothing.
    AFacade.GetProp(AEvent)->SetAsInterface(broker);
    return broker;
}

}  // namespace

std::shared_ptr<TCICFacade> TCICFacade::Create(const QString& ACICServiceEndpoint,
                                               const QString& AConfigServiceEndpoint,
                                               const QString& AMessagingServiceEndpoint,
                                               const QString& ASwitchServiceEndpoint) {
    InitializeClr();
    // Plain new is used because make_shared can't reach the private constructor. The four
    // addresses are all strings, so their order (CIC, configuration, messaging, switch) is not
    // checked by the compiler.
    std::shared_ptr<TCICFacade> facade(new TCICFacade(
        {Variant::FromString(ACICServiceEndpoint), Variant::FromString(AConfigServiceEndpoint),
         Variant::FromString(AMessagingServiceEndpoint),
         Variant::FromString(ASwitchServiceEndpoint)}));
    // Has to follow construction, because the brokers need a shared_ptr to the facade and none
    // exists while the constructor runs. If connecting fails, the exception leaves Create and the
    // facade is released.
    facade->ConnectEvents(facade);
    return facade;
}

TCICFacade::TCICFacade(const std::vector<Variant>& AEndpoints)
    : TFacade(assemblyFile, facadeType, AEndpoints) {}

void TCICFacade::ConnectEvents(const std::shared_ptr<ICICFacade>& ASelf) {
    FLoginComplete = Connect<ISingleReturnEventArgs<ILoginResult>,
                             TSingleReturnEventArgs<ILoginResult, TLoginResult>>(
        *this, QStringLiteral("LoginComplete"), ASelf);
    FLogoutComplete = Connect<ISingleReturnEventArgs<ILogoutResult>,
                              TSingleReturnEventArgs<ILogoutResult, TLogoutResult>>(
        *this, QStringLiteral("LogoutComplete"), ASelf);
    // This event carries no value, so plain TEventArgs wraps its arguments, unlike the other five,
    // which unpack a "Value" property.
    FDidReceiveCICQueryConfig =
        Connect<IEventArgs, TEventArgs>(*this, QStringLiteral("DidReceiveCICQueryConfig"), ASelf);
    FDidPostCICQuery =
        Connect<ISingleReturnEventArgs<ICICQuery>, TSingleReturnEventArgs<ICICQuery, TCICQuery>>(
            *this, QStringLiteral("DidPostCICQuery"), ASelf);
    FDidReceiveNewMessage = Connect<ISingleReturnEventArgs<ICICMessage>,
                                    TSingleReturnEventArgs<ICICMessage, TCICMessage>>(
        *this, QStringLiteral("DidReceiveNewMessage"), ASelf);
    FMessageSelected = Connect<ISingleReturnEventArgs<ICICMessage>,
                               TSingleReturnEventArgs<ICICMessage, TCICMessage>>(
        *this, QStringLiteral("MessageSelected"), ASelf);
}

void TCICFacade::SetStateCode(const QString& AValue) {
    GetProp(QStringLiteral("StateCode"))->SetAsString(AValue);
}

QString TCICFacade::StateCode() const {
    return GetProp(QStringLiteral("StateCode"))->AsString();
}

bool TCICFacade::IsCICQueryConfigDownloaded() const {
    return GetProp(QStringLiteral("IsCICQueryConfigDownloaded"))->AsBoolean();
}

bool TCICFacade::IsInitialized() const {
    return GetProp(QStringLiteral("IsInitialized"))->AsBoolean();
}

bool TCICFacade::IsLoggedIn() const {
    return GetProp(QStringLiteral("IsLoggedIn"))->AsBoolean();
}

int32_t TCICFacade::MessageRefreshIntervalSeconds() const {
    return GetProp(QStringLiteral("MessageRefreshIntervalSeconds"))->AsInteger();
}

void TCICFacade::SetMessageRefreshIntervalSeconds(int32_t AValue) {
    GetProp(QStringLiteral("MessageRefreshIntervalSeconds"))->SetAsInteger(AValue);
}

// Returns the object's own dictionary rather than a copy. The three ways the value can be
// unsuitable (it does not convert to an object, it is unassigned, or it is not a dictionary) are
// all reported through clr::InterfaceNotSupported, so callers have one failure to handle.
clr::Object TCICFacade::ParamStringDictionary() const {
    const Variant value =
        Variant::FromInterface(GetProp(QStringLiteral("ParamStringDictionary"))->AsInterface());
    clr::Object dictionary;
    try {
        dictionary = value.ToObject();
    } catch (const EConvertError&) {
        clr::InterfaceNotSupported();
    }
    // The assigned test comes first, so an unassigned object is not asked whether it is a
    // dictionary.
    if (!dictionary.Assigned() || !dictionary.IsDictionary()) clr::InterfaceNotSupported();
    return dictionary;
}

// Whatever the call answers is dropped. The ILoginResult arrives through the LoginComplete broker,
// so set its handler before calling.
void TCICFacade::LogIn(const QString& AUsername, const QString& APassword) {
    ClrObject().Invoke(QStringLiteral("LogIn"),
                       {Variant::FromString(AUsername), Variant::FromString(APassword)});
}

void TCICFacade::LogOut() {
    ClrObject().Invoke(QStringLiteral("LogOut"));
}

// Sends just the type, subject and override number; values in ParamStringDictionary have to be
// filled in beforehand.
void TCICFacade::PostQuery(TCICQueryType AQueryType, const QString& ASubject,
                           const QString& AOverrideSSN) {
    ClrObject().Invoke(
        QStringLiteral("PostQuery"),
        {QueryType(AQueryType), Variant::FromString(ASubject), Variant::FromString(AOverrideSSN)});
}

// The reply is wrapped in a TCICMessage, whose constructor reads its fields at once, so a failed
// read surfaces from this call.
std::shared_ptr<ICICMessage> TCICFacade::PopUpQueryViewWait(uint32_t AParentHandle,
                                                            TCICQueryType AQueryType,
                                                            int32_t ATimeoutSeconds) {
    return TEventParamConverter::CreateFacadeInterface<ICICMessage>(
        FacadeClass<TCICMessage>,
        ClrObject().Invoke(QStringLiteral("PopUpQueryViewWait"),
                           {Variant::FromUInt32(AParentHandle), QueryType(AQueryType),
                            Variant::FromInt32(ATimeoutSeconds)}));
}

std::shared_ptr<ICICQuery> TCICFacade::PopUpQueryView(uint32_t AParentHandle,
                                                      TCICQueryType AQueryType, bool ABlocking) {
    return TEventParamConverter::CreateFacadeInterface<ICICQuery>(
        FacadeClass<TCICQuery>,
        ClrObject().Invoke(QStringLiteral("PopUpQueryView"),
                           {Variant::FromUInt32(AParentHandle), QueryType(AQueryType),
                            Variant::FromBoolean(ABlocking)}));
}

// The class names cross as an array of string Variants, in the order of the list.
std::shared_ptr<ICICMessage> TCICFacade::SelectMessage(uint32_t AParentHandle,
                                                       const QStringList& AIncludeClasses,
                                                       const QString& ARequestID, bool ABlocking) {
    std::vector<Variant> classes;
    for (const QString& name : AIncludeClasses)
        classes.push_back(Variant::FromString(name));
    // An empty list crosses as a default Variant instead of an array with no elements; two names
    // cross as an array of two.
    const Variant included = classes.empty() ? Variant() : Variant::FromArray(classes);
    return TEventParamConverter::CreateFacadeInterface<ICICMessage>(
        FacadeClass<TCICMessage>,
        ClrObject().Invoke(QStringLiteral("SelectMessage"),
                           {Variant::FromUInt32(AParentHandle), included,
                            Variant::FromString(ARequestID), Variant::FromBoolean(ABlocking)}));
}
