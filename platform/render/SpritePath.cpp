#include "platform/render/SpritePath.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpriteFacing spriteFacing(Quat q, float maxDegrees) {
    if (Quat::angle(q, Quat::identity()) <= maxDegrees) return SpriteFacing::Front;
    if (Quat::angle(q, Quat::angleAxis(180, Vec3::up())) <= maxDegrees) return SpriteFacing::Behind;
    return SpriteFacing::None;
}

bool nearlyUniform(Vec3 s, float tolerance) {
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return false;
    float mean = (s.x + s.y + s.z) / 3;
    float spread = std::max({std::fabs(s.x - mean), std::fabs(s.y - mean), std::fabs(s.z - mean)});
    return spread <= tolerance * mean;
}

int spriteSizeFor(float pixels) {
    constexpr int kLargest = 1024;
    if (!(pixels > 0) || pixels + 2 > kLargest) return 0;
    int need = static_cast<int>(std::ceil(pixels)) + 2;
    int step = need <= 64 ? 4 : (need <= 256 ? 8 : 16);
    return std::max(8, (need + step - 1) / step * step);
}

}  // namespace engine
