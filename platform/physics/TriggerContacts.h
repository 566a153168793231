#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Bounds.h"

namespace engine {

class Collider;
struct WorldShape;

// The trigger contact step: sort-and-sweep on world bounds along x, exact shape tests, and the
// begin / end events for pairs whose overlap changed since the last step.
class TriggerContacts {
public:
    static TriggerContacts& instance();

    void step();
    // A collider is being destroyed: its overlapping partners get their end now.
    void colliderDestroyed(Collider& c);
    // Drops a collider's pairs without events.
    void forget(const Collider& c);
    void clear();
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        uint64_t sa, sb;  // serials, sa < sb
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool operator==(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    };
    struct Entry {
        float minX, maxX;
        Bounds bounds;
        bool trigger;
        const void* object;
        Collider* c;
        const WorldShape* shape;
    };
    void findOverlaps();
    void test(const Entry& e, const Entry& f);

    std::vector<Pair> pairs_;    // overlapping now, sorted
    std::vector<Pair> found_;    // scratch: overlaps found by this step
    std::vector<Pair> ended_;    // scratch
    std::vector<Pair> begun_;    // scratch
    std::vector<Entry> entries_; // sorted by minX; kept from step to step, so nearly sorted
    std::vector<size_t> open_;   // scratch: entries whose x range is still open, any kind
    std::vector<size_t> openTriggers_;
};

}  // namespace engine
