/*
 * Answers inside, distance, area and crossing questions about polygons given as plain vertex
 * lists. The crossing tests all rest on the sign of one cross product, which segmentsIntersect
 * combines and the two polygon checks apply to pairs of edges. Comparisons are exact, with no
 * tolerance, so nearly touching edges count as apart.
 */
#include "popit/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace popit {
using engine::Vec2;

namespace {
// Positive when b lies to the left of the line from o to a: (0,0), (1,0), (0,1) gives 1. Zero
// means the three are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
int sign(float v) { return (v > 0) - (v < 0); }
// Tests the bounding box only, so p must already be known to lie on the line through a and b.
bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}
}  // namespace

bool pointInPolygon(Vec2 p, std::span<const Vec2> polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = polygon[i], b = polygon[j];
        // Counts crossings of a ray towards +x. Treating one end as open counts a shared vertex
        // once and skips level edges, which would divide by zero below.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.sqrLength();
    // The clamp keeps the nearest point on the segment: for p (5,4) and a segment from (0,0) to
    // (2,0), t is 2.5, becomes 1, and the distance is 5. A segment of no length counts as the
    // point a.
    float t = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::distance(p, a + ab * t);
}

float distanceToPolygon(Vec2 p, std::span<const Vec2> polygon) {
    // Stays infinite for an empty polygon.
    float best = std::numeric_limits<float>::infinity();
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) best = std::min(best, distanceToSegment(p, polygon[j], polygon[i]));
    return best;
}

float signedArea(std::span<const Vec2> polygon) {
    double sum = 0;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        sum += double(polygon[j].x) * polygon[i].y - double(polygon[i].x) * polygon[j].y;
    return float(sum / 2);
}

bool segmentsIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
    int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
    // Each segment has its ends strictly on opposite sides of the other; touching and collinear
    // cases fall to the box tests below.
    if (d1 != d2 && d3 != d4 && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

bool isSimplePolygon(std::span<const Vec2> polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        if (a == b) return false;
        for (size_t j = i + 1; j < n; ++j) {
            bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            Vec2 c = polygon[j], d = polygon[(j + 1) % n];
            if (neighbours) {
                // Neighbours share one vertex; they must not fold back onto each other.
                Vec2 shared = j == i + 1 ? b : a;
                Vec2 other1 = j == i + 1 ? a : b, other2 = j == i + 1 ? d : c;
                // In line and on the same side of the shared vertex means folded back; a straight
                // run through the vertex has a negative dot product and passes.
                if (sign(cross(shared, other1, other2)) == 0 && Vec2::dot(other1 - shared, other2 - shared) > 0)
                    return false;
                continue;
            }
            if (segmentsIntersect(a, b, c, d)) return false;
        }
    }
    return true;
}

// False when one polygon lies wholly inside the other, as only the edges are compared.
bool polygonsCross(std::span<const Vec2> a, std::span<const Vec2> b) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (segmentsIntersect(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

}  // namespace popit
