/*
 * Copies the pixels, then turns each pixel's distance from the rounded edge into two weights: how
 * much white covers its colour and how much of its alpha remains.
 */
#include "ads/PromoPicture.h"

#include <algorithm>
#include <cmath>

namespace PromoPicture {
engine::RgbaImage framed(const engine::Picture& picture) {
    engine::RgbaImage out(picture.width, picture.height);
    out.rgba = picture.rgba;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // A 180 by 180 picture gets a radius of 36 and a rim of 6.3 pixels.
    const float radius = std::min(w, h) * 0.2f, rim = std::max(1.0f, std::min(w, h) * 0.035f);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Distance from the pixel centre in to the rounded rect's edge (negative outside).
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // For that picture, pixel (0, 90) has edge 0.5 and half coverage, (0, 0) has about
            // -14.2 and vanishes, and the centre has 36 and stays unchanged.
            const float edge = radius - std::hypot(px - std::clamp(px, radius, w - radius),
                                                   py - std::clamp(py, radius, h - radius));
            const float coverage = std::clamp(edge, 0.0f, 1.0f);
            const float white = std::clamp(rim - edge + 0.5f, 0.0f, 1.0f);
            uint8_t* p = out.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::lround(p[c] + (255.0f - p[c]) * white));
            p[3] = static_cast<uint8_t>(std::lround(std::max(static_cast<float>(p[3]), 255.0f * white) * coverage));
        }
    return out;
}
}  // namespace PromoPicture
