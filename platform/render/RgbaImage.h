#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha RGBA pixels, four bytes a pixel, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace engine
