/*
 * Holds a float colour with small helpers to build, tint and blend it and to turn its channels
 * into bytes. Channels are stored and multiplied unclamped; lerp() limits only its t, and values
 * are brought into range when converted to bytes.
 */
#pragma once
#include <cstdint>
#include "platform/math/Vector.h"

namespace engine {

// Linear 0..1 colour with alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Takes 0xRRGGBB: 0xFF8000 gives 1, 128 / 255 (about 0.502) and 0. Bits above the low 24 are
    // ignored.
    static constexpr Color rgb(uint32_t hex, float a = 1) {
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, a};
    }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float na) const { return {r, g, b, na}; }
    static Color lerp(Color x, Color y, float t) {
        t = clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    uint8_t r8() const { return to8(r); }
    uint8_t g8() const { return to8(g); }
    uint8_t b8() const { return to8(b); }
    uint8_t a8() const { return to8(a); }
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    static uint8_t to8(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }
};

}  // namespace engine
