#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;

// Ray casts against the enabled colliders of active objects, and the trigger contact step.
// A layer mask selects objects by bit (1u << object.layer). Triggers are hit like any collider;
// a ray that starts inside a collider does not hit that one.
//
// Trigger contacts run in the world's Contacts phase: a pair of overlapping colliders of two
// different objects, at least one of them a trigger, gets onTriggerBegin when it starts to
// overlap and onTriggerEnd when it stops; each event goes to every active, enabled component of
// both objects, naming the other object's collider. Ends go before begins, each in collider
// creation order. What happens when a collider leaves while overlapping is told in Collider.h.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Nearest hit within maxDistance; fills *hit when given.
    static bool raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                        RaycastHit* hit = nullptr);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers) {
        return raycast(ray, maxDistance, layerMask, &hit);
    }
    // Every hit within maxDistance, nearest first (ties in collider creation order).
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers);
    // Engine side, for queries made many times in a row with no game code between them (the
    // pointer's path steps): a ray cast that trusts the shapes checked since mayHaveMoved().
    static bool raycastTrusted(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit);
    static void mayHaveMoved() { ++epoch_; }
    static uint64_t epoch() { return epoch_; }

    // Registers the Contacts phase and the reset handler; done on the first enabled collider.
    static void init();

    // Engine side: the enabled colliders of active objects (destroyed ones until they go).
    static const std::vector<Collider*>& colliders();
    static void addCollider(Collider* c);
    static void removeCollider(Collider* c);

    static bool inMask(int layer, uint32_t mask) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    }

private:
    friend class TriggerContacts;
    // Puts the listed colliders first, in the given order (the contact step keeps its x order).
    template <class List, class Get>
    static void orderLike(const List& items, Get get) {
        auto& l = list();
        size_t n = 0;
        for (const auto& item : items) {
            Collider* c = get(item);
            Collider* there = l[n];
            size_t from = slotOf(c);
            l[from] = there;
            setSlot(there, from);
            l[n] = c;
            setSlot(c, n++);
        }
    }

    static inline uint64_t epoch_ = 1;
    static bool cast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit, bool trusted);
    static std::vector<Collider*>& list();
    static size_t slotOf(const Collider* c);
    static void setSlot(Collider* c, size_t slot);
};

}  // namespace engine
