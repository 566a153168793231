#include "platform/adkits/AdCallbackQueue.h"

namespace engine {

void AdCallbackQueue::post(int64_t dueMicros, int64_t postedFrame, std::function<void()> fn) {
    entries_.emplace(std::make_pair(dueMicros, next_++), Entry{postedFrame, std::move(fn)});
}

void AdCallbackQueue::drain(int64_t nowMicros, int64_t frame) {
    // Look the next one up afresh each time: a callback may post, or clear the queue.
    for (;;) {
        auto it = entries_.begin();
        while (it != entries_.end() && it->first.first <= nowMicros && it->second.postedFrame >= frame) ++it;
        if (it == entries_.end() || it->first.first > nowMicros) return;
        auto fn = std::move(it->second.fn);
        entries_.erase(it);
        fn();
    }
}

}  // namespace engine
