#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace db {

// A bounded map that drops its least recently used entry when full.
template <typename Key, typename Value>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity) {}

    // nullptr when absent; a hit becomes the most recent entry.
    Value* Find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }

    Value& Insert(const Key& key, Value value) {
        if (Value* existing = Find(key)) return *existing = std::move(value);
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        if (items_.size() > capacity_) {
            index_.erase(items_.back().first);
            items_.pop_back();
        }
        return items_.front().second;
    }

    void Clear() {
        index_.clear();
        items_.clear();
    }

private:
    std::size_t capacity_;
    std::list<std::pair<Key, Value>> items_;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator> index_;
};

}  // namespace db
