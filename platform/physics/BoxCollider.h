#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box in the object's local space: turned with the object's world rotation and stretched by
// its world scale (skew from scaled, rotated parents is not kept).
class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

protected:
    void shapeParams(float (&out)[kParams]) const override;
    void buildWorldShape(WorldShape& out) const override;
};

}  // namespace engine
