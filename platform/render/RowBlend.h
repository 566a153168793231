#pragma once
#include <cstdint>

namespace engine {

// One row of 32-bit xRGB pixels (blue in the low byte) with a translucent colour laid over it, the
// way SDL's blended fill does: the colour premultiplied, then each channel dst * (255 - a) / 255 +
// src, truncated; the top byte is kept.
void blendRowXrgb(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A row of 32-bit ARGB picture pixels laid over as many target pixels, the way SDL's blended copy
// does, every byte alpha included: an opaque pixel replaces, a clear one leaves the target, others
// give (src * a >> 8) + (dst * (255 - a) >> 8) in each byte.
void blendPictureRow(const uint32_t* src, uint32_t* dst, int count);

// The same row tinted (each channel times r, g, b / 255, its alpha times a / 255) on its way, the
// way SDL's modulated blended copy does: every step divided by 255 exactly and truncated, the
// colour premultiplied by the tinted alpha, then src + dst * (255 - alpha) / 255. The target's top
// byte is kept.
void blendTintedRow(const uint32_t* src, uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace engine
