/*
 * Stores a box as centre and half size, so that containment and intersection reduce to one
 * distance comparison per axis.
 */
#pragma once
#include "platform/math/Vector.h"

namespace engine {

// Axis-aligned box in world space: centre and half size.
struct Bounds {
    Vec3 center;
    Vec3 extents;

    // Needs lo <= hi on each axis, or the extents turn negative. From 2 to 6 gives centre 4 and
    // extent 2.
    static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
    // Boxes that merely touch count as intersecting.
    bool intersects(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y &&
               std::fabs(center.z - o.center.z) <= extents.z + o.extents.z;
    }
};

}  // namespace engine
