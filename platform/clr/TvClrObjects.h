#pragma once

// Header-only pieces for the assembly side of the boundary: a dictionary
// kept in the order of its pairs, and raising an event through the handler an
// interface value holds.

#include "platform/clr/TvClrAbi.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tvclr {

// The dictionary and enumerable capabilities of an assembly's object: pairs
// in the order added, enumerated by their values.
class ListDictionary : public Dictionary, public Enumerable {
public:
    Result<bool> Clear() noexcept override {
        entries_.clear();
        return {true, {}};
    }
    Result<bool> Add(const Value& key, const Value& value) noexcept override {
        entries_.emplace_back(key, value);
        return {true, {}};
    }
    Result<std::vector<std::pair<Value, Value>>> Entries() noexcept override {
        return {entries_, {}};
    }
    Result<bool> Reset() noexcept override {
        next_ = 0;
        return {true, {}};
    }
    Result<bool> Fetch(Value& item) noexcept override {
        if (next_ >= entries_.size()) return {false, {}};
        item = entries_[next_++].second;
        return {true, {}};
    }

protected:
    ~ListDictionary() = default;

private:
    std::vector<std::pair<Value, Value>> entries_;
    size_t next_ = 0;
};

// Raises an event through the handler an interface value holds, sender as
// the sender: the handler's HRESULT, or the cast error when it is none.
inline Result<Value> RaiseThrough(const std::shared_ptr<Unknown>& handler,
                                  std::shared_ptr<Object> sender, const Value& args) {
    if (!handler || std::strcmp(handler->Iid(), kEventHandlerIid) != 0)
        return Result<Value>::Fail(QStringLiteral("System.InvalidCastException"),
                                   QStringLiteral("Interface not supported"));
    Value senderValue;
    senderValue.tag = Tag::Object;
    senderValue.unknown = std::move(sender);
    Value answer;
    answer.tag = Tag::Int32;
    answer.integer = static_cast<EventHandler&>(*handler).Invoke(senderValue, args);
    return {answer, {}};
}

}  // namespace tvclr
