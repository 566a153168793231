#pragma once
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// A bounded map that forgets the least recently used entry first.
template <class V>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    V* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }
    V& put(const std::string& key, V value) {
        if (V* v = find(key)) return *v = std::move(value);
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return order_.front().second;
    }
    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }
    void clear() { order_.clear(); index_.clear(); }

private:
    size_t capacity_;
    std::list<std::pair<std::string, V>> order_;
    std::unordered_map<std::string, typename std::list<std::pair<std::string, V>>::iterator> index_;
};

}  // namespace engine
