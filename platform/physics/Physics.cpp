/*
 * Keeps the list of enabled colliders and answers ray casts by walking it. Each collider stores
 * its own slot in the list, so removal needs no search, but whatever reorders the list must update
 * the slots too. Because removal shuffles the order, results at equal distance are decided by
 * collider serial. The first collider added also hooks the trigger contact step and its reset into
 * the world.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContacts.h"

namespace engine {

std::vector<Collider*>& Physics::list() {
    static auto* l = new std::vector<Collider*>();  // outlives every collider
    return *l;
}
size_t Physics::slotOf(const Collider* c) { return c->slot_; }
void Physics::setSlot(Collider* c, size_t slot) { c->slot_ = slot; }

const std::vector<Collider*>& Physics::colliders() { return list(); }

void Physics::init() {
    // The static initialiser runs once, so repeated calls do not register the handlers again.
    static bool once = [] {
        World::get().addPhase(World::Phase::Contacts, [] { TriggerContacts::instance().step(); });
        World::get().onReset.add([] { TriggerContacts::instance().clear(); });
        return true;
    }();
    (void)once;
}

void Physics::addCollider(Collider* c) {
    init();
    if (c->registered_) return;
    c->registered_ = true;
    c->slot_ = list().size();
    list().push_back(c);
}

void Physics::removeCollider(Collider* c) {
    if (!c->registered_) return;
    auto& l = list();
    Collider* last = l.back();
    // The last entry fills the gap. With slots A, B, C, removing A leaves C, B and gives C slot 0.
    l[c->slot_] = last;
    last->slot_ = c->slot_;
    l.pop_back();
    c->registered_ = false;
    // Must come after the move above: when c is itself the last entry, that move writes to c's own
    // slot.
    c->slot_ = static_cast<size_t>(-1);
}

bool Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit) {
    return cast(ray, maxDistance, layerMask, hit, false);
}

bool Physics::raycastTrusted(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit) {
    return cast(ray, maxDistance, layerMask, hit, true);
}

bool Physics::cast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit* hit, bool trusted) {
    Ray r{ray.origin, ray.direction.normalized()};
    Collider* best = nullptr;
    // Shrinks with each accepted hit, so farther colliders drop out at the distance test.
    float bestT = maxDistance;
    for (Collider* c : list()) {
        // Destroyed colliders can still be listed, hence the alive() check.
        if (!c->alive() || !inMask(c->object().layer, layerMask)) continue;
        const WorldShape& s = trusted ? c->worldShapeTrusted() : c->worldShape();
        float t = 0;
        bool got = s.kind == WorldShape::Kind::Sphere ? raySphere(r, s.sphere, t) : rayObb(r, s.box, t);
        if (!got || t > bestT) continue;
        // On a tie the older collider stays: at equal distance serial 3 beats serial 7, whichever
        // comes first in the list.
        if (t == bestT && best && best->serial() < c->serial()) continue;
        best = c;
        bestT = t;
    }
    if (!best) return false;
    if (hit) *hit = {best, r.at(bestT), bestT};
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> out;
    for (Collider* c : list()) {
        // Only the layer is tested here; Collider::raycast() rejects those that do not take part.
        if (!inMask(c->object().layer, layerMask)) continue;
        RaycastHit h;
        if (c->raycast(ray, maxDistance, h)) out.push_back(h);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
    });
    return out;
}

}  // namespace engine
