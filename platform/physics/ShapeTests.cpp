/*
 * Holds the geometry behind ray casts and contacts: bounds of spheres and oriented boxes, ray
 * entry distances and overlap tests. Box code works by projecting onto the box's axes, which must
 * be unit length and perpendicular, with non-negative half sizes. Ray functions need a unit
 * direction and write t only on a hit. Shapes that just touch count as overlapping.
 */
#include "platform/physics/ShapeTests.h"

namespace engine {

namespace {
float comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

Bounds boundsOf(const Sphere& s) {
    float r = std::fabs(s.radius);
    return {s.center, {r, r, r}};
}

// Sums how far each half axis reaches along the world axes. A box of half size 1 turned 45 degrees
// about y reaches 0.707 + 0.707 = 1.414 in x and z, and 1 in y.
Bounds boundsOf(const Obb& b) {
    Vec3 e;
    for (int i = 0; i < 3; ++i) {
        Vec3 a = b.axis[i] * comp(b.half, i);
        e += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
    }
    return {b.center, e};
}

bool raySphere(const Ray& r, const Sphere& s, float& t) {
    Vec3 m = r.origin - s.center;
    float b = Vec3::dot(m, r.direction);
    float c = Vec3::dot(m, m) - s.radius * s.radius;
    if (c <= 0) return false;            // starts inside
    if (b > 0) return false;             // outside and pointing away
    // Solves t * t + 2bt + c = 0 and takes the nearer root. From 5 units in front of a unit
    // sphere, b = -5, c = 24 and disc = 1, so t = 4.
    float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    return true;
}

// Narrows the ray to the stretch that lies between all three pairs of faces. From 5 units in front
// of a box of half size 1, the facing pair gives 4 to 6, so t = 4.
bool rayObb(const Ray& r, const Obb& b, float& t) {
    Vec3 d = r.origin - b.center;
    float tmin = -1e30f, tmax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        float o = Vec3::dot(d, b.axis[i]), dir = Vec3::dot(r.direction, b.axis[i]), h = comp(b.half, i);
        // Parallel to this pair of faces: the ray is between them for its whole length or not at
        // all, and dividing by dir would blow up.
        if (std::fabs(dir) < 1e-9f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / dir, t2 = (h - o) / dir;
        // A ray running against the axis meets the far face first, so order the two distances.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmin < 0) return false;  // behind, or starts inside
    t = tmin;
    return true;
}

Vec3 closestPoint(const Obb& b, Vec3 p) {
    Vec3 d = p - b.center, q = b.center;
    for (int i = 0; i < 3; ++i) {
        float h = comp(b.half, i);
        // Clamping each coordinate in the box's frame gives the nearest point; a point inside
        // comes back as itself, at distance zero.
        q += b.axis[i] * std::clamp(Vec3::dot(d, b.axis[i]), -h, h);
    }
    return q;
}

bool overlaps(const Sphere& a, const Sphere& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrLength() <= r * r;
}

bool overlaps(const Sphere& s, const Obb& b) {
    return (closestPoint(b, s.center) - s.center).sqrLength() <= s.radius * s.radius;
}

// Separating axis test: the boxes are apart exactly when, on one of 15 axes, the distance between
// centres exceeds the sum of both projected radii. It returns at the first such axis.
bool overlaps(const Obb& a, const Obb& b) {
    // Axes of A, axes of B and their nine cross products; the epsilon keeps near-parallel
    // edge pairs from producing false separations.
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    Vec3 d = b.center - a.center;
    // The offset between centres, expressed in A's frame.
    float t[3] = {Vec3::dot(d, a.axis[0]), Vec3::dot(d, a.axis[1]), Vec3::dot(d, a.axis[2])};
    float ea[3] = {a.half.x, a.half.y, a.half.z}, eb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
        // R carries the offset from A's frame onto B's axis j.
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // On the cross product of A's axis i and B's axis j, those two axes project to
            // nothing, so only the other two of each box add to the radii.
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace engine
