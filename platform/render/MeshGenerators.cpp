/*
 * Builds basic shapes in model space. Each maker names its mesh from its arguments, adds corners
 * with addVertex() and joins them by index with little regard to winding; orientTriangles() comes
 * last and turns each triangle to agree with its normals, so normals must be set by then. Corners
 * are shared where the surface is smooth and repeated where it has an edge, because one corner
 * carries one normal. The outline functions return counter-clockwise points, the way round that
 * the slab maker works in.
 */
#include "platform/render/MeshGenerators.h"

#include <cstdint>
#include <cstring>
#include <cstdio>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::string shapeId(const char* kind, std::initializer_list<float> args) {
    std::string id = kind;
    char buf[32];
    for (float a : args) {
        std::snprintf(buf, sizeof buf, ":%g", static_cast<double>(a));
        id += buf;
    }
    return id;
}

// Mixes in each coordinate's bits a byte at a time, so the order of the points and the one that
// comes first both count.
uint64_t hashFloats(const std::vector<Vec2>& pts) {
    uint64_t h = 1469598103934665603ull;
    for (Vec2 p : pts) {
        for (float f : {p.x, p.y}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            for (int i = 0; i < 4; ++i) { h ^= (bits >> (8 * i)) & 0xff; h *= 1099511628211ull; }
        }
    }
    return h;
}

int addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n.normalized());
    m.uvs.push_back(uv);
    return static_cast<int>(m.positions.size()) - 1;
}

void addTri(Mesh& m, int a, int b, int c) { m.indices.insert(m.indices.end(), {a, b, c}); }
// The corners must go round the quad, as the cut runs from a to c.
void addQuad(Mesh& m, int a, int b, int c, int d) { addTri(m, a, b, c); addTri(m, a, c, d); }

// Turns every triangle to face along its corners' normals, so generators need not track winding.
void orientTriangles(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        Vec3 face = Vec3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Only the sign matters, so the normals' sum serves as well as their average. A triangle
        // without area gives 0 and stays as it is.
        if (Vec3::dot(face, n) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Positive for counter-clockwise points. The unit square from (0, 0) sums to 2 and, halved, gives
// 1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

Vec2 areaCentroid(const std::vector<Vec2>& p) {
    float a = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        float c = u.x * v.y - v.x * u.y;
        a += c;
        cx += (u.x + v.x) * c;
        cy += (u.y + v.y) * c;
    }
    // a is twice the area, hence 3 * a where the centroid formula has six areas. Without an area
    // there is nothing to divide by, so the first point stands in, and p must not be empty.
    if (std::fabs(a) < 1e-12f) return p[0];
    return {cx / (3 * a), cy / (3 * a)};
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// For a counter-clockwise triangle; a point on an edge counts as inside, so earClip() refuses an
// ear that another corner touches.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; returns triples of positions in `poly`.
std::vector<int> earClip(const std::vector<Vec2>& poly) {
    std::vector<int> idx(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i) idx[i] = static_cast<int>(i);
    size_t guard = poly.size() * poly.size() + 8;
    // Each pass cuts one corner off and starts over, or leaves the loop. A convex hexagon loses
    // three ears here, and the last three corners make the fourth triangle below.
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross2(b - a, c - b) <= 0) continue;  // reflex corner
            bool empty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(poly[j], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: fan what is left rather than loop
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

// Every edge must run counter-clockwise as seen from c. A centre in line with an edge fails too,
// as its fan triangle would be flat.
bool starShapedFrom(const std::vector<Vec2>& poly, Vec2 c) {
    for (size_t i = 0; i < poly.size(); ++i)
        if (cross2(poly[i] - c, poly[(i + 1) % poly.size()] - c) <= 0) return false;
    return true;
}

}  // namespace

Mesh makeDisc(float radius, int segments) {
    segments = std::max(3, segments);
    Mesh m;
    m.id = shapeId("disc", {radius, static_cast<float>(segments)});
    const Vec3 n{0, 0, -1};
    int c = addVertex(m, {0, 0, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
        float t = 2 * kPi * j / segments;
        Vec2 d{std::cos(t), std::sin(t)};
        addVertex(m, Vec3(d * radius, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f});
    }
    // The modulo closes the circle: with 8 segments the last triangle joins rim corners 8 and 1,
    // corner 0 being the centre.
    for (int j = 0; j < segments; ++j) addTri(m, c, 1 + j, 1 + (j + 1) % segments);
    orientTriangles(m);
    return m;
}

// Rings run from the top, at z = -height, to the rim at z = 0. A negative height gives a hollow,
// whose normals lean inwards.
Mesh makeDome(float radius, float height, int rings, int segments) {
    rings = std::max(1, rings);
    segments = std::max(3, segments);
    Mesh m;
    m.id = shapeId("dome", {radius, height, static_cast<float>(rings), static_cast<float>(segments)});
    const float r = std::max(radius, 1e-6f), h = std::fabs(height), s = height < 0 ? -1.0f : 1.0f;
    const bool flat = h < 1e-5f * r;
    // A cap with r = 3 and h = 1 is cut from a sphere of radius (9 + 1) / 2 = 5, and alpha is
    // acos(4 / 5), about 37 degrees. A flat dome would divide by an h near zero, so it takes its
    // own branch.
    const float R = flat ? 0 : (r * r + h * h) / (2 * h);           // sphere radius
    const float alpha = flat ? 0 : std::acos(std::clamp((R - h) / R, -1.0f, 1.0f));  // half angle of the cap
    auto ringPoint = [&](int k, float theta, Vec3& pos, Vec3& nrm) {
        Vec2 dir{std::cos(theta), std::sin(theta)};
        if (flat) {
            pos = Vec3(dir * (r * k / rings), 0);
            nrm = {0, 0, -1};
            return;
        }
        float phi = alpha * k / rings, sp = std::sin(phi), half = std::sin(phi * 0.5f);
        // The last ring is set to r, and below to z = 0, exactly, so the rim carries no rounding.
        // 2 * R * half * half equals R * (1 - cos(phi)) without subtracting nearly equal numbers,
        // which matters for a shallow cap of a huge sphere.
        float rho = k == rings ? r : R * sp;
        pos = Vec3(dir * rho, s * (2 * R * half * half - h));
        if (k == rings) pos.z = 0;
        nrm = Vec3(dir * (s * sp), -std::cos(phi));
    };
    const float widest = !flat && h > r ? R : r;  // a cap taller than a half sphere is widest at its equator
    auto uvOf = [&](Vec3 p) { return Vec2{0.5f + p.x / (2 * widest), 0.5f + p.y / (2 * widest)}; };
    Vec3 p, n;
    ringPoint(0, 0, p, n);
    int apex = addVertex(m, p, n, uvOf(p));
    for (int k = 1; k <= rings; ++k) {
        for (int j = 0; j < segments; ++j) {
            ringPoint(k, 2 * kPi * j / segments, p, n);
            addVertex(m, p, n, uvOf(p));
        }
    }
    // Corner 0 is the top, so ring 1 starts at 1; with 8 segments at(2, 0) is 9 and at(1, 8) wraps
    // to 1.
    auto at = [&](int k, int j) { return 1 + (k - 1) * segments + (j % segments); };
    for (int j = 0; j < segments; ++j) addTri(m, apex, at(1, j), at(1, j + 1));
    for (int k = 1; k < rings; ++k)
        for (int j = 0; j < segments; ++j) addQuad(m, at(k, j), at(k + 1, j), at(k + 1, j + 1), at(k, j + 1));
    orientTriangles(m);
    return m;
}

// Sweeps the outline through a profile of rings, joins neighbouring rings by quads and closes both
// ends. An outline without area or a thickness not above zero gives an empty mesh without an id.
Mesh makeRoundedSlab(const std::vector<Vec2>& outlineIn, float thickness, float bevel) {
    Mesh m;
    std::vector<Vec2> outline;
    for (Vec2 p : outlineIn)
        if (outline.empty() || !approx(outline.back(), p, 1e-6f)) outline.push_back(p);
    while (outline.size() > 1 && approx(outline.front(), outline.back(), 1e-6f)) outline.pop_back();
    float area = outline.size() >= 3 ? signedArea(outline) : 0;
    if (std::fabs(area) < 1e-9f || !(thickness > 0)) {
        Log::warn("Mesh: a slab needs an outline of 3 or more points with an area and a thickness; none made");
        return m;
    }
    // The edge normals, earClip() and starShapedFrom() all count on counter-clockwise points.
    if (area < 0) std::reverse(outline.begin(), outline.end());
    const size_t n = outline.size();
    const float t = thickness;
    bevel = std::clamp(bevel, 0.0f, t * 0.5f);
    m.id = "slab:" + std::to_string(hashFloats(outline)) + shapeId("", {t, bevel});

    // Outward normals at the corners, with the miter that keeps an inset edge parallel.
    std::vector<Vec2> vn(n);
    std::vector<float> miter(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 e0 = outline[i] - outline[(i + n - 1) % n], e1 = outline[(i + 1) % n] - outline[i];
        Vec2 n0 = Vec2{e0.y, -e0.x}.normalized(), n1 = Vec2{e1.y, -e1.x}.normalized();
        Vec2 v = (n0 + n1).normalized();
        if (v.sqrLength() == 0) v = n0;
        vn[i] = v;
        // To shift the edges by an inset, a corner must move further. At a square corner v and n0
        // are 45 degrees apart, so the factor is 1 / 0.707, about 1.41; the floor of 0.35 limits
        // it to about 2.86 at sharp spikes.
        miter[i] = 1.0f / std::max(0.35f, Vec2::dot(v, n0));
    }
    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 p : outline) { lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}; hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)}; }
    Vec2 span{std::max(hi.x - lo.x, 1e-6f), std::max(hi.y - lo.y, 1e-6f)};
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - lo.x) / span.x, (p.y - lo.y) / span.y}; };

    // The rim's profile from the face round to the back: inset, depth, and how the normal leans
    // (radial part, z part). `join` links a ring to the one before it with quads.
    struct Ring { float inset, z, radial, nz; bool join; };
    std::vector<Ring> profile;
    if (bevel > 0) {
        const int steps = 4;
        for (int k = 0; k <= steps; ++k) {
            // b goes from 0, facing straight ahead, to 90 degrees, facing sideways. With t = 1 and
            // bevel = 0.2 the first ring is inset by 0.2 at z = -0.5 and the fifth is on the
            // outline at z = -0.3.
            float b = 0.5f * kPi * k / steps;
            profile.push_back({bevel * (1 - std::sin(b)), -t / 2 + bevel * (1 - std::cos(b)), std::sin(b), -std::cos(b), k > 0});
        }
        // Without a wall the front's last ring and the back's first would coincide, so one is left
        // out and the rim has 9 rings, not 10.
        bool wall = t - 2 * bevel > 1e-6f;
        for (int k = steps; k >= 0; --k) {
            if (k == steps && !wall) continue;
            float b = 0.5f * kPi * k / steps;
            profile.push_back({bevel * (1 - std::sin(b)), t / 2 - bevel * (1 - std::cos(b)), std::sin(b), std::cos(b), true});
        }
    } else {
        // Two rings at each edge, one with the face's normal and one with the wall's, keep the
        // edges sharp; only the two wall rings are joined.
        profile = {{0, -t / 2, 0, -1, false}, {0, -t / 2, 1, 0, false}, {0, t / 2, 1, 0, true}, {0, t / 2, 0, 1, false}};
    }
    std::vector<int> ringStart;
    for (const Ring& ring : profile) {
        ringStart.push_back(static_cast<int>(m.positions.size()));
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = outline[i] - vn[i] * (ring.inset * miter[i]);
            addVertex(m, Vec3(p, ring.z), Vec3(vn[i] * ring.radial, ring.nz), uvOf(p));
        }
    }
    for (size_t r = 1; r < profile.size(); ++r) {
        if (!profile[r].join) continue;
        int a = ringStart[r - 1], b = ringStart[r];
        for (size_t i = 0; i < n; ++i) {
            int j = static_cast<int>((i + 1) % n), ii = static_cast<int>(i);
            addQuad(m, a + ii, a + j, b + j, b + ii);
        }
    }

    // Face and back: a fan from the centre when every edge sees it, else ear clipping.
    std::vector<Vec2> face(n);
    // The same points as the first and last rings, so an index into face is also an offset from
    // ring.
    for (size_t i = 0; i < n; ++i) face[i] = outline[i] - vn[i] * (bevel * miter[i]);
    Vec2 c = areaCentroid(face);
    bool fan = starShapedFrom(face, c);
    std::vector<int> tris = fan ? std::vector<int>{} : earClip(face);
    for (int side = 0; side < 2; ++side) {
        int ring = side == 0 ? ringStart.front() : ringStart.back();
        float z = side == 0 ? -t / 2 : t / 2;
        if (fan) {
            int centre = addVertex(m, Vec3(c, z), {0, 0, side == 0 ? -1.0f : 1.0f}, uvOf(c));
            for (size_t i = 0; i < n; ++i)
                addTri(m, centre, ring + static_cast<int>(i), ring + static_cast<int>((i + 1) % n));
        } else {
            for (size_t k = 0; k + 2 < tris.size(); k += 3) addTri(m, ring + tris[k], ring + tris[k + 1], ring + tris[k + 2]);
        }
    }
    orientTriangles(m);
    return m;
}

std::vector<Vec2> hexagonOutline(float radius, bool pointyTop) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 6; ++i) {
        // Corner 0 is at the top or at the right, and the rest follow counter-clockwise.
        float a = (pointyTop ? 90.0f : 0.0f) * kDeg2Rad + kPi / 3 * i;
        pts.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
}

std::vector<Vec2> roundedRectOutline(float w, float h, float cornerRadius, int cornerSegments) {
    float r = std::clamp(cornerRadius, 0.0f, std::min(w, h) * 0.5f);
    int seg = std::max(1, cornerSegments);
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{w / 2 - r, -h / 2 + r}, {w / 2 - r, h / 2 - r}, {-w / 2 + r, h / 2 - r}, {-w / 2 + r, -h / 2 + r}};
    for (int c = 0; c < 4; ++c) {
        float start = -90.0f + 90.0f * c;
        for (int k = 0; k <= seg; ++k) {
            // Without a radius the points of an arc would coincide, so each corner gives one: 4 in
            // all, against 20 with four segments to a corner.
            if (r == 0 && k > 0) break;
            float a = (start + 90.0f * k / seg) * kDeg2Rad;
            pts.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
    return pts;
}

Mesh makeHexagon(float radius, float thickness, bool pointyTop) {
    Mesh m;
    m.id = shapeId(pointyTop ? "hex-pointy" : "hex-flat", {radius, thickness});
    std::vector<Vec2> corners = hexagonOutline(radius, pointyTop);
    auto uvOf = [&](Vec2 p) { return Vec2{0.5f + p.x / (2 * radius), 0.5f + p.y / (2 * radius)}; };
    auto cap = [&](float z, float nz) {
        int c = addVertex(m, {0, 0, z}, {0, 0, nz}, {0.5f, 0.5f});
        for (Vec2 p : corners) addVertex(m, Vec3(p, z), {0, 0, nz}, uvOf(p));
        for (int i = 0; i < 6; ++i) addTri(m, c, c + 1 + i, c + 1 + (i + 1) % 6);
    };
    float t = std::max(0.0f, thickness);
    cap(-t / 2, -1);
    // Without a thickness only the front cap is made, at z = 0.
    if (t > 0) {
        cap(t / 2, 1);
        for (int i = 0; i < 6; ++i) {
            Vec2 a = corners[i], b = corners[(i + 1) % 6];
            // In a regular hexagon the sum of two neighbouring corners points straight out of the
            // side between them. Each wall has four corners of its own, so its normal is the same
            // all over.
            Vec3 nrm((a + b).normalized(), 0);
            int q = addVertex(m, Vec3(a, -t / 2), nrm, uvOf(a));
            addVertex(m, Vec3(b, -t / 2), nrm, uvOf(b));
            addVertex(m, Vec3(b, t / 2), nrm, uvOf(b));
            addVertex(m, Vec3(a, t / 2), nrm, uvOf(a));
            addQuad(m, q, q + 1, q + 2, q + 3);
        }
    }
    orientTriangles(m);
    return m;
}

// Centred on the origin, with the whole picture spread over it.
Mesh makeQuad(float w, float h) {
    Mesh m;
    m.id = shapeId("quad", {w, h});
    const Vec3 n{0, 0, -1};
    addVertex(m, {-w / 2, -h / 2, 0}, n, {0, 0});
    addVertex(m, {w / 2, -h / 2, 0}, n, {1, 0});
    addVertex(m, {w / 2, h / 2, 0}, n, {1, 1});
    addVertex(m, {-w / 2, h / 2, 0}, n, {0, 1});
    addQuad(m, 0, 1, 2, 3);
    orientTriangles(m);
    return m;
}

}  // namespace engine
