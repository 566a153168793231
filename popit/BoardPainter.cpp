#include "popit/BoardPainter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <limits>

#include "popit/BubbleShapes.h"

using engine::Color;
using engine::RgbaImage;
using engine::Vec2;
using engine::Vec3;

namespace BoardPainter {
namespace {

constexpr int kSub = 4;  // coverage samples per pixel along each axis

struct Bounds {
    Vec2 lo, hi;
};

Bounds boundsOf(const popit::BoardDef& b) {
    Bounds r{b.outline[0], b.outline[0]};
    for (Vec2 p : b.outline) {
        r.lo = {std::min(r.lo.x, p.x), std::min(r.lo.y, p.y)};
        r.hi = {std::max(r.hi.x, p.x), std::max(r.hi.y, p.y)};
    }
    return r;
}

// Coverage of the body (outline minus holes) per pixel, by scanlines at kSub rows a pixel.
// toBoard maps a pixel-space point (x right, y down) to board units.
template <class ToBoard>
std::vector<float> coverage(const popit::BoardDef& b, int w, int h, ToBoard toBoard, Vec2 pixelPerUnit) {
    std::vector<float> cov(static_cast<size_t>(w) * h, 0.0f);
    std::vector<float> xs;
    auto addCrossings = [&](const std::vector<Vec2>& poly, float y) {
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            Vec2 a = poly[i], c = poly[j];
            if ((a.y > y) != (c.y > y)) xs.push_back(a.x + (y - a.y) / (c.y - a.y) * (c.x - a.x));
        }
    };
    const float weight = 1.0f / (kSub * kSub);
    for (int py = 0; py < h; ++py) {
        for (int s = 0; s < kSub; ++s) {
            float sy = static_cast<float>(py) + (static_cast<float>(s) + 0.5f) / kSub;
            float by = toBoard(Vec2{0, sy}).y;
            xs.clear();
            addCrossings(b.outline, by);
            for (const auto& hole : b.holes) addCrossings(hole, by);
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Span in pixel x, sampled at kSub columns a pixel.
                float x0 = (xs[k] - toBoard(Vec2{0, 0}).x) * pixelPerUnit.x;
                float x1 = (xs[k + 1] - toBoard(Vec2{0, 0}).x) * pixelPerUnit.x;
                int c0 = std::max(0, static_cast<int>(std::ceil(x0 * kSub - 0.5f)));
                int c1 = std::min(w * kSub - 1, static_cast<int>(std::floor(x1 * kSub - 0.5f)));
                for (int c = c0; c <= c1; ++c) cov[static_cast<size_t>(py) * w + c / kSub] += weight;
            }
        }
    }
    return cov;
}

void blend(uint8_t* px, Color c, float a) {
    a = std::clamp(a * c.a, 0.0f, 1.0f);
    if (a <= 0) return;
    float da = px[3] / 255.0f;
    float oa = a + da * (1 - a);
    auto mix = [&](int i, float src) {
        float dst = px[i] / 255.0f;
        float v = oa > 0 ? (src * a + dst * da * (1 - a)) / oa : 0;
        px[i] = Color::to8(v);
    };
    mix(0, c.r);
    mix(1, c.g);
    mix(2, c.b);
    px[3] = Color::to8(oa);
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mixed(Color a, Color b, float t) { return Color::lerp(a, b, t); }

Color bubbleColor(const popit::BoardDef& b, const popit::BubbleDef& bubble) {
    if (b.multiColor() && bubble.group >= 0 && static_cast<size_t>(bubble.group) < b.groups.size())
        return b.groups[static_cast<size_t>(bubble.group)].color;
    return b.bodyColor;
}

// A raised bubble seen from above, in the shell's own profile: a soft low dome whose fillet runs
// into the sheet (so its foot takes the sheet's shade), with a broad sheen.
void paintBubble(RgbaImage& img, Vec2 centre, float radius, Color base) {
    const Vec3 light = Vec3{-0.45f, 0.55f, 0.7f}.normalized();  // towards the light, y up
    const Vec3 half = (light + Vec3{0, 0, 1}).normalized();
    const float flat = std::max(0.0f, light.z), flatSheen = std::pow(half.z, 14.0f);
    int x0 = std::max(0, static_cast<int>(centre.x - radius - 2)), x1 = std::min(img.width - 1, static_cast<int>(centre.x + radius + 2));
    int y0 = std::max(0, static_cast<int>(centre.y - radius - 2)), y1 = std::min(img.height - 1, static_cast<int>(centre.y + radius + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vec2 d{(static_cast<float>(x) + 0.5f - centre.x) / radius, (static_cast<float>(y) + 0.5f - centre.y) / radius};
            float r = d.length();
            float edge = std::clamp((1.0f - r) * radius + 0.5f, 0.0f, 1.0f);
            if (edge <= 0) continue;
            float slope = 0;
            BubbleShapes::profile(std::min(r, 1.0f), &slope);
            Vec2 dir = r > 1e-5f ? d / r : Vec2{};
            float lean = -BubbleShapes::kHeight * slope;
            Vec3 n = Vec3{dir.x * lean, -dir.y * lean, 1}.normalized();
            // Shaded relative to the flat sheet, which the body fill already shows.
            float diffuse = std::max(0.0f, Vec3::dot(n, light)) - flat;
            float sheen = (std::pow(std::max(0.0f, Vec3::dot(n, half)), 14.0f) - flatSheen) * 0.3f;
            Color c = scaled(base, 1.0f + 0.75f * diffuse);
            c = sheen > 0 ? mixed(c, Color::white(), sheen) : c;
            c.a = 1;
            blend(img.at(x, y), c, edge);
        }
}

Color groupColour(const popit::BoardDef& b, int g) {
    Color c = (g >= 0 && static_cast<size_t>(g) < b.groups.size()) ? b.groups[static_cast<size_t>(g)].color : b.bodyColor;
    return mixed(c, Color::white(), 0.22f);  // the body is a little lighter than the bubbles on it
}

// Two nearest groups meet on the line halfway between their bubbles, anti-aliased over `edge`
// board units (about a pixel of the picture).
Color blendGroups(const popit::BoardDef& b, int g0, float d0, int g1, float d1, float edge) {
    Color c0 = groupColour(b, g0);
    if (g1 < 0) return c0;
    float t = std::clamp((d1 - d0) / edge + 0.5f, 0.0f, 1.0f);  // 0.5 on the dividing line
    return t >= 1 ? c0 : mixed(groupColour(b, g1), c0, t);
}

// Distance from each pixel centre of a w x h grid to the nearest bubble of each group, splatted
// around each bubble (far cheaper than asking every bubble at every pixel); infinite far away.
template <class ToBoard>
std::vector<float> groupDistances(const popit::BoardDef& b, int w, int h, ToBoard toBoard, size_t groups) {
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<float> dist(groups * n, std::numeric_limits<float>::infinity());
    Vec2 o = toBoard(Vec2{0, 0}), ux = toBoard(Vec2{1, 0}) - o, uy = toBoard(Vec2{0, 1}) - o;
    float unitsX = std::fabs(ux.x), unitsY = std::fabs(uy.y);  // board units a pixel
    constexpr float kReach = 0.9f;  // board units past a bubble's rim: wider than any gap between bubbles
    for (const auto& bubble : b.bubbles) {
        if (bubble.group < 0 || static_cast<size_t>(bubble.group) >= groups) continue;
        float* field = &dist[static_cast<size_t>(bubble.group) * n];
        float reach = bubble.radius + kReach;
        float cx = (bubble.center.x - o.x) / ux.x, cy = (bubble.center.y - o.y) / uy.y;
        int x0 = std::max(0, static_cast<int>(cx - reach / unitsX)), x1 = std::min(w - 1, static_cast<int>(cx + reach / unitsX) + 1);
        int y0 = std::max(0, static_cast<int>(cy - reach / unitsY)), y1 = std::min(h - 1, static_cast<int>(cy + reach / unitsY) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vec2 p = toBoard(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                float d = Vec2::distance(p, bubble.center) - bubble.radius;
                float& f = field[static_cast<size_t>(y) * w + x];
                f = std::min(f, d);
            }
    }
    return dist;
}

// The nearest two groups of one point, from its distances to each.
struct Nearest {
    int g0 = -1, g1 = -1;
    float d0 = std::numeric_limits<float>::infinity(), d1 = std::numeric_limits<float>::infinity();
    void offer(int g, float d) {
        if (d < d0) {
            d1 = d0, g1 = g0;
            d0 = d, g0 = g;
        } else if (d < d1) {
            d1 = d, g1 = g;
        }
    }
};

// The multi-coloured body's colour at every pixel of a w x h picture. The distances are worked out
// on a coarse grid (a few pixels a cell) and read between its nodes: where a cell's corners all
// lie deep in one group's region the cell is that colour, and only cells a dividing line may cross
// blend the groups' distances pixel by pixel, so edges come out sharp at any size.
// put(x, y, colour) receives every pixel once; fill(x0, x1, y, group) a run of one group's colour.
template <class ToBoard, class Put, class Fill>
void paintField(const popit::BoardDef& b, int w, int h, ToBoard toBoard, Put put, Fill fill) {
    const size_t groups = std::min(b.groups.size(), popit::kMaxGroups);
    constexpr int kCell = 8;  // pixels a coarse cell
    const int cw = w / kCell + 2, ch = h / kCell + 2;
    // Coarse node (i, j) sits at pixel point (i * kCell, j * kCell); the splatting asks for the
    // board point of a grid cell's centre, (i + 0.5, j + 0.5).
    std::vector<float> dist = groupDistances(
        b, cw, ch, [&](Vec2 q) { return toBoard(Vec2{(q.x - 0.5f) * kCell, (q.y - 0.5f) * kCell}); }, groups);
    const size_t nodes = static_cast<size_t>(cw) * ch;
    constexpr float kFar = 50;  // stands in for "no bubble of this group near"
    for (float& d : dist) d = std::min(d, kFar);
    const Vec2 o = toBoard(Vec2{0, 0});
    const float unit = std::max(std::fabs(toBoard(Vec2{1, 0}).x - o.x), std::fabs(toBoard(Vec2{0, 1}).y - o.y));
    std::vector<Nearest> near(nodes);
    for (size_t i = 0; i < nodes; ++i)
        for (size_t g = 0; g < groups; ++g) near[i].offer(static_cast<int>(g), dist[g * nodes + i]);
    for (int cy = 0; cy + 1 < ch; ++cy)
        for (int cx = 0; cx + 1 < cw; ++cx) {
            const size_t n00 = static_cast<size_t>(cy) * cw + cx, n10 = n00 + 1, n01 = n00 + cw, n11 = n01 + 1;
            // Read between the nodes, each group's distance is a mix of its corner values, so a cell
            // whose corners all have the same nearest group, at least half a pixel nearer than any
            // other, is that group's colour throughout; elsewhere only the corners' nearest two
            // groups can be the pixel's.
            const int g = near[n00].g0;
            bool plain = true;
            int cand[8], cands = 0;
            for (size_t k : {n00, n10, n01, n11}) {
                plain = plain && near[k].g0 == g && near[k].d1 - near[k].d0 >= 0.5f * unit;
                for (int gk : {near[k].g0, near[k].g1})
                    if (gk >= 0 && std::find(cand, cand + cands, gk) == cand + cands) cand[cands++] = gk;
            }
            const int px0 = cx * kCell, py0 = cy * kCell, px1 = std::min(w, px0 + kCell);
            for (int py = py0; py < std::min(h, py0 + kCell); ++py) {
                if (plain) {
                    if (px0 < px1) fill(px0, px1, py, g);
                    continue;
                }
                for (int px = px0; px < px1; ++px) {
                    const float fx = (static_cast<float>(px - px0) + 0.5f) / kCell, fy = (static_cast<float>(py - py0) + 0.5f) / kCell;
                    Nearest here;
                    for (int ci = 0; ci < cands; ++ci) {
                        const float* f = &dist[static_cast<size_t>(cand[ci]) * nodes];
                        float d = (f[n00] * (1 - fx) + f[n10] * fx) * (1 - fy) + (f[n01] * (1 - fx) + f[n11] * fx) * fy;
                        here.offer(cand[ci], d);
                    }
                    put(px, py, here.g0 < 0 ? b.bodyColor : blendGroups(b, here.g0, here.d0, here.g1, here.d1, unit));
                }
            }
        }
}

}  // namespace

Color bodyColorAt(const popit::BoardDef& b, Vec2 p) {
    if (!b.multiColor() || b.bubbles.empty()) return b.bodyColor;
    float dist[popit::kMaxGroups];
    std::fill(std::begin(dist), std::end(dist), std::numeric_limits<float>::infinity());
    for (const auto& bubble : b.bubbles)
        if (bubble.group >= 0 && static_cast<size_t>(bubble.group) < popit::kMaxGroups) {
            float& d = dist[bubble.group];
            d = std::min(d, Vec2::distance(p, bubble.center) - bubble.radius);
        }
    int g0 = -1, g1 = -1;
    float d0 = std::numeric_limits<float>::infinity(), d1 = d0;
    for (int g = 0; g < static_cast<int>(popit::kMaxGroups); ++g) {
        if (dist[g] < d0) {
            d1 = d0, g1 = g0;
            d0 = dist[g], g0 = g;
        } else if (dist[g] < d1) {
            d1 = dist[g], g1 = g;
        }
    }
    return g0 < 0 ? b.bodyColor : blendGroups(b, g0, d0, g1, d1, 0.02f);
}

RgbaImage bodyTexture(const popit::BoardDef& b, int size) {
    RgbaImage img(size, size);
    if (b.outline.empty()) return img;
    Bounds r = boundsOf(b);
    Vec2 span{std::max(r.hi.x - r.lo.x, 1e-6f), std::max(r.hi.y - r.lo.y, 1e-6f)};
    // uv origin at the bottom-left: row 0 is the top of the outline's bounds.
    auto toBoard = [&](Vec2 px) { return Vec2{r.lo.x + px.x / size * span.x, r.hi.y - px.y / size * span.y}; };
    auto put = [&](int x, int y, Color c) {
        uint8_t* px = img.at(x, y);
        px[0] = c.r8();
        px[1] = c.g8();
        px[2] = c.b8();
        px[3] = 255;
    };
    if (!b.multiColor() || b.bubbles.empty()) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) put(x, y, b.bodyColor);
        return img;
    }
    std::vector<std::array<uint8_t, 4>> plain;
    for (size_t g = 0; g < b.groups.size(); ++g) {
        Color c = groupColour(b, static_cast<int>(g));
        plain.push_back({c.r8(), c.g8(), c.b8(), 255});
    }
    paintField(b, size, size, toBoard, put, [&](int x0, int x1, int y, int g) {
        uint8_t* px = img.at(x0, y);
        for (int x = x0; x < x1; ++x, px += 4) std::memcpy(px, plain[static_cast<size_t>(g)].data(), 4);
    });
    return img;
}

RgbaImage picture(const popit::BoardDef& b, int size) {
    RgbaImage img(size, size);
    if (b.outline.size() < 3) return img;
    Bounds r = boundsOf(b);
    const float margin = static_cast<float>(size) * 0.06f;
    float scale = (static_cast<float>(size) - 2 * margin) / std::max(r.hi.x - r.lo.x, r.hi.y - r.lo.y);
    Vec2 mid = (r.lo + r.hi) * 0.5f;
    auto toPixel = [&](Vec2 p) {
        return Vec2{static_cast<float>(size) / 2 + (p.x - mid.x) * scale, static_cast<float>(size) / 2 - (p.y - mid.y) * scale};
    };
    auto toBoard = [&](Vec2 px) {
        return Vec2{mid.x + (px.x - static_cast<float>(size) / 2) / scale, mid.y - (px.y - static_cast<float>(size) / 2) / scale};
    };
    std::vector<float> cov = coverage(b, size, size, toBoard, Vec2{scale, scale});
    // A soft shadow below, then the body with its rim darkened a little.
    const int drop = std::max(2, size / 40);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sy = y - drop;
            float a = sy >= 0 ? cov[static_cast<size_t>(sy) * size + x] : 0.0f;
            if (a > 0) blend(img.at(x, y), Color(0.23f, 0.14f, 0.35f, 1), 0.22f * a);
        }
    // The body's colours go straight onto the picture as the field hands them out, pixel by pixel
    // or in runs: a whole field of colours was 16 bytes a pixel of scratch.
    auto body = [&](int x, int y, Color c) {
        float a = cov[static_cast<size_t>(y) * size + x];
        if (a <= 0) return;
        float shade = 1.04f - 0.1f * (static_cast<float>(y) / size);  // lighter towards the top
        blend(img.at(x, y), scaled(c, shade), a);
    };
    if (!b.multiColor() || b.bubbles.empty()) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) body(x, y, b.bodyColor);
    } else {
        paintField(b, size, size, toBoard, body, [&](int x0, int x1, int y, int g) {
            const Color c = groupColour(b, g);
            for (int x = x0; x < x1; ++x) body(x, y, c);
        });
    }
    for (const auto& bubble : b.bubbles)
        paintBubble(img, toPixel(bubble.center), bubble.radius * scale, bubbleColor(b, bubble));
    return img;
}

}  // namespace BoardPainter
