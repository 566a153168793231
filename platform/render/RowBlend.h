#pragma once
#include <cstdint>

namespace engine {

// One row of 32-bit xRGB pixels (blue in the low byte) with a translucent colour laid over it, the
// way SDL's blended fill does: the colour premultiplied, then each channel dst * (255 - a) / 255 +
// src, truncated; the top byte is kept.
void blendRowXrgb(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
