#pragma once

#include "platform/clr/TvClrAbi.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace test {

// The dictionary and enumerable capabilities of a test assembly's object:
// pairs in the order added, enumerated by their values.
class ListDictionary : public tvclr::Dictionary, public tvclr::Enumerable {
public:
    tvclr::Result<bool> Clear() noexcept override {
        entries_.clear();
        return {true, {}};
    }
    tvclr::Result<bool> Add(const tvclr::Value& key, const tvclr::Value& value) noexcept override {
        entries_.emplace_back(key, value);
        return {true, {}};
    }
    tvclr::Result<std::vector<std::pair<tvclr::Value, tvclr::Value>>> Entries() noexcept override {
        return {entries_, {}};
    }
    tvclr::Result<bool> Reset() noexcept override {
        next_ = 0;
        return {true, {}};
    }
    tvclr::Result<bool> Fetch(tvclr::Value& item) noexcept override {
        if (next_ >= entries_.size()) return {false, {}};
        item = entries_[next_++].second;
        return {true, {}};
    }

protected:
    ~ListDictionary() = default;

private:
    std::vector<std::pair<tvclr::Value, tvclr::Value>> entries_;
    size_t next_ = 0;
};

// Raises an event through the handler an interface value holds, sender as
// the sender: the handler's HRESULT, or the cast error when it is none.
inline tvclr::Result<tvclr::Value> RaiseThrough(const std::shared_ptr<tvclr::Unknown>& handler,
                                                std::shared_ptr<tvclr::Object> sender,
                                                const tvclr::Value& args) {
    if (!handler || std::strcmp(handler->Iid(), tvclr::kEventHandlerIid) != 0)
        return tvclr::Result<tvclr::Value>::Fail(QStringLiteral("System.InvalidCastException"),
                                                 QStringLiteral("Interface not supported"));
    tvclr::Value senderValue;
    senderValue.tag = tvclr::Tag::Object;
    senderValue.unknown = std::move(sender);
    tvclr::Value answer;
    answer.tag = tvclr::Tag::Int32;
    answer.integer = static_cast<tvclr::EventHandler&>(*handler).Invoke(senderValue, args);
    return {answer, {}};
}

}  // namespace test
