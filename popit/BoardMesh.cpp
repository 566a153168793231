#include "popit/BoardMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "popit/Geometry.h"

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

namespace BoardMesh {
namespace {

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool samePoint(Vec2 a, Vec2 b) { return (a - b).sqrLength() < 1e-12f; }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

// A vertex of the polygon being cut: where it is and which point it stands for.
struct Corner {
    Vec2 p;
    int id;
};

// Does the segment a-b cross an edge of the ring, other than at a or b themselves?
bool crossesRing(Vec2 a, Vec2 b, const std::vector<Corner>& ring) {
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec2 c = ring[i].p, d = ring[(i + 1) % ring.size()].p;
        if (samePoint(c, a) || samePoint(c, b) || samePoint(d, a) || samePoint(d, b)) continue;
        if (popit::segmentsIntersect(a, b, c, d)) return true;
    }
    return false;
}

// Joins each hole to the outline by a seam from its rightmost point, so one polygon remains.
std::vector<Corner> bridge(const std::vector<Vec2>& outline, const std::vector<std::vector<Vec2>>& holes) {
    std::vector<Corner> merged;
    int id = 0;
    for (Vec2 p : outline) merged.push_back({p, id++});
    std::vector<std::vector<Corner>> rest;
    for (const auto& h : holes) {
        std::vector<Corner> ring;
        for (Vec2 p : h) ring.push_back({p, id++});
        if (ring.size() >= 3) rest.push_back(std::move(ring));
    }
    auto rightmost = [](const std::vector<Corner>& r) {
        size_t best = 0;
        for (size_t i = 1; i < r.size(); ++i)
            if (r[i].p.x > r[best].p.x) best = i;
        return best;
    };
    std::sort(rest.begin(), rest.end(), [&](const auto& a, const auto& b) {
        return a[rightmost(a)].p.x > b[rightmost(b)].p.x;
    });
    for (size_t h = 0; h < rest.size(); ++h) {
        const auto& hole = rest[h];
        size_t m = rightmost(hole);
        Vec2 M = hole[m].p;
        // The nearest corner of the polygon so far that the seam reaches without crossing anything.
        size_t pick = merged.size();
        float bestD = 0;
        for (size_t i = 0; i < merged.size(); ++i) {
            Vec2 P = merged[i].p;
            float d = (P - M).sqrLength();
            if (pick != merged.size() && d >= bestD) continue;
            if (crossesRing(M, P, merged)) continue;
            bool blocked = false;
            for (size_t k = h; k < rest.size() && !blocked; ++k) blocked = crossesRing(M, P, rest[k]);
            if (blocked) continue;
            pick = i;
            bestD = d;
        }
        if (pick == merged.size()) pick = 0;  // no clear seam: the cut still closes the polygon
        std::vector<Corner> out(merged.begin(), merged.begin() + static_cast<long>(pick) + 1);
        for (size_t k = 0; k <= hole.size(); ++k) out.push_back(hole[(m + k) % hole.size()]);
        out.push_back(merged[pick]);
        out.insert(out.end(), merged.begin() + static_cast<long>(pick) + 1, merged.end());
        merged = std::move(out);
    }
    return merged;
}

}  // namespace

std::vector<int> triangulate(const std::vector<Vec2>& outline, const std::vector<std::vector<Vec2>>& holes) {
    std::vector<Corner> poly = bridge(outline, holes);
    std::vector<int> out;
    size_t guard = poly.size() * poly.size() + 16;
    while (poly.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const size_t n = poly.size();
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Corner& a = poly[(i + n - 1) % n];
            const Corner& b = poly[i];
            const Corner& c = poly[(i + 1) % n];
            if (cross2(b.p - a.p, c.p - b.p) <= 1e-9f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                Vec2 q = poly[j].p;
                if (samePoint(q, a.p) || samePoint(q, b.p) || samePoint(q, c.p)) continue;
                if (insideTriangle(q, a.p, b.p, c.p)) empty = false;
            }
            if (!empty) continue;
            out.insert(out.end(), {a.id, b.id, c.id});
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) {
            // Only flat corners are left where a seam doubles back: drop one and go on.
            bool dropped = false;
            for (size_t i = 0; i < n && !dropped; ++i) {
                const Corner& a = poly[(i + n - 1) % n];
                const Corner& b = poly[i];
                const Corner& c = poly[(i + 1) % n];
                if (std::fabs(cross2(b.p - a.p, c.p - b.p)) <= 1e-9f) {
                    poly.erase(poly.begin() + static_cast<long>(i));
                    dropped = true;
                }
            }
            if (!dropped) break;
        }
    }
    if (poly.size() == 3 && cross2(poly[1].p - poly[0].p, poly[2].p - poly[1].p) > 0)
        out.insert(out.end(), {poly[0].id, poly[1].id, poly[2].id});
    return out;
}

std::vector<Vec2> densify(const std::vector<Vec2>& pts, float maxEdge) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        int pieces = std::max(1, static_cast<int>(std::ceil(Vec2::distance(a, b) / maxEdge)));
        for (int k = 0; k < pieces; ++k) out.push_back(Vec2::lerp(a, b, static_cast<float>(k) / static_cast<float>(pieces)));
    }
    return out;
}

void refine(std::vector<Vec2>& points, std::vector<int>& tris, float maxEdge) {
    auto key = [](int a, int b) { return (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b)); };
    for (int pass = 0; pass < 12; ++pass) {
        // Inner edges (shared by two triangles) that are too long get a midpoint, shared by both.
        std::unordered_map<uint64_t, int> uses, mid;
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            for (int e = 0; e < 3; ++e) ++uses[key(tris[i + e], tris[i + (e + 1) % 3])];
        for (auto& [k, n] : uses) {
            int a = static_cast<int>(k >> 32), b = static_cast<int>(k & 0xffffffffu);
            if (n != 2 || Vec2::distance(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)]) <= maxEdge) continue;
            mid[k] = static_cast<int>(points.size());
            points.push_back((points[static_cast<size_t>(a)] + points[static_cast<size_t>(b)]) * 0.5f);
        }
        if (mid.empty()) return;
        std::vector<int> out;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            int v[3] = {tris[i], tris[i + 1], tris[i + 2]}, m[3];
            int split = 0;
            for (int e = 0; e < 3; ++e) {
                auto it = mid.find(key(v[e], v[(e + 1) % 3]));
                m[e] = it == mid.end() ? -1 : it->second;
                split += m[e] >= 0;
            }
            if (split == 0) {
                out.insert(out.end(), {v[0], v[1], v[2]});
            } else if (split == 3) {
                out.insert(out.end(), {v[0], m[0], m[2], m[0], v[1], m[1], m[2], m[1], v[2], m[0], m[1], m[2]});
            } else {
                // Turn the corners so the first split edge starts at v[0]; then cut towards the rest.
                int r = 0;
                while (m[r] < 0) ++r;
                int a = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
                int mab = m[r], mbc = m[(r + 1) % 3], mca = m[(r + 2) % 3];
                if (split == 1) {
                    out.insert(out.end(), {a, mab, c, mab, b, c});
                } else if (mbc >= 0) {
                    out.insert(out.end(), {a, mab, c, mab, b, mbc, mab, mbc, c});
                } else {
                    out.insert(out.end(), {mab, b, c, a, mab, mca, mab, c, mca});
                }
            }
        }
        tris = std::move(out);
    }
}

namespace {

int addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n.normalized());
    m.uvs.push_back(uv);
    return static_cast<int>(m.positions.size()) - 1;
}

void addTri(Mesh& m, int a, int b, int c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// Turns every triangle to face along its corners' normals.
void orientTriangles(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        Vec3 face = Vec3::cross(m.positions[static_cast<size_t>(b)] - m.positions[static_cast<size_t>(a)],
                                m.positions[static_cast<size_t>(c)] - m.positions[static_cast<size_t>(a)]);
        Vec3 n = m.normals[static_cast<size_t>(a)] + m.normals[static_cast<size_t>(b)] + m.normals[static_cast<size_t>(c)];
        if (Vec3::dot(face, n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// A contour's corners with the direction away from the material and the miter that keeps an
// inset edge parallel. Outlines run counter-clockwise and holes clockwise, so one rule serves both.
struct Contour {
    std::vector<Vec2> p, away;
    std::vector<float> miter;
};

Contour contour(const std::vector<Vec2>& pts) {
    Contour c;
    c.p = pts;
    const size_t n = pts.size();
    c.away.resize(n);
    c.miter.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 e0 = pts[i] - pts[(i + n - 1) % n], e1 = pts[(i + 1) % n] - pts[i];
        Vec2 n0 = Vec2{e0.y, -e0.x}.normalized(), n1 = Vec2{e1.y, -e1.x}.normalized();
        Vec2 v = (n0 + n1).normalized();
        if (v.sqrLength() == 0) v = n0;
        c.away[i] = v;
        c.miter[i] = 1.0f / std::max(0.35f, Vec2::dot(v, n0));
    }
    return c;
}

// A plate's normal, leaning a hair in an amount picked from the point. The renderer fills a piece
// whose corners all share one normal in a flat colour, apart from the lit picture's batch; with the
// corners a little apart every piece stays in one batch, even where the painter's order mixes the
// plate with the rim and the bubbles. The lean runs across the light (which comes from the upper
// left), so that facing the camera it changes the shade by less than a level: no streaks.
Vec3 plateNormal(Vec2 p, bool back) {
    uint32_t h = static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.x * 1000.0f))) * 73856093u ^
                 static_cast<uint32_t>(static_cast<int32_t>(std::lround(p.y * 1000.0f))) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    constexpr float kLean = 0.05f;
    const float amount = kLean * (static_cast<float>(h % 2001u) / 1000.0f - 1.0f);
    // The back is seen after half a turn about y, which mirrors x.
    const Vec2 across{back ? -0.774f : 0.774f, 0.633f};
    return Vec3{across.x * amount, across.y * amount, back ? 1.0f : -1.0f}.normalized();
}

uint64_t hashPoints(const popit::BoardDef& b) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (Vec2 p : b.outline) mix(p.x), mix(p.y);
    for (const auto& hole : b.holes)
        for (Vec2 p : hole) mix(p.x), mix(p.y);
    return h;
}

}  // namespace

Body makeBody(const popit::BoardDef& board, float thickness, float bevel) {
    Body out;
    if (board.outline.size() < 3 || !(thickness > 0)) return out;
    const float t = thickness;
    bevel = std::clamp(bevel, 0.0f, t * 0.5f);
    const std::string id = std::to_string(hashPoints(board)) + ":" + std::to_string(t) + ":" + std::to_string(bevel);
    Mesh& rim = out.rim;
    Mesh& m = out.plates;
    rim.id = "board-rim:" + id;
    m.id = "board-plates:" + id;

    std::vector<Vec2> outer = densify(board.outline, kMaxEdge);
    if (popit::signedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
    std::vector<Contour> contours{contour(outer)};
    for (const auto& h : board.holes) {
        if (h.size() < 3) continue;
        std::vector<Vec2> hole = densify(h, kMaxEdge);
        if (popit::signedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
        contours.push_back(contour(hole));
    }

    Vec2 lo = outer[0], hi = outer[0];
    for (Vec2 p : outer) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - lo.x) / span.x, (p.y - lo.y) / span.y}; };

    // The rim's profile from the face round to the back: inset, depth, how the normal leans.
    struct Ring {
        float inset, z, radial, nz;
    };
    std::vector<Ring> profile;
    const int steps = 4;
    for (int k = 0; k <= steps; ++k) {
        float b = 0.5f * engine::kPi * static_cast<float>(k) / steps;
        profile.push_back({bevel * (1 - std::sin(b)), -t / 2 + bevel * (1 - std::cos(b)), std::sin(b), -std::cos(b)});
    }
    for (int k = steps; k >= 0; --k) {
        float b = 0.5f * engine::kPi * static_cast<float>(k) / steps;
        profile.push_back({bevel * (1 - std::sin(b)), t / 2 - bevel * (1 - std::cos(b)), std::sin(b), std::cos(b)});
    }

    // The rim, smooth, from the face's edge round to the back's.
    std::vector<int> faceRing, backRing;  // first corner of each contour on the face and on the back
    for (const Contour& c : contours) {
        const size_t n = c.p.size();
        auto at = [&](const Ring& ring, size_t i) {
            return Vec3(c.p[i] - c.away[i] * (ring.inset * c.miter[i]), ring.z);
        };
        int prev = -1;
        for (const Ring& ring : profile) {
            int start = static_cast<int>(rim.positions.size());
            for (size_t i = 0; i < n; ++i) addVertex(rim, at(ring, i), Vec3(c.away[i] * ring.radial, ring.nz), uvOf(at(ring, i).xy()));
            if (prev >= 0)
                for (size_t i = 0; i < n; ++i) {
                    int a = prev + static_cast<int>(i), b = prev + static_cast<int>((i + 1) % n);
                    int c2 = start + static_cast<int>((i + 1) % n), d = start + static_cast<int>(i);
                    addTri(rim, a, b, c2);
                    addTri(rim, a, c2, d);
                }
            prev = start;
        }
        // The plates' own corners on the rim's first and last rings, facing straight out.
        for (bool back : {false, true}) {
            const Ring& ring = back ? profile.back() : profile.front();
            (back ? backRing : faceRing).push_back(static_cast<int>(m.positions.size()));
            for (size_t i = 0; i < n; ++i) addVertex(m, at(ring, i), plateNormal(at(ring, i).xy(), back), uvOf(at(ring, i).xy()));
        }
    }

    // Face and back over the inset contours; corner ids run through the contours in order.
    std::vector<Vec2> faceOuter;
    std::vector<std::vector<Vec2>> faceHoles;
    std::vector<int> base;  // index of each contour's first corner in the id sequence
    int count = 0;
    for (size_t k = 0; k < contours.size(); ++k) {
        const Contour& c = contours[k];
        std::vector<Vec2> inset;
        for (size_t i = 0; i < c.p.size(); ++i) inset.push_back(c.p[i] - c.away[i] * (bevel * c.miter[i]));
        if (k == 0) faceOuter = std::move(inset);
        else faceHoles.push_back(std::move(inset));
        base.push_back(count);
        count += static_cast<int>(c.p.size());
    }
    std::vector<int> tris = triangulate(faceOuter, faceHoles);
    std::vector<Vec2> points = faceOuter;
    for (const auto& h : faceHoles) points.insert(points.end(), h.begin(), h.end());
    const int contourPoints = static_cast<int>(points.size());
    refine(points, tris, kMaxEdge);
    // Corners on the contours are the rims' first and last rings; the inner points are new.
    std::vector<int> innerFace(points.size(), -1), innerBack(points.size(), -1);
    for (size_t i = static_cast<size_t>(contourPoints); i < points.size(); ++i) {
        innerFace[i] = addVertex(m, Vec3(points[i], -t / 2), plateNormal(points[i], false), uvOf(points[i]));
        innerBack[i] = addVertex(m, Vec3(points[i], t / 2), plateNormal(points[i], true), uvOf(points[i]));
    }
    auto vertexOf = [&](int id, bool back) {
        if (id >= contourPoints) return (back ? innerBack : innerFace)[static_cast<size_t>(id)];
        const std::vector<int>& rings = back ? backRing : faceRing;
        size_t k = 0;
        while (k + 1 < base.size() && id >= base[k + 1]) ++k;
        return rings[k] + (id - base[k]);
    };
    for (bool back : {false, true})
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            addTri(m, vertexOf(tris[i], back), vertexOf(tris[i + 1], back), vertexOf(tris[i + 2], back));
    orientTriangles(rim);
    orientTriangles(m);
    return out;
}

}  // namespace BoardMesh
