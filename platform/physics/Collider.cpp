/*
 * Ties a collider's life to the physics list and caches its world shape. Enabling registers it;
 * disabling, destroying and destruction of the C++ object each unregister it, which is harmless
 * when repeated. Ray casts fetch the shape through worldShape(), which rebuilds it only after a
 * change of pose or parameters.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/TriggerContacts.h"

namespace engine {

namespace {
uint64_t nextSerial() {
    static uint64_t n = 0;
    return ++n;
}
}  // namespace

Collider::Collider() : serial_(nextSerial()) {}
// A copy gets its own serial and starts unregistered with an empty shape cache.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), serial_(nextSerial()) {}

Collider::~Collider() {
    // Silent teardown (world reset, or a component that never ran its destroy hook).
    Physics::removeCollider(this);
    TriggerContacts::instance().forget(*this);
}

void Collider::onEnable() { Physics::addCollider(this); }
void Collider::onDisable() { Physics::removeCollider(this); }

void Collider::onDestroy() {
    Physics::removeCollider(this);
    TriggerContacts::instance().colliderDestroyed(*this);
}

const WorldShape& Collider::worldShape() const {
    float p[kParams] = {};
    shapeParams(p);
    bool paramsChanged = false;
    for (int i = 0; i < kParams; ++i)
        if (p[i] != params_[i]) {
            // No early exit: each changed value must be recorded, or the next call would rebuild
            // again.
            paramsChanged = true;
            params_[i] = p[i];
        }
    // refresh() stands first because it also records the poses; after the || it would be skipped
    // whenever a parameter had changed.
    if (stamp_.refresh(transform()) || paramsChanged) buildWorldShape(shape_);
    checkedEpoch_ = Physics::epoch();
    return shape_;
}

const WorldShape& Collider::worldShapeTrusted() const {
    // The epoch starts at 1 and checkedEpoch_ at 0, so the first call does the full check.
    return checkedEpoch_ == Physics::epoch() ? shape_ : worldShape();
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!participating()) return false;
    // Unit length makes t a world distance comparable with maxDistance.
    Ray r{ray.origin, ray.direction.normalized()};
    const WorldShape& s = worldShape();
    float t = 0;
    bool got = s.kind == WorldShape::Kind::Sphere ? raySphere(r, s.sphere, t) : rayObb(r, s.box, t);
    if (!got || t > maxDistance) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = r.at(t);
    return true;
}

}  // namespace engine
