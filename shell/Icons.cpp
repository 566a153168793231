/*
 * Paints icons by measuring, at each pixel's centre, the distance to the shape's edge and turning
 * it into alpha. The primitives return distances, unite and cut combine them into one function per
 * pictogram, and shape picks the one for the enum value. The texture functions at the end give
 * PictureBaker the same key and paint closure, and differ only in whether they start the work,
 * look for the result or need it now.
 */
#include "shell/Icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/PictureBaker.h"

using engine::Vec2;

namespace {
// Signed distances in icon units (0..1, y down like the picture), negative inside.
float circle(Vec2 p, Vec2 c, float r) { return Vec2::distance(p, c) - r; }
// A capsule: p is projected onto the line, and h is clamped so that points past an end measure to
// that end. a and b must differ, or the division is by zero.
float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(Vec2::dot(pa, ba) / Vec2::dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).length() - r;
}
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    Vec2 d{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
    Vec2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return o.length() + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// Convex polygon, corners in order.
float polygon(Vec2 p, std::initializer_list<Vec2> pts) {
    std::vector<Vec2> v(pts);
    // d stays a squared distance through the loop, so only one square root is taken at the end.
    float d = Vec2::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(Vec2::dot(w, e) / Vec2::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Vec2::dot(b, b));
        // Each edge crossed by the horizontal line through p, on one side of it, flips the sign,
        // so an odd count means inside. Pairing >= with < counts a corner shared by two edges
        // once, and either winding works.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Angles are in degrees with y down, so -90 is the top. atan2 returns -180 to 180, so the span
// must lie in that range and cannot cross its seam. Outside the span the nearer end point is
// measured, which gives round caps; width is half the stroke.
float arc(Vec2 p, Vec2 c, float r, float width, float fromDeg, float toDeg) {
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x) * engine::kRad2Deg;
    float ring = std::fabs(d.length() - r) - width;
    if (a >= fromDeg && a <= toDeg) return ring;
    Vec2 e1 = c + Vec2{std::cos(fromDeg * engine::kDeg2Rad), std::sin(fromDeg * engine::kDeg2Rad)} * r;
    Vec2 e2 = c + Vec2{std::cos(toDeg * engine::kDeg2Rad), std::sin(toDeg * engine::kDeg2Rad)} * r;
    return std::min(Vec2::distance(p, e1), Vec2::distance(p, e2)) - width;
}
// Negative is inside, so the minimum joins two shapes, and cut keeps what is in a but not in b.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

float speaker(Vec2 p) {
    float body = unite(box(p, {0.27f, 0.5f}, {0.09f, 0.12f}, 0.02f), polygon(p, {{0.3f, 0.38f}, {0.52f, 0.2f}, {0.52f, 0.8f}, {0.3f, 0.62f}}));
    return body;
}
float slash(Vec2 p) { return segment(p, {0.18f, 0.18f}, {0.82f, 0.82f}, 0.055f); }
float note(Vec2 p) {
    float d = circle(p, {0.36f, 0.72f}, 0.13f);
    d = unite(d, circle(p, {0.72f, 0.64f}, 0.13f));
    d = unite(d, segment(p, {0.47f, 0.72f}, {0.47f, 0.22f}, 0.045f));
    d = unite(d, segment(p, {0.83f, 0.64f}, {0.83f, 0.14f}, 0.045f));
    d = unite(d, polygon(p, {{0.43f, 0.18f}, {0.87f, 0.08f}, {0.87f, 0.22f}, {0.43f, 0.32f}}));
    return d;
}
float star(Vec2 p) {
    // Union of the five outer triangles and the inner pentagon.
    Vec2 c{0.5f, 0.54f};
    float ro = 0.42f, ri = 0.18f;
    auto pt = [&](int i, float r) {
        // Step 0 points straight up and each step turns 36 degrees, so even steps are tips and odd
        // ones notches. The notch before tip 2k is written 2k + 9 to stay positive: k = 0 gives 9,
        // at 234 degrees, the same as -126.
        float a = (-90.0f + 36.0f * i) * engine::kDeg2Rad;
        return c + Vec2{std::cos(a), std::sin(a)} * r;
    };
    float d = polygon(p, {pt(1, ri), pt(3, ri), pt(5, ri), pt(7, ri), pt(9, ri)});
    for (int k = 0; k < 5; ++k) d = unite(d, polygon(p, {pt(2 * k + 9, ri), pt(2 * k, ro), pt(2 * k + 1, ri)}));
    // Taking a constant off the distance grows the star slightly and rounds its tips.
    return d - 0.015f;
}
float heart(Vec2 p) {
    float d = circle(p, {0.35f, 0.38f}, 0.19f);
    d = unite(d, circle(p, {0.65f, 0.38f}, 0.19f));
    d = unite(d, polygon(p, {{0.17f, 0.45f}, {0.83f, 0.45f}, {0.5f, 0.84f}}));
    return d;
}
float grid(Vec2 p) {
    // Larger than any distance in the picture, so the first box replaces it.
    float d = 1e9f;
    for (float x : {0.3f, 0.7f})
        for (float y : {0.3f, 0.7f}) d = unite(d, box(p, {x, y}, {0.15f, 0.15f}, 0.05f));
    return d;
}
float home(Vec2 p) {
    float d = polygon(p, {{0.5f, 0.14f}, {0.88f, 0.48f}, {0.12f, 0.48f}});
    d = unite(d, box(p, {0.5f, 0.65f}, {0.27f, 0.2f}, 0.03f));
    // The door reaches y 0.86 and the wall ends at 0.85, so the cut opens through the bottom edge.
    return cut(d, box(p, {0.5f, 0.73f}, {0.08f, 0.13f}, 0.02f));
}
float back(Vec2 p) {
    float d = segment(p, {0.25f, 0.5f}, {0.8f, 0.5f}, 0.07f);
    d = unite(d, segment(p, {0.25f, 0.5f}, {0.5f, 0.25f}, 0.07f));
    return unite(d, segment(p, {0.25f, 0.5f}, {0.5f, 0.75f}, 0.07f));
}
float lock(Vec2 p) {
    float d = box(p, {0.5f, 0.65f}, {0.3f, 0.22f}, 0.06f);
    d = unite(d, arc(p, {0.5f, 0.42f}, 0.17f, 0.055f, -180.0f, 0.0f));
    // The shackle's arc ends at y 0.42, just above the body's top at 0.43; these two legs carry it
    // into the body.
    d = unite(d, segment(p, {0.33f, 0.42f}, {0.33f, 0.5f}, 0.055f));
    d = unite(d, segment(p, {0.67f, 0.42f}, {0.67f, 0.5f}, 0.055f));
    return cut(d, unite(circle(p, {0.5f, 0.62f}, 0.06f), segment(p, {0.5f, 0.62f}, {0.5f, 0.74f}, 0.03f)));
}
float replay(Vec2 p) {
    // The ring leaves a 60 degree gap, from 170 round to -130, and the triangle covers the end at
    // -130 as an arrowhead.
    float d = arc(p, {0.5f, 0.52f}, 0.28f, 0.06f, -130.0f, 170.0f);
    return unite(d, polygon(p, {{0.12f, 0.18f}, {0.42f, 0.24f}, {0.2f, 0.46f}}));
}

float shape(Icon icon, Vec2 p) {
    switch (icon) {
        case Icon::Speaker: return unite(speaker(p), unite(arc(p, {0.5f, 0.5f}, 0.2f, 0.04f, -50, 50), arc(p, {0.5f, 0.5f}, 0.34f, 0.04f, -50, 50)));
        case Icon::SpeakerOff: return unite(speaker(p), slash(p));
        case Icon::Note: return note(p);
        case Icon::NoteOff: return unite(note(p), slash(p));
        case Icon::Star: return star(p);
        case Icon::Grid: return grid(p);
        case Icon::Heart: return heart(p);
        case Icon::Home: return home(p);
        case Icon::Back: return back(p);
        case Icon::Play: return polygon(p, {{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}) - 0.03f;
        case Icon::Pause: return unite(box(p, {0.35f, 0.5f}, {0.09f, 0.3f}, 0.04f), box(p, {0.65f, 0.5f}, {0.09f, 0.3f}, 0.04f));
        case Icon::Next: return unite(segment(p, {0.2f, 0.5f}, {0.75f, 0.5f}, 0.07f),
                                      unite(segment(p, {0.75f, 0.5f}, {0.5f, 0.25f}, 0.07f), segment(p, {0.75f, 0.5f}, {0.5f, 0.75f}, 0.07f)));
        case Icon::Lock: return lock(p);
        case Icon::Replay: return replay(p);
        case Icon::Hexagon: {
            Vec2 c{0.5f, 0.5f};
            auto pt = [&](int i) {
                float a = (30.0f + 60.0f * i) * engine::kDeg2Rad;
                return c + Vec2{std::cos(a), std::sin(a)} * 0.46f;
            };
            return polygon(p, {pt(0), pt(1), pt(2), pt(3), pt(4), pt(5)});
        }
    }
    // A distance of 1 is far outside, so a value with no case paints fully transparent.
    return 1;
}
}  // namespace

engine::RgbaImage paintIcon(Icon icon, int size, engine::Color color) {
    engine::RgbaImage img(size, size);
    float px = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vec2 p{(x + 0.5f) * px, (y + 0.5f) * px};
            // Dividing by px turns the distance into pixels and gives an edge one pixel wide. At
            // size 100, a centre 0.002 inside is 0.2 pixels in and gets 0.7; one exactly on the
            // edge gets 0.5.
            float cover = std::clamp(0.5f - shape(icon, p) / px, 0.0f, 1.0f);
            uint8_t* o = img.at(x, y);
            o[0] = color.r8();
            o[1] = color.g8();
            o[2] = color.b8();
            // Adding 0.5 rounds to the nearest step: cover 0.25 at full alpha is 63.75 and is
            // stored as 64.
            o[3] = static_cast<uint8_t>(cover * color.a * 255.0f + 0.5f);
        }
    return img;
}

// Everything that changes the picture must be in the key, or two different pictures would share
// one name. A white Star at 150 gives "icon 4 150 ffffffff".
std::string iconKey(Icon icon, int size, engine::Color c) {
    char k[64];
    std::snprintf(k, sizeof k, "icon %d %d %02x%02x%02x%02x", static_cast<int>(icon), size, c.r8(), c.g8(), c.b8(), c.a8());
    return k;
}

void bakeIcon(Icon icon, int size, engine::Color color) {
    // Captured by value, because the painting may run after this call has returned.
    PictureBaker::request(iconKey(icon, size, color), [=] { return paintIcon(icon, size, color); });
}

std::shared_ptr<engine::Texture> readyIcon(Icon icon, int size, engine::Color color) {
    return PictureBaker::ready(iconKey(icon, size, color), [=] { return paintIcon(icon, size, color); });
}

std::shared_ptr<engine::Texture> iconTexture(Icon icon, int size, engine::Color color) {
    return PictureBaker::now(iconKey(icon, size, color), [=] { return paintIcon(icon, size, color); });
}
