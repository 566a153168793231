/*
 * Computes the hexagon pictures pixel by pixel and hands them out as textures through the picture
 * baker. For each pixel, paint() takes a point relative to the centre, measures its signed
 * distance to the hexagon's edge and blends colours into an empty RGBA value. It reads only its
 * arguments and constants, so it can run on the picture thread. bake() queues pictures under
 * string keys, and texture() and tileSprites() later ask for the same keys, so both sides must
 * build key and painter alike.
 */
#include "tilepuzzle/TileLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "shell/PictureBaker.h"
#include "tilepuzzle/HexGrid.h"

using engine::Color;
using engine::Vec2;

namespace TileLook {

namespace {

// Indexed by piece id through pieceColour. Raising kPieceColours without adding entries here would
// leave the new ones zero, which is black.
const uint32_t kPalette[kPieceColours] = {0xff6b8b, 0xffa24c, 0xffd84c, 0x5fd38d, 0x5fb4ff, 0xa77bff, 0xff8fd0, 0x3fd0c9,
                                          0xb9e05a, 0xff7a5c, 0x7f8cff, 0xffb3c7, 0x2fae7a, 0xd9a3ff, 0xffc98a, 0x3d8fe0};

// Signed distance to a flat-topped hexagon of circumradius r (negative inside).
float hexDistance(Vec2 p, float r) {
    // The hexagon is symmetric about both axes, so folding the point into one quadrant leaves just
    // the top edge and one slanted edge to test.
    Vec2 q{std::fabs(p.x), std::fabs(p.y)};
    // The larger of the two edge distances decides. With r = 10, the corner (10, 0) gives max(0,
    // 8.66) - 8.66 = 0, exactly on the outline.
    return std::max(q.y, q.x * 0.8660254f + q.y * 0.5f) - r * 0.8660254f;
}

// Rounded-corner version: shrink, then grow back by the corner radius.
float roundHex(Vec2 p, float r, float corner) { return hexDistance(p, r - corner / 0.8660254f) - corner; }

// Source-over blending with colours that are not premultiplied. Half-covered white on an empty
// pixel gives oa = 0.5 and red 1 * 0.5 / 0.5 = 1, so soft edges keep their full colour and do not
// darken.
void over(float* dst, Color src, float a) {
    float sa = src.a * a, da = dst[3];
    float oa = sa + da * (1 - sa);
    // Nothing is visible in either layer, and the divisions below would be by zero.
    if (oa <= 0) return;
    dst[0] = (src.r * sa + dst[0] * da * (1 - sa)) / oa;
    dst[1] = (src.g * sa + dst[1] * da * (1 - sa)) / oa;
    dst[2] = (src.b * sa + dst[2] * da * (1 - sa)) / oa;
    dst[3] = oa;
}

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Eased step from 0 at e0 to 1 at e1, with 0.5 halfway. The two ends must differ, since their
// difference is the divisor.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Repeatable value from 0 to 1 for a grid point. The arithmetic is unsigned so that overflow wraps
// in a defined way, also for negative coordinates.
float hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise for the stone's grain.
float noise(float x, float y) {
    // floor, not a plain cast, keeps the grid even across zero: -0.3 belongs to cell -1 with
    // fraction 0.7, where a cast would give cell 0 and a negative fraction.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

const Color kPlate = Color::rgb(0xc2aef0);
const Color kSlot = Color::rgb(0xf4eefc);
const Color kSlotDeep = Color::rgb(0x9f88d6);

// One pixel (p in board units from the picture's centre, y up; px = one pixel).
void shadeCell(float* rgba, Vec2 p, Color base, bool stone) {
    const float r = HexGrid::EDGE_SIZE - 2.5f;
    float d = roundHex(p, r, 6);
    // Antialiasing over one pixel: full at d = -0.5, half on the edge itself, nothing from d = 0.5
    // outwards.
    float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (cover <= 0) return;
    // Bevel: the rim facing up-left is lit, the one facing down-right in shade.
    const float rim = 7;
    // Zero from 7 units inside the edge, rising to 1 at the edge, so the bevel leaves the middle
    // of the cell alone.
    float edge = smooth(-rim, 0, d);
    Vec2 n = Vec2{p.x, p.y * 1.15f}.normalized();
    float facing = Vec2::dot(n, Vec2{-0.45f, 0.89f});
    Color c = base;
    if (stone) {
        // A coarse and a fine layer of noise. Their weights add up to 1, so g stays between 0 and
        // 1. Stone replaces the base colour altogether, so the colour passed in does not show.
        float g = noise(p.x * 0.16f + 3, p.y * 0.16f) * 0.6f + noise(p.x * 0.45f, p.y * 0.45f + 7) * 0.4f;
        c = mix(Color::rgb(0x8d93a6), Color::rgb(0xc3c8d4), g);
        // Dark specks on roughly 7 in 100 pixels, since the hash is spread between 0 and 1.
        if (hash(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2)) > 0.93f) c = mix(c, Color::rgb(0x5d6275), 0.5f);
    }
    // Body: lighter towards the top.
    float lift = std::clamp(0.5f + p.y / (2 * r), 0.0f, 1.0f);
    c = mix(mix(c, Color::rgb(0x000000), 0.10f), mix(c, Color::white(), 0.12f), lift);
    // The sign of facing picks light or shade, and its size sets the strength, so the rim fades
    // out where it turns side-on to the light.
    c = facing > 0 ? mix(c, Color::white(), edge * facing * 0.55f) : mix(c, Color::rgb(0x2a1f3d), edge * -facing * 0.35f);
    if (!stone) {
        // A soft gloss near the top left.
        Vec2 g{(p.x + 12) / 18, (p.y - 14) / 9};
        float gloss = std::clamp(1 - g.sqrLength(), 0.0f, 1.0f);
        c = mix(c, Color::white(), gloss * gloss * 0.55f);
    }
    over(rgba, c, cover);
}

void shadeSlot(float* rgba, Vec2 p) {
    // Half a unit smaller than the radius in shadeCell, so a piece's cell covers the slot beneath
    // it.
    const float r = HexGrid::EDGE_SIZE - 3;
    float d = roundHex(p, r, 6);
    float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
    if (cover <= 0) return;
    // Recessed: shade along the upper inside edge, a light lip along the lower one.
    float inner = smooth(-9, 0, d);
    float up = std::clamp(p.y / r, -1.0f, 1.0f);
    // The 0.12 tints the whole slot a little; the rest appears only near the edge and only in the
    // upper half, where up is positive.
    Color c = mix(kSlot, kSlotDeep, inner * std::max(0.0f, up) * 0.9f + 0.12f);
    c = mix(c, Color::white(), inner * std::max(0.0f, -up) * 0.7f);
    // A thin line just inside the edge: it is at full strength from d = -0.8 to -0.4 and gone at
    // -2.2 and 0.6.
    float ring = smooth(-2.2f, -0.8f, d) * (1 - smooth(-0.4f, 0.6f, d));
    c = mix(c, kSlotDeep, ring * 0.6f);
    over(rgba, c, cover);
}

}  // namespace

// The second modulo brings negative ids into range: -1 becomes -1 + 16 = 15, and 17 wraps to 1.
Color pieceColour(int id) { return Color::rgb(kPalette[((id % kPieceColours) + kPieceColours) % kPieceColours]); }

// The sizes must hold the shapes drawn in paint. The shadow's outline is 40 units from centre to
// corner and its blur reaches 6 past the flat edges, about 46.9 sideways, which fits in half of
// 96.
int widthOf(Kind kind) { return kind == Kind::Plate ? 100 : (kind == Kind::Shadow ? 96 : 84); }
int heightOf(Kind kind) { return kind == Kind::Plate ? 88 : (kind == Kind::Shadow ? 84 : 73); }

engine::RgbaImage paint(Kind kind, Color colour) {
    const int w = widthOf(kind), h = heightOf(kind);
    engine::RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres and turns y upwards: at width 84, x = 0 maps to -41.5 and x =
            // 83 to 41.5, so the picture is symmetric about its middle.
            Vec2 p{static_cast<float>(x) + 0.5f - w / 2.0f, h / 2.0f - (static_cast<float>(y) + 0.5f)};
            float rgba[4] = {0, 0, 0, 0};
            switch (kind) {
                case Kind::Cell: shadeCell(rgba, p, colour, false); break;
                case Kind::Stone: shadeCell(rgba, p, colour, true); break;
                case Kind::Slot: shadeSlot(rgba, p); break;
                case Kind::Plate: {
                    float d = roundHex(p, 49, 10);
                    over(rgba, kPlate, std::clamp(0.5f - d, 0.0f, 1.0f));
                    break;
                }
                case Kind::Shadow: {
                    float d = roundHex(p, 40, 8);
                    float a = 1 - smooth(-6, 6, d);
                    over(rgba, Color(0.16f, 0.1f, 0.26f, 0.30f), a);
                    break;
                }
                case Kind::Rest: {
                    float d = roundHex(p, HexGrid::EDGE_SIZE - 4, 6);
                    float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
                    over(rgba, Color(0.78f, 0.70f, 0.87f, 0.35f), fill);
                    // The outline is centred 2.5 units inside the edge, solid for 0.6 to either
                    // side and faded out by 1.6, so it never reaches past the hexagon.
                    float ring = std::clamp(1.6f - std::fabs(d + 2.5f), 0.0f, 1.0f);
                    over(rgba, Color(0.64f, 0.55f, 0.78f, 0.9f), ring);
                    break;
                }
                case Kind::Highlight: {
                    float d = roundHex(p, HexGrid::EDGE_SIZE - 2, 6);
                    float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
                    over(rgba, Color(1, 1, 1, 0.35f), fill);
                    float ring = std::clamp(2.2f - std::fabs(d + 3), 0.0f, 1.0f);
                    over(rgba, Color::rgb(0xffffff), ring);
                    break;
                }
            }
            uint8_t* o = img.at(x, y);
            // Adding 0.5 rounds to the nearest byte; the clamp comes first so that 1.0 gives
            // 255.5, cut to 255, and nothing wraps.
            for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

namespace {
std::string key(Kind kind, Color colour) {
    // The "tile " prefix is what TilePuzzleScenes trims by when the tile screens are left, so
    // changing it here alone would keep these pictures alive.
    char k[48];
    std::snprintf(k, sizeof k, "tile %d %02x%02x%02x%02x", static_cast<int>(kind), colour.r8(), colour.g8(), colour.b8(),
                  colour.a8());
    return k;
}
PictureBaker::Paint painter(Kind kind, Color colour) {
    // Captured by value because the baker may run this on another thread after the caller has
    // returned.
    return [kind, colour] { return paint(kind, colour); };
}
}  // namespace

std::shared_ptr<engine::Texture> texture(Kind kind) {
    return PictureBaker::now(key(kind, Color::white()), painter(kind, Color::white()));
}

std::vector<std::shared_ptr<engine::Texture>> tileSprites() {
    std::vector<std::shared_ptr<engine::Texture>> list(kPieceColours);  // null: flat cells
    // Without a render device the list still has its full length, so callers can index it by
    // colour but must accept null entries.
    if (!engine::Graphics::device()) return list;
    for (int i = 0; i < kPieceColours; ++i)
        list[static_cast<size_t>(i)] = PictureBaker::now(key(Kind::Cell, pieceColour(i)), painter(Kind::Cell, pieceColour(i)));
    return list;
}

void bake() {
    for (int i = 0; i < kPieceColours; ++i) PictureBaker::request(key(Kind::Cell, pieceColour(i)), painter(Kind::Cell, pieceColour(i)));
    // White is the colour texture() asks for, so these requests match its keys.
    for (Kind k : {Kind::Cell, Kind::Stone, Kind::Slot, Kind::Plate, Kind::Shadow, Kind::Rest, Kind::Highlight})
        PictureBaker::request(key(k, Color::white()), painter(k, Color::white()));
}

}  // namespace TileLook
