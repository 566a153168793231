/*
 * Halves a picture by averaging 2 x 2 blocks, adding up the four bytes of each pixel side by side
 * in one 64-bit word.
 */
#include "platform/render/HalfSize.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
// Four pixels' bytes summed two lanes at a time: blue and red, then green and alpha.
inline uint32_t mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Each byte gets a 16-bit lane; the largest sum, 4 * 255 + 2 = 1022, cannot carry into the
    // next.
    constexpr uint64_t kLanes = 0x000000ff000000ffull | 0x000000ff000000ffull << 16;  // bytes 0, 2, 4, 6
    auto spread = [](uint32_t p) { return (static_cast<uint64_t>(p) | static_cast<uint64_t>(p) << 24) & kLanes; };
    // The 2 in each lane rounds to nearest: a sum of 5 gives 1, a sum of 6 gives 2.
    const uint64_t sum = spread(a) + spread(b) + spread(c) + spread(d) + 0x0002000200020002ull;
    // The mask drops bits shifted down from the lane above.
    const uint64_t m = (sum >> 2) & kLanes;
    return static_cast<uint32_t>(m | m >> 24);
}
}  // namespace

void halvePixels(const PixelView& from, const PixelView& to) {
    const int w = std::min(to.width, (from.width + 1) / 2), h = std::min(to.height, (from.height + 1) / 2);
    for (int y = 0; y < h; ++y) {
        const uint32_t* r0 = from.pixels + static_cast<std::ptrdiff_t>(2 * y) * from.pitch;
        // An odd last row is paired with itself, so nothing is read below the picture.
        const uint32_t* r1 = 2 * y + 1 < from.height ? r0 + from.pitch : r0;
        uint32_t* out = to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch;
        const int pairs = from.width / 2;
        int x = 0;
        for (; x < std::min(pairs, w); ++x) out[x] = mean4(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
        // An odd last column counts twice: width 5 has 2 pairs, and output 2 comes from column 4.
        if (x < w) out[x] = mean4(r0[2 * x], r0[2 * x], r1[2 * x], r1[2 * x]);
    }
}

}  // namespace engine
