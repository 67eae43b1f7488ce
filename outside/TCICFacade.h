/*
 * Declares the interface through which the program talks to the crime-information service, and the
 * class that carries it across to a .NET object. A caller obtains the facade from Create, sets
 * OnExecute on the brokers it cares about, and then logs in. Query parameters go into
 * ParamStringDictionary before PostQuery, while the pop-up and selection methods return their
 * answer directly. Results of events come as facades inside the event arguments.
 */
#pragma once

#include "outside/TCICMessage.h"
#include "outside/TCICQuery.h"
#include "outside/TEventArgs.h"
#include "outside/TEventBroker.h"
#include "outside/TLoginResult.h"

#include <QStringList>

// Declared ahead because the broker aliases name it as their sender type and the interface below
// uses those aliases in turn.
class ICICFacade;
using TLoginCompleteBroker = IEventBroker<ICICFacade, ISingleReturnEventArgs<ILoginResult>>;
using TLogoutCompleteBroker = IEventBroker<ICICFacade, ISingleReturnEventArgs<ILogoutResult>>;
using TQueryConfigBroker = IEventBroker<ICICFacade, IEventArgs>;
using TQueryBroker = IEventBroker<ICICFacade, ISingleReturnEventArgs<ICICQuery>>;
using TMessageBroker = IEventBroker<ICICFacade, ISingleReturnEventArgs<ICICMessage>>;

// IFacade is a virtual base, so a class that combines several of these interfaces holds one
// IFacade between them.
class ICICFacade : public virtual IFacade {
public:
    virtual void SetStateCode(const QString& AValue) = 0;
    virtual QString StateCode() const = 0;
    virtual bool IsCICQueryConfigDownloaded() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual int32_t MessageRefreshIntervalSeconds() const = 0;
    // The value is passed on without a range check here.
    virtual void SetMessageRefreshIntervalSeconds(int32_t AValue) = 0;
    // The live dictionary of the next query's parameters.
    virtual clr::Object ParamStringDictionary() const = 0;
    // A broker holds one handler, so a second SetOnExecute replaces the first.
    virtual std::shared_ptr<TLoginCompleteBroker> LoginComplete() const = 0;
    virtual std::shared_ptr<TLogoutCompleteBroker> LogoutComplete() const = 0;
    virtual std::shared_ptr<TQueryConfigBroker> DidReceiveCICQueryConfig() const = 0;
    // The arguments' Value() can be null, when the event's own value was null, so handlers should
    // test it before use.
    virtual std::shared_ptr<TQueryBroker> DidPostCICQuery() const = 0;
    // Handlers run on the thread the object raises the event on. One that touches widgets must
    // first pass the work to the GUI thread, and an exception it throws is swallowed by the
    // broker.
    virtual std::shared_ptr<TMessageBroker> DidReceiveNewMessage() const = 0;
    virtual std::shared_ptr<TMessageBroker> MessageSelected() const = 0;
    virtual void LogIn(const QString& AUsername, const QString& APassword) = 0;
    virtual void LogOut() = 0;
    virtual void PostQuery(TCICQueryType AQueryType, const QString& ASubject,
                           const QString& AOverrideSSN) = 0;
    // Unassigned when no reply came.
    virtual std::shared_ptr<ICICMessage> PopUpQueryViewWait(uint32_t AParentHandle,
                                                            TCICQueryType AQueryType,
                                                            int32_t ATimeoutSeconds) = 0;
    // Null when the object answers null or empty. Otherwise the query returned is a snapshot taken
    // at that moment.
    virtual std::shared_ptr<ICICQuery> PopUpQueryView(uint32_t AParentHandle,
                                                      TCICQueryType AQueryType, bool ABlocking) = 0;
    // Null when the object answers null or empty, so test the result before reading the message.
    virtual std::shared_ptr<ICICMessage> SelectMessage(uint32_t AParentHandle,
                                                       const QStringList& AIncludeClasses,
                                                       const QString& ARequestID,
                                                       bool ABlocking) = 0;
};

// The facade of the crime-information center's assembly, loaded from the
// program's folder. Every member is one call across; its failures pass to
// the caller.
class TCICFacade : public TFacade, public ICICFacade {
public:
    // Loads the assembly, makes its facade object with the four service
    // addresses, and writes a broker into each of its six events, each
    // reporting the facade as the sender.
    static std::shared_ptr<TCICFacade> Create(const QString& ACICServiceEndpoint,
                                              const QString& AConfigServiceEndpoint,
                                              const QString& AMessagingServiceEndpoint,
                                              const QString& ASwitchServiceEndpoint);

    // This and the other property accessors below cross to the object on each call, so two reads
    // in a row may differ. The broker getters just return stored pointers.
    void SetStateCode(const QString& AValue) override;
    QString StateCode() const override;
    bool IsCICQueryConfigDownloaded() const override;
    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    int32_t MessageRefreshIntervalSeconds() const override;
    void SetMessageRefreshIntervalSeconds(int32_t AValue) override;
    clr::Object ParamStringDictionary() const override;
    // The getter is const but the broker it returns is not, so a handler can be set through a
    // const facade.
    std::shared_ptr<TLoginCompleteBroker> LoginComplete() const override { return FLoginComplete; }
    std::shared_ptr<TLogoutCompleteBroker> LogoutComplete() const override {
        return FLogoutComplete;
    }
    std::shared_ptr<TQueryConfigBroker> DidReceiveCICQueryConfig() const override {
        return FDidReceiveCICQueryConfig;
    }
    std::shared_ptr<TQueryBroker> DidPostCICQuery() const override { return FDidPostCICQuery; }
    std::shared_ptr<TMessageBroker> DidReceiveNewMessage() const override {
        return FDidReceiveNewMessage;
    }
    std::shared_ptr<TMessageBroker> MessageSelected() const override { return FMessageSelected; }
    void LogIn(const QString& AUsername, const QString& APassword) override;
    void LogOut() override;
    void PostQuery(TCICQueryType AQueryType, const QString& ASubject,
                   const QString& AOverrideSSN) override;
    std::shared_ptr<ICICMessage> PopUpQueryViewWait(uint32_t AParentHandle,
                                                    TCICQueryType AQueryType,
                                                    int32_t ATimeoutSeconds) override;
    std::shared_ptr<ICICQuery> PopUpQueryView(uint32_t AParentHandle, TCICQueryType AQueryType,
                                              bool ABlocking) override;
    std::shared_ptr<ICICMessage> SelectMessage(uint32_t AParentHandle,
                                               const QStringList& AIncludeClasses,
                                               const QString& ARequestID, bool ABlocking) override;

private:
    // Private so that instances come from Create; one built without ConnectEvents would return
    // null from its broker getters.
    explicit TCICFacade(const std::vector<clr::Variant>& AEndpoints);
    // Each broker needs the facade's own reference, so they come after it.
    void ConnectEvents(const std::shared_ptr<ICICFacade>& ASelf);

    // The facade owns its brokers and they refer back weakly, which avoids a cycle. A handler that
    // captures a shared_ptr to the facade would bring the cycle back and keep both alive. A broker
    // that outlives the facade reports a null sender.
    std::shared_ptr<TLoginCompleteBroker> FLoginComplete;
    std::shared_ptr<TLogoutCompleteBroker> FLogoutComplete;
    std::shared_ptr<TQueryConfigBroker> FDidReceiveCICQueryConfig;
    std::shared_ptr<TQueryBroker> FDidPostCICQuery;
    std::shared_ptr<TMessageBroker> FDidReceiveNewMessage;
    std::shared_ptr<TMessageBroker> FMessageSelected;
};
