#include "platform/render/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

Color sampleTexture(const RgbaImage& t, Vec2 uv) {
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * t.height * 4)
        return Color::white();
    float u = uv.x, v = uv.y;
    if (u < 0 || u > 1) u -= std::floor(u);
    if (v < 0 || v > 1) v -= std::floor(v);
    // Texel centres sit at half steps; rows run top first.
    const float x = u * t.width - 0.5f, y = (1 - v) * t.height - 0.5f;
    const float fx0 = std::floor(x), fy0 = std::floor(y), fx = x - fx0, fy = y - fy0;
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    float r = 0, g = 0, b = 0, a = 0;
    // Premultiplied, so that a clear texel's colour does not bleed in.
    auto add = [&](int xi, int yi, float w) {
        const uint8_t* p = t.at(std::clamp(xi, 0, t.width - 1), std::clamp(yi, 0, t.height - 1));
        const float pa = p[3] * w;
        r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
    };
    add(x0, y0, (1 - fx) * (1 - fy));
    add(x0 + 1, y0, fx * (1 - fy));
    add(x0, y0 + 1, (1 - fx) * fy);
    add(x0 + 1, y0 + 1, fx * fy);
    if (a <= 0) return {0, 0, 0, 0};
    const float k = 1.0f / (255 * a);
    return {r * k, g * k, b * k, a / 255};
}

float meshExtent(const Mesh& mesh, const Mat4& model) {
    float e = 0;
    for (Vec3 p : mesh.positions) {
        Vec3 q = model.transformPoint(p);
        e = std::max(e, std::max(std::fabs(q.x), std::fabs(q.y)));
    }
    return e;
}

RgbaImage rasterizeShaded(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& lightIn,
                          int sizePx, float extent, const RgbaImage* texture) {
    RgbaImage out;
    if (sizePx <= 0 || sizePx > 4096 || !(extent > 0) || mesh.normals.size() != mesh.positions.size()) return out;
    out = RgbaImage(sizePx, sizePx);
    const int ss = sizePx <= 96 ? 4 : (sizePx <= 256 ? 3 : 2);  // samples per pixel side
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

    // Triangles set up once, then the samples are filled in bands of rows: the scratch (depth,
    // normal, uv per sample) is a band's, not the whole picture's, and each band only visits the
    // triangles that reach it. A sample sees the same triangles in the same order as in one pass.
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
        if (!front && !surface.doubleSided) continue;
        Tri tri{ia, ib, ic,
                std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x})))),
                std::min(S - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})))),
                std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y})))),
                std::min(S - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})))),
                1.0f / area, front ? 1.0f : -1.0f, a.n == b.n && b.n == c.n};
        if (tri.x0 <= tri.x1 && tri.y0 <= tri.y1) tris.push_back(tri);
    }
    // Each band's triangles, in mesh order.
    const int bandPx = std::max(1, 128 / ss), bandRows = bandPx * ss;
    const int bands = (sizePx + bandPx - 1) / bandPx;
    std::vector<std::vector<int>> inBand(static_cast<size_t>(bands));
    for (size_t i = 0; i < tris.size(); ++i)
        for (int band = tris[i].y0 / bandRows; band <= std::min(bands - 1, tris[i].y1 / bandRows); ++band)
            inBand[static_cast<size_t>(band)].push_back(static_cast<int>(i));

    const size_t bandCount = static_cast<size_t>(S) * bandRows;
    std::vector<float> depth(bandCount);
    std::vector<Vec3> normal(bandCount);
    std::vector<Vec2> uvs(texture ? bandCount : 0);
    Light light = lightIn;
    light.direction = lightIn.direction.normalized();
    const Vec3 toViewer{0, 0, -1};
    const float perPixel = 1.0f / (ss * ss);
    Vec3 lastNormal{0, 0, 0};
    Color lastShade = shade(lastNormal, toViewer, light, surface);
    for (int band = 0; band < bands; ++band) {
        // Depth test per sample keeps the nearest surface's normal; shading waits for the winners.
        const int rowBase = band * bandRows, rowEnd = std::min(S, rowBase + bandRows);
        std::fill(depth.begin(), depth.end(), std::numeric_limits<float>::infinity());
        for (int ti : inBand[static_cast<size_t>(band)]) {
            const Tri& tri = tris[static_cast<size_t>(ti)];
            const P &a = pts[tri.a], &b = pts[tri.b], &c = pts[tri.c];
            const int y0 = std::max(tri.y0, rowBase), y1 = std::min(tri.y1, rowEnd - 1);
            for (int y = y0; y <= y1; ++y) {
                float py = y + 0.5f;
                for (int x = tri.x0; x <= tri.x1; ++x) {
                    float px = x + 0.5f;
                    float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * tri.invArea;
                    float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * tri.invArea;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    size_t s = static_cast<size_t>(y - rowBase) * S + x;
                    if (z >= depth[s]) continue;
                    depth[s] = z;
                    // A flat piece keeps its normal exactly, so that its samples share one shading below.
                    normal[s] = (tri.flat ? a.n : a.n * w0 + b.n * w1 + c.n * w2) * tri.sign;
                    if (texture) uvs[s] = a.uv * w0 + b.uv * w1 + c.uv * w2;
                }
            }
        }
        for (int py = band * bandPx; py < std::min(sizePx, (band + 1) * bandPx); ++py) {
            for (int px = 0; px < sizePx; ++px) {
                // Colours weighted by their alpha: a texture's clear parts neither tint nor cover.
                float r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0;
                int covered = 0;
                for (int sy = 0; sy < ss; ++sy) {
                    for (int sx = 0; sx < ss; ++sx) {
                        size_t s = static_cast<size_t>(py * ss + sy - rowBase) * S + (px * ss + sx);
                        if (depth[s] == std::numeric_limits<float>::infinity()) continue;
                        if (!(normal[s] == lastNormal)) {
                            lastNormal = normal[s];
                            lastShade = shade(lastNormal.normalized(), toViewer, light, surface);
                        }
                        Color c = lastShade;
                        float sa = surface.color.a;
                        if (texture) {
                            Color t = sampleTexture(*texture, uvs[s]);
                            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
                            sa *= t.a;
                        }
                        r += c.r; g += c.g; b += c.b;
                        pr += c.r * sa; pg += c.g * sa; pb += c.b * sa; a += sa;
                        ++covered;
                    }
                }
                uint8_t* o = out.at(px, py);
                if (covered) {
                    // All clear: keep the plain mean, so that the edge bleeding below has a colour to spread.
                    float k = a > 0 ? 1.0f / a : 1.0f / covered;
                    if (a > 0) r = pr, g = pg, b = pb;
                    o[0] = Color::to8(r * k); o[1] = Color::to8(g * k); o[2] = Color::to8(b * k);
                    o[3] = Color::to8(a * perPixel);
                }
            }
        }
    }
    // Bleed edge colours into the empty pixels so that scaling does not darken the rim.
    for (int pass = 0; pass < 2; ++pass) {
        RgbaImage src = out;
        for (int y = 0; y < sizePx; ++y)
            for (int x = 0; x < sizePx; ++x) {
                if (src.at(x, y)[3] != 0 || (src.at(x, y)[0] | src.at(x, y)[1] | src.at(x, y)[2]) != 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= sizePx || ny >= sizePx) continue;
                    const uint8_t* q = src.at(nx, ny);
                    if (q[3] == 0 && (q[0] | q[1] | q[2]) == 0) continue;
                    uint8_t* o = out.at(x, y);
                    o[0] = q[0]; o[1] = q[1]; o[2] = q[2];
                    break;
                }
            }
    }
    return out;
}

}  // namespace engine
