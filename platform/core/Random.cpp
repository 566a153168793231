/*
 * Draws from one shared generator with a fixed first seed, so the same calls in the same order
 * repeat.
 */
#include "platform/core/Random.h"

namespace engine::Random {
std::mt19937& generator() {
    static std::mt19937 g(12345u);
    return g;
}
void seed(uint32_t s) { generator().seed(s); }
int range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(generator());
}
float range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}
// 24 bits fit a float exactly; 0xffffff gives 1.
float value() { return static_cast<float>(generator()() & 0xffffff) / static_cast<float>(0xffffff); }
}  // namespace engine::Random
