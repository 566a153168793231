#include "platform/render/SpanTriangles.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

namespace engine {

namespace {

bool g_on = true;

// Positions in half pixels, as SDL steps from pixel centres.
struct Point {
    int64_t x, y;
};

int64_t cross(Point a, Point b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// SDL's top-left rule: which edges own the pixel centres that lie on them.
bool topLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t floorDiv(int64_t n, int64_t d) {  // d > 0
    const int64_t q = n / d;
    return q - ((n % d) != 0 && n < 0);
}

// floor(n / d) for d > 0 while n grows by a fixed step at a time: whole part and remainder, with
// no division after the first.
struct Stepper {
    int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    void start(int64_t n, int64_t step, int64_t divisor) {
        d = divisor;
        q = floorDiv(n, d);
        r = n - q * d;
        dq = floorDiv(step, d);
        dr = step - dq * d;
    }
    void next() {
        r += dr;
        const int64_t carry = r >= d;
        q += dq + carry;
        r -= carry * d;
    }
    void back() {
        r -= dr;
        const int64_t borrow = r < 0;
        q -= dq + borrow;
        r += borrow * d;
    }
};

bool fitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

void setSpanTriangles(bool on) { g_on = on; }
bool spanTriangles() { return g_on; }

bool spanTriangle(const PixelView& dst, PixelBox clip, const PixelView* src, const SpanCorner& c0,
                  const SpanCorner& c1, const SpanCorner& c2) {
    const SpanCorner* c[3] = {&c0, &c1, &c2};
    for (const SpanCorner* k : c)
        if (std::abs(k->x) > kSpanReach || std::abs(k->y) > kSpanReach) return false;
    const Point d0{int64_t{c0.x} * 2, int64_t{c0.y} * 2}, d1{int64_t{c1.x} * 2, int64_t{c1.y} * 2},
        d2{int64_t{c2.x} * 2, int64_t{c2.y} * 2};
    int64_t area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true;

    // The bounding box in whole pixels, cut to the target and the clip.
    const int64_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int64_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    const int64_t bx0 = minX >> 1, by0 = minY >> 1;
    const int64_t bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;
    if (bw <= 0 || bh <= 0) return true;
    const int64_t x0 = std::max({bx0, int64_t{0}, int64_t{clip.x0}});
    const int64_t x1 = std::min({bx0 + bw, int64_t{dst.width}, int64_t{clip.x1}});
    const int64_t y0 = std::max({by0, int64_t{0}, int64_t{clip.y0}});
    const int64_t y1 = std::min({by0 + bh, int64_t{dst.height}, int64_t{clip.y1}});
    if (x1 <= x0 || y1 <= y0) return true;

    const bool clockwise = area > 0;
    area = std::llabs(area);
    const int64_t sign = clockwise ? 1 : -1;
    // Edge values at the first pixel centre and their steps along a row and down a column.
    const int64_t px = x0 * 2 + 1, py = y0 * 2 + 1;
    const int64_t row0[3] = {cross(d1, d2, px, py) * sign, cross(d2, d0, px, py) * sign, cross(d0, d1, px, py) * sign};
    const int64_t stepX[3] = {(d1.y - d2.y) * 2 * sign, (d2.y - d0.y) * 2 * sign, (d0.y - d1.y) * 2 * sign};
    const int64_t stepY[3] = {(d2.x - d1.x) * 2 * sign, (d0.x - d2.x) * 2 * sign, (d1.x - d0.x) * 2 * sign};
    const int bias[3] = {topLeft(d1, d2, clockwise) ? 0 : -1, topLeft(d2, d0, clockwise) ? 0 : -1,
                         topLeft(d0, d1, clockwise) ? 0 : -1};
    const int width = static_cast<int>(x1 - x0);

    // Texels: SDL takes the box's far edges a texel in, and works u and v out of the first two
    // corners' weights against the third's.
    int64_t su[3] = {c0.u, c1.u, c2.u}, sv[3] = {c0.v, c1.v, c2.v};
    int64_t nu0 = 0, nv0 = 0, du0 = 0, du1 = 0, dv0 = 0, dv1 = 0;
    if (src) {
        const int64_t uMin = std::min({su[0], su[1], su[2]}), uMax = std::max({su[0], su[1], su[2]});
        const int64_t vMin = std::min({sv[0], sv[1], sv[2]}), vMax = std::max({sv[0], sv[1], sv[2]});
        for (int i = 0; i < 3; ++i) {
            if (uMax > uMin && su[i] == uMax) --su[i];
            if (vMax > vMin && sv[i] == vMax) --sv[i];
        }
        for (int i = 0; i < 3; ++i)
            if (su[i] < 0 || su[i] >= src->width || sv[i] < 0 || sv[i] >= src->height) return false;
        if (!fitsInt(su[2] * area) || !fitsInt(sv[2] * area)) return false;
        du0 = su[0] - su[2], du1 = su[1] - su[2], dv0 = sv[0] - sv[2], dv1 = sv[1] - sv[2];
        nu0 = su[2] * area, nv0 = sv[2] * area;
    }
    const bool uniform = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b;
    const uint32_t fill = static_cast<uint32_t>(c0.r) << 16 | static_cast<uint32_t>(c0.g) << 8 | c0.b;
    const int64_t cr[3] = {c0.r, c1.r, c2.r}, cg[3] = {c0.g, c1.g, c2.g}, cb[3] = {c0.b, c1.b, c2.b};

    // Each edge bounds a row on one side: rising along the row it starts it at
    // ceil(-(w + bias) / step), falling it ends it at floor((w + bias) / -step); both stepped from
    // row to row.
    Stepper bound[3];
    int64_t flat[3];  // an edge parallel to the rows: its value, all or none of the row
    for (int i = 0; i < 3; ++i) {
        flat[i] = row0[i] + bias[i];
        if (stepX[i] > 0) bound[i].start(row0[i] + bias[i], stepY[i], stepX[i]);
        else if (stepX[i] < 0) bound[i].start(row0[i] + bias[i], stepY[i], -stepX[i]);
    }
    // The texel (or colour) at the start of the last row's run, moved to the next run's start a
    // row down and a pixel at a time along it.
    Stepper ru, rv, au, av;
    const int64_t uX = stepX[0] * du0 + stepX[1] * du1, uY = stepY[0] * du0 + stepY[1] * du1;
    const int64_t vX = stepX[0] * dv0 + stepX[1] * dv1, vY = stepY[0] * dv0 + stepY[1] * dv1;
    int64_t cursor = 0;
    if (src) {
        ru.start(row0[0] * du0 + row0[1] * du1 + nu0, uY, area);
        rv.start(row0[0] * dv0 + row0[1] * dv1 + nv0, vY, area);
        au.start(ru.q * area + ru.r, uX, area);
        av.start(rv.q * area + rv.r, vX, area);
    }
    for (int64_t y = y0; y < y1; ++y) {
        const int64_t dy = y - y0;
        int64_t lo = 0, hi = width - 1;
        bool empty = false;
        for (int i = 0; i < 3; ++i) {
            if (stepX[i] > 0) {
                lo = std::max(lo, -bound[i].q);
            } else if (stepX[i] < 0) {
                hi = std::min(hi, bound[i].q);
            } else if (flat[i] + dy * stepY[i] < 0) {
                empty = true;
            }
        }
        if (src && !empty && lo <= hi) {
            // The run's first texel: the row's start moved along, or worked out anew far along it.
            if (std::abs(lo - cursor) > 24) {
                const int64_t base = ru.q * area + ru.r;
                au.start(base + lo * uX, uX, area);
                av.start(rv.q * area + rv.r + lo * vX, vX, area);
            } else {
                for (; cursor < lo; ++cursor) au.next(), av.next();
                for (; cursor > lo; --cursor) au.back(), av.back();
            }
            cursor = lo;
            Stepper u = au, v = av;
            const uint32_t* texels = src->pixels;
            const ptrdiff_t pitch = src->pitch;
            uint32_t* out = dst.pixels + y * dst.pitch + x0;
            for (int64_t x = lo; x <= hi; ++x) {
                out[x] = texels[v.q * pitch + u.q];
                u.next();
                v.next();
            }
        } else if (!empty && lo <= hi) {
            uint32_t* out = dst.pixels + y * dst.pitch + x0;
            if (uniform) {
                std::fill(out + lo, out + hi + 1, fill);
            } else {
                int64_t at[3];
                for (int i = 0; i < 3; ++i) at[i] = row0[i] + dy * stepY[i] + lo * stepX[i];
                Stepper r, g, b;
                auto mix = [&](const int64_t (&ch)[3], const int64_t (&ws)[3]) { return ws[0] * ch[0] + ws[1] * ch[1] + ws[2] * ch[2]; };
                r.start(mix(cr, at), mix(cr, stepX), area);
                g.start(mix(cg, at), mix(cg, stepX), area);
                b.start(mix(cb, at), mix(cb, stepX), area);
                for (int64_t x = lo; x <= hi; ++x) {
                    out[x] = static_cast<uint32_t>(r.q) << 16 | static_cast<uint32_t>(g.q) << 8 | static_cast<uint32_t>(b.q);
                    r.next();
                    g.next();
                    b.next();
                }
            }
        }
        // A row down.
        for (int i = 0; i < 3; ++i)
            if (stepX[i] != 0) bound[i].next();
        if (src) {
            ru.next();
            rv.next();
            // The run's start follows, a row down in the same column.
            au.r += ru.dr;
            au.q += ru.dq + (au.r >= area);
            au.r -= (au.r >= area) * area;
            av.r += rv.dr;
            av.q += rv.dq + (av.r >= area);
            av.r -= (av.r >= area) * area;
        }
    }
    return true;
}

}  // namespace engine
