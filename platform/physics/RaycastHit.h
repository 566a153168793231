#pragma once
#include "platform/math/Vector.h"

namespace engine {

class Collider;

// Where a ray met a collider; distance is along the ray's unit direction.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

}  // namespace engine
