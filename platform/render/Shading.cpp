/*
 * Lights a single point by deriving the two vectors shadeHalfway() expects from callers.
 */
#include "platform/render/Shading.h"

namespace engine {

Color shade(Vec3 n, Vec3 toViewer, const Light& light, const Surface& mat) {
    Vec3 toLight = -light.direction;
    return shadeHalfway(n, toLight, (toLight + toViewer).normalized(), light, mat);
}

}  // namespace engine
