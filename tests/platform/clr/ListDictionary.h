/*
 * Keeps key and value pairs in one vector and serves them both as a dictionary and as an
 * enumeration. Add and Clear change the vector that Entries copies and Fetch walks. There is a
 * single cursor, so a new pass must begin with Reset.
 */
#pragma once

#include "platform/clr/TvClrAbi.h"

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
        // A key added twice gives two entries; nothing is looked up or replaced.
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
        // False without an error marks the end, and item keeps its old value.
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

}  // namespace test
