/*
 * Paints the puzzle's colours from one fixed table: seamless textures, and round button faces cut
 * from such a texture. A texture is computed pixel by pixel from u and v, the place in the picture
 * as a fraction from 0 up to 1, so the pattern is the same at any size. A button face first paints
 * a whole texture at kTextureSize, then picks pixels from it and shades them. Nothing is cached
 * here, so a caller that needs a picture again should keep it.
 */
#include "popitpuzzle/PuzzleColors.h"

#include <algorithm>
#include <cmath>

using engine::Color;

namespace PuzzleColors {

const std::vector<Entry>& all() {
    // Built on the first call and kept until the program ends, so references to entries stay
    // valid. An entry's position is its index for the lists made from the table: reordering moves
    // them all.
    static const std::vector<Entry> list = {
        {"Bubblegum", Color::rgb(0xff8fb8), Color::rgb(0xffd0e2), Color::rgb(0xff6fa3), Pattern::Marble},
        {"Tangerine", Color::rgb(0xffa552), Color::rgb(0xffd29c), Color::rgb(0xff8c2e), Pattern::Stripes},
        {"Lemon", Color::rgb(0xffd84c), Color::rgb(0xfff3a8), Color::rgb(0xffc700), Pattern::Dots},
        {"Mint", Color::rgb(0x5fd3a0), Color::rgb(0xb8f2d6), Color::rgb(0x2fc283), Pattern::Marble},
        {"Sky", Color::rgb(0x5fb4ff), Color::rgb(0xbfe0ff), Color::rgb(0x3d9cff), Pattern::Stripes},
        {"Lavender", Color::rgb(0xa77bff), Color::rgb(0xdcc8ff), Color::rgb(0x8d55ff), Pattern::Dots},
        {"Cherry", Color::rgb(0xff6b6b), Color::rgb(0xffc2c2), Color::rgb(0xff4242), Pattern::Marble},
        {"Rainbow", Color::rgb(0xff8fb8), Color::rgb(0x5fb4ff), Color::rgb(0xffd84c), Pattern::Rainbow},
    };
    return list;
}

namespace {
constexpr float kPi = 3.14159265f;

// Takes any t and wraps it to one turn of six bands. A band is flat for three quarters and blends
// into the next over the last quarter: t = 0.15 gives f = 0.9, so band 0 is mixed 60 % with band
// 1. The last band blends into the first, which hides the wrap.
Color rainbowAt(float t) {
    static const Color bands[] = {Color::rgb(0xff8fb8), Color::rgb(0xffa552), Color::rgb(0xffd84c),
                                  Color::rgb(0x5fd3a0), Color::rgb(0x5fb4ff), Color::rgb(0xa77bff)};
    t -= std::floor(t);
    float f = t * 6;
    // A tiny negative t can round up to exactly 1 after the wrap, which makes f 6; the remainder
    // brings that back to band 0.
    int i = static_cast<int>(f) % 6;
    return Color::lerp(bands[i], bands[(i + 1) % 6], std::clamp((f - std::floor(f) - 0.75f) * 4, 0.0f, 1.0f));
}
}  // namespace

engine::RgbaImage texture(const Entry& e, int size) {
    engine::RgbaImage img(size, size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Whole periods across the picture, so it tiles without a seam.
            float u = static_cast<float>(x) / s, v = static_cast<float>(y) / s;
            Color c = e.base;
            switch (e.pattern) {
                case Pattern::Marble: {
                    // The sines are nested to bend the veins, but u and v enter only through whole
                    // periods, which keeps the edges matching.
                    float w = std::sin(2 * kPi * (2 * u + 0.35f * std::sin(2 * kPi * (v + 0.5f * std::sin(2 * kPi * u)))));
                    // Cubing thins the veins: w = 0 mixes in only about 7 % of the accent, w = 1
                    // the full 55 %.
                    c = Color::lerp(e.base, e.accent, 0.55f * std::pow(0.5f + 0.5f * w, 3.0f));
                    break;
                }
                case Pattern::Stripes: {
                    // One step across or down the picture adds 3 whole periods, so the diagonal
                    // stripes meet at the edges.
                    float w = std::sin(2 * kPi * (3 * (u + v) + 0.15f * std::sin(2 * kPi * 2 * v)));
                    // The negative half of the wave stays plain base; the accent is full from w =
                    // 1/3, which gives a stripe firm but smooth edges.
                    c = Color::lerp(e.base, e.accent, 0.45f * std::clamp(w * 3, 0.0f, 1.0f));
                    break;
                }
                case Pattern::Dots: {
                    // Four by four cells, with du and dv measured from the centre of the cell,
                    // -0.5 to 0.5.
                    float du = u * 4 - std::floor(u * 4) - 0.5f, dv = v * 4 - std::floor(v * 4) - 0.5f;
                    float d = std::sqrt(du * du + dv * dv);
                    // The dot fades out between 0.15 and 0.2 of a cell from its centre, about 1.6
                    // pixels at size 128.
                    c = Color::lerp(e.base, e.accent, 0.6f * std::clamp((0.2f - d) * 20, 0.0f, 1.0f));
                    break;
                }
                case Pattern::Rainbow:
                    // The bands come from rainbowAt, not from the entry's base and accent.
                    c = Color::lerp(rainbowAt(v + 0.08f * std::sin(2 * kPi * u)), Color::white(), 0.12f);
                    break;
            }
            uint8_t* px = img.at(x, y);
            px[0] = c.r8();
            px[1] = c.g8();
            px[2] = c.b8();
            px[3] = 255;
        }
    return img;
}

}  // namespace PuzzleColors

namespace PuzzleColors {

engine::RgbaImage swatch(const Entry& e, int size) {
    const engine::RgbaImage tex = texture(e, kTextureSize);
    engine::RgbaImage img(size, size);
    const float r = static_cast<float>(size) / 2;
    const float rim = r * 0.12f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            float cover = std::clamp((1 - d) * r + 0.5f, 0.0f, 1.0f);
            // Skipped corners keep the new image's own pixels, which have to be transparent.
            if (cover <= 0) continue;
            uint8_t* px = img.at(x, y);
            Color c = Color::white();
            float inner = 1 - rim / r;
            if (d < inner) {
                float u = d / inner;
                // Nearest pixel, in whole numbers: x is below size, so the result stays below
                // kTextureSize.
                const uint8_t* t = tex.at(x * kTextureSize / size, y * kTextureSize / size);
                Color base = Color::rgb((uint32_t(t[0]) << 16) | (uint32_t(t[1]) << 8) | t[2]);
                // Lit from the upper left like the bubbles.
                float nz = std::sqrt(std::max(0.0f, 1 - 0.6f * u * u));
                // About 0.90 in the middle, 0.98 at the upper left edge and 0.73 at the lower
                // right, so the product never brightens past the texture.
                float lightness = 0.78f + 0.3f * (-0.45f * dx / inner - 0.55f * dy / inner) * 0.6f + 0.12f * nz;
                c = Color(base.r * lightness, base.g * lightness, base.b * lightness, 1);
                float hx = dx / inner + 0.35f, hy = dy / inner + 0.4f;
                float shine = std::clamp(1 - std::sqrt(hx * hx + hy * hy) / 0.28f, 0.0f, 1.0f);
                c = Color::lerp(c, Color::white(), 0.7f * shine * shine);
                // Fades to white over the last half pixel, so the face meets the rim without
                // steps.
                float edge = std::clamp((inner - d) * r + 0.5f, 0.0f, 1.0f);
                c = Color::lerp(Color::white(), c, edge);
            } else {
                c = Color(0.97f, 0.95f, 1.0f, 1);
            }
            px[0] = c.r8();
            px[1] = c.g8();
            px[2] = c.b8();
            // Coverage goes into alpha alone; the colour is not multiplied by it.
            px[3] = Color::to8(cover);
        }
    return img;
}

}  // namespace PuzzleColors
