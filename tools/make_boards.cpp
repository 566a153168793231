// Writes assets/boards/boards.txt: the 46 pop-it boards. Each board's body is a signed-distance
// shape traced into a polygon; its bubbles are its features (eyes, noses, buttons, a flower's
// heart: bubbles of their own size at set places), a hex, square or ring packing clipped to the
// body around them, and smaller bubbles wherever the packing left room (narrow parts, ends).
//   make_boards            rewrite the file
//   make_boards --check    verify the committed file (valid, and what this program writes)
// An optional last argument names another file to write or check.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "popit/BoardData.h"
#include "popit/Geometry.h"

using engine::Color;
using engine::Vec2;
using popit::BoardDef;

namespace {

constexpr uint32_t kSeed = 20240611u;
constexpr float kFit = 9.0f;         // the larger side of every board
constexpr float kGap = 0.25f;        // space between bubbles, of the radius
constexpr float kMargin = 0.32f;     // space between a bubble and the edge, of the radius
constexpr int kCells = 376;          // tracing grid over the board square
constexpr float kSimplify = 0.006f;  // largest distance a simplified outline strays

// ---------------------------------------------------------------- shapes as signed distances
using Sdf = std::function<float(Vec2)>;

float len(Vec2 v) { return v.length(); }
Vec2 rot(Vec2 p, float deg) {
    float a = deg * engine::kDeg2Rad, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
Vec2 mirrorX(Vec2 p) { return {std::fabs(p.x), p.y}; }

float circle(Vec2 p, Vec2 c, float r) { return len(p - c) - r; }
// Near-distance for an ellipse (exact on the curve, good enough for blending).
float ellipse(Vec2 p, Vec2 c, Vec2 ab, float deg = 0) {
    Vec2 q = rot(p - c, -deg);
    float k0 = len({q.x / ab.x, q.y / ab.y});
    float k1 = len({q.x / (ab.x * ab.x), q.y / (ab.y * ab.y)});
    return k1 > 1e-6f ? k0 * (k0 - 1) / k1 : -std::min(ab.x, ab.y);
}
float box(Vec2 p, Vec2 c, Vec2 half, float round) {
    Vec2 d{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
    return len({std::max(d.x, 0.0f), std::max(d.y, 0.0f)}) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) { return popit::distanceToSegment(p, a, b) - r; }
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = popit::distanceToPolygon(p, v);
    return popit::pointInPolygon(p, v) ? -d : d;
}
float smin(float a, float b, float k) {
    float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::min(a, b) - h * h * k * 0.25f;
}
float smax(float a, float b, float k) { return -smin(-a, -b, k); }

std::vector<Vec2> regular(int n, float r, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) v.push_back(rot({r, 0}, startDeg + 360.0f * i / n));
    return v;
}
std::vector<Vec2> starPoints(int n, float outer, float inner, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < 2 * n; ++i) v.push_back(rot({i % 2 ? inner : outer, 0}, startDeg + 180.0f * i / n));
    return v;
}
std::vector<Vec2> mirrored(std::vector<Vec2> v) {
    for (auto& p : v) p.x = -p.x;
    std::reverse(v.begin(), v.end());
    return v;
}
// Every corner replaced by an arc of the given radius (less where the edges are short).
std::vector<Vec2> rounded(const std::vector<Vec2>& v, float radius, int steps = 6) {
    std::vector<Vec2> out;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
        Vec2 u = (a - b).normalized(), w = (c - b).normalized();
        float phi = std::acos(std::clamp(Vec2::dot(u, w), -1.0f, 1.0f));
        float t = radius / std::tan(phi / 2);
        t = std::min(t, 0.45f * std::min(len(a - b), len(c - b)));
        float r = t * std::tan(phi / 2);
        Vec2 centre = b + (u + w).normalized() * (r / std::sin(phi / 2));
        Vec2 t1 = b + u * t, t2 = b + w * t;
        float a1 = std::atan2(t1.y - centre.y, t1.x - centre.x), a2 = std::atan2(t2.y - centre.y, t2.x - centre.x);
        float sweep = a2 - a1;
        while (sweep > engine::kPi) sweep -= 2 * engine::kPi;
        while (sweep < -engine::kPi) sweep += 2 * engine::kPi;
        for (int k = 0; k <= steps; ++k) {
            float ang = a1 + sweep * k / steps;
            out.push_back(centre + Vec2{std::cos(ang), std::sin(ang)} * r);
        }
    }
    return out;
}
std::vector<Vec2> bezier(Vec2 a, Vec2 c, Vec2 b, int steps) {
    std::vector<Vec2> v;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / steps;
        v.push_back(a * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + b * (t * t));
    }
    return v;
}
float heart(Vec2 p) {  // unit heart, tip at the origin, about 1.2 wide and 1.1 tall
    p.x = std::fabs(p.x);
    if (p.y + p.x > 1) return len(p - Vec2{0.25f, 0.75f}) - std::sqrt(2.0f) / 4;
    Vec2 q = Vec2{1, 1} * (0.5f * std::max(p.x + p.y, 0.0f));
    float d = std::sqrt(std::min((p - Vec2{0, 1}).sqrLength(), (p - q).sqrLength()));
    return p.x > p.y ? d : -d;
}

// ---------------------------------------------------------------- tracing
struct Traced {
    std::vector<Vec2> outline;
    std::vector<std::vector<Vec2>> holes;
    Vec2 centre;  // board = (natural - centre) * scale
    float scale = 1;
    Vec2 toBoard(Vec2 p) const { return (p - centre) * scale; }
    Vec2 toNatural(Vec2 q) const { return centre + q / scale; }
};

// Closed zero-level loops of f over the square [-half, half]^2 (marching squares).
std::vector<std::vector<Vec2>> contours(const Sdf& f, float half, int cells) {
    const int n = cells + 1;
    const float h = 2 * half / cells;
    // Blocks of 8 x 8 cells whose corners are all far from the curve hold no curve: their nodes
    // need only a sign (the shapes change no faster than about 1.5 units per unit).
    constexpr int kBlock = 8;
    const int blocks = cells / kBlock;
    auto exact = [&](int i, int j) {
        float d = f({-half + i * h, -half + j * h});
        return d == 0 ? 1e-7f : d;
    };
    std::vector<float> corner(size_t(blocks + 1) * (blocks + 1));
    for (int j = 0; j <= blocks; ++j)
        for (int i = 0; i <= blocks; ++i) corner[size_t(j) * (blocks + 1) + i] = exact(i * kBlock, j * kBlock);
    std::vector<int> blockSign(size_t(blocks) * blocks, 0);  // 0: trace it; +-1: wholly out or in
    const float far = 1.5f * kBlock * h * std::sqrt(2.0f);
    for (int j = 0; j < blocks; ++j)
        for (int i = 0; i < blocks; ++i) {
            float c[4] = {corner[size_t(j) * (blocks + 1) + i], corner[size_t(j) * (blocks + 1) + i + 1],
                          corner[size_t(j + 1) * (blocks + 1) + i], corner[size_t(j + 1) * (blocks + 1) + i + 1]};
            bool out = true, in = true;
            for (float x : c) out = out && x > far, in = in && x < -far;
            blockSign[size_t(j) * blocks + i] = out ? 1 : in ? -1 : 0;
        }
    std::vector<float> v(size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int sign = 2;
            for (int bj : {(j - 1) / kBlock, j / kBlock})
                for (int bi : {(i - 1) / kBlock, i / kBlock}) {
                    if (bi < 0 || bj < 0 || bi >= blocks || bj >= blocks) continue;
                    int s = blockSign[size_t(bj) * blocks + bi];
                    sign = (sign == 2 || sign == s) && s != 0 ? s : 0;
                }
            v[size_t(j) * n + i] = sign == 1 || sign == -1 ? float(sign) * far : exact(i, j);
        }
    auto at = [&](int i, int j) { return v[size_t(j) * n + i]; };
    // Edge keys: 2 * vertex index, +1 for the vertical edge going up from it.
    auto hKey = [&](int i, int j) { return 2 * (int64_t(j) * n + i); };
    auto vKey = [&](int i, int j) { return 2 * (int64_t(j) * n + i) + 1; };
    std::map<int64_t, Vec2> point;
    std::map<int64_t, std::vector<int64_t>> link;
    auto edgePoint = [&](int64_t key) {
        int64_t idx = key / 2;
        int i = int(idx % n), j = int(idx / n);
        float a = at(i, j);
        if (key % 2 == 0) {
            float t = a / (a - at(i + 1, j));
            return Vec2{-half + (i + t) * h, -half + j * h};
        }
        float t = a / (a - at(i, j + 1));
        return Vec2{-half + i * h, -half + (j + t) * h};
    };
    auto seg = [&](int64_t a, int64_t b) {
        point.emplace(a, edgePoint(a));
        point.emplace(b, edgePoint(b));
        link[a].push_back(b);
        link[b].push_back(a);
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            float a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            int code = (a < 0) | (b < 0) << 1 | (c < 0) << 2 | (d < 0) << 3;
            int64_t B = hKey(i, j), T = hKey(i, j + 1), L = vKey(i, j), R = vKey(i + 1, j);
            bool mid = (a + b + c + d) < 0;
            switch (code) {
                case 1: case 14: seg(L, B); break;
                case 2: case 13: seg(B, R); break;
                case 3: case 12: seg(L, R); break;
                case 4: case 11: seg(R, T); break;
                case 6: case 9: seg(B, T); break;
                case 7: case 8: seg(L, T); break;
                case 5:
                    if (mid) { seg(B, R); seg(L, T); } else { seg(L, B); seg(R, T); }
                    break;
                case 10:
                    if (mid) { seg(L, B); seg(R, T); } else { seg(B, R); seg(L, T); }
                    break;
                default: break;
            }
        }
    std::vector<std::vector<Vec2>> loops;
    std::set<int64_t> done;
    for (const auto& [start, _] : link) {
        if (done.count(start)) continue;
        std::vector<Vec2> loop;
        int64_t prev = -1, cur = start;
        while (true) {
            done.insert(cur);
            loop.push_back(point[cur]);
            const auto& nb = link[cur];
            int64_t next = nb[0] != prev ? nb[0] : nb[1];
            if (nb.size() != 2) throw std::runtime_error("open contour");
            prev = cur;
            cur = next;
            if (cur == start) break;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

void simplifyRange(const std::vector<Vec2>& p, size_t a, size_t b, float tol, std::vector<bool>& keep) {
    if (b <= a + 1) return;
    float worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
        float d = popit::distanceToSegment(p[i], p[a], p[b]);
        if (d > worst) worst = d, at = i;
    }
    if (worst <= tol) return;
    keep[at] = true;
    simplifyRange(p, a, at, tol, keep);
    simplifyRange(p, at, b, tol, keep);
}

std::vector<Vec2> simplifyLoop(const std::vector<Vec2>& loop, float tol) {
    size_t far = 0;
    for (size_t i = 1; i < loop.size(); ++i)
        if ((loop[i] - loop[0]).sqrLength() > (loop[far] - loop[0]).sqrLength()) far = i;
    std::vector<Vec2> p = loop;
    p.push_back(loop[0]);
    std::vector<bool> keep(p.size(), false);
    keep[0] = keep[far] = true;
    simplifyRange(p, 0, far, tol, keep);
    simplifyRange(p, far, p.size() - 1, tol, keep);
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (!keep[i]) continue;
        Vec2 q{std::round(p[i].x * 1000) / 1000, std::round(p[i].y * 1000) / 1000};
        if (out.empty() || len(q - out.back()) > 0.004f) out.push_back(q);
    }
    while (out.size() > 1 && len(out.front() - out.back()) <= 0.004f) out.pop_back();
    return out;
}

Traced trace(const Sdf& f, bool symmetric, const std::string& name) {
    // Measure the natural shape, then trace it again scaled into the board square.
    auto coarse = contours(f, 8.0f, 320);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& l : coarse)
        for (Vec2 p : l) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    Traced t;
    t.scale = kFit / std::max(x1 - x0, y1 - y0);
    t.centre = {symmetric ? 0.0f : (x0 + x1) / 2, (y0 + y1) / 2};
    Sdf g = [&](Vec2 q) { return f(t.toNatural(q)) * t.scale; };
    auto loops = contours(g, kFit / 2 + 0.2f, kCells);
    std::vector<std::vector<Vec2>> rings;
    for (const auto& l : loops) rings.push_back(simplifyLoop(l, kSimplify));
    std::sort(rings.begin(), rings.end(),
              [](const auto& a, const auto& b) { return std::fabs(popit::signedArea(a)) > std::fabs(popit::signedArea(b)); });
    if (rings.empty()) throw std::runtime_error(name + ": empty shape");
    t.outline = rings[0];
    if (popit::signedArea(t.outline) < 0) std::reverse(t.outline.begin(), t.outline.end());
    for (size_t i = 1; i < rings.size(); ++i) {
        if (!popit::pointInPolygon(rings[i][0], t.outline)) throw std::runtime_error(name + ": shape in pieces");
        auto hole = rings[i];
        if (popit::signedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
        t.holes.push_back(hole);
    }
    return t;
}

// ---------------------------------------------------------------- bubble layout
enum class Pack { Hex, Square, Rings, Arcs };

struct Spot {
    Vec2 p;
    int row = 0, ring = 0;
    float r = 0;      // 0: the layout's radius
    int swatch = -1;  // >= 0: this group, whatever the recipe's rule says
};

// A bubble of its own size at a set place, laid before the packing fills around it: an eye, a
// nose, a button. Natural units, as the shape is written.
struct Feature {
    Vec2 at;
    float r;
    int swatch = -1;
};

struct Swatch {
    const char* name;
    uint32_t rgb;
};

struct Recipe;
// Group (index into the recipe's swatches) of spot i.
using GroupFn = std::function<int(const std::vector<Spot>&, size_t, const Traced&)>;

struct Recipe {
    const char* name = "";
    Sdf sdf = {};
    bool symmetric = true;
    uint32_t body = 0;  // 0: a pastel picked from the seed
    Pack pack = Pack::Hex;
    int target = 30;
    Vec2 ringCentre{};  // natural units
    float ringAngle = 90;
    int ringMultiple = 1;
    bool centreBubble = false;  // rings start with a bubble at their centre
    const char* texture = "";
    std::vector<Swatch> groups = {};
    GroupFn group = {};
    std::vector<Feature> features = {};
};

// Answers "does a bubble needing this much room fit here" against the exact outline, with a grid of
// signed clearances in front: clearance changes no faster than distance, so most answers need no
// walk over the edges.
struct Fitter {
    const BoardDef& body;
    float x0, x1, y0, y1;
    static constexpr float kStep = 0.1f;
    int n = 0;
    std::vector<float> grid;  // clearance at grid nodes, negative outside

    explicit Fitter(const BoardDef& b) : body(b) {
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (Vec2 p : b.outline) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        n = int(std::ceil(2 * popit::kMaxExtent / kStep)) + 1;
        grid.resize(size_t(n) * n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                Vec2 q = node(i, j);
                float d = popit::distanceToBoardEdge(b, q);
                grid[size_t(j) * n + i] = popit::insideBoard(b, q) ? d : -d;
            }
    }
    Vec2 node(int i, int j) const { return {-popit::kMaxExtent + i * kStep, -popit::kMaxExtent + j * kStep}; }
    bool exact(Vec2 p, float need) const {
        return popit::insideBoard(body, p) && popit::distanceToBoardEdge(body, p) >= need;
    }
    bool fits(Vec2 p, float need) const {
        if (p.x - need < x0 || p.x + need > x1 || p.y - need < y0 || p.y + need > y1) return false;
        int i = std::clamp(int(std::lround((p.x + popit::kMaxExtent) / kStep)), 0, n - 1);
        int j = std::clamp(int(std::lround((p.y + popit::kMaxExtent) / kStep)), 0, n - 1);
        float c = grid[size_t(j) * n + i], off = len(p - node(i, j));
        if (c - off >= need * 1.001f) return true;
        if (c + off < need * 0.999f) return false;
        return exact(p, need);
    }
};

// Room between bubbles of radius a and b, centre to centre.
float apart(float a, float b) { return a + b + kGap * std::min(a, b); }

bool clearOf(Vec2 p, float r, const std::vector<Spot>& fixed) {
    for (const Spot& f : fixed)
        if (len(p - f.p) < apart(r, f.r)) return false;
    return true;
}

std::vector<Spot> place(const Recipe& recipe, const Traced& shape, const Fitter& fit, float r, float fx, float fy,
                        const std::vector<Spot>& fixed) {
    const float s = r * (2 + kGap), need = r * (1 + kMargin);
    std::vector<Spot> out;
    if (recipe.pack == Pack::Hex || recipe.pack == Pack::Square) {
        const float dy = recipe.pack == Pack::Hex ? s * 0.8660254f : s;
        for (int i = int(std::floor(fit.y0 / dy)) - 1; (i + fy) * dy <= fit.y1; ++i) {
            float y = (i + fy) * dy;
            float ox = (fx + (recipe.pack == Pack::Hex && (i & 1) ? 0.5f : 0.0f)) * s;
            for (int k = int(std::floor((fit.x0 - ox) / s)); ox + k * s <= fit.x1; ++k) {
                Vec2 p{ox + k * s, y};
                if (fit.fits(p, need)) out.push_back({p, i, 0});
            }
        }
    } else {
        Vec2 c = shape.toBoard(recipe.ringCentre);
        const float a0 = recipe.ringAngle * engine::kDeg2Rad;
        for (int k = 0; (k + fy) * s < 2 * kFit; ++k) {
            float rho = (k + fy) * s;
            auto at = [&](float ang) { return c + Vec2{std::cos(ang), std::sin(ang)} * rho; };
            if (rho < 1e-4f) {
                if (fit.fits(c, need)) out.push_back({c, 0, k});
                continue;
            }
            if (rho < s * 0.5f) continue;
            int n = int(std::floor(engine::kPi / std::asin(std::min(1.0f, s / (2 * rho)))));
            n -= n % recipe.ringMultiple;
            if (n < 1) continue;
            if (recipe.pack == Pack::Rings) {
                for (int j = 0; j < n; ++j) {
                    Vec2 p = at(a0 + 2 * engine::kPi * j / n);
                    if (fit.fits(p, need)) out.push_back({p, 0, k});
                }
                continue;
            }
            // Arcs: the run of the ring that fits around the preferred angle, evenly filled.
            const float step = 0.25f * engine::kDeg2Rad;
            if (!fit.fits(at(a0), need)) continue;
            float lo = 0, hi = 0;
            while (lo < engine::kPi && fit.fits(at(a0 - lo - step), need)) lo += step;
            while (hi < engine::kPi && fit.fits(at(a0 + hi + step), need)) hi += step;
            if (lo >= engine::kPi && hi >= engine::kPi) {
                for (int j = 0; j < n; ++j) out.push_back({at(a0 + 2 * engine::kPi * j / n), 0, k});
                continue;
            }
            if (recipe.symmetric) lo = hi = std::min(lo, hi);
            float span = lo + hi, minStep = 2 * std::asin(std::min(1.0f, s / (2 * rho)));
            int m = int(std::floor(span / minStep)) + 1;
            for (int j = 0; j < m; ++j) {
                float ang = m == 1 ? a0 + (hi - lo) / 2 : a0 - lo + span * j / (m - 1);
                Vec2 p = at(ang);
                if (fit.fits(p, need)) out.push_back({p, 0, k});
            }
        }
    }
    if (!fixed.empty()) {
        std::vector<Spot> kept;
        for (const Spot& a : out)
            if (clearOf(a.p, r, fixed)) kept.push_back(a);
        out = std::move(kept);
    }
    if (recipe.symmetric) {
        std::vector<Spot> kept;
        for (const Spot& a : out)
            for (const Spot& b : out)
                if (std::fabs(a.p.x + b.p.x) < 2e-3f && std::fabs(a.p.y - b.p.y) < 2e-3f) {
                    kept.push_back(a);
                    break;
                }
        out = std::move(kept);
    }
    return out;
}

Vec2 areaCentroid(const BoardDef& b) {
    auto add = [](const std::vector<Vec2>& ring, double& a, double& cx, double& cy) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            double w = double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
            a += w / 2;
            cx += (ring[j].x + ring[i].x) * w / 6;
            cy += (ring[j].y + ring[i].y) * w / 6;
        }
    };
    double a = 0, cx = 0, cy = 0;
    add(b.outline, a, cx, cy);
    for (const auto& h : b.holes) add(h, a, cx, cy);
    return {float(cx / a), float(cy / a)};
}

struct Layout {
    float r = 0;
    std::vector<Spot> spots;
    float offCentre = 0;
};

Layout bestAt(const Recipe& recipe, const Traced& shape, const Fitter& fit, Vec2 centroid, float r,
              const std::vector<Spot>& fixed) {
    r = std::round(r * 1000) / 1000;
    std::vector<float> xs, ys;
    for (int i = 0; i < 12; ++i) ys.push_back(i / 12.0f);
    if (recipe.pack == Pack::Rings || recipe.pack == Pack::Arcs) xs = {0};
    else if (recipe.symmetric) xs = {0, 0.5f};
    else for (int i = 0; i < 8; ++i) xs.push_back(i / 8.0f);
    if (recipe.centreBubble) ys = {0};
    Layout best;
    best.r = r;
    bool any = false;
    for (float fx : xs)
        for (float fy : ys) {
            auto spots = place(recipe, shape, fit, r, fx, fy, fixed);
            if (spots.empty()) continue;
            Vec2 m{};
            for (const auto& s : spots) m += s.p;
            float off = len(m / float(spots.size()) - centroid);
            if (!any || spots.size() > best.spots.size() || (spots.size() == best.spots.size() && off < best.offCentre - 1e-4f)) {
                best.spots = std::move(spots);
                best.offCentre = off;
                any = true;
            }
        }
    return best;
}

// Smaller bubbles where the packing left room for them (narrow parts, ends, edges), the emptiest
// place first, so that no strip wider than a bubble stays bare. Symmetric boards get them in
// mirrored pairs.
void fillGaps(const Recipe& recipe, const Fitter& fit, std::vector<Spot>& spots, float r) {
    const size_t packed = spots.size();
    for (float tier : {0.62f}) {
        const float rs = std::round(r * tier * 1000) / 1000;
        if (rs < popit::kMinBubbleRadius * 1.2f) continue;
        const float need = rs * (1 + kMargin), step = 0.04f;
        struct Cand {
            Vec2 p;
            float slack;
        };
        std::vector<Cand> cands;
        for (float y = fit.y0; y <= fit.y1; y += step)
            for (float x = recipe.symmetric ? 0.0f : fit.x0; x <= fit.x1; x += step) {
                Vec2 p{std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
                if (recipe.symmetric && p.x > 0 && p.x < rs * (1 + kGap / 2)) continue;  // a pair would touch
                if (!fit.fits(p, need)) continue;
                // A pair's slack is that of its tighter half.
                const Vec2 m{-p.x, p.y};
                float slack = 1e9f;
                for (const Spot& o : spots) {
                    slack = std::min(slack, len(p - o.p) - apart(rs, o.r));
                    if (recipe.symmetric) slack = std::min(slack, len(m - o.p) - apart(rs, o.r));
                }
                if (recipe.symmetric && !fit.fits(m, need)) continue;
                if (slack >= 0) cands.push_back({p, slack});
            }
        while (true) {
            size_t best = cands.size();
            for (size_t i = 0; i < cands.size(); ++i)
                if (cands[i].slack >= 0 && (best == cands.size() || cands[i].slack > cands[best].slack + 1e-6f)) best = i;
            if (best == cands.size()) break;
            std::vector<Vec2> add{cands[best].p};
            if (recipe.symmetric && cands[best].p.x > 0) add.push_back({-cands[best].p.x, cands[best].p.y});
            for (Vec2 p : add) {
                // It belongs to the row and ring of the packed bubble nearest to it.
                size_t near = 0;
                for (size_t k = 1; k < packed; ++k)
                    if (len(spots[k].p - p) < len(spots[near].p - p)) near = k;
                spots.push_back({p, packed ? spots[near].row : 0, packed ? spots[near].ring : 0, rs});
                for (Cand& c : cands) {
                    c.slack = std::min(c.slack, len(c.p - p) - apart(rs, rs));
                    if (recipe.symmetric) c.slack = std::min(c.slack, len(Vec2{-c.p.x, c.p.y} - p) - apart(rs, rs));
                }
            }
        }
    }
}

Layout layout(const Recipe& recipe, const Traced& shape, const BoardDef& body) {
    Fitter fit(body);
    Vec2 centroid = areaCentroid(body);
    std::vector<Spot> fixed;
    for (const Feature& f : recipe.features) {
        Vec2 c = shape.toBoard(f.at);
        fixed.push_back({{std::round(c.x * 1000) / 1000, std::round(c.y * 1000) / 1000}, 0, 0,
                         std::round(f.r * shape.scale * 1000) / 1000, f.swatch});
    }
    const int target = recipe.target - int(fixed.size());
    auto better = [&](const Layout& a, const Layout& b) {  // a closer to the target than b
        int da = std::abs(int(a.spots.size()) - target), db = std::abs(int(b.spots.size()) - target);
        return da != db ? da < db : a.r > b.r;
    };
    Layout best = bestAt(recipe, shape, fit, centroid, 1.4f, fixed);
    float bestR = 1.4f;
    for (float r = 1.4f; r > 0.2f; r *= 0.96f) {
        Layout l = bestAt(recipe, shape, fit, centroid, r, fixed);
        if (better(l, best)) best = l, bestR = r;
        if (int(l.spots.size()) > target * 2) break;
    }
    for (float r = bestR * 1.04f; r > bestR / 1.04f; r *= 0.995f) {
        Layout l = bestAt(recipe, shape, fit, centroid, r, fixed);
        if (better(l, best)) best = l;
    }
    for (Spot& s : best.spots) s.r = best.r;
    best.spots.insert(best.spots.begin(), fixed.begin(), fixed.end());
    fillGaps(recipe, fit, best.spots, best.r);
    return best;
}

// ---------------------------------------------------------------- group rules
std::vector<float> distinctSorted(std::vector<float> v, bool descending) {
    std::sort(v.begin(), v.end());
    std::vector<float> out;
    for (float x : v)
        if (out.empty() || x - out.back() > 1e-3f) out.push_back(x);
    if (descending) std::reverse(out.begin(), out.end());
    return out;
}
int rankOf(const std::vector<float>& sorted, float x) {
    for (size_t i = 0; i < sorted.size(); ++i)
        if (std::fabs(sorted[i] - x) <= 1e-3f) return int(i);
    return 0;
}
// Band `rank` of `bands` as one of n colours: one colour a band while they last, else spread.
int spread(int rank, int bands, int n) { return bands <= n ? rank : rank * n / bands; }
// Rows from the top, spread over n colours.
GroupFn byRows(int n) {
    return [n](const std::vector<Spot>& all, size_t i, const Traced&) {
        std::vector<float> ys;
        for (const auto& s : all) ys.push_back(s.p.y);
        auto rows = distinctSorted(ys, true);
        return spread(rankOf(rows, all[i].p.y), int(rows.size()), n);
    };
}
// Rings from the outside (or inside), spread over n colours.
GroupFn byRings(int n, bool outsideFirst) {
    return [n, outsideFirst](const std::vector<Spot>& all, size_t i, const Traced&) {
        std::vector<float> rs;
        for (const auto& s : all) rs.push_back(float(s.ring));
        auto rings = distinctSorted(rs, outsideFirst);
        return spread(rankOf(rings, float(all[i].ring)), int(rings.size()), n);
    };
}
// Hexagonal rings of a hex packing around the board centre, from the inside.
GroupFn byHexRings(int n) {
    return [n](const std::vector<Spot>& all, size_t i, const Traced&) {
        float s = 1e9f;
        for (size_t k = 1; k < all.size(); ++k) s = std::min(s, len(all[k].p - all[0].p));
        auto hexDist = [s](Vec2 p) {
            float d = 0;
            for (float deg : {30.0f, 90.0f, 150.0f}) d = std::max(d, std::fabs(Vec2::dot(p, rot({1, 0}, deg))));
            return int(std::round(d / (s * 0.8660254f)));
        };
        int most = 0;
        for (const auto& sp : all) most = std::max(most, hexDist(sp.p));
        return hexDist(all[i].p) * n / (most + 1);
    };
}
// A rule on the bubble's position in the shape's own units.
GroupFn byRegion(std::function<int(Vec2)> rule) {
    return [rule](const std::vector<Spot>& all, size_t i, const Traced& t) { return rule(t.toNatural(all[i].p)); };
}

const std::vector<Swatch> kRainbow = {{"red", 0xFF9AA2}, {"orange", 0xFFC48C}, {"yellow", 0xFFE985},
                                      {"green", 0xA8E6A1}, {"blue", 0x9AD0FF}, {"purple", 0xC7AFFF}};
const std::vector<uint32_t> kPastels = {0xFFB3C7, 0xFFC8A2, 0xFFE98A, 0xB5EAAA, 0xA0E7E5,
                                        0xA7C7FF, 0xC9B6FF, 0xF3B0FF, 0xFF9E9E, 0x9FE0C8};

// ---------------------------------------------------------------- the boards, in order
std::vector<Recipe> recipes() {
    std::vector<Recipe> v;
    auto add = [&](Recipe s) { v.push_back(std::move(s)); };
    using V = Vec2;

    add({.name = "Square", .sdf = [](V p) { return box(p, {}, {4.5f, 4.5f}, 0.7f); }, .body = 0xFFF6FA,
         .pack = Pack::Square, .target = 36, .texture = "rainbow_rows", .groups = kRainbow, .group = byRows(6)});
    add({.name = "Heart", .sdf = [](V p) { return heart((p - V{0, -4.6f}) / 8.5f) * 8.5f - 0.3f; }, .body = 0xFFA6C9,
         .target = 34});
    add({.name = "Round", .sdf = [](V p) { return circle(p, {}, 4.5f); }, .body = 0xFFF6FA, .pack = Pack::Rings,
         .target = 61, .centreBubble = true, .texture = "rainbow_rings", .groups = kRainbow,
         .group = byRings(6, true)});
    auto star = rounded(starPoints(5, 5.0f, 2.55f, 90), 0.55f);
    add({.name = "Star", .sdf = [star](V p) { return polygon(p, star); }, .body = 0xFFE47A, .target = 31});
    add({.name = "Rounded Square", .sdf = [](V p) { return box(p, {}, {4.5f, 4.5f}, 2.2f); }, .pack = Pack::Square,
         .target = 16});
    auto hexagon = rounded(regular(6, 4.7f, 0), 0.5f);
    add({.name = "Hexagon", .sdf = [hexagon](V p) { return polygon(p, hexagon); }, .body = 0xFFF8F0, .target = 37,
         .texture = "rainbow_rings", .groups = {kRainbow[5], kRainbow[4], kRainbow[3], kRainbow[0]},
         .group = byHexRings(4)});
    auto octagon = rounded(regular(8, 4.8f, 22.5f), 0.45f);
    add({.name = "Octagon", .sdf = [octagon](V p) { return polygon(p, octagon); }, .pack = Pack::Square, .target = 52});
    auto gem = rounded({{-4.5f, 1.5f}, {-2.6f, 3.6f}, {2.6f, 3.6f}, {4.5f, 1.5f}, {0, -4.8f}}, 0.45f);
    add({.name = "Diamond", .sdf = [gem](V p) { return polygon(p, gem); }, .target = 28});
    auto triangle = rounded(regular(3, 5.2f, 90), 0.8f);
    add({.name = "Triangle", .sdf = [triangle](V p) { return polygon(p, triangle); }, .target = 15});
    auto pentagon = rounded(regular(5, 4.8f, 90), 0.55f);
    add({.name = "Pentagon", .sdf = [pentagon](V p) { return polygon(p, pentagon); }, .target = 31});
    add({.name = "Oval", .sdf = [](V p) { return ellipse(p, {}, {4.5f, 3.0f}); }, .target = 55});
    add({.name = "Egg", .sdf = [](V p) {
             float a = 3.3f * (1 - 0.14f * p.y / 4.5f);
             return (len({p.x / a, p.y / 4.5f}) - 1) * 3.3f;
         },
         .body = 0xFFF0A8, .target = 24});
    add({.name = "Flower", .sdf = [](V p) {
             float d = circle(p, {}, 2.4f);
             for (int i = 0; i < 6; ++i) d = smin(d, circle(p, rot({3.0f, 0}, 90.0f + 60 * i), 1.75f), 0.3f);
             return d;
         },
         .body = 0xFFD6E8, .target = 38, .texture = "flower",
         .groups = {{"centre", 0xFFE37A}, {"petals", 0xFF9FCB}},
         .group = byRegion([](V p) { return len(p) < 2.0f ? 0 : 1; }), .features = {{{0, 0}, 1.25f, 0}}});
    add({.name = "Cloud", .sdf = [](V p) {
             float d = box(p, {0.2f, -1.3f}, {3.6f, 1.2f}, 1.1f);
             d = smin(d, circle(p, {-2.6f, -0.4f}, 1.8f), 0.4f);
             d = smin(d, circle(p, {-0.6f, 0.9f}, 2.3f), 0.4f);
             d = smin(d, circle(p, {1.8f, 0.6f}, 2.0f), 0.4f);
             return smin(d, circle(p, {3.3f, -0.7f}, 1.5f), 0.4f);
         },
         .symmetric = false, .body = 0xA8D8FF, .target = 30});
    add({.name = "Moon", .sdf = [](V p) {
             p = rot(p, -15);
             return smax(circle(p, {}, 4.5f), -circle(p, {2.4f, 0}, 3.6f), 0.8f);
         },
         .symmetric = false, .body = 0xFFEB99, .pack = Pack::Arcs, .target = 22, .ringAngle = 165});
    add({.name = "Rainbow", .sdf = [](V p) {
             float band = std::fabs(len(p - V{0, -2.3f}) - 2.85f) - 1.75f;
             return smax(band, -2.3f - p.y, 0.4f);
         },
         .body = 0xFFF6FA, .pack = Pack::Arcs, .target = 40, .ringCentre = {0, -2.3f}, .texture = "rainbow_arch",
         .groups = kRainbow, .group = byRings(6, true)});
    add({.name = "Clover", .sdf = [](V p) {
             float d = smin(capsule(p, {0, 0}, {0.9f, -3.4f}, 0.42f), capsule(p, {0.9f, -3.4f}, {2.0f, -4.9f}, 0.42f), 0.6f);
             for (int i = 0; i < 4; ++i) d = smin(d, heart((rot(p, -90.0f * i) - V{0, 0.45f}) / 3.7f) * 3.7f - 0.2f, 0.3f);
             return d;
         },
         .symmetric = false, .body = 0xA8E6A1, .target = 32});
    auto bolt = rounded({{-0.4f, 4.6f}, {3.2f, 4.6f}, {1.0f, 1.1f}, {3.4f, 1.1f}, {-2.4f, -4.6f}, {-0.9f, -0.5f},
                         {-3.2f, -0.5f}},
                        0.35f);
    add({.name = "Lightning Bolt", .sdf = [bolt](V p) { return polygon(p, bolt); }, .symmetric = false,
         .body = 0xFFE066, .target = 18});
    std::vector<Vec2> shieldPts = {{-4, 4}, {0, 3.6f}, {4, 4}};
    for (Vec2 q : bezier({4, 0.6f}, {3.7f, -3.0f}, {0, -4.7f}, 12)) shieldPts.push_back(q);
    auto leftSide = bezier({0, -4.7f}, {-3.7f, -3.0f}, {-4, 0.6f}, 12);
    shieldPts.insert(shieldPts.end(), leftSide.begin() + 1, leftSide.end());
    shieldPts.erase(shieldPts.begin() + 1);  // straight top
    auto shield = rounded(shieldPts, 0.5f, 6);
    add({.name = "Shield", .sdf = [shield](V p) { return polygon(p, shield); }, .target = 35});
    auto crown = rounded({{-4.2f, -3.6f}, {4.2f, -3.6f}, {4.5f, 2.6f}, {2.1f, 0.3f}, {0, 3.3f}, {-2.1f, 0.3f},
                          {-4.5f, 2.6f}},
                         0.35f);
    add({.name = "Crown", .sdf = [crown](V p) {
             float d = polygon(p, crown);
             d = smin(d, circle(mirrorX(p), {4.3f, 2.7f}, 0.7f), 0.3f);
             return smin(d, circle(p, {0, 3.4f}, 0.7f), 0.3f);
         },
         .body = 0xFFD966, .target = 28});
    add({.name = "Apple", .sdf = [](V p) {
             float d = smin(circle(p, {-1.4f, -0.4f}, 3.2f), circle(p, {1.4f, -0.4f}, 3.2f), 0.8f);
             d = smin(d, capsule(p, {0.1f, 2.2f}, {0.5f, 4.1f}, 0.3f), 0.3f);
             return smin(d, ellipse(p, {1.8f, 3.7f}, {1.5f, 0.65f}, 25), 0.3f);
         },
         .symmetric = false, .body = 0xFF8F8F, .target = 38});
    auto leaves = rounded({{-3.6f, 2.0f}, {-2.0f, 2.7f}, {-2.2f, 3.9f}, {-0.8f, 3.3f}, {0, 4.4f}, {0.8f, 3.3f},
                           {2.2f, 3.9f}, {2.0f, 2.7f}, {3.6f, 2.0f}, {1.2f, 1.9f}, {0, 1.5f}, {-1.2f, 1.9f}},
                          0.3f);
    auto berry = rounded({{-4.0f, 1.6f}, {-3.7f, -0.6f}, {-2.3f, -2.9f}, {0, -4.6f}, {2.3f, -2.9f}, {3.7f, -0.6f},
                          {4.0f, 1.6f}, {2.8f, 2.6f}, {0, 2.7f}, {-2.8f, 2.6f}},
                         1.0f);
    add({.name = "Strawberry", .sdf = [leaves, berry](V p) {
             return smin(polygon(p, berry), polygon(p, leaves), 0.3f);
         },
         .body = 0xFF94A8, .target = 30});
    add({.name = "Watermelon", .sdf = [](V p) { return smax(circle(p, {0, 2.3f}, 4.6f), p.y - 2.3f, 0.5f); },
         .body = 0xB5EAAA, .pack = Pack::Arcs, .target = 28, .ringCentre = {0, 2.3f}, .ringAngle = 270,
         .texture = "watermelon", .groups = {{"rind", 0x8EDC8A}, {"flesh", 0xFF8C9E}},
         .group = [](const std::vector<Spot>& all, size_t i, const Traced&) {
             int outer = 0;
             for (const auto& sp : all) outer = std::max(outer, sp.ring);
             return all[i].ring == outer ? 0 : 1;
         }});
    auto wrapper = rounded({{-3.4f, -0.1f}, {3.4f, -0.1f}, {2.4f, -4.5f}, {-2.4f, -4.5f}}, 0.4f);
    add({.name = "Cupcake", .sdf = [wrapper](V p) {
             float d = polygon(p, wrapper);
             float top = box(p, {0, 0.4f}, {3.7f, 0.9f}, 0.85f);
             for (V c : {V{-2.4f, 1.0f}, V{2.4f, 1.0f}, V{-1.1f, 2.1f}, V{1.1f, 2.1f}})
                 top = smin(top, circle(p, c, 1.6f), 0.4f);
             top = smin(top, circle(p, {0, 3.4f}, 1.2f), 0.4f);
             return smin(d, top, 0.3f);
         },
         .body = 0xFFF3F7, .target = 34, .texture = "cupcake",
         .groups = {{"frosting", 0xFFB3D1}, {"wrapper", 0xC9B6FF}},
         .group = byRegion([](V p) { return p.y > -0.3f ? 0 : 1; })});
    add({.name = "Donut", .sdf = [](V p) { return std::max(len(p) - 4.5f, 1.7f - len(p)); }, .body = 0xFFB3CF,
         .pack = Pack::Rings, .target = 30});
    add({.name = "Mushroom", .sdf = [](V p) {
             float cap = smax(ellipse(p, {0, -0.3f}, {4.6f, 4.4f}), -0.3f - p.y, 0.7f);
             return smin(cap, box(p, {0, -2.7f}, {1.7f, 2.2f}, 1.0f), 0.5f);
         },
         .body = 0xFFF4E6, .target = 34, .texture = "mushroom",
         .groups = {{"cap", 0xFF9A9A}, {"stem", 0xFFE9C7}},
         .group = byRegion([](V p) { return p.y > -0.5f ? 0 : 1; })});
    auto house = rounded({{-3.5f, -4.4f}, {3.5f, -4.4f}, {3.5f, 0.5f}, {4.5f, 0.5f}, {0, 4.4f}, {-4.5f, 0.5f},
                          {-3.5f, 0.5f}},
                         0.3f);
    add({.name = "House", .sdf = [house](V p) {
             return smin(polygon(p, house), box(p, {2.45f, 2.9f}, {0.6f, 1.2f}, 0.2f), 0.2f);
         },
         .symmetric = false, .target = 32});
    auto cabin = rounded({{-2.6f, 0.4f}, {2.2f, 0.4f}, {1.2f, 2.7f}, {-1.8f, 2.7f}}, 0.6f);
    add({.name = "Car", .sdf = [cabin](V p) {
             float d = smin(box(p, {0, -0.6f}, {4.5f, 1.4f}, 1.0f), polygon(p, cabin), 0.4f);
             return smin(d, circle(mirrorX(p), {2.7f, -2.0f}, 1.25f), 0.3f);
         },
         .symmetric = false, .target = 22, .features = {{{-2.7f, -2.0f}, 0.85f}, {{2.7f, -2.0f}, 0.85f}}});
    auto nose = rounded({{-1.75f, 0.6f}, {1.75f, 0.6f}, {0, 4.6f}}, 0.5f);
    auto fin = rounded({{1.5f, -0.6f}, {3.4f, -2.8f}, {3.4f, -4.4f}, {1.5f, -3.3f}}, 0.4f);
    add({.name = "Rocket", .sdf = [nose, fin](V p) {
             float d = smin(box(p, {0, -0.9f}, {1.75f, 2.6f}, 1.0f), polygon(p, nose), 0.6f);
             d = smin(d, polygon(mirrorX(p), fin), 0.3f);
             return smin(d, box(p, {0, -3.7f}, {0.9f, 0.9f}, 0.3f), 0.3f);
         },
         .target = 20});
    auto tail = rounded({{1.6f, 0}, {4.6f, 2.5f}, {4.6f, -2.5f}}, 0.5f);
    add({.name = "Fish", .sdf = [tail](V p) {
             return smin(ellipse(p, {-0.9f, 0}, {3.4f, 2.6f}), polygon(p, tail), 0.6f);
         },
         .symmetric = false, .body = 0x9FE8E0, .target = 24, .features = {{{-2.7f, 0.55f}, 0.6f}}});
    add({.name = "Butterfly", .sdf = [](V p) {
             V q = mirrorX(p);
             float d = ellipse(q, {2.35f, 1.4f}, {2.3f, 1.9f}, 20);
             d = smin(d, ellipse(q, {1.8f, -2.0f}, {1.7f, 1.45f}, -20), 0.4f);
             d = smin(d, capsule(p, {0, -3.2f}, {0, 2.4f}, 0.5f), 0.4f);
             d = smin(d, capsule(q, {0.1f, 2.2f}, {1.1f, 4.2f}, 0.18f), 0.2f);
             return smin(d, circle(q, {1.1f, 4.2f}, 0.35f), 0.2f);
         },
         .body = 0xFFF0F8, .target = 40, .texture = "butterfly",
         .groups = {{"wings", 0xFFA9D4}, {"lower wings", 0xC7B5FF}},
         .group = byRegion([](V p) { return p.y > -0.2f ? 0 : 1; })});
    auto ear = rounded({{-4.2f, 0.6f}, {-3.8f, 4.6f}, {-1.0f, 2.6f}}, 0.55f);
    add({.name = "Cat Face", .sdf = [ear](V p) {
             return smin(ellipse(p, {0, -0.7f}, {4.5f, 3.6f}), polygon(mirrorX(p), mirrored(ear)), 0.5f);
         },
         .body = 0xFFC79E, .target = 34,
         .features = {{{-1.65f, 0.1f}, 0.8f}, {{1.65f, 0.1f}, 0.8f}, {{0, -1.35f}, 0.5f}}});
    add({.name = "Bear Face", .sdf = [](V p) {
             return smin(circle(p, {0, -0.6f}, 3.9f), circle(mirrorX(p), {3.0f, 2.9f}, 1.5f), 0.5f);
         },
         .body = 0xE8C4A0, .target = 44,
         .features = {{{-3.0f, 2.9f}, 0.8f}, {{3.0f, 2.9f}, 0.8f}, {{-1.4f, 0.4f}, 0.6f}, {{1.4f, 0.4f}, 0.6f},
                      {{0, -1.3f}, 0.95f}}});
    add({.name = "Bunny Face", .sdf = [](V p) {
             return smin(ellipse(p, {0, -1.9f}, {3.5f, 2.8f}), ellipse(mirrorX(p), {1.35f, 2.3f}, {0.95f, 2.3f}, -10), 0.6f);
         },
         .body = 0xFFC2DA, .target = 26,
         .features = {{{-1.25f, -1.2f}, 0.55f}, {{1.25f, -1.2f}, 0.55f}, {{0, -2.4f}, 0.45f}}});
    add({.name = "Panda", .sdf = [](V p) {
             return smin(ellipse(p, {0, -0.5f}, {4.4f, 3.6f}), circle(mirrorX(p), {3.3f, 2.6f}, 1.3f), 0.4f);
         },
         .body = 0xF4F4F8, .target = 42, .texture = "panda",
         .groups = {{"face", 0xFFFFFF}, {"patches", 0x7D7A94}},
         .group = byRegion([](V p) {
             V q = mirrorX(p);
             bool patch = ellipse(q, {1.55f, 0.0f}, {1.0f, 1.35f}, -30) < 0;
             bool earPart = q.y > 2.0f && q.x > 2.4f;
             return patch || earPart ? 1 : 0;
         }),
         .features = {{{-1.55f, 0.05f}, 0.55f, 0}, {{1.55f, 0.05f}, 0.55f, 0}, {{0, -1.7f}, 0.5f, 1}}});
    auto tuft = rounded({{-3.3f, 1.6f}, {-3.6f, 4.6f}, {-1.4f, 3.1f}}, 0.35f);
    add({.name = "Owl", .sdf = [tuft](V p) {
             V q = mirrorX(p);
             float d = smin(ellipse(p, {0, -0.4f}, {3.3f, 3.9f}), polygon(q, mirrored(tuft)), 0.5f);
             d = smin(d, ellipse(q, {3.1f, -1.2f}, {0.9f, 2.0f}, 12), 0.5f);
             return smin(d, ellipse(q, {1.1f, -4.3f}, {0.8f, 0.5f}), 0.4f);
         },
         .body = 0xD7B8F3, .target = 40, .texture = "owl",
         .groups = {{"feathers", 0xC4A3F0}, {"eyes", 0xFFF3C4}, {"belly", 0xFFD3B0}, {"pupils", 0x8E7CB0}},
         .group = byRegion([](V p) { return p.y < -1.2f && std::fabs(p.x) < 2.0f ? 2 : 0; }),
         .features = {{{-1.45f, 1.15f}, 1.0f, 1}, {{1.45f, 1.15f}, 1.0f, 1}, {{0, -0.05f}, 0.42f, 3}}});
    add({.name = "Turtle", .sdf = [](V p) {
             V q{std::fabs(p.x), std::fabs(p.y + 0.2f)};
             float d = ellipse(p, {0, -0.2f}, {3.2f, 3.6f});
             d = smin(d, circle(p, {0, 3.9f}, 1.1f), 0.5f);
             d = smin(d, ellipse(q, {2.9f, 2.3f}, {1.2f, 0.8f}, 35), 0.5f);
             return smin(d, capsule(p, {0, -3.4f}, {0, -4.6f}, 0.35f), 0.4f);
         },
         .body = 0x8FE3C0, .target = 28, .features = {{{0, -0.2f}, 1.3f}}});
    add({.name = "Dinosaur", .sdf = [](V p) {
             float d = ellipse(p, {0.5f, -0.8f}, {3.0f, 1.9f});
             d = smin(d, capsule(p, {-1.5f, -0.2f}, {-3.0f, 3.0f}, 0.8f), 0.6f);
             d = smin(d, ellipse(p, {-3.4f, 3.3f}, {1.2f, 0.8f}, 10), 0.4f);
             d = smin(d, capsule(p, {3.0f, -1.0f}, {4.8f, -2.2f}, 0.45f), 0.6f);
             d = smin(d, box(p, {-1.3f, -2.8f}, {0.6f, 1.1f}, 0.4f), 0.3f);
             return smin(d, box(p, {2.1f, -2.8f}, {0.6f, 1.1f}, 0.4f), 0.3f);
         },
         .symmetric = false, .body = 0xB8E986, .target = 30});
    auto head = rounded({{-3.0f, -4.6f}, {-3.5f, -1.5f}, {-2.9f, 1.2f}, {-1.6f, 2.8f}, {-1.5f, 4.3f}, {-0.6f, 2.9f},
                         {0.6f, 2.6f}, {2.6f, 0.2f}, {3.9f, -1.4f}, {3.5f, -2.3f}, {2.0f, -2.2f}, {0.8f, -1.6f},
                         {0.4f, -4.6f}},
                        0.5f);
    auto horn = rounded({{-0.3f, 2.8f}, {0.7f, 2.4f}, {1.7f, 4.9f}}, 0.2f);
    add({.name = "Unicorn", .sdf = [head, horn](V p) {
             float d = smin(polygon(p, head), polygon(p, horn), 0.3f);
             for (V c : {V{-3.7f, -3.6f}, V{-4.0f, -1.6f}, V{-3.7f, 0.4f}, V{-2.8f, 2.1f}})
                 d = smin(d, circle(p, c, 1.15f), 0.5f);
             return d;
         },
         .symmetric = false, .body = 0xF1E6FF, .target = 36, .texture = "unicorn",
         .groups = {{"face", 0xFFFFFF}, kRainbow[0], kRainbow[1], kRainbow[2], kRainbow[4], kRainbow[5]},
         .group = [](const std::vector<Spot>& all, size_t i, const Traced& t) {
             auto inMane = [&](Vec2 q) {
                 Vec2 p = t.toNatural(q);
                 return p.x < -1.9f + std::max(0.0f, p.y - 1.0f) * 0.6f;
             };
             if (!inMane(all[i].p)) return 0;
             std::vector<float> ys;
             for (const auto& sp : all)
                 if (inMane(sp.p)) ys.push_back(sp.p.y);
             auto rows = distinctSorted(ys, false);
             return 1 + rankOf(rows, all[i].p.y) % 5;
         }});
    add({.name = "Paw Print", .sdf = [](V p) {
             V q = mirrorX(p);
             float d = ellipse(p, {0, -1.7f}, {2.9f, 2.3f});
             for (auto [c, r] : {std::pair{V{1.3f, 1.95f}, 1.15f}, std::pair{V{3.2f, 0.2f}, 1.05f}}) {
                 float toe = smin(circle(q, c, r), capsule(q, {0, -1.7f}, c, 0.7f), 0.4f);
                 d = smin(d, toe, 0.25f);
             }
             return d;
         },
         .body = 0xFFB8C8, .target = 26});
    add({.name = "Snowman", .sdf = [](V p) {
             V q = mirrorX(p);
             float d = smin(circle(p, {0, -2.7f}, 2.4f), circle(p, {0, 0.9f}, 1.8f), 0.5f);
             d = smin(d, circle(p, {0, 3.5f}, 1.2f), 0.5f);
             d = std::min(d, box(p, {0, 4.25f}, {1.5f, 0.2f}, 0.15f));
             d = smin(d, box(p, {0, 4.9f}, {0.95f, 0.7f}, 0.2f), 0.1f);
             return smin(d, capsule(q, {1.5f, 1.1f}, {3.3f, 2.4f}, 0.22f), 0.3f);
         },
         .body = 0xD6F0FF, .target = 24});
    add({.name = "Gamepad", .sdf = [](V p) {
             return smin(box(p, {0, 0.6f}, {4.0f, 1.7f}, 1.5f), circle(mirrorX(p), {2.9f, -1.0f}, 1.9f), 0.6f);
         },
         .target = 30,
         // A cross of a D-pad on the left, a diamond of buttons on the right.
         .features = {{{-2.75f, 0.35f}, 0.42f}, {{-3.65f, 0.35f}, 0.42f}, {{-1.85f, 0.35f}, 0.42f},
                      {{-2.75f, 1.25f}, 0.42f}, {{-2.75f, -0.55f}, 0.42f},
                      {{2.75f, 1.2f}, 0.5f}, {{2.75f, -0.5f}, 0.5f}, {{1.9f, 0.35f}, 0.5f}, {{3.6f, 0.35f}, 0.5f}}});
    auto pot = rounded({{-2.3f, -3.0f}, {2.3f, -3.0f}, {1.8f, -4.8f}, {-1.8f, -4.8f}}, 0.3f);
    add({.name = "Cactus", .sdf = [pot](V p) {
             float d = capsule(p, {0, -3.0f}, {0, 3.4f}, 1.35f);
             d = smin(d, capsule(p, {-1.0f, -0.5f}, {-2.7f, -0.5f}, 0.75f), 0.3f);
             d = smin(d, capsule(p, {-2.7f, -0.5f}, {-2.7f, 1.9f}, 0.75f), 0.1f);
             d = smin(d, capsule(p, {1.0f, 0.6f}, {2.7f, 0.6f}, 0.75f), 0.3f);
             d = smin(d, capsule(p, {2.7f, 0.6f}, {2.7f, 2.9f}, 0.75f), 0.1f);
             return smin(d, polygon(p, pot), 0.3f);
         },
         .symmetric = false, .body = 0xA0DDA4, .target = 25, .texture = "cactus",
         .groups = {{"cactus", 0x8FD694}, {"pot", 0xFFB38A}},
         .group = byRegion([](V p) { return p.y < -3.0f ? 1 : 0; })});
    add({.name = "Avocado", .sdf = [](V p) {
             return smin(circle(p, {0, -1.3f}, 3.3f), circle(p, {0, 1.9f}, 2.2f), 1.5f);
         },
         .body = 0x9CCB7A, .pack = Pack::Rings, .target = 26, .ringCentre = {0, -1.3f}, .centreBubble = true,
         .texture = "avocado", .groups = {{"pit", 0xD2A679}, {"flesh", 0xDDF5A8}},
         .group = [](const std::vector<Spot>& all, size_t i, const Traced&) { return all[i].ring <= 1 ? 0 : 1; },
         .features = {{{0, -1.3f}, 1.1f, 0}}});
    auto cone = rounded({{-2.9f, -0.6f}, {2.9f, -0.6f}, {0, -4.8f}}, 0.5f);
    add({.name = "Ice Cream", .sdf = [cone](V p) {
             float d = smin(circle(p, {0, 1.7f}, 3.1f), box(p, {0, -0.4f}, {3.5f, 0.7f}, 0.6f), 0.6f);
             return smin(d, polygon(p, cone), 0.3f);
         },
         .body = 0xFFF4F8, .target = 30, .texture = "ice_cream",
         .groups = {{"scoop", 0xFFB3CC}, {"cone", 0xFFD39B}},
         .group = byRegion([](V p) { return p.y > -0.9f ? 0 : 1; })});
    add({.name = "Ghost", .sdf = [](V p) {
             V q = mirrorX(p);
             float d = smin(circle(p, {0, 0.9f}, 3.5f), box(p, {0, -1.4f}, {3.5f, 2.3f}, 0.3f), 0.3f);
             for (float x : {0.9f, 2.6f}) d = smin(d, circle(q, {x, -3.7f}, 0.9f), 0.3f);
             d = smin(d, ellipse(q, {3.6f, -0.4f}, {0.9f, 0.5f}, 30), 0.4f);
             return std::max(d, -ellipse(q, {1.2f, 1.3f}, {0.5f, 0.75f}));
         },
         .body = 0xE6E0FF, .target = 30});
    return v;
}

BoardDef build(int id, const Recipe& recipe, uint32_t body) {
    Traced shape = trace(recipe.sdf, recipe.symmetric, recipe.name);
    BoardDef b;
    b.id = id;
    b.name = recipe.name;
    b.outline = shape.outline;
    b.holes = shape.holes;
    b.bodyColor = Color::rgb(body);
    b.bodyTexture = recipe.texture;
    Layout l = layout(recipe, shape, b);
    b.bubbleRadius = l.r;
    std::sort(l.spots.begin(), l.spots.end(), [](const Spot& a, const Spot& c) {
        return std::fabs(a.p.y - c.p.y) > 1e-3f ? a.p.y > c.p.y : a.p.x < c.p.x;
    });
    std::vector<int> groupOf(l.spots.size(), 0);
    std::vector<int> renumber(recipe.groups.size(), -1);
    if (recipe.group) {
        for (size_t i = 0; i < l.spots.size(); ++i)
            groupOf[i] = l.spots[i].swatch >= 0 ? l.spots[i].swatch : recipe.group(l.spots, i, shape);
        for (int g : groupOf) renumber[size_t(g)] = 0;
        int next = 0;
        for (size_t g = 0; g < recipe.groups.size(); ++g)
            if (renumber[g] == 0) {
                renumber[g] = next++;
                b.groups.push_back({recipe.groups[g].name, Color::rgb(recipe.groups[g].rgb)});
            }
    }
    for (size_t i = 0; i < l.spots.size(); ++i) {
        Vec2 c{std::round(l.spots[i].p.x * 1000) / 1000, std::round(l.spots[i].p.y * 1000) / 1000};
        b.bubbles.push_back({c, l.spots[i].r, recipe.group ? renumber[size_t(groupOf[i])] : 0, 0});
    }
    return b;
}

const char* kHeader =
    "# Pop-it boards, ids 0..45 in the order of the selection screen.\n"
    "# Written by tools/make_boards from a fixed seed: do not edit by hand; run make_boards to rewrite\n"
    "# this file and make_boards --check to verify it.\n"
    "#\n"
    "# One record per line; blank lines and lines starting with # are ignored; fields are separated by\n"
    "# spaces. Board units: y up, origin at the board's centre, every board fits in 9 x 9.\n"
    "#   board <id> <name>          starts a board; the name is the rest of the line\n"
    "#   body <RRGGBB>              body colour\n"
    "#   texture <name>             body texture of the multi-coloured look (only on those boards)\n"
    "#   radius <r>                 the board's bubble radius\n"
    "#   outline <n>                then n lines \"v <x> <y>\": the body's outline, counter-clockwise\n"
    "#   hole <n>                   then n lines \"v <x> <y>\": a hole in the body, clockwise\n"
    "#   group <RRGGBB> <label>     a bubble group and its colour in the multi-coloured look\n"
    "#   bubbles <n>                then n lines \"b <x> <y> <radius> <group>\"\n"
    "#   end                        closes the board\n"
    "# Groups are numbered from 0 in the order given; a board without groups has one colour.\n"
    "\n";

std::string generate() {
    // Boards without a colour of their own take the pastels in a shuffled order, never the colour
    // of the board before them.
    std::mt19937 rng(kSeed);
    std::vector<uint32_t> pastels = kPastels;
    for (size_t i = pastels.size() - 1; i > 0; --i) std::swap(pastels[i], pastels[rng() % (i + 1)]);
    std::vector<BoardDef> boards;
    auto list = recipes();
    uint32_t last = 0;
    size_t next = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        uint32_t body = list[i].body;
        while (body == 0 || body == last) body = pastels[next++ % pastels.size()];
        last = body;
        boards.push_back(build(int(i), list[i], body));
    }
    return kHeader + popit::formatBoards(boards);
}

// Parses and validates a boards text; prints every problem.
bool verify(const std::string& text) {
    std::string error;
    auto boards = popit::parseBoards(text, &error);
    if (!boards) {
        std::cerr << "make_boards: " << error << "\n";
        return false;
    }
    bool ok = true;
    std::set<std::string> names;
    if (boards->size() != size_t(popit::kBoardCount)) {
        std::cerr << "make_boards: " << boards->size() << " boards, want " << popit::kBoardCount << "\n";
        ok = false;
    }
    for (size_t i = 0; i < boards->size(); ++i) {
        const BoardDef& b = (*boards)[i];
        if (!popit::validateBoard(b, &error)) std::cerr << "make_boards: " << error << "\n", ok = false;
        if (b.id != int(i)) std::cerr << "make_boards: board " << b.id << " out of order\n", ok = false;
        if (b.totalBubbles() < 9 || b.totalBubbles() > 100)
            std::cerr << "make_boards: " << b.name << " has " << b.totalBubbles() << " bubbles\n", ok = false;
        if (!names.insert(b.name).second) std::cerr << "make_boards: name " << b.name << " used twice\n", ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string path = POPIT_ASSET_DIR "/boards/boards.txt";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") check = true;
        else if (!arg.empty() && arg[0] != '-') path = arg;
        else {
            std::cerr << "usage: make_boards [--check] [file]\n";
            return 2;
        }
    }
    std::string text;
    try {
        text = generate();
    } catch (const std::exception& e) {
        std::cerr << "make_boards: " << e.what() << "\n";
        return 1;
    }
    if (!verify(text)) return 1;
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream committed;
        committed << in.rdbuf();
        if (!in || !verify(committed.str())) {
            std::cerr << "make_boards: " << path << " is missing or invalid\n";
            return 1;
        }
        if (committed.str() != text) {
            std::istringstream a(committed.str()), b(text);
            std::string la, lb;
            int line = 0;
            while (std::getline(a, la) && std::getline(b, lb) && ++line && la == lb) {}
            std::cerr << "make_boards: " << path << " differs from the generated boards at line " << line + 1 << "\n";
            return 1;
        }
        std::cout << "make_boards: " << path << " is up to date\n";
        return 0;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "make_boards: cannot write " << path << "\n";
        return 1;
    }
    std::cout << "make_boards: wrote " << path << "\n";
    return 0;
}
