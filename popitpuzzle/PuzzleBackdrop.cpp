#include "popitpuzzle/PuzzleBackdrop.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Color.h"
#include "shell/Look.h"

using engine::Color;
using engine::RgbaImage;

namespace PuzzleBackdrop {

RgbaImage paintStrip() {
    // Two dots a tile, staggered at (q, q) and (3q, 3q), each seen through the tile's edges too.
    RgbaImage tile(kTile, kTile);
    const Color base = Look::Background, dot = Color::rgb(0xfbd3e4);
    const float t = static_cast<float>(kTile), q = t / 4, radius = t * 0.13f;
    // The nearest copy of a dot along one axis, through the tile's edges.
    auto wrapped = [t](float d) { return d - t * std::round(d / t); };
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float best = 1e9f;
            for (float c : {q, 3 * q}) best = std::min(best, std::hypot(wrapped(px - c), wrapped(py - c)));
            Color col = Color::lerp(base, dot, std::clamp(radius - best + 0.5f, 0.0f, 1.0f));
            uint8_t* p = tile.at(x, y);
            p[0] = col.r8(), p[1] = col.g8(), p[2] = col.b8(), p[3] = 255;
        }
    RgbaImage strip(kBackdropW, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kBackdropW; x += kTile) std::copy_n(tile.at(0, y), static_cast<size_t>(kTile) * 4, strip.at(x, y));
    return strip;
}

}  // namespace PuzzleBackdrop
