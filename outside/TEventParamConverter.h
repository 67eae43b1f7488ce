#pragma once

#include "outside/TFacade.h"

// Turns an event's parameter or an answer of an object into a facade.
class TEventParamConverter {
public:
    // Unassigned for a null or empty value, and when the facade made of it
    // does not implement I.
    template <typename I>
    static std::shared_ptr<I> CreateFacadeInterface(TFacadeClass AFacadeClass,
                                                    const clr::Variant& AValue) {
        if (AValue.IsNull() || AValue.IsEmpty()) return nullptr;
        return std::dynamic_pointer_cast<I>(AFacadeClass(AValue.ToObject()));
    }

    // Through the facade class when there is one; without one, the interface
    // the value holds when it is an I (checked: an unchecked cast of whatever
    // the other side passed could not be trusted).
    template <typename I>
    static std::shared_ptr<I> ConvertEventParam(const clr::Variant& AValue,
                                                TFacadeClass AFacadeClass) {
        if (AValue.IsNull() || AValue.IsEmpty()) return nullptr;
        if (AFacadeClass) return CreateFacadeInterface<I>(AFacadeClass, AValue);
        return std::dynamic_pointer_cast<I>(AValue.ToInterface());
    }
};
