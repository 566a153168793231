#pragma once
#include <cstdint>

#include "platform/render/PictureWarp.h"

namespace engine {

// SDL's software triangles drawn by rows instead of pixel by pixel over their bounding boxes: the
// very pixels its renderer gives for an opaque fill (one colour or blended corners) and for an
// unblended, unmodulated copy of a picture in the target's own format, with its rounding, its
// top-left rule and its clipping, for about a tenth of the work on long thin triangles (a board's
// rim). Plain 32-bit xRGB buffers, no device behind them.

// A corner as SDL holds it: whole target pixels (its truncated float position), whole texels
// (uv times the picture's size, truncated), colour bytes.
struct SpanCorner {
    int x = 0, y = 0;
    int u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255;
};

// Corner positions within this many pixels of the origin keep SDL's own integer sums from
// overflowing; farther ones are SDL's to draw.
constexpr int kSpanReach = 8000;

// One triangle into dst inside clip (dst pixels): texels of src where src is given, else the
// corners' colour, blended between them when they differ. False, having drawn nothing, when SDL's
// own arithmetic would overflow or read outside src for it: SDL must draw that one.
bool spanTriangle(const PixelView& dst, PixelBox clip, const PixelView* src, const SpanCorner& c0,
                  const SpanCorner& c1, const SpanCorner& c2);

// On by default; off, the device leaves every triangle to SDL (to compare the two).
void setSpanTriangles(bool on);
bool spanTriangles();

}  // namespace engine
