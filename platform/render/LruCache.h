#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// A bounded map that forgets the least recently used entry first: past `capacity` entries, or
// past `byteBudget` bytes of what the entries say they hold (the newest entry always stays).
template <class V>
class LruCache {
public:
    explicit LruCache(size_t capacity, size_t byteBudget = SIZE_MAX)
        : capacity_(capacity < 1 ? 1 : capacity), budget_(byteBudget) {}

    V* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    V& put(const std::string& key, V value, size_t bytes = 0) {
        if (auto it = index_.find(key); it != index_.end()) {
            bytes_ -= it->second->bytes;
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.push_front({key, std::move(value), bytes});
        index_[key] = order_.begin();
        bytes_ += bytes;
        while (order_.size() > 1 && (order_.size() > capacity_ || bytes_ > budget_)) {
            bytes_ -= order_.back().bytes;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
        return order_.front().value;
    }
    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }
    size_t bytes() const { return bytes_; }
    size_t byteBudget() const { return budget_; }
    void clear() {
        order_.clear();
        index_.clear();
        bytes_ = 0;
    }

private:
    struct Entry {
        std::string key;
        V value;
        size_t bytes;
    };
    size_t capacity_, budget_, bytes_ = 0;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace engine
