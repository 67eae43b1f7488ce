#pragma once

#include "platform/core/Exceptions.h"

#include <functional>
#include <utility>

namespace core {

[[noreturn]] void ThrowHookNotInstalled(const char* name);

// A slot through which an earlier folder reaches a later one. main.cpp fills
// every hook by an explicit install call at start; calling an empty hook is an
// error that names it, never a silent no-op.
template <typename Signature>
class Hook;

template <typename R, typename... Args>
class Hook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit constexpr Hook(const char* name) : name_(name) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    const char* Name() const { return name_; }
    bool IsInstalled() const { return static_cast<bool>(function_); }
    void Install(Function function) { function_ = std::move(function); }
    void Reset() { function_ = nullptr; }

    R operator()(Args... args) const {
        if (!function_) ThrowHookNotInstalled(name_);
        return function_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    Function function_;
};

}  // namespace core
