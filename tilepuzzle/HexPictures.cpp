/*
 * Paints tiles and bubble cells pixel by pixel and hands them out as textures through the picture
 * baker. For each pixel the painters measure the distance to the shape's edge, turn it into a
 * coverage from 0 to 1 and stack translucent layers with over(), bottom layer first; the float
 * colour becomes bytes at the end. A texture getter and its bake function use the same key and the
 * same painter, so an early request and a later fetch concern one picture. A new parameter that
 * changes a picture must also go into its key.
 */
#include "tilepuzzle/HexPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "shell/Icons.h"
#include "shell/PictureBaker.h"

using engine::Color;
using engine::Vec2;

namespace {
// Source-over blending with straight alpha, the source's alpha scaled by the coverage `a`. Colours
// are weighted by alpha and divided by the resulting alpha: a half-transparent source on an opaque
// pixel gives the mean of both. A fully transparent result returns early, which avoids dividing by
// 0.
void over(float* dst, Color src, float a) {
    float sa = src.a * a, da = dst[3];
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const float s = i == 0 ? src.r : i == 1 ? src.g : src.b;
        dst[i] = (s * sa + dst[i] * da * (1 - sa)) / oa;
    }
    dst[3] = oa;
}
Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}
// Signed distance to a flat-topped hexagon of apothem `a` (rounded by `round`).
float hexDistance(Vec2 p, float a, float round) {
    // Symmetry folds the point into one quadrant, where one slanted and one flat edge remain;
    // (0.866, 0.5) is the slanted edge's normal. The result is negative inside and positive
    // outside.
    Vec2 q{std::fabs(p.x), std::fabs(p.y)};
    return std::max(q.x * 0.866f + q.y * 0.5f, q.y) - (a - round) - round;
}
}  // namespace

engine::RgbaImage paintHexFace(int size, Color color, bool bubble) {
    // Lengths below are fractions of the picture's width, so the proportions hold at every size.
    // Sizes under 16 still give a 16 pixel picture.
    const int n = std::max(16, size);
    engine::RgbaImage img(n, n);
    const float px = 1.0f / static_cast<float>(n);
    const float apothem = 0.40f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Centred, y up.
            Vec2 p{(static_cast<float>(x) + 0.5f) * px - 0.5f, 0.5f - (static_cast<float>(y) + 0.5f) * px};
            float rgba[4] = {0, 0, 0, 0};
            // Shadow, a little below.
            float ds = hexDistance({p.x, p.y + 0.035f}, apothem, 0.05f);
            float sh = std::clamp(1.0f - ds / 0.05f, 0.0f, 1.0f);
            if (ds < 0.05f) over(rgba, Color::rgb(0x3b2a5c, 0.25f), sh * sh);
            float d = hexDistance(p, apothem, 0.05f);
            // d / px is the distance in pixels: coverage is 1 half a pixel inside, 0.5 on the edge
            // and 0 half a pixel outside, which smooths the outline.
            float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            if (cover > 0) {
                // Lighter at the top, a darker rim.
                float rise = std::clamp(0.5f + p.y / (2 * apothem), 0.0f, 1.0f);
                // The factor runs from 0.86 at the bottom to 1.08 at the top; shade() clamps
                // channels that would pass 1.
                over(rgba, shade(color, 0.86f + 0.22f * rise), cover);
                float rim = std::clamp(1.0f + d / 0.045f, 0.0f, 1.0f);
                over(rgba, shade(color, 0.7f).withAlpha(0.55f), rim * rim * cover);
                if (bubble) {
                    const float br = 0.21f;
                    float r = Vec2{p.x, p.y}.length();
                    float bc = std::clamp(0.5f - (r - br) / px, 0.0f, 1.0f);
                    if (bc > 0) {
                        // Height of a unit sphere above this point, such as 0.8 at r = 0.6 br. The
                        // max keeps the root real in the half pixel beyond the radius.
                        float h = std::sqrt(std::max(0.0f, 1.0f - (r / br) * (r / br)));
                        // Light comes from the upper left. In the centre only the height counts:
                        // lambert is 0.75 and the colour is scaled by 1.08.
                        float lambert = std::clamp(0.35f * (-p.x / br) + 0.55f * (p.y / br) + 0.75f * h, 0.0f, 1.0f);
                        over(rgba, shade(color, 0.78f + 0.4f * lambert), bc);
                        float g = Vec2{p.x + br * 0.38f, p.y - br * 0.42f}.length() / (br * 0.3f);
                        float glint = std::clamp(1.0f - g, 0.0f, 1.0f);
                        over(rgba, Color(1, 1, 1, 0.8f), glint * glint * bc);
                    }
                } else {
                    // A glossy band across the upper half.
                    float band = std::clamp(1.0f - std::fabs(p.y - apothem * 0.55f) / (apothem * 0.22f), 0.0f, 1.0f);
                    over(rgba, Color(1, 1, 1, 0.18f), band * cover * std::clamp(1.0f - std::fabs(p.x) / 0.3f, 0.0f, 1.0f));
                }
            }
            uint8_t* o = img.at(x, y);
            for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

namespace {
// Colours enter as 8-bit channels, so colours that round to the same bytes share a picture.
std::string faceKey(int size, Color color, bool bubble) {
    char k[48];
    std::snprintf(k, sizeof k, "hexface %d %02x%02x%02x%02x %d", size, color.r8(), color.g8(), color.b8(), color.a8(),
                  bubble ? 1 : 0);
    return k;
}
engine::RgbaImage paintLockedFace(int size) {
    engine::RgbaImage img = paintHexFace(size, Color::rgb(0xd4cce0), false);
    const int s = std::max(8, size * 2 / 5);
    engine::RgbaImage lock = paintIcon(Icon::Lock, s, Color::rgb(0xffffff));
    // Measured from the image, since the face may be larger than asked: for size 10 it is 16 wide,
    // the padlock 8 and the offset 4.
    const int ox = (img.width - s) / 2, oy = (img.height - s) / 2;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const uint8_t* src = lock.at(x, y);
            uint8_t* dst = img.at(ox + x, oy + y);
            const float a = static_cast<float>(src[3]) / 255.0f;
            // Only the colour is blended; the alpha byte stays the tile's.
            for (int i = 0; i < 3; ++i)
                dst[i] = static_cast<uint8_t>(static_cast<float>(src[i]) * a + static_cast<float>(dst[i]) * (1 - a) + 0.5f);
        }
    return img;
}
std::string lockedKey(int size) { return "hexlocked " + std::to_string(size); }
std::string cellKey(bool popped) { return popped ? "bubblecell popped" : "bubblecell armed"; }
}  // namespace

std::shared_ptr<engine::Texture> hexFaceTexture(int size, Color color, bool bubble) {
    return PictureBaker::now(faceKey(size, color, bubble), [=] { return paintHexFace(size, color, bubble); });
}

void bakeHexFace(int size, Color color, bool bubble) {
    PictureBaker::request(faceKey(size, color, bubble), [=] { return paintHexFace(size, color, bubble); });
}

std::shared_ptr<engine::Texture> lockedFaceTexture(int size) {
    return PictureBaker::now(lockedKey(size), [size] { return paintLockedFace(size); });
}

void bakeLockedFace(int size) {
    PictureBaker::request(lockedKey(size), [size] { return paintLockedFace(size); });
}

engine::RgbaImage paintBubbleCell(bool popped) {
    const int w = 84, h = 73;  // a piece cell's picture
    engine::RgbaImage img(w, h);
    // The left and right tips end 2.5 pixels short of the half width of 42, which leaves a
    // see-through margin.
    const float edge = 42 - 2.5f, corner = 6;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f - w / 2.0f, h / 2.0f - (static_cast<float>(y) + 0.5f)};
            Vec2 q{std::fabs(p.x), std::fabs(p.y)};
            const float apothem = (edge - corner / 0.8660254f) * 0.8660254f;
            float d = std::max(q.y, q.x * 0.8660254f + q.y * 0.5f) - apothem - corner;
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            float rgba[4] = {0, 0, 0, 0};
            if (cover > 0) {
                float lift = std::clamp(0.5f + p.y / (2 * edge), 0.0f, 1.0f);
                over(rgba, Color(1, 1, 1).withAlpha(1), cover);
                over(rgba, Color(0.78f, 0.78f, 0.8f), (1 - lift) * 0.5f * cover);
                float rim = std::clamp(1.0f + d / 5.0f, 0.0f, 1.0f);
                over(rgba, Color(0.62f, 0.62f, 0.66f), rim * 0.6f * cover);
                // The bubble in the middle: lit from the upper left when raised, from the lower right
                // (its far wall) when pressed in.
                const float br = 24;
                float r = p.length();
                float bc = std::clamp(0.5f - (r - br), 0.0f, 1.0f);
                if (bc > 0) {
                    float hgt = std::sqrt(std::max(0.0f, 1.0f - (r / br) * (r / br)));
                    Vec2 n{p.x / br, p.y / br};
                    float facing = -0.45f * n.x + 0.6f * n.y;
                    if (popped) facing = -facing;
                    // In the centre the slope is 0 and the height 1, so a raised bubble gets 0.82
                    // and a popped one 0.6.
                    float light = std::clamp(0.72f + 0.3f * facing + (popped ? -0.12f : 0.1f) * hgt, 0.0f, 1.0f);
                    over(rgba, Color(light, light, light * 1.01f), bc);
                    if (!popped) {
                        float g = Vec2{p.x + br * 0.35f, p.y - br * 0.4f}.length() / (br * 0.32f);
                        float glint = std::clamp(1.0f - g, 0.0f, 1.0f);
                        over(rgba, Color(1, 1, 1, 0.9f), glint * glint * bc);
                    } else {
                        // A dark ring, strongest 1.5 pixels inside the bubble's edge and gone 2
                        // pixels to either side of that.
                        float ring = std::clamp(1.0f - std::fabs(r - br + 1.5f) / 2.0f, 0.0f, 1.0f);
                        over(rgba, Color(0.5f, 0.5f, 0.55f, 0.6f), ring * bc);
                    }
                }
            }
            uint8_t* o = img.at(x, y);
            for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

std::shared_ptr<engine::Texture> bubbleCellTexture(bool popped) {
    return PictureBaker::now(cellKey(popped), [popped] { return paintBubbleCell(popped); });
}

void bakeBubbleCells() {
    for (bool popped : {false, true}) PictureBaker::request(cellKey(popped), [popped] { return paintBubbleCell(popped); });
}
