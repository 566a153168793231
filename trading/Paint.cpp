/*
 * Distance functions describe shapes, star and regular supply vertices for polygon, and Picture
 * composites colours into its pixels. Distances combine by arithmetic: min joins shapes, max
 * intersects them, subtracting a constant grows them. Both fillWith and stamp end in blend, which
 * turns rows of the full picture into rows of the band and clips.
 */
#include "trading/Paint.h"

namespace paint {

using engine::kDeg2Rad;

float circle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }

// half includes the rounding. With half.x = 62 and r = 36, a point 62 to the right of the centre
// has d.x = 36 and yields 36 - 36 = 0, the edge.
float roundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vec2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return o.length() + std::min(std::max(d.x, d.y), 0.0f) - r;
}

float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The floor under the divisor lets a equal b, which then gives a circle.
    float h = std::clamp(Vec2::dot(pa, ba) / std::max(1e-6f, Vec2::dot(ba, ba)), 0.0f, 1.0f);
    return (pa - ba * h).length() - r;
}

float ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    float k = q.length();
    // Exact along the shorter axis, too small along the longer: with radii 60 and 12, a point 6
    // beyond the long end has k = 1.1 and returns 1.2.
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

// v needs at least one vertex, and neighbouring vertices must differ or the edge length divides 0
// by 0.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Vec2::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(Vec2::dot(w, e) / Vec2::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Vec2::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a ray from p flips the sign, so either winding works and inside
        // ends negative.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float heart(Vec2 p, Vec2 c, float size) {
    // Two discs over a turned square, point down (y grows downwards).
    Vec2 q = (p - c) / size;
    q.x = std::fabs(q.x);
    float lobes = circle(q, {0.28f, -0.18f}, 0.33f);
    std::vector<Vec2> tip{{0.0f, 0.62f}, {0.56f, -0.02f}, {0.0f, -0.18f}, {-0.56f, -0.02f}};
    return std::min(lobes, polygon(q, tip)) * size;
}

std::vector<Vec2> star(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, straight up with y down; five points give steps of 36 degrees.
        float a = (-90.0f + 180.0f / static_cast<float>(points) * static_cast<float>(i)) * kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

std::vector<Vec2> regular(Vec2 c, float r, int sides, float turnDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        float a = (turnDeg + 360.0f / static_cast<float>(sides) * static_cast<float>(i)) * kDeg2Rad;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// k = 1.3 moves each channel 30% of the way to white, k = 2 reaches it.
Color shade(Color c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = k - 1;  // towards white
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }

Picture::Picture(int w, int h, Color fill, int top) : img_(w, h), top_(top) {
    const uint8_t px[4] = {fill.r8(), fill.g8(), fill.b8(), fill.a8()};
    for (size_t i = 0; i < img_.rgba.size(); i += 4)
        for (int k = 0; k < 4; ++k) img_.rgba[i + k] = px[k];
}

void Picture::blend(int x, int y, Color c, float coverage) {
    y -= top_;
    if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
    uint8_t* d = img_.at(x, y);
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    if (sa >= 0.999f) {
        d[0] = c.r8();
        d[1] = c.g8();
        d[2] = c.b8();
        d[3] = 255;
        return;
    }
    float da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Stored colours are not premultiplied, so both are weighted by alpha and divided by oa; over
    // a clear pixel the source colour comes out unchanged.
    auto ch = [&](float s, uint8_t dv) { return (s * sa + dv / 255.0f * da * (1 - sa)) / oa; };
    float r = ch(c.r, d[0]), g = ch(c.g, d[1]), b = ch(c.b, d[2]);
    d[0] = Color::to8(r);
    d[1] = Color::to8(g);
    d[2] = Color::to8(b);
    d[3] = Color::to8(oa);
}

void Picture::stamp(const engine::RgbaImage& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* s = src.at(x, y);
            if (s[3] == 0) continue;
            blend(x0 + x, y0 + y, Color(s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, 1), s[3] / 255.0f);
        }
}

void Picture::stampCentred(const engine::RgbaImage& src, float cx, float cy) {
    stamp(src, static_cast<int>(std::lround(cx - static_cast<float>(src.width) * 0.5f)),
          static_cast<int>(std::lround(cy - static_cast<float>(src.height) * 0.5f)));
}

}  // namespace paint
