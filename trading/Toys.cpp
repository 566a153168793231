/*
 * Pure helpers: one prints a toy value, the other turns a pile index into an offset.
 */
#include "trading/Toys.h"

#include <cmath>
#include <cstdio>

namespace Toys {

std::string format(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return buf;
}

engine::Vec2 pileSlot(int n) {
    if (n < 0) n = 0;
    constexpr float kPitchX = 1.7f, kPitchY = 1.6f;
    const int inLayer = n % 8, layer = n / 8;
    const int row = inLayer / 4, col = inLayer % 4;
    const float x = (static_cast<float>(col) - 1.5f) * kPitchX;
    const float y = (0.5f - static_cast<float>(row)) * kPitchY;
    // Repeats after four layers, so n = 32 lies where n = 0 does; n = 13 gives (-0.63, -0.58).
    const float lift = 0.22f * static_cast<float>(layer % 4);
    return {x + lift, y + lift};
}

}  // namespace Toys
