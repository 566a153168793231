#pragma once
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// A bounded map that forgets the least recently used entry first: past `capacity` entries, or
// past `byteBudget` bytes of what the entries say they hold (the newest entry always stays).
// Between screens it also forgets what the screen on show does not use: sceneLoaded() at a scene
// load, dropUnused() once the new screen has drawn. An entry put but never found yet (painted ahead
// of need) is kept through one more load, so a picture painted for the next screen waits for it.
// Entries `pinned` says are in use elsewhere go over the byte budget only once nothing else is
// left to let go: their bytes stay either way.
template <class V>
class LruCache {
public:
    explicit LruCache(size_t capacity, size_t byteBudget = SIZE_MAX, std::function<bool(const V&)> pinned = {})
        : capacity_(capacity < 1 ? 1 : capacity), budget_(byteBudget), pinned_(std::move(pinned)) {}

    V* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->idleLoads = 0;
        it->second->found = true;
        return &it->second->value;
    }
    bool contains(const std::string& key) const { return index_.count(key) != 0; }
    // The entry, not counted as used.
    V* peek(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }
    // Forgets the entry, if any; returns the bytes it held.
    size_t erase(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return 0;
        const size_t bytes = it->second->bytes;
        bytes_ -= bytes;
        order_.erase(it->second);
        index_.erase(it);
        return bytes;
    }
    // `idleLoads`: scene loads it has already missed (a picture asked for on an earlier screen).
    V& put(const std::string& key, V value, size_t bytes = 0, unsigned idleLoads = 0) {
        if (auto it = index_.find(key); it != index_.end()) {
            bytes_ -= it->second->bytes;
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.push_front({key, std::move(value), bytes, static_cast<uint8_t>(idleLoads < 2 ? idleLoads : 2), false});
        index_[key] = order_.begin();
        bytes_ += bytes;
        while (order_.size() > 1 && (order_.size() > capacity_ || bytes_ > budget_)) {
            auto victim = std::prev(order_.end());
            if (pinned_ && order_.size() <= capacity_) {
                while (victim != order_.begin() && pinned_(victim->value)) --victim;
                if (victim == order_.begin()) break;
            }
            bytes_ -= victim->bytes;
            index_.erase(victim->key);
            order_.erase(victim);
        }
        return order_.front().value;
    }
    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }
    size_t bytes() const { return bytes_; }
    size_t byteBudget() const { return budget_; }
    void sceneLoaded() {
        for (Entry& e : order_)
            if (e.idleLoads < 2) ++e.idleLoads;
    }
    // Returns the bytes let go. Of the pictures put before the last load and not found yet, the
    // newest are kept up to `unshownBudget` bytes.
    size_t dropUnused(size_t unshownBudget = SIZE_MAX) {
        size_t dropped = 0, unshown = 0;
        for (auto it = order_.begin(); it != order_.end();) {
            const bool waiting = it->idleLoads == 1 && !it->found;
            if (waiting) unshown += it->bytes;
            if (it->idleLoads >= 2 || (it->idleLoads == 1 && it->found) || (waiting && unshown > unshownBudget)) {
                dropped += it->bytes;
                bytes_ -= it->bytes;
                index_.erase(it->key);
                it = order_.erase(it);
            } else {
                ++it;
            }
        }
        return dropped;
    }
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
        uint8_t idleLoads;  // scene loads since it was last found or put
        bool found;
    };
    size_t capacity_, budget_, bytes_ = 0;
    std::function<bool(const V&)> pinned_;
    std::list<Entry> order_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace engine
