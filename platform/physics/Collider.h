#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PoseStamp.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeTests.h"

namespace engine {

// A collider's shape in world space, as the ray casts and contact tests see it.
struct WorldShape {
    enum class Kind { Sphere, Box } kind = Kind::Sphere;
    Sphere sphere;
    Obb box;
    Bounds bounds;
};

// Base of the colliders. A collider takes part in ray casts and trigger contacts while it is
// enabled and its object is active in the hierarchy.
//
// Trigger contacts (see Physics.h) when a collider leaves while it overlaps a partner:
//  - disabled or its object deactivated: the partner gets onTriggerEnd at the next contact step;
//  - destroyed (itself or its object): the partner gets onTriggerEnd at the next contact step, or,
//    if the collider's destruction comes first (it was marked after this frame's contact step),
//    while it is destroyed at the end of the frame — the reference is valid only during the call;
//  - the side that left gets nothing, and no event ever reaches a destroyed or inactive object.
class Collider : public Component {
public:
    bool isTrigger = false;

    // World-space axis-aligned bounds.
    Bounds bounds() const { return worldShape().bounds; }
    // This collider alone; false when it does not take part or the ray misses.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // Engine side.
    const WorldShape& worldShape() const;  // checks the poses up the chain first
    // Skips that check when it was done since Physics::mayHaveMoved().
    const WorldShape& worldShapeTrusted() const;
    uint64_t serial() const { return serial_; }  // creation order of colliders
    bool participating() const { return registered_ && alive(); }

    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    ~Collider() override;

protected:
    Collider();
    Collider(const Collider& o);
    // Local shape parameters; a change of any of them rebuilds the world shape.
    static constexpr int kParams = 6;
    virtual void shapeParams(float (&out)[kParams]) const = 0;
    virtual void buildWorldShape(WorldShape& out) const = 0;

private:
    friend class Physics;
    uint64_t serial_;
    size_t slot_ = static_cast<size_t>(-1);  // place in the physics list of enabled colliders
    bool registered_ = false;
    mutable PoseStamp stamp_;
    mutable uint64_t checkedEpoch_ = 0;
    mutable float params_[kParams] = {};
    mutable WorldShape shape_;
};

}  // namespace engine
