/*
 * Takes the sphere from local space to a world shape with bounds, and lists the four numbers that
 * define it.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"

namespace engine {

void SphereCollider::shapeParams(float (&out)[kParams]) const {
    out[0] = center.x;
    out[1] = center.y;
    out[2] = center.z;
    out[3] = radius;
}

void SphereCollider::buildWorldShape(WorldShape& out) const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    // Absolute values keep a mirrored axis from shrinking the sphere: scale (-3, 1, 2) gives k =
    // 3.
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    out.kind = WorldShape::Kind::Sphere;
    out.sphere = {t.worldMatrix().transformPoint(center), std::fabs(radius) * k};
    out.bounds = boundsOf(out.sphere);
}

}  // namespace engine
