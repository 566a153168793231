/*
 * Turns the local centre and size into the oriented world box used by the ray and overlap tests,
 * and reports both to Collider::worldShape() so that an edit triggers a rebuild.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace engine {

void BoxCollider::shapeParams(float (&out)[kParams]) const {
    out[0] = center.x;
    out[1] = center.y;
    out[2] = center.z;
    out[3] = size.x;
    out[4] = size.y;
    out[5] = size.z;
}

void BoxCollider::buildWorldShape(WorldShape& out) const {
    const Transform& t = transform();
    Quat q = t.rotation().normalized();
    Vec3 s = t.lossyScale();
    out.kind = WorldShape::Kind::Box;
    out.box.center = t.worldMatrix().transformPoint(center);
    out.box.axis[0] = q * Vec3::right();
    out.box.axis[1] = q * Vec3::up();
    out.box.axis[2] = q * Vec3::forward();
    // Mirrored objects have negative scale, yet half sizes must stay non-negative: scale -2 with
    // size 3 gives 3.
    out.box.half = {std::fabs(s.x * size.x) * 0.5f, std::fabs(s.y * size.y) * 0.5f, std::fabs(s.z * size.z) * 0.5f};
    out.bounds = boundsOf(out.box);
}

}  // namespace engine
