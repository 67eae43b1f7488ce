#pragma once

#include "outside/TClrProperty.h"
#include "outside/TEventParamConverter.h"

class IEventArgs : public virtual IFacade {};

// The arguments of an event.
class TEventArgs : public TFacade, public virtual IEventArgs {
public:
    using TFacade::TFacade;
};

template <typename I>
class ISingleReturnEventArgs : public virtual IEventArgs {
public:
    virtual std::shared_ptr<I> Value() const = 0;
};

// Arguments carrying one value, made into an I through facade class T when
// the object's "Value" is not null.
template <typename I, typename T>
class TSingleReturnEventArgs : public TEventArgs, public ISingleReturnEventArgs<I> {
public:
    explicit TSingleReturnEventArgs(clr::Object AClrObject) : TEventArgs(std::move(AClrObject)) {
        const std::shared_ptr<IClrProperty> value = GetProp(QStringLiteral("Value"));
        if (!value->IsNull())
            FValue = TEventParamConverter::CreateFacadeInterface<I>(FacadeClass<T>, value->Value());
    }

    std::shared_ptr<I> Value() const override { return FValue; }

private:
    std::shared_ptr<I> FValue;
};
