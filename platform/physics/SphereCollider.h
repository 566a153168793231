#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere in the object's local space; its radius scales with the largest axis of the
// object's world scale.
class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

protected:
    void shapeParams(float (&out)[kParams]) const override;
    void buildWorldShape(WorldShape& out) const override;
};

}  // namespace engine
