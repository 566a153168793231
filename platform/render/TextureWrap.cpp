/*
 * Shifts a mesh's texture coordinates and cuts its triangles so that each piece stays within one
 * repeat of the texture. wrapTextureCoords takes the triangles in turn; clip cuts each into
 * columns of u, then each column into cells of v, with mix interpolating the corners at the cuts.
 * Each cell gets corners of its own in out, so neighbouring pieces share none.
 */
#include "platform/render/TextureWrap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct Corner {
    Vec3 pos, normal;
    Vec2 uv;
};

Corner mix(const Corner& a, const Corner& b, float t) {
    return {Vec3::lerpUnclamped(a.pos, b.pos, t), Vec3::lerpUnclamped(a.normal, b.normal, t),
            a.uv + (b.uv - a.uv) * t};
}

// A triangle cut by up to four lines has at most seven corners.
struct Poly {
    std::array<Corner, 10> c;
    int n = 0;
};

// Keeps the part of the polygon where the uv coordinate `axis` is on the kept side of `at`.
Poly clip(const Poly& in, int axis, float at, bool keepAbove) {
    Poly out;
    auto side = [&](const Corner& k) {
        float v = axis == 0 ? k.uv.x : k.uv.y;
        return keepAbove ? v - at : at - v;
    };
    for (int i = 0; i < in.n; ++i) {
        const Corner &a = in.c[i], &b = in.c[(i + 1) % in.n];
        float da = side(a), db = side(b);
        if (da >= 0) out.c[out.n++] = a;
        if ((da >= 0) != (db >= 0)) out.c[out.n++] = mix(a, b, da / (da - db));
    }
    return out;
}

}  // namespace

void wrapTextureCoords(const Mesh& mesh, Vec2 offset, Mesh& out) {
    if (out.id != mesh.id) out.id = mesh.id;
    // out must not be the mesh itself, as this would empty the input.
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.indices.clear();
    if (mesh.uvs.size() != mesh.positions.size() || mesh.normals.size() != mesh.positions.size()) return;
    // Whole turns of the offset change nothing; keeping it small keeps the cells few.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Poly tri;
        for (int k = 0; k < 3; ++k) {
            int i = mesh.indices[t + k];
            if (i < 0 || static_cast<size_t>(i) >= mesh.positions.size()) return;
            tri.c[tri.n++] = {mesh.positions[i], mesh.normals[i], mesh.uvs[i] + offset};
        }
        float u0 = std::min({tri.c[0].uv.x, tri.c[1].uv.x, tri.c[2].uv.x});
        float u1 = std::max({tri.c[0].uv.x, tri.c[1].uv.x, tri.c[2].uv.x});
        float v0 = std::min({tri.c[0].uv.y, tri.c[1].uv.y, tri.c[2].uv.y});
        float v1 = std::max({tri.c[0].uv.y, tri.c[1].uv.y, tri.c[2].uv.y});
        // With u from 0 to 1 and an offset of 1.25, u becomes 0.25 to 1.25 and falls in cells 0
        // and 1; the second piece, 1 to 1.25, ends up as 0 to 0.25.
        for (float cu = std::floor(u0); cu < u1; ++cu) {
            Poly column = clip(clip(tri, 0, cu, true), 0, cu + 1, false);
            if (column.n < 3) continue;
            for (float cv = std::floor(v0); cv < v1; ++cv) {
                Poly cell = clip(clip(column, 1, cv, true), 1, cv + 1, false);
                if (cell.n < 3) continue;
                int base = static_cast<int>(out.positions.size());
                for (int k = 0; k < cell.n; ++k) {
                    out.positions.push_back(cell.c[k].pos);
                    out.normals.push_back(cell.c[k].normal);
                    // Subtracting the cell's number, not each corner's own floor, leaves a corner
                    // on the far seam at 1 instead of 0. The clamp absorbs rounding from the cuts.
                    out.uvs.push_back({std::clamp(cell.c[k].uv.x - cu, 0.0f, 1.0f),
                                       std::clamp(cell.c[k].uv.y - cv, 0.0f, 1.0f)});
                }
                // A clipped triangle stays convex, so a fan from its first corner fills it: five
                // corners give three triangles.
                for (int k = 1; k + 1 < cell.n; ++k) out.indices.insert(out.indices.end(), {base, base + k, base + k + 1});
            }
        }
    }
}

}  // namespace engine

