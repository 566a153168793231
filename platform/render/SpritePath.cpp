/*
 * Judges from rotation, scale and vertex positions whether a mesh can be swapped for a flat
 * picture, and how large that picture must be. The functions are independent and keep no state.
 * Only measureTurned reads the mesh: two passes over the positions, then one over the triangles
 * until one faces the viewer.
 */
#include "platform/render/SpritePath.h"

#include <algorithm>
#include <cmath>

namespace engine {

SpriteFacing spriteFacing(Quat q, float maxDegrees) {
    if (Quat::angle(q, Quat::identity()) <= maxDegrees) return SpriteFacing::Front;
    if (Quat::angle(q, Quat::angleAxis(180, Vec3::up())) <= maxDegrees) return SpriteFacing::Behind;
    return SpriteFacing::None;
}

bool nearlyUniform(Vec3 s, float tolerance) {
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return false;
    float mean = (s.x + s.y + s.z) / 3;
    float spread = std::max({std::fabs(s.x - mean), std::fabs(s.y - mean), std::fabs(s.z - mean)});
    return spread <= tolerance * mean;
}

int spriteSizeFor(float pixels) {
    constexpr int kLargest = 2048;
    // The negated test also turns away NaN. 100.4 pixels give 100 + 2 = 102; 2046 is the largest
    // input accepted, as its margin brings it to 2048.
    if (!(pixels > 0) || pixels + 2 > kLargest) return 0;
    return std::max(4, static_cast<int>(std::lround(pixels)) + 2);
}

TurnedShape measureTurned(const Mesh& mesh, Quat look) {
    TurnedShape t;
    if (mesh.positions.empty()) return t;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3 p : mesh.positions) {
        Vec3 q = look * p;
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        t.extent = std::max({t.extent, std::fabs(q.x), std::fabs(q.y)});
    }
    t.bounds = {x0, y0, x1 - x0, y1 - y0};
    t.silhouetteZ = 1e30f;
    for (Vec3 p : mesh.positions) {
        Vec3 q = look * p;
        // Needs the final extent, hence the second pass. The 0.1% slack admits points that
        // rounding left just short of it.
        if (std::max(std::fabs(q.x), std::fabs(q.y)) >= t.extent * 0.999f) t.silhouetteZ = std::min(t.silhouetteZ, q.z);
    }
    t.showsFront = false;
    const auto n = static_cast<int>(mesh.positions.size());
    for (size_t i = 0; i + 2 < mesh.indices.size() && !t.showsFront; i += 3) {
        int ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (std::min({ia, ib, ic}) < 0 || std::max({ia, ib, ic}) >= n) continue;
        Vec3 a = mesh.positions[ia], b = mesh.positions[ib], c = mesh.positions[ic];
        // Seen along +z, a normal with negative z points back at the viewer.
        t.showsFront = (look * Vec3::cross(b - a, c - a)).z < 0;
    }
    return t;
}

}  // namespace engine
