#pragma once
// The supersampled rasteriser's inner parts, shared by the shaded pictures and their colour-free
// layers: samples filled band by band in a small reused scratch, and the edge bleeding after.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Matrix.h"
#include "platform/render/Mesh.h"

namespace engine::bands {

// A sample's nearest surface: its depth (infinity where nothing covers it), normal and uv.
struct Samples {
    int S = 0, rowBase = 0;
    std::vector<float> depth;
    std::vector<Vec3> normal;
    std::vector<Vec2> uvs;
    size_t at(int sampleRow, int sampleX) const { return static_cast<size_t>(sampleRow - rowBase) * S + sampleX; }
    bool covered(size_t s) const { return depth[s] != std::numeric_limits<float>::infinity(); }
};

inline int samplesPerSide(int sizePx) { return sizePx <= 96 ? 4 : (sizePx <= 256 ? 3 : 2); }

// Rasterizes the mesh's samples in bands of rows and hands each band's pixel rows to
// resolve(samples, py) as they are finished: the scratch is one band's, reused, not the whole
// picture's, and each band only visits the triangles that reach it. A sample sees the same
// triangles in the same order as in one pass. False for a mesh or size that gives no picture.
template <class Resolve>
bool rasterizeBands(const Mesh& mesh, const Mat4& model, bool doubleSided, int sizePx, float extent, bool wantUv,
                    Resolve&& resolve) {
    if (sizePx <= 0 || sizePx > 4096 || !(extent > 0) || mesh.normals.size() != mesh.positions.size()) return false;
    const int ss = samplesPerSide(sizePx);
    const int S = sizePx * ss;
    const float toSamples = S / (2 * extent);

    const Mat4 inv = model.inverse();
    struct P { float x, y, z; Vec3 n; Vec2 uv; };
    std::vector<P> pts(mesh.positions.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec3 q = model.transformPoint(mesh.positions[i]);
        const Vec3 n = mesh.normals[i];
        Vec3 wn{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
        // A mesh without uvs samples one corner of the texture everywhere, as the device does.
        Vec2 uv = mesh.uvs.size() == pts.size() ? mesh.uvs[i] : Vec2{};
        pts[i] = {(q.x + extent) * toSamples, (extent - q.y) * toSamples, q.z, wn.normalized(), uv};
    }

    struct Tri { int a, b, c, x0, x1, y0, y1; float invArea, sign; bool flat; };
    std::vector<Tri> tris;
    tris.reserve(mesh.indices.size() / 3);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        int ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(std::max({ia, ib, ic})) >= pts.size()) continue;
        const P &a = pts[ia], &b = pts[ib], &c = pts[ic];
        // Samples run y down, so a front face (clockwise with y up) is counter-clockwise here.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0) continue;
        bool front = area > 0;
        if (!front && !doubleSided) continue;
        Tri tri{ia, ib, ic,
                std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))),
                std::min(S - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))),
                std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))),
                std::min(S - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})))),
                1.0f / area, front ? 1.0f : -1.0f, a.n == b.n && b.n == c.n};
        if (tri.x0 <= tri.x1 && tri.y0 <= tri.y1) tris.push_back(tri);
    }
    // Bands of about 32 sample rows: a 900 px picture's scratch is under 1.5 MB.
    const int bandPx = std::max(1, 32 / ss), bandRows = bandPx * ss;
    const int bands = (sizePx + bandPx - 1) / bandPx;
    std::vector<std::vector<int>> inBand(static_cast<size_t>(bands));
    for (size_t i = 0; i < tris.size(); ++i)
        for (int band = tris[i].y0 / bandRows; band <= std::min(bands - 1, tris[i].y1 / bandRows); ++band)
            inBand[static_cast<size_t>(band)].push_back(static_cast<int>(i));

    Samples sm;
    sm.S = S;
    const size_t bandCount = static_cast<size_t>(S) * bandRows;
    sm.depth.resize(bandCount);
    sm.normal.resize(bandCount);
    sm.uvs.resize(wantUv ? bandCount : 0);
    for (int band = 0; band < bands; ++band) {
        // Depth test per sample keeps the nearest surface's normal; shading waits for the winners.
        const int rowBase = band * bandRows, rowEnd = std::min(S, rowBase + bandRows);
        sm.rowBase = rowBase;
        std::fill(sm.depth.begin(), sm.depth.end(), std::numeric_limits<float>::infinity());
        for (int ti : inBand[static_cast<size_t>(band)]) {
            const Tri& tri = tris[static_cast<size_t>(ti)];
            const P &a = pts[tri.a], &b = pts[tri.b], &c = pts[tri.c];
            const int y0 = std::max(tri.y0, rowBase), y1 = std::min(tri.y1, rowEnd - 1);
            for (int y = y0; y <= y1; ++y) {
                float py = y + 0.5f;
                auto inside = [&](int x, float& w0, float& w1, float& w2) {
                    float px = x + 0.5f;
                    w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * tri.invArea;
                    w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * tri.invArea;
                    w2 = 1 - w0 - w1;
                    return !(w0 < 0 || w1 < 0 || w2 < 0);
                };
                // Only the row's span inside the triangle (a sliver's box is mostly outside it): the
                // weights are linear along the row, so the span is solved for, padded against
                // rounding, then widened while the exact test still passes at its ends.
                int xs = tri.x0, xe = tri.x1;
                {
                    float lo = -1e30f, hi = 1e30f;
                    auto limit = [&](float at0, float slope) {
                        if (slope > 1e-12f) lo = std::max(lo, -at0 / slope);
                        else if (slope < -1e-12f) hi = std::min(hi, -at0 / slope);
                        else if (at0 < -1e-4f) hi = -1e30f;
                    };
                    const float w00 = ((b.x - 0.5f) * (c.y - py) - (b.y - py) * (c.x - 0.5f)) * tri.invArea;
                    const float w10 = ((c.x - 0.5f) * (a.y - py) - (c.y - py) * (a.x - 0.5f)) * tri.invArea;
                    const float k0 = (b.y - c.y) * tri.invArea, k1 = (c.y - a.y) * tri.invArea;
                    limit(w00, k0);
                    limit(w10, k1);
                    limit(1 - w00 - w10, -k0 - k1);
                    if (hi >= lo) {
                        xs = std::max(xs, static_cast<int>(std::max(lo, -1e9f)) - 2);
                        xe = std::min(xe, static_cast<int>(std::min(hi, 1e9f)) + 2);
                    } else {  // empty but for rounding: one sample to widen from
                        xs = std::clamp(static_cast<int>(std::clamp(lo, -1e9f, 1e9f)), tri.x0, tri.x1);
                        xe = xs;
                    }
                    float w0, w1, w2;
                    while (xs > tri.x0 && inside(xs, w0, w1, w2)) --xs;
                    while (xe < tri.x1 && inside(xe, w0, w1, w2)) ++xe;
                }
                for (int x = xs; x <= xe; ++x) {
                    float w0, w1, w2;
                    if (!inside(x, w0, w1, w2)) continue;
                    float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    size_t s = static_cast<size_t>(y - rowBase) * S + x;
                    if (z >= sm.depth[s]) continue;
                    sm.depth[s] = z;
                    // A flat piece keeps its normal exactly, so that its samples share one shading below.
                    sm.normal[s] = (tri.flat ? a.n : a.n * w0 + b.n * w1 + c.n * w2) * tri.sign;
                    if (wantUv) sm.uvs[s] = a.uv * w0 + b.uv * w1 + c.uv * w2;
                }
            }
        }
        for (int py = band * bandPx; py < std::min(sizePx, (band + 1) * bandPx); ++py) resolve(sm, ss, py);
    }
    return true;
}

// Bleeds edge colours into the empty pixels twice over, so that scaling does not darken the rim:
// an empty pixel (blank(i), pixels by index, rows top first) takes the colour of its first
// neighbour that is not (right, left, below, above), as that neighbour was before the pass.
// A pixel changed in a pass was empty before it, so two rows of flags stand in for a copy.
template <class Blank, class Copy>
void bleedEdges(int size, Blank&& blank, Copy&& copy) {
    std::vector<uint8_t> changedAbove(static_cast<size_t>(size)), changedHere(static_cast<size_t>(size));
    for (int pass = 0; pass < 2; ++pass) {
        std::fill(changedAbove.begin(), changedAbove.end(), 0);
        for (int y = 0; y < size; ++y) {
            std::fill(changedHere.begin(), changedHere.end(), 0);
            for (int x = 0; x < size; ++x) {
                const size_t i = static_cast<size_t>(y) * size + x;
                if (!blank(i)) continue;
                size_t from = SIZE_MAX;
                if (x + 1 < size && !blank(i + 1)) from = i + 1;
                else if (x > 0 && !changedHere[x - 1] && !blank(i - 1)) from = i - 1;
                else if (y + 1 < size && !blank(i + size)) from = i + size;
                else if (y > 0 && !changedAbove[x] && !blank(i - size)) from = i - size;
                if (from == SIZE_MAX) continue;
                copy(i, from);
                changedHere[x] = 1;
            }
            changedAbove.swap(changedHere);
        }
    }
}

}  // namespace engine::bands
