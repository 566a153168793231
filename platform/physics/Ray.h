#pragma once
#include "platform/math/Vector.h"

namespace engine {

// A half-line from origin along direction (unit length for ray casts; Physics normalises it).
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 at(float t) const { return origin + direction * t; }
};

}  // namespace engine
