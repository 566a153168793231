#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace engine {

// Kit callbacks waiting for their frame. A callback runs once it is due and never in the frame it
// was posted in, so a kit call never answers from inside itself. Ties run in posting order.
class AdCallbackQueue {
public:
    void post(int64_t dueMicros, int64_t postedFrame, std::function<void()> fn);
    // Runs every callback due by nowMicros and posted before frame, earliest first. Callbacks posted
    // while draining wait for a later frame.
    void drain(int64_t nowMicros, int64_t frame);
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int64_t postedFrame;
        std::function<void()> fn;
    };
    std::map<std::pair<int64_t, uint64_t>, Entry> entries_;  // (due, posting sequence)
    uint64_t next_ = 0;
};

}  // namespace engine
