#include "popitpuzzle/PuzzleArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "popit/BoardPainter.h"
#include "popit/Geometry.h"

using engine::Color;
using engine::RgbaImage;
using engine::Vec2;

namespace PuzzleArt {
namespace {

// The board picture's own framing: the outline's bounds fitted into the square with a margin of
// 6% a side.
struct Framing {
    int size = 0;
    float scale = 1;  // pixels a board unit
    Vec2 mid;
    Vec2 toPixel(Vec2 p) const {
        return {static_cast<float>(size) / 2 + (p.x - mid.x) * scale, static_cast<float>(size) / 2 - (p.y - mid.y) * scale};
    }
    Vec2 toBoard(Vec2 px) const {
        return {mid.x + (px.x - static_cast<float>(size) / 2) / scale, mid.y - (px.y - static_cast<float>(size) / 2) / scale};
    }
};

constexpr float kMargin = 0.06f;
// The bevel and the cut lines are so many pixels wide at 80 pixels a unit, the size they were
// drawn for.
constexpr float kDetail = kPixelsPerUnit / 80;

Framing framingOf(const popit::BoardDef& b) {
    Vec2 lo = b.outline[0], hi = lo;
    for (Vec2 v : b.outline) lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)}, hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    Framing f;
    f.size = static_cast<int>(std::ceil(span * kPixelsPerUnit / (1 - 2 * kMargin)));
    f.scale = (static_cast<float>(f.size) * (1 - 2 * kMargin)) / span;
    f.mid = (lo + hi) * 0.5f;
    return f;
}

// Signed distance in pixels from a pixel centre to the cell's edge, positive inside, and the
// outward normal of the nearest edge (pixel space, y down).
float cellDistance(const std::vector<Vec2>& cellPx, Vec2 p, Vec2* normal) {
    float best = 1e9f;
    for (size_t i = 0; i < cellPx.size(); ++i) {
        Vec2 a = cellPx[i], b = cellPx[(i + 1) % cellPx.size()];
        float d = popit::distanceToSegment(p, a, b);
        if (d < best) {
            best = d;
            Vec2 e = b - a;
            *normal = Vec2{e.y, -e.x}.normalized();  // cells turn clockwise in pixel space (y down)
        }
    }
    return popit::pointInPolygon(p, cellPx) ? best : -best;
}

struct Box {
    int x0, y0, x1, y1;  // inclusive-exclusive pixel box
};

Box boxOf(const std::vector<Vec2>& cellPx, int size, int pad) {
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    for (Vec2 v : cellPx) lx = std::min(lx, v.x), ly = std::min(ly, v.y), hx = std::max(hx, v.x), hy = std::max(hy, v.y);
    return {std::clamp(static_cast<int>(std::floor(lx)) - pad, 0, size), std::clamp(static_cast<int>(std::floor(ly)) - pad, 0, size),
            std::clamp(static_cast<int>(std::ceil(hx)) + pad, 0, size), std::clamp(static_cast<int>(std::ceil(hy)) + pad, 0, size)};
}

// The outline clipped to a convex cell (holes cannot widen it): the piece's exact extent.
std::vector<Vec2> clipToCell(const std::vector<Vec2>& outline, const std::vector<Vec2>& cell) {
    std::vector<Vec2> poly = outline, next;
    for (size_t i = 0; i < cell.size() && !poly.empty(); ++i) {
        Vec2 a = cell[i], b = cell[(i + 1) % cell.size()];
        auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };  // >= 0 inside
        next.clear();
        for (size_t k = 0; k < poly.size(); ++k) {
            Vec2 p = poly[k], q = poly[(k + 1) % poly.size()];
            float sp = side(p), sq = side(q);
            if (sp >= 0) next.push_back(p);
            if ((sp >= 0) != (sq >= 0)) next.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        poly.swap(next);
    }
    return poly;
}

// The pixel box of a piece: its extent, with room for the bevel and the picture's drop shadow.
Box pieceBox(const popit::BoardDef& shape, const std::vector<Vec2>& cell, const Framing& f) {
    std::vector<Vec2> px;
    for (Vec2 v : clipToCell(shape.outline, cell)) px.push_back(f.toPixel(v));
    if (px.empty()) return {0, 0, 1, 1};
    Box b = boxOf(px, f.size, 2);
    b.y1 = std::min(f.size, b.y1 + std::max(2, f.size / 40));  // the shadow falls below
    return b;
}

Box frameBox(const popit::BoardDef& shape, const Framing& f) {
    std::vector<Vec2> px;
    for (Vec2 v : shape.outline) px.push_back(f.toPixel(v));
    Box b = boxOf(px, f.size, 2);
    b.y1 = std::min(f.size, b.y1 + std::max(2, f.size / 40));
    return b;
}

Cutout place(Box b, const Framing& f) {
    Cutout c;
    Vec2 lo = f.toBoard({static_cast<float>(b.x0), static_cast<float>(b.y1)});
    Vec2 hi = f.toBoard({static_cast<float>(b.x1), static_cast<float>(b.y0)});
    c.center = (lo + hi) * 0.5f;
    // Its pixels at kPixelsPerUnit, a hair off the framing's own scale (the picture's size is
    // whole pixels), so that it is drawn one to one.
    c.size = {static_cast<float>(b.x1 - b.x0) / kPixelsPerUnit, static_cast<float>(b.y1 - b.y0) / kPixelsPerUnit};
    return c;
}

// The box's pixels moved to the picture's start in its own buffer: no second picture is held.
void cropInPlace(RgbaImage& img, Box b) {
    const int w = std::max(1, b.x1 - b.x0), h = std::max(1, b.y1 - b.y0);
    for (int y = 0; y < h; ++y)
        std::memmove(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(w) * 4], img.at(b.x0, b.y0 + y), static_cast<size_t>(w) * 4);
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    img.width = w;
    img.height = h;
}

uint8_t clamp8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

constexpr uint8_t kHighlight[3] = {255, 250, 200};

}  // namespace

LevelArt layout(const popitpuzzle::PuzzleLevel& level) {
    LevelArt art;
    const popit::BoardDef& shape = level.shape;
    if (shape.outline.size() < 3) return art;
    const Framing f = framingOf(shape);
    for (const auto& piece : level.pieces) {
        Cutout c = place(pieceBox(shape, piece.cell, f), f);
        art.glows.push_back({{}, c.center, c.size});
        art.pieces.push_back(std::move(c));
    }
    art.frame = place(frameBox(shape, f), f);
    return art;
}

LevelArt paint(const popitpuzzle::PuzzleLevel& level) {
    LevelArt art;
    const popit::BoardDef& shape = level.shape;
    if (shape.outline.size() < 3) return art;
    const Framing f = framingOf(shape);
    // The frame: the same body in a pale lilac, its bubbles faint, the cuts drawn in. Cut to its
    // box before the board is painted, so that the two whole pictures are never held at once.
    popit::BoardDef ghost = shape;
    ghost.bodyColor = Color::rgb(0xeadff5);
    ghost.groups.clear();
    ghost.bodyTexture.clear();
    for (auto& b : ghost.bubbles) b.group = 0;
    const Box fb = frameBox(shape, f);
    art.frame = place(fb, f);
    RgbaImage& frame = art.frame.image;
    frame = BoardPainter::picture(ghost, f.size);
    cropInPlace(frame, fb);
    const RgbaImage board = BoardPainter::picture(shape, f.size);
    const Vec2 light = Vec2{-0.6f, -0.8f};  // towards the upper left, pixel space

    for (const auto& piece : level.pieces) {
        std::vector<Vec2> cellPx;
        for (Vec2 v : piece.cell) cellPx.push_back(f.toPixel(v));
        const Box box = pieceBox(shape, piece.cell, f);
        Cutout cut = place(box, f);
        cut.image = RgbaImage(box.x1 - box.x0, box.y1 - box.y0);
        Highlight glow{{cut.image.width, cut.image.height, {}}, cut.center, cut.size};
        glow.mask.alpha.assign(static_cast<size_t>(glow.mask.width) * static_cast<size_t>(glow.mask.height), 0);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const uint8_t* src = board.at(x, y);
                if (src[3] == 0) continue;
                Vec2 n;
                const float d = cellDistance(cellPx, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, &n);
                const float inside = std::clamp(d + 0.5f, 0.0f, 1.0f);
                if (inside <= 0) continue;
                uint8_t* px = cut.image.at(x - box.x0, y - box.y0);
                // A bevel along the cut: lit where the edge faces the light, shaded where it faces away.
                float bevel = std::clamp(1 - d / (5.0f * kDetail), 0.0f, 1.0f);
                float facing = -(n.x * light.x + n.y * light.y);
                float k = 1 + bevel * 0.28f * facing;
                float lift = bevel * 40 * std::max(0.0f, facing);
                for (int c = 0; c < 3; ++c) px[c] = clamp8(static_cast<float>(src[c]) * k + lift);
                px[3] = clamp8(static_cast<float>(src[3]) * inside);
                glow.mask.alpha[static_cast<size_t>(y - box.y0) * static_cast<size_t>(glow.mask.width) + static_cast<size_t>(x - box.x0)] = clamp8(static_cast<float>(src[3]) * inside * (d < 6 * kDetail ? 0.95f : 0.6f));
                // The cut drawn on the frame: a soft dark line just inside each cell.
                if (d < 2.2f * kDetail && x >= fb.x0 && y >= fb.y0 && x - fb.x0 < frame.width && y - fb.y0 < frame.height) {
                    uint8_t* fr = frame.at(x - fb.x0, y - fb.y0);
                    if (fr[3] > 0)
                        for (int c = 0; c < 3; ++c) fr[c] = clamp8(static_cast<float>(fr[c]) * (0.72f + 0.12f * d / kDetail));
                }
            }
        art.pieces.push_back(std::move(cut));
        art.glows.push_back(std::move(glow));
    }
    return art;
}

RgbaImage highlightPixels(const Mask& mask) {
    RgbaImage img(std::max(1, mask.width), std::max(1, mask.height));
    const size_t n = std::min(mask.alpha.size(), img.rgba.size() / 4);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* px = &img.rgba[i * 4];
        px[0] = kHighlight[0], px[1] = kHighlight[1], px[2] = kHighlight[2], px[3] = mask.alpha[i];
    }
    return img;
}

}  // namespace PuzzleArt
