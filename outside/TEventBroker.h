#pragma once

#include "outside/TEventParamConverter.h"

#include <functional>

template <typename TSender, typename TArgs>
using TEventHandler =
    std::function<void(std::shared_ptr<TSender> Sender, std::shared_ptr<TArgs> Args)>;

template <typename TSender, typename TArgs>
class IEventBroker {
public:
    virtual ~IEventBroker() = default;
    virtual TEventHandler<TSender, TArgs> OnExecute() const = 0;
    virtual void SetOnExecute(TEventHandler<TSender, TArgs> AValue) = 0;
};

// The event handler an object raises one event through; it hands the event
// to OnExecute with sender and arguments as facades. It always answers
// success: without a handler it does nothing, and whatever the handler
// raises goes no further. It runs on the thread the object raises on.
template <typename TSender, typename TArgs>
class TEventBroker : public clr::EventHandler, public IEventBroker<TSender, TArgs> {
public:
    TEventBroker(TFacadeClass ASenderFacadeClass, TFacadeClass AEventArgsFacadeClass)
        : FSenderFacadeClass(ASenderFacadeClass), FEventArgsFacadeClass(AEventArgsFacadeClass) {}
    // Every event reports ASenderOverride as its sender. The broker does not
    // keep it alive: the sender is mostly the facade that owns the broker.
    TEventBroker(const std::shared_ptr<TSender>& ASenderOverride,
                 TFacadeClass AEventArgsFacadeClass)
        : FSenderOverride(ASenderOverride),
          FHasSenderOverride(true),
          FEventArgsFacadeClass(AEventArgsFacadeClass) {}

    int32_t Invoke(const tvclr::Value& sender, const tvclr::Value& args) noexcept override {
        if (!FOnExecute) return 0;
        try {
            std::shared_ptr<TSender> Sender =
                FHasSenderOverride ? FSenderOverride.lock()
                                   : TEventParamConverter::ConvertEventParam<TSender>(
                                         clr::Variant::FromRaw(sender), FSenderFacadeClass);
            std::shared_ptr<TArgs> Args = TEventParamConverter::ConvertEventParam<TArgs>(
                clr::Variant::FromRaw(args), FEventArgsFacadeClass);
            FOnExecute(std::move(Sender), std::move(Args));
        } catch (...) {
        }
        return 0;
    }

    TEventHandler<TSender, TArgs> OnExecute() const override { return FOnExecute; }
    void SetOnExecute(TEventHandler<TSender, TArgs> AValue) override {
        FOnExecute = std::move(AValue);
    }

private:
    TEventHandler<TSender, TArgs> FOnExecute;
    std::weak_ptr<TSender> FSenderOverride;
    bool FHasSenderOverride = false;
    TFacadeClass FSenderFacadeClass = nullptr;
    TFacadeClass FEventArgsFacadeClass = nullptr;
};
