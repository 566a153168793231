#pragma once
#include <cstdint>

#include "platform/math/Vector.h"

namespace engine {

// Drawing a picture in perspective into a quadrilateral, row by row: the maths and the pixel loop
// on plain 32-bit buffers, with no device behind them.

// A projective map of the plane: (x, y) -> ((m00 x + m01 y + m02) / w, (m10 x + m11 y + m12) / w)
// with w = m20 x + m21 y + m22.
struct Homography {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Vec2 apply(Vec2 p) const;
    bool inverse(Homography& out) const;  // false when singular
};

// The map that takes the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) of a rectangle to q[0..3].
// False for an empty rectangle or a quad with three corners in (nearly) a line.
bool rectToQuad(float x0, float y0, float x1, float y1, const Vec2 q[4], Homography& out);

// Pixels 0xAARRGGBB (on a little-endian machine the bytes B, G, R, A), rows `pitch` pixels apart.
struct PixelView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// [x0, x1) x [y0, y1) in whole pixels.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Colours on their way through: each channel (R, G, B) times mul / 256 (up to 2), clamped; alpha
// times alphaMul / 256 (up to 1).
struct WarpShade {
    int mul[3] = {256, 256, 256};
    int alphaMul = 256;
};

// The columns [x0, x1) of row y whose pixel centres (x + 0.5, y + 0.5) lie inside the convex quad q
// (either winding), within [clipX0, clipX1). False when none do, or the quad has no area.
bool quadRow(const Vec2 q[4], int y, int clipX0, int clipX1, int& x0, int& x1);

// Draws the part `part` of `src` (pixel rows top first) into `dst` inside the quad q (dst pixels),
// the part's corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) landing on q[0..3]: nearest texel,
// exact perspective every 16 pixels and linear between, blended by the source alpha (ignored
// when `opaque`), only inside `clip`. Returns the pixels of the quad it visited.
int warpPicture(const PixelView& src, PixelBox part, bool opaque, const Vec2 q[4], const PixelView& dst, PixelBox clip,
                const WarpShade& shade);

// Eight pixels at a time where the processor can (the default), else four: the same pixels.
void setWarpWide(bool on);

// Lays `part` over `dst` with its top-left pixel at (x, y), straight alpha over straight alpha
// (a pixel half covered over a clear one stays half covered, in the part's colour).
void layOver(const PixelView& part, const PixelView& dst, int x, int y);

}  // namespace engine
